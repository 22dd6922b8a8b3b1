// Vessel kinematics and angle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "numerics/unit_output.hpp"

namespace talvex::kinematics_tests {
namespace {

// Single-precision pi, so the expected values carry the same rounding as the float angles handed
// to the helpers.
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 2.0f * PI;

// Each case pairs a reduction with an input and its expected image, which fixes the ranges.
// ANGLE_0_2PI and ANGLE_0_2PI_STEP land in [0, 2pi), so 2pi gives 0. ANGLE_PM_PI_STEP lands in
// (-pi, pi], so both pi and -pi give pi. Several turns come off at once: -20 + 4 * 6.2832 = 5.133.
TEST(Angles, NormalisationEdgeCases) {
    struct Case {
        const char* name;
        float (*fn)(float);
        float a;
        float expect;
    } cases[] = {
        {"0_2pi(-pi)", ANGLE_0_2PI, -PI, PI},
        {"0_2pi(pi)", ANGLE_0_2PI, PI, PI},
        {"0_2pi(2pi)", ANGLE_0_2PI, TWO_PI, 0.0f},
        {"0_2pi(-0.1)", ANGLE_0_2PI, -0.1f, TWO_PI - 0.1f},
        {"0_2pi(7)", ANGLE_0_2PI, 7.0f, 7.0f - TWO_PI},
        {"0_2pi(-20)", ANGLE_0_2PI, -20.0f, -20.0f + 4 * TWO_PI},
        {"pm_pi(3pi/2)", ANGLE_PM_PI, 1.5f * PI, -0.5f * PI},
        {"pm_pi(-3pi/2)", ANGLE_PM_PI, -1.5f * PI, 0.5f * PI},
        {"pm_pi(0.3)", ANGLE_PM_PI, 0.3f, 0.3f},
        {"pm_pi_step(pi)", ANGLE_PM_PI_STEP, PI, PI},
        {"pm_pi_step(-pi)", ANGLE_PM_PI_STEP, -PI, PI},
        {"pm_pi_step(5)", ANGLE_PM_PI_STEP, 5.0f, 5.0f - TWO_PI},
        {"0_2pi_step(2pi)", ANGLE_0_2PI_STEP, TWO_PI, 0.0f},
        {"0_2pi_step(-1)", ANGLE_0_2PI_STEP, -1.0f, TWO_PI - 1.0f},
        {"0_2pi_step(13)", ANGLE_0_2PI_STEP, 13.0f, 13.0f - 2 * TWO_PI},
    };
    // The 2e-6 tolerance covers the float rounding of the subtracted turns. The case name is
    // streamed so that a failure names its row.
    for (const Case& c : cases) EXPECT_NEAR(c.fn(c.a), c.expect, 2e-6f) << c.name;
}

TEST(Angles, SteppingReductionsEndForAnyMagnitude) {
    // The magnitudes reach close to the largest finite float, where one turn is far below the
    // spacing of representable values. The stepping reductions must still end and land in range:
    // above -pi (with 1e-6 slack) and at most pi, or within [0, 2pi].
    for (float a : {1e6f, -1e6f, 3.4e38f, -3.4e38f, 1e20f}) {
        const float r1 = ANGLE_PM_PI_STEP(a);
        EXPECT_GT(r1, -PI - 1e-6f) << a;
        EXPECT_LE(r1, PI) << a;
        const float r2 = ANGLE_0_2PI_STEP(a);
        EXPECT_GE(r2, 0.0f) << a;
        EXPECT_LE(r2, TWO_PI) << a;
        // Within a few turns the single steps agree with the remainder.
    }
    // 1000 rad is about 159 turns. The reference is the double remainder about the float value of
    // 2pi, and the 1e-3 tolerance allows for error built up over those steps.
    EXPECT_NEAR(ANGLE_PM_PI_STEP(1000.0f), std::remainder(1000.0, 2 * 3.14159274), 1e-3);
    // An infinite angle must come back as NaN, not as a finite value or a loop that never ends.
    EXPECT_TRUE(std::isnan(ANGLE_PM_PI_STEP(INFINITY)));
}

TEST(Directions, EdgeCases) {
    // ATAN2_0_2PI takes pi first, then the y and x components, and returns a direction in [0,
    // 2pi). For example atan2(-1, 0) = -pi/2 is shifted up to 1.5 pi.
    EXPECT_NEAR(ATAN2_0_2PI(PI, 0.0f, -1.0f), PI, 1e-6f);
    EXPECT_NEAR(ATAN2_0_2PI(PI, -1.0f, 0.0f), 1.5f * PI, 1e-6f);
    EXPECT_NEAR(ATAN2_0_2PI(PI, 1.0f, 1.0f), 0.25f * PI, 1e-6f);
    // The tiny vector (9e-21, -9e-21) is expected to give exactly 0 rather than 0.75 pi. The next
    // line requires (0, -2e-20) to still give a direction near pi.
    EXPECT_EQ(ATAN2_0_2PI(PI, 9e-21f, -9e-21f), 0.0f);
    EXPECT_GT(ATAN2_0_2PI(PI, 0.0f, -2e-20f), 3.0f);
    // DIRECTION_DEG returns degrees in the atan2 range, so south-east is -45 rather than 315, and
    // the zero vector gives exactly 0.
    const float west[2] = {-1, 0}, zero[2] = {0, 0}, south_east[2] = {1, -1};
    EXPECT_FLOAT_EQ(DIRECTION_DEG(west), 180.0f);
    EXPECT_EQ(DIRECTION_DEG(zero), 0.0f);
    EXPECT_FLOAT_EQ(DIRECTION_DEG(south_east), -45.0f);
    const float v[2] = {3e30f, 4e30f};  // squares overflow in single precision
    // Squaring 3e30 gives 9e60, which is past the float maximum. The expected 5e30 therefore needs
    // a length that does not form the squares directly in float.
    EXPECT_FLOAT_EQ(VECLEN_2D(v), 5e30f);
}

TEST(Vectors, CrossProducts) {
    // (1,2,3) x (4,5,6) = (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3). Both the out-parameter
    // form and the returning form are checked against it.
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    float c[3];
    XVECPR(a, b, c);
    EXPECT_EQ(c[0], -3.0f);
    EXPECT_EQ(c[1], 6.0f);
    EXPECT_EQ(c[2], -3.0f);
    const auto d = CROSS_PRODUCT(a, b);
    EXPECT_EQ(d[0], -3.0f);
    EXPECT_EQ(d[1], 6.0f);
    EXPECT_EQ(d[2], -3.0f);
    // Writing into an argument.
    float e[3] = {1, 0, 0};
    const float f[3] = {0, 1, 0};
    // e is both input and output. (1,0,0) x (0,1,0) = (0,0,1) only comes out if every component is
    // computed before any is stored.
    XVECPR(e, f, e);
    EXPECT_EQ(e[2], 1.0f);
    EXPECT_EQ(e[0], 0.0f);
}

TEST(Rotations, TurnInThePlane) {
    const std::vector<float> v{1, 0, 5};
    float out[3] = {9, 9, 9};
    // ROTATE_2D turns the first two components counter-clockwise by the angle, taking (1,0) by
    // pi/2 to (0,1), and copies the third component through.
    ROTATE_2D(out, v, PI / 2);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);
    EXPECT_EQ(out[2], 5.0f);
    float back[3];
    // The inverse turns by minus the angle, here reading the rotated array through a span, and
    // gives back (1, 0, 5).
    ROTATE_2D_INV(back, std::span<const float>(out, 3), PI / 2);
    EXPECT_NEAR(back[0], 1.0f, 1e-6f);
    EXPECT_NEAR(back[1], 0.0f, 1e-6f);
    EXPECT_EQ(back[2], 5.0f);
    // A 2-component input leaves the third component of the result alone.
    const std::vector<float> w{0, 2};
    float out2[3] = {9, 9, 9};
    // (0,2) turned by pi/6 gives x = -2 sin 30deg = -1 and y = 2 cos 30deg = sqrt 3.
    ROTATE_2D(out2, w, PI / 6);
    EXPECT_NEAR(out2[0], -1.0f, 1e-6f);
    EXPECT_NEAR(out2[1], std::sqrt(3.0f), 1e-6f);
    EXPECT_EQ(out2[2], 9.0f);
    // Turning (0,2) back by pi/6 gives x = 2 sin 30deg = 1.
    ROTATE_2D_INV(out2, w, PI / 6);
    EXPECT_NEAR(out2[0], 1.0f, 1e-6f);
    EXPECT_EQ(out2[2], 9.0f);
}

// Columns of T(a1, a2) from the unit vectors.
void tilt_matrix(float a1, float a2, double m[3][3]) {
    // Feeding the c-th unit vector through the tilt yields column c of its matrix. The float
    // results are stored as doubles for the orthogonality and determinant sums.
    for (int c = 0; c < 3; ++c) {
        float e[3] = {0, 0, 0};
        e[c] = 1;
        float out[3];
        TILT_ROTATE_ANGLES(out, e, a1, a2);
        for (int r = 0; r < 3; ++r) m[r][c] = out[r];
    }
}

TEST(Rotations, TiltIsAProperRotationWithTheDeckNormalSlopes) {
    // The fixed seed makes the 200 random roll and pitch pairs in +-0.6 rad the same on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ang(-0.6f, 0.6f);
    for (int t = 0; t < 200; ++t) {
        const float phi = ang(rng), theta = ang(rng);
        double m[3][3];
        tilt_matrix(phi, theta, m);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                double dot = 0;
                // Dot product of columns i and j. An orthonormal set gives 1 on the diagonal and 0
                // everywhere else.
                for (int k = 0; k < 3; ++k) dot += m[k][i] * m[k][j];
                EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 2e-6);
            }
        }
        // Cofactor expansion along the first row. Requiring +1 rules out a reflection, which would
        // also pass the orthogonality check.
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        EXPECT_NEAR(det, 1.0, 2e-6);
        // x3 axis -> C (tan theta, -tan phi, 1).
        const double tp = std::tan(double(phi)), tt = std::tan(double(theta));
        // C scales (tan theta, -tan phi, 1) to unit length. At zero angles C = 1 and the third
        // column is (0, 0, 1).
        const double C = 1.0 / std::sqrt(1.0 + tp * tp + tt * tt);
        EXPECT_NEAR(m[0][2], C * tt, 2e-6);
        EXPECT_NEAR(m[1][2], -C * tp, 2e-6);
        EXPECT_NEAR(m[2][2], C, 2e-6);
        // TILT_ROTATE undoes it.
        const float v[3] = {ang(rng), ang(rng), ang(rng)};
        float w[3], back[3];
        TILT_ROTATE_ANGLES(w, v, phi, theta);
        // TILT_ROTATE applied to the tilted vector must give v back, so it acts as the transpose
        // of TILT_ROTATE_ANGLES.
        TILT_ROTATE(back, w, phi, theta);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], v[k], 2e-6f);
    }
}

TEST(Rotations, TiltByKnownAngles) {
    double m[3][3];
    // Zero angles must give the identity exactly, hence EXPECT_EQ with no tolerance.
    tilt_matrix(0.0f, 0.0f, m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m[i][j], i == j ? 1.0 : 0.0);
    // Roll 0.1 alone: rotation by 0.1 about X1.
    tilt_matrix(0.1f, 0.0f, m);
    // c is about 0.995 and s about 0.0998. The expected matrix turns y toward +z.
    const double c = std::cos(0.1), s = std::sin(0.1);
    const double rx[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], rx[i][j], 1e-6);
    // Pitch 0.2 alone: rotation by 0.2 about X2.
    tilt_matrix(0.0f, 0.2f, m);
    const double c2 = std::cos(0.2), s2 = std::sin(0.2);
    // The +s2 entry above the diagonal means x is turned toward -z.
    const double ry[3][3] = {{c2, 0, s2}, {0, 1, 0}, {-s2, 0, c2}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], ry[i][j], 1e-6);
}

TEST(Rotations, SixDofTurnAndItsInverse) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ang(-0.4f, 0.4f), yaw(-3.0f, 3.0f), comp(-5, 5);
    for (int t = 0; t < 100; ++t) {
        const float roll = ang(rng), pitch = ang(rng), psi = yaw(rng);
        const float v[3] = {comp(rng), comp(rng), comp(rng)};
        float g[3], back[3];
        ROTATE_6DOF(g, v, roll, pitch, psi);
        // Same as the tilt followed by the heading turn.
        float tilted[3], expect[3];
        TILT_ROTATE_ANGLES(tilted, v, roll, pitch);
        // The heading turn about the vertical is applied by hand to the tilted vector. The
        // vertical component passes through unchanged.
        expect[0] = std::cos(psi) * tilted[0] - std::sin(psi) * tilted[1];
        expect[1] = std::sin(psi) * tilted[0] + std::cos(psi) * tilted[1];
        expect[2] = tilted[2];
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(g[k], expect[k], 1e-5f);
        UNROTATE_6DOF(back, g, roll, pitch, psi);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], v[k], 1e-5f);
        // The vessel's x3 axis keeps the vertical component cos(roll) at zero pitch.
        const float z[3] = {0, 0, 1};
        // A heading turn leaves the vertical component alone, so only the roll sets g[2].
        ROTATE_6DOF(g, z, roll, 0.0f, psi);
        EXPECT_NEAR(g[2], std::cos(roll), 1e-6f);
    }
}

TEST(Rotations, VesselPointToGlobal) {
    float xg, yg;
    // The vessel-frame point (10, 5) is turned by the heading and added to (100, 200): 100 + 10
    // cos(pi/2) - 5 sin(pi/2) = 95, and 200 + 10 sin(pi/2) + 5 cos(pi/2) = 210.
    TPXGL(100, 200, PI / 2, 10, 5, xg, yg);  // heading east: bow point lies east
    EXPECT_NEAR(xg, 95.0f, 1e-4f);
    EXPECT_NEAR(yg, 210.0f, 1e-4f);
    float hd, dir;
    // Vessel at (0,0) heading north, fairlead at the bow (50, 0), anchor 100 m east of it.
    ANDIST(PI, 50, 0, 0, 0, 0, 50, 100, xg, yg, hd, dir);
    EXPECT_FLOAT_EQ(xg, 50.0f);
    EXPECT_FLOAT_EQ(yg, 0.0f);
    EXPECT_FLOAT_EQ(hd, 100.0f);
    EXPECT_NEAR(dir, PI / 2, 1e-6f);
}

TEST(ShiftLoad, MomentAboutEachPoint) {
    const float surge[6] = {1, 0, 0, 0, 0, 0};
    const float pts[6] = {0, 1, 0, 2, 0, 3};
    float out[12];
    for (float& o : out) o = 99;
    // Each output block copies the forces and replaces the moment by M - r x F. For surge at
    // (0,1,0), r x F = (0, 0, -1). At (2,0,3), r x F = (0, 3, 0).
    SHIFT_LOAD_TO_POINTS(surge, 2, pts, out);
    const float expect1[6] = {1, 0, 0, 0, 0, 1};   // point (0,1,0): yaw +1
    const float expect2[6] = {1, 0, 0, 0, -3, 0};  // point (2,0,3): pitch -z F1
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(out[k], expect1[k]) << k;
        EXPECT_FLOAT_EQ(out[6 + k], expect2[k]) << k;
    }
    // General load against M - r x F formed by hand.
    const float load[6] = {2, -3, 5, 7, 11, -13};
    const float p[3] = {1.5f, -2, 4};
    SHIFT_LOAD_TO_POINTS(load, 1, p, out);
    // r x F = (ry Fz - rz Fy, rz Fx - rx Fz, rx Fy - ry Fx) = (2, 0.5, -0.5), so the expected
    // moments are 5, 10.5 and -12.5.
    const float rxf[3] = {-2 * 5 - 4 * -3, 4 * 2 - 1.5f * 5, 1.5f * -3 - -2 * 2};
    EXPECT_FLOAT_EQ(out[3], 7 - rxf[0]);
    EXPECT_FLOAT_EQ(out[4], 11 - rxf[1]);
    EXPECT_FLOAT_EQ(out[5], -13 - rxf[2]);
    // The output may be the load itself.
    float inplace[6] = {2, -3, 5, 7, 11, -13};
    // When the output is the load itself, the forces must be read before the moments are
    // overwritten. The result must equal the separate-output call bit for bit.
    SHIFT_LOAD_TO_POINTS(inplace, 1, p, inplace);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(inplace[k], out[k]) << k;
    // n <= 0 leaves the output alone.
    for (float& o : out) o = 99;
    SHIFT_LOAD_TO_POINTS(load, 0, p, out);
    for (float o : out) EXPECT_EQ(o, 99.0f);
}

TEST(LineList, FirstPositionAndMessage) {
    std::vector<std::pair<int, std::string>> written;
    // Records written to any unit are captured here. The writer is cleared at the end so the
    // lambda, which refers to this local vector, is never called after the test.
    set_unit_record_writer([&](int unit, std::string_view r) { written.emplace_back(unit, std::string(r)); });
    const int list[5] = {4, 7, 9, 7, 12};
    int pos = -1;
    // LINOK returns the 1-based position of the first match among the first n entries. 7 is listed
    // at positions 2 and 4, so the result is 2.
    LINOK(7, 5, list, 1, 33, pos);
    EXPECT_EQ(pos, 2);
    LINOK(12, 5, list, 1, 33, pos);
    EXPECT_EQ(pos, 5);
    LINOK(12, 4, list, 0, 33, pos);  // beyond the first n entries, no print
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(written.empty());
    // For an absent line with print flag 1, pos is 0 and four records go to the given unit, with
    // the message third.
    LINOK(5, 5, list, 1, 33, pos);
    EXPECT_EQ(pos, 0);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].second, "");
    EXPECT_EQ(written[1].second, "");
    EXPECT_EQ(written[2].second, "     * Line  5 does not exist");
    EXPECT_EQ(written[3].second, "");
    EXPECT_EQ(written[2].first, 33);
    written.clear();
    LINOK(5, 0, list, 2, 33, pos);  // print flag other than 1: silent
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(written.empty());
    set_unit_record_writer(nullptr);
}

}  // namespace
}  // namespace talvex::kinematics_tests

// ---- helpers that read the mooring model ----
#include "model/mooring_system.hpp"

namespace talvex::kinematics_tests {
namespace {

struct ModelFixture : ::testing::Test {
    // Resetting before and after each test keeps values set in one test, such as vessel_x3_init or
    // line characteristics, out of the next.
    void SetUp() override { reset_model_store(); }
    void TearDown() override { reset_model_store(); }
};

using AndistTest = ModelFixture;

TEST_F(AndistTest, ThreeAndSixComponentsAgreeAtZeroAttitude) {
    // The 6-component position carries x3 = -2.5 explicitly, so a 3-component call matches it only
    // by using this stored value.
    line_views().vessel_x3_init = -2.5f;
    const float fair[3] = {40, -10, 8};
    const float anchor[3] = {700, 350, 120};
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(-50, 50), h(-3, 3);
    for (int t = 0; t < 50; ++t) {
        const float x1 = u(rng), x2 = u(rng), psi = h(rng);
        const std::vector<float> p3{x1, x2, psi};
        const std::vector<float> p6{x1, x2, -2.5f, 0, 0, psi};
        float hd3, dir3, v3, hd6, dir6, v6;
        int s3 = 9, s6 = 9;
        // The status presets of 9 prove that ANDIST_D writes 0 on success.
        ANDIST_D(fair, p3, anchor, hd3, dir3, v3, s3);
        ANDIST_D(fair, p6, anchor, hd6, dir6, v6, s6);
        EXPECT_EQ(s3, 0);
        EXPECT_EQ(s6, 0);
        EXPECT_NEAR(hd3, hd6, 1e-3f);
        EXPECT_NEAR(dir3, dir6, 1e-5f);
        EXPECT_NEAR(v3, v6, 1e-4f);
        // The vertical offset is the anchor height less vessel x3 and fairlead f3: 120 - (-2.5 +
        // 8) = 114.5.
        EXPECT_NEAR(v3, 120.0f + 2.5f - 8.0f, 1e-4f);
        // Against the scalar form and a hand rotation.
        float xg, yg, hd, dir;
        ANDIST(PI_F, fair[0], fair[1], x1, x2, psi, anchor[0], anchor[1], xg, yg, hd, dir);
        EXPECT_NEAR(hd, hd3, 1e-3f);
        EXPECT_NEAR(dir, dir3, 1e-5f);
        // The fairlead (40, -10) is turned by psi and added to the vessel position in double, as
        // an independent check of the horizontal distance.
        const double fx = x1 + std::cos(psi) * 40.0 + std::sin(psi) * 10.0;
        const double fy = x2 + std::sin(psi) * 40.0 - std::cos(psi) * 10.0;
        EXPECT_NEAR(hd3, std::hypot(700 - fx, 350 - fy), 2e-3);
    }
}

TEST_F(AndistTest, AttitudeAndComponentCount) {
    line_views().vessel_x3_init = 1.0f;
    const float fair[3] = {0, 0, 10};
    const float anchor[3] = {100, 0, 60};
    float hd = -1, dir = -1, v = -1;
    int s = 0;
    // 3 components: the fairlead height is vessel_x3_init + f3 whatever the attitude.
    ANDIST_D(fair, std::vector<float>{0, 0, 0.3f}, anchor, hd, dir, v, s);
    EXPECT_FLOAT_EQ(v, 49.0f);
    EXPECT_FLOAT_EQ(hd, 100.0f);
    // 6 components with roll 0.2: the fairlead 10 m below the origin swings
    // to -10 sin(0.2) sideways and 10 cos(0.2) down.
    ANDIST_D(fair, std::vector<float>{0, 0, 5, 0.2f, 0, 0}, anchor, hd, dir, v, s);
    EXPECT_EQ(s, 0);
    // With roll 0.2, v = 60 - 5 - 10 cos 0.2, about 45.20. The sideways shift of 10 sin 0.2, about
    // 1.99, makes hd about 100.02 and dir about 0.0199 rad.
    EXPECT_NEAR(v, 60 - 5 - 10 * std::cos(0.2), 1e-4);
    EXPECT_NEAR(hd, std::hypot(100.0, 10 * std::sin(0.2)), 1e-4);
    EXPECT_NEAR(dir, std::atan2(10 * std::sin(0.2), 100.0), 1e-6);
    // 4 components: status -1, outputs left.
    hd = dir = v = -7;
    // A position with 4 components is rejected with status -1, and the distance outputs keep their
    // -7 presets.
    ANDIST_D(fair, std::vector<float>{0, 0, 0, 0}, anchor, hd, dir, v, s);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(hd, -7.0f);
    EXPECT_EQ(v, -7.0f);
}

TEST_F(ModelFixture, SegmentedLineByCharacteristicType) {
    MOORING_SYSTEM& ms = mooring_system();
    // lichar maps a line to a characteristic, and linpty maps a characteristic to a type. Lines
    // whose type is 2 or 3 count as segmented; type 1 does not.
    ms.lichar(1) = 3;
    ms.lichar(2) = 4;
    ms.lichar(3) = 5;
    ms.linpty(3) = 1;
    ms.linpty(4) = 2;
    ms.linpty(5) = 3;
    EXPECT_FALSE(IS_SEGMENTED_LINE(1));
    EXPECT_TRUE(IS_SEGMENTED_LINE(2));
    EXPECT_TRUE(IS_SEGMENTED_LINE(3));
    EXPECT_FALSE(IS_SEGMENTED_LINE(4));  // no characteristic
    EXPECT_FALSE(IS_SEGMENTED_LINE(0));  // outside the store
    EXPECT_FALSE(IS_SEGMENTED_LINE(101));
}

}  // namespace
}  // namespace talvex::kinematics_tests
