// ctest-labels: equilibrium
// Coordinate answers of the 3-degree-of-freedom vessel move.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "menus/move_vessel.hpp"
#include "loads/equilibrium_dialogue_fixture.hpp"
#include "loads/mooring_horizontal.hpp"
#include "model/mooring_system.hpp"
#include "services/stats_settings.hpp"

namespace move_vessel_tests {

using namespace talvex;

namespace {

TEST(MoveReadCoordinate, AnswersTable) {
    struct Case {
        const char* answer;
        float current;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"r5", 10.0f, true, 15.0f},         // relative +5 m
        {"R-10", 30.0f, true, 20.0f},       // relative -10 deg on the heading
        {"12.5", 3.0f, true, 12.5f},        // absolute
        {"  -7.25  ", 3.0f, true, -7.25f},  // blanks around
        {"1.5E1", 0.0f, true, 15.0f},       // exponent form
        {"r 2", 1.0f, true, 3.0f},          // blank after the letter
        {"Rr4", 1.0f, true, 5.0f},          // the later letter counts
        {"abc", 3.0f, false, 3.0f},         // no number
        {"r", 3.0f, false, 3.0f},           // letter without number
        {"R", 3.0f, false, 3.0f},
        {"", 3.0f, false, 3.0f},
        {"12.5x", 3.0f, false, 3.0f},  // trailing garbage
        {"inf", 3.0f, false, 3.0f},
    };
    for (const Case& c : cases) {
        float v = c.current;
        EXPECT_EQ(MOVE_READ_COORDINATE(c.answer, c.current, v), c.ok) << c.answer;
        EXPECT_FLOAT_EQ(v, c.value) << c.answer;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The command on the four-line system.

namespace {

using namespace eqltest;

class MoveFourLines : public DialogueFourLines {};

std::string rtrim_copy(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST_F(MoveFourLines, RelativeMoveTakesNewPositionAndLineState) {
    begin("r10\n\n\nN\nY\nN\n");
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    ENV_FORCES_VALID() = 1;
    int st = 7;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    EXPECT_FLOAT_EQ(pos[1], 0.0f);
    EXPECT_FLOAT_EQ(pos[2], 0.0f);
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    expect_offset_state(10.0);
    EXPECT_NE(lis().find("Use prefix 'r' to move relative to current position"), std::string::npos);
}

TEST_F(MoveFourLines, AbsoluteMoveAfterWrongInput) {
    begin("abc\n-10\nr\n0\n0\nN\nY\nN\n");
    std::vector<float> pos{3.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_FLOAT_EQ(pos[0], -10.0f);
    EXPECT_FLOAT_EQ(pos[1], 0.0f);
    EXPECT_FLOAT_EQ(pos[2], 0.0f);
    expect_offset_state(10.0);
    const std::string out = lis();
    std::size_t n = 0;
    for (std::size_t p = out.find("****** WRONG INPUT ******\n"); p != std::string::npos;
         p = out.find("****** WRONG INPUT ******\n", p + 1))
        ++n;
    EXPECT_EQ(n, 2u) << out;
}

TEST_F(MoveFourLines, DeclinedOrAbortedMoveChangesNothing) {
    for (const char* script : {"r10\n\n\nN\nN\nN\n", "r10\n"}) {
        // Batch mode: the script running dry aborts the question.
        begin(script, 1);
        std::vector<float> pos{0.0f, 0.0f, 0.0f};
        float rp[3] = {0, 0, 0};
        ENV_FORCES_VALID() = 1;
        int st = 0;
        MOVE(pos, std::span<float, 3>(rp), units, st);
        if (std::string(script).size() > 4)
            EXPECT_EQ(st, 0) << script;
        else
            EXPECT_LT(st, 0) << script;
        EXPECT_EQ(pos[0], 0.0f) << script;
        EXPECT_EQ(pos[1], 0.0f) << script;
        EXPECT_EQ(pos[2], 0.0f) << script;
        EXPECT_EQ(ENV_FORCES_VALID(), 1) << script;
        expect_offset_state(0.0);
        end();
    }
}

TEST_F(MoveFourLines, WinchRunKeepsTensions) {
    begin("r10\n\n\nY\nY\nN\n");
    MOORING_SYSTEM& m = mooring_system();
    for (int k = 1; k <= 4; ++k) m.iwirun(m.line_list(k)) = 1;
    // Distinct values in the fields the run must keep.
    for (int k = 1; k <= 4; ++k) {
        const int L = m.line_list(k);
        const std::size_t i = static_cast<std::size_t>(L - 1);
        tens_hor_field(m)[i] = 1000.0f + static_cast<float>(L);
        tens_anchor_field(m)[i] = 2000.0f + static_cast<float>(L);
        susp_len_field(m)[i] = 300.0f + static_cast<float>(L);
    }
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
        EXPECT_NEAR(t[i], 1.25 * H(500.0), 1e-5 * 1.25 * H(500.0)) << i;
    }
    for (int k = 1; k <= 4; ++k) {
        const int L = mooring_system().line_list(k);
        EXPECT_NEAR(mooring_system().xhor(L) - mooring_system().xwinch(L), 500.0, 1e-3) << L;
    }
    EXPECT_NE(lis().find("Run length of        Relative"), std::string::npos);
    // The first evaluation at the old position set these from the
    // characteristic (all lines at 500 m); the run leaves them there.
    for (int k = 1; k <= 4; ++k) {
        const int L = m.line_list(k);
        const std::size_t i = static_cast<std::size_t>(L - 1);
        EXPECT_NEAR(tens_hor_field(m)[i], H(500.0), 1e-5 * H(500.0)) << L;
        EXPECT_NEAR(tens_anchor_field(m)[i], H(500.0), 1e-5 * H(500.0)) << L;
        EXPECT_NEAR(susp_len_field(m)[i], 500.0, 1e-3) << L;
    }
}

TEST_F(MoveFourLines, SixDofMoveTakesNewPositionAndLineState) {
    begin("10\n\n\n\n\n\nY\nN\n");
    std::vector<float> pos(6, 0.0f);
    float rp[3] = {0, 0, 0};
    ENV_FORCES_VALID() = 1;
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(pos[static_cast<std::size_t>(i)], 0.0f) << i;
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    expect_offset_state(10.0);
}

// With the result level at 0 no block or table is printed, the questions
// are still asked and the answers act as usual.
TEST_F(MoveFourLines, ResultLevelZeroAsksAndAcceptsSilently) {
    for (bool six : {false, true}) {
        begin(six ? "10\n\n\n\n\n\nY\nY\n" : "r10\n\n\nN\nY\nY\n");
        DLG_SET_SWITCH(SW_IRESU, 0);
        std::vector<float> pos(six ? 6 : 3, 0.0f);
        float rp[3] = {20.0f, 5.0f, 0.0f};
        int st = 0;
        MOVE(pos, std::span<float, 3>(rp), units, st);
        EXPECT_EQ(st, 0) << errors();
        EXPECT_FLOAT_EQ(pos[0], 10.0f) << six;
        expect_offset_state(10.0);
        const std::string out = lis();
        EXPECT_NE(out.find("Use this position in further computations ?"), std::string::npos) << six;
        EXPECT_NE(out.find("Results to file ?"), std::string::npos) << six;
        for (const char* silent : {"Current position of vessel", "Global position of reference point",
                                   "Line no.", "* MOVE VESSEL *", "Use prefix"})
            EXPECT_EQ(out.find(silent), std::string::npos) << six << " " << silent;
        EXPECT_EQ(report(), "") << six;
        end();
    }
}

TEST_F(MoveFourLines, SixDofDeclinedOrAbortedKeepsPositionAndLineState) {
    // Declined with the report: the line state is brought back to the old
    // position, the report names the refusal.
    begin("10\n\n\n\n\n\nN\nY\n");
    std::vector<float> pos{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<float> before = pos;
    float rp[3] = {0, 0, 0};
    ENV_FORCES_VALID() = 1;
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_EQ(pos, before);
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    expect_offset_state(0.0);
    const auto rep = lines_of(report());
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep.back(), "         Vessel is NOT moved to New Position !");
    // The table of the new position shows line 1 at 490 m: 1.25 H(490).
    const std::string row = std::string(12, ' ') + " 1" + std::string(8, ' ') + "     0.0" + std::string(4, ' ') +
                            "       1187.5" + std::string(12, ' ') + "(     0.0 )";
    EXPECT_EQ(count_of(report(), "\n" + row + "\n"), 1) << report();
    end();

    // A script that runs dry in batch mode at the second coordinate.
    begin("10\n", 1);
    const auto state = snapshot();
    ENV_FORCES_VALID() = 1;
    st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_LT(st, 0);
    EXPECT_EQ(pos, before);
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    EXPECT_TRUE(same(state, snapshot()));
}

TEST_F(MoveFourLines, BrokenLineShownAndSavedAsZero) {
    // Line 4 broken; long-term mode: pick the tension of line 4, then the
    // X1 of the position.
    begin("r10\n\n\nN\nY\nN\n8\n0\n1\n0\n");
    mooring_system().intact(4) = 0;
    LTS_SET_FLAG(-1);
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_NE(lis().find("\n" + std::string(12, ' ') + " 4        BROKEN\n"), std::string::npos);
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 2);
    EXPECT_EQ(rtrim_copy(lts.names[0]), "Line 4 Tension (kN)");
    EXPECT_EQ(lts.values[0], 0.0f);
    EXPECT_EQ(rtrim_copy(lts.names[1]), " Position X1, m");
    EXPECT_EQ(lts.values[1], 10.0f);
}

// Long-term items of the 3-degree-of-freedom move.  A reference point with
// |x| + |y| = 0.05 m is printed but not offered; one of 0.15 m is offered.
TEST_F(MoveFourLines, ThreeDofLongTermItems) {
    struct Case {
        float rp[3];
        bool offered;
    };
    const Case cases[] = {{{0.03f, 0.02f, 0.0f}, false}, {{0.1f, 0.05f, 0.0f}, true}};
    for (const Case& c : cases) {
        // Line 2 direction and tension; the heading and, when offered, the
        // global X1 of the reference point (item 4).
        begin(std::string("r10\n\n\nN\nY\nN\n3\n4\n0\n3\n") + (c.offered ? "4\n" : "") + "0\n");
        reset_lts();
        LTS_SET_FLAG(-1);
        std::vector<float> pos{0.0f, 0.0f, 0.0f};
        float rp[3] = {c.rp[0], c.rp[1], c.rp[2]};
        int st = 0;
        MOVE(pos, std::span<float, 3>(rp), units, st);
        EXPECT_EQ(st, 0) << errors();
        const std::string out = lis();
        EXPECT_NE(out.find("Global position of reference point:"), std::string::npos);
        EXPECT_EQ(out.find(" Ref. point X1, m") != std::string::npos, c.offered) << c.offered;
        const LtsSavedValues& lts = lts_saved_values();
        ASSERT_EQ(lts.count, c.offered ? 4 : 3);
        // Line 2 at X1 = 10: fairlead (10, 10), anchor (0, 510).
        const double s = std::sqrt(500.0 * 500.0 + 100.0);
        EXPECT_EQ(rtrim_copy(lts.names[0]), "Line 2 Direction (deg)");
        EXPECT_NEAR(lts.values[0], 90.0 + std::atan(10.0 / 500.0) * 180.0 / 3.14159265358979, 1e-3);
        EXPECT_EQ(rtrim_copy(lts.names[1]), "Line 2 Tension (kN)");
        EXPECT_NEAR(lts.values[1], 1.25 * H(s) / 1000.0, 1e-3);
        EXPECT_EQ(rtrim_copy(lts.names[2]), " Heading, deg");
        EXPECT_EQ(lts.values[2], 0.0f);
        if (c.offered) {
            EXPECT_EQ(rtrim_copy(lts.names[3]), " Ref. point X1, m");
            EXPECT_NEAR(lts.values[3], 10.1f, 1e-5f);
        }
        end();
    }
}

// With the winch run the first list holds the run lengths after the move.
TEST_F(MoveFourLines, WinchRunSavesRunLengths) {
    begin("r10\n\n\nY\nY\nN\n4\n0\n0\n");
    mooring_system().iwirun(2) = 1;
    LTS_SET_FLAG(-1);
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 1);
    EXPECT_EQ(rtrim_copy(lts.names[0]), "Winch 2 Total run length (m)");
    // The winch takes up the whole change of the distance, 500 m to s.
    EXPECT_NEAR(lts.values[0], std::sqrt(500.0 * 500.0 + 100.0) - 500.0, 1e-3);
    EXPECT_NEAR(mooring_system().xwinch(2), lts.values[0], 1e-6);
}

TEST_F(MoveFourLines, SixDofLongTermItems) {
    // Tension of line 1 and direction of line 2; yaw and the reference
    // point's global X1.
    begin("10\n\n\n\n\n\nY\nN\n2\n3\n0\n6\n7\n0\n");
    LTS_SET_FLAG(-1);
    std::vector<float> pos(6, 0.0f);
    float rp[3] = {0.1f, 0.05f, 0.0f};
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 4);
    EXPECT_EQ(rtrim_copy(lts.names[0]), "Line 1 Tension (kN)");
    EXPECT_NEAR(lts.values[0], 1.25 * H(490.0) / 1000.0, 1e-3);
    EXPECT_EQ(rtrim_copy(lts.names[1]), "Line 2 Direction (deg)");
    EXPECT_NEAR(lts.values[1], 90.0 + std::atan(10.0 / 500.0) * 180.0 / 3.14159265358979, 1e-3);
    EXPECT_EQ(rtrim_copy(lts.names[2]), " Heading, deg");
    EXPECT_EQ(lts.values[2], 0.0f);
    EXPECT_EQ(rtrim_copy(lts.names[3]), " Ref. point X1, m");
    EXPECT_NEAR(lts.values[3], 10.1f, 1e-5f);
}

// A full long-term list: the 3-degree-of-freedom move passes the failure of
// its first offer up and ends; the 6-degree-of-freedom move reports both
// offers, on the report unit once the print went there.  The move itself
// stands.
TEST_F(MoveFourLines, FullLongTermList) {
    begin("r10\n\n\nN\nY\nN\n");
    LTS_SET_FLAG(-1);
    lts_saved_values().count = LTS_MAX_VALUES;
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, -1);
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    const std::string out = lis();
    EXPECT_EQ(count_of(out, "\n ********** ERROR in MOVE_3DOF *************\n Returned from lower level\n \n"), 1)
        << out;
    EXPECT_EQ(count_of(out, "Number of values"), 0);
    end();

    begin("10\n\n\n\n\n\nY\nY\n");
    LTS_SET_FLAG(-1);
    lts_saved_values().count = LTS_MAX_VALUES;
    std::vector<float> pos6(6, 0.0f);
    st = 0;
    MOVE(pos6, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, -1);
    EXPECT_FLOAT_EQ(pos6[0], 10.0f);
    const std::string block =
        "\n *********** ERROR 11 in MOVE_6DOF ************\n  Number of values to be saved is exceeded\n \n";
    EXPECT_EQ(count_of(report(), block), 2) << report();
    EXPECT_EQ(count_of(lis(), "MOVE_6DOF"), 0);
}

// A line whose characteristic cannot be looked up makes the mooring force
// at the new position fail: the move ends there, reported under its own
// name, with nothing asked and nothing changed.
TEST_F(MoveFourLines, SixDofFailedLineForceEndsTheMove) {
    begin("10\n\n\n\n\n\nY\nN\n");
    mooring_system().npocha(mooring_system().lichar(2)) = 0;
    std::vector<float> pos(6, 0.0f);
    const std::vector<float> before = pos;
    const auto state = snapshot();
    float rp[3] = {0, 0, 0};
    ENV_FORCES_VALID() = 1;
    int st = 0;
    MOVE(pos, std::span<float, 3>(rp), units, st);
    EXPECT_LT(st, 0);
    EXPECT_EQ(pos, before);
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    EXPECT_TRUE(same(state, snapshot()));
    const std::string out = lis();
    EXPECT_EQ(count_of(out, "\n ********** ERROR in MOVE_6DOF *************\n Returned from lower level\n \n"), 1)
        << out;
    EXPECT_EQ(out.find("Use this position"), std::string::npos);
}

}  // namespace

}  // namespace move_vessel_tests
