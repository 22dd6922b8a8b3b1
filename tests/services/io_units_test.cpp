/*
 * Checks the shared unit block. After reset_io_units, the error unit and the eleven-element unit
 * vector hold their defaults, and unit() takes positions 1 to 11, throwing std::out_of_range
 * outside them. A write through the vector changes the block's words until the next reset.
 */
#include "services/io_units.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace io_units_tests {

namespace {

TEST(IoUnits, LayoutOfTheBlockAndTheUnitVector) {
    talvex::reset_io_units();
    auto& u = talvex::io_units();
    EXPECT_EQ(u.error_unit(), 6);
    const std::vector<int> expected = {5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    auto v = u.unit_vector();
    ASSERT_EQ(v.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(v[i], expected[i]) << "element " << i + 1;
    EXPECT_EQ(u.unit(talvex::UV_REPORT), 20);
    EXPECT_EQ(u.unit(talvex::UV_NEXT_PLOT), -2190);
    EXPECT_EQ(u.unit(talvex::UV_MESSAGE), 6);
    EXPECT_THROW(u.unit(0), std::out_of_range);
    EXPECT_THROW(u.unit(12), std::out_of_range);
}

TEST(IoUnits, VectorIsMutableThroughTheBlockAndResetRestoresIt) {
    talvex::reset_io_units();
    auto v = talvex::io_units().unit_vector();
    // unit() counts from 1 and the vector from 0, so position UV_NEXT_PLOT is index UV_NEXT_PLOT -
    // 1, the same word as word[5].
    v[talvex::UV_NEXT_PLOT - 1] = -2191;  // the plot frame numbers its plots this way
    EXPECT_EQ(talvex::io_units().unit(talvex::UV_NEXT_PLOT), -2191);
    EXPECT_EQ(talvex::io_units().word[5], -2191);
    talvex::reset_io_units();
    EXPECT_EQ(talvex::io_units().unit(talvex::UV_NEXT_PLOT), -2190);
}

}  // namespace

}  // namespace io_units_tests
