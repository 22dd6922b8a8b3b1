// The words of STATS_SETTINGS that the modify menus, the line data editor
// and the mooring initialisation read and write, by name.
#pragma once

#include <cstdint>

#include "motions/stats_settings.hpp"

namespace talvex::settings_word {

inline constexpr int THRUSTERS_PRESENT_WORD = 6;  // 1: thrusters are defined
inline constexpr int MOORING_PRESENT_WORD = 7;    // 1: a mooring with lines is defined
inline constexpr int DP_FLAG_WORD = 9;            // copy of ata_state
inline constexpr int EXTREME_KIND_WORD = 14;      // 0 expected, 1 most probable, 2 quantile

inline std::int32_t& THRUSTERS_PRESENT() { return stats_settings()(THRUSTERS_PRESENT_WORD); }
inline std::int32_t& MOORING_PRESENT() { return stats_settings()(MOORING_PRESENT_WORD); }
inline std::int32_t& DP_FLAG() { return stats_settings()(DP_FLAG_WORD); }
inline std::int32_t& EXTREME_KIND() { return stats_settings()(EXTREME_KIND_WORD); }

}  // namespace talvex::settings_word
