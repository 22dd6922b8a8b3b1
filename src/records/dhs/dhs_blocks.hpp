// Every block of the data handling system at once: the control block with
// its work area, the buffer-pool words, the work-array control words, the
// swap flags of the word files and the byte-order modes.
#pragma once

namespace brakor {

// Back to the start of the run (tests).  Open files are not closed.
void reset_dhs_blocks();

}  // namespace brakor
