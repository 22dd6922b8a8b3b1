/*
 * Tests for the file-name helpers: trimmed length, upcasing, building fixed-length names, the
 * input/print unit pair, I/O error texts, renaming with its status codes, and temporary-name
 * generation. The unit pair and the temporary name are global state, so the tests that touch them
 * call reset_file_names first, and some also call it afterwards. The RenameTest fixture gives each
 * test its own scratch directory. TempNameTest swaps in winsys queries with a fixed process id, a
 * settable user name and a map-backed environment. Those fakes make every generated name
 * predictable.
 */
#include "app/shared_blocks.hpp"
#include "utility/file_names.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "platform/winsys/winsys.hpp"
#include "support/scratch.hpp"
#include "utility/fixed_text.hpp"
#include "utility/system_ident.hpp"

namespace file_names_tests {

namespace fs = std::filesystem;
using talvex::padded;

namespace {

// Trailing blanks and NULs are both dropped, while leading and interior characters count, so "  A"
// has length 3 and " \0 " has length 0.
TEST(FileNames, TrimLengthIgnoresTrailingBlanksAndNuls) {
    EXPECT_EQ(talvex::TRIM_LENGTH("ABC  "), 3);
    // The explicit length keeps the embedded NULs in the string; built from a plain char pointer,
    // the string would stop at the first NUL.
    EXPECT_EQ(talvex::TRIM_LENGTH(std::string("AB\0 \0", 5)), 2);
    EXPECT_EQ(talvex::TRIM_LENGTH(std::string(" \0 ", 3)), 0);
    EXPECT_EQ(talvex::TRIM_LENGTH(""), 0);
    EXPECT_EQ(talvex::TRIM_LENGTH("  A"), 3);
}

TEST(FileNames, UpcaseTouchesOnlyLetters) {
    // The "ä" is multi-byte text and stays untouched; the dot, the underscore and the digit also
    // stay as they are.
    std::string s = "res.dat_1 äz";
    talvex::UPCASE(s);
    EXPECT_EQ(s, "RES.DAT_1 äZ");
}

TEST(FileNames, BuildFileName) {
    struct Case {
        const char* prefix;
        const char* name;
        const char* ext;
        std::size_t length;
        std::string expected;
    };
    // Each part is trimmed before joining, so a lone blank prefix adds nothing. The joined name is
    // padded with blanks or cut to the result's length, and any part that no longer fits is
    // dropped.
    const Case cases[] = {
        {" ", "TALVEX", ".INP", 20, padded("TALVEX.INP", 20)},
        {"/data/  ", "RES   ", ".DAT  ", 16, "/data/RES.DAT   "},
        {"", "LONGNAME", ".EXT", 10, "LONGNAME.E"},  // cut at the result's length
        {"ABCDEFGH", "IJ", ".K", 8, "ABCDEFGH"},     // parts after a full result dropped
        {"", "", "", 4, "    "},
    };
    for (const auto& c : cases) {
        // The result is pre-filled with '#' so that any character the call fails to overwrite
        // shows up; its length sets the field width.
        std::string result(c.length, '#');
        talvex::BUILD_FILE_NAME(c.prefix, c.name, c.ext, result);
        EXPECT_EQ(result, c.expected);
    }
    // The returning form gives the joined name without padding.
    EXPECT_EQ(talvex::build_file_name(" ", "TALVEX", ".INP"), "TALVEX.INP");
}

TEST(FileNames, UnitPair) {
    talvex::reset_file_names();
    int in = 0, print = 0;
    // Mode 2 reads the pair, mode 1 sets it, and mode 3 leaves both arguments alone; after a reset
    // the pair reads 5 and 6.
    talvex::IO_UNITS_GETSET(2, in, print);
    EXPECT_EQ(in, 5);
    EXPECT_EQ(print, 6);
    int a = 15, b = 16;
    talvex::IO_UNITS_GETSET(1, a, b);
    int c = 99, d = 99;
    talvex::IO_UNITS_GETSET(3, c, d);  // does nothing
    EXPECT_EQ(c, 99);
    talvex::IO_UNITS_GETSET(2, c, d);
    EXPECT_EQ(c, 15);
    EXPECT_EQ(d, 16);
    // The pair is process-wide, so it is reset again and later tests do not inherit units 15 and
    // 16.
    talvex::reset_file_names();
}

TEST(IoErrorText, TableEntriesAndUnknownNumbers) {
    struct Case {
        int number;
        std::size_t length;
        std::string expected;
    };
    // Known numbers are right-aligned in six columns, followed by a colon and the text. Unknown
    // numbers get the 29-character prefix, a blank and the number in six columns: 29+1+6 = 36, so
    // a 36-wide field holds "     58" exactly. A 35-wide field has no room and keeps the prefix
    // alone, and 1234567 does not fit six columns, so it prints as "******".
    const Case cases[] = {
        {29, 80, padded("    29:FILE NOT FOUND", 80)},
        {21, 72, padded("    21:DUPLICATE FILE SPECIFICATIONS", 72)},
        {27, 40, padded("    27:TOO MANY RECORDS IN I/O STATEMEMT", 40)},
        {616, 80, padded("   616:INVALID NUMBER IN INPUT", 80)},
        {601, 30, padded("   601:FILE ALREADY EXISTS", 30)},
        {64, 12, "    64:INPUT"},  // cut at the caller's length
        {9999, 80, padded(std::string("OPERATING SYSTEM MESSAGE NO.:") + " " + "  9999", 80)},
        {58, 36, "OPERATING SYSTEM MESSAGE NO.:     58"},
        {-1, 36, "OPERATING SYSTEM MESSAGE NO.:     -1"},
        {9999, 35, padded("OPERATING SYSTEM MESSAGE NO.:", 35)},  // no room for the number
        {1234567, 40, padded("OPERATING SYSTEM MESSAGE NO.: ******", 40)},
    };
    for (const auto& c : cases) {
        std::string text(c.length, '#');
        talvex::IO_ERROR_TEXT(c.number, text);
        EXPECT_EQ(text, c.expected) << c.number;
    }
    EXPECT_EQ(talvex::io_error_text(608), "   608:NO SPACE LEFT ON DEVICE");
}

TEST(IoErrorText, EveryStatusTheRecordLayerReturnsHasAText) {
    for (int n : {23, 24, 25, 26, 28, 29, 30, 31, 32, 33, 36, 37, 38, 39, 43, 45, 47, 59, 61, 62, 64, 66, 600,
                  601, 603, 605, 607, 608, 616}) {
        EXPECT_EQ(talvex::io_error_text(n).find("OPERATING SYSTEM"), std::string::npos) << n;
    }
    // Numbers from -10 to 999 that get a table text are counted. The total must equal the table
    // size, so every table entry must lie in that range.
    int known = 0;
    for (int n = -10; n < 1000; ++n) {
        if (talvex::io_error_text(n).find("OPERATING SYSTEM") == std::string::npos) ++known;
    }
    EXPECT_EQ(known, talvex::IO_ERROR_TABLE_SIZE);
}

class RenameTest : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(RenameTest, RenamesAndReplacesTheNewName) {
    dir.write("OLD.DAT", "old contents");
    dir.write("NEW.DAT", "to be replaced");
    int status = 99;
    // Trailing blanks on the old name are ignored, and an existing file under the new name is
    // replaced. The status codes seen here are 0 for success, 1 for a missing old file, -1 for a
    // failed rename and -2 for a name over 255 characters.
    talvex::RENAME_FILE(at("OLD.DAT") + "   ", at("NEW.DAT"), status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(dir.exists("OLD.DAT"));
    EXPECT_EQ(dir.read("NEW.DAT"), "old contents");
}

TEST_F(RenameTest, MissingOldFileChangesNothing) {
    dir.write("NEW.DAT", "stays");
    int status = 99;
    talvex::RENAME_FILE(at("NONE.DAT"), at("NEW.DAT"), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dir.read("NEW.DAT"), "stays");
}

TEST_F(RenameTest, FailedRenameIsMinusOne) {
    dir.write("A.DAT", "a");
    int status = 99;
    talvex::RENAME_FILE(at("A.DAT"), at("no-such-dir/B.DAT"), status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(dir.read("A.DAT"), "a");
}

TEST_F(RenameTest, NameOver255CharactersTouchesNoFile) {
    dir.write("A.DAT", "a");
    const std::string base = at("");
    // The scratch path is padded with 'x' to exactly 256 characters.
    const std::string long_name = base + std::string(256 - base.size(), 'x');
    ASSERT_EQ(long_name.size(), 256u);
    int status = 99;
    talvex::RENAME_FILE(at("A.DAT"), long_name, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(dir.read("A.DAT"), "a");
    talvex::RENAME_FILE(long_name, at("A.DAT"), status);
    EXPECT_EQ(status, -2);
    // 255 characters and trailing blanks are allowed.
    const std::string name255 = long_name.substr(0, 255);
    talvex::RENAME_FILE(at("A.DAT"), name255 + "     ", status);
    // Only the length rule is checked here: 255 characters plus trailing blanks is not rejected as
    // too long, and the rename's own outcome is not asserted.
    EXPECT_NE(status, -2);
}

class TempNameTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> env;
    std::optional<std::string> user = std::string("alice");
    // Both ident and file names are reset after the queries are installed, so the next temporary
    // name is built from these fakes rather than from an earlier cached one.
    void SetUp() override {
        winsys::Queries q;
        // The names below end in 3456, the last four digits of this process id.
        q.process_id = [] { return 123456L; };
        q.user_name = [this] { return user; };
        q.environment = [this](const std::string& n) -> std::optional<std::string> {
            auto it = env.find(n);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        winsys::set_queries(q);
        talvex::reset_system_ident();
        talvex::reset_file_names();
    }
    void TearDown() override {
        talvex::reset_run_state();
    }
    std::string temp_name() {
        // The field is pre-filled with '?' and has the library's full width; the blank-trimmed
        // result is returned.
        std::string t(talvex::TEMP_NAME_LENGTH, '?');
        talvex::TEMP_FILE_NAME(t);
        return std::string(talvex::trimmed(t));
    }
};

TEST_F(TempNameTest, WithoutTmpdirUserNameAndFourDigits) {
    EXPECT_EQ(temp_name(), "alice3456");
    // Made once: a later TMPDIR does not change it.
    env["TMPDIR"] = "/elsewhere";
    // The name is cached after its first build, so setting TMPDIR afterwards has no effect until
    // reset_file_names.
    EXPECT_EQ(temp_name(), "alice3456");
}

TEST_F(TempNameTest, TmpdirIsJoinedWithSlash) {
    env["TMPDIR"] = "/scratch/job7";
    EXPECT_EQ(temp_name(), "/scratch/job7/alice3456");
}

TEST_F(TempNameTest, BlankUserGivesTmp) {
    // With no user name the prefix becomes "TMP".
    user.reset();
    EXPECT_EQ(temp_name(), "TMP3456");
}

TEST_F(TempNameTest, CutOrPaddedToTheCallersField) {
    std::string small(5, ' ');
    talvex::TEMP_FILE_NAME(small);
    EXPECT_EQ(small, "alice");
}

TEST_F(TempNameTest, TemporaryFileIsCreatedExclusivelyUnderTmpdir) {
    e2e::ScratchDir dir;
    env["TMPDIR"] = dir.path().string();
    const std::string stem = temp_name();
    EXPECT_EQ(stem, dir.path().string() + "/alice3456");
    // Someone planted a file under the name: it is left alone and the
    // temporary file gets another name in the same directory.
    dir.write("alice3456SCR0021", "planted");
    std::string created;
    // The exclusive create leaves the planted file alone and reports the name it actually used in
    // created.
    int fd = winsys::create_exclusive_file(stem + "SCR0021", created);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(fs::path(created).parent_path(), dir.path());
    EXPECT_NE(created, stem + "SCR0021");
    EXPECT_EQ(dir.read("alice3456SCR0021"), "planted");
    // No file with a backslash in its name was made in the working directory.
    EXPECT_FALSE(fs::exists(dir.path().string() + "\\alice3456SCR0021"));
}

}  // namespace

}  // namespace file_names_tests
