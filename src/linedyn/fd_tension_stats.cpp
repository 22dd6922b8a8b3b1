// Dynamic tension statistics of the line.
#include "linedyn/fd_tension_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "linedyn/fe_model.hpp"
#include "linedyn/linedyn_services.hpp"
#include "loads/stats_short_term.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"

namespace talvex {

void LINE_SPECTRAL_MOMENTS(std::span<const double> S, std::span<const double> W, int N, double& m0, double& m1,
                           double& m2, double& m4) {
    m0 = m1 = m2 = m4 = 0.0;
    // Each interval [a, b] adds its width times the mean of the integrand at its two ends, with
    // the powers of W applied at each end before averaging. For N = 2, W = 1, 2 and S = 1, 1 this
    // gives m0 = 1, m1 = 1.5, m2 = 2.5 and m4 = 8.5.
    for (int i = 0; i + 1 < N; ++i) {
        const double a = W[ix(i)], b = W[ix(i + 1)], sa = S[ix(i)], sb = S[ix(i + 1)], d = b - a;
        m0 += 0.5 * (sa + sb) * d;
        m1 += 0.5 * (a * sa + b * sb) * d;
        m2 += 0.5 * (a * a * sa + b * b * sb) * d;
        m4 += 0.5 * (a * a * a * a * sa + b * b * b * b * sb) * d;
    }
}

double ELEMENT_FORCE_DOT(const double* column, const double* part, int E) {
    // L is E rounded up to the next multiple of 3 and capped at 12. E = 4 gives 6, E = 7 gives 9,
    // E = 13 gives 12, and any E ≤ 3 (zero included) gives 3.
    const int L = E <= 3 ? 3 : E <= 6 ? 6
                           : E <= 9   ? 9
                                      : 12;
    double s = 0.0;
    for (int k = 0; k < L; ++k) s += column[k] * part[k];
    return s;
}

void DIRSPC(int NR, int STRIDE, int NDIRS, std::span<const double> RESP, std::span<double> VALUES, int /*unit*/,
            int& status) {
    status = 0;
    // Record j starts STRIDE doubles after record j - 1, and response r sits at 2r (real) and 2r +
    // 1 (imaginary) within it. VALUES holds sums of squared moduli, not roots, and is 0 when NDIRS
    // ≤ 0.
    for (int r = 0; r < NR; ++r) {
        double v = 0.0;
        for (int j = 0; j < NDIRS; ++j) {
            const double re = RESP[ix(static_cast<long>(STRIDE) * j + 2 * r)];
            const double im = RESP[ix(static_cast<long>(STRIDE) * j + 2 * r + 1)];
            v += re * re + im * im;
        }
        VALUES[ix(r)] = v;
    }
}

void CALFOR(int IEL, int IEND, int NDOF, int /*NCOL*/, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
            std::span<const int> FE_INT_PARAMS_2, std::span<const double> ELEMENT_FORCE_MATRIX,
            std::span<const double> DISP, std::span<double> TF, std::span<double> EDISP, std::span<double> RESP,
            int unit, int& status) {
    status = 0;
    // 1-based accessor into FE_INT_PARAMS_2, so p2(6) reads element 5.
    auto p2 = [&](int i) { return FE_INT_PARAMS_2[ix(i - 1)]; };
    const int NFREQ = p2(6), NCOLS = p2(8), NDIRC = p2(11), NDIRS = p2(12), NNODIS = p2(18), LREC = p2(19);
    // Clears NFREQ whole records. Only the first 5 entries of each are written below, so the rest
    // stay zero.
    std::fill(TF.begin(), TF.begin() + static_cast<long>(LREC) * NFREQ, 0.0);
    std::fill(EDISP.begin(), EDISP.begin() + 24L * NDIRC, 0.0);
    std::fill(RESP.begin(), RESP.begin() + 10L * NDIRC, 0.0);
    // a is the element's first node and b its last, the entry just before the next element's list
    // starts. Both are 1-based.
    const int a = ELEM_NODES[ix(ELEM_NODE_START[ix(IEL - 1)] - 1)];
    const int b = ELEM_NODES[ix(ELEM_NODE_START[ix(IEL)] - 2)];
    // D1 counts the dofs from a's first dof up to b's first. E adds b's own dofs, taken from the
    // next node's start, so it spans the element's dofs as one block.
    const int D1 = NODE_DOF_START[ix(b - 1)] - NODE_DOF_START[ix(a - 1)];
    const int E = D1 + NODE_DOF_START[ix(b)] - NODE_DOF_START[ix(b - 1)];
    // EM is the side of each element's square force matrix in ELEMENT_FORCE_MATRIX. The matrices
    // are stored one after another, EM * EM doubles each.
    const int EM = NNODIS == 3 ? 6 : 12;
    // For IEND = 1, as PRINFD_TVQ passes, this is the first column of element IEL's matrix.
    const double* column =
        ELEMENT_FORCE_MATRIX.data() + static_cast<std::ptrdiff_t>(EM) * EM * (IEL - 1) + EM * (IEND - 1) * D1;
    const int da = NODE_DOF_START[ix(a - 1)], db = NODE_DOF_START[ix(b - 1)];
    for (int i = 1; i <= NFREQ; ++i) {
        for (int j = 1; j <= NDIRC; ++j) {
            // Complex response column j at frequency i, with NCOLS columns per frequency and NDOF
            // complex values per column.
            const double* col = DISP.data() + 2 * (static_cast<std::ptrdiff_t>(NDOF) * ((j - 1) + NCOLS * (i - 1)));
            double* rec = EDISP.data() + 24 * (j - 1);
            // Gathers the element's dofs: first the D1 from a onward, then the rest from b onward.
            // Real parts fill rec[0, E) and imaginary parts rec[E, 2E). The records are 24 doubles
            // apart, so they fit E ≤ 12.
            for (int k = 0; k < E; ++k) {
                const int dof = k < D1 ? da + k : db + (k - D1);
                rec[k] = col[2 * (dof - 1)];
                rec[E + k] = col[2 * (dof - 1) + 1];
            }
            // The complex tension of column j goes to the first two doubles of its 10-double
            // record. The other 8 stay zero from the clearing above, so responses 2 to 5 of DIRSPC
            // add nothing.
            RESP[ix(10 * (j - 1))] = ELEMENT_FORCE_DOT(column, rec, E);
            RESP[ix(10 * (j - 1) + 1)] = ELEMENT_FORCE_DOT(column, rec + E, E);
        }
        const std::span<double> record = TF.subspan(ix(static_cast<long>(LREC) * (i - 1)), 5);
        if (NDIRS > 0) DIRSPC(5, 10, NDIRS, RESP, record, unit, status);
        // Turns each sum of squares into a modulus. Columns with tensions 3 and 4i give 5. With
        // NDIRS ≤ 0 the record stays zero.
        for (double& v : record) v = std::sqrt(std::abs(v));
    }
}

void PRINFD_TVQ(std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> EXTREME, std::span<float> TZ,
                float DURATION, int NNODE, int NDOF, int NEL, std::span<const int> ELEM_NODES,
                std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
                std::span<const int> FE_INT_PARAMS_2, std::span<const double> ELEMENT_FORCE_MATRIX,
                std::span<const double> DISP, std::span<const double> OMEGA, std::span<const double> S,
                std::span<double> TF, int unit, int& status) {
    status = 0;
    const int NFREQ = FE_INT_PARAMS_2[6 - 1], NCOL = FE_INT_PARAMS_2[8 - 1], LREC = FE_INT_PARAMS_2[19 - 1];
    std::vector<double> ST, EDISP, RESP;
    try {
        const auto& probe = linedyn_services().allocation_probe;
        // The probe is called with a distinct code before each allocation.
        if (probe) probe(201);
        ST.assign(ix(NFREQ), 0.0);
        if (probe) probe(202);
        EDISP.assign(24 * ix(NCOL), 0.0);
        if (probe) probe(203);
        RESP.assign(10 * ix(NCOL), 0.0);
    } catch (const std::bad_alloc&) {
        // On allocation failure nothing has been written to the outputs.
        status = -1;
        TVQERR("PRINFD_TVQ", 1, {"Memory allocation failed"}, SEVERITY_ERROR, unit);
        return;
    }
    // The extreme kind and quantile are read once for all elements.
    const int kind = EXTREME_KIND();
    const float quantile = stats_settings().QUANTILE;
    for (int e = 1; e <= NEL; ++e) {
        int st = 0;
        CALFOR(e, 1, NDOF, NCOL, ELEM_NODES, ELEM_NODE_START, NODE_DOF_START, FE_INT_PARAMS_2,
               ELEMENT_FORCE_MATRIX, DISP, TF, EDISP, RESP, unit, st);
        // Any nonzero CALFOR status is passed on and stops the loop. Nodes of later elements keep
        // whatever the output arrays held.
        if (st != 0) {
            status = st;
            FD_ERROR_REPORT("PRINFD_TVQ", 7100, unit, status);
            return;
        }
        for (int i = 0; i < NFREQ; ++i) {
            // The first entry of each frequency's record is the tension modulus. Squared and times
            // the wave density it gives the tension spectrum: TF = 2 and S = 0.5 give 2.
            const double T = TF[ix(static_cast<long>(LREC) * i)];
            ST[ix(i)] = T * T * S[ix(i)];
        }
        double m0 = 0, m1 = 0, m2 = 0, m4 = 0;
        LINE_SPECTRAL_MOMENTS(ST, OMEGA, NFREQ, m0, m1, m2, m4);
        // The results go to the element's first node, converted to a 0-based index.
        const std::size_t r = ix(ELEM_NODES[ix(ELEM_NODE_START[ix(e - 1)] - 1)] - 1);
        SIGMA[r] = static_cast<float>(std::sqrt(m0));
        // Only m0 and m2 reach the short-term statistics. m1 and m4 are computed but unused here.
        SHORT_TERM_EXTREME(kind, quantile, static_cast<float>(m0), static_cast<float>(m2), DURATION, SIGNIF[r],
                           EXTREME[r], TZ[r]);
    }
    // The last node starts no element, so it copies its neighbour. With fewer than 2 nodes nothing
    // is copied.
    if (NNODE >= 2) {
        const std::size_t l = ix(NNODE - 1);
        SIGMA[l] = SIGMA[l - 1];
        SIGNIF[l] = SIGNIF[l - 1];
        EXTREME[l] = EXTREME[l - 1];
        TZ[l] = TZ[l - 1];
    }
}

}  // namespace talvex
