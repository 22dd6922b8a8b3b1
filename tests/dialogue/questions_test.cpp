// The question routines at the console (line mode): what they show, accept,
// refuse and return.
#include <algorithm>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"

namespace questions_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

// Menu items for the layout and default tests. Only SYSTEM begins with "sys", so a word answer
// picks item 1.
const std::vector<std::string> kMainItems{"SYSTEM", "ENVIRONMENT", "STATICS"};

// A line-mode harness with small wrappers that call the question routines with the harness's units
// and return the value each routine leaves.
class Questions : public LineMode {
protected:
    // The choice starts at deflt and is returned as MENU leaves it. After an aborting refusal it
    // is still the default (see MenuRefusalInBatchModeAborts).
    int menu(const std::vector<std::string>& items, int kind, int deflt, int& status) {
        int choice = deflt;
        status = 0;
        MENU(ifile, iresu, ru, "MAIN MENU", static_cast<int>(items.size()), items, kind, choice,
             status);
        return choice;
    }
    // deflt goes in by value, so a clamped default never reaches the caller. status is not reset
    // here, so each caller sets it first.
    int yesno(const std::string& q, int deflt, int& status) {
        int answer = -1;
        YESNO(ifile, iresu, ru, q, deflt, answer, status);
        return answer;
    }
    // Counts transcript lines equal to line exactly, so the expected text must include the leading
    // blank and any echoed answer.
    int count_lines(const std::string& line) {
        const auto v = lis_lines();
        return static_cast<int>(std::count(v.begin(), v.end(), line));
    }
};

// "X" is neither a yes nor a no, so the question is asked again. The default of 5 comes back
// clamped to 1 in the caller's variable. Runs of blanks in the question text show as one blank in
// the prompt.
TEST_F(Questions, YesNoDefaultIsClampedAndOtherAnswersAskAgain) {
    start("X\ny\n");
    int deflt = 5, answer = -1, status = -9;
    YESNO(ifile, iresu, ru, "Long-term   simulation ?", deflt, answer, status);
    EXPECT_EQ(deflt, 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lis_lines(), (std::vector<std::string>{" ", " Long-term simulation ? (Y) : X", " ",
                                                     " Long-term simulation ? (Y) : y"}));
}

TEST_F(Questions, YesNoAnswers) {
    struct Case {
        std::string answer;
        int deflt;
        int expected;
    };
    // An empty answer and "/" both take the default. "YES" and "N"/"n" are read in either case. A
    // default of -3 gives no and 7 gives yes.
    const Case cases[] = {{"N", 1, 0}, {"n", 1, 0}, {"YES", 0, 1}, {"", 1, 1}, {"", 0, 0}, {"/", 1, 1}, {"", -3, 0}, {"", 7, 1}};
    std::string script;
    for (const auto& c : cases) script += c.answer + "\n";
    start(script);
    for (const auto& c : cases) {
        int st = -9;
        int d = c.deflt;
        const int a = yesno("Q ?", d, st);
        EXPECT_EQ(a, c.expected) << "'" << c.answer << "'";
        EXPECT_EQ(st, 0);
    }
}

TEST_F(Questions, MenuLayoutAndWordAnswer) {
    start("sys\n");
    int st = 0;
    // With MENU_WITH_TERMINATE, item 99 "Terminate" is added to the list. The default 2 is shown
    // in the prompt as "(  2 )".
    EXPECT_EQ(menu(kMainItems, MENU_WITH_TERMINATE, 2, st), 1);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(lis_lines(), (std::vector<std::string>{
                               " ", " I->  MAIN MENU", " I", " I      1 : SYSTEM",
                               " I      2 : ENVIRONMENT", " I      3 : STATICS",
                               " I     99 : Terminate", " I", " I->  Select option (  2 ) : sys"}));
}

TEST_F(Questions, MenuRefusalsAndRepeats) {
    const std::vector<std::string> items{"SYSTEM READ", "SYSTEM MODIFY", "STATICS"};
    // The three answers "SYS", "0" and 3000000000 are refused, each with one "NOT ACCEPTED" line.
    // "SYS" fits both SYSTEM items, so it is also reported as not unique. The empty answer has no
    // default (-1) and only repeats the prompt. Then 99 ends the menu.
    start("SYS\n0\n3000000000\n\n99\n");
    int st = 0;
    EXPECT_EQ(menu(items, MENU_WITH_TERMINATE, -1, st), 99);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count_lines(" ** Input to routine MENU is NOT unique **"), 1);
    EXPECT_EQ(count_lines(" ****  ERROR  ***  INPUT NOT ACCEPTED."), 3);
    EXPECT_EQ(count_lines(" 0"), 1);
    EXPECT_EQ(count_lines(" 3000000000"), 1);
    EXPECT_EQ(count_lines(" I->  Select option : "), 1) << "the empty answer repeats the prompt";
    EXPECT_EQ(count_lines(" I->  Select option : 99"), 1);
}

TEST_F(Questions, MenuWordsNeedOneAlternativeAndReturnIsZero) {
    // "sys mod" has two words, and they pick the one item whose words they begin, SYSTEM MODIFY,
    // which is 2. With MENU_WITH_RETURN, the answer 0 is accepted and returned.
    start("sys mod\n0\n");
    const std::vector<std::string> items{"SYSTEM READ", "SYSTEM MODIFY"};
    int st = 0;
    EXPECT_EQ(menu(items, MENU_WITH_TERMINATE, -1, st), 2);
    EXPECT_EQ(menu(items, MENU_WITH_RETURN, -1, st), 0);
    EXPECT_EQ(st, 0);
}

// In the first call the empty answer takes the default 3. In the second, "xyz" is refused and the
// repeated prompt drops the default, so the empty answer only asks again until "2" is given.
TEST_F(Questions, MenuDefaultTakenByAnEmptyAnswerAndDroppedAfterARefusal) {
    start("\nxyz\n\n2\n");
    int st = 0;
    EXPECT_EQ(menu(kMainItems, 0, 3, st), 3);
    EXPECT_EQ(menu(kMainItems, 0, 3, st), 2);
    EXPECT_EQ(count_lines(" I->  Select option (  3 ) : xyz"), 1);
    EXPECT_EQ(count_lines(" I->  Select option : "), 1);
}

// With "@ BATCH ON", a refused answer ends the question with status -1 instead of asking again.
TEST_F(Questions, MenuRefusalInBatchModeAborts) {
    start("@ BATCH ON\nXYZ\n");
    int st = 0;
    const int choice = menu(kMainItems, MENU_WITH_TERMINATE, 1, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(choice, 1) << "the choice is left as it was";
}

// With the batch switch at 2, a refusal throws StopRun with code 1 instead of returning.
TEST_F(Questions, MenuRefusalWithBatchTwoStopsTheRun) {
    start("XYZ\n");
    DLG_SET_SWITCH(SW_IBATCH, 2);
    int st = 0;
    try {
        menu(kMainItems, MENU_WITH_TERMINATE, 1, st);
        FAIL() << "no stop";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
    }
}

// Three parameters, by default two reals and one integer ("RRI"). ranges holds a min/max pair for
// each parameter. rv, iv and tv hold the present values that a "/" keeps.
class Parameters : public Questions {
protected:
    std::vector<std::string> names{"X coordinate", "Y coordinate", "Heading"};
    std::vector<float> ranges{-100, 100, -100, 100, 0, 360};
    std::vector<float> rv{10.5f, 20.25f, 0.0f};
    std::vector<int> iv{0, 0, 45};
    std::vector<std::string> tv{"", "", ""};
    // status starts at -9, so any other value shows that READ_PARAMETERS set it.
    int read(const std::string& types = "RRI") {
        int st = -9;
        READ_PARAMETERS(ifile, iresu, ru, "Vessel position", 3, types, names, ranges, rv, iv, tv,
                        st);
        return st;
    }
};

// The slash keeps Y at 20.25. The one-line answer is echoed after the padded title.
TEST_F(Parameters, ListAnswerKeepsSlashValues) {
    start("1 / 3\n");
    EXPECT_EQ(read(), 0);
    EXPECT_FLOAT_EQ(rv[0], 1.0f);
    EXPECT_FLOAT_EQ(rv[1], 20.25f);
    EXPECT_EQ(iv[2], 3);
    EXPECT_EQ(lis_lines(), (std::vector<std::string>{" Vessel position                      : 1 / 3"}));
}

// Commas and blanks both separate words. When every word is a slash, nothing changes and the
// status is 10.
TEST_F(Parameters, AllSlashesReturnTen) {
    start("/,/ /\n");
    EXPECT_EQ(read(), 10);
    EXPECT_FLOAT_EQ(rv[0], 10.5f);
    EXPECT_EQ(iv[2], 45);
}

// An empty word between commas makes the routine ask for each parameter in turn, showing its
// present value, with no count warning. The 1 and 3 of the first line are not kept: X gets 4, Y
// keeps 20.25 through "/", and Heading gets 6.
TEST_F(Parameters, EmptyWordAsksOneByOne) {
    start("1,,3\n4\n/\n6\n");
    EXPECT_EQ(read(), 0);
    EXPECT_FLOAT_EQ(rv[0], 4.0f);
    EXPECT_FLOAT_EQ(rv[1], 20.25f);
    EXPECT_EQ(iv[2], 6);
    EXPECT_EQ(count_lines(" ** WARNING **   3 input parameters are required"), 0);
    EXPECT_EQ(count_lines(" X coordinate                         (      10.5000     ) : 4"), 1);
    EXPECT_EQ(count_lines(" Heading                              (               45 ) : 6"), 1);
}

// Two words for three parameters give one warning, then the routine asks for each parameter in
// turn.
TEST_F(Parameters, WrongCountWarnsThenAsksOneByOne) {
    start("1 2\n7\n8\n9\n");
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(count_lines(" ** WARNING **   3 input parameters are required"), 1);
    EXPECT_FLOAT_EQ(rv[0], 7.0f);
    EXPECT_FLOAT_EQ(rv[1], 8.0f);
    EXPECT_EQ(iv[2], 9);
}

// The range 0..360 is taken from ranges[4..5]. 400 is refused with a warning and the valid range,
// showing the present value 0, and 359 is then accepted. After "@ RANGE OFF", the second call
// stores 400 unchecked.
TEST_F(Parameters, RangeCheckAndRangeOff) {
    start("400\n359\n@ RANGE OFF\n400\n");
    names = {"Heading"};
    int st = -9;
    READ_PARAMETERS(ifile, iresu, ru, "Heading", 1, "I", names, {ranges.data() + 4, 2}, rv,
                    iv, tv, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(iv[0], 359);
    EXPECT_EQ(count_lines(" ** WARNING **"), 1);
    EXPECT_EQ(count_lines(" Heading                              (                0 ) : 400"), 1);
    EXPECT_EQ(count_lines(" Valid range of parameter  1 is (    0.00000     ,    360.000     )"), 1);
    READ_PARAMETERS(ifile, iresu, ru, "Heading", 1, "I", names, {ranges.data() + 4, 2}, rv,
                    iv, tv, st);
    EXPECT_EQ(iv[0], 400);
}

// 3000000000 does not fit an int, so it is reported as "Not a number" just like the letter I.
TEST_F(Parameters, IntegerBeyondRangeIsNotANumber) {
    start("3000000000\nI\n12\n");
    int st = -9;
    READ_PARAMETERS(ifile, iresu, ru, "Count", 1, "I", names, {ranges.data(), 2}, rv, iv, tv,
                    st);
    EXPECT_EQ(iv[0], 12);
    // At the console alone: refused plainly and asked again, twice.
    EXPECT_EQ(count_lines(" Not a number: 3000000000"), 1);
    EXPECT_EQ(count_lines(" Not a number: I"), 1);
    EXPECT_EQ(count_lines(" *** Wrong input                   ***"), 0);
}

// The three text words are read from one line with status 0. The third is cut to its first 16
// characters. A parameter name longer than 36 characters is still accepted.
TEST_F(Parameters, TextParametersAndLongNames) {
    start("ALPHA,,LONGERTHANSIXTEENCHARS\n");
    names = {"A", "B", "A name that is longer than thirty-six characters"};
    EXPECT_EQ(read("CCC"), 0);
    EXPECT_EQ(tv[0], "ALPHA");
    EXPECT_EQ(tv[1], "");
    EXPECT_EQ(tv[2], "LONGERTHANSIXTEE");
}

// In batch mode the wrong count aborts with -1, and no value has been stored.
TEST_F(Parameters, AbortInBatchModeStoresNothing) {
    start("@ BATCH ON\n1 2\n5\n");
    EXPECT_EQ(read(), -1);
    EXPECT_FLOAT_EQ(rv[0], 10.5f);
    EXPECT_FLOAT_EQ(rv[1], 20.25f);
}

// Each old line is shown padded to the width of 10 under a ruler of that width. "/" keeps the old
// line. The answer ">x" is stored as " x" padded to 10.
TEST_F(Questions, TextLines) {
    start("First line\n/\n>x\n");
    std::vector<std::string> lines{"old one", "old two", "old three"};
    int st = -9;
    READ_TEXT_LINES(ifile, iresu, ru, "Give text to identify the run.", 3, 10, lines, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(lines[0], "First line");
    EXPECT_EQ(lines[1], "old two");
    EXPECT_EQ(lines[2], " x        ");
    const std::vector<std::string> expected{" ",
                                            " Give text to identify the run.",
                                            "         ----------",
                                            " Old 1  (old one   )",
                                            " New 1 : First line",
                                            " Old 2  (old two   )",
                                            " New 2 : /",
                                            " Old 3  (old three )",
                                            " New 3 : >x"};
    EXPECT_EQ(lis_lines(), expected);
}

// The first PRESS_RETURN takes the empty line. After "@ WAIT OFF", the second PRESS_RETURN and
// GRTC show no prompt, so exactly one pause line appears.
TEST_F(Questions, PausesAreSkippedInBatchModeOrWithWaitOff) {
    start("\n@ WAIT OFF\nY\n");
    int st = 0;
    PRESS_RETURN(ifile, iresu, ru, 1, st);
    EXPECT_EQ(yesno("Q ?", 0, st), 1);
    PRESS_RETURN(ifile, iresu, ru, 1, st);
    GRTC(5, 6, 1);
    EXPECT_EQ(count_lines(" Press <return> to continue : "), 1);
}

// An answer given at a GRTC pause is echoed and reported as ignored.
TEST_F(Questions, GrtcShowsIgnoredInput) {
    start("something\n");
    GRTC(5, 6, 1);
    EXPECT_EQ(lis_lines(), (std::vector<std::string>{" Press <return> to continue     : something",
                                                     "     The following input ignored:",
                                                     " something"}));
}

// Each line is written with a leading blank and its trailing blanks cut. An empty line comes out
// as a single blank.
TEST_F(Questions, TextBlock) {
    start("");
    PRINT_TEXT_BLOCK(1, 2, 2, std::vector<std::string>{"Heading   ", ""});
    EXPECT_EQ(lis(), " \n Heading\n \n \n \n");
}

// Reaching the end of input in batch mode gives status -1.
TEST_F(Questions, EndOfInputInBatchModeAborts) {
    start("@ BATCH ON\n");
    int st = 0;
    yesno("Q ?", 0, st);
    EXPECT_EQ(st, -1);
}

TEST_F(Questions, IdentificationMatching) {
    start("");
    struct Case {
        int nwck;
        std::string recorded;
        std::string question;
        int match;
    };
    // Words are compared case-insensitively, and a recorded word may be the start of a question
    // word. Numbers are compared by value, so .5 equals 0.5. "*" matches any word. Only the first
    // nwck words are checked, and 0 checks none. A question with fewer words than are checked
    // fails.
    const Case cases[] = {
        {5, "LONG-TER SIMULATI", "Long-term simulation ? (N)", 1},
        {5, "LONG-TER SIMULATE", "Long-term simulation ? (N)", 0},
        {0, "anything at all", "Long-term simulation ? (N)", 1},
        {5, "Wave .5 height", "Wave 0.5 height m", 1},
        {5, "Wave 0.5 height", "Wave .5 height m", 1},
        {5, "Shift -.5 m", "Shift -0.5 m", 1},
        {5, "A B C D E F", "A B C D E X", 1},  // compared on 5 words only
        {5, "A B C", "A B", 0},                // fewer question words
        {2, "A B C", "A B", 1},
        {5, "* B", "Anything B", 1},
    };
    for (const auto& c : cases) {
        int nwck = c.nwck;
        DLG_SET_SWITCH(SW_NWCK, nwck);
        int m = -1;
        MATCH_IDENT(1, c.recorded, static_cast<int>(c.recorded.size()), c.question,
                    static_cast<int>(c.question.size()), m);
        EXPECT_EQ(m, c.match) << c.recorded << " / " << c.question;
    }
    int first = -1, second = -1;
    // Reports the positions of the first two quotes within the given length, counted from 1. A
    // length of 0 gives 0 for both.
    FIND_CHAR_PAIR("a'b'c'", 6, '\'', first, second);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 4);
    FIND_CHAR_PAIR("a'b'c'", 0, '\'', first, second);
    EXPECT_EQ(first + second, 0);
}

}  // namespace

}  // namespace questions_tests
