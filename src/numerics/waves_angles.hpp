// Wave number, angles, vector length and sorting.
#pragma once

#include "numerics/strided.hpp"

namespace talvex {

// Wave number (rad/m) of a regular wave of angular frequency OMEGA in water
// of depth H from the linear dispersion relation OMEGA^2 = G K tanh(K H).
// PI is the caller's pi (3.1415927).  Deep water (deep-water wave length
// below 0.3 H) gives OMEGA^2 / G.  OMEGA = 0 gives 0.  A depth H <= 0, or a
// Newton iteration that has not converged in ten steps, writes
// "ERROR IN WAVN.:" with the values on unit 6 and ends the run (code 1).
float WAVN(float PI, float OMEGA, float G, float H);

// atan2(Y, X), 0 for the zero vector; range (-pi, pi].
float ARCTAN(float Y, float X);

// Length of the 3-vector V.
float VECLEN(const float* V);

// Reduction of A into [-pi, pi]: exactly pi becomes -pi and -pi becomes +pi.
float PIPI(float PI, float A);

// Degrees to radians.
float DEG_TO_RAD(float A);

// IDX(1..N) receives the indices of X in ascending order of value, equal
// values in input order.  X is unchanged; N <= 0 leaves IDX untouched.
void SORT(int N, StridedView<const float> X, StridedView<int> IDX);

}  // namespace talvex
