// ctest-labels: screen_driver
// The shared drawing of the Windows drivers against a FakeLayer that logs
// every platform call: transform, polyline buffering, markers, fill areas,
// hardware texts, colour tables and pixel rows.
#include "graphics/drivers/win_drawing.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace win_drawing_tests {

namespace {

using namespace kvgl;

struct Call {
    std::string what;       // "line", "fill", "pixels", "text", "palette"
    std::vector<int> x, y;  // points, pixel values, characters or triples
    std::vector<int> args;  // pen, colour and edge, attributes and angle, first index
};

struct FakeLayer {
    std::vector<Call> calls;
    int text_width = 42;
    WIN_LAYER layer() {
        WIN_LAYER l;
        l.polyline = [this](const int* x, const int* y, int n, const int pen[3]) {
            calls.push_back({"line", {x, x + n}, {y, y + n}, {pen[0], pen[1], pen[2]}});
        };
        l.fill_polygon = [this](const int* x, const int* y, int n, int colour, int edge) {
            calls.push_back({"fill", {x, x + n}, {y, y + n}, {colour, edge}});
        };
        l.pixel_row = [this](int x, int y, const int* p, int n) {
            calls.push_back({"pixels", {p, p + n}, {}, {x, y}});
        };
        l.text = [this](const int* c, int n, const int a[7], int angle, int mode, int& width) {
            calls.push_back({"text", {c, c + n}, {}, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], angle, mode}});
            width = text_width;
        };
        l.palette = [this](int first, const int* t, int n) { calls.push_back({"palette", {t, t + 3 * n}, {}, {first}}); };
        return l;
    }
};

class SharedDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        d = std::make_unique<DEVICE_INTERFACE>();
        layer = fake.layer();
        WIN_RESET_DRAWING(s, 19, 2);
        scale(1000);
    }
    // S = T = the window's smaller maximum, coefficients recomputed.
    void scale(float size) {
        s.S = s.T = size;
        WIN_SET_TRANSFORM(s, 0, 0, 0, 0, 4);
    }
    void run(int cls, int subtype, int n, std::vector<std::int32_t> data = {}) {
        d->word(1) = make_instruction(cls, subtype, n);
        for (std::size_t k = 0; k < data.size(); ++k) d->word(static_cast<int>(k) + 2) = data[k];
        d->count_word() = static_cast<std::int32_t>(data.size()) + 1;
        EXPECT_TRUE(WIN_SHARED_INSTRUCTION(s, layer, *d));
    }
    void reals(int cls, int subtype, std::vector<float> v) {
        std::vector<std::int32_t> words;
        for (float f : v) words.push_back(real_word(f));
        run(cls, subtype, 0, words);
    }
    void move(float x, float y) { reals(5, 1, {x, y}); }
    void draw(float x, float y) { reals(5, 3, {x, y}); }
    void flush() { WIN_FLUSH_POLYLINE(s, layer); }

    std::unique_ptr<DEVICE_INTERFACE> d;
    FakeLayer fake;
    WIN_LAYER layer;
    WIN_DRAWING_STATE s;
};

TEST_F(SharedDrawing, TransformMapsTheUnitSquareOntoTheWindow) {
    scale(300);  // a window of maxima 400 x 300
    move(0.5f, 0.5f);
    EXPECT_EQ(static_cast<int>(s.pen_x), 150);
    EXPECT_EQ(static_cast<int>(s.pen_y), 150);
    move(1.0f, 0.0f);
    EXPECT_EQ(static_cast<int>(s.pen_x), 300);
    EXPECT_EQ(static_cast<int>(s.pen_y), 0);
    // Window (0 .. 10, 0 .. 20) on viewport (0 .. 0.5, 0 .. 1): the window's
    // corner (10, 20) lands on (150, 300).
    reals(4, 9, {0.5f, 0.25f, 1.0f, 0.5f});
    reals(4, 11, {10.0f, 5.0f, 20.0f, 10.0f});
    move(10.0f, 20.0f);
    EXPECT_EQ(static_cast<int>(s.pen_x), 150);
    EXPECT_EQ(static_cast<int>(s.pen_y), 300);
}

TEST_F(SharedDrawing, PolylinesAreCollectedPerPen) {
    // Two draws after a move: one polyline of three points.
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    draw(0.2f, 0.2f);
    EXPECT_TRUE(fake.calls.empty());
    flush();
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].x, (std::vector<int>{100, 200, 200}));
    EXPECT_EQ(fake.calls[0].y, (std::vector<int>{100, 100, 200}));
    EXPECT_EQ(fake.calls[0].args, (std::vector<int>{1, 1, 0}));

    // A line type change after 5 points: those 5, then a new line from the pen.
    fake.calls.clear();
    move(0.0f, 0.0f);
    for (int k = 1; k <= 4; ++k) draw(0.01f * k, 0.0f);
    run(8, 1, 3);
    draw(0.1f, 0.1f);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].x.size(), 5u);
    EXPECT_EQ(fake.calls[0].args[1], 1);
    flush();
    EXPECT_EQ(fake.calls[1].x, (std::vector<int>{40, 100}));
    EXPECT_EQ(fake.calls[1].args[1], 3);

    // A colour change starts a new pen record; a colour above the highest is 1.
    fake.calls.clear();
    move(0.0f, 0.0f);
    draw(0.1f, 0.0f);
    run(11, 0, 0, {5});
    draw(0.2f, 0.0f);
    run(11, 0, 0, {20});
    draw(0.3f, 0.0f);
    flush();
    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[0].args[0], 1);
    EXPECT_EQ(fake.calls[1].args[0], 5);
    EXPECT_EQ(fake.calls[1].x, (std::vector<int>{100, 200}));
    EXPECT_EQ(fake.calls[2].args[0], 1);
}

TEST_F(SharedDrawing, LongPolylineIsSentInPiecesThatJoin) {
    move(0.0f, 0.0f);
    for (int k = 1; k <= 199; ++k) draw(0.001f * k, 0.0f);
    EXPECT_TRUE(fake.calls.empty());  // 200 points held
    draw(0.2f, 0.0f);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].x.size(), 200u);
    draw(0.201f, 0.0f);
    flush();
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[1].x.size(), 3u);
    EXPECT_EQ(fake.calls[1].x.front(), fake.calls[0].x.back());  // continuous
    EXPECT_EQ(fake.calls[1].x.back(), 201);
}

TEST_F(SharedDrawing, MarkersFromTheirStrokeShapes) {
    s.pen_x = 100.7f;
    s.pen_y = 100.2f;
    s.marker_half = 8;
    run(8, 0, 5);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].x, (std::vector<int>{92, 108, 108, 92, 92}));
    EXPECT_EQ(fake.calls[0].y, (std::vector<int>{92, 92, 108, 108, 92}));
    EXPECT_EQ(fake.calls[0].args, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(s.pen_state, 2);
    for (int k : {8, 9}) {
        fake.calls.clear();
        run(8, 0, k);
        ASSERT_EQ(fake.calls.size(), 4u) << k;  // plus, then cross
        EXPECT_EQ(fake.calls[0].x, (std::vector<int>{100, 100}));
        EXPECT_EQ(fake.calls[0].y, (std::vector<int>{92, 108}));
        EXPECT_EQ(fake.calls[2].x, (std::vector<int>{92, 108}));
        EXPECT_EQ(fake.calls[2].y, (std::vector<int>{92, 108}));
    }
    // Sizes: 100 mm per unit on a scale of 300 pixels per unit.
    scale(300);
    s.capability_reals[3] = 0.1f;
    for (auto [size, half] : {std::pair{0.0f, 3}, {0.004f, 3}, {0.05f, 7}}) {
        reals(4, 6, {size});
        EXPECT_EQ(s.marker_half, half) << size;
    }
}

TEST_F(SharedDrawing, FillAreasCollectEveryPointAndCheckTheStyle) {
    move(0.0f, 0.0f);
    draw(0.1f, 0.0f);  // a polyline in the buffer is flushed by the fill
    run(8, 11, 1);
    ASSERT_EQ(fake.calls.size(), 1u);
    move(0.5f, 0.5f);
    for (int k = 0; k < 250; ++k) draw(0.5f + 0.001f * k, 0.5f + 0.0005f * (k % 7));
    run(8, 11, 1);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[1].what, "fill");
    EXPECT_EQ(fake.calls[1].x.size(), 250u);
    EXPECT_EQ(fake.calls[1].args, (std::vector<int>{1, 1}));
    EXPECT_EQ(s.pen_state, 2);

    // Style 130 + 128 x bank 1 = 258: the limit 24 e (e + 1) / 2 must reach 131.
    struct Case {
        int highest, state;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 258}, Case{255, 258}}) {
        WIN_RESET_DRAWING(s, c.highest, 2);
        run(12, 1, 4);
        EXPECT_EQ(s.hatch_bank, 1);
        run(8, 11, 130);
        EXPECT_EQ(s.fill_state, c.state) << c.highest;
    }
    WIN_RESET_DRAWING(s, 255, 2);
    EXPECT_EQ(s.fill_limit, 8424);
}

TEST_F(SharedDrawing, HardwareTextPlacement) {
    reals(4, 7, {0.8f, 1.0f});
    reals(4, 4, {0.5f});
    move(0.1f, 0.1f);
    reals(5, 5, {0.16f, 0.1f});
    reals(5, 9, {0.1f, 0.13f});
    run(7, 1, 3, {text_pair('a', 'b'), text_pair('c', 0)});
    ASSERT_EQ(fake.calls.size(), 1u);
    // u = (60, 0), w = (0, 30): L 60, F 20, K 1800, G 30; start
    // x = int(100.5 + 0.5 x 60 x (60 - 20 x 0.2) / 60) = 128.
    EXPECT_EQ(fake.calls[0].x, (std::vector<int>{'a', 'b', 'c'}));
    EXPECT_EQ(fake.calls[0].args, (std::vector<int>{128, 100, 1, 0, 30, 0, 500, 0, 1}));
    EXPECT_EQ(s.pen_state, 2);
    EXPECT_FLOAT_EQ(s.pen_x, 160.5f);

    // Left-aligned texts follow each other; set 2 replaces national codes.
    fake.calls.clear();
    reals(4, 4, {0.0f});
    move(0.1f, 0.1f);
    reals(5, 5, {0.16f, 0.1f});
    run(7, 1, 2, {text_pair(91, 126)});
    reals(5, 5, {0.22f, 0.1f});
    reals(5, 9, {0.16f, 0.13f});
    run(7, 1, 2, {text_pair('x', 'y')});
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].x, (std::vector<int>{198, 175}));
    EXPECT_EQ(fake.calls[0].args[0], 100);
    EXPECT_EQ(fake.calls[1].args[0], 100 + 42);
    EXPECT_EQ(s.pen_state, 1);

    // Upwards text: angle 900; slanted up vector: italic.
    fake.calls.clear();
    move(0.1f, 0.1f);
    reals(5, 5, {0.1f, 0.16f});
    reals(5, 9, {0.07f, 0.12f});
    run(7, 1, 1, {text_pair('z', 0)});
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].args[7], 900);
    EXPECT_EQ(fake.calls[0].args[5], 1);

    // Degenerate: an up vector along the baseline draws nothing.
    fake.calls.clear();
    reals(5, 9, {0.1f, 0.2f});
    run(7, 1, 1, {text_pair('z', 0)});
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_FLOAT_EQ(WIN_DIRECTION_DEGREES(0.5f, 0.5f), -1.0f);
    EXPECT_NEAR(WIN_DIRECTION_DEGREES(0.0f, -10.0f), 270.0f, 1e-3);
}

TEST_F(SharedDrawing, ColourTablesAndPixelRows) {
    // Highest index 19: entries 18 and 19 of 18 ... 21.
    run(11, 1, 0, {18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].args[0], 18);
    EXPECT_EQ(fake.calls[0].x, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    run(11, 1, 0, {20, 1, 2, 3});
    EXPECT_EQ(fake.calls.size(), 1u);
    WIN_RESET_DRAWING(s, 1, 2);
    run(11, 1, 0, {0, 1, 2, 3});
    EXPECT_EQ(fake.calls.size(), 1u);

    fake.calls.clear();
    WIN_RESET_DRAWING(s, 19, 2);
    run(11, 6, 0, {5, 6, 2, 25, 19, 0});
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].x, (std::vector<int>{2, 1, 19, 0}));
    EXPECT_EQ(fake.calls[0].args, (std::vector<int>{5, 6}));
}

}  // namespace

}  // namespace win_drawing_tests
