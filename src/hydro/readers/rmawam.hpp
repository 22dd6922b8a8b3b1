// Reader of the mass data of a WAMIT log: the structural mass matrix, the
// hydrostatic and gravitational restoring coefficients and the added mass
// at zero frequency (the infinite period, or where the run has none the
// reference period, the longest positive period of the run), made
// dimensional with the log's density, gravity and length scale.
#pragma once

#include <array>
#include <string>

#include "numerics/hydro_array.hpp"

namespace talvex {

// Reads the log on unit lun (rewound first).  n is 3 (surge, sway, yaw:
// rows and columns 1, 2 and 6) or 6; total and structure are the caller's
// n x n matrices, restoring its 3 x 3 matrix in heave, roll and pitch (only
// the entries read are written).  mass_r and stif_r are set to 0.  ierr 0,
// or 1 after the lines on iuerr (which name the log); what was stored
// before a failure stays.  A log without its "POTEN" period list, with a
// gravity, length scale or water density that cannot be read, with a
// gravity, length scale, water depth or density of 0 or less (judged as
// WAMPAR judges them), or with neither a "mass matrix" nor an added-mass
// table is refused.  The added mass of the reference period is read with a
// warning that names it.  Of a log of several bodies (as its body data
// tell) the first restoring block and the modes 1 to 6 of the tables (body
// 1) are read, and a warning says so; the generalised modes of a body (7
// and on of a log of one body) are left.
void RMAWAM(int lun, int n, HydroArray<float>& total, HydroArray<float>& structure, std::array<float, 3>& mass_r,
            HydroArray<float>& restoring, std::array<float, 2>& stif_r, std::string& mass_id, std::string& stif_id,
            int iuerr, int& ierr);

}  // namespace talvex
