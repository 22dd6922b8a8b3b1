// The line statics commands and services of the SINGLE LINE menu: the
// characteristic tables of a line with their printout and plot, the
// resolution of the current profile into a line's plane and the line-data
// computation.
//
// The menu reaches them through this table of hooks; every default entry
// is the real routine (the plot waits for the plot frame and says so).
// Tests install recording or failing doubles in place of any entry.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace talvex {

// Work arrays for the characteristic of one line, each points x levels
// values, point index fastest.
struct CharacteristicArrays {
    int points = 0;
    int levels = 0;
    std::vector<float> distance, tension, tx, ty, tz, suspended, anchor_tension;
};

struct StaticsCommands {
    // Copies the line's characteristic tables into the arrays.
    std::function<void(int, CharacteristicArrays&)> get_characteristic;
    std::function<void(int, const CharacteristicArrays&)> PRINT_CHARACTERISTIC;
    // Line, arrays, 0 on the screen, 1 to a plot file.
    std::function<void(int, const CharacteristicArrays&, int)> PLOT_CHARACTERISTIC;
    // n levels, speeds, directions the current goes to (rad), the line's
    // direction alfa and the vessel heading (rad), output, status:
    // along the line   v(i) = speed(i) cos(alfa + heading - direction(i)),
    // across the line  v(i) = speed(i) sin(direction(i) - alfa - heading).
    std::function<void(int, std::span<const float>, std::span<const float>, float, float, std::span<float>,
                       int&)>
        CURLI1;
    std::function<void(int, std::span<const float>, std::span<const float>, float, float, std::span<float>,
                       int&)>
        POLAR_TO_X2;
    // Line, number of current levels used (0: none), level depths, speed
    // in the line's plane and across it, the line's tension entry, status.
    // The default distance is the line's xhor, the position the run's
    // VESSEL_POSITION.
    std::function<void(int, int, std::span<const float>, std::span<const float>, std::span<const float>,
                       float, int&)>
        COLIDA;
};

StaticsCommands& statics_commands();
void reset_statics_commands();

}  // namespace talvex
