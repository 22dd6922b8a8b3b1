/*
 * Tests the message library by driving it through a scratch directory. Each test starts from a
 * reset file table and message state, opens the message unit and the print unit as new files, and
 * initialises the library before any other call. MSGPUT builds messages in a fixed-width line
 * buffer, $ fields are filled in turn, and MSGUSE writes the message and empties the buffer.
 * Misuse is reported on the print unit, so an empty print file means no misuse, and fatal misuse
 * shows up as a thrown StopRun. Both files are read back only after every unit is flushed.
 */
#include "msglib/messag.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"
#include "utility/run_stop.hpp"

namespace messag_tests {

namespace {

using namespace talvex;

constexpr int kMessageUnit = 30;
constexpr int kPrintUnit = 6;

// Splits on line feeds. A final line feed adds no empty element, so "A\n\nB\n" gives "A", "" and
// "B", and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return out;
}

// A message unit and the print unit connected to files of a scratch
// directory; the library initialised with NSTARS 5 and MSTARU 2, as the
// system uses it.
class Messag : public ::testing::Test {
protected:
    // Both resets come before opening so nothing is left over from an earlier test. The units are
    // opened before MESSAG because a message unit that is not open at the first message never
    // receives output, as MessageUnitNotOpenAtTheFirstMessageGetsNothing shows.
    void SetUp() override {
        fio::reset();
        reset_message_state();
        open(kMessageUnit, "messages.txt");
        open(kPrintUnit, "print.txt");
        // These are passed as variables because MESSAG may write corrected values back into them,
        // as InitialisationCorrectsTheCallersLevels checks.
        int nstars = 5, mstaru = 2;
        MESSAG(kMessageUnit, nstars, mstaru);
    }
    // Resetting again keeps open units and message state from reaching the next test.
    void TearDown() override {
        fio::reset();
        reset_message_state();
    }
    void open(int unit, const std::string& name) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        // An ASSERT in a helper only returns from the helper, but the failure is still recorded
        // against the test.
        ASSERT_EQ(fio::open(unit, (dir_ / name).string(), o), 0);
    }
    std::vector<std::string> messages() {
        // Records may still be buffered inside fio, so every unit is flushed before the file is
        // read.
        fio::flush_all();
        return lines_of(dir_.read("messages.txt"));
    }
    std::vector<std::string> print() {
        fio::flush_all();
        return lines_of(dir_.read("print.txt"));
    }
    // Text of buffer line i (1-based) without trailing blanks.
    static std::string buffer_line(int i) {
        // The buffer keeps fixed-width lines of MSG_LINE_LENGTH characters back to back, so line i
        // starts at (i - 1) * MSG_LINE_LENGTH.
        const auto& b = message_state().buffer;
        std::string l(b.data() + (i - 1) * MSG_LINE_LENGTH, MSG_LINE_LENGTH);
        // For an all-blank line, find_last_not_of returns npos. npos + 1 wraps to 0, so the result
        // is empty.
        return l.substr(0, l.find_last_not_of(' ') + 1);
    }
    e2e::ScratchDir dir_;
};

// With MSTARU 2, a level-2 message gets "**" before its first line and blanks before the rest,
// while level 0 gets blanks only. The 7-wide field shows 12 as "     12" and the 5-wide one shows
// 300 as "  300". Writing resets the line count to 0 and the field position to 1.
TEST_F(Messag, FilledRecordLibraryLineAtLevelZeroAndTwoLinesAtLevelTwo) {
    MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
    MSG_FIELD_INT(12);
    MSG_FIELD_INT(300);
    MSGUSE(0);
    MSGPUT("FIRST LINE");
    MSGPUT("SECOND LINE");
    MSGUSE(2);
    const std::vector<std::string> expected = {
        "      *****      NMD=      12, MAX=   300     *****",
        "   ** FIRST LINE",
        "      SECOND LINE",
    };
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(message_state().line_count, 0);
    EXPECT_EQ(message_state().field_position, 1);
}

TEST_F(Messag, LongTextsAreSplitWithContinuationMarks) {
    // An 80-character text fits one buffer line. At 81 characters the text breaks after 78: the
    // first part ends in " &" and the rest starts with "& ". A middle part carries both marks and
    // so holds 76 characters, which gives 78 + 76 + 46 for the 200-character text.
    const std::string t80(80, 'a');
    const std::string t81 = std::string(78, 'b') + "xyz";
    std::string t200;
    for (int i = 0; i < 200; ++i) t200 += static_cast<char>('A' + i % 26);
    MSGPUT(t80);
    EXPECT_EQ(message_state().line_count, 1);
    EXPECT_EQ(buffer_line(1), t80);
    MSGPUT(t81);
    EXPECT_EQ(message_state().line_count, 3);
    EXPECT_EQ(buffer_line(2), std::string(78, 'b') + " &");
    EXPECT_EQ(buffer_line(3), "& xyz");
    MSGPUT(t200);  // 78 + 76 + 46
    EXPECT_EQ(message_state().line_count, 6);
    EXPECT_EQ(buffer_line(4), t200.substr(0, 78) + " &");
    EXPECT_EQ(buffer_line(5), "& " + t200.substr(78, 76) + " &");
    EXPECT_EQ(buffer_line(6), "& " + t200.substr(154));
}

TEST_F(Messag, TextAndIntegerFieldsFillOrOverflowWithStars) {
    struct Case {
        std::string line;
        std::string text;  // empty: fill the integer
        int value;
        std::string expected;
    };
    // A text longer than its field fills the field with stars, and so does an integer with more
    // digits than the width. Shorter texts are left-aligned with blanks and integers
    // right-aligned, and the minus sign takes a column of the width.
    const std::vector<Case> cases = {
        {"[$$$]", "ABCD", 0, "[***]"},
        {"[$$$]", "AB", 0, "[AB ]"},
        {"[$$$]", "", 12345, "[***]"},
        {"[$$$$$$]", "", 12345, "[ 12345]"},
        {"[$$$$]", "", -42, "[ -42]"},
        {"[$$.$$] end", "", 7, "[    7] end"},  // a real field counts as one field of its width
    };
    for (const Case& c : cases) {
        MSG_CLEAR();
        MSGPUT(c.line);
        if (c.text.empty())
            MSG_FIELD_INT(c.value);
        else
            MSG_FIELD_TEXT(c.text);
        EXPECT_EQ(buffer_line(1), c.expected) << c.line;
    }
    EXPECT_TRUE(print().empty());  // no misuse
}

TEST_F(Messag, MissingFieldIsReportedAndTheValueAppended) {
    // With no $ field left, each value is appended after a blank and a six-line report goes to the
    // print unit. The second report already shows "XYZ" appended, and the run continues.
    MSGPUT("NO FIELDS HERE");
    MSG_FIELD_TEXT("XYZ");
    MSG_FIELD_INT(17);
    EXPECT_EQ(buffer_line(1), "NO FIELDS HERE XYZ 17");
    const std::vector<std::string> report = print();
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(report[0], "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    EXPECT_EQ(report[1], "      SUBROUTINE: FINDLC");
    EXPECT_EQ(report[2], "      $$ FIELD NOT FOUND, J=     1921");
    EXPECT_EQ(report[3], "      CONTENTS OF MESSAGE BUFFER:");
    EXPECT_EQ(report[4], "      NO FIELDS HERE");
    EXPECT_EQ(report[5], " ");
    // The second report follows; neither stops the run.
    EXPECT_EQ(report.size(), 12u);
    EXPECT_EQ(report[10], "      NO FIELDS HERE XYZ");
}

TEST_F(Messag, RealFieldEndingWithMarkerStopsTheRun) {
    // Here the field "$$.$$" is followed by ".". This misuse prints the report followed by a
    // windup and walkback listing, throws StopRun with code 1 and leaves abort_next set.
    MSGPUT("VALUE $$.$$. END");
    try {
        MSG_FIELD_INT(1);
        FAIL() << "the run should have stopped";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
    }
    const std::vector<std::string> report = print();
    ASSERT_GE(report.size(), 8u);
    EXPECT_EQ(report[0], "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    EXPECT_EQ(report[1], "      SUBROUTINE: FINDLC");
    EXPECT_EQ(report[2].substr(0, 40), "      $$ FIELD MAY NOT END WITH . E F G ");
    EXPECT_EQ(report[3], "      CONTENTS OF MESSAGE BUFFER:");
    EXPECT_EQ(report[4], "      VALUE $$.$$. END");
    EXPECT_EQ(report[5], " ");
    EXPECT_EQ(report[6], " ***** WINDUP DUMMY ROUTINE CALLED");
    EXPECT_EQ(report[9], " %PROGRAM WALKBACK BY TERNIK:WALK:");
    EXPECT_TRUE(message_state().abort_next);
}

TEST_F(Messag, EndCodesAndTheErrorBox) {
    struct Step {
        int isev;
        int end_code;
        bool box;
    };
    // Stderr is captured only around MSGUSE, so only the error box written while writing the
    // message is compared.
    auto emit = [&](int isev) {
        MSGPUT("CHECK THE LINE DATA");
        MSGPUT("SECOND LINE");
        testing::internal::CaptureStderr();
        MSGUSE(isev);
        return testing::internal::GetCapturedStderr();
    };
    // The expected codes read as a class of 0, 1 or 2, plus 100 when ISEV is 99 or more. Under the
    // thresholds left by MESSAG, level 2 gives 1 and 102 gives 101. After MSGSEV(2, 1) they give 2
    // and 102, and only 102 writes the box with the first buffer line.
    EXPECT_EQ(emit(2), "");
    EXPECT_EQ(message_state().last_end_code, 1);
    EXPECT_EQ(emit(0), "");
    EXPECT_EQ(message_state().last_end_code, 0);
    EXPECT_EQ(emit(102), "");
    EXPECT_EQ(message_state().last_end_code, 101);
    MSGSEV(2, 1);
    EXPECT_EQ(emit(102), "Error: ** CHECK THE LINE DATA\n");
    EXPECT_EQ(message_state().last_end_code, 102);
    EXPECT_EQ(emit(2), "");  // error class, but no box without ISEV >= 99
    EXPECT_EQ(message_state().last_end_code, 2);
    EXPECT_EQ(emit(-1), "");  // default level 0
    EXPECT_EQ(message_state().last_end_code, 0);
    EXPECT_TRUE(print().empty());
    // Every message reached the message unit: 6 messages of two lines.
    EXPECT_EQ(messages().size(), 12u);
}

TEST_F(Messag, IgnoredThresholdsAndIllegalSeverityAreTolerated) {
    MSGSEV(1, 1);  // IWAR must be < IERR: ignored
    MSGPUT("X");
    MSGUSE(-5);  // illegal: reported, default level used
    EXPECT_EQ(message_state().last_end_code, 0);
    // The first report, written while the buffer is empty, takes five lines, so the second
    // report's text falls at entry 7. The message is still written at the default level 0 with a
    // blank prefix.
    const std::vector<std::string> report = print();
    ASSERT_GE(report.size(), 10u);
    EXPECT_EQ(report[2], "      CALL IGNORED: IWAR MUST BE < IERR. IERR:        1");
    EXPECT_EQ(report[7], "      ILLEGAL VALUE OF ISEV=       -5");
    EXPECT_EQ(messages(), std::vector<std::string>{"      X"});
}

TEST_F(Messag, SwitchedOffLevelDropsTheMessage) {
    // Switching level 1 off drops level-1 messages, which still empty the buffer, while level 2 is
    // written. "ON" restores level 1. An "ON" for a level whose counter is already 0 is reported
    // but tolerated, while an unknown keyword stops the run.
    MSGLVL("OFF", 1);
    MSGPUT("DROPPED");
    MSGUSE(1);
    EXPECT_EQ(message_state().line_count, 0);
    MSGPUT("KEPT AT LEVEL 2");
    MSGUSE(2);
    MSGLVL("ON", 1);
    MSGPUT("BACK ON");
    MSGUSE(0);
    const std::vector<std::string> expected = {"   ** KEPT AT LEVEL 2", "      BACK ON"};
    EXPECT_EQ(messages(), expected);
    EXPECT_TRUE(print().empty());
    MSGLVL("ON", 0);  // counter already 0: tolerated report
    EXPECT_EQ(print().at(2), "      ILLEGAL \"ON: CALL. LEVEL=        0");
    EXPECT_THROW(MSGLVL("SOMETIMES", 0), StopRun);
}

TEST_F(Messag, TwentyFifthLineClearsTheBuffer) {
    for (int i = 1; i <= 24; ++i) MSGPUT("LINE " + std::to_string(i));
    EXPECT_TRUE(print().empty());
    MSGPUT("LINE 25");
    EXPECT_EQ(message_state().line_count, 1);
    EXPECT_EQ(buffer_line(1), "LINE 25");
    const std::vector<std::string> report = print();
    ASSERT_GE(report.size(), 4u);
    EXPECT_EQ(report[1], "      SUBROUTINE: MSGPUT");
    EXPECT_EQ(report[2], "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24");
    EXPECT_EQ(report[4], "      LINE 1");
    EXPECT_EQ(report.size(), 3u + 1u + 24u + 1u);
}

TEST_F(Messag, UseBeforeInitialisationStopsTheRun) {
    // Resetting the state after SetUp leaves the library uninitialised, so the first MSGPUT
    // reports and stops the run.
    reset_message_state();
    EXPECT_THROW(MSGPUT("TOO EARLY"), StopRun);
    EXPECT_EQ(print().at(2), "      MESSAG HAS NOT BEEN INITIALISED        1");
}

TEST_F(Messag, AppendBreaksAtTheLastBlankThatFits) {
    // Usable width 78 - NSTARS = 73 characters.
    MSGPUT(std::string(60, 'a'));
    MSG_APPEND(1, "bbbb cccc dddd eeee");  // starts in column 62; "bbbb cccc " fits, the rest goes on
    // After 60 characters and a separating blank, 12 columns remain. "bbbb cccc dddd" needs 14, so
    // the break falls at the blank after "cccc".
    EXPECT_EQ(message_state().line_count, 2);
    EXPECT_EQ(buffer_line(1), std::string(60, 'a') + " bbbb cccc");
    EXPECT_EQ(buffer_line(2), "dddd eeee");
    MSG_APPEND(3, std::string(70, 'z'));  // no blank to break at: a line of its own
    EXPECT_EQ(message_state().line_count, 3);
    EXPECT_EQ(buffer_line(3), std::string(70, 'z'));
}

TEST_F(Messag, MessageUnitNotOpenAtTheFirstMessageGetsNothing) {
    // Unit 31 is not open at MESSAG or at the first message, and opening it later still brings no
    // output to it. It is closed before the file is read.
    reset_message_state();
    int nstars = 5, mstaru = 2;
    MESSAG(31, nstars, mstaru);
    MSGPUT("LOST");
    MSGUSE(0);
    open(31, "late.txt");
    MSGPUT("ALSO LOST");
    MSGUSE(0);
    fio::close(31);
    EXPECT_EQ(dir_.read("late.txt"), "");
}

TEST_F(Messag, LineFeedsSplitRecordsOnTheMessageUnit) {
    // Each line feed ends a record, and empty or all-blank records are written as a single blank.
    MSG_TO_LOG("one\n\ntwo\n");
    MSG_TO_LOG("\nthree");
    MSG_TO_LOG("   ");
    const std::vector<std::string> expected = {"one", " ", "two", " ", "three", " "};
    EXPECT_EQ(messages(), expected);
}

TEST_F(Messag, InitialisationCorrectsTheCallersLevels) {
    // MSTARU above 10 is lowered to 10, and NSTARS 3 is then raised to 10 as incompatible. Each
    // correction writes a five-line report, and both values are written back to the caller.
    // MSGDSU(11) is likewise held to 10, and ISEV 99 then uses that default level.
    reset_message_state();
    int nstars = 3, mstaru = 12;
    MESSAG(kMessageUnit, nstars, mstaru);
    EXPECT_EQ(mstaru, 10);
    EXPECT_EQ(nstars, 10);
    const std::vector<std::string> report = print();
    ASSERT_EQ(report.size(), 10u);
    EXPECT_EQ(report[2], "      MSTARU TOO LARGE. MAX VALUE USED:       10");
    EXPECT_EQ(report[7], "      NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10");
    MSGDSU(11);
    EXPECT_EQ(message_state().lstaru, 10);
    MSGPUT("DEFAULT LEVEL");
    MSGUSE(99);
    EXPECT_EQ(message_state().last_end_code, 102);  // level 10 >= IERR 4, box requested
}

}  // namespace

}  // namespace messag_tests
