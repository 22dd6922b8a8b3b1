// ctest-labels: dhs_md_files
// Every seed and every recorded finding of the MD-file opener's fuzz
// target, run once through the same harness.
#include <gtest/gtest.h>

#include "fuzz/md_open_harness.hpp"
#include "fuzz/replay.hpp"

namespace talvex::fuzz_md_open_replay_tests {
namespace {

TEST(FuzzMdOpen, ReplaysSeedsAndRegressions) {
    const auto root = fuzz::fuzz_folder();
    const int n = fuzz::replay({root / "seeds" / "md_open", root / "regressions" / "fuzz_md_open"}, fuzz::fuzz_md_open);
    EXPECT_GE(n, 6);
    EXPECT_EQ(brakor::dhs_control().IERR, 0);
}

}  // namespace
}  // namespace talvex::fuzz_md_open_replay_tests
