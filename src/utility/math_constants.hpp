// The mathematical constants of the program: pi once in single and once in
// double precision, and the factors built from them.
#pragma once

namespace talvex {

inline constexpr double PI_D = 3.14159265358979323846;
inline constexpr float PI_F = static_cast<float>(PI_D);  // 3.1415927f
inline constexpr float TWO_PI_F = 2.0f * PI_F;           // 6.2831855f
inline constexpr float HALF_PI_F = 0.5f * PI_F;          // 1.5707964f

// Degrees per radian: DEG_PER_RAD_F is the quotient 180 / PI_F taken in
// single precision (57.295776f), the factor of the computations;
// DEG_PER_RAD_NEAREST is the single-precision number nearest to 180 / pi
// (57.29578f), the factor of the readers and editors of the model.  The two
// differ in the last bit, and each keeps the results its users have always
// given.
inline constexpr float DEG_PER_RAD_F = 180.0f / PI_F;
inline constexpr float DEG_PER_RAD_NEAREST = static_cast<float>(180.0 / PI_D);
inline constexpr double DEG_PER_RAD_D = 180.0 / PI_D;
// Radians per degree (0.017453292f).
inline constexpr float RAD_PER_DEG_F = PI_F / 180.0f;

}  // namespace talvex
