// The header values of a WAMIT log: gravity, length scale, water depth and
// water density.
#include "hydro/readers/wamit.hpp"

#include <cctype>
#include <cstdio>
#include <string>

#include "hydro/readers/wamit_text.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

using wamit::LineSource;

struct ParMessages : wamit::LogMessages {
    ParMessages(int u, int lun) : LogMessages{u, "***  Error return from routine WAMPAR  ***", lun} {}
};

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// The next line of the log; false after the lines of an end of file or a
// read error.
bool next_log_line(LineSource& lines, std::string& record, const ParMessages& msg) {
    const int st = lines.read(record);
    if (st == fio::IOS_EOF)
        msg.end_of_file(lines.lines());
    else if (st != 0)
        msg.read_error(st);
    return st == 0;
}

// WAMPAR's reading; false after the failure lines.
bool read_log_header(int lun, float& gravity, float& length_scale, float& depth, float& density,
                     const ParMessages& msg) {
    LineSource lines(lun);
    std::string record;
    std::size_t at = std::string::npos;
    for (int k = 0; k < wamit::HEADER_SEARCH_LINES && at == std::string::npos; ++k) {
        if (!next_log_line(lines, record, msg)) return false;
        at = wamit::log_line(record).find("Gravity:");
    }
    if (at == std::string::npos) {
        msg.read_error(0);
        return false;
    }
    std::string_view line = wamit::log_line(record);
    // A gravity left blank is as unreadable as a word: the drift would be
    // made dimensional with nothing.
    const int gravity_read = wamit::first_real(wamit::tail(line, at + 8), gravity);
    if (gravity_read != 0) {
        msg.unreadable("GRAV");
        return false;
    }
    if (!(gravity > 0.0f)) {
        msg.impossible("Gravity", gravity, wamit::ABOVE_ZERO);
        return false;
    }
    const std::size_t ls = line.find("Length scale");
    if (ls == std::string_view::npos) {
        msg.missing("Length scale");
        return false;
    }
    if (wamit::first_real(wamit::tail(line, ls + 13), length_scale) != 0) {
        msg.unreadable("RLPP");
        return false;
    }
    if (!(length_scale > 0.0f)) {
        msg.impossible("Length scale", length_scale, wamit::ABOVE_ZERO);
        return false;
    }
    if (!next_log_line(lines, record, msg)) return false;
    line = wamit::log_line(record);
    const std::size_t wd = line.find("Water depth");
    if (wd != std::string_view::npos) {
        wamit::Tokens tokens(wamit::tail(line, wd + 12));
        std::string_view t;
        float value = 0;
        if (tokens.next(t)) {
            if (same_word(t, "infinite")) {
                depth = WAMIT_DEPTH_INFINITE;
            } else if (wamit::parse_real(t, value)) {
                if (!(value > 0.0f)) {
                    msg.impossible("Water depth", value, wamit::ABOVE_ZERO);
                    return false;
                }
                depth = value;
            }
        }
    }
    // Many logs give no density: it then stays as the caller had it (the
    // motions do not need it; the drift import takes sea water).
    const std::size_t rw = line.find("Water density");
    if (rw == std::string_view::npos) return true;
    float value = density;
    if (wamit::first_real(wamit::tail(line, rw + 14), value) != 0) {
        msg.unreadable("RHOW");
        return false;
    }
    if (!(value > 0.0f)) {
        msg.impossible("Water density", value, wamit::ABOVE_ZERO);
        return false;
    }
    density = value < 100.0f ? value * 1000.0f : value;
    return true;
}

}  // namespace

void WAMPAR(int lun, float& gravity, float& length_scale, float& depth, float& density, int iuerr, int& ierr) {
    if (!read_log_header(lun, gravity, length_scale, depth, density, ParMessages(iuerr, lun))) ierr = -1;
}

}  // namespace talvex
