// One vertical level of the characteristic table of a catenary line: a
// range of fairlead tensions, one line configuration per point, and the
// simplified current force normal to the line's plane.
#pragma once

#include "statics/catline_solver.hpp"

namespace talvex {

// Values kept from one call to the next (one set for the program): the
// tension range that mode -1 reuses and the fairlead angle of the last
// solved point.
struct Licha1State {
    float tmin = 0.0f;
    float tmax = 0.0f;
    float angle = 0.0f;
};
Licha1State& licha1_state();
void reset_licha1_state();

// Per point j (1..npocha): xl distance, ten tension, tx, ty, tz components,
// susp suspended length, tena anchor tension, extra the anchor node's bottom
// tension deficit.  The current profile's levels are depths (down), its
// speeds in-plane and normal.  mode 1 asks for the range, -1 reuses the
// last one, any other value estimates it.  units: element 2 the output unit,
// element 11 the error unit.  status 0, or negative after a report.
void LICHA1(int line, float zoff, const LineCurrent& current, float zves, float* xl, float* ten, float* tx,
            float* ty, float* tz, float* susp, float* tena, float* extra, int mode, const int* units,
            int& status);

}  // namespace talvex
