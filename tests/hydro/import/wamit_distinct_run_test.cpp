// ctest-labels: wamit_distinct
// The program's SYSTEM READ of WAMIT motion files whose first column holds
// circular frequencies written as WAMIT writes them, beside logs that list
// their periods, in each interface: line mode (TALVEX.INP, the transcript
// TALVEX.LIS), the terminal dialogue (no display, answers on standard
// input) and window mode on an Xvfb the test starts itself (answers typed
// into the dialogue's window).  A file on the periods 1000 + 0.001k s,
// whose frequencies repeat at six digits, is refused naming the frequency
// given twice as the file writes it; a file on 1000 + 0.004k s, whose
// frequencies lie 4e-6 of a value apart, is read with its 29 frequencies,
// as the TARNO file written after it shows.  The display test skips with a
// message where Xvfb or xdotool are missing; under CI=true that fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/import/wamit_grids.hpp"
#include "support/e2e.hpp"
#include "support/xvfb.hpp"

namespace talvex::import_test::wamit_distinct_run_tests {
namespace {

// The run's files moved onto the periods 1000 + 0.001k s ("twice") and
// 1000 + 0.004k s ("apart"), first column in circular frequencies, each
// beside its log.
struct RunFiles {
    std::map<std::string, std::string> files;
    std::string twice_refusal;  // the line that refuses twice.4
    std::vector<double> apart;  // the first column of apart.4, ascending
};

bool make_files(RunFiles& r) {
    const std::filesystem::path hydro = e2e::semisub_hydro();
    const std::string motion = e2e::read_file(hydro / "semisub.4"), log = e2e::read_file(hydro / "semisub.out");
    if (motion.empty() || log.empty()) return false;
    std::set<double> periods;
    for (const std::string& line : e2e::split_lines(motion)) periods.insert(std::stod(line));
    const auto near_1000 = [&](double step) {
        return [&periods, step](double per) {
            return 1000.0 + step * static_cast<double>(std::distance(periods.begin(), periods.find(per)));
        };
    };
    for (const auto& [stem, step] : {std::pair<std::string, double>{"twice", 0.001}, {"apart", 0.004}}) {
        const Grid grid{stem.c_str(), near_1000(step), true};
        r.files[stem + ".4"] = with_grid(motion, grid);
        r.files[stem + ".out"] = log_with_grid(log, grid.period);
    }
    r.twice_refusal = "     " + given_twice(r.files["twice.4"], false, "frequency", "rad/s", "twice.4");
    std::set<double> column;
    for (const std::string& line : e2e::split_lines(r.files["apart.4"])) column.insert(std::stod(line));
    r.apart.assign(column.begin(), column.end());
    return r.twice_refusal.size() > 5 && r.apart.size() == 29;
}

// The start of a run; twice.4 and then apart.4 read as motion transfer
// functions, apart.out as mass; the TARNO file out.tzo written; the end.
// `pause` answers the pause after each read (none in line mode's batch).
std::string answers(const std::string& pause) {
    return "N\n6\n\nN\nRun one\nSecond line\n1\n4\ntwice.4\n" + pause + "4\napart.4\n" + pause + "1\napart.out\n" +
           pause + "0\n4\n11\nout.tzo\n0\n99\n";
}

// What the files of a run show: apart.4 read, twice.4 not, and the TARNO
// file with the 29 frequencies of apart.4's first column (written there
// with five significant digits).
void expect_files(const std::string& report, const std::string& tzo, const std::vector<double>& apart) {
    EXPECT_NE(report.find("Input file:  apart.4"), std::string::npos) << report;
    EXPECT_EQ(report.find("Input file:  twice.4"), std::string::npos) << report;
    // Record 30100 gives the count, the records after it the frequencies.
    std::vector<double> fre;
    std::size_t count = 0;
    for (const std::string& line : e2e::split_lines(tzo)) {
        std::istringstream in(line);
        int code = 0;
        in >> code;
        if (code == 30100) {
            in >> count;
            continue;
        }
        for (double f = 0; fre.size() < count && in >> f;) fre.push_back(f);
        if (fre.size() == count && count > 0) break;
    }
    EXPECT_EQ(count, apart.size()) << tzo;
    ASSERT_EQ(fre.size(), apart.size()) << tzo;
    // Within half a unit of the fifth digit (a little more for a value
    // whose sixth digit is a 5, which single precision may hold either side).
    for (std::size_t k = 0; k < fre.size(); ++k)
        EXPECT_NEAR(fre[k], apart[k], 0.501 * std::pow(10.0, std::floor(std::log10(apart[k])) - 4.0)) << k;
}

TEST(WamitDistinctRuns, LineModeAndTerminalDialogue) {
    std::filesystem::path hydro;
    TALVEX_REQUIRE_HYDRO(hydro, "");
    RunFiles files;
    ASSERT_TRUE(make_files(files));
    for (const bool line_mode : {true, false}) {
        SCOPED_TRACE(line_mode ? "line mode" : "terminal dialogue");
        e2e::ScratchDir scratch;
        e2e::RunOptions o;
        o.files = files.files;
        if (line_mode) {
            o.files["TALVEX.INP"] = "@ WAIT OFF\n" + answers("");
        } else {
            o.args = {};
            o.stdin_text = answers("\n");
        }
        const e2e::RunResult r = e2e::run_talvex(scratch, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string shown = line_mode ? r.file("TALVEX.LIS") : r.out;
        bool refused = false;
        for (const std::string& line : e2e::split_lines(shown)) refused = refused || line == files.twice_refusal;
        EXPECT_TRUE(refused) << files.twice_refusal << "\n"
                             << shown;
        expect_files(r.file("REPORT.DAT"), r.file("out.tzo"), files.apart);
    }
}

using WamitDistinctDisplay = xtest::DisplayTest;

TEST_F(WamitDistinctDisplay, WindowModeOnADisplay) {
    std::filesystem::path hydro;
    TALVEX_REQUIRE_HYDRO(hydro, "");
    RunFiles files;
    ASSERT_TRUE(make_files(files));
    e2e::ScratchDir scratch;
    for (const auto& [name, text] : files.files) scratch.write(name, text);
    std::vector<std::string> env = e2e::run_environment(scratch.path());
    env.push_back("DISPLAY=" + x_.display());
    e2e::Streams streams;
    streams.out_path = (scratch.path() / "talvex.out").string();
    streams.err_path = (scratch.path() / "talvex.err").string();
    // Ended by its process id when a check below fails.
    e2e::BackgroundRun run(scratch.path(), {TALVEX_EXE}, env, streams);
    ASSERT_TRUE(run.started()) << run.start_error();
    const Window window = x_.wait_for("TALVEX", 20000);
    ASSERT_NE(window, 0u) << "no dialogue window";
    ASSERT_EQ(x_.xdotool("windowfocus --sync " + std::to_string(window) + " type --delay 5 '" + answers("\n") + "'"),
              0);
    EXPECT_EQ(run.wait(std::chrono::steady_clock::now() + std::chrono::seconds(60)), 0)
        << e2e::read_file(scratch.path() / "talvex.err");
    // The refusal shows in the dialogue's window; the files show what was read.
    expect_files(e2e::read_file(scratch.path() / "REPORT.DAT"), e2e::read_file(scratch.path() / "out.tzo"),
                 files.apart);
}

}  // namespace
}  // namespace talvex::import_test::wamit_distinct_run_tests
