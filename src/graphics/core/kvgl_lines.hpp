// The kernel's point step: every move and draw of the line, polygon and
// text routines runs through OUTPUT_POINT, which transforms the point,
// clips the segment at the window while clipping is on, and sends moves
// lazily, only in front of a draw that does not continue from the last
// point sent.
#pragma once

#include <array>
#include <span>

namespace kvgl {

// Clips the segment start-end at the window (window coordinates).  Result
// 0 visible unchanged, 1 start moved, 2 end moved, 3 both, 4 invisible.
int CLIP_SEGMENT(std::array<float, 3>& start, std::array<float, 3>& end);
// Sends the point in device_interface().new_point with its pen_code (0
// move, 1..255 draw with that line code) and point_kind (0 absolute, 1
// relative: w = 0 and the displacement is added to the current point).
void OUTPUT_POINT();

// Moves (code 0) or draws (1..255) to a point, absolute or relative; the
// current user point moves even when no picture is open.
void LINE(float x, float y, int code);            // routine 106, at the current z
void LINER(float dx, float dy, int code);         // 107
void LINE3(float x, float y, float z, int code);  // 104
// Common body: routine, relative flag, the point (or displacement).
void LINE_COMMON(int routine, bool relative, float x, float y, float z, int code);

// Routine 134: a closed polygon of n (3..10000) vertices at the current z;
// code 1 solid, 2 hollow (the device draws them), 3..127 a hatch or
// pattern fill of the library.
inline constexpr int POLYGON_VERTICES = 10000;
void POLY(std::span<const float> x, std::span<const float> y, int n, int code);
void POLYGON_COMMON(std::span<const float> x, std::span<const float> y, int n, int code);

void MARKER(int type);                      // routine 146
void MSIZE(float size);                     // 198
void DATUSR(float& x, float& y, float& z);  // 320
void DATMAR(float& size);                   // 318

}  // namespace kvgl
