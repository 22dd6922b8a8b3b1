// The words of STATS_SETTINGS that the SYSTEM READ and print menus set and
// read: the named accessors of the settings block, and the line-dynamics
// word, which has no accessor of its own.
#pragma once

#include <cstdint>

#include "services/stats_settings.hpp"
#include "services/stats_settings.hpp"

namespace talvex {

inline constexpr int SYSREAD_WORD_LINE_DYNAMICS = 8;  // 1: line transfer functions read

inline std::int32_t& sysread_word(int word) { return stats_settings()(word); }

}  // namespace talvex
