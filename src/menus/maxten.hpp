// The MAXIMUM LINE TENSIONS and MINIMUM LINE TENSIONS commands of the
// MOORING SYSTEM COMPUTATION menu: the dialogue, one dynamic line tension
// per selected line, the result tables, the long-term items, the tension
// chart and the listing of the tensions along the lines.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "menus/transient_command.hpp"
#include "services/io_units.hpp"

namespace talvex {

// What the command calls below and beside it, the real routines by
// default; tests install doubles.
struct MaxtenServices {
    DyntenFunction DYNTEN;
    // The tension column chart and the listing of the tensions along the
    // lines (presentation/result_plots).
    std::function<void(std::span<int> units, std::string& prompt, std::span<const int> lines,
                       std::span<const int> intact, int n, std::span<const float> mean,
                       std::span<const float> extreme, std::span<const float> breaking, int method,
                       int motion_type, std::string_view mode, std::span<float> positions, int screen,
                       int& status)>
        TENSION_CHART;
    std::function<void(std::span<int> units, int method, int n, std::span<const int> lines,
                       std::span<const float> extreme, std::span<const float> mean, std::string& mode, float dz,
                       std::span<float> coord, std::span<float> tens, std::span<float> angle, std::span<float> extra,
                       int& status)>
        LINE_TENSION_COLUMNS;
};
MaxtenServices& maxten_services();
void reset_maxten_services();

// IUNITS the unit vector (2 output, 4 report); MODE "MAX" or "MIN"; POS the
// vessel position (6 components); L6DOF the run's six-degrees-of-freedom
// flag; DURATION of the short-term sea state (s).  ISTAT 0 after a normal
// end (also when the user returned from a menu), negative after a reported
// failure or an aborted question.
void MAXTEN(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string_view MODE, std::span<float> POS, int L6DOF,
            float DURATION, int& ISTAT);

// The prompt for the highest characteristic number whose lines use the
// transfer functions read with the system: TEXT the caller's work text,
// ITMAX the highest value accepted, ITRFIL the default in and the answer
// out, ISTAT the status of the question (10 when the default was kept,
// negative when aborted).
void ASK_ITRFIL(std::string& TEXT, int ITMAX, int& ITRFIL, int& ISTAT);

}  // namespace talvex
