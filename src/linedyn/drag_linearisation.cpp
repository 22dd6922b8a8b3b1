// Stochastic drag linearisation: equivalent standard deviations of the
// relative velocity from the Gaussian expectation of the quadratic drag.
#include "linedyn/drag_linearisation.hpp"

#include <cmath>

#include "linedyn/fe_model.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

// Each term comes from the one before by the ratio (a + i - 1) z / ((b + i - 1) i), so no
// factorial is ever formed. The term that falls below tol is still added before the loop stops.
void KUMMER_SERIES(double a, double b, double z, int unit, int nmax, double tol, double& value, int& status) {
    status = 0;
    double sum = 1.0, term = 1.0;
    for (int i = 1;; ++i) {
        // After nmax terms the partial sum is still stored in value, so a caller that ignores
        // status uses it as it is.
        if (i > nmax) {
            fio::write_fmt(unit,
                           "(/,/,/,6X,'NUMBER OF TERMS REQUIRED FOR HYPERGEOMETRIC FUNCTION LARGER THAN NMAX =',"
                           "I5,'FOR ERR =',G14.5)",
                           {nmax, tol});
            status = -1;
            break;
        }
        term = term * (a + i - 1) * z / ((b + i - 1) * i);
        sum += term;
        if (std::abs(term) < tol) break;
    }
    value = sum;
}

// For |x| < 5, Phi(|x|) = 1/2 + |x| 1F1(1/2; 3/2; -x²/2) / sqrt(2 pi). At x = 0 the first term is
// already 0, so p = 0.5. Negative x uses Phi(-b) = 1 - Phi(b). The series status is not checked.
double NORMAL_CDF(double x) {
    const double b = std::abs(x);
    double p = 1.0;
    if (b < 5.0) {
        double k = 0.0;
        int status = 0;
        KUMMER_SERIES(0.5, 1.5, -b * b / 2.0, 6, KUMMER_TERM_LIMIT, KUMMER_TOLERANCE, k, status);
        p = 0.5 + b * k / DRAG_SQRT_2PI;
    }
    return x < 0.0 ? 1.0 - p : p;
}

void LINCUR(int flag, double var1, double var2, double U1, double U2, double& c1, double& c2) {
    // sqrt(2 pi) in single precision, from the single-precision 2 pi.
    const double sq2pi = DRAG_SQRT_2PI;
    // With u Gaussian of zero mean and variance var, E|U + u| = sigma sqrt(2/pi) e^(-x²/2) + U (2
    // Phi(x) - 1), where x = U / sigma. The function returns twice that, divided by sqrt(8/pi). At
    // U = 0 this reduces to sigma, the same as flag 1.
    auto one = [&](double var, double U) {
        const double sigma = std::sqrt(var);
        if (flag == 1) return sigma;
        double x = 0.0, twoP1;
        if (var != 0.0) {
            x = U / sigma;
            twoP1 = 2.0 * NORMAL_CDF(x) - 1.0;
        } else {
            twoP1 = U > 0.0 ? 1.0 : (U < 0.0 ? -1.0 : 0.0);
        }
        const double e = std::exp(-x * x / 2.0);
        return (4.0 * sigma * e / sq2pi + 2.0 * U * twoP1) / DRAG_SQRT_8_PI;
    };
    c1 = one(var1, U1);
    c2 = one(var2, U2);
}

// Both matrices are stored by columns. R C is kept in RC because C is overwritten by (R C) R^T.
void COVARIANCE_TO_LOCAL(double* C, const double* R) {
    double RC[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += R[i + 3 * k] * C[k + 3 * j];
            RC[i + 3 * j] = s;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += RC[i + 3 * k] * R[j + 3 * k];
            C[i + 3 * j] = s;
        }
}

void STADEV(int /*print_level*/, int NIPT, std::span<const int> IELPT, std::span<const double> UCUR,
            std::span<double> VARR, std::span<const double> COVRU, std::span<const double> Z,
            std::span<const double> ELEMENT_AXES, int unit, std::span<double> C, int& status) {
    status = 0;
    for (int j = 0; j < NIPT; ++j) {
        double* v = VARR.data() + 3 * j;
        for (int k = 0; k < 3; ++k)
            if (v[k] < 0.0) {
                v[k] = 0.0;
                int ierr = k + 1;
                FD_ERROR_REPORT("STADEV", 100, unit, ierr);
            }
        double* c = C.data() + 3 * j;
        if (Z[static_cast<std::size_t>(j)] > 0.0) {
            c[0] = c[1] = c[2] = 0.0;
            continue;
        }
        const double* cv = COVRU.data() + 3 * j;
        double M[9] = {v[0], cv[0], cv[1], cv[0], v[1], cv[2], cv[1], cv[2], v[2]};
        COVARIANCE_TO_LOCAL(M, ELEMENT_AXES.data() + 9 * (IELPT[static_cast<std::size_t>(j)] - 1));
        const double* u = UCUR.data() + 3 * j;
        const double sy = M[4] < 0.0 ? 0.0 : M[4];
        const double sz = M[8] < 0.0 ? 0.0 : M[8];
        // The flag depends only on the transverse current, and the axial call reuses it, so an
        // axial current alone still gives c[0] = sigma.
        const int flag = (std::abs(u[1]) < 1e-6 && std::abs(u[2]) < 1e-6) ? 1 : 2;
        LINCUR(flag, sy, sz, u[1], u[2], c[1], c[2]);
        if (M[0] < 0.0) {
            c[0] = 0.0;
        } else {
            double dummy = 0.0;
            // The second slot has zero variance and zero current, and its result is discarded.
            LINCUR(flag, M[0], 0.0, u[0], 0.0, c[0], dummy);
        }
    }
}

}  // namespace talvex
