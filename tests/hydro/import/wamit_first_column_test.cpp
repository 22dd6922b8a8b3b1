// ctest-labels: import_round6
// The first column of WAMIT's numeric files as WAMIT writes it, with six
// significant digits (0.dddddd E+ee): the tests' writer of that form
// against gfortran's E14.6; the semi-submersible's run with its first
// column in circular frequencies, at model scale 1:50 beside a log printed
// to six decimals, and on the frequency grid 0.02, 0.04 ... rad/s in either
// order of its periods, each imported as the fixture holds it; columns
// that fit the log's list both as periods and as frequencies, read as
// periods and said; and refusals that show the file's value beside the
// log's period as the log prints it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/import/wamit_grids.hpp"
#include "hydro/wamit_form.hpp"
#include "support/oracle.hpp"

namespace talvex::import_test::wamit_first_column_tests {
namespace {

TEST(WamitForm, FirstColumnAsGfortranWritesIt) {
    const std::vector<double> values = {
        4.5, 2.0 * PI_D / 40.0, 2.0 * PI_D / 0.06, 314.1592653589793, 0.02,
        0.1015625,                                                  // a tie at the sixth digit, rounded to even
        0.1015635, 0.9999995, 0.99999949, 0.0999999999, 9.9999996,  // about a power of ten
        -2.5, -0.157079632679, 0.0, -0.0, 1.0e-100, 1.5e-200, 1.0e99, 9.9999996e99, 1.0e100};
    std::string arguments;
    for (double v : values) {
        char b[40];
        std::snprintf(b, sizeof b, " %.17g", v);
        arguments += b;
    }
    const std::vector<std::string> oracle = e2e::split_lines(e2e::oracle_output("wamit_first_column_oracle", arguments));
    ASSERT_EQ(oracle.size(), values.size()) << arguments;
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_EQ(hydro_test::wamit_e14_6(values[k]), oracle[k]) << values[k];
    // The form of the run's own files.
    EXPECT_EQ(hydro_test::wamit_e14_6(4.5), "  0.450000E+01");
}

using FirstColumn = GridImportTest;

TEST_F(FirstColumn, RunsAsWamitWritesThemImportAsTheFixtureHoldsThem) {
    // The frequencies 0.02, 0.04 ... 0.58 rad/s: the longest period of the
    // run takes 0.02 rad/s (314.1593 s in the log, 0.314159E+03 in the file).
    const auto omega_grid = [this](double per) { return 2.0 * PI_D / (0.02 * static_cast<double>(29 - place(per))); };
    const auto decreasing = [](std::vector<Block> b) {
        std::stable_sort(b.begin(), b.end(), [](const Block& x, const Block& y) { return x.period > y.period; });
        return b;
    };
    const auto froude_50 = [](double per) { return per / std::sqrt(50.0); };
    struct Case {
        Grid grid;
        std::function<std::vector<Block>(std::vector<Block>)> order;
    };
    const std::vector<Case> cases = {
        {{"the run in circular frequencies (0.157080E+00 for 40 s)", [](double per) { return per; }, true}, nullptr},
        {{"model scale 1:50, periods, log to six decimals", froude_50, false, 6}, nullptr},
        {{"model scale 1:50, frequencies, log to six decimals", froude_50, true, 6}, nullptr},
        {{"frequencies 0.02k rad/s, periods increasing", omega_grid}, nullptr},
        {{"frequencies 0.02k rad/s, periods decreasing", omega_grid}, decreasing},
        {{"frequencies 0.02k rad/s, in the first column", omega_grid, true}, nullptr},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid.name);
        const std::string stem = "wamit" + std::to_string(++serial);
        expect_imported_as(stem, write_grid(stem, c.grid, c.order), c.grid.frequency_column);
    }
    EXPECT_EQ(count_containing("holds neither"), 0) << lis();
    EXPECT_EQ(count_containing("WARNING"), 0) << lis();
}

// The numbers of a line from position `from` on.
std::vector<double> numbers_of(const std::string& line, std::size_t from) {
    std::istringstream in(line.substr(std::min(from, line.size())));
    std::vector<double> v;
    for (double x = 0; in >> x;) v.push_back(x);
    return v;
}

class BothWays : public GridImportTest {
protected:
    // The warning that file, whose first column's four smallest values are
    // `first`, fits the periods of log both ways: under `header`, the file
    // and the log named, those values read as periods and the periods they
    // give read as circular frequencies.
    void expect_warning(const std::string& file, const std::string& header, const std::string& log_name,
                        const std::vector<double>& first) {
        const int at = find_line(" First column of " + file + " read as periods, WAMIT's default; read as");
        ASSERT_GE(at, 2) << lis();
        const std::vector<std::string> lines = lis_lines();
        ASSERT_GT(lines.size(), std::size_t(at + 3));
        EXPECT_NE(lines[std::size_t(at - 1)].find(header), std::string::npos) << lis();
        EXPECT_EQ(lines[std::size_t(at + 1)], " circular frequencies it fits the periods of " + log_name + " as well.");
        const std::string as_periods = lines[std::size_t(at + 2)], as_frequencies = lines[std::size_t(at + 3)];
        EXPECT_EQ(as_periods.rfind(" As periods (s):               ", 0), 0u) << as_periods;
        EXPECT_EQ(as_frequencies.rfind(" As frequencies, periods (s):  ", 0), 0u) << as_frequencies;
        const std::vector<double> periods = numbers_of(as_periods, 30), others = numbers_of(as_frequencies, 30);
        ASSERT_EQ(periods.size(), 4u) << as_periods;
        ASSERT_EQ(others.size(), 4u) << as_frequencies;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(periods[k], first[k], 1e-6 * first[k]) << as_periods;
            EXPECT_NEAR(others[k], 2.0 * PI_D / first[k], 1e-5 * others[k]) << as_frequencies;
        }
    }
};

TEST_F(BothWays, ColumnThatFitsBothWaysIsReadAsPeriodsAndSaid) {
    // Periods in pairs (T, 2 pi / T), T = 0.93 ... 1.06 s, and the period
    // that is its own pair, 2.5066 s.
    const auto pairs = [this](double per) {
        const std::size_t k = place(per);
        const auto t = [](std::size_t i) { return 0.93 + 0.01 * static_cast<double>(i); };
        return k < 14 ? t(k) : k == 14 ? std::sqrt(2.0 * PI_D)
                                       : 2.0 * PI_D / t(28 - k);
    };
    // Periods 2.5066 x 1.12^j, j = -14 ... 14: the grid of their frequencies
    // is the grid of the periods.
    const auto symmetric = [this](double per) {
        return std::sqrt(2.0 * PI_D) * std::pow(1.12, static_cast<double>(place(per)) - 14.0);
    };
    // Out of batch mode, where a warning that asked for a return would ask.
    dlg_switches()[SW_IBATCH] = 0;
    const std::vector<Grid> grids = {
        {"periods in pairs (T, 2 pi / T) near 1 s and 6.3 s", pairs},
        {"frequencies on a grid symmetric under T to 2 pi / T", symmetric, true},
    };
    int serial = 0;
    for (const Grid& grid : grids) {
        SCOPED_TRACE(grid.name);
        const std::string stem = "both" + std::to_string(++serial);
        const auto files = write_grid(stem, grid);
        expect_imported_as(stem, files, false);
        // The warning of each import names its file and shows the column's
        // first values (ascending) read as periods and the periods they give
        // read as circular frequencies.
        std::set<double> column;
        for (const std::string& line : e2e::split_lines(files.first)) column.insert(std::stod(line));
        const std::vector<double> first(column.begin(), std::next(column.begin(), 4));
        expect_warning(stem + ".4", "WARNING 10 from RWFMTRA", stem + ".out", first);
        expect_warning(stem + ".9", "WARNING  9 from RWACOF", stem + ".out", first);
    }
    // The warnings ask nothing: each import pauses once, after showing its
    // identifier, as it did before, so that a stored answer script reads on
    // as before.
    EXPECT_EQ(count_containing("Press <return>"), 2 * static_cast<int>(grids.size())) << lis();
}

TEST_F(FirstColumn, RefusalShowsTheFilesValueBesideTheLogsPeriod) {
    const auto omega_grid = [this](double per) { return 2.0 * PI_D / (0.02 * static_cast<double>(29 - place(per))); };
    struct Case {
        const char* name;
        Grid file, log;                  // the grid of the numeric files, that of the log
        std::vector<std::string> lines;  // after the line that names the file and the log
    };
    const std::vector<Case> cases = {
        {"frequencies 0.02k rad/s, the period 104.7198 s written as 104.73",
         {"file", [&](double per) { return place(per) == 26 ? 104.73 : omega_grid(per); }},
         {"log", omega_grid},
         {" Period 104.730 s of the file is not in the log's list (nearest 104.7198 s)"}},
        {"the run in circular frequencies, 0.16 rad/s in place of 2 pi / 40 s",
         {"file", [](double per) { return per == 40.0 ? 2.0 * PI_D / 0.16 : per; }, true},
         {"log", [](double per) { return per; }},
         {" Frequency 0.160000 rad/s of the file is not in the log's list:", " period 39.2699 s, nearest 40.0000 s"}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = "refused" + std::to_string(++serial);
        const std::string grid_log = log_with_grid(log, c.log.period);
        write_variant(stem, "4", with_grid(motion_text, c.file), grid_log);
        write_variant(stem, "9", with_grid(drift_text, c.file), grid_log);
        EXPECT_EQ(motions(stem + ".4"), -1) << lis();
        EXPECT_FALSE(wfm.allocated());
        EXPECT_NE(drift(stem + ".9"), 0) << lis();
        EXPECT_FALSE(cwad.allocated());
        for (const std::string& file : {stem + ".4", stem + ".9"}) {
            const int at = find_line(" File " + file + " holds neither the periods nor the frequencies of " + stem + ".out");
            ASSERT_GE(at, 0) << lis();
            const std::vector<std::string> lines = lis_lines();
            for (std::size_t k = 0; k < c.lines.size(); ++k)
                EXPECT_EQ(lines.at(std::size_t(at) + 1 + k), c.lines[k]) << lis();
        }
    }
}

}  // namespace
}  // namespace talvex::import_test::wamit_first_column_tests
