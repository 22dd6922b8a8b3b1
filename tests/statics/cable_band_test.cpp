// ctest-labels: statics-fe-core
// The cable model's band L*D*L^T solver against LAPACK.
#include <gtest/gtest.h>
#include <lapacke.h>

#include <cmath>
#include <random>
#include <vector>

#include "statics/cable_band.hpp"

namespace cable_band_tests {

namespace {

using talvex::BNDSOL;

// A float literal widened to double; it is the relative pivot threshold passed to BNDSOL.
constexpr double kTol = double(5e-10f);

// Random symmetric band matrix in dense form (column-major n x n).
std::vector<double> random_band(int n, int mband, bool spd, std::mt19937& rng) {
    // The matrix is symmetric with mband - 1 superdiagonals.
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < std::min(n, i + mband); ++j) {
            const double v = u(rng);
            a[i + n * j] = v;
            a[j + n * i] = v;
        }
    }
    for (int i = 0; i < n; ++i) {
        double off = 0;
        for (int j = 0; j < n; ++j)
            if (j != i) off += std::fabs(a[i + n * j]);
        if (spd) {
            // The diagonal exceeds the row's off-diagonal sum, so the matrix is strictly
            // diagonally dominant with a positive diagonal and therefore positive definite.
            a[i + n * i] = off + 0.5 + std::fabs(u(rng));
        } else {
            // Mixed signs, kept away from singular by a margin.
            const double s = u(rng) < 0 ? -1.0 : 1.0;
            // Diagonal values of 1 to 4 in magnitude with random sign give indefinite matrices.
            a[i + n * i] = s * (1.0 + 3.0 * std::fabs(u(rng)));
        }
    }
    return a;
}

// Upper band by rows: sysmat(i, k) = A(i, i+k-1), first index fastest.
std::vector<double> to_band(const std::vector<double>& a, int n, int mband) {
    // Column k holds the k-th superdiagonal, and slots past the matrix end stay zero; for n = 3
    // and mband = 2 this gives A00, A11, A22, A01, A12, 0.
    std::vector<double> s(static_cast<size_t>(n) * mband, 0.0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < mband && i + k < n; ++k) s[i + static_cast<size_t>(n) * k] = a[i + n * (i + k)];
    return s;
}

// The largest absolute difference relative to the largest reference entry.
double max_rel_diff(const std::vector<double>& x, const std::vector<double>& y) {
    double num = 0, den = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        num = std::fmax(num, std::fabs(x[i] - y[i]));
        den = std::fmax(den, std::fabs(y[i]));
    }
    return num / den;
}

TEST(CableBndsol, PositiveDefiniteBandMatchesLapackDpbsv) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 2, 3, 7, 50, 600}) {
        for (int mband = 1; mband <= 6; ++mband) {
            for (int nrhs : {1, 3}) {
                SCOPED_TRACE(testing::Message() << "n=" << n << " mband=" << mband << " nrhs=" << nrhs);
                const auto a = random_band(n, mband, true, rng);
                std::vector<double> b(static_cast<size_t>(n) * nrhs);
                for (auto& v : b) v = 100.0 * u(rng);
                // LAPACK: upper band, kd = mband - 1, ab(kd + 1 + i - j, j) = A(i, j).
                const int kd = std::min(mband, n) - 1;
                std::vector<double> ab(static_cast<size_t>(kd + 1) * n, 0.0);
                for (int j = 0; j < n; ++j)
                    for (int i = std::max(0, j - kd); i <= j; ++i) ab[(kd + i - j) + (kd + 1) * j] = a[i + n * j];
                std::vector<double> xl = b;
                ASSERT_EQ(LAPACKE_dpbsv(LAPACK_COL_MAJOR, 'U', n, kd, nrhs, ab.data(), kd + 1, xl.data(), n),
                          0);
                // BNDSOL overwrites the band with its factor, so a fresh copy is built from the
                // dense matrix.
                auto s = to_band(a, n, mband);
                std::vector<double> x = b;
                // Mode 2 factors and solves in one call; status starts at 9 so a call that never
                // sets it fails.
                int mode = 2, status = 9;
                BNDSOL(s.data(), x.data(), kTol, n, mband, nrhs, 0, mode, status);
                ASSERT_EQ(status, 0);
                EXPECT_LT(max_rel_diff(x, xl), 1e-10);
            }
        }
    }
}

// Mode -2 returns in mode the count of negative pivots in D, which must equal the count of
// negative eigenvalues from dsyev.
TEST(CableBndsol, IndefiniteBandMatchesDgesvAndCountsNegativeEigenvalues) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int checked = 0;
    for (int n : {1, 2, 5, 13, 40, 120}) {
        for (int mband = 1; mband <= 6; ++mband) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " mband=" << mband);
            const auto a = random_band(n, mband, false, rng);
            std::vector<double> b(n);
            for (auto& v : b) v = u(rng);
            std::vector<double> dense = a, xl = b;
            std::vector<lapack_int> ipiv(n);
            ASSERT_EQ(LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, dense.data(), n, ipiv.data(), xl.data(), n), 0);
            std::vector<double> ev(n), sym = a;
            ASSERT_EQ(LAPACKE_dsyev(LAPACK_COL_MAJOR, 'N', 'U', n, sym.data(), n, ev.data()), 0);
            int negative = 0;
            for (double e : ev) negative += e < 0 ? 1 : 0;

            auto s = to_band(a, n, mband);
            std::vector<double> x = b;
            int mode = -2, status = 9;
            BNDSOL(s.data(), x.data(), kTol, n, mband, 1, 0, mode, status);
            // Random indefinite matrices can give a tiny pivot, and those cases are skipped rather
            // than failed.
            if (status == -3) continue;  // a pivot that small would be refused anyway
            ASSERT_EQ(status, 0);
            EXPECT_EQ(mode, negative);  // Sylvester's law of inertia
            // Indefinite systems lose some digits with the condition number.
            EXPECT_LT(max_rel_diff(x, xl), 1e-8);
            ++checked;
        }
    }
    // The skips must not remove most of the 36 cases.
    EXPECT_GT(checked, 30);
}

TEST(CableBndsol, FactoriseOnceSolveLater) {
    std::mt19937 rng(3);
    const int n = 30, mband = 4;
    const auto a = random_band(n, mband, true, rng);
    auto s = to_band(a, n, mband);
    std::vector<double> b(n, 1.0), x1 = b, x2 = b;
    // A second copy is needed because the mode 2 call has already turned s into its factor.
    auto s2 = s;
    int mode = 2, status = 0;
    BNDSOL(s.data(), x1.data(), kTol, n, mband, 1, 0, mode, status);
    ASSERT_EQ(status, 0);
    mode = 1;
    // Mode 1 only factors, so no right-hand side is given and nrhs is 0.
    BNDSOL(s2.data(), nullptr, kTol, n, mband, 0, 0, mode, status);
    ASSERT_EQ(status, 0);
    mode = 3;
    // Mode 3 solves with the stored factor and must match the one-call result exactly.
    BNDSOL(s2.data(), x2.data(), kTol, n, mband, 1, 0, mode, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(x1[i], x2[i]);
    // Forward reduction then back substitution gives the same.
    std::vector<double> x3 = b;
    // Modes 4 and 5 split the solve into forward reduction and back substitution.
    mode = 4;
    BNDSOL(s2.data(), x3.data(), kTol, n, mband, 1, 0, mode, status);
    mode = 5;
    BNDSOL(s2.data(), x3.data(), kTol, n, mband, 1, 0, mode, status);
    for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(x1[i], x3[i]);
}

// With mband = 1 the factor stored is each diagonal's reciprocal; one negative value gives one
// negative pivot.
TEST(CableBndsol, DiagonalMatrixStoresReciprocals) {
    std::vector<double> s = {2.0, -4.0, 0.5};
    std::vector<double> x = {1.0, 1.0, 1.0};
    int mode = -2, status = 9;
    BNDSOL(s.data(), x.data(), kTol, 3, 1, 1, 0, mode, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(s[0], 0.5);
    EXPECT_EQ(s[1], -0.25);
    EXPECT_EQ(s[2], 2.0);
    EXPECT_EQ(x[0], 0.5);
    EXPECT_EQ(x[1], -0.25);
    EXPECT_EQ(x[2], 2.0);
}

// Status -2 means an exactly zero pivot, -3 a pivot below the tolerance relative to its diagonal,
// and -1 a bad neq, mband or mode.
TEST(CableBndsol, RefusesSingularSystemsAndBadArguments) {
    struct Case {
        const char* name;
        std::vector<double> sysmat;
        int neq, mband, mode, status;
    } cases[] = {
        // [[1, 1], [1, 1]]: second pivot exactly 0.
        {"zero pivot", {1.0, 1.0, 1.0, 0.0}, 2, 2, 2, -2},
        {"zero diagonal", {0.0}, 1, 1, 2, -2},
        // [[1, 1], [1, 1 + 1e-12]]: pivot 1e-12 below 5e-10 of its diagonal.
        {"small pivot", {1.0, 1.0 + 1e-12, 1.0, 0.0}, 2, 2, 2, -3},
        {"neq 0", {1.0}, 0, 1, 2, -1},
        {"mband 0", {1.0}, 1, 0, 2, -1},
        {"mode 6", {1.0}, 1, 1, 6, -1},
        {"mode 0", {1.0}, 1, 1, 0, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four entries cover the largest neq of any case.
        std::vector<double> x(4, 1.0);
        int mode = c.mode, status = 0;
        BNDSOL(c.sysmat.data(), x.data(), kTol, c.neq, c.mband, 1, 0, mode, status);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace

}  // namespace cable_band_tests
