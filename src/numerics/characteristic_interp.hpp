// Line forces from a characteristic table: interpolation of four value
// columns at a given abscissa (normally the horizontal fairlead-anchor
// distance), with the three-point quadratic interpolator it uses.
#pragma once

namespace talvex {

// Three-point quadratic interpolation at x through (x1,y1), (x2,y2),
// (x3,y3), written about x1.  Any mode but 1 drops the quadratic and takes
// the line through the first two points when the linear coefficient of the
// parabola is negative (the parabola would dip near the first point).
void QUAD_INTERP_3PT(int mode, float x1, float y1, float x2, float y2, float x3, float y3,
                     float x, float& y);

// Values of the columns A, B, C, D (each NPOCHA points) at abscissa x of
// the rising column XABS.
//   IPRINT  1: write the warning for an x beyond the table
//   LINE    line number, used only in messages
//   MODE    1: only B inside the table; 2: B and A; other: all four
//   status  -1 below the table, 0 inside, 1 beyond, -2 equal abscissas
//           among the points used (nothing written); untouched together
//           with the results when NPOCHA <= 2 (after a message and pause)
//   INU, IOUT  dialogue input and output units
void XLTEN(int IPRINT, int LINE, float x, int MODE, const float* A, const float* B,
           const float* C, const float* D, const float* XABS, int NPOCHA, float& AX, float& BX,
           float& CX, float& DX, int& status, int INU, int IOUT);

}  // namespace talvex
