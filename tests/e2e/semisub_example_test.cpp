// ctest-labels: shipped_analysis
// The shipped semi-submersible example's short run (tools/run-example.sh
// statics): the mooring system is read, the line characteristics are
// computed when the MOORING SYSTEM menu is entered, and the static mooring
// force is written to the report file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "support/e2e.hpp"

namespace semisub_example_tests {

namespace {

TEST(SemisubExample, SymmetricSpreadHoldsTheVesselWithoutHorizontalForce) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = e2e::example("semisub/STATICS.INP");
    for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"}) {
        o.files[f] = e2e::example(std::string("semisub/") + f);
    }
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    for (int line = 1; line <= 8; ++line) {
        EXPECT_NE(lis.find("Computing characteristic of line   " + std::to_string(line)), std::string::npos);
    }
    EXPECT_NE(lis.find("T E R M I N A T E D"), std::string::npos);

    // The force block reached the report file; read its values row.
    const std::string report = r.file("REPORT.DAT");
    const auto block = report.find("* STATIC MOORING FORCE *");
    ASSERT_NE(block, std::string::npos) << report;
    std::istringstream rows(report.substr(block));
    std::string row;
    int seen = 0;
    double v[6] = {};
    while (std::getline(rows, row)) {
        if (row.rfind(" !", 0) == 0 && row.find("(kN)") == std::string::npos &&
            row.find("comp.") == std::string::npos && row.find("---") == std::string::npos) {
            std::istringstream cells(row);
            std::string cell;
            std::getline(cells, cell, '!');
            for (int i = 0; i < 6 && std::getline(cells, cell, '!'); ++i) v[i] = std::stod(cell);
            seen = 1;
            break;
        }
    }
    ASSERT_EQ(seen, 1) << report.substr(block, 800);
    // Eight lines in a symmetric spread: the horizontal components and the
    // moments cancel (to the rounding of the tables), the lines pull down.
    EXPECT_LT(std::fabs(v[0]), 1.0);
    EXPECT_LT(std::fabs(v[1]), 1.0);
    EXPECT_GT(v[2], 1000.0);
    EXPECT_LT(std::fabs(v[5]), 10.0);
}

}  // namespace

}  // namespace semisub_example_tests
