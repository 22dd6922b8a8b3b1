// ctest-labels: nothing_lost_round5
// What stands at the name of a file written over in place decides what its
// ".bak" copy does: a named pipe or a socket is refused without being
// opened (a pipe would hold the open until a writer came), a device is
// nothing to keep; and the last failure says which file, which ".bak" name
// and why, for the message of the refused output.
#include "platform/fio/keep_backup.hpp"

#include "support/scratch.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace keep_backup_kinds_tests {

namespace {

namespace fs = std::filesystem;

TEST(KeepBackupKinds, APipeOrASocketIsRefusedAndADeviceIsNothingToKeep) {
    e2e::ScratchDir dir;
    const fs::path pipe = dir / "copy.tvq";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The test holds the pipe open for writing and reading, so that an
    // open of it for reading returns at once and a check that fails ends.
    const int held = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    EXPECT_NE(fio::keep_backup(pipe.string(), fio::BackupBy::Copy), 0);
    ::close(held);
    const fio::BackupFailure pipe_failure = fio::last_backup_failure();

    const fs::path socket = dir / "out.tzo";
    ASSERT_TRUE(e2e::bind_socket_at(socket));
    EXPECT_NE(fio::keep_backup(socket.string(), fio::BackupBy::Copy), 0);
    const fio::BackupFailure socket_failure = fio::last_backup_failure();

    // A device (through a link at the name) is written as it is: nothing
    // to keep, nothing refused.
    const fs::path device = dir / "restor.npl";
    fs::create_symlink("/dev/null", device);
    EXPECT_EQ(fio::keep_backup(device.string(), fio::BackupBy::Copy), 0);
    EXPECT_EQ(fio::last_backup_failure().error, 0);

    // Nothing was made beside them, and they are as they were.
    for (const char* name : {"copy.tvq.bak", "out.tzo.bak", "restor.npl.bak"}) EXPECT_FALSE(dir.exists(name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(socket)));

    EXPECT_TRUE(pipe_failure.not_a_file);
    EXPECT_EQ(pipe_failure.kind, "a named pipe");
    EXPECT_EQ(pipe_failure.file, pipe.string());
    EXPECT_TRUE(socket_failure.not_a_file);
    EXPECT_EQ(socket_failure.kind, "a socket");
}

TEST(KeepBackupKinds, TheLastFailureNamesTheBakAndItsCause) {
    e2e::ScratchDir dir;
    dir.write("OUT.DAT", "results\n");
    fs::create_directory(dir / "OUT.DAT.bak");
    const std::string file = (dir / "OUT.DAT").string();
    for (fio::BackupBy how : {fio::BackupBy::Copy, fio::BackupBy::Move}) {
        const int error = fio::keep_backup(file, how);
        const fio::BackupFailure& failure = fio::last_backup_failure();
        EXPECT_NE(error, 0);
        EXPECT_EQ(failure.error, error);
        EXPECT_EQ(failure.file, file);
        EXPECT_EQ(failure.backup, file + ".bak");
        EXPECT_EQ(failure.how, how);
        EXPECT_FALSE(failure.not_a_file);
        // A folder at the ".bak" name cannot be replaced by a file.
        EXPECT_TRUE(error == EISDIR || error == ENOTEMPTY || error == EEXIST) << std::strerror(error);
    }
    // A keeping that succeeds leaves no failure behind.
    fs::remove(dir / "OUT.DAT.bak");
    EXPECT_EQ(fio::keep_backup(file, fio::BackupBy::Copy), 0);
    EXPECT_EQ(fio::last_backup_failure().error, 0);
    EXPECT_EQ(dir.read("OUT.DAT.bak"), "results\n");
}

}  // namespace

}  // namespace keep_backup_kinds_tests
