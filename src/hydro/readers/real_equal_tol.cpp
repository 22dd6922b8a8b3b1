#include "hydro/readers/real_equal_tol.hpp"

#include <cmath>

namespace talvex {

EqualTolBlock& EQUAL_TOL() {
    static EqualTolBlock block;
    return block;
}

void equal_tol_reset() { EQUAL_TOL() = EqualTolBlock{}; }

bool REAL_EQUAL_TOL(float a, float b) { return std::fabs(a - b) < EQUAL_TOL().tolerance; }

void SET_EQUAL_TOL(float t) { EQUAL_TOL().tolerance = std::fabs(t); }

}  // namespace talvex
