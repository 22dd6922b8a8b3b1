// ctest-labels: hpgl2_driver
// The HP-GL/2 driver, driven by instruction streams sent straight to its
// entry: number forms, job headers and commands checked against
// hand-worked bytes, encoded polylines read back by a decoder of the test's
// own, and whole pictures read by hp2xx and probed in its rendering.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "graphics/drivers/hpgl2_driver.hpp"
#include "graphics/drivers/picture_stream.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace hpgl2_driver_tests {

namespace {

namespace hp = kvgl::hpgl2;
using kvgl::testing::contains;
using kvgl::testing::count_of;
using kvgl::testing::DriverHarness;

const std::string ESC(1, '\x1b');
const std::string BEL(1, '\x07');

bool have_hp2xx() { return kvgl::testing::have_tool("hp2xx"); }

// A point of the plotter's path: absolute position and whether the pen
// was up on the way there.
struct PathPoint {
    long long x, y;
    bool up;
    bool operator==(const PathPoint&) const = default;
};
void PrintTo(const PathPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << (p.up ? ", up)" : ")"); }

// Reads the PA and PE parts of an HP-GL/2 stream back into the plotter's
// path (PE in 7-bit mode: 63..94 continue a number, 95..126 end it; "<"
// lifts the pen for the next pair).
std::vector<PathPoint> decode_path(const std::string& text) {
    std::vector<PathPoint> path;
    long long x = 0, y = 0;
    std::size_t k = 0;
    while (k < text.size()) {
        if (text.compare(k, 2, "PA") == 0) {
            k += 2;
            std::size_t used = 0;
            x = std::stoll(text.substr(k), &used);
            k += used + 1;
            y = std::stoll(text.substr(k), &used);
            k += used;
            path.push_back({x, y, true});
        } else if (text.compare(k, 3, "PE7") == 0) {
            k += 3;
            bool up = false;
            std::vector<long long> pair;
            while (k < text.size() && text[k] != ';') {
                const int c = static_cast<unsigned char>(text[k]);
                if (c == '<') {
                    up = true;
                    ++k;
                    continue;
                }
                long long z = 0, weight = 1;
                while (k < text.size() && text[k] >= 63 && text[k] <= 94) {
                    z += (text[k] - 63) * weight;
                    weight *= 32;
                    ++k;
                }
                z += (text[k] - 95) * weight;
                ++k;
                pair.push_back(z % 2 == 0 ? z / 2 : -(z - 1) / 2);
                if (pair.size() == 2) {
                    x += pair[0];
                    y += pair[1];
                    path.push_back({x, y, up});
                    pair.clear();
                    up = false;
                }
            }
        } else {
            ++k;
        }
    }
    return path;
}

class Hpgl2Driver : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        int in = 5, print = report.unit();
        talvex::IO_UNITS_GETSET(1, in, print);
    }
    void TearDown() override { talvex::reset_run_state(); }

    // Opens with options 2..10 (option 1 is the capture descriptor).
    int open(std::vector<int> options = {}, DriverHarness* g = nullptr) {
        DriverHarness& t = g != nullptr ? *g : h;
        for (std::size_t k = 0; k < options.size(); ++k) t.set_option(static_cast<int>(k) + 2, options[k]);
        return t.open(hp::HPGL2_TYPE);
    }
    // Opens (bare A4 landscape in colour mode 0 unless told), begins a
    // picture and maps the kernel's coordinates onto plotter units.
    void start(std::vector<int> options = {0, 1, 4, 0}) {
        ASSERT_EQ(open(options), 0);
        h.picture(1);
        const float s = hp::hpgl2_state().s;
        h.reals(4, 10, {s, s / 2, s, s / 2});
        mark();
    }
    // Plotter points: half a unit in, so that truncation lands on them.
    void move(int x, int y) { h.move(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f); }
    void draw(int x, int y) { h.draw(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f); }
    void point(int sub, int x, int y) { h.reals(5, sub, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}); }
    // What was written since the last mark (the driver's line written out).
    std::string since() {
        h.control(7);
        const std::string all = h.output();
        const std::string part = all.substr(seen_);
        seen_ = all.size();
        return part;
    }
    void mark() { since(); }

    e2e::CapturedUnit report{46};
    DriverHarness h{[](int& op) { hp::HPGL2_DRIVER(op); }};
    std::size_t seen_ = 0;
};

// ---- number forms ------------------------------------------------------------------

TEST_F(Hpgl2Driver, NumberForms) {
    const std::vector<std::pair<float, std::string>> reals{
        {0.2f, ".2"}, {5.0f, "5.0"}, {0.36f, ".36"}, {0.045f, ".045"}, {12.25f, "12.25"}, {0.0f, ".0"}, {-0.5f, "-.5"}, {127.0f, "127.0"}, {0.0004f, ".0"}, {0.0006f, ".001"}, {99.9996f, "100.0"}};
    for (const auto& [v, text] : reals) {
        hp::reset_hpgl2_state();
        hp::PUT_REAL(v);
        EXPECT_EQ(hp::hpgl2_state().line, text) << v;
    }
    const std::vector<std::pair<long long, std::string>> integers{
        {0, "0"}, {-7, "-7"}, {12345678, "12345678"}, {123456789, "23456789"}, {-987654321, "-87654321"}};
    for (const auto& [v, text] : integers) {
        hp::reset_hpgl2_state();
        hp::PUT_INT(v);
        EXPECT_EQ(hp::hpgl2_state().line, text) << v;
    }
    const std::vector<std::pair<long long, std::string>> encoded{
        {100, "Ge"}, {-3, "f"}, {-40, "Pa"}, {7, "m"}, {0, "_"}, {15, "}"}, {16, "?`"}, {-16, "@`"}};
    for (const auto& [v, text] : encoded) {
        hp::reset_hpgl2_state();
        hp::PUT_ENCODED(v);
        EXPECT_EQ(hp::hpgl2_state().line, text) << v;
    }
    // A pen-up move by (100, -3) and a draw by (-40, 7).
    hp::reset_hpgl2_state();
    hp::PUT_POINT(100, -3, true);
    hp::PUT_POINT(60, 4, false);
    EXPECT_EQ(hp::hpgl2_state().line, "PE7<Gef__Pam");
    EXPECT_TRUE(hp::hpgl2_state().owed);
    // The grey rule.
    const std::vector<std::tuple<int, int, int, int>> greys{{255, 255, 255, 0}, {0, 0, 0, 100}, {255, 0, 0, 70}, {0, 255, 0, 41}, {0, 0, 255, 89}, {0, 255, 255, 30}, {255, 0, 255, 59}, {255, 255, 0, 11}};
    for (const auto& [r, g, b, level] : greys) EXPECT_EQ(hp::grey_level(r, g, b), level) << r << g << b;
}

// ---- job header and open ---------------------------------------------------------------

TEST_F(Hpgl2Driver, FullJobHeaderIsExact) {
    ASSERT_EQ(open({0, 0, 4, 0}), 0);
    EXPECT_EQ(since(), ESC + "E" + ESC + "&l26a1o1h0E" + ESC + "*p0x0Y" + ESC + "*c8121x5710y0T" + ESC + "%0B" +
                           "INTR0AC;DT" + BEL);
    // Portrait A3 in colour mode 1, paper source 2.
    DriverHarness g{[](int& op) { hp::HPGL2_DRIVER(op); }};
    ASSERT_EQ(open({5, 0, 3, 1, 0, 0, 1}, &g), 0);
    EXPECT_EQ(g.output(), ESC + "E" + ESC + "&l26a0o2h0E" + ESC + "*p0x0Y" + ESC + "*c8121x11524y0T" + ESC + "%0B" +
                              "INNP256TR0AC;DT" + BEL +
                              "PC0,255,255,255PC1,0,0,0PC2,255,0,0PC3,0,255,0PC4,0,0,255PC5,0,255,255"
                              "PC6,255,0,255PC7,255,255,0");
}

TEST_F(Hpgl2Driver, PictureFrameTable) {
    struct Row {
        int paper, mode;
        const char* frame;
    };
    const Row rows[] = {{10, 0, "32851x23719"}, {10, 2, "32851x23719"}, {1, 1, "22981x15977"}, {1, 2, "22981x15977"}, {2, 3, "16714x11042"}, {2, 2, "16714x11042"}, {3, 0, "11524x8121"}, {3, 2, "11042x8291"}, {0, 0, "8121x5710"}, {4, 1, "8121x5710"}, {0, 2, "7582x5710"}};
    for (const Row& r : rows) {
        DriverHarness g{[](int& op) { hp::HPGL2_DRIVER(op); }};
        ASSERT_EQ(open({0, 0, r.paper, r.mode}, &g), 0);
        EXPECT_TRUE(contains(g.output(), ESC + "*c" + r.frame + "y0T")) << r.paper << " " << r.mode;
        // Mode 2: eight pens, no colours.
        if (r.mode == 2) {
            EXPECT_TRUE(contains(g.output(), "INNP8;DT" + BEL)) << g.output();
        }
    }
}

TEST_F(Hpgl2Driver, OpenOptionsRepliesAndCapabilities) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    auto capabilities = [&](int ni, int nr) {
        for (int k = 1; k <= 30; ++k) d.word(k) = -99;
        for (int k = 0; k < 7; ++k) d.set_real(kvgl::ANSWER_REAL_FIRST + k, -99.0f);
        h.control(1, {ni, 0, nr});
    };
    // Colour mode 5 acts as 0 and paper code 4 as A4; bare HP-GL/2 names
    // its landscape sheet as the plot size.
    ASSERT_EQ(open({0, 1, 4, 5}), 0);
    EXPECT_EQ(since(), "INPS11200,7800;TR0AC;DT" + BEL);
    EXPECT_EQ(d.param(4), 0);
    EXPECT_EQ(d.param(5), 0);
    EXPECT_EQ(d.param(6), 1033);
    capabilities(30, 4);
    const std::vector<int> table{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 8, 1, 3, 1, 1, 1, 1, 8, 0, 0, 0};
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(d.word(k), table[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(d.word(25), -99);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST), 11200.0f / 7800.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 1), 1.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 2), 10000.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 3), 0.195f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 4), -99.0f);

    // Portrait A4 swaps the extents; all six reals.
    ASSERT_EQ(open({0, 1, 0, 0, 0, 0, 1}), 0);
    capabilities(24, 6);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST), 1.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 1), 11200.0f / 7800.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 4), 1.0f / 7800.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 5), 5.0f);
    // Bare portrait turns the plot on the landscape sheet.
    EXPECT_TRUE(contains(since(), "INPS11200,7800;RO90;IP;TR0AC;DT"));
    // A portrait frame of its own names no plot size (one runs along x).
    ASSERT_EQ(open({0, 1, 0, 0, 210, 297, 0}), 0);
    EXPECT_TRUE(contains(since(), "INTR0AC;DT"));

    // The mode words 16 to 19 and the flag word.
    const int by_mode[4][5] = {{3, 1, 1, 1, 1033}, {3, 0, 255, 1, 1033}, {1, 0, 7, 0, 1}, {3, 1, 255, 1, 1033}};
    for (int mode = 0; mode < 4; ++mode) {
        ASSERT_EQ(open({0, 1, 0, mode, 0, 0, 0}), 0);
        EXPECT_EQ(d.param(6), by_mode[mode][4]) << mode;
        capabilities(24, 0);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(d.word(16 + k), by_mode[mode][k]) << mode << " " << k;
    }

    // A user size of 210 x 297 mm: frame 7800 x 11280 (header 5710 x 8178).
    ASSERT_EQ(open({0, 0, 4, 0, 210, 297, 0}), 0);
    capabilities(0, 2);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST), 1.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 1), 11280.0f / 7800.0f);
    EXPECT_TRUE(contains(since(), ESC + "*c5710x8178y0T"));
    // A user width of 0 ignores both; so does a side that leaves no paper
    // inside the 15 mm margin.
    for (const auto& [w, hgt] : std::vector<std::pair<int, int>>{{0, 297}, {10, 297}, {210, 15}}) {
        ASSERT_EQ(open({0, 0, 4, 0, w, hgt, 0}), 0);
        capabilities(0, 5);
        EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST), 11200.0f / 7800.0f) << w << " " << hgt;
        EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 4), 1.0f / 7800.0f);
        EXPECT_TRUE(contains(since(), ESC + "*c8121x5710y0T"));
    }
}

TEST_F(Hpgl2Driver, OutputGoesOnlyToTheFileGiven) {
    e2e::ScratchDir dir;
    dir.write("ro.plt", "");
    const int read_only = ::open((dir.path() / "ro.plt").c_str(), O_RDONLY);
    const int closed = 900;
    ASSERT_EQ(::fcntl(closed, F_GETFD), -1);
    for (int descriptor : {0, 1, 2, closed, read_only}) {
        DriverHarness g{[](int& op) { hp::HPGL2_DRIVER(op); }};
        g.set_option(1, descriptor);
        testing::internal::CaptureStdout();
        EXPECT_EQ(open({0, 1, 4, 0}, &g), 342) << descriptor;
        g.picture(1);
        g.move(0.1f, 0.1f);
        g.draw(0.2f, 0.2f);
        g.control(7);
        g.picture(0);
        g.instruction(8, 4, 255);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(g.status(), 0);
    }
    ::close(read_only);
    // The next open with a good descriptor writes its job.
    ASSERT_EQ(open({0, 1, 4, 0}), 0);
    EXPECT_EQ(since(), "INPS11200,7800;TR0AC;DT" + BEL);
}

TEST_F(Hpgl2Driver, WriteFailureIsReportedOnce) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    h.set_option(1, full);
    EXPECT_EQ(open({0, 1, 4, 0}), 0);
    h.picture(1);
    for (int k = 0; k < 50; ++k) h.draw(0.1f * static_cast<float>(k % 7), 0.3f);
    h.picture(0);
    h.instruction(8, 4, 255);
    ::close(full);
    const std::string printed = report.text();
    EXPECT_EQ(count_of(printed, "**KVGL ERROR"), 1) << printed;
    EXPECT_EQ(kvgl::graphics_state().error_number, 35);
    EXPECT_EQ(kvgl::graphics_state().error_severity, 2);
    EXPECT_EQ(kvgl::graphics_state().error_value, ENOSPC);
}

// ---- lines and attributes -----------------------------------------------------------------

TEST_F(Hpgl2Driver, MoveDrawAndPictureEnd) {
    start();
    move(100, 200);
    EXPECT_EQ(since(), "");
    draw(300, 200);
    EXPECT_EQ(since(), "SP1LTPW.2PA100,200PE7Ok_");
    draw(300, 240);
    EXPECT_EQ(since(), "_Oa");
    draw(300, 240);  // no displacement
    EXPECT_EQ(since(), "");
    h.picture(0);
    EXPECT_EQ(since(), ";PU;");
    // Nothing held: control 71 writes nothing.
    h.control(7);
    EXPECT_EQ(since(), "");
}

TEST_F(Hpgl2Driver, LineTypesAndWidths) {
    start();
    move(0, 0);
    draw(100, 0);
    EXPECT_EQ(since(), "SP1LTPW.2PA0,0PE7Ge_");
    // Line type 2: a dot at the second and third points, none at the first.
    h.instruction(8, 1, 2);
    move(100, 100);
    draw(200, 100);
    draw(200, 200);
    EXPECT_EQ(since(), ";LA1,4LTPW.36PE7<GeGe__;PW.2PE7<_Ge__");
    // Line type 3 (half the default length), later back to 1.
    h.instruction(8, 1, 3);
    draw(300, 200);
    draw(400, 200);
    EXPECT_EQ(since(), ";LA1,4LT1,2.5,1PW.36PE7Ge_;PW.2PE7Ge_");
    h.instruction(8, 1, 1);
    draw(400, 300);
    EXPECT_EQ(since(), ";LALTPE7_Ge");
    // Patterns with a length of their own, negative patterns, doubled
    // digits; widths by index and pattern scale.
    const std::vector<std::pair<int, std::string>> types{
        {24, "LT2,2.0,0"}, {5, "LT5,5.0,1"}, {8, "LT6,10.0,1"}, {139, "LT-8,6.0,0"}, {16, "LT3,1.0,0"}};
    for (const auto& [k, text] : types) {
        h.instruction(8, 1, k);
        draw(400, 400);
        draw(400, 300);
        EXPECT_TRUE(contains(since(), ";" + text + "PE7")) << k;
    }
    h.instruction(8, 1, 5);
    h.instruction(12, 3, 20);
    h.instruction(12, 2, 300);  // 6 mm is more than the largest width
    draw(400, 400);
    EXPECT_EQ(since(), ";LT5,10.0,1PW5.0PE7_Ge");
    h.instruction(12, 2, 15);
    h.instruction(12, 3, 0);
    draw(400, 300);
    EXPECT_EQ(since(), ";LT5,5.0,1PW.3PE7_He");
}

TEST_F(Hpgl2Driver, PensAndColours) {
    start({0, 1, 4, 1});
    h.instruction(11, 0, 0, {300});  // above the highest pen: pen 1
    move(0, 0);
    draw(10, 0);
    EXPECT_TRUE(contains(since(), "SP1LT"));
    h.instruction(11, 0, 0, {200});
    draw(20, 0);
    EXPECT_EQ(since(), ";SP200PE7s_");
    h.instruction(11, 1, 0, {9, 10, 20, 30, 40, 50, 60});
    EXPECT_EQ(since(), ";PC9,10,20,30PC10,40,50,60");
    // Mode 2 ignores colour definitions; mode 0 keeps grey levels only.
    DriverHarness g{[](int& op) { hp::HPGL2_DRIVER(op); }};
    ASSERT_EQ(open({0, 1, 4, 2}, &g), 0);
    const std::size_t before = g.output().size();
    g.instruction(11, 1, 0, {2, 10, 20, 30});
    g.control(7);
    EXPECT_EQ(g.output().size(), before);
    ASSERT_EQ(open({0, 1, 4, 0}, &g), 0);
    g.instruction(11, 1, 0, {9, 255, 0, 0});
    EXPECT_EQ(hp::hpgl2_state().grey[9], 70);
    EXPECT_EQ(hp::hpgl2_state().grey[4], 89);
}

TEST_F(Hpgl2Driver, Markers) {
    start();
    h.reals(4, 6, {78.5f / 7800.0f});  // 78 units: half 39, grid step 19
    move(1000, 1000);
    h.instruction(8, 0, 8);
    const std::vector<PathPoint> plus_cross{{999, 961, true}, {999, 1037, false}, {961, 999, true}, {1037, 999, false}, {961, 961, true}, {1037, 1037, false}, {961, 1037, true}, {1037, 961, false}};
    // The plotter's path so far; pen-up pairs leave a dot, a repeated point
    // the decoder keeps and the comparison drops.
    auto strokes = [&] {
        h.control(7);
        std::vector<PathPoint> points;
        for (const PathPoint& p : decode_path(h.output()))
            if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
        return points;
    };
    EXPECT_EQ(strokes(), plus_cross);
    // Index 12 is the small square, drawn with line type 1 whatever is set.
    h.instruction(8, 1, 4);
    move(2000, 1000);
    h.instruction(8, 0, 12);
    const std::string out = since();
    EXPECT_FALSE(contains(out, "LT2")) << out;
    const std::vector<PathPoint> all = strokes();
    ASSERT_EQ(all.size(), 13u);
    const std::vector<PathPoint> square{
        {1980, 980, true}, {1980, 1018, false}, {2018, 1018, false}, {2018, 980, false}, {1980, 980, false}};
    EXPECT_EQ(std::vector<PathPoint>(all.begin() + 8, all.end()), square);
    // The dashed type comes back for the next line.
    draw(2500, 1000);
    EXPECT_TRUE(contains(since(), "LT2,"));
}

TEST_F(Hpgl2Driver, Arcs) {
    start();
    // A full circle: the end point is the current point.
    move(1000, 1000);
    point(5, 1000, 1000);
    point(9, 2000, 1000);
    h.instruction(8, 8, 0);
    EXPECT_EQ(since(), "SP1LTPW.2PA1000,1000PDAA2000,1000,360.0,5.0;");
    // A clockwise quarter turn about (1000, 1000) from the top to the right.
    move(1000, 3000);
    point(5, 3000, 1000);
    point(9, 1000, 1000);
    h.instruction(8, 9, 1);
    EXPECT_EQ(since(), "PUPA1000,3000PDAA1000,1000,-90.0,4.0;");
    // The same counter-clockwise, continuing from the arc's end.
    point(5, 1000, 3000);
    h.instruction(8, 9, 0);
    EXPECT_EQ(since(), "AA1000,1000,90.0,4.0;");
    draw(1000, 3100);
    EXPECT_EQ(since(), "PE7_Ge");
}

// ---- pages and tools ----------------------------------------------------------------------------

TEST_F(Hpgl2Driver, PageEndsAndJobEnds) {
    // Full PCL job: a page, then the job end.
    ASSERT_EQ(open({0, 0, 4, 0}), 0);
    h.picture(1);
    h.move(0.1f, 0.1f);
    h.draw(0.2f, 0.1f);
    h.picture(0);
    mark();
    h.instruction(8, 4, 1);
    EXPECT_EQ(since(), ESC + "%0A\f" + ESC + "%0B\r\n");
    // The next page writes its attributes again.
    h.picture(1);
    h.move(0.1f, 0.1f);
    h.draw(0.2f, 0.1f);
    EXPECT_TRUE(contains(since(), "SP1LTPW.2PA"));
    h.picture(0);
    mark();
    h.instruction(8, 4, 255);
    EXPECT_EQ(since(), ESC + "%0A" + ESC + "E\r\n");

    // Bare HP-GL/2: back to the origin by the point rule.
    start();
    move(100, 100);
    draw(200, 100);
    mark();
    h.instruction(8, 4, 0);
    EXPECT_EQ(since(), "<PkHe__;PG;\r\n");
    h.instruction(8, 4, 255);
    EXPECT_EQ(since(), ";SPPG;\r\n");
}

TEST_F(Hpgl2Driver, WriteToTool) {
    start();
    move(100, 100);
    draw(200, 100);
    mark();
    // Tool 1: only the owed ";"; the next point is absolute.
    h.control(9, {1, 0, 0, 0});
    EXPECT_EQ(since(), ";");
    draw(300, 100);
    EXPECT_EQ(since(),
              "PU"
              "PA200,100PE7Ge_");
    // Tool 2324 passes its integers through unchanged, escape included.
    h.instruction(12, 2, 20);  // a pending width goes out first
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    const std::string raw = ESC + "E\x07";
    for (std::size_t k = 0; k < raw.size(); ++k) d.word(static_cast<int>(k) + 1) = raw[k];
    h.control(9, {2324, static_cast<int>(raw.size()), 0, 0});
    EXPECT_EQ(since(), ";PW.4" + raw);
}

// ---- fills ----------------------------------------------------------------------------------------

TEST_F(Hpgl2Driver, FillAreas) {
    start();
    h.instruction(11, 0, 0, {0});
    // Shading: pen (130 - 128) div 7 + 1 = 1 at 15 %.
    h.instruction(8, 11, 130);
    move(100, 100);
    draw(200, 100);
    draw(150, 200);
    h.instruction(8, 11, 0);
    EXPECT_EQ(since(), "SP1LTPW.2FT10,15PA100,100PMPE7Ge_DbGe;PM2FP");
    // The same code again: no FT; the saved pen 0 comes back afterwards.
    h.instruction(8, 11, 130);
    move(100, 100);
    draw(200, 100);
    h.instruction(8, 11, 0);
    EXPECT_EQ(since(), "PUPA100,100PMPE7Ge_;PM2FP");
    draw(300, 300);
    EXPECT_EQ(since(), "SP0PUPA200,100PE7GeOk");
    // 135 in mode 0: no such shade, the boundary is drawn as lines.
    h.instruction(8, 11, 135);
    move(100, 100);
    draw(200, 100);
    EXPECT_EQ(since(), "<PkPk__Ge_") << "no fill area expected";
    // Solid in mode 0 shades by the colour's grey level (red: 70 %).
    h.instruction(11, 0, 0, {1});
    h.instruction(11, 1, 0, {1, 255, 0, 0});
    h.instruction(8, 11, 1);
    EXPECT_EQ(since(), ";SP1FT10,70");
    h.instruction(8, 11, 0);
    h.instruction(8, 11, 5);  // raster pattern 3
    EXPECT_EQ(since(), ";PM2FPFT11,3");
    h.instruction(8, 11, 0);
    since();

    // 176 in mode 1: pen 7 at 90 %; solid in mode 1 is FT1.
    start({0, 1, 4, 1});
    h.instruction(8, 11, 176);
    EXPECT_EQ(since(), "SP7LTPW.2FT10,90");
    h.instruction(8, 11, 0);
    h.instruction(8, 11, 1);
    EXPECT_EQ(since(), ";PM2FPSP1FT1");
    h.instruction(8, 11, 0);
    since();
    // Mode 2 has no fills.
    start({0, 1, 4, 2});
    h.instruction(8, 11, 1);
    move(100, 100);
    draw(200, 100);
    EXPECT_EQ(since(), "SP1LTPW.2PA100,100PE7Ge_");
}

TEST_F(Hpgl2Driver, RasterPatterns) {
    start({0, 1, 4, 1});
    // Pattern word 259: pattern 1 of 2 x 2 cells, continued.
    h.instruction(11, 2, 0, {259, 2, 2, 1, 300});
    EXPECT_EQ(since(), "RF1,2,2,1,1");
    h.instruction(11, 2, 0, {3, 2, 2, 4, 0});
    EXPECT_EQ(since(), ",4,0;");
    // Sizes above 64 are cut; pattern numbers of 11 and more are ignored.
    h.instruction(11, 2, 0, {10, 100, 70, 2});
    EXPECT_EQ(since(), "RF8,64,64,2;");
    h.instruction(11, 2, 0, {11, 2, 2, 1, 1, 1, 1});
    EXPECT_EQ(since(), "");
}

// ---- labels ----------------------------------------------------------------------------------------

TEST_F(Hpgl2Driver, Labels) {
    start();
    h.reals(4, 7, {0.7f, 1.0f});
    move(1000, 1000);
    point(5, 1400, 1000);
    point(9, 1000, 1200);
    h.text(std::string("AB\aC"));
    EXPECT_EQ(since(), "SP1LTPW.2PA1000,1000SD1,4,2,1,5,0,6,0,7,48SSSI.175,.5DI127.0,.0LBAB C" + BEL);
    // The next text continues at the end point; same size, same direction.
    point(5, 1800, 1000);
    point(9, 1400, 1200);
    h.text("DEFG");
    EXPECT_EQ(since(), "LBDEFG" + BEL);
    // A slanted text in font 3 (italic), width factor 0.5: extra space .4.
    h.instruction(8, 13, 3);
    h.reals(4, 7, {0.5f, 1.0f});
    point(5, 2200, 1000);
    point(9, 1900, 1200);
    h.text("HIJK");
    EXPECT_EQ(since(), "SD1,4,2,1,5,1,6,0,7,5SSSI.125,.5ES.4SL.5LBHIJK" + BEL);
    // A base line under one unit: at most the font, then the point moves.
    h.instruction(8, 13, 0);
    point(5, 2200, 1000);
    point(9, 2200, 1200);
    h.text("XY");
    EXPECT_EQ(since(), "SD1,4,2,1,5,0,6,0,7,48SS");
    // After a text the next draw starts at the text's end, absolute.
    draw(2600, 1500);
    EXPECT_EQ(since(), "PA2200,1000PE7?xG~");
}

// ---- whole pictures through hp2xx ------------------------------------------------------------------

// Renders an HP-GL/2 stream with hp2xx (pens 1..8 coloured black, red,
// green, blue, cyan, magenta, yellow, black) and runs png_probe on it;
// "" when both pass.
std::string render_and_probe(const std::string& stream, bool probe) {
    e2e::ScratchDir dir;
    dir.write("p.plt", stream);
    std::string run = "cd '" + dir.path().string() + "' && hp2xx -q -m png -c 12345671 -f p.png p.plt > h.err 2>&1";
    if (probe) run += std::string(" && ") + PNG_PROBE_EXE + " p.png > probe.out 2>&1";
    if (std::system(run.c_str()) == 0) return "";
    return "failed: " + dir.read("h.err") + dir.read("probe.out");
}

TEST_F(Hpgl2Driver, Hp2xxReadsEveryStreamAndDrawsTheTestPicture) {
    if (!have_hp2xx()) GTEST_SKIP() << "hp2xx absent (Debian package hp2xx)";
    struct Job {
        std::vector<int> options;
        bool probe;
    };
    // Bare colour jobs carry the pens' colours and are probed; the others
    // (PCL-wrapped, grey, eight pens, portrait, A3) must be read.
    const Job jobs[] = {{{0, 1, 4, 1}, true}, {{0, 1, 4, 3}, true}, {{0, 0, 4, 1}, false}, {{0, 0, 4, 0}, false}, {{0, 1, 4, 0}, false}, {{0, 1, 4, 2}, false}, {{1, 1, 3, 1, 0, 0, 1}, false}, {{1, 0, 0, 1, 0, 0, 1}, false}};
    for (const Job& job : jobs) {
        DriverHarness g{[](int& op) { hp::HPGL2_DRIVER(op); }};
        ASSERT_EQ(open(job.options, &g), 0);
        kvgl::testing::send_test_picture(g);
        const std::string stream = g.output();
        if (job.options[1] != 0) {
            EXPECT_FALSE(contains(stream, ESC)) << "bare job with an escape";
        }
        EXPECT_EQ(render_and_probe(stream, job.probe), "") << job.options[1] << " " << job.options[3];
    }
}

// The program's plot frame: kvgl_testpic through the kernel.
TEST_F(Hpgl2Driver, TestPictureThroughTheKernel) {
    if (!have_hp2xx()) GTEST_SKIP() << "hp2xx absent (Debian package hp2xx)";
    e2e::ScratchDir dir;
    const std::string in = "cd '" + dir.path().string() + "' && ";
    const int rc = std::system((in + KVGL_TESTPIC_EXE + " 93 p.plt 0 1 4 1 > t.out 2>&1").c_str());
    if (rc != 0 && contains(dir.read("t.out"), "no routine"))
        GTEST_SKIP() << "the kernel lacks a routine of the test picture: " << dir.read("t.out");
    ASSERT_EQ(rc, 0) << dir.read("t.out");
    EXPECT_EQ(std::system((in + "hp2xx -q -m png -c 12345671 -f p.png p.plt > h.err 2>&1 && " + PNG_PROBE_EXE +
                           " p.png > probe.out 2>&1")
                              .c_str()),
              0)
        << dir.read("h.err") << dir.read("probe.out");
    ASSERT_EQ(std::system((in + KVGL_TESTPIC_EXE + " 93 q.plt 0 0 4 1 > t.out 2>&1").c_str()), 0);
    const std::string q = dir.read("q.plt");
    const std::string header = ESC + "E" + ESC + "&l26a1o1h0E" + ESC + "*p0x0Y" + ESC + "*c8121x5710y0T" + ESC + "%0B";
    EXPECT_EQ(q.substr(0, header.size()), header);
    EXPECT_EQ(std::system((in + "hp2xx -q -m png -c 12345671 -f q.png q.plt > h.err 2>&1").c_str()), 0)
        << dir.read("h.err");
}

}  // namespace

}  // namespace hpgl2_driver_tests
