// Weak stand-ins for four numerical-library routines until the library lands.
#include "statics/cable_numerics_standin.hpp"

namespace talvex {

// Bisection gives j as the 1-based count of entries at or below x for a rising table (at or above
// for a falling one), so j = 0 before the first and j = n past the last; e.g. xx = {1,2,3}, x =
// 2.5 gives j = 2.
__attribute__((weak)) void BISECT_TABLE(const float* xx, int n, float x, int& j) {
  int jl = 0;
  int ju = n + 1;
  if (n <= 0) {
    j = 0;
    return;
  }
  const bool rising = xx[n - 1] > xx[0];
  while (ju - jl > 1) {
    const int jm = (jl + ju) / 2;
    if (rising ? (x >= xx[jm - 1]) : (x <= xx[jm - 1])) {
      jl = jm;
    } else {
      ju = jm;
    }
  }
  j = jl;
}

// Each end is weighted by x's distance to the other end, so x = x0 returns y0 and x = x1 returns
// y1.
__attribute__((weak)) float LINEAR_2POINT(float x0, float y0, float x1, float y1, float x) {
  return ((x1 - x) * y0 + (x - x0) * y1) / (x1 - x0);
}

__attribute__((weak)) float SLOPE_2POINT(float x0, float y0, float x1, float y1) {
  return (y1 - y0) / (x1 - x0);
}

__attribute__((weak)) void ZERO_REAL8_ARRAY(double* a, int n, int m) {
  // The product is taken in long so that large n times m does not overflow int.
  const long count = static_cast<long>(n) * m;
  for (long i = 0; i < count; ++i) a[i] = 0.0;
}

}  // namespace talvex
