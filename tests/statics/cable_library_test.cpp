// ctest-labels: statics-fe-core
// Light checks of the cable solver's small library routines against hand
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statics/cable_library.hpp"
#include "statics/cable_solver.hpp"

namespace cable_library_tests {

namespace {

using namespace talvex;

// VNORM's third argument picks the norm: 1 sums magnitudes (3 + 4 + 0 + 1 = 8), 2 is Euclidean, 3
// and 0 both give the largest magnitude, and an empty vector gives 0.
TEST(CableLibrary, NormsOfVectorsAndMatrices) {
    const double x[4] = {3, -4, 0, 1};
    EXPECT_EQ(VNORM(x, 4, 1), 8.0);
    EXPECT_DOUBLE_EQ(VNORM(x, 4, 2), std::sqrt(26.0));
    EXPECT_EQ(VNORM(x, 4, 3), 4.0);
    EXPECT_EQ(VNORM(x, 4, 0), 4.0);
    EXPECT_EQ(VNORM(x, 0, 2), 0.0);
    // [[1, -2], [3, 4]] by columns.
    const double a[4] = {1, 3, -2, 4};
    EXPECT_EQ(MNORM(a, 2, 1), 6.0);  // largest column sum
    EXPECT_EQ(MNORM(a, 2, 3), 7.0);  // largest row sum
    // Type 2 is the root of the sum of all squared entries: 1 + 9 + 4 + 16 = 30.
    EXPECT_DOUBLE_EQ(MNORM(a, 2, 2), std::sqrt(30.0));
}

TEST(CableLibrary, VectorOperations) {
    double x[3] = {1, -2, 3}, y[3] = {4, 5, -6}, z[3];
    EXPECT_EQ(VDOTD(3, x, y), 4 - 10 - 18);
    const double s[6] = {1, 9, 2, 9, 3, 9};
    // s is read with stride 2 (1, 2, 3) against y with stride 1, dot product -4; mode 1 adds it to
    // 100 (96), mode -1 subtracts it (104).
    EXPECT_EQ(VDOTS(3, s, 2, y, 1, 100.0, 0), 4 + 10 - 18);
    EXPECT_EQ(VDOTS(3, s, 2, y, 1, 100.0, 1), 96.0);
    EXPECT_EQ(VDOTS(3, s, 2, y, 1, 100.0, -1), 104.0);
    // z = x + 2y, so z[2] = 3 + 2 × (-6) = -9; VAXPY below updates y in place, 5 - (-2) = 7.
    VXPAY(3, x, 2.0, y, z);
    EXPECT_EQ(z[2], -9.0);
    VAXPY(3, -1.0, x, y);
    EXPECT_EQ(y[1], 7.0);
    VABSD(x, 3);
    EXPECT_EQ(x[1], 2.0);
    double vmax;
    int imax;
    const double a[3] = {2, 0, -4}, b[3] = {1, 3, 2};
    VMXRAT(3, a, b, vmax, imax);
    EXPECT_EQ(vmax, 3.0);
    EXPECT_EQ(imax, 2);
    VMXREL(3, a, b, vmax, imax);
    EXPECT_EQ(vmax, 3.0);
    EXPECT_EQ(imax, 2);
    // Indices are 1-based: idx 4 picks 40 and idx 2 picks 20.
    const int xi[4] = {10, 20, 30, 40}, idx[2] = {4, 2};
    int yi[2];
    IGATHR(2, xi, idx, yi);
    EXPECT_EQ(yi[0], 40);
    EXPECT_EQ(yi[1], 20);
    float f[2];
    const double d[2] = {0.1, 2.5};
    VCOPDS(d, f, 2);
    EXPECT_EQ(f[0], 0.1f);
}

// Every order from 1 to 8 runs from 0 at or below zero to exactly 1 at the end value, continuously
// at both ends.
TEST(CableLibrary, SmoothStepRamps) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SMOOTH(-1.0, 2.0, n), 0.0);
        EXPECT_EQ(SMOOTH(2.0, 2.0, n), 1.0);
        EXPECT_NEAR(SMOOTH(2.0 - 1e-9, 2.0, n), 1.0, 1e-6);
        EXPECT_NEAR(SMOOTH(1e-9, 2.0, n), 0.0, 1e-6);
        EXPECT_NEAR(SMOOTHS(0.5f, 2.0f, n), static_cast<float>(SMOOTH(0.5, 2.0, n)), 1e-6f);
    }
    // Order 1 is the cubic 3t² - 2t³ at t = 0.5 / 2 = 0.25; order 4 matches SMOOT5, which takes t
    // directly.
    EXPECT_DOUBLE_EQ(SMOOTH(0.5, 2.0, 1), 0.15625);
    EXPECT_DOUBLE_EQ(SMOOTH(0.5, 2.0, 4), 0.103515625);
    EXPECT_DOUBLE_EQ(SMOOT5(0.25), 0.103515625);
    EXPECT_FLOAT_EQ(SMOOT5S(0.5f), 0.5f);
    // Orders outside 1 to 8 give 0.
    EXPECT_EQ(SMOOTH(0.5, 2.0, 9), 0.0);
    EXPECT_EQ(SMOOTH(0.5, 2.0, 0), 0.0);
}

TEST(CableLibrary, DecayFactors) {
    // POWDEC(0.5, 2) = 1 - (1 - 0.5)² = 0.75.
    EXPECT_DOUBLE_EQ(POWDEC(0.5, 2.0), 0.75);
    EXPECT_NEAR(POWDEC(1.0, 1.0), 0.9999998807907104, 1e-16);
    EXPECT_FLOAT_EQ(POWDECS(0.5f, 2.0f), 0.75f);
    // e - 1 in single precision, the divisor the exponential ramp is checked against.
    const double em1 = double(1.7182817f);
    EXPECT_NEAR(EXPDEC(1.0, 0.0, 1.0), 1.0, 1e-7);
    EXPECT_EQ(EXPDEC(0.0, 0.0, 1.0), 0.0);
    EXPECT_NEAR(EXPDEC(0.5, 0.0, 1.0), (std::exp(0.5) - 1.0) / em1, 1e-12);
    EXPECT_NEAR(EXPDCS(0.5f, 0.0f, 1.0f), (std::exp(0.5f) - 1.0f) / 1.7182817f, 1e-6f);
    // Artificial stiffness: astif (cofac + vafac b(it)).
    EXPECT_DOUBLE_EQ(ARTSTF(1.0f, 2.0f, 2.0f, 1, 1, 10, 100.0f), 300.0);
    // With the exponent 2, iteration 4 scales the variable part by 1 / 4² = 1/16; iteration 1
    // keeps it whole, 100 × (1 + 2) = 300.
    EXPECT_DOUBLE_EQ(ARTSTF(1.0f, 2.0f, 2.0f, 1, 4, 10, 100.0f), 100.0 * (1.0 + 2.0 / 16.0));
    EXPECT_DOUBLE_EQ(ARTSTF(1.0f, 2.0f, 2.0f, 2, 3, 10, 100.0f), 100.0 * (1.0 + 2.0 / 8.0));
    EXPECT_DOUBLE_EQ(ARTSTF(1.0f, 2.0f, 30.0f, 1, 1000, 2000, 100.0f), 100.0);
    const double x = 1.0 - double(5.0f / 10.0f);
    // Mode 3 uses the exponential ramp at 1 - it / n = 0.5, times astif 1.
    EXPECT_NEAR(ARTSTF(0.0f, 1.0f, 1.0f, 3, 5, 10, 1.0f), (std::exp(x) - 1.0) / em1, 1e-12);
}

TEST(CableLibrary, DiagonalTermsAndCoordinates) {
    // Column-major band storage: the first column holds the diagonal 1, 2, 3, whose mean is 2.
    double sysmat[6] = {1, 2, 3, 9, 9, 9};  // three equations, band 2
    EXPECT_EQ(DIAMEA(sysmat, 3), 2.0);
    ADDDIA(3, sysmat, 0.5);
    EXPECT_EQ(sysmat[2], 3.5);
    EXPECT_EQ(sysmat[3], 9.0);
    const int idnum[6] = {0, 1, 0, 2, 3, 0};
    const int flag[2] = {0, 1};
    // Only node 2 is flagged; its equations 2 and 3 gain 10, and its suppressed z dof is skipped.
    ARTNOD(2, idnum, flag, 10.0, sysmat);
    EXPECT_EQ(sysmat[0], 1.5);
    EXPECT_EQ(sysmat[1], 12.5);
    EXPECT_EQ(sysmat[2], 13.5);
    const int idofst[6] = {0, 0, 0, 1, 0, 1};
    // Equation 2 comes from a flagged dof and gains 100; equations 1 and 3 gain 1; dof 6 is
    // flagged but has no equation.
    ARTSTA(6, idnum, idofst, 1.0, 100.0, sysmat);
    EXPECT_EQ(sysmat[0], 2.5);
    EXPECT_EQ(sysmat[1], 112.5);
    EXPECT_EQ(sysmat[2], 14.5);
    double coord[6] = {0, 0, 0, 0, 0, 0};
    const double du[3] = {0.1, 0.2, 0.3};
    UPDCRD(6, idnum, coord, du);
    EXPECT_EQ(coord[0], 0.0);
    EXPECT_EQ(coord[1], 0.1);
    EXPECT_EQ(coord[4], 0.3);
    int lm[6];
    const int nodes[2] = {2, 1};
    // Node 2's equations (2, 3, 0) come first, then node 1's (0, 1, 0).
    ELEQNM(idnum, nodes, 2, 3, lm);
    EXPECT_EQ(lm[0], 2);
    EXPECT_EQ(lm[4], 1);
}

TEST(CableLibrary, SpringCurvesInBothPrecisions) {
    const float co[3] = {0, 1, 3}, fo[3] = {0, -10, -14};
    const double cod[3] = {0, 1, 3}, fod[3] = {0, -10, -14};
    for (float x : {-1.0f, 0.5f, 2.0f, 5.0f}) {
        float fs, ss;
        double fd, sd;
        SPRFRS(fo, co, 3, x, fs, ss);
        SPRFRC(fod, cod, 3, x, fd, sd);
        EXPECT_NEAR(fs, fd, 1e-5);
        EXPECT_NEAR(ss, sd, 1e-5);
        // The slope is nonnegative although the force table falls.
        EXPECT_GE(sd, 0.0);
    }
    double f, s;
    const double one[1] = {-200.0}, at[1] = {1.0};
    // One point acts as a linear spring: -200 × (1.5 - 1) = -100, stiffness 200.
    SPRFRC(one, at, 1, 1.5, f, s);
    EXPECT_EQ(f, -100.0);
    EXPECT_EQ(s, 200.0);
}

}  // namespace

}  // namespace cable_library_tests
