// ctest-labels: wamit_readers
// Every seed and every recorded finding of the two WAMIT fuzz targets, and
// the files of the semi-submersible run in the example, fed once through the same
// harnesses.
#include <gtest/gtest.h>

#include "fuzz/replay.hpp"
#include "fuzz/wamit_harness.hpp"
#include "support/shared_fixtures.hpp"

namespace talvex::fuzz_wamit_replay_tests {
namespace {

TEST(FuzzWamit, ReplaysSeedsRegressionsAndTheSemisubRun) {
    std::filesystem::path hydro;
    TALVEX_REQUIRE_HYDRO(hydro, "");
    reset_io_units();
    const int error_unit = io_units().error_unit();
    const auto root = fuzz::fuzz_folder();
    const int logs = fuzz::replay({root / "seeds" / "wamit_log", root / "regressions" / "fuzz_wamit_log", hydro},
                                  fuzz::fuzz_wamit_log);
    const int numeric = fuzz::replay(
        {root / "seeds" / "wamit_numeric", root / "regressions" / "fuzz_wamit_numeric", hydro}, fuzz::fuzz_wamit_numeric);
    EXPECT_GE(logs, 3 + 9);
    EXPECT_GE(numeric, 3 + 9);
    EXPECT_EQ(io_units().error_unit(), error_unit);
}

}  // namespace
}  // namespace talvex::fuzz_wamit_replay_tests
