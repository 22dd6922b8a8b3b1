// The plotting layer of the graphics library: a page (a rectangle of user
// coordinates) related to the ranges of two data axes, axes with ticks,
// numeric labels and titles, and tables of data drawn against them as
// polylines, smooth curves and markers.
//
// Coordinates: data (the values of the tables), page (the library's user
// coordinates) and axis coordinates (along the selected axis from its
// start, across away from the axis line).  Values at or above
// undefined_limit (1.0e30), and NaN, are missing: curves break there,
// markers are left out and axis ranges ignore them.
//
// Every public routine keeps its number on the layer's caller stack while
// it runs (PlotCall), so that an error report lists the plotting routines
// that led to it.  Integer arguments out of range end the run (error 011).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

// ---- caller stack ----------------------------------------------------------

// Runs PLOT_SETUP on the first plotting call after KVGL, counts the call
// and pushes the routine number (error 016, fatal, at depth 5).
void PUSH_ROUTINE(int routine);
// Pops the top routine (error 016 on an empty stack); the call count goes
// back to that of the outermost entry.
void POP_ROUTINE();
void SET_ERROR_ARGUMENT(int position);
// The page, axis and marker settings at their set-up values.
void PLOT_SETUP();
// The page extent of the set-up, 0.15 to 0.85 in every direction, with no
// axis selected: a new picture that sets no page of its own starts from
// it, whatever page the picture before it left.
void PLOT_PAGE_DEFAULTS();

// The caller-stack entry of one public plotting routine: pushed on
// construction, popped on destruction, also when a fatal error unwinds.
class PlotCall {
public:
    explicit PlotCall(int routine);
    ~PlotCall();
    PlotCall(const PlotCall&) = delete;
    PlotCall& operator=(const PlotCall&) = delete;

private:
    int unwinding_ = 0;  // exceptions in flight at the entry
};

// ---- pages and axes --------------------------------------------------------

void DEFPAG(float pmin, float pmax, int dir);              // 600
void DEFAX(float start, float end, float step, int axis);  // 601
void SELAX(int k);                                         // 603
void AXIS(int code, int k);                                // 610
void AXLAB(int kind, int width, int decimals);             // 611
void AXTIT(std::string_view text, int length);             // 614
void AXTIT(std::string_view text);
void NICLAB(float xmin, float xmax, int n, float& nmin, float& nmax, float& step);       // 642
void NICFMT(float first, float last, float step, int& kind, int& width, int& decimals);  // 644
void PLOPAG(float x, float y, float& px, float& py);                                     // 650
void DEFAXA(std::span<const float> table, int n, int axis);                              // 670
void AXALAB();                                                                           // 672
// Units of the named system ("PLO", "PAG", "WIN" or "NDC") per millimetre
// on the device, along x and y; an unknown name leaves them unchanged.
void MMLENG(std::string_view name, float& ux, float& uy);  // 699

// ---- curves, tables and markers ----------------------------------------------

void PLOTAB(std::span<const float> x, std::span<const float> y, int n, int code);              // 621
void PLOSMO(std::span<const float> x, std::span<const float> y, int n, int k, int code);       // 622
void PLOMAR(std::span<const float> x, std::span<const float> y, int n, int type);              // 624
void PLOLIN(float x, float y, int code);                                                       // 625
void MIMATB(std::span<const float> table, int n, int stride, float& minimum, float& maximum);  // 640
// 1: the lines of the curves, tables, markers and PLOLIN are cut at the
// axes box (the page limits of x and y), so that nothing runs out of it;
// moves still reach their point.  0: drawn whole (the default).
void CLIPAG(int mode);

// ---- internal operations -----------------------------------------------------

// Marks the axis defined and changed; the current point goes to (0.5, 1.0).
void AXIS_DEFINED(int axis);
// Scale, offset and ticks of axes 1 and 2 (error 061, fatal, for an
// undefined axis).
void UPDATE_AXIS_MAPPING();
void DRAW_AXIS_LINE();
// The label text of a value: kind 1 integer, 2 fixed point, 3 exponent
// form; "*" x width when it does not fit.
std::string FORMAT_LABEL(float value, int kind, int width, int decimals);
// 1-based index of the first keyword of the list (count keywords of equal
// length, each ending at its first blank) that the text begins with:
// exactly first, then regardless of letter case; 0 when none.
int MATCH_KEYWORD(std::string_view list, int count, std::string_view text);

// True for a value below the undefined limit (false for NaN).
bool value_defined(float v);
// Element i (0-based) of the table in page coordinates of the axis's
// direction; an undefined value is returned as it is.
float TABLE_VALUE(int axis, std::span<const float> table, int i);
// Move (code 0) or draw to a page point; nothing for code -1.
void DRAW_PAGE_SEGMENT(float x, float y, int code);
void DRAW_PAGE_POLYLINE(std::span<const float> x, std::span<const float> y, int n, bool closed, int code);
// The current point moves to the page's x maximum at its own y.
void END_CURVE();
// One marker at a page point; a negative size is replaced, in the
// caller's variable, by the current marker size in page units.
void DRAW_MARKER(int type, float x, float y, float& size, bool blank);
// Horizontal hatch lines y = y1 + j x spacing through a polygon (y1 the y
// of its first vertex), in alternating directions.
void HATCH_POLYGON(std::span<const float> x, std::span<const float> y, int n, float spacing, int code);

// The marker codes of types 0..89 (figure F1 x 100 + F2) and the 25 shapes.
// MARKER_TYPE_TABLE is an entry point of the plotting layer; the marker
// drawing reads the codes directly.
inline constexpr int MARKER_TYPES = 90;
inline constexpr int MARKER_SHAPES = 25;
const int* MARKER_TYPE_TABLE();
struct MarkerPoint {
    signed char x, y;
    char mark;  // ' ', '/' ends an open polyline, '#' a closed polygon
};
// Shape s (0..24): its points.
std::span<const MarkerPoint> MARKER_FIGURE_TABLE(int shape);

}  // namespace kvgl
