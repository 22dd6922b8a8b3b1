// ctest-labels: mooring_force
// STATIC FORCE FROM MOORING SYSTEM through the real program: the four-line
// fixture read by SYSTEM READ (four "break load" warnings, each with its
// pause), listings on (@ FILE 5), results quiet (@ RESULT 0), the force
// block answered to file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/e2e.hpp"

namespace mooring_force_run_tests {

namespace {

TEST(MooringForceRun, FourLineFixtureGivesTheClosedFormForce) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["mooring_four_lines.txt"] =
        e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/loads/mooring_four_lines.txt");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n0\n"
        "@ FILE 5\n@ RESULT 0\n"
        "7\n2\nY\n99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The values row after the unit row of the block on the screen.
    const std::string lis = r.file("TALVEX.LIS");
    const auto units = lis.find(" !    (kN)    !    (kN)    !    (kN)    !  (kNm)     !   (kNm)    !   (kNm)    !");
    ASSERT_NE(units, std::string::npos) << lis;
    std::istringstream rows(lis.substr(units));
    std::string row;
    std::getline(rows, row);  // units
    std::getline(rows, row);  // separator
    std::getline(rows, row);  // values
    std::istringstream cells(row);
    std::string cell;
    std::getline(cells, cell, '!');
    double v[6];
    for (double& x : v) {
        std::getline(cells, cell, '!');
        x = std::stod(cell);
    }
    // Hand-computed from the four tabulated characteristics at the offset.
    EXPECT_NEAR(v[0], -140.0, 0.05);
    EXPECT_NEAR(v[1], 0.0, 0.05);
    EXPECT_NEAR(v[2], 3001.0, 0.5);
    EXPECT_NEAR(v[3], 0.0, 0.05);
    EXPECT_NEAR(v[4], 750.0, 0.05);
    EXPECT_NEAR(v[5], 0.0, 0.05);
    EXPECT_NE(lis.find(" Horizontal force component:    140.0     kN   Direction rel. north: 180.0 deg"),
              std::string::npos);

    // The block reaches the report file once; the listing holds 6 records.
    const std::string report = r.file("REPORT.DAT");
    const auto first = report.find("* STATIC MOORING FORCE *");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(report.find("* STATIC MOORING FORCE *", first + 1), std::string::npos);
    const std::string listing = r.file("wfmtran.out");
    int records = 0;
    for (char c : listing) records += c == '\n';
    EXPECT_EQ(records, 6);
}

}  // namespace

}  // namespace mooring_force_run_tests
