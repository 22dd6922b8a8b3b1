// The line tension commands of the MOORING SYSTEM menu: the maximum and
// minimum line tensions and the pretension optimisation.
//
// The menu reaches them through this table of hooks.  Until the commands
// exist each default entry says on the output unit that the command is not
// available yet and returns status 0 with its outputs unchanged.  As each
// lands, its entry in reset_tension_commands() becomes the real routine.
// Tests install recording or failing doubles in place of any entry.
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
