// Line forces from a characteristic table: interpolation of four value
// columns at a given abscissa (normally the horizontal fairlead-anchor
// distance), with the three-point quadratic interpolator it uses.
#pragma once

#include <type_traits>

namespace talvex {

// Three-point quadratic interpolation at x through (x1,y1), (x2,y2),
// (x3,y3), written about x1.  Any mode but 1 drops the quadratic and takes
// the line through the first two points when the linear coefficient of the
// parabola is negative (the parabola would dip near the first point).
void QUAD_INTERP_3PT(int mode, float x1, float y1, float x2, float y2, float x3, float y3,
                     float x, float& y);

// The interpolation in two parts, for callers that interpolate several
// ordinate columns over the same three abscissas: the part of the abscissas
// and x, formed once,
struct QuadInterpPlace {
    float h1, h2, t;   // x2 - x1, x3 - x1, x - x1
    float df, dg, dl;  // the divisors of y2, y1 and y3
};
inline QuadInterpPlace QUAD_INTERP_3PT_PLACE(float x1, float x2, float x3, float x) {
    const float h1 = x2 - x1;
    const float h2 = x3 - x1;
    return {h1, h2, x - x1, h1 * (h2 - h1), h1 * h2, (h2 - h1) * h2};
}

// and the value at that place of one column (V = float) or of several at
// once (V a GCC vector of floats: every lane gets the arithmetic of the
// single value, operation for operation, so the results are the same).
// The value is c t^2 + b t + y1 with t = x - x1; c and b depend on the three
// points alone, so a caller that interpolates the same interval many times
// may form them once (QUAD_INTERP_3PT_COEFFS) and take each value with
// QUAD_INTERP_3PT_AT: the same operations, the same results.
template <class V>
struct QuadInterpCoeffs {
    V c, b;
};

template <class V>
inline QuadInterpCoeffs<V> QUAD_INTERP_3PT_COEFFS(int mode, const QuadInterpPlace& p, V y1, V y2, V y3) {
    const V f = y2 / p.df;
    const V g = y1 / p.dg;
    const V l = y3 / p.dl;
    V c = g - f + l;
    V b = f * p.h2 - g * (p.h2 + p.h1) - l * p.h1;
    if (mode != 1) {
        if constexpr (std::is_same_v<V, float>) {
            if (b < 0.0f) {
                c = 0.0f;
                b = (y2 - y1) / p.h1;
            }
        } else {
            const auto dips = b < V{};
            c = dips ? V{} : c;
            b = dips ? (y2 - y1) / p.h1 : b;
        }
    }
    return {c, b};
}

template <class V>
inline V QUAD_INTERP_3PT_AT(const QuadInterpCoeffs<V>& k, float t, V y1) {
    return (k.c * t + k.b) * t + y1;
}

template <class V>
inline V QUAD_INTERP_3PT_VALUE(int mode, const QuadInterpPlace& p, V y1, V y2, V y3) {
    return QUAD_INTERP_3PT_AT(QUAD_INTERP_3PT_COEFFS(mode, p, y1, y2, y3), p.t, y1);
}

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
