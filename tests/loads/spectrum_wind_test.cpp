// ctest-labels: spectra shipped_analysis
#include <gtest/gtest.h>

#include <cmath>

#include "loads/wind_spectrum.hpp"

namespace spectrum_wind_tests {

namespace {

using namespace talvex;

constexpr double PI = 3.14159265358979323846;

// Integral over omega from 1e-7 to 1e7 rad/s on a logarithmic grid (the
// slowly falling f^(-5/3) tails reach far), in double.
template <class F>
double variance(F density) {
    const double t0 = std::log(1e-7), t1 = std::log(1e7);
    const int n = 40000;
    const double h = (t1 - t0) / n;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double w = std::exp(t0 + i * h);
        float wf = static_cast<float>(w);
        const double v = density(wf) * w;
        sum += (i == 0 || i == n) ? 0.5 * v : v;
    }
    return sum * h;
}

TEST(WindSpectrum, DavenportAndHarrisVariances) {
    float U = 20.0f, z = 10.0f, kappa = 0.0025f, L = 1200.0f;
    const double dav = variance([&](float& w) { return WIND_SPECTRUM_DAVENPORT(w, U, z, kappa, L); });
    EXPECT_NEAR(dav / (6.0 * 0.0025 * 400.0), 1.0, 1e-4);

    // 4 kappa U10^2 times the integral of (2 + x^2)^(-5/6), the integral
    // evaluated independently (substitution x = tan).
    const int n = 200000;
    double integral = 0.0;
    for (int i = 1; i < n; ++i) {
        const double t = (PI / 2) * i / n;
        const double x = std::tan(t);
        integral += std::pow(2.0 + x * x, -5.0 / 6.0) / (std::cos(t) * std::cos(t));
    }
    integral *= (PI / 2) / n;
    // The end point t = pi/2 contributes the limit (cos^-2 tan^-5/3 -> 0).
    EXPECT_NEAR(4.0 * integral, 6.6775, 2e-3);
    const double har = variance([&](float& w) { return WIND_SPECTRUM_HARRIS(w, U, z, kappa, L); });
    EXPECT_NEAR(har / (4.0 * integral * 0.0025 * 400.0), 1.0, 1e-3);

    // U10 from the height by the 1/8 power law.
    float z40 = 40.0f;
    const double u10 = 20.0 * std::pow(10.0 / 40.0, 0.125);
    const double dav40 = variance([&](float& w) { return WIND_SPECTRUM_DAVENPORT(w, U, z40, kappa, L); });
    EXPECT_NEAR(dav40 / (6.0 * 0.0025 * u10 * u10), 1.0, 1e-4);
}

TEST(WindSpectrum, ZeroFrequencyZeroSpeedAndHeights) {
    float U = 15.0f, z = 10.0f, kappa = 0.0025f, L = 1200.0f, c = 0.025f, w0 = 0.0f;
    EXPECT_EQ(WIND_SPECTRUM_DAVENPORT(w0, U, z, kappa, L), 0.0f);
    EXPECT_NEAR(WIND_SPECTRUM_HARRIS(w0, U, z, kappa, L),
                4 * 0.0025 * 1200 * 15 / std::pow(2.0, 5.0 / 6.0) / (2 * PI), 1e-3);

    float zero = 0.0f, w = 0.1f;
    EXPECT_EQ(WIND_SPECTRUM_API(w, zero, z, c), 0.0f);
    EXPECT_EQ(WIND_SPECTRUM_ISO(w, zero, z), 0.0f);
    EXPECT_EQ(WIND_SPECTRUM_HARRIS(w, zero, z, kappa, L), 0.0f);
    EXPECT_EQ(WIND_SPECTRUM_DAVENPORT(w, zero, z, kappa, L), 0.0f);

    // Harris repairs a height at or below 0 in the caller's variable; the
    // others give 0 there.
    float zh = -3.0f;
    const float h = WIND_SPECTRUM_HARRIS(w, U, zh, kappa, L);
    EXPECT_EQ(zh, 0.001f);
    EXPECT_TRUE(std::isfinite(h));
    float zn = 0.0f;
    EXPECT_EQ(WIND_SPECTRUM_API(w, U, zn, c), 0.0f);
    EXPECT_EQ(WIND_SPECTRUM_ISO(w, U, zn), 0.0f);
    EXPECT_EQ(WIND_SPECTRUM_DAVENPORT(w, U, zn, kappa, L), 0.0f);
    EXPECT_EQ(zn, 0.0f);
}

TEST(WindSpectrum, ApiVarianceAndExponentSwitch) {
    struct Case {
        float z;
        double exponent;
    };
    for (const Case cs : {Case{20.0f, -0.125}, Case{20.001f, -0.275}, Case{8.0f, -0.125}, Case{60.0f, -0.275}}) {
        float U = 18.0f, z = cs.z, c = 0.025f;
        const double sigma = 0.15 * 18.0 * std::pow(cs.z / 20.0, cs.exponent);
        const double var = variance([&](float& w) { return WIND_SPECTRUM_API(w, U, z, c); });
        EXPECT_NEAR(var / (sigma * sigma), 1.0, 2e-4) << cs.z;
        // One point against the closed form.
        float w = 0.3f;
        const double f = 0.3 / (2 * PI), fp = 0.025 * 18.0 / cs.z;
        EXPECT_NEAR(WIND_SPECTRUM_API(w, U, z, c) / (sigma * sigma / fp / std::pow(1 + 1.5 * f / fp, 5.0 / 3.0) / (2 * PI)),
                    1.0, 1e-5)
            << cs.z;
    }
}

// U10 from U at height z by bisection on the ISO profile.
double iso_root(double U, double z) {
    double lo = 0.0, hi = 2.0 * U;
    auto g = [&](double u10) { return u10 * (1 + 0.0573 * std::sqrt(1 + 0.15 * u10) * std::log(z / 10)) - U; };
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (g(mid) > 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

double iso_density(double u10, double z, double f) {
    const double ft = 172 * f * std::pow(z / 10, 2.0 / 3.0) * std::pow(u10 / 10, -0.75);
    return 320 * std::pow(u10 / 10, 2) * std::pow(z / 10, 0.45) /
           std::pow(1 + std::pow(ft, 0.468), 5.0 / (3 * 0.468)) / (2 * PI);
}

TEST(WindSpectrum, IsoAgainstIndependentProfileAndDensity) {
    reset_wind_iso();
    struct Case {
        float U, z;
        double u10;
    };
    const Case cases[] = {
        {25.0f, 30.0f, iso_root(25, 30)},
        {40.0f, 100.0f, iso_root(40, 100)},
        // The semi-submersible's storm at its wind areas' centre of pressure
        // (24 m/s at 10 m): a speed whose iteration needs more than single
        // precision to meet its end test.
        {27.04f, 28.0f, iso_root(27.04, 28)},
        {12.0f, 10.0f, 12.0},
        // Below 10 m the first estimate is taken without iteration.
        {12.0f, 5.0f, 12.0 / (1 + 0.0573 * std::sqrt(1 + 0.15 * 12.0) * std::log(0.5))},
    };
    for (const Case& c : cases) {
        float U = c.U, z = c.z;
        for (double f : {0.002, 0.01, 0.05, 0.2, 0.5}) {
            float w = static_cast<float>(2 * PI * f);
            EXPECT_NEAR(WIND_SPECTRUM_ISO(w, U, z) / iso_density(c.u10, c.z, f), 1.0, 2e-4) << c.z << " " << f;
        }
        EXPECT_NEAR(wind_iso_state().U10 / c.u10, 1.0, 1e-5) << c.z;
    }
}

TEST(WindSpectrum, IsoClampsAndKeptSolution) {
    reset_wind_iso();
    float U = 25.0f, z = 30.0f;
    float w_half = static_cast<float>(2 * PI * 0.5);
    EXPECT_GT(WIND_SPECTRUM_ISO(w_half, U, z), 0.0f);
    float w_above = std::nextafter(w_half, 10.0f) * 1.0001f;
    EXPECT_EQ(WIND_SPECTRUM_ISO(w_above, U, z), 0.0f);
    float w0 = 0.0f, w_low = static_cast<float>(2 * PI / 600.0);
    float w_tiny = 1e-5f;
    const float at_low = WIND_SPECTRUM_ISO(w_low, U, z);
    EXPECT_FLOAT_EQ(WIND_SPECTRUM_ISO(w0, U, z), at_low);
    EXPECT_FLOAT_EQ(WIND_SPECTRUM_ISO(w_tiny, U, z), at_low);
    // Every call above used the same U and z: one profile solution.
    EXPECT_EQ(wind_iso_state().solutions, 1);
    float zero = 0.0f;
    WIND_SPECTRUM_ISO(w_low, zero, z);
    EXPECT_EQ(wind_iso_state().solutions, 1);
    EXPECT_EQ(wind_iso_state().U, 25.0f);
    float z2 = 31.0f;
    WIND_SPECTRUM_ISO(w_low, U, z2);
    EXPECT_EQ(wind_iso_state().solutions, 2);
}

}  // namespace

}  // namespace spectrum_wind_tests
