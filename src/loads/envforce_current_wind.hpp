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
// origin from its point of attack.  status -1 when the fixed-force store
// refuses the vector (reported there); force is then zero.
void FIXED_FORCE_VESSEL(std::span<float> force, std::span<const float> position, int& status);

// Drift, current, wind and fixed force for a vessel at rest at position,
// and their total (drift + current + wind + fixed).  Every vector has the
// position's component count.  status 0, or -1 after a failure of the drift
// force or of the fixed-force store (reported there); the total is then 0.
void ENVIRONMENT_FORCE(std::span<float> total, std::span<float> drift, std::span<float> wind,
                       std::span<float> current, std::span<float> fixed, std::span<const float> position,
                       int unit, int& status);

}  // namespace talvex
