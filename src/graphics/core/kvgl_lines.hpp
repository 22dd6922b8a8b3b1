// The kernel's point step: every move and draw of the line, polygon and
// text routines runs through OUTPUT_POINT, which transforms the point,
// clips the segment at the window while clipping is on, and sends moves
// lazily, only in front of a draw that does not continue from the last
// point sent.
#pragma once

#include <array>

namespace kvgl {

// Clips the segment start-end at the window (window coordinates).  Result
// 0 visible unchanged, 1 start moved, 2 end moved, 3 both, 4 invisible.
int CLIP_SEGMENT(std::array<float, 3>& start, std::array<float, 3>& end);
// Sends the point in device_interface().new_point with its pen_code (0
// move, 1..255 draw with that line code) and point_kind (0 absolute, 1
// relative: w = 0 and the displacement is added to the current point).
void OUTPUT_POINT();

}  // namespace kvgl
