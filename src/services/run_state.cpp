/*
 * Holds the single run-wide AppRunState, made on first use; reset restores defaults.
 */
#include "services/run_state.hpp"

namespace talvex {

AppRunState& app_run_state() {
    static AppRunState state;
    return state;
}

void reset_app_run_state() { app_run_state() = AppRunState{}; }

}  // namespace talvex
