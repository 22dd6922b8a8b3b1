// ctest-labels: linedyn_fd_blocks
// Drag linearisation against the C library's erf/erfc and the Gaussian
// expectation of |U + u| in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "linedyn/drag_linearisation.hpp"
#include "support/captured.hpp"

namespace talvex::drag_linearisation_tests {
namespace {

using e2e::captured;

// Standard normal distribution function written through erfc, Phi(x) = erfc(-x / sqrt 2) / 2. It
// is the reference for NORMAL_CDF and feeds the closed-form expectation below.
double phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

TEST(NormalCdf, AgreesWithErfcAndSaturatesAtFive) {
    // Sweeps x from -4.99 to 4.99 in steps of 0.01, where NORMAL_CDF must follow erfc to 2e-8. The
    // exact checks that follow pin the centre and the clamped tails at 5 and -6.
    for (int k = -499; k <= 499; ++k) {
        const double x = k * 0.01;
        EXPECT_NEAR(NORMAL_CDF(x), phi(x), 2e-8) << x;
    }
    EXPECT_EQ(NORMAL_CDF(0.0), 0.5);
    EXPECT_EQ(NORMAL_CDF(5.0), 1.0);
    EXPECT_EQ(NORMAL_CDF(-6.0), 0.0);
}

TEST(KummerSeries, ErfIdentityAndTermLimit) {
    // 1F1(1/2; 3/2; -z) = sqrt(pi) erf(sqrt z) / (2 sqrt z).
    for (double z : {0.01, 0.5, 1.0, 3.0, 7.5, 12.5}) {
        double v = 0.0;
        int status = 0;
        // With at most 500 terms and tolerance 1e-10, every listed z up to 12.5 must converge
        // (status 0) and match the erf identity to 1e-9.
        KUMMER_SERIES(0.5, 1.5, -z, -1, 500, 1e-10, v, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(v, std::sqrt(M_PI) * std::erf(std::sqrt(z)) / (2.0 * std::sqrt(z)), 1e-9) << z;
    }
    double v = 0.0;
    int status = 0;
    // Allowing only three terms at z = 2 hits the term limit: status -1, v keeps the three-term
    // partial sum, and the message goes to the captured unit.
    const std::string out = captured([&](int u) { KUMMER_SERIES(0.5, 1.5, -2.0, u, 3, KUMMER_TOLERANCE, v, status); });
    EXPECT_EQ(status, -1);
    // Partial sum of three terms: 1 - z/3 + z^2/10 - z^3/42 at z = 2.
    EXPECT_NEAR(v, 1.0 - 2.0 / 3.0 + 4.0 / 10.0 - 8.0 / 42.0, 1e-15);
    // The ERR printed as 0.10000E-09 is KUMMER_TOLERANCE.
    EXPECT_EQ(out, "\n\n\n      NUMBER OF TERMS REQUIRED FOR HYPERGEOMETRIC FUNCTION LARGER THAN NMAX =    3FOR ERR =   0.10000E-09\n");
}

TEST(Lincur, GaussianExpectationOfTheRelativeSpeed) {
    // Closed form of E|U + u| for normal u with standard deviation s, or |U| when s is 0. It is
    // scaled by 2 / sqrt(8/pi) = sqrt(pi/2), so U = 0 gives back s (var 4 gives 2).
    auto truth = [](double s, double U) {
        const double e = s > 0 ? s * std::sqrt(2.0 / M_PI) * std::exp(-U * U / (2 * s * s)) + U * (2 * phi(U / s) - 1)
                               : std::abs(U);
        return 2.0 * e / std::sqrt(8.0 / M_PI);
    };
    struct Case {
        int flag;
        double var, U, want;
    } cases[] = {{1, 4.0, 0.0, 2.0}, {1, 4.0, 3.0, 2.0}, {2, 1.0, 1.0, 1.462155}, {2, 1.0, -1.0, 1.462155}, {2, 0.0, 2.0, 2.506628}, {2, 0.0, -2.0, 2.506628}, {2, 4.0, 0.0, 2.0}, {2, 0.25, 0.7, -1.0}, {2, 9.0, -0.4, -1.0}};
    for (const Case& c : cases) {
        double c1 = 0.0, c2 = 0.0;
        // The second coefficient gets half the variance and the opposite current, so each case
        // checks both outputs. Flag 1 ignores U and returns the standard deviations.
        LINCUR(c.flag, c.var, 0.5 * c.var, c.U, -c.U, c1, c2);
        const double want = c.flag == 1 ? std::sqrt(c.var) : truth(std::sqrt(c.var), c.U);
        EXPECT_NEAR(c1, want, 2e-7 * (1 + want)) << c.var << " " << c.U;
        if (c.want > 0) {
            EXPECT_NEAR(c1, c.want, 1e-6);
        }
        const double want2 = c.flag == 1 ? std::sqrt(0.5 * c.var) : truth(std::sqrt(0.5 * c.var), -c.U);
        EXPECT_NEAR(c2, want2, 2e-7 * (1 + want2));
    }
}

TEST(Stadev, PointsAxesCurrentAndNegativeVariances) {
    // Element 1 along x (R = I); element 2 inclined in 3-D.
    const double t[3] = {2.0 / 7, 3.0 / 7, 6.0 / 7};
    const double n2[3] = {-3.0 / std::sqrt(13.0), 2.0 / std::sqrt(13.0), 0.0};
    // t = (2, 3, 6)/7 is a unit vector and n2 is orthogonal to it, so n3 = t x n2 completes
    // element 2's triad.
    const double n3[3] = {t[1] * n2[2] - t[2] * n2[1], t[2] * n2[0] - t[0] * n2[2], t[0] * n2[1] - t[1] * n2[0]};
    std::vector<double> axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int j = 0; j < 3; ++j) axes.insert(axes.end(), {t[j], n2[j], n3[j]});
    // Points: above water; tangential current only; negative variance; inclined element, motion along its axis.
    const std::vector<int> iel = {1, 1, 1, 2};
    const std::vector<double> z = {0.5, -1.0, -1.0, -2.0};
    std::vector<double> ucur = {0.3, 0.2, 0.1, 0.8, 0, 0, 0, 0, 0, 0, 0, 0};
    const double s2 = 2.25;
    std::vector<double> varr = {4, 4, 4, 9, 1, 0.25, 1, -0.5, 4};
    std::vector<double> covru = {1, 1, 1, 0, 0, 0, 0, 0, 0};
    // The fourth point has variances 2.25 t_a t_a and covariances 2.25 t_a t_b, which is motion of
    // variance 2.25 purely along element 2's tangent.
    for (int a = 0; a < 3; ++a) varr.push_back(s2 * t[a] * t[a]);
    covru.insert(covru.end(), {s2 * t[0] * t[1], s2 * t[0] * t[2], s2 * t[1] * t[2]});
    // c and status start at sentinels, so each check proves STADEV wrote them.
    std::vector<double> c(12, -7.0);
    int status = 9;
    const std::string out = captured([&](int u) { STADEV(0, 4, iel, ucur, varr, covru, z, axes, u, c, status); });
    EXPECT_EQ(status, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c[static_cast<std::size_t>(k)], 0.0);
    EXPECT_DOUBLE_EQ(c[3], 3.0);  // flag 1: cx = sqrt(C'xx), the current along is ignored
    EXPECT_DOUBLE_EQ(c[4], 1.0);
    EXPECT_DOUBLE_EQ(c[5], 0.5);
    // Point 3's variance of -0.5 is reset to 0 in varr and gives a zero coefficient. It raises
    // only a warning (IERR 2), and status stays 0.
    EXPECT_EQ(varr[7], 0.0);
    EXPECT_DOUBLE_EQ(c[7], 0.0);
    EXPECT_EQ(out, "\n   *** WARNING FROM ROUTINE - STADEV -      ***\n   *** AT OR NEAR LABEL  100, IERR =    2   ***\n\n");
    // Along the tangent the coefficient is sqrt 2.25 = 1.5; both normal directions see no motion.
    EXPECT_NEAR(c[9], 1.5, 1e-12);
    EXPECT_NEAR(c[10], 0.0, 1e-7);
    EXPECT_NEAR(c[11], 0.0, 1e-7);
}

}  // namespace
}  // namespace talvex::drag_linearisation_tests
