// Stand-in for the total force FMTOT until the environmental-loads code is
// in this build: the solver's default force function.
#pragma once

#include <span>

namespace talvex {

void EQUILIBRIUM_FMTOT(std::span<float> force, std::span<const float> position,
                       std::span<const float> velocity, int unit, int& status);

}  // namespace talvex
