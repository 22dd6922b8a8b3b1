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
