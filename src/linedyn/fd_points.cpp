// Integration points and frequency grid; the drag damping matrix.
#include "linedyn/fd_points.hpp"

#include <cmath>

#include "linedyn/fe_assembly.hpp"
#include "linedyn/fe_model.hpp"
#include "linedyn/qel.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

// For 1-based k the ends get 1, even k gets 4 and the other inner k get 2, so NIP = 5 gives 1, 4,
// 2, 4, 1. This is Simpson's rule only for odd NIP, which BERNT enforces.
void SIMPSON_WEIGHTS(std::span<double> W, int NIP) {
    for (int k = 1; k <= NIP; ++k) W[static_cast<std::size_t>(k - 1)] = (k == 1 || k == NIP) ? 1.0 : (k % 2 == 0 ? 4.0 : 2.0);
}

double POINT_DISTANCE(const double* a, const double* b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void BERNT(int /*print_level*/, int NFREQ, int NIP, int NEL, int CURFLG, std::span<const int> ELEM_NODES,
           std::span<const int> ELEM_NODE_START, std::span<const double> NODE_COORDS,
           std::span<const double> NODE_STATIC_VECTORS, std::span<const double> ELEMENT_AXES,
           std::span<const float> RP, std::span<double> ELEN, std::span<double> X, std::span<double> Y,
           std::span<double> Z, std::span<double> W, std::span<double> OMEGA, std::span<double> UCUR,
           std::span<double> XI, std::span<int> IELPT, int NIPT, int unit, int& status) {
    status = 0;
    if (NIP != 3 && NIP != 5 && NIP != 7 && NIP != 9) {
        // The weight table holds NIP values; only Simpson's odd rules up to nine points exist.
        status = -1;
        FD_ERROR_REPORT("BERNT", 100, unit, status);
        fio::write_line(unit, "       *** NIP MUST BE 3, 5, 7 OR 9, NIP =" + fio::edit_I(NIP, 4));
        return;
    }
    // UCUR is cleared for all NIPT points first, so with CURFLG <= 0 the current stays zero
    // everywhere.
    for (int j = 0; j < 3 * NIPT; ++j) UCUR[static_cast<std::size_t>(j)] = 0.0;
    // The local coordinates are evenly spaced from 0 to 1: NIP = 5 gives 0, 0.25, 0.5, 0.75, 1.
    for (int k = 1; k <= NIP; ++k) XI[static_cast<std::size_t>(k - 1)] = static_cast<double>(k - 1) / (NIP - 1);
    SIMPSON_WEIGHTS(W, NIP);
    for (int e = 1; e <= NEL; ++e) {
        // A is the element's first listed node, and B is its last, the entry just before the start
        // of element e + 1. ELEM_NODE_START and the node numbers are 1-based.
        const int A = ELEM_NODES[static_cast<std::size_t>(ELEM_NODE_START[static_cast<std::size_t>(e - 1)] - 1)];
        const int B = ELEM_NODES[static_cast<std::size_t>(ELEM_NODE_START[static_cast<std::size_t>(e)] - 2)];
        const int j0 = (e - 1) * NIP + 1, j1 = e * NIP;
        const double* pa = NODE_COORDS.data() + 3 * (A - 1);
        const double* pb = NODE_COORDS.data() + 3 * (B - 1);
        ELEN[static_cast<std::size_t>(e - 1)] = POINT_DISTANCE(pa, pb);
        double cur[6] = {};
        if (CURFLG > 0) {
            for (int k = 0; k < 3; ++k) {
                cur[k] = NODE_STATIC_VECTORS[static_cast<std::size_t>(3 * (A - 1) + k)];
                cur[3 + k] = NODE_STATIC_VECTORS[static_cast<std::size_t>(3 * (B - 1) + k)];
            }
            // Both end vectors are rotated with the element's axes before interpolation, so the
            // current runs linearly between the two rotated end values.
            ROTATE_COLUMNS6(cur, ELEMENT_AXES.data() + 9 * (e - 1));
        }
        for (int k = 1; k <= NIP; ++k) {
            // The zero-based point index is (e - 1) NIP + k - 1, and HYDAMP reads C and Z in this
            // same order. A node that ends one element and starts the next gets a point in each.
            const std::size_t j = static_cast<std::size_t>(j0 + k - 2);
            const double xi = XI[static_cast<std::size_t>(k - 1)];
            IELPT[j] = e;
            // End points copy the node coordinates exactly instead of interpolating them, so no
            // rounding separates them from the nodes.
            if (k == 1 || k == NIP) {
                const double* p = k == 1 ? pa : pb;
                X[j] = p[0];
                Y[j] = p[1];
                Z[j] = p[2];
            } else {
                X[j] = pa[0] + xi * (pb[0] - pa[0]);
                Y[j] = pa[1] + xi * (pb[1] - pa[1]);
                Z[j] = pa[2] + xi * (pb[2] - pa[2]);
            }
            if (CURFLG > 0)
                for (int c = 0; c < 3; ++c)
                    UCUR[3 * j + static_cast<std::size_t>(c)] =
                        k == 1 ? cur[c] : (k == NIP ? cur[3 + c] : cur[c] + xi * (cur[3 + c] - cur[c]));
        }
        (void)j1;
    }
    if (NFREQ >= 1) {
        const float wmin = RP[6], wmax = RP[7];
        // dw is formed in single precision and added repeatedly, so the last frequency can drift
        // slightly from wmax. NFREQ = 3, wmin 0.2, wmax 1.0 gives 0.2, 0.6, 1.0, and NFREQ = 1
        // gives wmin alone.
        const float dw = NFREQ >= 2 ? (wmax - wmin) / static_cast<float>(NFREQ - 1) : 0.0f;
        // A zero wmin shifts the whole grid, not only its first point: wmin 0, wmax 1, NFREQ 3
        // gives 0.001, 0.501, 1.001.
        double w = wmin == 0.0f ? 0.001 : static_cast<double>(wmin);
        for (int i = 1; i <= NFREQ; ++i) {
            OMEGA[static_cast<std::size_t>(i - 1)] = w;
            w += dw;
        }
    }
}

// Node A's block goes to degrees of freedom 0 to 2 and node B's to NDOFA to NDOFA + 2. Any further
// degrees of freedom stay zero; for example, NDOFA 4 and n 8 leave rows and columns 3 and 7 empty.
void EXPAND_ELEMENT_MATRIX(int NDOFA, int ld6, int n, const double* M, double* E) {
    for (int k = 0; k < n * n; ++k) E[k] = 0.0;
    const int off[2] = {0, NDOFA};
    for (int bj = 0; bj < 2; ++bj)
        for (int bi = 0; bi < 2; ++bi)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    E[(off[bi] + i) + n * (off[bj] + j)] = M[(3 * bi + i) + ld6 * (3 * bj + j)];
}

void HYDAMP(int /*print_level*/, int NIP, std::span<const int> AP, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
            std::span<const int> DOF_EQUATION, std::span<const int> MPMCEQ, std::span<const int> CEQ_DOFS,
            std::span<const double> CEQ_COEFFS, std::span<const int> MSKY, std::span<const double> ELEMENT_AXES,
            std::span<const float> DRAG_FACTORS, std::span<const double> W, std::span<const double> C,
            std::span<const double> Z, std::span<const double> ELEN, std::span<double> EWORK,
            std::span<double> DAMP, int unit, int& status) {
    status = 0;
    const int NEL = AP[AP_NEL - 1];
    const int NSKY = AP[AP_NSKY - 1];
    // DAMP is rebuilt from zero, so nothing from an earlier call remains.
    for (int k = 0; k < NSKY; ++k) DAMP[static_cast<std::size_t>(k)] = 0.0;
    for (int e = 1; e <= NEL; ++e) {
        const int A = ELEM_NODES[static_cast<std::size_t>(ELEM_NODE_START[static_cast<std::size_t>(e - 1)] - 1)];
        const int B = ELEM_NODES[static_cast<std::size_t>(ELEM_NODE_START[static_cast<std::size_t>(e)] - 2)];
        // The number of degrees of freedom of each node comes from consecutive NODE_DOF_START
        // entries.
        const int na = NODE_DOF_START[static_cast<std::size_t>(A)] - NODE_DOF_START[static_cast<std::size_t>(A - 1)];
        const int nb = NODE_DOF_START[static_cast<std::size_t>(B)] - NODE_DOF_START[static_cast<std::size_t>(B - 1)];
        const int n = na + nb;
        const double L = ELEN[static_cast<std::size_t>(e - 1)];
        if (L < 1.0e-6) {
            status = -1;
            FD_ERROR_REPORT("HYDAMP", 910, unit, status);
            fio::write_fmt(unit, "(7X,'*** ELEMENT LENGTH IS TOO SMALL',/,7X,'*** ELEMENT NUMBER :',I5,/,/)", {e});
            return;
        }
        const double h = L / (NIP - 1);
        double M[36] = {};
        for (int d = 0; d < 3; ++d) {
            // q joins Simpson's h / 3 with the 1 / L² of the shape functions (L - s) / L and s /
            // L.
            const double q = DRAG_FACTORS[static_cast<std::size_t>(3 * (e - 1) + d)] * h / (3.0 * L * L);
            double saa = 0.0, sab = 0.0, sbb = 0.0;
            for (int k = 1; k <= NIP; ++k) {
                const std::size_t j = static_cast<std::size_t>((e - 1) * NIP + k - 1);
                // Points above the still-water level add nothing, and STADEV gives them zero C as
                // well.
                if (Z[j] > 0.0) continue;
                const double s = (k - 1) * h;
                const double f = W[static_cast<std::size_t>(k - 1)] * C[3 * j + static_cast<std::size_t>(d)];
                saa += f * (L - s) * (L - s);
                sab += f * s * (L - s);
                sbb += f * s * s;
            }
            // Example: NIP 3, L 2, h 1, G and c equal to 1 give q = 1/12, saa = 8, sab = 4, sbb =
            // 8, so the entries are 2/3, 1/3, 2/3, that is G c L / 3 and G c L / 6. The three
            // directions stay uncoupled in element axes.
            M[d + 6 * d] = q * saa;
            M[(d + 3) + 6 * (d + 3)] = q * sbb;
            M[d + 6 * (d + 3)] = M[(d + 3) + 6 * d] = q * sab;
        }
        ROTATE_MATRIX6(M, ELEMENT_AXES.data() + 9 * (e - 1));
        EXPAND_ELEMENT_MATRIX(na, 6, n, M, EWORK.data());
        ADDEM(EWORK.first(static_cast<std::size_t>(n * n)), CEQ_COEFFS, AP, NODE_DOF_START, DOF_EQUATION,
              ELEM_NODE_START, ELEM_NODES, MPMCEQ, CEQ_DOFS, MSKY, e, n, unit, 0, DAMP, std::span<double>(), status);
        // The first negative status from ADDEM ends the assembly and leaves DAMP partly filled.
        if (status < 0) return;
    }
}

}  // namespace talvex
