// ctest-labels: scratch_folder
// The test harness's own runs.  A program run by run_program starts while
// other threads of the test hold the locks of the process (a print server
// of the test's own, a program's wait): threads allocate and free without
// pause, and one takes the environment's lock over and over (an unsetenv of
// a name that is not set, which changes nothing).  The run's child takes
// no such lock before its program starts, so every run ends, with its
// folder as TMPDIR, no DISPLAY unless the test names one, the test's own
// variables and its standard input.  A print server of the test's own prints wherever
// TMPDIR lies: far longer than a socket path may be, or in a folder that
// only its owner may enter (the print filters of a cupsd started by root
// run as lp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e.hpp"
#include "support/print_server.hpp"

namespace harness_runs_tests {

namespace {

namespace fs = std::filesystem;

// Threads that hold the process's locks often until the object goes:
// `allocating` of them allocate and free small blocks, of the sizes a
// child's environment and argument lists take; one more takes the
// environment's lock (glibc's, which a forked child finds as it was).
class Busy {
public:
    explicit Busy(int allocating) {
        for (int t = 0; t < allocating; ++t)
            threads_.emplace_back([this, t] {
                std::vector<std::unique_ptr<char[]>> blocks(64);
                std::vector<std::string> words(64);
                for (std::size_t k = 0; !stop_; ++k) {
                    blocks[k % blocks.size()] = std::make_unique<char[]>(16 + (k * 7 + t * 13) % 240);
                    words[(k + 32) % words.size()] = std::string(20 + k % 100, 'x');
                }
            });
        threads_.emplace_back([this] {
            while (!stop_) ::unsetenv("HARNESS_RUNS_NEVER_SET");
        });
    }
    ~Busy() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// A variable of the test's own environment set for the object's life.
class EnvironmentAs {
public:
    EnvironmentAs(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentAs() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvironmentAs(const EnvironmentAs&) = delete;
    EnvironmentAs& operator=(const EnvironmentAs&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ProgramRunner, EveryRunEndsWhileOtherThreadsHoldTheProcesssLocks) {
    const std::string sh = e2e::on_path("sh");
    ASSERT_FALSE(sh.empty());
    // The tester's own display, which a run does not see unless named.
    const EnvironmentAs display("DISPLAY", ":31");
    struct Case {
        std::map<std::string, std::string> env;
        std::string display;  // what the run sees ("unset": none)
        std::string tmpdir;   // "": the run's folder
    };
    const Case cases[] = {
        {{{"RUNNER_MARK", "k"}}, "unset", ""},
        {{{"RUNNER_MARK", "k"}, {"DISPLAY", ":7"}}, ":7", ""},
        {{{"RUNNER_MARK", "k"}, {"TMPDIR", "/nowhere"}}, "unset", "/nowhere"},
    };
    const std::vector<std::string> argv{
        sh, "-c", R"sh(read line; printf '%s|%s|%s|%s|%s' "$TMPDIR" "${DISPLAY-unset}" "$RUNNER_MARK" "$line" "$(pwd -P)")sh"};
    const Busy busy(3);
    e2e::ScratchDir dir;
    const std::string here = fs::canonical(dir.path()).string();
    // A child that waited for a lock held by a thread would be killed at
    // its time limit and the loop ends at the first such run.
    for (int k = 0; k < 150; ++k) {
        const Case& c = cases[k % 3];
        SCOPED_TRACE("run " + std::to_string(k));
        const e2e::RunResult r = e2e::run_program(dir, argv, c.env, "fed\n", 30);
        ASSERT_FALSE(r.timed_out) << "the run's child did not start its program within 30 s";
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_EQ(r.out, (c.tmpdir.empty() ? dir.path().string() : c.tmpdir) + "|" + c.display + "|k|fed|" + here);
    }
}

TEST(ProgramRunner, AProgramThatCannotRunEndsWith127AndSaysWhy) {
    e2e::ScratchDir dir;
    const e2e::RunResult r = e2e::run_program(dir, {(dir / "no-such-program").string()}, {}, "", 30);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 127);
    EXPECT_NE(r.err.find("no-such-program"), std::string::npos) << r.err;
}

// Wherever TMPDIR lies, the print server's socket fits and it prints a
// PostScript page through its filters, and a socket in a folder for
// servers takes connections.
TEST(ServerFolders, APrintServerPrintsWhereverTmpdirLies) {
    for (const char* tool : {e2e::CUPSD, e2e::LPADMIN, e2e::PDF_MODEL, e2e::LP}) {
        if (::access(tool, F_OK) == 0) continue;
        const std::string why = std::string(tool) + " is missing (tools/deps.sh installs it)";
        if (e2e::running_in_ci()) FAIL() << why;
        GTEST_SKIP() << why;
    }
    struct Case {
        const char* what;
        std::size_t length;  // of TMPDIR, at least
        bool open;           // every user may pass through TMPDIR's own folders
    };
    const Case cases[] = {{"short and open", 0, true}, {"long and open", 150, true}, {"short and private", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const e2e::ScratchDir outer;
        fs::path tmpdir = outer.path();
        while (tmpdir.string().size() < c.length) tmpdir /= "a-rather-long-scratch-folder";
        fs::create_directories(tmpdir);
        const fs::perms mode = c.open ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec
                                      : fs::perms::owner_all;
        for (fs::path p = tmpdir; p.string().size() >= outer.path().string().size(); p = p.parent_path())
            fs::permissions(p, mode);
        const EnvironmentAs as("TMPDIR", tmpdir.string());

        const e2e::ScratchDir side(e2e::Place::ForServers);
        const e2e::MisbehavingServer closing(side / "close.sock", e2e::Misbehaviour::CloseAtOnce);
        EXPECT_TRUE(closing.listening()) << closing.path();

        e2e::PrintServer server;
        ASSERT_EQ(server.problem(), "");
        EXPECT_LE(server.socket().size(), 107u) << server.socket();
        ASSERT_FALSE(server.add_queue("q").has_value()) << server.log();
        e2e::ScratchDir dir;
        dir.write("page.ps", "%!PS\n72 72 moveto 300 300 lineto stroke\nshowpage\n");
        ASSERT_EQ(server.print(dir, "q", "page.ps"), "");
        // The generic PDF printer's job: the PDF behind a PJL header.
        EXPECT_TRUE(e2e::contains(e2e::read_file(server.out("q.pdf")), "%PDF-")) << server.log();
    }
}

}  // namespace

}  // namespace harness_runs_tests
