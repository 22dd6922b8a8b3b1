// A library preloaded into a run of the program (LD_PRELOAD) that makes it
// meet a file system that takes no lock: every lock call of fcntl fails with
// the error named in TALVEX_TEST_LOCK_ERROR ("ENOLCK", "EINVAL",
// "EOPNOTSUPP" or a number), as on a network file system without a lock
// manager or a FUSE file system; every other call goes to the system.
//
// With TALVEX_TEST_STOP_AT_OPEN naming a file, the run stops itself
// (SIGSTOP) the first time it opens a file of that name, so that a test
// can hold it at a known place of its dialogue and go on with it later
// (SIGCONT).
//
// Built without the sanitizers: it comes before their run-time.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// The error the lock calls fail with, 0 when the variable names none.
int lock_error() {
    const char* name = std::getenv("TALVEX_TEST_LOCK_ERROR");
    if (name == nullptr) return 0;
    if (std::strcmp(name, "ENOLCK") == 0) return ENOLCK;
    if (std::strcmp(name, "EINVAL") == 0) return EINVAL;
    if (std::strcmp(name, "EOPNOTSUPP") == 0) return EOPNOTSUPP;
    return std::atoi(name);
}

bool lock_command(int command) {
    switch (command) {
        case F_GETLK:
        case F_SETLK:
        case F_SETLKW:
        case F_OFD_GETLK:
        case F_OFD_SETLK:
        case F_OFD_SETLKW: return true;
        default: return false;
    }
}

// The system's routine of that name, past this library.
template <class Routine>
Routine next(const char* symbol) {
    return reinterpret_cast<Routine>(::dlsym(RTLD_NEXT, symbol));
}

// fcntl: its argument is passed on as the one word every command takes.
int lock_or_call(int fd, int command, void* argument) {
    if (lock_command(command))
        if (const int error = lock_error(); error != 0) {
            errno = error;
            return -1;
        }
    using Fcntl = int (*)(int, int, ...);
    const auto call = next<Fcntl>("fcntl");
    if (call == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return call(fd, command, argument);
}

// open: stops first when path names the file to stop at.
int stop_or_open(const char* path, int flags, mode_t mode) {
    static bool stopped = false;
    const char* stop_at = std::getenv("TALVEX_TEST_STOP_AT_OPEN");
    if (!stopped && stop_at != nullptr && path != nullptr) {
        const char* slash = std::strrchr(path, '/');
        if (std::strcmp(slash ? slash + 1 : path, stop_at) == 0) {
            stopped = true;
            ::raise(SIGSTOP);
        }
    }
    using Open = int (*)(const char*, int, ...);
    const auto call = next<Open>("open");
    if (call == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return call(path, flags, mode);
}

}  // namespace

extern "C" int fcntl(int fd, int command, ...) {
    std::va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return lock_or_call(fd, command, argument);
}

extern "C" int open(const char* path, int flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    // The mode comes only with O_CREAT or O_TMPFILE.
    const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    return stop_or_open(path, flags, mode);
}

// A program built with 64-bit file offsets calls these names; with 64-bit
// offsets throughout they are the same routines.
static_assert(sizeof(off_t) == sizeof(off64_t));
extern "C" int fcntl64(int fd, int command, ...) __attribute__((alias("fcntl")));
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));
