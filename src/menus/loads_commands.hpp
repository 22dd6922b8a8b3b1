// The commands and services of loads, equilibrium and positioning that the
// top-level menus call.
//
// The menus reach them through this table of hooks; reset_loads_commands()
// installs the real routines.  Tests install recording or failing doubles
// in place of any entry.
//
// A position is 6 components (X1, X2, X3, roll, pitch, yaw) or, with 3
// degrees of freedom where the menus say so, 3 (X1, X2, yaw); force vectors
// have the position's length.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "services/io_units.hpp"

namespace talvex {

using LoadsUnitVector = std::span<int, UNIT_VECTOR_LENGTH>;

struct LoadsCommands {
    // Position, REFERENCE_POINT, total external force (out), unit vector.
    std::function<void(std::span<float>, std::span<float, 3>, std::span<float>, LoadsUnitVector)> EXTFOR;
    // Environmental force (out), position, current, wind, fixed-force and
    // wave-drift parts (out), status.
    std::function<void(std::span<float>, std::span<float>, std::span<float>, std::span<float>,
                       std::span<float>, std::span<float>, int&)>
        ENVIRONMENT_FORCE;
    // Position, thruster force (out), status.
    std::function<void(std::span<float>, std::span<float>, int&)> FMTHRU;
    // Position (updated), REFERENCE_POINT, unit vector, status.
    std::function<void(std::span<float>, std::span<float, 3>, LoadsUnitVector, int&)> EQPOS;
    std::function<void(std::span<float>, std::span<float, 3>, LoadsUnitVector, int&)> MOVE;
    // Position (6), status.
    std::function<void(std::span<float>, int&)> MOORING_STATIC_FORCE;
    // Six-degrees-of-freedom flag, position (6).
    std::function<void(int, std::span<float>)> PDRES;
    // Position (6), the menu's three words, unit vector, the menu's work
    // block, an 80-character text and its length.
    std::function<void(std::span<float>, std::array<int, 3>&, LoadsUnitVector, std::vector<float>&,
                       std::string&, int)>
        OPTADM_WRAP;
    // Position, mooring force (out), status.
    std::function<void(std::span<float>, std::span<float>, int&)> FMMOOR;
};

LoadsCommands& loads_commands();
void reset_loads_commands();

}  // namespace talvex
