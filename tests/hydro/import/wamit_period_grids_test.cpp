// ctest-labels: import_round5
// The WAMIT motion and drift imports on runs of short or closely spaced
// periods, built here from the semi-submersible's run: the run at model
// scale (its periods divided by 8, Froude scale 1:64, and by 16) and the run
// moved onto an even grid of frequencies up to 20 rad/s, each beside a log
// whose period list is printed to four decimals as WAMIT prints it, with the
// first column of the numeric files written as the period or as the
// circular frequency.  The imported tables are compared value by value with
// a reading of the fixture made here; a file whose periods lie 1 % off the
// log's list is refused with the period named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hydro/import/wamit_grids.hpp"

namespace talvex::import_test::wamit_period_grids_tests {
namespace {

using PeriodGrids = GridImportTest;

TEST_F(PeriodGrids, ShortAndCloselySpacedPeriodsImportAsTheFixtureHoldsThem) {
    // The even frequency grid 0.35 ... 20 rad/s: the longest period of the
    // run takes the lowest frequency (17.95 s), the shortest 20 rad/s (0.314 s).
    const auto on_grid = [this](double per) {
        const double k = static_cast<double>(28 - place(per));  // 0 for the longest period
        return 2.0 * PI_D / (0.35 + k * (20.0 - 0.35) / 28.0);
    };
    const std::vector<Grid> grids = {
        {"the run's own periods", [](double per) { return per; }},
        {"model scale 1:64, periods", [](double per) { return per / 8.0; }},
        {"model scale 1:256, periods", [](double per) { return per / 16.0; }},
        {"model scale 1:256, frequencies", [](double per) { return per / 16.0; }, true},
        {"frequency grid up to 20 rad/s, periods", on_grid},
        {"frequency grid up to 20 rad/s, frequencies", on_grid, true},
    };
    int serial = 0;
    for (const Grid& grid : grids) {
        SCOPED_TRACE(grid.name);
        const std::string stem = "grid" + std::to_string(++serial);
        expect_imported_as(stem, write_grid(stem, grid), grid.frequency_column);
    }
    EXPECT_EQ(count_containing("holds neither"), 0) << lis();
}

TEST_F(PeriodGrids, FileOnePercentOffTheLogsListIsRefusedWithThePeriodNamed) {
    const Grid off{"1 % off", [](double per) { return 1.01 * per; }};
    write_variant("off", "4", with_grid(motion_text, off));
    write_variant("off", "9", with_grid(drift_text, off));
    EXPECT_EQ(motions("off.4"), -1) << lis();
    EXPECT_FALSE(wfm.allocated());
    EXPECT_NE(drift("off.9"), 0) << lis();
    EXPECT_FALSE(cwad.allocated());
    // The refusal of each names the shortest period of the file, 1.01 x 4.5 s
    // with the file's six digits, and the log's period nearest to it as the
    // log prints it.
    for (const char* file : {"off.4", "off.9"}) {
        const int at = find_line(" File " + std::string(file) + " holds neither the periods nor the frequencies of off.out");
        ASSERT_GE(at, 0) << lis();
        EXPECT_EQ(lis_lines()[std::size_t(at + 1)],
                  " Period 4.54500 s of the file is not in the log's list (nearest 4.5000 s)");
    }
}

}  // namespace
}  // namespace talvex::import_test::wamit_period_grids_tests
