// ctest-labels: plot_layer
// The plotting layer's pages, axes, labels and caller stack through the
// recording driver; truth is hand calculation of the nice scales, label
// formats and axis geometry.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/format.hpp"
#include "support/e2e.hpp"

namespace plot_axes_tests {

using namespace kvgl;
using kvgl::testing::ends_run;
using kvgl::testing::listed_points;
using kvgl::testing::ListedPoint;

namespace {

class PlotAxes : public kvgl::testing::RecordingPicture {
protected:
    static int code() { return graphics_state().error_number * 10 + graphics_state().error_severity; }
    // The moves and draws recorded since the last clear.
    std::vector<ListedPoint> points() const { return listed_points(rec.lines()); }
};

void expect_point(const ListedPoint& p, bool move, float x, float y) {
    EXPECT_EQ(p.move, move);
    EXPECT_NEAR(p.x, x, 1e-6f);
    EXPECT_NEAR(p.y, y, 1e-6f);
}

// ---- nice scale and label format ---------------------------------------------

TEST_F(PlotAxes, NiceScales) {
    const struct {
        float xmin, xmax;
        int n;
        float nmin, nmax, step;
    } cases[] = {
        {0, 10, 5, 0, 10, 2},
        {0.3f, 9.7f, 5, 0, 10, 2},
        {-10, -0.5f, 5, -10, 2, 2},  // b between -1 and 0 gives j = 1
        {123, 4567, 5, 0, 5000, 1000},
        {0.013f, 0.087f, 5, 0, 0.1f, 0.02f},
        {-7, 3, 4, -8, 4, 2},
    };
    for (const auto& c : cases) {
        float lo = 0, hi = 0, st = 0;
        NICLAB(c.xmin, c.xmax, c.n, lo, hi, st);
        EXPECT_NEAR(lo, c.nmin, 1e-5f * std::max(1.0f, std::fabs(c.nmin))) << c.xmin << " " << c.xmax;
        EXPECT_NEAR(hi, c.nmax, 1e-5f * std::max(1.0f, std::fabs(c.nmax))) << c.xmin << " " << c.xmax;
        EXPECT_NEAR(st, c.step, 1e-6f * std::max(1.0f, c.step)) << c.xmin << " " << c.xmax;
    }
}

TEST_F(PlotAxes, NiceScaleOfAnEmptyRangeEndsTheRun) {
    const struct {
        float xmin, xmax;
        int n, argument, value;
    } cases[] = {{5, 5, 5, 1, 0}, {1, 0, 5, 1, 0}, {0, 1, 0, 3, 0}, {0, 1, 1001, 3, 1001}};
    for (const auto& c : cases) {
        float lo = 0, hi = 0, st = 0;
        EXPECT_TRUE(ends_run([&] { NICLAB(c.xmin, c.xmax, c.n, lo, hi, st); }));
        EXPECT_EQ(code(), 113);
        EXPECT_EQ(graphics_state().error_routine, 642);
        EXPECT_EQ(graphics_state().error_argument, c.argument);
        EXPECT_EQ(graphics_state().error_value, c.value);
        EXPECT_EQ(graphics_state().plot_depth, 0);  // the guard popped on the way out
        restart();
    }
}

TEST_F(PlotAxes, LabelFormats) {
    const struct {
        float first, last, step;
        int kind, width, decimals;
    } cases[] = {
        {0, 3, 0.5f, 2, 3, 1},
        {0, 6000, 1000, 1, 4, 0},
        {-2.5f, 2.5f, 0.5f, 2, 4, 1},
        {0, 0.003f, 0.001f, 2, 5, 3},
        {0, 1.0e6f, 2.0e5f, 3, 7, 1},
        {0, 12, 2, 1, 2, 0},
        {-100, 100, 50, 1, 4, 0},
    };
    for (const auto& c : cases) {
        int kind = 0, width = 0, decimals = 0;
        NICFMT(c.first, c.last, c.step, kind, width, decimals);
        EXPECT_EQ(kind, c.kind) << c.first << " " << c.last << " " << c.step;
        EXPECT_EQ(width, c.width) << c.first << " " << c.last << " " << c.step;
        EXPECT_EQ(decimals, c.decimals) << c.first << " " << c.last << " " << c.step;
    }
}

TEST_F(PlotAxes, LabelTexts) {
    const struct {
        float value;
        int kind, width, decimals;
        const char* text;
    } cases[] = {
        {0.5f, 2, 2, 1, ".5"},
        {-0.5f, 2, 3, 1, "-.5"},
        {0.5f, 2, 3, 1, "0.5"},
        {-2.5f, 2, 4, 1, "-2.5"},
        {2.5f, 1, 2, 0, "3"},
        {-2.5f, 1, 2, 0, "-3"},
        {6000, 1, 4, 0, "6000"},
        {12345, 1, 3, 0, "***"},
        {0.003f, 2, 5, 3, "0.003"},
        {1.0e6f, 3, 7, 1, "1.0E+06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FORMAT_LABEL(c.value, c.kind, c.width, c.decimals), c.text) << c.value;
}

// ---- axes ----------------------------------------------------------------------

TEST_F(PlotAxes, AxisAtThePageEdge) {
    DEFAX(0, 10, 2, 1);
    DEFAX(0, 1, 0.5f, 2);
    rec.clear();
    AXIS(1, 1);
    const auto p = points();
    ASSERT_EQ(p.size(), 2u + 12u);
    expect_point(p[0], true, 0.85f, 0.15f);
    expect_point(p[1], false, 0.15f, 0.15f);
    for (int k = 0; k < 6; ++k) {
        const float x = 0.15f + 0.14f * static_cast<float>(k);
        expect_point(p[static_cast<std::size_t>(2 + 2 * k)], true, x, 0.15f);
        expect_point(p[static_cast<std::size_t>(3 + 2 * k)], false, x, 0.1375f);
    }
    // Axis 2 on side 2 (the right edge): its ticks point to the right.
    rec.clear();
    AXIS(1, -2);
    const auto q = points();
    ASSERT_EQ(q.size(), 2u + 6u);
    expect_point(q[0], true, 0.85f, 0.85f);
    expect_point(q[1], false, 0.85f, 0.15f);
    expect_point(q[4], true, 0.85f, 0.5f);
    expect_point(q[5], false, 0.8625f, 0.5f);
}

TEST_F(PlotAxes, AxisNextToAnUndrawnOneIsDrawnAtTheEdge) {
    DEFAX(0, 10, 2, 1);
    DEFAX(0, 1, 0.5f, 2);
    rec.clear();
    AXIS(2, 1);
    const auto p = points();
    ASSERT_FALSE(p.empty());
    expect_point(p[0], true, 0.85f, 0.15f);
    // A second axis next to the first lies below its ticks, without a report.
    rec.clear();
    AXIS(2, 1);
    // One report: error 64, severity 2, routine 610, argument 1, value 2.
    const std::vector<int> report = report_values(out.text());
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0], 64);
    EXPECT_EQ(report[1], 2);
    EXPECT_EQ(report[3], 610);
    EXPECT_EQ(report[4], 1);
    EXPECT_EQ(report[5], 2);
    expect_point(points().at(0), true, 0.85f, 0.1375f);
}

TEST_F(PlotAxes, AxisThroughTheCurrentPointAndUndrawnAxis) {
    DEFAX(0, 10, 2, 1);
    DEFAX(-1, 1, 0.5f, 2);
    float px = 0, py = 0;
    PLOPAG(3, 0, px, py);
    EXPECT_NEAR(px, 0.15f + 0.7f * 0.3f, 1e-6f);
    EXPECT_NEAR(py, 0.5f, 1e-6f);
    LINE(px, py, 0);
    rec.clear();
    AXIS(0, 1);
    auto p = points();
    ASSERT_GE(p.size(), 2u);
    expect_point(p[0], true, 0.85f, 0.5f);
    expect_point(p[1], false, 0.15f, 0.5f);
    rec.clear();
    AXIS(-1, 2);  // placed, not drawn
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(graphics_state().current_axis, 2);
}

TEST_F(PlotAxes, AutomaticAxisFromATable) {
    const std::vector<float> t{4567, 123, 1.0e30f, 2000};
    DEFAXA(t, 4, 1);
    EXPECT_EQ(graphics_state().axis_limits[0][0], 0.0f);
    EXPECT_EQ(graphics_state().axis_limits[0][1], 5000.0f);
    EXPECT_EQ(graphics_state().axis_step[0], 1000.0f);
    DEFAXA(t, -3, 2);  // reversed
    EXPECT_EQ(graphics_state().axis_limits[1][0], 5000.0f);
    EXPECT_EQ(graphics_state().axis_limits[1][1], 0.0f);
    EXPECT_EQ(graphics_state().axis_step[1], -1000.0f);
    float px = 0, py = 0;
    PLOPAG(1000, 1000, px, py);
    EXPECT_NEAR(px, 0.15f + 0.7f * 0.2f, 1e-6f);
    EXPECT_NEAR(py, 0.85f - 0.7f * 0.2f, 1e-6f);
    // The reversed axis ticks from its start, 5000, downwards.
    EXPECT_EQ(graphics_state().first_tick[1], 5000.0f);
    EXPECT_EQ(graphics_state().tick_count[1], 6);
}

TEST_F(PlotAxes, FatalArgumentsAndStates) {
    const struct {
        const char* what;
        void (*body)();
        int code, routine, argument, value;
    } cases[] = {
        {"DEFPAG max <= min", [] { DEFPAG(0.5f, 0.5f, 1); }, 623, 600, 2, 0},
        {"DEFPAG direction", [] { DEFPAG(0, 1, 4); }, 113, 600, 3, 4},
        {"DEFAX start = end", [] { DEFAX(1, 1, 1, 1); }, 623, 601, 2, 0},
        {"DEFAX NaN end", [] { DEFAX(0, std::nanf(""), 1, 1); }, 623, 601, 2, 0},
        {"DEFAX step sign", [] { DEFAX(0, 1, -0.5f, 1); }, 623, 601, 3, 0},
        {"DEFAX zero step", [] { DEFAX(1, 0, 0, 2); }, 623, 601, 3, 0},
        {"DEFAX axis", [] { DEFAX(0, 1, 1, 0); }, 113, 601, 4, 0},
        {"SELAX 3", [] { SELAX(3); }, 113, 603, 1, 3},
        {"axis 2 undefined", [] { DEFAX(0, 1, 1, 1); AXIS(1, 1); }, 613, 610, 0, 2},
        {"AXIS code", [] { DEFAX(0, 1, 1, 1); DEFAX(0, 1, 1, 2); AXIS(4, 1); }, 113, 610, 1, 4},
        {"AXLAB no axis", [] { DEFAX(0, 1, 1, 1); AXLAB(1, 2, 0); }, 633, 611, 0, 0},
        {"AXALAB no axis", [] { AXALAB(); }, 633, 672, 0, 0},
        {"AXTIT no axis", [] { AXTIT("X"); }, 633, 614, 0, 0},
        {"AXLAB kind", [] { AXLAB(4, 2, 0); }, 113, 611, 1, 4},
        {"DEFAXA n", [] { std::vector<float> t{1, 2}; DEFAXA(t, 10001, 1); }, 113, 670, 2, 10001},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ends_run(c.body)) << c.what;
        EXPECT_EQ(code(), c.code) << c.what;
        EXPECT_EQ(graphics_state().error_routine, c.routine) << c.what;
        EXPECT_EQ(graphics_state().error_argument, c.argument) << c.what;
        EXPECT_EQ(graphics_state().error_value, c.value) << c.what;
        restart();
    }
}

// ---- labels and titles ---------------------------------------------------------

TEST_F(PlotAxes, AutomaticLabelsUnderTheTicks) {
    SOFCHA(0);  // device characters: the texts reach the listing
    DEFAX(0, 10, 2, 1);
    DEFAX(0, 1, 0.5f, 2);
    AXIS(1, 1);
    rec.clear();
    AXALAB();
    EXPECT_EQ(sent_texts(), (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
    // Each label is centred (just 0.5) on its tick, its reference point
    // half a glyph height below the tick ends: across = -0.5 h - 0.25 h -
    // 0.5 x 0.5 h = -h with h = 0.025, under the page's bottom edge 0.15.
    // The device text starts half its width to the left and, with the
    // vertical justification 0.25, a quarter height lower: the width of n
    // characters is (n - 0.3) x 0.0125 (the glyph factor 0.7 on the last).
    std::vector<ListedPoint> starts;
    for (const ListedPoint& q : points())
        if (q.move) starts.push_back(q);
    ASSERT_EQ(starts.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const float width = ((k == 5 ? 2.0f : 1.0f) - 0.3f) * 0.0125f;
        expect_point(starts[static_cast<std::size_t>(k)], true, 0.15f + 0.14f * static_cast<float>(k) - 0.5f * width,
                     0.125f - 0.25f * 0.025f);
    }
    EXPECT_NEAR(graphics_state().CURRENT_AXIS_RECORD.axis_offset, -0.04375f, 1e-7f);
    // The justification and the angle are the caller's again.
    EXPECT_EQ(device_interface().just_h, 0.0f);
    EXPECT_EQ(device_interface().just_v, 0.0f);
    EXPECT_EQ(device_interface().rotation_angle, 0.0f);
}

TEST_F(PlotAxes, LabelsThatWouldTouchAreTurned) {
    SOFCHA(0);
    DEFAX(0, 100, 2, 1);  // 51 ticks 0.014 apart; "100" is wider
    DEFAX(0, 1, 0.5f, 2);
    AXIS(1, 1);
    rec.clear();
    AXALAB();
    EXPECT_EQ(sent_texts().size(), 51u);
    // Turned text advances at 0.5340708 rad (hardware text: start point,
    // up point, advance point); afterwards the angle is 0 again.
    std::vector<ListedPoint> start, advance;
    for (const std::string& l : rec.lines()) {
        if (l.starts_with("INSTR 5/1:")) start = listed_points({l});
        if (l.starts_with("INSTR 5/5:")) {
            advance = listed_points({"INSTR 5/3:" + l.substr(10)});
            break;
        }
    }
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(advance.size(), 1u);
    EXPECT_NEAR(std::atan2(advance[0].y - start[0].y, advance[0].x - start[0].x), 0.5340708f, 1e-4f);
    EXPECT_EQ(device_interface().rotation_angle, 0.0f);
    // Slanted labels grow outwards by their farthest extent: the widest
    // label "100" ((3 - 0.3) x 0.0125) x sin + 0.5 x 0.025 x cos.
    const float sn = std::sin(0.5340708f), cs = std::cos(0.5340708f);
    const float extent = 2.7f * 0.0125f * sn + 0.5f * 0.025f * cs;
    EXPECT_NEAR(graphics_state().CURRENT_AXIS_RECORD.axis_offset,
                -0.0125f - 0.25f * 0.025f - 0.5f * 0.025f - extent, 2e-4f);
}

TEST_F(PlotAxes, TitleAtAnIllegalAngleDrawsNothing) {
    DEFAX(0, 10, 2, 1);
    DEFAX(0, 1, 0.5f, 2);
    AXIS(1, 1);
    CROTA(0.7854f);
    rec.clear();
    AXTIT("Offset (m)");
    EXPECT_EQ(code(), 651);
    EXPECT_EQ(graphics_state().error_routine, 614);
    EXPECT_TRUE(points().empty());
}

TEST_F(PlotAxes, TitleAlongTheAxisEndsAtItsEnd) {
    SOFCHA(0);
    DEFAX(0, 10, 2, 1);
    DEFAX(0, 1, 0.5f, 2);
    AXIS(1, 1);
    rec.clear();
    AXTIT("Offset (m)");
    EXPECT_EQ(sent_texts(), (std::vector<std::string>{"Offset (m)"}));
    // across = offset after the line (-0.0125) - 0.25 h - 0.5 x 0.5 h.
    // The title's reference point ends the axis; the text ends there
    // (just 1) and its baseline lies a quarter height lower (just 0.25).
    const auto p = points();
    ASSERT_GE(p.size(), 1u);
    expect_point(p[0], true, 0.85f - 9.7f * 0.0125f, 0.15f - 0.0125f - 0.00625f - 0.00625f - 0.00625f);
    EXPECT_NEAR(graphics_state().CURRENT_AXIS_RECORD.axis_offset, -0.0125f - 0.00625f - 0.0125f - 0.0125f, 1e-7f);
}

// ---- millimetres ---------------------------------------------------------------

TEST_F(PlotAxes, MillimetreLengths) {
    rec.capability_reals = {1, 1, 1, 0.2f};
    float ux = -7, uy = -7;
    MMLENG("NDC", ux, uy);
    EXPECT_NEAR(ux, 0.005f, 1e-9f);
    EXPECT_NEAR(uy, 0.005f, 1e-9f);
    ux = uy = 0;
    MMLENG("page", ux, uy);  // matches PAG regardless of case
    EXPECT_NEAR(ux, 0.005f, 1e-9f);
    WINDW(0, 10, 0, 5);
    MMLENG("WIN", ux, uy);
    EXPECT_NEAR(ux, 0.05f, 1e-7f);
    EXPECT_NEAR(uy, 0.025f, 1e-7f);
    DEFAX(0, 1, 1, 1);
    DEFAX(0, 10, 1, 2);
    // A data unit is 0.7 window units in x (0.07 NDC) and 0.07 in y (0.014 NDC).
    MMLENG("PLO", ux, uy);
    EXPECT_NEAR(ux, 0.005f / 0.07f, 1e-6f);
    EXPECT_NEAR(uy, 0.005f / 0.014f, 1e-5f);
    ux = uy = 42;
    MMLENG("XYZ", ux, uy);
    EXPECT_EQ(code(), 682);
    EXPECT_EQ(graphics_state().error_value, -1);
    EXPECT_EQ(ux, 42.0f);
    EXPECT_EQ(uy, 42.0f);
    EXPECT_EQ(MATCH_KEYWORD("PLOPAGWINNDC", 4, "NDC"), 4);
    EXPECT_EQ(MATCH_KEYWORD("AB CD ", 2, "cdx"), 2);
    EXPECT_EQ(MATCH_KEYWORD("PLOPAGWINNDC", 4, "PA"), 0);
}

// ---- caller stack and traceback ------------------------------------------------

TEST_F(PlotAxes, CallerStackDepth) {
    for (int k = 0; k < 5; ++k) PUSH_ROUTINE(600 + k);
    EXPECT_EQ(graphics_state().plot_depth, 5);
    EXPECT_TRUE(ends_run([] { PUSH_ROUTINE(699); }));
    EXPECT_EQ(code(), 163);
    restart();
    EXPECT_TRUE(ends_run([] { POP_ROUTINE(); }));
    EXPECT_EQ(code(), 163);
}

TEST_F(PlotAxes, CallsInsideAPlottingRoutineAreNotCounted) {
    const int before = graphics_state().call_count;
    DEFAX(0, 10, 2, 1);  // moves the current point through LINE
    DEFAX(0, 1, 0.5f, 2);
    AXIS(1, 1);  // SELAX, DATCHR and LINE inside
    EXPECT_EQ(graphics_state().call_count, before + 3);
    EXPECT_EQ(graphics_state().plot_depth, 0);
}

}  // namespace

// The error report of a fatal error inside a nested plotting call lists the
// routines that called it.
TEST(PlotTraceback, FatalNiceScaleInsideAnAutomaticAxis) {
    e2e::CapturedUnit out{41};
    talvex::reset_run_state();
    int in = 5, print = out.unit();
    talvex::IO_UNITS_GETSET(1, in, print);
    KVGL();
    const std::vector<float> t{1.0e30f, 1.0e30f, 1.0e30f};
    EXPECT_TRUE(ends_run([&] { DEFAXA(t, 3, 1); }));
    EXPECT_EQ(out.text(),
              " **KVGL ERROR            11\n"
              " * SEVERITY               3\n"
              " * CALL NO.               2\n"
              " * ROUTINE NO.          642\n"
              " * ARGUMENT NO.           1\n"
              " * VALUE                  0\n"
              " **KVGL VERSION        9408\n"
              " * Called by           670\n");
    talvex::reset_run_state();
}

// The full axis plot of the test program: its listing was reviewed by
// hand (ticks at 0.15 + 0.14 k and 0.2 + 0.1 k, label texts, the gap of
// the polyline at x = 4, the smooth curve through the six points, the
// triangles of 3 mm), and the SVG driver's document is valid and renders.
TEST(PlotProgram, AxisPlotListingAndDocument) {
    e2e::ScratchDir dir;
    const e2e::RunResult r =
        e2e::run_program(dir, {KVGL_TESTPIC_EXE, "rec", "--script", "axis_plot.txt"}, {}, "", 30);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string expected = e2e::read_file(std::string(KVGL_TESTPIC_DIR) + "/axis_plot.listing");
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(kvgl::testing::compare_listing(kvgl::testing::listing_lines(expected),
                                               kvgl::testing::listing_lines(r.out)));

    const e2e::RunResult svg =
        e2e::run_program(dir, {KVGL_TESTPIC_EXE, "95", "plot.svg", "--script", "axis_plot.txt"}, {}, "", 30);
    EXPECT_EQ(svg.exit_code, 0) << svg.err;
    const std::string run = "cd '" + dir.path().string() +
                            "' && xmllint --noout plot.svg > x.err 2>&1 && rsvg-convert -o plot.png plot.svg > r.err 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << dir.read("x.err") << dir.read("r.err");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "plot.png"));
}

// An error of a kernel routine called by a plotting routine lists that
// routine too, under the call number of the plotting call.
TEST(PlotTraceback, KernelErrorInsideAPlottingCall) {
    e2e::CapturedUnit out{41};
    talvex::reset_run_state();
    kvgl::testing::RecordingDriver rec;
    rec.install();
    int in = 5, print = out.unit();
    talvex::IO_UNITS_GETSET(1, in, print);
    NITDEV(1);
    const int call = graphics_state().call_count + 1;
    DEFAX(0, 1, 1, 1);  // moves the current point: no picture is open (error 082)
    const std::vector<std::string> lines = e2e::split_lines(out.text());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], " **KVGL ERROR             8");
    EXPECT_EQ(lines[1], " * SEVERITY               2");
    EXPECT_EQ(lines[2], " * CALL NO.      " + fio::edit_I(call, 10));
    EXPECT_EQ(lines[3], " * ROUTINE NO.          106");
    EXPECT_EQ(lines[7], " * Called by           601");
    EXPECT_EQ(graphics_state().plot_depth, 0);
    talvex::reset_run_state();
}

}  // namespace plot_axes_tests
