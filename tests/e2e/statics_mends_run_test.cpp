// ctest-labels: statics_loads_mends
// Results read past the end of a line characteristic, through the real
// program: the semi-submersible under a 50 MN fixed force (EQUILIBRIUM
// POSITION) and moved by 300 m (MOVE VESSEL), and the OC3-Hywind line pulled
// 50 m (RESTORING FORCE/MOMENT).  Each command names the lines read past
// their table, on the screen and in the report.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace statics_mends_run_tests {

namespace {

const std::string kBeyond = " is beyond its characteristic (";

// The line numbers of the "beyond its characteristic" warnings in text
// between from and to.
std::set<int> lines_beyond(const std::string& text, std::size_t from = 0,
                           std::size_t to = std::string::npos) {
    std::set<int> out;
    std::istringstream in(text.substr(from, to == std::string::npos ? to : to - from));
    std::string l;
    while (std::getline(in, l)) {
        const auto at = l.find(kBeyond);
        if (l.rfind(" Warning: Line ", 0) == 0 && at != std::string::npos)
            out.insert(std::stoi(l.substr(15, at - 15)));
    }
    return out;
}

TEST(StaticsMendsRun, SemisubUnderFiftyMeganewtonsAndMovedThreeHundredMetres) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nSemisub\nBeyond the tables\n"
        "1\n7\nsemisub.tvq\n\n0\n"
        "3\n12\n50000\n0\n0\n0\n0\n0\n"  // MODIFY SYSTEM: fixed force 50 MN along X1
        "7\nN\n"                         // MOORING; static external forces not to file
        "5\nN\nY\n"                      // EQUILIBRIUM: stay, results to file
        "4\nr300\nr0\nr0\nN\nN\nN\n"     // MOVE: 300 m along X1, no winches, not used, not to file
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");

    // The equilibrium: the warnings come after the position and before the
    // offer to move there.
    const auto head = lis.find("* EQUILIBRIUM POSITION *");
    const auto offer = lis.find("Move vessel to equilibrium position?");
    ASSERT_NE(head, std::string::npos) << lis;
    ASSERT_NE(offer, std::string::npos) << lis;
    const auto said = lis.find("The position found needs extrapolated line forces.", head);
    EXPECT_LT(said, offer) << lis;
    // The force pulls along +X1: the lines pointing to -X1 (130, 140, -140
    // and -130 degrees) carry it, and their tensions pass the 5.87 MN
    // breaking strength of the chain.
    const std::set<int> back{3, 4, 5, 6};
    const std::set<int> at_eq = lines_beyond(lis, head, offer);
    EXPECT_FALSE(at_eq.empty()) << lis.substr(head, offer - head);
    for (int l : at_eq) EXPECT_TRUE(back.count(l)) << l;
    EXPECT_NE(lis.substr(head, offer - head).find(" exceeds its breaking strength "), std::string::npos);

    // The move: a 300 m surge stretches the same four lines only.
    const auto move = lis.find("Use this position in further computations ?", offer);
    ASSERT_NE(move, std::string::npos) << lis;
    const std::set<int> moved = lines_beyond(lis, move);
    EXPECT_FALSE(moved.empty()) << lis.substr(move);
    for (int l : moved) EXPECT_TRUE(back.count(l)) << l;

    // Both commands wrote their warnings to the report too.
    const std::string rep = r.file("REPORT.DAT");
    EXPECT_EQ(lines_beyond(rep).size(), lines_beyond(lis, head).size()) << rep;
}

TEST(StaticsMendsRun, Oc3RestoringCurveToFiftyMetresWarnsPastTheTable) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["OC3.TVQ"] = e2e::example("oc3/OC3.TVQ");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nOC3\nRestoring\n"
        "1\n7\nOC3.TVQ\n\n0\n"
        "7\nN\n1\n"     // MOORING SYSTEM COMPUTATIONS (external forces not to file), RESTORING
        "N\n180\n50\n"  // offsets away from the anchor, up to 50 m
        "Y\nN\nN\n"     // to file, no plots
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    // One warning for the one line, at the largest distance: the published
    // 848.67 m plus the 50 m offset along the line.
    const std::string want = " Warning: Line 1 is beyond its characteristic (898.7 m > ";
    const auto at = lis.find(want);
    ASSERT_NE(at, std::string::npos) << lis;
    EXPECT_EQ(lis.find(want, at + 1), std::string::npos);
    const double end = std::stod(lis.substr(at + want.size()));
    EXPECT_GT(end, 848.67);
    EXPECT_LT(end, 898.7);
    EXPECT_NE(r.file("REPORT.DAT").find(want), std::string::npos);
}

// The semi-submersible's lines are given by their 1200 kN pretension; the
// single-line computation offers that tension back as its default, not the
// value looked up again from the distance it gave (1198.86 kN).
TEST(StaticsMendsRun, LineDataOffersTheRequestedPretension) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nSemisub\nPretension\n"
        "1\n7\nsemisub.tvq\n\n0\n"
        "6\n\n\n"                     // SINGLE LINE COMPUTATION (characteristic range as offered)
        "2\n1\n1\n\nN\nN\nN\nN\n0\n"  // LINE DATA of line 1 by the tension offered
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_NE(lis.find(" Tension (kN)                         (      1200.00     ) : "), std::string::npos)
        << lis;
    EXPECT_NE(lis.find("         Line tension ................................. :    1200.00 kN"),
              std::string::npos);
}

}  // namespace

}  // namespace statics_mends_run_tests
