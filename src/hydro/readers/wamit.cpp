// The header values of a WAMIT log: gravity, length scale, water depth and
// water density.
#include "hydro/readers/wamit.hpp"

#include <cstdio>
#include <string>

#include "hydro/readers/wamit_text.hpp"
#include "platform/fio/fio.hpp"
#include "utility/text_words.hpp"

namespace talvex {
namespace {

using wamit::LineSource;

struct ParMessages : wamit::LogMessages {
    ParMessages(int u, int lun) : LogMessages{u, "***  Error return from routine WAMPAR  ***", lun} {}
};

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

// WAMPAR's reading: the first "Gravity:" line, however far into the log,
// and the line after it; false after the failure lines.
bool read_log_header(int lun, float& gravity, float& length_scale, float& depth, float& density,
                     const ParMessages& msg) {
    LineSource lines(lun);
    std::string record;
    do {
        if (!next_log_line(lines, record, msg)) return false;
    } while (wamit::log_line(record).find("Gravity:") == std::string_view::npos);
    wamit::GeneralData data;
    data.gravity = gravity;
    data.length_scale = length_scale;
    const bool read = wamit::read_gravity_line(wamit::log_line(record), data, msg) &&
                      next_log_line(lines, record, msg) && wamit::read_depth_line(wamit::log_line(record), data, msg);
    gravity = data.gravity;
    length_scale = data.length_scale;
    if (data.depth_given) depth = data.depth_infinite ? WAMIT_DEPTH_INFINITE : data.depth;
    // Many logs give no density: it then stays as the caller had it (the
    // motions do not need it; the drift import takes sea water).  One below
    // 100 is in t/m3.
    if (data.density_given) density = data.density < 100.0f ? data.density * 1000.0f : data.density;
    return read;
}

}  // namespace

std::string wamit_log_name(const std::string& file) {
    const std::string name = rtrim(file);
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', start);
    const std::size_t keep = dot == std::string::npos ? start : dot + 1;
    return name.substr(0, keep) + "out";
}

int open_wamit_log(int unit, const std::string& log) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    return fio::open(unit, log, o);
}

void WAMPAR(int lun, float& gravity, float& length_scale, float& depth, float& density, int iuerr, int& ierr) {
    if (!read_log_header(lun, gravity, length_scale, depth, density, ParMessages(iuerr, lun))) ierr = -1;
}

}  // namespace talvex
