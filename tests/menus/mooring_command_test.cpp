// ctest-labels: mooring_force
// STATIC FORCE FROM MOORING SYSTEM in line mode on the four-line system:
// the printed table against the closed form, the copy to the report file,
// and the paths without a result.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "menus/mooring_command.hpp"
#include "loads/mooring_fixture.hpp"

namespace mooring_command_tests {

namespace {

using namespace talvex;

// The nine lines that open every force block: two blank lines, the title, a short rule, a blank
// line, the long rule and the header rows. Tests find kTitle[2] and take the block to start two
// lines above it.
const std::vector<std::string> kTitle = {
    "",
    "",
    "             * STATIC MOORING FORCE *",
    " -------------------------------------------------------",
    "",
    " -------------------------------------------------------------------------------",
    " ! Surge comp.! Sway comp. ! Heave comp.! Roll comp. ! Pitch comp.!  Yaw comp. !",
    " !    (kN)    !    (kN)    !    (kN)    !  (kNm)     !   (kNm)    !   (kNm)    !",
    " !------------!------------!------------!------------!------------!------------!",
};
const std::string kRule =
    " -------------------------------------------------------------------------------";

// getline drops each newline, so an empty file gives an empty vector; the report().empty() checks
// rely on this.
std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
}

// Trims spaces only; a string of spaces gives "". Example: "  ab " gives a = 2 and last = 3, so
// substr(2, 2) is "ab".
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The six fields of a values row, each 12 characters between "!".
std::vector<std::string> row_fields(const std::string& row) {
    std::vector<std::string> f;
    EXPECT_EQ(row.size(), 80u) << row;
    EXPECT_EQ(row.substr(0, 2), " !") << row;
    // Field k spans 12 characters from 2 + 13k and is followed by '!'. For k = 5 that is
    // characters 67..78 with '!' at 79, the last of an 80-character row. The bound keeps a short
    // row from being indexed past its end; the size expectation above reports it.
    for (std::size_t k = 0; k < 6 && 2 + 13 * k + 12 < row.size() + 1; ++k) {
        f.push_back(row.substr(2 + 13 * k, 12));
        EXPECT_EQ(row[2 + 13 * k + 12], '!') << row;
    }
    return f;
}

// Each test starts with the four-line fixture loaded, line views linked and the mooring marked
// present, so the command has a system to compute.
class StaticForce : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_model_store();
        reset_stats_settings();
        reset_xlzlten_hint();
        ERRFLAG_CLEAR();
        reset_io_units();
        mooringtest::reset_dialogue();
        std::string out;
        ASSERT_EQ(mooringtest::load_fixture(out), 0) << out;
        LINK_LINE_VIEWS();
        line_views().vessel_x3_init = 0.0f;
        MOORING_PRESENT() = 1;
    }
    void TearDown() override {
        LineMode::TearDown();
        reset_io_units();
        reset_stats_settings();
        reset_model_store();
        ERRFLAG_CLEAR();
    }
    // Starts the dialogue with the answers of `script`, the report file on
    // the report unit, and runs the command.
    int run(const std::string& script, std::span<const float> pos) {
        // The earlier REPORT.DAT is removed before the open, because the open asks for a new file.
        // The status starts at 77, so a command that never writes the status shows up as a wrong
        // return value.
        start(script);
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        std::filesystem::remove(dir.path() / "REPORT.DAT");
        EXPECT_EQ(fio::open(io_units().unit(UV_REPORT), "REPORT.DAT", o), 0);
        int status = 77;
        MOORING_STATIC_FORCE(pos, status);
        return status;
    }
    std::vector<std::string> report() { return split_lines(file("REPORT.DAT")); }

    // Checks one whole block starting at line `at` of `v` against the
    // closed form at d = 10: the values of the quoted print.
    void expect_block_d10(const std::vector<std::string>& v, std::size_t at) {
        // A block is 15 lines: nine title lines, the values row, the rule, a blank line, the
        // horizontal and vertical summaries and a final blank line.
        ASSERT_GE(v.size(), at + 15);
        for (std::size_t i = 0; i < kTitle.size(); ++i) EXPECT_EQ(v[at + i], kTitle[i]) << i;
        const auto f = row_fields(v[at + 9]);
        ASSERT_EQ(f.size(), 6u);
        // The vessel is offset 10 m along X1. Surge -140 kN, heave 3001 kN and pitch 750 kNm are
        // expected, and sway, roll and yaw should be under 0.05 in size. This matches the 140 kN
        // horizontal force at 180 deg.
        EXPECT_EQ(f[0], "  -140.0    ");
        EXPECT_EQ(f[2], "   3001.    ");
        EXPECT_EQ(f[4], "   750.0    ");
        for (int k : {1, 3, 5}) EXPECT_LT(std::fabs(std::atof(f[k].c_str())), 0.05) << f[k];
        EXPECT_EQ(v[at + 10], kRule);
        EXPECT_EQ(v[at + 11], "");
        EXPECT_EQ(v[at + 12], " Horizontal force component:    140.0     kN   Direction rel. north: 180.0 deg");
        EXPECT_EQ(v[at + 13], " Vertical component        :    3001.     kN");
        EXPECT_EQ(v[at + 14], "");
    }
    std::size_t find_line(const std::vector<std::string>& v, const std::string& line, std::size_t from = 0) {
        for (std::size_t i = from; i < v.size(); ++i)
            if (v[i] == line) return i;
        return std::string::npos;
    }
};

TEST_F(StaticForce, ResultToFileWritesTheBlockOnceMore) {
    const std::array<float, 6> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(run("Y\n", pos), 0);
    const auto lis = lis_lines();
    const std::size_t at = find_line(lis, kTitle[2]);
    ASSERT_NE(at, std::string::npos) << lis_has("");
    // The question must come after the block's last blank line at at + 12. Only one title may
    // appear on the screen.
    expect_block_d10(lis, at - 2);
    const std::size_t q = find_line(lis, " Result to file ? (N) : Y");
    EXPECT_TRUE(q != std::string::npos && q > at + 12);
    EXPECT_EQ(find_line(lis, kTitle[2], at + 1), std::string::npos) << "one block on the screen";
    const auto rep = report();
    // Exactly one 15-line block goes to the report, with no question echoed into it.
    EXPECT_EQ(rep.size(), 15u);
    expect_block_d10(rep, 0);
}

TEST_F(StaticForce, NoLeavesTheReportFileEmpty) {
    const std::array<float, 6> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(run("N\n", pos), 0);
    EXPECT_TRUE(report().empty());
    EXPECT_TRUE(lis_has(" Result to file ? (N) : N"));
}

TEST_F(StaticForce, ThreeAndSixComponentPositionsPrintTheSame) {
    // Offsets along X1, X2 and -X2 from the centre: the force points back,
    // along -X1 (180), -X2 (270) and +X2 (90).
    struct Case {
        float x1, x2;
        const char* direction;
    };
    for (const Case& c : {Case{10, 0, "180.0"}, Case{0, 10, "270.0"}, Case{0, -10, " 90.0"}}) {
        const std::array<float, 3> p3{c.x1, c.x2, 0.0f};
        const std::array<float, 6> p6{c.x1, c.x2, 0.0f, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(run("N\n", p3), 0);
        const auto a = lis_lines();
        // Resetting the line-mode capture between runs makes b hold only the six-component
        // listing. The listing must match the three-component one line for line.
        LineMode::TearDown();
        LineMode::SetUp();
        EXPECT_EQ(run("N\n", p6), 0);
        const auto b = lis_lines();
        EXPECT_EQ(a, b);
        const std::size_t at = find_line(b, kTitle[2]);
        ASSERT_NE(at, std::string::npos);
        const std::string& h = b[at + 10];
        EXPECT_EQ(h.substr(0, 29), " Horizontal force component: ");
        // The direction is read from the last nine characters; " 90.0" keeps its leading space
        // from the fixed-width print.
        EXPECT_EQ(h.substr(h.size() - 9), std::string(c.direction) + " deg") << h;
        EXPECT_NEAR(std::atof(h.substr(29, 12).c_str()), 140.0, 0.05) << h;
        LineMode::TearDown();
        LineMode::SetUp();
    }
}

TEST_F(StaticForce, NoMooringSystemPrintsTheHeaderAndAsksNothing) {
    MOORING_PRESENT() = 0;
    const std::array<float, 6> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(run("", pos), 0);
    const auto lis = lis_lines();
    const std::size_t at = find_line(lis, kTitle[2]);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(lis.size(), at + 10);
    // With no mooring, the block runs to the header separator and then has a blank line, the
    // message and a blank line. The listing ends there, so the empty script is never read.
    for (std::size_t i = 2; i < kTitle.size(); ++i) EXPECT_EQ(lis[at - 2 + i], kTitle[i]);
    EXPECT_EQ(trim(lis[at + 7]), "");
    EXPECT_EQ(lis[at + 8], "   No mooring system exists");
    EXPECT_EQ(trim(lis[at + 9]), "");
    EXPECT_EQ(lis.size(), at + 10) << "nothing after it, no question";
    EXPECT_TRUE(report().empty());
}

TEST_F(StaticForce, FailedMooringForcePrintsNoValues) {
    mooring_system().npocha(3) = 2;
    const std::array<float, 6> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(run("", pos), -1);
    const std::string lis = this->lis();
    EXPECT_EQ(lis.find(" Horizontal force component:"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("Result to file"), std::string::npos) << lis;
    EXPECT_NE(lis.find("Too few points in line characteristic"), std::string::npos) << lis;
    // The header is the last line of the table written.
    EXPECT_NE(lis.find(kTitle[8] + "\n"), std::string::npos);
    // The header separator is written, but no values row starting " !  " follows it.
    EXPECT_EQ(lis.find(kTitle[8] + "\n !  "), std::string::npos) << lis;
    EXPECT_TRUE(report().empty());
}

TEST_F(StaticForce, WrongComponentCountIsRefused) {
    // Four components are neither 3 nor 6: the command must print only the error report and return
    // -1.
    const std::array<float, 4> pos{10.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(run("", pos), -1);
    const std::string lis = this->lis();
    EXPECT_NE(lis.find(" *********** ERROR  1 in MOORING_STATIC_FORCE ************\n"
                       " Wrong number of DOFs:            4\n"),
              std::string::npos)
        << lis;
    EXPECT_EQ(lis.find("STATIC MOORING FORCE *"), std::string::npos) << "nothing else written";
    EXPECT_TRUE(report().empty());
}

}  // namespace

}  // namespace mooring_command_tests
