// The vessel motion statistics command: WF, LF or combined motion of the
// vessel origin, a point, a point along a direction or a fairlead along its
// line, shown, written to the report on request and offered to the
// long-term list.
#pragma once

#include <span>

#include "services/io_units.hpp"

namespace talvex {

// What the command keeps from one use to the next: the fairlead's line.
struct VesselMotionKept {
    int fairlead_line = 0;
};
VesselMotionKept& vessel_motion_kept();
void reset_vessel_motion_kept();

// units: the unit vector (output element 2, report element 4); position: 6
// or 3 values, the last the heading; duration (s).  status 0, or negative
// after a reported failure or an aborted question.  Reports under MOTION.
void VESSEL_MOTION_STATS(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position, float& duration,
                         int& status);

}  // namespace talvex
