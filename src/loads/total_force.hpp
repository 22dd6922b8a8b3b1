// The total force and moment on the vessel at a position and velocity.
#pragma once

#include <span>

namespace talvex {

// Sum, in this order, of the thruster and positioning force, the mean wave
// drift, current with the vessel's damping, wind, hydrostatic restoring (6
// degrees of freedom only), the mooring lines and the fixed force; vessel
// axes, N and N m.
//
// position: 6 components in a 6-degree-of-freedom run, 3 (X1, X2, heading)
// otherwise; velocity: its time derivative (global translation rates, then
// the angular rates); force: the same length.  line_tensions (entry n - 1
// for line n, MAX_LINES entries; empty when not wanted) receives the
// fairlead tensions of the mooring force; a shorter table is not filled.
//
// status 0, or negative after a failing term (reported where it failed, or
// here for vectors that do not fit the run); force is written only on
// success.
void FMTOT(std::span<float> force, std::span<const float> position, std::span<const float> velocity, int unit,
           int& status, std::span<float> line_tensions = {});

// While a PositionTermsHold lives, FMTOT keeps the terms that depend on the
// position alone (wind, hydrostatic restoring, mooring lines, fixed force) of
// the last position it evaluated and takes them again for a position that is
// the same bit for bit, where no line tensions are asked for.  It serves a
// run of evaluations at one position and many velocities, such as the
// velocity samples of a linearisation; nothing may change the model, the
// wind or the fixed force while it lives.  Holds nest; the kept terms are
// dropped when the outermost one ends.
class PositionTermsHold {
public:
    PositionTermsHold();
    ~PositionTermsHold();
    PositionTermsHold(const PositionTermsHold&) = delete;
    PositionTermsHold& operator=(const PositionTermsHold&) = delete;
};

// Hydrostatic restoring force (6 components, vessel axes) at position (6):
// r = stif * (X3, roll, pitch) with stif 3 x 3 column by column; the global
// force (0, 0, -r1) and moment (-r2, -r3, 0) turned into vessel axes by the
// inverse tilt.
void HYDROSTATIC_FORCE(std::span<float, 6> force, std::span<const float, 6> position,
                       std::span<const float, 9> stif);

}  // namespace talvex
