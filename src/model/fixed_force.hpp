// The fixed external force on the vessel and its point of attack.
//
// The force is given in global axes (N) with the moment in vessel axes
// (N m); the point of attack in vessel axes (m).  Callers work with 6
// components (surge, sway, heave force; roll, pitch, yaw moment) or 3
// (surge force, sway force, yaw moment: stored components 1, 2 and 6); a
// point has 3 components or 2 (x and y).
#pragma once

#include <array>
#include <optional>
#include <span>

namespace talvex {

struct FIXED_FORCE_BLOCK {
    std::array<float, 3> point{};  // x, y, z (m)
    std::array<float, 6> force{};  // N, N, N, N m, N m, N m
};

FIXED_FORCE_BLOCK& fixed_force();
// All zero (program start; tests).
void reset_fixed_force();

// Both routines clear the error flag, then treat the force, then the point.  An argument of a
// wrong size is reported under "set_fixedforce" and the routine returns at
// once; the return value is then false.  An absent argument leaves its part
// alone.
bool set_fixedforce(std::optional<std::span<const float>> force,
                    std::optional<std::span<const float>> point = std::nullopt);
bool get_fixedforce(std::optional<std::span<float>> force,
                    std::optional<std::span<float>> point = std::nullopt);

}  // namespace talvex
