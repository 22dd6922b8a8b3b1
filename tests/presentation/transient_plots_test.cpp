// ctest-labels: transient_plots
// The transient plots: the drawings and the frame steps through a recording
// double of the graphics library, the plotting aids and the frame (call
// sequences and values against hand calculation), and the three plots
// drawn through the real frame into PostScript files read by ghostscript.
#include <algorithm>
#include <cstdio>
#include <array>
#include <cmath>
#include <string>
#include <vector>
#include <numbers>

#include <gtest/gtest.h>

#include "app/graphics_driver_table.hpp"
#include "app/shared_blocks.hpp"
#include "presentation/plot_frame.hpp"
#include "presentation/plot_frame_support.hpp"
#include "presentation/transient_plot_recorder.hpp"
#include "presentation/transient_plots.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "support/dialogue_harness.hpp"
#include "support/e2e.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "platform/fio/fio.hpp"
#include "utility/math_constants.hpp"

namespace transient_plots_tests {

namespace {

using namespace talvex;
using transient_plot_test::Call;
using transient_plot_test::Recorder;

// Converts a signed index to the size_t that vector subscripts take, since the recorder's
// index_of, the case tables and the loop counters all work in int.
std::size_t at(int k) { return static_cast<std::size_t>(k); }

// Gives s as exactly n characters: blanks are appended when it is shorter, and it is cut when
// longer. pad("*.", 4) gives "*.  ". The tests use it to build the fixed-width title (50) and
// caption lines (64) that the frame receives.
std::string pad(const std::string& s, std::size_t n) {
    std::string r = s;
    r.resize(n, ' ');
    return r;
}

// Each test gets a fresh Recorder whose lambdas replace the graphics, plotting-aid and frame
// routines, so every call made by the drawing under test goes into rec.calls rather than to a
// device.
class TransientPlots : public ::testing::Test {
protected:
    Recorder rec;
    // Unit vector handed to the plot entry points. The frame tests expect 72 to be offered as the
    // screen code, -2190 as the numbered-plot code and 20 as the unit given to TITLE, all taken
    // from here.
    std::array<int, UNIT_VECTOR_LENGTH> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    void SetUp() override {
        // Run state is reset before the hooks are installed and again in TearDown, so whatever one
        // test leaves in the shared run state cannot reach the next.
        reset_run_state();
        // The lambdas capture this, so they stay valid only while the fixture's rec lives. That
        // covers the whole test.
        rec.install();
    }
    void TearDown() override { reset_run_state(); }

    // The range handed to pre_niclab for the track's axis in a direction:
    // the east range (direction 1) is widened first, then the north one.
    std::array<float, 2> range_before_widening(int direction) const {
        // Each pre_niclab record holds the range as handed over in f[0], f[1] and the widened
        // range in f[2], f[3]. Direction 1 maps to the first record and direction 2 to the second.
        const auto widen = rec.named("pre_niclab");
        const std::size_t k = direction == 1 ? 0 : 1;
        // With any count other than two, the test fails but still gets {0, 0} to compare, so the
        // assertions that follow report too rather than crash.
        if (widen.size() != 2) {
            ADD_FAILURE() << "the track widens " << widen.size() << " ranges";
            return {0, 0};
        }
        return {widen[k].f[0], widen[k].f[1]};
    }
    // Returns the first DEFAX whose integer argument equals the direction. DEFAX records f as
    // {low, high, step}.
    const Call& defax(int direction) const {
        // Static, so the reference handed back on a miss outlives the call.
        static Call none;
        for (const Call& c : rec.calls)
            if (c.name == "DEFAX" && c.i[0] == direction) return c;
        ADD_FAILURE() << "no DEFAX in direction " << direction;
        return none;
    }
};

// ---- time axis -----------------------------------------------------------------

TEST(TransientTimeAxis, StartsAtZeroAndAddsTheStep) {
    // Filled with -1 so that entries the routine leaves alone stay visible. With n = 1 only t[0]
    // is written; with n = 4 and step 0.25 it holds 0, 0.25, 0.5, 0.75, all exact in float.
    std::vector<float> t(4, -1.0f);
    transient_time_axis(1, 0.25f, t);
    EXPECT_EQ(t, (std::vector<float>{0.0f, -1.0f, -1.0f, -1.0f}));
    transient_time_axis(4, 0.25f, t);
    EXPECT_EQ(t, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
}

// ---- the track ----------------------------------------------------------------

struct ArrowCase {
    // Number of track points.
    int N;
    // Steps that must carry a heading arrow.
    std::vector<int> steps;  // 1-based
};

TEST_F(TransientPlots, HeadingArrowsEveryTenthStepPointAlongTheHeading) {
    // Arrows fall on steps 1, 11, 21, ..., that is every tenth step from the first while the step
    // is at most N. So N = 20 stops at 11, while N = 21 reaches 21. A single point still gets its
    // arrow.
    const ArrowCase cases[] = {{25, {1, 11, 21}}, {20, {1, 11}}, {21, {1, 11, 21}}, {11, {1, 11}}, {1, {1}}};
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.N);
        rec.calls.clear();
        // Headings default to 1 rad. Only the headings at arrow steps are checked.
        std::vector<float> x1(at(c.N)), x2(at(c.N)), psi(at(c.N), 1.0f);
        for (int k = 0; k < c.N; ++k) {
            // North coordinate x1 grows 2 m per step and east coordinate x2 grows 0.5 m, so the
            // two axes have different extents.
            x1[at(k)] = 2.0f * float(k);
            x2[at(k)] = 0.5f * float(k);
        }
        // The drawn angle is pi/2 minus the heading. Heading 0 gives pi/2, heading pi/2 gives 0,
        // and heading pi/4 gives pi/4, as the angles table expects.
        psi[0] = 0.0f;                        // north: straight up
        if (c.N > 10) psi[10] = PI_F / 2.0f;  // east: to the right
        if (c.N > 20) psi[20] = PI_F / 4.0f;
        // Orientation 0 (upright), PI_F as the first arrow argument, arrows every 10 steps, and a
        // fixed point at the origin.
        DTRAMO(0, PI_F, rec.drawing, x1, x2, psi, c.N, 10, 0.0f, 0.0f);
        const auto arrows = rec.named("DARROW");
        ASSERT_EQ(arrows.size(), c.steps.size());
        const Call& vertical = defax(2);
        // Arrow length is 3 % of the north axis span as defined by DEFAX in direction 2, i.e.
        // after rounding to nice values.
        const float length = 0.03f * (vertical.f[1] - vertical.f[0]);
        const float angles[] = {PI_F / 2.0f, 0.0f, PI_F / 4.0f};
        for (std::size_t j = 0; j < arrows.size(); ++j) {
            const std::size_t k = at(c.steps[j] - 1);
            const Call& a = arrows[j];
            // DARROW records {PI_F as passed, east x, north y, angle, length}. East is therefore
            // across the page and north up.
            EXPECT_EQ(a.f[0], PI_F);
            EXPECT_EQ(a.f[1], x2[k]);
            EXPECT_EQ(a.f[2], x1[k]);
            EXPECT_NEAR(a.f[3], angles[j], 1e-6f);
            EXPECT_FLOAT_EQ(a.f[4], length);
        }
        // Each arrow follows a move to its point.
        for (std::size_t k = 1; k < rec.calls.size(); ++k) {
            if (rec.calls[k].name != "DARROW") continue;
            const Call& move = rec.calls[k - 1];
            EXPECT_EQ(move.name, "PLOLIN");
            EXPECT_EQ(move.i[0], 0);
            EXPECT_EQ(move.f[0], rec.calls[k].f[1]);
            EXPECT_EQ(move.f[1], rec.calls[k].f[2]);
        }
    }
}

struct ScaleCase {
    const char* what;
    // Straight tracks of 11 points from the origin to this end.
    float x1_end, x2_end;              // tracks from (0, 0) straight to (x1_end, x2_end)
    // Expected ranges as handed to pre_niclab, after the margins and the equal-scale widening.
    float x1_lo, x1_hi, x2_lo, x2_hi;  // ranges handed to pre_niclab
};

TEST_F(TransientPlots, TrackRangesGetMarginsAndEqualScales) {
    // A 5 % margin of the longer span goes on each end, and the shorter range is widened about its
    // centre to the same padded span. North longer: x1 0..100 becomes -5..105 (span 110), and x2
    // 0..20 becomes 10 +/- 55 = -45..65. South-west: x1 -40..0 becomes -42..2 (span 44), and x2
    // -10..0 becomes -5 +/- 22 = -27..17.
    const ScaleCase cases[] = {
        {"north longer", 100.0f, 20.0f, -5.0f, 105.0f, -45.0f, 65.0f},
        {"east longer", 20.0f, 100.0f, -45.0f, 65.0f, -5.0f, 105.0f},
        {"south-west", -40.0f, -10.0f, -42.0f, 2.0f, -27.0f, 17.0f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        rec.calls.clear();
        const int N = 11;
        std::vector<float> x1(N), x2(N), psi(N, 0.0f);
        for (int k = 0; k < N; ++k) {
            x1[at(k)] = c.x1_end * float(k) / 10.0f;
            x2[at(k)] = c.x2_end * float(k) / 10.0f;
        }
        DTRAMO(0, PI_F, rec.drawing, x1, x2, psi, N, 10, 0.0f, 0.0f);
        // pre_niclab is called for east first, then north.
        const auto north = range_before_widening(2), east = range_before_widening(1);
        EXPECT_NEAR(north[0], c.x1_lo, 1e-4f);
        EXPECT_NEAR(north[1], c.x1_hi, 1e-4f);
        EXPECT_NEAR(east[0], c.x2_lo, 1e-4f);
        EXPECT_NEAR(east[1], c.x2_hi, 1e-4f);
        // NICLAB with 6 intervals on both; the axes keep equal scales also
        // after the rounding to nice values: both of one length, each over
        // its nice range.
        const auto nice = rec.named("NICLAB");
        ASSERT_EQ(nice.size(), 2u);
        // Both NICLAB calls ask for 6 intervals.
        for (const Call& n : nice) EXPECT_EQ(n.i[0], 6);
        const Call &across = defax(1), &up = defax(2);
        // Equal lengths of the across and up axes keep one metre the same size in both directions
        // on the square drawing box (0.6 by 0.6).
        EXPECT_FLOAT_EQ(across.f[1] - across.f[0], up.f[1] - up.f[0]);
        // NICLAB records {lo, hi, n_lo, n_hi, step}. Each DEFAX range must cover the nice range
        // NICLAB returned for the same axis: east first, north second.
        for (const auto& [axis, n] : {std::pair{&across, &nice[0]}, std::pair{&up, &nice[1]}}) {
            EXPECT_LE(axis->f[0], n->f[2]);
            EXPECT_GE(axis->f[1], n->f[3]);
        }
    }
}

TEST_F(TransientPlots, StandingStillGivesTwoDegenerateRangesWidenedBeforeNiceValues) {
    // All points coincide, so both spans are zero. The 5 % margin adds nothing, and pre_niclab
    // receives 3..3 and 7..7.
    std::vector<float> x1(5, 3.0f), x2(5, 7.0f), psi(5, 0.0f);
    DTRAMO(0, PI_F, rec.drawing, x1, x2, psi, 5, 10, 0.0f, 0.0f);
    const auto widen = rec.named("pre_niclab");
    ASSERT_EQ(widen.size(), 2u);
    const auto north = range_before_widening(2), east = range_before_widening(1);
    EXPECT_EQ(north, (std::array<float, 2>{3.0f, 3.0f}));
    EXPECT_EQ(east, (std::array<float, 2>{7.0f, 7.0f}));
    // What NICLAB was given is the widened range.
    for (const Call& n : rec.named("NICLAB")) EXPECT_EQ(n.f[1] - n.f[0], 2.0f);
}

struct FixedCase {
    const char* what;
    // Fixed point, north and east.
    float xf1, xf2;
    // Whether the fixed point is drawn and enters the ranges.
    bool in_use;
    float x1_lo, x1_hi;  // north range handed to pre_niclab
};

TEST_F(TransientPlots, FixedPointOnlyWhenAwayFromZero) {
    // Per the case names, a fixed point within 0.01 m of the origin is left out: the north range
    // is then 100..110 with a 0.5 margin, 99.5..110.5. Once it is 0.02 m away, it joins the range.
    // At east 0.02, north spans 0..110 with margin 5.5, giving -5.5..115.5. At north 0.02, the
    // span is 109.98 with margin 5.499.
    const FixedCase cases[] = {
        {"within 0.01 m", 0.005f, -0.009f, false, 99.5f, 110.5f},
        {"east 0.02 m", 0.0f, 0.02f, true, -5.5f, 115.5f},
        {"north 0.02 m", 0.02f, 0.0f, true, 0.02f - 5.499f, 115.499f},
    };
    // Height 0.45 over width 0.6.
    const PlotBox box{0.2f, 0.8f, 0.1f, 0.55f};  // aspect 0.75
    // Character width and height in window units: aspect / 70 and 1 / 40, the same sizes CSIZES is
    // given in the frame test.
    const float cw = 0.75f / 70.0f, ch = 1.0f / 40.0f;
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.what);
        rec.calls.clear();
        const int N = 6;
        std::vector<float> x1(N), x2(N), psi(N, 0.0f);
        for (int k = 0; k < N; ++k) {
            x1[at(k)] = 100.0f + 2.0f * float(k);
            x2[at(k)] = 50.0f + 2.0f * float(k);
        }
        DTRAMO(0, PI_F, box, x1, x2, psi, N, 10, c.xf1, c.xf2);
        const auto north = range_before_widening(2);
        EXPECT_NEAR(north[0], c.x1_lo, 2e-3f);
        EXPECT_NEAR(north[1], c.x1_hi, 2e-3f);

        const auto markers = rec.named("MARKER");
        const auto texts = rec.named("CHARC");
        // Marker 6 marks the start on the track and in the legend. Marker 5 marks the fixed point
        // in both places, but only when it is drawn.
        const int fives = int(std::count_if(markers.begin(), markers.end(), [](const Call& m) { return m.i[0] == 5; }));
        const int sixes = int(std::count_if(markers.begin(), markers.end(), [](const Call& m) { return m.i[0] == 6; }));
        EXPECT_EQ(sixes, 2);
        EXPECT_EQ(fives, c.in_use ? 2 : 0);
        ASSERT_EQ(texts.size(), c.in_use ? 2u : 1u);
        EXPECT_EQ(texts[0].text, "Start position*.");
        // 16 is the length of "Start position*.", terminator included.
        EXPECT_EQ(texts[0].i[0], 16);
        // The start: a move to the first point and marker 6.
        const int start = rec.index_of("PLOLIN", at(rec.index_of("PLOSMO")));
        ASSERT_GE(start, 0);
        EXPECT_EQ(rec.calls[at(start)].f, (std::vector<float>{x2[0], x1[0]}));
        EXPECT_EQ(rec.calls[at(start)].i[0], 0);
        EXPECT_EQ(rec.calls[at(start + 1)].name, "MARKER");
        EXPECT_EQ(rec.calls[at(start + 1)].i[0], 6);
        // Legend: marker 6 at (8 cw, 3 ch), text from (10 cw, 2.5 ch).
        const int legend = rec.index_of("LINE", at(rec.index_of("DARROW")));
        ASSERT_GE(legend, 0);
        const auto& L = rec.calls;
        EXPECT_NEAR(L[at(legend)].f[0], 8 * cw, 1e-7f);
        EXPECT_NEAR(L[at(legend)].f[1], 3 * ch, 1e-7f);
        EXPECT_EQ(L[at(legend)].i[0], 0);
        EXPECT_EQ(L[at(legend + 1)].name, "MARKER");
        EXPECT_NEAR(L[at(legend + 2)].f[0], 10 * cw, 1e-7f);
        EXPECT_NEAR(L[at(legend + 2)].f[1], 2.5f * ch, 1e-7f);
        // The fixed point follows the start marker on the track, and its legend entry sits one
        // character height below the start entry.
        if (c.in_use) {
            EXPECT_EQ(L[at(start + 2)].name, "PLOLIN");
            EXPECT_EQ(L[at(start + 2)].f, (std::vector<float>{c.xf2, c.xf1}));
            EXPECT_EQ(L[at(start + 2)].i[0], 2);
            EXPECT_EQ(L[at(start + 3)].i[0], 5);
            EXPECT_EQ(texts[1].text, "Fixed point*.");
            const int second = legend + 4;
            EXPECT_EQ(L[at(second)].name, "LINE");
            EXPECT_NEAR(L[at(second)].f[0], 8 * cw, 1e-7f);
            EXPECT_NEAR(L[at(second)].f[1], 2 * ch, 1e-7f);
            EXPECT_EQ(L[at(second)].i[0], 2);
            EXPECT_EQ(L[at(second + 1)].i[0], 5);
            EXPECT_NEAR(L[at(second + 2)].f[1], 1.5f * ch, 1e-7f);
        }
        // The track itself: mode 2, solid; east across, north up.
        const auto curve = rec.named("PLOSMO");
        ASSERT_EQ(curve.size(), 1u);
        EXPECT_EQ(curve[0].i, (std::vector<int>{N, 2, 1}));
        // Pointer equality shows the caller's tables go to PLOSMO directly, with x2 across and x1
        // up.
        EXPECT_EQ(curve[0].x, x2.data());
        EXPECT_EQ(curve[0].y, x1.data());
        // The drawing ends by resetting the transformation with IDEN.
        EXPECT_EQ(rec.names().back(), "IDEN");
    }
}

// ---- texts of the plots ---------------------------------------------------------

TEST_F(TransientPlots, TrackAndTensionTitlesAndCaptions) {
    // x1 is all zero and x2 runs 0..2, so the track is a short eastward line. Only caption[0] is
    // checked in the caption block.
    std::vector<float> x1(3, 0.0f), x2{0.0f, 1.0f, 2.0f}, psi(3, 0.0f), t(3);
    const std::array<std::string, 4> caption{"  Transient of point : 1 m on vessel*.", "x", "y", "z"};
    std::string text(80, ' ');
    // 3 points at 2.0 s per step, fixed point at the origin. The final true selects the screen
    // path, which the frame test shows skips PAGE_LINES.
    TRANSIENT_TRACK_PLOT(units, text, 0, PI_F, x1, x2, psi, caption, 3, 2.0f, 0.0f, 0.0f, true);
    auto titles = rec.named("TITLE");
    auto figures = rec.named("FIGURE");
    ASSERT_EQ(titles.size(), 1u);
    // The title goes to TITLE padded to 50 characters with length 50.
    EXPECT_EQ(titles[0].text, pad("              TRANSIENT MOTION*.", 50));
    EXPECT_EQ(titles[0].i[3], 50);
    ASSERT_EQ(figures.size(), 1u);
    // The caption is four lines of 64 characters each. The given first line comes first, followed
    // by the fixed arrow note, the arrow interval, and an empty line. The 20.0 seconds equal ten
    // steps of 2.0 s.
    EXPECT_EQ(figures[0].text, pad(caption[0], 64) + pad("  The arrows indicate the vessel heading.*.", 64) +
                                   pad("  Time interval between arrows :    20.0 seconds*.", 64) + pad("*.", 64));
    // FIGURE records {characters per line, lines, orientation, length}.
    EXPECT_EQ(figures[0].i, (std::vector<int>{64, 4, 0, 64}));

    rec.calls.clear();
    std::vector<float> tension{1.0f, 2.0f, 3.0f};
    TRANSIENT_TENSION_PLOT(units, text, 0, 3, 0.5f, tension, t, 7, true);
    titles = rec.named("TITLE");
    figures = rec.named("FIGURE");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].text, pad("         LINE TENSION DURING TRANSIENT*.", 50));
    const std::string lines =
        pad("  Tension in line no:   7*.", 64) + pad("*.", 64) + pad("*.", 64) + pad("*.", 64);
    ASSERT_EQ(figures.size(), 1u);
    // Only the first four caption lines (4 x 64 = 256 characters) are compared.
    EXPECT_EQ(figures[0].text.substr(0, 256), lines);
    EXPECT_EQ(figures[0].i, (std::vector<int>{64, 4, 0, 64}));
    // The shared caption block holds them for the caption box.
    EXPECT_EQ(plot_caption().text, pad(lines, PLOT_CAPTION_LENGTH));
    EXPECT_EQ(t, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

// ---- the time series -----------------------------------------------------------

struct PanelCase {
    // 0 upright, 1 turned.
    int orient;
    // Expected viewport of each of the three panels, in drawing order.
    std::array<PlotBox, 3> viewports;
    // Expected panel window.
    std::array<float, 4> window;
    // Expected page ranges per panel.
    std::array<float, 4> page;  // DEFPAG direction 1 then 2
};

TEST_F(TransientPlots, TimeSeriesPanelsUprightAndTurned) {
    const PlotBox box{0.1f, 0.7f, 0.1f, 0.85f};
    // (0.85 - 0.1) / (0.7 - 0.1) = 1.25, the height-to-width ratio of the box.
    const float a = (box[3] - box[2]) / (box[1] - box[0]);  // about 1.25
    // Upright: the box height 0.75 splits into three bands of 0.25 from the top, and each panel
    // window is 1 by a / 3. Turned: the width 0.6 splits into three columns of 0.2 from the left,
    // and each window is 1 / 3 by a. Page ranges follow the same swap: the horizontal one is
    // scaled by a and the vertical one ends 0.025 short of the window's short side.
    const PanelCase cases[] = {
        {0,
         {PlotBox{0.1f, 0.7f, 0.6f, 0.85f}, PlotBox{0.1f, 0.7f, 0.35f, 0.6f},
          PlotBox{0.1f, 0.7f, 0.1f, 0.35f}},
         {0.0f, 1.0f, 0.0f, a / 3.0f},
         {0.15f, 0.96f, 0.1f, a / 3.0f - 0.025f}},
        {1,
         {PlotBox{0.1f, 0.3f, 0.1f, 0.85f}, PlotBox{0.3f, 0.5f, 0.1f, 0.85f},
          PlotBox{0.5f, 0.7f, 0.1f, 0.85f}},
         {0.0f, 1.0f / 3.0f, 0.0f, a},
         {0.15f * a, 0.96f * a, 0.1f, 1.0f / 3.0f - 0.025f}},
    };
    const int N = 5;
    // y2 is constant and so gets a degenerate value range. t starts at -1 so the test can see
    // DTRTIM write the times itself.
    std::vector<float> y1{1, 2, 3, 4, 5}, y2(N, 5.0f), y3{0, -1, 4, 2, 2}, t(N, -1.0f);
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.orient);
        rec.calls.clear();
        DTRTIM(c.orient, "Roll (deg)*.", "Pitch (deg)*.", "Yaw (deg)*.", N, y1, y2, y3, t, 0.5f, box);
        EXPECT_EQ(t, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}));
        const auto pictures = rec.named("BGNPIC");
        ASSERT_EQ(pictures.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(pictures[k].i[0], (std::array<int, 4>{2, 3, 4, 4})[k]);
        // The frame picture over the whole box, then one per panel.
        const auto ports = rec.named("VPORT");
        const auto windows = rec.named("WINDW");
        ASSERT_EQ(ports.size(), 4u);
        // The first viewport and window cover the whole box. The panels follow.
        EXPECT_EQ(ports[0].f, (std::vector<float>{box[0], box[1], box[2], box[3]}));
        EXPECT_EQ(windows[0].f, (std::vector<float>{0.0f, 1.0f, 0.0f, a}));
        const auto pages = rec.named("DEFPAG");
        // Two DEFPAG calls per panel, direction 1 then direction 2.
        ASSERT_EQ(pages.size(), 6u);
        for (std::size_t p = 0; p < 3; ++p) {
            SCOPED_TRACE(p + 1);
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_NEAR(ports[p + 1].f[k], c.viewports[p][k], 1e-6f);
                EXPECT_NEAR(windows[p + 1].f[k], c.window[k], 1e-6f);
            }
            EXPECT_NEAR(pages[2 * p].f[0], c.page[0], 1e-6f);
            EXPECT_NEAR(pages[2 * p].f[1], c.page[1], 1e-6f);
            EXPECT_EQ(pages[2 * p].i[0], 1);
            EXPECT_NEAR(pages[2 * p + 1].f[0], c.page[2], 1e-6f);
            EXPECT_NEAR(pages[2 * p + 1].f[1], c.page[3], 1e-6f);
            EXPECT_EQ(pages[2 * p + 1].i[0], 2);
        }
        // Turned panels turn about their own horizontal extent.
        const auto shifts = rec.named("XLAT");
        // Turned: one shift by 1.0 for the whole picture, then a shift by the panel width 1/3 for
        // each panel, with a quarter turn each time.
        if (c.orient == 1) {
            ASSERT_EQ(shifts.size(), 4u);
            EXPECT_EQ(shifts[0].f[0], 1.0f);
            for (std::size_t p = 1; p < 4; ++p) EXPECT_FLOAT_EQ(shifts[p].f[0], 1.0f / 3.0f);
            EXPECT_EQ(rec.named("ROTAD").size(), 4u);
        } else {
            EXPECT_TRUE(shifts.empty());
        }
        // Every panel titles its own time axis, then its value axis, whose
        // numbers are written level (the text turned back by a quarter
        // against the axis) and the angle put back after them.
        std::vector<std::string> titles;
        for (const Call& k : rec.named("AXTIT")) titles.push_back(k.text);
        EXPECT_EQ(titles, (std::vector<std::string>{"Time (seconds) *.", "Roll (deg)*.", "Time (seconds) *.",
                                                    "Pitch (deg)*.", "Time (seconds) *.", "Yaw (deg)*."}));
        std::vector<std::string> axes;
        for (const Call& q : rec.calls) {
            if (q.name == "AXIS") axes.push_back("AXIS" + std::to_string(q.i[1]));
            if (q.name == "AXALAB") axes.push_back("AXALAB");
            // Only two text angles occur: 0 and -pi/2.
            if (q.name == "CROTA") axes.push_back(q.f[0] == 0.0f ? "level" : "quarter back");
            if (q.name == "CROTA") {
                EXPECT_TRUE(q.f[0] == 0.0f || q.f[0] == -std::numbers::pi_v<float> / 2);
            }
        }
        // Per panel: the time axis, its labels, the value axis, the text turned back a quarter,
        // the value labels, level text again, then the opposite value axis (AXIS -2).
        const std::vector<std::string> panel{"AXIS1", "AXALAB", "AXIS2", "quarter back",
                                             "AXALAB", "level", "AXIS-2"};
        std::vector<std::string> three;
        for (int p = 0; p < 3; ++p) three.insert(three.end(), panel.begin(), panel.end());
        EXPECT_EQ(axes, three);
        // Time axis by DEFAXA, values over 4 nice intervals; the constant
        // series goes through pre_niclab.
        const auto auto_axes = rec.named("DEFAXA");
        ASSERT_EQ(auto_axes.size(), 3u);
        for (const Call& d : auto_axes) {
            // DEFAXA records {table length, direction}. The time axis is defined from the t table
            // itself.
            EXPECT_EQ(d.i, (std::vector<int>{N, 1}));
            EXPECT_EQ(d.x, t.data());
        }
        const auto widen = rec.named("pre_niclab");
        ASSERT_EQ(widen.size(), 3u);
        // Only the constant series changes in pre_niclab, going from 5..5 to 4..6. Ranges 1..5 and
        // -1..4 pass through unchanged.
        EXPECT_EQ(widen[0].f, (std::vector<float>{1, 5, 1, 5}));
        EXPECT_EQ(widen[1].f, (std::vector<float>{5, 5, 4, 6}));
        EXPECT_EQ(widen[2].f, (std::vector<float>{-1, 4, -1, 4}));
        const auto nice = rec.named("NICLAB");
        ASSERT_EQ(nice.size(), 3u);
        for (const Call& n : nice) EXPECT_EQ(n.i[0], 4);
        // NICLAB therefore receives the widened range 4..6 for the second panel.
        EXPECT_EQ(nice[1].f[0], 4.0f);
        EXPECT_EQ(nice[1].f[1], 6.0f);
        // Each value axis is defined in direction 2 from its nice values.
        std::size_t k = 0;
        for (const Call& d : rec.named("DEFAX")) {
            ASSERT_LT(k, nice.size());
            EXPECT_EQ(d.i[0], 2);
            // DEFAX receives NICLAB's outputs in order: nice low, nice high, step.
            EXPECT_EQ(d.f, (std::vector<float>{nice[k].f[2], nice[k].f[3], nice[k].f[4]}));
            ++k;
        }
        const auto curves = rec.named("PLOSMO");
        ASSERT_EQ(curves.size(), 3u);
        const std::array<const float*, 3> ys{y1.data(), y2.data(), y3.data()};
        for (std::size_t p = 0; p < 3; ++p) {
            EXPECT_EQ(curves[p].x, t.data());
            EXPECT_EQ(curves[p].y, ys[p]);
            // The time series are drawn with PLOSMO ints {N, 1, 1}, whereas the track uses {N, 2,
            // 1}.
            EXPECT_EQ(curves[p].i, (std::vector<int>{N, 1, 1}));
        }
    }
}

// ---- frame and turn, common to the three drawings --------------------------------

TEST_F(TransientPlots, TurnedPicturesTurnBeforeTheFrameWhoseCornerIsAOne) {
    const PlotBox box{0.1f, 0.7f, 0.1f, 0.85f};
    // 1.25.
    const float a = (box[3] - box[2]) / (box[1] - box[0]);  // about 1.25
    std::vector<float> x1{0, 1, 2}, x2{0, 2, 1}, psi(3, 0.0f), t(3), y{1, 2, 3};
    transient_time_axis(3, 1.0f, t);
    for (int drawing = 0; drawing < 3; ++drawing) {
        for (int orient : {0, 1}) {
            // The trace value is drawing * 10 + orientation, so 21 means the tension plot, turned.
            SCOPED_TRACE(drawing * 10 + orient);
            rec.calls.clear();
            if (drawing == 0) DTRAMO(orient, PI_F, box, x1, x2, psi, 3, 10, 0.0f, 0.0f);
            // DTRTIM is given one table for all three panels.
            if (drawing == 1) DTRTIM(orient, "A*.", "B*.", "C*.", 3, y, y, y, t, 1.0f, box);
            if (drawing == 2) DTRATE(orient, 3, t, y, box);
            const int begin = rec.index_of("BGNPIC");
            ASSERT_GE(begin, 0);
            EXPECT_EQ(rec.calls[at(begin)].i[0], 2);
            // Turned pictures shift by (1, 0) and rotate 90 about axis 3 before the first BGNPIC.
            // The frame is then drawn already turned.
            const int shift = rec.index_of("XLAT"), turn = rec.index_of("ROTAD");
            if (orient == 1) {
                ASSERT_GE(shift, 0);
                EXPECT_LT(shift, turn);
                EXPECT_LT(turn, begin);
                EXPECT_EQ(rec.calls[at(shift)].f, (std::vector<float>{1.0f, 0.0f}));
                EXPECT_EQ(rec.calls[at(turn)].f[0], 90.0f);
                EXPECT_EQ(rec.calls[at(turn)].i[0], 3);
            } else {
                EXPECT_EQ(shift, -1);
                EXPECT_EQ(turn, -1);
            }
            // The frame coordinates swap with the orientation: upright it runs to x = 1, y = a,
            // and turned to x = a, y = 1.
            const float xr = orient == 1 ? a : 1.0f, yr = orient == 1 ? 1.0f : a;
            // A move to the top-left corner (code 0), then three strokes (code 1) through the
            // bottom-left, bottom-right and top-right corners.
            const std::vector<std::vector<float>> corners{{0, yr}, {0, 0}, {xr, 0}, {xr, yr}};
            for (std::size_t k = 0; k < 4; ++k) {
                const Call& l = rec.calls[at(begin) + 1 + k];
                EXPECT_EQ(l.name, "LINE");
                EXPECT_EQ(l.f, corners[k]);
                EXPECT_EQ(l.i[0], k == 0 ? 0 : 1);
            }
            const auto sizes = rec.named("CSIZES");
            ASSERT_FALSE(sizes.empty());
            // Character sizes come from the box's aspect, a / 70 wide and 1 / 40 high, in every
            // drawing and orientation.
            EXPECT_FLOAT_EQ(sizes[0].f[0], a / 70.0f);
            EXPECT_FLOAT_EQ(sizes[0].f[1], 1.0f / 40.0f);
            EXPECT_EQ(rec.named("WINDW")[0].f, (std::vector<float>{0.0f, 1.0f, 0.0f, a}));
            // Every picture is ended and the transformation reset.
            EXPECT_EQ(rec.named("ENDPIC").size(), rec.named("BGNPIC").size());
            EXPECT_EQ(rec.names().back(), "IDEN");
        }
    }
}

TEST_F(TransientPlots, TensionAxesOnBothSidesWithTheirTitles) {
    std::vector<float> t(4), y{10, 12, 11, 15};
    transient_time_axis(4, 2.0f, t);
    DTRATE(0, 4, t, y, rec.drawing);
    // Marker size for the tension plot.
    EXPECT_EQ(rec.named("MSIZE")[0].f[0], 0.01f);
    // For a short series both axes are defined from the data tables by DEFAXA: time in direction
    // 1, tension in direction 2.
    const auto autos = rec.named("DEFAXA");
    ASSERT_EQ(autos.size(), 2u);
    EXPECT_EQ(autos[0].x, t.data());
    EXPECT_EQ(autos[0].i, (std::vector<int>{4, 1}));
    EXPECT_EQ(autos[1].x, y.data());
    EXPECT_EQ(autos[1].i, (std::vector<int>{4, 2}));
    std::vector<std::string> seq;
    for (const Call& c : rec.calls)
        if (c.name == "AXIS" || c.name == "AXALAB" || c.name == "AXTIT")
            seq.push_back(c.name + (c.name == "AXIS" ? std::to_string(c.i[1]) : "") + c.text);
    // Each value axis is drawn with its labels and title, then repeated on the opposite side (AXIS
    // -1, AXIS -2) without labels.
    EXPECT_EQ(seq, (std::vector<std::string>{"AXIS1", "AXALAB", "AXTITTime (seconds)*.", "AXIS-1", "AXIS2", "AXALAB",
                                             "AXTITTension (kN)*.", "AXIS-2"}));
    const auto curve = rec.named("PLOSMO");
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].i, (std::vector<int>{4, 1, 1}));
}

// ---- long and short series --------------------------------------------------------

TEST_F(TransientPlots, LongSeriesDrawnInPiecesThatShareTheirEnds) {
    // 25001 points exceed the 10000-point table limit that the piece sizes below reflect.
    const int N = 25001;
    std::vector<float> t(N), y(N);
    transient_time_axis(N, 0.01f, t);
    // The values swing between about 50 and 150 over several periods, since 0.0013 x 25000 = 32.5
    // rad.
    for (int k = 0; k < N; ++k) y[at(k)] = 100.0f + 50.0f * std::sin(0.0013f * float(k));
    DTRATE(0, N, t, y, rec.drawing);

    const auto pieces = rec.named("PLOSMO");
    ASSERT_EQ(pieces.size(), 3u);
    // Pieces overlap by one point. Points 0..9999 form the first piece, 9999..19998 the second and
    // 19998..25000 the last, which gives 10000, 10000 and 25000 - 19998 + 1 = 5003.
    const int sizes[] = {10000, 10000, 5003};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(pieces[p].i[0], sizes[p]);
        EXPECT_EQ(pieces[p].n, at(sizes[p]));
        // The time and value pointers start at the same offset in their tables.
        EXPECT_EQ(pieces[p].y - y.data(), pieces[p].x - t.data());
    }
    EXPECT_EQ(pieces[0].x, t.data());
    // Each piece starts at the last point of the one before, so the curve has no gap at the joins.
    for (std::size_t p = 0; p + 1 < 3; ++p) EXPECT_EQ(pieces[p].x + (pieces[p].i[0] - 1), pieces[p + 1].x);
    EXPECT_EQ(pieces[2].x + (pieces[2].i[0] - 1), t.data() + (N - 1));
    // Ranges are found piece by piece, with no call getting more than the limit. DEFAXA, which
    // would take a whole table, is left unused.
    for (const Call& m : rec.named("MIMATB")) EXPECT_LE(m.i[0], PLOT_TABLE_LIMIT);
    EXPECT_TRUE(rec.named("DEFAXA").empty());

    // The axes cover the whole series.
    const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
    const auto nice = rec.named("NICLAB");
    ASSERT_EQ(nice.size(), 2u);
    // NICLAB sees the range of the whole series: time 0..t[N-1] and the exact minimum and maximum
    // of y.
    EXPECT_EQ(nice[0].f[0], 0.0f);
    EXPECT_EQ(nice[0].f[1], t[N - 1]);
    EXPECT_EQ(nice[1].f[0], *lo);
    EXPECT_EQ(nice[1].f[1], *hi);
    // Each axis is defined from NICLAB's nice low, high and step.
    EXPECT_EQ(defax(1).f, (std::vector<float>{nice[0].f[2], nice[0].f[3], nice[0].f[4]}));
    EXPECT_EQ(defax(2).f, (std::vector<float>{nice[1].f[2], nice[1].f[3], nice[1].f[4]}));
}

TEST_F(TransientPlots, PieceBoundariesAtTheTableLimit) {
    // 10000 fits in one table, so the short-series path with DEFAXA applies. 10001 needs a second
    // piece of two points, 9999 and 10000, and switches to MIMATB, NICLAB and DEFAX.
    for (const int N : {10000, 10001}) {
        SCOPED_TRACE(N);
        rec.calls.clear();
        std::vector<float> t(at(N)), y(at(N));
        transient_time_axis(N, 0.1f, t);
        for (int k = 0; k < N; ++k) y[at(k)] = float(k % 7);
        DTRATE(0, N, t, y, rec.drawing);
        const auto pieces = rec.named("PLOSMO");
        if (N == 10000) {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(pieces[0].i[0], 10000);
            EXPECT_EQ(rec.named("DEFAXA").size(), 2u);
        } else {
            ASSERT_EQ(pieces.size(), 2u);
            EXPECT_EQ(pieces[0].i[0], 10000);
            EXPECT_EQ(pieces[1].i[0], 2);
            EXPECT_EQ(pieces[1].x, t.data() + 9999);
            EXPECT_TRUE(rec.named("DEFAXA").empty());
        }
    }
}

TEST_F(TransientPlots, OnePointDrawsFrameAndAxesAndNoCurve) {
    // t[0] starts at 9.0 to show that transient_time_axis sets it to 0.
    std::vector<float> t(1, 9.0f), y{42.0f}, x1{3.0f}, x2{4.0f}, psi{0.0f};
    transient_time_axis(1, 0.5f, t);
    DTRATE(0, 1, t, y, rec.drawing);
    EXPECT_TRUE(rec.named("PLOSMO").empty());
    EXPECT_TRUE(rec.named("DEFAXA").empty());
    // One point gives zero-width ranges: time 0..0 and value 42..42, which go through the
    // widening. All four axes are still drawn.
    EXPECT_EQ(range_before_widening(1), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(range_before_widening(2), (std::array<float, 2>{42.0f, 42.0f}));
    EXPECT_EQ(rec.named("AXIS").size(), 4u);

    rec.calls.clear();
    DTRTIM(0, "A*.", "B*.", "C*.", 1, y, y, y, t, 0.5f, rec.drawing);
    EXPECT_TRUE(rec.named("PLOSMO").empty());
    EXPECT_TRUE(rec.named("DEFAXA").empty());
    // Without DEFAXA, each of the three panels defines both axes with DEFAX: 3 x 2 = 6.
    EXPECT_EQ(rec.named("DEFAX").size(), 6u);
    EXPECT_EQ(t[0], 0.0f);

    rec.calls.clear();
    DTRAMO(0, PI_F, rec.drawing, x1, x2, psi, 1, 10, 0.0f, 0.0f);
    EXPECT_TRUE(rec.named("PLOSMO").empty());
    // A single track point still gets its heading arrow and the two start markers (track and
    // legend), with no fixed point.
    EXPECT_EQ(rec.named("DARROW").size(), 1u);
    EXPECT_EQ(rec.named("MARKER").size(), 2u);
}

// ---- the frame steps ------------------------------------------------------------

TEST_F(TransientPlots, FrameStepsInOrderWithPlotNumbers) {
    std::vector<float> t(3), y{1, 2, 3};
    std::string text(80, ' ');
    // The frame routines in the order a numbered plot calls them.
    const std::vector<std::string> frame{"ASK_PLOT_DEVICE", "PAGE_LINES", "INIPLO", "OPEN_PLOT_DEVICE", "A4VIEW",
                                         "RUNPL", "TITLE", "FIGURE", "ENDPLO"};
    auto frame_calls = [&] {
        std::vector<std::string> v;
        for (const std::string& n : rec.names())
            if (std::find(frame.begin(), frame.end(), n) != frame.end()) v.push_back(n);
        return v;
    };
    // Screen: code 72 offered, plot number 0, no count.
    TRANSIENT_TENSION_PLOT(units, text, 0, 3, 1.0f, y, t, 2, true);
    EXPECT_EQ(frame_calls(), (std::vector<std::string>{"ASK_PLOT_DEVICE", "INIPLO", "OPEN_PLOT_DEVICE", "A4VIEW",
                                                       "RUNPL", "TITLE", "FIGURE", "ENDPLO"}));
    EXPECT_EQ(rec.named("ASK_PLOT_DEVICE")[0].i[0], 72);
    EXPECT_EQ(rec.named("A4VIEW")[0].i, (std::vector<int>{4, 72}));
    // TITLE records {unit, orientation, number, length}.
    EXPECT_EQ(rec.named("TITLE")[0].i[0], 20);
    EXPECT_EQ(rec.named("TITLE")[0].i[2], 0);
    EXPECT_EQ(rec.named("ENDPLO")[0].i[2], 0);
    // The drawing lies between the title and the caption.
    EXPECT_LT(rec.index_of("TITLE"), rec.index_of("BGNPIC"));
    EXPECT_LT(rec.index_of("IDEN"), rec.index_of("FIGURE"));

    // Two numbered plots: the default code, numbers 1 and 2.
    rec.calls.clear();
    // The recorder puts 190 in place of the offered code, while the offered code stays -2190 for
    // both plots.
    rec.ask_answer = 190;
    std::vector<float> x(3, 0.0f);
    const std::array<std::string, 4> caption{"*.", "*.", "*.", "*."};
    TRANSIENT_TRACK_PLOT(units, text, 0, PI_F, y, x, x, caption, 3, 1.0f, 0.0f, 0.0f, false);
    TRANSIENT_TENSION_PLOT(units, text, 0, 3, 1.0f, y, t, 2, false);
    EXPECT_EQ(frame_calls(), (std::vector<std::string>{"ASK_PLOT_DEVICE", "PAGE_LINES", "INIPLO", "OPEN_PLOT_DEVICE",
                                                       "A4VIEW", "RUNPL", "TITLE", "FIGURE", "ENDPLO",
                                                       "ASK_PLOT_DEVICE", "PAGE_LINES", "INIPLO", "OPEN_PLOT_DEVICE",
                                                       "A4VIEW", "RUNPL", "TITLE", "FIGURE", "ENDPLO"}));
    for (const Call& a : rec.named("ASK_PLOT_DEVICE")) EXPECT_EQ(a.i[0], -2190);
    for (const Call& i : rec.named("INIPLO")) EXPECT_EQ(i.i[0], 190);
    // PAGE_LINES records {size, n, count}. The count comes from the recorder's plot_counter, and
    // the plot number on the title follows it: 1, then 2.
    EXPECT_EQ(rec.named("PAGE_LINES")[0].i, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(rec.named("TITLE")[0].i[2], 1);
    EXPECT_EQ(rec.named("TITLE")[1].i[2], 2);
    EXPECT_EQ(rec.named("ENDPLO")[1].i[2], 2);

    // The time-series plot takes the code it is given and asks nothing.
    rec.calls.clear();
    // PLTRTI passes the code it is given straight to INIPLO. plot_counter is not cleared with the
    // calls, so PAGE_LINES yields 3 and the title carries number 3.
    PLTRTI(-6, units, "TITLE*.", "A*.", "B*.", "C*.", caption, y, y, y, 3, 1.0f, t, false);
    EXPECT_TRUE(rec.named("ASK_PLOT_DEVICE").empty());
    EXPECT_EQ(rec.named("INIPLO")[0].i[0], -6);
    EXPECT_EQ(rec.named("TITLE")[0].text, "TITLE*.");
    EXPECT_EQ(rec.named("TITLE")[0].i[2], 3);
}

TEST_F(TransientPlots, LeftQuestionOrClosedDeviceDrawsNothing) {
    std::vector<float> t(3), y{1, 2, 3};
    std::string text(80, ' ');
    // A status of -1 from the question stops the plot right after ASK_PLOT_DEVICE.
    rec.ask_status = -1;
    TRANSIENT_TENSION_PLOT(units, text, 0, 3, 1.0f, y, t, 2, false);
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"ASK_PLOT_DEVICE"}));

    rec.calls.clear();
    rec.ask_status = 0;
    // A device that fails to open stops the plot after OPEN_PLOT_DEVICE: no page, title or drawing
    // follow.
    rec.device_opens = false;
    TRANSIENT_TENSION_PLOT(units, text, 0, 3, 1.0f, y, t, 2, true);
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"ASK_PLOT_DEVICE", "INIPLO", "OPEN_PLOT_DEVICE"}));
}

// ---- the three plots into PostScript files ------------------------------------------

class TransientPlotFiles : public plot_frame_test::CleanLineMode {};

TEST_F(TransientPlotFiles, ThreePlotsMakeThreePostScriptFilesGhostscriptReads) {
    // These tests drive the real drivers and frame, and ghostscript reads the result.
    if (!kvgl::testing::have_tool("gs")) GTEST_SKIP() << "gs absent (Debian package ghostscript)";
    // Every device question keeps its default: the numbered series from -2190.
    begin("\n\n\n");
    install_graphics_drivers();
    const int N = 60;
    std::vector<float> x1(N), x2(N), psi(N), y3(N), tension(N), t(N);
    for (int k = 0; k < N; ++k) {
        const float s = float(k);
        // A turn at 0.05 rad per step on a 30 m radius: north is 30 sin psi and east is 30 (1 -
        // cos psi).
        psi[at(k)] = 0.05f * s;  // a turn to starboard
        x1[at(k)] = 30.0f * std::sin(psi[at(k)]);
        x2[at(k)] = 30.0f * (1.0f - std::cos(psi[at(k)]));
        y3[at(k)] = 0.2f * std::sin(0.3f * s);
        // A decaying oscillation about 800 kN.
        tension[at(k)] = 800.0f + 300.0f * std::exp(-0.05f * s) * std::cos(0.4f * s);
    }
    const std::array<std::string, 4> caption{"  Transient of point :    0.0    0.0    0.0 m on vessel*.", " *.",
                                             " *.", " *."};
    const std::span<int, UNIT_VECTOR_LENGTH> units = io_units().unit_vector().first<UNIT_VECTOR_LENGTH>();
    // Report lines before the plots, to count one per plot below.
    const int counter = run_heading().report_lines;
    std::string text(80, ' ');
    TRANSIENT_TRACK_PLOT(units, text, 0, PI_F, x1, x2, psi, caption, N, 0.5f, 5.0f, 5.0f, false);
    // PLTRTI asks nothing itself, so the question is put here with the next numbered code from the
    // unit vector.
    int code = units[UV_NEXT_PLOT - 1], status = 0;
    ASK_PLOT_DEVICE(text, code, status);
    ASSERT_EQ(status, 0);
    PLTRTI(code, units, "              TRANSIENT MOTION*.", "X1: Northwards (m)*.", "X2: Eastwards (m)*.",
           "Yaw (deg)*.", caption, x1, x2, y3, N, 0.5f, t, false);
    TRANSIENT_TENSION_PLOT(units, text, 0, N, 0.5f, tension, t, 3, false);
    fio::flush_all();
    // One report line per plot.
    EXPECT_EQ(run_heading().report_lines, counter + 3);
    // After three numbered plots, the next code is 300 below the -2190 the series started from.
    EXPECT_EQ(units[UV_NEXT_PLOT - 1], -2490);

    for (const std::string name : {"tvq021.eps", "tvq022.eps", "tvq023.eps"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(dir.exists(name));
        // The nullpage device interprets the whole file without output. A zero exit and no "Error"
        // on stderr mean ghostscript read it through.
        const auto read = e2e::run_program(dir, {"/bin/sh", "-c", "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage " + name},
                                           {}, "", 60);
        EXPECT_EQ(read.exit_code, 0) << read.err;
        EXPECT_EQ(read.err.find("Error"), std::string::npos) << read.err;
        // Something is drawn over a good part of the sheet.
        const auto box = e2e::run_program(dir, {"/bin/sh", "-c", "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " + name},
                                          {}, "", 60);
        double x0 = 0, y0 = 0, xe = 0, ye = 0;
        ASSERT_EQ(std::sscanf(box.err.c_str(), "%%%%BoundingBox: %lf %lf %lf %lf", &x0, &y0, &xe, &ye), 4) << box.err;
        // The drawn area must exceed a quarter of an A4 sheet of 595 x 842 points.
        EXPECT_GT((xe - x0) * (ye - y0), 0.25 * 595.0 * 842.0);
    }
    const std::string report = file("REPORT.DAT");
    // The frame writes one numbered plot marker into the report per plot.
    for (const char* marker : {"! PLOT NO :   1 !", "! PLOT NO :   2 !", "! PLOT NO :   3 !"})
        EXPECT_NE(report.find(marker), std::string::npos) << marker;
}

// A constant tension and a single row through the real plotting layer,
// which ends the run on a degenerate axis range or a one-point curve.
TEST_F(TransientPlotFiles, ConstantAndOneRowSeriesArePlottedWithoutAGraphicsError) {
    // Two empty answers for the two tension plots. PLTRTI is given code 190 and asks nothing.
    begin("\n\n");
    install_graphics_drivers();
    const std::span<int, UNIT_VECTOR_LENGTH> units = io_units().unit_vector().first<UNIT_VECTOR_LENGTH>();
    std::string text(80, ' ');
    std::vector<float> constant(4, 250.0f), t(4);
    // Four equal tensions give a zero-width value range.
    EXPECT_NO_THROW(TRANSIENT_TENSION_PLOT(units, text, 0, 4, 0.5f, constant, t, 1, false));
    // N = 1 gives a one-point curve and a zero time range.
    EXPECT_NO_THROW(TRANSIENT_TENSION_PLOT(units, text, 0, 1, 0.5f, constant, t, 1, false));
    const std::array<std::string, 4> caption{"*.", "*.", "*.", "*."};
    EXPECT_NO_THROW(PLTRTI(190, units, "T*.", "A*.", "B*.", "C*.", caption, constant, constant, constant, 1, 0.5f, t,
                           false));
    fio::flush_all();
    // Both tension plots are expected to leave their files, and each of the three plots adds one
    // report line.
    EXPECT_TRUE(dir.exists("tvq021.eps"));
    EXPECT_TRUE(dir.exists("tvq022.eps"));
    EXPECT_EQ(run_heading().report_lines, 3);
}

}  // namespace

}  // namespace transient_plots_tests
