#include "platform/fio/keep_backup.hpp"
#include "platform/fio/fio.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace fio {
namespace {

// Bytes of the copy moved per read.
constexpr std::size_t kCopyChunk = 65536;
// Temporary names tried before the copy gives up.
constexpr int kTemporaryTries = 100;

int copy_bytes(int from, int to) {
    static thread_local char buffer[kCopyChunk];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

// A new file of the process's own beside target, created exclusively: an
// existing file or link of the name is never opened.
int create_temporary(const std::string& target, std::string& made, mode_t mode) {
    for (int k = 0; k < kTemporaryTries; ++k) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld.%d.tmp", static_cast<long>(::getpid()), k);
        made = target + suffix;
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The kind of a name that Copy refuses, nullptr for any other.
const char* refused_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return nullptr;
}

int copy_to(const std::string& file, const std::string& target, BackupFailure& record) {
    // The kind is looked at before the file is opened: the open of a named
    // pipe would wait for a writer for ever, and that of a device may act
    // on it.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    auto refuse = [&record](const char* kind) {
        record.not_a_file = true;
        record.kind = kind;
        return ENXIO;
    };
    if (const char* kind = refused_kind(st.st_mode)) return refuse(kind);
    if (!S_ISREG(st.st_mode)) return 0;  // a device or a folder holds nothing to keep
    // Without waiting: a pipe put at the name since the look above is
    // found by the look below.
    const int from = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) return errno == ENOENT ? 0 : errno;
    if (::fstat(from, &st) != 0) {
        const int err = errno;
        ::close(from);
        return err;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(from);
        const char* kind = refused_kind(st.st_mode);
        return kind ? refuse(kind) : 0;
    }
    std::string temporary;
    const int to = create_temporary(target, temporary, st.st_mode & 07777);
    if (to < 0) {
        const int err = errno;
        ::close(from);
        return err;
    }
    int err = copy_bytes(from, to);
    ::close(from);
    // The bytes still on their way show their failure (a full disk) at the
    // close.
    if (::close(to) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(temporary.c_str());
    return err;
}

BackupFailure& backup_record() {
    static thread_local BackupFailure record;
    return record;
}

}  // namespace

int keep_backup(const std::string& file, BackupBy how) {
    BackupFailure& record = backup_record();
    record = BackupFailure{};
    record.file = file;
    record.backup = file + ".bak";
    record.how = how;
    if (file.empty()) return 0;
    // A ".bak" that a run still writes (a file it made anew, kept under
    // that name by a later run) is not replaced: what it writes would be in
    // no file.
    if (held(record.backup)) {
        record.error = EBUSY;
        return record.error;
    }
    if (how == BackupBy::Copy) {
        record.error = copy_to(file, record.backup, record);
        return record.error;
    }
    // rename() replaces the ".bak" name itself, a symbolic link there too,
    // in one step.
    if (::rename(file.c_str(), record.backup.c_str()) != 0 && errno != ENOENT) record.error = errno;
    return record.error;
}

const BackupFailure& last_backup_failure() { return backup_record(); }

}  // namespace fio
