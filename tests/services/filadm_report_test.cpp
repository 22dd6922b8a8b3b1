// The report and print files: opening through the name and append
// questions, positioning for appending, the heading block and its line
// counter, the date text, and the data-record reader.
#include <array>
#include <string>
#include <vector>

#include "services/filadm.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "support/dialogue_harness.hpp"
#include "platform/winsys/winsys.hpp"

namespace filadm_report_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

// The unit number for the report file in every test here. The same number sits fourth in the unit
// vectors handed to PAGE_LINES below, and the heading block lands in the file opened on this unit.
constexpr int kReport = 20;

std::string numbered_lines(int first, int last) {
    std::string s;
    for (int i = first; i <= last; ++i) s += "line " + std::to_string(i) + "\n";
    return s;
}

// The heading block, its line counter and the unit layout are shared state, so they are reset
// before each test and the heading again after it. TearDown also drops any replaced clock queries,
// so a fixed time set by one test does not reach the next.
class ReportFile : public LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_run_heading();
        reset_io_units();
    }
    void TearDown() override {
        reset_run_heading();
        winsys::reset_queries();
        LineMode::TearDown();
    }
    // Opens a file of the given kind on the report unit through both
    // questions (the script answers them).
    int open(int kind, std::string name = "") {
        // FILADM fills iftyp, nrec and status through its reference arguments, and only status is
        // handed back, 0 meaning opened. With an empty name, the name comes from the scripted
        // answer.
        int iftyp = 0, nrec = 0, status = 0;
        FILADM(FILADM_OPEN, kind, kReport, 1, name, iftyp, nrec, 6, status);
        return status;
    }
    // The unit is closed before reading, so everything written to it is on disk when the file is
    // read back.
    std::string close_and_read(const std::string& name) {
        fio::close(kReport);
        return dir.read(name);
    }
};

TEST_F(ReportFile, AppendQuestionDecidesWhetherTheFileIsExtended) {
    struct Case {
        std::string answer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Y", "one\ntwo\nthree\nNEW\n"},
        {"N", "NEW\n"},
        {"", "NEW\n"},
    };
    // Each case rewrites the same three-line report, then scripts the name and the append answer.
    // Only Y keeps the old lines, while N and an empty answer both start the file afresh.
    for (const Case& c : cases) {
        dir.write("REPORT.DAT", "one\ntwo\nthree\n");
        start("REPORT.DAT\n" + c.answer + "\n");
        ASSERT_EQ(open(FILE_REPORT), 0);
        ASSERT_EQ(fio::write_line(kReport, "NEW"), 0);
        EXPECT_EQ(close_and_read("REPORT.DAT"), c.expected) << "answer '" << c.answer << "'";
        // Overwritten, not extended: the earlier report is kept as a copy.
        if (c.answer == "Y") {
            EXPECT_FALSE(dir.exists("REPORT.DAT.bak"));
        } else {
            EXPECT_EQ(dir.read("REPORT.DAT.bak"), "one\ntwo\nthree\n") << "answer '" << c.answer << "'";
        }
        // The backup is removed after each case, so the next case's check of REPORT.DAT.bak sees
        // only what its own open made.
        std::filesystem::remove(dir / "REPORT.DAT.bak");
    }
}

TEST_F(ReportFile, TextFileOpenedNewKeepsItsPredecessor) {
    dir.write("OUT.DAT", "old contents\n");
    dir.write("OUT.DAT.bak", "older contents\n");
    start("");
    int st = -1;
    // The blanks around the name are dropped, since OUT.DAT itself is the file replaced. NEW over
    // an existing file moves it to OUT.DAT.bak, replacing the earlier backup.
    OPEN_TEXT_FILE(kReport, "  OUT.DAT  ", "NEW", st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(fio::write_line(kReport, "new contents"), 0);
    EXPECT_EQ(close_and_read("OUT.DAT"), "new contents\n");
    EXPECT_EQ(dir.read("OUT.DAT.bak"), "old contents\n");
    // OLD on a missing file fails and leaves the unit unconnected.
    OPEN_TEXT_FILE(kReport, "MISSING.DAT", "OLD", st);
    // Failure of an OLD open is reported by a positive status from this call.
    EXPECT_GT(st, 0);
    EXPECT_FALSE(fio::inquire_unit(kReport).connected);
}

TEST_F(ReportFile, AppendingExtendsALongReportAtItsTrueEnd) {
    // A report of 10005 lines checks that positioning for appending reaches the real last line of
    // a long file and not some earlier point.
    const std::string old = numbered_lines(1, 10005);
    dir.write("REPORT.DAT", old);
    start("REPORT.DAT\nY\n");
    ASSERT_EQ(open(FILE_REPORT), 0);
    ASSERT_EQ(fio::write_line(kReport, "line 10006"), 0);
    EXPECT_EQ(close_and_read("REPORT.DAT"), numbered_lines(1, 10006));
}

TEST_F(ReportFile, AppendingToAReportWithoutFinalLineEnd) {
    // The last line has no line end, yet the appended record must still go on a line of its own,
    // giving "one\ntwo\nthree\n".
    dir.write("REPORT.DAT", "one\ntwo");
    start("REPORT.DAT\nY\n");
    ASSERT_EQ(open(FILE_REPORT), 0);
    ASSERT_EQ(fio::write_line(kReport, "three"), 0);
    EXPECT_EQ(close_and_read("REPORT.DAT"), "one\ntwo\nthree\n");
}

TEST_F(ReportFile, AppendingToANewFileStartsIt) {
    // Answering Y for a file that does not exist yet opens it new, with nothing to position over.
    start("FRESH.DAT\nY\n");
    ASSERT_EQ(open(FILE_REPORT), 0);
    ASSERT_EQ(fio::write_line(kReport, "first"), 0);
    EXPECT_EQ(close_and_read("FRESH.DAT"), "first\n");
}

TEST_F(ReportFile, PrintFileIsExtendedFromItsEndMark) {
    struct Case {
        std::string contents;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"A\nB\nC\nD\nEND\nF\nG\n", "A\nB\nC\nD\nX\n"},
        {"A\n  end of run\nC\n", "A\nX\n"},          // first word begins with END, any case
        {"A\n' END\nENDING\nC\n", "A\n' END\nX\n"},  // comments are skipped
        {"A\nTHE END\nC\n", "A\nTHE END\nC\nX\n"},   // only the first word counts
        {"A\nB\n", "A\nB\nX\n"},                     // no mark: at the end
    };
    // Every case is run with SW_NWCK at 5 and at 0, and the expected text is the same for both.
    for (int nwck : {5, 0}) {
        // The new record replaces the end mark and all after it. In the first case END is the
        // fifth record, so X is written there and F and G are gone. ENDING in the third case also
        // counts, since its first word begins with END.
        for (const Case& c : cases) {
            dir.write("PRINT.DAT", c.contents);
            start("PRINT.DAT\nY\n");
            DLG_SET_SWITCH(SW_NWCK, nwck);
            ASSERT_EQ(open(FILE_EXTERNAL_PRINT), 0);
            ASSERT_EQ(fio::write_line(kReport, "X"), 0);
            EXPECT_EQ(close_and_read("PRINT.DAT"), c.expected) << c.contents << " NWCK " << nwck;
        }
    }
}

TEST_F(ReportFile, TwoRunsWriteTheirHeadingBlocksOneAfterTheOther) {
    // Each run passes REPORT.DAT as the name, which the empty scripted answer accepts, and then
    // answers the append question. PAGE_LINES with 0 then writes the heading block and returns a
    // count of 0 before the run writes its own line.
    auto run = [&](const std::string& script, const std::string& heading, const std::string& line) {
        start(script);
        RunHeading& h = run_heading();
        h.heading = heading;
        h.run_line1 = "Mooring of the test barge";
        h.run_line2 = "Case 12";
        ASSERT_EQ(open(FILE_REPORT, "REPORT.DAT"), 0);
        int count = -1;
        PAGE_LINES(io_units().unit_vector(), 7, 0, count);
        EXPECT_EQ(count, 0);
        ASSERT_EQ(fio::write_line(kReport, line), 0);
        // Closing after each run lets the second run's open find the first run's text and append
        // to it.
        fio::close(kReport);
    };
    // First run: the default name, no appending; second run: appending.
    run("\nN\n", "TALVEX Revision 6.3-10 12-DEC-2024 14:05", "first run");
    run("\nY\n", "TALVEX Revision 6.3-10 13-DEC-2024 09:30", "second run");
    // 5 blanks and the 67-character heading, 15 blanks and each
    // 50-character run line, an empty line.
    const std::string lines12 = "               Mooring of the test barge" + std::string(25, ' ') +
                                "\n               Case 12" + std::string(43, ' ') + "\n\n";
    // The heading here is 40 characters, plus 27 blanks to make 67. The first run line is 25
    // characters plus 25 blanks, and the second is 7 plus 43, each 50.
    const std::string block1 =
        "     TALVEX Revision 6.3-10 12-DEC-2024 14:05" + std::string(27, ' ') + "\n" + lines12;
    const std::string block2 =
        "     TALVEX Revision 6.3-10 13-DEC-2024 09:30" + std::string(27, ' ') + "\n" + lines12;
    EXPECT_EQ(dir.read("REPORT.DAT"), block1 + "first run\n" + block2 + "second run\n");
}

TEST_F(ReportFile, PageLinesCountsAndWritesTheBlockUnlessOne) {
    start("");
    fio::OpenOptions o;
    ASSERT_EQ(fio::open(kReport, "R.DAT", o), 0);
    run_heading().heading = "H";
    run_heading().run_line1 = "L1";
    run_heading().run_line2 = "L2";
    const std::string block = "     H" + std::string(66, ' ') + "\n               L1" + std::string(48, ' ') +
                              "\n               L2" + std::string(48, ' ') + "\n\n";
    struct Step {
        int n, count;
        bool writes;
    };
    // Each step adds N to the counter: 0+0, 0+1, 1+7, 8+1 and 9-2. The block is written on every
    // step except those with an N of 1, and the counter is both returned and kept in report_lines.
    const std::vector<Step> steps = {{0, 0, true}, {1, 1, false}, {7, 8, true}, {1, 9, false}, {-2, 7, true}};
    std::string expected;
    const std::array<int, 11> units{5, 6, 10, kReport, -2190, 14, 15, 16, 17, 72, 6};
    for (const Step& s : steps) {
        // The starting value of -99 shows that PAGE_LINES sets count itself rather than leaving
        // it.
        int count = -99;
        PAGE_LINES(units, 33, s.n, count);
        EXPECT_EQ(count, s.count) << "N " << s.n;
        EXPECT_EQ(run_heading().report_lines, s.count);
        if (s.writes) expected += block;
        // The flush makes the blocks written so far visible to the read while the unit is still
        // open.
        fio::flush(kReport);
        EXPECT_EQ(dir.read("R.DAT"), expected) << "N " << s.n;
    }
}

TEST_F(ReportFile, DateTextFromTheClock) {
    struct Case {
        std::tm when;
        std::string text;
        std::array<int, 6> parts;
    };
    const std::vector<Case> cases = {
        {winsys::make_time(2024, 12, 12, 14, 5, 9), "12-DEC-2024 14:05", {2024, 12, 12, 14, 5, 9}},
        {winsys::make_time(2025, 1, 3, 4, 7, 0), "03-JAN-2025 04:07", {2025, 1, 3, 4, 7, 0}},
        {winsys::make_time(1999, 9, 30, 0, 0, 59), "30-SEP-1999 00:00", {1999, 9, 30, 0, 0, 59}},
    };
    for (const Case& c : cases) {
        winsys::Queries q;
        // The time is copied, so the lambda stored in the queries holds its own value; it stays
        // installed until TearDown resets the queries.
        const std::tm when = c.when;
        q.local_time = [when] { return when; };
        winsys::set_queries(q);
        std::string text;
        std::array<int, 6> parts{};
        DATE_TEXT(text, parts);
        // The text is the day, a three-letter upper-case month and the year, then the hour and
        // minute with two digits each, seconds dropped. The parts keep all six fields, seconds
        // included.
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(parts, c.parts);
    }
}

TEST_F(ReportFile, ReadDataRecordSkipsBlankAndCommentRecords) {
    // Blank records are skipped, and so are records whose first non-blank character is '. The
    // first data record comes back without leading blanks, with runs of blanks cut to one and
    // padding to the buffer's length, so "  A   B  C" gives "A B C" and seven blanks.
    dir.write("DATA.DAT", "\n      \n   ' comment\n  A   B  C\n'x\nlast one\n");
    start("");
    int st = 0;
    OPEN_TEXT_FILE(40, "   DATA.DAT", "OLD", st);
    ASSERT_EQ(st, 0);
    std::string buffer(12, '?');
    READ_DATA_RECORD(40, buffer, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(buffer, "A B C       ");
    std::string whole;
    // With an empty string and 0, the whole record "last one" comes back at its own length.
    READ_DATA_RECORD(40, whole, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(whole, "last one");
    READ_DATA_RECORD(40, buffer, 4, st);
    // After the last record, the status is -1.
    EXPECT_EQ(st, -1);
    // A record cut to the buffer: leading blanks beyond it leave it blank.
    dir.write("CUT.DAT", "          far right\nnear\n");
    // Unit 40 is opened again on another file while it is still connected to DATA.DAT.
    OPEN_TEXT_FILE(40, "CUT.DAT", "OLD", st);
    ASSERT_EQ(st, 0);
    std::string small(6, ' ');
    READ_DATA_RECORD(40, small, st);
    EXPECT_EQ(st, 0);
    // The word "near" is padded with blanks to the six-character buffer.
    EXPECT_EQ(small, "near  ");
}

}  // namespace

}  // namespace filadm_report_tests
