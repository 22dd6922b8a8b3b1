// ctest-labels: real_windows
// The screen driver and its layer on a real X display: an Xvfb server that
// the test starts itself.  The windows are real X windows at the places
// the layer asks for, what is drawn is on the screen (read back with xwd),
// clicks and keys sent by xdotool answer the input requests, and the window
// manager's close request reaches the layer as the closing of the window.
// Skipped with a message where Xvfb, xdotool or xwd are missing; under
// CI=true that fails.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "driver_harness.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "display_support.hpp"
#include "win_layer_support.hpp"

namespace real_display_tests {

namespace {

using namespace screen_test;
using kvgl::testing::DriverHarness;
namespace fs = std::filesystem;

constexpr int LOCATOR = 3;
constexpr int PICK_CHARACTER = 2 * 256 + 1;
constexpr int PICK_BUTTON = 2 * 256 + 11;
constexpr int WINDOW_EVENTS = 9 * 256 + 11;

class RealDisplay : public screen_test::ScreenOnDisplay {
protected:
    void SetUp() override {
        screen_test::ScreenOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        harness = std::make_unique<DriverHarness>([](int& op) { kvgl::SCREEN_DRIVER(op); });
        harness->set_option(9, 1);  // white background
        ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
        shown_ = x_.wait_for("KVGL-F 01", 5000);
        ASSERT_NE(shown_, 0u) << "window 1 is not on the display";
    }
    void TearDown() override {
        harness.reset();
        screen_test::ScreenOnDisplay::TearDown();
        x_.stop();
    }

    // The input request of function, made on a thread of the test while
    // the test acts as the user; its answer once it has ended (-1 when it
    // did not end within 30 s).  Left going, it is ended by the guard: a
    // key (the window manager's close request) on the window, then the
    // server's end.
    int answered_request(int function, const std::function<void()>& user) {
        xtest::ProgramWait<int> asked(
            x_, [this, function] { return request(function); },
            [this] {
                x_.xdotool("key --window " + window_id() + " Return", 10);
                x_.close_request(shown_);
            });
        user();
        return asked.ended_within(30000) ? asked.result() : -1;
    }
    std::string window_id() const { return std::to_string(shown_); }

    // A screenshot of the whole screen through xwd.
    xtest::Shot screenshot() { return x_.screenshot(dir_.path() / "screen.xwd"); }

    int request(int function) { return harness->input_request(function); }
    int read(int function, int wanted) { return harness->read_input(function, wanted); }
    int escape(int function, std::vector<int> words) { return harness->escape(function, words); }

    Window shown_ = 0;
    std::unique_ptr<DriverHarness> harness;
};

TEST_F(RealDisplay, WindowOneIsARealWindowShowingWhatIsDrawn) {
    // The place and size the layer asked for (the driver's default window
    // on a 1280 x 1024 screen), no PNG file beside it.
    int x = 0, y = 0, w = 0, h = 0;
    x_.geometry(shown_, x, y, w, h);
    EXPECT_EQ((std::array<int, 4>{x, y, w, h}), (std::array<int, 4>{409, 410, 818, 613}));
    harness->picture(1);
    harness->move(0.1f, 0.5f);
    harness->draw(0.9f, 0.5f);
    harness->picture(0);
    // The line: x 0.1 .. 0.9 of 612 pixels (61 .. 551), y 0.5 (row 306 of
    // the client area), black on white.
    xtest::Shot shot;
    ASSERT_TRUE(xtest::wait_until([&] {
        shot = screenshot();
        return shot.width == 1280 && shot.at(x + 300, y + 306) == 0x000000;
    },
                                  5000))
        << "the line never reached the screen";
    EXPECT_EQ(shot.at(x + 61, y + 306), 0x000000u);
    EXPECT_EQ(shot.at(x + 551, y + 306), 0x000000u);
    EXPECT_EQ(shot.at(x + 300, y + 305), 0xFFFFFFu);
    EXPECT_EQ(shot.at(x + 560, y + 306), 0xFFFFFFu);
    EXPECT_EQ(shot.at(x + 817, y + 612), 0xFFFFFFu);
    harness->instruction(8, 4, 255);
    EXPECT_TRUE(std::none_of(fs::directory_iterator(dir_.path()), fs::directory_iterator(),
                             [](const fs::directory_entry& e) { return e.path().extension() == ".png"; }));
    // Closing the workstation takes the window off the display.
    EXPECT_TRUE(xtest::wait_until([&] { return x_.find("KVGL-F 01") == 0; }, 5000));
}

TEST_F(RealDisplay, ResizeAskedByTheProgramChangesTheRealWindow) {
    // Window 1 resized to 500 x 400 pixels (flag 1).
    harness->instruction(2, 8, 1, {500, 400, 1});
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(xtest::wait_until([&] {
        x_.geometry(shown_, x, y, w, h);
        return w == 500 && h == 400;
    },
                                  5000))
        << w << " x " << h;
}

TEST_F(RealDisplay, ClickAnswersTheLocatorAtItsPosition) {
    const auto click = [&] { EXPECT_EQ(x_.xdotool("mousemove --window " + window_id() + " 100 200 click 1", 10), 0); };
    ASSERT_EQ(answered_request(LOCATOR, click), 1) << "the click did not answer the locator";
    ASSERT_EQ(read(LOCATOR, 3), 0);
    const kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    // Released button 1 at (100, 200) of the 613-pixel-high client area
    // (scale 612): the position in the window's normalised units.
    EXPECT_EQ((std::array<int, 4>{d.word(1), d.word(2), d.word(3), d.word(4)}), (std::array<int, 4>{-1, -1, -1, 1}));
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST), 100.0 / 612, 1e-6);
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 1), (612.0 - 200) / 612, 1e-6);
    // The wait's echo cursor is gone again.
    EXPECT_EQ(winsys::desktop_class_cursor(kvgl::win_state().slots[1].handle), 0);
}

TEST_F(RealDisplay, TypedKeysAnswerPickRequests) {
    struct Case {
        std::vector<std::string> keys;
        int function;
        int kind;   // event class of the answer
        int value;  // character code or function key number
    };
    const std::vector<Case> cases = {
        {{"type", "q"}, PICK_CHARACTER, 2, 'q'},
        {{"key", "Return"}, PICK_CHARACTER, 2, 13},
        {{"key", "F3"}, PICK_BUTTON, 3, 3},
    };
    // No move of the mouse over the window first: the keys tell where the
    // pointer is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.back());
        std::string args = "windowfocus --sync " + window_id();
        for (const std::string& k : c.keys) args += " " + k;
        const auto typing = [&] { EXPECT_EQ(x_.xdotool(args, 10), 0); };
        ASSERT_EQ(answered_request(c.function, typing), 1) << "the keys did not answer the request";
        const auto& result = kvgl::screen_state().pick_result;
        EXPECT_EQ(result[1], c.kind);
        EXPECT_EQ(result[0], c.value);
    }
}

TEST_F(RealDisplay, CloseRequestOfTheWindowManagerIsTheWindowsClosing) {
    ASSERT_EQ(escape(WINDOW_EVENTS, {1}), 0);
    const auto close = [&] { x_.close_request(shown_); };
    ASSERT_EQ(answered_request(PICK_BUTTON, close), 1) << "the close request did not answer the request";
    EXPECT_EQ(kvgl::screen_state().pick_result[1], 13);
    EXPECT_EQ(kvgl::screen_state().input_window, 1);
    // The window stays until the program closes it.
    EXPECT_NE(x_.find("KVGL-F 01"), 0u);
    EXPECT_NE(kvgl::win_state().slots[1].handle, 0);
}

TEST_F(RealDisplay, LostDisplayIsSaidAndEndsTheWait) {
    // Something shown first: the window's drawing surface on the display
    // must not hold up the end (the fixture's reset releases it).
    harness->picture(1);
    harness->move(0.1f, 0.5f);
    harness->draw(0.9f, 0.5f);
    harness->picture(0);
    x_.stop();
    ::testing::internal::CaptureStderr();
    const int requested = answered_request(PICK_BUTTON, [] {});
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(requested, 1);
    EXPECT_EQ(kvgl::screen_state().pick_result[1], 13);
    EXPECT_NE(err.find("Error: The connection to the display was lost"), std::string::npos) << err;
    EXPECT_TRUE(winsys::desktop_display_lost());
    // Closing the workstation ends in order.
    harness->instruction(8, 4, 255);
    EXPECT_EQ(kvgl::win_state().slots[1].handle, 0);
}

}  // namespace

}  // namespace real_display_tests
