// Non-Rayleigh extremes of the LF motion.
#include "motions/lf_extremes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>

#include "dialogue/dlg_switches.hpp"
#include "motions/motion_services.hpp"
#include "loads/stats_short_term.hpp"
#include "numerics/lapack.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/io_units.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

// Trapezoidal integrals of Y and of Y² over X give (∫Y)²/∫Y², which has the units of X. For a flat
// Y = 2 over X from 0 to 0.3: i1 = 0.6, i2 = 1.2, and the result is 0.36/1.2 = 0.3, the width of
// the flat part. Fewer than 2 points, or a zero ∫Y², give 0.
float SPECTRUM_BANDWIDTH(int NF, const float* X, const float* Y) {
    if (NF < 2) return 0.0f;
    float i1 = 0.0f, i2 = 0.0f;
    for (int i = 0; i < NF - 1; ++i) {
        const float dx = X[i + 1] - X[i];
        i1 += (Y[i] + Y[i + 1]) * dx;
        i2 += (Y[i] * Y[i] + Y[i + 1] * Y[i + 1]) * dx;
    }
    i1 *= 0.5f;
    i2 *= 0.5f;
    return i2 == 0.0f ? 0.0f : i1 * i1 / i2;
}

// Returns a factor on the drift standard deviation from the bandwidth ratio r and the number of
// maxima N. kind 1 is the most probable value mp; kind 0 adds 0.577·d to it; kind 2 is the
// q-quantile, mp − d·ln(−ln q). With q = 0.9, for example, −ln q ≈ 0.105 and ln 0.105 ≈ −2.25, so
// kind 2 gives mp + 2.25·d. Any other kind gives 0.
float LF_DRIFT_EXTREME(float r, float N, int kind, float q) {
    // A zero ratio has no drift extreme (the formula's 1/a is infinite there).
    if (!(r > 0.0f)) return 0.0f;
    // Ratios above 80 are clamped, so all narrower response spectra get the same factor. The test
    // above also sends a NaN ratio to 0.
    r = std::min(r, 80.0f);
    const float sr = std::sqrt(r);
    const float a = 2.0f * sr / (1.0f + r);
    const float b = (r - 1.0f) / (r + 1.0f);
    const float c = sr + 4.0f + a;
    const float d = 1.0f / (1.0f / a - 2.0f * b * (r - 1.0f) * (r - 1.0f) / (3.0f * c * c * c));
    const float rc = (r - 1.0f) / c;
    const float e = 1.0f + 0.8f * r * b - rc * rc * (b / 3.0f) * (3.0f * c - 2.0f * a) / c;
    // mp grows with ln N: doubling the number of maxima adds d·ln 2.
    const float mp = d * (e + std::log(N)) - sr;
    switch (kind) {
        case 0: return mp + 0.577f * d;
        case 1: return mp;
        case 2: return mp - d * std::log(-std::log(q));
        default: return 0.0f;
    }
}

std::vector<ResonanceBand> LF_RESONANCE_BANDS(const LfComplex& EIGVAL, float& smallest, float& largest) {
    std::vector<ResonanceBand> bands;
    // With no eigenvalues, smallest stays 1e10 and largest stays 0.
    smallest = 1.0e10f;
    largest = 0.0f;
    const int n2 = EIGVAL.extent(1);
    for (int j = 1; j <= n2; ++j) {
        const std::complex<float> l = EIGVAL(j);
        if (l.imag() == 0.0f) {
            smallest = std::min(smallest, std::fabs(l.real()));
            largest = std::max(largest, std::fabs(l.real()));
            continue;
        }
        // Only odd positions are taken for complex eigenvalues, so each conjugate pair must sit at
        // positions j, j+1 with j odd to be counted once.
        if (j % 2 == 0) continue;  // the second of a conjugate pair
        const double a = l.real(), b = l.imag();
        const float mod = static_cast<float>(std::sqrt(a * a + b * b));
        smallest = std::min(smallest, mod);
        largest = std::max(largest, mod);
        const float zeta = std::fabs(l.real()) / mod;
        if (zeta < 0.1f)
            bands.push_back({mod, mod * std::sqrt(1.0f - 3.4641016f * zeta), mod * std::sqrt(1.0f + 3.4641016f * zeta)});
    }
    std::sort(bands.begin(), bands.end(),
              [](const ResonanceBand& x, const ResonanceBand& y) { return x.natural < y.natural; });
    // Resonances that (nearly) coincide, as the surge, sway and yaw of a
    // symmetric model do, are one band: split at their geometric means they
    // would leave slivers too narrow for the march to cross.
    std::vector<ResonanceBand> merged;
    for (const ResonanceBand& b : bands) {
        if (!merged.empty()) {
            ResonanceBand& a = merged.back();
            // Because the bands are sorted, b.natural is at least a.natural. They merge when the
            // gap between their natural frequencies is within LF_COINCIDENT_FRACTION of the
            // narrower lower half-width; the merged band spans both and takes the later natural
            // frequency.
            const float half = std::min(a.natural - a.lower, b.natural - b.lower);
            if (b.natural - a.natural <= LF_COINCIDENT_FRACTION * half) {
                a.lower = std::min(a.lower, b.lower);
                a.upper = std::max(a.upper, b.upper);
                a.natural = b.natural;
                continue;
            }
        }
        merged.push_back(b);
    }
    bands = std::move(merged);
    for (std::size_t w = 0; w + 1 < bands.size(); ++w)
        if (bands[w].upper > bands[w + 1].lower) {
            // Bands that still overlap are split at the geometric mean of the overlap's ends. For
            // example, upper 0.12 and next lower 0.108 both become about 0.1138.
            const float g = std::sqrt(bands[w].upper * bands[w + 1].lower);
            bands[w].upper = g;
            bands[w + 1].lower = g;
        }
    return bands;
}

// Marches geometrically from fmin up to fmax, calling visit(f, previous f) at each point. The step
// ratio is LF_GRID_RATIO outside the bands; inside a band it is (upper/lower)^0.1, about ten steps
// across. Returns the number of points visited: positive when fmax was reached, negative when the
// point or pass limit stopped the march first, and 0 when fmin or fmax is not positive.
int LF_FREQUENCY_GRID(float fmin, float fmax, std::span<const ResonanceBand> all,
                      const std::function<void(float, float)>& visit) {
    if (!(fmin > 0.0f) || !(fmax > 0.0f)) return 0;
    std::vector<ResonanceBand> bands;
    for (const ResonanceBand& b : all)
        if (b.lower < b.upper) bands.push_back(b);
    const std::size_t nb = bands.size();
    // Starting one ratio step below fmin makes the first point fmin itself.
    float fp = fmin / LF_GRID_RATIO, q = LF_GRID_RATIO;
    std::size_t z = 0;
    bool in_band = false, last = false;
    int count = 0;
    // The pass limit also counts passes that only leave a band, which visit no point.
    for (int pass = 0; pass < 4 * LF_GRID_MAX_POINTS && count < LF_GRID_MAX_POINTS; ++pass) {
        float f = q * fp;
        const bool was_open = in_band;
        if (!in_band) {
            // A step that would cross into the next band lands exactly on its lower edge instead.
            // That edge point is then visited by the in-band code below, with the old fp.
            if (z < nb && f > bands[z].lower) {
                f = bands[z].lower;
                // A step that rounds to no step would stay where it is.
                q = std::max(std::pow(bands[z].upper / bands[z].lower, 0.1f), LF_GRID_MIN_RATIO);
                in_band = true;
                // A band that starts beyond fmax ends the march at fmax.
                if (bands[z].lower > fmax) {
                    last = true;
                    f = fmax;
                }
            } else {
                if (f > fmax) {
                    last = true;
                    f = fmax;
                }
                visit(f, fp);
                ++count;
                if (last) break;
                fp = f;
                continue;
            }
        }
        if (was_open && f > fmax) {
            last = true;
            f = fmax;
        }
        // A band is left once f passes its upper edge by more than half a step. The march then
        // resumes from the edge at the coarse ratio, without visiting f.
        if (f > bands[z].upper + (f - fp) / 2.0f) {
            q = LF_GRID_RATIO;
            fp = bands[z].upper;
            ++z;
            in_band = false;
            continue;
        }
        visit(f, fp);
        ++count;
        if (last) break;
        fp = f;
    }
    // The sign tells the caller whether fmax was reached.
    return last ? count : -count;
}

namespace {

using cf = std::complex<float>;

// Reports an EXTCTS error and sets ISTAT to −1.
void extcts_error(int number, const std::string& text, int unit, int& ISTAT) {
    TVQERR("EXTCTS", number, {std::string_view(text)}, SEVERITY_ERROR, unit);
    ISTAT = -1;
}

// Any entry above 1e-4 in magnitude counts as nonzero.
bool beyond(const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (std::fabs(v[i]) > 1.0e-4f) return true;
    return false;
}

void statistics_block(int unit, int w, float N, float BF, float RB, float r, double summ, double sumsq) {
    const std::string stars = " " + std::string(44, '*');
    for (const std::string& l :
         {std::string(""), std::string(""), stars, "   Motion component     :" + fio::edit_I(w, 12),
          "   Number of LF maxima  :" + fio::edit_F(N, 12, 2), "   Bandwidth of force   :" + fio::edit_F(BF, 12, 4),
          "   Bandwidth of response:" + fio::edit_F(RB, 12, 4), "   Bandwidth ratio      :" + fio::edit_F(r, 12, 3),
          "   SUMM                 :" + fio::edit_E(static_cast<float>(summ), 12, 3),
          "   SUMSQ                :" + fio::edit_E(static_cast<float>(sumsq), 12, 3), stars})
        fio::write_line(unit, l);
}

}  // namespace

// For each motion component at POINT, the wind extreme Xrw comes from the wind-induced
// displacement and velocity variances. The drift extreme Xnd comes from the drift standard
// deviation and the ratio of force to response bandwidth. XMAX is their root sum of squares.
// RESPBW and PEAKFR are also filled in. Any failure reports an error, sets ISTAT to −1 and returns
// early.
void EXTCTS(int IUNIT, int NDOF, const LfMatrix& AMASS, const LfMatrix& BLIN, const LfMatrix& KLIN,
            const LfComplex& EIGVAL, const LfComplex& EIGVEC, const LfComplex& MODFRC,
            const HydroArray<float>& SDRIFT, const HydroArray<float>& SWIND, std::span<const float> FREQ,
            const float* POINT, std::span<const float> ANGLES, std::span<const float> SIGMA, float DURATION,
            float DRIFTDIR, std::span<const float> POS, std::span<float> XMAX, std::span<float> RESPBW,
            std::span<float> PEAKFR, int& ISTAT) {
    const int n = static_cast<int>(POS.size());
    const int NF = static_cast<int>(FREQ.size());
    const int P = NDOF;
    ISTAT = 0;
    // Switch 3 is read once; a value of 3 or above prints the per-component statistics block.
    const int ifile = DLG_GET_SWITCH(3);
    // A component count above the model's would index outside its matrices.
    if ((P != 1 && P != 2 && P != 3 && P != 6) || P > n || XMAX.size() < static_cast<std::size_t>(P) ||
        RESPBW.size() < static_cast<std::size_t>(P) || PEAKFR.size() < static_cast<std::size_t>(P) ||
        SIGMA.size() < static_cast<std::size_t>(P)) {
        extcts_error(1, "Impermissible number of motions:" + fio::edit_I(P, 3), IUNIT, ISTAT);
        return;
    }
    if (n < 1) return;
    for (int w = 0; w < P; ++w) RESPBW[static_cast<std::size_t>(w)] = PEAKFR[static_cast<std::size_t>(w)] = 0.0f;
    const std::string dofs = fio::edit_I(n, 3);

    // Wind-induced covariances at the point.
    LfComplex CQ;
    MODAL_COVARIANCE(EIGVAL, MODFRC, SWIND, FREQ, CQ);
    const int n2 = 2 * n;
    std::vector<cf> C(static_cast<std::size_t>(n2) * static_cast<std::size_t>(n2));
    HERMITIAN_CONGRUENCE(EIGVEC.data(), CQ.data(), C.data(), n2, n2);
    LfMatrix Cxw, Cvw;
    Cxw.allocate({n, n});
    Cvw.allocate({n, n});
    // Cxw and Cvw are the real parts of the top-left and bottom-right n×n blocks of the 2n×2n
    // covariance C, the first n and last n state components.
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= n; ++j) {
            Cxw(j, k) = C[static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(k - 1) * n2].real();
            Cvw(j, k) = C[static_cast<std::size_t>(n + j - 1) + static_cast<std::size_t>(n + k - 1) * n2].real();
        }
    int st = 0;
    COVTRF(POINT, ANGLES, Cxw, st);
    // The velocity block is transformed only if the displacement block succeeded.
    if (st >= 0) COVTRF(POINT, ANGLES, Cvw, st);
    if (st < 0) {
        extcts_error(2, "From COVTRF: Number of degrees of freedom:" + dofs, IUNIT, ISTAT);
        return;
    }
    STATS_SETTINGS& ss = stats_settings();
    const int kind = ss(SS_EXTREME_KIND);
    const float quantile = ss.QUANTILE;
    std::vector<float> Xrw(static_cast<std::size_t>(P)), Xnd(static_cast<std::size_t>(P)), BF(static_cast<std::size_t>(P));
    for (int w = 1; w <= P; ++w) {
        float sig = 0, tz = 0;
        // sig and tz are discarded; only the wind extreme is kept.
        SHORT_TERM_EXTREME(kind, quantile, Cxw(w, w), Cvw(w, w), DURATION, sig, Xrw[static_cast<std::size_t>(w - 1)], tz);
    }

    // The model and the drift spectra at the point.
    LfMatrix M = AMASS, B = BLIN, K = KLIN;
    HydroArray<float> SD = SDRIFT;
    // The copies are transformed only when the point or the angles are nonzero, so the caller's
    // matrices and spectra are left unchanged.
    if (beyond(POINT, 3) || beyond(ANGLES.data(), ANGLES.size())) {
        st = 0;
        MODTRF(POINT, ANGLES, M, B, K, st);
        if (st < 0) {
            extcts_error(3, "From MODTRF: Number of degrees of freedom:" + dofs, IUNIT, ISTAT);
            return;
        }
        SPCTRF(POINT, ANGLES, SD, st);
        if (st < 0) {
            extcts_error(5, "From SPCTRF: Number of degrees of freedom:" + dofs, IUNIT, ISTAT);
            return;
        }
    }
    std::vector<float> diag(static_cast<std::size_t>(NF));
    for (int w = 1; w <= P; ++w) {
        // The force bandwidth of component w comes from the diagonal of the drift spectrum,
        // sampled at the FREQ points.
        for (int k = 1; k <= NF; ++k) diag[static_cast<std::size_t>(k - 1)] = SD(k, w, w);
        BF[static_cast<std::size_t>(w - 1)] = SPECTRUM_BANDWIDTH(NF, FREQ.data(), diag.data());
    }

    // The drift-induced response over the adaptive grid.
    float smallest = 0, largest = 0;
    const std::vector<ResonanceBand> bands = LF_RESONANCE_BANDS(EIGVAL, smallest, largest);
    // The grid runs from a tenth of the smallest eigenvalue magnitude to ten times the largest,
    // capped at the last tabulated frequency.
    const float fmin = smallest / 10.0f;
    const float fmax = NF >= 1 ? std::min(10.0f * largest, FREQ[static_cast<std::size_t>(NF - 1)]) : 0.0f;
    std::vector<double> summ(static_cast<std::size_t>(P), 0.0), sumsq(static_cast<std::size_t>(P), 0.0);
    std::vector<float> s0(static_cast<std::size_t>(P), 0.0f), top(static_cast<std::size_t>(P), 0.0f);
    std::vector<cf> A(static_cast<std::size_t>(n) * n), H(static_cast<std::size_t>(n) * n), S(static_cast<std::size_t>(n) * n),
        Sx(static_cast<std::size_t>(n) * n);
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    // The grid ascends, so the table search moves forward and never restarts.
    int kf = 1;  // table search position, kept from point to point
    bool singular = false;
    const int points = LF_FREQUENCY_GRID(fmin, fmax, bands, [&](float f, float fp) {
        if (singular) return;
        for (int k = 1; k <= n; ++k)
            for (int j = 1; j <= n; ++j) {
                const std::size_t q = static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(k - 1) * n;
                // A = K − f²M + i·f·B, and H starts as the identity; cgesv overwrites H with A⁻¹.
                // A nonzero return sets singular, and every later point is skipped.
                A[q] = cf(K(j, k) - f * f * M(j, k), f * B(j, k));
                H[q] = cf(j == k ? 1.0f : 0.0f, 0.0f);
            }
        if (lapack::cgesv(n, n, A.data(), n, ipiv.data(), H.data(), n) != 0) {
            singular = true;
            return;
        }
        while (kf <= NF && !(FREQ[static_cast<std::size_t>(kf - 1)] > f)) ++kf;
        int k = std::min(kf, NF);
        float t = 1.0f;
        if (kf > NF) {
            k = NF;
        } else if (kf > 1) {
            t = (f - FREQ[static_cast<std::size_t>(k - 2)]) /
                (FREQ[static_cast<std::size_t>(k - 1)] - FREQ[static_cast<std::size_t>(k - 2)]);
        }
        for (int b = 1; b <= n; ++b)
            for (int a = 1; a <= n; ++a) {
                const float v = (k == 1 || NF < 2) ? SD(1, a, b) : (1.0f - t) * SD(k - 1, a, b) + t * SD(k, a, b);
                S[static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(b - 1) * n] = cf(v, 0.0f);
            }
        HERMITIAN_CONGRUENCE(H.data(), S.data(), Sx.data(), n, n);
        // h is the trapezoid half-width. s0 holds the previous ordinate and starts at 0, so the
        // first interval runs from the first fp up to fmin.
        const float h = (f - fp) / 2.0f;
        std::array<float, 6> ordinates{};
        for (int w = 0; w < P; ++w) {
            const cf x = Sx[static_cast<std::size_t>(w) + static_cast<std::size_t>(w) * n];
            const float s = static_cast<float>(std::hypot(static_cast<double>(x.real()), static_cast<double>(x.imag())));
            const std::size_t u = static_cast<std::size_t>(w);
            // The strict comparison keeps the first grid frequency at which the largest ordinate
            // occurs.
            if (s > top[u]) {
                top[u] = s;
                PEAKFR[u] = f;
            }
            summ[u] += static_cast<double>((s0[u] + s) * h);
            sumsq[u] += static_cast<double>((s0[u] * s0[u] + s * s) * h);
            s0[u] = s;
            ordinates[u] = s;
        }
        // An optional hook receives each grid point's ordinates.
        if (motions_services().EXTCTS_GRID_POINT)
            motions_services().EXTCTS_GRID_POINT(f, std::span<const float>(ordinates.data(), static_cast<std::size_t>(P)));
    });
    if (singular) {
        extcts_error(4, "Singularity in LF-motion transfer function", IUNIT, ISTAT);
        return;
    }
    // A negative count means the grid stopped before fmax, so no drift extreme is given.
    if (points < 0) {
        TVQERR("EXTCTS", 6,
               {"The frequency grid of the LF response stopped at its" + fio::edit_I(LF_GRID_MAX_POINTS, 6) +
                    " points before" + fio::edit_F(fmax, 8, 4) + " rad/s:",
                "no non-Rayleigh extreme; the Rayleigh extremes can be chosen instead"},
               SEVERITY_ERROR, IUNIT);
        ISTAT = -1;
        return;
    }

    // Bandwidths, ratios and the drift extremes.
    float mean_bf = 0.0f;
    for (float b : BF) mean_bf += b;
    mean_bf /= static_cast<float>(P);
    std::vector<float> R(static_cast<std::size_t>(P));
    for (int w = 0; w < P; ++w) {
        const std::size_t u = static_cast<std::size_t>(w);
        RESPBW[u] = sumsq[u] == 0.0 ? 0.0f : static_cast<float>(summ[u] * summ[u] / sumsq[u]);
        // A zero force bandwidth is replaced by the mean over all components; if every one is
        // zero, the ratio stays 0.
        if (BF[u] == 0.0f) BF[u] = mean_bf;
        // R is the force bandwidth over the response bandwidth. A zero response bandwidth gives
        // 1e10, which is clamped to 80 below.
        R[u] = BF[u] == 0.0f ? 0.0f : RESPBW[u] == 0.0f ? 1.0e10f
                                                        : BF[u] / RESPBW[u];
    }
    const int report_unit = io_units().unit(UV_REPORT);
    for (int w = 0; w < P; ++w) {
        const std::size_t u = static_cast<std::size_t>(w);
        // The number of LF maxima is 2·DURATION·RESPBW/2π, at least 2. For example, 10800 s and
        // 0.01 rad/s give about 34.4.
        const float N = std::max(2.0f, 2.0f * DURATION * RESPBW[u] / TWO_PI_F);
        const float r = std::min(R[u], 80.0f);
        if (ifile >= 3) statistics_block(report_unit, w + 1, N, BF[u], RESPBW[u], r, summ[u], sumsq[u]);
        // The drift part of the variance is what the wind part leaves of the
        // total.  A wind part above the total (the two come from different
        // integrations) leaves the split inconsistent: the difference is
        // taken by its size, and said.
        const float total = SIGMA[u] * SIGMA[u], windpart = Cxw(w + 1, w + 1);
        const float sd = std::sqrt(std::fabs(total - windpart));
        if (windpart > total)
            TVQERR("EXTCTS", 7,
                   {"Motion component" + fio::edit_I(w + 1, 2) + ": the wind part of the LF variance" +
                        fio::edit_E(windpart, 11, 3) + " exceeds the total" + fio::edit_E(total, 11, 3),
                    "the drift part is taken as the root of their difference:" + fio::edit_E(sd, 11, 3)},
                   SEVERITY_WARNING, IUNIT);
        Xnd[u] = sd * LF_DRIFT_EXTREME(r, N, kind, quantile);
        // With a single component, a Rayleigh extreme Xrd is made from the drift variance, with m2
        // = m0·fz². The non-Rayleigh excess is then weighted by cos(DRIFTDIR − first angle): in
        // full when the drift is aligned, not at all when perpendicular, and subtracted when
        // opposite.
        if (P == 1) {
            const float m0 = sd * sd;
            const float fz = TWO_PI_F * N / DURATION;
            float sig = 0, Xrd = 0, tz = 0;
            SHORT_TERM_EXTREME(kind, quantile, m0, m0 * fz * fz, DURATION, sig, Xrd, tz);
            const float a1 = ANGLES.empty() ? 0.0f : ANGLES[0];
            Xnd[0] = Xrd + std::fabs(Xnd[0] - Xrd) * std::cos(DRIFTDIR - a1);
        }
    }
    for (int w = 0; w < P; ++w) {
        const std::size_t u = static_cast<std::size_t>(w);
        // Wind and drift extremes combine as a root sum of squares; 3 and 4 give 5.
        XMAX[u] = std::sqrt(Xnd[u] * Xnd[u] + Xrw[u] * Xrw[u]);
    }
}

}  // namespace talvex
