// Gauss-Hermite rules and the equivalent linearisation of the LF forces.
#include "motions/lf_linearisation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "loads/total_force.hpp"
#include "loads/vessel_turn.hpp"
#include "motions/motion_services.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/lapack.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "statics/characteristic_lookup.hpp"

namespace talvex {

namespace {

// The non-negative half of the n-point rules for the weight exp(-x^2),
// n = 2..10, abscissae rising; the negative half mirrors it.
struct HalfRule {
    float x[5];
    float w[5];
};
constexpr HalfRule kRules[GAUSHERM_MAX_POINTS + 1] = {
    {},
    {},
    {{0.7071f}, {0.886227f}},
    {{0.0f, 1.22474f}, {1.181636f, 0.295409f}},
    {{0.52464f, 1.65068f}, {0.804914f, 0.081313f}},
    {{0.0f, 0.95857f, 2.02018f}, {0.945309f, 0.393619f, 0.019953f}},
    {{0.43607f, 1.33584f, 2.3506f}, {0.72463f, 0.157067f, 0.00453f}},
    {{0.0f, 0.81628f, 1.67355f, 2.65196f}, {0.810264f, 0.425607f, 0.054515f, 0.000972f}},
    {{0.38118f, 1.15719f, 1.98165f, 2.93063f}, {0.661147f, 0.207802f, 0.017078f, 0.0002f}},
    {{0.0f, 0.72355f, 1.46855f, 2.26658f, 3.19099f}, {0.720235f, 0.432652f, 0.088475f, 0.004944f, 0.00004f}},
    {{0.3429f, 1.03661f, 1.75668f, 2.53273f, 3.43615f}, {0.610863f, 0.240138f, 0.033874f, 0.001344f, 0.000008f}},
};

void eqvlin_error(const std::string& text, int& ISTAT) {
    TVQERR_TEXT("EQVLIN", text, SEVERITY_ERROR);
    ISTAT = -1;
}

std::string without_trailing_blanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void GAUSHERM(int NDIM, int NPTS, HydroArray<float>& GHP, HydroArray<float>& GHW, int IUNIT, int& ISTAT) {
    if (NPTS < 2 || NPTS > GAUSHERM_MAX_POINTS) {
        TVQERR("GAUSHERM", 1,
               {"Gauss-Hermite integration requested with" + fio::edit_I(NPTS, 3) + " points.",
                " Must be in range 2 -" + fio::edit_I(GAUSHERM_MAX_POINTS, 3)},
               SEVERITY_ERROR, IUNIT);
        ISTAT = -1;
        return;
    }
    if (NDIM < 1) {
        TVQERR("GAUSHERM", 2, {"Number of dimensions must be positive"}, SEVERITY_ERROR, IUNIT);
        ISTAT = -1;
        return;
    }
    // The grid grows as NPTS^NDIM: counted in 64 bits and bounded, so that
    // a large dimension can neither overflow the count nor exhaust memory.
    long long total = 1;
    for (int i = 0; i < NDIM; ++i) {
        total *= NPTS;
        if (total > GAUSHERM_MAX_GRID) {
            TVQERR("GAUSHERM", 3, {"Too many Gauss-Hermite points requested"}, SEVERITY_ERROR, IUNIT);
            ISTAT = -1;
            return;
        }
    }
    ISTAT = 0;

    // One-dimensional rule for a standard normal variable.
    float p[GAUSHERM_MAX_POINTS], v[GAUSHERM_MAX_POINTS];
    const HalfRule& r = kRules[NPTS];
    for (int j = 0; j < NPTS; ++j) {
        // Index into the half table; the negative half uses the mirror point.
        const int mirror = j < NPTS / 2 ? NPTS - 1 - j : j;
        const int m = mirror - NPTS / 2;
        const float x = j < NPTS / 2 ? -r.x[m] : r.x[m];
        p[j] = 1.4142135f * x;
        v[j] = r.w[m] / 1.7724539f;
    }

    const int np = static_cast<int>(total);
    if (GHP.rank() != 2 || GHP.extent(1) != NDIM || GHP.extent(2) < np) GHP.allocate({NDIM, np});
    if (GHW.rank() != 1 || GHW.extent(1) != np) GHW.allocate({np});
    float* pts = GHP.data();
    float* wts = GHW.data();
    const std::size_t ld = static_cast<std::size_t>(NDIM);
    for (int k = 0; k < np; ++k) {
        int rest = k;
        float w = 1.0f;
        for (int d = 0; d < NDIM; ++d) {
            const int j = rest % NPTS;
            rest /= NPTS;
            pts[static_cast<std::size_t>(d) + ld * static_cast<std::size_t>(k)] = p[j];
            w *= v[j];
        }
        wts[k] = w;
    }
}

void EQVLIN(std::span<const float> POS, const HydroArray<float>& Cxx, const HydroArray<float>& Cvv,
            const HydroArray<float>& GHP, const HydroArray<float>& GHW, HydroArray<float>& BLIN,
            HydroArray<float>& KLIN, std::span<float> FMEAN, int IUNIT, int& ISTAT) {
    ERRFLAG_CLEAR();
    const int n = static_cast<int>(POS.size());
    if (n != 3 && n != 6) {
        eqvlin_error("Number of degrees of freedom must be 3 or 6", ISTAT);
        return;
    }
    const int rows = GHP.extent(1);
    if (rows != n) {
        eqvlin_error(fio::list_directed({"Dimension of Gauss-Hermite points (", rows, ") is wrong"}), ISTAT);
        return;
    }
    const int np = GHP.extent(2);
    const float r = std::exp(std::log(static_cast<float>(np)) / static_cast<float>(n));
    if (np < (1 << n) || std::fabs(r - std::nearbyint(r)) > 1.0e-5f) {
        eqvlin_error("Illegal number of Gauss-Hermite points (" + without_trailing_blanks(fio::list_directed({np})) +
                         ")",
                     ISTAT);
        return;
    }
    for (const HydroArray<float>* c : {&Cxx, &Cvv})
        if (c->rank() != 2 || c->extent(1) != n || c->extent(2) != n)
            throw std::invalid_argument("EQVLIN: covariance matrices must be NDOF x NDOF");
    if (GHW.size() < static_cast<std::size_t>(np)) throw std::invalid_argument("EQVLIN: fewer weights than points");
    ISTAT = 0;

    const std::size_t un = static_cast<std::size_t>(n);
    const int nturn = n == 6 ? 3 : 2;  // translations that turn with the heading
    const float psi0 = POS[un - 1];
    const float* pts = GHP.data();
    const float* wts = GHW.data();
    MotionForceFunction& force = motions_services().FMTOT;

    // Work of the call, reused by every sample: fixed arrays of the largest
    // order, of which the first n (n x n) entries are used.
    constexpr std::size_t N = 6;
    std::array<float, N * N> L{}, prod{};
    std::array<float, N> s{}, arg{}, F{}, G{}, zero{}, mean{}, pos{};
    std::copy(POS.begin(), POS.end(), pos.begin());
    const std::span<float> F_n(F.data(), un);
    const std::span<const float> pos_n(pos.data(), un), arg_n(arg.data(), un), zero_n(zero.data(), un);
    float turned[3];
    const HeadingTurn mean_turn = heading_turn(psi0);

    // Lower Cholesky factor of a covariance, the upper part zeroed.
    auto factor = [&](const HydroArray<float>& C) {
        std::copy(C.data(), C.data() + un * un, L.begin());
        const int info = lapack::spotrf('L', n, L.data(), n);
        if (info < 0) {
            eqvlin_error(fio::list_directed({-info, "th argument to SPOTRF is wrong"}), ISTAT);
            return false;
        }
        if (info > 0) {
            eqvlin_error("Covariance matrix is not positive definite", ISTAT);
            return false;
        }
        for (std::size_t j = 1; j < un; ++j)
            for (std::size_t i = 0; i < j; ++i) L[i + j * un] = 0.0f;
        return true;
    };
    auto sample = [&](int p) {
        const float* xi = pts + static_cast<std::size_t>(p) * un;
        for (std::size_t i = 0; i < un; ++i) {
            float sum = 0.0f;
            for (std::size_t k = 0; k <= i; ++k) sum += L[i + k * un] * xi[k];
            s[i] = sum;
        }
    };
    auto accumulate = [&](float w) {
        for (std::size_t j = 0; j < un; ++j)
            for (std::size_t k = 0; k < un; ++k) prod[k + j * un] += w * s[k] * G[j];
    };
    // OUT = -(E[s F^T]) solved against the factored covariance, transposed:
    // OUT = -E[F s^T] C^-1.
    auto finish = [&](HydroArray<float>& OUT) {
        std::array<float, N * N> R{};
        for (std::size_t i = 0; i < un * un; ++i) R[i] = -prod[i];
        if (lapack::spotrs('L', n, n, L.data(), n, R.data(), n) != 0) {
            eqvlin_error("Wrong argument to SPOTRS", ISTAT);
            return false;
        }
        if (OUT.rank() != 2 || OUT.extent(1) != n || OUT.extent(2) != n) OUT.allocate({n, n});
        for (std::size_t j = 0; j < un; ++j)
            for (std::size_t i = 0; i < un; ++i) OUT.data()[i + j * un] = R[j + i * un];
        return true;
    };
    auto evaluate = [&](std::span<const float> x, std::span<const float> v) {
        int st = ISTAT;
        force(F_n, x, v, IUNIT, st, {});
        if (st < 0) ISTAT = st;
        return st >= 0;
    };

    // Velocity phase: samples of the LF velocity at the mean position, where
    // the force terms of the position alone are evaluated once.
    if (!factor(Cvv)) return;
    std::fill(prod.begin(), prod.end(), 0.0f);
    {
        const PositionTermsHold hold;
        for (int p = 0; p < np; ++p) {
            sample(p);
            arg = s;
            turn_into_global(mean_turn, s[0], s[1], arg[0], arg[1]);
            if (!evaluate(pos_n, arg_n)) return;
            G = F;
            accumulate(wts[p]);
        }
    }
    if (!finish(BLIN)) return;

    // Displacement phase: samples of the LF position without velocity; the
    // force, in the vessel axes of the sample, is turned into those of the
    // mean position.  The line characteristics do not change during the
    // samples: each line's tables are prepared once for all of them.
    if (!factor(Cxx)) return;
    const CharacteristicHold tables;
    std::fill(prod.begin(), prod.end(), 0.0f);
    for (int p = 0; p < np; ++p) {
        sample(p);
        turn_into_global(mean_turn, s[0], s[1], turned[0], turned[1]);
        turned[2] = s[2];
        for (std::size_t i = 0; i < un; ++i) arg[i] = pos[i] + (i < static_cast<std::size_t>(nturn) ? turned[i] : s[i]);
        if (!evaluate(arg_n, zero_n)) return;
        const HeadingTurn sample_turn = heading_turn(arg[un - 1]);
        G = F;
        // The horizontal parts of the force and of the moment: into global
        // axes by the sample's heading, back by the mean one.
        for (std::size_t first = 0; first < un; first += 3) {
            float a[2];
            turn_into_global(sample_turn, F[first], F[first + 1], a[0], a[1]);
            turn_into_vessel(mean_turn, a[0], a[1], G[first], G[first + 1]);
        }
        for (std::size_t i = 0; i < un; ++i) mean[i] += wts[p] * G[i];
        accumulate(wts[p]);
    }
    if (!finish(KLIN)) return;
    for (std::size_t i = 0; i < un && i < FMEAN.size(); ++i) FMEAN[i] = mean[i];
}

}  // namespace talvex
