#include "support/held_elsewhere.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fio/fio.hpp"

namespace e2e {
namespace {

// How long the holding process may take to say that it holds the file.
constexpr int kAnswerMilliseconds = 30000;

}  // namespace

HeldElsewhere::HeldElsewhere(const std::filesystem::path& file) {
    int said[2], kept[2];
    if (::pipe2(said, O_CLOEXEC) != 0) return;
    if (::pipe2(kept, O_CLOEXEC) != 0) {
        ::close(said[0]);
        ::close(said[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // The child keeps nothing of the test's files (a lock shared with
        // the test through an inherited descriptor would outlive the test's
        // own close), opens the file on a unit of its own and holds it.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != said[1] && fd != kept[0]) ::close(fd);
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        const int unit = fio::free_unit();
        const char answer = fio::open(unit, file.string(), o) == 0 && fio::hold(unit) == 0 ? 'h' : 'x';
        if (::write(said[1], &answer, 1) != 1) ::_exit(1);
        // Held until the test ends the process, or itself ends (its end of
        // the pipe closes).
        char c;
        while (::read(kept[0], &c, 1) != 0) {
        }
        ::_exit(0);
    }
    ::close(said[1]);
    ::close(kept[0]);
    kept_ = kept[1];
    if (pid_ < 0) {
        ::close(said[0]);
        return;
    }
    pollfd p{said[0], POLLIN, 0};
    char answer = 0;
    if (::poll(&p, 1, kAnswerMilliseconds) == 1 && ::read(said[0], &answer, 1) == 1) holding_ = answer == 'h';
    ::close(said[0]);
}

HeldElsewhere::~HeldElsewhere() { release(); }

void HeldElsewhere::release() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (kept_ >= 0) ::close(kept_);
    pid_ = -1;
    kept_ = -1;
    holding_ = false;
}

}  // namespace e2e
