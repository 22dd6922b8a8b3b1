// Stand-ins for the line tension commands that do not exist yet.  Each
// says on the output unit that the command is not available yet and
// returns status 0 with its outputs unchanged.
#pragma once

#include <span>
#include <string_view>

#include "services/io_units.hpp"

namespace talvex {

void MAXTEN(std::span<int, UNIT_VECTOR_LENGTH> units, std::string_view which, std::span<float> position,
            int six_dof, float duration, int& status);

}  // namespace talvex
