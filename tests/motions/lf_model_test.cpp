// ctest-labels: lf_model
// The linear LF model: modal representation against closed-form
// eigenvalues, response covariances against exact band integrals of
// Re(H S H^H) (computed offline in double precision) and closed-form
// single-degree-of-freedom random vibration, and the transformation of the
// model and its force spectra to a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "motions/lf_modal.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "support/captured.hpp"
#include "utility/math_constants.hpp"

namespace lf_model_tests {

namespace {

using namespace talvex;
using cf = std::complex<float>;

// Builds an n-by-n LfMatrix with 1-based indices from values given row by row, narrowing each
// double to float. The list must hold at least n*n values because the iterator is not
// bounds-checked. For example, matrix(2, {1, 2, 3, 4}) gives a(1,2) = 2 and a(2,1) = 3.
LfMatrix matrix(int n, std::initializer_list<double> rows) {
    LfMatrix a;
    a.allocate({n, n});
    auto it = rows.begin();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = static_cast<float>(*it++);
    return a;
}
// The size comes from the list length, and only the diagonal entries are written, so diag({m})
// gives the 1-by-1 matrices used for single-degree-of-freedom cases.
LfMatrix diag(std::initializer_list<double> d) {
    const int n = static_cast<int>(d.size());
    LfMatrix a;
    a.allocate({n, n});
    int i = 1;
    for (double v : d) {
        a(i, i) = static_cast<float>(v);
        ++i;
    }
    return a;
}
// Force spectra S(f, n, n) = S0 at every frequency times factor[f].
HydroArray<float> spectra(const LfMatrix& S0, const std::vector<float>& factor) {
    // Takes n from extent 1 of S0 and one frequency per factor. The factor index is shifted by one
    // because f runs from 1.
    const int n = S0.extent(1), nf = static_cast<int>(factor.size());
    HydroArray<float> s;
    s.allocate({nf, n, n});
    for (int f = 1; f <= nf; ++f)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) s(f, i, j) = factor[static_cast<std::size_t>(f - 1)] * S0(i, j);
    return s;
}

// Holds mass, damping and stiffness in the order that MODALREP and COVCAL take them.
struct Model {
    LfMatrix M, B, K;
};
// The 3-degree-of-freedom coupled fixture (surge, sway, yaw).
Model coupled() {
    // All three matrices are symmetric. Sway and yaw couple through 2e9 in mass and 1e6 in damping
    // and stiffness. Surge couples to yaw only through the stiffness term 2e6.
    return {matrix(3, {1e8, 0, 0, 0, 1.2e8, 2e9, 0, 2e9, 1.5e11}),
            matrix(3, {5e5, 0, 0, 0, 6e5, 1e6, 0, 1e6, 4e8}),
            matrix(3, {5e5, 0, 2e6, 0, 6e5, 1e6, 2e6, 1e6, 3e8})};
}
// A symmetric force spectrum level that spectra() scales per frequency.
LfMatrix coupled_spectrum() { return matrix(3, {1e10, 2e9, 5e10, 2e9, 4e9, 1e10, 5e10, 1e10, 1e13}); }

struct Result {
    LfMatrix Cxx, Cvv;
    LfComplex lam, psi, gam;
    // Starts at 99 so that a status COVCAL never wrote differs from both 0 and -1.
    int status = 99;
    std::string errors;
};

// Runs COVCAL with the error unit pointed at the capture unit, so any error text comes back in
// r.errors rather than being lost.
Result covcal(const Model& m, const std::vector<float>& freq, const HydroArray<float>& S) {
    Result r;
    r.errors = e2e::captured([&](int unit) {
        io_units().error_unit() = unit;
        COVCAL(m.M, m.B, m.K, freq, S, r.Cxx, r.Cvv, r.lam, r.psi, r.gam, 6, r.status);
    });
    return r;
}

class LfModel : public ::testing::Test {
protected:
    // Resetting the units and clearing the error flag on both sides keeps a failure in one test,
    // which sets the flag, from leaking into the next. CovcalFailuresLeaveTheCovariancesAlone
    // relies on ERRFLAG_TEST reading -1 only from its own call.
    void SetUp() override {
        reset_io_units();
        ERRFLAG_CLEAR();
    }
    void TearDown() override {
        reset_io_units();
        ERRFLAG_CLEAR();
    }
};

void expect_matrix(const LfMatrix& c, const std::vector<std::vector<double>>& truth, double rel, const char* what) {
    const int n = static_cast<int>(truth.size());
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // The tolerance is rel times the geometric mean of the two true variances, so small
            // off-diagonal terms are judged on the scale of their variances. For Cxx(1,3) it is
            // 1e-4 * sqrt(0.0668855 * 1.08012e-4), which is about 2.69e-7.
            const double tol = rel * std::sqrt(truth[i - 1][i - 1] * truth[j - 1][j - 1]);
            EXPECT_NEAR(c(i, j), truth[i - 1][j - 1], tol) << what << " (" << i << "," << j << ")";
        }
}

// ---- modal representation -----------------------------------------------------

TEST_F(LfModel, EigenvaluesAndVectorsOfOneDegreeOfFreedom) {
    // m 2e7, c 4e5, k 1e6: -zeta w0 +- i w0 sqrt(1 - zeta^2).
    const double m = 2e7, c = 4e5, k = 1e6, w0 = std::sqrt(k / m), zeta = c / (2 * std::sqrt(k * m));
    // Here w0 = sqrt(0.05) = 0.2236068 and zeta = 4e5 / 8.944e6 = 0.0447214. That gives a real
    // part of -0.01 and an imaginary part of 0.2236068 * 0.998999 = 0.2233831.
    LfComplex lam, psi, gam;
    int st = 0;
    // One degree of freedom gives a first-order state system of size 2, so lam holds two
    // eigenvalues.
    MODALREP(6, diag({m}), diag({c}), diag({k}), lam, psi, gam, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(lam(1).real(), -zeta * w0, 1e-6);
    EXPECT_NEAR(lam(1).imag(), w0 * std::sqrt(1 - zeta * zeta), 1e-6);
    EXPECT_NEAR(lam(1).imag(), 0.2233831, 1e-6);
    // Exact equality requires the second member of each pair to be stored as the conjugate of the
    // first, not solved for separately.
    EXPECT_EQ(lam(2), std::conj(lam(1)));
    EXPECT_EQ(psi(1, 2), std::conj(psi(1, 1)));
    EXPECT_EQ(psi(2, 2), std::conj(psi(2, 1)));

    // Overdamped: m 1, c 3, k 1 gives (-3 +- sqrt 5)/2, one real column each.
    MODALREP(6, diag({1}), diag({3}), diag({1}), lam, psi, gam, st);
    ASSERT_EQ(st, 0);
    std::array<float, 2> re{lam(1).real(), lam(2).real()};
    std::sort(re.begin(), re.end());
    EXPECT_NEAR(re[0], -2.618034f, 1e-5f);
    EXPECT_NEAR(re[1], -0.381966f, 1e-5f);
    for (int j = 1; j <= 2; ++j) {
        // The imaginary parts must be exactly zero, not merely small.
        EXPECT_EQ(lam(j).imag(), 0.0f);
        EXPECT_EQ(psi(1, j).imag(), 0.0f);
    }
}

TEST_F(LfModel, ModesOfTheCoupledFixture) {
    const Model m = coupled();
    LfComplex lam, psi, gam;
    int st = 0;
    MODALREP(6, m.M, m.B, m.K, lam, psi, gam, st);
    // Three degrees of freedom give six eigenvalues in three conjugate pairs.
    ASSERT_EQ(st, 0);
    // Eigenvalues (in LAPACK's order; compared as a set), positive imaginary
    // part first in each pair.
    const std::array<cf, 3> truth{cf(-0.0025f, 0.0706665f), cf(-0.0035508f, 0.0830759f),
                                  cf(-0.0012349f, 0.0424038f)};
    // Steps over indices 1, 3 and 5, the first member of each pair.
    for (int j = 1; j <= 6; j += 2) {
        EXPECT_GT(lam(j).imag(), 0.0f) << j;
        EXPECT_EQ(lam(j + 1), std::conj(lam(j))) << j;
        bool found = false;
        for (const cf t : truth)
            if (std::abs(lam(j) - t) < 2e-6f) found = true;
        EXPECT_TRUE(found) << lam(j);
    }
    // Velocity halves are lambda times the displacement halves.
    for (int j = 1; j <= 6; ++j)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(psi(3 + k, j), lam(j) * psi(k, j)) << j << " " << k;
    // Psi MODFRC = P = [0; M^-1].
    double inv[3][3];
    {
        // M^-1 of the block [[1e8, 0, 0], [0, a, b], [0, b, d]] in closed form.
        const double a = 1.2e8, b = 2e9, d = 1.5e11, det = a * d - b * b;
        // det = 1.2e8 * 1.5e11 - 4e18 = 1.4e19, so the sway-yaw block of the inverse has entries
        // near 1e-8.
        const double v[3][3] = {{1 / 1e8, 0, 0}, {0, d / det, -b / det}, {0, -b / det, a / det}};
        std::memcpy(inv, v, sizeof inv);
    }
    // pmax is the largest entry of M^-1, about 1.07e-8 from d/det. The absolute tolerances scale
    // with it because the product Psi * gam has entries of that size.
    double pmax = 0.0;
    for (auto& r : inv)
        for (double v : r) pmax = std::max(pmax, std::abs(v));
    for (int i = 1; i <= 6; ++i)
        for (int l = 1; l <= 3; ++l) {
            std::complex<double> s = 0.0;
            // Accumulating in double keeps rounding in the check well below the 1e-5 relative
            // tolerance.
            for (int j = 1; j <= 6; ++j) s += std::complex<double>(psi(i, j)) * std::complex<double>(gam(j, l));
            // Rows 1 to 3, the displacement half, must vanish. Rows 4 to 6 must reproduce M^-1.
            const double p = i <= 3 ? 0.0 : inv[i - 4][l - 1];
            EXPECT_NEAR(s.real(), p, 1e-5 * pmax) << i << " " << l;
            EXPECT_NEAR(s.imag(), 0.0, 1e-5 * pmax) << i << " " << l;
        }
}

// ---- covariances --------------------------------------------------------------

TEST_F(LfModel, OneDegreeOfFreedomOverTheTabulatedBand) {
    // This is the same oscillator as the first test, with a flat 1e10 spectrum tabulated at 11
    // points from 0 to 1.
    const Model m{diag({2e7}), diag({4e5}), diag({1e6})};
    std::vector<float> freq;
    for (int i = 0; i <= 10; ++i) freq.push_back(0.1f * static_cast<float>(i));
    const Result r = covcal(m, freq, spectra(diag({1e10}), std::vector<float>(11, 1.0f)));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    // Exact integrals of S0 |H|^2 and S0 w^2 |H|^2 over [0, 1].
    EXPECT_NEAR(r.Cxx(1, 1) / 0.0392610, 1.0, 1e-4);
    EXPECT_NEAR(r.Cvv(1, 1) / 0.00193763, 1.0, 1e-4);
    // The infinite band, pi S0 / (2 m c), is 1.3 % higher: not integrated.
    EXPECT_GT(std::abs(r.Cvv(1, 1) / (PI_D * 1e10 / (2 * 2e7 * 4e5)) - 1.0), 0.01);
    // The displacement integral over [0, 1] is 0.0392610, against pi * 1e10 / 8e11 = 0.0392699 for
    // the infinite band. They agree to 1e-3 because the tail decays like 1/w^4. The velocity tail
    // decays only like 1/w^2, which is why it differs by 1.3 %.
    EXPECT_NEAR(r.Cxx(1, 1) / (PI_D * 1e10 / (2 * 1e6 * 4e5)), 1.0, 1e-3);
}

TEST_F(LfModel, CoupledFixtureWithConstantAndLinearSpectra) {
    const Model m = coupled();
    const LfMatrix S0 = coupled_spectrum();
    // A constant spectrum at three frequencies, 0, 0.25 and 0.5, band-limits the response at 0.5.
    const Result c = covcal(m, {0.0f, 0.25f, 0.5f}, spectra(S0, {1.0f, 1.0f, 1.0f}));
    ASSERT_EQ(c.status, 0) << c.errors;
    expect_matrix(c.Cxx,
                  {{0.0668855, 0.00519168, -5.44578e-4}, {0.00519168, 0.0291461, 2.89224e-4}, {-5.44578e-4, 2.89224e-4, 1.08012e-4}},
                  1e-4, "Cxx");
    expect_matrix(c.Cvv,
                  {{3.21522e-4, 3.10907e-5, -5.7728e-7}, {3.10907e-5, 1.71347e-4, -1.43635e-6}, {-5.7728e-7, -1.43635e-6, 2.28741e-7}},
                  1e-4, "Cvv");
    // The infinite band (Lyapunov equation) lies within 1e-4 of the band.
    const double lyap[3] = {0.0668882, 0.0291478, 1.08014e-4};
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(c.Cxx(i, i) / lyap[i - 1], 1.0, 1e-4) << i;
    // Exact equality requires COVCAL to return matrices that are symmetric bit for bit.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(c.Cxx(i, j), c.Cxx(j, i));
            EXPECT_EQ(c.Cvv(i, j), c.Cvv(j, i));
        }

    // S falling linearly from S0 at 0 to 0 at 0.5.
    const Result p = covcal(m, {0.0f, 0.5f}, spectra(S0, {1.0f, 0.0f}));
    ASSERT_EQ(p.status, 0) << p.errors;
    expect_matrix(p.Cxx,
                  {{0.0578257, 4.35857e-3, -5.05256e-4}, {4.35857e-3, 0.0248295, 2.93939e-4}, {-5.05256e-4, 2.93939e-4, 9.85353e-5}},
                  1e-4, "Cxx linear");
    // Only the velocity variances are checked for the linear spectrum.
    const double vv[3] = {2.73232e-4, 1.42150e-4, 2.02768e-7};
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(p.Cvv(i, i), vv[i - 1], 1e-4 * vv[i - 1]) << i;
}

TEST_F(LfModel, DampingFloorOnUndampedModes) {
    // m 1, c 0, k 0.04: eigenvalues +-0.2i; the floor damps the copy at
    // 1e-4 of critical, c_eff = 2e-4 sqrt(k m) = 4e-5.
    std::vector<float> freq;
    // The grid step of 0.01 is far wider than the half-power width 2 * 1e-4 * 0.2 = 4e-5 of the
    // floored resonance. The variance must still match the closed form to 1e-3.
    for (int i = 0; i <= 100; ++i) freq.push_back(0.01f * static_cast<float>(i));
    const HydroArray<float> S = spectra(diag({1.0}), std::vector<float>(freq.size(), 1.0f));
    const Result r = covcal({diag({1}), diag({0}), diag({0.04})}, freq, S);
    ASSERT_EQ(r.status, 0) << r.errors;
    // The reported eigenvalue keeps a zero real part, so the floor shows up only in the
    // covariances.
    EXPECT_EQ(r.lam(1).real(), 0.0f);
    EXPECT_NEAR(std::abs(r.lam(1).imag()), 0.2f, 1e-6f);
    EXPECT_EQ(r.lam(2), std::conj(r.lam(1)));
    const double ceff = 4e-5;
    EXPECT_NEAR(r.Cxx(1, 1) / (PI_D / (2 * 0.04 * ceff)), 1.0, 1e-3);  // 9.8175e5
    EXPECT_NEAR(r.Cvv(1, 1) / (PI_D / (2 * 1.0 * ceff)), 1.0, 1e-3);   // 3.9269e4

    // A mode damped above the floor keeps its own damping: twice the floor
    // gives half the variance.
    const Result d = covcal({diag({1}), diag({8e-5}), diag({0.04})}, freq, S);
    ASSERT_EQ(d.status, 0);
    EXPECT_NEAR(d.Cxx(1, 1) / (PI_D / (2 * 0.04 * 8e-5)), 1.0, 1e-3);
}

TEST_F(LfModel, CovcalFailuresLeaveTheCovariancesAlone) {
    // Each case gives a label, a model, a frequency table, a substring expected in the error text,
    // and whether lam must keep its sentinel.
    struct Case {
        const char* what;
        Model model;
        std::vector<float> freq;
        const char* message;
        bool eigen_untouched;
    };
    const Case cases[] = {
        {"one frequency", coupled(), {0.1f}, "Less than two frequencies in force power spectra", true},
        {"no yaw stiffness",
         {diag({2e7, 2.5e7, 1e10}), diag({4e5, 5e5, 1.4e8}), diag({1e6, 8e5, 0})},
         {0.0f, 0.5f},
         "Zero eigenvalue. Is there stiffness in the system ?",
         false},
        {"singular mass",
         {matrix(3, {1e8, 0, 0, 0, 0, 0, 0, 0, 1e11}), diag({1, 1, 1}), diag({1, 1, 1})},
         {0.0f, 0.5f},
         "Singular mass matrix",
         true},
    };
    for (const Case& c : cases) {
        Result r;
        // The sentinels 7, 8 and 9+9i are set before the call so that any write by a failing
        // COVCAL shows up.
        r.Cxx = diag({7, 7, 7});
        r.Cvv = diag({8, 8, 8});
        r.lam.allocate({1});
        r.lam(1) = cf(9.0f, 9.0f);
        // S is sized to each case's own frequency count, so the one-frequency case really passes a
        // single-frequency spectrum.
        const HydroArray<float> S = spectra(coupled_spectrum(), std::vector<float>(c.freq.size(), 1.0f));
        r.errors = e2e::captured([&](int unit) {
            io_units().error_unit() = unit;
            COVCAL(c.model.M, c.model.B, c.model.K, c.freq, S, r.Cxx, r.Cvv, r.lam, r.psi, r.gam, 6, r.status);
        });
        EXPECT_EQ(r.status, -1) << c.what;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.what << "\n"
                                                               << r.errors;
        EXPECT_EQ(ERRFLAG_TEST(), -1) << c.what;
        EXPECT_EQ(r.Cxx(1, 1), 7.0f) << c.what;
        // A size of 9 shows that Cxx was not reallocated to another shape.
        EXPECT_EQ(r.Cxx.size(), 9u) << c.what;
        EXPECT_EQ(r.Cvv(3, 3), 8.0f) << c.what;
        // lam is compared only where the case expects it to be untouched; the zero-eigenvalue case
        // is not checked.
        if (c.eigen_untouched) {
            EXPECT_EQ(r.lam.size(), 1u) << c.what;
            EXPECT_EQ(r.lam(1), cf(9.0f, 9.0f)) << c.what;
        }
    }
}

TEST_F(LfModel, ModalCovarianceAndCongruenceRules) {
    LfComplex lam, gam, cq;
    lam.allocate({2});
    lam(1) = cf(-0.1f, 1.0f);
    lam(2) = cf(-0.1f, -1.0f);
    gam.allocate({2, 1});
    gam(1, 1) = cf(1.0f, 2.0f);
    gam(2, 1) = cf(1.0f, -2.0f);
    HydroArray<float> S;
    S.allocate({1, 1, 1});
    S(1, 1, 1) = 5.0f;
    cq.allocate({2, 2});
    cq(1, 2) = cf(3.0f, 3.0f);
    const std::vector<float> one{0.5f};
    // With a single frequency there is no band, and the whole output, including the 3+3i planted
    // at (1,2), must come back zero.
    MODAL_COVARIANCE(lam, gam, S, one, cq);
    for (std::size_t i = 0; i < cq.size(); ++i) EXPECT_EQ(cq.data()[i], cf(0.0f, 0.0f));

    // Z = X Y X^H: exactly Hermitian with a real diagonal, equal to the
    // product formed in double.
    const int nr = 3, nc = 2;
    // X is 3 by 2 in column-major order, with element (i,k) at i + k*nr. Y is 2 by 2 Hermitian:
    // Y(1,2) = 0.5+0.25i and Y(2,1) is its conjugate, with a real diagonal of 2 and 1.
    std::vector<cf> X{cf(1, 2), cf(-0.5f, 0.25f), cf(3, -1), cf(0.1f, 0.7f), cf(2, 2), cf(-1, 0.3f)};
    std::vector<cf> Y{cf(2, 0), cf(0.5f, -0.25f), cf(0.5f, 0.25f), cf(1, 0)};
    // The -9-9i fill shows whether every output entry is written.
    std::vector<cf> Z(9, cf(-9, -9));
    HERMITIAN_CONGRUENCE(X.data(), Y.data(), Z.data(), nr, nc);
    for (int i = 0; i < nr; ++i) {
        EXPECT_EQ(Z[static_cast<std::size_t>(i + i * nr)].imag(), 0.0f);
        for (int j = 0; j < nr; ++j) {
            EXPECT_EQ(Z[static_cast<std::size_t>(i + j * nr)], std::conj(Z[static_cast<std::size_t>(j + i * nr)]));
            std::complex<double> s = 0.0;
            for (int k = 0; k < nc; ++k)
                for (int l = 0; l < nc; ++l)
                    s += std::complex<double>(X[static_cast<std::size_t>(i + k * nr)]) *
                         std::complex<double>(Y[static_cast<std::size_t>(k + l * nc)]) *
                         std::conj(std::complex<double>(X[static_cast<std::size_t>(j + l * nr)]));
            EXPECT_NEAR(std::abs(std::complex<double>(Z[static_cast<std::size_t>(i + j * nr)]) - s), 0.0, 1e-5);
        }
    }
    std::vector<cf> W(9, cf(-9, -9));
    // With nr = 0, the first entry keeps its -9-9i fill.
    HERMITIAN_CONGRUENCE(X.data(), Y.data(), W.data(), 0, nc);
    EXPECT_EQ(W[0], cf(-9, -9));
    // With nc = 0, every one of the nr-by-nr output entries must become exactly zero.
    HERMITIAN_CONGRUENCE(X.data(), Y.data(), W.data(), nr, 0);
    for (const cf w : W) EXPECT_EQ(w, cf(0, 0));
}

// ---- transformation to a point ------------------------------------------------

TEST(LfTransform, MatricesAtAPointAndInTurnedAxes) {
    // For the point (12, -5), M picks up m*y and -m*x couplings to yaw, and yaw inertia I + m*169
    // = 4.69e9. The tolerance is 1e-6 of that, about 4690.
    const float m = 1e7f, I = 3e9f, x = 12.0f, y = -5.0f;
    LfMatrix M = diag({m, m, I}), B = diag({1, 2, 3}), K = diag({4e5, 6e5, 2e8});
    int st = 0;
    const float p[3] = {x, y, 0.0f};
    const std::array<float, 2> none{0.0f, 0.0f};
    MODTRF(p, none, M, B, K, st);
    EXPECT_EQ(st, 0);
    const double truth[3][3] = {{m, 0, m * y}, {0, m, -m * x}, {m * y, -m * x, I + m * (x * x + y * y)}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(M(i, j), truth[i - 1][j - 1], 1e-6 * (I + m * 169)) << i << j;

    // A quarter turn exchanges surge and sway.
    LfMatrix K2 = diag({4e5, 6e5, 2e8}), M2 = diag({1, 1, 1}), B2 = diag({1, 1, 1});
    const float origin[3] = {0, 0, 0};
    // A single angle of pi/2 turns the horizontal axes. Stiffnesses 4e5 and 6e5 swap places while
    // yaw stays 2e8.
    const std::array<float, 1> quarter{HALF_PI_F};
    MODTRF(origin, quarter, M2, B2, K2, st);
    EXPECT_NEAR(K2(1, 1), 6e5f, 0.1f);
    EXPECT_NEAR(K2(2, 2), 4e5f, 0.1f);
    EXPECT_NEAR(K2(1, 2), 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(K2(3, 3), 2e8f);

    // A point straight below (3 degrees of freedom) and a third angle
    // (6 degrees of freedom) change nothing.
    LfMatrix A3 = matrix(3, {1, 2, 3, 2, 5, 6, 3, 6, 9}), C3 = A3, D3 = A3;
    const LfMatrix keep3 = A3;
    // The point has no horizontal offset. With 3 degrees of freedom its depth does not enter, so
    // the matrices must stay bit for bit.
    const float below[3] = {0, 0, -20};
    MODTRF(below, none, A3, C3, D3, st);
    EXPECT_EQ(std::memcmp(A3.data(), keep3.data(), 9 * sizeof(float)), 0);
    LfMatrix A6 = diag({1, 2, 3, 4, 5, 6}), C6 = A6, D6 = A6;
    const LfMatrix keep6 = A6;
    // With 6 degrees of freedom, only a third angle of 0.7 is set. The test requires the matrices
    // to stay bit for bit.
    const std::array<float, 3> third{0.0f, 0.0f, 0.7f};
    MODTRF(origin, third, A6, C6, D6, st);
    EXPECT_EQ(std::memcmp(A6.data(), keep6.data(), 36 * sizeof(float)), 0);
    EXPECT_EQ(st, 0);

    // 6 degrees of freedom: the moment of a surge force about a point
    // above the origin, and the turned axes of Q = Ry Rz.
    LfMatrix M6 = diag({1, 0, 0, 0, 0, 0}), B6 = M6, K6 = M6;
    const float high[3] = {0, 0, -10};
    // With only surge mass 1 and x = 0, T row 5 gives coupling -z = 10 and pitch inertia z^2 =
    // 100.
    MODTRF(high, none, M6, B6, K6, st);
    EXPECT_FLOAT_EQ(M6(5, 5), 100.0f);  // T row 5 = (-z, 0, x)
    EXPECT_FLOAT_EQ(M6(1, 5), 10.0f);
}

TEST(LfTransform, ForceSpectraAndSizeChecks) {
    HydroArray<float> S;
    S.allocate({2, 3, 3});
    // Only the surge auto-spectrum is 1, at both frequencies.
    S(1, 1, 1) = 1.0f;
    S(2, 1, 1) = 1.0f;
    const float p[3] = {4.0f, 3.0f, 2.0f};
    const std::array<float, 1> none{0.0f};
    int st = 0;
    // At (4, 3, 2), yaw picks up the surge force times y = 3: cross terms of 3 and an auto term of
    // 9. Sway stays zero.
    SPCTRF(p, none, S, st);
    EXPECT_EQ(st, 0);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_FLOAT_EQ(S(k, 3, 3), 9.0f);  // y^2
        EXPECT_FLOAT_EQ(S(k, 1, 3), 3.0f);  // y
        EXPECT_FLOAT_EQ(S(k, 3, 1), 3.0f);
        EXPECT_FLOAT_EQ(S(k, 2, 2), 0.0f);
    }
    // A quarter turn: a surge force spectrum becomes a sway force spectrum.
    HydroArray<float> T;
    T.allocate({1, 3, 3});
    // A surge spectrum of 2 turned by pi/2 must move entirely into sway.
    T(1, 1, 1) = 2.0f;
    const float origin[3] = {0, 0, 0};
    const std::array<float, 1> quarter{HALF_PI_F};
    SPCTRF(origin, quarter, T, st);
    EXPECT_NEAR(T(1, 2, 2), 2.0f, 1e-6f);
    EXPECT_NEAR(T(1, 1, 1), 0.0f, 1e-6f);

    // Sizes that do not fit: status -1 and every bit in place.
    struct Bad {
        const char* what;
        int nm, nb, nk;
    };
    // A 4-by-4 model, and a 6-by-6 model with 3-by-3 damping, are both rejected with status -1 and
    // no change to any array.
    for (const Bad b : {Bad{"4 x 4", 4, 4, 4}, Bad{"6 x 6 with 3 x 3 damping", 6, 3, 6}}) {
        LfMatrix M = diag({1}), B, K;
        // allocate replaces the 1-by-1 diag, so each matrix takes the case's size.
        M.allocate({b.nm, b.nm});
        B.allocate({b.nb, b.nb});
        K.allocate({b.nk, b.nk});
        for (LfMatrix* x : {&M, &B, &K})
            for (std::size_t i = 0; i < x->size(); ++i) x->data()[i] = 0.5f + static_cast<float>(i);
        const LfMatrix m0 = M, b0 = B, k0 = K;
        int s = 0;
        MODTRF(p, quarter, M, B, K, s);
        EXPECT_EQ(s, -1) << b.what;
        EXPECT_EQ(std::memcmp(M.data(), m0.data(), m0.size() * sizeof(float)), 0) << b.what;
        EXPECT_EQ(std::memcmp(B.data(), b0.data(), b0.size() * sizeof(float)), 0) << b.what;
        EXPECT_EQ(std::memcmp(K.data(), k0.data(), k0.size() * sizeof(float)), 0) << b.what;
    }
    HydroArray<float> U;
    // A 6-by-3 block per frequency is not square, so SPCTRF must return -1 and leave U bit for
    // bit.
    U.allocate({4, 6, 3});
    for (std::size_t i = 0; i < U.size(); ++i) U.data()[i] = static_cast<float>(i);
    const HydroArray<float> u0 = U;
    int s = 0;
    SPCTRF(p, quarter, U, s);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(std::memcmp(U.data(), u0.data(), u0.size() * sizeof(float)), 0);
}

}  // namespace

}  // namespace lf_model_tests
