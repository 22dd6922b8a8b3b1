// ctest-labels: desktop_whole screen_layer
// The numbers of a screen plot must read right at the size a plot gives
// them on a 1280 x 1024 screen (stroke digits about 6 pixels high), upright
// and turned a quarter (the vertical axis).  The oracle: the same digits
// drawn eight times larger, averaged down over 8 x 8 blocks, are the
// digits as they should look at the small size.  The small digits drawn on
// the screen may leave only a few pixels dark where their shape has no ink
// near, or light where it is dark ("1500" drawn as "1ΘΘΘ", a "5" closed
// into a "6", fail).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "platform/winsys/desktop.hpp"
#include "win_layer_support.hpp"

namespace win_legibility_tests {

namespace {

constexpr int SCALE = 612;  // pixels per normalised unit of window 1
constexpr int BIG = 8;      // the reference digits are this many times larger
constexpr int PITCH = 5;    // pixels from one small digit to the next
constexpr int HEIGHT = 12;  // character height of the small digits (glyphs 6 pixels high)

// Grey levels of the window (white 0, black 1).
struct Grey {
    int width = 0, height = 0;
    std::vector<double> v;
    double at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0 : v[static_cast<std::size_t>(y) * width + x];
    }
};

Grey grey_of(const screen_test::Image& image) {
    Grey g{image.width, image.height, {}};
    g.v.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.at(x, y);
            g.v[static_cast<std::size_t>(y) * image.width + x] = 1.0 - (p.r + p.g + p.b) / (3.0 * 255.0);
        }
    return g;
}

// A cell of w x h pixels from (x, y).
using Cell = std::vector<double>;
Cell cell(const Grey& g, int x, int y, int w, int h) {
    Cell c;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) c.push_back(g.at(x + i, y + j));
    return c;
}
// The same place of the large drawing, averaged over BIG x BIG blocks.
Cell reduced(const Grey& g, int x, int y, int w, int h) {
    Cell c;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            double sum = 0;
            for (int b = 0; b < BIG; ++b)
                for (int a = 0; a < BIG; ++a) sum += g.at(x + BIG * i + a, y + BIG * j + b);
            c.push_back(sum / (BIG * BIG));
        }
    return c;
}

class Legibility : public screen_test::KernelScreen {
protected:
    void SetUp() override {
        screen_test::KernelScreen::SetUp();
        // White background, black drawing.
        const std::array<int, 10> options{0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        kvgl::NITOPT(options, 10);
        kvgl::NITDEV(kvgl::SCREEN_TYPE);
    }
    // "0123456789" at (x, y) pixels, a digit every pitch pixels along the
    // text's direction, of character height `height` pixels.
    void digits(int x, int y, int pitch, int height, bool turned) {
        kvgl::CROTA(turned ? 1.5707964f : 0.0f);
        kvgl::CSIZES(static_cast<float>(pitch) / SCALE, static_cast<float>(height) / SCALE);
        kvgl::LINE(static_cast<float>(x) / SCALE, static_cast<float>(y) / SCALE, 0);
        kvgl::CHARC("0123456789", 10);
    }
};

TEST_F(Legibility, SmallDigitsKeepTheirShapes) {
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        // Small digits near the window's foot, the large ones above them;
        // text points in normalised units, y upwards from the window's base.
        const int sx = 20, sy = 20, bx = 20, by = 100;
        kvgl::CLRDEV(kvgl::SCREEN_TYPE, 0);
        kvgl::VPORT(0.0f, 1.0f, 0.0f, 1.0f);
        kvgl::WINDW(0.0f, 1.0f, 0.0f, 1.0f);
        kvgl::BGNPIC(1);
        kvgl::COTIND(1);
        kvgl::SOFCHA(1);
        kvgl::CFONT(0);
        digits(turned ? 60 : sx, sy, PITCH, HEIGHT, turned);
        digits(turned ? 400 : bx, by, BIG * PITCH, BIG * HEIGHT, turned);
        kvgl::ENDPIC();
        ASSERT_TRUE(winsys::desktop_write_png(screen_test::handle_of(1), "digits.png"));
        const screen_test::Image image = screen_test::read_png(dir_.path() / "digits.png");
        const Grey g = grey_of(image);
        const int base = image.height - 1;  // the window's y-flip base
        // Cells: upright, a digit's pitch wide and its height high above
        // its baseline point; turned, the same turned a quarter (along y).
        const int along = PITCH, across = HEIGHT;
        // The small digits are compared at their place and one pixel
        // beside it (where the text's start falls between pixels).
        auto small_cell = [&](int d, int dx, int dy) {
            return turned ? cell(g, 60 - across + dx, base - sy - d * along - along - 1 + dy, across + 2, along + 2)
                          : cell(g, sx + d * along - 1 + dx, base - sy - across + dy, along + 2, across + 2);
        };
        std::vector<Cell> reference;
        for (int d = 0; d < 10; ++d)
            reference.push_back(turned ? reduced(g, 400 - BIG * across, base - by - BIG * (d * along + along + 1),
                                                 across + 2, along + 2)
                                       : reduced(g, bx + BIG * (d * along - 1), base - by - BIG * across, along + 2,
                                                 across + 2));
        // Misplaced pixels of a digit: dark where its shape has no ink near,
        // or light where its shape is dark, at the best of the nine places.
        int misplaced = 0;
        std::string counts;
        for (int d = 0; d < 10; ++d) {
            const Cell& shape = reference[static_cast<std::size_t>(d)];
            int fewest = std::numeric_limits<int>::max();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Cell shown = small_cell(d, dx, dy);
                    int n = 0;
                    for (std::size_t k = 0; k < shown.size(); ++k)
                        if ((shape[k] < 0.05 && shown[k] > 0.6) || (shape[k] > 0.5 && shown[k] < 0.2)) ++n;
                    fewest = std::min(fewest, n);
                }
            misplaced += fewest;
            counts += " " + std::to_string(fewest);
        }
        // Drawn on whole pixels, without smoothing, the ten digits have 66
        // (upright) and 71 (turned) misplaced pixels of their 980, and "5"
        // and "0" read as "6" and "Θ".
        EXPECT_LE(misplaced, 50) << "misplaced pixels per digit:" << counts;
    }
}

}  // namespace

}  // namespace win_legibility_tests
