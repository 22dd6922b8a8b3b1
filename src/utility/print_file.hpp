// The print file: the file on the print unit that takes all direct output
// of the program, opened at the start of the run and closed at its end.
#pragma once

#include <string_view>

namespace talvex {

// Connects the print unit to the print file named by the parameter OUTNAME
// (blank: program name + ".MLG"; "NOOPEN": nothing is opened; a file that
// is already open stays as it is).  The file is created new, an existing
// one kept as name + ".bak".  A failed open is reported in message boxes
// and ends the run (exit code 1).
void OPEN_PRINT_FILE(std::string_view program_name, int unit);

// Connects the input unit to the file named by the parameter INPNAME, when
// one is stored; a failed open ends the run as above.
void OPEN_INPUT_FILE(std::string_view program_name, int unit);

// The failure path of the two openers: "Error opening " + name in an
// "Error" box, the text of iostat in a second box unless the run is a batch
// run, then the end of the run with exit code 1.
[[noreturn]] void PRINT_FILE_OPEN_FAILURE(std::string_view file_name, int iostat);

// With flag 0 writes text as one record on the print unit; any other flag
// does nothing.
void PRINT_TEXT_LINE(int flag, std::string_view text);

// End of the run: closes the print unit and, when the parameter INPFILE is
// set, the input unit.
void PROGRAM_END(std::string_view program_name);

}  // namespace talvex
