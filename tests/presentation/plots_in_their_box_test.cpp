// ctest-labels: plots_for_client
// What the drawings a client gets keep to: the vertical projection's
// ranges over its square axes box (checked by hand against the points of
// a known polyline), and the tension chart and the transient plots, whose
// curves end at their axes box (the chart's also where a tension runs
// past it).  The drawings run on a bare
// workstation through the recording driver: with orientation 0 on the
// unit square the recorded points are the page's own coordinates.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "model/mooring_system.hpp"
#include "presentation/projection_plots.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_support.hpp"
#include "presentation/transient_plots.hpp"

namespace plots_in_their_box_tests {

namespace {

using namespace talvex;
using kvgl::testing::ListedPoint;

class PlotsInTheirBox : public result_plots_test::Recorded {
protected:
    void TearDown() override {
        reset_transient_plot_graphics();
        Recorded::TearDown();
    }
    // The recorded polylines: each move starts one, draws extend it.
    std::vector<std::vector<ListedPoint>> polylines() const {
        std::vector<std::vector<ListedPoint>> v;
        for (const ListedPoint& p : points()) {
            if (p.move || v.empty()) v.emplace_back();
            v.back().push_back(p);
        }
        return v;
    }
    bool has_segment(float x0, float y0, float x1, float y1, float tol = 2e-5f) const {
        for (const auto& l : polylines())
            for (std::size_t k = 1; k < l.size(); ++k)
                if (std::fabs(l[k - 1].x - x0) < tol && std::fabs(l[k - 1].y - y0) < tol &&
                    std::fabs(l[k].x - x1) < tol && std::fabs(l[k].y - y1) < tol)
                    return true;
        return false;
    }
};

// ---- the vertical projection ----------------------------------------------------

// The ranges fill the square axes box (0.1..0.9 of the drawing): the
// points of a known line land where the ranges put them by hand, and the
// lines are cut at the box.
TEST_F(PlotsInTheirBox, VerticalProjectionRangesFillTheSquareBox) {
    open_bare();
    ProjectionPicture p;
    p.xmin = -1000, p.xmax = 600, p.ymin = -250, p.ymax = 50;
    // A straight line as the contour: from 20 m above the lower left
    // corner of the ranges to the middle of the top.
    const float ax = p.xmin, ay = p.ymin + 20, bx = 0.5f * (p.xmin + p.xmax), by = p.ymax;
    p.contour_a = {ax, bx};
    p.contour_b = {ay, by};
    DVMOO(0, {0, 1, 0, 1}, p);
    auto page = [&](float x, float y) {
        return std::array<float, 2>{0.1f + (x - p.xmin) / (p.xmax - p.xmin) * 0.8f,
                                    0.1f + (y - p.ymin) / (p.ymax - p.ymin) * 0.8f};
    };
    const auto a = page(ax, ay), b = page(bx, by);
    EXPECT_TRUE(has_segment(a[0], a[1], b[0], b[1])) << a[0] << " " << a[1] << " " << b[0] << " " << b[1];
    // The sea surface across the box at elevation 0.
    const auto s0 = page(p.xmin, 0), s1 = page(p.xmax, 0);
    EXPECT_TRUE(has_segment(s0[0], s0[1], s1[0], s1[1])) << s0[1];
    const auto& g = kvgl::graphics_state();
    EXPECT_EQ(g.page_limits[0], (std::array<float, 2>{0.1f, 0.9f}));
    EXPECT_EQ(g.page_limits[1], (std::array<float, 2>{0.1f, 0.9f}));
}

// ---- the tension chart ----------------------------------------------------------

// A minimum that went slack (below zero) would draw its column down
// through the line numbers: it ends at the axis, and the rest of the chart
// (columns, levels, legend) is drawn as before.
TEST_F(PlotsInTheirBox, TensionChartColumnsEndAtTheAxesBox) {
    open_bare();
    std::vector<int> lines{1, 2};
    std::vector<int> intact(MAX_LINES, 1);
    std::vector<float> mean(MAX_LINES, 0.0f), extreme(MAX_LINES, 0.0f), breaking(MAX_LINES, 0.0f);
    std::vector<float> positions(2, 0.0f);
    mean[0] = 300e3f, extreme[0] = -200e3f, breaking[0] = 1200e3f;
    mean[1] = 500e3f, extreme[1] = 800e3f, breaking[1] = 1200e3f;
    DTENS(0, {0, 1, 0, 1}, 0, "MIN", lines, intact, 2, mean, extreme, breaking, positions);
    // T max 800 kN: nice 0..1000 by 200 from 0..808; H = 1000 / 0.7,
    // W = 2 / 0.7; the axes box from y0 = 0.18 H to 0.88 H, the column
    // pitch 0.39 W, half-width 0.0975 W.
    const float W = 2 / 0.7f, H = 1000 / 0.7f;
    const float y0 = 0.18f * H, y1 = 0.88f * H, h = 0.0975f * W;
    ASSERT_NEAR(positions[0], 0.355f * W, 1e-4f);
    int in_columns = 0;
    const auto l = polylines();
    for (const auto& line : l) {
        for (std::size_t k = 1; k < line.size(); ++k) {
            for (const ListedPoint& q : {line[k - 1], line[k]}) {
                const bool column = std::fabs(q.x - positions[0]) <= h + 1e-4f ||
                                    std::fabs(q.x - positions[1]) <= h + 1e-4f;
                if (!column) continue;
                ++in_columns;
                EXPECT_GE(q.y, y0 - 1e-3f) << q.x << " " << q.y;
                EXPECT_LE(q.y, y1 + 1e-3f) << q.x << " " << q.y;
            }
        }
    }
    EXPECT_GT(in_columns, 0);
    // Line 1's mean column (left of the centre): its top at 300 kN; its
    // slack minimum (right of it) leaves only the part along the axis.
    // Line 2's hatched extreme column to 800 kN and the levels at 400 and
    // 600 kN across both columns and half a column beyond.
    const float c1 = positions[0], c2 = positions[1];
    EXPECT_TRUE(has_segment(c1 - h, y0 + 300, c1, y0 + 300, 1e-3f));
    EXPECT_TRUE(has_segment(c2, y0 + 800, c2 + h, y0 + 800, 1e-3f));
    EXPECT_TRUE(has_segment(c2 - 1.5f * h, y0 + 400, c2 + 1.5f * h, y0 + 400, 1e-3f));
    EXPECT_TRUE(has_segment(c2 - 1.5f * h, y0 + 600, c2 + 1.5f * h, y0 + 600, 1e-3f));
    // The legend below the axes box is not cut.
    int legend = 0;
    for (const ListedPoint& q : points())
        if (!q.move && q.x < 0.2f * W && q.y < y0 - 1.0f) ++legend;
    EXPECT_GT(legend, 8);
    EXPECT_FALSE(kvgl::graphics_state().clip_to_axes) << "clipping left on";
}

// ---- the transient plots --------------------------------------------------------

// The transient plots take their axes from the values they draw, so a
// curve reaches the box at most; it is cut at the box all the same (the
// track's smoothing passes between its points), and the cut is off again
// for what follows.  A tension that jumps when a line breaks, the track
// that moves with it.
TEST_F(PlotsInTheirBox, TransientCurvesAreCutAtTheirAxesBox) {
    std::vector<float> tension(40), time(40), north(40), east(40), heading(40, 0.0f);
    for (int k = 0; k < 40; ++k) {
        tension[std::size_t(k)] = k < 20 ? 200.0f : 1000.0f;
        north[std::size_t(k)] = k < 20 ? 0.0f : 50.0f;
        east[std::size_t(k)] = 2.0f * float(k);
    }
    open_bare();
    for (int plot : {1, 2, 3}) {
        SCOPED_TRACE(plot == 1 ? "tension" : plot == 2 ? "time series"
                                                       : "track");
        rec.clear();
        // Each curve's part of the stream, the page box it was drawn
        // against and whether the cut was on.
        struct Curve {
            std::size_t from = 0, to = 0;
            std::array<float, 4> box{};
            bool cut = false;
        };
        std::vector<Curve> curves;
        transient_plot_graphics().PLOSMO = [&](std::span<const float> x, std::span<const float> y, int n, int k,
                                               int code) {
            Curve c;
            c.from = rec.lines().size();
            const auto& s = kvgl::graphics_state();
            c.cut = s.clip_to_axes;
            c.box = {s.page_limits[0][0], s.page_limits[0][1], s.page_limits[1][0], s.page_limits[1][1]};
            kvgl::PLOSMO(x, y, n, k, code);
            c.to = rec.lines().size();
            curves.push_back(c);
        };
        if (plot == 1) {
            transient_time_axis(40, 1.0f, time);
            DTRATE(0, 40, time, tension, {0, 1, 0, 1});
        } else if (plot == 2) {
            DTRTIM(0, "Surge*.", "Sway*.", "Tension*.", 40, north, east, tension, time, 1.0f, {0, 1, 0, 1});
        } else {
            DTRAMO(0, 3.1415927f, {0, 1, 0, 1}, north, east, heading, 40, 10, 0.0f, 0.0f);
        }
        ASSERT_EQ(curves.size(), plot == 2 ? 3u : 1u);
        for (const Curve& c : curves) {
            EXPECT_TRUE(c.cut);
            const std::vector<std::string> part(rec.lines().begin() + std::ptrdiff_t(c.from),
                                                rec.lines().begin() + std::ptrdiff_t(c.to));
            int drawn = 0;
            for (const ListedPoint& q : kvgl::testing::listed_points(part)) {
                if (q.move) continue;
                ++drawn;
                EXPECT_GE(q.x, c.box[0] - 1e-5f);
                EXPECT_LE(q.x, c.box[1] + 1e-5f);
                EXPECT_GE(q.y, c.box[2] - 1e-5f);
                EXPECT_LE(q.y, c.box[3] + 1e-5f);
            }
            EXPECT_GT(drawn, 0);
        }
        EXPECT_FALSE(kvgl::graphics_state().clip_to_axes) << "clipping left on";
    }
}

}  // namespace

}  // namespace plots_in_their_box_tests
