// Table searches and one-dimensional interpolation helpers.
//
// Key and value tables are single-precision arrays addressed 1-based through
// strided views; indices passed in and out are 1-based.  No routine keeps
// state or reports errors: key tables are strictly monotonic by the callers'
// construction.
#pragma once

#include "numerics/strided.hpp"

namespace talvex {

// Bisection in a rising (XX(N) > XX(1)) or falling/constant key table of N
// points.  Rising: J is the largest index with XX(J) <= X (0 before the
// table, N at or beyond its last key).  Falling: the largest index with
// XX(J) >= X.  N <= 0 gives J = 0.
void BISECT_TABLE(StridedView<const float> XX, int N, float X, int& J);

// Linear search of X in the rising key table XTAB (N = its extent).  IX is
// the lower point of the interval and W its weight: an interpolated value is
// W * Y(IX) + (1 - W) * Y(IX + 1).  Below the table (1, 1), at or above its
// end (N - 1, 0).  A one-point table gives (1, 1).
void FIND_BRACKET(int& IX, float& W, float X, StridedView<const float> XTAB);

// The straight line through (X0, Y0) and (X1, Y1) at X, and its slope.
float LINEAR_2POINT(float X0, float Y0, float X1, float Y1, float X);
float SLOPE_2POINT(float X0, float Y0, float X1, float Y1);

// Linear interpolation in the N-point table (X, Y) at XV.  Before the first
// point IOPLOW chooses: 1 linear extrapolation, 2 the end value Y(1), any
// other YLOW; at or beyond the last point IOPHIG alike (YHIGH).  "Before"
// and "beyond" follow the table's direction.  N = 1 gives Y(1).
void INTERP_TABLE_1D(StridedView<const float> X, StridedView<const float> Y, int N, float XV,
                     float YLOW, float YHIGH, int IOPLOW, int IOPHIG, float& YV);

// Interpolation of every column of TABLE(N, ·) (row i belongs to key XTAB(i))
// at X: values into YOUT, slopes into DYDX, each filled over its own extent.
// Outside the keys (and at X = XTAB(1) or XTAB(N)) the end row with zero
// slopes.  N < 1 writes nothing.
void INTERP_COLUMN_CLAMPED(StridedView<float> YOUT, StridedView<float> DYDX, float X,
                           StridedView<const float> XTAB, StridedView2<const float> TABLE, int N);

// As INTERP_COLUMN_CLAMPED with the search starting at IHINT and moving only
// upward; IHINT returns the lower row of the interval used (1 below the
// table, N at or beyond its end).  A query below XTAB(IHINT) is extrapolated
// from the interval (IHINT - 1, IHINT).
void INTERP_COLUMN_HINT(StridedView<float> YOUT, StridedView<float> DYDX, float X,
                        StridedView<const float> XTAB, StridedView2<const float> TABLE, int N,
                        int& IHINT);

}  // namespace talvex
