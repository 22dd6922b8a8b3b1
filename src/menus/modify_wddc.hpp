// The wave-drift damping options of the SYSTEM.MODIFY menu: turn the
// damping off, estimate it from the mean wave-drift coefficients, or use
// the wavedrift/current interaction coefficients.
#pragma once

namespace talvex {

// status: 0, or negative after an aborted question or a failure.  The menu
// is shown once per call; its default is the answer of its last use.
void MODWDDMP(int& status);

// Forgets the last answer (tests).
void reset_modwddmp();

}  // namespace talvex
