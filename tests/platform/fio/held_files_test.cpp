// ctest-labels: nothing_lost_round5
// Files held by a run: a file another process holds is not held again, a
// ".bak" file a run still writes is never replaced, a held file kept as
// ".bak" by a later run is found there and one removed under it is listed
// as lost; standard output that fails is listed as lost too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/keep_backup.hpp"
#include "platform/fio/lost_output.hpp"
#include "units_fixture.hpp"
#include "support/held_elsewhere.hpp"

namespace held_files_tests {

namespace {

namespace fs = std::filesystem;
using fio_test::lost_status;
using fio_test::with;

class HeldFiles : public fio_test::Units {};

TEST_F(HeldFiles, AFileAnotherProcessHoldsIsNotHeldAgainUntilItIsFree) {
    dir_.write("REPORT.DAT", "the other run's report\n");
    fs::create_symlink("REPORT.DAT", dir_ / "link.dat");
    e2e::HeldElsewhere other(dir_ / "REPORT.DAT");
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(fio::held(p("REPORT.DAT")));
    EXPECT_FALSE(fio::held(p("link.dat")));  // a link is replaced as a name, never followed
    EXPECT_FALSE(fio::held(p("missing.dat")));

    ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
    EXPECT_EQ(fio::hold(20), fio::IOS_READ_ONLY);
    EXPECT_EQ(fio::close(20), 0);
    EXPECT_EQ(dir_.read("REPORT.DAT"), "the other run's report\n");

    other.release();
    EXPECT_FALSE(fio::held(p("REPORT.DAT")));
    ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
    EXPECT_EQ(fio::hold(20), 0);
    EXPECT_TRUE(fio::held(p("REPORT.DAT")));  // held by this run's unit
    EXPECT_EQ(fio::close(20), 0);
    EXPECT_FALSE(fio::held(p("REPORT.DAT")));

    // A device is written as it is and holds nothing.
    ASSERT_EQ(fio::open(21, "/dev/null", with(fio::OpenStatus::Old)), 0);
    EXPECT_EQ(fio::hold(21), 0);
    EXPECT_FALSE(fio::held("/dev/null"));
}

TEST_F(HeldFiles, KeepBackupNeverReplacesABakThatARunStillWrites) {
    for (const fio::BackupBy how : {fio::BackupBy::Move, fio::BackupBy::Copy}) {
        SCOPED_TRACE(how == fio::BackupBy::Move ? "move" : "copy");
        dir_.write("REPORT.DAT", "the later run's report\n");
        dir_.write("REPORT.DAT.bak", "the report a run still writes\n");
        {
            e2e::HeldElsewhere other(dir_ / "REPORT.DAT.bak");
            ASSERT_TRUE(other.holding());
            EXPECT_EQ(fio::keep_backup(p("REPORT.DAT"), how), EBUSY);
            EXPECT_EQ(dir_.read("REPORT.DAT"), "the later run's report\n");
            EXPECT_EQ(dir_.read("REPORT.DAT.bak"), "the report a run still writes\n");
        }
        // Once that run has ended the ".bak" is an earlier version as any.
        EXPECT_EQ(fio::keep_backup(p("REPORT.DAT"), how), 0);
        EXPECT_EQ(dir_.read("REPORT.DAT.bak"), "the later run's report\n");
        fs::remove(dir_ / "REPORT.DAT");
        fs::remove(dir_ / "REPORT.DAT.bak");
    }
}

TEST_F(HeldFiles, AHeldFileIsFoundUnderItsBakNameOrListedAsLost) {
    struct Case {
        const char* what;
        bool written;
        std::function<void(const e2e::ScratchDir&)> meanwhile;
        std::string found;  // "" when the file is under neither name
        int close_status;
    };
    const std::vector<Case> cases{
        {"left alone", true, [](const e2e::ScratchDir&) {}, "REPORT.DAT", 0},
        {"kept as .bak by a later run", true,
         [](const e2e::ScratchDir& d) { fs::rename(d / "REPORT.DAT", d / "REPORT.DAT.bak"); }, "REPORT.DAT.bak", 0},
        {"removed", true, [](const e2e::ScratchDir& d) { fs::remove(d / "REPORT.DAT"); }, "",
         fio::IOS_FILE_NOT_FOUND},
        {"renamed elsewhere", true,
         [](const e2e::ScratchDir& d) { fs::rename(d / "REPORT.DAT", d / "mine.dat"); }, "",
         fio::IOS_FILE_NOT_FOUND},
        // Nothing was written into it: nothing is lost.
        {"removed while empty", false, [](const e2e::ScratchDir& d) { fs::remove(d / "REPORT.DAT"); }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fio::reset();
        for (const char* name : {"REPORT.DAT", "REPORT.DAT.bak", "mine.dat"}) fs::remove(dir_ / name);
        ASSERT_EQ(fio::open(20, p("REPORT.DAT"), with(fio::OpenStatus::Unknown)), 0);
        ASSERT_EQ(fio::hold(20), 0);
        if (c.written) {
            ASSERT_EQ(fio::write_line(20, "a record"), 0);
        }
        c.meanwhile(dir_);
        EXPECT_EQ(fio::found_under(20), c.found.empty() ? "" : p(c.found));
        EXPECT_EQ(fio::close(20), c.close_status);
        EXPECT_EQ(lost_status(p("REPORT.DAT")), c.close_status);
        if (!c.found.empty()) {
            EXPECT_EQ(dir_.read(c.found), "a record\n");
        }
    }
}

TEST_F(HeldFiles, StandardOutputThatFailsIsListedAsLost) {
    struct Case {
        const char* what;
        std::function<void()> write;
        int status;
    };
    const std::vector<Case> cases{
        {"a record on unit 6", [] { fio::write_line(6, "a record"); }, fio::IOS_DISK_FULL},
        // Written past the units the reason is not known, only the failure.
        {"a line written past the units",
         [] {
             std::fputs("a line\n", stdout);
             std::fflush(stdout);
         },
         fio::IOS_WRITE_ERROR},
        {"nothing written", [] {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fio::reset();
        int listed = -1, after = -1;
        {
            // No check inside: a failure said here would go to the full device.
            fio_test::StandardStreamTo full(1, "/dev/full", O_WRONLY);
            c.write();
            fio::close_all();
            after = fio::standard_output_status();
            listed = lost_status("standard output");
        }
        EXPECT_EQ(after, c.status);
        EXPECT_EQ(listed, c.status);
    }
}

}  // namespace

}  // namespace held_files_tests
