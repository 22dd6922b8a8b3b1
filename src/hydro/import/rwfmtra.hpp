// Import of the vessel's wave-frequency motion transfer functions from a
// TARNO vessel file, a ZVF interface file or WAMIT output.
#pragma once

#include <complex>
#include <cstdint>
#include <string>

#include "numerics/hydro_array.hpp"
#include "model/vessel_hydro_data.hpp"

namespace talvex {

// Unit of the WAMIT log read by the motion and drift imports.
inline constexpr int WAMIT_LOG_UNIT = 50;

// file: the vessel data file's name as the user gave it; code: 2 ZVF, 3
// WAMIT, anything else TARNO.  wfm (frequency, direction, 6), wfm_fre and
// wfm_dir are released and filled; the directions end ascending from 0 to
// 2 pi, completed by symmetry where the data cover a half or quarter
// circle, in the vessel's axes.  wfm_isympr is 0 after a successful
// import; wfm_depth receives the depth of the data (m).  unit: the unit
// of the opened TARNO or WAMIT file; out: the unit of reports and message
// lines.  status 0 on success; negative after a reported failure; a
// reader's non-zero status is passed back.  The WAMIT log unit is closed on
// every return.
void RWFMTRA(const std::string& file, int code, HydroArray<std::complex<float>>& wfm, HydroArray<float>& wfm_fre,
             HydroArray<float>& wfm_dir, VesselText& wfm_id, std::int32_t& wfm_isympr, float& wfm_depth,
             int unit, int out, int& status);

}  // namespace talvex
