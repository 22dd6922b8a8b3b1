// Plots of the transient motion after a line failure: the track of a vessel
// point in the north-east plane, three time series in one plot, and the
// tension of one line against time.
//
// The plot frame is not part of this version: each routine says so on the
// output unit (the line of the restoring-force plot) and draws nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "services/io_units.hpp"

namespace talvex {

inline constexpr int TRANSIENT_CAPTION_LINES = 4;
using TransientCaption = std::span<const std::string, TRANSIENT_CAPTION_LINES>;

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
// the work array of the time axis (N entries).
void PLTRTI(int PLOTCODE, std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string_view TITLE, std::string_view LABEL1,
            std::string_view LABEL2, std::string_view LABEL3, TransientCaption CAPTION, std::span<const float> Y1,
            std::span<const float> Y2, std::span<const float> Y3, int N, float DT, std::span<float> TWORK,
            bool SCREEN);

// Tension (kN) of line LINENO over N steps of DT (s), with the work array
// of the time axis.
void TRANSIENT_TENSION_PLOT(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string& TEXT, int unused, int N,
                            float DT, std::span<const float> TENSION, std::span<float> TWORK, int LINENO,
                            bool SCREEN);

}  // namespace talvex
