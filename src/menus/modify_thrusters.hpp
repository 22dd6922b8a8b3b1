// The thruster editor of the SYSTEM.MODIFY menu: number of thrusters and,
// per thruster, fixed force, capacity, type and thrust direction, position
// and ATA control.  Stored in N, rad and m; asked in kN, degrees and m.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/thruster_system.hpp"

namespace talvex {

// maxthr: the most thrusters the editor may define (the SYSTEM.MODIFY menu
// gives 12; never more than the tables hold).  dp_flag: DP_FLAG of the
// statistics settings (-1 not defined, 0 off, 1 on, 2 on with thrusters).
// typenames: the main program's thruster mode text, "AZIMUTH " for type 1
// and "FIXED   " for type 2.  units: the unit list (element 2 the output
// unit).  Returns when the user picks Return or a menu answer is aborted.
void MODIFY_THRUSTER_MENU(int maxthr, THRUSTER_ARRAYS& thrusters, std::int32_t& dp_flag,
                          std::string_view typenames, std::span<const int> units,
                          float deg_per_rad);

}  // namespace talvex
