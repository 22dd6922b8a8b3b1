// Macro files: recording and replay, the identification check and its
// mismatch dialogue, and the @-commands.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/dialogue_harness.hpp"

namespace macro_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

// ---- the round-trip program ------------------------------------------------
// Asks a yes/no question, a menu, a three-parameter list and two text lines,
// then "Finished ?"; prints what the questions returned on standard output.
// With the argument REVERSED the menu items stand in the reverse order.
const ScenarioRegistration round_trip("round_trip", [](const std::vector<std::string>& args) {
    start_run_dialogue();
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    std::vector<std::string> items{"SYSTEM", "ENVIRONMENT", "STATICS"};
    // REVERSED changes the numbers of the menu items and keeps their names, which lets the third
    // run of the round-trip test check that a replay chooses by name.
    const bool reversed = std::find(args.begin(), args.end(), "REVERSED") != args.end();
    if (reversed) std::reverse(items.begin(), items.end());
    int yes = -1;
    YESNO(ifile, iresu, ru, "Long-term simulation ?", 0, yes, st);
    std::printf("yesno %d %d\n", yes, st);
    int choice = 0;
    st = 0;
    MENU(ifile, iresu, ru, "MAIN MENU", 3, items, MENU_WITH_TERMINATE, choice, st);
    // A choice of 99 is printed as Terminate; any other choice is a 1-based index into items.
    std::printf("menu %s %d\n", choice == 99 ? "Terminate" : items[static_cast<std::size_t>(choice - 1)].c_str(), st);
    std::vector<std::string> names{"X", "Y", "Heading"};
    // One minimum and one maximum per parameter, in the order of names.
    std::vector<float> ranges{-100, 100, -100, 100, 0, 360};
    // rv and iv hold the defaults: with "RRI" X and Y are reals and Heading an integer, so the
    // answer "1 / 3" gives X = 1, keeps Y at 20.25 and sets Heading to 3, as the first run prints.
    std::vector<float> rv{10.5f, 20.25f, 0.0f};
    std::vector<int> iv{0, 0, 45};
    std::vector<std::string> tv(3);
    READ_PARAMETERS(ifile, iresu, ru, "Vessel position", 3, "RRI", names, ranges, rv, iv, tv, st);
    std::printf("params %g %g %d %d\n", rv[0], rv[1], iv[2], st);
    // The defaults of the text lines: the answer "/" kept "run text two" for the second one.
    std::vector<std::string> lines{"run text one", "run text two"};
    READ_TEXT_LINES(ifile, iresu, ru, "Give text to identify the run.", 2, 50, lines, st);
    std::printf("text [%s] [%s] %d\n", rtrim(lines[0]).c_str(), rtrim(lines[1]).c_str(), st);
    int done = -1;
    YESNO(ifile, iresu, ru, "Finished ?", 1, done, st);
    // The level is printed so that a replay can be seen to have closed its macro file, level 0.
    std::printf("done %d %d level %d\n", done, st, DLG_GET_SWITCH(SW_LEVEL));
});

// Pads with blanks or cuts s to n columns; field("Y", 21) is "Y" and 20 blanks, the answer column
// of a yes/no record.
std::string field(const std::string& s, std::size_t n) {
    std::string r = s;
    r.resize(n, ' ');
    return r;
}

// The first run records T.MAC; replaying it must give the same printed answers and leave the file
// as it is.
TEST(MacroRoundTrip, RecordThenReplayGivesTheSameAnswers) {
    e2e::ScratchDir dir;
    dir.write("TALVEX.INP",
              "@ CREATE T\nY\nsys\n1 / 3\nMooring test A\n/\n@ CLOSE\nN\n");
    const ChildResult first = run_child(dir, "round_trip", "-L", "");
    ASSERT_FALSE(first.timed_out);
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_EQ(first.out,
              "yesno 1 0\nmenu SYSTEM 0\nparams 1 20.25 3 0\n"
              "text [Mooring test A] [run text two] 0\ndone 0 0 level 0\n");
    // The fixture, built from the column layouts.
    const std::string expected_mac =
        " " + field("Y", 21) + " ' Long-term simulation ? (N)\n" +
        " " + field("SYSTEM", 29) + " ' MAIN MENU\n" +
        " " + field("1 / 3", 36) + " ' Vessel position\n" +
        " Mooring test A\n" +
        " /\n" +
        " @ CLOSE\n";
    EXPECT_EQ(dir.read("T.MAC"), expected_mac);

    // Replay: only "@ DO T" and the answer to the question after the file.
    dir.write("TALVEX.INP", "@ DO T\nN\n");
    const ChildResult second = run_child(dir, "round_trip", "-L", "");
    ASSERT_FALSE(second.timed_out);
    EXPECT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(dir.read("T.MAC"), expected_mac) << "a replay leaves the file as it is";

    // Items renumbered between the runs: the same alternative is chosen.
    dir.write("TALVEX.INP", "@ DO T\nN\n");
    // REVERSED puts SYSTEM third, yet the output equals the first run's.
    const ChildResult third = run_child(dir, "round_trip", "-L REVERSED", "");
    EXPECT_EQ(third.exit_code, 0) << third.out;
    EXPECT_EQ(third.out, first.out);
}

// ---- in-process macro cases ------------------------------------------------
class Macro : public LineMode {
protected:
    // Clears the status before the question; the answer stays -1 if YESNO does not set it.
    int yesno(const std::string& q, int deflt, int& st) {
        int a = -1;
        st = 0;
        YESNO(ifile, iresu, ru, q, deflt, a, st);
        return a;
    }
    // Counts the transcript lines that equal line exactly, not those that only contain it.
    int count_lines(const std::string& line) {
        const auto v = lis_lines();
        return static_cast<int>(std::count(v.begin(), v.end(), line));
    }
};

// A recorded yes/no answer: the answer in its 21 columns, " ' ", then the question and its
// default.
const std::string kLongTerm = " Y                     ' Long-term simulation ? (N)\n";
// Identifies a question other than "Long-term simulation ?", so replaying it there gives the
// mismatch dialogue.
const std::string kOther = " Y                     ' Other question ? (N)\n";

// ---- scripted sessions ------------------------------------------------------
// A session in line mode: the files put in place, the console script in
// TALVEX.INP, switches set after the start, then the yes/no questions in
// order with the answer and status each gets, and what the session leaves:
// how often lines stand in TALVEX.LIS, switch values and file contents.
struct Question {
    std::string text;
    int deflt = 0;
    std::optional<int> answer{};  // not checked when empty
    std::optional<int> status{};  // not checked when empty
};

struct Session {
    const char* name = "";
    std::vector<std::pair<std::string, std::string>> files{};
    std::string script{};
    // Switch index and value pairs, set after start.
    std::vector<std::pair<int, int>> set{};
    std::vector<Question> questions{};
    // A transcript line and how often it must stand there; 0 means it must not appear.
    std::vector<std::pair<std::string, int>> lines{};
    // Switch index and the value it must have after the questions.
    std::vector<std::pair<int, int>> switches{};
    // File name and its full expected contents.
    std::vector<std::pair<std::string, std::string>> written{};
};

// GoogleTest prints a Session parameter through this, as its name.
void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

std::string numbered_lines(int n) {
    std::string text;
    for (int k = 1; k <= n; ++k) text += "line " + std::to_string(k) + "\n";
    return text;
}

// The exact transcript line of a macro file error, counted to check that none was given.
const std::string kMacroError = " *** MACRO file error              ***";

// Replay from a macro file: the identification check and the choices of
// its mismatch dialogue, the keyboard mark and comments.
const Session kReplay[] = {
    {.name = "MismatchAcceptTakesTheReplayedAnswer",
     .files = {{"M.MAC", kOther}},
     .script = "@ DO M\nA\n",
     .questions = {{"Long-term simulation ?", 0, 1, 0}},
     .lines = {{" *** Identifiers are not identical ***", 1},
               {" Input is read from file : M.MAC", 1},
               {" Expected identifier   : Long-term simulation ? (N)", 1},
               {"I       A = Accept this input", 1},
               {"I->  Select option : A", 1}}},
    {.name = "ShortIdentificationsAreNotChecked",
     .files = {{"M.MAC", " Y ' ab\n N ''\n Y\n"}},
     .script = "@ DO M\n",
     .questions = {{"Long-term simulation ?", 0, 1},
                   {"Long-term simulation ?", 1, 0},
                   {"Other question ?", 0, 1}},
     .lines = {{kMacroError, 0}}},
    {.name = "IdentOffChecksNothing",
     .files = {{"M.MAC", kOther}},
     .script = "@ IDENT 0\n@ DO M\n",
     .questions = {{"Long-term simulation ?", 0, 1}},
     .lines = {{kMacroError, 0}}},
    {.name = "MismatchIgnoreSkipsTheLine",
     .files = {{"M.MAC", kOther + " N                     ' Long-term simulation ? (N)\n"}},
     .script = "@ DO M\nI\n",
     .questions = {{"Long-term simulation ?", 0, 0}},
     .switches = {{SW_LEVEL, 1}}},
    {.name = "MismatchStopClosesAllLevels",
     .files = {{"M.MAC", kOther}},
     .script = "@ DO M\nS\nY\n",
     .questions = {{"Long-term simulation ?", 0, 1}},
     .lines = {{" ** File M.MAC            is closed **", 1}},
     .switches = {{SW_LEVEL, 0}, {SW_MACRO_IN, 0}}},
    // The first answer is typed at the keyboard, the second is the same
    // macro line again.
    {.name = "MismatchReadOffersTheSameLineToTheNextQuestion",
     .files = {{"M.MAC", kOther}},
     .script = "@ DO M\nR\nN\n",
     .questions = {{"Long-term simulation ?", 1, 0}, {"Other question ?", 0, 1}}},
    // A shows the dialogue again.
    {.name = "WrongInputDoesNotOfferAccept",
     .files = {{"M.MAC", " X                     ' Long-term simulation ? (N)\n" + kLongTerm}},
     .script = "@ DO M\nA\nI\n",
     .questions = {{"Long-term simulation ?", 0, 1}},
     .lines = {{" *** Wrong input                   ***", 2}, {"I       A = Accept this input", 0}}},
    {.name = "MismatchInBatchModeAbortsAndClosesTheLevels",
     .files = {{"M.MAC", kOther}},
     .script = "@ BATCH ON\n@ DO M\n",
     .questions = {{.text = "Long-term simulation ?", .status = -1}},
     .switches = {{SW_LEVEL, 0}}},
    {.name = "StarHandsOneQuestionToTheKeyboard",
     .files = {{"M.MAC", " *                     ' Long-term simulation ? (N)\n" + kOther}},
     .script = "@ DO M\nN\n",
     .questions = {{"Long-term simulation ?", 0, 0}, {"Other question ?", 0, 1}}},
    {.name = "CommentsAreShownOrCopied",
     .files = {{"C.MAC", " 'A shown comment' rest\n ''A silent comment\n 'x 'also silent\n" + kLongTerm}},
     .script = "@ DO C\n'typed comment\n",
     .questions = {{"Long-term simulation ?", 0, 1}},
     .lines = {{" 'A shown comment", 1}, {" ''A silent comment", 0}, {" 'x 'also silent", 0}}},
    {.name = "BackInAFileDoesNotLoop",
     .files = {{"B.MAC", "@ BACK\n" + kLongTerm}},
     .script = "@ DO B\n",
     .questions = {{"Long-term simulation ?", 0, 1}}},
};

// Recording with @ CREATE: what the macro files hold afterwards.
const Session kRecording[] = {
    {.name = "StarWhileRecordingWritesTheKeyboardMark",
     .script = "@ CREATE K\n*\nY\n@ CLOSE\nN\n",
     .questions = {{"Long-term simulation ?", 0, 1}, {"Done ?", 0}},
     .written = {{"K.MAC", " *" + std::string(20, ' ') + " ' Long-term simulation ? (N)\n @ CLOSE\n"}}},
    {.name = "NestedRecording",
     .script = "@ CREATE A\n@ CREATE B\n@ CLOSE\n@ CLOSE\nY\n",
     .questions = {{"Q ?", 0, 1}},
     .switches = {{SW_LEVEL, 0}},
     .written = {{"A.MAC", " @ DO B.MAC\n @ CLOSE\n"}, {"B.MAC", " @ CLOSE\n"}}},
    {.name = "CreateOfAnExistingFileAnsweredBlankOpensNothing",
     .files = {{"E.MAC", "old contents\n"}},
     .script = "@ CREATE E\n\nY\n",
     .questions = {{"Q ?", 0, 1}},
     .lines = {{" Warning, macro file E.MAC exists", 1},
               {" OK to overwrite? (N) : ", 1},
               {" Macro file E.MAC has NOT been opened", 1}},
     .switches = {{SW_LEVEL, 0}},
     .written = {{"E.MAC", "old contents\n"}}},
    {.name = "CreateOverwritesAfterYes",
     .files = {{"E.MAC", "old contents\nmore old contents\n"}},
     .script = "@ CREATE E\ny\nY\n@ CLOSE\nN\n",
     .questions = {{"Q ?", 0, 1}, {"Done ?", 0}},
     .written = {{"E.MAC", " " + field("Y", 21) + " ' Q ? (N)\n @ CLOSE\n"}}},
    {.name = "SwitchCommandsAreRecorded",
     .script = "@ CREATE S\n@ FILE 3 ' a note\n@ CLOSE\nY\n",
     .questions = {{"Q ?", 0, 1}},
     .switches = {{SW_IFILE, 3}},
     .written = {{"S.MAC", " @ FILE 3\n @ CLOSE\n"}}},
};

// @-commands: help, repeated and nested replays, listing, batch mode.
const Session kCommands[] = {
    {.name = "HelpForUnknownCommands",
     .script = "@ H\n\n@ XYZ\nnot blank\n\n@ MSGX hello\n\nY\n",
     .questions = {{"Q ?", 0, 1}},
     .lines = {{" @ HELP              Writes a list of all macro system commands.", 3},
               {" *                   Marks that this parameter shall be read from terminal.", 3},
               {" ** Not possible to give macro command here ***", 1}}},
    // The fourth answer comes from the console.
    {.name = "DoRepeatsAndCountsTheRuns",
     .files = {{"TEST.DAT", " Y                     ' Question ? (N)\n"}},
     .script = "@ DO TEST.DAT 3\nN\n",
     .questions = {{"Question ?", 0, 1}, {"Question ?", 0, 1}, {"Question ?", 0, 1}, {"Question ?", 1, 0}},
     .lines = {{"    Computations performed     3 times", 1}, {" ** Macro file TEST.DAT is closed **", 1}}},
    {.name = "DoFindsTheMacroExtensionAndFailsCleanly",
     .files = {{"test.mac", kLongTerm}},
     .script = "@ DO\n@ DO NOSUCH\n@ DO X 0\n@ DO test\n",
     .questions = {{"Long-term simulation ?", 0, 1}},
     .lines = {{" Command has no meaning. See @ HELP", 1}, {" Not possible to open file : NOSUCH.MAC", 1}},
     .switches = {{SW_LEVEL, 1}}},
    // A maximum beyond the level table is never reached.
    {.name = "ReplaysNestAtMostThreeLevels",
     .files = {{"R.MAC", "@ DO R\n" + kLongTerm}},
     .script = "@ DO R\n",
     .set = {{SW_NLEVELS, 10}},
     .questions = {{"Long-term simulation ?", 0, 1}},
     .switches = {{SW_LEVEL, 3}}},
    {.name = "ListAndSpawn",
     .files = {{"LST.MAC", numbered_lines(25)}},
     .script = "@ LIST lst\n\n\n@ PAUSE\nY\n",
     .questions = {{"Q ?", 0, 1}},
     .lines = {{" line 25", 1},
               {" S to stop listing : ", 1},
               {" Press <return> to continue : ", 1},
               {"   N O T  I M P L E M E N T E D", 1},
               {"   W E L C O M E   B A C K !", 1}}},
    {.name = "EndOfInputInBatchModeAborts",
     .script = "@ BATCH ON\n",
     .questions = {{.text = "Q ?", .status = -1}}},
};

// The parameterised fixture: each Session is one test run with the helpers of Macro.
class MacroSession : public Macro, public ::testing::WithParamInterface<Session> {};

// Files are written, the script started and the switches set before the questions; each question's
// status is cleared, and its answer and status are checked only where the Session gives them.
TEST_P(MacroSession, AnswersTranscriptAndFiles) {
    const Session& s = GetParam();
    for (const auto& [name, contents] : s.files) dir.write(name, contents);
    start(s.script);
    for (const auto& [index, value] : s.set) {
        int v = value;
        DLG_SET_SWITCH(index, v);
    }
    for (std::size_t k = 0; k < s.questions.size(); ++k) {
        const Question& q = s.questions[k];
        int st = 0;
        const int a = yesno(q.text, q.deflt, st);
        // The trace is made after the call, so it labels only the checks of this question.
        SCOPED_TRACE("question " + std::to_string(k + 1) + ", " + q.text);
        if (q.answer) {
            EXPECT_EQ(a, *q.answer);
        }
        if (q.status) {
            EXPECT_EQ(st, *q.status);
        }
    }
    // After all questions, the transcript counts, the switch values and the written files are
    // checked in that order.
    for (const auto& [line, times] : s.lines) EXPECT_EQ(count_lines(line), times) << line;
    for (const auto& [index, value] : s.switches)
        EXPECT_EQ(DLG_GET_SWITCH(index), value) << "switch " << index;
    for (const auto& [name, contents] : s.written) EXPECT_EQ(file(name), contents) << name;
}

// The test names come from Session::name, so within a suite they must be unique and made of
// letters, digits and underscores.
std::string session_name(const ::testing::TestParamInfo<Session>& info) { return info.param.name; }

// The three tables share the one test body, each as its own suite.
INSTANTIATE_TEST_SUITE_P(Replay, MacroSession, ::testing::ValuesIn(kReplay), session_name);
INSTANTIATE_TEST_SUITE_P(Recording, MacroSession, ::testing::ValuesIn(kRecording), session_name);
INSTANTIATE_TEST_SUITE_P(Commands, MacroSession, ::testing::ValuesIn(kCommands), session_name);

// With SW_IBATCH at 2 a mismatch throws StopRun with code 1, where the BATCH ON session of kReplay
// gets back status -1 instead.
TEST_F(Macro, MismatchWithBatchTwoStopsTheRun) {
    dir.write("M.MAC", kOther);
    start("@ DO M\n");
    int two = 2;
    DLG_SET_SWITCH(SW_IBATCH, two);
    int st = 0;
    try {
        yesno("Long-term simulation ?", 0, st);
        FAIL() << "no stop";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
    }
}

TEST_F(Macro, LongParameterAnswerIsContinuedAndReplays) {
    // The 44-character answer does not fit the 36-column parameter field, so it is recorded on a
    // line of its own ending in " &", followed by a line with the empty field and the question.
    const std::string answer = "1.23456789 2.3456789 3.456789 4.56789 5.6789";
    start("@ CREATE L\n" + answer + "\n@ CLOSE\nY\n@ DO L\n");
    std::vector<std::string> names{"A", "B", "C", "D", "E"};
    std::vector<float> ranges(10, 0.0f);
    for (std::size_t k = 0; k < 5; ++k) ranges[2 * k + 1] = 10.0f;
    std::vector<float> rv(5, 0.0f), again(5, 0.0f);
    std::vector<int> iv(5, 0);
    std::vector<std::string> tv(5);
    int st = 0;
    READ_PARAMETERS(ifile, iresu, ru, "Five values", 5, "RRRRR", names, ranges, rv, iv, tv, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(rv[4], 5.6789f);
    int y = 0;
    YESNO(ifile, iresu, ru, "Q ?", 0, y, st);  // reads "@ CLOSE", then "Y"
    // The 37 blanks are the leading blank and the empty field of 36 columns.
    EXPECT_EQ(file("L.MAC"), " " + answer + " &\n" + std::string(37, ' ') + " ' Five values\n @ CLOSE\n");
    // The replay comes from "@ DO L", the last script line, and must give the values typed before.
    READ_PARAMETERS(ifile, iresu, ru, "Five values", 5, "RRRRR", names, ranges, again, iv, tv, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(again, rv);
    EXPECT_EQ(count_lines(" *** MACRO file error              ***"), 0);
}

TEST_F(Macro, ListAnsweredOneByOneReplaysOneByOne) {
    // The recorded file has no trace of "1 2 3": the values come from the next two lines, 4 and 5,
    // and are recorded as a " !" line followed by one line per parameter, each identified by its
    // name.
    start("@ CREATE P\n1 2 3\n4\n5\n@ CLOSE\nY\n@ DO P\n");
    std::vector<std::string> names{"A", "B"};
    std::vector<float> ranges{0, 10, 0, 10};
    std::vector<float> rv{0, 0};
    std::vector<int> iv(2);
    std::vector<std::string> tv(2);
    int st = 0;
    READ_PARAMETERS(ifile, iresu, ru, "Two values", 2, "RR", names, ranges, rv, iv, tv, st);
    EXPECT_FLOAT_EQ(rv[0], 4.0f);
    EXPECT_FLOAT_EQ(rv[1], 5.0f);
    int y = 0;
    YESNO(ifile, iresu, ru, "Q ?", 0, y, st);  // "@ CLOSE" then "Y"
    EXPECT_EQ(file("P.MAC"), " !" + std::string(28, ' ') + " ' Two values\n" + " " + field("4", 36) +
                                 " ' A\n" + " " + field("5", 36) + " ' B\n @ CLOSE\n");
    std::vector<float> again{0, 0};
    READ_PARAMETERS(ifile, iresu, ru, "Two values", 2, "RR", names, ranges, again, iv, tv, st);
    EXPECT_EQ(again, rv);
    EXPECT_EQ(count_lines(" *** MACRO file error              ***"), 0);
}

// A file holding the " !" mark gives one value from each line that follows it.
TEST_F(Macro, ListMarkedOneByOneIsAskedOneByOne) {
    dir.write("P.MAC", " !" + std::string(28, ' ') + " ' Two values\n" + " " + field("4", 36) +
                           " ' A\n" + " " + field("5", 36) + " ' B\n");
    start("@ DO P\n");
    std::vector<std::string> names{"A", "B"};
    std::vector<float> ranges{0, 10, 0, 10};
    std::vector<float> rv{0, 0};
    std::vector<int> iv(2);
    std::vector<std::string> tv(2);
    int st = 0;
    READ_PARAMETERS(ifile, iresu, ru, "Two values", 2, "RR", names, ranges, rv, iv, tv, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(rv[0], 4.0f);
    EXPECT_FLOAT_EQ(rv[1], 5.0f);
    EXPECT_EQ(count_lines(" *** MACRO file error              ***"), 0);
}

// ---- @-commands -------------------------------------------------------------

TEST_F(Macro, SwitchCommands) {
    // "@ FILE 9" leaves ifile at 5, the second "@ RESULT" leaves iresu at 0, and the "@ WAIT"
    // after "@ WAIT OFF" sets SW_IWAIT to 1.
    start(
        "@ FILE 9\n@ RESULT 0\n@ RESULT -\n@ WAIT OFF\n@ WAIT\n@ DISPLAY OFF\n@ IDENT +\n"
        "@ IDENT 3000000000\n@ RANGE OFF\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(ifile, 5);
    EXPECT_EQ(iresu, 0);
    EXPECT_EQ(DLG_GET_SWITCH(SW_IWAIT), 1);
    EXPECT_EQ(DLG_GET_SWITCH(SW_IDISP), 0);
    EXPECT_EQ(DLG_GET_SWITCH(SW_NWCK), 5) << "+ clamped, a number beyond the integers refused";
    EXPECT_EQ(DLG_GET_SWITCH(SW_IRCK), 0);
}

TEST_F(Macro, MessageFileOnARuntimeUnit) {
    // The message file is created as M.TXT, runs of blanks in a message become one blank, and
    // after "@ MSG_F CLOSE" the next message goes to the console.
    start("@ MSG_F m.txt\n@ MSG hi   there\n@ MSG it's done\n@ MSG_F CLOSE\n@ MSG on the console\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(file("M.TXT"), " hi there\n it's done\n");
    // The unit of the message file is 100 or higher, and its state is 0 once it is closed.
    EXPECT_GE(DLG_GET_SWITCH(SW_MSG_UNIT), 100);
    EXPECT_EQ(DLG_GET_SWITCH(SW_MSG_STATE), 0);
    EXPECT_EQ(count_lines(" on the console"), 1);
}

// The listing is the 11 lines from the first dashed line to the next one; level 1 is read from
// unit 11.
TEST_F(Macro, StatusListing) {
    dir.write("S.MAC", "@ STATUS\n" + kLongTerm);
    start("@ DO S\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    const std::vector<std::string> v = lis_lines();
    const std::string dashes = " " + std::string(78, '-');
    auto it = std::find(v.begin(), v.end(), dashes);
    ASSERT_NE(it, v.end());
    const std::vector<std::string> listing(it, it + 11);
    EXPECT_EQ(listing, (std::vector<std::string>{
                           dashes, " WAIT    is ON", " DISPLAY is ON", " RANGE   is ON",
                           " BATCH   is OFF", " IFILE  =  1", " IRESU  =  1", " IDENT  =  5",
                           " The program operates at macro level :  1  unit : 11",
                           " Input is read from file : S.MAC", dashes}));
    EXPECT_EQ(count_lines(" @ STATUS"), 1) << "commands read from a file are echoed";
}

}  // namespace

}  // namespace macro_tests
