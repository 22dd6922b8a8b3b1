// Declarations of the numerical-library routines the cable solver uses, in
// the form that library gives them, until it lands.
#pragma once

namespace talvex {

void BISECT_TABLE(const float* xx, int n, float x, int& j);
float LINEAR_2POINT(float x0, float y0, float x1, float y1, float x);
float SLOPE_2POINT(float x0, float y0, float x1, float y1);
void ZERO_REAL8_ARRAY(double* a, int n, int m);

}  // namespace talvex
