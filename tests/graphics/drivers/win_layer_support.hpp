// Test support for the screen layer: a fixture that opens the layer on a
// fresh virtual desktop, one that sets the kernel up with the screen
// driver, and PNG read-back through libpng (never through the code under
// test).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shared_blocks.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "graphics/drivers/win_layer.hpp"
#include "platform/winsys/desktop.hpp"
#include "support/scratch.hpp"

namespace screen_test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline constexpr Rgb WHITE{255, 255, 255};
inline constexpr Rgb BLACK{0, 0, 0};
inline constexpr Rgb RED{255, 0, 0};
inline constexpr Rgb GREEN{0, 255, 0};
inline constexpr Rgb BLUE{0, 0, 255};
inline constexpr Rgb GREY{192, 192, 192};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Bounding box of the pixels that differ from the background.
    bool ink_box(Rgb background, int& x0, int& y0, int& x1, int& y1) const {
        x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!(at(x, y) == background)) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        return x1 >= 0;
    }
};

inline Image read_png(const std::filesystem::path& file) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) {
        ADD_FAILURE() << "cannot read " << file;
        return image;
    }
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << file;
        png_image_free(&png);
    }
    return image;
}

// Desktop window of window number n.
inline int handle_of(int n) {
    int h = 0;
    kvgl::win_get_window_handle(n, h);
    return h;
}

// Runs in a scratch directory (the pictures land in the working directory).
class ScreenLayer : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        open(256, 1);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir_);
        talvex::reset_run_state();
    }

    // Opens the layer on a screen of the given colour count (2 or 256) in
    // a colour mode and sets colours 2 red, 3 green, 4 blue.
    int open(int colours, int mode, int request = 0) {
        winsys::desktop_screen().bits_per_pixel = colours == 2 ? 1 : 24;
        kvgl::win_init(0, 0);
        int status = -1;
        const int highest = kvgl::win_open(request, mode, caps_.data(), status);
        EXPECT_EQ(status, 0);
        const int rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
        kvgl::win_set_palette(2, rgb, 3);
        kvgl::win_init_font();
        return highest;
    }

    // Creates window n (w x h client, background colour bg) and selects it.
    void window(int n, int w, int h, int bg = 0, int kind = 1, int parent = 0, int x = 0, int y = 0,
                int back_buffer = 0) {
        const std::array<int, 11> p = {0, bg, x, y, w, h, 0, back_buffer, 0, 0, 0};
        const int title[] = {'T'};
        kvgl::win_create_window(n, kind, parent, p.data(), title, 1, title, 0);
        int mx, my, nx, ny;
        kvgl::win_get_client_size(1, n, 1, mx, my, nx, ny);
        kvgl::win_select_window(n);
    }

    int handle(int n) { return handle_of(n); }

    // Window n's picture read back from a PNG file.
    Image picture(int n) {
        const auto file = dir_.path() / ("probe_" + std::to_string(++probes_) + ".png");
        EXPECT_TRUE(winsys::desktop_write_png(handle(n), file.string()));
        return read_png(file);
    }

    void line(std::vector<int> x, std::vector<int> y, int colour, int type, int width = 1) {
        const int pen[3] = {colour, type, width};
        kvgl::win_polyline(x.data(), y.data(), static_cast<int>(x.size()), pen);
    }

    int text(const std::string& s, int x, int y, int colour, int font, int size, int align, int angle = 0,
             int draw = 1) {
        std::vector<int> chars(s.begin(), s.end());
        const int attr[7] = {x, y, colour, font, size, 0, align};
        int width = -1;
        kvgl::win_text(chars.data(), static_cast<int>(chars.size()), attr, angle, draw, width);
        return width;
    }

    std::array<int, 5> caps_{};
    e2e::ScratchDir dir_;
    std::filesystem::path old_dir_;
    int probes_ = 0;
};

// The kernel set up with the screen driver, on a fresh run state in a
// scratch directory (the pictures land in the working directory).
class KernelScreen : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        kvgl::KVGL();
        kvgl::register_driver(kvgl::SCREEN_DEVICE_INDEX, &kvgl::screen_driver());
    }
    void TearDown() override {
        kvgl::set_dialogue_window(nullptr);
        std::filesystem::current_path(old_dir_);
        talvex::reset_run_state();
    }
    e2e::ScratchDir dir_;
    std::filesystem::path old_dir_;
};

}  // namespace screen_test
