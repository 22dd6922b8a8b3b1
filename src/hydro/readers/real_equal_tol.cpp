/*
 * One lazily created tolerance block serves the whole run: SET_EQUAL_TOL stores |t|, and
 * REAL_EQUAL_TOL compares strictly against it.
 */
#include "hydro/readers/real_equal_tol.hpp"

#include <cmath>

namespace talvex {

EqualTolBlock& equal_tol() {
    static EqualTolBlock block;
    return block;
}

void reset_equal_tol() { equal_tol() = EqualTolBlock{}; }

bool REAL_EQUAL_TOL(float a, float b) { return std::fabs(a - b) < equal_tol().tolerance; }

void SET_EQUAL_TOL(float t) { equal_tol().tolerance = std::fabs(t); }

}  // namespace talvex
