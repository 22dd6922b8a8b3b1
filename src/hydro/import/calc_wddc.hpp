// Estimate of the wave-drift damping coefficients from the mean wave-drift
// coefficients: wddc is reallocated to (frequency, direction, component, 3)
// with the drift table's grid and filled.  Always completes.
#pragma once

#include "numerics/hydro_array.hpp"

namespace talvex {

void CALC_WDDC(HydroArray<float>& wddc, const HydroArray<float>& cwad, const HydroArray<float>& cwad_fre,
               const HydroArray<float>& cwad_dir, float wddc_length);

}  // namespace talvex
