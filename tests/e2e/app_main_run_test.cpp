// ctest-labels: app
// Whole runs of the program from start-up to the end of the run, in line
// mode (answers from TALVEX.INP, transcript in TALVEX.LIS) and in window
// mode through pipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace app_main_run_tests {

namespace {

// The lines of a text, trailing blanks dropped.
std::vector<std::string> lines_of(const std::string& text) {
    return e2e::split_lines(text, true);
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Position of the first line equal to s, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& s, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)] == s) return i;
    return -1;
}

int count_line(const std::vector<std::string>& lines, const std::string& s) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), s));
}

bool contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Position where the lines of block stand together in lines, or -1.
int find_block(const std::vector<std::string>& lines, const std::vector<std::string>& block,
               std::size_t from = 0) {
    if (block.size() > lines.size()) return -1;
    for (std::size_t i = from; i + block.size() <= lines.size(); ++i)
        if (std::equal(block.begin(), block.end(), lines.begin() + static_cast<std::ptrdiff_t>(i)))
            return static_cast<int>(i);
    return -1;
}

// The end block after "Terminate": 20 empty lines, the report file's name
// and the termination box.
std::vector<std::string> end_block(const std::string& report_name) {
    std::vector<std::string> b(20, "");
    const std::string in = blanks(9), stars(50, '*'), side = "***" + blanks(44) + "***";
    b.push_back(in + "Report written to file:");
    b.push_back(in + report_name);
    b.push_back("");
    for (const std::string& l : {stars, stars, stars, side,
                                 std::string("***     T A L V E X    T E R M I N A T E D     ***"), side, stars,
                                 stars, std::string("**************************** VELDRA OCEAN ********")})
        b.push_back(in + l);
    b.push_back("");
    return b;
}

const std::vector<std::string>& system_menu() {
    static const std::vector<std::string> m{
        "",
        "",
        " SYSTEM                                               TALVEX",
        "",
        " I->  SYSTEM",
        " I",
        " I      1 : READ SYSTEM",
        " I      2 : DEFINE ENVIRONMENT",
        " I      3 : MODIFY SYSTEM",
        " I      4 : PRINT/DRAW/STORE SYSTEM",
        " I      5 :   VESSEL RESPONSE COMPUTATION",
        " I      6 :   SINGLE LINE COMPUTATION",
        " I      7 :   MOORING SYSTEM COMPUTATION",
        " I     99 : Terminate",
        " I"};
    return m;
}

// The transcript of the basic example from the first start question on.
std::vector<std::string> basic_transcript() {
    std::vector<std::string> t{
        " Long-term simulation ? (N) : N",
        "",
        " Number of degrees of freedom (3 or 6)",
        blanks(38) + "(                3 ) : 3",
        "",
        "",
        blanks(7) + std::string(55, '*'),
        blanks(7) + "*** For information on the TALVEX macro file system ***",
        blanks(7) + "*** you can give the following command anywhere     ***",
        blanks(7) + "*** in the program: @HELP                           ***",
        blanks(7) + std::string(55, '*'),
        "",
        "",
        "",
        " Name of report file",
        blanks(9) + std::string(70, '-'),
        " Old 1  (REPORT.DAT" + blanks(62) + ")",
        " New 1 :",
        "",
        " Append data to file if it already exists ? (N) : N",
        "",
        " Give text to identify the run.",
        blanks(9) + std::string(50, '-'),
        " Old 1  (" + blanks(50) + ")",
        " New 1 : Run one",
        " Old 2  (" + blanks(50) + ")",
        " New 2 : Second line",
    };
    t.insert(t.end(), system_menu().begin(), system_menu().end());
    t.push_back(" I->  Select option : 99");
    const auto e = end_block("REPORT.DAT");
    t.insert(t.end(), e.begin(), e.end());
    return t;
}

// REPORT.DAT: the heading block with the start's date and time, then the
// header page.
void expect_report_heading(const std::vector<std::string>& report) {
    ASSERT_GE(report.size(), 5u);
    EXPECT_TRUE(std::regex_match(report[0], std::regex(R"(     TALVEX Revision 6\.3-10 \d\d-[A-Z]{3}-\d{4} \d\d:\d\d)")))
        << report[0];
    EXPECT_EQ(report[1], blanks(15) + "Run one");
    EXPECT_EQ(report[2], blanks(15) + "Second line");
    EXPECT_EQ(report[3], "");
    // The header page follows directly.
    const int title = find_line(report, blanks(26) + "*       T A L V E X       *");
    EXPECT_GT(title, 3);
    EXPECT_TRUE(contains(report, "  Program id   : D6.3-10"));
}

}  // namespace

TEST(AppMainRun, BasicExampleRunsToTheTerminationBox) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = e2e::example("basic/TALVEX.INP");
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;

    const auto lis = lines_of(r.file("TALVEX.LIS"));
    // Header page first, then the dialogue and the end block up to the last line.
    const int title = find_line(lis, blanks(26) + "*       T A L V E X       *");
    ASSERT_GE(title, 0);
    EXPECT_TRUE(contains(lis, "  Release date : 21-OCT-2019"));
    const auto expected = basic_transcript();
    const int at = find_block(lis, expected);
    ASSERT_GT(at, title) << r.file("TALVEX.LIS");
    EXPECT_EQ(static_cast<std::size_t>(at) + expected.size(), lis.size());

    expect_report_heading(lines_of(r.file("REPORT.DAT")));
}

TEST(AppMainRun, BatchAtTheSystemMenuEndsWithTheFatalReport) {
    e2e::ScratchDir dir, dir_ok;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = "N\n3\n\nN\nRun one\nSecond line\n@ BATCH ON\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);

    const auto lis = lines_of(r.file("TALVEX.LIS"));
    const std::vector<std::string> fatal{"", " *********** ERROR  2 in TALVEX ************",
                                         " Fatal error - program terminates", ""};
    const int at = find_block(lis, fatal);
    ASSERT_GE(at, 0) << r.file("TALVEX.LIS");
    EXPECT_EQ(static_cast<std::size_t>(at) + fatal.size(), lis.size());  // nothing after it
    EXPECT_FALSE(contains(lis, "T E R M I N A T E D"));
    EXPECT_FALSE(contains(lis, "Report written to file:"));

    // The report file is closed complete: the same as after "Terminate",
    // apart from the time in the heading.
    o.files["TALVEX.INP"] = e2e::example("basic/TALVEX.INP");
    auto ok = e2e::run_talvex(dir_ok, o);
    auto report = lines_of(r.file("REPORT.DAT")), report_ok = lines_of(ok.file("REPORT.DAT"));
    expect_report_heading(report);
    ASSERT_EQ(report.size(), report_ok.size());
    for (std::size_t i = 4; i < report.size(); ++i) {
        if (report[i].find("Access time") != std::string::npos) continue;
        EXPECT_EQ(report[i], report_ok[i]) << "line " << i + 1;
    }
}

TEST(AppMainRun, ReportFileThatCannotBeOpenedEndsBeforeAnyMenu) {
    e2e::ScratchDir dir;
    dir.write("sub/.keep", "");
    e2e::RunOptions o;
    // The blank line answers the pause after the file administration's report.
    o.files["TALVEX.INP"] = "N\n3\nsub\nN\n\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);

    const auto lis = lines_of(r.file("TALVEX.LIS"));
    EXPECT_GE(find_line(lis, blanks(26) + "*       T A L V E X       *"), 0);  // header page written
    const int filadm = find_line(lis, " *********** ERROR  4 in FILADM ************");
    ASSERT_GE(filadm, 0) << r.file("TALVEX.LIS");
    EXPECT_GE(find_line(lis, "     FILE NAME: sub", filadm), 0);
    const int pause = find_line(lis, " Press <return> to continue :", filadm);
    EXPECT_GT(pause, filadm);
    const std::vector<std::string> fatal{"", " *********** ERROR  1 in TALVEX ************",
                                         " Failed to open report file - program terminates", ""};
    const int at = find_block(lis, fatal);
    EXPECT_GT(at, pause);
    EXPECT_EQ(static_cast<std::size_t>(at) + fatal.size(), lis.size());
    EXPECT_EQ(find_line(lis, " SYSTEM                                               TALVEX"), -1);
    EXPECT_FALSE(contains(lis, "T E R M I N A T E D"));
}

TEST(AppMainRun, DegreesOfFreedomAskedAgainUntilThreeOrSix) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = "N\n4\n5\n6\n\nN\nRun one\nSecond line\n99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    const auto lis = lines_of(r.file("TALVEX.LIS"));
    const std::string q = " Number of degrees of freedom (3 or 6)", a = blanks(38) + "(                3 ) : ";
    // Asked three times, each time with the default 3, nothing between.
    EXPECT_GE(find_block(lis, {q, a + "4", "", q, a + "5", "", q, a + "6", "", "", blanks(7) + std::string(55, '*')}),
              0)
        << r.file("TALVEX.LIS");
    EXPECT_EQ(count_line(lis, q), 3);
}

TEST(AppMainRun, TopLevelMenusWithoutAMooringSystem) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "6\n\n"                        // SINGLE LINE: no mooring system, pause, SYSTEM again
        "5\n4\n5\n"                    // VESSEL RESPONSE: MAXIMUM FORCE notice, back to SYSTEM
        "7\nN\n1\n\n9\n\n10\n\n99\n";  // MOORING: static forces not to file, warnings with their pauses
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto lis = lines_of(r.file("TALVEX.LIS"));

    const int none = find_block(lis, {" I->  Select option : 6", "", "", " ** NO MOORING SYSTEM EXISTS **", "", "",
                                      " Press <return> to continue :"});
    ASSERT_GE(none, 0) << r.file("TALVEX.LIS");
    EXPECT_EQ(find_block(lis, system_menu(), static_cast<std::size_t>(none)), none + 7);  // the pause, then SYSTEM again
    EXPECT_EQ(find_line(lis, " SINGLE LINE COMPUTATIONS                             TALVEX"), -1);

    const int formom = find_block(lis, {" I->  Select option : 4", " *** Routine FORMOM is temporarily removed ***", "",
                                        "", " VESSEL RESPONSE COMPUTATION                          TALVEX"});
    EXPECT_GE(formom, 0);

    const std::vector<std::string> no_system{"",
                                             "",
                                             "     *** WARNING ***",
                                             "     No Mooring or Thruster System exists !",
                                             "     Return to  :       SYSTEM.READ",
                                             "                  or    SYSTEM.MODIFY",
                                             " Press <return> to continue     :"};
    std::vector<std::string> item1{" I->  Select option : 1"}, item9{" I->  Select option : 9"};
    item1.insert(item1.end(), no_system.begin(), no_system.end());
    item9.insert(item9.end(), no_system.begin(), no_system.end());
    EXPECT_GE(find_block(lis, item1), 0);
    EXPECT_GE(find_block(lis, item9), 0);
    EXPECT_GE(find_block(lis, {" I->  Select option : 10", "", "", "     *** WARNING ***",
                               "     VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not exist",
                               " Press <return> to continue     :"}),
              0);
    EXPECT_EQ(count_line(lis, " MOORING SYSTEM COMPUTATION                          TALVEX"), 4);
    const auto e = end_block("REPORT.DAT");
    EXPECT_EQ(static_cast<std::size_t>(find_block(lis, e)) + e.size(), lis.size());
}

TEST(AppMainRun, WindowModeThroughPipes) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.args = {};
    o.stdin_text = e2e::example("basic/TALVEX.INP");
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto out = lines_of(r.out);
    EXPECT_GE(find_line(out, blanks(26) + "*       T A L V E X       *"), 0) << r.out;
    EXPECT_GE(find_line(out, " SYSTEM                                               TALVEX"), 0);
    // The end of the run reaches the terminal too: the print file keeps
    // nothing of it.
    EXPECT_TRUE(lines_of(r.file("TALVEX.LIS")).empty());
    const auto e = end_block("REPORT.DAT");
    ASSERT_GE(out.size(), e.size());
    EXPECT_EQ(std::vector<std::string>(out.end() - static_cast<std::ptrdiff_t>(e.size()), out.end()), e);
    expect_report_heading(lines_of(r.file("REPORT.DAT")));
}

// The terminal's reader quits at once (output piped into a program that
// reads nothing): the run goes on to its end and the report file is
// complete, instead of the run dying on the first write; the lost
// terminal output is said on standard error and the run ends as a failure.
TEST(AppMainRun, WindowModeOutputReaderGoneStillCompletesTheFiles) {
    e2e::ScratchDir dir;
    dir.write("TALVEX.INP", e2e::example("semisub/STATICS.INP"));
    for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"})
        dir.write(f, e2e::example(std::string("semisub/") + f));
    auto r = e2e::run_program(dir,
                              {"/bin/bash", "-c", "\"$0\" < TALVEX.INP | true; exit ${PIPESTATUS[0]}",
                               TALVEX_EXE},
                              {}, "", 60);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("Error: Writing standard output failed: "), std::string::npos) << r.err;
    const std::string report = r.file("REPORT.DAT");
    EXPECT_NE(report.find("Semi-submersible, 8 lines"), std::string::npos) << report;
    EXPECT_NE(report.find("* STATIC MOORING FORCE *"), std::string::npos) << report;
    EXPECT_NE(report.find("Vertical component"), std::string::npos) << report;
}

TEST(AppMainRun, WindowModeInputClosedEarlyEndsWithFailure) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.args = {};
    o.stdin_text = "N\n3\n\nN\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_FALSE(contains(lines_of(r.file("TALVEX.LIS")), "T E R M I N A T E D"));
}

TEST(AppMainRun, EnvironmentDefinedAndPrintedOnTheReportFile) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = "N\n3\n\nN\nRun one\nSecond line\n2\n0\nY\n99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto lis = lines_of(r.file("TALVEX.LIS"));
    EXPECT_GE(find_line(lis, " Print environment data to file ? (N) : Y"), 0);
    EXPECT_EQ(count_line(lis, " SYSTEM                                               TALVEX"), 2);
    // The printout goes to the report file, after the heading block and the header page.
    const auto report = lines_of(r.file("REPORT.DAT"));
    const int title = find_line(report, blanks(26) + "*       T A L V E X       *");
    ASSERT_GE(title, 0);
    EXPECT_TRUE(contains(std::vector<std::string>(report.begin() + title, report.end()), "ENVIRONMENTAL CONDITIONS"));
}

// Interactive input that ends at a menu: the dialogue ends the run after
// repeated empty reads; the report file is still complete.
TEST(AppMainRun, InputEndingAtAMenuEndsTheRunWithoutHanging) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = "N\n3\n\nN\nRun one\nSecond line\n";
    o.timeout_seconds = 20;
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_FALSE(contains(lines_of(r.file("TALVEX.LIS")), "T E R M I N A T E D"));
    expect_report_heading(lines_of(r.file("REPORT.DAT")));
}

}  // namespace app_main_run_tests
