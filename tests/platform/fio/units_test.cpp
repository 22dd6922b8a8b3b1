// ctest-labels: scratch_folder
// Connecting units: statuses, case-insensitive names, inquiry, scratch
// files, the standard units and the error numbers of failed operations.
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

#include "support/scratch.hpp"
#include "units_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace units_tests {

namespace {

using fio_test::Units;
using fio_test::with;

// While the object lives, a test run as root opens files with the
// permissions of the user nobody: the file-system user and group of this
// thread, whose change from root also drops the capabilities that pass
// over file permissions.  Any other user opens them as ever.
class OpenedAsNobody {
public:
    OpenedAsNobody() : root_(::geteuid() == 0) {
        if (root_) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~OpenedAsNobody() {
        if (root_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    OpenedAsNobody(const OpenedAsNobody&) = delete;
    OpenedAsNobody& operator=(const OpenedAsNobody&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    bool root_;
};

TEST_F(Units, StatusesOfOpen) {
    // OLD on a missing file: 29, unit left unconnected.
    EXPECT_EQ(fio::open(20, p("RES.DAT"), with(fio::OpenStatus::Old)), fio::IOS_FILE_NOT_FOUND);
    EXPECT_FALSE(fio::inquire_unit(20).connected);
    // NEW creates; NEW again on the existing file: 601.
    ASSERT_EQ(fio::open(20, p("RES.DAT"), with(fio::OpenStatus::New)), 0);
    fio::write_line(20, "kept");
    fio::close(20);
    EXPECT_EQ(fio::open(20, p("RES.DAT"), with(fio::OpenStatus::New)), fio::IOS_FILE_EXISTS);
    EXPECT_FALSE(fio::inquire_unit(20).connected);
    EXPECT_EQ(dir_.read("RES.DAT"), "kept\n");
    // UNKNOWN on an existing file keeps it until the first write.
    ASSERT_EQ(fio::open(20, p("RES.DAT"), with(fio::OpenStatus::Unknown)), 0);
    std::string line;
    EXPECT_EQ(fio::read_line(20, line), 0);
    EXPECT_EQ(line, "kept");
    fio::rewind(20);
    fio::write_line(20, "new");
    fio::close(20);
    EXPECT_EQ(dir_.read("RES.DAT"), "new\n");
    // A name that is a directory, and an empty name.
    EXPECT_NE(fio::open(20, dir_.path().string(), with(fio::OpenStatus::Old)), 0);
    EXPECT_EQ(fio::open(20, "   ", with(fio::OpenStatus::Unknown)), fio::IOS_FILE_NAME_ERROR);
    EXPECT_EQ(fio::open(-3, p("X"), with(fio::OpenStatus::Unknown)), fio::IOS_INVALID_UNIT);
    // Direct access needs a record length.
    auto d = with(fio::OpenStatus::Unknown);
    d.access = fio::Access::Direct;
    EXPECT_EQ(fio::open(20, p("D.BIN"), d), fio::IOS_INCONSISTENT_RECL);
}

TEST_F(Units, CaseInsensitiveMatchForReadingExactNameFirst) {
    dir_.write("test.mac", "lower\n");
    ASSERT_EQ(fio::open(11, p("TEST.MAC"), with(fio::OpenStatus::Old)), 0);
    std::string line;
    ASSERT_EQ(fio::read_line(11, line), 0);
    EXPECT_EQ(line, "lower");
    EXPECT_EQ(fio::inquire_unit(11).name, p("test.mac"));
    fio::close(11);
    auto ro = with(fio::OpenStatus::Unknown);
    ro.read_only = true;
    ASSERT_EQ(fio::open(11, p("Test.Mac"), ro), 0);
    EXPECT_EQ(fio::write_line(11, "x"), fio::IOS_WRITE_READONLY);
    fio::close(11);
    EXPECT_EQ(dir_.read("test.mac"), "lower\n");

    dir_.write("TEST.MAC", "upper\n");
    ASSERT_EQ(fio::open(11, p("TEST.MAC"), with(fio::OpenStatus::Old)), 0);
    ASSERT_EQ(fio::read_line(11, line), 0);
    EXPECT_EQ(line, "upper");
    fio::close(11);
    EXPECT_EQ(fio::resolve_existing_name(p("tEsT.mAc")), p("TEST.MAC"));  // several: a fixed choice
    EXPECT_EQ(fio::resolve_existing_name(p("none.mac")), p("none.mac"));

    // New files keep the program's spelling even when another case exists.
    ASSERT_EQ(fio::open(12, p("Test.MAC"), with(fio::OpenStatus::New)), 0);
    fio::close(12);
    EXPECT_TRUE(dir_.exists("Test.MAC"));
    EXPECT_EQ(dir_.read("test.mac"), "lower\n");
}

TEST_F(Units, InquiryFreeUnitsAndReopening) {
    auto info = fio::inquire_unit(6);
    EXPECT_TRUE(info.connected);
    EXPECT_TRUE(fio::inquire_unit(5).connected);
    EXPECT_FALSE(fio::inquire_unit(7).connected);
    const int u = fio::free_unit();
    EXPECT_GE(u, 100);
    ASSERT_EQ(fio::open(u, p("a.txt"), with(fio::OpenStatus::Unknown)), 0);
    EXPECT_NE(fio::free_unit(), u);
    EXPECT_GE(fio::free_unit(), 100);

    auto fi = fio::inquire_file(p("A.TXT"));
    EXPECT_TRUE(fi.exists);
    EXPECT_TRUE(fi.connected);
    EXPECT_EQ(fi.unit, u);
    EXPECT_EQ(fi.name, p("a.txt"));
    auto none = fio::inquire_file(p("b.txt"));
    EXPECT_FALSE(none.exists);
    EXPECT_EQ(none.unit, -1);

    // Opening a connected unit on another file closes the first (flushed).
    fio::write_line(u, "one");
    ASSERT_EQ(fio::open(u, p("b.txt"), with(fio::OpenStatus::Unknown)), 0);
    EXPECT_EQ(dir_.read("a.txt"), "one\n");
    EXPECT_FALSE(fio::inquire_file(p("a.txt")).connected);
    auto d = with(fio::OpenStatus::Unknown);
    d.access = fio::Access::Direct;
    d.form = fio::Form::Unformatted;
    d.recl = 64;
    ASSERT_EQ(fio::open(30, p("d.bin"), d), 0);
    info = fio::inquire_unit(30);
    EXPECT_EQ(info.recl, 64);
    EXPECT_EQ(info.access, fio::Access::Direct);
    EXPECT_EQ(info.form, fio::Form::Unformatted);
    // Closing an unconnected unit is no error; operations on it are.
    EXPECT_EQ(fio::close(77), 0);
    std::string line;
    EXPECT_EQ(fio::read_line(77, line), fio::IOS_NOT_OPEN);
    EXPECT_EQ(fio::write_line(77, "x"), fio::IOS_NOT_OPEN);
}

TEST_F(Units, ScratchAndDeleteRemoveTheFile) {
    ASSERT_EQ(fio::open(40, "", with(fio::OpenStatus::Scratch)), 0);
    fio::write_line(40, "temporary");
    fio::rewind(40);
    std::string line;
    ASSERT_EQ(fio::read_line(40, line), 0);
    EXPECT_EQ(line, "temporary");
    const std::string name = fio::inquire_unit(40).name;
    EXPECT_TRUE(name.empty());
    fio::close(40, fio::Disposition::Keep);  // a scratch file never stays
    ASSERT_EQ(fio::open(41, p("gone.txt"), with(fio::OpenStatus::Unknown)), 0);
    fio::write_line(41, "x");
    fio::close(41, fio::Disposition::Delete);
    EXPECT_FALSE(dir_.exists("gone.txt"));
}

TEST_F(Units, PromptRecordContinuesWithTheNextWrite) {
    ASSERT_EQ(fio::open(6, p("TALVEX.LIS"), with(fio::OpenStatus::Unknown)), 0);
    fio::write_partial(6, "Give a number: ");
    fio::write_line(6, "42");
    fio::write_partial(6, "Unanswered ");
    fio::close(6);  // the open record is ended at close
    EXPECT_EQ(dir_.read("TALVEX.LIS"), "Give a number: 42\nUnanswered \n");
    EXPECT_TRUE(fio::inquire_unit(6).connected);  // back on standard output
    EXPECT_EQ(fio::inquire_unit(6).name, "");
    // A failed open of unit 6 leaves it on standard output as well.
    EXPECT_EQ(fio::open(6, p("missing/TALVEX.LIS"), with(fio::OpenStatus::Unknown)), fio::IOS_FILE_NOT_FOUND);
    EXPECT_TRUE(fio::inquire_unit(6).connected);
}

TEST_F(Units, WritesAreBufferedAndCloseAllFlushes) {
    ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
    fio::write_line(20, "line");
    EXPECT_EQ(dir_.read("REPORT.DAT"), "");  // nothing synced per record
    fio::flush_all();
    EXPECT_EQ(dir_.read("REPORT.DAT"), "line\n");
    fio::write_line(20, "more");
    fio::close_all();
    EXPECT_EQ(dir_.read("REPORT.DAT"), "line\nmore\n");
    EXPECT_FALSE(fio::inquire_unit(20).connected);
}

TEST_F(Units, DiskFullAndPermissionAndTooManyFiles) {
    // A full device: the error shows at the latest when the buffer goes out.
    if (std::filesystem::exists("/dev/full")) {
        ASSERT_EQ(fio::open(20, "/dev/full", with(fio::OpenStatus::Old)), 0);
        int s = 0;
        for (int i = 0; i < 20000 && s == 0; ++i) s = fio::write_line(20, std::string(100, 'x'));
        if (s == 0) s = fio::flush(20);
        EXPECT_EQ(s, fio::IOS_DISK_FULL);
        fio::close(20);
    }
    // Permission denied: a file without permissions and a folder that may
    // only be read, opened as the user nobody when the test runs as root
    // (root may open anything).
    dir_.write("locked.txt", "x\n");
    ::chmod(p("locked.txt").c_str(), 0);
    ::mkdir(p("ro").c_str(), 0555);
    int s1 = 0, s2 = 0;
    {
        OpenedAsNobody nobody;
        s1 = fio::open(20, p("locked.txt"), with(fio::OpenStatus::Old));
        s2 = fio::open(21, p("ro/new.txt"), with(fio::OpenStatus::New));
    }
    EXPECT_EQ(s1, fio::IOS_ACCESS_DENIED);
    EXPECT_EQ(s2, fio::IOS_ACCESS_DENIED);
    // Too many open files, under a small descriptor limit (given back
    // before any check).
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 32;
    int s = ::setrlimit(RLIMIT_NOFILE, &small);
    for (int i = 0; i < 64 && s == 0; ++i)
        s = fio::open(200 + i, p("f" + std::to_string(i)), with(fio::OpenStatus::Unknown));
    fio::reset();
    const int given_back = ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(s, fio::IOS_TOO_MANY_OPEN);
    EXPECT_EQ(given_back, 0);
}

TEST_F(Units, StandardInputAndOutputOnUnits5And6) {
    dir_.write("stdin.txt", "first answer\r\n 3, 4.5\n");
    // The first step that went wrong, 0 when none.
    int failed = 0;
    {
        fio_test::StandardStreamTo in(0, p("stdin.txt"), O_RDONLY);
        fio_test::StandardStreamTo out(1, p("stdout.txt"), O_WRONLY | O_CREAT | O_TRUNC);
        failed = [&] {
            if (!in.connected() || !out.connected()) return 2;
            fio::reset();
            std::string answer;
            fio::write_partial(6, "Question ? ");
            if (fio::read_line(5, answer) != 0) return 3;
            fio::write_line(6, answer);
            int n = 0;
            float x = 0;
            const fio::ListItem items[] = {fio::ListItem::of(n), fio::ListItem::of(x)};
            if (fio::read_list(5, items) != 0) return 4;
            fio::write_list(6, {n, x});
            // End of standard input is reported each time it is read.
            if (fio::read_line(5, answer) != fio::IOS_EOF || fio::read_line(5, answer) != fio::IOS_EOF) return 5;
            if (fio::write_line(5, "x") == 0) return 6;
            return 0;
        }();
        fio::close_all();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(dir_.read("stdout.txt"), "Question ? first answer\n           3   4.50000000    \n");
}

}  // namespace

}  // namespace units_tests
