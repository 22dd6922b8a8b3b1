// Stand-ins for the vessel motion commands that do not exist yet.  Each
// says on the output unit that it is not available yet and returns status
// 0 with its outputs unchanged.
#pragma once

#include <span>

#include "services/io_units.hpp"

namespace talvex {

void TRAADM(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position);

}  // namespace talvex
