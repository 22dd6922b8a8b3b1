// ctest-labels: lookups
// The line selection through the real dialogue in line mode: answers from
// TALVEX.INP, the transcript in TALVEX.LIS.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dialogue.hpp"
#include "shell/options.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"
#include "model/line_selection.hpp"

namespace reamil_line_mode_tests {

using namespace talvex;

namespace {

// Runs REAMIL through the real dialogue in line mode, reading answers from TALVEX.INP and writing
// the transcript to TALVEX.LIS on unit 6. Each test works in its own scratch directory. start()
// prepares the script, resets the file, dialogue and option state, and initialises the dialogue
// before REAMIL is called. transcript() flushes and splits the listing into lines, so tests can
// count the exact help, list and error records.
class ReamilLineMode : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::filesystem::path old;

    // Both files are opened by relative name, so the working directory moves to the scratch
    // directory until TearDown restores it.
    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        fio::reset();
        std::filesystem::current_path(old);
    }
    // Starts the dialogue in line mode as the main program does.
    void start(const std::string& script, int idisp = 1) {
        dir.write("TALVEX.INP", script);
        fio::reset();
        reset_dialogue();
        // Resetting options and dialogue state on each start lets every row of DialoguesOneByOne
        // begin like a fresh run.
        talvex::reset_options();
        talvex::set_arg("INTERFACE", std::string("LINE"));
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        // Unit 6 goes to TALVEX.LIS, which is what transcript() reads back.
        ASSERT_EQ(fio::open(6, "TALVEX.LIS", o), 0);
        DLG_INIT(1, idisp, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    }
    std::vector<std::string> transcript() {
        // Flushing first makes buffered records reach TALVEX.LIS before it is read.
        fio::flush_all();
        return e2e::split_lines(dir.read("TALVEX.LIS"));
    }
};

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

TEST_F(ReamilLineMode, NumberThenAllFromTheAnswerFile) {
    // "3" is taken first, then "A" adds the remaining listed lines in list order, giving 3, 1, 2,
    // 5.
    start("3\nA\n");
    const int list[] = {1, 2, 3, 5};
    int nsel = -1, istat = 99;
    std::array<int, 10> isel{};
    std::string prompt;
    std::array<std::string, 3> help;
    REAMIL(100, 4, list, nsel, isel.data(), 10, 1, prompt, help, 6, istat);
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(nsel, 4);
    EXPECT_EQ((std::vector<int>(isel.begin(), isel.begin() + 4)), (std::vector<int>{3, 1, 2, 5}));
    const auto lis = transcript();
    EXPECT_EQ(count(lis, " IL = integer  : Line number IL will be selected"), 1);
    EXPECT_EQ(count(lis, " IL = A        : All (possible) lines selected"), 1);
    EXPECT_EQ(count(lis, " IL = E        : End of input"), 1);
    EXPECT_EQ(count(lis, " The following lines can be selected:"), 1);
    EXPECT_EQ(count(lis, "    1    2    3    5"), 1);
    EXPECT_EQ(count(lis, " The following lines are selected:"), 1);
    EXPECT_EQ(count(lis, "    3    1    2    5"), 1);
    for (const auto& l : lis) EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
}

TEST_F(ReamilLineMode, InputRunningDryEndsTheSelection) {
    // Batch mode: the end of TALVEX.INP aborts the question; no second ask.
    start("2\n");
    int one = 1;
    // With batch on and waiting off, the end of TALVEX.INP aborts the second question: status -1,
    // the selection keeps 2, and no selected list is written.
    DLG_SET_SWITCH(SW_IBATCH, one);
    DLG_SET_SWITCH(SW_IWAIT, 0);
    const int list[] = {1, 2, 3};
    int nsel = -1, istat = 99;
    std::array<int, 5> isel{};
    std::string prompt;
    std::array<std::string, 3> help;
    REAMIL(100, 3, list, nsel, isel.data(), 5, 1, prompt, help, 6, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(nsel, 1);
    EXPECT_EQ(isel[0], 2);
    const auto lis = transcript();
    EXPECT_EQ(count(lis, "            *** ERROR IN ROUTINE REAMIL ***"), 1);
    EXPECT_EQ(count(lis, " The following lines are selected:"), 0);
}

// MXRLIN 1 is single mode, where an empty answer takes the first listed line and 0 selects
// nothing. In "full by itself", MXRLIN 2 ends the dialogue after 7 and the default 8, without "E".
TEST_F(ReamilLineMode, DialoguesOneByOne) {
    struct Row {
        const char* what;
        std::string script;
        std::vector<int> list;
        int mxrlin, ilchck;
        std::vector<int> isel;
        int istat;
    } rows[] = {
        {"single, default", "\n", {4, 6}, 1, 0, {4}, 0},
        {"single, zero", "0\n", {4, 6}, 1, 0, {}, 0},
        {"single, rejected then zero", "3\n0\n", {2, 5}, 1, 1, {}, 0},
        {"single, rejected then good", "3\n5\n\n", {2, 5}, 1, 1, {5}, -1},
        {"multiple, numbers and end", "5\n2\nE\n", {}, 4, 0, {5, 2}, 0},
        {"multiple, full by itself", "7\n\n", {}, 2, 2, {7, 8}, 0},
        {"multiple, nothing", "e\n", {1, 2}, 3, 1, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        start(r.script);
        int nsel = -1, istat = 99;
        std::array<int, 10> isel{};
        std::string prompt;
        std::array<std::string, 3> help;
        REAMIL(8, static_cast<int>(r.list.size()), r.list.data(), nsel, isel.data(), r.mxrlin,
               r.ilchck, prompt, help, 6, istat);
        EXPECT_EQ(istat, r.istat);
        ASSERT_EQ(nsel, static_cast<int>(r.isel.size()));
        EXPECT_EQ(std::vector<int>(isel.begin(), isel.begin() + nsel), r.isel);
        // Units are reset before the next row's start reopens TALVEX.LIS.
        fio::reset();
    }
}

}  // namespace reamil_line_mode_tests
