#include <gtest/gtest.h>

#include "support/e2e.hpp"

namespace {

TEST(EndToEnd, ProgramStartsAndEndsInScratchDirectory) {
    e2e::ScratchDir dir;
    auto r = e2e::run_talvex(dir, {});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

}  // namespace
