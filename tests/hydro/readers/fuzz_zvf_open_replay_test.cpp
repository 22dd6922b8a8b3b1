// ctest-labels: zvf_motion zvf_matrices_drift
// Every seed and every recorded finding of the interface-file fuzz target,
// run once through the same harness.
#include <gtest/gtest.h>

#include "fuzz/replay.hpp"
#include "fuzz/zvf_open_harness.hpp"

namespace talvex::fuzz_zvf_open_replay_tests {
namespace {

TEST(FuzzZvfOpen, ReplaysSeedsAndRegressions) {
    reset_io_units();
    const int error_unit = io_units().error_unit();
    const auto root = fuzz::fuzz_folder();
    const int n = fuzz::replay({root / "seeds" / "zvf_open", root / "regressions" / "fuzz_zvf_open"},
                               fuzz::fuzz_zvf_open);
    EXPECT_GE(n, 3);  // the seed folder is there and was read
    EXPECT_EQ(io_units().error_unit(), error_unit);
    EXPECT_FALSE(zvf_reader_state().opened_before);  // the run-wide state is back
}

}  // namespace
}  // namespace talvex::fuzz_zvf_open_replay_tests
