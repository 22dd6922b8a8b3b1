// Sequential, unformatted and direct-access files compared with gfortran
// doing the same operations (the oracle program oracle_fio_seq).
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

#include "support/scratch.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sequential_tests {

namespace {

// Each test does the same operations twice: through fio in ours_, and through the oracle in
// theirs_. It then compares the files, or the printed transcripts, between the two folders.
class SeqVsGfortran : public ::testing::Test {
protected:
    // fio::reset runs both before and after each test. A test that stops at a failed ASSERT with
    // unit 10 still open therefore does not hand that unit to the next test.
    void SetUp() override { fio::reset(); }
    void TearDown() override { fio::reset(); }

    // Runs the oracle scenario in dir; returns its standard output.
    static std::string gfortran(const e2e::ScratchDir& dir, const std::string& scenario) {
        // The command first changes into dir, so the oracle's relative file names (seq.txt,
        // unf.bin, dir.txt) land beside the file it is compared with. ORACLE_DIR is a string
        // literal joined to its neighbours at compile time.
        const std::string cmd = "cd '" + dir.path().string() + "' && '" ORACLE_DIR "/oracle_fio_seq' " + scenario +
                                " > oracle.out";
        // A nonzero exit is recorded as a failure, but the test still reads oracle.out and goes
        // on.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << scenario;
        return dir.read("oracle.out");
    }

    static std::string path(const e2e::ScratchDir& dir, const std::string& name) { return (dir / name).string(); }

    // The helper returns void because gtest's ASSERT returns from the enclosing function. A failed
    // open ends only this helper, not the calling test.
    static void open_or_fail(int unit, const std::string& file, fio::OpenOptions o) {
        ASSERT_EQ(fio::open(unit, file, o), 0) << file;
    }

    // There are two folders so that files with the same name, written by each side, can be
    // compared byte for byte.
    e2e::ScratchDir ours_, theirs_;
};

// Only status and form are set here; every other field keeps its OpenOptions default, and the form
// is Formatted unless given.
fio::OpenOptions opts(fio::OpenStatus s, fio::Form f = fio::Form::Formatted) {
    fio::OpenOptions o;
    o.status = s;
    o.form = f;
    return o;
}

TEST_F(SeqVsGfortran, WriteAfterBackspaceReplacesThatRecordAndCutsTheRest) {
    open_or_fail(10, path(ours_, "seq.txt"), opts(fio::OpenStatus::Unknown));
    // Each record is I3 then F8.2. For example, i=2 writes "  2" followed by "    3.00".
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(fio::write_fmt(10, "(I3,F8.2)", {i, 1.5f * static_cast<float>(i)}), 0);
    // After five writes the unit stands after record 5. Two backspaces put it before record 4, so
    // the next write replaces record 4.
    ASSERT_EQ(fio::backspace(10), 0);
    ASSERT_EQ(fio::backspace(10), 0);
    ASSERT_EQ(fio::write_line(10, "REPLACED"), 0);
    ASSERT_EQ(fio::close(10), 0);
    gfortran(theirs_, "backspace_write");
    EXPECT_EQ(ours_.read("seq.txt"), theirs_.read("seq.txt"));
}

TEST_F(SeqVsGfortran, EndfileThenRewindReadsOnlyWhatPrecedesIt) {
    open_or_fail(10, path(ours_, "seq.txt"), opts(fio::OpenStatus::Unknown));
    // The return values of these writes are not checked; only the final file and the transcript
    // are compared.
    for (int i = 1; i <= 3; ++i) fio::write_line(10, "record " + std::to_string(i));
    std::string line, transcript;
    ASSERT_EQ(fio::rewind(10), 0);
    ASSERT_EQ(fio::read_line(10, line), 0);
    // Endfile comes after reading record 1, so the second pass should see only "record 1" and then
    // a nonzero status.
    ASSERT_EQ(fio::endfile(10), 0);
    ASSERT_EQ(fio::rewind(10), 0);
    int s;
    while ((s = fio::read_line(10, line)) == 0) transcript += "R " + line + "\n";
    transcript += "S " + std::to_string(s) + "\n";
    fio::close(10);
    EXPECT_EQ(transcript, gfortran(theirs_, "endfile_rewind"));
    EXPECT_EQ(ours_.read("seq.txt"), theirs_.read("seq.txt"));
}

TEST_F(SeqVsGfortran, AppendWritesAfterTheLastRecord) {
    ours_.write("seq.txt", "first\nsecond\n");
    theirs_.write("seq.txt", "first\nsecond\n");
    auto o = opts(fio::OpenStatus::Old);
    // With append set, the unit opens after the last existing record, so "appended" becomes the
    // third line.
    o.append = true;
    open_or_fail(10, path(ours_, "seq.txt"), o);
    fio::write_line(10, "appended");
    fio::close(10);
    gfortran(theirs_, "append");
    EXPECT_EQ(ours_.read("seq.txt"), theirs_.read("seq.txt"));
}

TEST_F(SeqVsGfortran, ReadingPastTheEndThenBackspaceAndWrite) {
    ours_.write("seq.txt", "a\nb\n");
    theirs_.write("seq.txt", "a\nb\n");
    open_or_fail(10, path(ours_, "seq.txt"), opts(fio::OpenStatus::Old));
    std::string line, transcript;
    // Three reads of a two-record file give two R lines and then the end-of-file status.
    for (int i = 0; i < 3; ++i) {
        int s = fio::read_line(10, line);
        transcript += s == 0 ? "R " + line + "\n" : "S " + std::to_string(s) + "\n";
    }
    // Reading again without stepping back over the end is an error.
    EXPECT_EQ(fio::read_line(10, line), fio::IOS_EOF_DURING_READ);
    fio::backspace(10);
    // Whatever status this read gives after one backspace goes into the transcript and must equal
    // the oracle's.
    transcript += "S " + std::to_string(fio::read_line(10, line)) + "\n";
    fio::backspace(10);
    fio::write_line(10, "after end");
    fio::close(10);
    EXPECT_EQ(transcript, gfortran(theirs_, "past_end"));
    EXPECT_EQ(ours_.read("seq.txt"), theirs_.read("seq.txt"));
}

TEST_F(SeqVsGfortran, LongRecordsAreCutAndCarriageReturnsDropped) {
    for (const auto& [scenario, content] :
         {std::pair<std::string, std::string>{"long_record", std::string(30, 'x') + "END\nshort\n\nlast-no-newline"},
          {"crlf", "abc\r\ndef\r\n\r\nlast\r\n"}}) {
        e2e::ScratchDir a, b;
        a.write("seq.txt", content);
        b.write("seq.txt", content);
        // Unit 10 is opened again for each scenario inside this one test, so the unit table is
        // cleared first.
        fio::reset();
        open_or_fail(10, path(a, "seq.txt"), opts(fio::OpenStatus::Old));
        std::string transcript;
        // The buffer holds 20 characters and the whole buffer is printed. The 33-character first
        // record can therefore show only its first 20, and shorter records show whatever padding
        // read_text leaves.
        char text[20];
        while (fio::read_text(10, text, sizeof text) == 0) transcript += "R [" + std::string(text, sizeof text) + "]\n";
        fio::close(10);
        EXPECT_EQ(transcript, gfortran(b, scenario)) << scenario;
    }
}

TEST_F(SeqVsGfortran, UnformattedRecordsInterchangeBothWays) {
    // Ours written the way the oracle writes its file: same bytes, and
    // gfortran reads ours like its own.
    open_or_fail(10, path(ours_, "unf.bin"), opts(fio::OpenStatus::Unknown, fio::Form::Unformatted));
    const int abc[3] = {1, 2, 3};
    double d[5];
    for (int i = 0; i < 5; ++i) d[i] = 1.5 * (i + 1);
    ASSERT_EQ(fio::write_record(10, abc, sizeof abc), 0);
    ASSERT_EQ(fio::write_record(10, d, sizeof d), 0);
    // A zero-length record is written; it is read back later as an empty vector.
    ASSERT_EQ(fio::write_record(10, nullptr, 0), 0);
    unsigned char mixed[12];
    const int k = 7;
    const float x = 2.5f;
    // The 12-byte record packs the int 7, the float 2.5 and "TEXT" into three 4-byte slots; the
    // "M" lines of the expected output show them.
    std::memcpy(mixed, &k, 4);
    std::memcpy(mixed + 4, &x, 4);
    std::memcpy(mixed + 8, "TEXT", 4);
    ASSERT_EQ(fio::write_record(10, mixed, sizeof mixed), 0);
    fio::close(10);
    gfortran(theirs_, "unf_write");
    EXPECT_EQ(ours_.read("unf.bin"), theirs_.read("unf.bin"));
    // "S -1" is gfortran's end-of-file status once the oracle has read past the last record.
    const std::string expected = "I   1   2   3\nD  1.50  3.00  4.50  6.00  7.50\nM  7  2.50 TEXT\nM  7  2.50 TEXT\nS -1\n";
    EXPECT_EQ(gfortran(ours_, "unf_read"), expected);

    // gfortran's file read by us, with a backspace over an unformatted record.
    open_or_fail(11, path(theirs_, "unf.bin"), opts(fio::OpenStatus::Old, fio::Form::Unformatted));
    std::vector<std::byte> rec;
    ASSERT_EQ(fio::read_record(11, rec), 0);
    ASSERT_EQ(rec.size(), 12u);
    double back[5] = {};
    std::size_t got = 0;
    // Only 16 bytes are taken, which is two doubles (1.5 and 3.0). back[2] stays 0, and got
    // reports 16.
    ASSERT_EQ(fio::read_record(11, back, 16, &got), 0);  // cut to the first two values
    EXPECT_EQ(got, 16u);
    EXPECT_EQ(back[1], 3.0);
    EXPECT_EQ(back[2], 0.0);
    // The backspace steps over the 40-byte record just read, so the full read that follows gets
    // all five doubles, ending with 7.5.
    ASSERT_EQ(fio::backspace(11), 0);
    ASSERT_EQ(fio::read_record(11, back, sizeof back, &got), 0);
    EXPECT_EQ(back[4], 7.5);
    ASSERT_EQ(fio::read_record(11, rec), 0);
    EXPECT_TRUE(rec.empty());
    ASSERT_EQ(fio::read_record(11, rec), 0);
    EXPECT_EQ(std::memcmp(rec.data(), mixed, 12), 0);
    EXPECT_EQ(fio::read_record(11, rec), fio::IOS_EOF);
    fio::close(11);
}

TEST_F(SeqVsGfortran, CorruptUnformattedRecordIsReported) {
    // The string is given an explicit length of 8 so that its embedded zero bytes are kept. The
    // file holds a four-byte header and only four data bytes after it.
    ours_.write("bad.bin", std::string("\x10\x00\x00\x00"
                                       "abcd",
                                       8));
    open_or_fail(10, path(ours_, "bad.bin"), opts(fio::OpenStatus::Old, fio::Form::Unformatted));
    std::vector<std::byte> rec;
    EXPECT_EQ(fio::read_record(10, rec), fio::IOS_BAD_UNFORMATTED);
}

TEST_F(SeqVsGfortran, DirectAccessOutOfOrderInterchangesBothWays) {
    auto uo = opts(fio::OpenStatus::Unknown, fio::Form::Unformatted);
    uo.access = fio::Access::Direct;
    // A record length of 12 bytes fits exactly three ints.
    uo.recl = 12;
    open_or_fail(10, path(ours_, "dir.bin"), uo);
    // Records 4 and then 2 are written, leaving 3 and 1 unwritten; the count still reports 4, the
    // highest record.
    for (int i = 4; i >= 1; i -= 2) {
        const int r[3] = {i, 10 * i, 100 * i};
        ASSERT_EQ(fio::write_direct(10, i, r, sizeof r), 0);
    }
    // Records 4 and 2 written: the file holds four (the writes still in the
    // unit's buffer counted); a unit not connected has no count.
    EXPECT_EQ(fio::direct_record_count(10), 4);
    EXPECT_EQ(fio::direct_record_count(12), -1);
    const int first[3] = {-1, -2, -3};
    ASSERT_EQ(fio::write_direct(10, 1, first, sizeof first), 0);
    int too_long[4] = {};
    // 16 bytes exceeds the record length of 12, so the write overflows. Record 0 is out of range
    // because records are numbered from 1.
    EXPECT_EQ(fio::write_direct(10, 5, too_long, sizeof too_long), fio::IOS_RECORD_OVERFLOW);
    EXPECT_EQ(fio::write_direct(10, 0, first, sizeof first), fio::IOS_RECORD_OUT_OF_RANGE);
    fio::close(10);
    auto fo = opts(fio::OpenStatus::Unknown);
    fo.access = fio::Access::Direct;
    fo.recl = 10;
    open_or_fail(11, path(ours_, "dir.txt"), fo);
    ASSERT_EQ(fio::write_direct_text(11, 3, "third"), 0);
    // "(A,I3)" with "one" and 1 gives "one  1", six characters, inside the 10-character record.
    ASSERT_EQ(fio::write_direct_text(11, 1, fio::format("(A,I3)", {std::string_view("one"), 1})), 0);
    ASSERT_EQ(fio::write_direct_text(11, 2, "second rec"), 0);
    // A sequential write on a unit opened for direct access is refused.
    EXPECT_EQ(fio::write_line(11, "x"), fio::IOS_MIXED_ACCESS);
    fio::close(11);

    gfortran(theirs_, "direct_write");
    EXPECT_EQ(ours_.read("dir.bin"), theirs_.read("dir.bin"));
    EXPECT_EQ(ours_.read("dir.txt"), theirs_.read("dir.txt"));
    // The oracle reads each folder's files, and its two outputs must be identical.
    EXPECT_EQ(gfortran(ours_, "direct_read"), gfortran(theirs_, "direct_read"));

    // gfortran's files read by us out of order.
    uo.status = fio::OpenStatus::Old;
    open_or_fail(10, path(theirs_, "dir.bin"), uo);
    int r[3];
    ASSERT_EQ(fio::read_direct(10, 4, r, sizeof r), 0);
    EXPECT_EQ(r[2], 400);
    ASSERT_EQ(fio::read_direct(10, 1, r, sizeof r), 0);
    EXPECT_EQ(r[0], -1);
    // Record 9 lies beyond the four records written, so it does not exist.
    EXPECT_EQ(fio::read_direct(10, 9, r, sizeof r), fio::IOS_NONEXISTENT_RECORD);
    EXPECT_EQ(fio::direct_record_count(10), 4);
    fo.status = fio::OpenStatus::Old;
    open_or_fail(11, path(theirs_, "dir.txt"), fo);
    EXPECT_EQ(fio::direct_record_count(11), 3);
    std::string t;
    ASSERT_EQ(fio::read_direct_text(11, 2, t), 0);
    EXPECT_EQ(t, "second rec");
    ASSERT_EQ(fio::read_direct_text(11, 3, t), 0);
    // "third" was written into a 10-character record and comes back padded with blanks.
    EXPECT_EQ(t, "third     ");
}

TEST_F(SeqVsGfortran, SevenValuesThroughOneFormatGiveGfortransFile) {
    open_or_fail(10, path(ours_, "seven.txt"), opts(fio::OpenStatus::Unknown));
    // The format takes five values. The last two values reuse it and start a second record, which
    // also begins with 1X.
    ASSERT_EQ(fio::write_fmt(10, "(1X,5G13.5)", {1.5f, -99999.5f, 12345.67f, 0.0f, 1.0e-38f, 1.0e38f, -0.0f}), 0);
    fio::close(10);
    gfortran(theirs_, "seven_values");
    EXPECT_EQ(ours_.read("seven.txt"), theirs_.read("seven.txt"));
}

// gfortran glues a new record to a last line that has no line end
// ("a\nb" + "c" gives "a\nbc\n"); we end that line first.
TEST_F(SeqVsGfortran, LastLineWithoutLineEndIsEndedBeforeANewRecord) {
    ours_.write("x1.txt", "a\nb");
    auto o = opts(fio::OpenStatus::Old);
    o.append = true;
    open_or_fail(10, path(ours_, "x1.txt"), o);
    fio::write_line(10, "c");
    fio::close(10);
    EXPECT_EQ(ours_.read("x1.txt"), "a\nb\nc\n");

    ours_.write("x2.txt", "a\nb");
    open_or_fail(10, path(ours_, "x2.txt"), opts(fio::OpenStatus::Old));
    std::string line;
    // The loop reads until a nonzero status. The backspace that follows steps back before the end,
    // so "c" is written after "b".
    while (fio::read_line(10, line) == 0) {
    }
    fio::backspace(10);
    fio::write_line(10, "c");
    fio::close(10);
    EXPECT_EQ(ours_.read("x2.txt"), "a\nb\nc\n");

    // Reading the last line and writing at once: the same.
    ours_.write("x3.txt", "a\nb");
    open_or_fail(10, path(ours_, "x3.txt"), opts(fio::OpenStatus::Old));
    // Two reads consume "a" and "b". The partial write "c" and the line "d" then form the single
    // record "cd".
    fio::read_line(10, line);
    fio::read_line(10, line);
    fio::write_partial(10, "c");
    fio::write_line(10, "d");
    fio::close(10);
    EXPECT_EQ(ours_.read("x3.txt"), "a\nb\ncd\n");
}

}  // namespace

}  // namespace sequential_tests
