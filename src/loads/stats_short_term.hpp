// Short-term statistics of a narrow-band Gaussian response: the moments of
// a tabulated spectrum and the Rayleigh extremes over a sea-state duration.
#pragma once

namespace talvex {

// Moments m0, m1, m2, m4 of the n points (omega[i], S[i]) by the trapezoidal
// rule (double accumulators), the spectrum width parameter
// 1 - m2^2/(m0 m4) (returned without a square root, floored at 0) and the
// second width parameter sqrt(1 - m1^2/(m0 m2)).  All six are 0 when n <= 1
// or when m0, m2 or m4 is (practically) zero.
void SPECTRAL_MOMENTS(const float* S, const float* omega, int n, float& m0, float& m1, float& m2,
                      float& m4, float& width, float& width2);

// Zero-crossing period tz = 2 pi sqrt(m0/m2), significant amplitude
// 2 sqrt(m0) and the extreme over the duration T (s): kind 0 expected
// largest maximum, 1 most probable largest maximum, 2 the largest maximum
// not exceeded with probability quantile.  Zeros for T <= 0, m0 <= 0,
// m2 < 0, fewer than one cycle, or another kind.
void SHORT_TERM_EXTREME(int kind, float quantile, float m0, float m2, float T, float& significant,
                        float& extreme, float& tz);

}  // namespace talvex
