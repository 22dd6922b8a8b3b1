// ctest-labels: desktop_whole real_windows screen_layer
// The screen layer's input on a real X display (an Xvfb of the test's own):
// the rubber rectangle and rubber line of a locator request, shown while
// the pointer moves (by inversion, on the screen only) and gone when the
// request ends; Ctrl+V with a two-character clipboard (owned by xclip)
// ending two waits.  Skipped with the reason where Xvfb, xdotool, xwd or
// xclip are missing; under CI=true that fails.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "graphics/drivers/win_layer.hpp"
#include "shell/windows.hpp"
#include "display_support.hpp"
#include "win_layer_support.hpp"

namespace win_layer_display_tests {

namespace {

class ScreenLayerDisplay : public screen_test::ScreenOnDisplay {
protected:
    void SetUp() override {
        screen_test::ScreenOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kvgl::win_init(0, 0);
        int caps[5] = {};
        int status = -1;
        kvgl::win_open(0, 1, caps, status);
        ASSERT_EQ(status, 0);
        kvgl::win_init_font();
        // Window 1: 400 x 300, white.
        const std::array<int, 11> p = {0, 0, 200, 150, 400, 300, 0, 0, 0, 0, 0};
        const int title[] = {'B', 'a', 'n', 'd'};
        kvgl::win_create_window(1, 1, 0, p.data(), title, 4, title, 0);
        int mx, my, nx, ny;
        kvgl::win_get_client_size(1, 1, 1, mx, my, nx, ny);
        kvgl::win_select_window(1);
        shown_ = x_.wait_for("Band", 10000);
        ASSERT_NE(shown_, 0u) << "the window is not on the display";
        x_.geometry(shown_, wx_, wy_, ww_, wh_);
    }
    xtest::Shot screenshot() { return x_.screenshot(side_.path() / "screen.xwd"); }
    // Screen pixels of the window's client area (x, y) that are black.
    int black(const xtest::Shot& shot, const std::vector<std::pair<int, int>>& points) const {
        int n = 0;
        for (const auto& [x, y] : points)
            if (shot.width > 0 && shot.at(wx_ + x, wy_ + y) == 0x000000u) ++n;
        return n;
    }
    // One locator wait of echo kind echo, window 1 listed.
    std::array<int, 4> wait(int echo, int& x, int& y, int& x0, int& y0) {
        const int request[5] = {0, 0, 0, 0, 0};
        const float anchor[2] = {0, 0};
        const int list[1] = {1};
        std::array<int, 4> result{};
        int window = 0;
        kvgl::win_wait_input(echo, request, anchor, list, 1, x, y, x0, y0, result.data(), window);
        return result;
    }

    e2e::ScratchDir side_;
    Window shown_ = 0;
    int wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
};

TEST_F(ScreenLayerDisplay, RubberBandIsShownWhileTheMouseMovesAndGoneAfter) {
    struct Case {
        int echo;                                  // 8 rectangle, 7 line
        std::vector<std::pair<int, int>> on_band;  // client pixels the band passes
    };
    // From (50, 60) to (250, 210): the rectangle's top and left edges (a
    // dotted line: every other pixel), the line's middle stretch.
    std::vector<std::pair<int, int>> top_left, middle;
    for (int k = 70; k < 230; ++k) top_left.emplace_back(k, 60);
    for (int k = 80; k < 190; ++k) top_left.emplace_back(50, k);
    for (int k = 100; k <= 200; k += 4) middle.emplace_back(k, 60 + (k - 50) * 150 / 200);
    const std::vector<Case> cases = {{8, top_left}, {7, middle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo);
        const std::size_t wanted = c.echo == 8 ? c.on_band.size() / 3 : c.on_band.size() * 2 / 3;
        // The program waits for the locator while the user drags; the
        // screen is read while the button is held.  A check that fails
        // leaves with the wait going: the guard lets the button go (then
        // ends the server).
        int x = -1, y = -1, x0 = -1, y0 = -1;
        xtest::ProgramWait<std::array<int, 4>> waiting(
            x_, [&] { return wait(c.echo, x, y, x0, y0); }, [this] { x_.xdotool("mouseup 1", 10); });
        const std::string w = std::to_string(shown_);
        x_.xdotool("mousemove --window " + w + " 50 60 mousedown 1 mousemove --window " + w +
                       " 150 130 mousemove --window " + w + " 250 210",
                   10);
        xtest::Shot during;
        // A line's own pixels may land beside the probe by a pixel: the
        // line is probed with a tolerance of one pixel.
        auto near_black = [&](const xtest::Shot& s) {
            if (c.echo == 8) return black(s, c.on_band);
            int n = 0;
            for (const auto& [px, py] : c.on_band)
                for (int dy = -1; dy <= 1; ++dy)
                    if (s.width > 0 && s.at(wx_ + px, wy_ + py + dy) == 0x000000u) {
                        ++n;
                        break;
                    }
            return n;
        };
        const bool seen = xtest::wait_until([&] {
            during = screenshot();
            return static_cast<std::size_t>(near_black(during)) >= wanted;
        },
                                            30000, 100);
        x_.xdotool("mouseup 1", 10);
        ASSERT_TRUE(waiting.ended_within(30000)) << "the button's release did not end the wait";
        const std::array<int, 4> result = waiting.result();
        EXPECT_TRUE(seen) << "the band never showed on the screen";
        EXPECT_EQ(result[1], kvgl::WIN_RESULT_BUTTON);
        EXPECT_EQ((std::array<int, 4>{x0, y0, x, y}), (std::array<int, 4>{50, 60, 250, 210}));
        // On the screen only: the window's own picture stays white.
        EXPECT_EQ(winsys::desktop_pixel(screen_test::handle_of(1), 150, 60), 0xFFFFFFu);
        // Erased when the request ended.
        xtest::Shot after;
        EXPECT_TRUE(xtest::wait_until([&] {
            after = screenshot();
            return after.width > 0 && black(after, c.on_band) == 0;
        },
                                      10000, 100))
            << black(after, c.on_band) << " band pixels stay";
        int bx0, by0, bx1, by1;
        EXPECT_EQ(winsys::desktop_band(screen_test::handle_of(1), bx0, by0, bx1, by1), 0);
        EXPECT_EQ(winsys::desktop_capture(), 0) << "the mouse is released";
    }
}

TEST_F(ScreenLayerDisplay, CtrlVWithTwoCharactersEndsTwoWaits) {
    if (xtest::on_path("xclip").empty()) {
        if (e2e::running_in_ci()) FAIL() << "xclip is not installed";
        GTEST_SKIP() << "xclip is not installed (tools/deps.sh installs it)";
    }
    xtest::Helper xclip;
    ASSERT_TRUE(xclip.start(x_.display(), {"xclip", "-quiet", "-selection", "clipboard"}));
    xclip.feed("q7");
    const Atom clipboard = XInternAtom(x_.connection(), "CLIPBOARD", False);
    ASSERT_TRUE(xtest::wait_until([&] { return XGetSelectionOwner(x_.connection(), clipboard) != None; }, 10000));
    const std::string w = std::to_string(shown_);
    ASSERT_EQ(x_.xdotool("mousemove --window " + w + " 100 100 windowfocus --sync " + w + " key ctrl+v", 10), 0);
    // Should nothing be pasted, two keys end the waits (the guard's
    // release, then the server's end) and the test fails.
    xtest::ProgramWait<std::vector<std::array<int, 4>>> waits(
        x_,
        [&] {
            std::vector<std::array<int, 4>> results;
            for (int k = 0; k < 2; ++k) {
                int x = 0, y = 0, x0 = 0, y0 = 0;
                results.push_back(wait(0, x, y, x0, y0));
            }
            return results;
        },
        [&] { x_.xdotool("key --window " + w + " x y", 10); });
    ASSERT_TRUE(waits.ended_within(30000)) << "Ctrl+V did not end the waits";
    const auto results = waits.result();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0][1], kvgl::WIN_RESULT_CHARACTER);
    EXPECT_EQ(results[0][0], 'q');
    EXPECT_EQ(results[1][1], kvgl::WIN_RESULT_CHARACTER);
    EXPECT_EQ(results[1][0], '7');
}

}  // namespace

}  // namespace win_layer_display_tests
