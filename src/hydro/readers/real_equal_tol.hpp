// Tolerant comparison of two single-precision reals, with one absolute
// tolerance shared by the whole run (the readers that check frequency and
// direction lists and the wave spectrum compare directions with it).
#pragma once

namespace talvex {

inline constexpr float EQUAL_TOL_INITIAL = 1.0e-5f;

struct EqualTolBlock {
    float tolerance = EQUAL_TOL_INITIAL;
};

// The one tolerance block of the run.
EqualTolBlock& equal_tol();
// Back to the start value (tests).
void reset_equal_tol();

// True when |a - b| is strictly less than the shared tolerance.
bool REAL_EQUAL_TOL(float a, float b);

// Sets the shared tolerance to |t|.
void SET_EQUAL_TOL(float t);

}  // namespace talvex
