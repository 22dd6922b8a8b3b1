// Short-term statistics of the wave-frequency (WF) vessel motion at a point:
// response spectra from the motion transfer functions and the directional
// wave spectrum, their moments and the extremes over the sea-state duration.
#pragma once

#include <array>
#include <complex>
#include <span>
#include <string_view>

#include "numerics/hydro_array.hpp"
#include "numerics/strided.hpp"

namespace talvex {

// The report when the vessel has no WF motion transfer functions.
inline constexpr std::string_view NO_WF_TRANSFER_FUNCTIONS[2] = {
    "No WF transfer functions have been read: read the vessel's motion",
    "transfer functions (SYSTEM READ) first"};

// The note when the sea is calm: the WF results are zero.
inline constexpr std::string_view NO_SEA_STATE[2] = {
    "No sea state: no waves or swell are defined, so the WF motion is zero;",
    "define them with SYSTEM, DEFINE ENVIRONMENT"};

// The WF statistics of motion components 1..NDOF.
//  units      the unit vector of the commands; messages go to its element 2
//  NDOF       6: all components at the vessel origin (point and angles
//             ignored); 1..5: the translations first carried to the point;
//             1: component 1 then the motion along the direction (angle in
//             the horizontal plane, elevation positive upwards); < 1 nothing
//  power      power of the frequency applied to the squared transfer
//             function (0 position, 2 velocity, 4 acceleration)
//  heading    vessel heading (rad)
//  H          transfer functions (nTF, nTD, 6) at the frequencies fre (rad/s)
//             and directions dir (rad) relative to the vessel; never changed
//  S          wave spectrum S(nSF, nSD) at the frequencies sfre and the
//             directions sdir; the directions are summed unweighted
//  duration   of the sea state (s)
// Outputs per component: standard deviation, significant value 2 sqrt(m0),
// short-term extreme (kind and quantile of STATS_SETTINGS), zero-crossing
// period and the width parameter 1 - m2^2/(m0 m4); RESP(nSF, >= NDOF) the
// response spectra.  status 0, or -1 after a report: no transfer functions
// (the table empty or not matching its lists), or a failed frequency
// interpolation (components before the failing one are complete).
void WFSTAT(std::span<const int> units, int NDOF, int power, float heading,
            const HydroArray<std::complex<float>>& H, StridedView<const float> fre,
            StridedView<const float> dir, StridedView2<const float> S, StridedView<const float> sfre,
            StridedView<const float> sdir, float duration, const std::array<float, 3>& point,
            float angle, float elevation, float* sdev, float* significant, float* extreme, float* tz,
            float* width, StridedView2<float> RESP, int& status);

}  // namespace talvex
