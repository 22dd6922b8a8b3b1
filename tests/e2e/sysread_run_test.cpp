// ctest-labels: model_sysread
// Whole runs of talvex in line mode through the SYSTEM READ menu: the
// semi-submersible's mooring, thruster, DP and curve files, and in a
// long-term run the environment file read record by record.
#include <gtest/gtest.h>

#include <string>

#include "app/app_run_fixture.hpp"
#include "support/e2e.hpp"

namespace sysread_run_tests {

namespace {

TEST(SysreadRun, MooringThrustersDpAndCurvesAreReported) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["thrusters.tvq"] = e2e::example("semisub/thrusters.tvq");
    o.files["CURVFI.DAT"] =
        " CURVE DATA\n Curve data\n   2     GLOBAL    \n      1  1.000       2.000       3.000     \n"
        "      2  4.000       5.000       6.000     \n END\n";
    // Each read but the DP read ends with a pause.
    o.files["TALVEX.INP"] = app_test::kStart +
                            "1\n7\nsemisub.tvq\n\n9\nthrusters.tvq\n\n10\nthrusters.tvq\nY\n"
                            "11\nCURVFI.DAT\n\n0\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string report = r.file("REPORT.DAT");
    for (const char* line : {"        * Mooring system data\n", "        * Thruster data\n",
                             "        * ATA system data\n", "        * Curve data\n",
                             "        Number of curves read :     1\n", "        Four azimuth thrusters\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
    // Leaving the menu with four azimuth DP thrusters raises no DP error.
    EXPECT_EQ(r.file("TALVEX.LIS").find("ATA system must control"), std::string::npos);
}

TEST(SysreadRun, LongTermRunReadsTheEnvironmentFileToItsEnd) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["ENV.DAT"] = e2e::example("semisub/ENV.DAT");
    // The first record asks the spectrum type; every record offers the
    // long-term picks, ended by Return.  The third call finds the end of
    // the file, which ends the run.
    o.files["TALVEX.INP"] = std::string("Y\n3\n\nN\nRun one\nSecond line\n") +
                            "1\n12\nENV.DAT\n2\n\n12\nENV.DAT\n\n\n12\nENV.DAT\n\n\n0\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const auto at = lis.find("              2 records read from file unit");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(lis.find("INPUT NOT ACCEPTED"), std::string::npos);
    // Nothing is asked after the end of the file.
    EXPECT_EQ(lis.find("Select option", at), std::string::npos);
}

}  // namespace

}  // namespace sysread_run_tests
