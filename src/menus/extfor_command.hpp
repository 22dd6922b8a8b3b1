// The static external forces command: wind, wave drift, current, fixed
// force, their total and the thruster force on the vessel at its present
// position, about the vessel origin and about the reference point.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "services/io_units.hpp"

namespace talvex {

// position: 6 components (the 6-degree-of-freedom tables) or 3; total
// (out, the position's length): the total environmental force; units: the
// unit vector (output unit element 2, report file element 4).  Failures of
// the force evaluation are reported there and end the command.
void EXTFOR(std::span<float> position, std::span<float, 3> reference_point, std::span<float> total,
            std::span<int, UNIT_VECTOR_LENGTH> units);

// The lines of the print (for the output unit and the report-file copy).
// Loads in N and N m, n components each (3 or 6), in the order wind, wave
// drift, current, fixed, total, thrusters; shifted: the same six loads
// moved to the reference point, 6 components each.
struct ExtforPrintData {
    int n = 3;
    float loads[6][6]{};
    float shifted[6][6]{};
    float R = 0, beta = 0, betaN = 0;
    float H = 0, gamma = 0, gammaN = 0;
    bool thrusters = false;
    float reference[3]{};
};
std::vector<std::string> extfor_print_lines(const ExtforPrintData& d);

}  // namespace talvex
