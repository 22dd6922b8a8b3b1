// Helpers shared by the files of the line_characteristic module.
#pragma once

namespace talvex {

// c = lichar of line.  A line number outside 1 to 100, or a characteristic
// number outside 1 to 100, is refused with a severity-1 report under name
// (which raises the error flag); the result is then false.
bool characteristic_of_line(int line, const char* name, int& c);

}  // namespace talvex
