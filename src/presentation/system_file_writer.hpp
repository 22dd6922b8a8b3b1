// The mooring-system file and the thruster file: the present positioning
// system written in the text format that SYSTEM READ takes back.
#pragma once

#include <span>
#include <string>

namespace talvex {

inline constexpr const char* SYSTEM_FILE_DEFAULT_NAME = "new_moor.tvq";
inline constexpr int SYSTEM_FILE_TEXT_LENGTH = 72;

// x1, x2, x3 (m) and heading (rad): the vessel position the menu holds.
// units: the unit table from the input unit on (entry 2 the output unit,
// entry 9 the file unit).  mode: bit 0 set writes the mooring sections
// (vessel position, lines, characteristics, buoys), bit 0 clear the
// thruster section.  Failures are reported here; the file is closed on
// every path.
void SYSTEM_FILE_WRITER(float x1, float x2, float x3, float heading, std::span<int> units, int mode);

// A description answer made fit for the file: leading apostrophes (which
// would turn the record into a comment) are removed, and a text whose first
// 30 characters are blank becomes deflt.
std::string system_file_description(std::string text, const std::string& deflt);

}  // namespace talvex
