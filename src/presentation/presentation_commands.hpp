// The printouts, drawings, distance calculations and export files that the
// PRINT/DRAW/STORE menu dispatches to, behind replaceable entries.  The
// workers read the model store themselves; the menu hands each what its
// call needs beyond that.
//
// Each default entry is the routine of that name.  Tests install recording
// doubles in place of any entry and reset the table afterwards.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

namespace talvex {

struct PresentationWorkers {
    // scale and density pair, vessel position (6).
    std::function<void(std::span<const float, 2>, std::span<const float, 6>)> PRSYS;
    // scale and density pair, degrees per radian, text length (72), unit table.
    std::function<void(std::span<const float, 2>, float, int, std::span<int>)> PRINT_CHAR_BUOY;
    // unit table, number of frequencies, number of directions, water depth,
    // identification text (132 characters).
    std::function<void(std::span<int>, int, int, float, const std::string&)> PRINT_TRANSFER_FUNCS;
    // vessel position (6), status.
    std::function<void(std::span<float, 6>, int&)> HORMOO;
    std::function<void(std::span<float, 6>, int&)> VRTMOO;
    // X1, X2, X3, heading, unit table, mode (-1 mooring sections, 0 thrusters).
    std::function<void(float, float, float, float, std::span<int>, int)> SYSTEM_FILE_WRITER;
    // unit table, curve-area length, work area, X1, X2, X3, heading, status.
    std::function<void(std::span<int>, int, std::span<float>, float, float, float, float, int&)>
        STCUDA;
    std::function<void(std::span<int>, int, std::span<float>, float, float, float, float, int&)>
        DISTCA;
    std::function<void()> EXPORT_TARNO_MASS;
    std::function<void()> EXPORT_TARNO_DAMPING;
};

PresentationWorkers& presentation_workers();
void reset_presentation_workers();

}  // namespace talvex
