// Diagnostic listing of one kind of imported vessel data on the standard
// output.  No menu offers it.
#pragma once

namespace talvex {

// code 1 mass, 2 current and damping, 3 wind, 4 wave drift, 5 wave-frequency
// force transfer functions, 6 motion transfer functions; any other code
// writes only the two title lines.
void DUMP_VESSEL_DAT(int& code);

}  // namespace talvex
