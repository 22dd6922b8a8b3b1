// Table searches and one-dimensional interpolation helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "numerics/tables.hpp"

namespace talvex::tables_tests {
namespace {

TEST(BisectTable, EdgeTablesRisingAndFalling) {
    const std::vector<float> up{1, 2, 3};
    const std::vector<float> down{3, 2, 1};
    struct Case {
        const std::vector<float>* xx;
        float x;
        int j;
    } cases[] = {
        {&up, 0.5f, 0},
        {&up, 1.0f, 1},
        {&up, 2.5f, 2},
        {&up, 3.0f, 3},
        {&up, 4.0f, 3},
        {&down, 4.0f, 0},
        {&down, 3.0f, 1},
        {&down, 2.5f, 1},
        {&down, 1.0f, 3},
        {&down, 0.0f, 3},
    };
    for (const Case& c : cases) {
        int j = -7;
        BISECT_TABLE(*c.xx, 3, c.x, j);
        EXPECT_EQ(j, c.j) << "x=" << c.x << " rising=" << (c.xx == &up);
    }
    int j = -7;
    BISECT_TABLE(up, 0, 2.0f, j);
    EXPECT_EQ(j, 0);
    // A one-point table is not rising, so the falling rule applies.
    const std::vector<float> one{5};
    BISECT_TABLE(one, 1, 4.0f, j);
    EXPECT_EQ(j, 1);
    BISECT_TABLE(one, 1, 5.0f, j);
    EXPECT_EQ(j, 1);
    BISECT_TABLE(one, 1, 6.0f, j);
    EXPECT_EQ(j, 0);
}

// Against the standard library: rising tables give the number of keys <= x
// (upper_bound), falling tables the number of keys >= x.
TEST(BisectTable, MatchesUpperBoundOnRandomTables) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> step(0.01f, 3.0f);
    std::uniform_int_distribution<int> size(1, 50);
    for (int t = 0; t < 300; ++t) {
        const int n = size(rng);
        std::vector<float> xx(static_cast<std::size_t>(n));
        float v = -20.0f;
        for (float& x : xx) x = (v += step(rng));
        std::vector<float> queries{xx.front() - 1.0f, xx.back() + 1.0f};
        for (float x : xx) queries.push_back(x);
        std::uniform_real_distribution<float> q(xx.front() - 2.0f, xx.back() + 2.0f);
        for (int k = 0; k < 20; ++k) queries.push_back(q(rng));

        std::vector<float> falling(xx.rbegin(), xx.rend());
        for (float x : queries) {
            int j = -1;
            if (n >= 2) {
                BISECT_TABLE(xx, n, x, j);
                EXPECT_EQ(j, std::upper_bound(xx.begin(), xx.end(), x) - xx.begin());
                BISECT_TABLE(falling, n, x, j);
                const auto ge = std::count_if(falling.begin(), falling.end(),
                                              [x](float k) { return k >= x; });
                EXPECT_EQ(j, ge);
            }
        }
    }
}

TEST(FindBracket, EdgeCases) {
    const std::vector<float> tab{0, 10, 20};
    struct Case {
        float x;
        int ix;
        float w;
    } cases[] = {{-5, 1, 1.0f}, {0, 1, 1.0f}, {5, 1, 0.5f}, {10, 2, 1.0f}, {15, 2, 0.5f}, {20, 2, 0.0f}, {25, 2, 0.0f}};
    for (const Case& c : cases) {
        int ix = -1;
        float w = -1;
        FIND_BRACKET(ix, w, c.x, tab);
        EXPECT_EQ(ix, c.ix) << c.x;
        EXPECT_FLOAT_EQ(w, c.w) << c.x;
    }
    const std::vector<float> one{3};
    int ix = -1;
    float w = -1;
    FIND_BRACKET(ix, w, 7.0f, one);
    EXPECT_EQ(ix, 1);
    EXPECT_EQ(w, 1.0f);
}

TEST(TwoPoint, LineAndSlope) {
    EXPECT_FLOAT_EQ(LINEAR_2POINT(1, 2, 3, 6, 2), 4.0f);
    EXPECT_FLOAT_EQ(LINEAR_2POINT(1, 2, 3, 6, 5), 10.0f);   // beyond
    EXPECT_FLOAT_EQ(LINEAR_2POINT(1, 2, 3, 6, -1), -2.0f);  // before
    EXPECT_FLOAT_EQ(SLOPE_2POINT(1, 2, 3, 6), 2.0f);
    EXPECT_FLOAT_EQ(SLOPE_2POINT(0, 5, 2, 1), -2.0f);
}

TEST(InterpTable1D, EndOptions) {
    const std::vector<float> x{0, 1}, y{0, 10};
    struct Case {
        float xv;
        int low, high;
        float expect;
    } cases[] = {
        {2, 1, 1, 20}, {2, 1, 2, 10}, {2, 1, 3, -99},  // beyond: linear, end value, YHIGH
        {1, 1, 1, 10},
        {1, 1, 2, 10},
        {1, 1, 3, -99},  // the last key counts as beyond
        {-1, 1, 1, -10},
        {-1, 2, 1, 0},
        {-1, 3, 1, 77},  // before
        {0.25f, 3, 3, 2.5f},
        {0, 3, 3, 0},  // inside, first key inside
    };
    for (const Case& c : cases) {
        float yv = 1e30f;
        INTERP_TABLE_1D(x, y, 2, c.xv, 77.0f, -99.0f, c.low, c.high, yv);
        EXPECT_FLOAT_EQ(yv, c.expect) << c.xv << " " << c.low << " " << c.high;
    }
    // One point: Y(1) whatever the query and the options.
    const std::vector<float> x1{4}, y1{8};
    for (float xv : {0.0f, 4.0f, 9.0f}) {
        float yv = 0;
        INTERP_TABLE_1D(x1, y1, 1, xv, 1, 2, 3, 3, yv);
        EXPECT_EQ(yv, 8.0f);
    }
}

TEST(InterpTable1D, FallingTableLikeACurrentProfile) {
    // Depth table falling from 0 to -100 (z upward), speed 1.0 at the surface.
    const std::vector<float> z{0, -50, -100}, u{1.0f, 0.5f, 0.0f};
    float v = 0;
    INTERP_TABLE_1D(z, u, 3, -25.0f, 0, 0, 2, 2, v);
    EXPECT_FLOAT_EQ(v, 0.75f);
    INTERP_TABLE_1D(z, u, 3, 5.0f, -1, -2, 2, 2, v);  // above the surface: before the table
    EXPECT_FLOAT_EQ(v, 1.0f);
    INTERP_TABLE_1D(z, u, 3, -150.0f, -1, -2, 1, 1, v);  // below the deepest level, linear
    EXPECT_FLOAT_EQ(v, -0.5f);
}

// Both column routines on a table of three keys and two columns, the second
// a strided row section of a larger array.
struct ColumnFixture : ::testing::Test {
    std::vector<float> xtab{0, 1, 3};
    // Storage 4 x 2 (leading dimension 4); rows 1..3 used.
    // Column 1: 0, 10, 30 (slope 10 everywhere); column 2: 5, 3, 3.
    std::vector<float> storage{0, 10, 30, -1, 5, 3, 3, -1};
    StridedView2<const float> table{storage.data(), 3, 2, 4};
    float yout[2] = {-1, -1};
    float dydx[2] = {-1, -1};
};

TEST_F(ColumnFixture, ClampedEdgeCases) {
    struct Case {
        float x;
        float y1, y2, d1, d2;
    } cases[] = {
        {-1, 0, 5, 0, 0}, {0, 0, 5, 0, 0},  // at and below the first key: zero slopes
        {0.5f, 5, 4, 10, -2},
        {1, 10, 3, 10, 0},
        {2, 20, 3, 10, 0},
        {3, 30, 3, 0, 0},
        {4, 30, 3, 0, 0},  // at and beyond the last key
    };
    for (const Case& c : cases) {
        INTERP_COLUMN_CLAMPED(yout, dydx, c.x, xtab, table, 3);
        EXPECT_FLOAT_EQ(yout[0], c.y1) << c.x;
        EXPECT_FLOAT_EQ(yout[1], c.y2) << c.x;
        EXPECT_FLOAT_EQ(dydx[0], c.d1) << c.x;
        EXPECT_FLOAT_EQ(dydx[1], c.d2) << c.x;
    }
}

TEST_F(ColumnFixture, HintEdgeCases) {
    struct Case {
        int hint_in;
        float x;
        float y1, d1;
        int hint_out;
    } cases[] = {
        {1, -1, 0, 0, 1},  // below the table
        {1, 0, 0, 10, 1},  // at the first key: slope of the first interval
        {1, 2, 20, 10, 2},
        {2, 2.5f, 25, 10, 2},
        {1, 3, 30, 0, 3},  // at the last key: end row, zero slope
        {2, 5, 30, 0, 3},
        {3, 0.5f, 5, 10, 2},  // hint 3 and x below XTAB(2): rows 2 and 3 extrapolated
        {3, -1, -10, 10, 2},
        {9, 0.5f, 30, 0, 3},  // hint beyond the table: end row
    };
    for (const Case& c : cases) {
        int hint = c.hint_in;
        INTERP_COLUMN_HINT(yout, dydx, c.x, xtab, table, 3, hint);
        EXPECT_FLOAT_EQ(yout[0], c.y1) << c.hint_in << " " << c.x;
        EXPECT_FLOAT_EQ(dydx[0], c.d1) << c.hint_in << " " << c.x;
        EXPECT_EQ(hint, c.hint_out) << c.hint_in << " " << c.x;
    }
}

TEST_F(ColumnFixture, OutputsFilledOverTheirOwnExtent) {
    // One value, two slopes: the second value stays as it was.
    float y[2] = {-1, -1};
    float d[2] = {-1, -1};
    INTERP_COLUMN_CLAMPED(StridedView<float>(y, 1), StridedView<float>(d, 2), 0.5f, xtab, table, 3);
    EXPECT_FLOAT_EQ(y[0], 5);
    EXPECT_EQ(y[1], -1);
    EXPECT_FLOAT_EQ(d[1], -2);
    int hint = 1;
    INTERP_COLUMN_HINT(StridedView<float>(y, 2), StridedView<float>(d, 0), 0.5f, xtab, table, 3, hint);
    EXPECT_FLOAT_EQ(y[1], 4);
    EXPECT_FLOAT_EQ(d[1], -2);  // untouched by the call with no slopes
    // No key points: nothing written, the hint kept.
    float y2[2] = {-1, -1};
    hint = 2;
    INTERP_COLUMN_CLAMPED(y2, d, 0.5f, xtab, table, 0);
    INTERP_COLUMN_HINT(y2, d, 0.5f, xtab, table, 0, hint);
    EXPECT_EQ(y2[0], -1);
    EXPECT_EQ(hint, 2);
}

TEST_F(ColumnFixture, HintSweepEqualsClamped) {
    int hint = 1;
    for (float x = -0.5f; x < 3.5f; x += 0.125f) {
        float y1[2], d1[2], y2[2], d2[2];
        INTERP_COLUMN_HINT(y1, d1, x, xtab, table, 3, hint);
        INTERP_COLUMN_CLAMPED(y2, d2, x, xtab, table, 3);
        EXPECT_FLOAT_EQ(y1[0], y2[0]) << x;
        EXPECT_FLOAT_EQ(y1[1], y2[1]) << x;
        if (x > 0.0f) {
            EXPECT_FLOAT_EQ(d1[1], d2[1]) << x;
        }
    }
}

}  // namespace
}  // namespace talvex::tables_tests
