// ctest-labels: tension_maxten
// The MAXIMUM and MINIMUM LINE TENSIONS command in line mode with a DYNTEN
// double: the printed tables (golden texts written by hand from the table
// layout), the dialogue paths, and the report pass.
#include <gtest/gtest.h>

#include <functional>

#include "menus/maxten_fixture.hpp"

namespace maxten_command_tests {

using namespace talvex;
using maxtentest::MaxtenRun;
using maxtentest::rtrim;

namespace {

using Lines = std::vector<std::string>;

// Title underlines: a two-space indent plus 48 dashes under the tension tables, 52 under the
// single-motion anchor title, and 55 under the LF and WF anchor title.
const std::string kDash48 = "  " + std::string(48, '-');
const std::string kDash52 = "  " + std::string(52, '-');
const std::string kDash55 = "  " + std::string(55, '-');

// One golden run holds the command mode, the scripted answers, the title that opens the block to
// compare, and an optional setup hook run before the command. It also holds the expected lines
// and, in call order, the line numbers expected in DYNTEN calls.
struct GoldenCase {
    std::string name, mode, answers, title;
    std::function<void(MaxtenRun*)> setup;
    Lines expected;             // from the title to the line before "Results to file ?"
    std::vector<int> computed;  // lines handed to DYNTEN
};

class MaxtenGolden : public MaxtenRun {
public:
    // fail and zero expose the fixture's failing and zero_total lists. A setup hook that only
    // receives a MaxtenRun* can fill them after a cast to this class.
    std::vector<int>& fail() { return failing; }
    std::vector<int>& zero() { return zero_total; }
    void go(const GoldenCase& c) {
        // A case without setup passes an empty std::function, so run sees no hook. Otherwise the
        // hook is wrapped to be called with this object.
        run(c.answers, c.mode, c.setup ? [&] { c.setup(this); } : std::function<void()>{});
    }
};

TEST_F(MaxtenGolden, TablesForEveryMotionModeAndLineState) {
    // As the cases show, the answers start with the line selection: 1 takes all lines, while 2
    // takes line numbers ended by E. Next comes the motion type: 1 WF, 2 LF, 3 LF and WF. For WF
    // motion, the method follows: 1 quasi-static, 2 simplified dynamic, 3 element. The later
    // answers cover the per-segment question, then the anchor question.
    const std::vector<GoldenCase> cases{
        {"WF, a broken line, anchor loads",
         "MAX",
         "1\n1\n1\nN\nY\nN\nN\nN\n",
         "       * MAXIMUM LINE TENSIONS. WF MOTION *",
         [](MaxtenRun*) { mooring_system().intact(3) = 0; },
         {"       * MAXIMUM LINE TENSIONS. WF MOTION *",
          kDash48,
          "",
          " Line   ------- Top tension (kN) -------  Safety  Segm.",
          "  No.  Static   StD WF   Max WF  Max Tot  factor   No.",
          "   1    101.0    112.0    114.0    121.0    2.50   2",
          "   2    201.0    212.0    214.0    221.0    3.50   2",
          "   3       **  BROKEN",
          "   4    401.0    412.0    414.0    421.0    5.50   2",
          "",
          " Show load on anchor ? (N) : Y",
          "",
          "",
          "       * MAXIMUM ANCHOR LOAD (kN). WF MOTION *",
          kDash52,
          "",
          "  Line No.   Static   StD WF   Max WF  Max Tot",
          "     1        151.0    162.0    164.0    171.0",
          "     2        251.0    262.0    264.0    271.0",
          "     4        451.0    462.0    464.0    471.0",
          "",
          "",
          "  WF tensions calculated using quasistatic model",
          "  Max WF: Rayleigh based",
          "  Maxima: Expected",
          ""},
         {1, 2, 4}},
        {"LF alone",
         "MAX",
         "1\n2\nN\nN\nN\nN\nN\n",
         "       * MAXIMUM LINE TENSIONS. LF MOTION *",
         {},
         {"       * MAXIMUM LINE TENSIONS. LF MOTION *", kDash48, "",
          " Line  ------- Top tension (kN) --------  Safety  Segm.",
          "  No.  Static   StD LF   Max LF  Max Tot  factor   No.",
          "   1    101.0    102.0    104.0    121.0    2.50   2",
          "   2    201.0    202.0    204.0    221.0    3.50   2",
          "   3    301.0    302.0    304.0    321.0    4.50   2",
          "   4    401.0    402.0    404.0    421.0    5.50   2", "", " Show load on anchor ? (N) : N", "",
          "  Max LF: Non-Rayleigh based", "  Maxima: Expected", ""},
         {1, 2, 3, 4}},
        {"WF + LF on one line, anchor loads",
         "MAX",
         "2\n1\nE\n3\n1\nN\nY\nN\nN\nN\n",
         "     * MAXIMUM LINE TENSIONS. LF AND WF MOTION *",
         {},
         {"     * MAXIMUM LINE TENSIONS. LF AND WF MOTION *",
          kDash48,
          "",
          " Line  ----------------- Top tension (kN) -----------------------  Safety Segm.",
          "  No.  Static  StD LF   Max LF  WF Base  StD WF   Max WF  Max Tot  factor  No.",
          "   1    101.0   102.0    104.0    111.0   112.0    114.0    121.0   2.50   2",
          "",
          " Show load on anchor ? (N) : Y",
          "",
          "",
          "     * MAXIMUM ANCHOR LOAD (kN). LF AND WF MOTION *",
          kDash55,
          "",
          "  Line No.   Static   StD LF   Max LF  WF Base   StD WF   Max WF  Max Tot",
          "     1        151.0    152.0    154.0    161.0    162.0    164.0    171.0",
          "",
          "",
          "  WF tensions calculated using quasistatic model",
          "  Max LF: Non-Rayleigh based",
          "  Max WF: Rayleigh based",
          "  Maxima: Expected",
          ""},
         {1}},
        {"WF + LF per segment, characteristics of 1 and 3 segments",
         "MAX",
         "2\n1\n2\nE\n3\n1\nY\nN\nN\nN\nN\n",
         "     * MAXIMUM LINE TENSIONS. LF AND WF MOTION *",
         [](MaxtenRun*) {
             MaxtenRun::catenary(1, 1, 1);
             MaxtenRun::catenary(2, 3, 2);
         },
         {"     * MAXIMUM LINE TENSIONS. LF AND WF MOTION *", kDash48, "",
          " Line Seg.  ------------------- Tensions (kN) ------------------------ Safety",
          "  No.  No. Static  StD LF   Max LF  WF Base   StD_WF   Max_WF  Max_Tot factor", "",
          "   1   1    111.0   112.0    114.0    121.0   122.0    124.0    131.0   1.25", "",
          "   2   1    211.0   212.0    214.0    221.0   222.0    224.0    231.0   1.25",
          "   2   2    221.0   222.0    224.0    231.0   232.0    234.0    241.0   2.25",
          "   2   3    231.0   232.0    234.0    241.0   242.0    244.0    251.0   3.25", "",
          " Show load on anchor ? (N) : N", "", "  WF tensions calculated using quasistatic model",
          "  Max LF: Non-Rayleigh based", "  Max WF: Rayleigh based", "  Maxima: Expected", ""},
         {1, 2}},
        {"MIN, WF: no anchor question",
         "MIN",
         "2\n1\nE\n1\n1\nN\nN\nN\nN\n",
         "       * MINIMUM LINE TENSIONS. WF MOTION *",
         {},
         {"       * MINIMUM LINE TENSIONS. WF MOTION *", kDash48, "",
          " Line   ------- Top tension (kN) -------  Safety  Segm.",
          "  No.  Static   StD WF   Min WF  Min Tot  factor   No.",
          "   1    101.0    112.0    114.0    121.0    2.50   2", " ",
          "  WF tensions calculated using quasistatic model", "  Min WF: Rayleigh based",
          "  Maxima: Expected", ""},
         {1}},
        {"simplified dynamic: a failure, a tension table, the (F) marker",
         "MAX",
         "1\n1\n2\nN\nN\n4\n\nN\nN\nN\nN\n",
         "       * MAXIMUM LINE TENSIONS. WF MOTION *",
         [](MaxtenRun* t) {
             for (int k : {1, 2, 4}) MaxtenRun::catenary(k, 1, k);
             LINE_RAO_PRESENT() = 1;
             static_cast<MaxtenGolden*>(t)->fail() = {2};
             static_cast<MaxtenGolden*>(t)->zero() = {4};
         },
         {"       * MAXIMUM LINE TENSIONS. WF MOTION *", kDash48, "",
          " Line   ------- Top tension (kN) -------  Safety  Segm.",
          "  No.  Static   StD WF   Max WF  Max Tot  factor   No.",
          "   1    101.0    112.0    114.0    121.0    2.50   2(F)", "   2       **  Computation failed  **",
          "   3       ** Chosen method of calculation not applicable **",
          "   4    401.0    412.0    414.0      0.0    5.50   2", "", " Show load on anchor ? (N) : N", "",
          "  WF tensions calculated using simplified dynamic model", "  Max WF: Non-Rayleigh based",
          "  (F) = Dynamic tension is computed by interpolating",
          "        motion-to-tension transfer functions read from file", "  Maxima: Expected", ""},
         {1, 2, 4}},
        {"element method on a tension table, quantile maxima",
         "MAX",
         "1\n1\n3\nN\nN\nY\nN\nN\nN\n",
         "       * MAXIMUM LINE TENSIONS. WF MOTION *",
         [](MaxtenRun*) {
             for (int k : {1, 3, 4}) MaxtenRun::catenary(k, 1, k);
             EXTREME_KIND() = 2;
             RAYLEIGH_WF() = 1;
         },
         {"       * MAXIMUM LINE TENSIONS. WF MOTION *",
          kDash48,
          "",
          " Line   ------- Top tension (kN) -------  Safety  Segm.",
          "  No.  Static   StD WF   Max WF  Max Tot  factor   No.",
          "   1    101.0    112.0    114.0    121.0    2.50   2",
          "   2       ** Chosen method of calculation not applicable **",
          "   3    301.0    312.0    314.0    321.0    4.50   2",
          "   4    401.0    412.0    414.0    421.0    5.50   2",
          "",
          " Show load on anchor ? (N) : Y",
          "",
          "",
          "       * MAXIMUM ANCHOR LOAD (kN). WF MOTION *",
          kDash52,
          "",
          "  Line No.   Static  StD-Res   Max WF  Max Tot",
          "     1        151.0    162.0    164.0    171.0",
          "     3        351.0    362.0    364.0    371.0",
          "     4        451.0    462.0    464.0    471.0",
          "",
          "  StD-Res: WF tension standard deviation less the seabed friction reserve",
          "",
          "",
          "  WF tensions calculated using element model",
          "  Stiffness-proportional damping 0.050 s",
          "  Line   1:    0 elements",
          "  Line   3:    0 elements",
          "  Line   4:    0 elements",
          "  Max WF: Rayleigh based",
          "  Maxima: 0.90-quantile",
          ""},
         {1, 3, 4}},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs only once per TEST_F, so each case tears the fixture down and rebuilds it.
        // The recorded calls and the failing and zero lists are also cleared, so nothing carries
        // over between cases.
        TearDown();
        SetUp();
        calls.clear();
        failing.clear();
        zero_total.clear();
        go(c);
        // The block runs from the title to the line before "Results to file ?". The expected lines
        // are right-trimmed before comparing, so the MIN case's single-blank line must come out
        // empty.
        Lines got = lis_block(c.title, " Results to file ?");
        Lines want = c.expected;
        for (auto& l : want) l = rtrim(l);
        EXPECT_EQ(got, want);
        std::vector<int> lines;
        // Only lines actually handed to DYNTEN are collected. Broken lines and lines without a
        // usable characteristic are absent.
        for (const auto& k : calls) lines.push_back(k.line);
        EXPECT_EQ(lines, c.computed);
        for (const auto& k : calls) {
            EXPECT_EQ(k.mode, c.mode);
            EXPECT_FALSE(k.lcomb);
            // Every call covers a duration of 10800 s, which is three hours.
            EXPECT_EQ(k.duration, 10800.0f);
        }
        // The LF model is built by the first line only.
        if (!calls.empty()) {
            EXPECT_TRUE(calls.front().newlin);
        }
        for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_FALSE(calls[i].newlin);
    }
}

// The failing line: one warning, one pause, the others computed, status -1;
// every computed line takes the file transfer function (characteristic at
// most ITRFIL 4).
TEST_F(MaxtenGolden, FailingLineWarnsOncePausesAndTheOthersAreComputed) {
    run("1\n1\n2\nY\nN\n4\n\nN\nN\nN\nN\n", "MAX", [this] {
        for (int k : {1, 2, 3, 4}) catenary(k, 1, k);
        LINE_RAO_PRESENT() = 1;
        failing = {2};
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("Calculation of dynamic line tension failed"), 1);
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& k : calls) {
        EXPECT_EQ(k.method, "QEL");
        EXPECT_EQ(k.itrfil, 1);
        EXPECT_EQ(k.iprint, 1);  // write the transfer function: yes
        EXPECT_TRUE(k.lwf);
        EXPECT_FALSE(k.llf);
    }
}

// "Results to file ?" yes: the report file receives the same pass, anchor
// table included, and no question is asked a second time.
TEST_F(MaxtenRun, ResultsToFileRepeatsThePassWithoutQuestions) {
    run("1\n1\n1\nN\nY\nY\nN\nN\n");
    EXPECT_EQ(status, 0);
    const std::string title = "       * MAXIMUM LINE TENSIONS. WF MOTION *";
    Lines screen = lis_block(title, " Results to file ?");
    ASSERT_FALSE(screen.empty());
    // Without the dialogue's lines: the question and the blank before it,
    // and the blank before "Results to file ?".
    const auto q = std::find(screen.begin(), screen.end(), " Show load on anchor ? (N) : Y");
    ASSERT_NE(q, screen.end());
    screen.erase(q - 1, q + 1);
    screen.pop_back();
    Lines report;
    for (const auto& l : e2e::split_lines(file("REPORT.DAT"))) report.push_back(rtrim(l));
    ASSERT_GE(report.size(), 4u);
    // The report pass starts with four blank lines, then matches the screen block line for line.
    EXPECT_EQ(Lines(report.begin(), report.begin() + 4), Lines(4, ""));
    EXPECT_EQ(Lines(report.begin() + 4, report.end()), screen);
    EXPECT_EQ(count_containing("Show load on anchor ?"), 1);
    EXPECT_EQ(count_containing("Results to file ?"), 1);
    EXPECT_EQ(count_containing("* MAXIMUM ANCHOR LOAD (kN). WF MOTION *"), 1);  // in TALVEX.LIS
}

// With the output unit already the report unit: one pass, no question.
TEST_F(MaxtenRun, OutputOnTheReportUnitIsOnePassWithoutQuestions) {
    // With the output unit already 20, the single pass writes straight to the report. Neither the
    // anchor question nor the file question is asked, but the screen plot question still is.
    output_unit = 20;
    run("1\n1\n1\nN\nN\nN\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count_containing("Show load on anchor ?"), 0);
    EXPECT_EQ(count_containing("Results to file ?"), 0);
    const std::string report = file("REPORT.DAT");
    // find and rfind agreeing means the title is not written a second time.
    EXPECT_EQ(report.find("       * MAXIMUM LINE TENSIONS. WF MOTION *"),
              report.rfind("       * MAXIMUM LINE TENSIONS. WF MOTION *"));
    EXPECT_NE(report.find("   4    401.0    412.0    414.0    421.0    5.50   2"), std::string::npos);
    EXPECT_EQ(count_containing("Plot on screen ?"), 1);
}

TEST_F(MaxtenRun, ReturnInTheMotionMenuEndsAtOnce) {
    run("1\n0\n");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(calls.empty());
    const Lines l = lis_lines();
    ASSERT_FALSE(l.empty());
    // The default offered is 1. Answering 0 is the last listing line, so nothing is printed after
    // it.
    EXPECT_EQ(rtrim(l.back()), " I->  Select option (  1 ) : 0");  // nothing after: no pause, no output
    EXPECT_EQ(count_containing("WAIT ---"), 0);
}

TEST_F(MaxtenRun, ReturnInTheSelectionOrMethodMenuEndsTheCommand) {
    // A lone 0 ends the command at the line selection. 1, 1, 0 ends it at the method menu, before
    // any DYNTEN call or the per-segment question.
    run("0\n");
    EXPECT_EQ(status, 0);
    run("1\n1\n0\n");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(count_containing("Calculate results for each segment?"), 0);
}

// CALCULATION OPTIONS stores both answers; the motion menu then defaults to
// Return, and the next command offers the stored answers as defaults.
TEST_F(MaxtenRun, CalculationOptionsAreKeptForTheNextCommand) {
    // Motion option 4 opens the calculation options, answered N for LF and Y for WF. The second
    // pass through option 4 offers those answers as defaults and takes them with blanks, and the
    // final 0 returns.
    run("1\n4\nN\nY\n\n1\n4\n\n\n0\n");
    EXPECT_EQ(status, 0);
    // The stored values are still in place for the command("MAX") started afterwards.
    EXPECT_EQ(RAYLEIGH_LF(), 0);
    EXPECT_EQ(RAYLEIGH_WF(), 1);
    command("MAX");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RAYLEIGH_LF(), 0);
    EXPECT_EQ(RAYLEIGH_WF(), 1);
    const Lines block{"",
                      " Calculation of maximum LF offset can be based on the assumption that",
                      " the offset peaks be Rayleigh-distributed or non-Rayleigh distributed.",
                      "",
                      " For the calculation of maximum WF tension a non-Rayleigh method is",
                      " available if the Simplified Dynamic Model is used. Otherwise,",
                      " Rayleigh-based extremes are calculated.",
                      ""};
    // The explanation is shown once for each of the two passes through the options.
    EXPECT_EQ(count_containing(" Calculation of maximum LF offset can be based on the assumption that"), 2);
    EXPECT_EQ(lis_count(" Assume Rayleigh-distributed LF offset peaks ? (N) : N"), 1);
    EXPECT_EQ(lis_count(" Assume Rayleigh-distributed WF tension peaks? (N) : Y"), 1);
    EXPECT_EQ(lis_count(" Assume Rayleigh-distributed LF offset peaks ? (N) :"), 1);
    EXPECT_EQ(lis_count(" Assume Rayleigh-distributed WF tension peaks? (Y) :"), 1);
    EXPECT_EQ(lis_count(" I->  Select option (  0 ) :"), 1);  // after the options: Return by default
    // The block as shown: a blank line, the six lines, a blank line.
    const Lines l = [&] {
        Lines v;
        for (auto& x : lis_lines()) v.push_back(rtrim(x));
        return v;
    }();
    const auto at = std::find(l.begin(), l.end(), block[1]);
    ASSERT_NE(at, l.end());
    ASSERT_GE(at - l.begin(), 1);
    // The range at - 1 to at + 7 is eight lines: the leading blank, the six text lines and the
    // trailing blank.
    EXPECT_EQ(Lines(at - 1, at + 7), block);
    EXPECT_TRUE(calls.empty());
}

// Which questions come: no method, transfer-function or ITRFIL question
// with LF alone; ITRFIL only with a dynamic method and line transfer
// functions read; keeping its default goes on to the computation.
TEST_F(MaxtenRun, QuestionsFollowTheMotionAndTheMethod) {
    struct Case {
        std::string name, answers;
        int rao;
        int method_menus, tf_questions, itrfil_questions;
    };
    // rao sets LINE_RAO_PRESENT. The three counts are how many method menus, transfer-function
    // questions and ITRFIL prompts each path shows. The dynamic method without line transfer
    // functions asks the transfer-function question but shows no ITRFIL prompt.
    const std::vector<Case> cases{
        {"LF alone", "1\n2\nN\nN\nN\nN\nN\n", 1, 0, 0, 0},
        {"quasi-static with line transfer functions", "1\n1\n1\nN\nN\nN\nN\nN\n", 1, 1, 0, 0},
        {"dynamic without line transfer functions", "1\n1\n2\nN\nN\nN\nN\nN\nN\n", 0, 1, 1, 0},
        {"dynamic with line transfer functions, default kept", "1\n1\n2\nN\nN\n\nN\nN\nN\nN\n", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        calls.clear();
        run(c.answers, "MAX", [&] {
            for (int k = 1; k <= 4; ++k) catenary(k, 1, k);
            LINE_RAO_PRESENT() = c.rao;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(count_containing("METHOD OF TENSION CALCULATION"), c.method_menus);
        EXPECT_EQ(count_containing("Write mooring tension transfer function to report file?"), c.tf_questions);
        EXPECT_EQ(count_containing("Transfer func. read from file used by char. < or ="), c.itrfil_questions);
        EXPECT_EQ(count_containing("ITRFIL = 0: Use transfer function computed by program"), c.itrfil_questions);
        EXPECT_EQ(calls.size(), 4u);
        // Every line is computed with ITRFIL 0, also when the ITRFIL prompt's default is kept.
        for (const auto& k : calls) EXPECT_EQ(k.itrfil, 0);
    }
}

// Without mean wave-drift coefficients LF motion cannot be included:
// warning 7 and a pause; WF + LF goes on with WF alone, LF alone ends.
TEST_F(MaxtenRun, LfMotionWithoutDriftCoefficients) {
    // Motion option 3 (LF and WF) is chosen with cwad_status 0, and the blank answers the
    // warning's pause. The run then carries on as WF only, so the WF title appears and no call has
    // llf set.
    run("1\n3\n\n1\nN\nN\nN\nN\nN\n", "MAX", [] { vessel_hydro_data().cwad_status = 0; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count_containing("No wave-drift coefficients: LF motion cannot be included"), 1);
    EXPECT_EQ(lis_count("       * MAXIMUM LINE TENSIONS. WF MOTION *"), 1);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FALSE(calls[0].llf);

    TearDown();
    SetUp();
    calls.clear();
    // LF alone, here under MIN, instead ends with status -1 before any computation, pause or
    // segment question.
    run("1\n2\n\n", "MIN", [] { vessel_hydro_data().cwad_status = 0; });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("No wave-drift coefficients: LF motion cannot be included"), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(count_containing("WAIT ---"), 0);
    EXPECT_EQ(count_containing("Calculate results for each segment?"), 0);
}

TEST_F(MaxtenRun, NoLineSelectedIsErrorOne) {
    // Answering 2 then E picks no line, so the error ends the command before the motion menu is
    // shown.
    run("2\nE\n\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("Less than 1 line specified for maximum tension calculation"), 1);
    EXPECT_EQ(count_containing("MOTION TYPE TO COMPUTE TENSION FOR"), 0);
}

// The chart receives the total tensions of the command, the mean tensions
// and breaking strengths of the line data, the method flag and the motion
// type; the listing along the lines comes at listing level 3, and its
// failure is warning 5.
TEST_F(MaxtenRun, ChartAndListingReceiveTheCommandsTables) {
    // Chart records the arguments of one TENSION_CHART call. Only the first four entries of each
    // table are kept, one per line.
    struct Chart {
        int screen, method, motion, n;
        std::vector<int> lines;
        std::array<float, 4> extreme, mean, breaking;
        std::array<int, 4> intact;
    };
    struct Case {
        std::string name, answers;
        int method, motion;
    };
    const std::vector<Case> cases{
        {"WF, quasi-static", "1\n1\n1\nN\nN\nN\nY\nY\n", 0, 1},
        {"LF", "1\n2\nN\nN\nN\nY\nY\n", 0, 2},
        {"WF + LF, simplified dynamic", "1\n3\n2\nN\nN\nN\nN\nY\nY\n", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<Chart> charts;
        run(c.answers, "MAX", [&] {
            MOORING_SYSTEM& m = mooring_system();
            for (int l = 1; l <= 4; ++l) {
                catenary(l, 1, l);
                m.tens(l) = 1000.0f * static_cast<float>(l);
                m.brklin(l) = 5000.0f * static_cast<float>(l);
            }
            m.intact(2) = 0;
            // The stub records the call and reports success through st. It requires an
            // 80-character prompt buffer and a position buffer with at least n entries.
            maxten_services().TENSION_CHART = [&](std::span<int>, std::string& prompt,
                                                  std::span<const int> lines, std::span<const int> intact,
                                                  int n, std::span<const float> mean,
                                                  std::span<const float> extreme,
                                                  std::span<const float> breaking, int method, int motion,
                                                  std::string_view, std::span<float> positions, int screen,
                                                  int& st) {
                EXPECT_EQ(prompt.size(), 80u);
                EXPECT_GE(positions.size(), static_cast<std::size_t>(n));
                Chart k{screen, method, motion, n, std::vector<int>(lines.begin(), lines.end()), {}, {}, {}, {}};
                for (std::size_t i = 0; i < 4; ++i) {
                    k.extreme[i] = extreme[i];
                    k.mean[i] = mean[i];
                    k.breaking[i] = breaking[i];
                    k.intact[i] = intact[i];
                }
                charts.push_back(k);
                st = 0;
            };
        });
        EXPECT_EQ(status, 0);
        // Each run draws two charts: first the one with screen 1, then the one with screen 0.
        ASSERT_EQ(charts.size(), 2u);
        EXPECT_EQ(charts[0].screen, 1);
        EXPECT_EQ(charts[1].screen, 0);
        for (const Chart& k : charts) {
            // The method flag is 1 only for the simplified dynamic case and 0 for quasi-static and
            // LF.
            EXPECT_EQ(k.method, c.method);
            EXPECT_EQ(k.motion, c.motion);
            EXPECT_EQ(k.n, 4);
            EXPECT_EQ(k.lines, (std::vector<int>{1, 2, 3, 4}));
            // The broken line 2 has no total tension.
            EXPECT_EQ(k.extreme, (std::array<float, 4>{121000.0f, 0.0f, 321000.0f, 421000.0f}));
            // Mean tensions and breaking strengths pass through from the line data unchanged, the
            // broken line included.
            EXPECT_EQ(k.mean, (std::array<float, 4>{1000.0f, 2000.0f, 3000.0f, 4000.0f}));
            EXPECT_EQ(k.breaking, (std::array<float, 4>{5000.0f, 10000.0f, 15000.0f, 20000.0f}));
            EXPECT_EQ(k.intact, (std::array<int, 4>{1, 0, 1, 1}));
        }
    }

    // Listing level 3: the listing gets the totals, the static tensions
    // (line 2 broken: 0), the mode and X3; its failure is warning 5.
    TearDown();
    SetUp();
    // The third position component, 1.5, reaches the listing as dz.
    pos = {0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f};
    int listings = 0;
    run("1\n1\n1\nN\nN\nN\nN\nN\n\n", "MAX", [&] {
        // At listing level 3 the command calls LINE_TENSION_COLUMNS.
        dlg_switches()[SW_IFILE] = 3;
        mooring_system().intact(2) = 0;
        maxten_services().LINE_TENSION_COLUMNS = [&](std::span<int>, int method, int n, std::span<const int> lines,
                                                     std::span<const float> extreme, std::span<const float> mean,
                                                     std::string& mode, float dz, std::span<float> coord,
                                                     std::span<float> tens, std::span<float>, std::span<float>,
                                                     int& st) {
            ++listings;
            EXPECT_EQ(method, 0);
            EXPECT_EQ(n, 4);
            EXPECT_EQ(lines.size(), 4u);
            EXPECT_EQ(extreme[0], 121000.0f);
            EXPECT_EQ(mean[0], 101000.0f);
            EXPECT_EQ(mean[1], 0.0f);
            EXPECT_EQ(mode, "MAX");
            EXPECT_EQ(dz, 1.5f);
            // The coordinate buffer holds three components per tension point.
            EXPECT_EQ(coord.size(), 3 * tens.size());
            // Returning -1 produces the one warning counted below and the final status -1.
            st = -1;
        };
    });
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("Calculation of tension along line failed"), 1);
}

// Every table starts empty at each command: a line not computed by the
// second command shows nothing of the first, in the tables or the chart.
TEST_F(MaxtenRun, SecondCommandShowsNothingOfTheFirst) {
    std::vector<float> line2_totals;
    // The script holds the answers for two passes: this run and the later command("MAX").
    run("1\n1\n1\nN\nY\nN\nY\nN\n"
        "1\n1\n1\nN\nY\nN\nY\nN\n",
        "MAX", [&] {
            maxten_services().TENSION_CHART = [&](std::span<int>, std::string&, std::span<const int>,
                                                  std::span<const int>, int, std::span<const float>,
                                                  std::span<const float> extreme, std::span<const float>, int,
                                                  int, std::string_view, std::span<float>, int, int& st) {
                line2_totals.push_back(extreme[1]);
                st = 0;
            };
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lis_count("     2        251.0    262.0    264.0    271.0"), 1);
    mooring_system().intact(2) = 0;
    scale = 2.0f;
    command("MAX");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(line2_totals, (std::vector<float>{221000.0f, 0.0f}));
    EXPECT_EQ(lis_count("     2        251.0    262.0    264.0    271.0"), 1);  // the first command's only
    EXPECT_EQ(lis_count("   2       **  BROKEN"), 1);
    EXPECT_EQ(lis_count("     1        302.0    324.0    328.0    342.0"), 1);  // the second command's values
    const Lines second = lis_block("       * MAXIMUM LINE TENSIONS. WF MOTION *", " Results to file ?", 1);
    ASSERT_FALSE(second.empty());
    for (const auto& l : second) EXPECT_EQ(l.rfind("     2  ", 0), std::string::npos) << l;
}

}  // namespace

}  // namespace maxten_command_tests
