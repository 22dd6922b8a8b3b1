// The command OPTIMUM FORCES IN POSITIONING SYSTEM: the horizontal force
// that the mooring lines and the user's thrusters exert on the vessel at its
// present position is redistributed over the free lines (by running their
// winches) and the thrusters, close to wanted tension levels and shared by
// remaining capacities and weights.  The vessel does not move.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "services/io_units.hpp"

namespace talvex {

// Entry from the MOORING SYSTEM COMPUTATION menu.  position: 6 (or 3)
// components, the heading is the last; words, work and text are the menu's
// kept values, not used here.
void OPTADM_WRAP(std::span<float> position, std::array<int, 3>& words,
                 std::span<int, UNIT_VECTOR_LENGTH> units, std::vector<float>& work, std::string& text,
                 int text_length);

// Size of the command's real work array.
inline constexpr int OPTADM_WORK_WORDS = 1000;

}  // namespace talvex
