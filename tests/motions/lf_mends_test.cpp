// ctest-labels: motions_tension_mends
// LF motion at its edges: the frequency grid of the non-Rayleigh extreme
// passes resonances that (nearly) coincide, as those of a symmetric model
// do, and gives the extreme of the model made slightly asymmetric and of an
// own quadrature; a wind part of the variance above the total is said; an
// undamped component and damping below the floor are named; no vessel mass
// is said as such.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "lf_fixture.hpp"
#include "lf_support.hpp"
#include "loads/stats_short_term.hpp"
#include "motions/lf_extremes.hpp"
#include "motions/lf_motion_stats.hpp"
#include "services/stats_settings.hpp"
#include "support/captured.hpp"
#include "support/dialogue_harness.hpp"

namespace lf_mends_tests {

namespace {

using namespace talvex;
using namespace lftest;

constexpr double TWO_PI = 6.283185307179586;
constexpr float DURATION = 10800.0f;

// ---- the grid ------------------------------------------------------------------------

// Three modes of 0.07 rad/s and 5 % damping, their eigenvalues apart by
// the given relative spread.
LfComplex three_modes(double spread) {
    LfComplex ev;
    ev.allocate({6});
    for (int m = 0; m < 3; ++m) {
        const double w0 = 0.07 * (1.0 + spread * m), z = 0.05;
        ev(2 * m + 1) = {static_cast<float>(-z * w0), static_cast<float>(w0 * std::sqrt(1 - z * z))};
        ev(2 * m + 2) = std::conj(ev(2 * m + 1));
    }
    return ev;
}

TEST(LfGrid, CoincidentResonancesArePassed) {
    for (double spread : {0.0, 1e-7, 1e-6, 1e-5, 1e-4}) {
        SCOPED_TRACE(spread);
        float smallest = 0, largest = 0;
        const std::vector<ResonanceBand> bands = LF_RESONANCE_BANDS(three_modes(spread), smallest, largest);
        std::vector<float> g;
        const int n = LF_FREQUENCY_GRID(smallest / 10, 0.5f, bands, [&](float f, float) { g.push_back(f); });
        // The march reaches its end, rising throughout, with about ten
        // points across the resonance as for a single mode.
        ASSERT_GT(n, 0);
        ASSERT_EQ(static_cast<std::size_t>(n), g.size());
        EXPECT_EQ(g.back(), 0.5f);
        for (std::size_t i = 1; i < g.size(); ++i) ASSERT_GT(g[i], g[i - 1]) << i;
        int across = 0;
        for (float f : g) across += f >= 0.0636f && f <= 0.0759f ? 1 : 0;
        EXPECT_GE(across, 10);
        EXPECT_LT(g.size(), 80u);
    }
}

TEST(LfGrid, TheCapIsSaid) {
    // A thousand bands of eleven points each: more than the grid holds.
    std::vector<ResonanceBand> bands;
    for (int i = 0; i < 1000; ++i) {
        const float lo = 1.0f + 0.01f * static_cast<float>(i);
        bands.push_back({lo + 0.0025f, lo, lo + 0.005f});
    }
    std::vector<float> g;
    const int n = LF_FREQUENCY_GRID(0.5f, 100.0f, bands, [&](float f, float) { g.push_back(f); });
    EXPECT_EQ(n, -LF_GRID_MAX_POINTS);
    EXPECT_EQ(g.size(), static_cast<std::size_t>(LF_GRID_MAX_POINTS));
    EXPECT_LT(g.back(), 100.0f);
}

// ---- the extreme of three decoupled oscillators ------------------------------------

// Surge, sway and yaw, each m x'' + b x' + k x = F with a flat drift force
// spectrum of 1e10 on (0, 0.5) rad/s; ratio[i] scales k and sqrt of it b of
// component i (the same damping ratio, natural frequency times sqrt ratio).
struct Oscillators {
    std::array<double, 3> m{1e8, 1e8, 1e11}, k{4.9e5, 4.9e5, 4.9e8}, b{7e5, 7e5, 7e8};
    Mat M, B, K;
    std::vector<float> freq;
    HydroArray<float> SD, SW;
    LfComplex ev, evec, gam;
    // spread: the relative scatter of the three eigenvalues, as a solver
    // returns them for equal modes (a few float roundings).
    explicit Oscillators(std::array<double, 3> ratio = {1, 1, 1}, double wind = 0.0, double spread = 0.0) {
        for (int i = 0; i < 3; ++i) {
            k[static_cast<std::size_t>(i)] *= ratio[static_cast<std::size_t>(i)];
            b[static_cast<std::size_t>(i)] *= std::sqrt(ratio[static_cast<std::size_t>(i)]);
        }
        M = diagonal({m[0], m[1], m[2]});
        K = diagonal({k[0], k[1], k[2]});
        B = diagonal({b[0], b[1], b[2]});
        for (int i = 0; i <= 10; ++i) freq.push_back(0.05f * static_cast<float>(i));
        SD.allocate({11, 3, 3});
        SW.allocate({11, 3, 3});
        for (int f = 1; f <= 11; ++f)
            for (int c = 1; c <= 3; ++c) {
                SD(f, c, c) = 1e10f;
                SW(f, c, c) = static_cast<float>(wind);
            }
        int st = 0;
        MODALREP(6, M, B, K, ev, evec, gam, st);
        for (int j = 1; j <= 6; ++j) ev(j) *= static_cast<float>(1.0 + spread * ((j - 1) / 2));
    }
    // |H|^2 S of component c (0-based) at w, times w^p.
    double response(int c, double w, int p = 0) const {
        const std::size_t u = static_cast<std::size_t>(c);
        const double d = k[u] - m[u] * w * w, e = b[u] * w;
        return std::pow(w, p) / (d * d + e * e);
    }
    // Own quadrature: Simpson on a fine even grid over (a, z) of
    // response^q w^p times the unit spectrum.
    double integral(int c, double a, double z, int q, int p = 0) const {
        const int n = 200000;
        const double h = (z - a) / n;
        double s = 0;
        for (int i = 0; i <= n; ++i) {
            const double w = a + i * h;
            const double v = std::pow(response(c, w), q) * std::pow(w, p);
            s += v * (i == 0 || i == n ? 1 : i % 2 == 1 ? 4
                                                        : 2);
        }
        return s * h / 3;
    }
};

class LfMends : public ::testing::Test {
protected:
    void SetUp() override { reset_lf_state(); }
    void TearDown() override { reset_lf_state(); }
};

TEST_F(LfMends, SymmetricModelGivesTheExtremeOfTheAsymmetricOneAndOfTheQuadrature) {
    const std::vector<float> sigma{1.0f, 1.0f, 1.0f};
    const Oscillators symmetric({1, 1, 1}, 0.0, 1e-7);
    const Extremes s = extcts(symmetric, 3, sigma);
    ASSERT_EQ(s.status, 0) << s.text;
    // Sway 1 % stiffer and yaw 1 % softer: three resonances apart.
    const Oscillators asymmetric({1.0, 1.01, 0.99});
    const Extremes a = extcts(asymmetric, 3, sigma);
    ASSERT_EQ(a.status, 0) << a.text;
    const int kind = stats_settings()(SS_EXTREME_KIND);
    const float q = stats_settings().QUANTILE;
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const std::size_t u = static_cast<std::size_t>(c);
        EXPECT_NEAR(s.xmax[u], a.xmax[u], 0.01 * a.xmax[u]);
        // Own quadrature of the response bandwidth over the march's range
        // (a tenth of the natural frequency to the last force frequency):
        // the extreme for a flat force spectrum (bandwidth 0.5 rad/s).
        const double lo = 0.007, hi = 0.5;
        const double i1 = symmetric.integral(c, lo, hi, 1), i2 = symmetric.integral(c, lo, hi, 2);
        const double rb = i1 * i1 / i2;
        // The march's trapezoids take the bandwidth some 6 % wide, which
        // moves the extreme by about 1 %.
        EXPECT_NEAR(s.respbw[u], rb, 0.07 * rb);
        const float N = std::max(2.0f, static_cast<float>(2.0 * DURATION * rb / TWO_PI));
        const float expected = LF_DRIFT_EXTREME(static_cast<float>(0.5 / rb), N, kind, q);
        EXPECT_NEAR(s.xmax[u], expected, 0.015 * expected);
    }
}

TEST_F(LfMends, AWindPartAboveTheTotalIsSaidAndItsDifferenceUsed) {
    // Wind spectrum 1e10 as the drift's: the wind variance of surge is the
    // band integral; the total handed in is half of it.
    const Oscillators o({1, 1, 1}, 1e10);
    const double cx = 1e10 * o.integral(0, 0.0, 0.5, 1), cv = 1e10 * o.integral(0, 0.0, 0.5, 1, 2);
    const float total = static_cast<float>(0.5 * cx);
    const Extremes e = extcts(o, 3, {std::sqrt(total), 1.0f, 1.0f});
    ASSERT_EQ(e.status, 0) << e.text;
    EXPECT_NE(e.text.find("WARNING  7 from EXTCTS"), std::string::npos) << e.text;
    EXPECT_NE(e.text.find("Motion component 1: the wind part of the LF variance"), std::string::npos) << e.text;
    EXPECT_NE(e.text.find("the drift part is taken as the root of their difference"), std::string::npos);
    // Drift standard deviation sqrt(cx - total) = sqrt(cx / 2); the wind
    // extreme from the wind covariances; root of the sum of squares.
    const int kind = stats_settings()(SS_EXTREME_KIND);
    const float q = stats_settings().QUANTILE;
    float sig = 0, xrw = 0, tz = 0;
    SHORT_TERM_EXTREME(kind, q, static_cast<float>(cx), static_cast<float>(cv), DURATION, sig, xrw, tz);
    const float N = std::max(2.0f, static_cast<float>(2.0 * DURATION * e.respbw[0] / TWO_PI));
    const double xnd = std::sqrt(0.5 * cx) * LF_DRIFT_EXTREME(0.5f / e.respbw[0], N, kind, q);
    EXPECT_NEAR(e.xmax[0], std::hypot(xnd, double(xrw)), 0.01 * std::hypot(xnd, double(xrw)));
    EXPECT_GT(e.xmax[0], 1.2f * xrw);
    // Components whose total covers the wind part are not warned about.
    EXPECT_EQ(e.text.find("Motion component 2"), std::string::npos);
}

// ---- LFSTAT: damping and mass -------------------------------------------------------

class LfStatMends : public LfLineMode {
protected:
    bool newlin = true;
    bool stable = false;
    int status = 99;
    std::array<float, 6> sigma{};
    void run() {
        std::array<float, 6> signif{}, xmax{}, tz{}, bw{}, pk{};
        const std::array<float, 3> pos{0, 0, 0}, point{0, 0, 0};
        const std::array<float, 2> angles{0, 0};
        newlin = true;
        LFSTAT(io_units().unit_vector(), 3, newlin, false, DURATION, pos, point.data(), angles, sigma, signif, xmax, tz,
               bw, pk, stable, status);
    }
};

TEST_F(LfStatMends, UndampedComponentsAndDampingBelowTheFloorAreNamed) {
    begin("");
    stats_settings()(SS_RAYLEIGH_LF) = 1;
    // No surge damping at all: unstable, and surge named.
    set_lf_surge_fixture(nullptr, 0.0);
    run();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(stable);
    EXPECT_TRUE(lis_has(" *** SYSTEM IS UNSTABLE ***")) << lis();
    EXPECT_TRUE(lis_has(" No LF damping in SURGE: its LF motion is unbounded")) << lis();
    EXPECT_EQ(lis().find("No LF damping in SWAY"), std::string::npos);
    EXPECT_NE(file("REPORT.DAT").find(" No LF damping in SURGE: its LF motion is unbounded"), std::string::npos);

    // Surge damping 1e-5 of critical (b = 2 zeta sqrt(k m) = 10): warned
    // with the ratio and the floor; the well damped sway and yaw are not.
    begin("");
    reset_lf_state();
    reset_lf_stored_model();
    set_lf_surge_fixture(nullptr, 10.0);
    run();
    EXPECT_EQ(status, 0) << lis();
    EXPECT_TRUE(stable);
    EXPECT_TRUE(lis_has(" LF damping of the SURGE mode:  0.10E-04 of critical, floor used:  0.10E-03")) << lis();
    EXPECT_TRUE(lis_has(" its LF variance is computed with the floor and is underestimated"));
    EXPECT_EQ(lis().find("of the SWAY mode"), std::string::npos);
    EXPECT_EQ(lis().find("of the YAW mode"), std::string::npos);
}

TEST_F(LfStatMends, NoMassIsSaidAsSuch) {
    begin("");
    set_lf_surge_fixture();
    vessel_hydro_data().mass_status = 0;
    run();
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(lis_has(" No vessel mass has been read: read the vessel's mass (SYSTEM READ, MASS) first")) << lis();
    EXPECT_EQ(lis().find("do not match the degrees of freedom"), std::string::npos);
}

}  // namespace

}  // namespace lf_mends_tests
