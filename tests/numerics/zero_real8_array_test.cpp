/*
 * Checks that ZERO_REAL8_ARRAY clears exactly n*m doubles from the pointer it is given. Zero or
 * negative dimensions clear nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "numerics/zero_real8_array.hpp"

namespace talvex::zero_real8_array_tests {
namespace {

TEST(ZeroReal8Array, ZeroesExactlyNTimesMValues) {
    struct Case {
        int n, m, zeroed;
    } cases[] = {{3, 4, 12}, {1, 1, 1}, {0, 5, 0}, {5, 0, 0}, {-2, 3, 0}, {-2, -3, 0}};
    for (const Case& c : cases) {
        // Starting at offset 2 of a buffer filled with 7.5 exposes any write before the start or
        // past n*m values.
        std::vector<double> buf(20, 7.5);
        ZERO_REAL8_ARRAY(buf.data() + 2, c.n, c.m);
        for (int i = 0; i < 20; ++i) {
            const bool inside = i >= 2 && i < 2 + c.zeroed;
            EXPECT_EQ(buf[static_cast<std::size_t>(i)], inside ? 0.0 : 7.5)
                << c.n << "x" << c.m << " at " << i;
        }
    }
}

}  // namespace
}  // namespace talvex::zero_real8_array_tests
