// ctest-labels: total_force
// STATIC EXTERNAL FORCES on entering the MOORING SYSTEM menu of the real
// program: the four-line fixture (vessel 10 m from the reference), the
// semi-submersible's four azimuth thrusters under ATA (DP stiffness
// 100 kN/m, reference at the origin), no wind, waves, current or fixed force.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/e2e.hpp"

namespace external_forces_run_tests {

namespace {

TEST(ExternalForcesRun, DpForceOfTheOffsetVesselOnTheThrusterRow) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["mooring_four_lines.txt"] =
        e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/loads/mooring_four_lines.txt");
    o.files["thrusters.tvq"] = e2e::example("semisub/thrusters.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n"  // four break-load warnings and the summary pause
        "9\nthrusters.tvq\n\n10\nthrusters.tvq\nY\n0\n"
        "7\nY\n99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    for (const char* row : {"           Wind                  -              -              -        ",
                            "           Wave                  -              -              -        ",
                            "           Current               -              -              -        ",
                            "           Fixed                 -              -              -        ",
                            "           Total                  0.0 kN         0.0 kN         0.0 kNm "}) {
        EXPECT_NE(lis.find(row), std::string::npos) << row;
    }
    // DP force: -100 kN/m x 10 m in surge, shared by the four thrusters.
    const auto at = lis.find("           Thrusters ");
    ASSERT_NE(at, std::string::npos) << lis;
    std::istringstream row(lis.substr(at + 21, 60));
    double surge = 0, sway = 0, yaw = 0;
    std::string unit;
    row >> surge >> unit >> sway >> unit >> yaw;
    EXPECT_NEAR(surge, -1000.0, 0.05);
    EXPECT_NEAR(sway, 0.0, 0.05);
    EXPECT_NEAR(yaw, 0.0, 0.05);
    EXPECT_NE(lis.find("ATA + man. thrust:    1000.0 kN  Dir. rel. vessel :  180.0 deg"), std::string::npos);
    EXPECT_NE(lis.find("Dir. rel. north  :  180.0 deg"), std::string::npos);

    const std::string report = r.file("REPORT.DAT");
    const auto first = report.find("*       STATIC EXTERNAL FORCES        *");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(report.find("*       STATIC EXTERNAL FORCES        *", first + 1), std::string::npos);
}

}  // namespace

}  // namespace external_forces_run_tests
