// What the result plots share: pen codes, the title text and the caption
// lines of PLOT_CAPTION.
#pragma once

#include <string>
#include <span>
#include <string>
#include <string_view>

#include "presentation/plot_frame.hpp"

namespace talvex {

inline constexpr int MOVE = 0;
inline constexpr int DRAW = 1;
// Title texts of the result plots: 50 characters, ending with "*.".
inline constexpr int RESULT_PLOT_TITLE_LENGTH = 50;

// text padded with blanks to the title length.
std::string plot_title(std::string_view text);
// Caption line i (1..4) of 64 characters: text (which ends with the end
// mark "*.") padded with blanks.
void set_caption_line(std::string& caption, int i, std::string_view text);

// Axis direction axis defined automatically from the first n values of a
// table, as DEFAXA does; a table whose values are all equal gets the
// widened range of pre_niclab instead of an empty one.
void define_axis_from(std::span<const float> table, int n, int axis);

}  // namespace talvex
