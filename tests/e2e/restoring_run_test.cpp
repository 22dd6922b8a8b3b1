// ctest-labels: equilibrium
// RESTORING FORCE/MOMENT through the real program: the four-line fixture
// read by SYSTEM READ (vessel at X1 = 10 m), listings on (@ FILE 5), offsets
// of up to 10 m northwards answered to file.  The curve files read back
// give the closed-form force and line tensions.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace restoring_run_tests {

namespace {

// Horizontal tension of the fixture's characteristic at distance x (kN).
double H(double x) { return 1000.0 + 5.0 * (x - 500.0); }

TEST(RestoringRun, FourLineFixtureCurveFilesGiveTheClosedForm) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["mooring_four_lines.txt"] =
        e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/loads/mooring_four_lines.txt");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n0\n"
        "@ FILE 5\n@ RESULT 0\n"
        "7\n1\n"      // MOORING SYSTEM COMPUTATIONS, RESTORING FORCE/MOMENT
        "N\n0\n10\n"  // offsets, direction 0, up to 10 m
        "Y\nN\nN\n"   // to file, no plots
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // restor.npl: nine heading records, then the eleven rows.
    const std::vector<std::string> f = e2e::split_lines(r.file("restor.npl"));
    ASSERT_EQ(f.size(), 20u) << r.file("TALVEX.LIS");
    EXPECT_EQ(f[0], " Restoring force in    0.0 deg.");
    EXPECT_EQ(f[8], "   11");
    // ten_res.npl: eight heading records (four lines), then the rows.
    const std::vector<std::string> t = e2e::split_lines(r.file("ten_res.npl"));
    ASSERT_EQ(t.size(), 19u);
    EXPECT_EQ(t[1], "      5    1");
    for (int k = 0; k < 11; ++k) {
        // The vessel d metres north of the origin: line 1 at 500 - d, line 3
        // at 500 + d, lines 2 and 4 at s = sqrt(500^2 + d^2).
        const double d = 10.0 + k;
        const double s = std::sqrt(500.0 * 500.0 + d * d);
        const double f1 = H(500.0 - d) - H(500.0 + d) - 2.0 * H(s) * d / s;
        std::istringstream row(f[9 + static_cast<std::size_t>(k)]);
        double a = -1, force = 0, transverse = 1, moment = 1, tmax = 0;
        int line = 0;
        row >> a >> force >> transverse >> moment >> tmax >> line;
        EXPECT_NEAR(a, k, 1e-9) << k;
        EXPECT_NEAR(force, f1, 0.1) << k;
        EXPECT_NEAR(transverse, 0.0, 0.1) << k;
        EXPECT_NEAR(moment, 0.0, 0.1) << k;
        EXPECT_NEAR(tmax, 1.25 * H(500.0 + d), 0.1) << k;
        EXPECT_EQ(line, 3) << k;

        std::istringstream tens(t[8 + static_cast<std::size_t>(k)]);
        double offset = -1, T[4] = {0, 0, 0, 0};
        tens >> offset >> T[0] >> T[1] >> T[2] >> T[3];
        EXPECT_NEAR(offset, k, 1e-4) << k;
        EXPECT_NEAR(T[0], 1.25 * H(500.0 - d), 0.1) << k;
        EXPECT_NEAR(T[1], 1.25 * H(s), 0.1) << k;
        EXPECT_NEAR(T[2], 1.25 * H(500.0 + d), 0.1) << k;
        EXPECT_NEAR(T[3], 1.25 * H(s), 0.1) << k;
    }
    EXPECT_NEAR(std::stod(f[9].substr(8, 13)), -140.0, 0.05);
    EXPECT_NEAR(std::stod(f[19].substr(8, 13)), -280.1, 0.05);

    // The table also went to the report file, once.
    const std::string report = r.file("REPORT.DAT");
    const auto first = report.find("* RESTORING FORCE *");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(report.find("* RESTORING FORCE *", first + 1), std::string::npos);
    EXPECT_NE(r.file("TALVEX.LIS").find(" *** Line tensions have been written to file : ten_res.npl"),
              std::string::npos);
}

}  // namespace

}  // namespace restoring_run_tests
