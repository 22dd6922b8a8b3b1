// Sea-state wave spectra: SPEC and the densities beneath it.
#include "loads/spectrum_sea.hpp"
#include "utility/math_constants.hpp"
#include "utility/physical_constants.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "numerics/integration.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// SPEC clamps nfre to this value; a smaller maxfre wins.
constexpr int WAVE_FREQUENCIES = 200;  // frequencies of the wave grid
// DIRFAC's default count, and the fixed spread SPEC writes into columns 1 to 11.
constexpr int SPREAD_DIRECTIONS = 11;  // directions of a short-crested sea

// Table S(0:maxfre, 0:maxdir), column by column.
struct Table {
    float* data;
    int ld;
    // Column-major with ld = maxfre + 1. Row 0 of each column holds that column's direction, and
    // column 0 holds the frequencies.
    float& operator()(int i, int j) const {
        return data[static_cast<std::ptrdiff_t>(i) + static_cast<std::ptrdiff_t>(j) * ld];
    }
};

std::string F(float v, int w, int d) { return fio::edit_F(static_cast<double>(v), w, d); }

// Fills column 0 with i * d_omega (i = 1..n) formed by repeated addition.
void frequency_column(const Table& S, int n, float domega) {
    // Repeated addition gathers rounding, so S(i, 0) can differ a little from i * domega. The
    // swell loop rebuilds the column the same way, so the values match.
    float omega = 0.0f;
    for (int i = 1; i <= n; ++i) {
        omega += domega;
        S(i, 0) = omega;
    }
}

}  // namespace

// omega is passed by reference, and a value at or below 1e-4 is raised to 1e-4 in the caller too.
// g is unused.
float PMSPEC(float hs, float tz, float& omega, float /*g*/) {
    if (omega <= 1.0e-4f) omega = 1.0e-4f;
    const float tz4 = tz * tz * tz * tz;
    const float a = 124.025116f * hs * hs / tz4;
    const float w4 = omega * omega * omega * omega;
    const float x = 496.10046f / (tz4 * w4);
    // Past this exponent the density is treated as zero, and the exp call is skipped.
    if (x > 160.0f) return 0.0f;
    const float s = a * std::exp(-x) / (w4 * omega);
    return s < 1.0e-10f ? 0.0f : s;
}

float JOSPEC(float omega_p, float alpha, float beta, float gamma, float sigma_a, float sigma_b,
             float omega, float g) {
    // A frequency at or below zero is evaluated at 1e-4, and the caller's value is left unchanged.
    const float w = omega <= 0.0f ? 1.0e-4f : omega;
    const float sigma = w <= omega_p ? sigma_a : sigma_b;
    const float w4 = w * w * w * w;
    const float wp4 = omega_p * omega_p * omega_p * omega_p;
    const float dw = w - omega_p;
    const float peak = std::exp(-dw * dw / (2.0f * sigma * sigma * omega_p * omega_p));
    // gamma to the power peak is formed as exp(log(gamma) * peak), in one exponent with the tail
    // term. At w = omega_p, peak is 1 and the factor is gamma * exp(-beta).
    const float s = alpha * g * g / (w4 * w) * std::exp(std::log(gamma) * peak - beta * wp4 / w4);
    return s < 1.0e-10f ? 0.0f : s;
}

void OHSPEC(std::span<const float> omega, float hs1, float tp1, float lambda1, float hs2,
            float tp2, float lambda2, int n, std::span<float> s1, std::span<float> s2) {
    const float hs[2] = {hs1, hs2};
    const float tp[2] = {tp1, tp2};
    const float lambda[2] = {lambda1, lambda2};
    float* out[2] = {s1.data(), s2.data()};
    // The smallest of n and the three span sizes, so neither output is written past its end.
    const int count = std::min({n, static_cast<int>(omega.size()), static_cast<int>(s1.size()),
                                static_cast<int>(s2.size())});
    // The two components are computed on their own, with their own peak frequency, shape c and
    // level a.
    for (int j = 0; j < 2; ++j) {
        const float wp = TWO_PI_F / tp[j];
        const float c = (4.0f * lambda[j] + 1.0f) / 4.0f;
        const float a = std::pow(c, lambda[j]) * hs[j] * hs[j] / (4.0f * wp * GAMMA(lambda[j]));
        for (int i = 0; i < count; ++i) {
            const float w = omega[static_cast<std::size_t>(i)];
            float s = 0.0f;
            // w = 0 gives zero rather than a division by zero.
            if (w != 0.0f) {
                const float x = w / wp;
                const float e = c / (x * x * x * x);
                // e above 50 leaves zero, and the negated test also leaves zero when e is NaN.
                if (!(e > 50.0f)) s = a * std::pow(x, -(4.0f * lambda[j] + 1.0f)) * std::exp(-e);
            }
            out[j][i] = s;
        }
    }
}

void DPS_PARTITION(float g, int print, float hs, float tp, float& h1, float& t1, float& gamma1,
                   float& h2, float& t2, float& gamma2, int& kind) {
    // tl and tf are period limits from hs. For example, hs = 4 gives tl = 4 s and tf = 10.48 s.
    const float tl = 2.0f * std::sqrt(hs);
    const float tf = 6.6f * std::pow(hs, 1.0f / 3.0f);
    float eps_l = 1.0f;
    float eps_u = 1.0f;
    // eps_l and eps_u stay 1 when tp is at or below tl, or at or above 25 s. Otherwise they
    // measure where tp lies in tl..tf and tf..25.
    if (!(tp <= tl || tp >= 25.0f)) {
        eps_l = (tf - tp) / (tf - tl);
        eps_u = (tp - tf) / (25.0f - tf);
    }
    // For example, hs = 4 and tp = 8 gives eps_l = 0.383 and r = 0.867, which leads to h1 = 3.47,
    // h2 = 1.99 and t2 = 12.48 s.
    if (tp <= tf) {
        // Wind-dominated sea.
        const float r = 0.7f + 0.3f * std::exp(-(2.0f * eps_l) * (2.0f * eps_l));
        h1 = r * hs;
        t1 = tp;
        gamma1 = 35.0f * std::pow(TWO_PI_F * h1 / (g * tp * tp), 0.857142866f);
        // In both branches h1^2 + h2^2 = hs^2, so the total variance is kept.
        h2 = hs * std::sqrt(1.0f - r * r);
        t2 = tf + 2.0f;
        kind = 1;
    } else {
        // Swell-dominated sea: the primary peak's gamma from the total
        // height and the fully developed period.
        const float q = eps_u / 0.3f;
        const float r = 0.6f + 0.4f * std::exp(-q * q);
        h1 = r * hs;
        t1 = tp;
        gamma1 = 35.0f * std::pow(TWO_PI_F * hs / (g * tf * tf), 0.857142866f) * (1.0f + 6.0f * eps_u);
        h2 = hs * std::sqrt(1.0f - r * r);
        t2 = 6.6f * std::pow(h2, 1.0f / 3.0f);
        kind = 0;
    }
    // The secondary peak is always plain: DPS_SECONDARY_PEAK takes no gamma.
    gamma2 = 1.0f;
    if (print >= 1) {
        auto values = [](float h, float t, float gam) {
            return "  " + F(h, 7, 2) + F(t, 9, 2) + F(gam, 12, 3);
        };
        const std::vector<std::string> lines = {
            kind == 1 ? "      Wind dominated sea" : "      Swell dominated sea",
            "        Primary peak",
            "     Hm0       Tp        Gamma",
            values(h1, t1, gamma1),
            "        Secondary peak",
            "     Hm0       Tp        Gamma",
            values(h2, t2, gamma2),
        };
        PRINT_TEXT_BLOCK(1, 0, static_cast<int>(lines.size()), lines);
    }
}

void DPS_PRIMARY_PEAK(int unit, int add, float h, float tp, float gamma, float f0, float df, int n,
                      std::span<float> s) {
    n = std::min(n, static_cast<int>(s.size()));
    // add == 1 adds onto the existing entries, which is how DPSPEC sums two peaks. Any other value
    // clears the first n entries first.
    if (add != 1) std::fill_n(s.begin(), std::max(n, 0), 0.0f);
    const float agamma =
        gamma > 1.0f ? (1.0f + 1.1f * std::pow(std::log(gamma), 1.19f)) / gamma : 1.0f / gamma;
    float a1 = 3.26f * h * h * tp / 16.0f * agamma;
    // unit 1 means angular frequency, so both the level and x are scaled by 2 pi. x is then f over
    // the peak frequency in either unit.
    if (unit == 1) a1 /= TWO_PI_F;
    for (int i = 0; i < n; ++i) {
        const float f = f0 + static_cast<float>(i) * df;
        // Frequencies at or below zero, and NaN, are skipped and keep their cleared or earlier
        // value.
        if (!(f > 0.0f)) continue;
        const float x = unit == 1 ? f * tp / TWO_PI_F : f * tp;
        const float y = 1.0f / (x * x * x * x);
        if (!std::isfinite(y)) continue;  // exp(-y) is 0 long before y overflows
        // The narrower width applies at and below the peak. At x = 1 the peak factor is exactly
        // gamma.
        const float sigma = x <= 1.0f ? 0.07f : 0.09f;
        const float dx = x - 1.0f;
        s[static_cast<std::size_t>(i)] +=
            a1 * y * std::exp(-y) * std::pow(gamma, std::exp(-dx * dx / (2.0f * sigma * sigma)));
    }
}

void DPS_SECONDARY_PEAK(int unit, int add, float h, float tp, float f0, float df, int n,
                        std::span<float> s) {
    // This returns before any clearing, so with add != 1 the buffer is left as it was.
    if (tp < 1.0e-12f) return;
    n = std::min(n, static_cast<int>(s.size()));
    if (add != 1) std::fill_n(s.begin(), std::max(n, 0), 0.0f);
    float a2 = 3.26f * h * h * tp / 16.0f;
    if (unit == 1) a2 /= TWO_PI_F;
    for (int i = 0; i < n; ++i) {
        const float f = f0 + static_cast<float>(i) * df;
        if (!(f > 0.0f)) continue;
        const float x = unit == 1 ? f * tp / TWO_PI_F : f * tp;
        const float y = 1.0f / (x * x * x * x);
        // Above 50, exp(-y) is negligible and nothing is added.
        if (y > 50.0f) continue;
        s[static_cast<std::size_t>(i)] += a2 * y * std::exp(-y);
    }
}

// Splits hs and tp into two peaks without printing, clears n entries, then adds both peaks into s.
void DPSPEC(float g, int unit, int n, float f0, float df, std::span<float> s, float hs, float tp) {
    float h1, t1, gamma1, h2, t2, gamma2;
    int kind;
    DPS_PARTITION(g, 0, hs, tp, h1, t1, gamma1, h2, t2, gamma2, kind);
    n = std::min(n, static_cast<int>(s.size()));
    std::fill_n(s.begin(), std::max(n, 0), 0.0f);
    DPS_PRIMARY_PEAK(unit, 1, h1, t1, gamma1, f0, df, n, s);
    DPS_SECONDARY_PEAK(unit, 1, h2, t2, f0, df, n, s);
}

void DIRFAC(int mode, const std::array<float, 2>& pair, int& nd, std::span<float> directions,
            std::span<float> weights, int kind, int test_print, int unit) {
    if (test_print > 0) fio::write_line(unit, " TEST PRINT FROM DIRFAC ROUTINE");
    const float theta0 = pair[0];
    const int room = static_cast<int>(std::min(directions.size(), weights.size()));
    // Any mode other than 1 gives a single direction theta0 with weight 1. With no room at all, nd
    // is left unchanged.
    if (mode != 1) {
        if (room < 1) return;
        nd = 1;
        directions[0] = theta0;
        weights[0] = 1.0f;
        return;
    }
    // nd 0 asks for the default count. A count outside 1..room is reported, and nd comes back as 0
    // with nothing written.
    if (nd == 0) nd = SPREAD_DIRECTIONS;
    if (nd < 1 || nd > room) {
        TVQERR("DIRFAC", std::nullopt, {"Number of spreading directions out of range"},
               SEVERITY_ERROR, unit);
        nd = 0;
        return;
    }
    const float power = pair[1];
    // The ends at plus and minus pi/2 are left out. For nd = 11 the step is 15 deg and phi runs
    // from -75 to +75 deg, with weight |cos phi|^power.
    const float delta = PI_F / static_cast<float>(nd + 1);
    float phi = -PI_F / 2.0f;
    for (int i = 0; i < nd; ++i) {
        phi += delta;
        directions[static_cast<std::size_t>(i)] = theta0 + phi;
        weights[static_cast<std::size_t>(i)] = std::pow(std::fabs(std::cos(phi)), power);
    }
    float norm = 0.0f;
    // kind 2 makes the weights integrate to 1 over the direction angles through NUMINT on a copy.
    // Any other kind makes them sum to 1.
    if (kind == 2) {
        std::vector<float> w(weights.begin(), weights.begin() + nd);
        int dims = nd;
        NUMINT(1, single(dims), StridedView<const float>(directions.data(), nd), StridedView<float>(w),
               norm, 1, 0, unit);
    } else {
        for (int i = 0; i < nd; ++i) norm += weights[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < nd; ++i) weights[static_cast<std::size_t>(i)] /= norm;
}

// Fills the table with frequencies in column 0, directions in row 0, and densities in columns 1 to
// ndir, over rows 1 to nfre. status is set only to -1 on errors, never to 0 here.
void SPEC(int& wave, int& swell, int& type, float& theta0, int& ncos, EnvParameters& p,
          float& hss, float& tps, float& dts, float& swell_dir, int maxfre, int maxdir, int& nfre,
          int& ndir, std::span<float> table, int print_level, int err_unit, int report_unit,
          int& status) {
    // 1. A numerical spectrum was stored as it is.
    if (type == 4) return;

    // Negative maxima count as 0 in the product, but they are turned away by the maxfre and maxdir
    // test anyway.
    const std::size_t needed =
        static_cast<std::size_t>(std::max(maxfre, 0) + 1) * static_cast<std::size_t>(std::max(maxdir, 0) + 1);
    if (maxfre < 1 || maxdir < 1 || table.size() < needed) {
        TVQERR("SPEC", std::nullopt, {"Wave spectrum table too small"}, SEVERITY_ERROR, err_unit);
        status = -1;
        return;
    }
    const Table S{table.data(), maxfre + 1};
    const bool print = print_level > 3;

    int u = 0;         // columns filled so far
    float domega = 0;  // grid step of the waves
    if (wave != 0) {
        // 3. Clear the rows of the wave grid.
        nfre = std::min(maxfre, WAVE_FREQUENCIES);
        ndir = 0;
        // Cleared before the type check, so an unknown type still leaves a zeroed grid with ndir
        // 0.
        for (int j = 0; j <= maxdir; ++j)
            for (int i = 0; i <= nfre; ++i) S(i, j) = 0.0f;
        if (type < 1 || type > 6) {
            TVQERR("SPEC", 1, {"Unknown spectrum type (Should be between 1 and 6)"}, SEVERITY_ERROR,
                   err_unit);
            status = -1;
            return;
        }

        // 4. The wave type on its grid.
        const float hs = p.Hs();
        // The grid reaches 4 * omega_p, capped at 4 pi, in nfre steps. For example, Tp = 10 s with
        // nfre = 200 gives a step of 0.01257 up to 2.51 rad/s.
        auto grid_step = [&](float omega_p) { return std::min(4.0f * omega_p, 4.0f * PI_F) / static_cast<float>(nfre); };
        if (type == 1 || type == 2) {
            float tz = type == 1 ? 5.0f * std::sqrt(hs) / 1.408f : p.Tz();
            // A near-zero height or period falls back to 5 s, which keeps the grid finite.
            if (hs < 0.01f) tz = 5.0f;
            if (tz < 0.01f) tz = 5.0f;
            const float omega_p = TWO_PI_F / (1.408f * tz);
            domega = grid_step(omega_p);
            frequency_column(S, nfre, domega);
            for (int i = 1; i <= nfre; ++i) {
                // omega is a copy, because PMSPEC may raise it; column 0 keeps the grid value.
                float omega = S(i, 0);
                S(i, 1) = PMSPEC(hs, tz, omega, GRAVITY_F);
            }
            if (print) {
                fio::write_line(report_unit, "");
                fio::write_line(report_unit, "     Pierson-Moskwitz spectrum");
                fio::write_line(report_unit, "     Hs =" + F(hs, 6, 2) + " m     Tz =" + F(tz, 6, 2) + " s");
            }
        } else if (type == 3) {
            float tp = p.Tp();
            float omega_p;
            if (hs < 0.01f) {
                // With no height the peak frequency is fixed and serves only to size the grid.
                omega_p = 1.2566371f;
            } else {
                if (tp < 0.01f) {
                    // A zero period would make the whole table NaN.
                    TVQERR("SPEC", 5, {"Peak period below 0.01 s - 5 s is used"}, SEVERITY_WARNING,
                           err_unit);
                    tp = 5.0f;
                }
                omega_p = TWO_PI_F / tp;
            }
            const float gamma = p.gamma();
            const float hw = hs * omega_p * omega_p / 39.24f;
            // This level gives the variance Hs^2/16 exactly only for the
            // form parameter beta = 1.25 (the standard JONSWAP shape); the
            // gamma term is the usual fitted correction.
            const float alpha = hw * hw / (0.065f * std::pow(gamma, 0.803f) + 0.135f);
            // The alpha found here is written back into p, so the caller sees it.
            p.alpha() = alpha;
            domega = grid_step(omega_p);
            frequency_column(S, nfre, domega);
            for (int i = 1; i <= nfre; ++i)
                S(i, 1) = JOSPEC(omega_p, alpha, p.beta(), gamma, p.sigma_a(), p.sigma_b(), S(i, 0), GRAVITY_F);
            if (print) {
                fio::write_line(report_unit, "");
                fio::write_line(report_unit, "     Jonswap spectrum");
                fio::write_line(report_unit, "     Alfa =" + F(alpha, 8, 5) + " m   Gamma =" + F(gamma, 5, 2) +
                                                 "     Tp =" + F(tp, 6, 2) + " s");
            }
        } else if (type == 5) {
            float tp = p.Tp();
            if (hs < 0.01f) tp = 5.0f;
            if (tp < 0.01f) tp = 5.0f;
            const float omega_p = TWO_PI_F / tp;
            domega = grid_step(omega_p);
            // f0 = df = domega, so span entry i-1, which is S(i, 1), has frequency i * domega and
            // matches column 0. unit 1 means angular frequency.
            DPSPEC(GRAVITY_F, 1, nfre, domega, domega, std::span<float>(&S(1, 1), static_cast<std::size_t>(nfre)),
                   hs, tp);
            frequency_column(S, nfre, domega);
            if (print) {
                fio::write_line(report_unit, "");
                fio::write_line(report_unit, "     DPS spectrum");
                fio::write_line(report_unit, "     Hs =" + F(hs, 6, 2) + " m     Tp =" + F(tp, 6, 2) + " s");
            }
        } else if (type == 6) {
            const float hs1 = p.Hs1(), lambda1 = p.lambda1(), hs2 = p.Hs2(), lambda2 = p.lambda2();
            float tp1 = p.Tp1(), tp2 = p.Tp2();
            if (hs1 < 0.01f || tp1 < 0.01f) tp1 = 5.0f;
            if (hs2 < 0.01f || tp2 < 0.01f) tp2 = 5.0f;
            // The higher peak frequency (the shorter period) sets the grid, so both components fit
            // on it.
            const float omega_p = std::max(TWO_PI_F / tp1, TWO_PI_F / tp2);
            domega = grid_step(omega_p);
            frequency_column(S, nfre, domega);
            const auto n = static_cast<std::size_t>(nfre);
            OHSPEC(std::span<const float>(&S(1, 0), n), hs1, tp1, lambda1, hs2, tp2, lambda2, nfre,
                   std::span<float>(&S(1, 1), n), std::span<float>(&S(1, 2), n));
            // With no spreading and both directions equal within REAL_EQUAL_TOL, the two
            // components are merged into column 1.
            if (ncos == 0 && REAL_EQUAL_TOL(p.direction2(), theta0)) {
                for (int i = 1; i <= nfre; ++i) {
                    S(i, 1) += S(i, 2);
                    S(i, 2) = 0.0f;
                }
                S(0, 1) = theta0;
                u = 1;
            } else {
                S(0, 1) = theta0;
                S(0, 2) = p.direction2();
                u = 2;
            }
            if (print) {
                auto component = [&](int k, float h, float t, float lambda, float dir) {
                    const std::string c = std::to_string(k);
                    return "     Hs" + c + " =" + F(h, 6, 2) + " m     Tp" + c + " =" + F(t, 6, 2) +
                           " s     Lambda" + c + " =" + F(lambda, 6, 2) + "     Dir" + c + " =" +
                           F(dir * DEG_PER_RAD_F, 6, 1) + " deg";
                };
                fio::write_line(report_unit, "");
                fio::write_line(report_unit, "     Ochi-Hubble spectrum");
                fio::write_line(report_unit, component(1, hs1, tp1, lambda1, theta0));
                fio::write_line(report_unit, component(2, hs2, tp2, lambda2, p.direction2()));
                fio::write_line(report_unit, "");
            }
        }
        // Types 1, 2, 3 and 5 fill only column 1.
        if (type != 6) {
            S(0, 1) = theta0;
            u = 1;
        }

        // 5. Short-crested spreading of column 1 over 11 directions.
        if (ncos != 0) {
            ndir = u;
            // Needs maxdir of at least 13 for every type: 11 spread columns, column 12, and a
            // possible swell column.
            if (maxdir < 13) {
                TVQERR("SPEC", 3, {"Too many wave directions"}, SEVERITY_ERROR, err_unit);
                status = -1;
                return;
            }
            std::array<float, SPREAD_DIRECTIONS> dirs{};
            std::array<float, SPREAD_DIRECTIONS> weights{};
            int nd = SPREAD_DIRECTIONS;
            DIRFAC(1, {theta0, static_cast<float>(ncos)}, nd, dirs, weights, 1, 0, err_unit);
            if (type == 6) {
                // The second component stays long-crested in the last column.
                for (int i = 1; i <= nfre; ++i) S(i, 12) = S(i, 2);
                S(0, 12) = p.direction2();
            }
            // Column 1 is the source of every spread column: write it last.
            for (int m = SPREAD_DIRECTIONS; m >= 1; --m) {
                const float w = weights[static_cast<std::size_t>(m - 1)];
                S(0, m) = dirs[static_cast<std::size_t>(m - 1)];
                // With kind 1 the weights sum to 1, so the spread columns together hold the energy
                // of column 1.
                for (int i = 1; i <= nfre; ++i) S(i, m) = w * S(i, 1);
            }
            // This gives 11 for one component, and 12 for type 6, whose second component sits in
            // column 12.
            u = ndir + 10;
        }
    } else {
        // 2. No waves: the swell alone (or nothing).
        nfre = 1;
        u = 0;
    }

    // 6. Swell.
    if (swell != 1) {
        ndir = u;
        return;
    }
    // The limits keep the band Tps +- dTs inside positive periods.
    tps = std::max(tps, 1.0f);
    dts = std::max(dts, 0.001f);
    if (dts >= tps) {
        // The period band Tps +- dTs would reach zero or negative periods.
        TVQERR("SPEC", 4, {"Standard deviation of swell period must be less than the peak period"},
               SEVERITY_ERROR, err_unit);
        status = -1;
        ndir = u;
        return;
    }
    // The swell takes the next free column after the waves.
    const int c = u + 1;
    if (c > maxdir) {
        TVQERR("SPEC", std::nullopt, {"Too many wave directions"}, SEVERITY_ERROR, err_unit);
        status = -1;
        ndir = u;
        return;
    }
    ndir = c;
    const float omega_s = TWO_PI_F / tps;
    // Half the angular-frequency gap between periods Tps - dTs and Tps + dTs. For example, Tps =
    // 10 s and dTs = 1 s gives sigma = 0.0635.
    const float sigma = PI_F * (1.0f / (tps - dts) - 1.0f / (tps + dts));
    if (wave == 0) {
        // In that example the step is 0.00635 and omega_max is 0.882, so r = 139.5 and nfre = 139
        // when maxfre allows it.
        domega = sigma / 10.0f;
        const float omega_max = 4.0f * sigma + omega_s;
        // Compared as reals, so that a huge ratio cannot overflow the count.
        const float r = omega_max / domega + 0.5f;
        if (!(r < static_cast<float>(maxfre) + 1.0f)) {
            domega = omega_max / static_cast<float>(maxfre);
            nfre = maxfre;
        } else {
            // Truncating r, which already includes the 0.5, rounds the ratio to the nearest count.
            nfre = static_cast<int>(r);
        }
    }
    const float a = hss * hss / (40.106052f * sigma);
    float omega = 0.0f;
    float sum = 0.0f;
    for (int i = 1; i <= nfre; ++i) {
        omega += domega;
        S(i, 0) = omega;
        const float d = omega - omega_s;
        S(i, c) = a * std::exp(-d * d / (2.0f * sigma * sigma));
        sum += S(i, c);
    }
    if (sum >= 1.0e-10f) {
        // Rescales so that the rectangle-rule variance, sum * domega, equals Hss^2/16. This is
        // skipped when the peak misses the grid.
        const float scale = hss * hss / (16.0f * domega * sum);
        for (int i = 1; i <= nfre; ++i) S(i, c) *= scale;
    }
    // The direction is written even for a swell that falls outside the
    // grid, so the column never carries the direction of an earlier sea.
    S(0, c) = swell_dir;

    // ndir 2 here means one wave column plus the swell. With equal directions the swell is merged
    // into column 1, and column 2's direction is cleared.
    if (ndir == 2 && REAL_EQUAL_TOL(swell_dir, theta0)) {
        for (int i = 1; i <= nfre; ++i) {
            S(i, 1) += S(i, 2);
            S(i, 2) = 0.0f;
        }
        S(0, 2) = 0.0f;
        ndir = 1;
    }
}

}  // namespace talvex
