// Moving the vessel to a typed position.
#pragma once

#include <string_view>

namespace talvex {

// Reads the answer to a coordinate question of the 3-degree-of-freedom move.
// The later of the first "r" and first "R" marks a relative answer: the
// number after it is added to current.  Without the letter the whole answer
// is the new value.  Returns false (value unchanged) when no number can be
// read, also for a letter with no number after it.
bool MOVE_READ_COORDINATE(std::string_view answer, float current, float& value);

}  // namespace talvex

#include <span>

#include "services/io_units.hpp"

namespace talvex {

// The MOVE VESSEL command: the user types a new position (3 components:
// X1, X2, heading; otherwise 6), sees the line state there and on
// acceptance the vessel and its line state move there.  A negative status
// from a question ends the command with nothing changed.
void MOVE(std::span<float> position, std::span<float, 3> reference_point,
          std::span<int, UNIT_VECTOR_LENGTH> units, int& status);

}  // namespace talvex
