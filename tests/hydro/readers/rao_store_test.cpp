// ctest-labels: tarno_rao
// Full-circle completion of coefficient and transfer-function tables,
// checked against functions with the symmetries of a vessel symmetric in
// both planes: a wrong sign or a wrong source direction is off by order 1.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "hydro/readers/mirror_coef.hpp"
#include "hydro/readers/rao_store.hpp"
#include "hydro/readers/tarno_fixture.hpp"

namespace talvex::rao_store_tests {
namespace {

using namespace tarno_test;

// Degrees to radians, since the tables hold directions in radians.
constexpr double kDeg = M_PI / 180.0;

// Shapes of a 3-component table: surge, sway, yaw.
double shape3(int l, double beta) {
    // Under the mirror beta to 2 pi minus beta, the surge shape cos is unchanged while the sway
    // sin and yaw sin 2 beta change sign, so a wrong sign or source direction gives an error of
    // order 1.
    return l == 1 ? std::cos(beta) : l == 2 ? std::sin(beta)
                                            : std::sin(2.0 * beta);
}
// Three-component tables use shape3, and any other count uses the fixture's shape.
double shape_n(int ncomp, int l, double beta) { return ncomp == 3 ? shape3(l, beta) : shape(l, beta); }

// The 3 x 3 matrix function with the port-starboard symmetry.
double matrix(int i, int j, double b) {
    // The matrix is symmetric in i and j, and its off-diagonal terms include both odd and even
    // functions of b, so both sign cases of the mirror are checked.
    const double m[3][3] = {{1 + std::cos(b), std::sin(b), std::sin(2 * b)},
                            {std::sin(b), 2 + std::cos(2 * b), std::cos(b)},
                            {std::sin(2 * b), std::cos(b), 3 + std::cos(b)}};
    return m[i - 1][j - 1];
}

// A list of 2n - 1 places with the n given directions (degrees) first.
HydroArray<float> half_list(const std::vector<double>& deg, int extra = 0) {
    // Entries after the n given ones are left for the mirror routine to fill. For example, five
    // directions from 0 to 180 give 9 places, with room for 225, 270, 315 and 360. extra adds
    // places beyond these.
    HydroArray<float> dir;
    dir.allocate({static_cast<int>(2 * deg.size() - 1) + extra});
    for (std::size_t k = 0; k < deg.size(); ++k) dir(static_cast<int>(k + 1)) = static_cast<float>(deg[k] * kDeg);
    return dir;
}

// A completed list must start exactly at 0, end at the float value of 2 pi and increase strictly.
void expect_full_circle(const HydroArray<float>& dir, int count) {
    ASSERT_EQ(static_cast<int>(dir.size()), count);
    EXPECT_EQ(dir(1), 0.0f);
    EXPECT_EQ(dir(count), 6.2831855f);
    for (int k = 2; k <= count; ++k) EXPECT_GT(dir(k), dir(k - 1)) << k;
}

TEST(MirrorCoef, CurrentAndDriftTablesEqualTheFunctionsAtTheNewDirections) {
    const std::vector<double> given{0, 45, 90, 135, 180};
    for (int ncomp : {3, 6}) {
        SCOPED_TRACE(ncomp);
        HydroArray<float> dir_c = half_list(given), dir_d = half_list(given);
        HydroArray<float> c, d;
        // Both tables have 9 direction rows, of which only the first 5 are filled. Drift slices i
        // = 1 and 2 hold i times the shape so that the two slices can be told apart.
        c.allocate({9, ncomp});
        d.allocate({2, 9, ncomp});
        for (int k = 1; k <= 5; ++k)
            for (int l = 1; l <= ncomp; ++l) {
                c(k, l) = static_cast<float>(shape_n(ncomp, l, dir_c(k)));
                for (int i = 1; i <= 2; ++i) d(i, k, l) = static_cast<float>(i * shape_n(ncomp, l, dir_d(k)));
            }
        // Each call completes its own direction list, so dir_c and dir_d are checked separately.
        MIRROR_CURRENT_COEF(dir_c, c);
        MIRROR_DRIFT_COEF(dir_d, d);
        expect_full_circle(dir_c, 9);
        expect_full_circle(dir_d, 9);
        for (int k = 1; k <= 9; ++k) {
            // Nine places at 45 degree steps, from 0 to 360.
            EXPECT_NEAR(dir_c(k), (k - 1) * 45 * kDeg, 1e-6);
            for (int l = 1; l <= ncomp; ++l) {
                EXPECT_NEAR(c(k, l), shape_n(ncomp, l, dir_c(k)), 1e-5) << k << ' ' << l;
                for (int i = 1; i <= 2; ++i) EXPECT_NEAR(d(i, k, l), i * shape_n(ncomp, l, dir_d(k)), 1e-5);
            }
        }
    }
}

TEST(MirrorCoef, MatricesMirrorTheLeading3x3BlockOnly) {
    // The three given directions 0, 60 and 180 give 5 places: 0, 60, 180, 300 and 360.
    HydroArray<float> dir = half_list({0, 60, 180});
    HydroArray<float> b;
    b.allocate({2, 5, 6, 6});
    for (int a = 1; a <= 2; ++a)
        for (int k = 1; k <= 5; ++k)
            for (int j = 1; j <= 6; ++j)
                for (int i = 1; i <= 6; ++i)
                    b(a, k, i, j) = (i <= 3 && j <= 3 && k <= 3) ? static_cast<float>(a * matrix(i, j, dir(k)))
                                                                 : 1000.0f * a + 100.0f * k + 10.0f * i + j;
    MIRROR_COEF_MATRICES(dir, b);
    expect_full_circle(dir, 5);
    for (int a = 1; a <= 2; ++a)
        for (int k = 1; k <= 5; ++k)
            for (int j = 1; j <= 6; ++j)
                for (int i = 1; i <= 6; ++i) {
                    // Inside the block every place must match the function, while outside it the
                    // code must survive, even at the new places 4 and 5.
                    if (i <= 3 && j <= 3)
                        EXPECT_NEAR(b(a, k, i, j), a * matrix(i, j, dir(k)), 1e-5) << a << k << i << j;
                    else
                        EXPECT_EQ(b(a, k, i, j), 1000.0f * a + 100.0f * k + 10.0f * i + j);
                }
}

TEST(MirrorCoef, EdgeCases) {
    // 4 components: the list is extended, the table left as it was.
    {
        HydroArray<float> dir = half_list({0, 90, 180});
        HydroArray<float> c;
        c.allocate({5, 4});
        // Values 1, 2, ... in storage order make any moved or changed entry visible.
        for (std::size_t k = 0; k < c.size(); ++k) c.data()[k] = static_cast<float>(k + 1);
        MIRROR_CURRENT_COEF(dir, c);
        expect_full_circle(dir, 5);
        for (std::size_t k = 0; k < c.size(); ++k) EXPECT_EQ(c.data()[k], static_cast<float>(k + 1));
    }
    // N = 8: mirrored about entry 4 into 5..7; entry 8 and its row stay.
    {
        // Four given directions plus one extra place give 8 entries, and entry 8 is set to 99 to
        // show that it lies outside the mirrored range.
        HydroArray<float> dir = half_list({0, 30, 90, 180}, 1);
        dir(8) = 99.0f;
        HydroArray<float> c;
        c.allocate({8, 3});
        for (int k = 1; k <= 8; ++k)
            for (int l = 1; l <= 3; ++l) c(k, l) = k <= 4 ? static_cast<float>(shape3(l, dir(k))) : -50.0f;
        MIRROR_CURRENT_COEF(dir, c);
        // The new places are 270, 330 and 360 degrees, which are 360 minus the given 90, 30 and 0.
        EXPECT_EQ(dir(7), 6.2831855f);
        EXPECT_EQ(dir(8), 99.0f);
        for (int l = 1; l <= 3; ++l) {
            EXPECT_EQ(c(8, l), -50.0f);
            for (int k = 1; k <= 7; ++k) EXPECT_NEAR(c(k, l), shape3(l, dir(k)), 1e-5);
        }
    }
    // N = 1 and N = 2: nothing changes.
    for (int N : {1, 2}) {
        HydroArray<float> dir;
        dir.allocate({N});
        // Directions 0.5 and 1.0 only have to come back unchanged.
        for (int k = 1; k <= N; ++k) dir(k) = 0.5f * k;
        HydroArray<float> d;
        d.allocate({2, N, 6});
        for (std::size_t k = 0; k < d.size(); ++k) d.data()[k] = static_cast<float>(k + 1);
        MIRROR_DRIFT_COEF(dir, d);
        for (int k = 1; k <= N; ++k) EXPECT_EQ(dir(k), 0.5f * k);
        for (std::size_t k = 0; k < d.size(); ++k) EXPECT_EQ(d.data()[k], static_cast<float>(k + 1));
    }
}

// wfm (frequency, direction, 6) sampled from the analytic transfer functions.
struct RaoTable {
    HydroArray<std::complex<float>> wfm;
    HydroArray<float> dir, fre;
    RaoTable(const std::vector<double>& freqs, const std::vector<double>& deg) {
        const int m = static_cast<int>(freqs.size()), n = static_cast<int>(deg.size());
        fre.allocate({m});
        dir.allocate({n});
        wfm.allocate({m, n, 6});
        for (int i = 1; i <= m; ++i) fre(i) = static_cast<float>(freqs[static_cast<std::size_t>(i - 1)]);
        for (int k = 1; k <= n; ++k) dir(k) = static_cast<float>(deg[static_cast<std::size_t>(k - 1)] * kDeg);
        // Loops run over motion, direction and frequency, and each double-precision transfer value
        // is stored as a complex float.
        for (int l = 1; l <= 6; ++l)
            for (int k = 1; k <= n; ++k)
                for (int i = 1; i <= m; ++i) wfm(i, k, l) = std::complex<float>(transfer(l, fre(i), dir(k)));
    }
};

TEST(RaoStore, HalfAndQuarterCirclesEqualTheAnalyticFullCircle) {
    struct Case {
        std::vector<double> given;
        int code;
        std::vector<double> expected_deg;
    } cases[] = {
        {{0, 45, 90, 135, 180}, 1, {0, 45, 90, 135, 180, 225, 270, 315, 360}},
        {{0, 10, 30, 90}, 2, {0, 10, 30, 90, 150, 170, 180, 190, 210, 270, 330, 350, 360}},
        {{0, 20, 100, 170}, 1, {0, 20, 100, 170, 260, 340, 360}},  // 180 is not inserted
    };
    // Code 1 completes a half circle. Code 2 completes a quarter circle, mirrored about 90 and
    // then about 180, so 0, 10, 30, 90 grows to 13 directions. In the third case the last given
    // direction is 170, and the new ones are 360 minus each earlier given direction (260, 340 and
    // 360), so neither 180 nor 190 appears.
    const std::vector<double> freqs{0.3, 0.7, 1.1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        RaoTable t(freqs, c.given);
        int isympr = c.code;
        RAO_STORE(t.wfm, t.dir, t.fre, isympr);
        // The routine resets the symmetry code to 0 after completing the table.
        EXPECT_EQ(isympr, 0);
        const int nd = static_cast<int>(c.expected_deg.size());
        expect_full_circle(t.dir, nd);
        // The frequency extent stays at 3, and only the direction extent grows to nd.
        ASSERT_EQ(t.wfm.extent(1), 3);
        ASSERT_EQ(t.wfm.extent(2), nd);
        ASSERT_EQ(t.wfm.extent(3), 6);
        ASSERT_EQ(t.fre.size(), 3u);
        EXPECT_EQ(t.fre(2), 0.7f);
        for (int k = 1; k <= nd; ++k) {
            EXPECT_NEAR(t.dir(k), c.expected_deg[static_cast<std::size_t>(k - 1)] * kDeg, 2e-6) << k;
            for (int l = 1; l <= 6; ++l)
                for (int i = 1; i <= 3; ++i) {
                    const std::complex<double> truth = transfer(l, t.fre(i), t.dir(k));
                    // Values at the new directions must agree with the analytic full circle to
                    // within 1e-5 in complex magnitude.
                    EXPECT_LE(std::abs(std::complex<double>(t.wfm(i, k, l)) - truth), 1e-5)
                        << "dir " << k << " motion " << l;
                }
        }
    }
}

TEST(RaoStore, EdgeCasesLeaveTheTableAndSetCodeZero) {
    // Codes 0, 3 and -1: unchanged, code 0.
    for (int code : {0, 3, -1}) {
        RaoTable t({0.5, 0.9}, {0, 90, 180});
        // A second table built the same way serves as the reference values.
        const RaoTable before({0.5, 0.9}, {0, 90, 180});
        int isympr = code;
        RAO_STORE(t.wfm, t.dir, t.fre, isympr);
        EXPECT_EQ(isympr, 0);
        ASSERT_EQ(t.dir.size(), 3u);
        ASSERT_EQ(t.wfm.size(), before.wfm.size());
        for (std::size_t k = 0; k < t.wfm.size(); ++k) EXPECT_EQ(t.wfm.data()[k], before.wfm.data()[k]);
    }
    // One direction: the list and the table keep it with both codes.
    for (int code : {1, 2}) {
        RaoTable t({0.5}, {0});
        const std::complex<float> v = t.wfm(1, 1, 2);
        int isympr = code;
        RAO_STORE(t.wfm, t.dir, t.fre, isympr);
        EXPECT_EQ(isympr, 0);
        ASSERT_EQ(t.dir.size(), 1u);
        EXPECT_EQ(t.dir(1), 0.0f);
        EXPECT_EQ(t.wfm(1, 1, 2), v);
    }
    // No frequencies: the direction list is still completed.
    {
        // Under code 2 the directions 0 and 90 become 0, 90, 180, 270 and 360, while the table
        // keeps an empty frequency extent.
        RaoTable t({}, {0, 90});
        int isympr = 2;
        RAO_STORE(t.wfm, t.dir, t.fre, isympr);
        expect_full_circle(t.dir, 5);
        EXPECT_EQ(t.wfm.extent(1), 0);
        EXPECT_EQ(t.wfm.extent(2), 5);
        EXPECT_EQ(isympr, 0);
    }
}

}  // namespace
}  // namespace talvex::rao_store_tests
