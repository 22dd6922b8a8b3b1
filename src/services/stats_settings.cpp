/*
 * Keeps the run's single settings block, made on first use, and restores its start-up values.
 */
#include "services/stats_settings.hpp"

namespace talvex {

STATS_SETTINGS& stats_settings() {
    static STATS_SETTINGS block;
    return block;
}

void reset_stats_settings() { stats_settings() = STATS_SETTINGS{}; }

}  // namespace talvex
