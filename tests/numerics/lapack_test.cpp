// The LAPACK wrappers on small systems solved by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>

#include "numerics/lapack.hpp"

namespace talvex::lapack::lapack_tests {
namespace {

TEST(Lapack, SgesvSolvesThreeByThree) {
    // 2x +  y -  z =   8
    // -3x - y + 2z = -11
    // -2x + y + 2z =  -3   ->  x = 2, y = 3, z = -1
    float a[9] = {2, -3, -2, 1, -1, 1, -1, 2, 2};  // column by column
    float b[3] = {8, -11, -3};
    int ipiv[3];
    ASSERT_EQ(sgesv(3, 1, a, 3, ipiv, b, 3), 0);
    EXPECT_NEAR(b[0], 2.0f, 1e-5f);
    EXPECT_NEAR(b[1], 3.0f, 1e-5f);
    EXPECT_NEAR(b[2], -1.0f, 1e-5f);
    // A singular matrix is reported through info > 0.
    float s[4] = {1, 2, 2, 4};
    float r[2] = {1, 1};
    int p2[2];
    EXPECT_GT(sgesv(2, 1, s, 2, p2, r, 2), 0);
}

TEST(Lapack, CholeskyFactorAndSolveTwoByTwo) {
    // A = [4 2; 2 3] = L L^T with L = [2 0; 1 sqrt(2)].
    float a[4] = {4, 2, 2, 3};
    ASSERT_EQ(spotrf('L', 2, a, 2), 0);
    EXPECT_NEAR(a[0], 2.0f, 1e-6f);
    EXPECT_NEAR(a[1], 1.0f, 1e-6f);
    EXPECT_NEAR(a[3], std::sqrt(2.0f), 1e-6f);
    // A x = (8, 7) -> x = (1.25, 1.5).
    float b[2] = {8, 7};
    ASSERT_EQ(spotrs('L', 2, 1, a, 2, b, 2), 0);
    EXPECT_NEAR(b[0], 1.25f, 1e-5f);
    EXPECT_NEAR(b[1], 1.5f, 1e-5f);
    // Not positive definite.
    float n[4] = {1, 2, 2, 1};
    EXPECT_GT(spotrf('L', 2, n, 2), 0);
}

TEST(Lapack, EigenvaluesOfKnownSpectrum) {
    // Upper triangular: eigenvalues are the diagonal 1, 2, 3 ...
    float t[9] = {1, 0, 0, 5, 2, 0, -4, 7, 3};
    float wr[3], wi[3], dummy[1];
    ASSERT_EQ(sgeev('N', 'N', 3, t, 3, wr, wi, dummy, 1, dummy, 1), 0);
    std::sort(wr, wr + 3);
    EXPECT_NEAR(wr[0], 1.0f, 1e-5f);
    EXPECT_NEAR(wr[1], 2.0f, 1e-5f);
    EXPECT_NEAR(wr[2], 3.0f, 1e-5f);
    for (float w : wi) EXPECT_EQ(w, 0.0f);
    // ... and a plane rotation by 90 degrees has the pair +-i, with the
    // right eigenvectors returned on request.
    float r[4] = {0, 1, -1, 0};
    float vr[4];
    ASSERT_EQ(sgeev('N', 'V', 2, r, 2, wr, wi, dummy, 1, vr, 2), 0);
    EXPECT_NEAR(wr[0], 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(wi[0]), 1.0f, 1e-6f);
    EXPECT_NEAR(wi[0], -wi[1], 1e-6f);
}

TEST(Lapack, CgesvSolvesComplexTwoByTwo) {
    using c = std::complex<float>;
    // [1 i; i 1] z = (1 + 2i, 0) -> z = (1 + 2i)/2 * (1, -i) = (0.5 + i, 1 - 0.5i).
    c a[4] = {c(1, 0), c(0, 1), c(0, 1), c(1, 0)};
    c b[2] = {c(1, 2), c(0, 0)};
    int ipiv[2];
    ASSERT_EQ(cgesv(2, 1, a, 2, ipiv, b, 2), 0);
    EXPECT_NEAR(b[0].real(), 0.5f, 1e-6f);
    EXPECT_NEAR(b[0].imag(), 1.0f, 1e-6f);
    EXPECT_NEAR(b[1].real(), 1.0f, 1e-6f);
    EXPECT_NEAR(b[1].imag(), -0.5f, 1e-6f);
}

}  // namespace
}  // namespace talvex::lapack::lapack_tests
