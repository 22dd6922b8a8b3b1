// Plots of the transient motion after a line failure: the track of a vessel
// point in the north-east plane with heading arrows, three time series in
// one plot, and the tension of one line against time.  Each plot runs the
// plot frame (device, page, title, drawing, caption, end) and draws its
// picture through the plotting layer of the graphics library.
//
// Series longer than the plotting layer's tables (PLOT_TABLE_LIMIT points)
// are ranged and drawn in consecutive pieces that share their end points;
// a series of one point, or a constant one, gets its axes and no failure.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "presentation/plot_frame.hpp"
#include "services/io_units.hpp"

namespace talvex {

inline constexpr int TRANSIENT_CAPTION_LINES = 4;
using TransientCaption = std::span<const std::string, TRANSIENT_CAPTION_LINES>;

// The most points the plotting layer takes in one table.
inline constexpr int PLOT_TABLE_LIMIT = 10000;
// Steps between two heading arrows of the track plot.
inline constexpr int TRACK_ARROW_STEPS = 10;

// ---- the plots -----------------------------------------------------------

// Track of a point: the unit list, a work text for the device question, an
// integer that is not read, pi, the point's north and east positions (m)
// and the heading (rad) over N steps of DT (s), the caption lines (line 1
// from the caller), the fixed point (north, east, m; both within 0.01 m of
// 0: none), and whether the plot goes to the screen (else to a file).
void TRANSIENT_TRACK_PLOT(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string& TEXT, int unused, float PI,
                          std::span<const float> X1, std::span<const float> X2, std::span<const float> PSI,
                          TransientCaption CAPTION, int N, float DT, float XF1, float XF2, bool SCREEN);

// Three time series in three panels: the plot code chosen by the caller,
// the unit list, the title (36 characters), the three axis labels (20
// characters), the caption lines, the series over N steps of DT (s), and
// the work array of the time axis (N entries, filled here).
void PLTRTI(int PLOTCODE, std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string_view TITLE, std::string_view LABEL1,
            std::string_view LABEL2, std::string_view LABEL3, TransientCaption CAPTION, std::span<const float> Y1,
            std::span<const float> Y2, std::span<const float> Y3, int N, float DT, std::span<float> TWORK,
            bool SCREEN);

// Tension (kN) of line LINENO over N steps of DT (s), with the work array
// of the time axis (N entries, filled here).
void TRANSIENT_TENSION_PLOT(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string& TEXT, int unused, int N,
                            float DT, std::span<const float> TENSION, std::span<float> TWORK, int LINENO,
                            bool SCREEN);

// ---- the drawings, into the drawing box of the frame -------------------------

// The track (north up, east right, equal scales), the start position, the
// fixed point when in use, an arrow of the heading every NSTEP steps, and
// the legend.
void DTRAMO(int ORIENT, float PI, const PlotBox& BOX, std::span<const float> X1, std::span<const float> X2,
            std::span<const float> PSI, int N, int NSTEP, float XF1, float XF2);
// The three series against time in three panels; TWORK receives the time
// axis.
void DTRTIM(int ORIENT, std::string_view LABEL1, std::string_view LABEL2, std::string_view LABEL3, int N,
            std::span<const float> Y1, std::span<const float> Y2, std::span<const float> Y3, std::span<float> TWORK,
            float DT, const PlotBox& BOX);
// The tension against time; TWORK holds the time axis.
void DTRATE(int ORIENT, int N, std::span<const float> TWORK, std::span<const float> TENSION, const PlotBox& BOX);

// The time axis of N steps of DT: t(1) = 0, t(k) = t(k - 1) + DT.
void transient_time_axis(int N, float DT, std::span<float> TWORK);

// ---- the routines the plots call -------------------------------------------

// The graphics-library routines, plotting aids and frame routines the
// transient plots call, by default the real ones; tests install doubles.
struct TransientPlotGraphics {
    // plotting layer
    std::function<void(float, float, int)> DEFPAG;
    std::function<void(float, float, float, int)> DEFAX;
    std::function<void(std::span<const float>, int, int)> DEFAXA;
    std::function<void(std::span<const float>, int, int, float&, float&)> MIMATB;
    std::function<void(float, float, int, float&, float&, float&)> NICLAB;
    std::function<void(int, int)> AXIS;
    std::function<void()> AXALAB;
    std::function<void(std::string_view, int)> AXTIT;
    std::function<void(std::span<const float>, std::span<const float>, int, int, int)> PLOSMO;
    std::function<void(float, float, int)> PLOLIN;
    std::function<void(int)> CLIPAG;
    // kernel
    std::function<void(float, float, float, float)> VPORT;
    std::function<void(float, float, float, float)> WINDW;
    std::function<void(float, float)> CSIZES;
    std::function<void(float)> MSIZE;
    std::function<void(int)> BGNPIC;
    std::function<void()> ENDPIC;
    std::function<void(float, float, int)> LINE;
    std::function<void(std::string_view, int)> CHARC;
    std::function<void(float)> CROTA;
    std::function<void(int)> MARKER;
    std::function<void()> IDEN;
    std::function<void(float, float)> XLAT;
    std::function<void(float, int)> ROTAD;
    // plotting aids
    std::function<void(float&, float&)> pre_niclab;
    std::function<void(float, float, float, float, float)> DARROW;
    // plot frame
    std::function<void(std::string&, int&, int&)> ASK_PLOT_DEVICE;
    std::function<void(std::span<const int>, int, int, int&)> PAGE_LINES;
    std::function<void(std::span<int>, int&, int&, int&)> INIPLO;
    // Opens the device |code|; false when the workstation could not be
    // opened (reported by the library).
    std::function<bool(int)> OPEN_PLOT_DEVICE;
    std::function<void(std::span<float>, int, int&, PlotBox&, PlotBox&, PlotBox&, PlotBox&, int)> A4VIEW;
    std::function<void(const PlotBox&, int)> RUNPL;
    std::function<void(int, const PlotBox&, std::string_view, int, int, int)> TITLE;
    std::function<void(const PlotBox&, std::string_view, int, int, int, int)> FIGURE;
    std::function<void(std::span<int>, int, int, int)> ENDPLO;
};
TransientPlotGraphics& transient_plot_graphics();
void reset_transient_plot_graphics();

}  // namespace talvex
