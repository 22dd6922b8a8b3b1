// Completion of the WF motion transfer functions to the full circle of wave
// directions by the vessel's symmetry, the last step of every import.
#pragma once

#include <complex>

#include "numerics/hydro_array.hpp"

namespace talvex {

// wfm (frequency, direction, 6) with its direction list dir (radians) and
// frequency list fre.  isympr 1: dir holds 0 .. 180 degrees and the list
// and table become 2n - 1 directions (2pi - beta); isympr 2: dir holds
// 0 .. 90 degrees and they become 4n - 3 directions (pi - beta, pi + beta,
// 2pi - beta), each image with its signs of the six motions.  Any other
// code changes nothing.  isympr is 0 on return.  fre is only measured.
// When storage for the completed list or table cannot be had, the failure
// is reported under "RAO_STORE" and wfm, dir and isympr stay as they were.
void RAO_STORE(HydroArray<std::complex<float>>& wfm, HydroArray<float>& dir, const HydroArray<float>& fre,
               int& isympr);

}  // namespace talvex
