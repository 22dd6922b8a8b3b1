// The statistics settings of the run: the quantile of the extreme values
// and 14 integer words that tell the commands what the model holds and how
// the statistics are taken.  Word 10, ENV_FORCES_VALID, is 1 while the
// static external forces held by the MOORING SYSTEM menu fit the present
// vessel, environment and system.
#pragma once

#include <array>
#include <cstdint>

namespace talvex {

inline constexpr int STATS_SETTINGS_WORDS = 14;
// Integer word numbers (1-based).
inline constexpr int SS_ENV_FORCES_VALID = 10;

struct STATS_SETTINGS {
    float QUANTILE = 0.9f;
    float spare = 0.0f;
    // All 0 at the start except word 9 (-1: no thruster assistance defined).
    std::array<std::int32_t, STATS_SETTINGS_WORDS> word{0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0};

    // Integer word i (1 to 14).
    std::int32_t& operator()(int i) { return word.at(static_cast<std::size_t>(i - 1)); }
};

STATS_SETTINGS& stats_settings();
// Back to the start-up values (tests).
void reset_stats_settings();

// Word 10 of the block.
inline std::int32_t& ENV_FORCES_VALID() { return stats_settings()(SS_ENV_FORCES_VALID); }

}  // namespace talvex
