// The line statics commands and services of the SINGLE LINE menu: the
// characteristic tables of a line with their printout and plot, the
// resolution of the current profile into a line's plane and the line-data
// computation.
//
// The menu reaches them through this table of hooks.  get_characteristic
// is the line-characteristic module's own routine.  Until the others exist
// the services called without the user asking (CURLI1, POLAR_TO_X2) are
// silent and give zero results with status 0; each command says on the
// output unit that it is not available yet.  As each
// lands, its entry in reset_statics_commands() becomes the real routine.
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
    // n levels, radii, angles (rad), two angle offsets (rad), output, status:
    // x(i) = r(i) cos(theta(i) + a + b); y(i) = r(i) sin(theta(i) + a + b).
    std::function<void(int, std::span<const float>, std::span<const float>, float, float, std::span<float>,
                       int&)>
        CURLI1;
    std::function<void(int, std::span<const float>, std::span<const float>, float, float, std::span<float>,
                       int&)>
        POLAR_TO_X2;
    // Line, number of current levels used (0: none), level depths, speed
    // in the line's plane and across it, the line's tension entry, status.
    std::function<void(int, int, std::span<const float>, std::span<const float>, std::span<const float>,
                       float, int&)>
        COLIDA;
};

StaticsCommands& statics_commands();
void reset_statics_commands();

}  // namespace talvex
