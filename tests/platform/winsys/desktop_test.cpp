// ctest-labels: screen_layer
// The virtual desktop: windows without frames, the event queue turned into
// window messages, raster resizing and the fonts behind the Windows face
// names.
#include "platform/winsys/desktop.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace desktop_tests {

namespace {

using winsys::Msg;

// The fixture resets the desktop around each test and records in `seen` every message the desktop
// sends to the window procedure; the lambda holds `this`, so TearDown sets the procedure to null
// before the fixture goes away.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::reset_desktop();
        winsys::desktop_set_window_proc([this](const winsys::Message& m) {
            seen.push_back(m);
            return 0;
        });
    }
    void TearDown() override {
        winsys::desktop_set_window_proc(nullptr);
        winsys::reset_desktop();
    }
    std::vector<winsys::Message> seen;
};

TEST_F(Desktop, WindowsHaveNoFrameAndChildrenDieWithTheirParent) {
    const winsys::WindowId top = winsys::desktop_create_window(0, 409, 410, 818, 613, true, "KVGL-F 01");
    const winsys::WindowId child = winsys::desktop_create_window(top, 5, 6, 30, 40, true, "");
    ASSERT_NE(top, 0);
    ASSERT_NE(child, 0);
    EXPECT_NE(top, child);
    // A parent id that names no window gives 0, the same value the asserts above treat as a failed
    // create.
    EXPECT_EQ(winsys::desktop_create_window(999999, 0, 0, 10, 10, true, ""), 0);
    int w = 0, h = 0;
    winsys::desktop_client_size(top, w, h);
    EXPECT_EQ(w, 818);
    EXPECT_EQ(h, 613);
    EXPECT_EQ(winsys::desktop_window_title(top), "KVGL-F 01");
    // A huge request is bounded.
    const winsys::WindowId big = winsys::desktop_create_window(0, 0, 0, 1 << 30, -5, true, "");
    // The width of 1 << 30 is cut to DESKTOP_MAX_SIDE, and the height of -5 is raised to 1.
    winsys::desktop_client_size(big, w, h);
    EXPECT_EQ(w, winsys::DESKTOP_MAX_SIDE);
    EXPECT_EQ(h, 1);

    // Cleared so that only the messages sent by the destroy are checked.
    seen.clear();
    winsys::desktop_destroy_window(top);
    EXPECT_FALSE(winsys::desktop_window_exists(top));
    EXPECT_FALSE(winsys::desktop_window_exists(child));
    // Destroying the parent sends two Destroy messages, the child's first and then the parent's.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, Msg::Destroy);
    EXPECT_EQ(seen[0].window, child);
    EXPECT_EQ(seen[1].window, top);
}

TEST_F(Desktop, QueuedEventsBecomeMessagesInOrder) {
    const winsys::WindowId win = winsys::desktop_create_window(0, 0, 0, 50, 50, true, "");
    winsys::desktop_post_button(win, 1, true, 3, 4);
    winsys::desktop_post_mouse_move(win, 5, 6);
    winsys::desktop_post_function_key(win, 16);
    winsys::desktop_post_resize(win, 70, 80);
    winsys::desktop_post_char(win, 'x');
    struct Expect {
        Msg type;
        int wparam, x, y;
    };
    // Five events are posted, but only four messages come back from desktop_take_message. The
    // resize is applied on the way and is not returned. The mouse move carries wparam 1, like the
    // button press before it, and function key 16 arrives as KeyDown with wparam 127.
    const Expect expected[] = {{Msg::LButtonDown, 1, 3, 4}, {Msg::MouseMove, 1, 5, 6}, {Msg::KeyDown, 127, 0, 0}, {Msg::Char, 'x', 0, 0}};
    // Cleared after posting, so `seen` holds only what is sent while the queue is taken.
    seen.clear();
    winsys::Message m;
    std::vector<winsys::Message> taken;
    while (winsys::desktop_take_message(m)) taken.push_back(m);
    ASSERT_EQ(taken.size(), 4u);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].type, expected[i].type) << i;
        EXPECT_EQ(taken[i].wparam, expected[i].wparam) << i;
        EXPECT_EQ(taken[i].x, expected[i].x) << i;
        EXPECT_EQ(taken[i].y, expected[i].y) << i;
    }
    // The resize was applied on the way and sent to the window procedure.
    int w = 0, h = 0;
    winsys::desktop_client_size(win, w, h);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 80);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, Msg::Size);
    EXPECT_EQ(seen[0].x, 70);
    EXPECT_EQ(seen[0].y, 80);
}

TEST_F(Desktop, RasterResizeKeepsTheTopLeftOverlap) {
    const winsys::WindowId win = winsys::desktop_create_window(0, 0, 0, 10, 10, true, "");
    winsys::desktop_fill_rect(win, 0, 0, 10, 10, 0x0000FF);
    // The width grows from 10 to 20 and the height shrinks from 10 to 5. Pixel (9, 4) lies in both
    // the old and the new raster, so it keeps blue 0x0000FF. Pixel (10, 0) is new area and gets
    // the fill 0xFF0000.
    winsys::desktop_resize_raster(win, 20, 5, 0xFF0000);
    int w = 0, h = 0;
    winsys::desktop_raster_size(win, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(winsys::desktop_pixel(win, 9, 4), 0x0000FFu);
    EXPECT_EQ(winsys::desktop_pixel(win, 10, 0), 0xFF0000u);
}

TEST_F(Desktop, WindowsFaceNamesHaveTheirMetrics) {
    // Advance of "A" over the ascent, from the faces' published metrics
    // (units of 2048 per em): Courier New 1229 / 1705, Arial 1366 / 1854,
    // Times New Roman 1479 / 1825.  The same for bold and italic faces of
    // the monospaced font.
    struct Case {
        const char* face;
        double ratio;
    };
    for (const Case& c : {Case{"Courier New", 1229.0 / 1705}, Case{"Arial", 1366.0 / 1854},
                          Case{"Times New Roman", 1479.0 / 1825}, Case{"Courier New Bold Italic", 1229.0 / 1705}}) {
        // At size 2000 the width of ten "A" over ten ascents must come within 0.01 of the face's
        // ratio; for Courier New, 1229 / 1705 is about 0.721.
        const int font = winsys::desktop_create_font(c.face, 2000, 0, false);
        const double ascent = winsys::desktop_font_ascent(font);
        EXPECT_NEAR(winsys::desktop_text_width(font, "AAAAAAAAAA") / (10 * ascent), c.ratio, 0.01) << c.face;
        winsys::desktop_delete_font(font);
    }
    const int mono = winsys::desktop_create_font("Courier New", 30, 0, false);
    // In a monospaced face the narrow "i" and the wide "M" give equal widths.
    EXPECT_EQ(winsys::desktop_text_width(mono, "iiii"), winsys::desktop_text_width(mono, "MMMM"));
    // There are four fonts from the loop plus `mono`. The four deleted fonts still count, so the
    // number counts fonts created, not fonts alive.
    EXPECT_EQ(winsys::desktop_fonts_created(), 5);
}

}  // namespace

}  // namespace desktop_tests
