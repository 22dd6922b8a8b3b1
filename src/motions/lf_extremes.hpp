// Non-Rayleigh extremes of the LF motion: the wind part from its own
// covariance, the drift part from the bandwidths of the drift force and of
// the drift-induced response (solved on an adaptive frequency grid) by a
// Gumbel-type formula, combined as the root of the sum of squares.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "motions/lf_modal.hpp"

namespace talvex {

// I1^2 / I2 of the NF-point spectrum Y at X (trapezoids); 0 when I2 is 0 or NF < 2.
float SPECTRUM_BANDWIDTH(int NF, const float* X, const float* Y);

// The drift extreme in units of the drift standard deviation for the
// bandwidth ratio r (capped at 80) and N maxima, by the extreme kind (0
// expected, 1 most probable, 2 quantile q; otherwise 0).  r = 0 gives 0.
float LF_DRIFT_EXTREME(float r, float N, int kind, float q);

// A resonance band: natural frequency and its limits (rad/s).
struct ResonanceBand {
    float natural = 0, lower = 0, upper = 0;
};

inline constexpr float LF_GRID_RATIO = 1.1220185f;  // 20 points per decade
inline constexpr int LF_GRID_MAX_POINTS = 10000;
// The smallest step ratio inside a band (a few float roundings, so that
// every step moves).
inline constexpr float LF_GRID_MIN_RATIO = 1.000001f;
// Neighbouring resonances closer than this fraction of the narrower one's
// half band are one band.
inline constexpr float LF_COINCIDENT_FRACTION = 0.1f;

// The bands of the modes damped below 0.1 of critical, sorted; resonances
// that nearly coincide (LF_COINCIDENT_FRACTION) joined into one band, other
// overlapping neighbours meeting at their geometric mean; fmin and fmax
// receive the smallest and largest eigenvalue modulus.
std::vector<ResonanceBand> LF_RESONANCE_BANDS(const LfComplex& EIGVAL, float& smallest, float& largest);

// The frequency march from fmin to fmax: geometric with LF_GRID_RATIO
// outside the bands, 10 geometric steps across each band, the last point
// exactly fmax.  visit(f, fp) is called per grid point with the previous
// point (fmin / LF_GRID_RATIO before the first).  Nothing for fmin <= 0;
// at most LF_GRID_MAX_POINTS points; a band whose lower limit is not below
// its upper is passed over.  Returns the number of points, negated when the
// cap stopped the march before fmax.
int LF_FREQUENCY_GRID(float fmin, float fmax, std::span<const ResonanceBand> bands,
                      const std::function<void(float, float)>& visit);

// The non-Rayleigh extremes of NDOF (1, 2, 3 or 6, at most n) components
// of the LF motion at POINT in the axes ANGLES; n from POS.  XMAX, RESPBW
// and PEAKFR receive NDOF values; SIGMA holds the total standard
// deviations; a wind part of the variance above the total is warned about
// and the drift part is the root of their difference.  ISTAT 0, or -1 after
// a report under EXTCTS on IUNIT (also when the frequency grid reached its
// cap).
void EXTCTS(int IUNIT, int NDOF, const LfMatrix& AMASS, const LfMatrix& BLIN, const LfMatrix& KLIN,
            const LfComplex& EIGVAL, const LfComplex& EIGVEC, const LfComplex& MODFRC,
            const HydroArray<float>& SDRIFT, const HydroArray<float>& SWIND, std::span<const float> FREQ,
            const float* POINT, std::span<const float> ANGLES, std::span<const float> SIGMA, float DURATION,
            float DRIFTDIR, std::span<const float> POS, std::span<float> XMAX, std::span<float> RESPBW,
            std::span<float> PEAKFR, int& ISTAT);

}  // namespace talvex
