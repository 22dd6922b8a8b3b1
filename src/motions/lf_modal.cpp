// Modal representation of the LF model, response covariances, and the
// transformation of the model and its force spectra to a point.
#include "motions/lf_modal.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "numerics/lapack.hpp"
#include "services/tvqerr.hpp"

namespace talvex {

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;

// Four frequencies worked together.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
constexpr std::size_t LANES = 4;

inline std::size_t at(int i, int j, int ld) {
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ld);
}

bool square(const HydroArray<float>& a, int n) {
    return a.rank() == 2 && a.extent(1) == n && a.extent(2) == n;
}

void ensure(LfComplex& a, int n1, int n2) {
    if (a.rank() != 2 || a.extent(1) != n1 || a.extent(2) != n2) a.allocate({n1, n2});
}
void ensure(LfComplex& a, int n1) {
    if (a.rank() != 1 || a.extent(1) != n1) a.allocate({n1});
}
void ensure(LfMatrix& a, int n) {
    if (!square(a, n)) a.allocate({n, n});
}

// (w_b + i c) / (w_a + i c) formed in double and rounded, then its
// principal logarithm in single precision.
inline cf log_ratio(float wb, float wa, cf c) {
    const cd num(static_cast<double>(wb) - static_cast<double>(c.imag()), static_cast<double>(c.real()));
    const cd den(static_cast<double>(wa) - static_cast<double>(c.imag()), static_cast<double>(c.real()));
    return std::log(static_cast<cf>(num / den));
}

// X := A X A^T for the n x n matrix X at x (column stride ld, row stride rs).
void congruence(const std::vector<float>& A, int n, float* x, std::ptrdiff_t rs, std::ptrdiff_t cs) {
    std::vector<float> t(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
    auto X = [&](int i, int j) -> float& { return x[(i - 1) * rs + (j - 1) * cs]; };
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            float s = 0.0f;
            for (int k = 1; k <= n; ++k) s += A[at(i, k, n)] * X(k, j);
            t[at(i, j, n)] = s;
        }
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            float s = 0.0f;
            for (int k = 1; k <= n; ++k) s += t[at(i, k, n)] * A[at(j, k, n)];
            X(i, j) = s;
        }
}

bool any_nonzero(const float* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] != 0.0f) return true;
    return false;
}

// The force transformation T to the point and the rotation R to the output
// axes, both n x n (n = 3 or 6).
std::vector<float> point_matrix(const float* r, int n) {
    std::vector<float> T(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
    for (int i = 1; i <= n; ++i) T[at(i, i, n)] = 1.0f;
    const float x = r[0], y = r[1], z = r[2];
    if (n == 3) {
        T[at(3, 1, n)] = y;
        T[at(3, 2, n)] = -x;
    } else {
        T[at(4, 2, n)] = z;
        T[at(4, 3, n)] = -y;
        T[at(5, 1, n)] = -z;
        T[at(5, 3, n)] = x;
        T[at(6, 1, n)] = y;
        T[at(6, 2, n)] = -x;
    }
    return T;
}

std::vector<float> rotation_matrix(std::span<const float> angles, int n) {
    std::vector<float> R(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
    const float a1 = angles.empty() ? 0.0f : angles[0];
    const float c1 = std::cos(a1), s1 = std::sin(a1);
    if (n == 3) {
        R[at(1, 1, n)] = c1;
        R[at(1, 2, n)] = s1;
        R[at(2, 1, n)] = -s1;
        R[at(2, 2, n)] = c1;
        R[at(3, 3, n)] = 1.0f;
        return R;
    }
    const float a2 = angles.size() >= 2 ? angles[1] : 0.0f;
    const float c2 = std::cos(a2), s2 = std::sin(a2);
    const float Q[3][3] = {{c1 * c2, s1 * c2, -s2}, {-s1, c1, 0.0f}, {c1 * s2, s1 * s2, c2}};
    for (int b = 0; b < 2; ++b)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) R[at(3 * b + i, 3 * b + j, n)] = Q[i - 1][j - 1];
    return R;
}

// Angles that take part: the first, and the second for 6 degrees of freedom.
bool turned(std::span<const float> angles, int n) {
    const std::size_t used = n == 6 ? 2 : 1;
    for (std::size_t i = 0; i < angles.size() && i < used; ++i)
        if (angles[i] != 0.0f) return true;
    return false;
}

}  // namespace

void MODALREP(int /*unit*/, const LfMatrix& M, const LfMatrix& B, const LfMatrix& K, LfComplex& EIGVAL,
              LfComplex& EIGVEC, LfComplex& MODFRC, int& ISTAT) {
    const int n = M.extent(1);
    if (!square(M, n) || !square(B, n) || !square(K, n) || n < 1)
        throw std::invalid_argument("MODALREP: mass, damping and stiffness must be square of one order");
    const int n2 = 2 * n;

    // W = M^-1 [K | B | I].
    std::vector<float> mcopy(M.data(), M.data() + M.size());
    std::vector<float> W(static_cast<std::size_t>(n) * static_cast<std::size_t>(3 * n), 0.0f);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            W[at(i, j, n)] = K(i, j);
            W[at(i, n + j, n)] = B(i, j);
        }
    for (int i = 1; i <= n; ++i) W[at(i, 2 * n + i, n)] = 1.0f;
    std::vector<int> ipiv(static_cast<std::size_t>(n2));
    if (lapack::sgesv(n, 3 * n, mcopy.data(), n, ipiv.data(), W.data(), n) != 0) {
        TVQERR_TEXT("MODALREP", "Singular mass matrix", SEVERITY_ERROR);
        ISTAT = -1;
        return;
    }

    // A = [[0, I], [-M^-1 K, -M^-1 B]], P = [0; M^-1].
    std::vector<float> A(static_cast<std::size_t>(n2) * static_cast<std::size_t>(n2), 0.0f);
    for (int i = 1; i <= n; ++i) A[at(i, n + i, n2)] = 1.0f;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            A[at(n + i, j, n2)] = -W[at(i, j, n)];
            A[at(n + i, n + j, n2)] = -W[at(i, n + j, n)];
        }
    std::vector<float> wr(static_cast<std::size_t>(n2)), wi(static_cast<std::size_t>(n2));
    std::vector<float> vr(static_cast<std::size_t>(n2) * static_cast<std::size_t>(n2));
    float vl_unused = 0.0f;
    if (lapack::sgeev('N', 'V', n2, A.data(), n2, wr.data(), wi.data(), &vl_unused, 1, vr.data(), n2) != 0) {
        TVQERR_TEXT("MODALREP", "SGEEV failed to compute eigensystem", SEVERITY_ERROR);
        ISTAT = -1;
        return;
    }

    ensure(EIGVAL, n2);
    ensure(EIGVEC, n2, n2);
    std::fill(EIGVAL.data(), EIGVAL.data() + EIGVAL.size(), cf(0.0f, 0.0f));
    std::fill(EIGVEC.data(), EIGVEC.data() + EIGVEC.size(), cf(0.0f, 0.0f));
    cf* lam = EIGVAL.data();
    cf* psi = EIGVEC.data();
    for (int j = 1; j <= n2;) {
        const std::size_t jj = static_cast<std::size_t>(j - 1);
        if (wi[jj] == 0.0f || j == n2) {
            lam[jj] = cf(wr[jj], 0.0f);
            for (int k = 1; k <= n; ++k) {
                psi[at(k, j, n2)] = cf(vr[at(k, j, n2)], 0.0f);
                psi[at(n + k, j, n2)] = cf(wr[jj] * vr[at(k, j, n2)], 0.0f);
            }
            j += 1;
        } else {
            const cf l1(wr[jj], wi[jj]), l2(wr[jj], -wi[jj]);
            lam[jj] = l1;
            lam[jj + 1] = l2;
            for (int k = 1; k <= n; ++k) {
                const cf phi(vr[at(k, j, n2)], vr[at(k, j + 1, n2)]);
                psi[at(k, j, n2)] = phi;
                psi[at(n + k, j, n2)] = l1 * phi;
                psi[at(k, j + 1, n2)] = std::conj(phi);
                psi[at(n + k, j + 1, n2)] = l2 * std::conj(phi);
            }
            j += 2;
        }
    }

    // MODFRC = Psi^-1 P.
    ensure(MODFRC, n2, n);
    cf* g = MODFRC.data();
    std::fill(g, g + MODFRC.size(), cf(0.0f, 0.0f));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) g[at(n + i, j, n2)] = cf(W[at(i, 2 * n + j, n)], 0.0f);
    std::vector<cf> pcopy(psi, psi + EIGVEC.size());
    if (lapack::cgesv(n2, n, pcopy.data(), n2, ipiv.data(), g, n2) != 0) {
        TVQERR_TEXT("MODALREP", "CGESV failed", SEVERITY_ERROR);
        ISTAT = -1;
    }
}

void MODAL_COVARIANCE(const LfComplex& EIGVAL, const LfComplex& MODFRC, const HydroArray<float>& SFORCE,
                      std::span<const float> FREQ, LfComplex& CQ) {
    const int mm = MODFRC.extent(1);
    const int nfc = MODFRC.extent(2);
    const int nf = static_cast<int>(FREQ.size());
    ensure(CQ, mm, mm);
    cf* cq = CQ.data();
    std::fill(cq, cq + CQ.size(), cf(0.0f, 0.0f));
    if (nf < 2 || mm < 1) return;
    if (EIGVAL.size() < static_cast<std::size_t>(mm) || SFORCE.extent(1) < nf || SFORCE.extent(2) != nfc ||
        SFORCE.extent(3) != nfc)
        throw std::invalid_argument("MODAL_COVARIANCE: eigenvalues, modal forces and spectra do not fit");

    const cf* lam = EIGVAL.data();
    const cf* gam = MODFRC.data();
    const float* s = SFORCE.data();
    const std::size_t sld = static_cast<std::size_t>(SFORCE.extent(1));
    const std::size_t s3 = sld * static_cast<std::size_t>(nfc);
    const std::size_t umm = static_cast<std::size_t>(mm), unf = static_cast<std::size_t>(nf),
                      unfc = static_cast<std::size_t>(nfc);

    // g(l; n, j) = sum over m of S(n, l, m) Gamma(j, m), for every mode j,
    // held as real and imaginary parts with the frequencies in lanes (n
    // fastest, padded to whole groups of lanes with zeros).  Each lane does
    // the arithmetic of std::complex for its frequency, operation for
    // operation.
    const std::size_t nb = (unf + LANES - 1) / LANES;
    auto at_g = [&](std::size_t j, std::size_t l) { return (j * unfc + l) * nb; };
    std::vector<Lanes> gre(umm * unfc * nb), gim(umm * unfc * nb);
    {
        // S(n, l, m) in lanes, zeros beyond the last frequency.
        std::vector<Lanes> sl(unfc * unfc * nb);
        for (std::size_t m = 0; m < unfc; ++m)
            for (std::size_t l = 0; l < unfc; ++l)
                for (std::size_t b = 0; b < nb; ++b) {
                    Lanes v = {0.0f, 0.0f, 0.0f, 0.0f};
                    for (std::size_t q = 0; q < LANES && b * LANES + q < unf; ++q)
                        v[q] = s[b * LANES + q + l * sld + m * s3];
                    sl[(m * unfc + l) * nb + b] = v;
                }
        for (std::size_t j = 0; j < umm; ++j)
            for (std::size_t l = 0; l < unfc; ++l)
                for (std::size_t b = 0; b < nb; ++b) {
                    Lanes re = {0.0f, 0.0f, 0.0f, 0.0f}, im = re;
                    for (std::size_t m = 0; m < unfc; ++m) {
                        const Lanes v = sl[(m * unfc + l) * nb + b];
                        const cf c = gam[j + m * umm];
                        re += v * c.real();
                        im += v * c.imag();
                    }
                    gre[at_g(j, l) + b] = re;
                    gim[at_g(j, l) + b] = im;
                }
    }
    // The logarithms depend on one mode each: Lp(j, n) for the first mode of
    // a pair, Lm(k, n) for the conjugated second.  The ratio of Lm is the
    // conjugate of that of Lp, and so is its logarithm: for a damped mode
    // (as the modes given here are) the ratio is never on the negative real
    // axis.
    // Held split into real and imaginary parts by frequency index n, padded
    // to whole groups of lanes; the padding frequencies keep rising so that
    // no padding lane divides by zero.
    const std::size_t nbi = (unf - 1 + LANES - 1) / LANES;  // groups of intervals
    const std::size_t span = nbi * LANES + 1;
    std::vector<float> Lpr(umm * span, 0.0f), Lpi(umm * span, 0.0f), Fp(span, 0.0f);
    for (std::size_t n = 0; n < span; ++n)
        Fp[n] = n < unf ? FREQ[n] : FREQ[unf - 1] + static_cast<float>(n - unf + 1);
    for (std::size_t j = 0; j < umm; ++j)
        for (std::size_t n = 1; n < unf; ++n) {
            const cf L = log_ratio(FREQ[n], FREQ[n - 1], lam[j]);
            Lpr[j * span + n] = L.real();
            Lpi[j * span + n] = L.imag();
        }
    auto lanes_at = [](const float* p) {
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    std::vector<float> svr(std::max(nb * LANES, span), 0.0f), svi(svr.size(), 0.0f);
    std::vector<float> tr(nbi * LANES), ti(nbi * LANES);
    for (std::size_t k = 0; k < umm; ++k)
        for (std::size_t j = 0; j <= k; ++j) {
            // s_n = conj(u)^T S(n) v with u = row k, v = row j: per lane the
            // product (a, -b)(c, d) = (a c - (-b) d, a d + (-b) c) of
            // std::complex, summed over l.
            for (std::size_t b = 0; b < nb; ++b) {
                Lanes re = {0.0f, 0.0f, 0.0f, 0.0f}, im = re;
                for (std::size_t l = 0; l < unfc; ++l) {
                    const cf u = std::conj(gam[k + l * umm]);
                    const Lanes c = gre[at_g(j, l) + b], d = gim[at_g(j, l) + b];
                    re += u.real() * c - u.imag() * d;
                    im += u.real() * d + u.imag() * c;
                }
                std::memcpy(&svr[b * LANES], &re, sizeof re);
                std::memcpy(&svi[b * LANES], &im, sizeof im);
            }
            // The term of every interval (n - 1, n), four intervals to a
            // group of lanes, with the complex arithmetic written out as
            // std::complex does it:
            //   beta = (s_n - s_n-1) / dw, alpha = (wb s_n-1 - wa s_n) / dw,
            //   (beta lj + i alpha) Lp(j, n) + (beta conj(lk) - i alpha) Lm(k, n),
            // Lm the conjugate of Lp; then summed over n in order.
            const cf lj = lam[j], lkc = std::conj(lam[k]);
            const float* lpr_j = &Lpr[j * span];
            const float* lpi_j = &Lpi[j * span];
            const float* lmr_k = &Lpr[k * span];
            const float* lpi_k = &Lpi[k * span];
            for (std::size_t c = 0; c < nbi; ++c) {
                const std::size_t i = c * LANES;  // interval i: n = i + 1
                const Lanes wa = lanes_at(&Fp[i]), wb = lanes_at(&Fp[i + 1]), dw = wb - wa;
                const Lanes s0r = lanes_at(&svr[i]), s0i = lanes_at(&svi[i]);
                const Lanes s1r = lanes_at(&svr[i + 1]), s1i = lanes_at(&svi[i + 1]);
                const Lanes br = (s1r - s0r) / dw, bi = (s1i - s0i) / dw;
                const Lanes ar = (s0r * wb - s1r * wa) / dw, ai = (s0i * wb - s1i * wa) / dw;
                // i alpha = (-ai, ar).
                const Lanes xr = (br * lj.real() - bi * lj.imag()) + -ai;
                const Lanes xi = (br * lj.imag() + bi * lj.real()) + ar;
                const Lanes yr = (br * lkc.real() - bi * lkc.imag()) - -ai;
                const Lanes yi = (br * lkc.imag() + bi * lkc.real()) - ar;
                const Lanes pr = lanes_at(lpr_j + i + 1), pi = lanes_at(lpi_j + i + 1);
                const Lanes mr = lanes_at(lmr_k + i + 1), mi = -lanes_at(lpi_k + i + 1);
                const Lanes termr = (xr * pr - xi * pi) + (yr * mr - yi * mi);
                const Lanes termi = (xr * pi + xi * pr) + (yr * mi + yi * mr);
                std::memcpy(&tr[i], &termr, sizeof termr);
                std::memcpy(&ti[i], &termi, sizeof termi);
            }
            cf total(0.0f, 0.0f);
            for (std::size_t i = 0; i + 1 < unf; ++i) total += cf(tr[i], ti[i]);
            const cd q = static_cast<cd>(total) / (static_cast<cd>(lj) + static_cast<cd>(lkc));
            const cf c = static_cast<cf>(q);
            cq[j + k * umm] = c;
            cq[k + j * umm] = std::conj(c);
        }
}

void HERMITIAN_CONGRUENCE(const cf* X, const cf* Y, cf* Z, int NROW, int NCOL) {
    if (NROW < 1) return;
    const std::size_t nr = static_cast<std::size_t>(NROW);
    if (NCOL < 1) {
        std::fill(Z, Z + nr * nr, cf(0.0f, 0.0f));
        return;
    }
    const std::size_t nc = static_cast<std::size_t>(NCOL);
    std::vector<cf> T(nr * nc);
    for (std::size_t k = 0; k < nc; ++k)
        for (std::size_t j = 0; j < nr; ++j) {
            cf sum(0.0f, 0.0f);
            for (std::size_t m = 0; m < nc; ++m) sum += X[j + m * nr] * Y[m + k * nc];
            T[j + k * nr] = sum;
        }
    for (std::size_t j = 0; j < nr; ++j)
        for (std::size_t i = 0; i <= j; ++i) {
            cf sum(0.0f, 0.0f);
            for (std::size_t k = 0; k < nc; ++k) sum += T[j + k * nr] * std::conj(X[i + k * nr]);
            Z[j + i * nr] = sum;
            Z[i + j * nr] = std::conj(sum);
        }
    for (std::size_t j = 0; j < nr; ++j) Z[j + j * nr] = cf(Z[j + j * nr].real(), 0.0f);
}

void COVCAL(const LfMatrix& M, const LfMatrix& B, const LfMatrix& K, std::span<const float> FREQ,
            const HydroArray<float>& SFORCE, LfMatrix& Cxx, LfMatrix& Cvv, LfComplex& EIGVAL, LfComplex& EIGVEC,
            LfComplex& MODFRC, int unit, int& ISTAT) {
    const int n = M.extent(1);
    ERRFLAG_CLEAR();
    if (FREQ.size() < 2) {
        TVQERR_TEXT("COVCAL", "Less than two frequencies in force power spectra", SEVERITY_ERROR);
        ISTAT = -1;
        return;
    }
    ISTAT = 0;
    MODALREP(unit, M, B, K, EIGVAL, EIGVEC, MODFRC, ISTAT);
    if (ISTAT < 0) {
        ISTAT = -1;
        return;
    }

    // The damping floor works on copies; the caller keeps the eigen-solution
    // as it came.
    const int n2 = 2 * n;
    LfComplex lam = EIGVAL;
    LfComplex psi = EIGVEC;
    for (int i = 1; i <= n2; ++i) {
        cf& l = lam(i);
        const double a = l.real(), b = l.imag();
        const float mod = static_cast<float>(std::sqrt(a * a + b * b));
        if (mod < 1.0e-20f) {
            TVQERR_TEXT("COVCAL", "Zero eigenvalue. Is there stiffness in the system ?", SEVERITY_ERROR);
            ISTAT = -1;
            return;
        }
        // A mode damped less than the floor, undamped or unstable, is given
        // the floor's damping, so that its response stays finite.
        if (-l.real() / mod < LF_DAMPING_FLOOR) {
            l = cf(-LF_DAMPING_FLOOR * mod, l.imag());
            for (int k = 1; k <= n; ++k) psi(n + k, i) = l * psi(k, i);
        }
    }

    LfComplex CQ;
    MODAL_COVARIANCE(lam, MODFRC, SFORCE, FREQ, CQ);
    std::vector<cf> C(static_cast<std::size_t>(n2) * static_cast<std::size_t>(n2));
    HERMITIAN_CONGRUENCE(psi.data(), CQ.data(), C.data(), n2, n2);
    ensure(Cxx, n);
    ensure(Cvv, n);
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= n; ++j) {
            Cxx(j, k) = C[at(j, k, n2)].real();
            Cvv(j, k) = C[at(n + j, n + k, n2)].real();
        }
}

void MODTRF(const float* POINT, std::span<const float> ANGLES, LfMatrix& M, LfMatrix& B, LfMatrix& K,
            int& ISTAT) {
    const int n = M.extent(1);
    if ((n != 3 && n != 6) || !square(M, n) || !square(B, n) || !square(K, n)) {
        ISTAT = -1;
        return;
    }
    if (any_nonzero(POINT, 3)) {
        const std::vector<float> T = point_matrix(POINT, n);
        for (LfMatrix* x : {&M, &B, &K}) congruence(T, n, x->data(), 1, n);
    }
    if (turned(ANGLES, n)) {
        const std::vector<float> R = rotation_matrix(ANGLES, n);
        for (LfMatrix* x : {&M, &B, &K}) congruence(R, n, x->data(), 1, n);
    }
}

void SPCTRF(const float* POINT, std::span<const float> ANGLES, HydroArray<float>& SFORCE, int& ISTAT) {
    const int m = SFORCE.extent(2);
    if (SFORCE.rank() != 3 || (m != 3 && m != 6) || SFORCE.extent(3) != m) {
        ISTAT = -1;
        return;
    }
    const int nf = SFORCE.extent(1);
    const std::ptrdiff_t rs = nf, cs = static_cast<std::ptrdiff_t>(nf) * m;
    if (any_nonzero(POINT, 3)) {
        const std::vector<float> T = point_matrix(POINT, m);
        for (int k = 0; k < nf; ++k) congruence(T, m, SFORCE.data() + k, rs, cs);
    }
    if (turned(ANGLES, m)) {
        const std::vector<float> R = rotation_matrix(ANGLES, m);
        for (int k = 0; k < nf; ++k) congruence(R, m, SFORCE.data() + k, rs, cs);
    }
}

void COVTRF(const float* POINT, std::span<const float> ANGLES, LfMatrix& C, int& ISTAT) {
    const int n = C.extent(1);
    if ((n != 3 && n != 6) || !square(C, n)) {
        ISTAT = -1;
        return;
    }
    ISTAT = 0;
    if (any_nonzero(POINT, 3)) {
        // Small-rotation motion of the point: u + theta x r.
        const float x = POINT[0], y = POINT[1], z = POINT[2];
        std::vector<float> T(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
        for (int i = 1; i <= n; ++i) T[at(i, i, n)] = 1.0f;
        if (n == 6) {
            T[at(1, 5, n)] = z;
            T[at(1, 6, n)] = -y;
            T[at(2, 4, n)] = -z;
            T[at(2, 6, n)] = x;
            T[at(3, 4, n)] = y;
            T[at(3, 5, n)] = -x;
        } else {
            T[at(1, 3, n)] = -y;
            T[at(2, 3, n)] = x;
        }
        congruence(T, n, C.data(), 1, n);
    }
    const float a = ANGLES.size() >= 1 ? ANGLES[0] : 0.0f;
    const float b = ANGLES.size() >= 2 ? ANGLES[1] : 0.0f;
    if (a != 0.0f || b != 0.0f) {
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        std::vector<float> R(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
        if (n == 6) {
            const float Q[3][3] = {{ca * cb, sa * cb, -sb}, {-sa, ca, 0.0f}, {ca * sb, sa * sb, cb}};
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j) R[at(i, j, n)] = Q[i - 1][j - 1];
        } else {
            R[at(1, 1, n)] = ca * cb;
            R[at(1, 2, n)] = sa * cb;
            R[at(2, 1, n)] = -sa;
            R[at(2, 2, n)] = ca;
            R[at(3, 3, n)] = cb;
        }
        congruence(R, n, C.data(), 1, n);
    }
}

}  // namespace talvex
