// The equilibrium position command, the global position of vessel points
// and the update of the line state at a vessel position.
#pragma once

#include <span>

#include "services/io_units.hpp"

namespace talvex {

// Solves the equilibrium from the present position (3 or 6 components),
// prints it with its change (and the reference point's), and on the user's
// yes moves the vessel there together with the line state.
void EQPOS(std::span<float> position, std::span<float, 3> reference_point,
           std::span<int, UNIT_VECTOR_LENGTH> units, int& status);

// For each of the m points (3 x m, vessel axes) its global X1, X2, X3 and
// the roll, pitch, yaw of the 6-component position (6 x m out), with
// R = Rz(yaw) Ry(pitch) Rx(roll).
void BODY_POINTS_GLOBAL(std::span<const float, 6> position, int m, const float* points, float* out);

// Direction (relative to the heading), horizontal distance and fairlead
// tension of every defined line at the position (3 or 6 components).  Every
// line is computed first; nothing is written unless all succeeded (status
// -1 after the report otherwise: the update stops at the first line whose
// lookup raises the error flag, and the flag stays set).
void UPDATE_TENS_ETC(std::span<const float> position, int unit, int& status);

}  // namespace talvex
