// ctest-labels: linedyn_assembly
// The skyline library against dense linear algebra: the complex solver
// against LAPACK's zsysv, the profile of the line model by hand counts,
// assembly with constraints against T^T EM T formed densely.
#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <vector>

#include "linedyn/fe_model.hpp"
#include "linedyn/qel.hpp"
#include "numerics/lapack.hpp"
#include "support/captured.hpp"

namespace talvex::qel_tests {
namespace {

using cplx = std::complex<double>;
using e2e::captured;

// A random complex symmetric matrix with the given column heights, stored
// in skyline form (pairs of doubles) and densely (column-major, full).
struct Profile {
    // Number of complex equations; column j of the matrix is equation j.
    int n;
    // Running count of stored entries: msky[j-1] is the 1-based position of column j's diagonal in
    // sky, so column j's height is msky[j-1] minus msky[j-2]. For example, heights 1, 2, 3 give
    // msky 1, 3, 6.
    std::vector<int> msky;
    // Interleaved real and imaginary parts, column after column, each column running from its
    // topmost stored row down to the diagonal.
    std::vector<double> sky;
    // Holds both triangles, so zsysv can read the upper one. Entries outside the profile stay
    // zero, so both storages describe the same matrix.
    std::vector<cplx> dense;
};

Profile random_profile(int n, std::mt19937& rng) {
    std::uniform_int_distribution<int> hd(1, 8);
    std::uniform_real_distribution<double> v(-1.0, 1.0);
    // sky starts empty and is filled by push_back, while dense starts as n*n zeros.
    Profile p{n, std::vector<int>(static_cast<std::size_t>(n)), {}, std::vector<cplx>(static_cast<std::size_t>(n * n))};
    int pos = 0;
    for (int j = 1; j <= n; ++j) {
        // Capping the height at j keeps every column inside rows 1..j. For example, column 2 with
        // a draw of 5 stores rows 1 and 2, and column 1 always stores only its diagonal.
        const int h = std::min(hd(rng), j);
        for (int r = j - h + 1; r <= j; ++r) {
            cplx a(v(rng), v(rng));
            if (r == j) a += cplx(12.0, 3.0);  // keeps the matrix well conditioned
            p.sky.push_back(a.real());
            p.sky.push_back(a.imag());
            // Writing both (r, j) and (j, r) makes dense symmetric; on the diagonal the two writes
            // hit the same element.
            p.dense[static_cast<std::size_t>((r - 1) + (j - 1) * n)] = a;
            p.dense[static_cast<std::size_t>((j - 1) + (r - 1) * n)] = a;
        }
        pos += h;
        p.msky[static_cast<std::size_t>(j - 1)] = pos;
    }
    return p;
}

// Holds 2*n*nrhs doubles as interleaved complex values: each right-hand side is n consecutive
// complex entries, the column-major layout lapack_solve hands to zsysv with leading dimension n.
std::vector<double> random_rhs(int n, int nrhs, std::mt19937& rng) {
    std::uniform_real_distribution<double> v(-1.0, 1.0);
    std::vector<double> b(static_cast<std::size_t>(2 * n * nrhs));
    for (double& x : b) x = v(rng);
    return b;
}

std::vector<cplx> lapack_solve(const Profile& p, const std::vector<double>& b, int nrhs) {
    // Works on a copy because zsysv overwrites its matrix with the factorisation, and the Profile
    // is reused by the caller.
    std::vector<cplx> a = p.dense;
    std::vector<cplx> x(static_cast<std::size_t>(p.n * nrhs));
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = cplx(b[2 * i], b[2 * i + 1]);
    std::vector<lapack_int> ipiv(static_cast<std::size_t>(p.n));
    // 'U' makes zsysv read only the upper triangle, the same half the skyline stores; the solution
    // comes back in x.
    const int info = LAPACKE_zsysv(LAPACK_COL_MAJOR, 'U', p.n, nrhs, a.data(), p.n, ipiv.data(), x.data(), p.n);
    EXPECT_EQ(info, 0);
    return x;
}

// Norm-wise relative error: the largest entry error over the largest entry of the reference, so
// small reference entries do not inflate the measure.
double max_rel_diff(const std::vector<double>& got, const std::vector<cplx>& want) {
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        num = std::max(num, std::abs(cplx(got[2 * i], got[2 * i + 1]) - want[i]));
        den = std::max(den, std::abs(want[i]));
    }
    return num / den;
}

TEST(Comsol, AgreesWithLapackZsysvOnRandomProfiles) {
    std::mt19937 rng(4711);
    // Sizes run from a single diagonal (n = 1) to 300 equations with heights up to 8, each with
    // one and three right-hand sides.
    for (int n : {1, 2, 7, 40, 300})
        for (int nrhs : {1, 3}) {
            Profile p = random_profile(n, rng);
            std::vector<double> b = random_rhs(n, nrhs, rng);
            const std::vector<cplx> want = lapack_solve(p, b, nrhs);
            // Starts at a value COMSOL never returns here, so a call that leaves ierr untouched
            // fails the assertion.
            int ierr = 99;
            // Flag 3 factorises and solves in one call. The matrix is overwritten with its factors
            // and b with the solution, which is then compared in place.
            COMSOL(p.sky, b, p.msky, 1e-12, 2 * n, nrhs, -1, 3, ierr);
            ASSERT_EQ(ierr, 0) << "n " << n;
            EXPECT_LT(max_rel_diff(b, want), 1e-10) << "n " << n << " nrhs " << nrhs;
        }
}

TEST(Comsol, SplitTasksEqualTheCompleteSolution) {
    std::mt19937 rng(99);
    const int n = 60, nrhs = 3;
    Profile p0 = random_profile(n, rng);
    const std::vector<double> b0 = random_rhs(n, nrhs, rng);
    int ierr = 0;
    Profile whole = p0;
    std::vector<double> want = b0;
    // The reference is the one-call solution (flag 3); whole.sky now holds factors, so each
    // sequence below starts again from p0.
    COMSOL(whole.sky, want, p0.msky, 1e-12, 2 * n, nrhs, -1, 3, ierr);
    ASSERT_EQ(ierr, 0);
    // Each sequence must reproduce flag 3: factorise (1) then solve (4); flag 2 then back
    // substitution (6); or factorise, forward substitution (5) and back substitution (6).
    const std::vector<std::vector<int>> sequences = {{1, 4}, {2, 6}, {1, 5, 6}};
    for (const auto& seq : sequences) {
        Profile p = p0;
        std::vector<double> b = b0;
        for (int flag : seq) {
            COMSOL(p.sky, b, p.msky, 1e-12, 2 * n, nrhs, -1, flag, ierr);
            ASSERT_EQ(ierr, 0);
        }
        // The bound is relative for large entries and absolute near zero, allowing for the
        // different order of operations across split calls.
        for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], want[i], 1e-13 * (1 + std::abs(want[i])));
    }
}

// Header COMSOL writes before each error report; the expected strings below append the
// case-specific lines to it.
const char* const kComsolHead = "\n\n\n *** ERROR RETURN FROM  Q E L  LIBRARY ROUTINE COMSOL\n\n";

TEST(Comsol, StabilityBoundaryAndFailureMessages) {
    // [[1, 1], [1, 1 + delta]]: the reduced second pivot is delta.
    struct Case {
        double delta;
        int ierr;
    } cases[] = {{1e-7, -4}, {1e-5, 0}};
    for (const Case& c : cases) {
        // Skyline of [[1, 1], [1, 1 + delta]], stored as (1,1), (1,2), (2,2). Eliminating row 1
        // leaves 1 + delta - 1 = delta as the second pivot. With eps 1e-6, delta 1e-7 falls below
        // eps times the original diagonal 1 and fails, while 1e-5 passes.
        std::vector<double> a = {1, 0, 1, 0, 1 + c.delta, 0};
        std::vector<double> b = {1, 0, 1, 0};
        std::vector<int> msky = {1, 3};
        int ierr = 0;
        // captured hands COMSOL a unit to write on and returns everything written there, so the
        // exact message text can be compared.
        const std::string out = captured([&](int u) { COMSOL(a, b, msky, 1e-6, 4, 1, u, 3, ierr); });
        EXPECT_EQ(ierr, c.ierr);
        if (c.ierr == -4) {
            EXPECT_EQ(out, std::string(kComsolHead) +
                               "     EQUATION     2  FAILED THE STABILITY TEST\n"
                               "     EPS =  0.1000E-05     ABS(A(I,I)) =  0.1000E+01     ABS(D(I,I)) =  0.1000E-06\n");
            // The diagonal slot already holds the reduced pivot when COMSOL stops. The 1e-15
            // tolerance absorbs the rounding of 1 + 1e-7 - 1.
            EXPECT_NEAR(a[4], c.delta, 1e-15);  // stopped after forming the pivot
        } else {
            EXPECT_EQ(out, "");
            // The right-hand side equals the first column, so x = (1, 0).
            EXPECT_NEAR(b[0], 1.0, 1e-9);  // x = (1, 0)
            EXPECT_NEAR(b[2], 0.0, 1e-9);
        }
    }
    {
        // With delta 0 the reduced pivot is exactly zero, which is reported as -3, not as a
        // stability failure.
        std::vector<double> a = {1, 0, 1, 0, 1, 0}, b = {1, 0, 1, 0};
        std::vector<int> msky = {1, 3};
        int ierr = 0;
        const std::string out = captured([&](int u) { COMSOL(a, b, msky, 1e-6, 4, 1, u, 3, ierr); });
        EXPECT_EQ(ierr, -3);
        EXPECT_EQ(out, std::string(kComsolHead) + "     ZERO PIVOT ELEMENT IN EQUATION     2\n");
    }
    {
        // A NEQ2 of 1 is refused with -1, and the message echoes NEQ2, NRHS and IFLAG; the other
        // calls in these tests pass twice the number of complex equations.
        std::vector<double> a = {1, 0}, b = {1, 0};
        std::vector<int> msky = {1};
        int ierr = 0;
        const std::string out = captured([&](int u) { COMSOL(a, b, msky, 1e-6, 1, 1, u, 3, ierr); });
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(out, std::string(kComsolHead) + "     ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG\n" +
                           std::string(32, ' ') + "1       1       3\n");
    }
    {
        std::vector<double> a(8), b(4);
        // A height of 3 in column 2 would reach above row 1, so COMSOL returns -2 and prints J,
        // MSKY(J-1) and MSKY(J).
        std::vector<int> msky = {1, 4};  // column 2 claims three rows
        int ierr = 0;
        const std::string out = captured([&](int u) { COMSOL(a, b, msky, 1e-6, 4, 1, u, 3, ierr); });
        EXPECT_EQ(ierr, -2);
        EXPECT_EQ(out, std::string(kComsolHead) + "     INCORRECT ENTRIES IN MSKY :  J   MSKY(J-1)  MSKY(J)\n" +
                           std::string(34, ' ') + "2" + std::string(10, ' ') + "1" + std::string(8, ' ') + "4\n");
    }
}

// The line model's control matrices after BUILDFEM for NEL elements.
FE_LINE_MODEL line_controls(int NEL, int unit, int& status) {
    FE_LINE_MODEL m;
    FE_COUNTS c;
    c.NSEG = 1;
    c.NEL = NEL;
    c.NNOD = NEL + 1;
    c.NDOF = 3 * c.NNOD;
    // Three dofs per node on NEL + 1 nodes, less the six dofs of the two end nodes, which are
    // prescribed.
    c.NEQ = 3 * NEL - 3;
    fe_size_model(m, c);
    // Slots 16 and 69 (1-based, hence the -1) receive the node and element counts after sizing and
    // before BUILDFEM reads them.
    m.FE_KEY_DATA[16 - 1] = c.NNOD;
    m.FE_KEY_DATA[69 - 1] = NEL;
    BUILDFEM(m.FE_KEY_DATA, m.ASSEMBLY_PARAMS, m.ELEM_NODES, m.ELEM_NODE_START, m.MSC, m.NODE_DOF_START,
             m.CEQ_DOFS, m.MPMCEQ, m.DOF_EQUATION, m.MSKY, m.CEQ_COEFFS, unit, status);
    return m;
}

// Worked count: the free nodes 2..NEL each give three equations, and column heights run 1..6 and
// then 4, 5, 6 per node. So NEL = 3 gives 21 entries, NEL = 4 gives 21 + 15 = 36, and both match
// 15 NEL - 24.
TEST(Prass, LineModelProfileByHandCounts) {
    for (int NEL : {1, 2, 10}) {
        int status = 0;
        FE_LINE_MODEL m = line_controls(NEL, -1, status);
        ASSERT_EQ(status, 0);
        const auto& ap = m.ASSEMBLY_PARAMS;
        EXPECT_EQ(ap[AP_NEQ - 1], 3 * NEL - 3);
        EXPECT_EQ(ap[AP_NPRES - 1], 6);
        EXPECT_EQ(ap[AP_NMASTERED - 1], 0);
        EXPECT_EQ(ap[AP_NSPEC - 1], 6);
        if (NEL >= 2) {
            EXPECT_EQ(ap[AP_NSKY - 1], 15 * NEL - 24);
        } else {
            EXPECT_EQ(ap[AP_NSKY - 1], 0);
        }
        if (NEL >= 3) {
            EXPECT_EQ(ap[AP_MAXHEIGHT - 1], 6);
            EXPECT_EQ(ap[AP_MAXHEIGHT_NODE - 1], 3);
        }
        int prev = 0;
        for (int j = 1; j <= 3 * NEL - 3; ++j) {
            // Columns 1..6 belong to nodes 2 and 3 and grow by one each. After that, each column
            // reaches back to the first dof of the previous node: j = 7 gives 4, j = 9 gives 6, j
            // = 10 gives 4 again.
            const int want = j <= 6 ? j : 4 + (j - 7) % 3;
            EXPECT_EQ(m.MSKY[static_cast<std::size_t>(j - 1)] - prev, want) << "NEL " << NEL << " column " << j;
            prev = m.MSKY[static_cast<std::size_t>(j - 1)];
        }
        // Prescribed ends under constraints 1..6, free dofs numbered in order.
        EXPECT_EQ(m.DOF_EQUATION[0], -1);
        EXPECT_EQ(m.DOF_EQUATION[static_cast<std::size_t>(3 * NEL + 2)], -6);
        if (NEL >= 2) {
            EXPECT_EQ(m.DOF_EQUATION[3], 1);
        }
    }
}

// One node of 25 dofs, dof 1 constrained to `masters` of the dofs 2, 3, ...
struct MasterCase {
    // One node owning dofs 1..25 and no elements. mpm gives where each constraint starts in ceq,
    // and ceq lists the constrained dof followed by its masters 2, 3, ....
    std::vector<int> nds = {1, 26}, ens = {1}, en = {}, msc = std::vector<int>(25, 1), mpm, ceq;
    std::vector<int> ap = std::vector<int>(50), deq = std::vector<int>(25), msky = std::vector<int>(25);
    // With 20 masters the constraint is accepted; with 21 PRASS reports too many.
    explicit MasterCase(int masters) {
        msc[0] = 0;
        mpm = {1, 2 + masters};
        ceq.push_back(1);
        for (int k = 0; k < masters; ++k) ceq.push_back(2 + k);
        ap[AP_NNOD - 1] = 1;
        ap[AP_NEL - 1] = 0;
        ap[AP_NDOF - 1] = 25;
        ap[AP_NCEQ - 1] = 1;
    }
};

TEST(Prass, ErrorsAreCountedAndWrittenOnlyOnAPositiveUnit) {
    {
        int status = 0;
        FE_LINE_MODEL m = line_controls(4, -1, status);
        // Status 3 is illegal; dofs 5 and 8 (0-based 4 and 7) get it so that PRASS must report
        // both.
        m.MSC[4] = 3;
        m.MSC[7] = 3;
        int ierr = 0;
        const std::string out = captured([&](int u) {
            PRASS(m.NODE_DOF_START, m.ELEM_NODE_START, m.ELEM_NODES, m.MSC, m.MPMCEQ, m.CEQ_DOFS, u,
                  m.ASSEMBLY_PARAMS, m.DOF_EQUATION, m.MSKY, ierr);
        });
        EXPECT_EQ(ierr, -2);
        const std::string one =
            "\n\n\n *** ERROR return from a QEL library routine\n\n"
            "     Illegal status code encountered for  d o f  no.       5\n\n"
            "     Detected by subroutine PRASS, directly or indirectly\n";
        // The second message differs from the first only in the dof number, printed in a field of
        // eight characters.
        std::string two = one;
        two.replace(two.find("       5"), 8, "       8");
        EXPECT_EQ(out, one + two);
        ierr = 0;
        // The same failure on unit 0 must write nothing but still set ierr to -2.
        const std::string none = captured([&](int) {
            PRASS(m.NODE_DOF_START, m.ELEM_NODE_START, m.ELEM_NODES, m.MSC, m.MPMCEQ, m.CEQ_DOFS, 0,
                  m.ASSEMBLY_PARAMS, m.DOF_EQUATION, m.MSKY, ierr);
        });
        EXPECT_EQ(none, "");
        EXPECT_EQ(ierr, -2);
    }
    for (int masters : {20, 21}) {
        MasterCase c(masters);
        int ierr = 0;
        const std::string out = captured([&](int u) {
            PRASS(c.nds, c.ens, c.en, c.msc, c.mpm, c.ceq, u, c.ap, c.deq, c.msky, ierr);
        });
        if (masters == 20) {
            EXPECT_EQ(ierr, 0);
            // One dof has masters, and that dof 1 maps to minus its constraint number.
            EXPECT_EQ(c.ap[AP_NMASTERED - 1], 1);
            EXPECT_EQ(c.deq[0], -1);
        } else {
            EXPECT_EQ(ierr, -1);
            EXPECT_NE(out.find("     D o f  no.       1 is coupled to too many (=  21 master  d o f s\n"),
                      std::string::npos);
        }
    }
}

// Upper-triangle skyline entry (r, c), 0 outside the profile.
double sky_at(const std::vector<double>& s, const std::vector<int>& msky, int r, int c) {
    if (r > c) std::swap(r, c);
    const int h = msky[static_cast<std::size_t>(c - 1)] - (c > 1 ? msky[static_cast<std::size_t>(c - 2)] : 0);
    // A row more than height - 1 above the diagonal lies outside the profile.
    if (c - r >= h) return 0.0;
    return s[static_cast<std::size_t>(msky[static_cast<std::size_t>(c - 1)] - (c - r) - 1)];
}

TEST(Addem, ConstraintsWithMastersGiveTtEmT) {
    // Three nodes of two dofs, two elements.  Dof 1 prescribed (c0 0.3);
    // dof 5 = 0.2 + 0.7 u2 - 0.4 u4.  Free dofs 2, 3, 4, 6 are equations 1-4.
    std::vector<int> nds = {1, 3, 5, 7}, ens = {1, 3, 5}, en = {1, 2, 2, 3};
    std::vector<int> msc = {0, 1, 1, 1, 0, 1};
    // Constraint 1 is dof 1 alone, and constraint 2 is dof 5 with masters 2 and 4. The coef slot
    // of each constrained dof holds its constant, and the master slots hold the factors.
    std::vector<int> mpm = {1, 2, 5}, ceq = {1, 5, 2, 4};
    std::vector<double> coef = {0.3, 0.2, 0.7, -0.4};
    std::vector<int> ap(50), deq(6), msky(4);
    ap[AP_NNOD - 1] = 3;
    ap[AP_NEL - 1] = 2;
    ap[AP_NDOF - 1] = 6;
    ap[AP_NCEQ - 1] = 2;
    int ierr = 0;
    PRASS(nds, ens, en, msc, mpm, ceq, -1, ap, deq, msky, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(ap[AP_NEQ - 1], 4);
    // T maps (u1..u6) = T q + c for free equations q (dofs 2, 3, 4, 6).
    double T[6][4] = {};
    double c[6] = {0.3, 0, 0, 0, 0.2, 0};
    T[1][0] = T[2][1] = T[3][2] = T[5][3] = 1.0;
    // u5 depends on q1 (u2) with 0.7 and on q3 (u4) with -0.4.
    T[4][0] = 0.7;
    T[4][2] = -0.4;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> v(-1, 1);
    // sm holds NSKY real entries and r holds one right-hand side of NEQ entries, matching NSV = 1
    // in the calls below.
    std::vector<double> sm(static_cast<std::size_t>(ap[AP_NSKY - 1])), r(4);
    double K[4][4] = {}, F[4] = {};
    for (int e = 1; e <= 2; ++e) {
        std::vector<double> em(16);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i <= j; ++i) em[static_cast<std::size_t>(i + 4 * j)] = em[static_cast<std::size_t>(j + 4 * i)] = v(rng);
        ADDEM(em, coef, ap, nds, deq, ens, en, mpm, ceq, msky, e, 4, -1, 1, sm, r, ierr);
        ASSERT_EQ(ierr, 0);
        // Element e joins nodes e and e + 1, so its four dofs are global dofs d0 + 1 .. d0 + 4.
        const int d0 = 2 * (e - 1);  // first global dof of the element, 0-based
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) {
                double s = 0.0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        s += T[d0 + i][a] * em[static_cast<std::size_t>(i + 4 * j)] * T[d0 + j][b];
                K[a][b] += s;
            }
        for (int a = 0; a < 4; ++a)
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) F[a] -= T[d0 + i][a] * em[static_cast<std::size_t>(i + 4 * j)] * c[d0 + j];
    }
    for (int a = 1; a <= 4; ++a)
        for (int b = a; b <= 4; ++b) EXPECT_NEAR(sky_at(sm, msky, a, b), K[a - 1][b - 1], 1e-13) << a << "," << b;
    for (int a = 0; a < 4; ++a) EXPECT_NEAR(r[static_cast<std::size_t>(a)], F[a], 1e-13);
}

TEST(Addem, SixPrescribedColumnsAndAWrongColumnCount) {
    int status = 0;
    FE_LINE_MODEL m = line_controls(3, -1, status);
    const int NEQ = 6;
    std::vector<double> em(36);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i <= j; ++i) em[static_cast<std::size_t>(i + 6 * j)] = em[static_cast<std::size_t>(j + 6 * i)] = 1.0 + i + 10.0 * j;
    std::vector<double> sm(static_cast<std::size_t>(m.ASSEMBLY_PARAMS[AP_NSKY - 1])), rhs(6 * NEQ);
    int ierr = 0;
    ADDEM(em, m.CEQ_COEFFS, m.ASSEMBLY_PARAMS, m.NODE_DOF_START, m.DOF_EQUATION, m.ELEM_NODE_START, m.ELEM_NODES,
          m.MPMCEQ, m.CEQ_DOFS, m.MSKY, 1, 6, -1, 6, sm, rhs, ierr);
    ASSERT_EQ(ierr, 0);
    // Element 1: dofs 1-3 prescribed (constraints 1-3, c0 = -1), 4-6 equations 1-3.
    for (int k = 1; k <= 6; ++k)
        for (int q = 1; q <= NEQ; ++q) {
            // Column k of rhs belongs to constraint k. For constraints 1-3 the entry is em(row q +
            // 3, column k), because c0 = -1 turns -em c0 into +em. Constraints 4-6 and equations
            // 4-6 lie outside element 1 and stay zero.
            const double want = (k <= 3 && q <= 3) ? em[static_cast<std::size_t>((q + 2) + 6 * (k - 1))] : 0.0;
            EXPECT_EQ(rhs[static_cast<std::size_t>((q - 1) + NEQ * (k - 1))], want) << k << "," << q;
        }
    ierr = 0;
    const std::string out = captured([&](int u) {
        ADDEM(em, m.CEQ_COEFFS, m.ASSEMBLY_PARAMS, m.NODE_DOF_START, m.DOF_EQUATION, m.ELEM_NODE_START,
              m.ELEM_NODES, m.MPMCEQ, m.CEQ_DOFS, m.MSKY, 2, 6, u, 2, sm, rhs, ierr);
    });
    // NSV 2 is refused with -1, and the message names the argument value and the element.
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out,
              "\n\n\n *** ERROR return from a QEL library routine\n\n"
              "     Incorrect value of argument NSV (=       2)\n"
              "     when calling  ADDEM  for element        2\n");
}

}  // namespace
}  // namespace talvex::qel_tests
