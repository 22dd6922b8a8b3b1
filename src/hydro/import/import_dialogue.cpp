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

std::vector<std::string> headings_found(std::span<const float> headings, const std::string& file) {
    std::vector<std::string> lines{"Headings found (deg):"};
    for (float h : headings) {
        char b[24];
        std::snprintf(b, sizeof b, " %g", static_cast<double>(std::round(h * DEG_PER_RAD_F * 100.0f) / 100.0f));
        if (lines.back().size() + std::strlen(b) > 79) lines.emplace_back();
        lines.back() += b;
    }
    lines.emplace_back("They cover neither the circle 0 to 360 deg without a gap, nor 0 to 180");
    lines.emplace_back("or 0 to 90 deg, which the vessel's symmetry completes.");
    lines.emplace_back("File: " + rtrim(file));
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

namespace {

// The file's first column is written with seven significant digits (half a
// unit of the last: 5e-7 of the value), and the reader's conversions add
// less than 3e-7: a period of the file lies within half a unit of the log's
// last digit plus this share of the period from the period the log prints.
constexpr double kFileDigits = 1.0e-6;

// How one reading of a file's first column fits the log's period list.
struct Fit {
    int missing = 0;                                   // values that are no period of the list
    double worst = 0.0;                                // largest distance to the nearest listed period, in tolerances
    double period = 0.0, column = 0.0, nearest = 0.0;  // the first value missing (shortest period)
};

// The reading of the column as periods, or (as_frequency) as circular
// frequencies, against the log's periods (ascending); fre are 2 pi over the
// column's values, ascending.
Fit fit_of(const std::vector<wamit::ListedPeriod>& listed, std::span<const float> fre, bool as_frequency) {
    Fit fit;
    const std::size_t n = fre.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Shortest period first: the frequencies ascend, the periods descend.
        const float f = fre[as_frequency ? k : n - 1 - k];
        const double column = TWO_PI_F / f;
        const double p = as_frequency ? static_cast<double>(f) : column;
        const auto it = std::lower_bound(listed.begin(), listed.end(), p, [](const wamit::ListedPeriod& a, double x) {
            return static_cast<double>(a.period) < x;
        });
        double best = HUGE_VAL, nearest = 0.0;
        for (auto at : {it, it == listed.begin() ? listed.end() : it - 1}) {
            if (at == listed.end()) continue;
            const double l = at->period;
            const double ratio = std::fabs(p - l) / (static_cast<double>(at->half_unit) + kFileDigits * l);
            if (ratio < best) best = ratio, nearest = l;
        }
        fit.worst = std::max(fit.worst, best);
        if (best <= 1.0) continue;
        if (fit.missing++ == 0) fit.period = p, fit.column = column, fit.nearest = nearest;
    }
    return fit;
}

std::string short_number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

}  // namespace

int wamit_first_column(int log_unit, std::span<float> fre, const std::function<void(int, int)>& swap,
                       std::string& mismatch) {
    std::vector<wamit::ListedPeriod> listed;
    for (const wamit::ListedPeriod& p : wamit::log_periods(log_unit))
        if (p.period > 0.0f) listed.push_back(p);
    if (listed.empty() || fre.empty()) return 0;
    std::sort(listed.begin(), listed.end(),
              [](const wamit::ListedPeriod& a, const wamit::ListedPeriod& b) { return a.period < b.period; });
    const Fit as_periods = fit_of(listed, fre, false), as_frequencies = fit_of(listed, fre, true);
    // Where both readings fit (a list that holds 2 pi over its own periods),
    // the one nearer the list; periods, WAMIT's default, on a tie.
    if (as_periods.missing == 0 && (as_frequencies.missing > 0 || as_periods.worst <= as_frequencies.worst)) return 0;
    if (as_frequencies.missing == 0) {
        const int n = static_cast<int>(fre.size());
        for (float& f : fre) f = TWO_PI_F / f;
        std::reverse(fre.begin(), fre.end());
        for (int k = 1; k <= n / 2; ++k) swap(k, n + 1 - k);
        return 1;
    }
    // Neither: the first value that the reading nearer the list misses.
    const bool frequencies = as_frequencies.missing < as_periods.missing;
    const Fit& fit = frequencies ? as_frequencies : as_periods;
    mismatch = frequencies ? "Frequency " + short_number(fit.column) + " rad/s of the file (period " +
                                 short_number(fit.period) + " s)"
                           : "Period " + short_number(fit.period) + " s of the file";
    mismatch += " is not in the log's list (nearest " + short_number(fit.nearest) + " s)";
    return -1;
}

}  // namespace talvex
