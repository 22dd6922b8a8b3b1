// Import of the vessel's mean wave-drift coefficients, and of its
// wave-drift damping where the file holds it, from a TARNO vessel file, a
// ZVF interface file or WAMIT output.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "numerics/hydro_array.hpp"
#include "model/vessel_hydro_data.hpp"

namespace talvex {

// file: the vessel data file's name as the user gave it; code: 1 TARNO,
// 3 WAMIT, anything else ZVF.  cwad (frequency, direction, NDOF) with
// cwad_dir (ascending from 0 to 2 pi, both present) and cwad_fre, and
// wddc (frequency, direction, NDOF, 3) are released and filled in the
// vessel's axes; wddc_status becomes 1 when damping coefficients were read,
// else 0.  units: the run's 11 unit numbers (2 output, 3 the opened vessel
// file, 4 report, 11 messages).  status 0 on success; -1 after a reported
// failure; a reader's negative status, or the abort status of the pause
// after the text, is passed back.  After a failure cwad, cwad_dir and wddc
// are unallocated.  The WAMIT log unit is closed on every return.
void RWACOF(const std::string& file, int code, bool dof6, HydroArray<float>& cwad, HydroArray<float>& cwad_dir,
            HydroArray<float>& cwad_fre, HydroArray<float>& wddc, std::int32_t& wddc_status, VesselText& cwad_id,
            std::span<const int> units, int& status);

}  // namespace talvex
