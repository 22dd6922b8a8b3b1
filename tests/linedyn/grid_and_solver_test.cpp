// ctest-labels: speed_round3
// Long frequency grids: single-precision rounding of the frequencies is not
// taken for an uneven grid, while a frequency off the grid still is.  The
// complex skyline solver's pivot tests at the ends of the number range, and
// sea states of different lines one after the other on the driver's kept
// work storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <complex>
#include <string>
#include <thread>
#include <vector>

#include "linedyn/qel.hpp"
#include "sea_state_fixture.hpp"

namespace talvex::grid_and_solver_tests {
namespace {

using namespace linedyn_test;

class LongGrid : public LineAnalysisTest {};

// n frequencies on [0.2, 2.0] rad/s: each computed in double and stored as
// float, or (accumulated) each the previous plus the float step.
std::vector<float> grid(int n, bool accumulated) {
    std::vector<float> f(static_cast<std::size_t>(n));
    const double dw = 1.8 / (n - 1);
    f[0] = 0.2f;
    for (int i = 1; i < n; ++i)
        f[static_cast<std::size_t>(i)] = accumulated ? f[static_cast<std::size_t>(i - 1)] + static_cast<float>(dw)
                                                     : static_cast<float>(0.2 + dw * i);
    return f;
}

std::vector<float> white_sea(std::size_t n) {
    std::vector<float> s(2 * n, 0.0f);
    std::fill(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), 1.0f);
    return s;
}

TEST_F(LongGrid, TwoThousandPointsRunAndAgreeWithACoarserGrid) {
    Line l = horizontal_line(2, 0.0f);
    const std::vector<float> coarse = grid(200, false);
    const SeaStateRun ref = run_sea_state(l, coarse, white_sea(coarse.size()));
    ASSERT_EQ(ref.status, 0) << ref.out;
    for (bool accumulated : {false, true}) {
        for (int n : {1500, 2000}) {
            const std::vector<float> f = grid(n, accumulated);
            const SeaStateRun r = run_sea_state(l, f, white_sea(f.size()));
            ASSERT_EQ(r.status, 0) << n << (accumulated ? " accumulated\n" : "\n") << r.out;
            EXPECT_EQ(r.out.find("not evenly spaced"), std::string::npos);
            // A smooth response on a white sea: the finer trapezoid sum
            // stays within a small part of the coarse one.
            for (std::size_t k = 0; k < r.sigma.size(); ++k) {
                ASSERT_TRUE(std::isfinite(r.sigma[k])) << k;
                EXPECT_NEAR(r.sigma[k], ref.sigma[k], 2e-3 * ref.sigma[k] + 1e-6f) << n << " node " << k;
            }
        }
    }
}

TEST_F(LongGrid, AFrequencyOffTheGridIsStillRefused) {
    Line l = horizontal_line(2, 0.0f);
    std::vector<float> f = grid(2000, false);
    const double dw = 1.8 / 1999;
    // Two steps of the grid of which one is 1e-3 of a step long and the
    // other that much short: far beyond rounding.
    f[1000] += static_cast<float>(1e-3 * dw);
    const SeaStateRun r = run_sea_state(l, f, white_sea(f.size()));
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, " ERROR in FREADM: Frequencies of the wave spectrum are not evenly spaced\n");
}

// [[1, 1], [1, 1 + delta]] times the scale c: the reduced second pivot is
// c delta; the right-hand side c (1, 1) gives x = (1, 0).  The stability
// test and the solution must not depend on the scale, including scales
// whose squares leave the range of doubles, and pivots whose imaginary part
// is the larger.
TEST(ComsolScaling, StabilityTestAndSolutionAtEveryScale) {
    using cd = std::complex<double>;
    for (const cd c : {cd(1.0, 0.0), cd(1e200, 0.0), cd(3e-170, 0.0), cd(0.25e180, -2e180), cd(-1e-160, 7e-160),
                       cd(0.3, 2.0)}) {
        for (const double delta : {1e-7, 1e-5}) {
            const cd d = c * (1.0 + delta);
            std::vector<double> a = {c.real(), c.imag(), c.real(), c.imag(), d.real(), d.imag()};
            std::vector<double> b = {c.real(), c.imag(), c.real(), c.imag()};
            const std::vector<int> msky = {1, 3};
            int ierr = 9;
            COMSOL(a, b, msky, 1e-6, 4, 1, -1, 3, ierr);
            if (delta < 1e-6) {
                EXPECT_EQ(ierr, -4) << c << " " << delta;
                continue;
            }
            ASSERT_EQ(ierr, 0) << c << " " << delta;
            EXPECT_NEAR(b[0], 1.0, 1e-9) << c;
            EXPECT_NEAR(b[1], 0.0, 1e-9) << c;
            EXPECT_NEAR(b[2], 0.0, 1e-9) << c;
            EXPECT_NEAR(b[3], 0.0, 1e-9) << c;
        }
    }
}

TEST(ComsolScaling, SolutionWithGivenFactorsRefusesAZeroPivot) {
    // Factors whose second pivot is 0: a solution alone reports it instead
    // of dividing by it.
    std::vector<double> a = {2, 0, 0.5, 0, 0, 0}, b = {1, 0, 1, 0};
    const std::vector<int> msky = {1, 3};
    int ierr = 9;
    COMSOL(a, b, msky, 1e-6, 4, 1, -1, 4, ierr);
    EXPECT_EQ(ierr, -3);
    // Back substitution alone divides by nothing.
    COMSOL(a, b, msky, 1e-6, 4, 1, -1, 6, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(b, (std::vector<double>{0.5, 0, 1, 0}));
}

// Four matrices of one skyline profile solved side by side give, lane by
// lane, what the one-matrix solver gives each alone, to the bit; a lane
// with a zero pivot and one that fails the stability test get the
// one-matrix solver's codes and leave the other lanes alone.  With every
// lane sound, the pivots' reciprocals are taken for all lanes at once.
TEST(ComsolLanes, EachLaneIsTheOneMatrixSolution) {
    for (const bool failing : {true, false}) {
        SCOPED_TRACE(failing ? "two failing lanes" : "every lane sound");
        // Profile of 7 equations: column heights 1 2 3 2 4 3 2.
        const std::vector<int> msky = {1, 3, 6, 8, 12, 15, 17};
        const int n = 7, nsky = 17, nrhs = 2;
        constexpr int K = COMSOL_LANE_COUNT;
        static_assert(K >= 4);  // lanes 1 and 2 fail below
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
        };
        std::vector<std::vector<double>> a(K), b(K);
        for (int l = 0; l < K; ++l) {
            for (int p = 0; p < nsky; ++p) {
                a[l].push_back(next());
                a[l].push_back(next());
            }
            for (int j = 1; j <= n; ++j) a[l][2 * (msky[j - 1] - 1)] += 8.0;  // diagonally dominant
            for (int p = 0; p < n * nrhs; ++p) {
                b[l].push_back(next());
                b[l].push_back(next());
            }
        }
        // Lane 1: zero first pivot.  Lane 2: the second pivot reduced to a
        // millionth of itself and less (column 2 is (1, 1 + 1e-8) times the
        // first pivot, with the (1, 2) term equal to the first pivot).
        if (failing) {
            a[1][0] = a[1][1] = 0.0;
            a[2][2] = a[2][4] = a[2][0];
            a[2][3] = a[2][5] = a[2][1];
            a[2][4] *= 1.0 + 1e-8;
            a[2][5] *= 1.0 + 1e-8;
        }

        std::vector<double> A(2 * K * nsky), B(2 * K * n * nrhs);
        for (int l = 0; l < K; ++l) {
            for (int p = 0; p < nsky; ++p) {
                A[2 * K * p + l] = a[l][2 * p];
                A[2 * K * p + K + l] = a[l][2 * p + 1];
            }
            for (int p = 0; p < n * nrhs; ++p) {
                B[2 * K * p + l] = b[l][2 * p];
                B[2 * K * p + K + l] = b[l][2 * p + 1];
            }
        }
        std::array<int, K> lane_ierr{};
        COMSOL_LANES(A, B, msky, 1e-6, 2 * n, nrhs, lane_ierr);
        for (int l = 0; l < K; ++l) {
            SCOPED_TRACE(l);
            int ierr = 9;
            COMSOL(a[l], b[l], msky, 1e-6, 2 * n, nrhs, -1, 3, ierr);
            EXPECT_EQ(lane_ierr[l], ierr);
            if (ierr != 0) continue;
            for (int p = 0; p < nsky; ++p) {
                EXPECT_EQ(std::memcmp(&A[2 * K * p + l], &a[l][2 * p], sizeof(double)), 0) << p;
                EXPECT_EQ(std::memcmp(&A[2 * K * p + K + l], &a[l][2 * p + 1], sizeof(double)), 0) << p;
            }
            for (int p = 0; p < n * nrhs; ++p) {
                EXPECT_EQ(std::memcmp(&B[2 * K * p + l], &b[l][2 * p], sizeof(double)), 0) << p;
                EXPECT_EQ(std::memcmp(&B[2 * K * p + K + l], &b[l][2 * p + 1], sizeof(double)), 0) << p;
            }
        }
        EXPECT_EQ(lane_ierr[0], 0);
        EXPECT_EQ(lane_ierr[1], failing ? -3 : 0);
        EXPECT_EQ(lane_ierr[2], failing ? -4 : 0);
        EXPECT_EQ(lane_ierr[3], 0);
    }
}

// Loads on the last rows only (a line loaded at its fairlead): the solution
// satisfies the symmetric system it was given, for the one-matrix solver,
// for the lanes (each its own matrix), and for a factorisation followed by
// solutions of their own (the rows above the loads pass the forward
// substitution unchanged).
TEST(ComsolLeadingZeroLoads, SolutionSatisfiesTheSystem) {
    using cd = std::complex<double>;
    // 3 degrees of freedom a node, 5 nodes: column heights 1 2 3 4 5 6 4 5 6 ...
    const int n = 15;
    std::vector<int> msky;
    for (int j = 1, top = 0; j <= n; ++j) msky.push_back(top += j <= 3 ? j : 4 + (j - 1) % 3);
    const int nsky = msky.back();
    auto first = [&](int j) { return j - (msky[j - 1] - (j > 1 ? msky[j - 2] : 0)) + 1; };
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    };
    constexpr int K = COMSOL_LANE_COUNT;
    std::vector<std::vector<double>> a(K), b(K);
    for (int l = 0; l < K; ++l) {
        for (int p = 0; p < 2 * nsky; ++p) a[l].push_back(next());
        for (int j = 1; j <= n; ++j) a[l][2 * (msky[j - 1] - 1)] += 6.0;
        b[l].assign(2 * n, 0.0);
        for (int i = n - 2; i <= n; ++i) b[l][2 * (i - 1)] = next(), b[l][2 * (i - 1) + 1] = next();
    }
    // |A x - b| (A symmetric, its upper profile in skyline order) over |b|.
    auto residual = [&](const std::vector<double>& as, const std::vector<double>& bs, const std::vector<double>& x) {
        auto at = [&](int i, int j) {  // 1-based, i <= j inside the profile
            const int p = msky[j - 1] - (j - i) - 1;
            return cd(as[2 * p], as[2 * p + 1]);
        };
        double worst = 0.0;
        for (int i = 1; i <= n; ++i) {
            cd s = -cd(bs[2 * (i - 1)], bs[2 * (i - 1) + 1]);
            for (int j = 1; j <= n; ++j) {
                const int lo = std::min(i, j), hi = std::max(i, j);
                if (lo >= first(hi)) s += at(lo, hi) * cd(x[2 * (j - 1)], x[2 * (j - 1) + 1]);
            }
            worst = std::max(worst, std::abs(s));
        }
        return worst;
    };
    for (int l = 0; l < K; ++l) {
        SCOPED_TRACE(l);
        std::vector<double> af = a[l], x = b[l];
        int ierr = 9;
        COMSOL(af, x, msky, 1e-6, 2 * n, 1, -1, 3, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_LT(residual(a[l], b[l], x), 1e-12);
        EXPECT_NE(x[0], 0.0);  // the load reaches the first rows
        // Factors alone, then the solution with them (in one call, and in
        // two: forward substitution with the pivots, then back substitution).
        std::vector<double> af2 = a[l];
        COMSOL(af2, x, msky, 1e-6, 2 * n, 1, -1, 1, ierr);
        ASSERT_EQ(ierr, 0);
        for (const std::vector<int>& steps : {std::vector<int>{4}, std::vector<int>{5, 6}}) {
            std::vector<double> x2 = b[l];
            for (const int flag : steps) {
                COMSOL(af2, x2, msky, 1e-6, 2 * n, 1, -1, flag, ierr);
                ASSERT_EQ(ierr, 0);
            }
            EXPECT_EQ(x2, x);
        }
    }
    std::vector<double> A(2 * K * nsky), B(2 * K * n);
    for (int l = 0; l < K; ++l) {
        for (int p = 0; p < nsky; ++p) A[2 * K * p + l] = a[l][2 * p], A[2 * K * p + K + l] = a[l][2 * p + 1];
        for (int p = 0; p < n; ++p) B[2 * K * p + l] = b[l][2 * p], B[2 * K * p + K + l] = b[l][2 * p + 1];
    }
    std::array<int, K> lane_ierr{};
    COMSOL_LANES(A, B, msky, 1e-6, 2 * n, 1, lane_ierr);
    for (int l = 0; l < K; ++l) {
        SCOPED_TRACE(l);
        ASSERT_EQ(lane_ierr[l], 0);
        std::vector<double> x(2 * n);
        for (int p = 0; p < n; ++p) x[2 * p] = B[2 * K * p + l], x[2 * p + 1] = B[2 * K * p + K + l];
        EXPECT_LT(residual(a[l], b[l], x), 1e-12);
    }
}

TEST_F(LongGrid, SeaStatesOfDifferentLinesInTurnKeepTheirResults) {
    // The driver's work storage outlives a call (one per thread): a longer
    // line, a shorter one and the longer one again on this thread must each
    // give what it gives on a fresh thread.
    std::vector<float> f;
    for (int i = 0; i < 30; ++i) f.push_back(0.3f + 0.05f * static_cast<float>(i));
    const std::vector<float> sea = white_sea(f.size());
    Line longer = three_segment_line(4, true), shorter = horizontal_line(2, 0.5f);
    auto on_fresh_thread = [&](Line& l) {
        SeaStateRun r;
        std::thread t([&] { r = run_sea_state(l, f, sea); });
        t.join();
        reset();
        return r;
    };
    const SeaStateRun long_alone = on_fresh_thread(longer), short_alone = on_fresh_thread(shorter);
    ASSERT_EQ(long_alone.status, 0) << long_alone.out;
    ASSERT_EQ(short_alone.status, 0) << short_alone.out;
    for (Line* l : {&longer, &shorter, &longer}) {
        const SeaStateRun r = run_sea_state(*l, f, sea);
        reset();
        const SeaStateRun& want = l == &longer ? long_alone : short_alone;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.sigma, want.sigma);
        EXPECT_EQ(r.signif, want.signif);
        EXPECT_EQ(r.extreme, want.extreme);
        EXPECT_EQ(r.tz, want.tz);
        EXPECT_EQ(r.out, want.out);
    }
}

}  // namespace
}  // namespace talvex::grid_and_solver_tests
