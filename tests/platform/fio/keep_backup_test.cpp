// ctest-labels: nothing_lost_round4
// Keeping the earlier version of a file as name + ".bak": whatever stands at
// the ".bak" name (nothing, an older copy, a symbolic link to another file,
// a link to nowhere) is replaced as a name, the file a link points to is
// never written, and no temporary file is left behind.
#include "platform/fio/keep_backup.hpp"

#include "support/scratch.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace keep_backup_tests {

namespace {

namespace fs = std::filesystem;

// What stands at the ".bak" name before the file is kept.
enum class KeepBackupAtBak { Nothing,
                             OlderCopy,
                             LinkToVictim,
                             DanglingLink };

struct KeepBackupCase {
    const char* what;
    fio::BackupBy how;
    KeepBackupAtBak at_bak;
};

std::vector<std::string> keep_backup_names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(KeepBackup, TheBakNameIsReplacedNeverWrittenThrough) {
    const std::string earlier = "the earlier report\nline two\n";
    const std::string victim = "a file the user keeps elsewhere\n";
    const std::vector<KeepBackupCase> cases{
        {"move, nothing at .bak", fio::BackupBy::Move, KeepBackupAtBak::Nothing},
        {"move over an older copy", fio::BackupBy::Move, KeepBackupAtBak::OlderCopy},
        {"move over a link", fio::BackupBy::Move, KeepBackupAtBak::LinkToVictim},
        {"move over a dangling link", fio::BackupBy::Move, KeepBackupAtBak::DanglingLink},
        {"copy, nothing at .bak", fio::BackupBy::Copy, KeepBackupAtBak::Nothing},
        {"copy over an older copy", fio::BackupBy::Copy, KeepBackupAtBak::OlderCopy},
        {"copy over a link", fio::BackupBy::Copy, KeepBackupAtBak::LinkToVictim},
        {"copy over a dangling link", fio::BackupBy::Copy, KeepBackupAtBak::DanglingLink},
    };
    for (const KeepBackupCase& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        dir.write("REPORT.DAT", earlier);
        dir.write("victim.txt", victim);
        ::chmod((dir / "REPORT.DAT").c_str(), 0640);
        switch (c.at_bak) {
            case KeepBackupAtBak::Nothing: break;
            case KeepBackupAtBak::OlderCopy: dir.write("REPORT.DAT.bak", "an older copy\n"); break;
            case KeepBackupAtBak::LinkToVictim: fs::create_symlink("victim.txt", dir / "REPORT.DAT.bak"); break;
            case KeepBackupAtBak::DanglingLink: fs::create_symlink("nowhere.txt", dir / "REPORT.DAT.bak"); break;
        }
        const std::string file = (dir / "REPORT.DAT").string();
        ASSERT_EQ(fio::keep_backup(file, c.how), 0);

        EXPECT_EQ(dir.read("victim.txt"), victim);
        EXPECT_FALSE(dir.exists("nowhere.txt"));
        EXPECT_FALSE(fs::is_symlink(dir / "REPORT.DAT.bak"));
        EXPECT_TRUE(fs::is_regular_file(dir / "REPORT.DAT.bak"));
        EXPECT_EQ(dir.read("REPORT.DAT.bak"), earlier);
        // The copy keeps the file's permissions.
        EXPECT_EQ(fs::status(dir / "REPORT.DAT.bak").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (c.how == fio::BackupBy::Copy)
            EXPECT_EQ(dir.read("REPORT.DAT"), earlier);
        else
            EXPECT_FALSE(dir.exists("REPORT.DAT"));
        std::vector<std::string> expected{"REPORT.DAT.bak", "victim.txt"};
        if (c.how == fio::BackupBy::Copy) expected.insert(expected.begin(), "REPORT.DAT");
        EXPECT_EQ(keep_backup_names(dir.path()), expected);
    }
}

TEST(KeepBackup, NothingToKeepAndFailuresChangeNothing) {
    e2e::ScratchDir dir;
    // A missing file is nothing to keep, either way.
    for (fio::BackupBy how : {fio::BackupBy::Move, fio::BackupBy::Copy})
        EXPECT_EQ(fio::keep_backup((dir / "MISSING.DAT").string(), how), 0);
    EXPECT_TRUE(keep_backup_names(dir.path()).empty());

    // A folder at the ".bak" name cannot be replaced by a file: the error
    // is returned, the file stays, and no temporary is left.
    dir.write("OUT.DAT", "results\n");
    fs::create_directory(dir / "OUT.DAT.bak");
    for (fio::BackupBy how : {fio::BackupBy::Move, fio::BackupBy::Copy}) {
        EXPECT_NE(fio::keep_backup((dir / "OUT.DAT").string(), how), 0);
        EXPECT_EQ(dir.read("OUT.DAT"), "results\n");
        EXPECT_TRUE(fs::is_directory(dir / "OUT.DAT.bak"));
        EXPECT_EQ(keep_backup_names(dir.path()), (std::vector<std::string>{"OUT.DAT", "OUT.DAT.bak"}));
    }
}

}  // namespace

}  // namespace keep_backup_tests
