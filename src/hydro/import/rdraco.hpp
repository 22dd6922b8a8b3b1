// Import of the current force coefficients and the damping of a TARNO
// vessel file, in the current record layout (23000 to 23601) or the older
// one (read by RDRACO_OLD).
#pragma once

#include <array>
#include <span>

#include "numerics/hydro_array.hpp"
#include "model/vessel_hydro_data.hpp"

namespace talvex {

inline constexpr int CURRENT_RECORD_LENGTH = 132;
inline constexpr int OLD_CURRENT_DIRECTIONS = 40;

// units: the run's unit vector (11 entries): 3 the vessel file, 11 the
// reports, 2 the messages of the older-layout reader, 4 the copy of its
// notice.  The tables are replaced: ccurq/ccurl (m, d) with their
// directions in radians (a half circle completed by the mirror), cdmpq (d)
// and cdmpl (d, d) zero-filled and then filled from the file; cdmpq_r is
// changed only by a 23500 record, cdmpl_r is zeroed.  Directions are
// compared with the tolerance 1.0E-5; the run's shared tolerance is the
// same again on return.  ccur_status 1 after a complete import.  status 0,
// or negative after the report under "RDRACO".
void RDRACO(std::span<const int> units, bool dof6, HydroArray<float>& ccurq, HydroArray<float>& ccurq_dir,
            HydroArray<float>& ccurl, HydroArray<float>& ccurl_dir, HydroArray<float>& cdmpq,
            std::array<float, 3>& cdmpq_r, HydroArray<float>& cdmpl, std::array<float, 3>& cdmpl_r,
            VesselText& ccurd_id, int& ccur_status, int& status);

}  // namespace talvex
