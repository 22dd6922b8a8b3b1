/*
 * Tests for the unit-opening helpers (OPEN_SEQ_FILE, OPEN_FORMATTED_FILE, BACKUP_OPEN, CLOSE_UNIT)
 * and WALK, which work on fio's global unit table. The fixture resets fio and the file-name state
 * before and after each test, so no connected unit or unit pair carries over. The prefix is the
 * scratch directory with a trailing slash, so every built name lands inside it. The tests cover
 * how the status words position and guard a file, which form texts are accepted and how record
 * lengths are set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace file_open_tests {

namespace fs = std::filesystem;

namespace {

class FileOpenTest : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::string prefix;
    void SetUp() override {
        fio::reset();
        talvex::reset_file_names();
        prefix = dir.path().string() + "/";
    }
    void TearDown() override {
        fio::reset();
        talvex::reset_file_names();
    }
    // The extension is left empty, so the name passed in carries its own extension. iostat starts
    // at -99 so that a value the call never set stands out.
    int open_seq(int unit, const char* name, const char* status, const char* form = "FORMATTED") {
        int iostat = -99;
        talvex::OPEN_SEQ_FILE(unit, prefix, name, "", status, form, iostat);
        return iostat;
    }
};

TEST_F(FileOpenTest, NewKeepsThePredecessorAsBak) {
    dir.write("RES.DAT", "old run\n");
    dir.write("RES.DAT.bak", "older run\n");
    int iostat = -99;
    // NEW renames an existing file to name.bak, replacing any older .bak, then opens an empty
    // file.
    talvex::OPEN_SEQ_FILE(30, prefix, "RES", ".DAT", "NEW", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_EQ(dir.read("RES.DAT"), "");
    EXPECT_EQ(dir.read("RES.DAT.bak"), "old run\n");  // the older .bak is replaced
    EXPECT_EQ(fio::write_line(30, " NEW RESULT"), 0);
    fio::close(30);
    EXPECT_EQ(dir.read("RES.DAT"), " NEW RESULT\n");

    // A second NEW open keeps this content in turn.
    talvex::OPEN_FORMATTED_FILE(30, prefix, "RES", ".DAT", "NEW", iostat);
    ASSERT_EQ(iostat, 0);
    fio::close(30);
    EXPECT_EQ(dir.read("RES.DAT.bak"), " NEW RESULT\n");
    EXPECT_EQ(dir.read("RES.DAT"), "");
}

TEST_F(FileOpenTest, NewWithoutPredecessorMakesNoBak) {
    // PRINT is used as the new-file status here; with no earlier file, no .bak appears.
    ASSERT_EQ(open_seq(31, "FRESH.LIS", "PRINT"), 0);
    fio::close(31);
    EXPECT_TRUE(dir.exists("FRESH.LIS"));
    EXPECT_FALSE(dir.exists("FRESH.LIS.bak"));
}

TEST_F(FileOpenTest, OldOnAMissingFileLeavesTheUnitUnconnected) {
    // IOS_FILE_NOT_FOUND is the same 29 that READ and APPEND return below. A failed open leaves
    // the unit unconnected and creates no file.
    EXPECT_EQ(open_seq(32, "MISSING.DAT", "OLD"), fio::IOS_FILE_NOT_FOUND);
    EXPECT_FALSE(fio::inquire_unit(32).connected);
    EXPECT_EQ(open_seq(32, "MISSING.DAT", "READ"), 29);
    EXPECT_EQ(open_seq(32, "MISSING.DAT", "APPEND"), 29);
    EXPECT_EQ(talvex::io_error_text(29), "    29:FILE NOT FOUND");
    EXPECT_FALSE(dir.exists("MISSING.DAT"));
}

TEST_F(FileOpenTest, StatusWordsPositionAndAccess) {
    dir.write("DATA.TXT", "line 1\nline 2\n");
    // OLD is read from the start.
    ASSERT_EQ(open_seq(33, "DATA.TXT", "OLD"), 0);
    std::string rec;
    ASSERT_EQ(fio::read_line(33, rec), 0);
    EXPECT_EQ(rec, "line 1");
    fio::close(33);

    // READ is read-only: a write fails and the file stays as it was.
    ASSERT_EQ(open_seq(33, "DATA.TXT", "READ"), 0);
    EXPECT_TRUE(fio::inquire_unit(33).read_only);
    EXPECT_NE(fio::write_line(33, "overwritten"), 0);
    fio::close(33);
    EXPECT_EQ(dir.read("DATA.TXT"), "line 1\nline 2\n");

    // APPEND writes after the last record.
    ASSERT_EQ(open_seq(33, "DATA.TXT", "APPEND"), 0);
    ASSERT_EQ(fio::write_line(33, "line 3"), 0);
    fio::close(33);
    EXPECT_EQ(dir.read("DATA.TXT"), "line 1\nline 2\nline 3\n");

    // UNKNOWN opens an existing file without losing it, or makes a new one.
    ASSERT_EQ(open_seq(33, "DATA.TXT", "UNKNOWN"), 0);
    ASSERT_EQ(fio::read_line(33, rec), 0);
    EXPECT_EQ(rec, "line 1");
    fio::close(33);
    ASSERT_EQ(open_seq(34, "OTHER.TXT", "UNKNOWN"), 0);
    fio::close(34);
    EXPECT_TRUE(dir.exists("OTHER.TXT"));
}

TEST_F(FileOpenTest, FormTextsAndRecordLength) {
    // The digits after "FORMATTED=" set the record length, so "0132" gives 132.
    ASSERT_EQ(open_seq(35, "WIDE.LIS", "NEW", "FORMATTED=0132"), 0);
    auto info = fio::inquire_unit(35);
    EXPECT_EQ(info.recl, 132);
    EXPECT_EQ(info.form, fio::Form::Formatted);
    EXPECT_EQ(info.access, fio::Access::Sequential);
    fio::close(35);

    ASSERT_EQ(open_seq(36, "BIN.DAT", "NEW", "IEEE-UNFORMATTED"), 0);
    EXPECT_EQ(fio::inquire_unit(36).form, fio::Form::Unformatted);
    const int words[2] = {1, 2};
    ASSERT_EQ(fio::write_record(36, words, sizeof words), 0);
    fio::close(36);
    // An unformatted sequential record is framed by a 4-byte length before and after: 4 + 8 data
    // bytes + 4 = 16.
    EXPECT_EQ(fs::file_size(dir.path() / "BIN.DAT"), 4u + 8u + 4u);

    // A non-digit in the length, an unknown form and an unknown status each give a keyword error,
    // with no unit connected and no file made.
    EXPECT_EQ(open_seq(37, "X.DAT", "NEW", "FORMATTED=01x2"), fio::IOS_KEYWORD_ERROR);
    EXPECT_EQ(open_seq(37, "X.DAT", "NEW", "BINARY"), fio::IOS_KEYWORD_ERROR);
    EXPECT_EQ(open_seq(37, "X.DAT", "REPLACE"), fio::IOS_KEYWORD_ERROR);
    EXPECT_FALSE(fio::inquire_unit(37).connected);
    EXPECT_FALSE(dir.exists("X.DAT"));
}

TEST_F(FileOpenTest, ScratchHasNoName) {
    // TMPDIR points at the scratch directory, so the scratch file is created there and the
    // emptiness check after the close can see it was removed; the name argument is ignored.
    setenv("TMPDIR", dir.path().c_str(), 1);
    ASSERT_EQ(open_seq(38, "IGNORED", "SCRATCH"), 0);
    EXPECT_TRUE(fio::inquire_unit(38).connected);
    EXPECT_FALSE(dir.exists("IGNORED"));
    ASSERT_EQ(fio::write_line(38, "temporary"), 0);
    int iostat = -1;
    talvex::CLOSE_UNIT(38, iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_FALSE(fio::inquire_unit(38).connected);
    EXPECT_TRUE(fs::is_empty(dir.path()));  // deleted at the close
    unsetenv("TMPDIR");
}

TEST_F(FileOpenTest, DirectAccessOpen) {
    int iostat = -99;
    // UNFORMATTED record lengths are given in 4-byte words.
    talvex::BACKUP_OPEN(40, prefix, "BACKUP", ".DIR", "NEW", 3, "UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    auto info = fio::inquire_unit(40);
    EXPECT_EQ(info.access, fio::Access::Direct);
    EXPECT_EQ(info.recl, 12);
    const int rec2[3] = {7, 8, 9};
    ASSERT_EQ(fio::write_direct(40, 2, rec2, sizeof rec2), 0);
    fio::close(40);
    EXPECT_EQ(fs::file_size(dir.path() / "BACKUP.DIR"), 24u);

    // NEW again: the file is kept as .bak; OLD reads the record back.
    talvex::BACKUP_OPEN(40, prefix, "BACKUP", ".DIR", "NEW", 3, "UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    fio::close(40);
    EXPECT_EQ(fs::file_size(dir.path() / "BACKUP.DIR.bak"), 24u);
    // The .bak is moved back so the OLD open can read record 2 from it.
    fs::rename(dir.path() / "BACKUP.DIR.bak", dir.path() / "BACKUP.DIR");
    talvex::BACKUP_OPEN(40, prefix, "BACKUP", ".DIR", "OLD", 3, "UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    int back[3] = {0, 0, 0};
    ASSERT_EQ(fio::read_direct(40, 2, back, sizeof back), 0);
    EXPECT_EQ(back[2], 9);
    fio::close(40);

    // FORMATTED record lengths are taken as they are.
    talvex::BACKUP_OPEN(41, prefix, "TEXT", ".DIR", "UNKNOWN", 80, "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_EQ(fio::inquire_unit(41).recl, 80);
    fio::close(41);

    talvex::BACKUP_OPEN(42, prefix, "NONE", ".DIR", "OLD", 3, "UNFORMATTED", iostat);
    EXPECT_EQ(iostat, 29);
    setenv("TMPDIR", dir.path().c_str(), 1);
    // SCRATCH accepts blank name parts; 2 words give recl 8.
    talvex::BACKUP_OPEN(43, " ", " ", " ", "SCRATCH", 2, "UNFORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_EQ(fio::inquire_unit(43).recl, 8);
    fio::close(43);
    unsetenv("TMPDIR");
}

TEST_F(FileOpenTest, WalkWritesOnThePrintUnit) {
    ASSERT_EQ(open_seq(44, "WALK.LIS", "NEW"), 0);
    int in = 5, print = 44;
    // Mode 1 makes unit 44 the print unit, so WALK's output goes to WALK.LIS.
    talvex::IO_UNITS_GETSET(1, in, print);
    talvex::WALK();
    fio::close(44);
    EXPECT_EQ(dir.read("WALK.LIS"),
              "        \n        \n %PROGRAM WALKBACK BY TERNIK:WALK:\n"
              " _________________________________\n        \n %NOT IMPLEMENTED\n");
}

}  // namespace

}  // namespace file_open_tests
