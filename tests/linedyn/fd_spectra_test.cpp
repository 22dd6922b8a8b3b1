// ctest-labels: linedyn_fd_blocks
// Dynamic matrix, node spectra and velocity variances against hand values
// and closed forms (complex products through std::complex, exact
// polynomial integrals).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "linedyn/fd_spectra.hpp"
#include "support/captured.hpp"

namespace talvex::fd_spectra_tests {
namespace {

using cd = std::complex<double>;
using e2e::captured;

TEST(FormDynamicMatrix, StiffnessMassDampingAndTheStiffnessOnlyCoupling) {
    // Each matrix holds three diagonal entries. Kc couples the 2 free rows to 2 prescribed
    // freedoms and is stored by columns.
    const std::vector<double> K = {10, -4, 7}, M = {2, 0.5, 1}, C = {0.3, 0.1, 0.2};
    const std::vector<double> Kc = {1, -2, 3, 5};  // 2 rows, 2 prescribed
    // Runs once with Rayleigh factors a = coeffs[1], b = coeffs[2] and once with all zero, where
    // only C stays in the imaginary part.
    for (const std::vector<float>& coeffs : {std::vector<float>{0, 0.1f, 0.05f}, std::vector<float>{0, 0, 0}}) {
        const double w = 1.7, a = coeffs[1], b = coeffs[2];
        // Outputs are prefilled with 9.0, so every checked entry must have been written.
        std::vector<double> sys(6, 9.0), coup(8, 9.0);
        FORM_DYNAMIC_MATRIX(sys, coup, K, Kc, M, C, coeffs, w, 3, 4, 2, 2);
        for (std::size_t i = 0; i < 3; ++i) {
            // Diagonal entry i is K - w^2 M plus i times -w (C + a M + b K). For i = 0 and w = 1.7
            // the real part is 10 - 2.89 x 2 = 4.22.
            EXPECT_DOUBLE_EQ(sys[2 * i], K[i] - w * w * M[i]);
            EXPECT_DOUBLE_EQ(sys[2 * i + 1], -w * (C[i] + a * M[i] + b * K[i]));
            if (coeffs[1] == 0) {
                EXPECT_DOUBLE_EQ(sys[2 * i + 1], -w * C[i]);
            }
        }
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t r = 0; r < 2; ++r) {
                // The coupling keeps Kc as its real part and takes only the stiffness share -w b
                // Kc as imaginary. Each complex column spans 4 doubles.
                EXPECT_EQ(coup[2 * r + 4 * c], Kc[r + 2 * c]);
                EXPECT_DOUBLE_EQ(coup[2 * r + 1 + 4 * c], -w * b * Kc[r + 2 * c]);
            }
    }
}

// One node of three degrees of freedom, two response columns (LDR 6) and
// their direction weights.
const std::vector<cd> kCol1 = {{1, 2}, {3, -1}, {-2, 0.5}}, kCol2 = {{0.5, -1}, {2, 2}, {1, 1}};
const std::vector<double> kWeights = {4.0, 9.0};

// The two columns flattened into interleaved real and imaginary parts, 6 doubles each (LDR).
std::vector<double> columns() {
    std::vector<double> r;
    for (const auto* col : {&kCol1, &kCol2})
        for (const cd& u : *col) r.insert(r.end(), {u.real(), u.imag()});
    return r;
}

// The six values of one column: |u_m|^2 and w Re(u_a conj(u_b)).
std::vector<double> column_sums(const std::vector<cd>& u, double w) {
    // The squared magnitudes stay unweighted; only the three cross terms are scaled by w.
    return {std::norm(u[0]), std::norm(u[1]), std::norm(u[2]), w * std::real(u[0] * std::conj(u[1])),
            w * std::real(u[0] * std::conj(u[2])), w * std::real(u[1] * std::conj(u[2]))};
}

struct Spectra {
    std::vector<double> a = std::vector<double>(6, 7.0);  // AX AY AZ B10 B11 B12 of the one node
    int status = 9;
    std::string out;
};

// f2 is passed before f1, and each of the six outputs is a one-element span of s.a.
Spectra prispc(int NDIRT, int NLDIR1, int NLRV1, int NLRV2, double f1, double f2) {
    Spectra s;
    const std::vector<double> r = columns();
    const std::vector<int> start = {1, 4};
    s.out = captured([&](int u) {
        PRISPC(NDIRT, NLDIR1, 6, 1, 2, NLRV2, NLRV1, start, f2, f1, r, kWeights, std::span(s.a).subspan(0, 1),
               std::span(s.a).subspan(1, 1), std::span(s.a).subspan(2, 1), std::span(s.a).subspan(3, 1),
               std::span(s.a).subspan(4, 1), std::span(s.a).subspan(5, 1), u, s.status);
    });
    return s;
}

TEST(Prispc, DirectionSumsWeightsAndGroups) {
    const double f1 = 0.7, f2 = 1.9;
    // c1w and c2w scale the cross terms by 2 and 3, the square roots of weights 4 and 9; c1 uses
    // factor 1.
    const std::vector<double> c1w = column_sums(kCol1, 2.0), c2w = column_sums(kCol2, 3.0), c1 = column_sums(kCol1, 1.0);
    struct Case {
        const char* what;
        int NDIRT, NLDIR1, NLRV1, NLRV2;
        std::vector<double> want;
    };
    std::vector<double> both(6), one_col(6), swell(6);
    for (std::size_t k = 0; k < 6; ++k) {
        both[k] = f1 * (c1w[k] + c2w[k]);
        one_col[k] = f1 * c1[k];
        // With a swell group, column 1 is scaled by f1 and column 2 by f2. Otherwise both columns
        // are summed under f1.
        swell[k] = f1 * c1w[k] + f2 * c2w[k];
    }
    const Case cases[] = {
        {"two columns, no swell group", 2, 2, 2, 0, both},
        {"one column for two directions: weight 1", 2, 2, 1, 0, one_col},
        {"wind sea and swell", 2, 1, 1, 1, swell},
    };
    for (const Case& c : cases) {
        const Spectra s = prispc(c.NDIRT, c.NLDIR1, c.NLRV1, c.NLRV2, f1, f2);
        ASSERT_EQ(s.status, 0) << c.what << s.out;
        EXPECT_EQ(s.out, "");
        for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(s.a[k], c.want[k], 1e-13) << c.what << ' ' << k;
    }
    const std::string tail = "\n   *** ERROR RETURN FROM ROUTINE - PRISPC - ***\n   *** AT OR NEAR LABEL  900, IERR =   -1   ***\n\n";
    // No column (NLRV 0) or no direction (NLDIR 0) is refused in DIRINT with IERR -1 or -2. PRISPC
    // then adds its record at label 900.
    const Spectra no_columns = prispc(1, 1, 0, 0, f1, f2);
    EXPECT_EQ(no_columns.status, -1);
    EXPECT_EQ(no_columns.out,
              "\n   *** ERROR RETURN FROM ROUTINE - DIRINT - ***\n   *** AT OR NEAR LABEL  910, IERR =   -1   ***\n\n"
              "       *** INCONSISTENCE: NLRV =    0  NLDIR =    1\n" +
                  tail);
    const Spectra no_dirs = prispc(1, 0, 1, 0, f1, f2);
    EXPECT_EQ(no_dirs.status, -1);
    EXPECT_EQ(no_dirs.out,
              "\n   *** ERROR RETURN FROM ROUTINE - DIRINT - ***\n   *** AT OR NEAR LABEL  910, IERR =   -2   ***\n\n"
              "       *** INCONSISTENCE: NLRV =    1  NLDIR =    0\n" +
                  tail);
}

const std::string kIntspFailure =
    "1\n\n\n      *** ERROR IN SUBROUTINE INTSP.\n      *** NUMBER OF INTEGRATION POINTS DO NOT \n"
    "      *** CORRESPOND TO INPUT SPECIFICATIONS. \n";

TEST(Intsp, SimpsonIsExactOnCubicsTrapezoidByHandAndBadCountsAreRefused) {
    auto cubic = [](double x) { return 2.0 * x * x * x - x * x + 3.0 * x - 1.0; };
    // The exact integral from 0.5 to 2.5 comes from the primitive, and Simpson on 3, 5 or 9 equal
    // steps must reproduce it.
    auto primitive = [](double x) { return 0.5 * x * x * x * x - x * x * x / 3.0 + 1.5 * x * x - x; };
    for (int n : {3, 5, 9}) {
        std::vector<double> x(static_cast<std::size_t>(n)), f(x.size());
        for (int i = 0; i < n; ++i) {
            x[static_cast<std::size_t>(i)] = 0.5 + 2.0 * i / (n - 1);
            f[static_cast<std::size_t>(i)] = cubic(x[static_cast<std::size_t>(i)]);
        }
        double r = 0;
        int status = 9;
        INTSP(f, x, r, 2, n, -1, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(r, primitive(2.5) - primitive(0.5), 1e-12) << n;
    }
    const std::vector<double> x = {1, 1.5, 2, 2.5}, f = {1, 4, 2, 6};
    double r = 0;
    int status = 9;
    INTSP(f, x, r, 1, 4, -1, status);
    // Trapezoid at spacing 0.5: 0.5 (0.5 (1 + 6) + 4 + 2) = 4.75.
    EXPECT_DOUBLE_EQ(r, 0.5 * (0.5 * (1 + 6) + 4 + 2));
    INTSP(f, x, r, 0, 2, -1, status);
    // Rule 0 on two points gives 0.5 (1 + 4)/2 = 1.25.
    EXPECT_DOUBLE_EQ(r, 0.5 * (1 + 4) / 2);
    struct Bad {
        int rule, n;
    };
    // Simpson on an even count (4 or 2), rule 3, one trapezoid point and rule 0 with no points are
    // all refused. r keeps 42 and status is -1.
    for (const Bad b : {Bad{2, 4}, Bad{2, 2}, Bad{3, 1}, Bad{1, 1}, Bad{0, 0}}) {
        r = 42.0;
        const std::string out = captured([&](int u) { INTSP(f, x, r, b.rule, b.n, u, status); });
        EXPECT_EQ(status, -1) << b.rule << ' ' << b.n;
        EXPECT_EQ(r, 42.0);
        EXPECT_EQ(out, kIntspFailure);
    }
}

TEST(Resva2, ConstantSpectraGiveHandVariancesInterpolatedAlongTheElements) {
    // Two elements, nodes 1-2-3, three points each; four frequencies.
    const int NEL = 2, NNOD = 3, NIP = 3, NIPT = 6, NFREQ = 4, LB = 2 * NNOD;
    const std::vector<int> nodes = {1, 2, 2, 3}, start = {1, 3, 5};
    const std::vector<double> om = {0.5, 1.0, 1.5, 2.0}, s = {1.0, 2.0, 4.0};
    // LB = 2 NNOD is the blocks' leading dimension. Rows NNOD + 1 to LB keep -5 and must not enter
    // the results.
    std::vector<double> ax, ay, az, b10(static_cast<std::size_t>(LB * NFREQ), -5.0), b11(b10), b12(b10);
    // Spectra are constant in frequency: AX, AY, AZ are 1, 2, 3 times s_n, and B10, B11, B12 are
    // -1, 0.5, 5 times s_n.
    for (int i = 0; i < NFREQ; ++i)
        for (int n = 0; n < NNOD; ++n) {
            const double v = s[static_cast<std::size_t>(n)];
            ax.push_back(v);
            ay.push_back(2 * v);
            az.push_back(3 * v);
            const std::size_t o = static_cast<std::size_t>(n + LB * i);
            b10[o] = -v;
            b11[o] = 0.5 * v;
            b12[o] = 5 * v;
        }
    std::vector<double> w1(NFREQ * NIP), w2(w1), w3(w1), v1(NNOD), v2(v1), v3(v1), covru(3 * NIPT), varr(3 * NIPT, 8.0);
    int status = 9;
    RESVA2(1, NEL, NIPT, NNOD, LB, NFREQ, NIP, nodes, start, w1, w2, w3, b10, b11, b12, om, ax, ay, az, v1, v2, v3,
           covru, varr, -1, status);
    ASSERT_EQ(status, 0);
    // Velocity variance integrates S omega^2. Over 0.5, 1, 1.5, 2 with step 0.5 the trapezoid
    // gives 0.5 (2.125 + 3.25) = 2.6875.
    const double trap = 0.5 * (0.5 * (0.25 + 4.0) + 1.0 + 2.25);  // trapezoid sum of omega^2
    EXPECT_DOUBLE_EQ(v1[0], 1 * trap);
    // Node 3 has s = 4 and the AY factor is 2, so 8 trap.
    EXPECT_DOUBLE_EQ(v2[2], 8 * trap);
    const double factor[6] = {1, 2, 3, -1, 0.5, 5};
    for (int e = 0; e < NEL; ++e)
        for (int k = 0; k < NIP; ++k) {
            // t = 0, 0.5, 1 interpolates linearly between the element's two nodes.
            const double t = 0.5 * k;
            const double sp = (1 - t) * s[static_cast<std::size_t>(e)] + t * s[static_cast<std::size_t>(e + 1)];
            const std::size_t p = static_cast<std::size_t>(NIP * e + k);
            for (std::size_t m = 0; m < 3; ++m) {
                EXPECT_NEAR(varr[3 * p + m], factor[m] * sp * trap, 1e-13) << e << k << m;
                EXPECT_NEAR(covru[3 * p + m], factor[3 + m] * sp * trap, 1e-13) << e << k << m;
            }
        }
    // A single integration point is refused with only the INTSP record.
    const std::string out = captured([&](int u) {
        RESVA2(1, NEL, NIPT, NNOD, LB, NFREQ, 1, nodes, start, w1, w2, w3, b10, b11, b12, om, ax, ay, az, v1, v2, v3,
               covru, varr, u, status);
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out, kIntspFailure);
    // A single frequency also fails in INTSP, but here RESVA2 adds its own record at label 910.
    const std::string one_freq = captured([&](int u) {
        RESVA2(1, NEL, NIPT, NNOD, LB, 1, NIP, nodes, start, w1, w2, w3, b10, b11, b12, om, ax, ay, az, v1, v2, v3,
               covru, varr, u, status);
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(one_freq, kIntspFailure +
                            "\n   *** ERROR RETURN FROM ROUTINE - RESVA2 - ***\n"
                            "   *** AT OR NEAR LABEL  910, IERR =   -1   ***\n\n");
}

// Varying spectra: the trapezoidal variances equal, to the last bit, the
// integrals INTSP forms point by point (node variances interpolated, blocks
// interpolated before their integration).
TEST(Resva2, TrapezoidalVariancesEqualIntspPointByPoint) {
    // LB equals NNOD here, so the blocks have no unused rows.
    const int NEL = 3, NNOD = 4, NIP = 5, NIPT = NEL * NIP, NFREQ = 7, LB = NNOD;
    const std::vector<int> nodes = {1, 2, 2, 3, 3, 4}, start = {1, 3, 5, 7};
    std::vector<double> om, a[3], b[3];
    for (int i = 0; i < NFREQ; ++i) om.push_back(0.3 + 0.17 * i);
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < NNOD * NFREQ; ++k) {
            // Values vary with node and frequency; entry n + NNOD i belongs to node n at frequency
            // i.
            a[m].push_back(1.0 + std::sin(1.3 * k + m));
            b[m].push_back(std::cos(0.7 * k - m));
        }
    std::vector<double> w1(NFREQ * NIP), w2(w1), w3(w1), v1(NNOD), v2(v1), v3(v1), covru(3 * NIPT), varr(3 * NIPT);
    int status = 9;
    RESVA2(1, NEL, NIPT, NNOD, LB, NFREQ, NIP, nodes, start, w1, w2, w3, b[0], b[1], b[2], om, a[0], a[1], a[2], v1, v2,
           v3, covru, varr, -1, status);
    ASSERT_EQ(status, 0);
    std::vector<double> f(NFREQ), vn[3];
    for (int m = 0; m < 3; ++m)
        for (int n = 0; n < NNOD; ++n) {
            for (int i = 0; i < NFREQ; ++i) f[static_cast<std::size_t>(i)] = a[m][static_cast<std::size_t>(n + NNOD * i)] * om[static_cast<std::size_t>(i)] * om[static_cast<std::size_t>(i)];
            double r = 0;
            INTSP(f, om, r, 1, NFREQ, -1, status);
            vn[m].push_back(r);
        }
    for (int e = 0; e < NEL; ++e)
        for (int k = 0; k < NIP; ++k) {
            // t is rounded through float, and the EXPECT_EQ checks below compare to the last bit.
            const double t = static_cast<float>(k) / static_cast<float>(NIP - 1);
            const std::size_t p = static_cast<std::size_t>(NIP * e + k);
            for (int m = 0; m < 3; ++m) {
                for (int i = 0; i < NFREQ; ++i) {
                    const double w = om[static_cast<std::size_t>(i)];
                    // Blocks are interpolated between the element's nodes first, then multiplied
                    // by omega^2 and integrated.
                    f[static_cast<std::size_t>(i)] = ((1.0 - t) * b[m][static_cast<std::size_t>(e + LB * i)] +
                                                      t * b[m][static_cast<std::size_t>(e + 1 + LB * i)]) *
                                                     (w * w);
                }
                double r = 0;
                INTSP(f, om, r, 1, NFREQ, -1, status);
                EXPECT_EQ(covru[3 * p + static_cast<std::size_t>(m)], r) << e << k << m;
                // Variances are integrated per node first and then interpolated, the opposite
                // order from the blocks.
                EXPECT_EQ(varr[3 * p + static_cast<std::size_t>(m)],
                          (1.0 - t) * vn[m][static_cast<std::size_t>(e)] + t * vn[m][static_cast<std::size_t>(e + 1)]);
            }
        }
}

}  // namespace
}  // namespace talvex::fd_spectra_tests
