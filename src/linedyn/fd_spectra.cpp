// Dynamic matrix, node spectra and the velocity variances of the line.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif
#include "linedyn/fd_spectra.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "linedyn/fe_model.hpp"
#include "linedyn/qel.hpp"
#include "numerics/zero_real8_array.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

void intsp_failure(int unit, int& status) {
    fio::write_line(unit, "1");
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, "      *** ERROR IN SUBROUTINE INTSP.");
    fio::write_line(unit, "      *** NUMBER OF INTEGRATION POINTS DO NOT ");
    fio::write_line(unit, "      *** CORRESPOND TO INPUT SPECIFICATIONS. ");
    status = -1;
}

}  // namespace

void FORM_DYNAMIC_MATRIX(std::span<double> SYS, std::span<double> COUP, std::span<const double> K,
                         std::span<const double> KC, std::span<const double> M, std::span<const double> C,
                         std::span<const float> COEFFS, double OMEGA, int NSKY, int LDC, int NROWS, int NPRES) {
    const double h = OMEGA * OMEGA;
    const double alpha = COEFFS[1], beta = COEFFS[2];
    for (int i = 0; i < NSKY; ++i) {
        SYS[2 * ix(i)] = K[ix(i)] - h * M[ix(i)];
        SYS[2 * ix(i) + 1] = -OMEGA * C[ix(i)] - OMEGA * alpha * M[ix(i)] - OMEGA * beta * K[ix(i)];
    }
    if (LDC > 2 * NROWS) ZERO_REAL8_ARRAY(COUP.data(), LDC, NPRES);  // else every term is written below
    for (int c = 0; c < NPRES; ++c) {
        for (int r = 0; r < NROWS; ++r) {
            const double k = KC[ix(r + static_cast<long>(NROWS) * c)];
            COUP[ix(2 * r + static_cast<long>(LDC) * c)] = k;
            COUP[ix(2 * r + 1 + static_cast<long>(LDC) * c)] = -OMEGA * beta * k;
        }
    }
}

// (Also compiled for AVX and AVX-512, the widest the processor has taken;
// without contraction into fused multiply-adds, which AVX-512 brings, so
// the same results.)
#if defined(__x86_64__) && defined(__GNUC__)
#define TALVEX_ALSO_AVX [[gnu::target_clones("avx512f", "avx", "default"), TALVEX_NO_CONTRACT]]
#else
#define TALVEX_ALSO_AVX
#endif
TALVEX_ALSO_AVX void FORM_DYNAMIC_LANES(std::span<double> SYS, std::span<const double> K, std::span<const double> M,
                                        std::span<const double> C, std::span<const float> COEFFS,
                                        std::span<const double, COMSOL_LANE_COUNT> OMEGA, int NSKY) {
    constexpr int L = COMSOL_LANE_COUNT;
    const double alpha = COEFFS[1], beta = COEFFS[2];
    // FORM_DYNAMIC_MATRIX's products of the frequency, taken once a lane.
    double h[L], nw[L], wa[L], wb[L];
    for (int l = 0; l < L; ++l) {
        const double w = OMEGA[ix(l)];
        h[l] = w * w;
        nw[l] = -w;
        wa[l] = w * alpha;
        wb[l] = w * beta;
    }
    // The lanes of one value in one vector, each term broadcast to it (the
    // compiler's own vectorisation over the terms shuffled far more).
    typedef double V __attribute__((vector_size(L * sizeof(double))));
    V vh, vnw, vwa, vwb;
    std::memcpy(&vh, h, sizeof(V));
    std::memcpy(&vnw, nw, sizeof(V));
    std::memcpy(&vwa, wa, sizeof(V));
    std::memcpy(&vwb, wb, sizeof(V));
    for (int i = 0; i < NSKY; ++i) {
        const double k = K[ix(i)], m = M[ix(i)], c = C[ix(i)];
        const V re = k - vh * m, im = vnw * c - vwa * m - vwb * k;
        double* out = SYS.data() + 2 * L * ix(i);
        std::memcpy(out, &re, sizeof(V));
        std::memcpy(out + L, &im, sizeof(V));
    }
}

namespace {

// DIRINT's count check: status -1 (NLRV 0) or -2 (NLDIR 0) after a report.
void check_direction_counts(int NLDIR, int NLRV, int unit, int& status) {
    status = 0;
    if ((NLRV == 0) == (NLDIR == 0)) return;
    status = NLRV == 0 ? -1 : -2;
    FD_ERROR_REPORT("DIRINT", 910, unit, status);
    fio::write_line(unit, "       *** INCONSISTENCE: NLRV = " + fio::edit_I(NLRV, 4) + "  NLDIR = " +
                              fio::edit_I(NLDIR, 4));
}

// The weight of the cross products of response column j (1-based).
inline double column_weight(int NLDIR, int NLRV, std::span<const double> S, int j) {
    return (NLRV == 1 && NLDIR > 1) ? 1.0 : std::sqrt(S[ix(j - 1)]);
}

// DIRINT's sums over the NLRV columns from C0 with the cross-product
// weights W(j - C0) given.  (Scalar sums, so that they stay in registers:
// sums in an array went through memory at every column.)
[[gnu::always_inline]] inline void direction_sums(const int* POS, int C0, int LDR, int NLRV,
                                                  std::span<const double> R, const double* W, double* SUMS) {
    double sx = 0.0, sy = 0.0, sz = 0.0, sxy = 0.0, sxz = 0.0, syz = 0.0;
    for (int j = C0; j <= C0 + NLRV - 1; ++j) {
        const double w = W[j - C0];
        const double* r = R.data();
        const long col = static_cast<long>(j - 1) * LDR - 1;  // positions are 1-based
        const double xr = r[col + POS[0]], xi = r[col + POS[1]], yr = r[col + POS[2]], yi = r[col + POS[3]],
                     zr = r[col + POS[4]], zi = r[col + POS[5]];
        sx += xr * xr + xi * xi;
        sy += yr * yr + yi * yi;
        sz += zr * zr + zi * zi;
        sxy += w * (xr * yr + xi * yi);
        sxz += w * (xr * zr + xi * zi);
        syz += w * (yr * zr + yi * zi);
    }
    SUMS[0] = sx;
    SUMS[1] = sy;
    SUMS[2] = sz;
    SUMS[3] = sxy;
    SUMS[4] = sxz;
    SUMS[5] = syz;
}

// The cross-product weights of the columns, kept per thread between calls.
std::vector<double>& column_weights() {
    thread_local std::vector<double> w;
    return w;
}

// RESVA2's fractions of the points along an element and squared
// frequencies, kept per thread; the points whose sums it takes together.
std::vector<double>& point_fractions() {
    thread_local std::vector<double> t;
    return t;
}
std::vector<double>& frequency_squares() {
    thread_local std::vector<double> w2;
    return w2;
}
constexpr int POINTS_AT_ONCE = 4;

}  // namespace

void DIRINT(std::span<const int> POS, int C0, int LDR, int NLDIR, int NLRV, std::span<const double> R,
            std::span<const double> S, std::span<double> SUMS, int unit, int& status) {
    check_direction_counts(NLDIR, NLRV, unit, status);
    if (status != 0 || NLRV == 0) return;
    std::vector<double>& w = column_weights();
    w.resize(ix(NLRV));
    for (int j = C0; j <= C0 + NLRV - 1; ++j) w[ix(j - C0)] = column_weight(NLDIR, NLRV, S, j);
    direction_sums(POS.data(), C0, LDR, NLRV, R, w.data(), SUMS.data());
}

void PRISPC(int NDIRT, int NLDIR1, int LDR, int NNODES, int /*LB*/, int NLRV2, int NLRV1,
            std::span<const int> NODE_DOF_START, double F2, double F1, std::span<const double> R,
            std::span<const double> S, std::span<double> AX, std::span<double> AY, std::span<double> AZ,
            std::span<double> B10, std::span<double> B11, std::span<double> B12, int unit, int& status) {
    status = 0;
    if (NNODES <= 0) return;
    // The counts and the columns' weights are the same for every node:
    // checked and taken once.  Inconsistent counts leave the spectra zero.
    const bool swell = NDIRT > NLDIR1;
    int st = 0;
    check_direction_counts(NLDIR1, NLRV1, unit, st);
    if (st == 0 && swell) check_direction_counts(NDIRT - NLDIR1, NLRV2, unit, st);
    if (st != 0) {
        for (std::span<double> a : {AX, AY, AZ, B10, B11, B12}) ZERO_REAL8_ARRAY(a.data(), NNODES, 1);
        status = -1;
        FD_ERROR_REPORT("PRISPC", 900, unit, status);
        return;
    }
    const int n1 = NLRV1, n2 = swell ? NLRV2 : 0;
    std::vector<double>& w = column_weights();
    w.resize(ix(n1 + n2));
    for (int j = 1; j <= n1; ++j) w[ix(j - 1)] = column_weight(NLDIR1, NLRV1, S, j);
    for (int j = NLRV1 + 1; j <= NLRV1 + n2; ++j)
        w[ix(n1 + j - NLRV1 - 1)] = column_weight(NDIRT - NLDIR1, NLRV2, S, j);
    for (int n = 1; n <= NNODES; ++n) {
        const int d = NODE_DOF_START[ix(n - 1)];
        const int pos[6] = {2 * d - 1, 2 * d, 2 * d + 1, 2 * d + 2, 2 * d + 3, 2 * d + 4};
        double sums[6] = {};
        direction_sums(pos, 1, LDR, n1, R, w.data(), sums);
        double a[6];
        for (int k = 0; k < 6; ++k) a[k] = F1 * sums[k];
        if (swell) {
            double s2[6] = {};
            direction_sums(pos, NLRV1 + 1, LDR, n2, R, w.data() + n1, s2);
            for (int k = 0; k < 6; ++k) a[k] += F2 * s2[k];
        }
        AX[ix(n - 1)] = a[0];
        AY[ix(n - 1)] = a[1];
        AZ[ix(n - 1)] = a[2];
        B10[ix(n - 1)] = a[3];
        B11[ix(n - 1)] = a[4];
        B12[ix(n - 1)] = a[5];
    }
}

void INTSP(std::span<const double> F, std::span<const double> X, double& RESULT, int RULE, int N, int unit,
           int& status) {
    status = 0;
    if (N < 2 || (RULE >= 2 && (N < 3 || N % 2 == 0))) return intsp_failure(unit, status);
    // The abscissae are taken as evenly spaced; n - 1 in single precision.
    const double delta = (X[ix(N - 1)] - X[0]) / static_cast<double>(static_cast<float>(N - 1));
    if (RULE < 2) {
        double s = 0.5 * (F[0] + F[ix(N - 1)]);
        for (int i = 1; i < N - 1; ++i) s += F[ix(i)];
        RESULT = delta * s;
    } else {
        double odd = 0.0, even = 0.0;  // 1-based even and odd interior points
        for (int i = 2; i <= N - 1; i += 2) odd += F[ix(i - 1)];
        for (int i = 3; i <= N - 2; i += 2) even += F[ix(i - 1)];
        RESULT = delta * (F[0] + F[ix(N - 1)] + 4.0 * odd + 2.0 * even) / 3.0;
    }
}

void RESVA2(int RULE, int NEL, int NIPT, int NNODES, int LB, int NFREQ, int NIP, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<double> WK1, std::span<double> WK2,
            std::span<double> WK3, std::span<const double> B10, std::span<const double> B11,
            std::span<const double> B12, std::span<const double> OMEGA, std::span<const double> AX,
            std::span<const double> AY, std::span<const double> AZ, std::span<double> VN1, std::span<double> VN2,
            std::span<double> VN3, std::span<double> COVRU, std::span<double> VARR, int unit, int& status) {
    status = 0;
    if (NIP < 2) return intsp_failure(unit, status);  // the point fraction divides by NIP - 1
    for (int p = 0; p < 3 * NIPT; ++p) VARR[ix(p)] = 0.0;

    if (RULE < 2 && NFREQ >= 2) {
        // The trapezoidal rule: INTSP's additions in INTSP's order, each sum
        // kept in a register over the frequencies, the points of an
        // element and the three blocks side by side.
        const double delta = (OMEGA[ix(NFREQ - 1)] - OMEGA[0]) / static_cast<double>(static_cast<float>(NFREQ - 1));
        const std::span<double> VN[3] = {VN1, VN2, VN3};
        const std::span<const double> A[3] = {AX, AY, AZ};
        const std::span<const double> B[3] = {B10, B11, B12};
        // The points' fractions along their element (single precision),
        // the same for every element, and the squared frequencies: taken once.
        std::vector<double>& fraction = point_fractions();
        fraction.assign(ix(NIP + POINTS_AT_ONCE), 0.0);
        for (int k = 1; k <= NIP; ++k)
            fraction[ix(k - 1)] = static_cast<double>(static_cast<float>(k - 1) / static_cast<float>(NIP - 1));
        std::vector<double>& w2 = frequency_squares();
        w2.resize(ix(NFREQ));
        for (int i = 0; i < NFREQ; ++i) w2[ix(i)] = OMEGA[ix(i)] * OMEGA[ix(i)];

        for (int m = 0; m < 3; ++m)
            for (int n = 0; n < NNODES; ++n) {
                const double* a = A[m].data() + n;
                auto term = [&](int i) {
                    const double w = OMEGA[ix(i)];
                    return a[static_cast<long>(NNODES) * i] * w * w;
                };
                double sum = 0.5 * (term(0) + term(NFREQ - 1));
                for (int i = 1; i < NFREQ - 1; ++i) sum += term(i);
                VN[m][ix(n)] = delta * sum;
            }
        for (int e = 1; e <= NEL; ++e) {
            const int na = ELEM_NODES[ix(ELEM_NODE_START[ix(e - 1)] - 1)];
            const int nb = ELEM_NODES[ix(ELEM_NODE_START[ix(e)] - 2)];
            for (int k0 = 1; k0 <= NIP; k0 += POINTS_AT_ONCE) {
                // Points k0 .. k0 + POINTS_AT_ONCE - 1 (those past NIP are
                // computed with fraction 0 and not kept).
                const double* t = fraction.data() + (k0 - 1);
                double sum[3][POINTS_AT_ONCE];
                auto terms = [&](int i, double(&out)[3][POINTS_AT_ONCE]) {
                    for (int b = 0; b < 3; ++b) {
                        const double ba = B[b][ix(na - 1 + static_cast<long>(LB) * i)];
                        const double bb = B[b][ix(nb - 1 + static_cast<long>(LB) * i)];
                        for (int k = 0; k < POINTS_AT_ONCE; ++k)
                            out[b][k] = ((1.0 - t[k]) * ba + t[k] * bb) * w2[ix(i)];
                    }
                };
                double first[3][POINTS_AT_ONCE], last[3][POINTS_AT_ONCE], term[3][POINTS_AT_ONCE];
                terms(0, first);
                terms(NFREQ - 1, last);
                for (int b = 0; b < 3; ++b)
                    for (int k = 0; k < POINTS_AT_ONCE; ++k) sum[b][k] = 0.5 * (first[b][k] + last[b][k]);
                for (int i = 1; i < NFREQ - 1; ++i) {
                    terms(i, term);
                    for (int b = 0; b < 3; ++b)
                        for (int k = 0; k < POINTS_AT_ONCE; ++k) sum[b][k] += term[b][k];
                }
                for (int k = 0; k < POINTS_AT_ONCE && k0 + k <= NIP; ++k) {
                    const std::size_t p = ix((e - 1) * NIP + k0 + k - 1);
                    for (int b = 0; b < 3; ++b) COVRU[3 * p + ix(b)] = delta * sum[b][k];
                    for (int m = 0; m < 3; ++m)
                        VARR[3 * p + ix(m)] = (1.0 - t[k]) * VN[m][ix(na - 1)] + t[k] * VN[m][ix(nb - 1)];
                }
            }
        }
        return;
    }

    // Node velocity variances.
    const std::span<double> VN[3] = {VN1, VN2, VN3};
    const std::span<const double> A[3] = {AX, AY, AZ};
    for (int n = 0; n < NNODES; ++n) {
        for (int m = 0; m < 3; ++m) {
            for (int i = 0; i < NFREQ; ++i) {
                const double w = OMEGA[ix(i)];
                WK1[ix(i)] = A[m][ix(n + static_cast<long>(NNODES) * i)] * w * w;
            }
            int st = 0;
            INTSP(WK1, OMEGA, VN[m][ix(n)], RULE, NFREQ, unit, st);
            if (st != 0) {
                status = -1;
                FD_ERROR_REPORT("RESVA2", 910, unit, status);
                return;
            }
        }
    }

    // Per element: the blocks interpolated to each point, times omega^2,
    // integrated; the node variances interpolated.
    const std::span<double> WK[3] = {WK1, WK2, WK3};
    const std::span<const double> B[3] = {B10, B11, B12};
    for (int e = 1; e <= NEL; ++e) {
        const int na = ELEM_NODES[ix(ELEM_NODE_START[ix(e - 1)] - 1)];
        const int nb = ELEM_NODES[ix(ELEM_NODE_START[ix(e)] - 2)];
        for (int k = 1; k <= NIP; ++k) {
            const double t = static_cast<float>(k - 1) / static_cast<float>(NIP - 1);
            for (int i = 0; i < NFREQ; ++i) {
                const double w2 = OMEGA[ix(i)] * OMEGA[ix(i)];
                for (int b = 0; b < 3; ++b)
                    WK[b][ix(i + static_cast<long>(NFREQ) * (k - 1))] =
                        ((1.0 - t) * B[b][ix(na - 1 + static_cast<long>(LB) * i)] +
                         t * B[b][ix(nb - 1 + static_cast<long>(LB) * i)]) *
                        w2;
            }
            const std::size_t p = ix((e - 1) * NIP + k - 1);
            for (int b = 0; b < 3; ++b) {
                int st = 0;
                INTSP(WK[b].subspan(ix(static_cast<long>(NFREQ) * (k - 1)), ix(NFREQ)), OMEGA, COVRU[3 * p + ix(b)],
                      RULE, NFREQ, unit, st);
                if (st != 0) {
                    status = -2;
                    FD_ERROR_REPORT("RESVA2", 910, unit, status);
                    fio::write_line(unit, "");
                    fio::write_line(unit, "");
                    fio::write_line(unit, "");
                    fio::write_line(unit, "      *** ERROR IN RESVA2 AT INTEGRATION OF");
                    fio::write_line(unit, "      *** VELOCITY VARIANCES, ELEMENT NO : " + fio::edit_I(e, 5));
                    return;
                }
            }
            for (int m = 0; m < 3; ++m)
                VARR[3 * p + ix(m)] = (1.0 - t) * VN[m][ix(na - 1)] + t * VN[m][ix(nb - 1)];
        }
    }
}

}  // namespace talvex
