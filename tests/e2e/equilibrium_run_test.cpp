// ctest-labels: equilibrium
// MOVE VESSEL and EQUILIBRIUM POSITION through the real program on the
// shipped semi-submersible: by the symmetry of the spread the equilibrium
// is the point at which the mooring was initialised, whatever the move.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/e2e.hpp"

namespace equilibrium_run_tests {

namespace {

TEST(EquilibriumRun, SymmetricSpreadReturnsToTheInitialPoint) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "1\n7\nsemisub.tvq\n\n0\n"
        "7\nN\n"                       // MOORING; static external forces not to file
        "4\nr20\nr-10\nr5\nN\nY\nN\n"  // MOVE: relative, no winches, use it, not to file
        "5\nY\nY\n"                    // EQUILIBRIUM: move there, to file
        "N\n"                          // the external forces shown again
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const auto head = lis.find("* EQUILIBRIUM POSITION *");
    ASSERT_NE(head, std::string::npos) << lis;
    // Position row: the line after the dashes that follow the unit row.
    const auto units = lis.find("(deg)", head);
    ASSERT_NE(units, std::string::npos);
    std::istringstream rows(lis.substr(units));
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);
    std::getline(rows, row);
    std::istringstream pos(row);
    double xg = 1, yg = 1, yaw = 1;
    pos >> xg >> yg >> yaw;
    EXPECT_NEAR(xg, 0.0, 0.01) << row;
    EXPECT_NEAR(yg, 0.0, 0.01) << row;
    EXPECT_TRUE(yaw == 0.0 || yaw == 360.0) << row;
    EXPECT_NE(lis.find("     Change:       -20.00     10.00    355.00"), std::string::npos);
    EXPECT_NE(r.file("REPORT.DAT").find("Vessel is moved to equilibrium position"), std::string::npos);
}

}  // namespace

}  // namespace equilibrium_run_tests
