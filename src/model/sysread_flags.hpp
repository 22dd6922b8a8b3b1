// The words of STATS_SETTINGS that the SYSTEM READ and print menus set and
// read.
#pragma once

#include <cstdint>

#include "motions/stats_settings.hpp"

namespace talvex {

inline constexpr int SYSREAD_WORD_TRANSFER_FUNCTIONS = 4;  // 2: motion transfer functions read
inline constexpr int SYSREAD_WORD_THRUSTERS = 6;           // THRUSTERS_PRESENT
inline constexpr int SYSREAD_WORD_MOORING = 7;             // MOORING_PRESENT
inline constexpr int SYSREAD_WORD_LINE_DYNAMICS = 8;       // 1: line transfer functions read
inline constexpr int SYSREAD_WORD_DP = 9;                  // DP_FLAG, a copy of ata_state

inline std::int32_t& sysread_word(int word) { return stats_settings()(word); }

}  // namespace talvex
