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
inline constexpr int SS_PRECAL_STATE = 4;       // 2: WF motion transfer functions read
inline constexpr int SS_THRUSTERS_PRESENT = 6;  // 1: thrusters defined
inline constexpr int SS_MOORING_PRESENT = 7;    // 1: a mooring system with lines is defined
inline constexpr int SS_LINE_RAO_PRESENT = 8;   // 1: line transfer functions (RAO - LINE) read
inline constexpr int SS_DP_FLAG = 9;            // copy of ata_state: -1 not defined, 0 off, 1 on, 2 on with thrusters
inline constexpr int SS_ENV_FORCES_VALID = 10;
inline constexpr int SS_RAYLEIGH_LF = 12;   // 1: Rayleigh-distributed LF motion peaks
inline constexpr int SS_RAYLEIGH_WF = 13;   // 1: Rayleigh-distributed WF tension peaks
inline constexpr int SS_EXTREME_KIND = 14;  // 0 expected, 1 most probable, 2 from the quantile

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

// The words by name.
inline std::int32_t& PRECAL_STATE() { return stats_settings()(SS_PRECAL_STATE); }
inline std::int32_t& THRUSTERS_PRESENT() { return stats_settings()(SS_THRUSTERS_PRESENT); }
inline std::int32_t& MOORING_PRESENT() { return stats_settings()(SS_MOORING_PRESENT); }
inline std::int32_t& LINE_RAO_PRESENT() { return stats_settings()(SS_LINE_RAO_PRESENT); }
inline std::int32_t& DP_FLAG() { return stats_settings()(SS_DP_FLAG); }
inline std::int32_t& ENV_FORCES_VALID() { return stats_settings()(SS_ENV_FORCES_VALID); }
inline std::int32_t& RAYLEIGH_LF() { return stats_settings()(SS_RAYLEIGH_LF); }
inline std::int32_t& RAYLEIGH_WF() { return stats_settings()(SS_RAYLEIGH_WF); }
inline std::int32_t& EXTREME_KIND() { return stats_settings()(SS_EXTREME_KIND); }

}  // namespace talvex
