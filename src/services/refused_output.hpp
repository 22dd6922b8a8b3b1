// Results whose file was refused at its open.
#pragma once

#include <string>

namespace talvex {

// Says that file, into which results were to be written, was refused at
// its open with code (the status OPEN_WRITTEN_FILE or the open gave): the
// file joins the outputs that the end of the run names on standard error as
// not written, and the run ends with a failure (as after output lost at a
// close: no termination box).  Where the status does not
// tell the cause (the earlier file could not be kept as ".bak", or the name
// is a named pipe or a socket, or another run of the program writes the
// file or its ".bak"), an "Error:" line on standard error says it at once.  A file in use by the program (WRITTEN_FILE_IN_USE) is an answer
// the dialogue refuses, said there: nothing is done for it here.
void report_refused_output(const std::string& file, int code);

}  // namespace talvex
