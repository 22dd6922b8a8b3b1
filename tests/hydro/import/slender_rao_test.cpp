// ctest-labels: slender_model
// The slender-element motion solution: the Gauss-Jordan solver against
// LAPACK, the equation of motion of a one-degree-of-freedom oscillator, and
// the viscous iteration against a fixed point computed with numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hydro/import/slender_rao.hpp"
#include "hydro/import/slender_reference_values.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/lapack.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "support/captured.hpp"

namespace talvex::slender_rao_tests {
namespace {

// ---- GAUSS_JORDAN_SOLVE ----------------------------------------------------

TEST(SlenderGaussJordan, AgreesWithLapackOn200Systems) {
    constexpr int N = 12;
    // A fixed seed keeps the 200 systems the same on every run.
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int trial = 0; trial < 200; ++trial) {
        // Diagonally weighted, so that every system is well conditioned.
        std::vector<float> A0(N * N), b0(N);
        for (int c = 0; c < N; ++c)
            for (int r = 0; r < N; ++r) A0[r + N * c] = u(gen) + (r == c ? 4.0f * (1 + trial % 3) : 0.0f);
        for (float& v : b0) v = 10.0f * u(gen);

        // The solver overwrites A with the inverse and b with the solution, so LAPACK gets its own
        // copies and A0 is kept for the inverse check.
        std::vector<float> A = A0, b = b0, Al = A0, bl = b0;
        int flag = 0, work[3 * N];
        GAUSS_JORDAN_SOLVE(A.data(), N, N, b.data(), 1, N, 1, flag, work);
        int ipiv[N];
        ASSERT_EQ(lapack::sgesv(N, 1, Al.data(), N, ipiv, bl.data(), N), 0);
        // A flag of 1 means solved; the singular cases below give 2.
        EXPECT_EQ(flag, 1);
        for (int i = 0; i < N; ++i) EXPECT_NEAR(b[i], bl[i], 1e-4 * std::max(1.0f, std::fabs(bl[i]))) << trial;
        // A now holds the inverse: A A0 = I.
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j) {
                double s = 0;
                // The product is summed in double so the check measures the solver, not the
                // check's own rounding.
                for (int k = 0; k < N; ++k) s += double(A[i + N * k]) * A0[k + N * j];
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-4) << trial << " " << i << " " << j;
            }
    }
}

TEST(SlenderGaussJordan, SingularAndEmptySystems) {
    // Two equal rows (values exact in binary, so the elimination leaves an
    // exactly zero row).
    constexpr int N = 4;
    // Rows 1 and 2 are both (8, 2, 1, 0).
    float A[N * N] = {8, 8, 1, 0, 2, 2, 4, 1, 1, 1, 0, 2, 0, 0, 2, 8};  // column by column
    float b[N] = {1, 1, 2, 3};
    int flag = 0, work[3 * N];
    GAUSS_JORDAN_SOLVE(A, N, N, b, 1, N, 1, flag, work);
    EXPECT_EQ(flag, 2);

    // An all-zero matrix.
    float Z[N * N] = {};
    GAUSS_JORDAN_SOLVE(Z, N, N, b, 1, N, 1, flag, work);
    EXPECT_EQ(flag, 2);

    // n = 0: flag 1 and nothing changed.
    float one[1] = {3.0f}, rhs[1] = {6.0f};
    flag = 0;
    // An order of 0 with flag 1 leaves the matrix and the right-hand side untouched.
    GAUSS_JORDAN_SOLVE(one, 1, 0, rhs, 1, 1, 1, flag, work);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(one[0], 3.0f);
    EXPECT_EQ(rhs[0], 6.0f);

    // A permutation needs column exchanges that are undone afterwards.
    float P[9] = {0, 0, 2, 4, 0, 0, 0, 1, 0};  // rows (0 4 0), (0 0 1), (2 0 0)
    float pb[3] = {8, 3, 6};
    GAUSS_JORDAN_SOLVE(P, 3, 3, pb, 1, 3, 1, flag, work);
    EXPECT_EQ(flag, 1);
    EXPECT_FLOAT_EQ(pb[0], 3.0f);
    EXPECT_FLOAT_EQ(pb[1], 2.0f);
    EXPECT_FLOAT_EQ(pb[2], 3.0f);
    const float inverse[9] = {0, 0.25f, 0, 0, 0, 1, 0.5f, 0, 0};  // column by column
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(P[i], inverse[i]) << i;
}

// ---- CMOT -------------------------------------------------------------------------

struct Diagonal {
    // 6×6 column-major matrices; index k·7 is the k-th diagonal entry.
    float M[36] = {}, B[36] = {}, Bv[36] = {}, C[36] = {};
};

// With diagonal matrices each motion is X = (F + Fv)/(C - ω²M - iω(B + Bv)).
TEST(SlenderCmot, UncoupledOscillators) {
    Diagonal d;
    const float m[6] = {2e6f, 3e6f, 4e6f, 5e8f, 6e8f, 7e8f};
    const float b[6] = {1e5f, 2e5f, 3e5f, 1e7f, 2e7f, 3e7f};
    const float bv[6] = {5e4f, 0, 1e5f, 0, 4e6f, 0};
    const float c[6] = {8e5f, 1e6f, 2.5e7f, 3e8f, 4e8f, 2e8f};
    for (int k = 0; k < 6; ++k) {
        d.M[k * 7] = m[k];
        d.B[k * 7] = b[k];
        d.Bv[k * 7] = bv[k];
        d.C[k * 7] = c[k];
    }
    for (float w : {0.3f, 0.6f, 1.1f}) {
        std::complex<float> F[6], Fv[6], X[6];
        for (int k = 0; k < 6; ++k) {
            F[k] = {1e5f * (k + 1), -3e4f * k};
            Fv[k] = {2e4f, 1e4f * k};
        }
        const std::complex<float> F0[6] = {F[0], F[1], F[2], F[3], F[4], F[5]};
        // CMOT returns false when the matrix is singular. The 6 is the unit for its message.
        ASSERT_TRUE(CMOT(w, d.M, d.B, d.Bv, d.C, F, Fv, 6, X));
        for (int k = 0; k < 6; ++k) {
            const std::complex<double> total = std::complex<double>(F0[k]) + std::complex<double>(Fv[k]);
            const std::complex<double> expected =
                total / std::complex<double>(c[k] - double(w) * w * m[k], -double(w) * (b[k] + bv[k]));
            EXPECT_NEAR(std::abs(std::complex<double>(X[k]) - expected), 0.0, 1e-5 * std::abs(expected))
                << "w " << w << " k " << k;
            EXPECT_EQ(F[k], F0[k] + Fv[k]);  // F comes back as F + Fv
        }
    }
    // At resonance (surge: w^2 = C/M) |X| = |F| / (w B).
    const float wr = std::sqrt(c[0] / m[0]);
    std::complex<float> F[6] = {{3e5f, 4e5f}}, Fv[6] = {}, X[6];
    Diagonal nd = d;
    // Without viscous damping, only B limits the resonance.
    for (float& v : nd.Bv) v = 0.0f;
    ASSERT_TRUE(CMOT(wr, nd.M, nd.B, nd.Bv, nd.C, F, Fv, 6, X));
    EXPECT_NEAR(std::abs(X[0]), 5e5 / (double(wr) * b[0]), 1e-4 * 5e5 / (double(wr) * b[0]));
}

TEST(SlenderCmot, SingularMatrixMessage) {
    Diagonal d;  // all zero
    std::complex<float> F[6] = {{1, 0}}, Fv[6] = {}, X[6];
    bool ok = true;
    // The lambda receives the captured unit, and CMOT writes its singular message there.
    const std::string out = e2e::captured([&](int u) { ok = CMOT(0.5f, d.M, d.B, d.Bv, d.C, F, Fv, u, X); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "\n\n\n\n     *** THE COEFFICIENT MATRIX IN CMOT IS SINGULAR ***\n\n");
}

// ---- SLENDER_RAO ------------------------------------------------------------------

constexpr int MESSAGE_UNIT = 45;
constexpr int ERROR_UNIT = 46;
constexpr int REPORT_UNIT = 47;

// A sea on the grid 0.30 .. 1.20 rad/s by 0.05 with a Pierson-Moskowitz
// spectrum (Hs 4 m, Tp 10 s) on 31 points, as in slender_reference.py.
struct SurgeCase {
    // Wave grid, wave numbers and spectrum for one heading beta, with the excitation, mass,
    // damping and stiffness tables, the potential and viscous results, and an element model that
    // is empty by default.
    std::vector<float> omega, wavek, wspec, sspec;
    float beta = 0.0f;
    std::unique_ptr<SlenderRaoTable> fexc = std::make_unique<SlenderRaoTable>();
    std::unique_ptr<SlenderMatrixTable> M = std::make_unique<SlenderMatrixTable>();
    std::unique_ptr<SlenderMatrixTable> B = std::make_unique<SlenderMatrixTable>();
    std::unique_ptr<SlenderMatrixTable> C = std::make_unique<SlenderMatrixTable>();
    std::unique_ptr<SlenderRaoTable> pot = std::make_unique<SlenderRaoTable>();
    std::unique_ptr<SlenderRaoTable> visc = std::make_unique<SlenderRaoTable>();
    PontoonTable pontoons{};
    ColumnTable columns{};
    CylinderTable cylinders{};
    int npon = 0, ncol = 0, ncyl = 0;

    SurgeCase() {
        for (int i = 0; i <= 18; ++i) {
            // 19 frequencies from 0.30 to 1.20; index 7 is 0.60.
            const float w = static_cast<float>(0.30 + 0.05 * i);
            omega.push_back(w);
            wavek.push_back(w * w / 9.81f);
        }
        for (int j = 0; j <= 30; ++j) {
            const double w = 0.3 + 0.9 * j / 30.0;
            wspec.push_back(static_cast<float>(w));
            sspec.push_back(static_cast<float>(slender_reference::pm_density(w, 4.0, 10.0)));
        }
        // Surge: M 1e6, B 2e4, C 3.6e5 (resonance 0.6 rad/s), excitation 5e5;
        // the other motions held by a stiffness of 1e12.
        for (int f = 1; f <= nfre(); ++f) {
            for (int k = 1; k <= 6; ++k) {
                (*M)(k, k, f) = 1e6f;
                (*C)(k, k, f) = 1e12f;
            }
            (*B)(1, 1, f) = 2e4f;
            (*C)(1, 1, f) = 3.6e5f;
            (*fexc)(f, 1, 1) = {5e5f, 0.0f};
        }
    }
    int nfre() const { return static_cast<int>(omega.size()); }
    // Solves the single heading; the status is 0 on success and -1 after a singular solve.
    int run() {
        int status = 99;
        SLENDER_RAO(nfre(), omega.data(), wavek.data(), 1, &beta, 0.0f, 1025.0f, *fexc, *M, *B, *C, npon,
                    pontoons, ncol, columns, ncyl, cylinders, static_cast<int>(wspec.size()), wspec.data(),
                    sspec.data(), *pot, *visc, MESSAGE_UNIT, status);
        return status;
    }
};

class SlenderRao : public ::testing::Test {
protected:
    // Resets the global units and dialogue switches, opens the message, error and report files in
    // a scratch directory, and routes the error unit and the report unit to them. TearDown closes
    // the files and resets the state again.
    void SetUp() override {
        reset_io_units();
        reset_dlg_switches();
        for (auto [u, name] : {std::pair{MESSAGE_UNIT, "messages.txt"}, {ERROR_UNIT, "errors.txt"}, {REPORT_UNIT, "report.txt"}}) {
            fio::OpenOptions o;
            o.status = fio::OpenStatus::Unknown;
            ASSERT_EQ(fio::open(u, (dir_ / name).string(), o), 0);
        }
        io_units().error_unit() = ERROR_UNIT;
        io_units().unit(UV_REPORT) = REPORT_UNIT;
    }
    void TearDown() override {
        for (int u : {MESSAGE_UNIT, ERROR_UNIT, REPORT_UNIT}) fio::close(u);
        reset_io_units();
        reset_dlg_switches();
    }
    // Flushed first so the file holds everything written so far.
    std::string text(int unit, const char* name) {
        fio::flush(unit);
        return e2e::read_file(dir_ / name);
    }
    e2e::ScratchDir dir_;
};

TEST_F(SlenderRao, EmptyModelConvergesAtOnceToThePotentialSolution) {
    // File level 5 turns on the iteration lines, and with no elements the first iteration already
    // converges.
    dlg_switches()[SW_IFILE] = 5;
    SurgeCase s;
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(slender_rao_last_run().iterations[0], 1);
    EXPECT_TRUE(slender_rao_last_run().converged[0]);
    for (int f = 1; f <= s.nfre(); ++f)
        for (int k = 1; k <= 6; ++k) EXPECT_EQ((*s.visc)(f, 1, k), (*s.pot)(f, 1, k));
    // Potential surge = F / (C - w^2 M - i w B).
    const std::complex<double> expected = 5e5 / std::complex<double>(3.6e5 - 0.36e6, -0.6 * 2e4);
    EXPECT_NEAR(std::abs(std::complex<double>((*s.pot)(7, 1, 1)) - expected), 0.0, 1e-4 * std::abs(expected));
    EXPECT_EQ(text(REPORT_UNIT, "report.txt"), "");
    EXPECT_EQ(text(MESSAGE_UNIT, "messages.txt"), "");
    EXPECT_FALSE(std::filesystem::exists("rao.tst"));
}

TEST_F(SlenderRao, OneColumnInSurgeReachesTheEquivalentLinearisation) {
    dlg_switches()[SW_IFILE] = 5;
    SurgeCase s;
    s.ncol = 1;
    // A column from z = -20 to 0.
    s.columns[0] = {0.0f, 0.0f, -20.0f, 0.0f, 10.0f, 1.0f};
    EXPECT_EQ(s.run(), 0);
    EXPECT_TRUE(slender_rao_last_run().converged[0]);
    const int it = slender_rao_last_run().iterations[0];
    EXPECT_GT(it, 1);
    const int f = 7;  // 0.6 rad/s
    ASSERT_NEAR(s.omega[f - 1], 0.6f, 1e-6f);
    const std::complex<double> ref(slender_reference::SURGE_ONLY_RE, slender_reference::SURGE_ONLY_IM);
    EXPECT_NEAR(std::abs(std::complex<double>((*s.visc)(f, 1, 1)) - ref), 0.0, 1e-3 * std::abs(ref));
    // The drag damps the resonance.
    EXPECT_LT(std::abs((*s.visc)(f, 1, 1)), 0.5f * std::abs((*s.pot)(f, 1, 1)));
    // The iteration lines at file level 5: it - 1 iterations of 6 lines
    // (I3, I3, F8.3).
    const auto lines = e2e::split_lines(text(REPORT_UNIT, "report.txt"));
    // Six lines per iteration, one per degree of freedom, for every iteration but the last. Each
    // line is 3 + 3 + 8 = 14 characters.
    ASSERT_EQ(static_cast<int>(lines.size()), 6 * (it - 1));
    EXPECT_EQ(lines[0].substr(0, 6), "  1  1");
    EXPECT_EQ(lines[0].size(), 14u);
    EXPECT_EQ(lines[5].substr(0, 6), "  1  6");
}

// With the switches reset, SW_IFILE is not at level 5, so the report stays empty.
TEST_F(SlenderRao, IterationLinesOnlyAtFileLevel5) {
    SurgeCase s;
    s.ncol = 1;
    s.columns[0] = {0.0f, 0.0f, -20.0f, 0.0f, 10.0f, 1.0f};
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(text(REPORT_UNIT, "report.txt"), "");
}

TEST_F(SlenderRao, ZeroLengthElementIsIgnoredWithAWarning) {
    SurgeCase s;
    s.ncol = 1;
    // Both ends at z = -20: a zero-length column, which must be warned about and skipped, so the
    // viscous result equals the potential one.
    s.columns[0] = {0.0f, 0.0f, -20.0f, -20.0f, 10.0f, 1.0f};
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(text(ERROR_UNIT, "errors.txt"),
              "\n *********** WARNING from SLENDER_RAO ************\n Slender element of zero length ignored\n \n");
    for (int f = 1; f <= s.nfre(); ++f) {
        EXPECT_TRUE(std::isfinite(std::abs((*s.visc)(f, 1, 1))));
        EXPECT_EQ((*s.visc)(f, 1, 1), (*s.pot)(f, 1, 1));
    }
}

TEST_F(SlenderRao, SingularEquationIsReportedAndReturned) {
    SurgeCase s;
    // Frequency 3 gets all-zero matrices, so its equation of motion is singular.
    for (int k = 1; k <= 6; ++k) (*s.C)(k, k, 3) = 0.0f;
    for (int k = 1; k <= 6; ++k) (*s.M)(k, k, 3) = 0.0f;
    for (int k = 1; k <= 6; ++k) (*s.B)(k, k, 3) = 0.0f;
    EXPECT_EQ(s.run(), -1);
    // One message per solve of that frequency: the potential solution and
    // the single iteration of an empty model.
    const std::string one = "\n\n\n\n     *** THE COEFFICIENT MATRIX IN CMOT IS SINGULAR ***\n\n";
    EXPECT_EQ(text(MESSAGE_UNIT, "messages.txt"), one + one);
    // The counter agrees with the two messages.
    EXPECT_EQ(slender_rao_last_run().singular_solves, 2);
}

}  // namespace
}  // namespace talvex::slender_rao_tests
