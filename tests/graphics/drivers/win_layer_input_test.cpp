// ctest-labels: screen_layer
// The screen layer's window procedure, input wait and poll, fed through
// the virtual desktop's event queue.
#include <functional>

#include "win_layer_support.hpp"

namespace win_layer_input_tests {

namespace {

using namespace screen_test;

// Every field starts at -9, so a check can tell an output the wait never wrote from one it set.
// The table reads result words 0 to 3 as the value, the kind, the modifiers and an extra word.
struct Wait {
    int x = -9, y = -9, x0 = -9, y0 = -9, window = -9;
    int result[4] = {-9, -9, -9, -9};
};

class ScreenInput : public ScreenLayer {
protected:
    void SetUp() override {
        ScreenLayer::SetUp();
        window(1, 100, 100);
        window(2, 200, 250);
        window(3, 50, 50);  // never listed
    }
    // Runs one blocking wait with the given echo kind, five request words and listed window
    // numbers. The anchor defaults to (0, 0); the table test passes (0.5, 0.4).
    Wait wait(int echo, std::array<int, 5> request, std::vector<int> list, std::array<float, 2> anchor = {}) {
        Wait w;
        kvgl::win_wait_input(echo, request.data(), anchor.data(), list.data(), static_cast<int>(list.size()), w.x,
                             w.y, w.x0, w.y0, w.result, w.window);
        return w;
    }
    // Sends escape 911 with on as its first data word. The resize tests show that a resize ends a
    // wait only after events(1).
    void events(int on) {
        const int data[2] = {on, 0};
        int a, b, c, status = -1;
        kvgl::win_escape(911, data, a, b, c, status);
        EXPECT_EQ(status, 0);
    }
};

// Each case posts its events, then a single wait must end with the expected kind, value, extra
// word and window, with coordinate outputs as given.
TEST_F(ScreenInput, EndingEventsTable) {
    struct Case {
        const char* name;
        std::function<void(ScreenInput&)> post;
        int echo;
        std::array<int, 5> request;
        std::vector<int> list;
        int kind, value, extra, window;
        int x, y, x0, y0;  // -9: not written
    };
    const Case cases[] = {
        {"F5", [](ScreenInput&) {
             // The move over window 2 comes first. The F5 then ends the wait as kind 3, value 5,
             // window 2, and no coordinate is written.
             winsys::desktop_post_mouse_move(handle_of(2), 5, 6);
             winsys::desktop_post_function_key(handle_of(2), 5);
         },
         1,
         {},
         {1, 2},
         3,
         5,
         0,
         2,
         -9,
         -9,
         -9,
         -9},
        {"left arrow, left button held", [](ScreenInput&) {
             // Button 1 is held when navigation key 37 arrives, so the wait ends with value 1 and
             // 37 as its extra word.
             winsys::desktop_post_button(handle_of(1), 1, true, 7, 8);
             winsys::desktop_post_navigation_key(handle_of(1), 37);
         },
         1,
         {},
         {1},
         4,
         1,
         37,
         1,
         -9,
         -9,
         -9,
         -9},
        {"press ends with word 4 = 1", [](ScreenInput&) {
             // With request word 4 set to 1, the press itself ends the wait: kind 1, button 2,
             // extra 1, at the press point (11, 12).
             winsys::desktop_post_button(handle_of(1), 2, true, 11, 12);
         },
         0,
         {0, 0, 0, 0, 1},
         {1},
         1,
         2,
         1,
         1,
         11,
         12,
         -9,
         -9},
        {"word 4 = 0: only the release", [](ScreenInput&) {
             // Request word 4 is 0, so the press is passed over and the release at (13, 14) ends
             // the wait with extra 0.
             winsys::desktop_post_button(handle_of(1), 1, true, 11, 12);
             winsys::desktop_post_button(handle_of(1), 1, false, 13, 14);
         },
         0,
         {},
         {1},
         1,
         1,
         0,
         1,
         13,
         14,
         -9,
         -9},
        {"band clamped to the client", [](ScreenInput&) {
             // Echo 8 on window 2 (200 x 250): the press at (10, 20) becomes (x0, y0). The release
             // at (300, 400), outside the client, comes back as (200, 250).
             winsys::desktop_post_button(handle_of(2), 1, true, 10, 20);
             winsys::desktop_post_mouse_move(handle_of(2), 300, 400);
             winsys::desktop_post_button(handle_of(2), 1, false, 300, 400);
         },
         8,
         {},
         {1, 2},
         1,
         1,
         0,
         2,
         200,
         250,
         10,
         20},
        {"band from a given anchor", [](ScreenInput&) {
             // Request word 0 is 1, so the start point comes from the anchor (0.5, 0.4) that the
             // loop passes, not from the press. On window 2 it is written as (99, 249 - 79), while
             // (x, y) is the release at (10, 20).
             winsys::desktop_post_button(handle_of(2), 1, true, 10, 20);
             winsys::desktop_post_button(handle_of(2), 1, false, 10, 20);
         },
         7,
         {1, 0, 0, 0, 0},
         {2},
         1,
         1,
         0,
         1,
         10,
         20,
         99,
         249 - 79},
        {"every move ends", [](ScreenInput&) {
             // Request word 2 set to 1 makes a bare move end the wait as kind 5 at the move's
             // point.
             winsys::desktop_post_mouse_move(handle_of(1), 30, 40);
         },
         1,
         {0, 0, 1, 0, 0},
         {1},
         5,
         0,
         0,
         1,
         30,
         40,
         -9,
         -9},
        {"key over an unlisted window is ignored", [](ScreenInput&) {
             // The 'q' posted to window 3, which is not listed, is consumed without ending the
             // wait; the 'k' over window 1 ends it.
             winsys::desktop_post_mouse_move(handle_of(3), 1, 1);
             winsys::desktop_post_char(handle_of(3), 'q');
             winsys::desktop_post_mouse_move(handle_of(1), 2, 2);
             winsys::desktop_post_char(handle_of(1), 'k');
         },
         1,
         {},
         {1},
         2,
         'k',
         0,
         1,
         -9,
         -9,
         -9,
         -9},
        {"buttons do not end echo 1", [](ScreenInput&) {
             // Echo 1 passes over both button events even with request word 4 set, and the wait
             // ends on 'z'.
             winsys::desktop_post_button(handle_of(1), 1, true, 3, 3);
             winsys::desktop_post_button(handle_of(1), 1, false, 3, 3);
             winsys::desktop_post_char(handle_of(1), 'z');
         },
         1,
         {0, 0, 0, 0, 1},
         {1},
         2,
         'z',
         0,
         1,
         -9,
         -9,
         -9,
         -9},
        {"no input: window 1 closes", [](ScreenInput&) {}, 0, {}, {1}, 13, 1, 0, 1, -9, -9, -9, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the layer's stored event so that nothing from the previous case can end this
        // wait.
        kvgl::win_state().event = kvgl::WIN_EVENT{};
        c.post(*this);
        // Modifiers are set after posting, and every case expects them back as 5 in result word 2.
        winsys::desktop_set_modifiers(5);
        const Wait w = wait(c.echo, c.request, c.list, {0.5f, 0.4f});
        EXPECT_EQ(w.result[1], c.kind);
        EXPECT_EQ(w.result[0], c.value);
        EXPECT_EQ(w.result[3], c.extra);
        EXPECT_EQ(w.result[2], 5);  // Shift and Ctrl
        EXPECT_EQ(w.window, c.window);
        EXPECT_EQ(w.x, c.x);
        EXPECT_EQ(w.y, c.y);
        EXPECT_EQ(w.x0, c.x0);
        EXPECT_EQ(w.y0, c.y0);
        // The single wait must consume every event the case posted, including the ones it passed
        // over.
        EXPECT_TRUE(winsys::desktop_queue_empty());
        // Releases of buttons 1 and 2 are posted and then taken by a poll of window 1, so the next
        // case starts with no button held.
        winsys::desktop_post_button(handle(1), 1, false, 0, 0);  // release what a case held
        winsys::desktop_post_button(handle(1), 2, false, 0, 0);
        int px, py, pw, ps;
        kvgl::win_poll_input(px, py, pw, 1, ps);
    }
}

TEST_F(ScreenInput, WindowEventsResizeAndClose) {
    // With window events on, a resize of window 2 ends a wait that lists only window 1, as kind 11
    // with value 2. Slot 2 is left at state 0.
    events(1);
    winsys::desktop_post_resize(handle(2), 150, 150);
    Wait w = wait(1, {}, {1});
    EXPECT_EQ(w.result[1], 11);
    EXPECT_EQ(w.result[0], 2);
    EXPECT_EQ(w.window, 2);
    EXPECT_EQ(kvgl::win_state().slots[2].state, 0);

    // One close request is reported on two waits in a row, as kind 13 for window 1. Slot 1 ends at
    // state 10 and the desktop window is not destroyed.
    winsys::desktop_post_close_request(handle(1));
    for (int pass = 0; pass < 2; ++pass) {
        w = wait(1, {}, {1, 2});
        EXPECT_EQ(w.result[1], 13) << pass;
        EXPECT_EQ(w.result[0], 1);
        EXPECT_EQ(w.window, 1);
    }
    EXPECT_EQ(kvgl::win_state().slots[1].state, 10);
    EXPECT_TRUE(winsys::desktop_window_exists(handle(1)));  // the window stays
}

TEST_F(ScreenInput, ResizeWaitsUntilWindowEventsAreOn) {
    // Window events are still off, so the resize stays pending (slot 2 at state 1) and 'a' ends
    // the wait. After events(1), the next wait reports the pending resize.
    winsys::desktop_post_resize(handle(2), 150, 150);
    winsys::desktop_post_mouse_move(handle(1), 1, 1);
    winsys::desktop_post_char(handle(1), 'a');
    Wait w = wait(1, {}, {1});
    EXPECT_EQ(w.result[1], 2);
    EXPECT_EQ(w.result[0], 'a');
    EXPECT_EQ(kvgl::win_state().slots[2].state, 1);
    events(1);
    w = wait(1, {}, {1});
    EXPECT_EQ(w.result[1], 11);
    EXPECT_EQ(w.window, 2);
    EXPECT_EQ(kvgl::win_state().slots[2].state, 0);
}

TEST_F(ScreenInput, ExposeWithoutBackBufferAndDestroy) {
    // Window 4 has background -3 and back-buffer word -1. After the expose, the red pixel drawn at
    // (5, 5), picture row 40 - 1 - 5 = 34, comes back grey, so the drawing is not restored.
    window(4, 40, 40, -3, 1, 0, 0, 0, -1);
    const int pixel[] = {2};
    kvgl::win_pixel_row(5, 5, pixel, 1);
    events(1);
    winsys::desktop_post_expose(handle(4));
    Wait w = wait(1, {}, {1});
    EXPECT_EQ(w.result[1], 12);
    EXPECT_EQ(w.window, 4);
    EXPECT_EQ(picture(4).at(5, 34), GREY);  // repainted with the background

    // Destroying window 3's desktop window ends the wait as kind 13 for window 3 and clears its
    // slot handle to 0.
    const int gone = handle(3);
    winsys::desktop_post_destroy(gone);
    w = wait(1, {}, {1});
    EXPECT_EQ(w.result[1], 13);
    EXPECT_EQ(w.window, 3);
    EXPECT_EQ(kvgl::win_state().slots[3].handle, 0);
    EXPECT_FALSE(winsys::desktop_window_exists(gone));
}

TEST_F(ScreenInput, PasteTypesTheClipboardOneCharacterPerWait) {
    // Character 22 (Ctrl+V) pastes the clipboard one character per wait. Once both are used, the
    // next wait finds no input and returns kind 13, as in the table's last case.
    winsys::desktop_set_clipboard_text("ab");
    winsys::desktop_post_mouse_move(handle(1), 1, 1);
    winsys::desktop_post_char(handle(1), 22);
    EXPECT_EQ(wait(1, {}, {1}).result[0], 'a');
    EXPECT_EQ(wait(1, {}, {1}).result[0], 'b');
    EXPECT_EQ(wait(1, {}, {1}).result[1], 13);
}

TEST_F(ScreenInput, PollTakesQueuedEventsWithoutWaiting) {
    // Polling window 2 answers the last queued point (44, 55) and state 1 while button 2 is held.
    // Window 1 answers state 0, and for window 3 the state output is left untouched.
    winsys::desktop_post_button(handle(2), 2, true, 40, 50);
    winsys::desktop_post_mouse_move(handle(2), 44, 55);
    int x = 0, y = 0, win = 0, state = -9;
    kvgl::win_poll_input(x, y, win, 2, state);
    EXPECT_EQ(x, 44);
    EXPECT_EQ(y, 55);
    EXPECT_EQ(win, 2);
    EXPECT_EQ(state, 1);
    kvgl::win_poll_input(x, y, win, 1, state);
    EXPECT_EQ(state, 0);
    state = -9;
    kvgl::win_poll_input(x, y, win, 3, state);
    EXPECT_EQ(state, -9);
}

}  // namespace

}  // namespace win_layer_input_tests
