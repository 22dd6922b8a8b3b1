// The physical constants of the program's own computations, in SI units.
#pragma once

namespace talvex {

// The gravitational acceleration, m/s2, wherever the program itself takes
// one (a file that gives its own, such as a WAMIT log, keeps its value).
inline constexpr float GRAVITY_F = 9.81f;

}  // namespace talvex
