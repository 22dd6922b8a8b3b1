// The result plots drawn inside the plot frame and their printouts: the
// tensions along the lines and the column chart of mean and maximum line
// tensions, the restoring-force curves, the line characteristic, the line
// profile, and two small plotting aids (widening a degenerate axis range,
// an arrow in axis coordinates).
//
// Forces are held in N and shown in kN, moments in N m shown in kNm,
// angles held in radians.  Arrays indexed by line number hold line l at
// element l - 1.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "presentation/plot_frame.hpp"
#include "services/io_units.hpp"

namespace talvex {

// ---- titles and captions ----------------------------------------------------

// Title texts of the result plots: 50 characters, ending with "*.".
inline constexpr int RESULT_PLOT_TITLE_LENGTH = 50;
// text padded with blanks to the title length.
std::string plot_title(std::string_view text);
// Caption line i (1..4) of 64 characters in caption (PLOT_CAPTION's text):
// text, which ends with the end mark "*.", padded with blanks.
void set_caption_line(std::string& caption, int i, std::string_view text);

// ---- plotting aids -----------------------------------------------------------

// Widens an empty range before nice axis values are chosen: 0..0 becomes
// 0..1, positive ends are taken to 0.99 and 1.01 of the value, negative
// ends to 1.01 and 0.99 of it.  A range whose ends differ is left as it is.
void pre_niclab(float& minimum, float& maximum);

// An arrow of length L centred on (x, y) in axis coordinates: the shaft
// from (x, y) + L/2 c to the tip E = (x, y) - L/2 c, c = (cos(d + a),
// sin(d + a)), and two barbs of 0.15 L from E in the directions d + 0.75 a
// and d + 1.25 a.  With a = pi it points in the direction d.
void DARROW(float a, float x, float y, float d, float L);

// ---- line tensions -----------------------------------------------------------

// Tension modes: "MAX" (any letter case) the maximum analysis, anything
// else the minimum analysis.
inline constexpr int TENSION_METHOD_QUASI_STATIC = 0;
inline constexpr int TENSION_METHOD_DYNAMIC = 1;

// Prints, for each selected intact line in list order, the block of its
// tensions along the line on the report unit (element UV_REPORT of units):
// the configuration for the top tension (the mean with method 1, plus the
// dynamic increment extreme - mean on every shown value; the extreme with
// method 0), its components, the anchor tension, the end angles and the
// extreme tension of every segment.  mode is turned to upper case in
// place.  dz is added to each line's fairlead z coordinate.  coord (3 per
// node), tens, angle and extra are the configuration's work arrays, sized
// for the longest line.  extreme and mean are indexed by line number.
// status: the last configuration status (a line whose configuration fails
// is left out).
void LINE_TENSION_COLUMNS(std::span<int> units, int method, int n, std::span<const int> lines,
                          std::span<const float> extreme, std::span<const float> mean, std::string& mode,
                          float dz, std::span<float> coord, std::span<float> tens, std::span<float> angle,
                          std::span<float> extra, int& status);

// The column chart of mean and extreme tension of the selected lines, one
// plot through the plot frame: a screen plot when bit 0 of screen is set,
// else a numbered plot.  intact, mean, extreme and breaking (breaking
// strength of the line's upper segment) are indexed by line number;
// motion_type 1 wave-frequency, 2 low-frequency, 3 both; mode "MAX" for
// the maximum tensions, any other text (in any case) for the minimum
// ones; positions receives the n column centres.  status negative when
// the plot was left (aborted device question or a plot file that could
// not be made).  With n = 0 nothing is asked or drawn.
void TENSION_CHART(std::span<int> units, std::string& prompt, std::span<const int> lines,
                   std::span<const int> intact, int n, std::span<const float> mean,
                   std::span<const float> extreme, std::span<const float> breaking, int method,
                   int motion_type, std::string_view mode, std::span<float> positions, int screen,
                   int& status);

// The chart's drawing routine, into the frame's drawing box: per line an
// open column of the mean tension beside a hatched column of the extreme
// one (maximum, or with mode other than "MAX" minimum), and dashed marks
// across both at one third and one half of the breaking strength, each
// kind named in the legend.
void DTENS(int orientation, const PlotBox& box, int method, std::string_view mode, std::span<const int> lines,
           std::span<const int> intact, int n, std::span<const float> mean, std::span<const float> extreme,
           std::span<const float> breaking, std::span<float> positions);

// Hatches an axis-parallel rectangle given by its corners bottom-left,
// top-left, top-right, bottom-right (x of corners 1 and 4, y of corners 1
// and 2 are read) with lines of spacing s at angle a (rad) in a window of
// aspect f (x units per y unit), swept from the top-left corner.  The
// lines go through the plotting layer's page segments, so that they are cut
// at the axes box while CLIPAG is on.
void HATCH(std::span<const float, 4> x, std::span<const float, 4> y, float s, float a, float f);

// ---- restoring force and line characteristic -----------------------------------

inline constexpr int RESTORING_CURVE_POINTS = 11;
using RestoringSeries = std::span<const float, RESTORING_CURVE_POINTS>;

// The restoring-force plot through the plot frame: pi, the unit vector, a
// text buffer for the device question, an integer that is not read, the
// kind (0 force against offset, 1 moment against rotation), the thrust
// flag (1: thrusters included), the offset direction (deg), the vessel's
// X1, X2 (m) and heading (rad), and the 11 points: abscissae (m or deg),
// restoring forces (N), restoring moments (N m), largest line tensions (N).
// screen: a screen plot, else a numbered plot.  An aborted device question
// leaves the plot.
void RESTORING_PLOT(float pi, std::span<int, UNIT_VECTOR_LENGTH> units, std::string& text, int unused,
                    int kind, int thrust, float direction_deg, float x1, float x2, float heading,
                    RestoringSeries abscissa, RestoringSeries force, RestoringSeries moment,
                    RestoringSeries max_tension, bool screen);
// The four caption lines of the restoring plot (64 characters each).
std::array<std::string, 4> restoring_caption(float pi, int kind, int thrust, float direction_deg, float x1,
                                             float x2, float heading);

// The restoring curves into the drawing box: tensions in kN (dashed) on
// the left axis, forces / (-1000) or moments / 1000 (solid) on the right;
// work receives the last curve drawn.
void DRES(int orientation, int kind, int n, std::span<const float> abscissa, std::span<const float> force,
          std::span<const float> moment, std::span<const float> max_tension, std::span<float> work,
          const PlotBox& box);

// A line characteristic into the drawing box: total (solid) and horizontal
// (dashed) tension in kN against the distance to the anchor; the tension
// axis runs from 0 to the last total tension.
void DCHAR(int orientation, const PlotBox& box, std::span<const float> horizontal, std::span<const float> total,
           std::span<const float> distance, int n, std::span<float> work);

// ---- line profile ------------------------------------------------------------------

// Prints the profile of a line node by node from the fairlead (node N) to
// the anchor (node 1) on the output unit, and on request on the report
// unit.  distance (from the fairlead), lateral, depth (m, down), tension
// (N) and angle (rad) per node; type 2 catenary, 3 finite elements; buoy
// (2 per segment: tension N, angle rad); segments: SEGI_ROWS words per
// segment from the anchor up (element count, buoy number).  status
// negative after an aborted question.
void LINE_PROFILE_DATA(std::span<const float> distance, std::span<const float> lateral,
                       std::span<const float> depth, int type, std::span<const float> buoy,
                       std::span<const float> tension, std::span<const float> angle, int N, float line_tension,
                       int line, int S, std::span<const int> segments, std::span<const int> units, int& status);

// The profile plot through the plot frame, after the device question, the
// plot width "Xmax on plot (m)" (default a twentieth beyond the farther of
// the anchor, node 1, and node default_node) and "Equal scaling of axes?".
// elevation: the negated depths; words: integers per segment in segments.
// status negative when the plot was left.
void LINE_PROFILE_PLOT(std::span<int> units, std::string& prompt, int line, std::span<const float> distance,
                       std::span<const float> elevation, int N, int S, int words, std::span<const int> segments,
                       int default_node, float line_tension, float slope, bool screen, int& status);

// The profile, its nodes marked, and the sea bottom into the drawing box:
// distances up to xmax, elevations with a margin of a twentieth of their
// range at both ends.  equal 1 gives both axes the same scale on a page of
// the ranges' shape.
void DRAW_LINE_PROFILE(int orientation, const PlotBox& box, std::span<const float> distance,
                       std::span<const float> elevation, int N, int S, int words, std::span<const int> segments,
                       float slope, float xmax, int equal);

// The line configuration behind LINE_TENSION_COLUMNS (the catenary
// configuration of the line statics by default); tests install a double.
struct ResultPlotServices {
    std::function<void(int LINE, int IBCOND, float Z1DEPTH, float Z2DEPTH, int IONEEL, int UNUSED6, int ISEGT,
                       float* TSEG, int NCUR, const float* ZLEV, const float* CURVEL, const float* CROSSV,
                       float* COORD, float* TENS, float* ANGLE, float* DEFIC, float& X, float& T, float& TX,
                       float& TZ, float& SUSP, float& GROUND, float& TANCH, int IDEFA, float& A, int& ITOUCH,
                       int IUNIT, int& status)>
        LICON1;
};
ResultPlotServices& result_plot_services();
void reset_result_plot_services();

}  // namespace talvex
