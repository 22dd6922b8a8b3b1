#include <gtest/gtest.h>

#include "support/e2e.hpp"

namespace startup_tests {

namespace {

// Line mode reads its answers from TALVEX.INP: without it the first
// question cannot be answered and the run ends as a failure.
TEST(EndToEnd, LineModeWithoutAnswerFileEndsWithFailure) {
    e2e::ScratchDir dir;
    auto r = e2e::run_talvex(dir, {});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("COULD NOT OPEN TALVEX.INP"), std::string::npos) << r.err;
    EXPECT_NE(r.file("TALVEX.LIS").find("Long-term simulation ?"), std::string::npos);
}

}  // namespace

}  // namespace startup_tests
