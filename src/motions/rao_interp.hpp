// Linear interpolation of tabulated functions, and the two operations on the
// vessel's motion transfer functions that the WF statistics apply before the
// response spectra are formed: carrying the translations to a point of the
// vessel and projecting them on a direction in space.
#pragma once

#include <array>
#include <complex>

#include "numerics/hydro_array.hpp"
#include "numerics/strided.hpp"

namespace talvex {

// Y tabulated at the N rising abscissae X, interpolated at the M rising
// abscissae XI into YI.  Outside the table: flag 0 holds the end values,
// any other flag extrapolates along the end pair.  Failures are reported on
// unit (routine INTLIN, severity 1) with status -1 and YI not written:
// error 1 for N < 2, error 2 when X or XI decreases somewhere, or when an
// end pair that extrapolation would use has equal abscissae.
void INTLIN(int unit, int N, StridedView<const float> X, StridedView<const float> Y, int M,
            StridedView<const float> XI, StridedView<float> YI, int flag, int& status);

// The transfer-function table H(frequency, direction, component 1..6) of the
// vessel origin turned into that of the point (x, y, z) in vessel axes:
// translations u + theta x r, rotations unchanged.
void TRANSLATE_RAO_TO_POINT(const std::array<float, 3>& point, HydroArray<std::complex<float>>& H);

// Component 1 replaced by the translation along the direction of horizontal
// angle a (from x1 towards x2) and elevation e (positive upwards; x3 points
// down): H1 = cos e cos a H1 + cos e sin a H2 - sin e H3.
void PROJECT_RAO_ON_DIRECTION(float a, float e, HydroArray<std::complex<float>>& H);

}  // namespace talvex
