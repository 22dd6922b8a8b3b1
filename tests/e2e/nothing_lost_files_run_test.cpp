// ctest-labels: nothing_lost_round4
// Result files that must not be lost, through the real program: a symbolic
// link at a ".bak" name (report, restoring-curve file, TARNO export) is
// replaced and the file it points to left alone; a second run that starts
// and ends in the folder of a run still writing leaves both reports whole;
// plot files cut short by a file-size limit are named on standard error,
// never said to be written, and the run ends with exit code 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/e2e.hpp"

namespace nothing_lost_files_run_tests {

namespace {

namespace fs = std::filesystem;

bool lost_files_has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

std::string lost_files_fixture(const std::string& relative) {
    return e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/" + relative);
}

// ---- a link at a ".bak" name ---------------------------------------------------

struct LostFilesBakCase {
    const char* what;
    std::string script;
    std::map<std::string, std::string> inputs;
    std::vector<std::string> results;  // files written over, each with a link at its ".bak"
};

TEST(NothingLostFiles, ALinkAtABakNameIsReplacedAndItsTargetLeftAlone) {
    const std::string start = "@ WAIT OFF\nN\n3\n\nN\nRun one\nRun two\n";
    const std::vector<LostFilesBakCase> cases{
        {"report and restoring-curve files",
         start + "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n0\n@ FILE 5\n@ RESULT 0\n7\n1\nN\n0\n10\nY\nN\nN\n99\n",
         {{"mooring_four_lines.txt", lost_files_fixture("loads/mooring_four_lines.txt")}},
         {"REPORT.DAT", "restor.npl", "ten_res.npl"}},
        {"TARNO export", start + "1\n6\nbarge3.tzo\n\n0\n4\n11\nout.tzo\n0\n99\n", {{"barge3.tzo", lost_files_fixture("presentation/fixtures/barge3.tzo")}}, {"REPORT.DAT", "out.tzo"}},
    };
    for (const LostFilesBakCase& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        e2e::RunOptions o;
        o.files = c.inputs;
        o.files["TALVEX.INP"] = c.script;
        for (const std::string& name : c.results) {
            o.files[name] = "the earlier " + name + "\n";
            o.files["victim_" + name] = "the user's own file behind " + name + ".bak\n";
            fs::create_symlink("victim_" + name, dir / (name + ".bak"));
        }
        const auto r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err << r.file("TALVEX.LIS");
        for (const std::string& name : c.results) {
            SCOPED_TRACE(name);
            EXPECT_EQ(r.file("victim_" + name), "the user's own file behind " + name + ".bak\n");
            EXPECT_FALSE(fs::is_symlink(dir / (name + ".bak")));
            EXPECT_EQ(r.file(name + ".bak"), "the earlier " + name + "\n");
            EXPECT_FALSE(r.file(name).empty());
            EXPECT_FALSE(lost_files_has(r.file(name), "the earlier"));
        }
    }
}

// ---- two runs in one folder ----------------------------------------------------

// A run of talvex started in dir without waiting for it: in line mode, or
// in window mode with its answers from the descriptor answers; -1 when it
// could not be started.
pid_t lost_files_start(const fs::path& dir, const std::string& out, const std::string& err, int answers = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (answers >= 0)
        posix_spawn_file_actions_adddup2(&actions, answers, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string exe = TALVEX_EXE, mode = "-L";
    std::vector<char*> argv{exe.data(), answers >= 0 ? nullptr : mode.data(), nullptr};
    std::vector<std::string> env = e2e::run_environment(dir);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code of pid, or -1 after killing it when it ran past the
// deadline (which only keeps a broken run from holding the test).
int lost_files_wait(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits until the condition holds or the deadline passes; whether it held.
template <typename Condition>
bool lost_files_await(Condition holds, std::chrono::steady_clock::time_point deadline) {
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(NothingLostFiles, TwoRunsInOneFolderBothKeepTheirReports) {
    // The restoring-force table to the report, then the end of the run.
    const auto script = [](const std::string& run) {
        return "@ WAIT OFF\nN\n3\n\nN\n" + run +
               "\nSecond line\n"
               "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n0\n@ FILE 5\n@ RESULT 0\n7\n1\nN\n0\n10\nY\nN\nN\n";
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    e2e::ScratchDir dir, side;
    dir.write("mooring_four_lines.txt", lost_files_fixture("loads/mooring_four_lines.txt"));
    dir.write("REPORT.DAT", "the report before both runs\n");
    dir.write("TALVEX.INP", script("Second run") + "99\n");

    // The first run takes its answers from a pipe: it has its report open,
    // its table computed and held in its buffer, and waits for its last
    // answer while the second run goes from start to end in the same folder.
    int answers[2] = {-1, -1};
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    const pid_t first =
        lost_files_start(dir.path(), (side / "out1").string(), (side / "err1").string(), answers[0]);
    ::close(answers[0]);
    ASSERT_GT(first, 0);
    const std::string part = script("First run");
    EXPECT_EQ(::write(answers[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
    const bool table_written = lost_files_await(
        [&] { return lost_files_has(side.read("out1"), " *** Line tensions have been written to file : ten_res.npl"); },
        deadline);
    EXPECT_TRUE(table_written) << side.read("err1");
    const pid_t second = lost_files_start(dir.path(), (side / "out2").string(), (side / "err2").string());
    const int second_code = second > 0 ? lost_files_wait(second, deadline) : -1;
    EXPECT_EQ(::write(answers[1], "99\n", 3), 3);
    ::close(answers[1]);
    const int first_code = lost_files_wait(first, deadline);
    EXPECT_EQ(first_code, 0) << side.read("err1");
    EXPECT_EQ(second_code, 0) << side.read("err2");

    // Each run's report is whole: its own run line, the table once; the
    // later run's under the name, the earlier one's as ".bak".
    for (const auto& [name, run] : {std::pair<std::string, std::string>{"REPORT.DAT", "Second run"},
                                    std::pair<std::string, std::string>{"REPORT.DAT.bak", "First run"}}) {
        SCOPED_TRACE(name);
        const std::string report = dir.read(name);
        EXPECT_TRUE(lost_files_has(report, run)) << report;
        const auto table = report.find("* RESTORING FORCE *");
        EXPECT_NE(table, std::string::npos) << report;
        EXPECT_EQ(report.find("* RESTORING FORCE *", table + 1), std::string::npos) << report;
    }
    EXPECT_TRUE(lost_files_has(dir.read("TALVEX.LIS"), " *** Line tensions have been written to file : ten_res.npl"));
}

// ---- plot files under a file-size limit ------------------------------------------

TEST(NothingLostFiles, PlotFilesCutByAFileSizeLimitAreNamedAndTheRunFails) {
    const std::string prlimit = e2e::on_path("prlimit");
    if (prlimit.empty()) {
        if (e2e::running_in_ci()) FAIL() << "prlimit (util-linux) is needed";
        GTEST_SKIP() << "prlimit (util-linux) not installed";
    }
    // Both projections of the three-line fixture to numbered PostScript
    // files; the limit lies below a projection plot's size and above
    // the print and report files of the run.
    const std::string script =
        "N\n3\n\nN\nRun one\nSecond line\n1\n7\nmoor.tvq\n\n0\n4\n"
        "4\nA\n\n\n\n\n\n\nN\nY\n\nN\n"
        "5\nA\n\n\n\n\n\n\n\nN\nY\n\nN\n"
        "0\n99\n";
    const std::string mooring = lost_files_fixture("presentation/fixtures/three_line_catenary.tvq");

    // Without a limit: the sizes the files have when whole.
    e2e::ScratchDir whole_dir;
    const auto whole = e2e::run_script(whole_dir, script, {{"moor.tvq", mooring}});
    ASSERT_FALSE(whole.timed_out);
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const auto size_of = [](const e2e::ScratchDir& d, const char* name) {
        std::error_code ec;
        const auto n = fs::file_size(d / name, ec);
        return ec ? std::uintmax_t{0} : n;
    };
    const std::uintmax_t plot = std::min(size_of(whole_dir, "tvq021.eps"), size_of(whole_dir, "tvq022.eps"));
    const std::uintmax_t others = std::max(size_of(whole_dir, "TALVEX.LIS"), size_of(whole_dir, "REPORT.DAT"));
    ASSERT_GT(plot, others + 1024) << "the fixture's plots are no larger than its print file";
    const std::uintmax_t limit = (others + plot) / 2;

    e2e::ScratchDir dir;
    dir.write("moor.tvq", mooring);
    dir.write("TALVEX.INP", script);
    const auto r = e2e::run_program(
        dir, {prlimit, "--fsize=" + std::to_string(limit), TALVEX_EXE, "-L"}, {}, "", 120);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    for (const char* name : {"tvq021.eps", "tvq022.eps"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(size_of(dir, name), limit);
        EXPECT_TRUE(lost_files_has(r.err, std::string("Error: Writing ") + name + " failed: File too large"))
            << r.err;
        EXPECT_FALSE(lost_files_has(lis, std::string(" Plot file ") + name + " written")) << lis;
        EXPECT_TRUE(lost_files_has(lis, std::string(" ** ERROR ** Plot file ") + name + " not written whole"))
            << lis;
    }
    // The files within the limit are whole and not named.
    EXPECT_FALSE(lost_files_has(r.err, "TALVEX.LIS")) << r.err;
    EXPECT_FALSE(lost_files_has(r.err, "REPORT.DAT")) << r.err;
}

}  // namespace

}  // namespace nothing_lost_files_run_tests
