// Reader of the WF motion transfer functions (block 30000) of a TARNO
// vessel file.
#pragma once

#include <complex>
#include <string>

#include "numerics/hydro_array.hpp"

namespace talvex {

// Largest transfer-function table (complex values) a vessel file may ask for;
// a larger count is refused as an allocation failure.
inline constexpr long long TARNO_MAX_TABLE_VALUES = 16777216;

// Length of the identification texts of the vessel data.
inline constexpr std::size_t TARNO_TITLE_LENGTH = 132;

// Reads block 30000 from the vessel file on unit lun (rewound first):
// wfm (frequency, direction, 6) as (a cos p, a sin p) of the records'
// amplitude a and phase p, the frequency list fre (rad/s) and the direction
// list dir (radians), both strictly increasing, the value of the optional
// record 30300 (1.0E6 when the record is absent), the title (columns 6-132
// of the 30000 line, blank-padded to 132 characters) and the symmetry code.
// The three tables are released first.  status 0, or -1/-2 after a report
// under "RWFMTZO" (the list reader reports on iuerr first when a list fails).
void RWFMTZO(HydroArray<std::complex<float>>& wfm, HydroArray<float>& fre, HydroArray<float>& dir,
             float& value_30300, std::string& title, int& isympr, int lun, int iuerr, int& status);

}  // namespace talvex
