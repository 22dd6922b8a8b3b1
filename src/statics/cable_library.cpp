// The cable solver's small library routines.
#include "statics/cable_library.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "statics/cable_element.hpp"
#include "statics/cable_loads.hpp"
#include "numerics/tables.hpp"
#include "statics/cable_solver.hpp"

namespace talvex {

// Writes each magnitude back into x.
void VABSD(double* x, int n) {
    for (int i = 0; i < n; ++i) x[i] = std::fabs(x[i]);
}
void VAXPY(int n, double a, const double* x, double* y) {
    for (int i = 0; i < n; ++i) y[i] += a * x[i];
}
void VXPAY(int n, const double* x, double a, const double* y, double* z) {
    for (int i = 0; i < n; ++i) z[i] = x[i] + a * y[i];
}
void VADDD(int n, double* x, const double* y) {
    for (int i = 0; i < n; ++i) x[i] += y[i];
}
void VSUBD(int n, double* x, const double* y) {
    for (int i = 0; i < n; ++i) x[i] -= y[i];
}
double VDOTD(int n, const double* x, const double* y) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += x[i] * y[i];
    return s;
}
// The index products are formed in long so that n times a stride does not overflow int; with sw =
// 0, val is ignored.
double VDOTS(int n, const double* x, int incx, const double* y, int incy, double val, int sw) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += x[static_cast<long>(i) * incx] * y[static_cast<long>(i) * incy];
    if (sw > 0) return val + s;
    if (sw < 0) return val - s;
    return s;
}
void VCOPSD(const float* x, double* y, int n) {
    for (int i = 0; i < n; ++i) y[i] = x[i];
}
void VCOPDS(const double* x, float* y, int n) {
    for (int i = 0; i < n; ++i) y[i] = static_cast<float>(x[i]);
}
void ICOPY(const int* x, int* y, int n) {
    for (int i = 0; i < n; ++i) y[i] = x[i];
}
// index holds 1-based positions into x, hence the -1.
void IGATHR(int n, const int* x, const int* index, int* y) {
    for (int i = 0; i < n; ++i) y[i] = x[index[i] - 1];
}
// The imax == 0 test takes the first entry as the starting maximum whatever its ratio, and the
// strict > keeps the earliest index on ties; n <= 0 leaves vmax = 0, imax = 0. Example: a = {2,
// 0}, b = {1, 3} gives ratios 0.5 and 3, so vmax = 3, imax = 2.
void VMXRAT(int n, const double* a, const double* b, double& vmax, int& imax) {
    vmax = 0.0;
    imax = 0;
    for (int i = 0; i < n; ++i) {
        const double r = a[i] != 0.0 ? std::fabs(b[i] / a[i]) : std::fabs(b[i]);
        if (imax == 0 || r > vmax) {
            vmax = r;
            imax = i + 1;
        }
    }
}
// Same selection as VMXRAT on the relative difference. Example: a = {4, 0}, b = {3, 0.5} gives
// 0.25 and 0.5, so vmax = 0.5, imax = 2.
void VMXREL(int n, const double* a, const double* b, double& vmax, int& imax) {
    vmax = 0.0;
    imax = 0;
    for (int i = 0; i < n; ++i) {
        const double d = a[i] - b[i];
        const double r = a[i] != 0.0 ? std::fabs(d / a[i]) : std::fabs(d);
        if (imax == 0 || r > vmax) {
            vmax = r;
            imax = i + 1;
        }
    }
}
// Column storage puts row i, column j at a[i + n*j]. Type 1 reads a[j + n*i], so its inner sum
// runs down column i, while other types sum along row i; the largest sum is returned. Type 2 sums
// the squares of all n*n entries, counted in long.
double MNORM(const double* a, int n, int type) {
    double best = 0.0;
    if (type == 2) {
        for (long k = 0; k < static_cast<long>(n) * n; ++k) best += a[k] * a[k];
        return std::sqrt(best);
    }
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) {
            s += std::fabs(type == 1 ? a[j + static_cast<long>(n) * i] : a[i + static_cast<long>(n) * j]);
        }
        best = std::max(best, s);
    }
    return best;
}

// lm is filled node by node with a node's dofs running fastest, so entry ndpn*n + d is dof d of
// the n-th listed node; node numbers are 1-based.
void ELEQNM(const int* idnum, const int* nodes, int nnpe, int ndpn, int* lm) {
    int k = 0;
    for (int n = 0; n < nnpe; ++n)
        for (int d = 0; d < ndpn; ++d) lm[k++] = idnum[ndpn * (nodes[n] - 1) + d];
}
void BNDASN(const int* lm, int n, int neq, const double* kel, double* sysmat) {
    BNDASK(lm, n, neq, kel, sysmat);
}
void VECASN(const int* lm, int n, const double* fel, double* resid) { VECASM(lm, n, fel, resid); }

// astif is both input and output: the mean diagonal is formed only on the first iteration and only
// when no positive value is passed in, so the caller must keep astif between calls for later
// iterations to reuse it.
void ARTSPR(int neq, double* sysmat, float cofac, float vafac, float pred, int ipred, int it, int maxit,
            float& astif) {
    constexpr int kStandardOutput = 6;
    if (it == 1 && astif <= 0.0f) {
        astif = static_cast<float>(DIAMEA(sysmat, neq));
        char buf[80];
        std::snprintf(buf, sizeof buf, " Mean diagonal stiffness : %13.5E", double(astif));
        cable_message(kStandardOutput, buf);
    }
    ADDDIA(neq, sysmat, ARTSTF(cofac, vafac, pred, ipred, it, maxit, astif));
}

void ARTNOD(int nnod, const int* idnum, const int* flag, double a, double* sysmat) {
    for (int n = 0; n < nnod; ++n) {
        if (flag[n] != 1) continue;
        for (int d = 0; d < 3; ++d) {
            const int I = idnum[3 * n + d];
            if (I > 0) sysmat[I - 1] += a;
        }
    }
}

void ARTSTA(int ndof, const int* idnum, const int* idofst, double a0, double a1, double* sysmat) {
    for (int k = 0; k < ndof; ++k) {
        const int I = idnum[k];
        if (I <= 0) continue;
        if (idofst[k] == 0) sysmat[I - 1] += a0;
        if (idofst[k] == 1) sysmat[I - 1] += a1;
    }
}

namespace {

// Each polynomial rises from 0 at x = 0 to 1 at x = 1, and higher orders start flatter. Example:
// order 1 at x = 0.5 gives 0.25*(3 - 1) = 0.5.
template <class T>
T smooth_poly(T x, int order) {
    switch (order) {
        case 1: return x * x * (T(3) - T(2) * x);
        case 2: return x * x * (x * (T(3) * x - T(8)) + T(6));
        case 3: return x * x * (x * ((T(15) - T(4) * x) * x - T(20)) + T(10));
        case 4: return x * x * x * (x * (T(6) * x - T(15)) + T(10));
        case 5: return x * x * x * (x * ((T(36) - T(10) * x) * x - T(45)) + T(20));
        case 6: return x * x * x * x * (x * ((T(70) - T(20) * x) * x - T(84)) + T(35));
        case 7: return x * x * x * x * x * (x * (T(15) * x - T(35)) + T(21));
        case 8: return x * x * x * x * x * x * (x * (T(21) * x - T(48)) + T(28));
        default: return T(0);
    }
}

// Ramps from 0 for t <= 0 to 1 for t >= tt; orders outside 1..8 return 0 for every t, and the
// clamp keeps the polynomial inside [0, 1]. Example: t = 2, tt = 4, order 1 gives 0.5.
template <class T>
T smooth_t(T t, T tt, int order) {
    if (order < 1 || order > 8) return T(0);
    if (t <= T(0)) return T(0);
    if (t >= tt) return T(1);
    return std::clamp(smooth_poly(t / tt, order), T(0), T(1));
}

}  // namespace

double SMOOTH(double t, double tt, int order) { return smooth_t(t, tt, order); }
float SMOOTHS(float t, float tt, int order) { return smooth_t(t, tt, order); }
// The order-4 polynomial of SMOOTH applied directly, with no range test or clamp.
double SMOOT5(double x) { return x * x * x * (x * (6.0 * x - 15.0) + 10.0); }
float SMOOT5S(float x) { return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f); }

// Capping a just below 1 keeps the base 1 - a positive for pow. Example: a = 0.5, p = 2 gives 1 -
// 0.25 = 0.75.
double POWDEC(double a, double p) {
    const double lim = 0.9999998807907104;
    return 1.0 - std::pow(1.0 - std::min(a, lim), p);
}
float POWDECS(float a, float p) {
    const float lim = 0.99999988f;
    return 1.0f - std::pow(1.0f - std::min(a, lim), p);
}
// Taking 2.7182817 as e and 1.7182817 as e - 1, c - e = -1.7182817/(1 - p), so for pred > 0 v is p
// at x = 0 and 1 at x = 1; the clamp holds every result in [0, 1].
float EXPDCS(float x, float p, float pred) {
    const float c = 1.0f - 1.7182817f * p / (1.0f - p);
    const float v = (c - std::exp(std::pow(x, pred))) / (c - 2.7182817f);
    return std::clamp(v, 0.0f, 1.0f);
}

// n <= 0 leaves zero force and slope; n >= 2 interpolates the curve linearly. Only the slope's
// magnitude is returned, whatever the curve's direction.
void SPRFRC(const double* force, const double* co, int n, double x, double& f, double& slope) {
    f = 0.0;
    slope = 0.0;
    if (n == 1) {
        f = force[0] * (x - co[0]);
        slope = force[0];
    } else if (n >= 2) {
        double value, s;
        CURVLK(co, force, n, x, value, s);
        f = value;
        slope = s;
    }
    slope = std::fabs(slope);
}

// A bisection result of 0, or of n or more, falls back on the first or last segment, so values
// outside the table are extrapolated along it; at least two points are needed. Example: x = {0, 1,
// 2}, y = {0, 10, 30}, xv = 3 on the last segment gives 30 + 20*1 = 50.
void CURVLS(const float* x, const float* y, int n, float xv, float& value, float& slope) {
    int j = 0;
    BISECT_TABLE(StridedView<const float>(x, n), n, xv, j);
    int a = j, b = j + 1;
    if (j <= 0) {
        a = 1;
        b = 2;
    } else if (j >= n) {
        a = n - 1;
        b = n;
    }
    value = LINEAR_2POINT(x[a - 1], y[a - 1], x[b - 1], y[b - 1], xv);
    slope = SLOPE_2POINT(x[a - 1], y[a - 1], x[b - 1], y[b - 1]);
}

void SPRFRS(const float* force, const float* co, int n, float x, float& f, float& slope) {
    f = 0.0f;
    slope = 0.0f;
    if (n == 1) {
        f = force[0] * (x - co[0]);
        slope = force[0];
    } else if (n >= 2) {
        CURVLS(co, force, n, x, f, slope);
    }
    slope = std::fabs(slope);
}

// With column storage each printed line is row i of kel, kel[i + 6*j] for j = 0..5, followed by
// the end force fel[i].
void ELSTPR(int unit, int element, const double* kel, const double* fel) {
    char buf[160];
    std::snprintf(buf, sizeof buf, " Stiffness and end forces of element %6d", element);
    cable_message(unit, buf);
    for (int i = 0; i < 6; ++i) {
        std::snprintf(buf, sizeof buf, "%12.4E %12.4E %12.4E %12.4E %12.4E %12.4E   %12.4E", kel[i],
                      kel[i + 6], kel[i + 12], kel[i + 18], kel[i + 24], kel[i + 30], fel[i]);
        cable_message(unit, buf);
    }
}

}  // namespace talvex
