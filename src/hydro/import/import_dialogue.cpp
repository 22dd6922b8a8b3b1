#include "hydro/import/import_dialogue.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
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

// The reader's and the log's own rounding: the file's value and the log's
// period each rounded to single precision, 2 pi over the value rounded
// again, 2 pi itself in single precision: less than 3e-7 of a period.
constexpr double kRounding = 4.0e-7;

// Half a unit of the last digit of a value of the first column, which WAMIT
// writes as 0.dddddd E+ee: six significant digits, so that the half unit is
// 5e-7 to 5e-6 of the value.  A value rebuilt just below a power of ten may
// have been written as that power (0.100000E+01): the larger unit counts.
double sixth_digit_half_unit(double v) {
    return 0.5 * std::pow(10.0, std::floor(std::log10(v * (1.0 + kRounding))) - 5.0);
}

// How one reading of a file's first column fits the log's period list.
struct Fit {
    int missing = 0;  // values that are no period of the list
    // The first value missing (the shortest period): the column's value,
    // its period, and the listed period nearest to it.
    double column = 0.0, period = 0.0;
    const wamit::ListedPeriod* nearest = nullptr;
};

// The reading of the column as periods, or (as_frequency) as circular
// frequencies, against the log's periods (ascending); fre are 2 pi over the
// column's values, ascending.  A value fits a listed period within half a
// unit of the log's last digit, plus half a unit of the file's last digit
// carried into the period, plus the rounding of reader and log.
Fit fit_of(const std::vector<wamit::ListedPeriod>& listed, std::span<const float> fre, bool as_frequency) {
    Fit fit;
    const std::size_t n = fre.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Shortest period first: the frequencies ascend, the periods descend.
        const float f = fre[as_frequency ? k : n - 1 - k];
        const double column = TWO_PI_F / f;
        const double p = as_frequency ? static_cast<double>(f) : column;
        const double file_unit = sixth_digit_half_unit(column);
        // A frequency's half unit dw makes a period's p dw / w.
        const double carried = as_frequency ? p * file_unit / column : file_unit;
        const auto it = std::lower_bound(listed.begin(), listed.end(), p, [](const wamit::ListedPeriod& a, double x) {
            return static_cast<double>(a.period) < x;
        });
        bool fits = false;
        const wamit::ListedPeriod* nearest = nullptr;
        for (auto at : {it, it == listed.begin() ? listed.end() : it - 1}) {
            if (at == listed.end()) continue;
            const double distance = std::fabs(p - static_cast<double>(at->period));
            fits = fits || distance <= static_cast<double>(at->half_unit) + carried + kRounding * p;
            if (!nearest || distance < std::fabs(p - static_cast<double>(nearest->period))) nearest = &*at;
        }
        if (fits) continue;
        if (fit.missing++ == 0) fit.column = column, fit.period = p, fit.nearest = nearest;
    }
    return fit;
}

// A value of the file with the six significant digits the file gives it.
std::string six_digits(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%#.6g", v);
    return b;
}

// A line of a label (in 29 places) and the periods of the column's first
// four values (ascending) as read.
std::string first_values(const char* label, std::span<const float> fre, bool as_frequency) {
    char b[32];
    std::snprintf(b, sizeof b, "%-29s", label);
    std::string line = b;
    const std::size_t n = fre.size();
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 4); ++k) {
        // The column ascends as the frequencies of its periods descend.
        const float f = fre[n - 1 - k];
        line += " " + six_digits(as_frequency ? static_cast<double>(f) : TWO_PI_F / f);
    }
    return line;
}

}  // namespace

int wamit_first_column(int log_unit, const std::string& file, const std::string& log, std::span<float> fre,
                       const std::function<void(int, int)>& swap, std::vector<std::string>& lines) {
    lines.clear();
    std::vector<wamit::ListedPeriod> listed;
    for (wamit::ListedPeriod& p : wamit::log_periods(log_unit))
        if (p.period > 0.0f) listed.push_back(std::move(p));
    if (listed.empty() || fre.empty()) return 0;
    std::sort(listed.begin(), listed.end(),
              [](const wamit::ListedPeriod& a, const wamit::ListedPeriod& b) { return a.period < b.period; });
    const Fit as_periods = fit_of(listed, fre, false), as_frequencies = fit_of(listed, fre, true);
    if (as_periods.missing == 0) {
        // Periods, WAMIT's default, whenever they fit: where the frequencies
        // fit too (a list that holds 2 pi over its own periods), the user
        // whose file holds frequencies is told, with both readings.
        if (as_frequencies.missing == 0)
            lines = {"First column of " + rtrim(file) + " read as periods, WAMIT's default; read as",
                     "circular frequencies it fits the periods of " + log + " as well.",
                     first_values("As periods (s):", fre, false),
                     first_values("As frequencies, periods (s):", fre, true)};
        return 0;
    }
    if (as_frequencies.missing == 0) {
        const int n = static_cast<int>(fre.size());
        for (float& f : fre) f = TWO_PI_F / f;
        std::reverse(fre.begin(), fre.end());
        for (int k = 1; k <= n / 2; ++k) swap(k, n + 1 - k);
        return 1;
    }
    // Neither: the first value that the reading nearer the list misses,
    // with the file's digits, beside the listed period as the log prints it.
    const bool frequencies = as_frequencies.missing < as_periods.missing;
    const Fit& fit = frequencies ? as_frequencies : as_periods;
    lines = {"File " + rtrim(file) + " holds neither the periods nor the frequencies of " + log};
    if (frequencies) {
        lines.push_back("Frequency " + six_digits(fit.column) + " rad/s of the file is not in the log's list:");
        lines.push_back("period " + six_digits(fit.period) + " s, nearest " + fit.nearest->text + " s");
    } else {
        lines.push_back("Period " + six_digits(fit.period) + " s of the file is not in the log's list (nearest " +
                        fit.nearest->text + " s)");
    }
    return -1;
}

}  // namespace talvex
