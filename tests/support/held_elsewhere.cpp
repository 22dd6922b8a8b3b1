#include "support/held_elsewhere.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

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
    // The holder is the program hold_file, started by posix_spawn with its
    // arguments made before: a forked child of a test with threads must not
    // run the record layer (nor allocate) before an exec.  It keeps nothing
    // of the test's files (a lock shared with the test through an inherited
    // descriptor would outlive the test's own close): its standard input is
    // the pipe that keeps it holding, its standard output the one on which
    // it answers.
    std::string exe = HOLD_FILE_EXE, name = file.string();
    char* argv[] = {exe.data(), name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, kept[0], 0);
    posix_spawn_file_actions_adddup2(&actions, said[1], 1);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int spawned = ::posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(said[1]);
    ::close(kept[0]);
    kept_ = kept[1];
    if (spawned != 0) {
        pid_ = -1;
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
