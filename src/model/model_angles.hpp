// Angle conversions of the model's readers.
#pragma once

namespace talvex {

// The line angle of a LINE DATA record is divided by this value; the other
// angles of the readers go through DEG_TO_RAD of the numerical library.
inline constexpr float DEGREES_PER_RADIAN = 57.29578f;

}  // namespace talvex
