// Zero fill used throughout the line-dynamics routines.
#pragma once

namespace talvex {

// Sets the n * m double-precision values of array to zero; nothing happens
// when n * m <= 0 (or when either count is negative).
void ZERO_REAL8_ARRAY(double* array, int n, int m);

}  // namespace talvex
