// ctest-labels: plot_layer
// The plotting layer's curves, tables and markers through the recording
// driver.  Truth: page points by hand, the marker grid of the marker table, and
// for the smooth curve a natural/clamped cubic spline in the chord length
// from scipy (plot_spline_cases.py, its table checked in beside it).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace plot_curves_tests {

using namespace kvgl;
using kvgl::testing::ends_run;
using kvgl::testing::listed_points;
using kvgl::testing::ListedPoint;

namespace {

struct Pt {
    bool move;
    float x, y;
};

class PlotCurves : public kvgl::testing::RecordingPicture {
protected:
    void SetUp() override {
        RecordingPicture::SetUp();
        rec.capability_reals = {1, 1, 1, 0.2f};  // one NDC unit is 0.2 m on the device
    }
    // Page = data on the unit square.
    void unit_page() {
        DEFPAG(0, 1, 1);
        DEFPAG(0, 1, 2);
        DEFAX(0, 1, 0.5f, 1);
        DEFAX(0, 1, 0.5f, 2);
        rec.clear();
    }
    std::vector<ListedPoint> points() const { return listed_points(rec.lines()); }
    void expect_points(const std::vector<Pt>& expected, float tol = 1e-6f) const {
        const auto p = points();
        ASSERT_EQ(p.size(), expected.size());
        for (std::size_t k = 0; k < p.size(); ++k) {
            EXPECT_EQ(p[k].move, expected[k].move) << "point " << k;
            EXPECT_NEAR(p[k].x, expected[k].x, tol) << "point " << k;
            EXPECT_NEAR(p[k].y, expected[k].y, tol) << "point " << k;
        }
    }
};

// ---- tables --------------------------------------------------------------------

TEST_F(PlotCurves, PolylineBreaksAtUndefinedValues) {
    DEFAX(0, 5, 1, 1);
    DEFAX(0, 5, 1, 2);
    for (float gap : {1.0e30f, std::nanf(""), 3.0e35f}) {
        const std::vector<float> x{1, 2, 3, 4, 5}, y{1, 2, gap, 4, 5};
        rec.clear();
        PLOTAB(x, y, 5, 1);
        // page = 0.15 + 0.14 v
        expect_points({{true, 0.29f, 0.29f}, {false, 0.43f, 0.43f}, {true, 0.71f, 0.71f}, {false, 0.85f, 0.85f}});
        float cx = 0, cy = 0, cz = 0;
        DATUSR(cx, cy, cz);
        EXPECT_FLOAT_EQ(cx, 0.85f);
        EXPECT_FLOAT_EQ(cy, 0.85f);
    }
    // An undefined x leaves a gap as well: single points draw nothing.
    const std::vector<float> x{1, 1.0e30f, 3}, y{1, 2, 3};
    rec.clear();
    PLOTAB(x, y, 3, 1);
    EXPECT_TRUE(points().empty());
}

TEST_F(PlotCurves, RangeOfATable) {
    const std::vector<float> t{3, 1.0e30f, -2, std::nanf(""), 7, 1.0e31f};
    float lo = 0, hi = 0;
    MIMATB(t, 6, 1, lo, hi);
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, 7.0f);
    MIMATB(t, 3, 2, lo, hi);  // 3, -2, 7
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, 7.0f);
    MIMATB(t, 2, 3, lo, hi);  // 3, nan
    EXPECT_EQ(lo, 3.0f);
    EXPECT_EQ(hi, 3.0f);
    const std::vector<float> none{1.0e30f, 2.0e30f, std::nanf("")};
    MIMATB(none, 3, 1, lo, hi);
    EXPECT_EQ(lo, 1.0e30f);
    EXPECT_EQ(hi, -1.0e30f);
    // A count past the table reads only what the table holds.
    MIMATB(std::span<const float>(t).first(1), 100, 1, lo, hi);
    EXPECT_EQ(lo, 3.0f);
    EXPECT_TRUE(ends_run([&] { MIMATB(t, 0, 1, lo, hi); }));
    EXPECT_EQ(graphics_state().error_routine, 640);
    EXPECT_EQ(graphics_state().error_argument, 2);
}

TEST_F(PlotCurves, CountsOutOfRangeEndTheRun) {
    const std::vector<float> x{0, 1}, y{0, 1};
    const struct {
        const char* what;
        void (*body)(const std::vector<float>&, const std::vector<float>&);
        int routine, argument, value;
    } cases[] = {
        {"PLOTAB n", [](const auto& a, const auto& b) { PLOTAB(a, b, 10001, 1); }, 621, 3, 10001},
        {"PLOSMO n", [](const auto& a, const auto& b) { PLOSMO(a, b, 1, 4, 1); }, 622, 3, 1},
        {"PLOSMO k", [](const auto& a, const auto& b) { PLOSMO(a, b, 2, 101, 1); }, 622, 4, 101},
        {"PLOMAR type", [](const auto& a, const auto& b) { PLOMAR(a, b, 2, 256); }, 624, 4, 256},
        {"PLOMAR n", [](const auto& a, const auto& b) { PLOMAR(a, b, 0, 1); }, 624, 3, 0},
    };
    for (const auto& c : cases) {
        DEFAX(0, 1, 1, 1);
        DEFAX(0, 1, 1, 2);
        EXPECT_TRUE(ends_run([&] { c.body(x, y); })) << c.what;
        EXPECT_EQ(graphics_state().error_number * 10 + graphics_state().error_severity, 113) << c.what;
        EXPECT_EQ(graphics_state().error_routine, c.routine) << c.what;
        EXPECT_EQ(graphics_state().error_argument, c.argument) << c.what;
        EXPECT_EQ(graphics_state().error_value, c.value) << c.what;
        restart();
    }
    // Curves need both axes.
    DEFAX(0, 1, 1, 1);
    EXPECT_TRUE(ends_run([&] { PLOTAB(x, y, 2, 1); }));
    EXPECT_EQ(graphics_state().error_number, 61);
    EXPECT_EQ(graphics_state().error_value, 2);
}

TEST_F(PlotCurves, SinglePointsThroughTheMapping) {
    DEFAX(0, 5, 1, 1);
    DEFAX(10, 0, -2, 2);  // reversed
    rec.clear();
    PLOLIN(1, 10, 0);
    PLOLIN(5, 0, 1);
    expect_points({{true, 0.29f, 0.15f}, {false, 0.85f, 0.85f}});
}

// ---- smooth curves -------------------------------------------------------------

TEST_F(PlotCurves, SmoothCurveEqualsTheChordLengthSpline) {
    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/graphics/core") + "/plot_spline_cases.txt");
    ASSERT_TRUE(in) << "plot_spline_cases.txt";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (!line.starts_with("case ")) continue;
        std::istringstream c(line.substr(5));
        std::string name;
        int k = 0, n = 0;
        c >> name >> k >> n;
        std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) c >> x[static_cast<std::size_t>(i)] >> y[static_cast<std::size_t>(i)];
        ASSERT_TRUE(std::getline(in, line) && line.starts_with("pts ")) << name;
        std::istringstream p(line.substr(4));
        int m = 0;
        p >> m;
        std::vector<Pt> expected{{true, x[0], y[0]}};
        for (int i = 0; i < m; ++i) {
            Pt q{false, 0, 0};
            p >> q.x >> q.y;
            expected.push_back(q);
        }
        SCOPED_TRACE(name);
        unit_page();
        PLOSMO(x, y, n, k, 1);
        expect_points(expected, 1e-5f);
        ++cases;
    }
    EXPECT_EQ(cases, 3);
}

TEST_F(PlotCurves, SmoothCurveStraightLinesChordsAndCorners) {
    unit_page();
    // Collinear points: a straight line, advancing.
    {
        const std::vector<float> x{0.1f, 0.3f, 0.35f, 0.6f, 0.9f}, y{0.2f, 0.4f, 0.45f, 0.7f, 1.0f};
        PLOSMO(x, y, 5, 6, 1);
        const auto p = points();
        ASSERT_EQ(p.size(), 1u + 4u * 6u);
        for (std::size_t k = 1; k < p.size(); ++k) {
            EXPECT_NEAR(p[k].y - p[k].x, 0.1f, 1e-6f) << k;
            EXPECT_GT(p[k].x, p[k - 1].x) << k;
        }
        EXPECT_NEAR(p.back().x, 0.9f, 1e-6f);
    }
    // k = 1: the chords.
    {
        const std::vector<float> x{0.1f, 0.4f, 0.8f, 0.5f, 0.2f}, y{0.1f, 0.6f, 0.3f, 0.9f, 0.4f};
        rec.clear();
        PLOSMO(x, y, 5, 1, 1);
        expect_points({{true, 0.1f, 0.1f}, {false, 0.4f, 0.6f}, {false, 0.8f, 0.3f}, {false, 0.5f, 0.9f}, {false, 0.2f, 0.4f}},
                      1e-6f);
    }
    // A repeated point ends the piece (the three-point spline of the table
    // of cases) and the next piece starts free from it: through two points
    // that is a straight line.  An undefined point ends a piece too.
    {
        const std::vector<float> x{0.1f, 0.4f, 0.8f, 0.8f, 0.9f, 1.0e30f, 0.2f, 0.6f},
            y{0.1f, 0.6f, 0.3f, 0.3f, 0.9f, 0.5f, 0.2f, 0.2f};
        rec.clear();
        PLOSMO(x, y, 8, 4, 1);
        const auto p = points();
        ASSERT_EQ(p.size(), 1u + 8u + 1u + 4u + 1u + 4u);
        EXPECT_NEAR(p[4].x, 0.4f, 1e-6f);  // through the second point
        EXPECT_NEAR(p[4].y, 0.6f, 1e-6f);
        EXPECT_NEAR(p[1].x, 0.164497175f, 1e-5f);  // scipy, case "three"
        EXPECT_NEAR(p[1].y, 0.278616694f, 1e-5f);
        EXPECT_TRUE(p[9].move);
        EXPECT_NEAR(p[9].x, 0.8f, 1e-6f);
        EXPECT_NEAR(p[9].y, 0.3f, 1e-6f);
        for (int j = 1; j <= 4; ++j) {
            const float s = 0.25f * static_cast<float>(j);
            EXPECT_NEAR(p[static_cast<std::size_t>(9 + j)].x, 0.8f + 0.1f * s, 1e-6f);
            EXPECT_NEAR(p[static_cast<std::size_t>(9 + j)].y, 0.3f + 0.6f * s, 1e-6f);
        }
        EXPECT_TRUE(p[14].move);
        EXPECT_NEAR(p[14].x, 0.2f, 1e-6f);
        EXPECT_NEAR(p.back().x, 0.6f, 1e-6f);
        EXPECT_NEAR(p.back().y, 0.2f, 1e-6f);
    }
}

// ---- markers ---------------------------------------------------------------------

// Marker points of the grid, offset from (0.5, 0.5); 3 mm = 0.015 page
// units with the device's 0.2 m per NDC unit, so one grid unit is 0.015/80.
Pt grid(bool move, float gx, float gy) {
    const float u = 0.015f / 80.0f;
    return {move, 0.5f + u * gx, 0.5f + u * gy};
}

TEST_F(PlotCurves, MarkerFigures) {
    unit_page();
    const std::vector<Pt> circle{
        grid(true, -37, -15), grid(false, -28, -28), grid(false, -15, -37), grid(false, 0, -40),
        grid(false, 15, -37), grid(false, 28, -28), grid(false, 37, -15), grid(false, 40, 0),
        grid(false, 37, 15), grid(false, 28, 28), grid(false, 15, 37), grid(false, 0, 40),
        grid(false, -15, 37), grid(false, -28, 28), grid(false, -37, 15), grid(false, -40, 0),
        grid(false, -37, -15)};
    const struct {
        int type;
        std::vector<Pt> points;
    } cases[] = {
        // code 51: shape 1 turned twice, a triangle pointing down
        {2, {grid(true, 34, 20), grid(false, -34, 20), grid(false, 0, -40), grid(false, 34, 20)}},
        {7, circle},
        // code 708: the plus, then the cross
        {8,
         {grid(true, 0, -40), grid(false, 0, 40), grid(true, -40, 0), grid(false, 40, 0), grid(true, -40, -40),
          grid(false, 40, 40), grid(true, -40, 40), grid(false, 40, -40)}},
        // user-defined types draw the square of type 0, unfilled
        {-5,
         {grid(true, -20, -20), grid(false, -20, 20), grid(false, 20, 20), grid(false, 20, -20),
          grid(false, -20, -20)}},
        // 95 is type 0
        {95,
         {grid(true, -20, -20), grid(false, -20, 20), grid(false, 20, 20), grid(false, 20, -20),
          grid(false, -20, -20)}},
        // code 30: shape 5 turned once
        {24, {grid(true, -25, 0), grid(false, 0, -40), grid(false, 25, 0), grid(false, 0, 40), grid(false, -25, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        rec.clear();
        float size = -1.0f;
        DRAW_MARKER(c.type, 0.5f, 0.5f, size, false);
        EXPECT_NEAR(size, 0.015f, 1e-8f);  // written back
        expect_points(c.points);
    }
}

TEST_F(PlotCurves, FilledMarkerIsHatchedThenOutlined) {
    unit_page();
    float size = -1.0f;
    DRAW_MARKER(47, 0.5f, 0.5f, size, false);
    const auto p = points();
    // Hatch lines 0.3 mm = 0.0015 apart from the first vertex's y, the
    // circle's height 80 units = 0.015: lines at y1 + j s within it.
    const float u = 0.015f / 80.0f, s = 0.0015f, y1 = 0.5f - 15 * u;
    int lines = 0;
    for (int j = -20; j <= 20; ++j) {
        const float y = y1 + static_cast<float>(j) * s;
        if (y >= 0.5f - 40 * u && y <= 0.5f + 40 * u) ++lines;
    }
    ASSERT_EQ(p.size(), static_cast<std::size_t>(2 * lines + 17));
    for (int k = 0; k < lines; ++k) {
        const ListedPoint& a = p[static_cast<std::size_t>(2 * k)];
        const ListedPoint& b = p[static_cast<std::size_t>(2 * k + 1)];
        EXPECT_TRUE(a.move);
        EXPECT_FALSE(b.move);
        EXPECT_FLOAT_EQ(a.y, b.y);
        // alternating directions, starting left to right
        EXPECT_EQ(a.x < b.x, k % 2 == 0) << k;
        EXPECT_LE(std::hypot(a.x - 0.5f, a.y - 0.5f), 40 * u * 1.0001f);
    }
    // then the outline of the circle
    EXPECT_TRUE(p[static_cast<std::size_t>(2 * lines)].move);
    EXPECT_NEAR(p[static_cast<std::size_t>(2 * lines)].x, 0.5f - 37 * u, 1e-7f);
    EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const ListedPoint& q) { return q.move; }), lines + 1);
}

TEST_F(PlotCurves, MarkersAtTheDefinedPointsOfATable) {
    DEFAX(0, 5, 1, 1);
    DEFAX(0, 5, 1, 2);
    const std::vector<float> x{1, 2, 3}, y{1, 1.0e30f, 3};
    rec.clear();
    PLOMAR(x, y, 3, 3);  // code 7: the plus, two strokes each
    const auto p = points();
    ASSERT_EQ(p.size(), 8u);
    const float u = 0.015f / 80.0f;
    EXPECT_NEAR(p[0].x, 0.29f, 1e-6f);
    EXPECT_NEAR(p[0].y, 0.29f - 40 * u, 1e-6f);
    EXPECT_NEAR(p[4].x, 0.57f, 1e-6f);
    float cx = 0, cy = 0, cz = 0;
    DATUSR(cx, cy, cz);
    EXPECT_FLOAT_EQ(cx, 0.85f);
    EXPECT_FLOAT_EQ(cy, 0.57f);
}

// ---- hatching --------------------------------------------------------------------

TEST_F(PlotCurves, HatchedSquare) {
    rec.clear();
    const std::vector<float> x{0, 1, 1, 0}, y{0, 0, 1, 1};
    HATCH_POLYGON(x, y, 4, 0.3f, 1);
    expect_points({{true, 0, 0},
                   {false, 1, 0},
                   {true, 1, 0.3f},
                   {false, 0, 0.3f},
                   {true, 0, 0.6f},
                   {false, 1, 0.6f},
                   {true, 1, 0.9f},
                   {false, 0, 0.9f}});
}

// A comb of n teeth (x 0..2n-1, base 0..1, teeth 1..2): 2n crossings on
// the lines through the teeth.
void comb(int n, std::vector<float>& x, std::vector<float>& y) {
    x = {0, static_cast<float>(2 * n - 1)};
    y = {0, 0};
    for (int i = n - 1; i >= 0; --i) {
        x.insert(x.end(), {static_cast<float>(2 * i + 1), static_cast<float>(2 * i)});
        y.insert(y.end(), {2, 2});
        if (i > 0) {
            x.insert(x.end(), {static_cast<float>(2 * i), static_cast<float>(2 * i - 1)});
            y.insert(y.end(), {1, 1});
        }
    }
}

TEST_F(PlotCurves, HatchingStopsAtMoreThanFortyCrossings) {
    std::vector<float> x, y;
    comb(20, x, y);  // 40 crossings: hatched through the teeth
    rec.clear();
    HATCH_POLYGON(x, y, static_cast<int>(x.size()), 0.5f, 1);
    EXPECT_EQ(points().size(), 2u * (1 + 1 + 20 + 20));
    comb(21, x, y);  // 42: the lines below the teeth stay, then it stops
    rec.clear();
    HATCH_POLYGON(x, y, static_cast<int>(x.size()), 0.5f, 1);
    expect_points({{true, 0, 0}, {false, 41, 0}, {true, 41, 0.5f}, {false, 0, 0.5f}});
    // A polygon without height or a spacing of 0 hatches nothing.
    rec.clear();
    HATCH_POLYGON(x, y, static_cast<int>(x.size()), 0.0f, 1);
    EXPECT_TRUE(points().empty());
}

}  // namespace

}  // namespace plot_curves_tests
