// Spectral moments and short-term Rayleigh extremes.
#include "loads/stats_short_term.hpp"
#include "utility/math_constants.hpp"

#include <cmath>

namespace talvex {

void SPECTRAL_MOMENTS(const float* S, const float* omega, int n, float& m0, float& m1, float& m2,
                      float& m4, float& width, float& width2) {
    m0 = m1 = m2 = m4 = width = width2 = 0.0f;
    if (n <= 1) return;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s4 = 0.0;
    // Powers as the single-precision tables of the callers hold them: the
    // square formed in double and rounded, the fourth power its square.
    auto sq = [](float w) { return static_cast<float>(static_cast<double>(w) * static_cast<double>(w)); };
    for (int k = n - 1; k >= 1; --k) {
        const float wa = omega[k - 1], wb = omega[k];
        const double sa = S[k - 1], sb = S[k];
        const double delta = static_cast<double>(wb) - static_cast<double>(wa);
        const float wa2 = sq(wa), wb2 = sq(wb);
        const float wa4 = wa2 * wa2, wb4 = wb2 * wb2;
        s0 += (sa + sb) * delta;
        s1 += (static_cast<double>(wa) * sa + static_cast<double>(wb) * sb) * delta;
        s2 += (static_cast<double>(wa2) * sa + static_cast<double>(wb2) * sb) * delta;
        s4 += (static_cast<double>(wa4) * sa + static_cast<double>(wb4) * sb) * delta;
    }
    const float r0 = static_cast<float>(s0 * 0.5), r1 = static_cast<float>(s1 * 0.5);
    const float r2 = static_cast<float>(s2 * 0.5), r4 = static_cast<float>(s4 * 0.5);
    if (r0 <= 1.0e-10f || r2 <= 1.0e-10f || r4 < 1.0e-10f) return;
    m0 = r0;
    m1 = r1;
    m2 = r2;
    m4 = r4;
    const double d0 = r0, d1 = r1, d2 = r2, d4 = r4;
    // The width parameter is epsilon^2, as every statistics print shows it.
    const float w = static_cast<float>(1.0 - (d2 / d0) * (d2 / d4));
    width = w < 0.0f ? 0.0f : w;
    const float r = static_cast<float>(1.0 - d1 * d1 / (d0 * d2));
    width2 = r <= 0.0f ? 0.0f : std::sqrt(r);
}

void SHORT_TERM_EXTREME(int kind, float quantile, float m0, float m2, float T, float& significant,
                        float& extreme, float& tz) {
    significant = extreme = tz = 0.0f;
    if (T <= 0.0f || m0 <= 0.0f || m2 < 0.0f) return;
    const float period = TWO_PI_F * std::sqrt(m0 / m2);
    const float cycles = T / period;
    const float L = std::log(cycles);
    if (!(L >= 0.0f)) return;
    if (kind < 0 || kind > 2) return;
    const float sigma = std::sqrt(m0);
    const float s = std::sqrt(2.0f * m0);
    significant = 2.0f * sigma;
    tz = period;
    switch (kind) {
        case 0:
            // Expected largest maximum (0.2886 is half of Euler's constant).
            // With exactly one cycle (L = 0) the correction term has no limit;
            // the most probable value, 0, is returned.
            extreme = L > 0.0f ? s * (std::sqrt(L) + 0.2886f / std::sqrt(L)) : 0.0f;
            break;
        case 1:
            extreme = s * std::sqrt(L);
            break;
        default:
            extreme = sigma * std::sqrt(-2.0f * std::log(1.0f - std::pow(quantile, 1.0f / cycles)));
            break;
    }
}

}  // namespace talvex
