// Stochastic linearisation of the LF motion.
#include "motions/lf_stochastic.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>

#include "motions/lf_linearisation.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"

namespace talvex {

// Holds the last converged covariance pair in a function-local static, so it lasts between calls;
// LFLINRZ reads it as its starting pair and overwrites it after each run that leaves its iteration
// loop.
LfKeptPair& lf_kept_pair() {
    static LfKeptPair kept;
    return kept;
}

// Replaces the kept pair with a value-initialised LfKeptPair.
void reset_lf_kept_pair() { lf_kept_pair() = LfKeptPair{}; }

namespace {

void report(const std::string& text, int severity) { TVQERR_TEXT("LFLINRZ", text, severity); }

std::string free_int(long long v) { return fio::list_directed({v}).substr(1); }

// A kept pair is reused only when both matrices are n by n, so a pair from a run with another
// number of degrees of freedom is never taken as the start.
bool pair_of_order(const LfCovariancePair& p, int n) {
    return p.Cx.rank() == 2 && p.Cx.extent(1) == n && p.Cx.extent(2) == n && p.Cv.rank() == 2 &&
           p.Cv.extent(1) == n && p.Cv.extent(2) == n;
}

// What one update step needs besides its incoming pair.
struct UpdateContext {
    std::span<const float> POS;
    const HydroArray<float>& SF;
    std::span<const float> FREQ;
    const LfMatrix& M;
    LfMatrix& BLIN;
    LfMatrix& KLIN;
    LfComplex& EIGVAL;
    LfComplex& EIGVEC;
    LfComplex& MODFRC;
    const HydroArray<float>& GHP;
    const HydroArray<float>& GHW;
    // Per-component lower bounds on the standard deviations of displacement (bx) and velocity
    // (bv), which bound squares before linearising.
    std::array<float, 6> bx{}, bv{};
    int n = 0;
    int unit = 0;
    // Weight of the incoming pair in the relaxed average; LFLINRZ starts it at 1 and only raises
    // it.
    float m = 1.0f;  // relaxation factor
};

// A diagonal entry below its bound squared is raised to it and its row and
// column are cleared.
void bound(LfMatrix& C, const std::array<float, 6>& b, int n) {
    // Example: b = 0.1 gives b2 = 0.01, so a variance of 0.004 becomes 0.01 and that component
    // loses its covariances with all others.
    for (int i = 1; i <= n; ++i) {
        const float b2 = b[static_cast<std::size_t>(i - 1)] * b[static_cast<std::size_t>(i - 1)];
        if (b2 > C(i, i)) {
            for (int k = 1; k <= n; ++k) C(i, k) = C(k, i) = 0.0f;
            C(i, i) = b2;
        }
    }
}

// The next pair from P: linearise about the bounded pair, compute the
// response of the linear model, relax against P as it came in.
void LF_COV_UPDATE(UpdateContext& x, const LfCovariancePair& P, LfCovariancePair& next, int& status) {
    // Bounding works on copies, so the bounds only move the linearisation point; the relaxation
    // below still averages against the unbounded P.
    LfMatrix Cx = P.Cx, Cv = P.Cv;
    bound(Cx, x.bx, x.n);
    bound(Cv, x.bv, x.n);
    std::array<float, 6> fmean{};
    int st = 0;
    // EQVLIN writes BLIN and KLIN into the context, where COVCAL uses them next; the mean forces
    // in fmean are not used further.
    EQVLIN(x.POS, Cx, Cv, x.GHP, x.GHW, x.BLIN, x.KLIN, std::span<float>(fmean.data(), static_cast<std::size_t>(x.n)),
           x.unit, st);
    if (st < 0) {
        status = st;
        return;
    }
    LfMatrix Cxn, Cvn;
    COVCAL(x.M, x.BLIN, x.KLIN, x.FREQ, x.SF, Cxn, Cvn, x.EIGVAL, x.EIGVEC, x.MODFRC, x.unit, st);
    if (st < 0) {
        status = st;
        return;
    }
    const float m = x.m;
    // Copying P first gives next its storage and shape before the entries are overwritten.
    next.Cx = P.Cx;
    next.Cv = P.Cv;
    for (int k = 1; k <= x.n; ++k)
        for (int i = 1; i <= x.n; ++i) {
            // With m = 1 this is the plain mean of old and new; with m = 3 it is (3 P + new) / 4.
            next.Cx(i, k) = (m * P.Cx(i, k) + Cxn(i, k)) / (m + 1.0f);
            next.Cv(i, k) = (m * P.Cv(i, k) + Cvn(i, k)) / (m + 1.0f);
        }
}

}  // namespace

// Weighted root mean square of the differences of the displacement variances only; n comes from w,
// so both pairs must be at least of that order.
float LF_COV_CHANGE(const LfCovariancePair& a, const LfCovariancePair& b, std::span<const float> w) {
    const int n = static_cast<int>(w.size());
    float s = 0.0f;
    for (int i = 1; i <= n; ++i) s += w[static_cast<std::size_t>(i - 1)] * std::fabs(a.Cx(i, i) - b.Cx(i, i));
    return std::sqrt(s / static_cast<float>(n));
}

// The same measure for a single pair; LFLINRZ divides the change by it to get a relative change.
float LF_COV_SIZE(const LfCovariancePair& a, std::span<const float> w) {
    const int n = static_cast<int>(w.size());
    float s = 0.0f;
    for (int i = 1; i <= n; ++i) s += w[static_cast<std::size_t>(i - 1)] * std::fabs(a.Cx(i, i));
    return std::sqrt(s / static_cast<float>(n));
}

void LFLINRZ(std::span<const float> POS, const HydroArray<float>& SF, std::span<const float> FREQ,
             const LfMatrix& M, LfMatrix& BLIN, LfMatrix& KLIN, LfComplex& EIGVAL, LfComplex& EIGVEC,
             LfComplex& MODFRC, LfMatrix& Cx, LfMatrix& Cv, bool& stable, int unit, int& status) {
    const int n = static_cast<int>(POS.size());
    if (n != 3 && n != 6) {
        report("Number of degrees of freedom must be 3 or 6", SEVERITY_ERROR);
        status = -1;
        return;
    }
    status = 0;
    // stable stays false on every early return and is set only after the loop ends.
    stable = false;
    if (M.rank() != 2 || M.extent(1) != n || M.extent(2) != n || SF.rank() != 3 || SF.extent(2) != n ||
        SF.extent(3) != n) {
        report("Mass matrix or force spectra do not match the degrees of freedom", SEVERITY_ERROR);
        status = -1;
        return;
    }

    // Working storage lives in this call only and is released on every way out.
    LfCovariancePair X0, X1, X2;
    HydroArray<float> GHP, GHW;
    try {
        for (LfCovariancePair* p : {&X0, &X1, &X2}) {
            p->Cx.allocate({n, n});
            p->Cv.allocate({n, n});
        }
    } catch (const std::bad_alloc&) {
        report("Allocation error", SEVERITY_ERROR);
        status = -1;
        return;
    }

    // Rotations are scaled by the radius of gyration about the vertical.
    const float u = M(n, n) / (0.5f * (M(1, 1) + M(2, 2)));
    const float r = std::sqrt(u);
    const int nt = n == 6 ? 3 : 2;  // translations first
    std::array<float, 6> w{};
    UpdateContext x{POS, SF, FREQ, M, BLIN, KLIN, EIGVAL, EIGVEC, MODFRC, GHP, GHW, {}, {}, n, unit, 1.0f};
    for (int i = 0; i < n; ++i) {
        const bool rot = i >= nt;
        x.bx[static_cast<std::size_t>(i)] = rot ? 0.1f / r : 0.1f;
        x.bv[static_cast<std::size_t>(i)] = rot ? 0.001f / r : 0.001f;
        w[static_cast<std::size_t>(i)] = rot ? u : 1.0f;
    }
    const std::span<const float> weights(w.data(), static_cast<std::size_t>(n));

    const LfKeptPair& kept = lf_kept_pair();
    if (kept.valid && pair_of_order(kept.pair, n)) {
        X0 = kept.pair;
    } else {
        // Default start: unit displacement variance for translations and 1/u for rotations, so
        // both carry equal weight under w.
        for (int i = 1; i <= n; ++i) {
            const bool rot = i > nt;
            X0.Cx(i, i) = rot ? 1.0f / u : 1.0f;
            X0.Cv(i, i) = rot ? 0.01f / u : 0.01f;
        }
    }

    // Three Gauss-Hermite points per degree of freedom: 27 points for n = 3 and 729 for n = 6.
    long long npts = 1;
    for (int i = 0; i < n; ++i) npts *= 3;
    try {
        GHP.allocate({n, static_cast<int>(npts)});
        GHW.allocate({static_cast<int>(npts)});
    } catch (const std::bad_alloc&) {
        // The count is the n coordinates plus one weight per point.
        report("Allocation error" + free_int((n + 1) * npts) + " reals requested", SEVERITY_ERROR);
        status = -1;
        return;
    }
    int st = 0;
    GAUSHERM(n, 3, GHP, GHW, unit, st);
    if (st < 0) {
        report("Error in GAUSHERM", SEVERITY_ERROR);
        status = -1;
        return;
    }

    LF_COV_UPDATE(x, X0, X1, status);
    if (status < 0) return;
    int k = 1;
    float c_prev = LF_COV_CHANGE(X0, X1, weights);
    // A response this small from the first step stops the run before the relative change is ever
    // divided by it.
    if (LF_COV_SIZE(X1, weights) < LFLINRZ_NO_RESPONSE) {
        report("No motion response", SEVERITY_ERROR);
        status = -1;
        return;
    }
    for (;;) {
        LF_COV_UPDATE(x, X1, X2, status);
        if (status < 0) return;
        ++k;
        const float c = LF_COV_CHANGE(X1, X2, weights);
        const float s = LF_COV_SIZE(X2, weights);
        // Convergence is a relative change below tolerance; reaching the maximum sets status 1 but
        // still stores the result.
        if (c / s < LFLINRZ_TOLERANCE) break;
        if (k >= LFLINRZ_MAXITE) {
            status = 1;
            report("Maximum number of iterations exceeded. MAXITE = " + free_int(LFLINRZ_MAXITE), SEVERITY_WARNING);
            break;
        }
        // The step is relaxed more strongly whenever the change did not fall.
        if (c >= c_prev) x.m = std::max(x.m + 1.0f, 2.0f);
        // After both swaps X1 holds the newest pair and the oldest storage moves to X2, where the
        // next update writes.
        std::swap(X0, X1);
        std::swap(X1, X2);
        c_prev = c;
    }

    Cx = X2.Cx;
    Cv = X2.Cv;
    // The result becomes the starting pair of the next call.
    lf_kept_pair().pair = X2;
    lf_kept_pair().valid = true;
    stable = true;
    // Written as !(x < 0), so an eigenvalue whose real part is NaN or zero also makes the model
    // unstable; the eigenvalues come from the last COVCAL.
    for (int i = 1; i <= EIGVAL.extent(1); ++i)
        if (!(EIGVAL(i).real() < 0.0f)) stable = false;
}

}  // namespace talvex
