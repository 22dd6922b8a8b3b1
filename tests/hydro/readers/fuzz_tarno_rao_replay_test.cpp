// ctest-labels: tarno_rao
// Every seed and every recorded finding of the transfer-function fuzz
// target, run once through the same harness.
#include <gtest/gtest.h>

#include <algorithm>

#include "fuzz/replay.hpp"
#include "fuzz/tarno_rao_harness.hpp"

namespace talvex::fuzz_tarno_rao_replay_tests {
namespace {

TEST(FuzzTarnoRao, ReplaysSeedsAndRegressions) {
    reset_io_units();
    const int error_unit = io_units().error_unit();
    const auto root = fuzz::fuzz_folder();
    const int n = fuzz::replay({root / "seeds" / "tarno_rao", root / "regressions" / "fuzz_tarno_rao"},
                               fuzz::fuzz_tarno_rao);
    EXPECT_GE(n, 5);                                 // the seed folder is there and was read
    EXPECT_EQ(io_units().error_unit(), error_unit);  // the run-wide state is back
}

}  // namespace
}  // namespace talvex::fuzz_tarno_rao_replay_tests
