// The SYSTEM READ menu: reads the vessel's hydrodynamic data, the mooring
// system, line transfer functions, thrusters, DP data and curves from
// files, reports what was read, and checks the DP system against the
// thrusters when it is left.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "services/io_units.hpp"

namespace talvex {

// units: the unit vector (input, output, file to read, report, ...).
// position: the vessel position (6); a mooring-system read sets components
// 1, 2, 3 and 6 and zeroes roll and pitch.  status 0 when the menu is left
// normally; negative when a question was aborted, a read failed in batch
// mode or the DP check failed.
void REASYS(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position, int& status);

// The kept input-file name, file-type code, environment-file state and
// strip-model values back to their start (tests).
void reset_reasys_state();

// The file-type code of a vessel data file, decided on the file-name part
// only (a full stop in a directory name does not count).  base: the name
// up to the file-name part's first full stop, directory included; ext:
// the three characters after it, upper case.
int sysread_file_type(std::string_view name, std::string& base, std::string& ext);

// The DP check made when the menu is left: status -1 after a reported
// failure, else unchanged.
void REASYS_DP_CHECK(int out_unit, int& status);

}  // namespace talvex
