// Test harness of the dialogue: an in-process line-mode fixture in a scratch
// directory, a recording dialogue window, and a small dialogue program run
// as a child process (the test binary re-executed with a scenario name), for
// the paths that end the process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dialogue.hpp"
#include "app/entry.hpp"
#include "shell/options.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "platform/fio/fio.hpp"
#include "support/e2e.hpp"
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
    // Starts the dialogue with the script and opens the report file
    // REPORT.DAT on unit 20; batch 1 makes an exhausted input an abort
    // instead of a wait.
    void begin(const std::string& script, int batch = 0) {
        start(script);
        if (batch != 0) dlg_switches()[SW_IBATCH] = batch;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(20, "REPORT.DAT", o);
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
    // Position (0-based) of the first TALVEX.LIS line equal to text, -1.
    int find_line(const std::string& text, int from = 0) {
        const auto v = lis_lines();
        for (std::size_t i = static_cast<std::size_t>(from); i < v.size(); ++i)
            if (v[i] == text) return static_cast<int>(i);
        return -1;
    }
    // How many TALVEX.LIS lines contain text.
    int count_containing(const std::string& text) {
        int n = 0;
        for (const auto& l : lis_lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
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
// What a child run left: exit code, whether it was killed for running too
// long, standard output and standard error.
using ChildResult = e2e::RunResult;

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
    std::vector<char*> argv = e2e::exec_list(words);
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

// Runs the scenario in a child process (this test program started again)
// in dir, with the options args and stdin_text on standard input.
inline ChildResult run_child(const e2e::ScratchDir& dir, const std::string& scenario, const std::string& args,
                             const std::string& stdin_text, int timeout_seconds = 20) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    return e2e::run_program(dir, {self}, {{"TALVEX_DLG_SCENARIO", scenario}, {"TALVEX_DLG_ARGS", args}},
                            stdin_text, timeout_seconds);
}

}  // namespace dlgtest
