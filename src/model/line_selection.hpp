// Choice of mooring lines by number in the question-and-answer dialogue.
#pragma once

#include <span>
#include <string>

#include "numerics/lookup_dialogue.hpp"

namespace talvex {

// MXLIN   highest line number that may be answered
// NLIST, LIST  reference list of line numbers
// NSEL, ISEL   the selection (ISEL holds at least MXRLIN numbers)
// MXRLIN  most lines to select: 1 single mode, 2 or more multiple mode
// ILCHCK  0 LIST is information only, 1 only listed lines, 2 listed lines
//         may not be chosen
// PROMPT, HELP  caller's work texts (receive the parameter name and the
//         help lines; HELP has room for three)
// IUNIT   unit for the lists and messages
// status  0 ok, -1 after an error (parameters, a rejected answer or an
//         aborted question); the selection made stays in NSEL and ISEL.
void REAMIL(int MXLIN, int NLIST, const int* LIST, int& NSEL, int* ISEL, int MXRLIN, int ILCHCK,
            std::string& PROMPT, std::span<std::string> HELP, int IUNIT, int& status);

// The same through a given dialogue.
void REAMIL(TensionDialogue& dialogue, int MXLIN, int NLIST, const int* LIST, int& NSEL, int* ISEL,
            int MXRLIN, int ILCHCK, std::string& PROMPT, std::span<std::string> HELP, int IUNIT,
            int& status);

}  // namespace talvex
