// What the result plots share: pen codes, the title text and the caption
// lines of PLOT_CAPTION.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presentation/plot_frame.hpp"

namespace talvex {

inline constexpr int MOVE = 0;
inline constexpr int DRAW = 1;
// Line code of a dashed line.
inline constexpr int DASHED = 4;
// Axis direction axis defined automatically from the first n values of a
// table, as DEFAXA does; a table whose values are all equal gets the
// widened range of pre_niclab instead of an empty one.
void define_axis_from(std::span<const float> table, int n, int axis);

// The frame of a drawing box: window 0..1 by 0..r (r the box's height
// over its width) on the box, turned by a quarter when orientation is 1;
// fw, fh the frame's width and height in window units.
struct DrawingFrame {
    float r = 1.0f, fw = 1.0f, fh = 1.0f;
};
DrawingFrame set_drawing_window(const PlotBox& box, int orientation);
// Axes 1 and 2 with automatic labels and their titles (code 1), and the
// opposite sides without labels.
void draw_axes(std::string_view x_title, std::string_view y_title);
// The frame's left, bottom and right sides.
void draw_open_frame(const DrawingFrame& f);

}  // namespace talvex
