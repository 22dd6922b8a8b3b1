// Mean (second-order) wave-drift force on the vessel in a directional sea.
#pragma once

#include <array>
#include <span>

#include "numerics/hydro_array.hpp"
#include "numerics/strided.hpp"

namespace talvex {

// The mean drift force (n = force.size(), 3 or 6 components, vessel axes)
// summed over the directions of the spectrum: per direction the drift
// coefficients at the wave direction relative to the heading psi,
// optionally corrected for wave-drift damping with the relative water
// velocity, integrated against the density over the spectrum's own
// frequencies (trapezoidal rule) and doubled; with wdcur_on 1 the surge and
// sway parts are scaled for the current.
//
// V: vessel velocity in vessel axes (n components, the last the yaw rate);
// Uc, betac: surface current speed and the direction the water moves
// towards; freq (nf), dirs (nd), dens (nf x nd): the spectrum; cwad_dir
// (ndc), cwad_freq (nfc), cwad (nfc, ndc, >= n): the drift coefficients;
// wddmp_coef (nfc, ndc, >= n, 3) used when wddmp_on > 0 and ndc >= 2.
//
// status 0, or -1 after a report on unit: no coefficient direction, or
// coefficient tables too small for their lists.  Fewer than 2 spectrum
// frequencies or no coefficient frequency give a zero force.
void WAFOR(std::span<float> force, std::span<const float> V, float psi, float Uc, float betac,
           StridedView<const float> freq, StridedView<const float> dirs, StridedView2<const float> dens,
           const HydroArray<float>& cwad_dir, const HydroArray<float>& cwad_freq,
           const HydroArray<float>& cwad, const HydroArray<float>& wddmp_coef, int wddmp_on,
           const std::array<float, 2>& wdcur_rate, int wdcur_on, int unit, int& status);

}  // namespace talvex

namespace talvex {

struct VESSEL_HYDRO_DATA;
// The wave-drift damping switch handed to WAFOR: the vessel's status word
// while the damping table is present, 0 otherwise (a table that is still to
// be estimated adds nothing).
int drift_damping_switch(const VESSEL_HYDRO_DATA& h);

}  // namespace talvex
