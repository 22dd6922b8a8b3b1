// What the message library needs of the rest of the system: the print unit
// for its misuse reports, the walkback note, the end of the run, and the
// "Error" message box.  Kept in one place so that the library itself only
// speaks of these services.
#pragma once

#include <string_view>

namespace talvex::msglib_services {

// The print unit of the utility library.
int print_unit();
// Writes the walkback note on the print unit.
void walkback();
// Ends the run with the exit code (throws the stop exception).
[[noreturn]] void stop(int code);
// Shows text in an "Error" message box.
void error_box(std::string_view text);

}  // namespace talvex::msglib_services
