// ctest-labels: motion_command
// LF extremes and LF motion statistics: bandwidths and the Gumbel-type
// drift extreme against hand values, the adaptive frequency grid, the drift
// response of decoupled oscillators against the closed form, and LFSTAT on
// the four-frequency sea with a linear force model against SDOF band
// integrals and golden listing lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "lf_fixture.hpp"
#include "lf_support.hpp"
#include "motions/lf_extremes.hpp"
#include "motions/lf_motion_stats.hpp"
#include "loads/stats_short_term.hpp"
#include "services/stats_settings.hpp"
#include "support/captured.hpp"
#include "support/dialogue_harness.hpp"

namespace lf_motion_stats_tests {

namespace {

using namespace talvex;
using namespace lftest;

// Used to bound respbw against 2*pi*zeta*w0. For surge that is 2*pi*0.05*0.07, about 0.021991.
constexpr double TWO_PI = 6.283185307179586;

// ---- bandwidths and the drift extreme -----------------------------------------------

TEST(LfExtremes, SpectrumBandwidth) {
    const std::vector<float> x2{0.0f, 2.0f}, y2{1.0f, 1.0f};
    // A flat spectrum over width 2 gives 2. A three-point triangle gives 1, and the finely sampled
    // triangle gives 1.5. All three values equal (integral of S)^2 / (integral of S^2) by the
    // trapezoidal rule.
    EXPECT_FLOAT_EQ(SPECTRUM_BANDWIDTH(2, x2.data(), y2.data()), 2.0f);
    const std::vector<float> x3{0.0f, 1.0f, 2.0f}, y3{0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(SPECTRUM_BANDWIDTH(3, x3.data(), y3.data()), 1.0f);
    std::vector<float> x, y;
    for (int i = 0; i <= 1000; ++i) {
        x.push_back(0.002f * static_cast<float>(i));
        y.push_back(1.0f - std::fabs(x.back() - 1.0f));
    }
    EXPECT_NEAR(SPECTRUM_BANDWIDTH(1001, x.data(), y.data()), 1.5, 1e-5);  // 3W/4
    // One point, or an all-zero spectrum, must give 0 rather than a division by zero.
    EXPECT_EQ(SPECTRUM_BANDWIDTH(1, x.data(), y.data()), 0.0f);
    const std::vector<float> zero{0.0f, 0.0f};
    EXPECT_EQ(SPECTRUM_BANDWIDTH(2, x2.data(), zero.data()), 0.0f);
}

TEST(LfExtremes, DriftExtremeInDriftStandardDeviations) {
    struct Case {
        float r, N;
        double expected, most_probable, quantile;
    };
    const std::vector<Case> cases{{1, 100, 5.1822, 4.6052, 6.8555},
                                  {4, 100, 4.4548, 3.9889, 5.8058},
                                  {80, 200, 3.6278, 3.4179, 4.2363},
                                  {0.25f, 1000, 6.1924, 5.7313, 7.5294}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // Mode 0, 1 and 2 ask for the expected value, the most probable value and the 0.9
        // quantile, each checked to a relative 2e-4. The expected values fall as r rises, from
        // 5.18 at r = 1 to 3.63 at r = 80.
        EXPECT_NEAR(LF_DRIFT_EXTREME(c.r, c.N, 0, 0.9f), c.expected, 2e-4 * c.expected);
        EXPECT_NEAR(LF_DRIFT_EXTREME(c.r, c.N, 1, 0.9f), c.most_probable, 2e-4 * c.most_probable);
        EXPECT_NEAR(LF_DRIFT_EXTREME(c.r, c.N, 2, 0.9f), c.quantile, 2e-4 * c.quantile);
    }
    EXPECT_NEAR(LF_DRIFT_EXTREME(1e10f, 50, 0, 0.9f), 3.1236, 2e-4 * 3.1236);  // taken as 80
    // A ratio of zero, and a mode outside 0 to 2, both give 0.
    EXPECT_EQ(LF_DRIFT_EXTREME(0.0f, 100, 0, 0.9f), 0.0f);
    EXPECT_EQ(LF_DRIFT_EXTREME(1.0f, 100, 3, 0.9f), 0.0f);
}

// ---- the frequency grid ----------------------------------------------------------------

std::vector<float> grid(float fmin, float fmax, const std::vector<ResonanceBand>& bands) {
    std::vector<float> g;
    // The callback's second argument is ignored, so only the frequencies are collected.
    LF_FREQUENCY_GRID(fmin, fmax, bands, [&](float f, float) { g.push_back(f); });
    return g;
}

TEST(LfExtremes, FrequencyGrid) {
    // Purely geometric without bands, the last point exactly fmax.
    std::vector<float> g = grid(0.01f, 1.0f, {});
    ASSERT_GE(g.size(), 3u);
    EXPECT_FLOAT_EQ(g.front(), 0.01f);
    EXPECT_EQ(g.back(), 1.0f);
    // Only the interior ratios are checked, because the final step is cut to land exactly on fmax.
    for (std::size_t i = 1; i + 1 < g.size(); ++i) EXPECT_NEAR(g[i] / g[i - 1], LF_GRID_RATIO, 1e-5);
    EXPECT_EQ(g.size(), 42u);  // 0.01 * 1.1220185^40 = 1.0 and the end point

    // One band: 11 points from its lower to its upper limit, rising
    // throughout, geometric outside.
    const ResonanceBand band{0.07f, 0.0672f, 0.0727f};
    g = grid(0.01f, 1.0f, {band});
    for (std::size_t i = 1; i < g.size(); ++i) EXPECT_GT(g[i], g[i - 1]);
    std::size_t lo = 0;
    while (lo < g.size() && g[lo] != band.lower) ++lo;
    ASSERT_LT(lo, g.size());
    EXPECT_NEAR(g[lo + 10], band.upper, 1e-6);
    // Past the band, geometric stepping restarts from the band's upper limit.
    EXPECT_NEAR(g[lo + 11] / g[lo + 10], LF_GRID_RATIO, 1e-5);
    EXPECT_EQ(g.back(), 1.0f);

    // Overlapping bands meet at their geometric mean.
    float smallest = 0, largest = 0;
    LfComplex ev;
    ev.allocate({4});
    const float z = 0.05f;
    // Two modes with w0 of 0.1 and 0.105 and zeta = 0.05 fill entries 1-2 and 3-4 as conjugate
    // pairs.
    for (float w0 : {0.1f, 0.105f}) {
        const int j = w0 == 0.1f ? 1 : 3;
        ev(j) = {-z * w0, w0 * std::sqrt(1 - z * z)};
        ev(j + 1) = std::conj(ev(j));
    }
    const std::vector<ResonanceBand> b = LF_RESONANCE_BANDS(ev, smallest, largest);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].upper, b[1].lower);
    // The lower band's upper limit of 0.1*sqrt(1+3.4641016*0.05) = 0.10831 lies above the upper
    // band's lower limit of 0.105*sqrt(1-3.4641016*0.05) = 0.09548. Both are therefore moved to
    // their geometric mean, about 0.1017.
    EXPECT_NEAR(b[0].upper, std::sqrt(0.1 * std::sqrt(1 + 3.4641016 * z) * 0.105 * std::sqrt(1 - 3.4641016 * z)),
                1e-6);
    EXPECT_NEAR(smallest, 0.1f, 1e-6);
    EXPECT_NEAR(largest, 0.105f, 1e-6);

    // No start frequency, no march.
    EXPECT_TRUE(grid(0.0f, 1.0f, {band}).empty());
}

// ---- drift response of decoupled oscillators ----------------------------------------

struct Model3 {
    // Three decoupled oscillators. Surge has w0 = sqrt(4.9e5/1e8) = 0.07 and zeta = 7e5/(2*7e6) =
    // 0.05. Sway and yaw have w0 of 0.2 and 0.3, both with zeta = 0.2.
    Mat M = diagonal({1e8, 1e8, 1e8});
    Mat K = diagonal({4.9e5, 4e6, 9e6});
    Mat B = diagonal({7e5, 8e6, 1.2e7});
    std::vector<float> freq;
    HydroArray<float> SD, SW;
    LfComplex ev, evec, gam;
    Model3() {
        for (int i = 0; i <= 10; ++i) freq.push_back(0.05f * static_cast<float>(i));
        SD.allocate({11, 3, 3});
        SW.allocate({11, 3, 3});
        // The drift force spectrum is a flat 1e10 on surge only, over 11 frequencies from 0 to
        // 0.5.
        for (int k = 1; k <= 11; ++k) SD(k, 1, 1) = 1e10f;
        int st = 0;
        MODALREP(6, M, B, K, ev, evec, gam, st);
    }
};

class LfExtremesModel : public ::testing::Test {
protected:
    // Resetting LF state on both sides keeps a model stored by one test from being reused in the
    // next.
    void SetUp() override { reset_lf_state(); }
    void TearDown() override { reset_lf_state(); }
};

TEST_F(LfExtremesModel, DriftResponseOfTheSurgeOscillator) {
    const Model3 m;
    std::vector<std::pair<float, float>> points;
    // The hook records each grid frequency with the first entry of the response spectrum there.
    motions_services().EXTCTS_GRID_POINT = [&](float f, std::span<const float> s) { points.emplace_back(f, s[0]); };
    const Extremes e = extcts(m, 3, {0.1f, 0.0f, 0.0f});
    ASSERT_EQ(e.status, 0) << e.text;
    EXPECT_EQ(points.size(), 48u);
    for (const auto& [f, s] : points) {
        // Each recorded value must equal S/(d^2 + c^2), with d = k - m*f^2 and c = b*f, for the
        // surge oscillator at frequency f.
        const double d = 4.9e5 - 1e8 * double(f) * f, c = 7e5 * double(f);
        EXPECT_NEAR(s, 1e10 / (d * d + c * c), 1e-4 * 1e10 / (d * d + c * c)) << f;
    }
    const double w0 = 0.07, zeta = 0.05;
    // The expected 0.022804 lies between 2*pi*zeta*w0 = 0.021991 and 1.06 times that.
    EXPECT_NEAR(e.respbw[0], 0.022804, 1e-3 * 0.022804);
    EXPECT_GT(e.respbw[0], TWO_PI * zeta * w0);
    EXPECT_LT(e.respbw[0], 1.06 * TWO_PI * zeta * w0);
    // The peak sits at w0*sqrt(1-2*zeta^2) = 0.07*sqrt(0.995) = 0.069825, within 1.8 %.
    EXPECT_NEAR(e.peakfr[0], w0 * std::sqrt(1 - 2 * zeta * zeta), 0.018 * 0.069825);
}

TEST_F(LfExtremesModel, SingleComponentAndItsDriftDirection) {
    const Model3 m;
    const float sigma = 0.5f;
    // Along the mean drift force the whole non-Rayleigh value: force
    // bandwidth of the flat spectrum 0.5 rad/s.
    Extremes e = extcts(m, 1, {sigma}, 0.3f, {0.3f, 0.0f});
    ASSERT_EQ(e.status, 0) << e.text;
    // N counts response maxima over 10800 s, 2*10800*respbw/(2*pi), and is never below 2. A respbw
    // of 0.0228, for example, would give about 78.
    const float N = std::max(2.0f, 2.0f * 10800.0f * e.respbw[0] / 6.2831855f);
    EXPECT_NEAR(e.xmax[0], sigma * LF_DRIFT_EXTREME(0.5f / e.respbw[0], N, 0, 0.9f), 1e-3 * e.xmax[0]);
    // Across it the Rayleigh extreme of N maxima.
    e = extcts(m, 1, {sigma}, 0.3f + 1.5707964f, {0.3f, 0.0f});
    const double L = std::log(double(N));
    EXPECT_NEAR(e.xmax[0], std::sqrt(2.0) * sigma * (std::sqrt(L) + 0.2886 / std::sqrt(L)), 1e-3 * e.xmax[0]);
    // -1 marks result slots for components that were not asked for.
    EXPECT_EQ(e.respbw[1], -1.0f);  // one component only

    for (int P : {4, 6}) {
        e = extcts(m, P, {sigma, sigma, sigma});
        EXPECT_EQ(e.status, -1);
        // The count is printed right-aligned in three characters. Rejection also sets xmax[0] to
        // -1.
        EXPECT_NE(e.text.find("Impermissible number of motions:" + std::string(P == 4 ? "  4" : "  6")),
                  std::string::npos)
            << e.text;
        EXPECT_EQ(e.xmax[0], -1.0f);
    }
}

TEST_F(LfExtremesModel, StatisticsBlockOnTheReportFile) {
    const Model3 m;
    // SW_IFILE = 3 makes extcts write its block to the report unit. The switch is set back to 0
    // afterwards so that later tests are not affected.
    dlg_switches()[SW_IFILE] = 3;
    const int report = io_units().unit(UV_REPORT);
    Extremes e;
    const std::string block = e2e::captured([&] { e = extcts(m, 1, {0.5f}); }, report);
    dlg_switches()[SW_IFILE] = 0;
    ASSERT_EQ(e.status, 0);
    const std::vector<std::string> lines = e2e::split_lines(block);
    ASSERT_EQ(lines.size(), 11u) << block;
    EXPECT_EQ(lines[2], " " + std::string(44, '*'));
    EXPECT_EQ(lines[3], "   Motion component     :           1");
    EXPECT_EQ(lines[5], "   Bandwidth of force   :      0.5000");
    EXPECT_EQ(lines[6].substr(0, 25), "   Bandwidth of response:");
    EXPECT_EQ(lines[10], lines[2]);
}

// ---- LFSTAT ------------------------------------------------------------------------

struct LfResult {
    // One slot per degree of freedom, up to 6.
    std::array<float, 6> sigma{}, signif{}, xmax{}, tz{}, respbw{}, peakfr{};
    bool stable = false;
    int status = 99;
};

class LfStat : public LfLineMode {
protected:
    int calls = 0;
    bool newlin = true;
    // b11 sets the surge damping of the fixture, and calls counts its force evaluations. A
    // negative b11 yields an unstable model.
    void fixture(double b11 = 5e4) { set_lf_surge_fixture(&calls, b11); }
    LfResult run(bool prtlin, std::array<float, 2> angles = {0, 0}, int ndof = 3) {
        LfResult r;
        // The -7 fill shows whether LFSTAT wrote respbw and peakfr; under the Rayleigh choice it
        // must not.
        r.respbw.fill(-7.0f);
        r.peakfr.fill(-7.0f);
        const std::array<float, 3> pos{0, 0, 0}, point{0, 0, 0};
        LFSTAT(io_units().unit_vector(), ndof, newlin, prtlin, 10800.0f, pos, point.data(), angles, r.sigma, r.signif,
               r.xmax, r.tz, r.respbw, r.peakfr, r.stable, r.status);
        return r;
    }
};

TEST_F(LfStat, RayleighAndNonRayleighSurge) {
    begin("");
    fixture();
    stats_settings()(SS_RAYLEIGH_LF) = 1;
    LfResult r = run(false);
    ASSERT_EQ(r.status, 0) << lis();
    EXPECT_TRUE(r.stable);
    // After a successful build, newlin is cleared, so later runs reuse the stored model without
    // new force evaluations.
    EXPECT_FALSE(newlin);
    // Band integral of the two-point slow-drift spectrum over the surge
    // oscillator: sigma^2 = 7.5683e-3 m^2, Tz = 128.78 s.
    EXPECT_NEAR(r.sigma[0], 0.086996, 2e-3 * 0.086996);
    EXPECT_NEAR(r.tz[0], 128.78, 0.01 * 128.78 / 100);
    // The significant value is twice sigma, 2*0.086996 = 0.17399. The Tz tolerance works out to an
    // absolute 0.0129 s.
    EXPECT_NEAR(r.signif[0], 0.17399, 2e-3 * 0.17399);
    EXPECT_NEAR(r.xmax[0], 0.27580, 2e-3 * 0.27580);
    EXPECT_EQ(r.respbw[0], -7.0f);
    EXPECT_EQ(r.peakfr[0], -7.0f);

    // Without the Rayleigh choice, on the stored model.
    stats_settings()(SS_RAYLEIGH_LF) = 0;
    calls = 0;
    r = run(false);
    ASSERT_EQ(r.status, 0) << lis();
    // Zero calls confirms that the second run used the stored model.
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(r.respbw[0], 0.016327, 1e-3 * 0.016327);
    EXPECT_NEAR(r.peakfr[0], 0.049621, 1e-3 * 0.049621);
    EXPECT_NEAR(r.xmax[0], 0.33011, 0.01 * 0.33011);

    // Other axes: no force evaluation, the stored pair carried by COVTRF.
    stats_settings()(SS_RAYLEIGH_LF) = 1;
    const LfResult turned = run(false, {PI / 2, 0});
    EXPECT_EQ(calls, 0);
    Mat C = lf_stored_model().Cxx;
    int st = 0;
    const std::array<float, 3> origin{0, 0, 0};
    COVTRF(origin.data(), std::array<float, 2>{PI / 2, 0}, C, st);
    // Each turned sigma must equal the root of the matching diagonal of the stored Cxx after
    // COVTRF turns it by the same angle.
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(turned.sigma[static_cast<std::size_t>(i - 1)], std::sqrt(std::fabs(C(i, i))));
}

TEST_F(LfStat, FailuresAndAnUnstableModel) {
    begin("");
    fixture();
    // With cwad_status at 0, LFSTAT returns -1 before evaluating any force, and newlin stays set.
    vessel_hydro_data().cwad_status = 0;
    LfResult r = run(false);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(newlin);

    // Negative surge damping makes the model unstable. LFSTAT still returns 0, but reports stable
    // as false, zero sigma and xmax, and the warning on both the listing and REPORT.DAT.
    fixture(-1e4);
    r = run(false);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.stable);
    EXPECT_TRUE(newlin);
    EXPECT_EQ(r.sigma[0], 0.0f);
    EXPECT_EQ(r.xmax[0], 0.0f);
    EXPECT_TRUE(lis_has(" *** SYSTEM IS UNSTABLE ***")) << lis();
    EXPECT_NE(file("REPORT.DAT").find(" *** SYSTEM IS UNSTABLE ***"), std::string::npos);

    reset_wave_spectrum();
    // A 1-by-2 spectrum table is reported as waves not being specified.
    SET_WAVESPECTRUM(SpectrumTable(1, 2));
    r = run(false);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(lis_has(" Waves have not been specified")) << lis();
}

TEST_F(LfStat, ListingsAndTheModelQuestions) {
    // The two answers decline both the file question and the eigensystem question.
    begin("N\nN\n");
    dlg_switches()[SW_IFILE] = 4;
    fixture();
    stats_settings()(SS_RAYLEIGH_LF) = 1;
    const LfResult r = run(true);
    ASSERT_EQ(r.status, 0) << lis();
    const std::vector<std::string> rep = e2e::split_lines(file("REPORT.DAT"));
    auto find = [&](const std::string& l) {
        for (std::size_t i = 0; i < rep.size(); ++i)
            if (rep[i] == l) return static_cast<int>(i);
        return -1;
    };
    const int force = find(" No. Omega   Spec11     Spec12     Spec16     Spec22     Spec26     Spec66");
    ASSERT_GE(force, 0) << file("REPORT.DAT");
    // The force table starts at omega 0 with Spec11 = 7.2e6, then 4.8e6 at 0.1.
    EXPECT_EQ(rep[static_cast<std::size_t>(force + 1)].substr(0, 21), "   1 0.000  0.720E+07");
    EXPECT_EQ(rep[static_cast<std::size_t>(force + 2)].substr(0, 21), "   2 0.100  0.480E+07");
    const int motion = find("  No.    Omega     Spec11     Spec12     Spec16     Spec22     Spec26     Spec66");
    ASSERT_GT(motion, force);
    // The motion table runs to the end of REPORT.DAT, 44 lines from its header.
    EXPECT_EQ(rep.size(), static_cast<std::size_t>(motion + 44));
    // Row 11, w = 0.05 rad/s at resonance: (7.2e6 - 2.4e7 * 0.05) / (c w)^2 = 6.0e6 / 2500^2.
    EXPECT_EQ(rep[static_cast<std::size_t>(motion + 11)].substr(0, 27), "  11  0.5000E-01  0.960E+00");
    EXPECT_TRUE(lis_has(" (Spectra of LF loads written to file )"));
    EXPECT_TRUE(lis_has(" (Spectra of LF motion written to file )"));
    EXPECT_EQ(count_containing("Write to file ?"), 1);
    EXPECT_EQ(count_containing("Show eigensystem ?"), 1);
}

TEST_F(LfStat, QuestionsAskedWhateverTheLevels) {
    // With both levels at 0, each question is still asked once. Even a yes prints neither the
    // matrices nor the eigenvalues, and REPORT.DAT stays empty.
    begin("Y\nY\n");
    dlg_switches()[SW_IFILE] = 0;
    dlg_switches()[SW_IRESU] = 0;
    fixture();
    stats_settings()(SS_RAYLEIGH_LF) = 1;
    const LfResult r = run(true);
    EXPECT_EQ(r.status, 0) << lis();
    EXPECT_EQ(count_containing("Write to file ?"), 1);
    EXPECT_EQ(count_containing("Show eigensystem ?"), 1);
    EXPECT_EQ(count_containing("COEFFICIENT MATRICES"), 0);
    EXPECT_EQ(count_containing("Eigenvalues"), 0);
    EXPECT_EQ(file("REPORT.DAT"), "");
}

TEST_F(LfStat, EigensystemShownAndWritten) {
    begin("N\nY\nY\n");
    dlg_switches()[SW_IFILE] = 1;
    dlg_switches()[SW_IRESU] = 1;
    fixture();
    stats_settings()(SS_RAYLEIGH_LF) = 1;
    const LfResult r = run(true);
    EXPECT_EQ(r.status, 0) << lis();
    // Surge: -zeta w0 = -c / 2m = -0.0025 1/s.
    EXPECT_EQ(count_containing("*** Eigenvalues ***"), 1);
    // The surge eigenvalue is expected to appear on two listing lines.
    EXPECT_EQ(count_containing(": (-0.25000E-02,"), 2) << lis();
    EXPECT_EQ(count_containing("  Columns  1 -  3"), 1);
    EXPECT_EQ(count_containing("COEFFICIENT MATRICES"), 1);
    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("*** Eigenvectors ***"), std::string::npos);
    // The eigenvectors go to REPORT.DAT but the coefficient matrices do not, although both are
    // shown on the listing.
    EXPECT_EQ(report.find("COEFFICIENT MATRICES"), std::string::npos);
}

}  // namespace

}  // namespace lf_motion_stats_tests
