// Whether a tension method can be applied to a mooring line.
#pragma once

#include <string_view>

namespace talvex {

// METHOD "QS ", "QEL" or "FEM" on line IL, when the transfer functions read
// with the system serve the characteristics 1..ITRFIL (0: none).  A tension
// table takes the quasi-static method only; a characteristic served by the
// transfer functions read takes every method; the catenary and element
// kinds take every method except the simplified dynamic model ("QEL") on a
// characteristic carrying a buoy.  A line without a characteristic (or with
// a number outside the tables) is never applicable.
bool METHOD_APPLICABLE(int IL, std::string_view METHOD, int ITRFIL = 0);

}  // namespace talvex
