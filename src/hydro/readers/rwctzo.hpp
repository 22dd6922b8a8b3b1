// Reader of the mean wave-drift coefficients and the wave-drift damping
// (block 40000) of a TARNO vessel file.
#pragma once

#include <string>

#include "numerics/hydro_array.hpp"

namespace talvex {

// Reads block 40000 from the vessel file on unit lun (rewound first), every
// record through the data-record reader, so comment and blank lines may
// stand anywhere.  drift (frequency, direction, ndof) with ndof 6 when dof6
// is set, else 3 (surge, sway, yaw); dir in radians, fre as read; damping
// (frequency, direction, ndof, 3) when the 40100 record carries the keyword
// DAMPCOEFF (damping_status 1), else a table of extents 0 and damping_status
// 0: the rows surge, sway, yaw of a nine-value record, or the rows of all six
// degrees of freedom of an eighteen-value record (of which a 3-DOF run takes
// surge, sway and yaw).  A file given for 0 .. 180 degrees is completed to the
// full circle.  The shared tolerance is set to 0.001 and left there.
// status 0, or -1 after a report (formatted lines on iuerr, or under
// "RWCTZO" / "Line: " on the error unit), or the abort status of the pause
// that follows a wrong number of frequencies.
void RWCTZO(int lun, bool dof6, HydroArray<float>& drift, HydroArray<float>& dir, HydroArray<float>& fre,
            HydroArray<float>& damping, int& damping_status, std::string& title, int iuerr, int& status);

}  // namespace talvex
