// Table look-up with extrapolation and its small companions.
#pragma once

namespace talvex {

// Straight line y = a x + b through two points.  Equal abscissas: status -1,
// a and b untouched, message on unit (nothing when unit < 0).
void LINCOF(float x1, float y1, float x2, float y2, float& a, float& b, int unit, int& status);

// Piecewise linear y(x) in a rising or falling table of n points.
// Outside the table the side's mode decides: 0 not allowed, 1 linear
// through the end pair, 2 end value, 3 the given value (YL / YU).
// status: 0 ok, -1 below with IEXL 0, -2 above with IEXU 0, -3 undefined mode
// or a failed line step (y then keeps its value).  unit < 0: no messages.
void LINEEX(const float* XX, const float* YY, int n, float x, float YL, float YU, int IEXL,
            int IEXU, float& y, int& status, int unit);

// Largest index i whose table entry exceeds value (scanning from the last
// entry); 1 when no entry does.  n < 1: status -1, result 0 and a message.
int NWFUNC(int n, const float* table, float value, int unit, int& status);

// Largest element of n values spaced stride apart and its 1-based position
// (0 when no element beats the most negative float, e.g. n = 0).
void MAX_WITH_INDEX(const float* array, int n, float& largest, int& position, int stride = 1);

}  // namespace talvex
