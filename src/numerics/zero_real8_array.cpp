#include "numerics/zero_real8_array.hpp"

#include <algorithm>
#include <cstddef>

namespace talvex {

void ZERO_REAL8_ARRAY(double* array, int n, int m) {
    // Two negative counts would give a positive product: neither is a
    // meaningful array, so only positive counts fill anything.
    if (n <= 0 || m <= 0) return;
    std::fill_n(array, static_cast<std::size_t>(n) * static_cast<std::size_t>(m), 0.0);
}

}  // namespace talvex
