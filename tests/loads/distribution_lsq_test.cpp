// ctest-labels: distribution
// Least-squares force distribution: against the minimum-norm solution of
// the weighted problem computed with LAPACK in double precision, and the
// hand-checkable cases of single thrusters and symmetric layouts.
#include <gtest/gtest.h>
#include <lapacke.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "loads/distribution_lsq.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace distribution_lsq_tests {

using namespace talvex;

namespace {

constexpr float PI = 3.1415927f;

// Holds one OPTFOR distribution problem as parallel per-line and per-thruster arrays, together
// with the work arrays that OPTFOR fills and the flag it keeps between runs.
struct Problem {
    // lines
    std::vector<float> ldir, lx, ly, lw, llev, lcap;
    std::vector<int> lint;
    // thrusters
    std::vector<float> tcap, tx, ty, tfac, tdir, tforce;
    std::vector<int> ttype;
    // The requested surge, sway and yaw; with mask[2] at 0 the yaw request is ignored, as
    // SingleAzimuthAtOriginWithYawFree relies on.
    float force[3] = {0, 0, 0};
    int mask[3] = {1, 1, 1};
    // results and state
    std::vector<float> ltens, G, A, AT, D, X0, Y, ATBI;
    // OPTFOR sets this to 1 once it has built its matrices; run() never clears it, and later runs
    // then skip re-reading the geometry.
    int built = 0;
    int status = 0;

    int L() const { return static_cast<int>(ldir.size()); }
    int T() const { return static_cast<int>(tcap.size()); }
    void add_line(float dir, float x, float y, float w, float level, float cap, int intact = 1) {
        ldir.push_back(dir), lx.push_back(x), ly.push_back(y), lw.push_back(w), llev.push_back(level),
            lcap.push_back(cap), lint.push_back(intact);
    }
    void add_thruster(int type, float x, float y, float cap, float dir = 0.0f, float factor = 1.0f) {
        // tforce starts at -7 so a test can tell that OPTFOR wrote nothing into it.
        ttype.push_back(type), tx.push_back(x), ty.push_back(y), tcap.push_back(cap), tdir.push_back(dir),
            tfac.push_back(factor), tforce.push_back(-7.0f);
    }
    // Gives OPTFOR one column per line and two per thruster (count = L + 2T), with ld held at 1 or
    // more so an empty problem still gets non-empty buffers. G and A are re-allocated only when
    // their size changes, so a matrix built by an earlier run survives into the next one; the
    // other work arrays are cleared on every call.
    void run(int unit = 6) {
        const int count = L() + 2 * T();
        const int ld = count > 0 ? count : 1;
        // Filled with -99 so untouched tensions stand out, and kept at length 1 or more even when
        // there are no lines.
        ltens.assign(static_cast<std::size_t>(L() > 0 ? L() : 1), -99.0f);
        if (G.size() != static_cast<std::size_t>(3 * ld)) {
            G.assign(static_cast<std::size_t>(3 * ld), 0.0f);
            A.assign(static_cast<std::size_t>(3 * ld), 0.0f);
        }
        AT.assign(static_cast<std::size_t>(3 * ld), 0.0f);
        ATBI = AT;
        D.assign(static_cast<std::size_t>(ld), 0.0f);
        X0 = D;
        Y = D;
        OPTFOR(PI, unit, L(), ldir.data(), lx.data(), ly.data(), lw.data(), llev.data(), lcap.data(), lint.data(),
               tcap.data(), T(), ttype.data(), tx.data(), ty.data(), tfac.data(), force, mask, ltens.data(),
               tforce.data(), tdir.data(), built, ld, G.data(), A.data(), AT.data(), D.data(), X0.data(), Y.data(),
               ATBI.data(), status);
    }
    // The force the result exerts (surge, sway, yaw).
    std::array<double, 3> delivered() const {
        // Sums thruster forces and line tensions along their directions; yaw is the moment x
        // sin(dir) - y cos(dir). Example: a -100e3 push along x at y = 10 gives +1e6, and the same
        // push at y = -10 gives -1e6, so the two cancel.
        std::array<double, 3> f{0, 0, 0};
        for (int i = 0; i < T(); ++i) {
            const auto u = static_cast<std::size_t>(i);
            const double c = std::cos(tdir[u]), s = std::sin(tdir[u]);
            f[0] += tforce[u] * c;
            f[1] += tforce[u] * s;
            f[2] += tforce[u] * (tx[u] * s - ty[u] * c);
        }
        for (int j = 0; j < L(); ++j) {
            const auto u = static_cast<std::size_t>(j);
            const double c = std::cos(ldir[u]), s = std::sin(ldir[u]);
            f[0] += ltens[u] * c;
            f[1] += ltens[u] * s;
            f[2] += ltens[u] * (lx[u] * s - ly[u] * c);
        }
        return f;
    }
};

// Weighted minimum-change solution in double precision: minimise
// sum (y - x0)^2 / d subject to A y = f, through z = d^(-1/2) (y - x0) and
// the minimum-norm solution of (A d^(1/2)) z = f - A x0 by dgelsd.
// Returns false when the problem does not have rank 3.
bool reference(const Problem& p, std::vector<double>& y, double& condition) {
    const int T = p.T(), L = p.L(), n = L + 2 * T;
    std::vector<double> A(static_cast<std::size_t>(3 * n), 0.0), d(static_cast<std::size_t>(n), 0.0),
        x0(static_cast<std::size_t>(n), 0.0);
    auto col = [&](int k, double a, double b, double c) {
        A[static_cast<std::size_t>(3 * k)] = a, A[static_cast<std::size_t>(3 * k + 1)] = b,
                                       A[static_cast<std::size_t>(3 * k + 2)] = c;
    };
    for (int i = 0; i < T; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const double w = std::fabs(static_cast<double>(p.tfac[u]) * p.tcap[u]);
        // An azimuth thruster (type 1) takes two free columns, an x force with moment -y and a y
        // force with moment x. Any other type takes one column along its fixed direction, and its
        // second column keeps zero weight, so its second result is 0.
        if (p.ttype[u] == 1) {
            col(2 * i, 1, 0, -p.ty[u]);
            col(2 * i + 1, 0, 1, p.tx[u]);
            d[static_cast<std::size_t>(2 * i)] = d[static_cast<std::size_t>(2 * i + 1)] = w;
        } else {
            const double c = std::cos(p.tdir[u]), s = std::sin(p.tdir[u]);
            col(2 * i, c, s, p.tx[u] * s - p.ty[u] * c);
            d[static_cast<std::size_t>(2 * i)] = w;
        }
    }
    for (int j = 0; j < L; ++j) {
        const auto u = static_cast<std::size_t>(j);
        const double c = std::cos(p.ldir[u]), s = std::sin(p.ldir[u]);
        col(2 * T + j, c, s, p.lx[u] * s - p.ly[u] * c);
        // A line's weight is its margin (cap - level) times its factor, floored at 0. A zero
        // weight zeroes the scaled column, so the solution leaves that line at its start x0.
        d[static_cast<std::size_t>(2 * T + j)] = std::max(0.0, (static_cast<double>(p.lcap[u]) - p.llev[u]) * p.lw[u]);
        // An intact line starts at its level and a broken one starts at 0.
        x0[static_cast<std::size_t>(2 * T + j)] = p.lint[u] * static_cast<double>(p.llev[u]);
    }
    // Column-major 3 x n matrix A d^(1/2); right-hand side of length max(3, n).
    std::vector<double> M(static_cast<std::size_t>(3 * n));
    for (int k = 0; k < n; ++k)
        for (int r = 0; r < 3; ++r)
            M[static_cast<std::size_t>(r + 3 * k)] =
                A[static_cast<std::size_t>(r + 3 * k)] * std::sqrt(d[static_cast<std::size_t>(k)]);
    // dgelsd writes the n-long solution over b, so b needs a leading dimension of at least max(3,
    // n).
    const int ldb = std::max(3, n);
    std::vector<double> b(static_cast<std::size_t>(ldb), 0.0);
    for (int r = 0; r < 3; ++r) {
        double f0 = 0;
        for (int k = 0; k < n; ++k) f0 += A[static_cast<std::size_t>(r + 3 * k)] * x0[static_cast<std::size_t>(k)];
        b[static_cast<std::size_t>(r)] = p.force[r] - f0;
    }
    std::vector<double> sv(3);
    lapack_int rank = 0;
    // Singular values below 1e-10 times the largest count as zero; a rank below 3 means the
    // request cannot be met, and the trial is skipped.
    const lapack_int info =
        LAPACKE_dgelsd(LAPACK_COL_MAJOR, 3, n, 1, M.data(), 3, b.data(), ldb, sv.data(), 1e-10, &rank);
    if (info != 0 || rank < 3) return false;
    // The ratio of the largest to the smallest of the three singular values of A d^(1/2).
    condition = sv[0] / sv[2];
    y.resize(static_cast<std::size_t>(n));
    // Maps back from z: y = x0 + sqrt(d) z, and the first n entries of b now hold z.
    for (int k = 0; k < n; ++k)
        y[static_cast<std::size_t>(k)] = x0[static_cast<std::size_t>(k)] +
                                         std::sqrt(d[static_cast<std::size_t>(k)]) * b[static_cast<std::size_t>(k)];
    return true;
}

// Runs each test in a scratch directory with unit 30 opened on ERRORS.TXT, so OPTFOR's messages
// from run(30) land in a file the test can read; TearDown restores the previous directory.
class Distribution : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::filesystem::path old;
    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        fio::reset();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(30, "ERRORS.TXT", o);
    }
    void TearDown() override {
        fio::reset();
        std::filesystem::current_path(old);
    }
    std::string errors() {
        // Flushes first, or messages still buffered would be missing from the file.
        fio::flush_all();
        return dir.read("ERRORS.TXT");
    }
};

TEST_F(Distribution, MatchesWeightedMinimumNormSolution) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int checked = 0;
    for (int trial = 0; trial < 200; ++trial) {
        Problem p;
        // Between 1 and 6 thrusters and between 0 and 8 lines, with about one line in five broken.
        const int T = 1 + static_cast<int>(gen() % 6);
        const int L = static_cast<int>(gen() % 9);
        for (int i = 0; i < T; ++i)
            p.add_thruster(gen() % 2 == 0 ? 1 : 2, 50 * u(gen), 30 * u(gen), 500e3f + 300e3f * u(gen), PI * u(gen));
        for (int j = 0; j < L; ++j) {
            const float level = 500e3f + 200e3f * u(gen);
            p.add_line(PI * u(gen), 40 * u(gen), 40 * u(gen), 1.0f + 0.8f * u(gen), level,
                       level + 500e3f + 300e3f * u(gen), gen() % 5 == 0 ? 0 : 1);
        }
        p.force[0] = 1000e3f * u(gen);
        p.force[1] = 1000e3f * u(gen);
        p.force[2] = 20000e3f * u(gen);
        std::vector<double> y;
        double condition = 1.0;
        // Rank-deficient draws are skipped; the closing check makes sure that more than 150 of the
        // 200 trials were compared.
        if (!reference(p, y, condition)) continue;
        p.run(30);
        ASSERT_EQ(p.status, 0) << "trial " << trial;
        ++checked;
        // The program solves in single precision: its error grows with the
        // condition of the weighted system (float epsilon times the
        // condition, with a margin), never below the fixed 1e-4.
        double scale = 1.0;
        for (double v : y) scale = std::max(scale, std::fabs(v));
        // Example: with a largest |y| of 8e5 and a condition of 500, scale = 8e5 * 6 = 4.8e6, so
        // the tolerance is 480.
        scale *= std::max(1.0, 0.012 * condition);
        for (int i = 0; i < T; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const double y1 = y[2 * ui], y2 = y[2 * ui + 1];
            // An azimuth result comes back as a magnitude tforce and an angle tdir; the comparison
            // is made on its x and y components, and the angle must lie in [0, 2 PI).
            if (p.ttype[ui] == 1) {
                EXPECT_NEAR(p.tforce[ui] * std::cos(p.tdir[ui]), y1, 1e-4 * scale) << trial;
                EXPECT_NEAR(p.tforce[ui] * std::sin(p.tdir[ui]), y2, 1e-4 * scale) << trial;
                EXPECT_GE(p.tdir[ui], 0.0f);
                EXPECT_LT(p.tdir[ui], 2 * PI);
            } else {
                EXPECT_NEAR(p.tforce[ui], y1, 1e-4 * scale) << trial;
            }
        }
        for (int j = 0; j < L; ++j)
            EXPECT_NEAR(p.ltens[static_cast<std::size_t>(j)], y[static_cast<std::size_t>(2 * T + j)], 1e-4 * scale)
                << trial;
        // The request is met exactly in every degree of freedom.
        const auto f = p.delivered();
        EXPECT_NEAR(f[0], p.force[0], 1e-4 * scale);
        EXPECT_NEAR(f[1], p.force[1], 1e-4 * scale);
        // The yaw tolerance is 50 times wider because the moment arms reach about 50 m.
        EXPECT_NEAR(f[2], p.force[2], 1e-4 * scale * 50);
    }
    EXPECT_GT(checked, 150);
}

TEST_F(Distribution, ZeroWeightLinesKeepTheirStartAndLargerFactorTakesMore) {
    Problem p;
    p.add_thruster(1, 30, 0, 800e3f);
    p.add_thruster(1, -30, 0, 800e3f);
    p.add_line(0.3f, 20, 10, 1.0f, 500e3f, 500e3f);      // capacity = level: weight 0
    p.add_line(2.0f, -20, 10, 1.0f, 400e3f, 400e3f, 0);  // broken, weight 0: stays at 0
    p.add_line(PI, -20, -5, 1.0f, 300e3f, 900e3f);
    p.add_line(PI, -20, -5, 3.0f, 300e3f, 900e3f);  // same line, larger factor
    p.force[0] = -600e3f;
    p.force[1] = 200e3f;
    p.force[2] = 1000e3f;
    p.run(30);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.ltens[0], 500e3f);
    EXPECT_EQ(p.ltens[1], 0.0f);
    EXPECT_GT(std::fabs(p.ltens[3] - 300e3f), std::fabs(p.ltens[2] - 300e3f));
    EXPECT_NEAR((p.ltens[3] - 300e3f) / (p.ltens[2] - 300e3f), 3.0, 1e-3);
}

// A single azimuth at the origin with yaw freed: the request (300e3, -400e3) gives a magnitude of
// 500e3 at atan2(-4, 3), wrapped into [0, 2 PI) as 2 PI - atan2(4, 3).
TEST_F(Distribution, SingleAzimuthAtOriginWithYawFree) {
    Problem p;
    p.add_thruster(1, 0, 0, 500e3f);
    p.force[0] = 300e3f;
    p.force[1] = -400e3f;
    p.force[2] = 1.0e6f;  // ignored
    p.mask[2] = 0;
    p.run(30);
    ASSERT_EQ(p.status, 0);
    EXPECT_FLOAT_EQ(p.tforce[0], 500e3f);
    EXPECT_NEAR(p.tdir[0], 2 * PI - std::atan2(4.0f, 3.0f), 1e-6);
    EXPECT_EQ(p.built, 1);
}

// With yaw requested, a thruster at the origin has a zero moment column, so the problem has rank 2
// and OPTFOR reports error 2.
TEST_F(Distribution, SingleAzimuthCannotCarryYaw) {
    Problem p;
    p.add_thruster(1, 0, 0, 500e3f);
    p.force[0] = 300e3f;
    p.run(30);
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.tforce[0], -7.0f);  // nothing written
    EXPECT_NE(p.built, 1);          // tried again next time
    EXPECT_NE(errors().find(" *********** ERROR  2 in OPTFOR ************\n Thrusters do not span 3 dimensions\n"),
              std::string::npos)
        << errors();
}

TEST_F(Distribution, RadialLinesGiveTheLinesMessageEvenWhenTheDeterminantIsOnlyTiny) {
    // Fairleads on a circle with the lines running radially: the yaw row is
    // zero but for rounding.
    Problem p;
    // For a fairlead at 37 (cos b, sin b) pulling along b, the moment 37 cos b sin b - 37 sin b
    // cos b is zero apart from rounding.
    for (int j = 0; j < 8; ++j) {
        const float b = 0.3f + j * PI / 4;
        p.add_line(b, 37.0f * std::cos(b), 37.0f * std::sin(b), 1.0f, 500e3f, 1500e3f);
    }
    p.force[0] = 100e3f;
    p.run(30);
    EXPECT_EQ(p.status, -1);
    EXPECT_NE(errors().find("ERROR  3 in OPTFOR"), std::string::npos);
    EXPECT_NE(errors().find(" Mooring lines do not span 3 dimensions"), std::string::npos);
}

TEST_F(Distribution, MixedAndEmptyMessagesAndNoWeights) {
    Problem p;
    // A thruster and a line that both sit at the origin give no yaw between them, so the mixed
    // thrusters-and-lines message is expected.
    p.add_thruster(1, 0, 0, 500e3f);
    p.add_line(0.0f, 0, 0, 1.0f, 100e3f, 600e3f);
    p.run(30);
    EXPECT_EQ(p.status, -1);
    Problem q;  // all weights zero: reported, not a division by zero
    // A factor of 0 gives each thruster a weight of |0 * cap| = 0.
    q.add_thruster(1, 10, 0, 500e3f, 0.0f, 0.0f);
    q.add_thruster(1, -10, 0, 500e3f, 0.0f, 0.0f);
    q.mask[2] = 1;
    q.run(30);
    EXPECT_EQ(q.status, -1);
    const std::string e = errors();
    EXPECT_NE(e.find(" Thrusters and mooring lines do not span 3 dimensions"), std::string::npos);
    EXPECT_NE(e.find("ERROR  2 in OPTFOR"), std::string::npos);
}

// Two fixed thrusters at y = ±10 pointing along x share the -200e3 surge equally, so their moments
// cancel. The third points along y and gets nothing, and fixed directions come back unchanged.
TEST_F(Distribution, FixedThrusterPushesBackwardsAndBuiltMatrixIsKept) {
    Problem p;
    p.add_thruster(2, 0, 10, 500e3f, 0.0f);
    p.add_thruster(2, 0, -10, 500e3f, 0.0f);
    p.add_thruster(2, 0, 0, 500e3f, PI / 2);
    p.force[0] = -200e3f;
    p.run(30);
    ASSERT_EQ(p.status, 0);
    EXPECT_NEAR(p.tforce[0], -100e3f, 1.0f);
    EXPECT_NEAR(p.tforce[1], -100e3f, 1.0f);
    EXPECT_NEAR(p.tforce[2], 0.0f, 1.0f);
    EXPECT_EQ(p.tdir[0], 0.0f);
    // With the flag at 1 a changed geometry is not taken in: only the
    // request changes the answer, linearly.
    p.ty[0] = 50.0f;
    p.tcap[0] = 1.0f;
    p.force[0] = -400e3f;
    p.run(30);
    EXPECT_NEAR(p.tforce[0], -200e3f, 1.0f);
    EXPECT_NEAR(p.tforce[1], -200e3f, 1.0f);
}

TEST_F(Distribution, FourAzimuthsShareASurgeRequestEqually) {
    Problem p;
    // The layout is symmetric, so each azimuth carries a quarter of the request, 250e3, pointing
    // at PI.
    const float xs[4] = {40, -40, -40, 40}, ys[4] = {30, 30, -30, -30};
    for (int i = 0; i < 4; ++i) p.add_thruster(1, xs[i], ys[i], 600e3f);
    p.force[0] = -1000e3f;
    p.run(30);
    ASSERT_EQ(p.status, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p.tforce[static_cast<std::size_t>(i)], 250e3f, 0.5f);
        EXPECT_NEAR(p.tdir[static_cast<std::size_t>(i)], PI, 1e-6);
    }
    const auto f = p.delivered();
    EXPECT_NEAR(f[0], -1000e3, 1.0);
    EXPECT_NEAR(f[1], 0.0, 1.0);
    EXPECT_NEAR(f[2], 0.0, 10.0);
}

TEST(DistributionMatrices, SmallRoutinesAgainstHandValues) {
    // A (2 x 3) with leading dimension 3, D = (1, 2, 3).
    const float A[9] = {1, 4, 0, 2, 5, 0, 3, 6, 0};
    const float D[3] = {1, 2, 3};
    float C[4] = {0, 0, 0, 0};
    // C = A D A^T, so C[0] = 1*1*1 + 2*2*2 + 3*3*3 and C[1] = C[2] = 1*4*1 + 2*5*2 + 3*6*3.
    MULTADAT(A, D, C, 2, 3, 3, 2);
    EXPECT_FLOAT_EQ(C[0], 1 + 8 + 27);
    EXPECT_FLOAT_EQ(C[1], 4 + 20 + 54);
    EXPECT_FLOAT_EQ(C[2], 4 + 20 + 54);
    EXPECT_FLOAT_EQ(C[3], 16 + 50 + 108);
    float AT[6];
    // The transpose has (1,2,3) as its first column, so AT[3] begins the second column with 4.
    MTRSP(A, AT, 2, 3, 3, 3);  // 3 x 2
    EXPECT_EQ(AT[0], 1.0f);
    EXPECT_EQ(AT[1], 2.0f);
    EXPECT_EQ(AT[2], 3.0f);
    EXPECT_EQ(AT[3], 4.0f);
    float P[4];
    // A A^T gives 1+4+9 = 14 and 16+25+36 = 77 on its diagonal.
    MULT(A, AT, P, 2, 3, 2, 3, 3, 2);
    EXPECT_FLOAT_EQ(P[0], 14);
    EXPECT_FLOAT_EQ(P[3], 77);
    float Q[6];
    // Row k of AT is scaled by D[k], so Q[2] = 3*3 and Q[5] = 3*6.
    MULTD(D, AT, Q, 3, 2, 3, 3);
    EXPECT_FLOAT_EQ(Q[2], 9);
    EXPECT_FLOAT_EQ(Q[5], 18);
    const float B[9] = {2, 0, 0, 1, 3, 0, 0, 0, 4};
    float BI[9];
    int st = 5;
    INV3X3(B, BI, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(BI[0], 0.5f);
    EXPECT_FLOAT_EQ(BI[3], -1.0f / 6.0f);
    EXPECT_FLOAT_EQ(BI[4], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(BI[8], 0.25f);
    // The second column of S is twice the first, so S is singular and the status is -1.
    const float S[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
    INV3X3(S, BI, st);
    EXPECT_EQ(st, -1);
}

}  // namespace

}  // namespace distribution_lsq_tests
