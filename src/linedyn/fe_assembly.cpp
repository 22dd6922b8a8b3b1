// Element matrices and system assembly of the line model.
#include "linedyn/fe_assembly.hpp"

#include <cmath>
#include <string>

#include "linedyn/fe_model.hpp"
#include "linedyn/qel.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex {
namespace {

// Writes the trailer naming the routine that gives up; each failing routine here calls it before
// passing a negative status upward, so the unit shows the chain of callers, for example BARSTIFF,
// then ELEMENTMAT, then BUILDSYS.
void error_return(int unit, const char* routine) {
    fio::write_line(unit, std::string("   *** ERROR RETURN FROM ROUTINE - ") + routine + " ***");
}

}  // namespace

// The target is rounded to single precision before the search, matching the float table. A target
// that differs from a table entry only below float precision therefore finds that entry. j is 0
// unless BISECT_TABLE sets it.
int BISECT_INDEX(std::span<const float> x, int n, double x0) {
    int j = 0;
    BISECT_TABLE(StridedView<const float>(x.data(), n), n, static_cast<float>(x0), j);
    return j;
}

// Clamping the bisection index to 1..n-1 makes targets outside the table use the first or last
// interval. Example: x = {0, 1, 2}, y = {0, 10, 30}. At x0 = 3 the index 3 clamps to 2, so the
// interval is 1..2, the slope is 20 and y0 = 10 + 2·20 = 50. At x0 = -1 the index 0 becomes 1, so
// the slope is 10 and y0 = -10. status is always set to 0.
void LINT1(std::span<const float> x, std::span<const float> y, int n, double x0, double& y0, double& slope,
           int /*unit*/, int& status) {
    status = 0;
    int i = BISECT_INDEX(x, n, x0);
    if (i < 1) i = 1;
    if (i > n - 1) i = n - 1;
    const double xi = x[static_cast<std::size_t>(i - 1)], xj = x[static_cast<std::size_t>(i)];
    const double yi = y[static_cast<std::size_t>(i - 1)], yj = y[static_cast<std::size_t>(i)];
    slope = (yj - yi) / (xj - xi);
    y0 = yi + (x0 - xi) * slope;
}

// ea holds the nea strains followed by the nea forces. It needs at least 2·nea entries when nea ≥
// 2, for example 6 for nea = 3. A single entry is read as a constant stiffness.
void AXIALSTIFF(double eps, std::span<const float> ea, int nea_count, int nea, double& T, double& Et, int unit,
                int& status) {
    status = 0;
    // An nea below 1, a table too short for its strains and forces, or an empty ea is rejected
    // with status -2; nothing is computed.
    if (nea < 1 || (nea >= 2 && nea_count < 2 * nea) || nea_count < 1) {
        fio::write_line(unit, "   *** ERROR ***,IEA OUT OF RANGE, IEA = " + fio::edit_I(nea, 5));
        error_return(unit, "AXIALSTIFF");
        status = -2;
        return;
    }
    if (nea == 1) {
        Et = ea[0];
        T = Et * eps;
        return;
    }
    // The strain table is x and the force table is y. T is the force interpolated at eps and Et is
    // the slope of the interval holding eps, so strains beyond the table continue along the end
    // slopes.
    LINT1(ea.first(static_cast<std::size_t>(nea)), ea.subspan(static_cast<std::size_t>(nea), static_cast<std::size_t>(nea)),
          nea, eps, T, Et, unit, status);
}

// Strain is measured against the unstretched length L0. Example: L0 = 100 and L = 101 give eps =
// 0.01. With a constant EA of 1e6 this gives T = 1e4 and Et = 1e6, so each block is about 9901·t
// tᵀ + 99·I.
void BARSTIFF(double L0, std::span<const int> seg_table, std::span<const float> ea, int nea_count,
              const double* x1, const double* x2, double* state, double* K, int unit, int& status) {
    status = 0;
    const double d[3] = {x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The negated comparison also sends a NaN length into the overflow branch. Both branches end
    // with status -2 before any strain is formed.
    if (!(L <= 1.0e12) || L < 1.0e-6) {
        if (!(L <= 1.0e12))
            fio::write_line(unit, "   *** OVERFLOW DETECTED DURING ANALYSIS, DEFORMED ELEMENT LENGTH IS TOO LARGE ***");
        else
            fio::write_line(unit, "   *** DEFORMED ELEMENT LENGTH IS TOO SMALL ***");
        fio::write_line(unit, "   ELDEF = " + fio::edit_G(L, 14, 6));
        error_return(unit, "BARSTIFF");
        status = -2;
        return;
    }
    const double eps = (L - L0) / L0;
    double T = 0.0, Et = 0.0;
    // The fourth entry of the segment column is the table size nea. Any AXIALSTIFF failure is
    // turned into status -2 here.
    AXIALSTIFF(eps, ea, nea_count, seg_table[3], T, Et, unit, status);
    if (status < 0) {
        error_return(unit, "BARSTIFF");
        status = -2;
        return;
    }
    const double t[3] = {d[0] / L, d[1] / L, d[2] / L};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Et/L·t tᵀ is the material part along the element. T/L on the diagonal is the tension
            // part, which resists sideways motion even when Et is small. Each value goes into both
            // diagonal blocks and, negated, into both off-diagonal blocks.
            const double k = Et / L * t[i] * t[j] + (i == j ? T / L : 0.0);
            K[i + 6 * j] = k;
            K[(i + 3) + 6 * (j + 3)] = k;
            K[(i + 3) + 6 * j] = -k;
            K[i + 6 * (j + 3)] = -k;
        }
    // Only entries 1 and 7 of the state column are written; the others keep their values.
    state[0] = T;
    state[6] = eps;
}

// A helper direction v picks the normals. It is the horizontal perpendicular to t when the element
// is more than 0.1 rad from pointing straight up and has a y component; otherwise it is ±y, which
// is already perpendicular to any t with zero y. Example: t = (1, 0, 0) takes the second branch
// with v = (0, 1, 0). That gives n3 = (0, 0, 1) and n2 = (0, 1, 0), so R is the identity.
void ELEMENT_AXES_SETUP(double* R, const double* x1, const double* x2) {
    const double d[3] = {x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double t[3] = {d[0] / L, d[1] / L, d[2] / L};
    double v[3];
    // Clamping t[2] keeps acos defined when rounding pushes the unit vector's component slightly
    // past ±1.
    if (std::acos(std::fmin(1.0, std::fmax(-1.0, t[2]))) > 0.1 && t[1] != 0.0) {
        const double h = std::sqrt(t[0] * t[0] + t[1] * t[1]);
        v[0] = -t[1] / h;
        v[1] = t[0] / h;
        v[2] = 0.0;
    } else {
        v[0] = 0.0;
        v[1] = t[0] >= 0.0 ? 1.0 : -1.0;
        v[2] = 0.0;
    }
    auto cross = [](const double* a, const double* b, double* c) {
        c[0] = a[1] * b[2] - a[2] * b[1];
        c[1] = a[2] * b[0] - a[0] * b[2];
        c[2] = a[0] * b[1] - a[1] * b[0];
        const double n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        for (int k = 0; k < 3; ++k) c[k] /= n;
    };
    double n3[3], n2[3];
    cross(t, v, n3);
    cross(n3, t, n2);
    for (int j = 0; j < 3; ++j) {
        R[0 + 3 * j] = t[j];
        R[1 + 3 * j] = n2[j];
        R[2 + 3 * j] = n3[j];
    }
}

// Abscissae must rise by more than 1e-12, checked in double. The search stops at the first table
// point above the target, capped at the last interval. Example: x = {0, 10, 20}. A target of 25
// uses the interval 10..20, and a target of -5 uses 0..10.
void BUOY_TABLE_INTERP(int unit, int n, std::span<const float> x, std::span<const float> y, int m,
                       std::span<const double> x0, std::span<double> y0, std::span<double> slope, int& status) {
    status = 0;
    if (n <= 1) {
        TVQERR("INTLIN", 1, {std::string_view("Number of arguments in array :" + fio::edit_I(n, 3))},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    for (int j = 1; j < n; ++j)
        if (static_cast<double>(x[static_cast<std::size_t>(j)]) - x[static_cast<std::size_t>(j - 1)] <= 1e-12) {
            TVQERR("INTLIN", 2, {std::string_view("Arguments not in increasing order")}, SEVERITY_ERROR, unit);
            status = -1;
            return;
        }
    for (int q = 0; q < m; ++q) {
        const double xq = x0[static_cast<std::size_t>(q)];
        int i = 1;
        if (xq >= x[static_cast<std::size_t>(n - 1)]) {
            i = n - 1;
        } else {
            while (i < n - 1 && !(xq < x[static_cast<std::size_t>(i)])) ++i;
        }
        const double xa = x[static_cast<std::size_t>(i - 1)], xb = x[static_cast<std::size_t>(i)];
        const double ya = y[static_cast<std::size_t>(i - 1)], yb = y[static_cast<std::size_t>(i)];
        const double s = (yb - ya) / (xb - xa);
        slope[static_cast<std::size_t>(q)] = s;
        y0[static_cast<std::size_t>(q)] = ya + (xq - xa) * s;
    }
}

// bi[0] is the number of table points. br holds that many depths followed by the forces. Example:
// a force falling from 500 to 300 over depths 0..10 has slope -20, so the stiffness is 20. A table
// with zero or fewer points reaches BUOY_TABLE_INTERP and fails there with status -1.
double BUOY_STIFFNESS(double depth, std::span<const int> bi, std::span<const float> br, int unit, int& status) {
    status = 0;
    const int nfz = bi[0];
    if (nfz == 1) return 0.0;
    double y0 = 0.0, slope = 0.0;
    BUOY_TABLE_INTERP(unit, nfz, br.first(static_cast<std::size_t>(nfz > 0 ? nfz : 0)),
                      br.subspan(static_cast<std::size_t>(nfz > 0 ? nfz : 0)), 1,
                      std::span<const double>(&depth, 1), std::span<double>(&y0, 1),
                      std::span<double>(&slope, 1), status);
    if (status < 0) {
        fio::write_line(unit, "");
        fio::write_line(unit, "**** Calculating buoy stiffness failed ****");
        fio::write_line(unit, "");
        status = -1;
        return 0.0;
    }
    return -slope;
}

// The two tests against zmax and zmin catch every horizontal element before any division, so zmax
// - zmid and zmid - zmin are nonzero in the cut cases. Example: z1 = -10, z2 = 10 and a = 5 give
// zmid = 0, state 1, f1 = 1 and f2 = 0.5.
void ELEMENT_IMMERSION(const double* x1, const double* x2, double a, double& f1, double& f2, int& state) {
    const double z1 = x1[2], z2 = x2[2];
    const double zmin = std::fmin(z1, z2), zmax = std::fmax(z1, z2), zmid = 0.5 * (z1 + z2);
    double lower = 0.0, upper = 0.0;
    if (a >= zmax) {
        state = 2;
        lower = upper = 1.0;
    } else if (a <= zmin) {
        state = 0;
    } else if (a >= zmid) {
        state = 1;
        lower = 1.0;
        upper = (a - zmid) / (zmax - zmid);
    } else {
        state = 1;
        lower = (a - zmin) / (zmid - zmin);
        upper = 0.0;
    }
    // The fractions were worked out for the lower and upper nodes. They are swapped back to node
    // order, and state -1 marks that node 2 is the lower one.
    if (z2 < z1) {
        f2 = lower;
        f1 = upper;
        if (state == 1) state = -1;
    } else {
        f1 = lower;
        f2 = upper;
    }
}

// Only the upper triangle of M is read. Because R's rows are the local axes, R6ᵀ L R6 turns a
// matrix in element axes into model axes. The result is written back symmetric and full.
void ROTATE_MATRIX6(double* M, const double* R) {
    // Full symmetric local matrix from its upper triangle.
    double L[36];
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i <= j; ++i) L[i + 6 * j] = L[j + 6 * i] = M[i + 6 * j];
    // R6 = blockdiag(R, R); M = R6^T L R6.
    double R6[36] = {};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) R6[i + 6 * j] = R6[(i + 3) + 6 * (j + 3)] = R[i + 3 * j];
    double LR[36];
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            double s = 0.0;
            for (int k = 0; k < 6; ++k) s += L[i + 6 * k] * R6[k + 6 * j];
            LR[i + 6 * j] = s;
        }
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i <= j; ++i) {
            double s = 0.0;
            for (int k = 0; k < 6; ++k) s += R6[k + 6 * i] * LR[k + 6 * j];
            M[i + 6 * j] = M[j + 6 * i] = s;
        }
}

// Each three-value block u becomes R u, the sum over j of R(i, j)·u(j). Since R's rows are the
// local axes, this gives the block's components in element axes.
void ROTATE_COLUMNS6(double* c, const double* R) {
    for (int b = 0; b < 6; b += 3) {
        const double u[3] = {c[b], c[b + 1], c[b + 2]};
        for (int i = 0; i < 3; ++i) c[b + i] = R[i] * u[0] + R[i + 3] * u[1] + R[i + 6] * u[2];
    }
}

void TRANSPOSE6(double* M, int n) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < j; ++i) std::swap(M[i + n * j], M[j + n * i]);
}

// The bar mass per direction is m·L0/6 times [[2, 1], [1, 2]]. Added mass h in element axes (k = 0
// along, 1 and 2 across) is weighted by the wet part, then the whole matrix is rotated to model
// axes. Example for state 1: at I = 1 the added terms reach 2h, 2h and h, which are the fully wet
// values; at I = 0 they vanish. State -1 applies the same polynomials to 1 - I, mirrored between
// the nodes.
void CONSISTENT_MASS(int buoy, double L0, double m, const float* added, std::span<const int> BUOY_ATTACH,
                     std::span<const float> BUOY_PROPERTIES, float /*gravity_ratio*/, int state, double f1,
                     double f2, const double* R, double* M) {
    for (int k = 0; k < 36; ++k) M[k] = 0.0;
    const double v = m * L0 / 6.0;
    for (int k = 0; k < 3; ++k) {
        const double h = added[k] * L0 / 6.0;
        double d1 = 2 * v, d2 = 2 * v, c = v;
        if (state == 2) {
            d1 = d2 = 2 * v + 2 * h;
            c = v + h;
        } else if (state == 1) {
            const double I = 0.5 * (f1 + f2);
            d1 = 2 * v + h * (6 * I - 6 * I * I + 2 * I * I * I);
            d2 = 2 * v + h * 2 * I * I * I;
            c = v + h * (3 * I * I - 2 * I * I * I);
        } else if (state == -1) {
            const double I = 1.0 - 0.5 * (f1 + f2);
            d1 = 2 * v + h * (2 - (6 * I - 6 * I * I + 2 * I * I * I));
            d2 = 2 * v + h * (2 - 2 * I * I * I);
            c = v + h * (1 - (3 * I * I - 2 * I * I * I));
        }
        M[k + 6 * k] = d1;
        M[(k + 3) + 6 * (k + 3)] = d2;
        M[k + 6 * (k + 3)] = c;
        M[(k + 3) + 6 * k] = c;
    }
    ROTATE_MATRIX6(M, R);
    // The buoy terms are added after rotation, so they act on node 1's model axes x, y, z. The
    // buoy must be flagged 1 in the second entry of its BUOY_ATTACH column of three. Its
    // nine-value property column supplies the first value for every state and values 6 to 8 when
    // the element is wet or cut (state 1 or 2).
    if (buoy > 0 && BUOY_ATTACH[static_cast<std::size_t>(3 * (buoy - 1) + 1)] == 1) {
        const float* bp = BUOY_PROPERTIES.data() + 9 * (buoy - 1);
        for (int k = 0; k < 3; ++k) {
            M[k + 6 * k] += bp[0];
            if (state == 1 || state == 2) M[k + 6 * k] += bp[5 + k];
        }
    }
}

// A buoy is taken only when the segment's second entry names this element, and its index is the
// eleventh entry. The force matrix is copied from K before the buoy spring is added, so force
// recovery leaves out the buoy term.
void ELEMENTMAT(int e, double L0, float gravity_ratio, std::span<const int> seg_table,
                std::span<const float> seg_props, std::span<const float> ea, int nea_count,
                std::span<const int> BUOY_ATTACH, std::span<const float> BUOY_PROPERTIES, const double* x1,
                const double* x2, int /*mass_option*/, double* axes, double* mass, double* K, double* state,
                double* force, int nedof, std::span<const int> buoy_ints, int ld_bi,
                std::span<const float> buoy_reals, int ld_br, int unit, int& status) {
    status = 0;
    const int b = seg_table[1] == e ? seg_table[10] : 0;
    BARSTIFF(L0, seg_table, ea, nea_count, x1, x2, state, K, unit, status);
    if (status < 0) {
        error_return(unit, "ELEMENTMAT");
        status = -1;
        return;
    }
    ELEMENT_AXES_SETUP(axes, x1, x2);
    for (int k = 0; k < 36; ++k) force[k] = K[k];
    // Each column's two blocks are turned into element axes, giving R6 K; the transpose then gives
    // the documented (R6 K)ᵀ.
    for (int j = 0; j < 6; ++j) ROTATE_COLUMNS6(force + 6 * j, axes);
    TRANSPOSE6(force, nedof);
    if (b > 0) {
        // The depth is minus node 1's z, so positive depths lie below z = 0. The spring goes on
        // the vertical diagonal term of node 1.
        const double kb = BUOY_STIFFNESS(-x1[2], buoy_ints.subspan(static_cast<std::size_t>((b - 1) * ld_bi)),
                                         buoy_reals.subspan(static_cast<std::size_t>((b - 1) * ld_br)), unit, status);
        if (status < 0) return;
        K[2 + 6 * 2] += kb;
    }
    double f1 = 0.0, f2 = 0.0;
    int st = 0;
    ELEMENT_IMMERSION(x1, x2, 0.0, f1, f2, st);
    if (st == 1 && f1 < 0.001) {
        st = 0;
        f1 = f2 = 0.0;
    } else if (st == -1 && f2 > 0.999) {
        st = 2;
        f1 = f2 = 1.0;
    }
    CONSISTENT_MASS(b, L0, seg_props[2], seg_props.data() + 10, BUOY_ATTACH, BUOY_PROPERTIES, gravity_ratio, st,
                    f1, f2, axes, mass);
}

// The contact level is raised by half the equivalent diameter. A node is sprung when its z lies
// below that level. The element's nodes are read as nodes e and e + 1.
void BOTSTIFF(int e, double kv, double kt, double kl, double level, double deq, std::span<const int> AP,
              std::span<const int> ELEM_NODES, std::span<const int> ELEM_NODE_START,
              std::span<const int> NODE_DOF_START, std::span<const int> CEQ_DOFS, std::span<const int> MPMCEQ,
              std::span<const int> DOF_EQUATION, std::span<const int> MSKY, std::span<const double> CEQ_COEFFS,
              std::span<const double> NODE_COORDS, std::span<double> SK, std::span<double> RHS, int unit,
              int& status) {
    status = 0;
    const double c = level + 0.5 * deq;
    const double* p1 = NODE_COORDS.data() + 3 * (e - 1);
    const double* p2 = p1 + 3;
    const bool in1 = p1[2] < c, in2 = p2[2] < c;
    if (!in1 && !in2) return;
    const double dx = p2[0] - p1[0], dy = p2[1] - p1[1], dz = p2[2] - p1[2];
    const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double B = std::sqrt(dx * dx + dy * dy);
    // Elements of zero length or with no horizontal extent are skipped, so B is never a divisor of
    // zero.
    if (L <= 0.0 || B <= 0.0) return;
    const double E = 0.5 * kt, G = 0.5 * kl;
    double S[36] = {};
    for (int n = 0; n < 2; ++n) {
        if (!(n == 0 ? in1 : in2)) continue;
        const int o = 3 * n;
        // With the horizontal direction c = (dx, dy)/B, each node gets B·(kt/2 along c, kl/2
        // across c) horizontally and L·kv/2 vertically. Example: an element along x with B = 10,
        // kt = 100 and kl = 200 gives Sxx = 500, Syy = 1000 and Sxy = 0.
        S[o + 6 * o] = (dx * dx * E + dy * dy * G) / B;
        S[(o + 1) + 6 * (o + 1)] = (dy * dy * E + dx * dx * G) / B;
        S[o + 6 * (o + 1)] = S[(o + 1) + 6 * o] = dx * dy * (E - G) / B;
        S[(o + 2) + 6 * (o + 2)] = 0.5 * L * kv;
    }
    int ierr = 0;
    ADDEM(std::span<const double>(S, 36), CEQ_COEFFS, AP, NODE_DOF_START, DOF_EQUATION, ELEM_NODE_START,
          ELEM_NODES, MPMCEQ, CEQ_DOFS, MSKY, e, 6, unit, AP[AP_NPRES - 1], SK, RHS, ierr);
    if (ierr < 0) {
        error_return(unit, "BOTSTIFF");
        status = -1;
    }
}

void BUILDSYS(std::span<const int> KD, std::span<const int> AP, std::span<const int> ELEM_NODES,
              std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
              std::span<const int> CEQ_DOFS, std::span<const double> CEQ_COEFFS, std::span<const int> MPMCEQ,
              std::span<const int> DOF_EQUATION, std::span<const int> MSKY, std::span<const int> SEGMENT_TABLE,
              std::span<const float> SEGMENT_PROPERTIES, std::span<const float> EA_TABLE,
              std::span<const int> EA_TABLE_START, std::span<const double> ELEMENT_GEOMETRY,
              std::span<const int> ELEMENT_SEGMENT, std::span<const int> BUOY_ATTACH,
              std::span<const float> BUOY_PROPERTIES, std::span<const double> NODE_COORDS,
              std::span<const float> FE_ENVIRONMENT, int ld_segtab, int ld_segprop, int ld_state,
              std::span<double> ELEMENT_STIFFNESS, std::span<double> ELEMENT_MASS,
              std::span<double> ELEMENT_FORCE_MATRIX, std::span<double> SYSTEM_STIFFNESS,
              std::span<double> SYSTEM_MASS, std::span<double> PRESCRIBED_RHS, std::span<double> ELEMENT_STATE,
              std::span<double> ELEMENT_AXES, std::span<int> buoy_ints, int ld_bi, std::span<float> buoy_reals,
              int ld_br, int unit, int& status) {
    status = 0;
    // The element count is entry 69 of the key data. Sea-bed springs are added only when entry 38
    // is 1 and entry 72 is 0.
    const int NEL = KD[69 - 1];
    const float gratio = FE_ENVIRONMENT[0] / FE_ENVIRONMENT[5];
    const bool bottom = KD[38 - 1] == 1 && KD[72 - 1] == 0;
    // The status test in the loop condition stops at the first element that fails.
    for (int e = 1; e <= NEL && status >= 0; ++e) {
        const int s = ELEMENT_SEGMENT[static_cast<std::size_t>(e - 1)];
        const std::size_t ue = static_cast<std::size_t>(e - 1);
        const auto segtab = SEGMENT_TABLE.subspan(static_cast<std::size_t>((s - 1) * ld_segtab),
                                                  static_cast<std::size_t>(ld_segtab));
        const auto segprop = SEGMENT_PROPERTIES.subspan(static_cast<std::size_t>((s - 1) * ld_segprop),
                                                        static_cast<std::size_t>(ld_segprop));
        const int ea0 = EA_TABLE_START[static_cast<std::size_t>(s - 1)];
        // A segment's EA entries run from its start index (1-based) up to the next segment's
        // start, so EA_TABLE_START needs one entry more than there are segments.
        const int nea_count = EA_TABLE_START[static_cast<std::size_t>(s)] - ea0;
        double* K = ELEMENT_STIFFNESS.data() + 36 * ue;
        double* M = ELEMENT_MASS.data() + 36 * ue;
        int st = 0;
        ELEMENTMAT(e, ELEMENT_GEOMETRY[static_cast<std::size_t>(FE_GEOM_LD) * ue], gratio, segtab, segprop,
                   EA_TABLE.subspan(static_cast<std::size_t>(ea0 - 1), static_cast<std::size_t>(nea_count)),
                   nea_count, BUOY_ATTACH, BUOY_PROPERTIES, NODE_COORDS.data() + 3 * ue,
                   NODE_COORDS.data() + 3 * (ue + 1), KD[46 - 1], ELEMENT_AXES.data() + 9 * ue, M, K,
                   ELEMENT_STATE.data() + static_cast<std::size_t>(ld_state) * ue,
                   ELEMENT_FORCE_MATRIX.data() + 36 * ue, 6, buoy_ints, ld_bi, buoy_reals, ld_br, unit, st);
        // Stiffness is assembled with the prescribed-displacement count so that the six right-hand
        // sides are filled. Mass is assembled with 0, leaving PRESCRIBED_RHS unchanged by mass.
        if (st >= 0)
            ADDEM(std::span<const double>(K, 36), CEQ_COEFFS, AP, NODE_DOF_START, DOF_EQUATION, ELEM_NODE_START,
                  ELEM_NODES, MPMCEQ, CEQ_DOFS, MSKY, e, 6, unit, AP[AP_NPRES - 1], SYSTEM_STIFFNESS,
                  PRESCRIBED_RHS, st);
        if (st >= 0)
            ADDEM(std::span<const double>(M, 36), CEQ_COEFFS, AP, NODE_DOF_START, DOF_EQUATION, ELEM_NODE_START,
                  ELEM_NODES, MPMCEQ, CEQ_DOFS, MSKY, e, 6, unit, 0, SYSTEM_MASS, PRESCRIBED_RHS, st);
        if (st >= 0 && bottom) {
            // This is the diameter of a circle whose area is the fourth segment property. Example:
            // an area of 0.0314159 gives deq = 0.2.
            const double deq = std::sqrt(4.0 * segprop[3] / PI_D);
            BOTSTIFF(e, FE_ENVIRONMENT[3], FE_ENVIRONMENT[7], FE_ENVIRONMENT[8], FE_ENVIRONMENT[6], deq, AP,
                     ELEM_NODES, ELEM_NODE_START, NODE_DOF_START, CEQ_DOFS, MPMCEQ, DOF_EQUATION, MSKY,
                     CEQ_COEFFS, NODE_COORDS, SYSTEM_STIFFNESS, PRESCRIBED_RHS, unit, st);
        }
        if (st < 0) {
            error_return(unit, "BUILDSYS");
            status = -1;
        }
    }
}

}  // namespace talvex
