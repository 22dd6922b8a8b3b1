// Force and moment of the whole mooring system on the vessel.
#pragma once

#include <span>

#include "model/mooring_system.hpp"

namespace talvex {

// The mooring force at the position pos (3 components X1, X2, heading, or 6
// components X1, X2, X3, roll, pitch, yaw): force receives surge, sway and
// yaw moment (3 components), or surge, sway, heave, roll, pitch and yaw
// moment (6 components), in N and N m, vessel axes, moments about the
// vessel origin.  force must hold at least as many components as the form
// uses (3 or 6).
//
// Every intact line of line_list is summed in list order: its horizontal
// and vertical fairlead-anchor distances give its tension components from
// its characteristic, turned into vessel axes.
//
// status: 0 after a sum over at least one intact line; -1 when the position
// has neither 3 nor 6 components (reported on unit under "FMMOOR") or when
// the characteristic lookup of a line failed (reported by the lookup, which
// raises the error flag; the sum stops at the first line that raises it and
// the flag stays set).  A flag already set on entry does not stop the sum.
// On a failure neither force nor the tension table is written.  Without any
// intact line the force is zero and status is left as it was.
//
// line_tension_at_fairlead, indexed by line number (entry n - 1 for line n),
// receives the total fairlead tension of every listed line (0 for a broken
// line); entries of numbers that are not listed are left alone.
void FMMOOR(std::span<const float> pos, std::span<float> force, int unit, int& status);
void FMMOOR(std::span<const float> pos, std::span<float> force, int unit, int& status,
            std::span<float, MAX_LINES> line_tension_at_fairlead);

}  // namespace talvex
