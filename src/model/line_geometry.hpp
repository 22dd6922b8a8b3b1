// Line geometry that reads the mooring model: the fairlead-to-anchor
// geometry of a line at a vessel position (the vessel's vertical position in
// 3 degrees of freedom is the one of the last mooring initialisation) and
// whether a line's characteristic is built from segments.
#pragma once

#include <span>

#include "numerics/kinematics.hpp"

namespace talvex {

// Fairlead (vessel axes) to anchor (global axes) for the position vector
// pos (3 or 6 components): horizontal distance, direction (from the
// fairlead towards the anchor, [0, 2pi)) and vertical distance (anchor depth
// below the fairlead).  Any other component count gives status -1.
void ANDIST_D(const float* fairlead, std::span<const float> pos, const float* anchor,
              float& horizontal, float& direction, float& vertical, int& status);
// The horizontal vector (global axes) from the fairlead to the anchor,
// d[0] and d[1], and the vertical distance, for the position vector pos
// (3 or 6 components; any other count gives status -1).  Its length and
// direction are ANDIST_D's horizontal distance and direction.
void ANCHOR_VECTOR(const float* fairlead, std::span<const float> pos, const float* anchor, float* d,
                   float& vertical, int& status);
// The same for a 6-component position whose rotation (VESSEL_ROTATION of
// its roll, pitch and yaw) is formed already: the mooring force forms it
// once for all its lines.
void ANCHOR_VECTOR(const float* fairlead, std::span<const float, 6> pos, const VesselRotation& rotation,
                   const float* anchor, float* d, float& vertical);

// True when the line's characteristic is computed from segments (type 2 or 3).
bool IS_SEGMENTED_LINE(int line);

}  // namespace talvex
