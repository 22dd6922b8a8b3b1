// The statistical parameters menu of the SYSTEM.MODIFY menu: duration of
// the short-term statistics, Rayleigh or non-Rayleigh extremes of the LF
// motions and WF tensions, and the kind of maxima (expected, most probable,
// at a quantile).
#pragma once

#include <cstdint>
#include <span>

#include "services/stats_settings.hpp"

namespace talvex {

// settings: the 14 integer words of STATS_SETTINGS (words 12 to 14 are
// used); quantile: its QUANTILE; duration: SHORT_TERM_DURATION in seconds.
// Returns when the user picks Return or a menu answer is aborted.
void SET_STATISTICS_MENU(std::span<std::int32_t, STATS_SETTINGS_WORDS> settings, float& quantile,
                         float& duration);

}  // namespace talvex
