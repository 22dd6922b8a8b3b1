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

namespace {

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
    const std::vector<wamit::ListedPeriod> listed = wamit::log_periods(log_unit);
    if (listed.empty() || fre.empty()) return 0;
    const wamit::ColumnReadings readings = wamit::read_column(listed, fre);
    const wamit::ColumnFit &as_periods = readings.as_periods, &as_frequencies = readings.as_frequencies;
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
    const bool frequencies = readings.frequencies();
    const wamit::ColumnFit& fit = frequencies ? as_frequencies : as_periods;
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
