// Reader of the mass data of a WAMIT log: the structural mass matrix, the
// hydrostatic and gravitational restoring coefficients and the added mass
// at the reference period (the longest positive period of the run), made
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
// or 1 after the lines on iuerr; what was stored before a failure stays.
// A log without its "POTEN" period list, a readable water density or a
// "mass matrix" before the first period block is refused.
void RMAWAM(int lun, int n, HydroArray<float>& total, HydroArray<float>& structure, std::array<float, 3>& mass_r,
            HydroArray<float>& restoring, std::array<float, 2>& stif_r, std::string& mass_id, std::string& stif_id,
            int iuerr, int& ierr);

}  // namespace talvex
