// ctest-labels: unlocked_folder unlocked_every_mode
// Runs in a folder whose file system takes no lock (the lock calls made to
// fail through a preloaded library), in line mode, in the terminal
// dialogue and in window mode on a display of the test's own (Xvfb):
// - a run alone ends as it does with locks: the same exit code, the same
//   lines on the terminal and the same files, but for the one warning per
//   file that its file system takes no lock;
// - two runs appending to one report, the first stopped (its report open
//   and its heading written) while the second runs whole: both end with
//   exit code 0 and the report holds the earlier text and then both
//   reports, every record whole and in its order; each run says once, on
//   standard error and in its transcript, that the report's file system
//   takes no lock;
// - rounds of two and three runs appending to one report at once: the
//   report's lines are the lines of each run's whole report, interleaved,
//   none cut and none added;
// - a run alone reads no more of its files than with locks.
// The display tests skip with a message where Xvfb or xdotool are
// missing; under CI=true that fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e.hpp"
#include "support/xvfb.hpp"

namespace unlocked_folder_run_tests {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The library that makes a run's lock calls fail.
const fs::path kNoLocks = fs::path(TALVEX_BINARY_DIR) / "tests" / "libno_locks_preload.so";

enum class Interface { Line,
                       Terminal,
                       Window };

const char* name_of(Interface i) {
    switch (i) {
        case Interface::Line: return "line mode";
        case Interface::Terminal: return "terminal dialogue";
        default: return "window mode";
    }
}

// The environment of a run whose lock calls fail with error ("" : they
// do not), that stops itself when it opens stop_at ("" : never), on
// display ("" : none).
std::vector<std::string> preloaded_environment(const fs::path& dir, const std::string& error, const std::string& stop_at,
                                               const std::string& display = "") {
    std::string asan = "ASAN_OPTIONS=";
    std::vector<std::string> env;
    for (std::string& entry : e2e::run_environment(dir)) {
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = entry + ":";
        else if (entry.rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(std::move(entry));
    }
    env.push_back("LD_PRELOAD=" + kNoLocks.string());
    // Under the address sanitizer the preloaded library comes before its
    // run-time, which it would otherwise refuse.
    env.push_back(asan + "verify_asan_link_order=0");
    if (!error.empty()) env.push_back("TALVEX_TEST_LOCK_ERROR=" + error);
    if (!stop_at.empty()) env.push_back("TALVEX_TEST_STOP_AT_OPEN=" + stop_at);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// A run of talvex in dir in one of its interfaces, started without waiting
// for it: its answers from TALVEX.INP in line mode, on standard input (the
// file answers) in the terminal dialogue, and typed into its dialogue
// window on a display; its standard output and error in out and err.  It
// is killed by its process id when the test ends before it does.
class InterfaceRun : public e2e::BackgroundRun {
public:
    InterfaceRun(Interface i, const fs::path& dir, const fs::path& answers, const fs::path& out, const fs::path& err,
                 std::vector<std::string> env)
        : BackgroundRun(dir, i == Interface::Line ? std::vector<std::string>{TALVEX_EXE, "-L"} : std::vector<std::string>{TALVEX_EXE},
                        std::move(env), {Answers(i, answers).fd, out.string(), -1, err.string()}) {}

private:
    // The descriptor of the answers for the terminal dialogue, open while
    // the run is started.
    struct Answers {
        Answers(Interface i, const fs::path& file)
            : fd(i == Interface::Terminal ? ::open(file.c_str(), O_RDONLY | O_CLOEXEC) : -1) {}
        ~Answers() {
            if (fd >= 0) ::close(fd);
        }
        int fd;
    };
};

// Digits masked in the lines that carry the run's date and time: runs
// write the same files and lines but for them.
std::vector<std::string> masked_lines(const std::string& text) {
    std::vector<std::string> lines = e2e::split_lines(text);
    for (std::string& line : lines)
        if (e2e::contains(line, "Revision") || e2e::contains(line, "Access time"))
            for (char& c : line)
                if (c >= '0' && c <= '9') c = '#';
    return lines;
}

// The warning of a run whose lock calls fail with the system's reason.
std::string no_lock_warning(const std::string& file, const std::string& reason) {
    return "Warning: the file system of " + file + " takes no lock (" + reason +
           "): a run writing it at the same time is not refused";
}

// Whether lines are the lines of `copies` copies of report interleaved:
// each line of every copy once, whole, and each copy's in its order.  The
// states after each line are the positions reached in the copies (sorted:
// the copies are alike); a line that fits no state's next line ends the
// search.
bool interleaves(const std::vector<std::string>& lines, const std::vector<std::string>& report, std::size_t copies) {
    if (lines.size() != report.size() * copies) return false;
    std::set<std::vector<std::size_t>> states{std::vector<std::size_t>(copies, 0)};
    for (const std::string& line : lines) {
        std::set<std::vector<std::size_t>> next;
        for (const auto& state : states)
            for (std::size_t k = 0; k < copies; ++k) {
                if (k > 0 && state[k] == state[k - 1]) continue;  // the same as copy k - 1
                if (state[k] >= report.size() || report[state[k]] != line) continue;
                std::vector<std::size_t> moved = state;
                ++moved[k];
                std::sort(moved.begin(), moved.end());
                next.insert(std::move(moved));
            }
        if (next.empty() || next.size() > 100000) return false;
        states = std::move(next);
    }
    return true;
}

// The files of a folder but the answers given, name -> masked lines.
std::vector<std::pair<std::string, std::vector<std::string>>> files_of(const fs::path& dir,
                                                                       const std::set<std::string>& besides) {
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (besides.count(name) == 0) files.emplace_back(name, masked_lines(e2e::read_file(entry.path())));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The system files of the semi-submersible.
void put_system(const fs::path& dir) {
    for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"})
        std::ofstream(dir / f) << e2e::example(std::string("semisub/") + f);
}

// What a lone run left: its exit code, what it said, its files.
struct Alone {
    int code = -1;
    std::vector<std::string> out;
    std::vector<std::string> err;
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
};

// Lines without those equal to one of the warnings, and how many of each
// were taken out.
std::vector<std::string> without(const std::vector<std::string>& lines, const std::vector<std::string>& warnings,
                                 std::vector<int>& counts) {
    counts.assign(warnings.size(), 0);
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        const auto w = std::find(warnings.begin(), warnings.end(), line);
        if (w == warnings.end())
            kept.push_back(line);
        else
            ++counts[static_cast<std::size_t>(w - warnings.begin())];
    }
    return kept;
}

// Compares a run without locks with the same run with them: the same
// exit code, lines and files, but for one warning per file it wrote, on
// standard error and in its transcript (the terminal's lines in the
// dialogue's interfaces).
void expect_as_with_locks(const Alone& locked, const Alone& unlocked, const std::string& reason,
                          Interface interface) {
    EXPECT_EQ(unlocked.code, locked.code);
    const std::vector<std::string> warnings{no_lock_warning("TALVEX.LIS", reason),
                                            no_lock_warning("REPORT.DAT", reason)};
    std::vector<int> counts;
    EXPECT_EQ(without(unlocked.err, warnings, counts), locked.err);
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    // Line mode's transcript is TALVEX.LIS; the dialogue shows it on the
    // terminal in the terminal dialogue.
    const std::vector<std::string> out = without(unlocked.out, warnings, counts);
    EXPECT_EQ(out, locked.out);
    if (interface == Interface::Terminal) {
        EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    }
    ASSERT_EQ(unlocked.files.size(), locked.files.size());
    for (std::size_t k = 0; k < locked.files.size(); ++k) {
        SCOPED_TRACE(locked.files[k].first);
        EXPECT_EQ(unlocked.files[k].first, locked.files[k].first);
        const std::vector<std::string> lines = without(unlocked.files[k].second, warnings, counts);
        EXPECT_EQ(lines, locked.files[k].second);
        if (interface == Interface::Line && locked.files[k].first == "TALVEX.LIS") {
            EXPECT_EQ(counts, (std::vector<int>{1, 1}));
        }
    }
}

// The answers of each run: the shipped basic example, and the
// semi-submersible's static mooring force appended to its report.
struct Script {
    const char* what;
    std::string answers;
    bool system;  // the semi-submersible's files beside it
};

std::vector<Script> scripts() {
    return {{"basic", e2e::example("basic/TALVEX.INP"), false},
            {"statics appended", e2e::appending_statics_script(), true}};
}

const std::string kBefore = "the report before the runs\n";

// The dialogue windows ("TALVEX") on the display.
std::set<Window> dialogue_windows(const xtest::Xvfb& x) {
    std::set<Window> found;
    Display* d = x.connection();
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return found;
    for (unsigned int i = 0; i < n; ++i) {
        char* name = nullptr;
        XWindowAttributes a{};
        if (XFetchName(d, children[i], &name) && name) {
            if (std::string(name) == "TALVEX" && XGetWindowAttributes(d, children[i], &a) &&
                a.map_state == IsViewable)
                found.insert(children[i]);
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// Types a run's answers into its dialogue window on a display: the one
// that was not there before the run started (an ended run's window number
// may come again, a live one's not).
class Typist {
public:
    Typist(const xtest::Xvfb& x, std::string answers) : x_(x), answers_(std::move(answers)) {}
    // Before a run starts.
    void look() { before_ = dialogue_windows(x_); }
    // After it started: false when no window came within 30 s or xdotool
    // failed.
    bool type() const {
        Window w = 0;
        xtest::wait_until(
            [&] {
                for (const Window candidate : dialogue_windows(x_))
                    if (before_.count(candidate) == 0) w = candidate;
                return w != 0;
            },
            30000, 50);
        return w != 0 &&
               x_.xdotool("windowfocus --sync " + std::to_string(w) + " type --delay 5 '" + answers_ + "'") == 0;
    }
    const std::string& display() const { return x_.display(); }

private:
    const xtest::Xvfb& x_;
    std::string answers_;
    std::set<Window> before_;
};

// A run alone in a fresh folder in the interface, its lock calls failing
// with error ("" : with locks); typed into its window by typist on a
// display.
Alone run_alone(Interface interface, const Script& script, const std::string& error, Typist* typist = nullptr) {
    e2e::ScratchDir dir, side;
    if (script.system) put_system(dir.path());
    dir.write("TALVEX.INP", script.answers);
    dir.write("REPORT.DAT", kBefore);
    side.write("answers", script.answers);
    if (typist) typist->look();
    InterfaceRun run(interface, dir.path(), side / "answers", side / "out", side / "err",
                     preloaded_environment(dir.path(), error, "", typist ? typist->display() : ""));
    Alone a;
    if (typist && !typist->type()) return a;
    a.code = run.wait(Clock::now() + std::chrono::seconds(120));
    a.out = masked_lines(side.read("out"));
    a.err = masked_lines(side.read("err"));
    a.files = files_of(dir.path(), {});
    return a;
}

struct LockError {
    const char* error;
    const char* reason;  // the system's words for it
};

const std::vector<LockError> kErrors{
    {"ENOLCK", "No locks available"},
    {"EINVAL", "Invalid argument"},
    {"EOPNOTSUPP", "Operation not supported"},
};

TEST(UnlockedFolderRun, ARunAloneEndsAsItDoesWithLocks) {
    ASSERT_TRUE(fs::exists(kNoLocks)) << kNoLocks;
    for (const Interface interface : {Interface::Line, Interface::Terminal})
        for (const Script& script : scripts()) {
            SCOPED_TRACE(std::string(name_of(interface)) + ", " + script.what);
            const Alone locked = run_alone(interface, script, "");
            ASSERT_EQ(locked.code, 0);
            for (const LockError& e : {kErrors[0], kErrors[1]}) {
                SCOPED_TRACE(e.error);
                expect_as_with_locks(locked, run_alone(interface, script, e.error), e.reason, interface);
            }
        }
}

// The semi-submersible's static mooring force appended to the report
// named report (answered to "Name of report file").
std::string appending_to(const std::string& report) {
    const std::string script = e2e::appending_statics_script();
    const std::string start = "N\n3\n\n";
    EXPECT_EQ(script.rfind(start, 0), 0u) << script;
    return "N\n3\n" + report + "\n" + script.substr(start.size());
}

// The report that one run alone appends to kBefore, masked: in its own
// folder, or in a folder of its own below the report's.
std::vector<std::string> report_alone(bool below = false) {
    e2e::ScratchDir alone, side;
    alone.write("REPORT.DAT", kBefore);
    fs::create_directory(alone / "run");
    const fs::path folder = below ? alone / "run" : alone.path();
    put_system(folder);
    std::ofstream(folder / "TALVEX.INP") << (below ? appending_to("../REPORT.DAT") : e2e::appending_statics_script());
    InterfaceRun single(Interface::Line, folder, "", side / "out", side / "err",
                        preloaded_environment(folder, "", ""));
    EXPECT_EQ(single.wait(Clock::now() + std::chrono::seconds(120)), 0) << side.read("err");
    const std::string whole = alone.read("REPORT.DAT");
    EXPECT_EQ(whole.rfind(kBefore, 0), 0u) << whole;
    EXPECT_EQ(e2e::count_of(whole, "* STATIC MOORING FORCE *"), 1) << whole;
    return masked_lines(whole.substr(kBefore.size()));
}

// Two runs appending to one report in dir, the first stopped while the
// second runs whole, in the interface; typist answers a run on a display.
void expect_two_runs_keep_both(Interface interface, const LockError& e, const std::vector<std::string>& report,
                               Typist* typist = nullptr) {
    const std::string display = typist ? typist->display() : "";
    const auto deadline = Clock::now() + std::chrono::seconds(240);
    e2e::ScratchDir dir, side;
    put_system(dir.path());
    const std::string script = e2e::appending_statics_script();
    dir.write("TALVEX.INP", script);
    dir.write("REPORT.DAT", kBefore);
    side.write("answers", script);
    // The first run stops when it opens the system file: its report is
    // open at the end of the earlier text and its heading written.
    if (typist) typist->look();
    InterfaceRun first(interface, dir.path(), side / "answers", side / "out1", side / "err1",
                       preloaded_environment(dir.path(), e.error, "semisub.tvq", display));
    ASSERT_TRUE(!typist || typist->type()) << "the first run's answers could not be typed";
    ASSERT_TRUE(first.stopped(deadline)) << side.read("err1");
    if (typist) typist->look();
    InterfaceRun second(interface, dir.path(), side / "answers", side / "out2", side / "err2",
                        preloaded_environment(dir.path(), e.error, "", display));
    ASSERT_TRUE(!typist || typist->type()) << "the second run's answers could not be typed";
    const int second_code = second.wait(deadline);
    first.resume();
    const int first_code = first.wait(deadline);
    EXPECT_EQ(first_code, 0) << side.read("err1");
    EXPECT_EQ(second_code, 0) << side.read("err2");

    const std::string both = dir.read("REPORT.DAT");
    ASSERT_EQ(both.rfind(kBefore, 0), 0u) << both;
    EXPECT_TRUE(interleaves(masked_lines(both.substr(kBefore.size())), report, 2)) << both;
    EXPECT_EQ(e2e::count_of(both, "* STATIC MOORING FORCE *"), 2) << both;

    // Each run says it once on standard error and in its transcript (the
    // first run's kept as ".bak" by the second; the terminal's lines in the
    // terminal dialogue), and names its report as written.
    const std::string warning = no_lock_warning("REPORT.DAT", e.reason) + "\n";
    for (const char* err : {"err1", "err2"}) {
        SCOPED_TRACE(err);
        EXPECT_EQ(e2e::count_of(side.read(err), warning), 1) << side.read(err);
    }
    if (interface == Interface::Line) {
        for (const char* transcript : {"TALVEX.LIS.bak", "TALVEX.LIS"}) {
            SCOPED_TRACE(transcript);
            const std::string lis = dir.read(transcript);
            EXPECT_EQ(e2e::count_of(lis, warning), 1) << lis;
            EXPECT_TRUE(e2e::contains(lis, "Report written to file:\n         REPORT.DAT ")) << lis;
        }
    }
    if (interface == Interface::Terminal) {
        for (const char* out : {"out1", "out2"}) {
            SCOPED_TRACE(out);
            const std::string shown = side.read(out);
            EXPECT_EQ(e2e::count_of(shown, warning), 1) << shown;
            EXPECT_TRUE(e2e::contains(shown, "Report written to file:\n         REPORT.DAT\n")) << shown;
            EXPECT_TRUE(e2e::contains(shown, "T A L V E X    T E R M I N A T E D")) << shown;
        }
    }
}

TEST(UnlockedFolderRun, TwoRunsAppendingToOneReportKeepBothReports) {
    ASSERT_TRUE(fs::exists(kNoLocks)) << kNoLocks;
    const std::vector<std::string> report = report_alone();
    ASSERT_FALSE(report.empty());
    for (const LockError& e : kErrors) {
        SCOPED_TRACE(std::string("line mode, ") + e.error);
        expect_two_runs_keep_both(Interface::Line, e, report);
    }
    for (const LockError& e : {kErrors[0], kErrors[1]}) {
        SCOPED_TRACE(std::string("terminal dialogue, ") + e.error);
        expect_two_runs_keep_both(Interface::Terminal, e, report);
    }
}

TEST(UnlockedFolderRun, OnADisplayARunAloneEndsAsWithLocksAndTwoRunsKeepBothReports) {
    ASSERT_TRUE(fs::exists(kNoLocks)) << kNoLocks;
    xtest::Xvfb x;
    if (const std::string why = x.start_with({"xdotool"}); !why.empty()) {
        if (e2e::running_in_ci()) FAIL() << why;
        GTEST_SKIP() << why;
    }
    for (const Script& script : scripts()) {
        SCOPED_TRACE(script.what);
        Typist typist(x, script.answers);
        const Alone locked = run_alone(Interface::Window, script, "", &typist);
        ASSERT_EQ(locked.code, 0);
        const LockError& e = kErrors[0];
        expect_as_with_locks(locked, run_alone(Interface::Window, script, e.error, &typist), e.reason,
                             Interface::Window);
    }
    const std::vector<std::string> report = report_alone();
    Typist typist(x, e2e::appending_statics_script());
    for (const LockError& e : {kErrors[0], kErrors[1]}) {
        SCOPED_TRACE(std::string("window mode, ") + e.error);
        expect_two_runs_keep_both(Interface::Window, e, report, &typist);
    }
}

// Rounds of two and three runs started at once, each in a folder of its
// own (its own print file) appending to one report in the folder above
// that holds 60 kB before them (so that their records come across the
// 64 KiB boundaries of the file), in line mode and in the terminal
// dialogue by turns.
TEST(UnlockedFolderRun, RunsAppendingAtOnceKeepEveryLineWhole) {
    ASSERT_TRUE(fs::exists(kNoLocks)) << kNoLocks;
    const std::vector<std::string> report = report_alone(true);
    ASSERT_FALSE(report.empty());
    std::string before;
    for (int k = 0; before.size() < 60000; ++k) before += "an earlier report's line " + std::to_string(k) + "\n";
    const std::string script = appending_to("../REPORT.DAT");
    constexpr int kRounds = 60;
    int whole = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t runs = round % 2 == 0 ? 2 : 3;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(runs) + " runs");
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        e2e::ScratchDir dir, side;
        dir.write("REPORT.DAT", before);
        std::vector<std::unique_ptr<InterfaceRun>> started;
        for (std::size_t r = 0; r < runs; ++r) {
            const Interface i = (round + r) % 2 == 0 ? Interface::Line : Interface::Terminal;
            const std::string n = std::to_string(r);
            const fs::path folder = dir / ("run" + n);
            fs::create_directory(folder);
            put_system(folder);
            std::ofstream(folder / "TALVEX.INP") << script;
            started.push_back(std::make_unique<InterfaceRun>(i, folder, folder / "TALVEX.INP", side / ("out" + n),
                                                             side / ("err" + n),
                                                             preloaded_environment(folder, "ENOLCK", "")));
        }
        bool ended = true;
        for (std::size_t r = 0; r < runs; ++r) {
            const int code = started[r]->wait(deadline);
            EXPECT_EQ(code, 0) << side.read("err" + std::to_string(r));
            ended = ended && code == 0;
        }
        const std::string all = dir.read("REPORT.DAT");
        ASSERT_EQ(all.rfind(before, 0), 0u) << "the earlier text was not kept";
        const bool interleaved = interleaves(masked_lines(all.substr(before.size())), report, runs);
        EXPECT_TRUE(interleaved) << all.substr(before.size());
        if (!ended || !interleaved) break;  // one round's failure says it all
        ++whole;
    }
    EXPECT_EQ(whole, kRounds);
}

// The semi-submersible's whole example alone: what a run reads (its
// files, its answers, the hydrodynamic data) without locks is what it
// reads with them, within a few per cent; reading the print file and the
// report back at each record would be a hundred times more.
TEST(UnlockedFolderRun, ARunAloneReadsNoMoreThanWithLocks) {
    ASSERT_TRUE(fs::exists(kNoLocks)) << kNoLocks;
    const fs::path example = fs::path(TALVEX_SOURCE_DIR) / "examples" / "semisub";
    for (const Interface interface : {Interface::Line, Interface::Terminal}) {
        SCOPED_TRACE(name_of(interface));
        long long read[2] = {-1, -1};
        for (const int unlocked : {0, 1}) {
            e2e::ScratchDir dir, side;
            fs::copy(example, dir.path(), fs::copy_options::recursive);
            InterfaceRun run(interface, dir.path(), dir / "TALVEX.INP", side / "out", side / "err",
                             preloaded_environment(dir.path(), unlocked ? "ENOLCK" : "", ""));
            EXPECT_EQ(run.wait(Clock::now() + std::chrono::seconds(180), read[unlocked]), 0) << side.read("err");
            EXPECT_TRUE(e2e::contains(dir.read("TALVEX.LIS") + side.read("out"), "Report written to file:"));
        }
        ASSERT_GT(read[0], 0);
        ASSERT_GT(read[1], 0);
        EXPECT_LE(static_cast<double>(read[1]), 1.03 * static_cast<double>(read[0]))
            << read[1] << " bytes read without locks, " << read[0] << " with them";
    }
}

}  // namespace

}  // namespace unlocked_folder_run_tests
