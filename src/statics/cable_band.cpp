// Root-free L*D*L^T band solver.  After factorisation the diagonal holds the
// reciprocal pivots 1/d_i and row i, column k holds l(i+k-1, i) (the factor
// of L^T in row i).
#include "statics/cable_band.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "statics/cable_element.hpp"

namespace talvex {

namespace {

struct Band {
    double* a;
    long n;
    int m;
    double& operator()(long i, long j) const { return a[(i - 1) + n * (j - i)]; }  // j >= i
};

// Factorises row by row; returns 0, -2 or -3 with the failing row in bad_row.
int factorise(const Band& b, double tol, int& negatives, long& bad_row) {
    negatives = 0;
    const long n = b.n;
    const int m = b.m;
    // Row temporaries; the cable models' bands are narrow, so the fixed
    // buffer serves them without allocating in the iteration.
    std::array<double, 64> fixed;
    std::vector<double> wide;
    double* t = fixed.data();
    if (m > static_cast<int>(fixed.size())) {
        wide.resize(static_cast<std::size_t>(m));
        t = wide.data();
    }
    for (long i = 1; i <= n; ++i) {
        const long k0 = std::max<long>(1, i - m + 1);
        // t(k) = l(i, k) * d_k = U(k, i) for the rows above that reach row i.
        for (long k = k0; k < i; ++k) t[i - k] = b(k, i) / b(k, k);
        const long jmax = std::min<long>(n, i + m - 1);
        const double aii = b(i, i);
        for (long j = i; j <= jmax; ++j) {
            double s = b(i, j);
            const long kstart = std::max<long>(k0, j - m + 1);
            for (long k = kstart; k < i; ++k) s -= t[i - k] * b(k, j);
            b(i, j) = s;
        }
        const double d = b(i, i);
        if (d == 0.0) {
            bad_row = i;
            return -2;
        }
        if (std::fabs(d) <= tol * std::fabs(aii)) {
            bad_row = i;
            return -3;
        }
        if (d < 0.0) ++negatives;
        const double rd = 1.0 / d;
        for (long j = i + 1; j <= jmax; ++j) b(i, j) *= rd;
        b(i, i) = rd;
    }
    return 0;
}

void forward(const Band& b, double* x) {
    const long n = b.n;
    for (long k = 1; k <= n; ++k) {
        const double xk = x[k - 1];
        if (xk != 0.0) {
            const long jmax = std::min<long>(n, k + b.m - 1);
            for (long j = k + 1; j <= jmax; ++j) x[j - 1] -= b(k, j) * xk;
        }
    }
    for (long k = 1; k <= n; ++k) x[k - 1] *= b(k, k);
}

void backward(const Band& b, double* x) {
    const long n = b.n;
    for (long i = n; i >= 1; --i) {
        double s = x[i - 1];
        const long jmax = std::min<long>(n, i + b.m - 1);
        for (long j = i + 1; j <= jmax; ++j) s -= b(i, j) * x[j - 1];
        x[i - 1] = s;
    }
}

}  // namespace

void BNDSOL(double* sysmat, double* rhs, double tol, int neq, int mband, int nrhs, int unit, int& mode,
            int& status) {
    status = 0;
    const int amode = mode < 0 ? -mode : mode;
    if (neq < 1 || mband < 1 || amode < 1 || amode > 5) {
        status = -1;
        if (unit >= 1) {
            char buf[120];
            cable_message(unit, "** Error in routine BNDSOL **");
            std::snprintf(buf, sizeof buf, " Invalid arguments: NEQ=%d MBAND=%d MODE=%d", neq, mband, mode);
            cable_message(unit, buf);
        }
        return;
    }
    const Band b{sysmat, neq, std::min(mband, neq)};
    // Columns beyond neq (a band wider than the system) hold nothing.
    int negatives = 0;
    if (amode == 1 || amode == 2) {
        long bad = 0;
        const int st = factorise(b, tol, negatives, bad);
        if (st != 0) {
            status = st;
            if (unit >= 1) {
                char buf[120];
                cable_message(unit, "** Error in routine BNDSOL **");
                std::snprintf(
                    buf, sizeof buf,
                    st == -2 ? " Zero pivot in equation %ld" : " Pivot below tolerance in equation %ld", bad);
                cable_message(unit, buf);
            }
            if (mode < 0) mode = negatives;
            return;
        }
    }
    if (amode != 1) {
        for (int r = 0; r < std::max(nrhs, 0); ++r) {
            double* x = rhs + static_cast<long>(neq) * r;
            if (amode == 2 || amode == 3) {
                forward(b, x);
                backward(b, x);
            } else if (amode == 4) {
                forward(b, x);
            } else {
                backward(b, x);
            }
        }
    }
    if (mode < 0) mode = negatives;
}

}  // namespace talvex
