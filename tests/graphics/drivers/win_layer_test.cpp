// ctest-labels: screen_layer
// The screen layer on the virtual desktop: open, windows, colours, drawing,
// text and pictures, checked on the pixels of PNG files read back with
// libpng against hand-computed positions and colours.
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "win_layer_support.hpp"

namespace win_layer_tests {

namespace {

using namespace screen_test;
namespace fs = std::filesystem;

// Each case resets the run state and reopens. The highest index and caps word 3 follow the colour
// count. Colours 0 and 1, read as backgrounds of two 4 x 4 windows, swap between modes 0/3 and
// 1/2, and swap again between 2 and 256 colours.
TEST_F(ScreenLayer, OpenAnswersTheScreenAndThePairOfEachMode) {
    struct Case {
        int colours, mode;
        Rgb zero, one;
    };
    const Case cases[] = {
        {256, 0, BLACK, WHITE},
        {256, 1, WHITE, BLACK},
        {256, 2, WHITE, BLACK},
        {256, 3, BLACK, WHITE},
        {2, 0, WHITE, BLACK},
        {2, 1, BLACK, WHITE},
        {2, 2, BLACK, WHITE},
        {2, 3, WHITE, BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.colours << " colours, mode " << c.mode);
        talvex::reset_run_state();
        const int highest = open(c.colours, c.mode);
        EXPECT_EQ(highest, c.colours - 1);
        EXPECT_EQ(caps_, (std::array<int, 5>{1280, 1024, 339, c.colours - 1, 235}));
        // Colours 0 and 1 as backgrounds of two windows.
        window(1, 4, 4, 0);
        window(2, 4, 4, 1);
        EXPECT_EQ(picture(1).at(1, 1), c.zero);
        EXPECT_EQ(picture(2).at(1, 1), c.one);
        // A palette is used only on the 256-colour screen.
        EXPECT_EQ(kvgl::win_state().palette, c.colours > 2);
    }
    // A palette only on request.
    talvex::reset_run_state();
    // Request -1 opens 256 colours without a palette.
    open(256, 1, -1);
    EXPECT_FALSE(kvgl::win_state().palette);
}

// Backgrounds are stored clamped to -3 .. 256, so -7 becomes -3 and 300 becomes 256. The pictures
// show -3 painted grey, -1 black and -2 white.
TEST_F(ScreenLayer, BackgroundIndexIsClampedAndSpecialColoursResolve) {
    window(1, 10, 10, -7);
    window(2, 10, 10, 300);
    window(3, 10, 10, -1);
    window(4, 10, 10, -2);
    EXPECT_EQ(kvgl::win_state().slots[1].background, -3);
    EXPECT_EQ(kvgl::win_state().slots[2].background, 256);
    EXPECT_EQ(picture(1).at(5, 5), GREY);
    EXPECT_EQ(picture(3).at(5, 5), BLACK);
    EXPECT_EQ(picture(4).at(5, 5), WHITE);
}

TEST_F(ScreenLayer, ClientAreaIsExactlyTheSizeAskedFor) {
    window(1, 818, 613, 0, 1, 0, 409, 410);
    // A client of 818 x 613 gives stored maxima 817 and 612, and the desktop window sits at (409,
    // 410) as asked.
    EXPECT_EQ(kvgl::win_state().slots[1].max_x, 817);
    EXPECT_EQ(kvgl::win_state().slots[1].max_y, 612);
    int x = 0, y = 0;
    winsys::desktop_position(handle(1), x, y);
    EXPECT_EQ(x, 409);
    EXPECT_EQ(y, 410);
    // Control 8 resizes the client to 400 x 300. Read with last argument 0, the size answers
    // maxima 399 and 299 and the picture is 400 x 300, while the slot keeps 817.
    kvgl::win_window_control(8, 1, 400, 300);
    int mx, my, nx, ny;
    kvgl::win_get_client_size(1, 1, 0, mx, my, nx, ny);
    EXPECT_EQ(mx, 399);
    EXPECT_EQ(my, 299);
    const Image image = picture(1);
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 300);
    // Without the store flag the maxima stay those stored before.
    EXPECT_EQ(kvgl::win_state().slots[1].max_x, 817);
}

TEST_F(ScreenLayer, PolylineByLineType) {
    window(1, 100, 100);
    // Solid: the row B - 10 = 89 only.
    line({10, 90}, {10, 10}, 2, 1);
    // Picture rows count from the top, so y = 10 in the 100-row window is row 99 - 10 = 89. Both
    // end columns, 10 and 90, are drawn.
    Image image = picture(1);
    EXPECT_EQ(image.at(50, 89), RED);
    EXPECT_EQ(image.at(50, 88), WHITE);
    EXPECT_EQ(image.at(50, 90), WHITE);
    EXPECT_EQ(image.at(10, 89), RED);
    EXPECT_EQ(image.at(90, 89), RED);

    // Type 0 draws nothing; type 2 only the last point.
    window(2, 100, 100);
    line({10, 90}, {10, 10}, 2, 0);
    int x0, y0, x1, y1;
    EXPECT_FALSE(picture(2).ink_box(WHITE, x0, y0, x1, y1));
    // Type 2 with width 5 leaves a single pixel at the last point (90, 10), which is row 89.
    line({10, 90}, {10, 10}, 2, 2, 5);
    image = picture(2);
    ASSERT_TRUE(image.ink_box(WHITE, x0, y0, x1, y1));
    EXPECT_EQ((std::array<int, 4>{x0, y0, x1, y1}), (std::array<int, 4>{90, 89, 90, 89}));
    EXPECT_EQ(image.at(90, 89), RED);

    // Width 3 covers three rows; a dashed line leaves gaps.
    window(3, 100, 100);
    // Width 3 at y = 50 covers rows 48 to 50 around row 49. The dashed type 4 line at y = 20 lies
    // on row 79, where more than 30 of the 80 probed pixels must be red and more than 10 not.
    line({10, 90}, {50, 50}, 2, 1, 3);
    line({10, 90}, {20, 20}, 2, 4);
    image = picture(3);
    EXPECT_EQ(image.at(50, 48), RED);
    EXPECT_EQ(image.at(50, 50), RED);
    EXPECT_EQ(image.at(50, 47), WHITE);
    EXPECT_EQ(image.at(50, 51), WHITE);
    int on = 0, off = 0;
    for (int x = 10; x < 90; ++x) (image.at(x, 79) == RED ? on : off)++;
    EXPECT_GT(on, 30);
    EXPECT_GT(off, 10);
}

// Points step 144 degrees from 90, so the outline is a five-pointed star with its first tip at
// (50, 90), row 9. Its centre is covered twice, which even-odd filling leaves in the grey
// background.
TEST_F(ScreenLayer, PolygonFillsEvenOddWithItsEdgeColour) {
    // A pentagram around (50, 50), radius 40, first tip at the top.
    std::vector<int> x, y;
    for (int k = 0; k < 5; ++k) {
        const double a = (90.0 + 144.0 * k) * 3.14159265358979 / 180.0;
        x.push_back(50 + static_cast<int>(std::lround(40 * std::cos(a))));
        y.push_back(50 + static_cast<int>(std::lround(40 * std::sin(a))));
    }
    for (int edge : {1, 0}) {
        SCOPED_TRACE(edge);
        window(1 + edge, 100, 100, -3);
        // Window 2 gets last argument 1 and window 1 gets 0. The arm at y = 80 (row 19) is red in
        // both, and the tip's own pixel is red only with 1.
        kvgl::win_fill_polygon(x.data(), y.data(), 5, 2, edge);
        const Image image = picture(1 + edge);
        EXPECT_EQ(image.at(50, 49), GREY);                          // the centre: inside twice
        EXPECT_EQ(image.at(50, 99 - 80), RED);                      // the top arm
        EXPECT_EQ(image.at(50, 99 - 90), edge == 1 ? RED : WHITE);  // its tip, on the edge
    }
    // A polygon of 1000 points is drawn whole: a circle.
    window(3, 100, 100);
    std::vector<int> cx, cy;
    for (int k = 0; k < 1000; ++k) {
        const double a = 2 * 3.14159265358979 * k / 1000;
        cx.push_back(50 + static_cast<int>(std::lround(30 * std::cos(a))));
        cy.push_back(50 + static_cast<int>(std::lround(30 * std::sin(a))));
    }
    // All 1000 points are used. The radius-30 circle covers the probes up to 25 pixels from the
    // centre, and (85, 49), 35 pixels out, stays white.
    kvgl::win_fill_polygon(cx.data(), cy.data(), 1000, 4, 1);
    const Image image = picture(3);
    for (auto [px, py] : {std::pair{50, 49}, {75, 49}, {25, 49}, {50, 25}, {50, 74}})
        EXPECT_EQ(image.at(px, py), BLUE) << px << "," << py;
    EXPECT_EQ(image.at(85, 49), WHITE);
}

TEST_F(ScreenLayer, PixelRowLooksUpTheColourTable) {
    window(1, 100, 100);
    const int pixels[] = {1, 2, 0x303};  // only the low byte counts
    // The three pixels from (5, 5) land on row 94: colour 1 black, 2 red, and 0x303 as 3 green.
    // The fourth column and the row above stay white.
    kvgl::win_pixel_row(5, 5, pixels, 3);
    const Image image = picture(1);
    EXPECT_EQ(image.at(5, 94), BLACK);
    EXPECT_EQ(image.at(6, 94), RED);
    EXPECT_EQ(image.at(7, 94), GREEN);
    EXPECT_EQ(image.at(8, 94), WHITE);
    EXPECT_EQ(image.at(5, 93), WHITE);
}

TEST_F(ScreenLayer, OverrideRecoloursLinesPolygonsAndTexts) {
    const int px[] = {10, 30, 30, 10};
    const int py[] = {60, 60, 80, 80};
    auto draw = [&](int n) {
        window(n, 100, 100);
        line({10, 90}, {10, 10}, 2, 1);
        kvgl::win_fill_polygon(px, py, 4, 2, 1);
        text("HH", 50, 60, 2, 1, 10, 0);
        return picture(n);
    };
    // After win_set_colour_override(2, 4), colour 2 draws blue in the line, in the square (row 99
    // - 70 = 29) and in the text. After win_set_colour_override(1, 4), the same drawing is red
    // again.
    kvgl::win_set_colour_override(2, 4);
    Image image = draw(1);
    EXPECT_EQ(image.at(50, 89), BLUE);
    EXPECT_EQ(image.at(20, 29), BLUE);
    int x0, y0, x1, y1, red = 0, blue = 0;
    ASSERT_TRUE(image.ink_box(WHITE, x0, y0, x1, y1));
    // The text at y = 60 inks rows 20 to 44 from column 45 on, and none of those pixels may be
    // red.
    for (int y = 20; y < 45; ++y)
        for (int x = 45; x < 100; ++x) {
            red += image.at(x, y) == RED;
            blue += image.at(x, y) == BLUE;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(blue, 10);
    kvgl::win_set_colour_override(1, 4);
    image = draw(2);
    EXPECT_EQ(image.at(50, 89), RED);
    EXPECT_EQ(image.at(20, 29), RED);
}

TEST_F(ScreenLayer, TextPlacementMeasureAndFonts) {
    // Placed by its baseline: a capital H of font 1 (Arial) at y = 50 in a
    // window with B = 199 has its lowest ink on row 148 (the row above the
    // baseline row 149) and its highest near the cap height above.
    window(1, 300, 200);
    // w is the width the call answers; the centred and measured texts below must answer the same.
    const int w = text("HHHH", 20, 50, 1, 1, 12, 0);
    Image image = picture(1);
    int x0, y0, x1, y1;
    ASSERT_TRUE(image.ink_box(WHITE, x0, y0, x1, y1));
    EXPECT_NEAR(y1, 148, 1);
    EXPECT_NEAR(x0, 20, 3);
    // Arial's H advance is 1479/2048 em; the cell of 24 pixels is 1.117 em.
    EXPECT_NEAR(w, 4 * 1479.0 / 2048 * 24 / 1.117, 2);

    // Centred: the ink moves w / 2 to the left.
    window(2, 300, 200);
    // Alignment 500 at x = 120, which is 100 right of the first text, centres the text. Its ink's
    // left edge lies w / 2 left of x0 + 100, on the same bottom row.
    EXPECT_EQ(text("HHHH", 120, 50, 1, 1, 12, 500), w);
    int c0, cy0, c1, cy1;
    ASSERT_TRUE(picture(2).ink_box(WHITE, c0, cy0, c1, cy1));
    EXPECT_NEAR((x0 + 100) - c0, w / 2, 1);
    EXPECT_EQ(cy1, y1);

    // Measuring draws nothing and answers the same width.
    window(3, 300, 200);
    // With the draw flag 0 the call only measures.
    EXPECT_EQ(text("HHHH", 20, 50, 1, 1, 12, 0, 0, 0), w);
    EXPECT_FALSE(picture(3).ink_box(WHITE, x0, y0, x1, y1));

    // One font per key.
    const int fonts = winsys::desktop_fonts_created();
    // The same font and size in another colour adds no font; size 13 adds exactly one.
    text("A", 20, 50, 1, 1, 12, 0);
    text("B", 40, 50, 2, 1, 12, 0);
    EXPECT_EQ(winsys::desktop_fonts_created(), fonts);
    text("A", 20, 50, 1, 1, 13, 0);
    EXPECT_EQ(winsys::desktop_fonts_created(), fonts + 1);
}

TEST_F(ScreenLayer, RotatedAndItalicTexts) {
    // 90 degrees: the text runs upwards from near its start point.
    window(1, 200, 300);
    // Angle 900 is checked as a 90-degree turn: the ink is over twice as tall as wide, its lowest
    // row is near 299 - 50 = 249, and its height is about w.
    const int w = text("HHHHHH", 100, 50, 1, 1, 12, 0, 900);
    int x0, y0, x1, y1;
    ASSERT_TRUE(picture(1).ink_box(WHITE, x0, y0, x1, y1));
    EXPECT_GT(y1 - y0, 2 * (x1 - x0));
    EXPECT_NEAR(y1, 299 - 50, 3);
    EXPECT_NEAR(y1 - y0 + 1, w, 4);
    EXPECT_LE(x1, 100);  // the letters stand left of the baseline

    // Font 9 is slanted: the ink of the upper half lies right of the lower.
    auto slant = [&](int n, int font) {
        // Returns the mean ink column of the ink box's top third minus that of its bottom third.
        // Upright letters give about 0, and a rightward lean gives a positive number.
        window(n, 200, 100);
        text("IIIII", 20, 20, 1, font, 20, 0);
        const Image image = picture(n);
        int bx0, by0, bx1, by1;
        image.ink_box(WHITE, bx0, by0, bx1, by1);
        auto mean_x = [&](int ya, int yb) {
            double sum = 0, count = 0;
            for (int y = ya; y <= yb; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (!(image.at(x, y) == WHITE)) sum += x, ++count;
            return sum / count;
        };
        const int third = (by1 - by0) / 3;
        return mean_x(by0, by0 + third) - mean_x(by1 - third, by1);
    };
    // Font 9 must lean more than 3 pixels; font 1 must stay within 1 pixel of upright.
    EXPECT_GT(slant(2, 9), 3.0);
    EXPECT_NEAR(slant(3, 1), 0.0, 1.0);
}

TEST_F(ScreenLayer, EscapesScrollAndUnknownCodes) {
    window(1, 50, 50);
    const int pixel[] = {2};
    // Escape 912 with {1, 10} moves the contents 10 rows down, from row 9 to row 19. Then {1, -30}
    // moves them above the top, leaving background only, and code 913 answers status 411.
    kvgl::win_pixel_row(20, 40, pixel, 1);  // row 9
    int u1 = 0, u2 = 0, u3 = 0, status = -1;
    const int scroll[2] = {1, 10};
    kvgl::win_escape(912, scroll, u1, u2, u3, status);
    EXPECT_EQ(status, 0);
    Image image = picture(1);
    EXPECT_EQ(image.at(20, 19), RED);
    EXPECT_EQ(image.at(20, 9), WHITE);
    const int up[2] = {1, -30};
    kvgl::win_escape(912, up, u1, u2, u3, status);
    image = picture(1);
    int x0, y0, x1, y1;
    EXPECT_FALSE(image.ink_box(WHITE, x0, y0, x1, y1));  // scrolled out, strip in background
    kvgl::win_escape(913, scroll, u1, u2, u3, status);
    EXPECT_EQ(status, 411);
}

TEST_F(ScreenLayer, CursorShapesAndWindowStates) {
    window(1, 50, 50);
    // Each cursor call depends on the one before: 5 is kept, the first -1 gives 0, a second -1
    // gives -1, and 17 leaves -1 unchanged.
    kvgl::win_set_cursor(1, 5);
    EXPECT_EQ(kvgl::win_state().slots[1].cursor, 5);
    kvgl::win_set_cursor(1, -1);
    EXPECT_EQ(kvgl::win_state().slots[1].cursor, 0);
    kvgl::win_set_cursor(1, -1);
    EXPECT_EQ(kvgl::win_state().slots[1].cursor, -1);
    kvgl::win_set_cursor(1, 17);
    EXPECT_EQ(kvgl::win_state().slots[1].cursor, -1);

    struct Case {
        int before, operation, after;
    };
    // Each operation starts from a set state: control 4 takes 11 to 10, 7 takes 1 to 0, 8 takes 12
    // to 10, and 6 leaves 2 as it is.
    for (const Case& c : {Case{11, 4, 10}, Case{1, 7, 0}, Case{12, 8, 10}, Case{2, 6, 2}}) {
        kvgl::win_state().slots[1].state = c.before;
        kvgl::win_window_control(c.operation, 1, 1, 0);
        EXPECT_EQ(kvgl::win_state().slots[1].state, c.after) << c.before << " op " << c.operation;
    }
    // Control 4 with last argument 1 minimises the desktop window; with 0 it hides it.
    kvgl::win_window_control(4, 1, 0, 1);
    EXPECT_TRUE(winsys::desktop_minimised(handle(1)));
    kvgl::win_window_control(4, 1, 0, 0);
    EXPECT_FALSE(winsys::desktop_visible(handle(1)));
    // Clearing takes state 2 to 0 and 12 to 10, and leaves 1 alone.
    for (auto [before, after] : {std::pair{2, 0}, {12, 10}, {1, 1}}) {
        kvgl::win_state().slots[1].state = before;
        kvgl::win_clear_window(1);
        EXPECT_EQ(kvgl::win_state().slots[1].state, after);
    }
}

TEST_F(ScreenLayer, ResizeGrowsTheRasterKeepingTheTopLeftCorner) {
    window(1, 40, 30, -3);
    const int pixel[] = {2};
    kvgl::win_pixel_row(39, 0, pixel, 1);  // bottom-right corner: raster (39, 29)
    // The wait takes the resize to 60 x 50 from the queue even with window events off. The red
    // pixel keeps its place from the top-left corner, and the new strip is grey.
    winsys::desktop_post_resize(handle(1), 60, 50);
    int x, y, x0, y0, result[4] = {}, win = 0;
    const int request[5] = {};
    const float anchor[2] = {};
    const int list[] = {1};
    kvgl::win_wait_input(1, request, anchor, list, 1, x, y, x0, y0, result, win);
    const Image image = picture(1);
    EXPECT_EQ(image.width, 60);
    EXPECT_EQ(image.at(39, 29), RED);
    EXPECT_EQ(image.at(55, 45), GREY);
    EXPECT_EQ(kvgl::win_state().slots[1].state, 1);  // window events are off
}

// ---- pictures -----------------------------------------------------------------

TEST_F(ScreenLayer, SavedPicturesAreNumberedAndKeepTheirPredecessor) {
    { std::ofstream("tvq_screen_01_001.png") << "stale"; }
    // A stale 001 file exists first. After two saves the stale text is in the .bak file, 001 and
    // 002 are 20 x 20 pictures, and 003 does not exist.
    window(1, 20, 20);
    int status = -1;
    kvgl::win_save_png(1, status);
    EXPECT_EQ(status, 0);
    kvgl::win_save_png(1, status);
    EXPECT_EQ(e2e::read_file("tvq_screen_01_001.png.bak"), "stale");
    EXPECT_EQ(read_png("tvq_screen_01_001.png").width, 20);
    EXPECT_EQ(read_png("tvq_screen_01_002.png").height, 20);
    EXPECT_FALSE(fs::exists("tvq_screen_01_003.png"));
}

TEST_F(ScreenLayer, ChildWindowShowsInItsParentsPicture) {
    window(1, 100, 80);
    // Children of kind 2 are placed from the parent's top-left corner. Window 2 at (10, 40), 30 x
    // 20, covers columns 10 to 39 and rows 40 to 59; hidden window 3 leaves (70, 10) white.
    window(2, 30, 20, 2, 2, 1, 10, 40);
    window(3, 30, 20, 4, 2, 1, 60, 5);
    kvgl::win_window_control(4, 3, 0, 0);  // hidden
    int status = 0;
    kvgl::win_save_png(1, status);
    const Image image = read_png("tvq_screen_01_001.png");
    EXPECT_EQ(image.at(10, 40), RED);
    EXPECT_EQ(image.at(39, 59), RED);
    EXPECT_EQ(image.at(40, 59), WHITE);
    EXPECT_EQ(image.at(9, 40), WHITE);
    EXPECT_EQ(image.at(70, 10), WHITE);  // the hidden child does not show
}

TEST_F(ScreenLayer, ClosingSavesOnlyDrawnSnapshotWindows) {
    // Counts the .png files in the working directory, which is the scratch directory.
    auto pngs = [] {
        int count = 0;
        for (const auto& e : fs::directory_iterator(".")) count += e.path().extension() == ".png";
        return count;
    };
    // Flag off: nothing.
    window(1, 20, 20);
    line({1, 10}, {1, 10}, 2, 1);
    // Control 1 closes window 1. Without the snapshot flag nothing is saved, and the slot handle
    // goes to 0.
    kvgl::win_window_control(1, 1, 1, 0);
    EXPECT_EQ(pngs(), 0);
    EXPECT_EQ(kvgl::win_state().slots[1].handle, 0);
    // Flag on, drawn: one file; closed again undrawn: no more.
    window(2, 20, 20);
    kvgl::win_set_snapshot(2, true);
    // Clearing resets the drawn flag and the line sets it again. The two close calls on window 2
    // together leave exactly one file.
    kvgl::win_clear_window(2);
    EXPECT_FALSE(kvgl::win_drawn_since_save(2));
    line({1, 10}, {1, 10}, 2, 1);
    EXPECT_TRUE(kvgl::win_drawn_since_save(2));
    kvgl::win_window_control(1, 2, 0, 0);
    kvgl::win_window_control(1, 2, 1, 0);
    EXPECT_EQ(pngs(), 1);
    EXPECT_TRUE(fs::exists("tvq_screen_02_001.png"));
}

TEST_F(ScreenLayer, TestPictureInAWindowPassesTheProbe) {
    window(1, 600, 600);
    // The picture holds a frame, a red line at y = 120, a dashed black one at y = 180, a blue
    // triangle, a green square outline and a text.
    line({12, 588, 588, 12, 12}, {12, 12, 588, 588, 12}, 1, 1);
    line({60, 540}, {120, 120}, 2, 1);
    line({60, 540}, {180, 180}, 1, 4);
    const int tx[] = {60, 240, 150};
    const int ty[] = {240, 240, 390};
    kvgl::win_fill_polygon(tx, ty, 3, 4, 1);
    line({330, 510, 510, 330, 330}, {240, 240, 420, 420, 240}, 3, 1);
    text("KVGL test (a<b & c>d)", 60, 528, 1, 0, 12, 0);
    int status = -1;
    kvgl::win_save_png(1, status);
    ASSERT_EQ(status, 0);
    const Image image = read_png("tvq_screen_01_001.png");
    // Probes sit on row 599 - y: (150, 300) inside the triangle, (330, 300) on the square's left
    // side, and (300, 120) on the red line.
    EXPECT_EQ(image.at(150, 599 - 300), BLUE);
    EXPECT_EQ(image.at(330, 599 - 300), GREEN);
    EXPECT_EQ(image.at(300, 599 - 120), RED);
    // The saved file must also pass the probe program with exit status 0. When
    // TALVEX_KEEP_SCREEN_PICTURE is set, it names where a copy of the file is kept.
    const std::string command = std::string(PNG_PROBE_EXE) + " tvq_screen_01_001.png";
    EXPECT_EQ(std::system(command.c_str()), 0);
    if (std::getenv("TALVEX_KEEP_SCREEN_PICTURE"))
        fs::copy_file("tvq_screen_01_001.png", std::getenv("TALVEX_KEEP_SCREEN_PICTURE"),
                      fs::copy_options::overwrite_existing);
}

}  // namespace

}  // namespace win_layer_tests
