// QEL skyline matrix library: preparation, assembly, complex solution and
// the library's error report.
#include "linedyn/qel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fio/format.hpp"

namespace talvex {
namespace {

void put(int unit, const std::string& record) { fio::write_line(unit, record); }

std::string i8(long long v) { return fio::edit_I(v, 8); }

void need(bool ok, const char* what) {
    if (!ok) throw std::logic_error(std::string("QEL: ") + what);
}

}  // namespace

void SKYLINE_ERROR_REPORT(int code, int a, int b, int unit, int& IERR) {
    IERR -= 1;
    if (unit <= 0) return;
    const std::string pad = "     ";
    std::vector<std::string> text;
    std::string by = "Detected by subroutine PRASS, directly or indirectly";
    switch (code) {
    case 1: text = {"Illegal status code encountered for  d o f  no." + i8(a)}; break;
    case 2:
        text = {"D o f  no." + i8(a) + " is coupled to too many (=" + fio::edit_I(b, 4) +
                " master  d o f s"};
        break;
    case 3: text = {"Illegal  d o f  (no.=" + i8(a) + " ) is constrained"}; break;
    case 4: text = {"D o f  no." + i8(a) + " is constrained but not specified (in MSC)"}; break;
    case 5: text = {"Control matrix  MPMCEQ  in error"}; break;
    case 6: text = {"D o f  no." + i8(a) + " is coupled to a specified  d o f"}; break;
    case 7: text = {"Illegal or inconsistent no. of  d o f s (=" + i8(a) + " )"}; break;
    case 11:
        text = {"Inconsistent control information encountered", "during assembly of element no." + i8(a)};
        by = "Detected by subroutine ADDEM";
        break;
    case 17:
        text = {"Incorrect value of argument NSV (=" + i8(b) + ")",
                "when calling  ADDEM  for element " + i8(a)};
        by.clear();
        break;
    default:
        if (code > 10) by.clear();
        break;
    }
    put(unit, "");
    put(unit, "");
    put(unit, "");
    put(unit, " *** ERROR return from a QEL library routine");
    if (!text.empty()) {
        put(unit, "");
        for (const std::string& t : text) put(unit, pad + t);
    }
    if (!by.empty()) {
        put(unit, "");
        put(unit, pad + by);
    }
}

void SKYLINE_DOF_CHECK(std::span<const int> MSC, std::span<const int> MPMCEQ,
                       std::span<const int> CEQ_DOFS, int unit, std::span<int> AP,
                       std::span<int> DOF_EQUATION, int& IERR) {
    const int NDOF = AP[AP_NDOF - 1];
    const int NCEQ = AP[AP_NCEQ - 1];
    need(static_cast<int>(MSC.size()) >= NDOF && static_cast<int>(DOF_EQUATION.size()) >= NDOF,
         "MSC or DOF_EQUATION shorter than NDOF");
    need(static_cast<int>(MPMCEQ.size()) >= NCEQ + 1, "MPMCEQ shorter than NCEQ + 1");
    int n1 = 0, n2 = 0, n0 = 0;
    for (int d = 1; d <= NDOF; ++d) {
        const int s = MSC[d - 1];
        if (s < 0 || s > 2) {
            SKYLINE_ERROR_REPORT(1, d, 0, unit, IERR);
            continue;
        }
        if (s == 0) {
            DOF_EQUATION[d - 1] = 0;
            ++n0;
        } else if (s == 1) {
            ++n1;
        } else {
            ++n2;
        }
    }
    if (IERR < 0) return;
    AP[AP_NFREE1 - 1] = n1;
    AP[AP_NFREE2 - 1] = n2;
    AP[AP_NSPEC - 1] = n0;
    AP[AP_NSPEC_FREE - 1] = n0 - NCEQ;
    AP[AP_NEQ - 1] = n1 + n2;

    int npres = 0, nmast = 0;
    for (int i = 1; i <= NCEQ; ++i) {
        const int first = MPMCEQ[i - 1];
        const int m = MPMCEQ[i] - first - 1;
        if (m >= QEL_MAX_MASTERS + 1) {
            const int s = (first >= 1 && first <= static_cast<int>(CEQ_DOFS.size())) ? CEQ_DOFS[first - 1] : 0;
            SKYLINE_ERROR_REPORT(2, s, m, unit, IERR);
            continue;
        }
        if (m < 0 || first < 1 || first + m > static_cast<int>(CEQ_DOFS.size())) {
            SKYLINE_ERROR_REPORT(5, i, 0, unit, IERR);
            continue;
        }
        const int s = CEQ_DOFS[first - 1];
        if (s < 1 || s > NDOF) {
            SKYLINE_ERROR_REPORT(3, s, 0, unit, IERR);
            continue;
        }
        if (MSC[s - 1] != 0) {
            SKYLINE_ERROR_REPORT(4, s, 0, unit, IERR);
            continue;
        }
        DOF_EQUATION[s - 1] = -i;
        if (m == 0) {
            ++npres;
        } else {
            ++nmast;
            for (int k = 1; k <= m; ++k) {
                const int md = CEQ_DOFS[first - 1 + k];
                if (md < 1 || md > NDOF || MSC[md - 1] <= 0) SKYLINE_ERROR_REPORT(6, s, 0, unit, IERR);
            }
        }
    }
    AP[AP_NPRES - 1] = npres;
    AP[AP_NMASTERED - 1] = nmast;
    AP[AP_NCEQPOS - 1] = MPMCEQ[NCEQ] - 1;
    if (IERR < 0) return;

    int eq = 0;
    for (int d = 1; d <= NDOF; ++d)
        if (MSC[d - 1] == 1) DOF_EQUATION[d - 1] = ++eq;
    for (int d = 1; d <= NDOF; ++d)
        if (MSC[d - 1] == 2) DOF_EQUATION[d - 1] = ++eq;
}

int PRESCRIBED_ORDINAL(int i, std::span<const int> MPMCEQ) {
    if (i < 1) return 0;
    if (MPMCEQ[i] - MPMCEQ[i - 1] != 1) return 0;
    int k = 0;
    for (int c = 1; c <= i; ++c)
        if (MPMCEQ[c] - MPMCEQ[c - 1] == 1) ++k;
    return k;
}

int CONSTRAINT_MASTERS(int i, std::span<const int> MPMCEQ, std::span<const int> CEQ_DOFS,
                       std::span<const int> DOF_EQUATION, int* EQ, int* POS) {
    const int first = MPMCEQ[i - 1];
    const int m = std::min(MPMCEQ[i] - first - 1, QEL_MAX_MASTERS);
    for (int k = 1; k <= m; ++k) {
        const int p = first + k;
        if (POS) POS[k - 1] = p;
        if (EQ) EQ[k - 1] = DOF_EQUATION[CEQ_DOFS[p - 1] - 1];
    }
    return m < 0 ? 0 : m;
}

void ELEMENT_EQUATIONS(int IEL, std::span<const int> NODE_DOF_START,
                       std::span<const int> ELEM_NODE_START, std::span<const int> ELEM_NODES,
                       std::span<const int> DOF_EQUATION, std::span<const int> MPMCEQ,
                       std::span<int> EQ, int& N, int& NMASTERED, int& NPRESCRIBED) {
    N = 0;
    NMASTERED = 0;
    NPRESCRIBED = 0;
    for (int p = ELEM_NODE_START[IEL - 1]; p < ELEM_NODE_START[IEL]; ++p) {
        const int node = ELEM_NODES[p - 1];
        for (int d = NODE_DOF_START[node - 1]; d < NODE_DOF_START[node]; ++d) {
            if (N >= static_cast<int>(EQ.size())) {
                N = -1;
                return;
            }
            const int q = DOF_EQUATION[d - 1];
            EQ[N++] = q;
            if (q < 0) {
                if (MPMCEQ[-q] - MPMCEQ[-q - 1] > 1)
                    ++NMASTERED;
                else
                    ++NPRESCRIBED;
            }
        }
    }
}

void SKYLINE_PROFILE(std::span<const int> NODE_DOF_START, std::span<const int> ELEM_NODE_START,
                     std::span<const int> ELEM_NODES, std::span<const int> MPMCEQ,
                     std::span<const int> CEQ_DOFS, std::span<int> AP,
                     std::span<const int> DOF_EQUATION, std::span<int> MSKY) {
    const int NEQ = AP[AP_NEQ - 1];
    const int NEL = AP[AP_NEL - 1];
    need(static_cast<int>(MSKY.size()) >= NEQ, "MSKY shorter than NEQ");
    // MSKY first holds first(j), then the pointers.
    for (int j = 1; j <= NEQ; ++j) MSKY[j - 1] = j;
    std::vector<int> eq(QEL_MAX_ELEMENT_DOFS);
    std::vector<int> all;
    int masters[QEL_MAX_MASTERS];
    for (int e = 1; e <= NEL; ++e) {
        int n = 0, nm = 0, np = 0;
        ELEMENT_EQUATIONS(e, NODE_DOF_START, ELEM_NODE_START, ELEM_NODES, DOF_EQUATION, MPMCEQ, eq, n,
                          nm, np);
        if (n < 0) {
            eq.resize(eq.size() * 4);
            --e;
            continue;
        }
        all.clear();
        for (int k = 0; k < n; ++k) {
            const int q = eq[static_cast<std::size_t>(k)];
            if (q > 0) {
                all.push_back(q);
            } else if (q < 0) {
                const int m = CONSTRAINT_MASTERS(-q, MPMCEQ, CEQ_DOFS, DOF_EQUATION, masters, nullptr);
                for (int l = 0; l < m; ++l)
                    if (masters[l] > 0) all.push_back(masters[l]);
            }
        }
        if (all.empty()) continue;
        const int b = *std::min_element(all.begin(), all.end());
        for (int q : all) MSKY[q - 1] = std::min(MSKY[q - 1], b);
    }
    int prev = 0;
    for (int j = 1; j <= NEQ; ++j) {
        prev += j - MSKY[j - 1] + 1;
        MSKY[j - 1] = prev;
    }
    AP[AP_NSKY - 1] = NEQ > 0 ? MSKY[NEQ - 1] : 0;
}

void SKYLINE_MAX_HEIGHT(std::span<const int> NODE_DOF_START, std::span<int> AP,
                        std::span<const int> DOF_EQUATION, std::span<const int> MSKY) {
    const int NEQ = AP[AP_NEQ - 1];
    const int NDOF = AP[AP_NDOF - 1];
    const int NNOD = AP[AP_NNOD - 1];
    int hmax = 0, jmax = 0, prev = 0;
    for (int j = 1; j <= NEQ; ++j) {
        const int h = MSKY[j - 1] - prev;
        prev = MSKY[j - 1];
        if (h > hmax) {
            hmax = h;
            jmax = j;
        }
    }
    int dof = NDOF;
    for (int d = 1; d <= NDOF; ++d)
        if (DOF_EQUATION[d - 1] == jmax && jmax > 0) {
            dof = d;
            break;
        }
    int node = NNOD;
    for (int n = 1; n <= NNOD; ++n)
        if (dof >= NODE_DOF_START[n - 1] && dof < NODE_DOF_START[n]) {
            node = n;
            break;
        }
    AP[AP_MAXHEIGHT - 1] = hmax;
    AP[AP_MAXHEIGHT_NODE - 1] = node;
}

void PRASS(std::span<const int> NODE_DOF_START, std::span<const int> ELEM_NODE_START,
           std::span<const int> ELEM_NODES, std::span<const int> MSC, std::span<const int> MPMCEQ,
           std::span<const int> CEQ_DOFS, int unit, std::span<int> AP, std::span<int> DOF_EQUATION,
           std::span<int> MSKY, int& IERR) {
    IERR = 0;
    need(AP.size() >= 16, "ASSEMBLY_PARAMS shorter than 16");
    const int NNOD = AP[AP_NNOD - 1];
    const int NEL = AP[AP_NEL - 1];
    const int NDOF = AP[AP_NDOF - 1];
    need(NNOD >= 0 && NEL >= 0 && static_cast<int>(NODE_DOF_START.size()) >= NNOD + 1 &&
             static_cast<int>(ELEM_NODE_START.size()) >= NEL + 1,
         "node or element start arrays too short");
    if (NODE_DOF_START[NNOD] != NDOF + 1) {
        SKYLINE_ERROR_REPORT(7, NODE_DOF_START[NNOD] - 1, 0, unit, IERR);
        return;
    }
    AP[AP_NELNOD - 1] = ELEM_NODE_START[NEL] - 1;
    SKYLINE_DOF_CHECK(MSC, MPMCEQ, CEQ_DOFS, unit, AP, DOF_EQUATION, IERR);
    if (IERR < 0) return;
    SKYLINE_PROFILE(NODE_DOF_START, ELEM_NODE_START, ELEM_NODES, MPMCEQ, CEQ_DOFS, AP, DOF_EQUATION, MSKY);
    SKYLINE_MAX_HEIGHT(NODE_DOF_START, AP, DOF_EQUATION, MSKY);
}

void ADDEM(std::span<const double> EM, std::span<const double> CEQ_COEFFS, std::span<const int> AP,
           std::span<const int> NODE_DOF_START, std::span<const int> DOF_EQUATION,
           std::span<const int> ELEM_NODE_START, std::span<const int> ELEM_NODES,
           std::span<const int> MPMCEQ, std::span<const int> CEQ_DOFS, std::span<const int> MSKY,
           int IEL, int NEDOF, int unit, int NSV, std::span<double> SM, std::span<double> R, int& IERR) {
    IERR = 0;
    const int NEL = AP[AP_NEL - 1];
    const int NEQ = AP[AP_NEQ - 1];
    const int NPRES = AP[AP_NPRES - 1];
    if (IEL < 1 || IEL > NEL) {
        SKYLINE_ERROR_REPORT(11, IEL, 0, unit, IERR);
        return;
    }
    const int absnsv = NSV < 0 ? -NSV : NSV;
    if (absnsv >= 2 && absnsv != NPRES) {
        SKYLINE_ERROR_REPORT(17, IEL, NSV, unit, IERR);
        return;
    }
    int eqbuf[QEL_MAX_ELEMENT_DOFS];
    int n = 0, nm = 0, np = 0;
    ELEMENT_EQUATIONS(IEL, NODE_DOF_START, ELEM_NODE_START, ELEM_NODES, DOF_EQUATION, MPMCEQ,
                      std::span<int>(eqbuf, QEL_MAX_ELEMENT_DOFS), n, nm, np);
    if (n != NEDOF || n < 0) {
        SKYLINE_ERROR_REPORT(11, IEL, 0, unit, IERR);
        return;
    }
    need(static_cast<int>(EM.size()) >= NEDOF * NEDOF, "element matrix too small");
    const double* em = EM.data();
    auto at = [&](int r, int c) -> double& { return SM[static_cast<std::size_t>(MSKY[c - 1] - (c - r) - 1)]; };
    auto emv = [&](int j, int i) { return em[(j - 1) + (i - 1) * NEDOF]; };

    if (NSV >= 0) {
        for (int i = 1; i <= NEDOF; ++i) {
            const int f = eqbuf[i - 1];
            if (f <= 0) continue;
            for (int j = 1; j <= i; ++j) {
                const int q = eqbuf[j - 1];
                if (q <= 0) continue;
                at(std::min(q, f), std::max(q, f)) += emv(j, i);
            }
        }
    }
    if (nm + np == 0) return;

    int fc[QEL_MAX_MASTERS], pc[QEL_MAX_MASTERS], gd[QEL_MAX_MASTERS], pd[QEL_MAX_MASTERS];
    for (int i = 1; i <= NEDOF; ++i) {
        const int qi = eqbuf[i - 1];
        if (qi >= 0) continue;
        const int c = -qi;
        const double c0 = CEQ_COEFFS[MPMCEQ[c - 1] - 1];
        const int mc = CONSTRAINT_MASTERS(c, MPMCEQ, CEQ_DOFS, DOF_EQUATION, fc, pc);
        if (NSV != 0 && c0 != 0.0) {
            int col = 1;
            bool go = true;
            if (absnsv >= 2) {
                col = PRESCRIBED_ORDINAL(c, MPMCEQ);
                go = col > 0;
            }
            if (go) {
                double* rc = R.data() + static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(NEQ);
                for (int j = 1; j <= NEDOF; ++j) {
                    const int q = eqbuf[j - 1];
                    if (q > 0) {
                        rc[q - 1] -= emv(j, i) * c0;
                    } else if (q < 0) {
                        const int md = CONSTRAINT_MASTERS(-q, MPMCEQ, CEQ_DOFS, DOF_EQUATION, gd, pd);
                        for (int l = 0; l < md; ++l)
                            rc[gd[l] - 1] -= CEQ_COEFFS[pd[l] - 1] * c0 * emv(j, i);
                    }
                }
            }
        }
        if (NSV >= 0) {
            for (int k = 0; k < mc; ++k) {
                const int f = fc[k];
                const double ck = CEQ_COEFFS[pc[k] - 1];
                for (int j = 1; j <= NEDOF; ++j) {
                    const int q = eqbuf[j - 1];
                    if (q > 0) {
                        const double v = ck * emv(j, i);
                        at(std::min(q, f), std::max(q, f)) += (q == f) ? 2.0 * v : v;
                    } else if (q < 0) {
                        const int md = CONSTRAINT_MASTERS(-q, MPMCEQ, CEQ_DOFS, DOF_EQUATION, gd, pd);
                        for (int l = 0; l < md; ++l)
                            if (gd[l] <= f) at(gd[l], f) += ck * emv(j, i) * CEQ_COEFFS[pd[l] - 1];
                    }
                }
            }
        }
    }
}

double COMPLEX_DOT_PART(const double* x, const double* y, int stride_x, int stride_y, int count,
                        int part) {
    if (count <= 0) return 0.0;
    const std::ptrdiff_t sx = 2 * static_cast<std::ptrdiff_t>(stride_x);
    const std::ptrdiff_t sy = 2 * static_cast<std::ptrdiff_t>(stride_y);
    double s = 0.0;
    if (part == 1) {
        for (int k = 0; k < count; ++k, x += sx, y += sy) s += x[0] * y[0] - x[1] * y[1];
    } else {
        for (int k = 0; k < count; ++k, x += sx, y += sy) s += x[0] * y[1] + x[1] * y[0];
    }
    return s;
}

namespace {

void comsol_header(int unit) {
    put(unit, "");
    put(unit, "");
    put(unit, "");
    put(unit, " *** ERROR RETURN FROM  Q E L  LIBRARY ROUTINE COMSOL");
    put(unit, "");
}

// Sum over k of x(k) * y(k) for count contiguous complex values; both
// parts in one sweep, each summed in the order COMPLEX_DOT_PART sums it.
inline void cdot(const double* x, const double* y, int count, double& re, double& im) {
    double sr = 0.0, si = 0.0;
    for (int k = 0; k < count; ++k, x += 2, y += 2) {
        sr += x[0] * y[0] - x[1] * y[1];
        si += x[0] * y[1] + x[1] * y[0];
    }
    re = sr;
    im = si;
}

// The reciprocal of the complex pivot (dr, di), not 0: through the squared
// modulus where it stays in the normal range, else by Smith's scaling.
inline void reciprocal(double dr, double di, double& rr, double& ri) {
    const double n = dr * dr + di * di;
    constexpr double tiny = std::numeric_limits<double>::min();
    if (n >= tiny && n <= 1.0 / tiny) {
        const double inv = 1.0 / n;
        rr = dr * inv;
        ri = -di * inv;
    } else if (std::fabs(dr) >= std::fabs(di)) {
        const double q = di / dr, den = dr + di * q;
        rr = 1.0 / den;
        ri = -q / den;
    } else {
        const double q = dr / di, den = dr * q + di;
        rr = q / den;
        ri = -1.0 / den;
    }
}

// Work storage for the reciprocals of the pivots, one per thread, kept
// between calls.
std::vector<double>& pivot_reciprocals() {
    thread_local std::vector<double> r;
    return r;
}

bool bad_height(std::span<const int> MSKY, int j, int unit, int& IERR) {
    const int prev = j > 1 ? MSKY[j - 2] : 0;
    const int h = MSKY[j - 1] - prev;
    if (h >= 1 && h <= j) return false;
    IERR = -2;
    if (unit >= 0) {
        comsol_header(unit);
        put(unit, "     INCORRECT ENTRIES IN MSKY :  J   MSKY(J-1)  MSKY(J)");
        put(unit, fio::edit_I(j, 35) + fio::edit_I(prev, 11) + fio::edit_I(MSKY[j - 1], 9));
    }
    return true;
}

}  // namespace

void COMSOL(std::span<double> A, std::span<double> B, std::span<const int> MSKY, double EPS, int NEQ2,
            int NRHS, int unit, int IFLAG, int& IERR) {
    IERR = 0;
    const bool solve = IFLAG >= 2 && IFLAG <= 6;
    if (NEQ2 < 2 || IFLAG < 1 || IFLAG > 6 || (solve && NRHS < 1)) {
        IERR = -1;
        if (unit >= 0) {
            comsol_header(unit);
            put(unit, "     ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG");
            put(unit, fio::edit_I(NEQ2, 33) + fio::edit_I(NRHS, 8) + fio::edit_I(IFLAG, 8));
        }
        return;
    }
    const int n = NEQ2 / 2;
    need(static_cast<int>(MSKY.size()) >= n, "MSKY shorter than the equations");
    for (int j = 1; j <= n; ++j)
        if (bad_height(MSKY, j, unit, IERR)) return;
    need(A.size() >= 2 * static_cast<std::size_t>(MSKY[n - 1]), "matrix shorter than its profile");
    if (solve) need(B.size() >= 2 * static_cast<std::size_t>(n) * static_cast<std::size_t>(NRHS),
                    "right-hand sides too short");
    double* a = A.data();
    // Complex value at skyline position p (1-based).
    auto ap = [a](int p) { return a + 2 * static_cast<std::ptrdiff_t>(p - 1); };
    auto first = [&](int j) { return j - (MSKY[j - 1] - (j > 1 ? MSKY[j - 2] : 0)) + 1; };
    auto zero_pivot = [&](int j) {
        IERR = -3;
        if (unit >= 0) {
            comsol_header(unit);
            put(unit, "     ZERO PIVOT ELEMENT IN EQUATION" + fio::edit_I(j, 6));
        }
    };
    // The pivots' reciprocals: made by the factorisation, or (a solution
    // with the factors in A) from the factorised matrix's diagonal.
    std::vector<double>& rd = pivot_reciprocals();
    rd.resize(2 * static_cast<std::size_t>(n));
    const bool factorise = IFLAG <= 3;
    if (!factorise && IFLAG != 6)
        for (int i = 1; i <= n; ++i) {
            const double* di = ap(MSKY[i - 1]);
            if (di[0] == 0.0 && di[1] == 0.0) return zero_pivot(i);
            double* ri = rd.data() + 2 * static_cast<std::ptrdiff_t>(i - 1);
            reciprocal(di[0], di[1], ri[0], ri[1]);
        }

    if (factorise) {
        for (int j = 1; j <= n; ++j) {
            const int fj = first(j);
            double* dj = ap(MSKY[j - 1]);
            const double ar = dj[0], ai = dj[1];
            double* rj = rd.data() + 2 * static_cast<std::ptrdiff_t>(j - 1);
            if (fj == j) {
                if (ar == 0.0 && ai == 0.0) return zero_pivot(j);
                reciprocal(ar, ai, rj[0], rj[1]);
                continue;
            }
            double* colj = ap(MSKY[j - 1] - (j - fj));  // (fj, j)
            for (int r = fj + 1; r <= j - 1; ++r) {
                const int fr = first(r);
                const int k0 = std::max(fj, fr);
                const int cnt = r - k0;
                if (cnt <= 0) continue;
                const double* ur = ap(MSKY[r - 1] - (r - k0));
                const double* gj = ap(MSKY[j - 1] - (j - k0));
                double sr, si;
                cdot(ur, gj, cnt, sr, si);
                double* arj = ap(MSKY[j - 1] - (j - r));
                arj[0] -= sr;
                arj[1] -= si;
            }
            // u(k, j) = g(k, j) / d(k); d(j) = a(j, j) - sum g(k, j) u(k, j).
            double sr = 0.0, si = 0.0;
            const double* rk = rd.data() + 2 * static_cast<std::ptrdiff_t>(fj - 1);
            for (double* akj = colj; akj < dj; akj += 2, rk += 2) {
                const double tr = akj[0], ti = akj[1];
                const double ur = tr * rk[0] - ti * rk[1], ui = tr * rk[1] + ti * rk[0];
                akj[0] = ur;
                akj[1] = ui;
                sr += tr * ur - ti * ui;
                si += tr * ui + ti * ur;
            }
            const double dr = ar - sr, di = ai - si;
            dj[0] = dr;
            dj[1] = di;
            if (dr == 0.0 && di == 0.0) return zero_pivot(j);
            // The stability test EPS |a| > |d| on squared moduli, or on the
            // moduli themselves where a square leaves the normal range.
            const double na = ar * ar + ai * ai, nd = dr * dr + di * di;
            constexpr double tiny = std::numeric_limits<double>::min();
            const bool squares_hold = na >= tiny && nd >= tiny && std::isfinite(na) && std::isfinite(nd);
            if (!squares_hold || EPS * EPS * na > nd) {
                const double absa = std::hypot(ar, ai), absd = std::hypot(dr, di);
                if (EPS * absa > absd) {
                    IERR = -4;
                    if (unit >= 0) {
                        comsol_header(unit);
                        put(unit, "     EQUATION" + fio::edit_I(j, 6) + "  FAILED THE STABILITY TEST");
                        put(unit, "     EPS =" + fio::edit_E(EPS, 12, 4) + "     ABS(A(I,I)) =" +
                                      fio::edit_E(absa, 12, 4) + "     ABS(D(I,I)) =" + fio::edit_E(absd, 12, 4));
                    }
                    return;
                }
            }
            reciprocal(dr, di, rj[0], rj[1]);
        }
        if (IFLAG == 1) return;
    }

    for (int c = 0; c < NRHS; ++c) {
        double* b = B.data() + 2 * static_cast<std::ptrdiff_t>(c) * n;
        auto bp = [b](int i) { return b + 2 * static_cast<std::ptrdiff_t>(i - 1); };
        if (IFLAG != 6) {
            for (int m = 2; m <= n; ++m) {
                const int fm = first(m);
                const int cnt = m - fm;
                if (cnt <= 0) continue;
                double sr, si;
                cdot(ap(MSKY[m - 1] - cnt), bp(fm), cnt, sr, si);
                double* bm = bp(m);
                bm[0] -= sr;
                bm[1] -= si;
            }
            for (int i = 1; i <= n; ++i) {
                const double* ri = rd.data() + 2 * static_cast<std::ptrdiff_t>(i - 1);
                double* bi = bp(i);
                const double br = bi[0], bim = bi[1];
                bi[0] = br * ri[0] - bim * ri[1];
                bi[1] = br * ri[1] + bim * ri[0];
            }
            if (IFLAG == 2 || IFLAG == 5) continue;
        }
        for (int m = n; m >= 2; --m) {
            const int fm = first(m);
            const double* bm = bp(m);
            const double xr = bm[0], xi = bm[1];
            const double* u = ap(MSKY[m - 1] - (m - fm));
            for (int k = fm; k <= m - 1; ++k, u += 2) {
                double* bk = bp(k);
                bk[0] -= u[0] * xr - u[1] * xi;
                bk[1] -= u[0] * xi + u[1] * xr;
            }
        }
    }
}

}  // namespace talvex
