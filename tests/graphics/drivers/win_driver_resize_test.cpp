// ctest-labels: desktop_whole screen_driver
// A screen plot through the whole road (kernel, graphics dialogue, screen
// driver, layer, virtual desktop) when the user resizes the dialogue's
// window while the plot waits for its answer: the dialogue lays its windows
// out again, and the plot window must hold the same drawing at its new size.
// The drawing after the resize is compared, pixel by pixel, with the
// picture before it scaled by the ratio of the plot window's sides (the
// normalised square fills the shorter side, from the bottom-left corner).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/shared_blocks.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "graphics/drivers/win_layer.hpp"
#include "platform/winsys/desktop.hpp"
#include "utility/run_stop.hpp"
#include "win_layer_support.hpp"

namespace win_driver_resize_tests {

namespace {

using screen_test::Image;

class PlotResize : public screen_test::KernelScreen {
protected:
    // The dialogue with its plot window shown, and a plot drawn in it: a
    // frame, its diagonals and a number, as a plot draws them.
    void plot() {
        kvgl::set_dialogue_window(&kvgl::window_dialogue());
        kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
        int changed = 0;
        kvgl::SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
        ASSERT_TRUE(kvgl::screen_dialogue_open());
        kvgl::SELDWI(8);
        kvgl::CLRDWI(8);
        kvgl::VPORT(0.0f, 1.0f, 0.0f, 1.0f);
        kvgl::WINDW(0.0f, 1.0f, 0.0f, 1.0f);
        kvgl::BGNPIC(5);
        kvgl::COTIND(1);
        kvgl::LINE(0.05f, 0.05f, 0);
        for (const auto& [x, y] : std::array<std::pair<float, float>, 5>{{{0.95f, 0.05f}, {0.95f, 0.95f}, {0.05f, 0.95f}, {0.05f, 0.05f}, {0.95f, 0.95f}}})
            kvgl::LINE(x, y, 1);
        kvgl::LINE(0.05f, 0.95f, 0);
        kvgl::LINE(0.95f, 0.05f, 1);
        kvgl::SOFCHA(1);
        kvgl::CSIZES(0.05f, 0.08f);
        kvgl::LINE(0.3f, 0.6f, 0);
        kvgl::CHARC("1500", 4);
        kvgl::ENDPIC();
        kvgl::SET_DIALOGUE_TEXT_MODE("OFF");
    }
    int handle(int n) { return screen_test::handle_of(n); }
    Image picture(int n, const std::string& name) {
        EXPECT_TRUE(winsys::desktop_write_png(handle(n), name));
        return screen_test::read_png(dir_.path() / name);
    }
};

bool ink(const Image& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height && !(image.at(x, y) == screen_test::BLACK);
}

// Share of the inked pixels of `from` that have ink in `to` within r pixels
// at the place the scaling (k, about the bottom-left corner) gives.
double found_share(const Image& from, const Image& to, double k, int r) {
    int inked = 0, found = 0;
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            if (!ink(from, x, y)) continue;
            ++inked;
            const int tx = static_cast<int>(std::lround(x * k));
            const int ty = to.height - 1 - static_cast<int>(std::lround((from.height - 1 - y) * k));
            bool hit = false;
            for (int dy = -r; dy <= r && !hit; ++dy)
                for (int dx = -r; dx <= r && !hit; ++dx) hit = ink(to, tx + dx, ty + dy);
            if (hit) ++found;
        }
    return inked == 0 ? 0.0 : static_cast<double>(found) / inked;
}

TEST_F(PlotResize, ThePlotIsDrawnAgainAtTheNewSizeGrowingAndShrinking) {
    for (const double factor : {1.3, 0.75}) {
        SCOPED_TRACE(factor);
        TearDown();
        SetUp();
        plot();
        const Image before = picture(8, "before.png");
        ASSERT_GT(before.width, 100);
        // The user resizes the dialogue's window, and then closes it: the
        // answer the plot waits for never comes, and the last look at the
        // plot window is when the closing takes it away.
        int w = 0, h = 0;
        winsys::desktop_client_size(handle(1), w, h);
        winsys::desktop_post_mouse_move(handle(2), 5, 5);
        winsys::desktop_post_resize(handle(1), static_cast<int>(w * factor), static_cast<int>(h * factor));
        const int plot_window = handle(8);
        bool seen = false;
        winsys::desktop_set_window_proc([&](const winsys::Message& m) {
            if (m.type == winsys::Msg::Destroy && m.window == plot_window && !seen) {
                seen = winsys::desktop_write_png(plot_window, (dir_.path() / "after.png").string());
            }
            return kvgl::win_window_proc(m);
        });
        std::string answer(10, ' ');
        int status = 0;
        const std::array<std::string, 1> pause{"CONTINUE"};
        EXPECT_THROW(kvgl::GRAPHICS_READ_LINE(answer, " ", pause, 1, 0, status), talvex::StopRun);
        ASSERT_TRUE(seen) << "the plot window was not closed";
        const Image after = screen_test::read_png(dir_.path() / "after.png");
        // The plot window changed its size with the dialogue's window.
        EXPECT_NE(after.width, before.width);
        const double k = static_cast<double>(std::min(after.width, after.height) - 1) /
                         (std::min(before.width, before.height) - 1);
        // Every stroke is there again, where the scaling puts it; nothing
        // else was drawn.
        EXPECT_GT(found_share(before, after, k, 2), 0.95);
        EXPECT_GT(found_share(after, before, 1.0 / k, 2), 0.95);
    }
}

}  // namespace

}  // namespace win_driver_resize_tests
