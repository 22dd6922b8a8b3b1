// Completion of half-circle coefficient tables to the full circle by the
// port-starboard mirror of a vessel symmetric about its centre plane.
//
// The caller sizes the direction list DIR and the table for N = 2n - 1
// directions and places the n given directions (0 .. pi, increasing) and
// their rows first.  Each routine then sets DIR(n + k) = 2pi - DIR(n - k)
// and fills the rows of the new directions from the mirrored ones: sway,
// roll and yaw change sign (with 3 components: sway and yaw).  A table
// whose component count is neither 3 nor 6 is left unchanged while the
// direction list is still extended.  With an even N the last entry and its
// row are not touched; with n = 1 nothing changes.
#pragma once

#include "numerics/hydro_array.hpp"

namespace talvex {

// C(direction, component).
void MIRROR_CURRENT_COEF(HydroArray<float>& DIR, HydroArray<float>& C);
// D(frequency, direction, component), the same mirror for every frequency.
void MIRROR_DRIFT_COEF(HydroArray<float>& DIR, HydroArray<float>& D);
// B(leading index, direction, i, j): only the leading 3 x 3 block of each
// matrix is mirrored, element (i, j) with the sign s(i) s(j), s = (+1, -1, -1).
void MIRROR_COEF_MATRICES(HydroArray<float>& DIR, HydroArray<float>& B);

}  // namespace talvex
