// A signal ignored for the life of an object, the former action restored
// when it goes: the printer writes to servers that may go away (SIGPIPE)
// and to files that may meet the file-size limit (SIGXFSZ), and a write
// that fails must be said, not end the program (a library must not rely on
// its caller for that).
#pragma once

#include <signal.h>

namespace winsys {

class ScopedIgnoredSignal {
public:
    explicit ScopedIgnoredSignal(int signal_number) : signal_(signal_number) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(signal_, &ignore, &saved_);
    }
    ~ScopedIgnoredSignal() { ::sigaction(signal_, &saved_, nullptr); }
    ScopedIgnoredSignal(const ScopedIgnoredSignal&) = delete;
    ScopedIgnoredSignal& operator=(const ScopedIgnoredSignal&) = delete;

private:
    int signal_;
    struct sigaction saved_ {};
};

}  // namespace winsys
