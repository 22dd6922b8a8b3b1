// ctest-labels: kernel_geometry
// The kernel's matrices, coordinate conversions, clipping and fills on the
// recording driver.
#include <lapacke.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_fills.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/fio.hpp"
#include "utility/file_names.hpp"
#include "support/captured.hpp"
#include "utility/math_constants.hpp"

namespace kernel_geometry_tests {

using namespace kvgl;
using kvgl::testing::compare_listing;
using kvgl::testing::ends_run;
using kvgl::testing::lines_starting;
using kvgl::testing::listed_points;
using kvgl::testing::listed_words;
using kvgl::testing::ListedPoint;
using kvgl::testing::RecordingDriver;

namespace {

constexpr float kPi = talvex::PI_F;

// Matrices are column-major, so the translation sits in elements 12 and 13, the last column.
Matrix4 translation(float dx, float dy) {
    Matrix4 m = IDENTITY_MATRIX4;
    m[12] = dx;
    m[13] = dy;
    return m;
}

// Column-major: m[1] is row 1 of column 0, so the first column is (cos, sin) and a point on x
// turns towards y.
Matrix4 rotation_z(float degrees) {
    const float a = degrees * kPi / 180.0f;
    Matrix4 m = IDENTITY_MATRIX4;
    m[0] = std::cos(a);
    m[1] = std::sin(a);
    m[4] = -std::sin(a);
    m[5] = std::cos(a);
    return m;
}

// The recording kernel with one workstation open.
class KernelGeometry : public kvgl::testing::RecordingKernel {
protected:
    void SetUp() override {
        RecordingKernel::SetUp();
        NITDEV(1);
        rec.clear();
    }

    // A 2D unit window (as WINDW would leave it).
    static void unit_window_2d() {
        GRAPHICS_STATE& g = graphics_state();
        g.window_dims = 2;
        g.window_range = {0, 1, 0, 1, 0, 1};
        g.window_box = {1, 0.5f, 1, 0.5f, 1, 0.5f};
    }
    static void set_slot_fills(int flags, int pattern_limit, int hatch_limit) {
        DEVICE_INTERFACE& d = device_interface();
        d.info(1, SLOT_FLAGS) = flags;
        d.info(1, SLOT_FILL_LIMIT_1) = pattern_limit;
        d.info(1, SLOT_FILL_LIMIT_2) = hatch_limit;
    }
    // The raster stub: one raster step is 0.01 NDC on both axes.
    void raster_stub() { rec.capability_reals = {1, 1, 1, 1, 0.01f, 1, 0.01f}; }

    // Runs one polygon through the clipper; vertices (x, y, z) in window
    // coordinates.
    static void clip_polygon(const std::vector<std::array<float, 3>>& v, int mode, std::vector<float>& xs,
                             std::vector<float>& ys, std::vector<float>& zs) {
        device_interface().clip_point_count = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            device_interface().new_point = {v[i][0], v[i][1], v[i][2], 1.0f};
            CLIP_POLYGON_VERTEX(i == 0 ? 0 : 1, mode, xs, ys, zs);
        }
        CLIP_POLYGON_VERTEX(-1, mode, xs, ys, zs);
    }
};

// Shoelace area of a closed point list in the plane of axes a and b.
double area_of(const std::vector<std::array<double, 3>>& p, int a, int b) {
    double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        s += u[static_cast<std::size_t>(a)] * v[static_cast<std::size_t>(b)] -
             v[static_cast<std::size_t>(a)] * u[static_cast<std::size_t>(b)];
    }
    return std::fabs(s) / 2;
}

// ---- matrices --------------------------------------------------------------

TEST(KernelMatrices, ProductAppliesTheRightFactorFirst) {
    // The right factor is applied first: (1, 0) turns to (0, 1), then moves to (3, 1).
    const Matrix4 c = MULTIPLY_MATRIX4(translation(3, 0), rotation_z(90));
    const Point4 q = TRANSFORM_POINT4({1, 0, 0, 1}, c);
    EXPECT_NEAR(q[0], 3.0f, 1e-6f);  // rotated to (0, 1), then moved by 3
    EXPECT_NEAR(q[1], 1.0f, 1e-6f);
    EXPECT_EQ(q[3], 1.0f);
    const Point4 shift = TRANSFORM_POINT4({1, 0, 0, 0}, c);  // a displacement is not translated
    EXPECT_NEAR(shift[0], 0.0f, 1e-6f);
    EXPECT_NEAR(shift[1], 1.0f, 1e-6f);
}

TEST(KernelMatrices, RandomInversesAgainstIdentityAndLapack) {
    // A fixed seed keeps the 200 matrices the same from run to run.
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int tested = 0;
    while (tested < 200) {
        Matrix4 m{};
        for (float& e : m) e = u(gen);
        for (int k = 0; k < 4; ++k) m[static_cast<std::size_t>(5 * k)] += 2.5f;  // well conditioned
        Matrix4 inv = m;
        int status = 7;
        INVERT_MATRIX4(inv, status);
        ASSERT_EQ(status, 0);
        const Matrix4 p = MULTIPLY_MATRIX4(m, inv);
        for (int k = 0; k < 16; ++k)
            ASSERT_NEAR(p[static_cast<std::size_t>(k)], IDENTITY_MATRIX4[static_cast<std::size_t>(k)], 1e-4f);
        // LAPACK sgesv with B = I, both column-major.
        Matrix4 a = m, b = IDENTITY_MATRIX4;
        lapack_int ipiv[4];
        ASSERT_EQ(LAPACKE_sgesv(LAPACK_COL_MAJOR, 4, 4, a.data(), 4, ipiv, b.data(), 4), 0);
        for (int k = 0; k < 16; ++k)
            ASSERT_NEAR(inv[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)], 1e-4f);
        ++tested;
    }
}

TEST(KernelMatrices, SingularMatricesGiveStatusMinusOne) {
    auto with = [](std::initializer_list<std::pair<int, float>> changes) {
        Matrix4 m = IDENTITY_MATRIX4;
        for (auto [pos, v] : changes) m[static_cast<std::size_t>(pos)] = v;
        return m;
    };
    struct Case {
        const char* what;
        Matrix4 m;
    };
    const Case cases[] = {
        {"zero row 2", with({{2, 0}, {6, 0}, {10, 0}, {14, 0}})},
        {"zero column 1", with({{4, 0}, {5, 0}, {6, 0}, {7, 0}})},
        {"rank 2: row 3 = row 1 + row 2", with({{2, 1}, {6, 1}, {10, 0}})},
        // Rows 0 and 1 (1, 1, 0, 0) and (1, 1.0000002, 0, 0): the second
        // pivot falls below 1e-6.
        {"pivot below 1e-6", with({{4, 1}, {1, 1}, {5, 1.0000002f}})},
        {"zero matrix", Matrix4{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix4 m = c.m;
        int status = 0;
        INVERT_MATRIX4(m, status);
        EXPECT_EQ(status, -1);
    }
}

TEST(KernelMatrices, ScalingRemovesASmallPivotAndPermutationsInvertExactly) {
    Matrix4 d = IDENTITY_MATRIX4;
    // A tiny last pivot that is still invertible: the inverse must succeed with 1e7 there.
    d[15] = 1e-7f;
    int status = -1;
    INVERT_MATRIX4(d, status);
    EXPECT_EQ(status, 0);
    Matrix4 expected = IDENTITY_MATRIX4;
    expected[15] = 1e7f;
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(d[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)]);

    // Rows (0, 1, 2, 3) -> (2, 0, 3, 1): the inverse is the transpose.
    Matrix4 p{};
    const int to[4] = {2, 0, 3, 1};
    // p[4j + to[j]] = 1 puts column j's one in row to[j]; a permutation matrix is orthogonal, so
    // its inverse is exactly its transpose.
    for (int j = 0; j < 4; ++j) p[static_cast<std::size_t>(4 * j + to[j])] = 1.0f;
    Matrix4 inv = p;
    INVERT_MATRIX4(inv, status);
    ASSERT_EQ(status, 0);
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(inv[static_cast<std::size_t>(4 * j + r)], p[static_cast<std::size_t>(4 * r + j)]);
}

// ---- coordinates -----------------------------------------------------------

TEST_F(KernelGeometry, NdcToWindow) {
    float x = 0, y = 0, z = 0;
    // Before any window or viewport is set the mapping is the identity.
    NDCWIN(0.3f, 0.7f, 0.2f, x, y, z);  // set-up window and viewport: identity
    EXPECT_FLOAT_EQ(x, 0.3f);
    EXPECT_FLOAT_EQ(y, 0.7f);
    EXPECT_FLOAT_EQ(z, 0.2f);

    GRAPHICS_STATE& g = graphics_state();
    g.window_dims = 2;
    g.window_range = {0, 10, 0, 5, 0, 1};
    // Each box entry pair is size then centre per axis: x 10 wide centred on 5, y 5 high centred
    // on 2.5, z 1 deep centred on 0.5.
    g.window_box = {10, 5, 5, 2.5f, 1, 0.5f};
    g.viewport_box = {0.6f, 0.5f, 0.3f, 0.25f, 1, 0.5f};  // 0.2..0.8 x 0.1..0.4
    // NDC (0.5, 0.25) is the viewport's centre, so it maps to the window's centre (5, 2.5).
    NDCWIN(0.5f, 0.25f, 0.0f, x, y, z);
    EXPECT_NEAR(x, 5.0f, 1e-5f);
    EXPECT_NEAR(y, 2.5f, 1e-5f);
    NDCWIN(0.2f, 0.4f, 0.0f, x, y, z);  // viewport corner -> window corner
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(y, 5.0f, 1e-5f);
}

TEST_F(KernelGeometry, WindowToUser) {
    float x = 0, y = 0, z = 0;
    // With flag 0 the kept inverse is used, and none has been computed yet, so the point comes
    // back as given.
    WINUSR(0, 0.25f, 0.75f, 0.5f, x, y, z);  // no inverse computed yet: unchanged
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.75f);
    EXPECT_EQ(z, 0.5f);
    WINUSR(1, 0.25f, 0.75f, 0.5f, x, y, z);  // identity
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);

    // A translation by (2, 0) then a rotation by 90 degrees about z draws
    // (x, y) at (2 - y, x); WINUSR takes it back.
    GRAPHICS_STATE& g = graphics_state();
    // The rotation, the right factor, acts first: (x, y) turns to (-y, x) and then moves by 2, so
    // (0.4, 0.3) is drawn at (1.7, 0.4).
    g.modelling_matrix = MULTIPLY_MATRIX4(translation(2, 0), rotation_z(90));
    g.transform_active = true;
    const int calls = g.call_count;
    WINUSR(1, 2.0f - 0.3f, 0.4f, 0.0f, x, y, z);
    EXPECT_NEAR(x, 0.4f, 1e-6f);
    EXPECT_NEAR(y, 0.3f, 1e-6f);
    EXPECT_EQ(g.call_count, calls + 1) << "the nested SAVTRN is not counted";
    // Flag 0 reuses the inverse computed above: (2, 1) goes back to (1, 0).
    WINUSR(0, 2.0f, 1.0f, 0.0f, x, y, z);  // the kept inverse
    EXPECT_NEAR(x, 1.0f, 1e-6f);
    EXPECT_NEAR(y, 0.0f, 1e-6f);

    Matrix4 m{};
    SAVTRN(m);
    EXPECT_EQ(m, g.modelling_matrix);
}

TEST_F(KernelGeometry, SingularModellingMatrixAndBadFlagEndTheRun) {
    struct Case {
        int flag;
        bool singular;
        int code, value;
    };
    // A zero in the modelling matrix makes inversion fail with status -1, reported as 503 with
    // that status as value; flag 2 is out of range and gives 113 with value 2.
    for (const Case c : {Case{1, true, 503, -1}, Case{2, false, 113, 2}}) {
        SCOPED_TRACE(c.code);
        GRAPHICS_STATE& g = graphics_state();
        if (c.singular) {
            g.modelling_matrix = IDENTITY_MATRIX4;
            g.modelling_matrix[0] = 0.0f;
            g.transform_active = true;
        }
        float x = 0, y = 0, z = 0;
        EXPECT_TRUE(ends_run([&] { WINUSR(c.flag, 0.5f, 0.5f, 0, x, y, z); }));
        EXPECT_EQ(g.error_number * 10 + g.error_severity, c.code);
        EXPECT_EQ(g.error_value, c.value);
        EXPECT_EQ(g.error_routine, 249);
        EXPECT_EQ(g.error_argument, 1);
        // The fatal path tears the kernel down, so each case rebuilds it by running SetUp again.
        SetUp();
    }
}

// ---- clipping --------------------------------------------------------------

TEST_F(KernelGeometry, EndPointClipsTheHighestBitFirst) {
    unit_window_2d();
    std::array<float, 3> p{-1.0f, -0.5f, 0.0f};
    const std::array<float, 3> q{1.0f, 1.5f, 0.0f};
    const int code = CLIP_OUTCODE(p[0], p[1], p[2]);
    // Code 5 is bit 1 (x below xmin) and bit 4 (y below ymin).
    ASSERT_EQ(code, 5);
    // The segment has slope 1, so moving to y = 0 shifts x by 0.5, from -1 to -0.5; the second
    // step moves x to 0 and y to 0.5.
    CLIP_ENDPOINT(p, q, code);
    EXPECT_FLOAT_EQ(p[1], 0.0f);  // onto y = ymin first
    EXPECT_FLOAT_EQ(p[0], -0.5f);
    ASSERT_EQ(CLIP_OUTCODE(p[0], p[1], p[2]), 1);
    CLIP_ENDPOINT(p, q, 1);
    EXPECT_FLOAT_EQ(p[0], 0.0f);
    EXPECT_FLOAT_EQ(p[1], 0.5f);
    EXPECT_EQ(CLIP_OUTCODE(p[0], p[1], p[2]), 0);
}

TEST_F(KernelGeometry, OutcodeOfAUserPointAndTheDimensionTest) {
    GRAPHICS_STATE& g = graphics_state();
    g.window_point = {0.5f, 0.5f, 0.5f, 1.0f};
    g.user_point = {0, 0, 0};
    EXPECT_FALSE(window_is_2d());
    // Points are displacements from window_point: z 0.5 + 0.7 = 1.2 lies beyond the far plane, bit
    // 32, while the window is still 3D.
    EXPECT_EQ(POINT_OUTCODE(0.0f, 0.0f, 0.7f), 32);  // z counts before WINDW
    unit_window_2d();
    EXPECT_TRUE(window_is_2d());
    EXPECT_EQ(POINT_OUTCODE(0.0f, 0.0f, 0.7f), 0);
    // (0.5 - 0.6, 0.5 + 0.6) = (-0.1, 1.1): left of x 0 (bit 1) and above y 1 (bit 8).
    EXPECT_EQ(POINT_OUTCODE(-0.6f, 0.6f, 0.0f), 1 | 8);
    // With a rotation by 90 degrees the displacement (0.6, 0) goes up.
    g.modelling_matrix = rotation_z(90);
    g.transform_active = true;
    // The displacement is turned by the modelling matrix to (0, 0.6), giving y 1.1 and bit 8 only.
    EXPECT_EQ(POINT_OUTCODE(0.6f, 0.0f, 0.0f), 8);
    g.window_dims = 0;
    g.window_point = {0.5f, 0.5f, 0.5f, 0.0f};
    EXPECT_EQ(POINT_OUTCODE(0.0f, 0.0f, 0.0f), 63);  // behind the eye
}

// One line of the case file: name, window dimensions, the plane the area is measured in, vertex
// count, the vertices and the expected area.
struct ClipCase {
    std::string name;
    int dims = 2;
    std::string plane;
    std::vector<std::array<float, 3>> vertices;
    double area = 0;
};

std::vector<ClipCase> clip_cases() {
    // The file is read from the source tree, so the test must run where that path exists; a
    // missing file gives zero cases and the size check fails.
    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/graphics/core") + "/clip_cases.txt");
    std::vector<ClipCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        ClipCase c;
        int n = 0;
        s >> c.name >> c.dims >> c.plane >> n;
        c.vertices.resize(static_cast<std::size_t>(n));
        for (auto& v : c.vertices) s >> v[0] >> v[1] >> v[2];
        s >> c.area;
        cases.push_back(c);
    }
    return cases;
}

TEST_F(KernelGeometry, PolygonClipperAreasAgainstShapely) {
    const std::vector<ClipCase> cases = clip_cases();
    ASSERT_EQ(cases.size(), 10u);
    std::vector<float> none;
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        unit_window_2d();
        // Three-dimensional cases switch the window back to 3D so z is clipped as well.
        if (c.dims == 3) graphics_state().window_dims = 0;
        rec.clear();
        clip_polygon(c.vertices, 0, none, none, none);
        const std::vector<ListedPoint> pts = listed_points(rec.lines());
        // A polygon wholly outside sends no points at all, not even the closing one.
        if (c.area == 0) {
            EXPECT_TRUE(rec.lines().empty()) << "nothing at all, not even at the close";
            continue;
        }
        ASSERT_GE(pts.size(), 4u);
        EXPECT_TRUE(pts.front().move);
        for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_FALSE(pts[i].move);
        // The output starts with a move, continues with draws and ends on its first point, closing
        // the polygon.
        EXPECT_EQ(pts.front().x, pts.back().x);
        EXPECT_EQ(pts.front().y, pts.back().y);
        std::vector<std::array<double, 3>> poly;
        for (const ListedPoint& p : pts) {
            // Every emitted point must lie inside the window.
            EXPECT_EQ(CLIP_OUTCODE(p.x, p.y, p.z), 0) << p.x << " " << p.y << " " << p.z;
            poly.push_back({p.x, p.y, p.z});
        }
        // Plane xy measures x against y; any other plane measures x against z.
        EXPECT_NEAR(area_of(poly, 0, c.plane == "xy" ? 1 : 2), c.area, 1e-6);
        if (c.name == "inside") {
            // A polygon already inside comes out unchanged: its four vertices and the repeated
            // first point.
            ASSERT_EQ(pts.size(), 5u) << "n + 1 points";
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(pts[i].x, c.vertices[i][0]);
                EXPECT_EQ(pts[i].y, c.vertices[i][1]);
            }
        }
        if (c.name == "z_carried_2d") {
            EXPECT_EQ(pts[1].z, -5.0f) << "z passes a 2D window unclipped";
        }
    }
}

TEST_F(KernelGeometry, ClipperLineCodeStoreAndLimit) {
    unit_window_2d();
    // A line code other than 1 is replaced by 1 before the outline is sent, which is the 8/1 n1
    // line.
    graphics_state().current_line_code = 4;
    std::vector<float> xs(5), ys(5), zs(5);
    const std::vector<std::array<float, 3>> square{{0.2f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.8f, 0.8f, 0}, {0.2f, 0.8f, 0}};
    // Mode 2 stores the clipped points and sends them; four vertices give five points including
    // the closing one.
    clip_polygon(square, 2, xs, ys, zs);  // stored and sent
    EXPECT_EQ(device_interface().clip_point_count, 5);
    ASSERT_EQ(rec.lines().size(), 6u);
    EXPECT_EQ(rec.lines()[0], "INSTR 8/1 n1");
    EXPECT_EQ(graphics_state().current_line_code, 1);
    const auto pts = listed_points(rec.lines());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pts[i].x, xs[i]);
        EXPECT_EQ(pts[i].y, ys[i]);
    }

    rec.clear();
    // Mode 1 fills the arrays only, sending nothing.
    clip_polygon(square, 1, xs, ys, zs);  // stored only
    EXPECT_TRUE(rec.lines().empty());
    EXPECT_EQ(device_interface().clip_point_count, 5);

    // The 10001st output point is dropped, neither stored nor sent; the
    // arrays are never written past their end.
    std::vector<float> bx(CLIP_STORE_LIMIT + 5, -7.0f), by(bx), bz(bx);
    std::vector<std::array<float, 3>> many;
    for (int i = 0; i < CLIP_STORE_LIMIT + 3; ++i) {
        // All these points lie on a circle inside the window, so every vertex and the closing
        // point survive clipping, more than the limit allows.
        const float a = 2.0f * kPi * static_cast<float>(i) / (CLIP_STORE_LIMIT + 3);
        many.push_back({0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a), 0.0f});
    }
    rec.clear();
    clip_polygon(many, 2, bx, by, bz);
    EXPECT_EQ(device_interface().clip_point_count, CLIP_STORE_LIMIT);
    EXPECT_EQ(static_cast<int>(listed_points(rec.lines()).size()), CLIP_STORE_LIMIT);
    // The guard value just past the limit must still be there, showing nothing was written beyond
    // it.
    EXPECT_EQ(bx[CLIP_STORE_LIMIT], -7.0f);
    std::vector<float> small(3);
    clip_polygon(square, 1, small, small, small);
    // Storing stops at the arrays' own size of 3, below the limit.
    EXPECT_EQ(device_interface().clip_point_count, 3) << "a short array is never overrun";
}

// ---- hatching --------------------------------------------------------------

std::vector<float> xs_of(const std::vector<std::array<float, 3>>& v, int axis) {
    std::vector<float> out;
    for (const auto& p : v) out.push_back(p[static_cast<std::size_t>(axis)]);
    return out;
}

// Separate coordinate arrays, as the fill routines take them, built from a list of points.
struct Polygon {
    std::vector<float> x, y, z;
    explicit Polygon(const std::vector<std::array<float, 3>>& v) : x(xs_of(v, 0)), y(xs_of(v, 1)), z(xs_of(v, 2)) {}
    int n() const { return static_cast<int>(x.size()); }
};

Polygon square(float lo, float hi) { return Polygon({{lo, lo, 0}, {hi, lo, 0}, {hi, hi, 0}, {lo, hi, 0}}); }

TEST_F(KernelGeometry, KernelHatchLinesAlternate) {
    // Style 6 hatches horizontally at 0.01 spacing on this device: lines from y 0.99 down to 0.01.
    device_interface().fill_style = 6;
    Polygon p = square(0.005f, 0.995f);
    HATCH_FILL(p.x, p.y, p.z, p.n());
    const auto pts = listed_points(rec.lines());
    ASSERT_EQ(pts.size(), 2u * 99u);
    for (int i = 0; i < 99; ++i) {
        SCOPED_TRACE(i);
        const ListedPoint& a = pts[static_cast<std::size_t>(2 * i)];
        const ListedPoint& b = pts[static_cast<std::size_t>(2 * i + 1)];
        const float y = 0.01f * static_cast<float>(99 - i);
        EXPECT_TRUE(a.move);
        EXPECT_FALSE(b.move);
        EXPECT_NEAR(a.y, y, 1e-6f);
        EXPECT_NEAR(b.y, y, 1e-6f);
        // The direction alternates, the first line running left to right.
        const bool ltr = i % 2 == 0;
        EXPECT_NEAR(a.x, ltr ? 0.005f : 0.995f, 1e-6f);
        EXPECT_NEAR(b.x, ltr ? 0.995f : 0.005f, 1e-6f);
    }
    EXPECT_TRUE(lines_starting(rec.lines(), "INSTR 11").empty()) << "no definition for kernel hatching";
}

TEST_F(KernelGeometry, HatchIndexRuleAndVerticalLines) {
    std::vector<std::vector<std::string>> streams;
    for (int k : {3, 11, 19}) {
        rec.clear();
        device_interface().fill_style = k;
        Polygon p = square(0.1f, 0.6f);
        HATCH_FILL(p.x, p.y, p.z, p.n());
        streams.push_back(rec.lines());
    }
    EXPECT_FALSE(streams[0].empty());
    // Styles 3, 11 and 19 differ by 8 and produce the same output.
    EXPECT_EQ(streams[0], streams[1]);
    EXPECT_EQ(streams[0], streams[2]);

    rec.clear();
    graphics_state().current_line_code = 3;
    device_interface().fill_style = 4;
    Polygon p = square(0.1f, 0.6f);
    HATCH_FILL(p.x, p.y, p.z, p.n());
    // As in the clipper, a line code other than 1 is replaced before the lines are drawn.
    EXPECT_EQ(rec.lines().front(), "INSTR 8/1 n1");
    const auto pts = listed_points(rec.lines());
    const int lines = static_cast<int>(pts.size() / 2);
    // Style 4 hatches vertically; a square 0.5 wide at 0.01 spacing gives about 50 lines, each
    // spanning the full 0.5 height.
    EXPECT_NEAR(lines, 50, 1);
    for (std::size_t i = 0; i + 1 < pts.size(); i += 2) {
        EXPECT_NEAR(pts[i].x, pts[i + 1].x, 1e-6f);  // vertical
        EXPECT_NEAR(std::fabs(pts[i].y - pts[i + 1].y), 0.5f, 1e-5f);
    }
}

TEST_F(KernelGeometry, DeviceHatchDefinitionOncePerOpenSlot) {
    auto fill = [&] {
        device_interface().fill_style = 3;
        Polygon p = square(0.1f, 0.6f);
        HATCH_FILL(p.x, p.y, p.z, p.n());
    };
    // With hatches in the slot flags and both limits at 127, the device draws hatch 3 itself.
    set_slot_fills(FLAG_HATCHES, 127, 127);
    fill();
    // The definition comes first, then 8/11 selects hatch 3, the outline is sent as one move and
    // four draws back to the start, and 8/11 n0 ends it.
    EXPECT_TRUE(compare_listing({"INSTR 11/3 n2: 3 235", "INSTR 8/11 n3", "INSTR 5/1: 0.1 0.1 0",
                                 "INSTR 5/3: 0.6 0.1 0", "INSTR 5/3: 0.6 0.6 0", "INSTR 5/3: 0.1 0.6 0",
                                 "INSTR 5/3: 0.1 0.1 0", "INSTR 8/11 n0"},
                                rec.lines()));
    rec.clear();
    fill();
    // The definition is remembered per slot, so a second fill does not resend it.
    EXPECT_TRUE(lines_starting(rec.lines(), "INSTR 11/3").empty());
    RLSDEV(1);
    NITDEV(1);
    set_slot_fills(FLAG_HATCHES, 127, 127);
    rec.clear();
    fill();
    // Releasing and reopening the slot forgets the definition, so it is sent once more.
    EXPECT_EQ(lines_starting(rec.lines(), "INSTR 11/3").size(), 1u) << "a reopened slot hears it again";

    // A hatch limit of 2 is below hatch 3, so the device is not asked to draw it.
    set_slot_fills(FLAG_HATCHES, 127, 2);  // the device holds no hatch 3
    rec.clear();
    fill();
    EXPECT_TRUE(lines_starting(rec.lines(), "INSTR 8/11").empty()) << "kernel hatching instead";
}

// ---- scan conversion -------------------------------------------------------

TEST_F(KernelGeometry, ScanLineVertexAndHorizontalEdgeRules) {
    set_slot_fills(FLAG_PATTERN_SPANS, 127, 127);  // spans show the crossings
    device_interface().fill_style = 6;
    struct Case {
        const char* what;
        std::vector<std::array<float, 3>> v;
        int row;
        // Span words are start x, end x and row, as in the 11/8 n3 line below.
        std::vector<long long> span;  // empty: no span on that row
    };
    // A vertex between one rising and one falling edge counts once per side; a vertex where both
    // edges rise counts none, where both fall counts twice, giving the zero-width span 5..5. A
    // horizontal top edge on the row is filled, a bottom one is not.
    const Case cases[] = {
        {"through a side vertex: one crossing each side", {{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}}, 5, {0, 10, 5}},
        {"both edges go up: none", {{5, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0, {}},
        {"horizontal top edge on the row", {{5, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 10, {0, 10, 10}},
        {"both edges go down: two", {{5, 10, 0}, {10, 0, 0}, {0, 0, 0}}, 10, {5, 5, 10}},
        {"horizontal bottom edge on the row", {{5, 10, 0}, {10, 0, 0}, {0, 0, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        Polygon p(c.v);
        SCAN_FILL_POLYGON(0, p.x, p.y, p.z, p.n());
        std::vector<long long> found;
        for (const std::string& line : lines_starting(rec.lines(), "INSTR 11/8")) {
            const auto w = listed_words(line);
            // Only the span on the case's row is kept; every filled row sends one 11/8 line.
            if (w.size() == 3 && w[2] == c.row) found = w;
        }
        EXPECT_EQ(found, c.span);
        EXPECT_EQ(lines_starting(rec.lines(), "INSTR 11/8").size(), 10u) << "rows 10 down to 1";
    }
}

TEST_F(KernelGeometry, TwentyOneCrossingsEndTheFill) {
    // A base line and eleven teeth: a row between y 1 and 5 crosses the outline twice per tooth,
    // 22 times.
    std::vector<std::array<float, 3>> comb{{0, 0, 0}, {21, 0, 0}};
    for (int t = 10; t >= 0; --t) {  // 11 teeth from right to left
        const float x0 = 2.0f * static_cast<float>(t);
        comb.push_back({x0 + 1, 5, 0});
        comb.push_back({x0, 5, 0});
        if (t > 0) {
            comb.push_back({x0, 1, 0});
            comb.push_back({x0 - 1, 1, 0});
        }
    }
    Polygon p(comb);
    device_interface().fill_style = 6;
    EXPECT_TRUE(ends_run([&] { SCAN_FILL_POLYGON(0, p.x, p.y, p.z, p.n()); }));
    const GRAPHICS_STATE& g = graphics_state();
    // Too many crossings on one row is error 53 of severity 3, which ends the run.
    EXPECT_EQ(g.error_number * 10 + g.error_severity, 533);
}

TEST_F(KernelGeometry, PixelRunsCoverThePixelCentres) {
    device_interface().fill_style = 6;
    // A run covers the pixels whose centres lie inside it: centres 3.5 to 10.5, pixels 3 to 10.
    PATTERN_PIXEL_RUN({3.4f, 10.7f}, 1.0f, {0, 0});
    ASSERT_EQ(rec.lines().size(), 1u);
    const auto w = listed_words(rec.lines()[0]);
    ASSERT_EQ(w.size(), 2u + 8u);  // pixels 3..10
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[1], 1);
    rec.clear();
    // 10.2 to 10.4 holds no pixel centre, so nothing is sent.
    PATTERN_PIXEL_RUN({10.2f, 10.4f}, 1.0f, {0, 0});
    EXPECT_TRUE(rec.lines().empty());

    // 300 pixels go out as 117 + 117 + 66, each run starting where the
    // last one stopped; row 3 of pattern 6 is (0, 0, 1, 0) from x = 0.
    PATTERN_PIXEL_RUN({-0.4f, 300.4f}, 1.0f, {0, 0});
    ASSERT_EQ(rec.lines().size(), 3u);
    const std::size_t sizes[3] = {117, 117, 66};
    const long long starts[3] = {0, 117, 234};
    for (std::size_t r = 0; r < 3; ++r) {
        const auto v = listed_words(rec.lines()[r]);
        ASSERT_EQ(v.size(), 2 + sizes[r]);
        EXPECT_EQ(v[0], starts[r]);
        for (std::size_t i = 2; i < v.size(); ++i)
            EXPECT_EQ(v[i], (starts[r] + static_cast<long long>(i) - 2) % 4 == 2 ? 1 : 0);
    }
}

// ---- pattern fill ----------------------------------------------------------

TEST_F(KernelGeometry, SoftwarePatternFillCountsWholePeriods) {
    // One raster step of 0.01 turns the box 0.1..0.5 by 0.1..0.3 into 40 by 20 pixels.
    raster_stub();
    device_interface().fill_style = 6;
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
    };
    // The negative box has the same size, so the counts must not change when raster positions fall
    // below zero.
    for (const Case c : {Case{"inside", 0.1f, 0.1f, 0.5f, 0.3f}, Case{"negative raster", -0.5f, -0.3f, -0.1f, -0.1f}}) {
        SCOPED_TRACE(c.what);
        rec.clear();
        Polygon p({{c.x0, c.y0, 0}, {c.x1, c.y0, 0}, {c.x1, c.y1, 0}, {c.x0, c.y1, 0}});
        PATTERN_FILL(p.x, p.y, p.z, p.n());
        const auto& lines = rec.lines();
        ASSERT_GE(lines.size(), 3u);
        // The pixel runs are bracketed by 12/0 n1 and 12/0 n0.
        EXPECT_EQ(lines[1], "INSTR 12/0 n1");
        EXPECT_EQ(lines.back(), "INSTR 12/0 n0");
        long long ones = 0, pixels = 0;
        const auto runs = lines_starting(lines, "INSTR 11/6");
        EXPECT_EQ(runs.size(), 20u);
        for (const std::string& run : runs) {
            const auto w = listed_words(run);
            ASSERT_LE(w.size(), 2u + 117u);
            for (std::size_t i = 2; i < w.size(); ++i) {
                EXPECT_TRUE(w[i] == 0 || w[i] == 1);
                ones += w[i];
                ++pixels;
            }
        }
        // 800 pixels, 20 rows of 40; pattern 6 sets 4 of its 16 cells, and 40 and 20 are whole
        // multiples of its 4-pixel period, so exactly a quarter, 200, are ones.
        EXPECT_EQ(pixels, 800);
        EXPECT_EQ(ones, 200);
    }
}

TEST_F(KernelGeometry, DevicePatternsGetTheirDefinitionFirst) {
    raster_stub();
    device_interface().fill_style = 8;
    set_slot_fills(FLAG_PATTERN_POLYGONS, 127, 127);
    Polygon p = square(0.1f, 0.6f);
    PATTERN_FILL(p.x, p.y, p.z, p.n());
    ASSERT_GE(rec.lines().size(), 3u);
    // Pattern 8's definition: number, width 4, height 4, then its 16 cells, so n is 3 + 16 = 19;
    // the select and the outline follow.
    EXPECT_EQ(rec.lines()[0], "INSTR 11/2 n19: 8 4 4 0 0 1 0 0 0 1 0 1 1 1 1 0 0 1 0");
    EXPECT_EQ(rec.lines()[1], "INSTR 8/11 n8");
    EXPECT_EQ(rec.lines().back(), "INSTR 8/11 n0");

    rec.clear();
    device_interface().fill_style = 5;
    set_slot_fills(FLAG_PATTERN_SPANS, 127, 127);
    Polygon q = square(0.1f, 0.3f);
    PATTERN_FILL(q.x, q.y, q.z, q.n());
    // Pattern 5 is 2 by 2 with every cell clear; n is 3 + 4 = 7.
    EXPECT_EQ(rec.lines()[0], "INSTR 11/2 n7: 5 2 2 0 0 0 0");
    // With spans, the square 0.1..0.3 at 0.01 per step gives start 10, end 30, row 30, and no 12/0
    // bracket is sent.
    EXPECT_EQ(lines_starting(rec.lines(), "INSTR 11/8").front(), "INSTR 11/8 n3: 10 30 30");
    EXPECT_TRUE(lines_starting(rec.lines(), "INSTR 12/0").empty());
}

// ---- the star --------------------------------------------------------------

// A five-pointed star clipped at the unit window and hatched with k = 3:
// its listing is checked in.  Every hatch segment ends on the clipped
// star's boundary and the direction alternates from line to line.
TEST_F(KernelGeometry, StarClippedAndHatched) {
    unit_window_2d();
    std::vector<std::array<float, 3>> star;
    // Ten vertices alternating radius 0.7 and 0.28 about (0.5, 0.45); the outer points reach past
    // the unit window, so clipping adds vertices.
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? 0.7f : 0.28f;
        star.push_back({0.5f + r * std::cos(a), 0.45f + r * std::sin(a), 0.0f});
    }
    std::vector<float> xs(100), ys(100), zs(100);
    clip_polygon(star, 1, xs, ys, zs);
    const int n = device_interface().clip_point_count;
    ASSERT_GT(n, 10);
    device_interface().fill_style = 3;
    const std::vector<float> bx = xs, by = ys;  // the fill works on the arrays in place
    HATCH_FILL(xs, ys, zs, n);

    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/graphics/core") + "/star_hatch.listing");
    std::ostringstream text;
    text << in.rdbuf();
    // The hatch output must match the checked-in listing line for line.
    EXPECT_TRUE(compare_listing(kvgl::testing::listing_lines(text.str()), rec.lines()));

    // The boundary of the clipped star (window coordinates).
    auto on_boundary = [&](float x, float y) {
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const float ex = bx[static_cast<std::size_t>(j)] - bx[static_cast<std::size_t>(i)];
            const float ey = by[static_cast<std::size_t>(j)] - by[static_cast<std::size_t>(i)];
            const float len = std::hypot(ex, ey);
            if (len == 0) continue;
            const float px = x - bx[static_cast<std::size_t>(i)], py = y - by[static_cast<std::size_t>(i)];
            const float t = (px * ex + py * ey) / (len * len);
            if (t < -1e-5f || t > 1 + 1e-5f) continue;
            if (std::fabs(px * ey - py * ex) / len < 1e-5f) return true;
        }
        return false;
    };
    const auto pts = listed_points(rec.lines());
    ASSERT_EQ(pts.size() % 2, 0u);
    for (const ListedPoint& p : pts) EXPECT_TRUE(on_boundary(p.x, p.y)) << p.x << " " << p.y;
    // Hatch lines at 135 degrees: x + y constant on a line; the direction
    // along (-1, 1) alternates from one line to the next.
    int lines = 0, last_dir = 0;
    float last_c = 1e9f;
    for (std::size_t i = 0; i < pts.size(); i += 2) {
        // Points on one hatch line share x + y, so that sum marks which line a segment belongs to.
        const float c = pts[i].x + pts[i].y;
        EXPECT_NEAR(pts[i + 1].x + pts[i + 1].y, c, 1e-5f);
        const int dir = pts[i + 1].x < pts[i].x ? 1 : -1;
        // A new sum starts a new hatch line, whose direction must flip; further segments on the
        // same line keep the direction.
        if (std::fabs(c - last_c) > 1e-5f) {
            if (lines > 0) {
                EXPECT_NE(dir, last_dir) << "segment " << i / 2;
            }
            ++lines;
            last_c = c;
        } else {
            EXPECT_EQ(dir, last_dir) << "segment " << i / 2;
        }
        last_dir = dir;
    }
    // More than 90 distinct hatch lines must cross the star.
    EXPECT_GT(lines, 90);
}

}  // namespace

}  // namespace kernel_geometry_tests
