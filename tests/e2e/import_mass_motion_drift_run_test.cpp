// ctest-labels: import_mass_motion_drift
// A whole run through the SYSTEM READ menu on the public WAMIT run of the
// semi-submersible: the motion transfer functions and the drift
// coefficients reach the report; the log holds no mass matrix, so the mass
// import takes the added mass alone, with a warning.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.hpp"
#include "support/shared_fixtures.hpp"

namespace import_mass_motion_drift_run_tests {

namespace {

TEST(ImportMassMotionDriftRun, WamitMotionsDriftAndMassOfTheSemisub) {
    std::filesystem::path run;
    TALVEX_REQUIRE_HYDRO(run, "");
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    for (const char* name : {"semisub.4", "semisub.9", "semisub.out"})
        o.files[name] = e2e::read_file(run / name);
    o.files["TALVEX.INP"] =
        "@ WAIT OFF\nN\n6\n\nN\nRun one\nSecond line\n"
        "1\n4\nsemisub.4\n5\nsemisub.9\n1\nsemisub.out\n0\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string report = r.file("REPORT.DAT");
    for (const char* line : {"        * Vessel mass and added mass\n", "        * WF-motion transfer functions\n",
                             "        * Transfer functions correspond to infinite water depth\n",
                             "        * Wave drift force coefficients\n",
                             "        No wave-drift damping coefficients found\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << report;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_EQ(lis.find("***** Error in routine RMASS *****"), std::string::npos) << lis;
    EXPECT_NE(lis.find("WARNING: no mass matrix in the WAMIT log: only the added mass is read"), std::string::npos);
    EXPECT_EQ(lis.find("Vessel mass and added mass coefficients have not been read"), std::string::npos);
    EXPECT_EQ(lis.find("is not available"), std::string::npos);
}

}  // namespace

}  // namespace import_mass_motion_drift_run_tests
