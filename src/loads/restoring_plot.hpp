// Plot of the restoring-force curves.
#pragma once

#include <span>
#include <string>

#include "services/io_units.hpp"

namespace talvex {

inline constexpr int RESTORING_CURVE_POINTS = 11;
using RestoringSeries = std::span<const float, RESTORING_CURVE_POINTS>;

// Draws the curves of the restoring-force command: pi, the unit list (input
// unit first), an 80-character text buffer, an integer that is not read,
// the mode (0 offsets, 1 rotations), whether thrusters are included, the
// offset direction (deg), X1 and X2 (m) and heading (rad) of the vessel,
// the abscissae (m or deg), the force values (N), the yaw moments (N m),
// the largest line tensions (N), and whether the plot goes to the screen
// (else to a file).
//
// The plot frame is not part of this version: the routine says so on the
// output unit and draws nothing.
void RESTORING_PLOT(float pi, std::span<int, UNIT_VECTOR_LENGTH> units, std::string& text, int unused,
                    int mode, int thrusters_included, float direction_deg, float x1, float x2,
                    float heading, RestoringSeries abscissa, RestoringSeries force, RestoringSeries moment,
                    RestoringSeries max_tension, bool screen);

// The line written in place of a plot.
inline constexpr const char* RESTORING_PLOT_NOTE = " *** NOTE: plots are not available in this version";

}  // namespace talvex
