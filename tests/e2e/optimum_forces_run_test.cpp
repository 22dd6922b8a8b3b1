// ctest-labels: distribution
// OPTIMUM FORCES IN POSITIONING SYSTEM through the real program on the
// shipped semi-submersible: every line keeps the default wanted level, the
// default capacities and weights; the tensions are accepted and written to
// file, then the command is run once more.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace optimum_forces_run_tests {

namespace {

struct Row {
    int line;
    double total, change;
};

// The rows of the line-tension tables: line, horizontal, total, run length, "(", change, ")".
std::vector<Row> tension_rows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (l.find(" (") == std::string::npos || l.size() < 20 || l.rfind("           ", 0) != 0) continue;
        std::istringstream f(l);
        Row r{};
        double hor = 0, run = 0;
        std::string paren;
        if (f >> r.line >> hor >> r.total >> run >> paren >> r.change && paren == "(") rows.push_back(r);
    }
    return rows;
}

TEST(OptimumForcesRun, SymmetricSpreadTakesTheWantedLevelInEveryLine) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "1\n7\nsemisub.tvq\n\n0\n"
        "7\nN\n"
        "9\n\n\n\n\nY\n"  // defaults, accept, results to file
        "9\n\n\n\n\nN\n"  // once more
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const auto report = r.file("REPORT.DAT");
    EXPECT_NE(report.find("Line tensions are used in further computations !"), std::string::npos);
    const auto first = tension_rows(report);
    ASSERT_EQ(first.size(), 8u) << report;
    for (const auto& row : first) {
        // By the four-fold symmetry the optimum is the wanted level itself.
        EXPECT_NEAR(row.total, 600.0, 1.0) << "line " << row.line;
        EXPECT_NEAR(row.change, first[0].change, 0.05) << "line " << row.line;
    }
    // On the screen: the first table, then the second run with no change.
    const auto screen = tension_rows(r.file("TALVEX.LIS"));
    ASSERT_EQ(screen.size(), 16u);
    for (std::size_t i = 8; i < 16; ++i) {
        EXPECT_NEAR(screen[i].total, 600.0, 1.0);
        EXPECT_EQ(screen[i].change, 0.0);
    }
}

}  // namespace

}  // namespace optimum_forces_run_tests
