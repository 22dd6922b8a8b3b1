// ctest-labels: desktop_whole real_windows nothing_lost_round5
// The desktop on a real X display (an Xvfb of the test's own): the
// clipboard's text as another program offers it (xclip owning the
// CLIPBOARD or only the PRIMARY selection), the modal message box that
// waits for its OK, and the program's main window, which a window manager
// (openbox) keeps as an icon without the focus.  Skipped with the reason
// where Xvfb or a tool is missing; under CI=true that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/shared_blocks.hpp"
#include "platform/winsys/desktop.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "support/scratch.hpp"
#include "support/xvfb.hpp"

namespace desktop_display_tests {

namespace {

// Skips the test (fails it under CI=true) where a tool is missing.
#define NEED_TOOL(tool)                                                                                  \
    do {                                                                                                 \
        if (xtest::on_path(tool).empty()) {                                                              \
            const std::string why = std::string(tool) + " is not installed (tools/deps.sh installs it)"; \
            if (e2e::running_in_ci()) FAIL() << why;                                                     \
            GTEST_SKIP() << why;                                                                         \
        }                                                                                                \
    } while (false)

class DesktopDisplay : public xtest::DesktopOnDisplayTest {
protected:
    void use_display() {
        std::string why;
        ASSERT_TRUE(winsys::desktop_use_display(why)) << why;
    }
    // xclip offering text as the owner of a selection, once it owns it.
    void offer(xtest::Helper& xclip, const char* selection, const std::string& text) {
        ASSERT_TRUE(xclip.start(x_.display(), {"xclip", "-quiet", "-selection", selection}));
        xclip.feed(text);
        const Atom atom = XInternAtom(x_.connection(), selection == std::string("clipboard") ? "CLIPBOARD" : "PRIMARY",
                                      False);
        ASSERT_TRUE(xtest::wait_until([&] { return XGetSelectionOwner(x_.connection(), atom) != None; }, 10000))
            << "xclip never owned the " << selection << " selection";
    }
    e2e::ScratchDir dir_;
};

TEST_F(DesktopDisplay, PasteTakesTheClipboardElseThePrimarySelection) {
    NEED_TOOL("xclip");
    use_display();
    EXPECT_EQ(winsys::desktop_clipboard_text(), "") << "no program owns a selection";
    xtest::Helper primary, clipboard;
    offer(primary, "primary", "from the primary");
    EXPECT_EQ(winsys::desktop_clipboard_text(), "from the primary");
    // The clipboard comes first; its UTF-8 reaches the program as ISO
    // 8859-1 (e acute 0xE9), a character beyond it as '?'.
    offer(clipboard, "clipboard", "ab\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(winsys::desktop_clipboard_text(), "ab\xE9?");
}

TEST_F(DesktopDisplay, MessageBoxWaitsForItsOkAndRingsForAnError) {
    use_display();
    talvex::set_message_boxes_wait(true);
    const int beeps = winsys::desktop_beeps();
    ::testing::internal::CaptureStderr();
    // A check that fails leaves with the box still up: the guard closes it
    // (the window manager's close request, then the server) before the
    // test ends.
    xtest::ProgramWait<void> shown(
        x_,
        [] {
            const std::string text = "Line 3 has broken";
            talvex::message_box(talvex::BOX_ERROR, text, static_cast<int>(text.size()));
        },
        [this] { x_.close_request(x_.find("Error")); });
    // The box once it is drawn: its place read then, and its face (light
    // grey at its four corners) on the screen.
    Window box = 0;
    int x = 0, y = 0, w = 0, h = 0;
    xtest::Shot shot;
    const bool drawn = xtest::wait_until(
        [&] {
            box = x_.find("Error");
            if (box == 0) return false;
            x_.geometry(box, x, y, w, h);
            shot = x_.screenshot(dir_.path() / "box.xwd");
            if (shot.width == 0 || w < 10 || h < 10 || x < 0 || y < 0 || x + w > shot.width || y + h > shot.height)
                return false;
            for (const auto& [cx, cy] : {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3}})
                if (shot.at(x + cx, y + cy) != 0xF0F0F0u) return false;
            return true;
        },
        60000, 100);
    ASSERT_TRUE(drawn) << (box == 0 ? "no box captioned \"Error\"" : "the box was never drawn");
    // Modal: the call has not returned while the box is up.
    EXPECT_FALSE(shown.ended_within(300));
    // The error icon (a red disc) at the box's top left.
    EXPECT_EQ(shot.at(x + 36, y + 24), 0xC8201Eu) << "no error icon in the box";
    // The OK button, centred at its foot, ends it.
    EXPECT_EQ(x_.xdotool("mousemove --window " + std::to_string(box) + " " + std::to_string(w / 2) + " " +
                         std::to_string(h - 30) + " click 1"),
              0);
    ASSERT_TRUE(shown.ended_within(20000)) << "OK did not end the box";
    shown.result();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Error: Line 3 has broken\n");
    EXPECT_EQ(winsys::desktop_beeps(), beeps + 1);
    EXPECT_TRUE(xtest::wait_until([&] { return x_.find("Error") == 0; }, 10000)) << "the box stays";
}

TEST_F(DesktopDisplay, BoxesDoNotWaitInABatchRunOrLineMode) {
    use_display();
    // The main program's choice for a run that nobody answers.
    talvex::set_message_boxes_wait(false);
    ::testing::internal::CaptureStderr();
    talvex::message_box(talvex::BOX_WARNING, "Check the anchors", 17);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: Check the anchors\n");
    EXPECT_EQ(x_.find("Warning"), 0u);
}

TEST_F(DesktopDisplay, MainWindowStartsAsAnIconWithoutTheFocusAndItsCloseEndsTheWaits) {
    NEED_TOOL("openbox");
    ASSERT_TRUE(x_.start_window_manager()) << x_.why();
    // Line mode shows nothing: no main window.
    talvex::setup_windows(nullptr, "TALVEX", "/INTERFACE=LINE", 1);
    EXPECT_EQ(talvex::main_window(), 0);
    talvex::reset_run_state();
    talvex::setup_windows(nullptr, "TALVEX", "/INTERFACE=PICK", 1);
    ASSERT_NE(talvex::main_window(), 0);
    // Its handle is the option HWND.
    const auto& store = talvex::arg_value_store();
    const auto hwnd = std::find_if(store.begin(), store.end(), [](const talvex::ArgEntry& e) { return e.name == "HWND"; });
    ASSERT_NE(hwnd, store.end());
    EXPECT_EQ(hwnd->int_value, talvex::main_window());
    Window client = 0;
    ASSERT_TRUE(xtest::wait_until([&] {
        client = x_.find_client("TALVEX: Batch mode");
        return client != 0 && x_.wm_state(client) != 0;
    },
                                  15000))
        << "the window manager never took the main window ";
    EXPECT_EQ(x_.wm_state(client), 3) << "not an icon (IconicState)";
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_.connection(), &focus, &revert);
    EXPECT_NE(focus, client);
    // Closed by the user: the waits for input end.
    x_.close_request(client);
    ASSERT_TRUE(xtest::wait_until([&] {
        winsys::desktop_wait_input(100);
        winsys::Message m;
        while (winsys::desktop_take_message(m)) winsys::desktop_dispatch(m);
        return winsys::desktop_quit_posted();
    },
                                  15000));
    EXPECT_EQ(talvex::main_window(), 0);
    // A wait without a limit after the quit: the guard ends it (with the
    // server) should it block.
    xtest::ProgramWait<bool> after_quit(x_, [] { return winsys::desktop_wait_input(-1); });
    ASSERT_TRUE(after_quit.ended_within(20000)) << "a wait after the quit must not block";
    EXPECT_FALSE(after_quit.result());
}

}  // namespace

}  // namespace desktop_display_tests
