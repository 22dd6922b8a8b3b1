// The line tension commands of the MOORING SYSTEM menu: the maximum and
// minimum line tensions and the pretension optimisation.
//
// The menu reaches them through this table; each default entry is the
// routine of that name (MAXTEN of menus/maxten.hpp, TENOPT of
// tension/tenopt.hpp).  Tests install recording or failing doubles in place of any entry and reset the table afterwards.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "services/io_units.hpp"

namespace talvex {

struct TensionCommands {
    // Unit vector, "MAX" or "MIN", position (6), six-degrees-of-freedom
    // flag, SHORT_TERM_DURATION (s), status.
    std::function<void(std::span<int, UNIT_VECTOR_LENGTH>, std::string_view, std::span<float>, int, float,
                       int&)>
        MAXTEN;
    // Magnitude (N) and direction (rad) of the total horizontal static
    // force, yaw moment (N m), the menu's position copy (X1, X2, X3, yaw),
    // the work vector (10000 reals).  The mooring tables are read from the
    // model store.
    std::function<void(float, float, float, std::span<float, 4>, std::span<float>)> TENOPT;
};

TensionCommands& tension_commands();
void reset_tension_commands();

}  // namespace talvex
