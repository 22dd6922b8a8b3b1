// Reader of the mass and the hydrostatic stiffness of a TARNO vessel file.
#pragma once

#include <array>
#include <string>

#include "numerics/hydro_array.hpp"

namespace talvex {

// The next line of unit lun that is neither blank nor a comment (first
// non-blank character an apostrophe), left-adjusted and cut or blank-padded
// to length.  ierr 0, -1 at the end of the file, or the positive read status.
void NEXT_DATA_LINE(int lun, std::string& line, std::size_t length, int& ierr);

// Reads the mass section (11000, rows 11101.. and 11201..) and, in a 6-DOF
// run, the stiffness section (12000, 12100, 12101 and the two lines after
// it) of the vessel file on unit lun (rewound first), or the old-kind record
// 22100 after a title 20000 (3-DOF runs only).  total and structure are the
// caller's n x n matrices (n 6 or 3: surge, sway, yaw), stiffness its 3 x 3
// matrix in heave, roll and pitch.  mass_r is set to 0; stif_r is set only
// by a record 12100.  ierr 0; -1 after a report under "RMATZO",
// "RMATZO-R_STIFF" or "RMATZO(R_MASS)"; 1 after formatted lines on iuerr.
// What was stored before a failure stays.
void RMATZO(int lun, bool dof6, HydroArray<float>& total, HydroArray<float>& structure,
            std::array<float, 3>& mass_r, HydroArray<float>& stiffness, std::array<float, 2>& stif_r,
            std::string& mass_id, std::string& stif_id, int iuerr, int& ierr);

}  // namespace talvex
