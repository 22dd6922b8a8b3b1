// ctest-labels: lf_eqvlin
// Gauss-Hermite rules against the published tables, the equivalent
// linearisation of the LF forces with analytic force models, and the
// transient kinematics against closed-form inverses, elementary rotations,
// finite differences and the semi-implicit Euler sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "lf_fixture.hpp"
#include "motions/lf_linearisation.hpp"
#include "motions/motion_services.hpp"
#include "motions/transient_kinematics.hpp"
#include "numerics/kinematics.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "support/captured.hpp"
#include "utility/math_constants.hpp"

namespace lf_eqvlin_tests {

namespace {

using namespace talvex;

// ---- Gauss-Hermite ------------------------------------------------------------

// Published n-point rules for exp(-x^2) (handbook of mathematical functions,
// table 25.10): non-negative abscissae and their weights.
struct Published {
    // Both vectors hold only the non-negative half of a rule, so an n-point rule keeps (n+1)/2
    // entries, and for odd n the first abscissa is the middle point 0.0.
    std::vector<double> x, w;
};
// Indexed by the point count n, so entries 0 and 1 stay empty and only 2 to 10 are read.
const Published kPublished[11] = {
    {},
    {},
    {{0.7071067812}, {0.8862269255}},
    {{0.0, 1.2247448714}, {1.1816359006, 0.2954089752}},
    {{0.5246476233, 1.6506801239}, {0.8049140900, 0.0813128354}},
    {{0.0, 0.9585724646, 2.0201828705}, {0.9453087205, 0.3936193232, 0.0199532421}},
    {{0.4360774119, 1.3358490740, 2.3506049737}, {0.7246295952, 0.1570673203, 0.0045300099}},
    {{0.0, 0.8162878829, 1.6735516288, 2.6519613568}, {0.8102646176, 0.4256072526, 0.0545155828, 0.0009717812}},
    {{0.3811869902, 1.1571937124, 1.9816567567, 2.9306374203}, {0.6611470126, 0.2078023258, 0.0170779830, 0.0001996041}},
    {{0.0, 0.7235510188, 1.4685532892, 2.2665805845, 3.1909932018},
     {0.7202352156, 0.4326515590, 0.0884745274, 0.0049436243, 0.0000396070}},
    {{0.3429013272, 1.0366108298, 1.7566836493, 2.5327316742, 3.4361591188},
     {0.6108626337, 0.2401386111, 0.0338743945, 0.0013436457, 0.0000076404}},
};

// status starts at 99, which is neither the 0 nor the -1 the tests expect, so a check passes only
// if GAUSHERM writes the status.
struct Rule {
    HydroArray<float> p, w;
    int status = 99;
    std::string out;
};
// Runs GAUSHERM with d dimensions and n points per dimension, keeping in out the text written to
// the unit that e2e::captured hands to the lambda.
Rule gaussherm(int d, int n) {
    Rule r;
    r.out = e2e::captured([&](int unit) { GAUSHERM(d, n, r.p, r.w, unit, r.status); });
    return r;
}

TEST(GaussHermite, OneDimensionalRulesMatchThePublishedTables) {
    for (int n = 2; n <= 10; ++n) {
        const Rule r = gaussherm(1, n);
        ASSERT_EQ(r.status, 0) << n;
        ASSERT_EQ(r.w.size(), static_cast<std::size_t>(n));
        const Published& t = kPublished[n];
        double sum = 0, m2 = 0, m4 = 0;
        for (int j = 1; j <= n; ++j) {
            // Rising points: the upper half (with the middle point) from the
            // table, the lower half its mirror.
            const int j0 = j - 1;
            // Maps point j of the rising rule to table row ks. For n=3: j=1 gives ks=1 and
            // -1.2247, j=2 gives ks=0 and 0.0, j=3 gives ks=1 and +1.2247. For n=4: j=1..4 give
            // ks=1,0,0,1 with signs -,-,+,+.
            const bool upper = j0 >= n / 2;
            const std::size_t ks = static_cast<std::size_t>(upper ? j0 - n / 2 : (n - 1 - j0) - n / 2);
            const double sign = upper ? 1.0 : -1.0;
            // GAUSHERM's points and weights are for the standard normal density: dividing a point
            // by sqrt 2 gives the exp(-x^2) abscissa, and multiplying a weight by sqrt(pi) gives
            // the tabulated weight. For n=2, 0.7071 times 1.4142 is 1.0, and 0.5 times 1.7725 is
            // 0.8862.
            const double x = r.p(1, j) / 1.4142135;
            EXPECT_NEAR(x, sign * t.x[ks], 1e-5) << n << " " << j;
            EXPECT_NEAR(r.w(j) * 1.7724539, t.w[ks], 1e-6) << n << " " << j;
            const double p = r.p(1, j);
            sum += r.w(j);
            m2 += r.w(j) * p * p;
            m4 += r.w(j) * p * p * p * p;
        }
        // Moments of the standard normal: the weights sum to 1 and the second moment is 1. An
        // n-point rule is exact only up to degree 2n-1, so the fourth moment is 3 only from n=3.
        // The 2-point rule (points +-1, weight 0.5) gives 0.5+0.5 = 1.
        EXPECT_NEAR(sum, 1.0, 2e-6) << n;
        EXPECT_NEAR(m2, 1.0, 3e-5) << n;
        EXPECT_NEAR(m4, n >= 3 ? 3.0 : 1.0, 3e-4) << n;
    }
    const Rule two = gaussherm(1, 2);
    EXPECT_NEAR(two.p(1, 1), -0.99999f, 1e-5f);
    EXPECT_NEAR(two.p(1, 2), 0.99999f, 1e-5f);
    EXPECT_FLOAT_EQ(two.w(1), 0.5f);
    EXPECT_FLOAT_EQ(two.w(2), 0.5f);
}

TEST(GaussHermite, TwoDimensionalGridOrder) {
    // In the product grid the first dimension runs fastest: k=1..3 vary p(1,k) with p(2,k) fixed,
    // and each weight is the product of the two 1-D weights.
    const Rule r = gaussherm(2, 3);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.w.size(), 9u);
    // The 3-point normal-density points are +-sqrt 2 times 1.22474, about +-1.732, and 0.
    const float p[3] = {-1.4142135f * 1.22474f, 0.0f, 1.4142135f * 1.22474f};
    const double v[3] = {0.295409 / std::sqrt(PI_D), 1.181636 / std::sqrt(PI_D), 0.295409 / std::sqrt(PI_D)};
    double sum = 0;
    for (int k = 1; k <= 9; ++k) {
        const int j1 = (k - 1) % 3, j2 = (k - 1) / 3;
        EXPECT_FLOAT_EQ(r.p(1, k), p[j1]) << k;
        EXPECT_FLOAT_EQ(r.p(2, k), p[j2]) << k;
        EXPECT_NEAR(r.w(k), v[j1] * v[j2], 1e-6) << k;
        sum += r.w(k);
    }
    // k=5 is the centre of the 3x3 grid, where both indices are 1: (1.181636/1.772454)^2 =
    // 0.6667^2, about 0.4444.
    EXPECT_NEAR(r.w(5), std::pow(1.181636 / std::sqrt(PI_D), 2), 1e-6);
    EXPECT_NEAR(sum, 1.0, 2e-6);
}

TEST(GaussHermite, ErrorsLeaveTheOutputsAlone) {
    struct Case {
        int d, n;
        std::vector<std::string> lines;
    };
    // n=1 and n=11 fall outside 2-10. d=0 is refused as a dimension count. The pairs (7, 10) and
    // (1000, 2) are refused because the total number of points grows too large.
    const Case cases[] = {
        {3, 1, {"Gauss-Hermite integration requested with  1 points.", " Must be in range 2 - 10"}},
        {3, 11, {"Gauss-Hermite integration requested with 11 points.", " Must be in range 2 - 10"}},
        {0, 1, {"Gauss-Hermite integration requested with  1 points."}},
        {0, 3, {"Number of dimensions must be positive"}},
        {7, 10, {"Too many Gauss-Hermite points requested"}},
        {1000, 2, {"Too many Gauss-Hermite points requested"}},
    };
    for (const Case& c : cases) {
        Rule r;
        // The outputs are filled with 42 and 43 first, so the checks below can show that a refused
        // call leaves both their size and contents as they were.
        r.p.allocate({1, 1});
        r.p(1, 1) = 42.0f;
        r.w.allocate({1});
        r.w(1) = 43.0f;
        r.out = e2e::captured([&](int unit) { GAUSHERM(c.d, c.n, r.p, r.w, unit, r.status); });
        EXPECT_EQ(r.status, -1) << c.d << " " << c.n;
        EXPECT_NE(r.out.find("GAUSHERM"), std::string::npos);
        for (const auto& l : c.lines) EXPECT_NE(r.out.find(l), std::string::npos) << l << "\n"
                                                                                  << r.out;
        EXPECT_EQ(r.p.size(), 1u);
        EXPECT_EQ(r.p(1, 1), 42.0f);
        EXPECT_EQ(r.w(1), 43.0f);
    }
}

// ---- EQVLIN ---------------------------------------------------------------------

using lftest::diagonal;
using lftest::install_linear;
using lftest::Mat;
using lftest::mat;

// A full symmetric positive definite matrix: G G^T + diag(0.1), G fixed.
Mat spd(int n, double scale) {
    Mat a;
    a.allocate({n, n});
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double s = i == j ? 0.1 : 0.0;
            // The sum is row i of G dotted with row j, with G(i,k) = sin(1+ik). The scale
            // multiplies the 0.1 diagonal as well, so the result is positive definite for any
            // positive scale.
            for (int k = 1; k <= n; ++k) s += std::sin(1.0 + i * k) * std::sin(1.0 + j * k);
            a(i, j) = static_cast<float>(scale * s);
        }
    return a;
}
// A non-symmetric matrix with a dominant diagonal.
Mat nonsymmetric(int n, double scale) {
    Mat a;
    a.allocate({n, n});
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = static_cast<float>(scale * (i == j ? 3.0 + i : 0.3 * (i - 2 * j) / n));
    return a;
}

// SetUp and TearDown both reset the motion services, the I/O units and the error flag, so an FMTOT
// set by one test does not carry into the next.
class Eqvlin : public ::testing::Test {
protected:
    std::string errors;
    void SetUp() override {
        reset_motions_services();
        reset_io_units();
        ERRFLAG_CLEAR();
    }
    void TearDown() override {
        reset_motions_services();
        reset_io_units();
        ERRFLAG_CLEAR();
    }
    // B and K receive EQVLIN's linearised matrices. mean is zero-initialised. status starts at 99
    // so that a call which never writes it is caught.
    struct Out {
        Mat B, K;
        std::array<float, 6> mean{};
        int status = 99;
    };
    // Builds a rule with one dimension per position component and `points` per dimension, which is
    // points^n samples: 27 for 3 DOF or 729 for 6 DOF with the default 3.
    Out run(const std::vector<float>& pos, const Mat& Cxx, const Mat& Cvv, int points = 3) {
        Rule r = gaussherm(static_cast<int>(pos.size()), points);
        return run_with(pos, Cxx, Cvv, r.p, r.w);
    }
    Out run_with(const std::vector<float>& pos, const Mat& Cxx, const Mat& Cvv, const Mat& p, const Mat& w) {
        Out o;
        // EQVLIN's error unit is pointed at the capture unit, so its messages end up in `errors`
        // for the checks.
        errors = e2e::captured([&](int unit) {
            io_units().error_unit() = unit;
            EQVLIN(pos, Cxx, Cvv, p, w, o.B, o.K, o.mean, 6, o.status);
        });
        return o;
    }
};

// With the linear forces from install_linear, EQVLIN must return K0 and B0. The tolerance is 1e-4
// of the largest entry of each matrix, because the entries span orders of magnitude.
TEST_F(Eqvlin, LinearForcesAreRecoveredExactly) {
    struct Case {
        const char* what;
        int n;
        float heading;
    };
    for (const Case c : {Case{"3 DOF", 3, 0.0f}, Case{"6 DOF", 6, 0.0f}, Case{"3 DOF turned", 3, 0.7f},
                         Case{"6 DOF turned", 6, -1.1f}}) {
        std::vector<float> X(static_cast<std::size_t>(c.n), 0.0f);
        X[0] = 3.0f;
        X[1] = -2.0f;
        // The last position component carries the heading, which is nonzero in the turned cases.
        X[static_cast<std::size_t>(c.n - 1)] = c.heading;
        const Mat K0 = nonsymmetric(c.n, 1e5), B0 = nonsymmetric(c.n, 2e3);
        install_linear(X, K0, B0);
        const Out o = run(X, spd(c.n, 0.5), spd(c.n, 0.01));
        ASSERT_EQ(o.status, 0) << c.what << errors;
        double kmax = 0, bmax = 0;
        for (std::size_t i = 0; i < K0.size(); ++i) {
            kmax = std::max(kmax, double(std::fabs(K0.data()[i])));
            bmax = std::max(bmax, double(std::fabs(B0.data()[i])));
        }
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) {
                EXPECT_NEAR(o.K(i, j), K0(i, j), 1e-4 * kmax) << c.what << " K " << i << j;
                EXPECT_NEAR(o.B(i, j), B0(i, j), 1e-4 * bmax) << c.what << " B " << i << j;
            }
    }
}

TEST_F(Eqvlin, NonlinearForcesOfTheTextbook) {
    const std::vector<float> X{0.0f, 0.0f, 0.0f};
    // Duffing surge spring: k + 3 k3 sigma^2, exact for the 3-point rule.
    const float k = 2e5f, k3 = 5e3f, sx = 4.0f;
    // The force sees only the position sample. It writes three components and reports success
    // through st.
    motions_services().FMTOT = [&](std::span<float> F, std::span<const float> x, std::span<const float>, int,
                                   int& st, std::span<float>) {
        F[0] = -k * x[0] - k3 * x[0] * x[0] * x[0];
        F[1] = F[2] = 0.0f;
        st = 0;
    };
    // The yaw samples are kept tiny: the surge force is in the axes of the
    // displaced vessel, which the linearisation turns back by the yaw.
    Out o = run(X, diagonal({sx * sx, 9.0, 1e-12}), diagonal({1.0, 1.0, 1e-4}));
    ASSERT_EQ(o.status, 0) << errors;
    // With these values, the expected stiffness is 2e5 + 3*5e3*16 = 4.4e5.
    EXPECT_NEAR(o.K(1, 1) / (k + 3 * k3 * sx * sx), 1.0, 2e-4);
    EXPECT_NEAR(o.K(1, 2), 0.0f, 1e-3f);
    EXPECT_NEAR(o.K(1, 3), 0.0f, 1e-3f);
    // The force does not depend on the velocity.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(o.B(i, j), 0.0f, 1e-3f) << i << j;

    // Quadratic drag: the 3-point rule gives sqrt(3) c sigma by design,
    // 8.5 % above the Gaussian-exact sqrt(8/pi) c sigma.
    const float c = 1e4f, sv = 0.6f;
    // The force now depends only on the surge velocity, with a sign that opposes it.
    motions_services().FMTOT = [&](std::span<float> F, std::span<const float>, std::span<const float> v, int,
                                   int& st, std::span<float>) {
        F[0] = -c * v[0] * std::fabs(v[0]);
        F[1] = F[2] = 0.0f;
        st = 0;
    };
    o = run(X, diagonal({1.0, 1.0, 1.0}), diagonal({sv * sv, 0.04, 1e-4}));
    ASSERT_EQ(o.status, 0) << errors;
    // The 3-point nodes +-sqrt(3) sigma, each weighted 1/6, give E|v|^3 = 2/6*(sqrt(3) sigma)^3 =
    // sqrt(3) sigma^3. Divided by the variance sigma^2, this is the sqrt(3) c sigma checked here,
    // about 10392 with these values.
    EXPECT_NEAR(o.B(1, 1) / (1.7320508 * c * sv), 1.0, 1e-4);
}

TEST_F(Eqvlin, VelocitySamplesReachTheForceInGlobalAxes) {
    std::set<long> along_x2, along_x1;
    motions_services().FMTOT = [&](std::span<float> F, std::span<const float>, std::span<const float> v, int,
                                   int& st, std::span<float>) {
        // Every sample with a nonzero velocity in either global axis is recorded. Rounding to 1e-4
        // m/s merges values that the rotation leaves near, but not at, a round number: 0.99999
        // becomes key 10000.
        if (v[0] != 0.0f || v[1] != 0.0f) {
            along_x2.insert(std::lround(v[1] * 1e4));
            along_x1.insert(std::lround(v[0] * 1e4));
        }
        std::fill(F.begin(), F.end(), 0.0f);
        st = 0;
    };
    // sigma_surge = 1/sqrt 3: samples 0 and +-1 m/s; sway 0.5/sqrt 3.
    const Out o = run({0.0f, 0.0f, HALF_PI_F}, diagonal({1, 1, 1}), diagonal({1.0 / 3.0, 0.25 / 3.0, 1e-4}));
    ASSERT_EQ(o.status, 0) << errors;
    EXPECT_EQ(along_x2, (std::set<long>{-10000, 0, 10000}));
    EXPECT_EQ(along_x1, (std::set<long>{-5000, 0, 5000}));
}

TEST_F(Eqvlin, ChecksOfTheArguments) {
    install_linear({0, 0, 0}, nonsymmetric(3, 1), nonsymmetric(3, 1));
    const Mat C3 = diagonal({1, 1, 1});
    struct Case {
        const char* what;
        std::vector<float> pos;
        int rows, np;
        const char* message;
    };
    // Only 3 or 6 components are accepted. The point rows must match the component count, and the
    // point count must be a cube of at least 2 per dimension: 8 = 2^3 and 27 = 3^3 pass, while 4
    // and 28 are refused.
    const Case cases[] = {
        {"four components", {0, 0, 0, 0}, 4, 81, "Number of degrees of freedom must be 3 or 6"},
        {"rows of the points", {0, 0, 0, 0, 0, 0}, 3, 729, "Dimension of Gauss-Hermite points ("},
        {"not a cube", {0, 0, 0}, 3, 28, "Illegal number of Gauss-Hermite points ("},
        {"too few", {0, 0, 0}, 3, 4, "Illegal number of Gauss-Hermite points ("},
        {"two per dimension", {0, 0, 0}, 3, 8, ""},
        {"three per dimension", {0, 0, 0}, 3, 27, ""},
    };
    for (const Case& c : cases) {
        Mat p, w;
        p.allocate({c.rows, c.np});
        w.allocate({c.np});
        // Only the accepted counts get a real rule. The others keep freshly allocated arrays,
        // since they must be refused before those arrays matter.
        if (c.np == 8 || c.np == 27) {
            Rule r = gaussherm(3, c.np == 8 ? 2 : 3);
            p = r.p;
            w = r.w;
        }
        const Mat C = c.pos.size() == 6 ? diagonal({1, 1, 1, 1, 1, 1}) : C3;
        Out o;
        // B is filled with 7s so a refused call can be seen to leave it unchanged.
        o.B = diagonal({7, 7, 7});
        errors = e2e::captured([&](int unit) {
            io_units().error_unit() = unit;
            EQVLIN(c.pos, C, C, p, w, o.B, o.K, o.mean, 6, o.status);
        });
        if (*c.message == '\0') {
            EXPECT_EQ(o.status, 0) << c.what << errors;
            // install_linear was given nonsymmetric(3, 1), whose entry (2,2) is 3+2 = 5, and a
            // rule with 2 points per dimension must recover it too.
            EXPECT_NEAR(o.K(2, 2), 1.0f * (3 + 2) + 0.0f, 1e-4f) << c.what;
        } else {
            EXPECT_EQ(o.status, -1) << c.what;
            EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << "\n"
                                                                 << errors;
            EXPECT_EQ(o.B(1, 1), 7.0f) << c.what;
            // Besides the status, a refused call leaves the global error flag at -1.
            EXPECT_EQ(ERRFLAG_TEST(), -1) << c.what;
        }
    }
    // The numbers in the list-directed lines.
    Mat p, w;
    p.allocate({3, 729});
    w.allocate({729});
    Out o;
    errors = e2e::captured([&](int unit) {
        io_units().error_unit() = unit;
        EQVLIN(std::vector<float>(6, 0.0f), diagonal({1, 1, 1, 1, 1, 1}), diagonal({1, 1, 1, 1, 1, 1}), p, w, o.B,
               o.K, o.mean, 6, o.status);
    });
    // The list-directed write pads the integer 3 to a fixed field, so the message is matched with
    // its spaces.
    EXPECT_NE(errors.find("Dimension of Gauss-Hermite points (           3 ) is wrong"), std::string::npos)
        << errors;
}

TEST_F(Eqvlin, IndefiniteCovarianceAndFailingForceEndTheCall) {
    install_linear({0, 0, 0}, nonsymmetric(3, 1), nonsymmetric(3, 1));
    // The matrix [[1,2,0],[2,1,0],[0,0,1]] has eigenvalues 3, -1 and 1, so it is not positive
    // definite.
    const Out o = run({0, 0, 0}, mat(3, {1, 2, 0, 2, 1, 0, 0, 0, 1}), diagonal({1, 1, 1}));
    EXPECT_EQ(o.status, -1);
    EXPECT_NE(errors.find("Covariance matrix is not positive definite"), std::string::npos) << errors;

    int calls = 0;
    motions_services().FMTOT = [&](std::span<float> F, std::span<const float>, std::span<const float>, int,
                                   int& st, std::span<float>) {
        ++calls;
        std::fill(F.begin(), F.end(), 1.0f);
        // The fifth force evaluation fails with -3. EQVLIN must pass that status back and call the
        // force no more times, out of the 27 samples.
        st = calls == 5 ? -3 : 0;
    };
    const Out f = run({0, 0, 0}, diagonal({1, 1, 1}), diagonal({1, 1, 1}));
    EXPECT_EQ(f.status, -3);
    EXPECT_EQ(calls, 5);
}

// ---- MINPD ------------------------------------------------------------------------

TEST(Minpd, InversesOfKnownMatrices) {
    std::vector<float> h(9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) h[static_cast<std::size_t>(i + 3 * j)] = 1.0f / static_cast<float>(i + j + 1);
    int ierr = 99;
    MINPD(h.data(), 3, 3, ierr);
    EXPECT_EQ(ierr, 0);
    const double hinv[3][3] = {{9, -36, 30}, {-36, 192, -180}, {30, -180, 180}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(h[static_cast<std::size_t>(i + 3 * j)], hinv[i][j], 1e-3 * std::fabs(hinv[i][j]));

    // Tridiagonal (2, -1) of order 6 in a leading dimension of 8:
    // inverse min(i, j)(7 - max(i, j))/7.
    std::vector<float> t(8 * 6, -99.0f);
    // The third argument is the leading dimension, 8, so rows 7 and 8 of each column are padding
    // filled with -99. For example, entry (1,1) of the inverse is 1*6/7.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) t[static_cast<std::size_t>(i + 8 * j)] = i == j ? 2.0f : (std::abs(i - j) == 1 ? -1.0f : 0.0f);
    MINPD(t.data(), 6, 8, ierr);
    EXPECT_EQ(ierr, 0);
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(t[static_cast<std::size_t>(i - 1 + 8 * (j - 1))], std::min(i, j) * (7.0 - std::max(i, j)) / 7.0,
                        1e-5)
                << i << j;
    // t[6] is row 7 of column 1, in the padding.
    EXPECT_EQ(t[6], -99.0f);  // rows beyond N untouched

    // The matrix [[1,2],[2,1]] is indefinite, and a 1x1 zero is singular: both give -1. A 1x1
    // value of 4 inverts to 0.25.
    std::vector<float> bad{1, 2, 2, 1};
    MINPD(bad.data(), 2, 2, ierr);
    EXPECT_EQ(ierr, -1);
    float one = 4.0f;
    MINPD(&one, 1, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(one, 0.25f);
    float zero = 0.0f;
    MINPD(&zero, 1, 1, ierr);
    EXPECT_EQ(ierr, -1);
}

// ---- ACCAL ------------------------------------------------------------------------

TEST(Accal, RotationAndEulerAngleKinematics) {
    float R[9];
    EULER_ROTATION_MATRIX(0, 0, 0, R);
    // The identity in a 3x3 array has its ones at indices 0, 4 and 8, which is i%4 == 0.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(R[i], (i % 4 == 0) ? 1.0f : 0.0f);

    // Rz(psi) Ry(theta) Rx(phi) from elementary rotations.
    const double phi = 0.1, th = -0.2, psi = 1.0;
    const double Rx[3][3] = {{1, 0, 0}, {0, std::cos(phi), -std::sin(phi)}, {0, std::sin(phi), std::cos(phi)}};
    const double Ry[3][3] = {{std::cos(th), 0, std::sin(th)}, {0, 1, 0}, {-std::sin(th), 0, std::cos(th)}};
    const double Rz[3][3] = {{std::cos(psi), -std::sin(psi), 0}, {std::sin(psi), std::cos(psi), 0}, {0, 0, 1}};
    double Ryx[3][3] = {}, T[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) Ryx[i][j] += Ry[i][k] * Rx[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) T[i][j] += Rz[i][k] * Ryx[k][j];
    EULER_ROTATION_MATRIX(0.1f, -0.2f, 1.0f, R);
    // R is column-major, so R[i+3j] is row i, column j of the product Rz Ry Rx built above.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(R[i + 3 * j], T[i][j], 1e-6) << i << j;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            // The columns of R must be orthonormal (R^T R = I), and the determinant below must be
            // +1, which makes R a proper rotation.
            for (int k = 0; k < 3; ++k) s += double(R[k + 3 * i]) * R[k + 3 * j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-6);
        }
    const double det = R[0] * (R[4] * R[8] - R[7] * R[5]) - R[3] * (R[1] * R[8] - R[7] * R[2]) +
                       R[6] * (R[1] * R[5] - R[4] * R[2]);
    EXPECT_NEAR(det, 1.0, 1e-6);

    // Euler-angle accelerations = d/dt [E(Theta) omega] by central
    // differences in double, E the rate transformation of ZYX angles.
    const double ang[3] = {0.1, -0.2, 1.0};
    const double rates[3] = {0.01, 0.02, -0.03}, alpha[3] = {1e-3, -2e-3, 5e-4};
    // E maps body rates to Euler-angle rates for ZYX angles. It divides by cos(theta) and uses
    // tan(theta), so it is singular at a pitch of +-pi/2.
    auto E = [](const double* a, const double* w, double* out) {
        const double sf = std::sin(a[0]), cf = std::cos(a[0]), t = std::tan(a[1]), c = std::cos(a[1]);
        out[0] = w[0] + (w[1] * sf + w[2] * cf) * t;
        out[1] = w[1] * cf - w[2] * sf;
        out[2] = (w[1] * sf + w[2] * cf) / c;
    };
    // omega from the rates: the inverse transformation.
    const double sf = std::sin(ang[0]), cf = std::cos(ang[0]), st = std::sin(ang[1]), ct = std::cos(ang[1]);
    const double w0[3] = {rates[0] - st * rates[2], cf * rates[1] + sf * ct * rates[2],
                          cf * ct * rates[2] - sf * rates[1]};
    const double h = 1e-4;
    double fp[3], fm[3];
    // Angles and body rates are stepped forward and back by h, using the Euler rates and the body
    // accelerations. The central difference of E then gives the time derivative of the Euler
    // rates, with an error of order h^2.
    for (int sgn : {1, -1}) {
        double a[3], w[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = ang[i] + sgn * h * rates[i];
            w[i] = w0[i] + sgn * h * alpha[i];
        }
        E(a, w, sgn > 0 ? fp : fm);
    }
    const float af[3] = {0.1f, -0.2f, 1.0f}, rf[3] = {0.01f, 0.02f, -0.03f}, al[3] = {1e-3f, -2e-3f, 5e-4f};
    float pqr[3], out[3];
    // BODY_ANGULAR_VELOCITY must agree with the inverse transformation w0.
    // EULER_ANGLE_ACCELERATION then takes the angles, those body rates, the body accelerations and
    // the Euler rates.
    BODY_ANGULAR_VELOCITY(af[0], af[1], af[2], rf, pqr);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pqr[i], w0[i], 1e-8);
    EULER_ANGLE_ACCELERATION(af[0], af[1], af[2], pqr, al, rf, out);
    for (int i = 0; i < 3; ++i) {
        const double fd = (fp[i] - fm[i]) / (2 * h);
        EXPECT_NEAR(out[i], fd, 1e-4 * std::fabs(fd)) << i;
    }
    // Zero angles: the Euler-angle accelerations are the body ones.
    const float z[3] = {0, 0, 0};
    BODY_ANGULAR_VELOCITY(0, 0, 0, z, pqr);
    EULER_ANGLE_ACCELERATION(0, 0, 0, pqr, al, z, out);
    // At zero angles the comparison is exact equality, not a tolerance.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], al[i]);
    // A pitch of 90 degrees stays finite.
    BODY_ANGULAR_VELOCITY(0.1f, HALF_PI_F, 0, rf, pqr);
    EULER_ANGLE_ACCELERATION(0.1f, HALF_PI_F, 0, pqr, al, rf, out);
    // Only finiteness is asked for here, not any particular values.
    for (float v : out) EXPECT_TRUE(std::isfinite(v));
}

std::array<float, 36> diag6(float d) {
    std::array<float, 36> a{};
    // Step 7 lands on the diagonal at indices 0, 7, ..., 35, which is the same in either storage
    // order.
    for (int i = 0; i < 6; ++i) a[static_cast<std::size_t>(i * 7)] = d;
    return a;
}

TEST(Accal, SemiImplicitEulerFromRest) {
    const float m = 2e6f;
    const auto aminv = diag6(1.0f / m);
    // The force gives an acceleration of 0.5 m/s^2 in component 1 only, because of the inverse
    // mass of 1/m.
    const std::array<float, 6> F{0.5f * m, 0, 0, 0, 0, 0};
    std::array<float, 6> X{}, V{};
    int ierr = 99;
    for (int step = 1; step <= 10; ++step) {
        // The velocity is updated before the position. Step 1 gives V = 0.05 and X = 0.005, step 2
        // gives V = 0.1 and X = 0.015, so after 10 steps V = 0.5 and X = 0.275.
        ACCAL(step, 0.1f, aminv.data(), F.data(), X.data(), V.data(), 6, ierr);
        ASSERT_EQ(ierr, 0);
    }
    EXPECT_NEAR(V[0], 0.5f, 1e-6f);
    EXPECT_NEAR(X[0], 0.5 * 0.01 * 55, 1e-6);  // a dt^2 n(n+1)/2
    for (int k = 1; k < 6; ++k) EXPECT_EQ(X[static_cast<std::size_t>(k)], 0.0f);
}

TEST(Accal, PlausibilityLimits) {
    const auto I = diag6(1.0f);
    struct Case {
        const char* what;
        std::array<float, 6> F;
        float dt;
        int ierr;
        int idof;  // reported component
    };
    // With a unit inverse mass, the force is the acceleration. Translational components fail just
    // beyond +-100 m/s^2. The angular limit depends on dt: it lies between 99.999 and 100.01 at dt
    // 0.1, and between 1 and 1.01 at dt 1. IDOF is 1-based and names the first component over its
    // limit, so 2 is reported ahead of 5.
    const Case cases[] = {
        {"100 m/s2 passes", {100.0f, 0, 0, 0, 0, 0}, 0.1f, 0, 0},
        {"above 100 fails", {100.0001f, 0, 0, 0, 0, 0}, 0.1f, -1, 1},
        {"below -100 fails", {0, 0, -100.0001f, 0, 0, 0}, 0.1f, -1, 3},
        {"angular just below 100 at dt 0.1", {0, 0, 0, 99.999f, 0, 0}, 0.1f, 0, 0},
        {"angular above 100 at dt 0.1", {0, 0, 0, 0, 100.01f, 0}, 0.1f, -1, 5},
        {"angular 1 at dt 1", {0, 0, 0, 0, 0, 1.0f}, 1.0f, 0, 0},
        {"angular above 1 at dt 1", {0, 0, 0, 0, 0, -1.01f}, 1.0f, -1, 6},
        {"the first of two", {0, 200.0f, 0, 0, 1e6f, 0}, 0.1f, -1, 2},
    };
    for (const Case& c : cases) {
        std::array<float, 6> X{1, 2, 3, 0, 0, 0}, V{0.1f, 0.2f, 0.3f, 0, 0, 0};
        const auto X0 = X, V0 = V;
        int ierr = 99;
        const std::string out =
            e2e::captured([&](int unit) { ACCAL(3, c.dt, I.data(), c.F.data(), X.data(), V.data(), unit, ierr); });
        EXPECT_EQ(ierr, c.ierr) << c.what;
        if (c.ierr == 0) {
            // A step that passes writes nothing to the unit.
            EXPECT_EQ(out, "") << c.what;
            continue;
        }
        EXPECT_EQ(std::memcmp(X.data(), X0.data(), sizeof X), 0) << c.what;
        EXPECT_EQ(std::memcmp(V.data(), V0.data(), sizeof V), 0) << c.what;
        EXPECT_NE(out.find("Too large acceleration"), std::string::npos) << c.what;
        EXPECT_NE(out.find(" in IDOF " + std::to_string(c.idof) + " Time ="), std::string::npos) << c.what << out;
    }
    // The warning lines.
    std::array<float, 6> X{}, V{};
    const std::array<float, 6> F{150.0f, 0, 0, 0, 0, 0};
    int ierr = 0;
    const std::string out =
        e2e::captured([&](int unit) { ACCAL(1, 0.1f, I.data(), F.data(), X.data(), V.data(), unit, ierr); });
    // At step 1 with dt 0.1 the reported time is 0.00, and the acceleration of 150 appears in E
    // format.
    EXPECT_NE(out.find("Acceleration  0.15000E+03 in IDOF 1 Time =    0.00"), std::string::npos) << out;
    EXPECT_NE(out.find("ACCAL"), std::string::npos);
}

}  // namespace

}  // namespace lf_eqvlin_tests
