// ctest-labels: unlocked_folder
// Two runs appending to one report in a folder whose file system takes no
// lock (the lock calls made to fail through a preloaded library, with
// each of three errors): the first run, its report open and its heading
// written, is stopped while the second one runs whole.  Both end with exit
// code 0 and the report holds the earlier text and then both reports,
// every record whole and in its order; each run says once, on standard
// error and in its transcript, that the report's file system takes no
// lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e.hpp"

namespace unlocked_folder_run_tests {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The library that makes a run's lock calls fail.
const fs::path kNoLocks = fs::path(TALVEX_BINARY_DIR) / "tests" / "libno_locks_preload.so";

// The environment of a run whose lock calls fail with error (and, with
// stop_at, that stops itself when it opens that file).
std::vector<std::string> unlocked_environment(const fs::path& dir, const std::string& error,
                                              const std::string& stop_at) {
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
    env.push_back("TALVEX_TEST_LOCK_ERROR=" + error);
    if (!stop_at.empty()) env.push_back("TALVEX_TEST_STOP_AT_OPEN=" + stop_at);
    return env;
}

// A line-mode run of talvex in dir, started without waiting for it (its
// standard output and error in files), and killed by its process id when
// the test ends before it does.
class LineModeRun : public e2e::BackgroundRun {
public:
    LineModeRun(const fs::path& dir, const fs::path& out, const fs::path& err, std::vector<std::string> env)
        : BackgroundRun(dir, {TALVEX_EXE, "-L"}, std::move(env), {-1, out.string(), -1, err.string()}) {}
};

// The lines of a report with the run's date and time masked: two runs
// write the same report but for them.
std::vector<std::string> report_lines(const std::string& text) {
    std::vector<std::string> lines = e2e::split_lines(text);
    for (std::string& line : lines)
        if (e2e::contains(line, "TALVEX Revision") || e2e::contains(line, "Access time"))
            for (char& c : line)
                if (c >= '0' && c <= '9') c = '#';
    return lines;
}

// Whether lines are the lines of a and of b interleaved: each line of both
// once, whole, and each report's in its own order.
bool interleaves(const std::vector<std::string>& lines, const std::vector<std::string>& a,
                 const std::vector<std::string>& b) {
    if (lines.size() != a.size() + b.size()) return false;
    // Row i of the table: can[j] says whether the first i + j lines are the
    // first i of a and the first j of b.
    std::vector<char> can(b.size() + 1, 0);
    for (std::size_t i = 0; i <= a.size(); ++i)
        for (std::size_t j = 0; j <= b.size(); ++j) {
            if (i == 0 && j == 0) {
                can[0] = 1;
                continue;
            }
            const std::string& line = lines[i + j - 1];
            const bool from_a = i > 0 && can[j] != 0 && a[i - 1] == line;
            const bool from_b = j > 0 && can[j - 1] != 0 && b[j - 1] == line;
            can[j] = from_a || from_b ? 1 : 0;
        }
    return can[b.size()] != 0;
}

TEST(UnlockedFolderRun, TwoRunsAppendingToOneReportKeepBothReports) {
    ASSERT_TRUE(fs::exists(kNoLocks)) << kNoLocks;
    const auto deadline = Clock::now() + std::chrono::seconds(240);
    // The semi-submersible's static mooring force, appended to the report.
    const std::string script = e2e::appending_statics_script();
    const std::string before = "the report before both runs\n";
    auto fill = [&](const e2e::ScratchDir& dir) {
        for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"})
            dir.write(f, e2e::example(std::string("semisub/") + f));
        dir.write("TALVEX.INP", script);
        dir.write("REPORT.DAT", before);
    };
    // The report one run alone appends.
    e2e::ScratchDir alone;
    fill(alone);
    const e2e::RunResult single = e2e::run_script(alone, script);
    ASSERT_EQ(single.exit_code, 0) << single.err;
    const std::string whole = alone.read("REPORT.DAT");
    ASSERT_EQ(whole.rfind(before, 0), 0u) << whole;
    const std::vector<std::string> report = report_lines(whole.substr(before.size()));
    ASSERT_EQ(e2e::count_of(whole, "* STATIC MOORING FORCE *"), 1) << whole;

    struct Case {
        const char* error;
        const char* reason;  // the system's words for it
    };
    const std::vector<Case> cases{
        {"ENOLCK", "No locks available"},
        {"EINVAL", "Invalid argument"},
        {"EOPNOTSUPP", "Operation not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        e2e::ScratchDir dir, side;
        fill(dir);
        // The first run stops when it opens the system file: its report is
        // open at the end of the earlier text and its heading written.
        LineModeRun first(dir.path(), side / "out1", side / "err1",
                          unlocked_environment(dir.path(), c.error, "semisub.tvq"));
        ASSERT_TRUE(first.stopped(deadline)) << side.read("err1");
        LineModeRun second(dir.path(), side / "out2", side / "err2", unlocked_environment(dir.path(), c.error, ""));
        const int second_code = second.wait(deadline);
        first.resume();
        const int first_code = first.wait(deadline);
        EXPECT_EQ(first_code, 0) << side.read("err1");
        EXPECT_EQ(second_code, 0) << side.read("err2");

        const std::string both = dir.read("REPORT.DAT");
        ASSERT_EQ(both.rfind(before, 0), 0u) << both;
        EXPECT_TRUE(interleaves(report_lines(both.substr(before.size())), report, report)) << both;
        EXPECT_EQ(e2e::count_of(both, "* STATIC MOORING FORCE *"), 2) << both;

        // Each run says it once on standard error and in its transcript
        // (the first run's kept as ".bak" by the second), and names its
        // report as written.
        const std::string warning = std::string("Warning: the file system of REPORT.DAT takes no lock (") + c.reason +
                                    "): a run writing it at the same time is not refused\n";
        for (const char* err : {"err1", "err2"}) {
            SCOPED_TRACE(err);
            EXPECT_EQ(e2e::count_of(side.read(err), warning), 1) << side.read(err);
        }
        for (const char* transcript : {"TALVEX.LIS.bak", "TALVEX.LIS"}) {
            SCOPED_TRACE(transcript);
            const std::string lis = dir.read(transcript);
            EXPECT_EQ(e2e::count_of(lis, warning), 1) << lis;
            EXPECT_TRUE(e2e::contains(lis, "Report written to file:\n         REPORT.DAT ")) << lis;
        }
    }
}

}  // namespace

}  // namespace unlocked_folder_run_tests
