// The turns of one force evaluation, kept for the angles asked last.
//
// The terms of the total force each turn by the vessel's heading (the
// velocity into vessel axes, the current, the positioning error, the
// mooring lines, the fixed force) and tilt by its roll and pitch; one
// evaluation asks for the same angles several times.  Each turn here is
// worked out as the plain form does it (std::cos, std::sin and
// VESSEL_ROTATION) and kept with the exact bits of its angles, so a
// result never differs from the one worked out afresh.  Process-wide,
// single-threaded use only.
#pragma once

#include "numerics/kinematics.hpp"

namespace talvex {

struct HeadingTurn {
    float c, s;  // std::cos(angle), std::sin(angle)
};

// The cosine and sine of an angle; the last HEADING_TURN_SLOTS angles asked
// are kept (a heading and the current's direction relative to it alternate).
inline constexpr int HEADING_TURN_SLOTS = 4;
HeadingTurn heading_turn(float angle);

// VESSEL_ROTATION(roll, pitch, yaw) of the last angles asked.
const VesselRotation& kept_vessel_rotation(float roll, float pitch, float yaw);

// (c x + s y, -s x + c y): a global horizontal vector into vessel axes.
inline void turn_into_vessel(const HeadingTurn& t, float x, float y, float& xo, float& yo) {
    xo = t.c * x + t.s * y;
    yo = -t.s * x + t.c * y;
}

// (c x - s y, s x + c y): a vessel-axes horizontal vector into global axes.
inline void turn_into_global(const HeadingTurn& t, float x, float y, float& xo, float& yo) {
    xo = t.c * x - t.s * y;
    yo = t.s * x + t.c * y;
}

// Forgets every kept turn (tests).
void reset_kept_turns();

}  // namespace talvex
