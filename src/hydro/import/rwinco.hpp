// Import of the wind force coefficients of a TARNO vessel file.
#pragma once

#include "numerics/hydro_array.hpp"
#include "model/vessel_hydro_data.hpp"

namespace talvex {

inline constexpr int WIND_RECORD_LENGTH = 200;

// Reads the title (20000), the header 24100 n and the records 24101 ...
// from the vessel file on unit (rewound first), checks the directions (0 to
// 180 or 360 degrees, strictly increasing), completes a half circle by the
// port-starboard mirror, turns the directions by 180 degrees and stores the
// table sorted by direction: cwin (m, 6 or 3) and cwin_dir (m), from 0 to
// exactly 2 pi.  cwin_id receives the title.  status 0, or negative after
// the report (formatted lines on message_unit, texts on the error unit).
// Up to the check of the last direction a failure leaves both tables
// unallocated.
void RWINCO(int unit, bool dof6, HydroArray<float>& cwin, HydroArray<float>& cwin_dir, VesselText& cwin_id,
            int message_unit, int& status);

}  // namespace talvex
