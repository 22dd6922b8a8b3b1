// Test harness of the dialogue: an in-process line-mode fixture in a scratch
// directory, a recording dialogue window, and a small dialogue program run
// as a child process (the test binary re-executed with a scenario name), for
// the paths that end the process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dialogue.hpp"
#include "app/entry.hpp"
#include "shell/options.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"
#include "utility/run_stop.hpp"

namespace dlgtest {

using namespace talvex;

inline bool interface_is_line() {
    std::string value(10, ' ');
    int status = 0;
    get_arg_text("INTERFACE", value, status);
    return value.substr(0, 5) == "LINE ";
}

// Starts the dialogue as the main program does, with the options of the
// run: print file TALVEX.LIS on unit 6, DLG_INIT with the start-up values.
inline void start_run_dialogue() {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    fio::open(6, "TALVEX.LIS", o);
    DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
}

// The same in the test process, from a clean state, in line or window mode.
inline void start_dialogue(bool line_mode) {
    fio::reset();
    reset_dialogue();
    talvex::reset_options();
    if (line_mode) talvex::set_arg("INTERFACE", std::string("LINE"));
    start_run_dialogue();
}

// Line mode in a scratch directory: TALVEX.INP is the script, TALVEX.LIS
// the transcript.
class LineMode : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::filesystem::path old;
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};

    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        fio::reset();
        kvgl::set_dialogue_window(nullptr);
        std::filesystem::current_path(old);
    }
    void start(const std::string& script) {
        dir.write("TALVEX.INP", script);
        start_dialogue(true);
    }
    std::string lis() {
        fio::flush_all();
        return dir.read("TALVEX.LIS");
    }
    std::string file(const std::string& name) {
        fio::flush_all();
        return dir.read(name);
    }
    // The lines of TALVEX.LIS.
    std::vector<std::string> lis_lines() {
        return e2e::split_lines(lis());
    }
    bool lis_has(const std::string& line) {
        for (const auto& l : lis_lines())
            if (l == line) return true;
        return false;
    }
};

// A dialogue window that records every call and answers from a queue.
class RecordingWindow : public kvgl::DialogueWindow {
public:
    std::vector<std::pair<int, std::string>> echoed;
    std::deque<std::string> answers;
    int inits = 0;
    int reads = 0;
    void init(std::string_view, std::string_view, float, int, int, int) override { ++inits; }
    void echo(int mode, std::string_view text) override { echoed.emplace_back(mode, std::string(text)); }
    int read(std::string& line, std::span<const std::string>) override {
        ++reads;
        if (answers.empty()) return 1;
        line = answers.front();
        answers.pop_front();
        return 0;
    }
};

// ---- child-process programs --------------------------------------------
struct ChildResult {
    int exit_code = -1;
    bool timed_out = false;
    std::string out, err;
};

using Scenario = std::function<void(const std::vector<std::string>& args)>;
inline std::map<std::string, Scenario>& scenarios() {
    static std::map<std::string, Scenario> s;
    return s;
}

// The small main program of a child run, on the program's real entry: the
// entry reads the options and runs the scenario in place of the main
// program; the stop exception is caught, the closing hooks close every
// unit, and the exit code is returned.
inline int child_main(const std::string& name, const std::vector<std::string>& args) {
    auto it = scenarios().find(name);
    if (it == scenarios().end()) return 99;
    std::vector<std::string> words{"talvex"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int code = EXIT_ORDERLY;
    try {
        code = program_entry(static_cast<int>(words.size()), argv.data(), [&] {
            it->second(args);
            return EXIT_ORDERLY;
        });
    } catch (const StopRun& stop) {
        code = stop.code();
    }
    run_closing_hooks();
    std::fflush(nullptr);
    return code;
}

// Registers a scenario; in a child process started for it, runs it at
// static initialisation and ends the process with its exit code.
struct ScenarioRegistration {
    ScenarioRegistration(const std::string& name, Scenario s) {
        scenarios()[name] = std::move(s);
        const char* want = std::getenv("TALVEX_DLG_SCENARIO");
        if (want && name == want) {
            std::vector<std::string> args;
            if (const char* a = std::getenv("TALVEX_DLG_ARGS")) {
                std::string cur;
                for (const char* p = a;; ++p) {
                    if (*p == ' ' || *p == '\0') {
                        if (!cur.empty()) args.push_back(cur);
                        cur.clear();
                        if (*p == '\0') break;
                    } else {
                        cur.push_back(*p);
                    }
                }
            }
            _exit(child_main(name, args));
        }
    }
};

inline ChildResult run_child(const e2e::ScratchDir& dir, const std::string& scenario,
                             const std::string& args, const std::string& stdin_text,
                             int timeout_seconds = 20) {
    e2e::ScratchDir side;
    side.write("stdin", stdin_text);
    const auto in = side / "stdin", out = side / "stdout", err = side / "stderr";
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        int fi = ::open(in.c_str(), O_RDONLY);
        int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fi < 0 || fo < 0 || fe < 0) _exit(126);
        dup2(fi, 0);
        dup2(fo, 1);
        dup2(fe, 2);
        setenv("TALVEX_DLG_SCENARIO", scenario.c_str(), 1);
        setenv("TALVEX_DLG_ARGS", args.c_str(), 1);
        setenv("TMPDIR", dir.path().c_str(), 1);
        char* argv[] = {self, nullptr};
        execv(self, argv);
        _exit(127);
    }
    ChildResult r;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) r.exit_code = 128 + WTERMSIG(status);
    r.out = e2e::read_file(out);
    r.err = e2e::read_file(err);
    return r;
}

}  // namespace dlgtest
