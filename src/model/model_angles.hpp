// Angle conversions of the model's readers.
//
// DEG_TO_RAD belongs to the numerical library; until it is available there
// the readers use this local copy with the same factor.
#pragma once

namespace talvex {

// The line angle of a LINE DATA record is divided by this value.
inline constexpr float DEGREES_PER_RADIAN = 57.29578f;

inline float model_deg_to_rad(float a) { return a * 0.017453292f; }

}  // namespace talvex
