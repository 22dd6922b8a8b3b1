// The statistical parameters menu of the SYSTEM.MODIFY menu: duration of
// the short-term statistics, Rayleigh or non-Rayleigh extremes of the LF
// motions and WF tensions, and the kind of maxima (expected, most probable,
// at a quantile).
#pragma once

#include <cstdint>
#include <span>

#include "motions/stats_settings.hpp"

namespace talvex {

// Words of STATS_SETTINGS (1-based) used by the editors of the model.
inline constexpr int SS_DP_FLAG = 9;        // -1 ATA not defined, 0 off, 1 on, 2 on with thrusters
inline constexpr int SS_RAYLEIGH_LF = 12;   // 1: Rayleigh-distributed LF motion peaks
inline constexpr int SS_RAYLEIGH_WF = 13;   // 1: Rayleigh-distributed WF tension peaks
inline constexpr int SS_EXTREME_KIND = 14;  // 0 expected, 1 most probable, 2 from the quantile

inline std::int32_t& DP_FLAG() { return stats_settings()(SS_DP_FLAG); }
inline std::int32_t& RAYLEIGH_LF() { return stats_settings()(SS_RAYLEIGH_LF); }
inline std::int32_t& RAYLEIGH_WF() { return stats_settings()(SS_RAYLEIGH_WF); }
inline std::int32_t& EXTREME_KIND() { return stats_settings()(SS_EXTREME_KIND); }

// settings: the 14 integer words of STATS_SETTINGS (words 12 to 14 are
// used); quantile: its QUANTILE; duration: SHORT_TERM_DURATION in seconds.
// Returns when the user picks Return or a menu answer is aborted.
void SET_STATISTICS_MENU(std::span<std::int32_t, STATS_SETTINGS_WORDS> settings, float& quantile,
                         float& duration);

}  // namespace talvex
