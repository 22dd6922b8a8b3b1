// Current (with the vessel's damping), wind and fixed forces on the vessel,
// and the environmental forces on a vessel at rest.  Force vectors have 3
// (surge, sway, yaw moment) or 6 components, vessel axes, N and N m.
#pragma once

#include <span>

namespace talvex {

// Current force from the coefficients at the relative water velocity, less
// the linear and quadratic damping of the vessel's own velocity.
// current: (u, v) of the water in vessel axes; V: vessel velocity in vessel
// axes (as many components as force, the last the yaw rate).  Zero without
// current data.
void CURRENT_FORCE(std::span<float> force, std::span<const float> current, std::span<const float> V);

// Wind force: coefficients at ANGLE_0_2PI(direction) times speed squared;
// zero without wind data.  direction is the wind direction less the heading.
void WIND_FORCE(std::span<float> force, float speed, float direction);

// The fixed external force turned into vessel axes at the position (as many
// components as force), with the moment of the force about the vessel
// origin from its point of attack.  No status: the fixed-force query
// clears the error flag on entry and raises it when it refuses a position
// of neither 3 nor 6 components (reported there); force is then zero, and
// the caller tests the flag.  A force of another length than the position
// is a programming fault (std::invalid_argument).
void FIXED_FORCE_VESSEL(std::span<float> force, std::span<const float> position);

// Drift, current, wind and fixed force for a vessel at rest at position,
// and their total (drift + current + wind + fixed).  Every vector has the
// position's component count.  status 0, or -1 after a failure of the drift
// force or of the fixed-force query (reported there; the error flag, tested
// after the query, tells the latter); the total is then 0.
void ENVIRONMENT_FORCE(std::span<float> total, std::span<float> drift, std::span<float> wind,
                       std::span<float> current, std::span<float> fixed, std::span<const float> position,
                       int unit, int& status);

}  // namespace talvex
