// The main program: start-up, the top-level menu loop and the end of the
// run, with the run-wide values it owns.
#pragma once

#include "services/run_state.hpp"

namespace talvex {

// The water depth (m) of the motion transfer functions: 1000 until the
// transfer-function import sets it.  Held with the vessel's hydrodynamic
// data (wfm_depth).
float& TRANSFER_FUNCTION_DEPTH();

// The 26 reals of the thruster assistance settings 0, its state "not
// defined".
void CLEAR_SETTINGS_BLOCK();

// Runs the whole run; returns the exit code: 0 after "Terminate", 1 when
// the run ends on a failure (report file not opened, fatal menu status,
// aborted start question).
int AppMain();

}  // namespace talvex
