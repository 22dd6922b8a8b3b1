// ctest-labels: graphics_output
// Pictures, the coordinate pipeline, lines, polygons and markers through
// the public routines on the recording driver; truth is hand geometry and
// an independent segment clipper written in double.
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace graphics_output_tests {

using namespace kvgl;
using kvgl::testing::compare_listing;
using kvgl::testing::ends_run;
using kvgl::testing::lines_starting;
using kvgl::testing::listed_points;
using kvgl::testing::ListedPoint;
using kvgl::testing::RecordingDriver;

namespace {

// Each test starts with workstation 1 open on the recording driver and an empty recording, so the
// listing holds only the instructions that test caused.
class GraphicsOutput : public kvgl::testing::RecordingKernel {
protected:
    void SetUp() override {
        RecordingKernel::SetUp();
        NITDEV(1);
        rec.clear();
    }
    // Packs error number and severity into one integer: number 15 with severity 2 gives 152.
    int code() const { return graphics_state().error_number * 10 + graphics_state().error_severity; }
    // The listing after the picture start (control 66 and class 10).
    std::vector<std::string> after_start() const {
        std::vector<std::string> out;
        // started is set only after the push, so the "INSTR 10 pic" line itself is left out. If no
        // picture has started, the result is empty.
        bool started = false;
        for (const std::string& l : rec.lines()) {
            if (started) out.push_back(l);
            if (l.starts_with("INSTR 10 pic")) started = true;
        }
        return out;
    }
};

// ---- transformations ------------------------------------------------------------

TEST_F(GraphicsOutput, CompositionModes) {
    float x = 0, y = 0, z = 0;
    // In the default compose mode the later ROTAD acts on the point first. (1,0) turns to (0,1),
    // and XLAT then moves it to (10,1).
    XLAT(10, 0);
    ROTAD(90, 3);
    USRWIN(1, 0, 0, x, y, z);
    EXPECT_NEAR(x, 10.0f, 1e-5f);
    EXPECT_NEAR(y, 1.0f, 1e-5f);
    // IDEN restores the identity, so the user point passes through unchanged.
    IDEN();
    USRWIN(0.25f, 0.5f, 0, x, y, z);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.5f);
    // MODTRN(1) reverses the order. (1,0) is moved to (11,0) first and then turned to (0,11).
    MODTRN(1);
    XLAT(10, 0);
    ROTAD(90, 3);
    USRWIN(1, 0, 0, x, y, z);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(y, 11.0f, 1e-5f);
}

TEST_F(GraphicsOutput, WindowViewportAndTheirErrors) {
    WINDW(0, 100, 0, 50);
    VPORT(0.1f, 0.9f, 0.2f, 0.6f);
    float x = 0, y = 0, z = 0;
    // x: 50 is halfway across 0..100, giving 0.1 + 0.5 × 0.8 = 0.5. y: 25 is halfway up 0..50,
    // giving 0.2 + 0.5 × 0.4 = 0.4.
    WINNDC(50, 25, 0, x, y, z);
    EXPECT_NEAR(x, 0.5f, 1e-6f);
    EXPECT_NEAR(y, 0.4f, 1e-6f);
    WINNDC(0, 50, 0, x, y, z);
    EXPECT_NEAR(x, 0.1f, 1e-6f);
    EXPECT_NEAR(y, 0.6f, 1e-6f);
    // Default character width 0.0125 times the window width of 100 gives 1.25.
    EXPECT_NEAR(device_interface().char_width, 1.25f, 1e-6f) << "the default size follows the window";

    GRAPHICS_STATE& g = graphics_state();
    // The y range 5..5 is empty. The call reports 152 with error_value 3, the position of the
    // first bad argument, but the valid x range has already been stored.
    WINDW(0, 1, 5, 5);
    EXPECT_EQ(code(), 152);
    EXPECT_EQ(g.error_value, 3);
    EXPECT_EQ(g.window_range[1], 1.0f) << "x is set";
    EXPECT_EQ(g.window_range[3], 50.0f) << "y is not";
    g.window_dims = 0;
    // Reversed x bounds are rejected with error_value 1 before any range is stored. Only
    // window_dims is rewritten.
    WINDW(1, 0, 0, 1);
    EXPECT_EQ(g.error_value, 1);
    EXPECT_EQ(g.window_dims, 2) << "only the dimension count changed";
    EXPECT_EQ(g.window_range[1], 1.0f);

    BGNPIC(1);
    rec.clear();
    // A viewport change inside a picture closes it with CTRL 71 and reports 72, yet the new
    // viewport still takes effect.
    VPORT(0.0f, 0.5f, 0.0f, 0.5f);
    EXPECT_EQ(code(), 72);
    EXPECT_EQ(g.picture_number, 0);
    EXPECT_EQ(rec.lines().front(), "CTRL 71 q0");
    EXPECT_EQ(g.viewport_box[0], 0.5f) << "the viewport is still set";
}

TEST_F(GraphicsOutput, TransformationStack) {
    GRAPHICS_STATE& g = graphics_state();
    // Ten nested levels fill the stack. The BGNTRN after them is refused with error_value 10, the
    // depth reached.
    for (int level = 1; level <= 10; ++level) {
        XLAT(1, 0);
        BGNTRN();
    }
    const Matrix4 level10 = g.modelling_matrix;
    XLAT(5, 5);
    BGNTRN();
    EXPECT_EQ(code(), 162);
    EXPECT_EQ(g.error_value, 10);
    // ENDTRN restores the matrix saved at level 10, which drops the XLAT(5, 5) made after the
    // refused push.
    ENDTRN();
    EXPECT_EQ(g.modelling_matrix, level10);
    EXPECT_EQ(g.transform_depth, 9);
    while (g.transform_depth > 0) ENDTRN();
    // Popping at depth 0 reports 162 with error_value 0.
    ENDTRN();
    EXPECT_EQ(code(), 162);
    EXPECT_EQ(g.error_value, 0);
    BGNTRN();
    // ENDTRN also restores the compose mode saved by BGNTRN, so the MODTRN(1) inside the level
    // does not outlive it.
    MODTRN(1);
    ENDTRN();
    EXPECT_EQ(g.compose_mode, 0);
}

// ---- lines ---------------------------------------------------------------------------

TEST_F(GraphicsOutput, ClippedLinesListing) {
    WINDW(0, 1, 0, 1);
    CLICTL(1);
    BGNPIC(1);
    LINE(0.5f, 0.5f, 0);
    // The segment leaving the unit square is cut at x = 1. The next one, from (2,0.5) back to
    // (0.5,0.8), re-enters at t = 1/1.5, where y = 0.5 + 0.3 × 2/3 = 0.7. A fresh move (5/1)
    // starts it there.
    LINE(2.0f, 0.5f, 1);
    LINE(0.5f, 0.8f, 1);
    EXPECT_TRUE(compare_listing(
        {"INSTR 5/1: 0.5 0.5 0", "INSTR 5/3: 1 0.5 0", "INSTR 5/1: 1 0.7 0", "INSTR 5/3: 0.5 0.8 0"}, after_start()));
    rec.clear();
    LINE(2.0f, 2.0f, 0);
    LINE(3.0f, 2.0f, 1);
    // The pen stays up with move_pending set, so the next visible point starts with a move.
    EXPECT_TRUE(rec.lines().empty()) << "wholly outside";
    EXPECT_TRUE(graphics_state().move_pending);
}

TEST_F(GraphicsOutput, DepthIsClippedBeforeTheFirstWindow) {
    CLICTL(1);
    BGNPIC(1);
    LINE3(0.5f, 0.5f, 0.5f, 0);
    // With no WINDW call, depth is still bounded. The endpoint at z = 2 is listed at z = 1.
    LINE3(0.5f, 0.5f, 2.0f, 1);
    const auto p = listed_points(after_start());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[1].z, 1.0f, 1e-6f);
}

// Liang-Barsky in double: the visible part of a segment, or none.
std::optional<std::array<double, 4>> reference_clip(double x0, double y0, double x1, double y1, double xmin,
                                                    double xmax, double ymin, double ymax) {
    // Each edge k gives p and q. p < 0 means the segment enters, which can raise t0; p > 0 means
    // it leaves, which can lower t1. p == 0 is parallel, and lies outside when q < 0. Example:
    // (-1,0.5) to (2,0.5) in the unit square gives t0 = -1/-3 = 1/3 and t1 = 2/3, which is the
    // segment (0,0.5) to (1,0.5).
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return std::nullopt;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return std::nullopt;
    return std::array<double, 4>{x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy};
}

TEST_F(GraphicsOutput, SegmentClipperAgainstAReference) {
    // A fixed seed keeps all 10000 cases the same on every run.
    std::mt19937 gen(35108);
    std::uniform_real_distribution<float> u(-2.0f, 3.0f);
    int visible = 0, disagreements = 0;
    for (int k = 0; k < 10000; ++k) {
        float a = u(gen), b = u(gen), c = u(gen), d = u(gen);
        // Windows narrower than 0.01 are widened to 0.5, so every window has some area.
        if (b < a + 0.01f) b = a + 0.5f;
        if (d < c + 0.01f) d = c + 0.5f;
        GRAPHICS_STATE& g = graphics_state();
        // The window is written straight into the state, bypassing WINDW's checks.
        g.window_dims = 2;
        g.window_range = {a, b, c, d, 0, 1};
        std::array<float, 3> s{u(gen), u(gen), 0}, e{u(gen), u(gen), 0};
        const auto ref = reference_clip(s[0], s[1], e[0], e[1], a, b, c, d);
        std::array<float, 3> cs = s, ce = e;
        // The test reads a result of 4 as nothing visible. Any other result means cs and ce now
        // hold the visible part.
        const int result = CLIP_SEGMENT(cs, ce);
        // The tolerance scales with the window: 1e-4 times its larger side.
        const double tol = 1e-5 * std::max(b - a, d - c) * 10;
        if (!ref.has_value()) {
            // A segment touching the window in one point may go either way.
            if (result != 4 && std::hypot(ce[0] - cs[0], ce[1] - cs[1]) > tol) ++disagreements;
            continue;
        }
        const double len = std::hypot((*ref)[2] - (*ref)[0], (*ref)[3] - (*ref)[1]);
        if (result == 4) {
            if (len > tol) ++disagreements;
            continue;
        }
        ++visible;
        const bool same = std::fabs(cs[0] - (*ref)[0]) <= tol && std::fabs(cs[1] - (*ref)[1]) <= tol &&
                          std::fabs(ce[0] - (*ref)[2]) <= tol && std::fabs(ce[1] - (*ref)[3]) <= tol;
        if (!same) ++disagreements;
    }
    EXPECT_EQ(disagreements, 0);
    // Requiring more than 2000 visible cases keeps the comparison from passing only on rejected
    // segments.
    EXPECT_GT(visible, 2000);
}

TEST_F(GraphicsOutput, LazyMovesAndLineCodes) {
    BGNPIC(1);
    // A LINE with code 0 only records a pending move. The move (5/1) is listed just before the
    // first draw that follows.
    LINE(1, 1, 0);
    LINE(2, 1, 1);
    LINE(3, 1, 1);
    EXPECT_TRUE(compare_listing({"INSTR 5/1: 1 1 0", "INSTR 5/3: 2 1 0", "INSTR 5/3: 3 1 0"}, after_start()));
    rec.clear();
    // A new line code sends INSTR 8/1 once, before the first segment drawn with it. Repeating the
    // same code sends nothing more.
    LINE(4, 1, 5);
    LINE(5, 1, 5);
    EXPECT_TRUE(compare_listing({"INSTR 8/1 n5", "INSTR 5/3: 4 1 0", "INSTR 5/3: 5 1 0"}, rec.lines()));
    BGNPIC(2);
    // Each new picture starts again at line code 1.
    EXPECT_EQ(graphics_state().current_line_code, 1);
    ROTAD(90, 3);
    LINE(0, 0, 0);
    rec.clear();
    // LINER is relative to the current point and passes through the rotation: (1,0) turns to
    // (0,1), and added to (0,0) gives (0,1).
    LINER(1, 0, 1);
    const auto p = listed_points(rec.lines());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[1].x, 0.0f, 1e-6f);
    EXPECT_NEAR(p[1].y, 1.0f, 1e-6f);
    // 255 is the highest accepted code. 256 and -1 end the run with 113, blaming argument 3.
    LINE(0, 0, 255);
    for (int bad : {256, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(ends_run([&] { LINE(1, 1, bad); }));
        EXPECT_EQ(code(), 113);
        EXPECT_EQ(graphics_state().error_argument, 3);
        // SetUp rebuilds the kernel after the ended run so that the next bad value starts from a
        // fresh state.
        SetUp();
        BGNPIC(1);
    }
}

// ---- polygons ---------------------------------------------------------------------------

TEST_F(GraphicsOutput, DevicePolygonsAndFillMethods) {
    BGNPIC(1);
    LINE(0, 0, 4);
    LINE(0, 1, 4);
    rec.clear();
    const std::vector<float> x{0.1f, 0.5f, 0.3f}, y{0.1f, 0.1f, 0.4f};
    // Fill method 2 goes to the device. The listing shows the polygon bracketed by 8/11 n2 and
    // 8/11 n0, edges drawn with line code 1 instead of the 4 set before, and a closing edge back
    // to the first vertex.
    POLY(x, y, 3, 2);
    EXPECT_TRUE(compare_listing({"INSTR 8/11 n2", "INSTR 5/1: 0.1 0.1 0", "INSTR 8/1 n1", "INSTR 5/3: 0.5 0.1 0",
                                 "INSTR 5/3: 0.3 0.4 0", "INSTR 5/3: 0.1 0.1 0", "INSTR 8/11 n0"},
                                rec.lines()));
    float ux = 0, uy = 0, uz = 0;
    // After POLY the current point is the first vertex.
    DATUSR(ux, uy, uz);
    EXPECT_EQ(ux, 0.1f);
    EXPECT_EQ(uy, 0.1f);

    rec.clear();
    // With no pattern flag on the device, method 5 is produced as a stream of hatch lines.
    POLY(x, y, 3, 5);
    ASSERT_FALSE(rec.lines().empty());
    EXPECT_EQ(rec.lines().front(), "INSTR 12/1 n1");
    EXPECT_GT(listed_points(rec.lines()).size(), 10u) << "the hatch stream";

    device_interface().info(1, SLOT_FLAGS) = FLAG_PATTERN_FILL;
    rec.clear();
    POLY(x, y, 3, 5);
    EXPECT_TRUE(compare_listing({"INSTR 12/1 n2", "INSTR 8/11 n2", "INSTR 5/1: 0.1 0.1 0", "INSTR 5/3: 0.5 0.1 0",
                                 "INSTR 5/3: 0.3 0.4 0", "INSTR 5/3: 0.1 0.1 0", "INSTR 8/11 n0"},
                                rec.lines()))
        << "no pattern kind: a hollow outline";

    // Fewer than three vertices end the run with 113, blaming argument 3.
    EXPECT_TRUE(ends_run([&] { POLY(x, y, 2, 2); }));
    EXPECT_EQ(code(), 113);
    EXPECT_EQ(graphics_state().error_argument, 3);
}

TEST_F(GraphicsOutput, TooManyClippedVerticesFillWhatWasCollected) {
    WINDW(0, 1, 0, 1);
    CLICTL(1);
    BGNPIC(1);
    std::vector<float> x(POLYGON_VERTICES), y(POLYGON_VERTICES);
    for (int i = 0; i < POLYGON_VERTICES; ++i) {
        // Alternate vertices lie on opposite sides of x = 1, so clipping adds a vertex on nearly
        // every edge. The clipped polygon then outgrows POLYGON_VERTICES partway through.
        x[static_cast<std::size_t>(i)] = i % 2 == 0 ? 0.5f : 1.5f;  // every edge crosses x = 1
        y[static_cast<std::size_t>(i)] = 0.05f + 0.9f * static_cast<float>(i) / POLYGON_VERTICES;
    }
    rec.clear();
    POLY(x, y, POLYGON_VERTICES, 6);
    // Code 512 is expected, with error_value showing how far the input got before the buffer
    // filled. The vertices already collected are still filled, and clipping stays on.
    EXPECT_EQ(code(), 512);
    EXPECT_GT(graphics_state().error_value, 3000);
    EXPECT_LT(graphics_state().error_value, POLYGON_VERTICES);
    EXPECT_GT(listed_points(rec.lines()).size(), 2u) << "the collected vertices are filled";
    EXPECT_TRUE(graphics_state().clip_on);
}

// ---- markers ------------------------------------------------------------------------------

TEST_F(GraphicsOutput, Markers) {
    WINDW(0, 1, 0, 1);
    CLICTL(1);
    BGNPIC(1);
    MSIZE(2);
    LINE(2, 2, 0);
    rec.clear();
    // The current point (2,2) lies outside the window, so nothing is sent, not even the 4/6 marker
    // size.
    MARKER(3);
    EXPECT_TRUE(rec.lines().empty()) << "clipped: not even the size";
    LINE(0.5f, 0.5f, 0);
    // The size is sent once before the first visible marker, and the second marker reuses it.
    MARKER(3);
    LINE(0.25f, 0.5f, 0);
    MARKER(4);
    EXPECT_TRUE(compare_listing({"INSTR 4/6 n1: 2", "INSTR 5/1: 0.5 0.5 0", "INSTR 8/0 n3", "INSTR 5/1: 0.25 0.5 0",
                                 "INSTR 8/0 n4"},
                                rec.lines()));
    // A negative size reports 112 and leaves the size at 2.
    MSIZE(-1);
    EXPECT_EQ(code(), 112);
    float size = 0;
    DATMAR(size);
    EXPECT_EQ(size, 2.0f);
}

// ---- pictures ------------------------------------------------------------------------------

TEST_F(GraphicsOutput, PictureStarts) {
    BGNPIC(7);
    // With the default window and viewport, a picture start is only CTRL 66 and the picture
    // number.
    EXPECT_TRUE(compare_listing({"CTRL 66 q6: 0 0 0 0 0 0", "INSTR 10 pic 7"}, rec.lines()));
    ENDPIC();
    WINDW(0, 2, 0, 1);
    VPORT(0, 1, 0, 0.5f);
    rec.clear();
    // After a non-default window and viewport, the picture start first sends the 4/9 and 4/11
    // words.
    BGNPIC(7);
    EXPECT_TRUE(compare_listing({"INSTR 4/9 n6: 1 0.5 0.5 0.25 1 0.5", "INSTR 4/11 n6: 2 1 1 0.5 1 0.5",
                                 "CTRL 66 q6: 0 0 0 0 0 0", "INSTR 10 pic 7"},
                                rec.lines()));
    rec.clear();
    // Starting picture 8 while 7 is open first closes 7 (CTRL 71, INSTR 10/0) and reports 72.
    BGNPIC(8);
    EXPECT_EQ(code(), 72);
    EXPECT_TRUE(compare_listing({"CTRL 71 q0", "INSTR 10/0", "CTRL 66 q6: 0 0 0 0 0 0",
                                 "INSTR 4/9 n6: 1 0.5 0.5 0.25 1 0.5", "INSTR 4/11 n6: 2 1 1 0.5 1 0.5",
                                 "CTRL 66 q6: 0 0 0 0 0 0", "INSTR 10 pic 8"},
                                rec.lines()));
    ENDPIC();
    rec.clear();
    // ENDPIC with no picture open reports 82 and sends nothing.
    ENDPIC();
    EXPECT_EQ(code(), 82);
    ENDPIC();
    EXPECT_TRUE(rec.lines().empty());
    rec.clear();
    // 268435455 is the largest number accepted. The next value up ends the run with 113.
    BGNPIC(268435455);
    EXPECT_EQ(graphics_state().picture_number, 268435455);
    EXPECT_EQ(rec.lines().back(), "INSTR 10 pic 268435455") << "the word holds all 32 bits";
    ENDPIC();
    EXPECT_TRUE(ends_run([] { BGNPIC(268435456); }));
    EXPECT_EQ(code(), 113);
}

TEST_F(GraphicsOutput, SegmentFileOperationsAreIdle) {
    // Without a library file, ending and closing find nothing to do.
    for (int code : {2, 5}) G1LIB(code, 7);
    G1LIB(6, 7);
    const auto lines = e2e::split_lines(out.text());
    ASSERT_EQ(lines.size(), 1u) << "only code 6 prints";
    EXPECT_EQ(lines[0], " G1LIB: Illegal code");
    EXPECT_TRUE(rec.lines().empty());
}

TEST_F(GraphicsOutput, StorageKindOneCannotBeginAPicture) {
    RecordingDriver store;
    // Driver slot 3 serves workstation type 2. It is unregistered at the end so that later tests
    // do not reach it.
    register_driver(3, &store);  // workstation type 2
    // The open answer makes the workstation report a storage kind of 1. BGNPIC then ends the run
    // with code 53 and error_value 1.
    store.open_answer = {1, 0, 1};
    NITDEV(2);
    EXPECT_TRUE(ends_run([] { BGNPIC(1); }));
    EXPECT_EQ(code(), 53);
    EXPECT_EQ(graphics_state().error_value, 1);
    register_driver(3, nullptr);
}

TEST_F(GraphicsOutput, SelectingAnotherWorkstationUpdatesTheOldOne) {
    RecordingDriver other;
    register_driver(3, &other);
    NITDEV(2);
    SELDEV(1);
    BGNPIC(1);
    rec.clear();
    // Switching workstations closes the open picture on workstation 1 only. The newly selected
    // driver receives no CTRL 71.
    SELECT_WORKSTATION(2);
    EXPECT_TRUE(compare_listing({"CTRL 71 q0"}, rec.lines()));
    EXPECT_TRUE(lines_starting(other.lines(), "CTRL 71").empty());
    register_driver(3, nullptr);
}

}  // namespace

namespace {

// The clipped square and star of the test program: every point on the
// window or inside it; the listing was reviewed by hand.
TEST(GraphicsOutputProgram, ClippedSquareAndStarListing) {
    // Runs the picture program on the recording driver and compares its listing with the stored
    // one. Every listed point must also lie in the unit square.
    e2e::ScratchDir dir;
    const e2e::RunResult r =
        e2e::run_program(dir, {KVGL_TESTPIC_EXE, "rec", "--script", "clip_square_star.txt"}, {}, "", 30);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string expected = e2e::read_file(std::string(KVGL_TESTPIC_DIR) + "/clip_square_star.listing");
    // Fails early if the reference listing could not be read, instead of comparing against an
    // empty text.
    ASSERT_FALSE(expected.empty());
    const auto lines = kvgl::testing::listing_lines(r.out);
    EXPECT_TRUE(compare_listing(kvgl::testing::listing_lines(expected), lines));
    for (const ListedPoint& p : listed_points(lines)) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << p.x << " " << p.y;
    }
}

// The picture program reaches the file drivers: each file type writes its
// own document.
TEST(GraphicsOutputProgram, FileTypesReachTheirDrivers) {
    // Type 90 must produce an EPS document and type 95 an XML one. rfind(opening, 0) == 0 checks
    // that the file starts with that text.
    const struct {
        const char* type;
        const char* file;
        const char* opening;
    } cases[] = {{"90", "picture.ps", "%!PS-Adobe-3.0 EPSF-3.0"}, {"95", "picture.svg", "<?xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        e2e::ScratchDir dir;
        const e2e::RunResult r =
            e2e::run_program(dir, {KVGL_TESTPIC_EXE, c.type, c.file, "--script", "clip_square_star.txt"}, {}, "", 30);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string doc = dir.read(c.file);
        EXPECT_EQ(doc.rfind(c.opening, 0), 0u) << doc.substr(0, 80);
    }
}

}  // namespace

}  // namespace graphics_output_tests
