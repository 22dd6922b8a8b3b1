// STATIC FORCE FROM MOORING SYSTEM: the mooring force at the vessel's
// present position as a table of its six vessel-axis components, with the
// horizontal force, its direction relative to north and the vertical force
// in global axes.
#pragma once

#include <span>

namespace talvex {

// pos: the vessel position, 6 components or 3 (X1, X2, heading; taken as
// (X1, X2, 0, 0, 0, heading)).  The force is always evaluated in 6 degrees
// of freedom.  The table goes to the output unit; after a yes to "Result to
// file ?" once more, evaluated anew, to the report unit.
// status: 0; -1 for a position of another length (reported under
// "MOORING_STATIC_FORCE", nothing else written) or after a failed mooring
// force (no values are printed then and nothing is asked); the negative
// status of an aborted question is passed back.
void MOORING_STATIC_FORCE(std::span<const float> pos, int& status);

}  // namespace talvex
