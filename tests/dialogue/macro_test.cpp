// Macro files: recording and replay, the identification check and its
// mismatch dialogue, and the @-commands.
#include <algorithm>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"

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
    const bool reversed = std::find(args.begin(), args.end(), "REVERSED") != args.end();
    if (reversed) std::reverse(items.begin(), items.end());
    int yes = -1;
    YESNO(ifile, iresu, ru, "Long-term simulation ?", 0, yes, st);
    std::printf("yesno %d %d\n", yes, st);
    int choice = 0;
    st = 0;
    MENU(ifile, iresu, ru, "MAIN MENU", 3, items, MENU_WITH_TERMINATE, choice, st);
    std::printf("menu %s %d\n", choice == 99 ? "Terminate" : items[static_cast<std::size_t>(choice - 1)].c_str(), st);
    std::vector<std::string> names{"X", "Y", "Heading"};
    std::vector<float> ranges{-100, 100, -100, 100, 0, 360};
    std::vector<float> rv{10.5f, 20.25f, 0.0f};
    std::vector<int> iv{0, 0, 45};
    std::vector<std::string> tv(3);
    READ_PARAMETERS(ifile, iresu, ru, "Vessel position", 3, "RRI", names, ranges, rv, iv, tv, st);
    std::printf("params %g %g %d %d\n", rv[0], rv[1], iv[2], st);
    std::vector<std::string> lines{"run text one", "run text two"};
    READ_TEXT_LINES(ifile, iresu, ru, "Give text to identify the run.", 2, 50, lines, st);
    std::printf("text [%s] [%s] %d\n", rtrim(lines[0]).c_str(), rtrim(lines[1]).c_str(), st);
    int done = -1;
    YESNO(ifile, iresu, ru, "Finished ?", 1, done, st);
    std::printf("done %d %d level %d\n", done, st, DLG_GET_SWITCH(SW_LEVEL));
});

std::string field(const std::string& s, std::size_t n) {
    std::string r = s;
    r.resize(n, ' ');
    return r;
}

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
    const ChildResult third = run_child(dir, "round_trip", "-L REVERSED", "");
    EXPECT_EQ(third.exit_code, 0) << third.out;
    EXPECT_EQ(third.out, first.out);
}

// ---- in-process macro cases ------------------------------------------------
class Macro : public LineMode {
protected:
    int yesno(const std::string& q, int deflt, int& st) {
        int a = -1;
        st = 0;
        YESNO(ifile, iresu, ru, q, deflt, a, st);
        return a;
    }
    int count_lines(const std::string& line) {
        const auto v = lis_lines();
        return static_cast<int>(std::count(v.begin(), v.end(), line));
    }
    int level() { return DLG_GET_SWITCH(SW_LEVEL); }
};

const std::string kLongTerm = " Y                     ' Long-term simulation ? (N)\n";
const std::string kOther = " Y                     ' Other question ? (N)\n";

TEST_F(Macro, MismatchAcceptTakesTheReplayedAnswer) {
    dir.write("M.MAC", kOther);
    start("@ DO M\nA\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count_lines(" *** Identifiers are not identical ***"), 1);
    EXPECT_EQ(count_lines(" Input is read from file : M.MAC"), 1);
    EXPECT_EQ(count_lines(" Expected identifier   : Long-term simulation ? (N)"), 1);
    EXPECT_EQ(count_lines("I       A = Accept this input"), 1);
    EXPECT_EQ(count_lines("I->  Select option : A"), 1);
}

TEST_F(Macro, ShortIdentificationsAreNotChecked) {
    dir.write("M.MAC", " Y ' ab\n N ''\n Y\n");
    start("@ DO M\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(yesno("Long-term simulation ?", 1, st), 0);
    EXPECT_EQ(yesno("Other question ?", 0, st), 1);
    EXPECT_EQ(count_lines(" *** MACRO file error              ***"), 0);
}

TEST_F(Macro, IdentOffChecksNothing) {
    dir.write("M.MAC", kOther);
    start("@ IDENT 0\n@ DO M\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(count_lines(" *** MACRO file error              ***"), 0);
}

TEST_F(Macro, MismatchIgnoreSkipsTheLine) {
    dir.write("M.MAC", kOther + " N                     ' Long-term simulation ? (N)\n");
    start("@ DO M\nI\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 0);
    EXPECT_EQ(level(), 1);
}

TEST_F(Macro, MismatchStopClosesAllLevels) {
    dir.write("M.MAC", kOther);
    start("@ DO M\nS\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(DLG_GET_SWITCH(SW_MACRO_IN), 0);
    EXPECT_EQ(count_lines(" ** File M.MAC            is closed **"), 1);
}

TEST_F(Macro, MismatchReadOffersTheSameLineToTheNextQuestion) {
    dir.write("M.MAC", kOther);
    start("@ DO M\nR\nN\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 1, st), 0) << "answered at the keyboard";
    EXPECT_EQ(yesno("Other question ?", 0, st), 1) << "the same line again";
}

TEST_F(Macro, WrongInputDoesNotOfferAccept) {
    dir.write("M.MAC", " X                     ' Long-term simulation ? (N)\n" + kLongTerm);
    start("@ DO M\nA\nI\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(count_lines(" *** Wrong input                   ***"), 2) << "A shows the dialogue again";
    EXPECT_EQ(count_lines("I       A = Accept this input"), 0);
}

TEST_F(Macro, MismatchInBatchModeAbortsAndClosesTheLevels) {
    dir.write("M.MAC", kOther);
    start("@ BATCH ON\n@ DO M\n");
    int st = 0;
    yesno("Long-term simulation ?", 0, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(level(), 0);
}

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

TEST_F(Macro, StarHandsOneQuestionToTheKeyboard) {
    dir.write("M.MAC", " *                     ' Long-term simulation ? (N)\n" + kOther);
    start("@ DO M\nN\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 0);
    EXPECT_EQ(yesno("Other question ?", 0, st), 1);
}

TEST_F(Macro, StarWhileRecordingWritesTheKeyboardMark) {
    start("@ CREATE K\n*\nY\n@ CLOSE\nN\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    yesno("Done ?", 0, st);
    EXPECT_EQ(file("K.MAC"), " *" + std::string(20, ' ') + " ' Long-term simulation ? (N)\n @ CLOSE\n");
}

TEST_F(Macro, LongParameterAnswerIsContinuedAndReplays) {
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
    EXPECT_EQ(file("L.MAC"), " " + answer + " &\n" + std::string(37, ' ') + " ' Five values\n @ CLOSE\n");
    READ_PARAMETERS(ifile, iresu, ru, "Five values", 5, "RRRRR", names, ranges, again, iv, tv, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(again, rv);
    EXPECT_EQ(count_lines(" *** MACRO file error              ***"), 0);
}

TEST_F(Macro, ListAnsweredOneByOneReplaysOneByOne) {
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

TEST_F(Macro, CommentsAreShownOrCopied) {
    dir.write("C.MAC", " 'A shown comment' rest\n ''A silent comment\n 'x 'also silent\n" + kLongTerm);
    start("@ DO C\n'typed comment\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(count_lines(" 'A shown comment"), 1);
    EXPECT_EQ(count_lines(" ''A silent comment"), 0);
    EXPECT_EQ(count_lines(" 'x 'also silent"), 0);
}

// ---- @-commands -------------------------------------------------------------

TEST_F(Macro, HelpForUnknownCommands) {
    start("@ H\n\n@ XYZ\nnot blank\n\n@ MSGX hello\n\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(count_lines(" @ HELP              Writes a list of all macro system commands."), 3);
    EXPECT_EQ(count_lines(" *                   Marks that this parameter shall be read from terminal."), 3);
    EXPECT_EQ(count_lines(" ** Not possible to give macro command here ***"), 1);
}

TEST_F(Macro, SwitchCommands) {
    start("@ FILE 9\n@ RESULT 0\n@ RESULT -\n@ WAIT OFF\n@ WAIT\n@ DISPLAY OFF\n@ IDENT +\n"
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

TEST_F(Macro, DoRepeatsAndCountsTheRuns) {
    dir.write("TEST.DAT", " Y                     ' Question ? (N)\n");
    start("@ DO TEST.DAT 3\nN\n");
    int st = 0;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(yesno("Question ?", 0, st), 1) << k;
    EXPECT_EQ(yesno("Question ?", 1, st), 0) << "the fourth answer comes from the console";
    EXPECT_EQ(count_lines("    Computations performed     3 times"), 1);
    EXPECT_EQ(count_lines(" ** Macro file TEST.DAT is closed **"), 1);
}

TEST_F(Macro, DoFindsTheMacroExtensionAndFailsCleanly) {
    dir.write("test.mac", kLongTerm);
    start("@ DO\n@ DO NOSUCH\n@ DO X 0\n@ DO test\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(count_lines(" Command has no meaning. See @ HELP"), 1);
    EXPECT_EQ(count_lines(" Not possible to open file : NOSUCH.MAC"), 1);
    EXPECT_EQ(level(), 1);
}

TEST_F(Macro, ReplaysNestAtMostThreeLevels) {
    dir.write("R.MAC", "@ DO R\n" + kLongTerm);
    start("@ DO R\n");
    DLG_SET_SWITCH(SW_NLEVELS, 10);  // never beyond the level table
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
    EXPECT_EQ(level(), 3);
}

TEST_F(Macro, NestedRecording) {
    start("@ CREATE A\n@ CREATE B\n@ CLOSE\n@ CLOSE\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(file("A.MAC"), " @ DO B.MAC\n @ CLOSE\n");
    EXPECT_EQ(file("B.MAC"), " @ CLOSE\n");
    EXPECT_EQ(level(), 0);
}

TEST_F(Macro, CreateOfAnExistingFileAnsweredBlankOpensNothing) {
    dir.write("E.MAC", "old contents\n");
    start("@ CREATE E\n\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(file("E.MAC"), "old contents\n");
    EXPECT_EQ(count_lines(" Warning, macro file E.MAC exists"), 1);
    EXPECT_EQ(count_lines(" OK to overwrite? (N) : "), 1);
    EXPECT_EQ(count_lines(" Macro file E.MAC has NOT been opened"), 1);
}

TEST_F(Macro, CreateOverwritesAfterYes) {
    dir.write("E.MAC", "old contents\nmore old contents\n");
    start("@ CREATE E\ny\nY\n@ CLOSE\nN\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    yesno("Done ?", 0, st);
    EXPECT_EQ(file("E.MAC"), " " + field("Y", 21) + " ' Q ? (N)\n @ CLOSE\n");
}

TEST_F(Macro, SwitchCommandsAreRecorded) {
    start("@ CREATE S\n@ FILE 3 ' a note\n@ CLOSE\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(file("S.MAC"), " @ FILE 3\n @ CLOSE\n");
    EXPECT_EQ(DLG_GET_SWITCH(SW_IFILE), 3);
}

TEST_F(Macro, MessageFileOnARuntimeUnit) {
    start("@ MSG_F m.txt\n@ MSG hi   there\n@ MSG it's done\n@ MSG_F CLOSE\n@ MSG on the console\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(file("M.TXT"), " hi there\n it's done\n");
    EXPECT_GE(DLG_GET_SWITCH(SW_MSG_UNIT), 100);
    EXPECT_EQ(DLG_GET_SWITCH(SW_MSG_STATE), 0);
    EXPECT_EQ(count_lines(" on the console"), 1);
}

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

TEST_F(Macro, ListAndSpawn) {
    std::string many;
    for (int k = 1; k <= 25; ++k) many += "line " + std::to_string(k) + "\n";
    dir.write("LST.MAC", many);
    start("@ LIST lst\n\n\n@ PAUSE\nY\n");
    int st = 0;
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    EXPECT_EQ(count_lines(" line 25"), 1);
    EXPECT_EQ(count_lines(" S to stop listing : "), 1);
    EXPECT_EQ(count_lines(" Press <return> to continue : "), 1);
    EXPECT_EQ(count_lines("   N O T  I M P L E M E N T E D"), 1);
    EXPECT_EQ(count_lines("   W E L C O M E   B A C K !"), 1);
}

TEST_F(Macro, BackInAFileDoesNotLoop) {
    dir.write("B.MAC", "@ BACK\n" + kLongTerm);
    start("@ DO B\n");
    int st = 0;
    EXPECT_EQ(yesno("Long-term simulation ?", 0, st), 1);
}

TEST_F(Macro, EndOfInputInBatchModeAborts) {
    start("@ BATCH ON\n");
    int st = 0;
    yesno("Q ?", 0, st);
    EXPECT_EQ(st, -1);
}

}  // namespace
