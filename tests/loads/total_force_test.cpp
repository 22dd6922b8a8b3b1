// ctest-labels: total_force
// Total force on the vessel: its terms add up, the velocity is taken into
// vessel axes, and a failing term leaves the caller's force alone.
#include <cmath>

#include "loads/envforce_current_wind.hpp"
#include "loads/total_force.hpp"
#include "envforce_fixture.hpp"
#include "support/captured.hpp"
#include "mooring_fixture.hpp"

namespace total_force_tests {

using namespace talvex;
using namespace envtest;
using e2e::captured;

namespace {

// Fixture on top of EnvForceTest that swaps in a mooring double, so the tests can check what FMTOT
// adds from it, how often it is called and how many tension slots it gets.
class TotalForce : public EnvForceTest {
protected:
    // Values the mooring double copies into the force span. Only f.size() of them are used, so a
    // 3-DOF run takes 100, -200 and 300.
    std::vector<float> mooring{100.0f, -200.0f, 300.0f, 4.0f, 5.0f, 6.0f};
    // Counts FMMOOR calls. AtRestItIsTheEnvironmentPlusMooringInThreeDof expects exactly one per
    // FMTOT.
    int mooring_calls = 0;
    // Size of the tension span the double last received. It is 0 when FMTOT is called without a
    // tension table.
    std::size_t tensions_seen = 0;
    // Installed by environment() so that a sea state exists. NoEnvironmentGivesNoDrift shows that
    // drift data alone give zero force.
    SpectrumFixture spectrum{{0.5f, 0.7f}, {0.4f}, [](int i, int) { return i == 1 ? 2.0f : 3.0f; }};

    // Wind, current, drift and fixed force all present; a mooring double.
    void environment(int n) {
        // n is the number of force components (3, or 6 with dof6). Each direction table and list
        // is filled with n columns to match.
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        fill_dir_table(h.cwin, h.cwin_dir, kQuarterDirs, n, [](int d, int q) { return static_cast<float>(d + q); });
        h.cwin_status = 1;
        fill_dir_table(h.ccurq, h.ccurq_dir, kQuarterDirs, n,
                       [](int d, int q) { return 100.0f * static_cast<float>(d * q); });
        h.cdmpl.allocate({n, n});
        // Quadratic damping list with n equal entries of 1000.
        fill_list(h.cdmpq, std::vector<float>(static_cast<std::size_t>(n), 1000.0f));
        h.ccur_status = 1;
        fill_drift({0.3f, 1.0f}, kQuarterDirs, n, [](int, int d, int q) { return 50.0f * static_cast<float>(d + q); });
        spectrum.install();
        wind_params().mean_speed = 15.0f;
        wind_params().direction = 2.0f;
        current_profile().current_speed = 1.2f;
        current_profile().current_direction = 0.7f;
        // The fixed force has six values, but the span passes only the first n to set_fixedforce.
        const float F[6] = {1000, 2000, 3000, 400, 500, 600};
        const float a[3] = {3, -2, 1};
        set_fixedforce(std::span<const float>(F, static_cast<std::size_t>(n)), std::span<const float>(a));
        stats_settings()(7) = 1;  // a mooring system exists
        // Replaces the mooring term with a double that reports success and writes the fixture's
        // mooring vector.
        total_force_services().FMMOOR = [this](std::span<const float>, std::span<float> f, int, int& status,
                                               std::span<float> tensions) {
            ++mooring_calls;
            tensions_seen = tensions.size();
            // Looping over f.size() instead of the vector's length is why 3-DOF runs use only the
            // first three values.
            for (std::size_t k = 0; k < f.size(); ++k) f[k] = mooring[k];
            status = 0;
        };
    }
};

// At zero velocity no damping acts, so FMTOT must equal ENVIRONMENT_FORCE's total plus the mooring
// double, component by component.
TEST_F(TotalForce, AtRestItIsTheEnvironmentPlusMooringInThreeDof) {
    environment(3);
    vessel_data_texts().stif = {1e6f, 0, 0, 0, 1e8f, 0, 0, 0, 1e8f};  // ignored in 3 DOF
    const float pos[3] = {10.0f, -5.0f, 0.3f};
    const float zero[3] = {0, 0, 0};
    std::array<float, 3> total{}, drift{}, wind{}, current{}, fixed{}, f{};
    int status = 0;
    // The 6 passed here and to FMTOT is the output unit, not a DOF count;
    // APositionThatDoesNotFitTheRunIsRefused passes a captured unit in the same place.
    ENVIRONMENT_FORCE(total, drift, wind, current, fixed, pos, 6, status);
    ASSERT_EQ(status, 0);
    for (float v : drift) EXPECT_NE(v, 0.0f);
    for (float v : wind) EXPECT_NE(v, 0.0f);
    for (float v : current) EXPECT_NE(v, 0.0f);
    FMTOT(f, pos, zero, 6, status);
    ASSERT_EQ(status, 0);
    // Tolerance example: a total of 1000 N allows 1000 * 1e-3 + 1e-2 = 1.01 N.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], total[k] + mooring[k], 1e-3f * std::fabs(total[k]) + 1e-2f);
    EXPECT_EQ(mooring_calls, 1);
    // No tension table was passed, so the double saw an empty span.
    EXPECT_EQ(tensions_seen, 0u);
}

// In six DOF, FMTOT also adds the hydrostatic restoring force, computed here with the same
// stiffness and position for comparison.
TEST_F(TotalForce, AtRestItIsTheEnvironmentPlusHydrostaticsPlusMooringInSixDof) {
    dof6(true);
    environment(6);
    vessel_data_texts().stif = {1e6f, 2e5f, 3e5f, 2e5f, 1e8f, 0, 3e5f, 0, 2e8f};
    const float pos[6] = {10.0f, -5.0f, 0.2f, 0.01f, -0.02f, 0.3f};
    const float zero[6] = {0, 0, 0, 0, 0, 0};
    std::array<float, 6> total{}, drift{}, wind{}, current{}, fixed{}, hydro{}, f{};
    int status = 0;
    ENVIRONMENT_FORCE(total, drift, wind, current, fixed, pos, 6, status);
    ASSERT_EQ(status, 0);
    // Hydrostatics computed separately from the same position and stiffness, so they can be added
    // to the expected sum.
    HYDROSTATIC_FORCE(hydro, std::span<const float, 6>(pos), std::span<const float, 9>(vessel_data_texts().stif));
    std::array<float, MAX_LINES> tensions{};
    FMTOT(f, pos, zero, 6, status, tensions);
    ASSERT_EQ(status, 0);
    for (int k = 0; k < 6; ++k) {
        const float expected = total[k] + hydro[k] + mooring[k];
        EXPECT_NEAR(f[k], expected, 1e-4f * std::fabs(expected) + 1e-2f) << k;
    }
    // A full MAX_LINES tension table passed to FMTOT reaches the mooring double whole.
    EXPECT_EQ(tensions_seen, static_cast<std::size_t>(MAX_LINES));
}

// environment() is not called, so linear damping is the only term that acts.
TEST_F(TotalForce, VelocityIsTurnedIntoVesselAxes) {
    // Only linear damping: the force is -cdmpl * Vv.
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.ccur_status = 1;
    h.cdmpl.allocate({3, 3});
    h.cdmpl(1, 1) = 100.0f;
    h.cdmpl(2, 2) = 200.0f;
    h.cdmpl(3, 3) = 300.0f;
    // Moving 1 m/s north with the bow to the east: towards port, Vv = (0, -1).
    const float pos[3] = {0.0f, 0.0f, PI / 2};
    const float vel[3] = {1.0f, 0.0f, 0.05f};
    std::array<float, 3> f{};
    int status = 0;
    FMTOT(f, pos, vel, 6, status);
    ASSERT_EQ(status, 0);
    // Traced: -cdmpl * (0, -1, 0.05) = (-100 * 0, -200 * -1, -300 * 0.05) = (0, 200, -15).
    EXPECT_NEAR(f[0], 0.0f, 1e-3f);
    EXPECT_NEAR(f[1], 200.0f, 1e-3f);
    EXPECT_NEAR(f[2], -300.0f * 0.05f, 1e-4f);
}

// The stiffness acts on heave, roll and pitch. A heave of 0.1 gives minus 0.1 times the first
// column in components 2 to 4; for example, f[2] = -0.1 * 1e6 = -1e5.
TEST_F(TotalForce, HydrostaticsByHand) {
    const std::array<float, 9> C{1e6f, 2e5f, 3e5f, 4e4f, 5e8f, 6e4f, 7e4f, 8e4f, 9e8f};  // column by column
    std::array<float, 6> f{};
    const float heave[6] = {0, 0, 0.1f, 0, 0, 0};
    HYDROSTATIC_FORCE(f, std::span<const float, 6>(heave), C);
    const float expected[6] = {0, 0, -0.1f * C[0], -0.1f * C[1], -0.1f * C[2], 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(f[k], expected[k], 1e-2f) << k;
    // A roll alone: r = C(:, 2) phi; the vertical force -r1 goes partly into
    // sway; the moment (-r2, -r3, 0) is turned the same way.
    const float phi = 0.1f;
    // Traced: r1 = 4e4 * 0.1 = 4000, so sway is -4000 * sin 0.1, about -399.3, and heave is -4000
    // * cos 0.1, about -3980.
    const float roll[6] = {0, 0, 0, phi, 0, 0};
    HYDROSTATIC_FORCE(f, std::span<const float, 6>(roll), C);
    const double r1 = C[3] * phi, r2 = C[4] * phi, r3 = C[5] * phi;
    EXPECT_NEAR(f[0], 0.0, 1e-3);
    EXPECT_NEAR(f[1], -r1 * std::sin(phi), 1e-2);
    EXPECT_NEAR(f[2], -r1 * std::cos(phi), 1e-2);
    // r2 = 5e8 * 0.1 = 5e7. At that size the float spacing is a few units, hence the 1.0
    // tolerance.
    EXPECT_NEAR(f[3], -r2, 1.0);
    EXPECT_NEAR(f[4], -r3 * std::cos(phi), 1e-2);
    EXPECT_NEAR(f[5], r3 * std::sin(phi), 1e-2);
}

// A term that reports status -1 must make FMTOT return -1 and leave the caller's force as it was,
// here marked with 777.
TEST_F(TotalForce, FailingTermsLeaveTheForceUntouched) {
    environment(3);
    const float pos[3] = {1, 2, 0.3f};
    const float zero[3] = {0, 0, 0};
    std::array<float, 3> f{777, 777, 777};
    int status = 0;
    total_force_services().FMMOOR = [](std::span<const float>, std::span<float>, int, int& s, std::span<float>) {
        s = -1;
    };
    FMTOT(f, pos, zero, 6, status);
    EXPECT_EQ(status, -1);
    for (float v : f) EXPECT_EQ(v, 777.0f);

    // The status is reset before the second call. The failing FMMOOR double stays installed, and
    // FMTHRU is made to fail as well.
    status = 0;
    total_force_services().FMTHRU = [](std::span<const float>, std::span<const float>, std::span<float>, int, int& s) {
        s = -1;
    };
    FMTOT(f, pos, zero, 6, status);
    EXPECT_EQ(status, -1);
    for (float v : f) EXPECT_EQ(v, 777.0f);
}

// An error flag left set before the call must not change FMTOT's or ENVIRONMENT_FORCE's results or
// status.
TEST_F(TotalForce, AStaleErrorFlagChangesNothing) {
    environment(3);
    const float pos[3] = {1, 2, 0.3f};
    const float zero[3] = {0, 0, 0};
    std::array<float, 3> clean{}, stale{};
    int status = 0;
    FMTOT(clean, pos, zero, 6, status);
    ASSERT_EQ(status, 0);
    ERRFLAG_SET();
    FMTOT(stale, pos, zero, 6, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(clean, stale);
    EXPECT_EQ(ERRFLAG_TEST(), 0) << "the fixed-force query clears the flag before FMTOT tests it";
    // The same for the forces at rest.
    std::array<float, 3> total{}, drift{}, wind{}, current{}, fixed{};
    ERRFLAG_SET();
    ENVIRONMENT_FORCE(total, drift, wind, current, fixed, pos, 6, status);
    EXPECT_EQ(status, 0);
    // The flag also leaves the environment total non-zero.
    EXPECT_NE(total, (std::array<float, 3>{}));
    EXPECT_EQ(ERRFLAG_TEST(), 0);
}

// In a 6-DOF run a three-component position is refused. The error text goes to the given unit,
// which captured reads back, and f keeps its 777 values.
TEST_F(TotalForce, APositionThatDoesNotFitTheRunIsRefused) {
    dof6(true);
    const float pos[3] = {1, 2, 0.3f};
    const float zero[3] = {0, 0, 0};
    std::array<float, 3> f{777, 777, 777};
    int status = 0;
    const std::string out = captured([&](int unit) { FMTOT(f, pos, zero, unit, status); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out,
              "\n *********** ERROR  1 in FMTOT ************\n"
              " Number of position components does not match the degrees of freedom of the run\n \n");
    for (float v : f) EXPECT_EQ(v, 777.0f);
}

TEST_F(TotalForce, NoEnvironmentGivesNoDrift) {
    // The store's 1 x 1 view before any sea state: drift data alone give nothing.
    reset_total_force_services();
    // Only drift coefficients are filled. With no environment() call there is no wind, current or
    // spectrum.
    fill_drift({0.3f, 1.0f}, kQuarterDirs, 3, [](int, int, int) { return 100.0f; });
    const float pos[3] = {0, 0, 0};
    const float zero[3] = {0, 0, 0};
    // f starts at 7, so the zeros checked below must be written by FMTOT.
    std::array<float, 3> f{7, 7, 7};
    int status = 0;
    FMTOT(f, pos, zero, 6, status);
    EXPECT_EQ(status, 0);
    for (float v : f) EXPECT_EQ(v, 0.0f);
}

// The program's own mooring force: the four-line system at X1 = 10 m with a
// wind force on top; the line tensions reach the caller's table.
class TotalForceFourLines : public mooringtest::FourLines {
protected:
    // The stores are reset before FourLines::SetUp builds its mooring model. Resetting the
    // services means the program's own mooring term is used, not a double.
    void SetUp() override {
        reset_vessel_hydro_data();
        reset_vessel_data_texts();
        reset_fixed_force();
        reset_total_force_services();
        reset_wind_params();
        reset_current_profile();
        FourLines::SetUp();
    }
    // The base TearDown runs first; afterwards the hydro data and wind parameters this fixture
    // touches are reset.
    void TearDown() override {
        FourLines::TearDown();
        reset_vessel_hydro_data();
        reset_wind_params();
    }
};

TEST_F(TotalForceFourLines, MooringAndWindAddUp) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // The wind coefficient is 100 in the first column and 0 elsewhere, for every direction, so
    // only surge gets wind force.
    fill_dir_table(h.cwin, h.cwin_dir, kQuarterDirs, 3, [](int, int q) { return q == 1 ? 100.0f : 0.0f; });
    h.cwin_status = 1;
    wind_params().mean_speed = 10.0f;
    const float pos[3] = {10.0f, 0.0f, 0.0f};
    const float zero[3] = {0, 0, 0};
    std::array<float, 3> f{};
    std::array<float, MAX_LINES> tensions{};
    int status = 0;
    FMTOT(f, pos, zero, mooringtest::ERROR_UNIT, status, tensions);
    ASSERT_EQ(status, 0) << errors();
    // The expected surge is the closed-form mooring force plus a wind part of 100 * 100 = 1e4.
    const double surge = mooringtest::closed_form(10.0).surge + 100.0 * 100.0;
    // The surge tolerance scales with four lines times the horizontal tension H(500).
    EXPECT_NEAR(f[0], surge, 1e-5 * 4.0 * mooringtest::H(500.0));
    EXPECT_NEAR(f[1], 0.0, 1e-5 * mooringtest::H(500.0));
    EXPECT_NEAR(tensions[0], 1.25 * mooringtest::H(490.0), 1.0);
}

}  // namespace

}  // namespace total_force_tests
