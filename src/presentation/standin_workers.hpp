// Stand-ins for the printouts, drawings, distance calculations and export
// files that do not exist yet.  Each writes on the output unit that it is
// not available yet (statuses 0: the menu is simply shown again).
#pragma once

#include <span>
#include <string>

namespace talvex {

void HORMOO(std::span<float, 6> position, int& status);
void VRTMOO(std::span<float, 6> position, int& status);
void STCUDA(std::span<int> units, int length, std::span<float> work, float x1, float x2, float x3,
            float heading, int& status);
void DISTCA(std::span<int> units, int length, std::span<float> work, float x1, float x2, float x3,
            float heading, int& status);

}  // namespace talvex
