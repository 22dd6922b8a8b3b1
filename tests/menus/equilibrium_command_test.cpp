// ctest-labels: equilibrium
// The equilibrium position command: printed blocks, the move and what a
// declined or failed move leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "services/lts.hpp"
#include "menus/equilibrium_command.hpp"
#include "loads/equilibrium_harness.hpp"
#include "model/mooring_system.hpp"
#include "services/stats_settings.hpp"
#include "support/scratch.hpp"

namespace equilibrium_command_tests {

using namespace talvex;
using namespace eqltest;

namespace {

// Exercises EQPOS, which finds the position where the installed global force field is zero, prints
// it (and, on request, a reference point's position) on screen and in the report, asks whether to
// move, and on a move updates pos and clears ENV_FORCES_VALID. Each test installs a force field,
// usually linear springs whose root is exactly Xe, scripts the Y/N answers through begin, and
// compares screen lines, report lines, the position and the long-term saved values with blocks
// built by hand. The later tests cover a declined move, a field with no root, a mooring-line
// update that fails, a wrong number of degrees of freedom and the body-to-global point transform
// on its own.
constexpr float kDeg = 3.1415927f / 180.0f;

class Eqpos : public EquilibriumFixture {
protected:
    void SetUp() override {
        EquilibriumFixture::SetUp();
        // The model store and long-term state are cleared so that no test sees lines or saved
        // values left by another.
        reset_model_store();
        reset_lts();
    }
    void TearDown() override {
        reset_lts();
        EquilibriumFixture::TearDown();
    }
    // Linear springs towards Xe with the stiffness K (global forces).
    static void linear_field(std::vector<float> K, std::vector<float> Xe) {
        install_global_field([K, Xe](std::span<const float> X, std::span<float> G) {
            // Component i of the force is -K[i] times the offset from Xe[i], so the only root is X
            // = Xe.
            for (std::size_t i = 0; i < X.size(); ++i) G[i] = -K[i] * (X[i] - Xe[i]);
        });
    }
    std::vector<std::string> lines_of(const std::string& s) {
        return e2e::split_lines(s);
    }
    // True when want appears as consecutive lines of have.
    static bool contains_block(const std::vector<std::string>& have, const std::vector<std::string>& want) {
        // std::search matches the whole block as one run of adjacent lines, so lines missing or
        // out of order fail the check.
        return std::search(have.begin(), have.end(), want.begin(), want.end()) != have.end();
    }
};

// Every block line printed by EQPOS is indented by 15 spaces.
const std::string B15(15, ' ');

TEST_F(Eqpos, ThreeDofBlocksOnScreenAndReport) {
    // The tests show that the first answer decides the move and the second whether the
    // reference-point block is printed.
    begin("Y\nY\n");
    linear_field({1e5f, 1e5f, 1e8f}, {2.0f, -1.0f, 9 * kDeg});
    std::vector<float> pos{0.0f, 0.0f, 10 * kDeg};
    float rp[3] = {10.0f, 0.0f, 0.0f};
    // It is set to 1 so that the test can see a move clear it.
    ENV_FORCES_VALID() = 1;
    int st = 5;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0);
    // The root is the spring target Xe: 2 m, -1 m and 9 degrees.
    const std::vector<std::string> pos_block{
        "",
        "",
        B15 + "* EQUILIBRIUM POSITION *",
        B15 + std::string(24, '-'),
        B15 + "     XG        YG        YAW  ",
        B15 + "     (m)       (m)      (deg) ",
        B15 + std::string(30, '-'),
        B15 + "      2.00     -1.00      9.00",
        "",
    };
    // Reference point 10 m forward: cos/sin of 9 and 10 degrees by hand.
    const std::vector<std::string> rp_block{
        "",
        "",
        B15 + "* EQUILIBRIUM POSITION OF REFERENCE *",
        B15 + "  POINT(   10.00,    0.00,    0.00)",
        B15 + std::string(37, '-'),
        B15 + "     XG        YG        YAW  ",
        B15 + "     (m)       (m)      (deg) ",
        B15 + std::string(30, '-'),
        B15 + "     11.88      0.56      9.00",
        "",
        "     Change:         2.03     -1.17     -1.00",
    };
    // The yaw change of -1 degree is printed as 359.00 on screen and as -1.00 in the report, while
    // the reference block shows -1.00 in both.
    auto screen_pos = pos_block;
    screen_pos.push_back("     Change:         2.00     -1.00    359.00");
    auto file_pos = pos_block;
    file_pos.push_back("     Change:         2.00     -1.00     -1.00");
    const auto screen = lis_lines();
    EXPECT_TRUE(contains_block(screen, screen_pos));
    EXPECT_TRUE(contains_block(screen, rp_block));
    const auto rep = lines_of(report());
    EXPECT_TRUE(contains_block(rep, file_pos));
    EXPECT_TRUE(contains_block(rep, rp_block));
    // The report ends with a blank line and then the move notice.
    ASSERT_GE(rep.size(), 3u);
    EXPECT_EQ(rep.back(), "         Vessel is moved to equilibrium position");
    EXPECT_EQ(rep[rep.size() - 2], "");
    EXPECT_NEAR(pos[0], 2.0f, 1e-4f);
    EXPECT_NEAR(pos[1], -1.0f, 1e-4f);
    EXPECT_NEAR(pos[2], 9 * kDeg, 1e-5f);
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
}

// A yaw of -5 degrees is printed and stored as 355, while the roll of -2 stays negative.
TEST_F(Eqpos, SixDofAnglesAreNormalised) {
    begin("Y\nN\n");
    linear_field({1e5f, 1e5f, 1e6f, 1e8f, 1e8f, 1e8f}, {1.0f, 2.0f, 0.5f, -2 * kDeg, 1 * kDeg, -5 * kDeg});
    std::vector<float> pos(6, 0.0f);
    float rp[3] = {0.0f, 0.0f, 0.0f};
    int st = 5;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0);
    const auto screen = lis_lines();
    EXPECT_TRUE(contains_block(screen, {B15 + "     XG        YG        ZG        ROLL     PITCH      YAW  ",
                                        B15 + "     (m)       (m)       (m)      (deg)     (deg)     (deg) ",
                                        B15 + std::string(60, '-'),
                                        B15 + "      1.00      2.00      0.50     -2.00      1.00    355.00"}));
    // Answering N to the second question prints no reference block.
    EXPECT_EQ(std::count(screen.begin(), screen.end(), B15 + "* EQUILIBRIUM POSITION OF REFERENCE *"), 0);
    EXPECT_NEAR(pos[5], 355 * kDeg, 1e-4f);
    EXPECT_NEAR(pos[3], -2 * kDeg, 1e-5f);
}

// Reference point 10 m forward; equilibrium at (1, 2, 0.5) m with roll -2,
// pitch 1 and yaw -5 deg.  By hand: (1, 2, 0.5) + 10 (cos(yaw) cos(pitch),
// sin(yaw) cos(pitch), -sin(pitch)) = (10.9604, 1.1286, 0.3255).
TEST_F(Eqpos, SixDofGoldenWithReferencePoint) {
    begin("Y\nY\n");
    linear_field({1e5f, 1e5f, 1e6f, 1e8f, 1e8f, 1e8f}, {1.0f, 2.0f, 0.5f, -2 * kDeg, 1 * kDeg, -5 * kDeg});
    std::vector<float> pos(6, 0.0f);
    float rp[3] = {10.0f, 0.0f, 0.0f};
    int st = 5;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0);
    const std::string labels = B15 + "     XG        YG        ZG        ROLL     PITCH      YAW  ";
    const std::string unit_row = B15 + "     (m)       (m)       (m)      (deg)     (deg)     (deg) ";
    const std::vector<std::string> pos_block{
        "",
        "",
        B15 + "* EQUILIBRIUM POSITION *",
        B15 + std::string(24, '-'),
        labels,
        unit_row,
        B15 + std::string(60, '-'),
        B15 + "      1.00      2.00      0.50     -2.00      1.00    355.00",
        "",
        "     Change:         1.00      2.00      0.50     -2.00      1.00    355.00",
    };
    const std::vector<std::string> rp_block{
        "",
        "",
        B15 + "* EQUILIBRIUM POSITION OF REFERENCE *",
        B15 + "  POINT(   10.00,    0.00,    0.00)",
        B15 + std::string(37, '-'),
        labels,
        unit_row,
        B15 + std::string(60, '-'),
        B15 + "     10.96      1.13      0.33     -2.00      1.00    355.00",
        "",
        "     Change:         0.96      1.13      0.33     -2.00      1.00    355.00",
    };
    std::vector<std::string> screen_all = pos_block;
    screen_all.insert(screen_all.end(), rp_block.begin(), rp_block.end());
    // On screen the position block is followed directly by the reference block.
    EXPECT_TRUE(contains_block(lis_lines(), screen_all));
    std::vector<std::string> report_all = screen_all;
    report_all.insert(report_all.end(), {"", "", "         Vessel is moved to equilibrium position"});
    // Exact equality: the report holds nothing but the two blocks, two blank lines and the move
    // notice.
    EXPECT_EQ(lines_of(report()), report_all);
    EXPECT_NEAR(pos[5], 355 * kDeg, 1e-4f);
}

// Long-term mode: the position items and the reference point's, under
// their 17-character names; a full list is reported under EQPOS.
TEST_F(Eqpos, LongTermItems) {
    // Pick YAW and the reference point's X, then end.
    begin("Y\nN\n3\n4\n0\n");
    // In long-term mode the answers 3 and 4 pick YAW and the reference point's X, and 0 ends the
    // picking.
    LTS_SET_FLAG(-1);
    linear_field({1e5f, 1e5f, 1e8f}, {2.0f, -1.0f, 9 * kDeg});
    std::vector<float> pos{0.0f, 0.0f, 10 * kDeg};
    float rp[3] = {10.0f, 0.0f, 0.0f};
    int st = 5;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0);
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 2);
    // Names are padded with blanks to 64 characters.
    EXPECT_EQ(lts.names[0], "YAW   Equilibrium" + std::string(64 - 17, ' '));
    EXPECT_NEAR(lts.values[0], 9.0f, 1e-3f);
    EXPECT_EQ(lts.names[1], "X_Pos_RP Equil" + std::string(64 - 14, ' '));
    // The reference X is 2 + 10 cos 9 degrees, about 11.877.
    EXPECT_NEAR(lts.values[1], 2.0 + 10.0 * std::cos(9 * 3.14159265358979 / 180), 1e-3);
    const std::string offered = lis();
    // The other items are only offered in the listing, not saved.
    for (const char* name : {"X_pos Equilibrium", "Y_pos Equilibrium", "Y_Pos_RP Equil", "YAW_RP   Equil"})
        EXPECT_NE(offered.find(name), std::string::npos) << name;

    fio::reset();
    begin("N\nN\n");
    LTS_SET_FLAG(-1);
    // With the saved count already at the maximum, saving any value fails with status -1 and ERROR
    // 11, printed exactly once.
    lts_saved_values().count = LTS_MAX_VALUES;
    pos = {0.0f, 0.0f, 10 * kDeg};
    st = 5;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(count_of(lis(),
                       "\n *********** ERROR 11 in EQPOS ************\n"
                       "  Number of values that can be saved is exceeded\n \n"),
              1);
}

// Answering N keeps the position and the forces flag unchanged, and the report ends with the
// retain notice.
TEST_F(Eqpos, DecliningLeavesEverythingAsItWas) {
    begin("N\nY\n");
    linear_field({1e5f, 1e5f, 1e8f}, {2.0f, -1.0f, 0.1f});
    std::vector<float> pos{0.25f, 0.5f, 0.125f};
    const std::vector<float> before = pos;
    float rp[3] = {0, 0, 0};
    ENV_FORCES_VALID() = 1;
    int st = 5;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(pos, before);
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    const auto rep = lines_of(report());
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep.back(), "         Last position is retained.");
}

// A constant yaw force has no zero, so EQPOS prints a notice, asks nothing, prints no block and
// leaves status 0.
TEST_F(Eqpos, NoRootGivesNoticeAndAsksNothing) {
    begin("Y\nY\n");
    install_global_field([](std::span<const float> X, std::span<float> G) {
        G[0] = -1e5f * (X[0] - 1);
        G[1] = -1e5f * (X[1] - 1);
        G[2] = 5e4f;  // no yaw stiffness
    });
    std::vector<float> pos{0, 0, 0};
    float rp[3] = {0, 0, 0};
    int st = 5;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(pos, (std::vector<float>{0, 0, 0}));
    const std::string screen = lis();
    EXPECT_NE(screen.find("\n         No equilibrium position found. Vessel is not moved.\n"), std::string::npos);
    EXPECT_EQ(screen.find("Move vessel"), std::string::npos);
    EXPECT_EQ(screen.find("* EQUILIBRIUM POSITION *"), std::string::npos);
}

// A line without a characteristic table cannot be looked up: the move is
// accepted but neither the position nor the line state changes.
TEST_F(Eqpos, FailedLineUpdateLeavesThePosition) {
    begin("Y\nN\n");
    // One line whose characteristic index 1 has no table.
    mooring_sizes()(MS_NLIN) = 1;
    mooring_system().line_list(1) = 1;
    mooring_system().lichar(1) = 1;
    mooring_system().x1ganc(1) = 500.0f;
    mooring_system().tens(1) = 77.0f;
    linear_field({1e5f, 1e5f, 1e8f}, {2.0f, -1.0f, 0.1f});
    std::vector<float> pos{0.25f, 0.5f, 0.125f};
    const std::vector<float> before = pos;
    float rp[3] = {0, 0, 0};
    int st = 0;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    // The update fails with status -1, and both the position and the line tension keep their old
    // values.
    EXPECT_EQ(st, -1);
    EXPECT_EQ(pos, before);
    EXPECT_EQ(mooring_system().tens(1), 77.0f);
}

TEST_F(Eqpos, WrongComponentCountIsRefused) {
    begin("");
    int calls = 0;
    // The counter shows whether the force service is ever called.
    equilibrium_services().FMTOT = [&](std::span<float>, std::span<const float>, std::span<const float>, int,
                                       int& s) {
        ++calls;
        s = 0;
    };
    std::vector<float> pos{0, 0, 0, 0};
    float rp[3] = {0, 0, 0};
    int st = 0;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, -1);
    // Four components are refused before any force evaluation.
    EXPECT_EQ(calls, 0);
    EXPECT_NE(lis().find("Wrong number of motion DOFS"), std::string::npos);
}

TEST(BodyPointsGlobal, EqualsComposedElementaryRotations) {
    const float roll = 0.1f, pitch = -0.2f, yaw = 2.5f;
    const std::array<float, 6> p{3.0f, -4.0f, 1.5f, roll, pitch, yaw};
    const float q[3] = {10.0f, -5.0f, 2.0f};
    float out[6];
    // One point, q in body axes, is sent to global axes for the pose p.
    BODY_POINTS_GLOBAL(p, 1, q, out);
    // Rx, then Ry, then Rz applied in turn to the point.
    double v[3] = {q[0], q[1], q[2]};
    // Rotates v by ang in the plane of axes a and b.
    auto turn = [&](int a, int b, double ang) {
        const double x = v[a], y = v[b];
        v[a] = std::cos(ang) * x - std::sin(ang) * y;
        v[b] = std::sin(ang) * x + std::cos(ang) * y;
    };
    turn(1, 2, roll);   // about x
    // The order (z, x) gives the right-handed sense about y.
    turn(2, 0, pitch);  // about y
    turn(0, 1, yaw);    // about z
    // The result must equal the translation plus Rz Ry Rx q, and the three angles are copied
    // through unchanged.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], p[i] + v[i], 1e-4) << i;
    EXPECT_EQ(out[3], roll);
    EXPECT_EQ(out[4], pitch);
    EXPECT_EQ(out[5], yaw);
}

}  // namespace

}  // namespace equilibrium_command_tests
