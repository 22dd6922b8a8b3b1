// REAENV: reads the next record of the environment file and makes it the
// present environment (wind, current, waves or a directional wave
// spectrum).  The file is of one of three kinds, decided by its first
// line: plain records of 12 values mixed with scripted dialogue lines,
// directional spectrum blocks after "POSITION", or storm records after
// "STORM".
#pragma once

#include <cstddef>

namespace talvex {

// Table limits of one spectrum block.
inline constexpr int ENVFILE_MAX_DIRECTIONS = 36;
inline constexpr int ENVFILE_MAX_FREQUENCY_ROWS = 499;
inline constexpr int ENVFILE_STORM_LINES = 43;
inline constexpr std::size_t ENVFILE_LINE_LENGTH = 400;

// unit: the unit the file is open on; formatted: 1.  unchanged is cleared
// by every record read.  status 0, or the status of the failing call (-1
// after a reported error).  The end of the file where the next record
// would begin ends the run with exit code 0 (how a time series ends); any
// other read problem ends a batch run with exit code 1 and returns -1
// interactively, with the file closed.
void REAENV(int unit, int formatted, int& unchanged, int& status);

// The reader's kept state back to the start (tests).
void reset_reaenv();

}  // namespace talvex
