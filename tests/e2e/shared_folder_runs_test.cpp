// ctest-labels: nothing_lost_round5
// Runs that share a folder, and a terminal output that fails, through the
// real program: a run that appends to a report another run still writes is
// refused and the first report stays whole; three runs in one folder lose
// no report, the held run naming the ".bak" file its report was kept as;
// standard output on a full device, cut by a file-size limit or with its
// reader gone is said on standard error and the run ends with exit code 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e.hpp"

namespace shared_folder_runs_tests {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Pauses off, no long-term run, 3 degrees of freedom, REPORT.DAT with the
// append answer, the run's two lines; the system menu then waits.
std::string opening(const std::string& append, const std::string& run) {
    return "@ WAIT OFF\nN\n3\n\n" + append + "\n" + run + "\nSecond line\n";
}

// Both ends of a pipe, closed with the object.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        close_read();
        close_write();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void close_read() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void close_write() {
        if (write >= 0) ::close(write);
        write = -1;
    }
    bool send(const std::string& text) const {
        return write >= 0 && ::write(write, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
};

using e2e::Streams;

// A run of talvex in dir, started without waiting for it (in front of it
// the program `before` with its arguments, when given), and killed by its
// process id when the test ends before it does.
std::vector<std::string> talvex_words(const std::vector<std::string>& args, const std::vector<std::string>& before) {
    std::vector<std::string> words = before;
    words.push_back(TALVEX_EXE);
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

class TalvexRun : public e2e::BackgroundRun {
public:
    TalvexRun(const fs::path& dir, const std::vector<std::string>& args, const Streams& s,
              const std::vector<std::string>& before = {})
        : BackgroundRun(dir, talvex_words(args, before), e2e::run_environment(dir), s) {}
};

// Waits until file holds text or the deadline passes; whether it does.
bool await_text(const fs::path& file, const std::string& text, Clock::time_point deadline) {
    while (!e2e::contains(e2e::read_file(file), text)) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The system menu is on the terminal: the report is open and its heading
// written (held in the run's buffer).
const std::string kSystemMenu = "1 : READ SYSTEM";
const std::string kReportHeading = "TALVEX Revision";

// The first run in the folder: window mode, its answers from a pipe, held
// at its system menu while other runs go on (its terminal output and
// standard error in side/out1 and side/err1).
class HeldRun {
public:
    HeldRun(const e2e::ScratchDir& dir, const e2e::ScratchDir& side)
        : out_(side / "out1"), run_(dir.path(), {}, {answers_.read, out_.string(), -1, (side / "err1").string()}) {
        answers_.close_read();
    }
    // Answers the opening questions and waits for the system menu.
    bool reach_menu(const std::string& append, const std::string& run, Clock::time_point deadline) {
        return run_.started() && answers_.send(opening(append, run)) && await_text(out_, kSystemMenu, deadline);
    }
    // Terminates the run: its exit code.
    int finish(Clock::time_point deadline) {
        answers_.send("99\n");
        answers_.close_write();
        return run_.wait(deadline);
    }

private:
    Pipe answers_;
    fs::path out_;
    TalvexRun run_;
};

// ---- two runs appending to one report -----------------------------------------

TEST(SharedFolderRuns, ARunAppendingToAReportAnotherRunWritesIsRefused) {
    ::signal(SIGPIPE, SIG_IGN);  // a run that ended early must not end the test with it
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    e2e::ScratchDir dir, side;
    dir.write("REPORT.DAT", "the report before both runs\n");
    dir.write("TALVEX.INP", opening("Y", "Second run") + "99\n");

    // The first run appends and is held while the second one runs whole in
    // line mode.
    HeldRun first(dir, side);
    ASSERT_TRUE(first.reach_menu("Y", "First run", deadline)) << side.read("err1");
    TalvexRun second(dir.path(), {"-L"}, {-1, (side / "out2").string(), -1, (side / "err2").string()});
    const int second_code = second.wait(deadline);
    EXPECT_EQ(first.finish(deadline), 0) << side.read("err1");

    // The second run says why it stops and ends as a failure.
    EXPECT_EQ(second_code, 1) << side.read("err2");
    const std::string lis = dir.read("TALVEX.LIS");
    EXPECT_TRUE(e2e::contains(lis, "File is written by another run and cannot be written : REPORT.DAT")) << lis;
    EXPECT_TRUE(e2e::contains(lis, "Failed to open report file - program terminates")) << lis;
    // The report holds what it held and the first run's report after it,
    // whole and once.
    const std::string before = "the report before both runs\n";
    const std::string report = dir.read("REPORT.DAT");
    ASSERT_EQ(report.substr(0, before.size()), before) << report;
    EXPECT_EQ(report.find(kReportHeading), before.size() + 5) << report;
    EXPECT_EQ(e2e::count_of(report, kReportHeading), 1) << report;
    EXPECT_TRUE(e2e::contains(report, "First run")) << report;
    EXPECT_FALSE(e2e::contains(report, "Second run")) << report;
    EXPECT_TRUE(e2e::contains(side.read("out1"), "Report written to file:\n         REPORT.DAT\n"));
}

TEST(SharedFolderRuns, TwoLineModeRunsStartedTogetherAppendWholeReportsOrAreRefused) {
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    // The semi-submersible's static mooring force, appended to the report.
    const std::string script = e2e::appending_statics_script();
    const std::string before = "the report before both runs\n";
    // Started together, the two runs meet at the report in one order or the
    // other, or one after the other: each round, every run that ends well
    // has its report whole after the earlier text, and every other one says
    // it was refused.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        e2e::ScratchDir dir, side;
        for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"})
            dir.write(f, e2e::example(std::string("semisub/") + f));
        dir.write("TALVEX.INP", script);
        dir.write("REPORT.DAT", before);
        TalvexRun one(dir.path(), {"-L"}, {-1, (side / "out1").string(), -1, (side / "err1").string()});
        TalvexRun two(dir.path(), {"-L"}, {-1, (side / "out2").string(), -1, (side / "err2").string()});
        int whole = 0, refused = 0;
        for (TalvexRun* run : {&one, &two}) {
            const int code = run->wait(deadline);
            EXPECT_TRUE(code == 0 || code == 1) << code;
            (code == 0 ? whole : refused) += 1;
        }
        const std::string report = dir.read("REPORT.DAT");
        EXPECT_EQ(report.substr(0, before.size()), before) << report;
        EXPECT_EQ(e2e::count_of(report, kReportHeading), whole) << report;
        EXPECT_EQ(e2e::count_of(report, "* STATIC MOORING FORCE *"), whole) << report;
        const std::string transcripts = dir.read("TALVEX.LIS") + dir.read("TALVEX.LIS.bak");
        EXPECT_EQ(e2e::count_of(transcripts, "File is written by another run and cannot be written : REPORT.DAT"),
                  refused)
            << side.read("err1") << side.read("err2");
    }
}

// ---- three runs in one folder --------------------------------------------------

TEST(SharedFolderRuns, ThreeRunsInOneFolderLoseNoReport) {
    ::signal(SIGPIPE, SIG_IGN);
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    e2e::ScratchDir dir, side;
    dir.write("REPORT.DAT", "the report before the runs\n");

    // The first run holds TALVEX.LIS and REPORT.DAT; the second run makes
    // both anew and keeps the first run's files as ".bak"; the third would
    // replace those.
    HeldRun first(dir, side);
    ASSERT_TRUE(first.reach_menu("N", "First run", deadline)) << side.read("err1");

    dir.write("TALVEX.INP", opening("N", "Second run") + "99\n");
    TalvexRun second(dir.path(), {"-L"}, {-1, (side / "out2").string(), -1, (side / "err2").string()});
    EXPECT_EQ(second.wait(deadline), 0) << side.read("err2");
    const std::string second_lis = dir.read("TALVEX.LIS");

    dir.write("TALVEX.INP", opening("N", "Third run") + "99\n");
    TalvexRun third(dir.path(), {"-L"}, {-1, (side / "out3").string(), -1, (side / "err3").string()});
    const int third_code = third.wait(deadline);
    EXPECT_EQ(first.finish(deadline), 0) << side.read("err1");

    // The third run is refused before it writes anything, and says why.
    EXPECT_EQ(third_code, 1);
    const std::string err3 = side.read("err3");
    EXPECT_TRUE(e2e::contains(err3, "Error: Error opening TALVEX.LIS\n")) << err3;
    EXPECT_TRUE(e2e::contains(err3, "Error: TALVEX.LIS.bak is written by another run of the program\n")) << err3;
    EXPECT_EQ(dir.read("TALVEX.LIS"), second_lis);

    // Each of the two runs has its report whole, once, under the name the
    // first run's end gives.
    const std::string first_report = dir.read("REPORT.DAT.bak");
    const std::string second_report = dir.read("REPORT.DAT");
    EXPECT_EQ(e2e::count_of(first_report, kReportHeading), 1) << first_report;
    EXPECT_TRUE(e2e::contains(first_report, "First run")) << first_report;
    EXPECT_EQ(e2e::count_of(second_report, kReportHeading), 1) << second_report;
    EXPECT_TRUE(e2e::contains(second_report, "Second run")) << second_report;
    for (const std::string& report : {first_report, second_report}) EXPECT_FALSE(e2e::contains(report, "Third run"));
    const std::string out1 = side.read("out1");
    EXPECT_TRUE(e2e::contains(out1, "Report written to file:\n         REPORT.DAT.bak\n")) << out1;
    EXPECT_TRUE(e2e::contains(second_lis, "Second run")) << second_lis;
    EXPECT_TRUE(dir.exists("TALVEX.LIS.bak"));
}

// ---- standard output that fails -----------------------------------------------

TEST(SharedFolderRuns, StandardOutputThatFailsEndsTheRunWithExitCodeOne) {
    const std::string prlimit = e2e::on_path("prlimit");
    if (prlimit.empty()) {
        if (e2e::running_in_ci()) FAIL() << "prlimit (util-linux) is needed";
        GTEST_SKIP() << "prlimit (util-linux) not installed";
    }
    const auto deadline = Clock::now() + std::chrono::seconds(240);
    // The system menu and the print menu shown thirty times: the terminal
    // dialogue is many times longer than the report.
    std::string answers = opening("N", "Run one");
    for (int i = 0; i < 30; ++i) answers += "4\n0\n";
    answers += "99\n";

    // Whole: the sizes of the terminal dialogue and the report.
    e2e::ScratchDir whole;
    whole.write("answers", answers);
    std::uintmax_t dialogue = 0, report = 0;
    {
        const int in = ::open((whole / "answers").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(in, 0);
        TalvexRun run(whole.path(), {}, {in, (whole / "out").string(), -1, (whole / "err").string()});
        const int code = run.wait(deadline);
        ::close(in);
        ASSERT_EQ(code, 0) << whole.read("err");
        EXPECT_EQ(whole.read("err"), "");
        dialogue = fs::file_size(whole / "out");
        report = fs::file_size(whole / "REPORT.DAT");
    }
    ASSERT_GT(dialogue, 8 * report) << "the dialogue is no longer than the report";
    const std::uintmax_t limit = dialogue / 2;

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string out_path;  // "" : a pipe whose reader is gone
        std::vector<std::string> before;
        int code;
    };
    const std::vector<Case> cases{
        {"a full device", {}, "/dev/full", {}, 1},
        {"a file-size limit", {}, "out", {prlimit, "--fsize=" + std::to_string(limit)}, 1},
        {"a reader gone", {}, "", {}, 1},
        // Line mode writes the dialogue into TALVEX.LIS: nothing to lose.
        {"line mode on a full device", {"-L"}, "/dev/full", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        dir.write("answers", answers);
        dir.write("TALVEX.INP", answers);
        const int in = ::open((dir / "answers").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(in, 0);
        Pipe gone;
        gone.close_read();
        Streams s{in, c.out_path.empty() || c.out_path == "/dev/full" ? c.out_path : (dir / c.out_path).string(),
                  c.out_path.empty() ? gone.write : -1, (dir / "err").string()};
        TalvexRun run(dir.path(), c.args, s, c.before);
        ::close(in);
        gone.close_write();
        const int code = run.wait(deadline);
        const std::string err = dir.read("err");
        EXPECT_EQ(code, c.code) << err;
        EXPECT_EQ(e2e::contains(err, "Error: Writing standard output failed: "), c.code != 0) << err;
        // The run went on to its end: the report is whole.
        EXPECT_EQ(fs::file_size(dir / "REPORT.DAT"), report);
        if (c.out_path == "out") {
            EXPECT_EQ(fs::file_size(dir / "out"), limit);
        }
    }
}

}  // namespace

}  // namespace shared_folder_runs_tests
