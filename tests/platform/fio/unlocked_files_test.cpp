// ctest-labels: unlocked_folder
// Files on a file system that takes no lock (the lock calls made to fail
// through fio::fail_locks_with): that is said once per file, on standard
// error and in the print file; units appending to one file interleave
// their records and lose none; a unit that would cut records another
// writer added is refused; the file is looked for at its close as a held
// one is.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "units_fixture.hpp"

namespace unlocked_files_tests {

namespace {

namespace fs = std::filesystem;
using fio_test::lost_status;
using fio_test::with;

class UnlockedFiles : public fio_test::Units {
protected:
    // Opens file on unit the way a report to be extended is opened: held,
    // then positioned at its end.
    void open_to_extend(int unit, const std::string& file) {
        ASSERT_EQ(fio::open(unit, p(file), with(fio::OpenStatus::Unknown)), 0);
        ASSERT_EQ(fio::hold(unit), 0);
        std::string record;
        while (fio::read_line(unit, record) == 0) {
        }
        ASSERT_EQ(fio::backspace(unit), 0);
    }
};

TEST_F(UnlockedFiles, ALockThatCannotBeTakenIsSaidOncePerFile) {
    struct Case {
        int error;
        int status;          // of hold()
        const char* reason;  // the system's words, "" when nothing is said
    };
    const std::vector<Case> cases{
        {ENOLCK, 0, "No locks available"},
        {EINVAL, 0, "Invalid argument"},
        {EOPNOTSUPP, 0, "Operation not supported"},
        // Another run holds the file: refused as ever, nothing said.
        {EAGAIN, fio::IOS_READ_ONLY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        fio::reset();
        fio::fail_locks_with(c.error);
        for (const char* name : {"TALVEX.LIS", "REPORT.DAT"}) fs::remove(dir_ / name);
        ASSERT_EQ(fio::open(6, p("TALVEX.LIS"), with(fio::OpenStatus::New)), 0);
        ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
        ASSERT_EQ(fio::open(21, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
        testing::internal::CaptureStderr();
        const int report = fio::hold(20);
        const int again = fio::hold(21);  // the same file: not said again
        const int print = fio::hold(6);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(report, c.status);
        EXPECT_EQ(again, c.status);
        EXPECT_EQ(print, c.status);
        EXPECT_FALSE(fio::held(p("REPORT.DAT")));
        fio::close_all();
        const auto warning = [&](const char* file) {
            return "Warning: the file system of " + p(file) + " takes no lock (" + c.reason +
                   "): a run writing it at the same time is not refused\n";
        };
        const std::string expected = *c.reason ? warning("REPORT.DAT") + warning("TALVEX.LIS") : "";
        EXPECT_EQ(said, expected);
        EXPECT_EQ(dir_.read("TALVEX.LIS"), expected);
    }
}

TEST_F(UnlockedFiles, UnitsAppendingToOneFileKeepEveryRecordWhole) {
    fio::fail_locks_with(ENOLCK);
    dir_.write("REPORT.DAT", "before\n");
    ASSERT_NO_FATAL_FAILURE(open_to_extend(20, "REPORT.DAT"));
    ASSERT_NO_FATAL_FAILURE(open_to_extend(21, "REPORT.DAT"));
    // Each record goes to the end as the file stands: one written in two
    // pieces stays whole around the other unit's record.
    EXPECT_EQ(fio::write_line(20, "first 1"), 0);
    EXPECT_EQ(fio::write_line(21, "second 1"), 0);
    EXPECT_EQ(fio::write_partial(20, "first 2, "), 0);
    EXPECT_EQ(fio::write_line(21, "second 2"), 0);
    EXPECT_EQ(fio::write_line(20, "in two pieces"), 0);
    EXPECT_EQ(fio::write_line(21, std::string(3000, 's')), 0);
    EXPECT_EQ(fio::write_line(20, "first 3"), 0);
    EXPECT_EQ(fio::close(21), 0);
    EXPECT_EQ(fio::write_line(20, "first 4"), 0);
    EXPECT_EQ(fio::close(20), 0);
    EXPECT_EQ(dir_.read("REPORT.DAT"), "before\nfirst 1\nsecond 1\nsecond 2\nfirst 2, in two pieces\n" +
                                           std::string(3000, 's') + "\nfirst 3\nfirst 4\n");
    EXPECT_TRUE(fio::lost_outputs().empty());
}

TEST_F(UnlockedFiles, AWriteThatWouldCutAnotherWritersRecordsIsRefused) {
    struct Case {
        const char* what;
        // What the other unit (21, extending the file) and this one (20,
        // opened at the file's start) do before this one writes over it.
        std::function<void()> meanwhile;
        std::function<int()> cut;  // the write or endfile that cuts
        int status;
        std::string file;
    };
    const auto over = [] { return fio::write_line(20, "over"); };
    const std::vector<Case> cases{
        {"alone", [] {}, over, 0, "over\n"},
        {"after another unit's record", [] { fio::write_line(21, "other"); }, over, fio::IOS_READ_ONLY,
         "old\nother\n"},
        // This unit's own record came after the other's: the file is as
        // this unit left it, but the other's record is in it.
        {"after another unit's record and this unit's",
         [] {
             std::string record;
             fio::read_line(20, record);
             fio::write_line(20, "mine");
             fio::write_line(21, "other");
             fio::write_line(20, "mine again");
             fio::rewind(20);
         },
         over, fio::IOS_READ_ONLY, "old\nmine\nother\nmine again\n"},
        {"endfile after another unit's record", [] { fio::write_line(21, "other"); }, [] { return fio::endfile(20); },
         fio::IOS_READ_ONLY, "old\nother\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fio::reset();
        fio::fail_locks_with(ENOLCK);
        dir_.write("REPORT.DAT", "old\n");
        ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
        ASSERT_EQ(fio::hold(20), 0);
        ASSERT_NO_FATAL_FAILURE(open_to_extend(21, "REPORT.DAT"));
        testing::internal::CaptureStderr();
        c.meanwhile();
        const int cut = c.cut();
        // Once refused, the unit writes nothing more.
        const int later = fio::write_line(20, "later");
        const int closed = fio::close(20);
        EXPECT_EQ(fio::close(21), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(cut, c.status);
        EXPECT_EQ(later, c.status);
        EXPECT_EQ(closed, c.status);
        EXPECT_EQ(lost_status(p("REPORT.DAT")), c.status);
        EXPECT_EQ(dir_.read("REPORT.DAT"), c.file + (c.status == 0 ? "later\n" : ""));
        const std::string refusal = "Error: " + p("REPORT.DAT") +
                                    " is written by another run too: this run would cut what that run wrote and "
                                    "writes nothing more into it\n";
        EXPECT_EQ(e2e::count_of(said, refusal), c.status == 0 ? 0 : 1) << said;
    }
}

TEST_F(UnlockedFiles, AnUnlockedFileIsLookedForUnderItsNamesAtItsClose) {
    fio::fail_locks_with(ENOLCK);
    // Kept as ".bak" by a later run that made the name anew: found there.
    ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
    EXPECT_EQ(fio::hold(20), 0);
    EXPECT_EQ(fio::write_line(20, "kept"), 0);
    fs::rename(dir_ / "REPORT.DAT", dir_ / "REPORT.DAT.bak");
    EXPECT_EQ(fio::found_under(20), p("REPORT.DAT.bak"));
    EXPECT_EQ(fio::close(20), 0);
    // Removed under it: listed as lost.
    ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::New)), 0);
    EXPECT_EQ(fio::hold(20), 0);
    EXPECT_EQ(fio::write_line(20, "gone"), 0);
    fs::remove(dir_ / "REPORT.DAT");
    EXPECT_EQ(fio::found_under(20), "");
    EXPECT_EQ(fio::close(20), fio::IOS_FILE_NOT_FOUND);
    EXPECT_EQ(lost_status(p("REPORT.DAT")), fio::IOS_FILE_NOT_FOUND);
    EXPECT_EQ(dir_.read("REPORT.DAT.bak"), "kept\n");
}

TEST_F(UnlockedFiles, ADirectAccessFileKeepsItsRecordsInPlace) {
    fio::fail_locks_with(ENOLCK);
    auto o = with(fio::OpenStatus::Unknown);
    o.form = fio::Form::Unformatted;
    o.access = fio::Access::Direct;
    o.recl = 4;
    ASSERT_EQ(fio::open(20, p("RECORDS.BIN"), o), 0);
    testing::internal::CaptureStderr();
    const int held = fio::hold(20);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(held, 0);
    EXPECT_TRUE(e2e::contains(said, "takes no lock")) << said;
    EXPECT_EQ(fio::write_direct(20, 2, "bbbb", 4), 0);
    EXPECT_EQ(fio::write_direct(20, 1, "aaaa", 4), 0);
    EXPECT_EQ(fio::close(20), 0);
    EXPECT_EQ(dir_.read("RECORDS.BIN"), "aaaabbbb");
}

}  // namespace

}  // namespace unlocked_files_tests
