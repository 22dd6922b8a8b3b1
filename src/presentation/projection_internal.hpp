// What the vertical and the horizontal projection commands share: the line
// and curve choice, the static shape of one line, the range dialogue and
// the plot passes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "presentation/projection_plots.hpp"

namespace talvex {

// The slot of a table for an index the caller has checked (not negative).
inline std::size_t ux(int i) { return static_cast<std::size_t>(i); }

}  // namespace talvex

namespace talvex::projection {

// The output unit and the error unit of the run.
int output_unit();
int error_unit();
// The allocation-failure report under the command's name.
void allocation_error(const char* owner);

// Intact segmented lines, chosen through REAMIL; "No lines to be plotted"
// when none can be offered.  False (status negative) on an abort.
bool choose_lines(std::vector<int>& lines, int& status);

// The curve choice ("A" all, "E" end, a number one curve) under the first
// heading line given, and the list of chosen curves.  blank_after_none: the
// empty line after "No curves will be plotted".  False on an abort.
bool choose_curves(const std::string& heading, bool blank_after_none, std::vector<int>& curves, int& status);

// Points of predefined curve ic (x, y, z per point) and its coordinate
// kind.  False, after a notice, when the curve's points lie outside the
// point table.
bool curve_points(int ic, std::vector<float>& points, int& kind, int unit);

// Node count of a line's configuration (nelsum + 1 of its characteristic).
int line_nodes(int line);

// The static shape of a line at the position: the horizontal distance and
// the direction of the anchor seen from the fairlead (ANDIST_D), the
// current resolved along and across current_dir + yaw, and the line's
// configuration (mode 2).  coord receives 3 x nodes values.
struct LineShape {
    std::vector<float> coord;
    float distance = 0;               // fairlead to anchor, horizontal
    float direction = 0;              // of the anchor seen from the fairlead
    std::array<float, 3> fairlead{};  // in global axes
};
// relative_direction: the current components are taken along the anchor's
// direction less the yaw (vertical plot), else along the line's alfa; both
// added to the yaw.  An allocation failure is reported under owner; a
// failed configuration has been reported by the line statics.
inline constexpr int SHAPE_OK = 0, SHAPE_NO_MEMORY = 1, SHAPE_FAILED = 2;
int line_shape(const char* owner, int line, std::span<const float, 6> position, bool relative_direction,
               LineShape& shape, int& status);

// The point tables sized for the chosen lines and curves, zero-filled.
// False after a reported allocation failure (status -1).
bool allocate_points(const char* owner, ProjectionPicture& p, int& status);

// The contour dialogue: the count (count_name, 0..max, default count) and
// per point its two coordinates under point_heading + the number in I3;
// place turns a typed pair into the picture's (a, b).  CONTOUR_ABORTED with
// the question's status in st; CONTOUR_NO_MEMORY after the report.
inline constexpr int CONTOUR_DONE = 0, CONTOUR_ABORTED = 1, CONTOUR_NO_MEMORY = 2;
int ask_contour(const char* owner, const std::string& count_name, int max, int& count,
                const std::string& point_heading, const std::array<std::string, 2>& names,
                const std::function<std::array<float, 2>(float, float)>& place, ProjectionPicture& p, int& st);

// Fills the point tables: each chosen line's shape through project_line,
// then each chosen curve's points through project_curve, widening limits
// (a minimum, a maximum, b minimum, b maximum) by every entry.  A failed
// configuration gets the "*** ERROR IN ROUTINE owner ***" notice and the
// pause, and status -1 (keep_config_status: the configuration's status).
// False when the command ends.
using LineProjection = std::function<void(int line, const LineShape& shape, int n, std::span<float> a,
                                          std::span<float> b, int& st)>;
using CurveProjection = std::function<void(std::span<const float> points, int n, std::span<float> a,
                                           std::span<float> b, int kind, int& st)>;
bool fill_tables(const char* owner, ProjectionPicture& p, std::span<const float, 6> position,
                 bool relative_direction, bool keep_config_status, const LineProjection& project_line,
                 const CurveProjection& project_curve, std::array<float, 4>& limits, int& status);

// Four reals ranged -1e10..1e10 under heading; asked again with the same
// defaults (after the out-of-range notice) while lower >= upper.  False on
// an abort (status negative).
bool ask_ranges(const std::string& heading, const std::array<std::string, 4>& names, float& xmin, float& xmax,
                float& ymin, float& ymax, int& status);

// The range dialogue and the plot passes (screen, first_question; file)
// until no new ranges are wanted.  apply hands accepted limits to the
// picture; pass draws one pass.
void ranges_and_passes(const std::string& heading, const std::array<std::string, 4>& names,
                       const std::string& first_question, std::array<float, 4>& limits,
                       const std::function<void(const std::array<float, 4>&)>& apply,
                       const std::function<void(PlotKind, int&)>& pass, int& status);

// The frame of the drawing box (upright or turned), page, picture 2,
// clipping on; end_drawing switches clipping off and ends the picture.
void drawing_frame(int orientation, const PlotBox& box);
void end_drawing();
// Markers of type at the nseg + 1 segment boundaries of each chosen line.
void segment_markers(const ProjectionPicture& p, bool east_north, int type);

// The warning that nothing was chosen to draw.
void no_drawing(int unit);

// One plot pass through the frame: the title (50 characters), caption
// line 1 and, when given, line 2 (then the end marks) laid out length
// characters apart.
void run_projection_plot(std::span<int> units, const std::string& title, const std::string& first, int length,
                         const PlotDrawing& draw, PlotKind kind, int& status, const std::string& second = "");

// The four caption lines of length characters each: line 1 given, line 2
// given or the end mark, lines 3 and 4 the end mark.
std::string caption_block(const std::string& first, int length, const std::string& second = "");

}  // namespace talvex::projection
