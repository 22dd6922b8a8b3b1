// ctest-labels: equilibrium
// Coordinate answers of the 3-degree-of-freedom vessel move.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/dialogue_harness.hpp"
#include "loads/move_vessel.hpp"
#include "loads/mooring_fixture.hpp"
#include "model/mooring_system.hpp"
#include "motions/stats_settings.hpp"

using namespace talvex;

namespace {

// Each row gives an answer, the coordinate before it, and the expected verdict and value. A
// leading r or R makes the number relative, so "r5" from 10 gives 15 and "R-10" from 30 gives 20;
// otherwise the number is absolute. Blanks around the text or after the letter are allowed, and
// with "Rr4" from 1 the result is 5. A missing number, trailing text or "inf" is refused.
TEST(MoveReadCoordinate, AnswersTable) {
    struct Case {
        const char* answer;
        float current;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"r5", 10.0f, true, 15.0f},          // relative +5 m
        {"R-10", 30.0f, true, 20.0f},        // relative -10 deg on the heading
        {"12.5", 3.0f, true, 12.5f},         // absolute
        {"  -7.25  ", 3.0f, true, -7.25f},   // blanks around
        {"1.5E1", 0.0f, true, 15.0f},        // exponent form
        {"r 2", 1.0f, true, 3.0f},           // blank after the letter
        {"Rr4", 1.0f, true, 5.0f},           // the later letter counts
        {"abc", 3.0f, false, 3.0f},          // no number
        {"r", 3.0f, false, 3.0f},            // letter without number
        {"R", 3.0f, false, 3.0f},
        {"", 3.0f, false, 3.0f},
        {"12.5x", 3.0f, false, 3.0f},        // trailing garbage
        {"inf", 3.0f, false, 3.0f},
    };
    for (const Case& c : cases) {
        // v starts at the current value. A refused answer then passes whether the call leaves v
        // alone or writes the current value back.
        float v = c.current;
        EXPECT_EQ(MOVE_READ_COORDINATE(c.answer, c.current, v), c.ok) << c.answer;
        EXPECT_FLOAT_EQ(v, c.value) << c.answer;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The command on the four-line system.

namespace {

using namespace mooringtest;

// Opened on REPORT.DAT in begin and placed in slot 3 of the unit vector handed to MOVE.
constexpr int REPORT_UNIT = 44;

// Runs MOVE through the scripted line-mode dialogue in the fixture's scratch directory, then
// checks the position, the status and the line state of the four-line system.
class MoveFourLines : public FourLines {
protected:
    // The working directory before begin. TearDown returns to it only when it is non-empty, that
    // is, when begin ran.
    std::filesystem::path old_;
    // Unit vector for MOVE. begin sets every slot to 6, except slot 3 for the report file and slot
    // 10 for the error file.
    std::array<int, UNIT_VECTOR_LENGTH> units{};

    // Starts the line-mode dialogue with the answers of script in the
    // scratch directory, the error and report files reopened there.
    void begin(const std::string& script, int batch = 0) {
        // REPORT.DAT below is opened by a relative name, so the directory switch has to come
        // before the opens.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        dir_.write("TALVEX.INP", script);
        dlgtest::start_dialogue(true);
        // A nonzero batch sets the batch switch. With batch set, a script that runs out of answers
        // aborts the question instead of waiting.
        if (batch != 0) dlg_switches()[SW_IBATCH] = batch;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(ERROR_UNIT, errors_, o), 0);
        ASSERT_EQ(fio::open(REPORT_UNIT, "REPORT.DAT", o), 0);
        units.fill(6);
        units[3] = REPORT_UNIT;
        units[10] = ERROR_UNIT;
    }
    // The base teardown runs first. Then every unit is closed, the dialogue window is detached,
    // and the directory is restored.
    void TearDown() override {
        FourLines::TearDown();
        fio::reset();
        kvgl::set_dialogue_window(nullptr);
        if (!old_.empty()) std::filesystem::current_path(old_);
    }
    std::string lis() {
        // Flushes buffered dialogue output so the listing file holds all of it before it is read.
        fio::flush_all();
        return dir_.read("TALVEX.LIS");
    }
    // Distances and tensions of the four lines, each sorted.
    static void line_state(std::vector<double>& x, std::vector<double>& t) {
        x.clear();
        t.clear();
        for (int k = 1; k <= 4; ++k) {
            const int L = mooring_system().line_list(k);
            x.push_back(mooring_system().xhor(L));
            t.push_back(mooring_system().tens(L));
        }
        std::sort(x.begin(), x.end());
        std::sort(t.begin(), t.end());
    }
    // Line state of the vessel at X1 = d (or X2 = d), heading 0.
    static void expect_offset_state(double d) {
        // Example for d = 10: the lines along the axis get 490 and 510 m, and the two across get
        // sqrt(250000 + 100) ≈ 500.1 m each. The i-th smallest tension is then compared with 1.25
        // H of the i-th smallest distance, within a relative 1e-5.
        const double s = std::sqrt(500.0 * 500.0 + d * d);
        std::vector<double> want_x{500.0 - d, s, s, 500.0 + d};
        std::sort(want_x.begin(), want_x.end());
        std::vector<double> x, t;
        line_state(x, t);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(x[i], want_x[i], 1e-3) << i;
            EXPECT_NEAR(t[i], 1.25 * H(want_x[i]), 1e-5 * 1.25 * H(want_x[i])) << i;
        }
    }
};

TEST_F(MoveFourLines, RelativeMoveTakesNewPositionAndLineState) {
    // The move is "r10", followed by blanks for the next two coordinates. The fifth answer Y
    // accepts the move; a N there declines it.
    begin("r10\n\n\nN\nY\nN\n");
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    ENV_FORCES_VALID() = 1;
    // The status starts at 7 so the test can see that MOVE writes 0.
    int st = 7;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    EXPECT_FLOAT_EQ(pos[1], 0.0f);
    EXPECT_FLOAT_EQ(pos[2], 0.0f);
    // Taking the move clears the validity flag that was set to 1 above.
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    expect_offset_state(10.0);
    EXPECT_NE(lis().find("Use prefix 'r' to move relative to current position"), std::string::npos);
}

TEST_F(MoveFourLines, AbsoluteMoveAfterWrongInput) {
    // "abc" and a bare "r" are each refused, with one WRONG INPUT line apiece. "-10" is taken as
    // an absolute X1.
    begin("abc\n-10\nr\n0\n0\nN\nY\nN\n");
    std::vector<float> pos{3.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_FLOAT_EQ(pos[0], -10.0f);
    EXPECT_FLOAT_EQ(pos[1], 0.0f);
    EXPECT_FLOAT_EQ(pos[2], 0.0f);
    // The offset state for +10 also fits X1 = -10, because the sorted set {490, 500.1, 500.1, 510}
    // is symmetric.
    expect_offset_state(10.0);
    const std::string out = lis();
    std::size_t n = 0;
    // Each search restarts one character past the last hit, so every occurrence is counted once.
    for (std::size_t p = out.find("****** WRONG INPUT ******\n"); p != std::string::npos;
         p = out.find("****** WRONG INPUT ******\n", p + 1))
        ++n;
    EXPECT_EQ(n, 2u) << out;
}

TEST_F(MoveFourLines, DeclinedOrAbortedMoveChangesNothing) {
    // The full script declines at its fifth answer. The bare "r10\n" runs dry in batch mode and
    // aborts.
    for (const char* script : {"r10\n\n\nN\nN\nN\n", "r10\n"}) {
        // Batch mode: the script running dry aborts the question.
        begin(script, 1);
        std::vector<float> pos{0.0f, 0.0f, 0.0f};
        float rp[3] = {0, 0, 0};
        ENV_FORCES_VALID() = 1;
        int st = 0;
        MOVE(pos, std::span<float, 3>(rp), units, st);
        // Only the four-character script is shorter, so length alone tells the two cases apart.
        if (std::string(script).size() > 4)
            EXPECT_EQ(st, 0) << script;
        else
            EXPECT_LT(st, 0) << script;
        EXPECT_EQ(pos[0], 0.0f) << script;
        EXPECT_EQ(pos[1], 0.0f) << script;
        EXPECT_EQ(pos[2], 0.0f) << script;
        // Neither a declined nor an aborted move clears the validity flag.
        EXPECT_EQ(ENV_FORCES_VALID(), 1) << script;
        expect_offset_state(0.0);
        // Cleanup has to happen each pass. Otherwise the next begin would record the scratch
        // directory as old_, and TearDown would not return to the original directory.
        fio::reset();
        std::filesystem::current_path(old_);
    }
}

TEST_F(MoveFourLines, WinchRunKeepsTensions) {
    begin("r10\n\n\nY\nY\nN\n");
    // Marks every listed line as running on its winch.
    for (int k = 1; k <= 4; ++k) mooring_system().iwirun(mooring_system().line_list(k)) = 1;
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    const double s = std::sqrt(500.0 * 500.0 + 100.0);
    const std::vector<double> want_x{490.0, s, s, 510.0};
    std::vector<double> x, t;
    line_state(x, t);
    for (int i = 0; i < 4; ++i) {
        // The new distance, the winch taking up its change, the tension of
        // the old position (all lines at 500 m before).
        EXPECT_NEAR(x[i], want_x[i], 1e-3) << i;
        // Every tension stays at the 500 m value held before the move.
        EXPECT_NEAR(t[i], 1.25 * H(500.0), 1e-5 * 1.25 * H(500.0)) << i;
    }
    for (int k = 1; k <= 4; ++k) {
        const int L = mooring_system().line_list(k);
        // The winch takes up the whole change in distance: the line at 510 m gets 10 and the line
        // at 490 m gets -10.
        EXPECT_NEAR(mooring_system().xhor(L) - mooring_system().xwinch(L), 500.0, 1e-3) << L;
    }
    EXPECT_NE(lis().find("Run length of        Relative"), std::string::npos);
}

TEST_F(MoveFourLines, SixDofMoveTakesNewPositionAndLineState) {
    // In the six-coordinate case "10" is an absolute X1, and the five blanks leave the other
    // coordinates at their current 0.
    begin("10\n\n\n\n\n\nY\nN\n");
    std::vector<float> pos(6, 0.0f);
    float rp[3] = {0, 0, 0};
    ENV_FORCES_VALID() = 1;
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    // Only the first coordinate moves.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(pos[static_cast<std::size_t>(i)], 0.0f) << i;
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    expect_offset_state(10.0);
}

}  // namespace
