// The commands of the SYSTEM menu that belong to the model: the system
// read, the environment dialogue and its printout, the modify menu and the
// print/draw/store menu, and the current profile whose level count the
// menu copies into MOORING_SIZES.
//
// The menu reaches them through this table of hooks; every default entry
// is the real routine.  Tests install recording or failing doubles in place
// of any entry.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "services/io_units.hpp"

namespace talvex {

struct CurrentProfileLevels {
    int n = 0;
    std::vector<float> depth, speed, direction;
};

struct SystemMenuCommands {
    // READ SYSTEM: unit vector, position (6), status.
    std::function<void(std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, int&)> REASYS;
    // DEFINE ENVIRONMENT: ENV_FORCES_VALID (set to 0 when the environment
    // changes), caller state (4 words, zero for the ordinary dialogue), status.
    std::function<void(int&, const std::array<int, 4>&, int&)> ENVIRO;
    // Environment data on a unit; pause 0: no pauses.
    std::function<void(int, int)> PRINT_ENVIRONMENT;
    // MODIFY SYSTEM: unit vector, real and integer work arrays,
    // six-degrees-of-freedom flag, position (6), REFERENCE_POINT,
    // SHORT_TERM_DURATION.
    std::function<void(std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, std::span<int>, int,
                       std::span<float>, std::span<float, 3>, float&)>
        MODSYS;
    // PRINT/DRAW/STORE SYSTEM: work array (its length is the span's),
    // position (6), TRANSFER_FUNCTION_DEPTH.
    std::function<void(std::span<float>, std::span<float>, float&)> PRINT_SYSTEM_MENU;
    // The current profile: number of levels, depths (m), speeds (m/s) and
    // directions (rad) of the levels.
    std::function<CurrentProfileLevels()> current_profile;
    // Sets the level count of the current profile (from MOORING_SIZES
    // element 13 before the print/draw/store menu).
    std::function<void(int)> set_current_profile_levels;
};

SystemMenuCommands& system_menu_commands();
// Every entry back to its default.
void reset_system_menu_commands();

}  // namespace talvex
