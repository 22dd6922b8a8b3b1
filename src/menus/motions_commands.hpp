// The commands and services of the vessel motions that the top-level menus
// call: the precalculation after a system change, the motion statistics,
// the specific force and the transient menu.
//
// The menus reach them through this table; each default entry is the
// routine of that name.  Tests install recording or failing doubles in
// place of any entry and reset the table afterwards.
#pragma once

#include <functional>
#include <span>

#include "services/io_units.hpp"

namespace talvex {

struct MotionsCommands {
    // TRANSFER_FUNCTION_DEPTH (m), position (6), single-line flag, status.
    std::function<void(float, std::span<float>, int, int&)> PRECAL;
    // Unit vector, position (6 or 3), SHORT_TERM_DURATION (s), status
    // (non-zero: failure).
    std::function<void(std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, float&, int&)>
        VESSEL_MOTION_STATS;
    std::function<void(std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, float&, int&)> SPEC_FORCE;
    // Unit vector, position (6).
    std::function<void(std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>)> TRAADM;
};

MotionsCommands& motions_commands();
void reset_motions_commands();

}  // namespace talvex
