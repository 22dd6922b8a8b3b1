/*
 * Checks the text decoders against tables of inputs, comparing both the value each call returns
 * and the status it writes: 0 for a clean value, a negative code for the kinds of trouble the
 * cases show, and a positive one when the read itself fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "utility/text_utils.hpp"

namespace text_decode_tests {

namespace {

TEST(DecodeNumbers, IntegerStatuses) {
    struct Case {
        const char* text;
        int value;
        int status;
    };
    // A fraction is cut toward zero with status -2, and an out-of-range value is clamped to
    // ±2147483647 with -1; D marks an exponent as E does, so 1D2 is 100, and blank or empty text
    // gives 0 with status 0.
    const Case cases[] = {
        {"12.5", 12, -2},
        {"-12.5", -12, -2},
        {"3E9", 2147483647, -1},
        {"-3E9", -2147483647, -1},
        {"2147483647", 2147483647, 0},
        {"ABC", 0, -3},
        {"    ", 0, 0},
        {"", 0, 0},
        {"  42  ", 42, 0},
        {"1D2", 100, 0},
    };
    for (const auto& c : cases) {
        // Starting from 99 shows that every call writes the status, even on success.
        int status = 99;
        EXPECT_EQ(talvex::DECODE_INTEGER(c.text, status), c.value) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
    int status = 0;
    EXPECT_EQ(talvex::DECODE_INTEGER("12x", status), 0);
    EXPECT_GT(status, 0);  // the read's error
}

TEST(DecodeNumbers, RealAgainstTheCLibrary) {
    for (const char* text : {"1.5", "-0.25", "1E3", "2.5e-2", "+7", ".5", "123456.789"}) {
        int status = 99;
        EXPECT_DOUBLE_EQ(talvex::DECODE_REAL(text, status), std::strtod(text, nullptr)) << text;
        EXPECT_EQ(status, 0);
    }
    int status = 99;
    EXPECT_DOUBLE_EQ(talvex::DECODE_REAL("1.5D2", status), 150.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(talvex::DECODE_REAL("E", status), 0.0);
    EXPECT_EQ(status, -3);
    EXPECT_EQ(talvex::DECODE_REAL("1.2.3", status), 0.0);
    EXPECT_GT(status, 0);
}

}  // namespace

}  // namespace text_decode_tests
