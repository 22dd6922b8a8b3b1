// ctest-labels: lf_chain
// SPECIFIC FORCE in the real program without transfer functions: the
// command reports that they have not been read and the response menu comes
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace specific_force_run_tests {

namespace {

TEST(SpecificForceRun, WithoutTransferFunctionsTheErrorAndTheMenuAgain) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "5\n2\n1\n0\n0\n0\n"  // VESSEL RESPONSE, SPECIFIC FORCE, WF MOTION, the point
        "99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> lis = e2e::split_lines(r.file("TALVEX.LIS"), true);
    const std::vector<std::string> report{" *********** ERROR in SPEC_FORCE ************",
                                          " Wave to motion transfer functions have not been read"};
    const auto at = std::search(lis.begin(), lis.end(), report.begin(), report.end());
    ASSERT_NE(at, lis.end()) << r.file("TALVEX.LIS");
    const auto menu = std::find(at, lis.end(), " VESSEL RESPONSE COMPUTATION                          TALVEX");
    EXPECT_NE(menu, lis.end());
    EXPECT_EQ(r.file("TALVEX.LIS").find("not available yet"), std::string::npos);
}

}  // namespace

}  // namespace specific_force_run_tests
