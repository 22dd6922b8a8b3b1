// ctest-labels: total_force
// Current, wind and fixed forces and the fixed-force store, against hand
// formulas.
#include <cmath>

#include "loads/envforce_current_wind.hpp"
#include "numerics/kinematics.hpp"
#include "envforce_fixture.hpp"
#include "support/captured.hpp"

namespace envforce_current_wind_tests {

using namespace talvex;
using namespace envtest;
using e2e::captured;

namespace {

using Vec3 = std::array<float, 3>;
using Vec6 = std::array<float, 6>;

class CurrentForce : public EnvForceTest {
protected:
    void SetUp() override {
        EnvForceTest::SetUp();
        // Current data is marked present, so the tables filled by each test are used.
        vessel_hydro_data().ccur_status = 1;
    }
    // Quadratic rows (10 d, 20 d, 30 d) and linear rows (d, 2 d, 3 d) for
    // direction index d.
    static void coefficients(int n) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        // The quadratic coefficient of component q at direction index d is 10 d q and the linear
        // one is d q, so each term can be traced by hand.
        fill_dir_table(h.ccurq, h.ccurq_dir, kQuarterDirs, n,
                       [](int d, int q) { return 10.0f * static_cast<float>(d * q); });
        fill_dir_table(h.ccurl, h.ccurl_dir, kQuarterDirs, n,
                       [](int d, int q) { return static_cast<float>(d * q); });
    }
    static void damping(int n, const std::vector<float>& cdmpq) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        // The linear damping matrix is n by n and left at zero unless a test writes into it.
        h.cdmpl.allocate({n, n});
        fill_list(h.cdmpq, cdmpq);
    }
};

TEST_F(CurrentForce, QuadraticAndLinearTermsAtZeroAndNinetyDegrees) {
    coefficients(3);
    damping(3, {0, 0, 0});
    const float zero[3] = {0, 0, 0};
    Vec3 f{};
    const float along[2] = {1.5f, 0.0f};  // beta = 0: direction index 1
    CURRENT_FORCE(f, along, zero);
    for (int q = 1; q <= 3; ++q)
        EXPECT_NEAR(f[q - 1], 10.0f * q * 2.25f + q * 1.5f, 1e-3f);
    const float across[2] = {0.0f, 2.0f};  // beta = pi/2: direction index 2
    CURRENT_FORCE(f, across, zero);
    for (int q = 1; q <= 3; ++q)
        EXPECT_NEAR(f[q - 1], 20.0f * q * 4.0f + 2.0f * q * 2.0f, 1e-3f);
    // The vessel moving with the water feels no current.
    const float moving[3] = {1.5f, 0.0f, 0.0f};
    CURRENT_FORCE(f, along, moving);
    EXPECT_NEAR(f[0], 0.0f, 1e-6f);
}

TEST_F(CurrentForce, AbsentTablesAndAbsentDataContributeNothing) {
    damping(3, {0, 0, 0});
    const float water[2] = {1.0f, 1.0f};
    const float V[3] = {1.0f, -2.0f, 0.1f};
    // f starts at 5 to show the result is overwritten with zeros, not left alone.
    Vec3 f{5, 5, 5};
    CURRENT_FORCE(f, water, V);  // no coefficient tables
    for (float v : f) EXPECT_EQ(v, 0.0f);
    coefficients(3);
    damping(3, {1e5f, 1e5f, 1e7f});
    vessel_hydro_data().ccur_status = 0;  // no current data: no damping either
    f = {5, 5, 5};
    CURRENT_FORCE(f, water, V);
    for (float v : f) EXPECT_EQ(v, 0.0f);
}

TEST_F(CurrentForce, ThreeDofDamping) {
    // A pure yaw rate with the damping point at the origin.
    damping(3, {1e5f, 2e5f, 3e9f});
    const float still[2] = {0, 0};
    const float yaw[3] = {0, 0, -0.02f};
    Vec3 f{};
    CURRENT_FORCE(f, still, yaw);
    EXPECT_NEAR(f[0], 0.0f, 1e-6f);
    EXPECT_NEAR(f[1], 0.0f, 1e-6f);
    // Quadratic yaw damping is -c |r| r = -3e9 * 0.02 * -0.02, which is positive, so it opposes
    // the negative yaw rate.
    EXPECT_NEAR(f[2], -3e9f * 0.02f * -0.02f, 1.0f);

    // Linear damping matrix (column by column) and quadratic damping at
    // r = (10, -4): p = (V1 - w r2, V2 + w r1), |p| in both translations.
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const float L[9] = {100, 10, 1, 20, 200, 2, 30, 3, 300};
    // The matrix is stored column by column, so row 1 of the product is 100 V1 + 20 V2 + 30 V3.
    for (int i = 0; i < 9; ++i) h.cdmpl.data()[i] = L[i];
    vessel_data_texts().cdmpq_r = {10.0f, -4.0f, 0.0f};
    const float V[3] = {0.5f, -0.2f, 0.01f};
    CURRENT_FORCE(f, still, V);
    // At r = (10, -4) with rate 0.01: p1 = 0.5 + 0.04 = 0.54 and p2 = -0.2 + 0.1 = -0.1. Both
    // quadratic forces scale with the same |p|.
    const double p1 = 0.5 - 0.01 * -4.0, p2 = -0.2 + 0.01 * 10.0, p = std::hypot(p1, p2);
    const double Fx = 1e5 * p * p1, Fy = 2e5 * p * p2;
    const double d1 = 100 * 0.5 + 20 * -0.2 + 30 * 0.01;
    const double d2 = 10 * 0.5 + 200 * -0.2 + 3 * 0.01;
    const double d3 = 1 * 0.5 + 2 * -0.2 + 300 * 0.01;
    EXPECT_NEAR(f[0], -d1 - Fx, 1e-2);
    EXPECT_NEAR(f[1], -d2 - Fy, 1e-2);
    // The point forces give yaw moment r1 Fy - r2 Fx, added to the yaw-rate term 3e9 * |0.01| *
    // 0.01.
    EXPECT_NEAR(f[2], -d3 - (10 * Fy - -4 * Fx + 3e9 * 0.01 * 0.01), 1.0);
}

TEST_F(CurrentForce, SixDofDampingUsesThePointVelocity) {
    damping(6, {1e4f, 2e4f, 3e4f, 4e6f, 5e6f, 6e6f});
    vessel_data_texts().cdmpq_r = {2.0f, 3.0f, 1.0f};
    const float still[2] = {0, 0};
    const float V[6] = {0.5f, -0.3f, 0.2f, 0.01f, 0.02f, 0.03f};
    Vec6 f{};
    // In six components each translation uses its own |p| p, not the common |p| of the
    // three-component case. The moments are r x Fq plus c |w| w about each axis.
    CURRENT_FORCE(f, still, V);
    // omega x r by hand: (wy rz - wz ry, wz rx - wx rz, wx ry - wy rx).
    const double w[3] = {0.01, 0.02, 0.03}, r[3] = {2, 3, 1};
    const double wr[3] = {w[1] * r[2] - w[2] * r[1], w[2] * r[0] - w[0] * r[2], w[0] * r[1] - w[1] * r[0]};
    const double cq[6] = {1e4, 2e4, 3e4, 4e6, 5e6, 6e6};
    double Fq[3];
    for (int k = 0; k < 3; ++k) {
        const double p = V[k] + wr[k];
        Fq[k] = cq[k] * std::fabs(p) * p;
    }
    const double Mq[3] = {r[1] * Fq[2] - r[2] * Fq[1], r[2] * Fq[0] - r[0] * Fq[2], r[0] * Fq[1] - r[1] * Fq[0]};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(f[k], -Fq[k], 1e-2) << k;
        EXPECT_NEAR(f[k + 3], -(cq[k + 3] * std::fabs(w[k]) * w[k] + Mq[k]), 1e-2) << k;
    }
}

TEST_F(EnvForceTest, WindInterpolatesAcrossTheFullCircle) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // The coefficient is d^2 q, so index 4 gives 16 q and index 5 gives 25 q.
    fill_dir_table(h.cwin, h.cwin_dir, kQuarterDirs, 3,
                   [](int d, int q) { return static_cast<float>(d * d * q); });
    h.cwin_status = 1;
    Vec3 f{};
    // 10 degrees less than the heading: 350 degrees, between 270 (index 4,
    // weight 1/9) and 360 (index 5, weight 8/9).
    WIND_FORCE(f, 20.0f, -10.0f * PI / 180.0f);
    for (int q = 1; q <= 3; ++q)
        EXPECT_NEAR(f[q - 1], (16.0f * q / 9.0f + 25.0f * q * 8.0f / 9.0f) * 400.0f, 0.05f);
    // With zero wind speed the force is zero, and with cwin_status 0 there is no wind force at any
    // speed.
    WIND_FORCE(f, 0.0f, 1.0f);
    for (float v : f) EXPECT_EQ(v, 0.0f);
    h.cwin_status = 0;
    WIND_FORCE(f, 20.0f, 1.0f);
    for (float v : f) EXPECT_EQ(v, 0.0f);
}

TEST_F(EnvForceTest, FixedForceThreeDof) {
    const float F[3] = {0.0f, 1000.0f, 0.0f};
    const float a[3] = {10.0f, 0.0f, 0.0f};
    ASSERT_TRUE(set_fixedforce(std::span<const float>(F), std::span<const float>(a)));
    Vec3 f{};
    const float pos[3] = {5.0f, 7.0f, 0.0f};
    ERRFLAG_SET();  // left set by an earlier report: the query clears it
    // The vessel position (5, 7) does not change the result; only the heading turns the force.
    // 1000 N of sway at x = 10 gives a yaw moment of 10000.
    FIXED_FORCE_VESSEL(f, pos);
    EXPECT_EQ(ERRFLAG_TEST(), 0);
    EXPECT_NEAR(f[0], 0.0f, 1e-4f);
    EXPECT_NEAR(f[1], 1000.0f, 1e-3f);
    EXPECT_NEAR(f[2], 10000.0f, 1e-2f);
    // Heading east: a northward global force pushes towards port.
    const float north[3] = {1000.0f, 0.0f, 50.0f};
    set_fixedforce(std::span<const float>(north));
    const float east[3] = {0.0f, 0.0f, PI / 2};
    // Heading pi/2 turns the global (1000, 0) into (0, -1000) in vessel axes. The yaw is 10 *
    // -1000 from the arm plus the stored 50.
    FIXED_FORCE_VESSEL(f, east);
    EXPECT_NEAR(f[0], 0.0f, 1e-3f);
    EXPECT_NEAR(f[1], -1000.0f, 1e-3f);
    EXPECT_NEAR(f[2], 10.0f * -1000.0f + 50.0f, 1e-2f);
}

TEST_F(EnvForceTest, FixedForceSixDofTurnsTheForceNotTheMoment) {
    const float F[6] = {0.0f, 0.0f, 1000.0f, 1.0f, 2.0f, 3.0f};
    const float a[3] = {1.0f, 2.0f, 3.0f};
    set_fixedforce(std::span<const float>(F), std::span<const float>(a));
    const float phi = 0.2f;
    const float pos[6] = {0, 0, 0, phi, 0, 0};
    Vec6 f{};
    // The force is turned by the inverse roll, but the stored moment (1, 2, 3) is added unturned
    // to a x Fv.
    FIXED_FORCE_VESSEL(f, pos);
    EXPECT_EQ(ERRFLAG_TEST(), 0);
    // Inverse tilt of a vertical force by a roll phi: (0, F sin phi, F cos phi).
    const double Fv[3] = {0.0, 1000.0 * std::sin(phi), 1000.0 * std::cos(phi)};
    EXPECT_NEAR(f[0], Fv[0], 1e-3);
    EXPECT_NEAR(f[1], Fv[1], 1e-3);
    EXPECT_NEAR(f[2], Fv[2], 1e-3);
    EXPECT_NEAR(f[3], 2.0 * Fv[2] - 3.0 * Fv[1] + 1.0, 1e-2);
    EXPECT_NEAR(f[4], 3.0 * Fv[0] - 1.0 * Fv[2] + 2.0, 1e-2);
    EXPECT_NEAR(f[5], 1.0 * Fv[1] - 2.0 * Fv[0] + 3.0, 1e-2);
}

TEST_F(EnvForceTest, FixedForceOfAWrongLengthIsRefused) {
    const float pos[4] = {0, 0, 0, 0};
    float f[4] = {1, 1, 1, 1};
    const std::string out = captured([&](int unit) {
        io_units().error_unit() = unit;
        // A four-component request zeroes f, sets the error flag and writes a report that names
        // set_fixedforce.
        FIXED_FORCE_VESSEL(f, pos);
    });
    reset_io_units();
    for (float v : f) EXPECT_EQ(v, 0.0f);
    EXPECT_NE(ERRFLAG_TEST(), 0);
    EXPECT_NE(out.find("set_fixedforce"), std::string::npos);
}

TEST_F(EnvForceTest, FixedForceStoreMapsThreeComponents) {
    float f3[3], f6[6], p3[3];
    // Before any set, the store is all zeros.
    ASSERT_TRUE(get_fixedforce(std::span<float>(f6), std::span<float>(p3)));
    for (float v : f6) EXPECT_EQ(v, 0.0f);
    const float six[6] = {1, 2, 3, 4, 5, 6};
    set_fixedforce(std::span<const float>(six));
    get_fixedforce(std::span<float>(f3));
    // Six components map to three as surge, sway and yaw (indices 0, 1, 5).
    EXPECT_EQ(std::vector<float>(f3, f3 + 3), (std::vector<float>{1, 2, 6}));
    const float three[3] = {7, 8, 9};
    set_fixedforce(std::span<const float>(three));
    get_fixedforce(std::span<float>(f6));
    // Three components write indices 0, 1 and 5, so heave, roll and pitch keep 3, 4 and 5 from the
    // six-component set.
    EXPECT_EQ(std::vector<float>(f6, f6 + 6), (std::vector<float>{7, 8, 3, 4, 5, 9}));
    const float point3[3] = {1, 2, 3}, point2[2] = {10, 20};
    set_fixedforce(std::nullopt, std::span<const float>(point3));
    // A two-component point replaces x and y and keeps z = 3 from the earlier three-component
    // point.
    set_fixedforce(std::nullopt, std::span<const float>(point2));
    get_fixedforce(std::nullopt, std::span<float>(p3));
    EXPECT_EQ(std::vector<float>(p3, p3 + 3), (std::vector<float>{10, 20, 3}));
    // A force of 4 components is refused before the point is looked at.
    const float four[4] = {0, 0, 0, 0};
    const float point_new[3] = {-1, -1, -1};
    const std::string refused = captured([&](int unit) {
        io_units().error_unit() = unit;
        EXPECT_FALSE(set_fixedforce(std::span<const float>(four), std::span<const float>(point_new)));
    });
    reset_io_units();
    EXPECT_NE(refused.find("Number of components must be 6 or 3"), std::string::npos) << refused;
    // The refused call changed neither the force nor the point.
    get_fixedforce(std::span<float>(f6), std::span<float>(p3));
    EXPECT_EQ(std::vector<float>(f6, f6 + 6), (std::vector<float>{7, 8, 3, 4, 5, 9}));
    EXPECT_EQ(p3[0], 10.0f);
    // Both absent: nothing changes and nothing is reported.
    const std::string quiet = captured([&](int unit) {
        io_units().error_unit() = unit;
        EXPECT_TRUE(set_fixedforce(std::nullopt, std::nullopt));
    });
    reset_io_units();
    EXPECT_EQ(quiet, "");
    get_fixedforce(std::span<float>(f6), std::span<float>(p3));
    EXPECT_EQ(std::vector<float>(f6, f6 + 6), (std::vector<float>{7, 8, 3, 4, 5, 9}));
    EXPECT_EQ(std::vector<float>(p3, p3 + 3), (std::vector<float>{10, 20, 3}));
}

}  // namespace

}  // namespace envforce_current_wind_tests
