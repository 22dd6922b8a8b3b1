// ctest-labels: tarno_blocks
// Every seed and every recorded finding of the vessel-block fuzz target,
// run once through the same harness.
#include <gtest/gtest.h>

#include "fuzz/replay.hpp"
#include "fuzz/tarno_blocks_harness.hpp"

namespace talvex::fuzz_tarno_blocks_replay_tests {
namespace {

TEST(FuzzTarnoBlocks, ReplaysSeedsAndRegressions) {
    reset_equal_tol();
    const auto root = fuzz::fuzz_folder();
    const int n = fuzz::replay({root / "seeds" / "tarno_blocks", root / "regressions" / "fuzz_tarno_blocks"},
                               fuzz::fuzz_tarno_blocks);
    EXPECT_GE(n, 4);
    EXPECT_EQ(equal_tol().tolerance, EQUAL_TOL_INITIAL);  // the run-wide tolerance is back
}

}  // namespace
}  // namespace talvex::fuzz_tarno_blocks_replay_tests
