// ctest-labels: lookups
// Table look-up with extrapolation rules, line coefficients, the falling
// table position and the largest element.
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/table_lookup.hpp"
#include "lookups_oracle.hpp"
#include "support/captured.hpp"

namespace lineex_tests {

using namespace talvex;
using e2e::CapturedUnit;

namespace {

// Tests table look-up with end rules (LINEEX), line coefficients through two points (LINCOF), the
// position of a value in a falling table (NWFUNC) and the first largest element of a possibly
// strided array (MAX_WITH_INDEX). Each Case is one LINEEX call on a three-point table, with a
// label, the lower and upper extrapolation modes (iexl, iexu), and the expected y and code. Every
// LINEEX call here passes -5 as the lower and 99 as the upper given value. Messages go to a
// captured unit and are compared with gfortran oracle blocks or literal records, and unit -1
// silences them while codes are still set.
struct Case {
    const char* what;
    std::vector<float> xx, yy;
    float x;
    int iexl, iexu;
    float y;
    int code;
};

}  // namespace

// As the rows show, mode 0 fails with code -1 below the table and -2 above it, 1 extrapolates
// along the end pair, 2 takes the end value, 3 takes the given value, and any other mode gives -3.
// Worked example: rising above, x = 4, slope (40-20)/(3-2) = 20, so y = 40 + 20 = 60. Below, x =
// 0.5, slope 10, so y = 10 - 5 = 5. The falling table mirrors this, with x = 4 before its start
// using (3,40),(2,20) and giving 60.
TEST(Lineex, ModesOnBothSidesOfRisingAndFallingTables) {
    const std::vector<float> rx{1, 2, 3}, ry{10, 20, 40};
    const std::vector<float> fx{3, 2, 1}, fy{40, 20, 10};
    // At exactly the last abscissa an undefined upper mode still gives -3 while mode 0 succeeds,
    // and every failing row expects y to be 0.
    const Case cases[] = {
        {"rising inside", rx, ry, 2.5f, 0, 0, 30, 0},
        {"rising first point", rx, ry, 1.0f, 0, 0, 10, 0},
        {"rising last, no extrapolation", rx, ry, 3.0f, 0, 0, 40, 0},
        {"rising last, linear", rx, ry, 3.0f, 0, 1, 40, 0},
        {"rising last, end value", rx, ry, 3.0f, 0, 2, 40, 0},
        {"rising last, given value", rx, ry, 3.0f, 0, 3, 99, 0},
        {"rising last, undefined", rx, ry, 3.0f, 0, 7, 0, -3},
        {"rising above, no extrapolation", rx, ry, 4.0f, 0, 0, 0, -2},
        {"rising above, linear", rx, ry, 4.0f, 0, 1, 60, 0},
        {"rising above, end value", rx, ry, 4.0f, 0, 2, 40, 0},
        {"rising above, given value", rx, ry, 4.0f, 0, 3, 99, 0},
        {"rising above, undefined", rx, ry, 4.0f, 0, -1, 0, -3},
        {"rising below, no extrapolation", rx, ry, 0.5f, 0, 0, 0, -1},
        {"rising below, linear", rx, ry, 0.5f, 1, 0, 5, 0},
        {"rising below, end value", rx, ry, 0.5f, 2, 0, 10, 0},
        {"rising below, given value", rx, ry, 0.5f, 3, 0, -5, 0},
        {"rising below, undefined", rx, ry, 0.5f, 4, 0, 0, -3},
        {"falling inside", fx, fy, 2.5f, 0, 0, 30, 0},
        {"falling first point", fx, fy, 3.0f, 0, 0, 40, 0},
        {"falling last, no extrapolation", fx, fy, 1.0f, 0, 0, 10, 0},
        {"falling last, given value", fx, fy, 1.0f, 0, 3, 99, 0},
        {"falling last, undefined", fx, fy, 1.0f, 0, 9, 0, -3},
        {"falling past end, no extrapolation", fx, fy, 0.5f, 0, 0, 0, -2},
        {"falling past end, linear", fx, fy, 0.5f, 0, 1, 5, 0},
        {"falling past end, end value", fx, fy, 0.5f, 0, 2, 10, 0},
        {"falling before start, no extrapolation", fx, fy, 4.0f, 0, 0, 0, -1},
        {"falling before start, linear", fx, fy, 4.0f, 1, 0, 60, 0},
        {"falling before start, end value", fx, fy, 4.0f, 2, 0, 40, 0},
        {"falling before start, given value", fx, fy, 4.0f, 3, 0, -5, 0},
        {"falling before start, undefined", fx, fy, 4.0f, 5, 0, 0, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sentinels show whether LINEEX writes y and code on each path, including success
        // paths that must reset code to 0.
        float y = 12345.0f;
        int code = 77;
        // After x come the lower given value -5, the upper given value 99, the two modes, the
        // outputs y and code, and unit -1.
        LINEEX(c.xx.data(), c.yy.data(), 3, c.x, -5.0f, 99.0f, c.iexl, c.iexu, y, code, -1);
        EXPECT_EQ(code, c.code);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

TEST(Lineex, OutOfRangeMessagesMatchOracle) {
    const auto blocks = lookups_test::oracle_blocks();
    // The oracle blocks must both exist, otherwise the text comparisons below would only fail
    // against empty strings.
    ASSERT_TRUE(blocks.count("lineex_upper") && blocks.count("lineex_lower"));
    const float xx[] = {1, 2, 3}, yy[] = {10, 20, 40};
    float y = 1.0f;
    int code = 0;
    {
        CapturedUnit out;
        // x = 3.5 lies above the last abscissa 3 with mode 0, so code is -2 and the upper
        // out-of-range record is written.
        LINEEX(xx, yy, 3, 3.5f, 0.0f, 0.0f, 0, 0, y, code, out.unit());
        EXPECT_EQ(code, -2);
        EXPECT_EQ(out.text(), blocks.at("lineex_upper"));
    }
    {
        CapturedUnit out;
        LINEEX(xx, yy, 3, -0.25f, 0.0f, 0.0f, 0, 0, y, code, out.unit());
        EXPECT_EQ(code, -1);
        EXPECT_EQ(out.text(), blocks.at("lineex_lower"));
    }
    {
        CapturedUnit out;
        // Upper mode 12 is undefined; the record echoes it in the IEXU line, and code is not
        // checked here.
        LINEEX(xx, yy, 3, 5.0f, 0.0f, 0.0f, 0, 12, y, code, out.unit());
        EXPECT_EQ(out.text(),
                  "\n     ** Error in routine LINEEX **\n"
                  "     Undefined upper side extrapolation parmeter\n"
                  "     IEXU =       12\n");
    }
    {
        CapturedUnit out;
        // x = 0 lies below the first abscissa 1, so the lower mode -4 is consulted and reported.
        LINEEX(xx, yy, 3, 0.0f, 0.0f, 0.0f, -4, 0, y, code, out.unit());
        EXPECT_EQ(out.text(),
                  "\n     ** Error in routine LINEEX **\n"
                  "     Undefined lower side extrapolation parmeter\n"
                  "     IEXL =       -4\n");
    }
}

// Linear extrapolation over an end pair with equal abscissas fails inside LINCOF, whose message
// precedes LINEEX's header; code is -3 and y keeps 42. When the ordinates are equal too, the
// reason changes to equal points, and a one-point table pairs its point with itself.
TEST(Lineex, EqualEndAbscissasFailThroughLineCoefficients) {
    struct EqualCase {
        std::vector<float> xx, yy;
        float x;
        int iexl, iexu;
        const char* reason;
    } cases[] = {
        {{1, 3, 3}, {1, 2, 5}, 4.0f, 0, 1, "X-coord of input points are equal"},
        {{1, 3, 3}, {1, 2, 2}, 4.0f, 0, 1, "Input points are equal"},
        {{1, 1, 3}, {1, 4, 5}, 0.0f, 1, 0, "X-coord of input points are equal"},
        {{2}, {7}, 3.0f, 1, 0, "Input points are equal"},  // one point: no end pair
    };
    for (const EqualCase& c : cases) {
        SCOPED_TRACE(c.reason);
        CapturedUnit out;
        float y = 42.0f;
        int code = 0;
        LINEEX(c.xx.data(), c.yy.data(), static_cast<int>(c.xx.size()), c.x, 0.0f, 0.0f, c.iexl,
               c.iexu, y, code, out.unit());
        EXPECT_EQ(code, -3);
        EXPECT_EQ(y, 42.0f);
        EXPECT_EQ(out.text(), std::string("\n     ** Error in routine LINCOF **\n\n"
                                          "     Impossible to calculate line coeff. ,\n     ") +
                                  c.reason + "\n\n     ** Error in routine LINEEX **\n");
    }
}

TEST(Lineex, NegativeUnitWritesNothingButSetsCodes) {
    // Everything written on unit 6 lands in this file while it is connected.
    CapturedUnit console(6);
    const float xx[] = {1, 3, 3}, yy[] = {1, 2, 5};
    float y = 0.0f;
    int code = 0;
    // Each call would write a message on a real unit; the third fails with -3 because lower mode 8
    // is undefined.
    LINEEX(xx, yy, 3, 4.0f, 0.0f, 0.0f, 0, 1, y, code, -1);
    EXPECT_EQ(code, -3);
    LINEEX(xx, yy, 3, 4.0f, 0.0f, 0.0f, 0, 0, y, code, -1);
    EXPECT_EQ(code, -2);
    LINEEX(xx, yy, 3, 0.0f, 0.0f, 0.0f, 8, 0, y, code, -1);
    EXPECT_EQ(code, -3);
    float a = 1.0f, b = 2.0f;
    // Equal abscissas 1 and 1 make LINCOF return -1 and leave a and b as they were.
    LINCOF(1.0f, 1.0f, 1.0f, 2.0f, a, b, -1, code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(console.text(), "");
}

TEST(Lincof, SlopeAndIntercept) {
    float a = 0.0f, b = 0.0f;
    int code = 5;
    // Points (2,5) and (4,9) give slope a = (9-5)/(4-2) = 2 and intercept b = 5 - 2*2 = 1; code is
    // reset from 5 to 0.
    LINCOF(2.0f, 5.0f, 4.0f, 9.0f, a, b, -1, code);
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST(Nwfunc, PositionInFallingTable) {
    const float t[] = {5, 4, 3, 2, 1};
    const struct {
        float value;
        int want;
    } cases[] = {{3.5f, 2}, {0.5f, 5}, {9.0f, 1}, {3.0f, 2}, {1.0f, 4}, {5.0f, 1}};
    for (const auto& c : cases) {
        int code = 9;
        EXPECT_EQ(NWFUNC(5, t, c.value, -1, code), c.want) << c.value;
        EXPECT_EQ(code, 0);
    }
}

TEST(Nwfunc, EmptyTableReportsBlock) {
    const auto blocks = lookups_test::oracle_blocks();
    ASSERT_TRUE(blocks.count("nwfunc"));
    CapturedUnit out;
    const float t[] = {1};
    int code = 0;
    // With n = 0 the result is 0 and code -1; the one-element array only supplies a valid pointer.
    EXPECT_EQ(NWFUNC(0, t, 0.000001f, out.unit(), code), 0);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(out.text(), blocks.at("nwfunc"));
}

// pos is 1-based and keeps the first maximum, so 3 at positions 2 and 3 gives 2.
TEST(MaxWithIndex, FirstOfEqualMaximaAndEmptyArrays) {
    float big = 0.0f;
    int pos = 99;
    const float a[] = {1, 3, 3, 2};
    MAX_WITH_INDEX(a, 4, big, pos);
    EXPECT_EQ(big, 3.0f);
    EXPECT_EQ(pos, 2);

    pos = 99;
    // With n = 0, pos is 0 and big equals the negative of numeric_limits<float>::max().
    MAX_WITH_INDEX(a, 0, big, pos);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(big, -3.4028235e38f);

    // Neither element exceeds that start value, and a NaN compares false, so no position is taken.
    const float nothing[] = {-3.4028235e38f, std::numeric_limits<float>::quiet_NaN()};
    pos = 99;
    MAX_WITH_INDEX(nothing, 2, big, pos);
    EXPECT_EQ(pos, 0);

    // A strided view: every second element of a row-major 2 x 4 matrix column.
    const float m[] = {1, 10, 7, 20, 7, 30, 2, 40};
    // Stride 2 visits m[0], m[2], m[4] and m[6], that is 1, 7, 7, 2; pos counts visited elements,
    // so the first 7 is position 2.
    MAX_WITH_INDEX(m, 4, big, pos, 2);
    EXPECT_EQ(big, 7.0f);
    EXPECT_EQ(pos, 2);
}

}  // namespace lineex_tests
