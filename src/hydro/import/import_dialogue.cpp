#include "hydro/import/import_dialogue.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "platform/fio/fio.hpp"
#include "hydro/readers/wamit_text.hpp"
#include "platform/fio/format.hpp"
#include "utility/math_constants.hpp"
#include "utility/text_words.hpp"

namespace talvex {

void ask_body_number(int& body, int& status) {
    static const std::vector<std::string> names{"Body number"};
    constexpr std::array<float, 2> range{1.0f, 10.0f};
    std::array<float, 1> reals{};
    std::array<int, 1> ints{1};
    std::array<std::string, 1> texts{};
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    DLG_SET_SWITCH(SW_NWCK, 2);
    READ_PARAMETERS(ifile, iresu, ru, "Body number", 1, "I", names, range, reals, ints, texts, st);
    DLG_SET_SWITCH(SW_NWCK, 5);
    if (st < 0) {
        status = st;
        return;
    }
    body = ints[0];
    status = 0;
}

void import_pause(int& status) {
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    PRESS_RETURN(ifile, iresu, ru, 1, status);
}

void write_message_lines(int unit, const ZvfMessages& lines) {
    for (const std::string& line : lines) fio::write_list(unit, {std::string_view(line)});
}

void show_text_block(const std::string& text) {
    const std::vector<std::string> lines{text};
    PRINT_TEXT_BLOCK(1, 1, 1, lines);
}

std::vector<std::string> headings_found(std::span<const float> headings) {
    std::vector<std::string> lines{"Headings found (deg):"};
    for (float h : headings) {
        char b[24];
        std::snprintf(b, sizeof b, " %g", static_cast<double>(std::round(h * DEG_PER_RAD_F * 100.0f) / 100.0f));
        if (lines.back().size() + std::strlen(b) > 79) lines.emplace_back();
        lines.back() += b;
    }
    lines.emplace_back("They cover neither the circle 0 to 360 deg without a gap, nor 0 to 180");
    lines.emplace_back("or 0 to 90 deg, which the vessel's symmetry completes.");
    return lines;
}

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

int wamit_first_column(int log_unit, std::span<float> fre, const std::function<void(int, int)>& swap) {
    std::vector<float> periods;
    for (float p : wamit::log_periods(log_unit))
        if (p > 0.0f) periods.push_back(p);
    if (periods.empty() || fre.empty()) return 0;
    std::sort(periods.begin(), periods.end());
    // x is a period of the log, or (as_frequency) the frequency of one,
    // within the six digits that the files are written with.
    const auto listed = [&](float x, bool as_frequency) {
        const float p = as_frequency ? TWO_PI_F / x : x;
        const auto it = std::lower_bound(periods.begin(), periods.end(), p);
        const auto close = [&](auto at) { return at != periods.end() && std::fabs(*at - p) <= 1.0e-4f * p; };
        return close(it) || (it != periods.begin() && close(it - 1));
    };
    bool as_periods = true, as_frequencies = true;
    for (float f : fre) {
        const float x = TWO_PI_F / f;
        as_periods = as_periods && listed(x, false);
        as_frequencies = as_frequencies && listed(x, true);
    }
    if (as_periods) return 0;
    if (!as_frequencies) return -1;
    const int n = static_cast<int>(fre.size());
    for (float& f : fre) f = TWO_PI_F / f;
    std::reverse(fre.begin(), fre.end());
    for (int k = 1; k <= n / 2; ++k) swap(k, n + 1 - k);
    return 1;
}

}  // namespace talvex
