// ctest-labels: equilibrium
// Coordinate answers of the 3-degree-of-freedom vessel move.
#include <gtest/gtest.h>

#include "loads/move_vessel.hpp"

using namespace talvex;

namespace {

TEST(MoveReadCoordinate, AnswersTable) {
    struct Case {
        const char* answer;
        float current;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"r5", 10.0f, true, 15.0f},          // relative +5 m
        {"R-10", 30.0f, true, 20.0f},        // relative -10 deg on the heading
        {"12.5", 3.0f, true, 12.5f},         // absolute
        {"  -7.25  ", 3.0f, true, -7.25f},   // blanks around
        {"1.5E1", 0.0f, true, 15.0f},        // exponent form
        {"r 2", 1.0f, true, 3.0f},           // blank after the letter
        {"Rr4", 1.0f, true, 5.0f},           // the later letter counts
        {"abc", 3.0f, false, 3.0f},          // no number
        {"r", 3.0f, false, 3.0f},            // letter without number
        {"R", 3.0f, false, 3.0f},
        {"", 3.0f, false, 3.0f},
        {"12.5x", 3.0f, false, 3.0f},        // trailing garbage
        {"inf", 3.0f, false, 3.0f},
    };
    for (const Case& c : cases) {
        float v = c.current;
        EXPECT_EQ(MOVE_READ_COORDINATE(c.answer, c.current, v), c.ok) << c.answer;
        EXPECT_FLOAT_EQ(v, c.value) << c.answer;
    }
}

}  // namespace
