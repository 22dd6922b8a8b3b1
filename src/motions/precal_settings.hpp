// Named accessors of the run's settings words that the mooring force, the
// static mooring force command and the precalculation read.
#pragma once

#include <cstdint>

#include "motions/stats_settings.hpp"

namespace talvex {

// Word numbers in STATS_SETTINGS (1-based).
inline constexpr int SS_PRECAL_STATE = 4;       // 2: WF motion transfer functions read
inline constexpr int SS_THRUSTERS_PRESENT = 6;  // 1: thrusters defined
inline constexpr int SS_MOORING_PRESENT = 7;    // 1: a mooring system has been read
inline constexpr int SS_DP_FLAG = 9;            // copy of ata_state

inline std::int32_t& PRECAL_STATE() { return stats_settings()(SS_PRECAL_STATE); }
inline std::int32_t& THRUSTERS_PRESENT() { return stats_settings()(SS_THRUSTERS_PRESENT); }
inline std::int32_t& MOORING_PRESENT() { return stats_settings()(SS_MOORING_PRESENT); }
inline std::int32_t& DP_FLAG() { return stats_settings()(SS_DP_FLAG); }

}  // namespace talvex
