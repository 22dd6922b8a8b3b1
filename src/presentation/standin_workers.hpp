// Stand-ins for the printouts, drawings, distance calculations and export
// files that do not exist yet.  Each writes on the output unit that it is
// not available yet (statuses 0: the menu is simply shown again).
#pragma once

#include <span>
#include <string>

namespace talvex {

void HORMOO(std::span<float, 6> position, int& status);
void VRTMOO(std::span<float, 6> position, int& status);

}  // namespace talvex
