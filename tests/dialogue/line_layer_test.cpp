// Line input and output of the dialogue: line mode with its transcript,
// window mode through a recording window, and the paths that end the run.
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"

namespace line_layer_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

// Reads one console line of up to length characters through KOLPRL on unit 5 and returns it
// without its trailing blanks; the status starts at -7 so that a read that never sets it fails the
// check.
std::string read_answer(std::size_t length = 40) {
    std::string line(length, ' ');
    int st = -7;
    KOLPRL(5, line, st);
    EXPECT_EQ(st, 0);
    return rtrim(line);
}

// ---- the small dialogue program of the child runs -------------------------

// Three "$" questions with lines between them and a direct write on unit 6.
const ScenarioRegistration three_questions("three_questions", [](const std::vector<std::string>&) {
    const bool line_mode = interface_is_line();
    // The interface is queried before the run dialogue starts, and the answer decides below
    // whether unit 6 is closed.
    start_run_dialogue();
    if (!line_mode) fio::close(6);  // window mode on a pipe: unit 6 is the terminal
    for (int k = 1; k <= 3; ++k) {
        // A "$" record is a prompt: in line mode the answer read next is added to the same
        // transcript line, so the transcript shows " Question 1 ? (N) : Y".
        DLG_WRITE_LINE("$", 6, " Question " + std::to_string(k) + " ? (N) :");
        // KOLPRL fills the 20 characters, and rtrim strips the padding before the answer is
        // echoed.
        std::string line(20, ' ');
        int st = 0;
        KOLPRL(5, line, st);
        DLG_WRITE_LINE(" ", 6, " Answer " + std::to_string(k) + " was " + rtrim(line));
    }
});

// Reads unit 5 until the run is stopped, after writing a file on unit 20.
const ScenarioRegistration read_to_the_end("read_to_the_end", [](const std::vector<std::string>&) {
    // The 500 records on unit 20 are written before any read, so the test of this scenario can
    // check that stopping the run still leaves REPORT.DAT with all 500 lines.
    start_run_dialogue();
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    fio::open(20, "REPORT.DAT", o);
    for (int k = 0; k < 500; ++k) fio::write_line(20, " report line " + std::to_string(k));
    // With a one-line TALVEX.INP the first read takes that line and every later read meets end of
    // file, so the run is stopped long before the 100 reads are done.
    for (int k = 0; k < 100; ++k) {
        std::string line(20, ' ');
        int st = 0;
        KOLPRL(5, line, st);
    }
});

// 20 ends of file on a macro unit, one good read, 20 more ends.
const ScenarioRegistration eof_reset("eof_reset", [](const std::vector<std::string>&) {
    // The one good line, then 20 ends of file, then after the rewind one more good read and 20
    // more ends: the run reaches " still running" only if the good read set the end-of-file count
    // back to zero.
    start_run_dialogue();
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    fio::open(11, "ONE.MAC", o);
    std::string line(20, ' ');
    int st = 0;
    KOLPRL(11, line, st);  // the one line
    for (int k = 0; k < 20; ++k) KOLPRL(11, line, st);
    fio::rewind(11);
    KOLPRL(11, line, st);
    // Exit code 3 tells a failed read after the rewind apart from the stop that too many ends of
    // file give, which exits with 1.
    if (st != 0) throw StopRun(3);
    for (int k = 0; k < 20; ++k) KOLPRL(11, line, st);
    DLG_WRITE_LINE(" ", 6, " still running");
});

// ---- line mode --------------------------------------------------------------

TEST_F(LineMode, PromptRecordIsCompletedWithTheAnswer) {
    // The trailing blanks of "second answer   " are removed by read_answer.
    start("N\nsecond answer   \n");
    DLG_WRITE_LINE("$", 6, " Question ? (N) :");
    EXPECT_EQ(read_answer(), "N");
    DLG_WRITE_LINE(" ", 6, " A normal line");
    // A line of blanks alone stands in the transcript as one blank.
    DLG_WRITE_LINE(" ", 6, "      ");
    // CLEAR writes nothing to the transcript.
    DLG_WRITE_LINE("CLEAR", 6, " anything");
    // The blanks after the prompt are dropped, so the answer follows "(N) :" after a single blank.
    DLG_WRITE_LINE("$", 6, std::string(" Long-term simulation ? (N) :") + std::string(10, ' '));
    EXPECT_EQ(read_answer(), "second answer");
    EXPECT_EQ(lis(), " Question ? (N) : N\n A normal line\n \n Long-term simulation ? (N) : second answer\n");
}

TEST_F(LineMode, EndOfFileEndsThePendingPromptAsItStands) {
    // An empty script makes the first read meet end of file: status 1 and the line blanked, and
    // the pending prompt is ended with no answer so that " next" starts a line of its own.
    start("");
    DLG_WRITE_LINE("$", 6, " Question ? (N) :");
    std::string line(10, 'x');
    int st = 0;
    KOLPRL(5, line, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(line, std::string(10, ' '));
    DLG_WRITE_LINE(" ", 6, " next");
    EXPECT_EQ(lis(), " Question ? (N) : \n next\n");
}

// On a file unit CLEAR writes nothing, and a "$" prompt is an ordinary record; nothing reaches the
// transcript.
TEST_F(LineMode, ClearAndOtherUnits) {
    start("x\n");
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    fio::open(11, "REC.MAC", o);
    DLG_WRITE_LINE("CLEAR", 11, " nothing");
    DLG_WRITE_LINE("$", 11, " a prompt on a file unit is a record   ");
    // The length constructor keeps both NUL characters in the string, and the file shows them
    // dropped together with the trailing blanks.
    DLG_WRITE_LINE(" ", 11, std::string(" tail\0\0", 7));
    DLG_WRITE_LINE("CLEAR", 6, " nothing");
    EXPECT_EQ(file("REC.MAC"), " a prompt on a file unit is a record\n tail\n");
    EXPECT_EQ(lis(), "");
}

TEST_F(LineMode, InputFileFoundWhateverItsCase) {
    dir.write("talvex.inp", "lower case file\n");
    // start_dialogue(true) opens the input file, which was written in lower case.
    start_dialogue(true);
    EXPECT_EQ(read_answer(), "lower case file");
}

// A record of 300 characters read into an 8-character line is cut to 8, and the status is still 0.
TEST_F(LineMode, LongRecordsAreCutToTheCallersLength) {
    start(std::string(300, 'A') + "\n");
    std::string line(8, ' ');
    int st = 0;
    KOLPRL(5, line, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(line, "AAAAAAAA");
}

// While switch 17 is 1, KOLPRL leaves the line and the status as they were and the write leaves no
// trace; after the switch is back at 0 the first script line is still unread.
TEST_F(LineMode, SilentFlagReadsAndWritesNothingOnTheConsole) {
    start("first\n");
    int one = 1;
    DLG_SET_SWITCH(17, one);
    std::string line = "untouched";
    int st = 42;
    KOLPRL(5, line, st);
    EXPECT_EQ(line, "untouched");
    EXPECT_EQ(st, 42);
    DLG_WRITE_LINE(" ", 6, " hidden");
    int zero = 0;
    DLG_SET_SWITCH(17, zero);
    EXPECT_EQ(read_answer(), "first");
    EXPECT_EQ(lis(), "");
}

// Every read on the unopened unit fails with -IOS_NOT_OPEN; the failures are counted, and the read
// after DLG_MAX_EOF of them throws StopRun.
TEST_F(LineMode, ReadErrorsDoNotKeepTheDialogueAsking) {
    start("");
    std::string line(10, ' ');
    int st = 0;
    // Unit 44 is not connected: every read fails.
    for (int k = 0; k < DLG_MAX_EOF; ++k) {
        KOLPRL(44, line, st);
        EXPECT_EQ(st, -fio::IOS_NOT_OPEN);
    }
    EXPECT_THROW(KOLPRL(44, line, st), StopRun);
}

TEST(LineModeRuns, ThreeQuestionsTranscript) {
    e2e::ScratchDir dir;
    dir.write("TALVEX.INP", "Y\nN\nmaybe\n");
    // The "-L" option runs the child in line mode, with its answers from TALVEX.INP and its
    // transcript in TALVEX.LIS.
    const ChildResult r = run_child(dir, "three_questions", "-L", "");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(dir.read("TALVEX.LIS"),
              " Question 1 ? (N) : Y\n Answer 1 was Y\n"
              " Question 2 ? (N) : N\n Answer 2 was N\n"
              " Question 3 ? (N) : maybe\n Answer 3 was maybe\n");
}

// Without TALVEX.INP the run exits with 1, gives the reason on standard error, and the same reason
// is the last transcript line.
TEST(LineModeRuns, MissingInputFileEndsTheRun) {
    e2e::ScratchDir dir;
    const ChildResult r = run_child(dir, "three_questions", "-L", "");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Error: COULD NOT OPEN TALVEX.INP\n");
    const std::string lis = dir.read("TALVEX.LIS");
    const std::string last = " COULD NOT OPEN TALVEX.INP\n";
    EXPECT_TRUE(lis.size() >= last.size() && lis.substr(lis.size() - last.size()) == last) << lis;
}

// Without "-L" the child answers from the piped standard input, and its standard output holds the
// same dialogue that line mode writes to TALVEX.LIS.
TEST(LineModeRuns, WindowModeOnAPipePrintsTheSameDialogue) {
    e2e::ScratchDir dir;
    const ChildResult r = run_child(dir, "three_questions", "", "Y\nN\nmaybe\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              " Question 1 ? (N) : Y\n Answer 1 was Y\n"
              " Question 2 ? (N) : N\n Answer 2 was N\n"
              " Question 3 ? (N) : maybe\n Answer 3 was maybe\n");
}

// With only one answer the second prompt is closed with nothing after it and the run exits with 1.
TEST(LineModeRuns, ClosedStandardInputEndsTheRun) {
    e2e::ScratchDir dir;
    const ChildResult r = run_child(dir, "three_questions", "", "Y\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    // One line says why the run ends.
    EXPECT_EQ(r.out, " Question 1 ? (N) : Y\n Answer 1 was Y\n Question 2 ? (N) : \nEnd of input: run ended\n");
}

// The stop is reported on standard output with exit code 1, and REPORT.DAT must still hold all 500
// lines, the last one included.
TEST(LineModeRuns, TwentyOneEndsOfFileStopTheRunWithFilesComplete) {
    e2e::ScratchDir dir;
    dir.write("TALVEX.INP", "one line\n");
    const ChildResult r = run_child(dir, "read_to_the_end", "-L", "");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n\n     Program terminated by routine KOLPRL\n\n");
    const std::string report = dir.read("REPORT.DAT");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 500);
    EXPECT_NE(report.find(" report line 499\n"), std::string::npos);
}

TEST(LineModeRuns, AGoodReadResetsTheEndOfFileCount) {
    e2e::ScratchDir dir;
    dir.write("TALVEX.INP", "");
    dir.write("ONE.MAC", "the line\n");
    const ChildResult r = run_child(dir, "eof_reset", "-L", "");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(dir.read("TALVEX.LIS"), " still running\n");
}

// ---- window mode --------------------------------------------------------------

class WindowMode : public LineMode {
protected:
    // The window counts its inits, records each echoed line with its kind, and serves its answers
    // in order.
    RecordingWindow window;
    void SetUp() override {
        LineMode::SetUp();
        // The window is set before start_dialogue(false), so the dialogue starts on it; inits is 1
        // after SetUp.
        kvgl::set_dialogue_window(&window);
        start_dialogue(false);
    }
};

TEST_F(WindowMode, DirectWritesReachTheWindowBeforeTheNextLine) {
    EXPECT_EQ(window.inits, 1);
    DLG_WRITE_LINE(" ", 6, " first dialogue line");
    fio::write_line(6, " direct 1");
    fio::write_line(6, " direct 2   ");
    fio::write_line(6, std::string(200, 'L'));
    DLG_WRITE_LINE("$", 6, " Question ? (N) :");
    DLG_WRITE_LINE(" ", 6, " third dialogue line");
    // In the pairs 0 marks an ordinary line and -1 a prompt; the direct writes come in order, with
    // trailing blanks dropped and the 200-character line cut to 132.
    const std::vector<std::pair<int, std::string>> expected{
        {0, " first dialogue line"}, {0, " direct 1"}, {0, " direct 2"}, {0, std::string(132, 'L')}, {-1, " Question ? (N) :"}, {0, " third dialogue line"}};
    EXPECT_EQ(window.echoed, expected);
    EXPECT_EQ(lis(), "") << "the print file holds nothing of the echoed lines";
}

TEST_F(WindowMode, ConsoleReadsGoToTheWindow) {
    window.answers = {"YES", "a longer answer than the line"};
    std::string line(6, ' ');
    int st = -1;
    // The answer from the window is padded to the 6-character line.
    KOLPRL(5, std::vector<std::string>{"YES", "NO"}, 2, line, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(line, "YES   ");
    KOLPRL(5, line, st);
    // An answer longer than the line is cut to its 6 characters.
    EXPECT_EQ(line, "a long");
    // With no answers left the window counts as closed.
    EXPECT_THROW(KOLPRL(5, line, st), StopRun) << "a closed window ends the run";
}

}  // namespace

}  // namespace line_layer_tests
