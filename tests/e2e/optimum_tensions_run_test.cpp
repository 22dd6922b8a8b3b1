// ctest-labels: tension_tenopt
// OPTIMUM LINE TENSIONS through the real program on the shipped
// semi-submersible: a fixed force of 259.8 kN along X1 and 150.0 kN along X2
// (300 kN at 30 degrees), new pretensions accepted, then the static mooring
// force at the same position balances the fixed force.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/e2e.hpp"

namespace optimum_tensions_run_tests {

namespace {

TEST(OptimumTensionsRun, NewPretensionsBalanceTheFixedForce) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nSemisub\nOptimum tensions\n"
        "1\n7\nsemisub.tvq\n\n0\n"
        "3\n12\n259.8\n150.0\n0\n0\n0\n0\n"  // MODIFY SYSTEM: fixed force, point (0, 0), no moment
        "7\nN\n"                             // MOORING; static external forces not to file
        "8\n0\n500\n5\n\nY\nY\n"             // OPTIMUM LINE TENSIONS: 500 kN, 5 m, default direction
        "2\nY\n"                             // STATIC FORCE FROM MOORING SYSTEM to file
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const std::string rep = r.file("REPORT.DAT");

    const auto head = rep.find("* OPTIMUM LINE TENSIONS *");
    ASSERT_NE(head, std::string::npos) << rep;
    EXPECT_NE(rep.find("\n     Used in further computations !\n", head), std::string::npos);
    // Eight result rows, one per line, after the column heading.
    const auto cols = rep.find("     Line     Hor.        Total      length (m)    length (m)", head);
    ASSERT_NE(cols, std::string::npos);
    std::istringstream rows(rep.substr(cols));
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);  // blank
    for (int l = 1; l <= 8; ++l) {
        ASSERT_TRUE(std::getline(rows, row));
        std::istringstream cells(row);
        int line = 0;
        double h = 0;
        cells >> line >> h;
        EXPECT_EQ(line, l) << row;
        EXPECT_GE(h, 500.0 - 0.05) << row;
    }

    // The static mooring force at the same position: the opposite of the
    // fixed force, without a yaw moment.
    const auto force = rep.find("* STATIC MOORING FORCE *");
    ASSERT_NE(force, std::string::npos) << rep;
    const auto units = rep.find("(kNm)", force);
    ASSERT_NE(units, std::string::npos);
    std::istringstream block(rep.substr(rep.rfind('\n', units) + 1));
    std::getline(block, row);  // units
    std::getline(block, row);  // separator
    std::getline(block, row);  // values
    std::istringstream cells(row);
    std::string cell;
    std::getline(cells, cell, '!');
    double v[6] = {};
    for (double& x : v) {
        ASSERT_TRUE(std::getline(cells, cell, '!')) << row;
        x = std::stod(cell);
    }
    EXPECT_NEAR(v[0], -259.8, 0.02 * 259.8) << row;
    EXPECT_NEAR(v[1], -150.0, 0.02 * 150.0) << row;
    EXPECT_NEAR(v[5], 0.0, 100.0) << row;
}

}  // namespace

}  // namespace optimum_tensions_run_tests
