// Import of the vessel's mass data: structural and total mass, the mass
// reference point and the hydrostatic stiffness, from a TARNO vessel file,
// a ZVF interface file or WAMIT output.
#pragma once

#include <array>

#include "numerics/hydro_array.hpp"
#include "model/vessel_hydro_data.hpp"

namespace talvex {

// code: 1 TARNO, 2 ZVF, anything else WAMIT; unit: the opened TARNO or
// WAMIT file.  mass and smass are always reallocated NDOF x NDOF (6 with
// dof6, else 3: surge, sway, yaw) and zeroed first, then filled in the
// vessel's axes; stif is the 3 x 3 heave/roll/pitch restoring matrix,
// column by column.  out: the unit of reports and reader messages.  status
// 0 on success; negative after the error block; positive when the body is
// not on a ZVF file (its messages are listed, the tables hold what follows
// from zero matrices), which the caller also treats as a failure.
void RMASS(int code, int unit, bool dof6, HydroArray<float>& mass, HydroArray<float>& smass,
           std::array<float, 3>& mass_r, std::array<float, 9>& stif, std::array<float, 2>& stif_r,
           VesselText& mass_id, VesselText& stif_id, int out, int& status);

// The same routine under the name the SYSTEM READ menu knows it by.
inline constexpr auto& READ_MASS_DATA = RMASS;

}  // namespace talvex
