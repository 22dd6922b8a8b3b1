// ctest-labels: spectra
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>

#include "hydro/readers/real_equal_tol.hpp"
#include "loads/spectrum_sea.hpp"
#include "loads/spectrum_support.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/integration.hpp"
#include "platform/fio/fio.hpp"
#include "support/captured.hpp"

namespace spectrum_sea_tests {

namespace {

using namespace spectra_test;
using e2e::captured;
using talvex::DIRFAC;
using talvex::DPS_PARTITION;
using talvex::JOSPEC;
using talvex::OHSPEC;
using talvex::PMSPEC;

// Trapezoid of f over [a, b] with n steps, in double.
template <class F>
double integrate(F f, double a, double b, int n) {
    // h is the step width. The two end values carry half weight; for example, 600000 steps over 60
    // rad/s give h = 1e-4.
    const double h = (b - a) / n;
    double s = 0.5 * (f(a) + f(b));
    for (int i = 1; i < n; ++i) s += f(a + i * h);
    return s * h;
}

TEST(SpectrumPM, DensityAgainstClosedFormAndMoments) {
    // Hs 12 m, Tz 10 s at 0.5 rad/s.
    float w = 0.5f;
    // Hs 12 m, Tz 10 s and g 9.81 at 0.5 rad/s give 25.840, both from PMSPEC and from the closed
    // form.
    EXPECT_NEAR(PMSPEC(12.0f, 10.0f, w, 9.81f), 25.840, 0.001);
    EXPECT_NEAR(pm_closed(12, 10, 0.5), 25.840, 0.001);
    for (double x : {0.3, 0.45, 0.6, 0.9, 1.5, 3.0}) {
        float wf = static_cast<float>(x);
        EXPECT_NEAR(PMSPEC(12.0f, 10.0f, wf, 9.81f) / pm_closed(12, 10, x), 1.0, 1e-5) << x;
    }
    // The closed form's moments (tail beyond 60 rad/s added analytically).
    const double tz = 10.0, hs = 12.0, top = 60.0;
    // Below 0.05 rad/s the integrand is set to zero, which also keeps x = 0 out of pm_closed. Past
    // top the density falls as S(top)(top/w)^5, so the integral of that tail is S(top)·top/4. In
    // the same way, the tail of m2 is S(top)·top^3/2.
    const double m0 = integrate([&](double x) { return x > 0.05 ? pm_closed(hs, tz, x) : 0.0; }, 0, top, 600000) +
                      pm_closed(hs, tz, top) * top / 4.0;
    const double m2 = integrate([&](double x) { return x > 0.05 ? x * x * pm_closed(hs, tz, x) : 0.0; }, 0, top, 600000) +
                      pm_closed(hs, tz, top) * top * top * top / 2.0;
    // The zeroth moment must be Hs²/16, and Tz = 2π·sqrt(m0/m2) must come back as 10 s.
    EXPECT_NEAR(m0 / (hs * hs / 16.0), 1.0, 1e-5);
    EXPECT_NEAR(2 * PI * std::sqrt(m0 / m2), tz, 1e-4);
}

// With type 2, the grid has 200 points from dw to 4wp, where wp = 2π/(1.408·Tz). For Tz 10 that is
// wp ≈ 0.4463, a top of ≈1.785 and dw ≈ 0.00893 rad/s.
TEST(SpectrumPM, TableGridPeakAndPrint) {
    Sea sea;
    sea.type = 2;
    sea.p.Hs() = 12.0f;
    sea.p.Tz() = 10.0f;
    sea.run();
    EXPECT_EQ(sea.nfre, 200);
    EXPECT_EQ(sea.ndir, 1);
    EXPECT_EQ(sea.status, 0);
    const double wp = 2 * PI / (1.408 * 10.0);
    const double dw = 4 * wp / 200;
    EXPECT_NEAR(sea(1, 0), dw, 1e-7);
    EXPECT_NEAR(sea(200, 0), 4 * wp, 1e-5);
    // Peak by calculus: dS/dw = 0 at w^4 = (4/5) 16 pi^3 / Tz^4.
    const double peak = std::pow(0.8 * 16 * std::pow(PI, 3), 0.25) / 10.0;
    // The calculus peak gives Tp/Tz ≈ 1.4077, which agrees with the 1.408 used for the grid.
    EXPECT_NEAR(2 * PI / peak / 10.0, 1.4077, 1e-4);
    int imax = 1;
    for (int i = 2; i <= 200; ++i)
        if (sea(i, 1) > sea(imax, 1)) imax = i;
    // The tabulated maximum lies within one grid step of the true peak.
    EXPECT_LE(std::fabs(sea(imax, 0) - peak), dw);
    for (int i = 1; i <= 200; ++i) {
        const double truth = pm_closed(12, 10, sea(i, 0));
        // Truth values below 1e-10 are expected as exactly zero in the table.
        ASSERT_NEAR(sea(i, 1), truth < 1e-10 ? 0.0 : truth, 1e-4 * truth + 1e-9) << i;
    }

    // PM-1 derives Tz = 5 sqrt(Hs)/1.408: 10/1.408 s for 4 m.
    Sea pm1;
    pm1.type = 1;
    pm1.p.Hs() = 4.0f;
    // The given Tz of 99 is ignored: 5·sqrt(4)/1.408 ≈ 7.10 s is used and printed.
    pm1.p.Tz() = 99.0f;
    pm1.print = 4;
    const std::string out = captured([&](int unit) {
        pm1.report_unit = unit;
        pm1.run();
    });
    EXPECT_EQ(out, "\n     Pierson-Moskwitz spectrum\n     Hs =  4.00 m     Tz =  7.10 s\n");
    for (int i = 1; i <= 200; ++i) {
        const double truth = pm_closed(4, 10 / 1.408, pm1(i, 0));
        ASSERT_NEAR(pm1(i, 1), truth < 1e-10 ? 0.0 : truth, 1e-4 * truth + 1e-9) << i;
    }
}

TEST(SpectrumJonswap, GridSumsAgainstIndependentEvaluation) {
    struct Case {
        float gamma;
        double quoted;
    };
    // The quoted figures are the share of Hs²/16 that the trapezoid catches on the grid from dw to
    // 4wp.
    for (const Case c : {Case{1.0f, 0.9951}, Case{3.3f, 0.9983}}) {
        Sea sea;
        sea.p = {5.0f, 10.0f, 1.25f, c.gamma, 0.07f, 0.09f, 0.0f};
        sea.run();
        ASSERT_EQ(sea.nfre, 200);
        const double wp = 2 * PI / 10.0, dw = 4 * wp / 200;
        double independent = 0.0;
        // Independent trapezoid over table points 1 to 200, at frequencies i·dw.
        for (int i = 1; i < 200; ++i)
            independent += 0.5 * (jonswap_closed(5, 10, c.gamma, i * dw) + jonswap_closed(5, 10, c.gamma, (i + 1) * dw)) * dw;
        const double m0 = 25.0 / 16.0;
        EXPECT_NEAR(sea.trapezoid(1) / independent, 1.0, 5e-4) << c.gamma;
        EXPECT_NEAR(sea.trapezoid(1) / m0, c.quoted, 5e-4) << c.gamma;
        // alpha returned in p7.
        const double alpha = std::pow(5 * wp * wp / 39.24, 2) / (0.065 * std::pow(c.gamma, 0.803) + 0.135);
        // The alpha computed from Hs, wp and gamma is stored back in the parameter set.
        EXPECT_NEAR(sea.p.alpha() / alpha, 1.0, 1e-5);
    }
}

TEST(SpectrumJonswap, ContinuousVarianceOverGamma) {
    struct Case {
        float gamma;
        double ratio;
    };
    // Expected ratios of the full variance to Hs²/16, within 1e-3, for gamma from 1 to 10.
    const Case cases[] = {{1.0f, 1.0000}, {1.5f, 1.0026}, {2.0f, 1.0029}, {3.3f, 1.0015}, {5.0f, 1.0000}, {7.0f, 0.9998}, {10.0f, 1.0017}};
    for (const Case& c : cases) {
        Sea sea;
        sea.p = {5.0f, 10.0f, 1.25f, c.gamma, 0.07f, 0.09f, 0.0f};
        sea.run();
        const float wp = static_cast<float>(2 * PI / 10.0);
        const float alpha = sea.p.alpha();
        const double m0 = integrate(
            [&](double w) {
                // JOSPEC is integrated up to 60wp with the alpha the run returned. The integrand
                // is taken as zero at w = 0.
                return w > 0.0 ? static_cast<double>(JOSPEC(wp, alpha, 1.25f, c.gamma, 0.07f, 0.09f,
                                                            static_cast<float>(w), 9.81f))
                               : 0.0;
            },
            0.0, 60.0 * wp, 400000);
        EXPECT_NEAR(m0 / (25.0 / 16.0), c.ratio, 1e-3) << c.gamma;
    }
}

TEST(SpectrumJonswap, SmallHeightAndZeroPeriod) {
    for (float tp : {7.0f, 20.0f}) {
        Sea sea;
        sea.p.Hs() = 0.005f;
        sea.p.Tp() = tp;
        sea.run();
        // 1.2566371 is 2π/5, so with Hs 0.005 m the first grid step is that of a 5 s peak, for Tp
        // 7 as well as 20.
        EXPECT_NEAR(sea(1, 0), 4.0f * 1.2566371f / 200.0f, 1e-7) << tp;
    }
    // A peak period of 0.005 s is replaced by 5 s with a warning.
    Sea bad, five;
    bad.p.Hs() = five.p.Hs() = 3.0f;
    bad.p.Tp() = 0.005f;
    five.p.Tp() = 5.0f;
    five.run();
    const std::string out = captured([&](int unit) {
        bad.err_unit = unit;
        bad.run();
    });
    EXPECT_EQ(out, "\n ********** WARNING  5 from SPEC ************\n Peak period below 0.01 s - 5 s is used\n \n");
    EXPECT_EQ(bad.status, 0);
    // The replaced period gives a table identical, bit for bit and row 0 included, to a run with
    // Tp = 5 s.
    for (int i = 0; i <= 200; ++i) {
        ASSERT_EQ(bad(i, 0), five(i, 0));
        ASSERT_EQ(bad(i, 1), five(i, 1));
        ASSERT_TRUE(std::isfinite(bad(i, 1)));
    }
}

TEST(SpectrumSpec, TypeAndFlagPaths) {
    // Numerical spectrum: nothing is touched.
    Sea num;
    num.type = 4;
    num(3, 3) = 7.0f;
    num.swell = 1;
    num.hss = 2.0f;
    num.run();
    // The counts stay at -7 and the cell keeps 7, so a numerical spectrum leaves both the counts
    // and the table as they were.
    EXPECT_EQ(num.nfre, -7);
    EXPECT_EQ(num.ndir, -7);
    EXPECT_EQ(num(3, 3), 7.0f);

    // No waves, no swell.
    Sea calm;
    calm.wave = 0;
    // An out-of-range type brings no message while waves are off. The run still reports one
    // frequency and zero directions.
    calm.type = 9;  // not reported without waves
    calm(3, 3) = 7.0f;
    const std::string quiet = captured([&](int unit) {
        calm.err_unit = unit;
        calm.run();
    });
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(calm.nfre, 1);
    EXPECT_EQ(calm.ndir, 0);
    EXPECT_EQ(calm(3, 3), 7.0f);
    EXPECT_EQ(calm.status, 0);
}

// Refused inputs of the sea spectrum: the message on the error unit, status
// -1, the columns counted so far, and what the refusal leaves in the table.
TEST(SpectrumSpec, RefusedInputsAreReported) {
    // A clean JONSWAP table, used in the third case to prove the waves survive the swell refusal.
    Sea waves;
    waves.p.Hs() = 5.0f;
    waves.p.Tp() = 10.0f;
    waves.run();
    struct Case {
        const char* what;
        std::function<void(Sea&)> setup;
        std::string message;
        int ndir;
        std::function<void(Sea&)> left;  // checks of the table after the refusal
    };
    const Case cases[] = {
        {"unknown type with waves: the table is cleared",
         [](Sea& sea) {
             // The type is outside 1 to 6 while waves are on. The table is cleared, so the 7
             // placed at (3,3) becomes 0.
             sea.type = 7;
             sea.p.Hs() = 2.0f;
             sea(3, 3) = 7.0f;
         },
         "\n *********** ERROR  1 in SPEC ************\n"
         " Unknown spectrum type (Should be between 1 and 6)\n \n",
         0,
         [](Sea& sea) {
             EXPECT_EQ(sea.nfre, 200);
             EXPECT_EQ(sea(3, 3), 0.0f);
         }},
        {"spread waves and a swell in a table of 12 directions",
         [](Sea& sea) {
             // Spreading plus a separate swell column needs more columns than a maxdir of 12
             // allows.
             sea.p.Hs() = 2.0f;
             sea.ncos = 2;
             sea.maxdir = 12;
             sea.swell = 1;
             sea.hss = 1.0f;
         },
         "\n *********** ERROR  3 in SPEC ************\n Too many wave directions\n \n", 1, nullptr},
        {"a swell period deviation as large as the period: the waves stay",
         [&](Sea& sea) {
             // The swell's deviation equals its 8 s peak period, so the swell is refused. The
             // copied wave column is left intact.
             sea = waves;
             sea.swell = 1;
             sea.hss = 2.0f;
             sea.tps = 8.0f;
             sea.dts = 8.0f;
         },
         "\n *********** ERROR  4 in SPEC ************\n"
         " Standard deviation of swell period must be less than the peak period\n \n",
         1,
         [&](Sea& sea) {
             for (int i = 1; i <= 200; ++i) ASSERT_EQ(sea(i, 1), waves(i, 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh Sea, so no refusal carries over into the next case.
        Sea sea;
        c.setup(sea);
        const std::string out = captured([&](int unit) {
            sea.err_unit = unit;
            sea.run();
        });
        EXPECT_EQ(out, c.message);
        EXPECT_EQ(sea.status, -1);
        EXPECT_EQ(sea.ndir, c.ndir);
        if (c.left) c.left(sea);
    }
}

TEST(SpectrumOchiHubble, ComponentsIntegrateToTheirVariance) {
    for (float lambda : {0.5f, 1.0f, 2.0f, 6.0f}) {
        const float hs1 = 4.0f, tp1 = 12.0f, hs2 = 2.5f, tp2 = 7.0f;
        const int n = 400000;
        // Grid from 0 to 200 rad/s with step 0.0005. The density at w = 0 must be exactly zero.
        const double top = 200.0, h = top / n;
        std::vector<float> w(n + 1), s1(n + 1), s2(n + 1);
        for (int i = 0; i <= n; ++i) w[static_cast<std::size_t>(i)] = static_cast<float>(i * h);
        OHSPEC(w, hs1, tp1, lambda, hs2, tp2, lambda, n + 1, s1, s2);
        EXPECT_EQ(s1[0], 0.0f);
        double v1 = 0.0, v2 = 0.0;
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            v1 += 0.5 * (s1[k] + s1[k + 1]) * (w[k + 1] - w[k]);
            v2 += 0.5 * (s2[k] + s2[k + 1]) * (w[k + 1] - w[k]);
        }
        // Each component on its own integrates to its Hs²/16, within 0.1%, for every lambda
        // tested.
        EXPECT_NEAR(v1 / (hs1 * hs1 / 16.0), 1.0, 1e-3) << lambda;
        EXPECT_NEAR(v2 / (hs2 * hs2 / 16.0), 1.0, 1e-3) << lambda;
    }
}

TEST(SpectrumOchiHubble, MergedAndSpreadColumns) {
    auto make = [] {
        Sea sea;
        sea.type = 6;
        sea.theta0 = 0.5f;
        // The parameters are Hs1, Tp1, lambda1, Hs2, Tp2, lambda2 and direction2, with direction2
        // equal to theta0 here.
        sea.p = {4.0f, 12.0f, 2.0f, 2.5f, 7.0f, 1.0f, 0.5f};
        return sea;
    };
    Sea apart = make();
    apart.p.direction2() = 1.5f;
    apart.run();
    EXPECT_EQ(apart.ndir, 2);
    EXPECT_EQ(apart(0, 1), 0.5f);
    EXPECT_EQ(apart(0, 2), 1.5f);
    // Grid from the larger peak frequency.
    EXPECT_NEAR(apart(200, 0), 4 * 2 * PI / 7.0, 1e-4);

    Sea merged = make();
    merged.run();
    // With equal directions the two components are summed into one column, and column 2 stays
    // zero.
    EXPECT_EQ(merged.ndir, 1);
    for (int i = 1; i <= 200; ++i) {
        ASSERT_FLOAT_EQ(merged(i, 1), apart(i, 1) + apart(i, 2));
        ASSERT_EQ(merged(i, 2), 0.0f);
    }

    Sea spread = make();
    spread.ncos = 2;
    spread.run();
    // The first component is spread over 11 columns, which sum to it. The second component stays
    // unspread in column 12 at its direction 0.5.
    EXPECT_EQ(spread.ndir, 12);
    EXPECT_EQ(spread(0, 12), 0.5f);
    for (int i = 1; i <= 200; ++i) {
        ASSERT_EQ(spread(i, 12), apart(i, 2));
        double row = 0.0;
        for (int j = 1; j <= 11; ++j) row += spread(i, j);
        ASSERT_NEAR(row, apart(i, 1), 1e-5 * apart(i, 1) + 1e-12);
    }
}

TEST(SpectrumDPS, PartitionHandValues) {
    struct Case {
        float tp;
        int kind;
        float h1, gamma1, h2, t2;
    };
    // For Hs 6 m, Tp 8 s is a wind-dominated split (kind 1) and Tp 14 s is not (kind 0).
    const Case cases[] = {{8.0f, 1, 4.707f, 2.551f, 3.721f, 13.99f},
                          {14.0f, 0, 5.442f, 3.022f, 2.526f, 8.989f}};
    for (const Case& c : cases) {
        float h1, t1, g1, h2, t2, g2;
        int kind = -1;
        DPS_PARTITION(9.81f, 0, 6.0f, c.tp, h1, t1, g1, h2, t2, g2, kind);
        EXPECT_EQ(kind, c.kind);
        EXPECT_NEAR(h1, c.h1, 1e-3) << c.tp;
        EXPECT_NEAR(g1, c.gamma1, 1e-3) << c.tp;
        EXPECT_NEAR(h2, c.h2, 1e-3) << c.tp;
        EXPECT_NEAR(t2, c.t2, 5e-3) << c.tp;
        EXPECT_EQ(t1, c.tp);
        EXPECT_EQ(g2, 1.0f);
        // The split keeps the total variance: h1² + h2² = Hs² = 36.
        EXPECT_NEAR(h1 * h1 + h2 * h2, 36.0, 1e-4);
    }
    // Tp equal to Tf is wind-dominated; Tp >= 25 s takes both eps as 1.
    const float hs = 6.0f;
    // For Hs 6 this gives Tf ≈ 11.99 s. Tp equal to Tf still counts as wind-dominated.
    const float tf = 6.6f * std::pow(hs, 1.0f / 3.0f);
    float h1, t1, g1, h2, t2, g2;
    int kind = -1;
    DPS_PARTITION(9.81f, 0, hs, tf, h1, t1, g1, h2, t2, g2, kind);
    EXPECT_EQ(kind, 1);
    DPS_PARTITION(9.81f, 0, hs, 30.0f, h1, t1, g1, h2, t2, g2, kind);
    EXPECT_EQ(kind, 0);
    const double r = 0.6 + 0.4 * std::exp(-std::pow(1.0 / 0.3, 2));
    EXPECT_NEAR(h1, r * hs, 1e-5);
    EXPECT_NEAR(g1, 35.0 * std::pow(2 * PI * hs / (9.81 * tf * tf), 6.0 / 7.0) * 7.0, 1e-3);
}

TEST(SpectrumDPS, TableIsTheSumOfTheTwoPeaks) {
    Sea sea;
    sea.type = 5;
    sea.p.Hs() = 6.0f;
    sea.p.Tp() = 8.0f;
    sea.run();
    EXPECT_EQ(sea.ndir, 1);
    // Independent double evaluation of the wind-dominated split and of
    // the two peaks per rad/s.
    const double hs = 6.0, t1 = 8.0, tl = 2 * std::sqrt(hs), tf = 6.6 * std::cbrt(hs);
    // For Tp 8: Tl ≈ 4.899, el ≈ 0.563 and r ≈ 0.784. That gives h1 ≈ 4.71, h2 ≈ 3.72 and t2 = Tf
    // + 2 ≈ 13.99, matching the hand case above.
    const double el = (tf - t1) / (tf - tl);
    const double r = 0.7 + 0.3 * std::exp(-4 * el * el);
    const double h1 = r * hs, h2 = hs * std::sqrt(1 - r * r), t2 = tf + 2;
    const double g1 = 35 * std::pow(2 * PI * h1 / (9.81 * t1 * t1), 6.0 / 7.0);
    const double ag = (1 + 1.1 * std::pow(std::log(g1), 1.19)) / g1;
    for (int i = 20; i <= 200; i += 20) {
        const double w = sea(i, 0);
        const double x = w * t1 / (2 * PI), y = w * t2 / (2 * PI);
        const double sig = x <= 1 ? 0.07 : 0.09;
        const double s1 = 3.26 * h1 * h1 * t1 / 16 * ag * std::pow(x, -4) * std::exp(-std::pow(x, -4)) *
                          std::pow(g1, std::exp(-(x - 1) * (x - 1) / (2 * sig * sig)));
        // The secondary peak is set to zero where y^-4 exceeds 50.
        const double s2 = std::pow(y, -4) > 50 ? 0.0 : 3.26 * h2 * h2 * t2 / 16 * std::pow(y, -4) * std::exp(-std::pow(y, -4));
        // Dividing by 2π turns the closed forms, written in w·T/2π, into densities per rad/s.
        EXPECT_NEAR(sea(i, 1) / ((s1 + s2) / (2 * PI)), 1.0, 1e-4) << i;
    }
}

TEST(SpectrumSpreading, WeightsAndRowSums) {
    std::array<float, 11> dirs{}, w{};
    int nd = 0;
    // Eleven directions at 0.3 − π/2 + mπ/12. The weights sum to 1, and the middle weight is 1/6.
    DIRFAC(1, {0.3f, 2.0f}, nd, dirs, w, 1, 0, 6);
    EXPECT_EQ(nd, 11);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-6);
    EXPECT_NEAR(w[5], 1.0 / 6.0, 1e-6);
    for (int m = 1; m <= 11; ++m) EXPECT_NEAR(dirs[m - 1], 0.3 - PI / 2 + m * PI / 12, 1e-5);
    // Kind 2: normalised by the integral over the directions.
    DIRFAC(1, {0.3f, 2.0f}, nd, dirs, w, 2, 0, 6);
    double integral = 0.0;
    // With kind 2, the trapezoid of the weights over the directions is 1 instead of their plain
    // sum.
    for (int m = 0; m < 10; ++m) integral += 0.5 * (w[m] + w[m + 1]) * (dirs[m + 1] - dirs[m]);
    EXPECT_NEAR(integral, 1.0, 1e-5);
    // Other modes: one direction.
    DIRFAC(0, {0.3f, 2.0f}, nd, dirs, w, 1, 0, 6);
    EXPECT_EQ(nd, 1);
    EXPECT_EQ(dirs[0], 0.3f);
    EXPECT_EQ(w[0], 1.0f);

    Sea lc, sc;
    lc.p.Hs() = sc.p.Hs() = 5.0f;
    lc.p.Tp() = sc.p.Tp() = 10.0f;
    lc.theta0 = sc.theta0 = 6.0f;
    sc.ncos = 2;
    lc.run();
    sc.run();
    EXPECT_EQ(sc.ndir, 11);
    // The eleventh direction is theta0 + 5π/12, that is 6 rad plus 75°, and it is left unreduced.
    EXPECT_NEAR(sc(0, 11), 6.0 + 75 * PI / 180, 1e-5);  // not reduced into [0, 2 pi)
    for (int i = 1; i <= 200; ++i) {
        double row = 0.0;
        for (int j = 1; j <= 11; ++j) row += sc(i, j);
        ASSERT_NEAR(row, lc(i, 1), 1e-5 * lc(i, 1) + 1e-12) << i;
        // The middle column carries one sixth of the long-crested density.
        ASSERT_NEAR(sc(i, 6), lc(i, 1) / 6.0, 1e-6 * lc(i, 1) + 1e-12);
    }
}

TEST(SpectrumSwell, OwnGridVarianceAndDirection) {
    Sea sea;
    sea.wave = 0;
    sea.swell = 1;
    sea.hss = 3.0f;
    sea.tps = 10.0f;
    sea.dts = 1.0f;
    sea.swell_dir = 2.0f;
    sea.run();
    EXPECT_EQ(sea.nfre, 139);
    EXPECT_EQ(sea.ndir, 1);
    EXPECT_EQ(sea(0, 1), 2.0f);
    // sigma is half the gap between 2π/9 and 2π/11, the frequencies of the 10 ± 1 s swell. The
    // table sum times sigma/10 must equal 3²/16.
    const double sigma = PI * (1.0 / 9 - 1.0 / 11);
    double sum = 0.0;
    for (int i = 1; i <= 139; ++i) sum += sea(i, 1);
    EXPECT_NEAR(sum * sigma / 10 / (9.0 / 16.0), 1.0, 1e-5);
    EXPECT_NEAR(sea(139, 0), 139 * sigma / 10, 1e-4);

    // Raised period and deviation are written back.
    Sea low;
    low.wave = 0;
    low.swell = 1;
    low.hss = 1.0f;
    low.tps = 0.5f;
    low.dts = 0.0f;
    low.run();
    // A period below 1 s is raised to 1 s, and a zero deviation to 0.001. Both raised values are
    // written back to the inputs.
    EXPECT_EQ(low.tps, 1.0f);
    EXPECT_EQ(low.dts, 0.001f);
    EXPECT_EQ(low.nfre, 500);  // the grid is capped
}

TEST(SpectrumSwell, OnWaveGridAndMerge) {
    // A short swell far above the wave grid still carries its direction.
    Sea high;
    high.p.Hs() = 5.0f;
    high.p.Tp() = 20.0f;
    high.swell = 1;
    high.hss = 1.0f;
    high.tps = 1.0f;
    high.dts = 0.01f;
    high.swell_dir = 1.0f;
    // A 1 s swell lies far above the wave grid, which tops out at 4·2π/20 ≈ 1.26 rad/s. It still
    // gets its own column, with direction 1.0.
    high.run();
    EXPECT_EQ(high.ndir, 2);
    EXPECT_EQ(high(0, 2), 1.0f);

    // Long-crested waves and a swell from the same direction merge.
    Sea waves, both;
    waves.p.Hs() = both.p.Hs() = 5.0f;
    waves.p.Tp() = both.p.Tp() = 10.0f;
    both.swell = 1;
    both.hss = 2.0f;
    // A direction 1e-6 rad away from the waves counts as the same direction.
    both.swell_dir = 0.000001f;
    waves.run();
    both.run();
    EXPECT_EQ(both.ndir, 1);
    double swell_sum = 0.0;
    for (int i = 1; i <= 200; ++i) swell_sum += both(i, 1) - waves(i, 1);
    // Subtracting the wave-only run leaves the swell, which sums to 2²/16 on the wave grid's step.
    EXPECT_NEAR(swell_sum * both(1, 0) / (4.0 / 16.0), 1.0, 1e-4);

    // Short-crested waves keep the swell apart.
    Sea sc = both;
    // The spread waves take 11 columns and the swell keeps a twelfth.
    sc.ncos = 2;
    sc.run();
    EXPECT_EQ(sc.ndir, 12);
}

TEST(SpectrumPrint, JonswapDpsAndOchiHubbleLines) {
    struct Case {
        const char* what;
        int type;
        talvex::EnvParameters p;
        int print;
        std::string expected;
    };
    // Expected report lines for each type. A zero period is printed as the 5.00 s used in its
    // place, and direction π is printed as 180.0 deg.
    const Case cases[] = {
        {"JONSWAP",
         3,
         {5.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f},
         4,
         "\n     Jonswap spectrum\n     Alfa = 0.00831 m   Gamma = 3.30     Tp = 10.00 s\n"},
        {"DPS",
         5,
         {6.0f, 0.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f},
         4,
         "\n     DPS spectrum\n     Hs =  6.00 m     Tp =  5.00 s\n"},
        {"Ochi-Hubble",
         6,
         {4.0f, 12.0f, 2.0f, 2.5f, 0.0f, 1.0f, 3.1415927f},
         4,
         "\n     Ochi-Hubble spectrum\n"
         "     Hs1 =  4.00 m     Tp1 = 12.00 s     Lambda1 =  2.00     Dir1 =   0.0 deg\n"
         "     Hs2 =  2.50 m     Tp2 =  5.00 s     Lambda2 =  1.00     Dir2 = 180.0 deg\n\n"},
        // Print level 3 writes nothing.
        {"JONSWAP at print level 3", 3, {5.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f}, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sea sea;
        sea.type = c.type;
        sea.p = c.p;
        sea.print = c.print;
        const std::string out = captured([&](int unit) {
            sea.report_unit = unit;
            sea.run();
        });
        EXPECT_EQ(out, c.expected);
    }
}

// Equality holds only when the difference is strictly below the shared tolerance. The absolute
// value of the argument to SET_EQUAL_TOL is kept, so a difference of exactly 1e-3 fails.
TEST(RealEqualTol, StrictlyLessThanTheSharedTolerance) {
    talvex::reset_equal_tol();
    EXPECT_FALSE(talvex::REAL_EQUAL_TOL(1.0f, 1.00001f));
    EXPECT_TRUE(talvex::REAL_EQUAL_TOL(0.0f, 0.000009f));
    talvex::SET_EQUAL_TOL(-1.0e-3f);
    EXPECT_EQ(talvex::equal_tol().tolerance, 1.0e-3f);
    EXPECT_TRUE(talvex::REAL_EQUAL_TOL(1.0f, 1.0009f));
    EXPECT_FALSE(talvex::REAL_EQUAL_TOL(0.0f, 1.0e-3f));
    // Resets the shared tolerance so that later tests see the default.
    talvex::reset_equal_tol();
}

}  // namespace

namespace {

TEST(SpectrumDPS, PartitionPrint) {
    // The split is shown on the dialogue output (the terminal here).
    talvex::reset_dlg_switches();
    testing::internal::CaptureStdout();
    float h1, t1, g1, h2, t2, g2;
    int kind;
    DPS_PARTITION(9.81f, 1, 6.0f, 8.0f, h1, t1, g1, h2, t2, g2, kind);
    fio::flush_all();
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    // These are the numbers of the Tp 8 s hand case: h1 4.71, gamma 2.551, h2 3.72 and t2 13.99.
    EXPECT_EQ(out,
              " \n"
              "       Wind dominated sea\n"
              "         Primary peak\n"
              "      Hm0       Tp        Gamma\n"
              "      4.71     8.00       2.551\n"
              "         Secondary peak\n"
              "      Hm0       Tp        Gamma\n"
              "      3.72    13.99       1.000\n");
}

}  // namespace

}  // namespace spectrum_sea_tests
