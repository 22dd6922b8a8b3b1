// ctest-labels: motion_command
// VESSEL MOTION in the real program without transfer functions: warning 21,
// the pause, and the response menu again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace vessel_motion_run_tests {

namespace {

TEST(VesselMotionRun, WithoutTransferFunctionsTheWarningAndTheMenuAgain) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "5\n1\n1\n1\n0\n"  // VESSEL RESPONSE, VESSEL MOTION, WF MOTION, VESSEL ORIGIN, IEXPD 0
        "\n"               // the pause
        "99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> lis = e2e::split_lines(r.file("TALVEX.LIS"), true);
    const std::vector<std::string> report{" ********** WARNING 21 from MOTION ************",
                                          " No transfer functions read - Motion calculation impossible", "",
                                          " Press <return> to continue :"};
    const auto at = std::search(lis.begin(), lis.end(), report.begin(), report.end());
    ASSERT_NE(at, lis.end()) << r.file("TALVEX.LIS");
    EXPECT_NE(std::find(at, lis.end(), " VESSEL RESPONSE COMPUTATION                          TALVEX"), lis.end());
    EXPECT_EQ(r.file("TALVEX.LIS").find("not available yet"), std::string::npos);
}

}  // namespace

}  // namespace vessel_motion_run_tests
