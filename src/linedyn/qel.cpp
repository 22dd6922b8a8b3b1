// QEL skyline matrix library: preparation, assembly, complex solution and
// the library's error report.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif
#include "linedyn/qel.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/fio/format.hpp"

namespace talvex {
namespace {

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
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, " *** ERROR return from a QEL library routine");
    if (!text.empty()) {
        fio::write_line(unit, "");
        for (const std::string& t : text) fio::write_line(unit, pad + t);
    }
    if (!by.empty()) {
        fio::write_line(unit, "");
        fio::write_line(unit, pad + by);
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
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, " *** ERROR RETURN FROM  Q E L  LIBRARY ROUTINE COMSOL");
    fio::write_line(unit, "");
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

// The skyline arrays of K matrices of one profile side by side ("lanes"):
// lane l of the complex value at 0-based position p has its real part at
// 2 K p + l and its imaginary part at 2 K p + K + l.  K = 1 is the plain
// (re, im) layout.  Every lane takes the arithmetic of the one-matrix
// solver in the same order, so its results are those of its own matrix
// solved alone, to the bit; the lanes share the index work and fill the
// vector registers.

// The values of the K lanes in one operand: a vector of K doubles (plain
// double for one lane), whose arithmetic is element by element, exactly
// that of the doubles alone.
template <int K>
struct LaneType;
template <>
struct LaneType<1> {
    using type = double;
};
template <>
struct LaneType<COMSOL_LANE_COUNT> {
    typedef double type __attribute__((vector_size(COMSOL_LANE_COUNT * sizeof(double))));
};
template <int K>
using Lanes = typename LaneType<K>::type;

// (By reference: a vector of the lanes' doubles passed by value would take
// an ABI that differs with the instruction set.)
// The helpers below and the solver itself are always inlined, so that the
// solver's copies built for wider vector registers (skyline_lanes_avx,
// skyline_lanes_avx512) run them in those registers too.
template <class T>
[[gnu::always_inline]] inline void load(T& v, const double* p) {
    std::memcpy(&v, p, sizeof(T));
}
template <class T>
[[gnu::always_inline]] inline void store(double* p, const T& v) {
    std::memcpy(p, &v, sizeof(T));
}

// Sum over k of x(k) * y(k) for count complex values of every lane.
template <int K>
[[gnu::always_inline]] inline void cdot(const double* x, const double* y, int count, Lanes<K>& re, Lanes<K>& im) {
    using T = Lanes<K>;
    T sr{}, si{};
    for (int k = 0; k < count; ++k, x += 2 * K, y += 2 * K) {
        T xr, xi, yr, yi;
        load(xr, x);
        load(xi, x + K);
        load(yr, y);
        load(yi, y + K);
        sr += xr * yr - xi * yi;
        si += xr * yi + xi * yr;
    }
    re = sr;
    im = si;
}

// Whether every condition holds in every lane (each a comparison of lane
// values: a mask of lanes, or a bool for one lane).  NaN fails them all.
template <class... M>
[[gnu::always_inline]] inline bool all_lanes(const M&... masks) {
    if constexpr ((std::is_same_v<M, bool> && ...)) {
        return (masks && ...);
    } else {
        const auto m = (masks & ...);
        long long v[sizeof(m) / sizeof(long long)];
        std::memcpy(v, &m, sizeof(m));
        long long acc = -1;
        for (long long x : v) acc &= x;
        return acc == -1;
    }
}

// Whether the count doubles from p are all +0.
[[gnu::always_inline]] inline bool all_zero_bits(const double* p, std::ptrdiff_t count) {
    for (std::ptrdiff_t k = 0; k < count; ++k)
        if (std::bit_cast<std::uint64_t>(p[k]) != 0) return false;
    return true;
}

// The first failure of one lane: -3 zero pivot, -4 stability test (with
// the moduli of the pivot before and after its reduction), at equation.
struct LaneFailure {
    int ierr = 0;
    int equation = 0;
    double absa = 0.0, absd = 0.0;
};

// COMSOL's factorisation and solution (IFLAG as there) on K lanes; rd holds
// the pivots' reciprocals (2 K n).  A lane that fails stops being checked
// (its values are undefined); the work ends when every lane has failed.
// The number of failed lanes out, fail[l] for each.
template <int K>
[[gnu::always_inline]] inline int skyline_lanes(double* a, double* b, const int* MSKY, int n, int NRHS, double EPS, int IFLAG, double* rd,
                                                LaneFailure* fail) {
    using T = Lanes<K>;
    constexpr std::ptrdiff_t S = 2 * K;
    auto ap = [a](int p) { return a + S * (p - 1); };  // 1-based skyline position
    auto first = [MSKY](int j) { return j - (MSKY[j - 1] - (j > 1 ? MSKY[j - 2] : 0)) + 1; };
    bool dead[K] = {};
    int ndead = 0;
    auto kill = [&](int l, int ierr, int j, double absa, double absd) {
        dead[l] = true;
        ++ndead;
        fail[l] = {ierr, j, absa, absd};
    };
    // A pivot of lane l into its reciprocal; a zero pivot ends the lane.
    auto invert = [&](int l, int j, double dr, double di, double* r) {
        if (dr == 0.0 && di == 0.0) {
            kill(l, -3, j, 0.0, 0.0);
            return;
        }
        reciprocal(dr, di, r[l], r[K + l]);
    };
    // The pivots' reciprocals: made by the factorisation, or (a solution
    // with the factors in A) from the factorised matrix's diagonal.
    const bool factorise = IFLAG <= 3;
    // Forward substitution of row m of the right-hand side c: b(m) -= sum
    // of u(k, m) b(k) over the column's rows above the diagonal.
    auto forward = [&](int c, int m) {
        const int cnt = m - first(m);
        if (cnt <= 0) return;
        double* bc = b + S * static_cast<std::ptrdiff_t>(c) * n;
        T sr, si;
        cdot<K>(ap(MSKY[m - 1] - cnt), bc + S * (m - cnt - 1), cnt, sr, si);
        double* bm = bc + S * (m - 1);
        T br, bi;
        load(br, bm);
        load(bi, bm + K);
        store(bm, br - sr);
        store(bm + K, bi - si);
    };
    // Factorising and solving, the forward substitution of each row is done
    // as soon as its column is factorised (its factors still at hand); the
    // same operations in the same order as a pass of its own.
    const bool fused = factorise && IFLAG >= 2;
    // The right-hand sides' rows above the first that holds a nonzero bit
    // (in any of them) stay +0 through the forward substitution (+0 less a
    // sum of finite products with +0, itself +0): the forward substitution
    // starts below it.
    int lead = n + 1;
    if (b != nullptr && IFLAG >= 2 && IFLAG <= 5)
        for (int c = 0; c < NRHS; ++c) {
            const double* bc = b + S * static_cast<std::ptrdiff_t>(c) * n;
            int m = 1;
            while (m < lead && all_zero_bits(bc + S * (m - 1), S)) ++m;
            lead = m;
        }
    if (!factorise && IFLAG != 6)
        for (int i = 1; i <= n; ++i) {
            const double* di = ap(MSKY[i - 1]);
            for (int l = 0; l < K; ++l)
                if (!dead[l]) invert(l, i, di[l], di[K + l], rd + S * (i - 1));
            if (ndead == K) return ndead;
        }

    if (factorise) {
        for (int j = 1; j <= n; ++j) {
            const int fj = first(j);
            double* dj = ap(MSKY[j - 1]);
            double* rj = rd + S * (j - 1);
            if (fj == j) {
                for (int l = 0; l < K; ++l)
                    if (!dead[l]) invert(l, j, dj[l], dj[K + l], rj);
                if (ndead == K) return ndead;
                continue;
            }
            double* colj = ap(MSKY[j - 1] - (j - fj));  // (fj, j)
            for (int r = fj + 1; r <= j - 1; ++r) {
                const int fr = first(r);
                const int k0 = std::max(fj, fr);
                const int cnt = r - k0;
                if (cnt <= 0) continue;
                T sr, si;
                cdot<K>(ap(MSKY[r - 1] - (r - k0)), ap(MSKY[j - 1] - (j - k0)), cnt, sr, si);
                double* arj = ap(MSKY[j - 1] - (j - r));
                T gr, gi;
                load(gr, arj);
                load(gi, arj + K);
                store(arj, gr - sr);
                store(arj + K, gi - si);
            }
            // u(k, j) = g(k, j) / d(k); d(j) = a(j, j) - sum g(k, j) u(k, j).
            T sum_r{}, sum_i{};
            const double* rk = rd + S * (fj - 1);
            for (double* akj = colj; akj < dj; akj += S, rk += S) {
                T tr, ti, qr, qi;
                load(tr, akj);
                load(ti, akj + K);
                load(qr, rk);
                load(qi, rk + K);
                const T ur = tr * qr - ti * qi, ui = tr * qi + ti * qr;
                store(akj, ur);
                store(akj + K, ui);
                sum_r += tr * ur - ti * ui;
                sum_i += tr * ui + ti * ur;
            }
            if (fused)
                for (int c = 0; c < NRHS && j > lead; ++c) forward(c, j);
            // (The diagonal term is read here, unchanged so far, as a whole
            // vector: copied lane by lane beforehand, it could not be
            // forwarded to the vector load.)
            T va, vb;
            load(va, dj);
            load(vb, dj + K);
            const T vdr = va - sum_r, vdi = vb - sum_i;
            store(dj, vdr);
            store(dj + K, vdi);
            if (ndead == 0) {
                // Every lane alive: where every pivot passes the stability
                // test on squared moduli in the normal range, the
                // reciprocals are taken in the vector registers, with the
                // arithmetic of reciprocal() (1 / n times the pivot).
                // (The test is taken on every lane at once, without branches.)
                const T na = va * va + vb * vb, vn = vdr * vdr + vdi * vdi;
                constexpr double tiny = std::numeric_limits<double>::min(), huge = std::numeric_limits<double>::max();
                const double eps2 = EPS * EPS;
                if (all_lanes(na >= tiny, na <= huge, vn >= tiny, vn <= 1.0 / tiny, eps2 * na <= vn)) {
                    const T inv = 1.0 / vn;
                    store(rj, vdr * inv);
                    store(rj + K, -vdi * inv);
                    continue;
                }
            }
            double ar[K], ai[K], sr[K], si[K];
            store(ar, va);
            store(ai, vb);
            store(sr, vdr);
            store(si, vdi);
            for (int l = 0; l < K; ++l) {
                const double dr = sr[l], di = si[l];
                if (dead[l]) continue;
                if (dr == 0.0 && di == 0.0) {
                    kill(l, -3, j, 0.0, 0.0);
                    continue;
                }
                // The stability test EPS |a| > |d| on squared moduli, or on
                // the moduli themselves where a square leaves the normal range.
                const double na = ar[l] * ar[l] + ai[l] * ai[l], nd = dr * dr + di * di;
                constexpr double tiny = std::numeric_limits<double>::min();
                const bool squares_hold = na >= tiny && nd >= tiny && std::isfinite(na) && std::isfinite(nd);
                if (!squares_hold || EPS * EPS * na > nd) {
                    const double absa = std::hypot(ar[l], ai[l]), absd = std::hypot(dr, di);
                    if (EPS * absa > absd) {
                        kill(l, -4, j, absa, absd);
                        continue;
                    }
                }
                reciprocal(dr, di, rj[l], rj[K + l]);
            }
            if (ndead == K) return ndead;
        }
        if (IFLAG == 1) return ndead;
    }

    for (int c = 0; c < NRHS; ++c) {
        double* bc = b + S * static_cast<std::ptrdiff_t>(c) * n;
        auto bp = [bc](int i) { return bc + S * (i - 1); };
        if (IFLAG != 6) {
            if (!fused)
                for (int m = std::max(2, lead + 1); m <= n; ++m) forward(c, m);
            for (int i = 1; i <= n; ++i) {
                const double* ri = rd + S * (i - 1);
                double* bi = bp(i);
                T br, bim, qr, qi;
                load(br, bi);
                load(bim, bi + K);
                load(qr, ri);
                load(qi, ri + K);
                store(bi, br * qr - bim * qi);
                store(bi + K, br * qi + bim * qr);
            }
            if (IFLAG == 2 || IFLAG == 5) continue;
        }
        for (int m = n; m >= 2; --m) {
            const int fm = first(m);
            const double* bm = bp(m);
            T xr, xi;
            load(xr, bm);
            load(xi, bm + K);
            const double* u = ap(MSKY[m - 1] - (m - fm));
            for (int k = fm; k <= m - 1; ++k, u += S) {
                double* bk = bp(k);
                T ur, ui, kr, ki;
                load(ur, u);
                load(ui, u + K);
                load(kr, bk);
                load(ki, bk + K);
                store(bk, kr - (ur * xr - ui * xi));
                store(bk + K, ki - (ur * xi + ui * xr));
            }
        }
    }
    return ndead;
}

// The lane solver as the baseline instruction set compiles it, and copies
// compiled for AVX and AVX-512 (two and four times the doubles per
// register; no fused multiply-add, so every operation rounds as in the
// baseline copy and the results are the same to the bit), the widest the
// processor has taken.
int skyline_lanes_baseline(double* a, double* b, const int* MSKY, int n, int NRHS, double EPS, double* rd,
                           LaneFailure* fail) {
    return skyline_lanes<COMSOL_LANE_COUNT>(a, b, MSKY, n, NRHS, EPS, 3, rd, fail);
}
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx")]] int skyline_lanes_avx(double* a, double* b, const int* MSKY, int n, int NRHS, double EPS,
                                             double* rd, LaneFailure* fail) {
    return skyline_lanes<COMSOL_LANE_COUNT>(a, b, MSKY, n, NRHS, EPS, 3, rd, fail);
}
// (AVX-512 brings fused multiply-add with it: contraction is switched off,
// so that every product is rounded as in the other copies.)
[[gnu::target("avx512f"), TALVEX_NO_CONTRACT]] int skyline_lanes_avx512(double* a, double* b, const int* MSKY, int n, int NRHS,
                                                                        double EPS, double* rd,
                                                                        LaneFailure* fail) {
    return skyline_lanes<COMSOL_LANE_COUNT>(a, b, MSKY, n, NRHS, EPS, 3, rd, fail);
}
#endif
int skyline_lanes_solve(double* a, double* b, const int* MSKY, int n, int NRHS, double EPS, double* rd,
                        LaneFailure* fail) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const int width = __builtin_cpu_supports("avx512f") ? 512 : __builtin_cpu_supports("avx") ? 256
                                                                                                     : 128;
    if (width == 512) return skyline_lanes_avx512(a, b, MSKY, n, NRHS, EPS, rd, fail);
    if (width == 256) return skyline_lanes_avx(a, b, MSKY, n, NRHS, EPS, rd, fail);
#endif
    return skyline_lanes_baseline(a, b, MSKY, n, NRHS, EPS, rd, fail);
}

bool bad_height(std::span<const int> MSKY, int j, int unit, int& IERR) {
    const int prev = j > 1 ? MSKY[j - 2] : 0;
    const int h = MSKY[j - 1] - prev;
    if (h >= 1 && h <= j) return false;
    IERR = -2;
    if (unit >= 0) {
        comsol_header(unit);
        fio::write_line(unit, "     INCORRECT ENTRIES IN MSKY :  J   MSKY(J-1)  MSKY(J)");
        fio::write_line(unit, fio::edit_I(j, 35) + fio::edit_I(prev, 11) + fio::edit_I(MSKY[j - 1], 9));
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
            fio::write_line(unit, "     ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG");
            fio::write_line(unit, fio::edit_I(NEQ2, 33) + fio::edit_I(NRHS, 8) + fio::edit_I(IFLAG, 8));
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
    std::vector<double>& rd = pivot_reciprocals();
    rd.resize(2 * static_cast<std::size_t>(n));
    LaneFailure f;
    if (skyline_lanes<1>(A.data(), solve ? B.data() : nullptr, MSKY.data(), n, NRHS, EPS, IFLAG, rd.data(), &f) == 0)
        return;
    IERR = f.ierr;
    if (unit < 0) return;
    comsol_header(unit);
    if (f.ierr == -3) {
        fio::write_line(unit, "     ZERO PIVOT ELEMENT IN EQUATION" + fio::edit_I(f.equation, 6));
    } else {
        fio::write_line(unit, "     EQUATION" + fio::edit_I(f.equation, 6) + "  FAILED THE STABILITY TEST");
        fio::write_line(unit, "     EPS =" + fio::edit_E(EPS, 12, 4) + "     ABS(A(I,I)) =" + fio::edit_E(f.absa, 12, 4) +
                                  "     ABS(D(I,I)) =" + fio::edit_E(f.absd, 12, 4));
    }
}

void COMSOL_LANES(std::span<double> A, std::span<double> B, std::span<const int> MSKY, double EPS, int NEQ2,
                  int NRHS, std::span<int, COMSOL_LANE_COUNT> IERR) {
    constexpr int K = COMSOL_LANE_COUNT;
    const int n = NEQ2 / 2;
    need(NEQ2 >= 2 && NRHS >= 1 && static_cast<int>(MSKY.size()) >= n, "COMSOL_LANES: illegal parameters");
    int bad = 0;
    for (int j = 1; j <= n; ++j)
        if (bad_height(MSKY, j, -1, bad)) {
            std::fill(IERR.begin(), IERR.end(), bad);
            return;
        }
    need(A.size() >= 2 * K * static_cast<std::size_t>(MSKY[n - 1]) &&
             B.size() >= 2 * K * static_cast<std::size_t>(n) * static_cast<std::size_t>(NRHS),
         "COMSOL_LANES: arrays shorter than the profile");
    std::vector<double>& rd = pivot_reciprocals();
    rd.resize(2 * K * static_cast<std::size_t>(n));
    LaneFailure f[K];
    skyline_lanes_solve(A.data(), B.data(), MSKY.data(), n, NRHS, EPS, rd.data(), f);
    for (int l = 0; l < K; ++l) IERR[static_cast<std::size_t>(l)] = f[l].ierr;
}

}  // namespace talvex
