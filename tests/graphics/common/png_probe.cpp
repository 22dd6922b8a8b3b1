// png_probe FILE [--pen]
//
// Checks a rendering of the test picture: finds the bounding box of the
// black pixels (the frame), then looks at colours at fractions of that box,
// measured from its left and bottom edges, each channel within 60:
//   blue   at (0.240, 0.483), inside the filled triangle
//   white  at (0.708, 0.552), inside the outline square
//   green  within 2 pixels of (0.552, 0.552), the square's left side
//   red    within 2 pixels of (0.5, 0.1875), the red line
// --pen is the form for pen devices, which draw fill areas as outlines:
//   blue within 2 pixels of (0.240, 0.396), the triangle's base.
// Exit 0 when every probe passes, 1 naming the failing probe, 2 when the
// file cannot be read.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // row 0 at the top
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool load(const char* file, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file)) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    // Transparent pixels are composed onto white.
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&png, &white, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

struct Colour {
    int r, g, b;
};

bool near_colour(const unsigned char* p, Colour c) {
    return std::abs(p[0] - c.r) <= 60 && std::abs(p[1] - c.g) <= 60 && std::abs(p[2] - c.b) <= 60;
}

struct Probe {
    const char* name;
    double fx, fy;
    Colour colour;
    int radius;  // 0: the pixel itself
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_probe FILE [--pen]\n");
        return 2;
    }
    const bool pen = argc > 2 && std::string(argv[2]) == "--pen";
    Image image;
    if (!load(argv[1], image)) {
        std::fprintf(stderr, "png_probe: cannot read %s\n", argv[1]);
        return 2;
    }
    int x0 = image.width, x1 = -1, y0 = image.height, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (near_colour(image.at(x, y), {0, 0, 0})) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 - x0 < 10 || y1 - y0 < 10) {
        std::printf("FAIL frame: no black frame found\n");
        return 1;
    }
    const Colour blue{0, 0, 255}, white{255, 255, 255}, green{0, 255, 0}, red{255, 0, 0};
    std::vector<Probe> probes;
    if (pen)
        probes.push_back({"blue triangle base", 0.240, 0.396, blue, 2});
    else
        probes.push_back({"blue triangle", 0.240, 0.483, blue, 0});
    probes.push_back({"white square inside", 0.708, 0.552, white, 0});
    probes.push_back({"green square side", 0.552, 0.552, green, 2});
    probes.push_back({"red line", 0.5, 0.1875, red, 2});

    int failed = 0;
    for (const Probe& p : probes) {
        const int px = static_cast<int>(std::lround(x0 + p.fx * (x1 - x0)));
        const int py = static_cast<int>(std::lround(y1 - p.fy * (y1 - y0)));
        bool found = false;
        for (int dy = -p.radius; dy <= p.radius && !found; ++dy)
            for (int dx = -p.radius; dx <= p.radius && !found; ++dx) {
                const int x = px + dx, y = py + dy;
                if (x >= 0 && x < image.width && y >= 0 && y < image.height)
                    found = near_colour(image.at(x, y), p.colour);
            }
        if (!found) {
            const unsigned char* c = image.at(std::clamp(px, 0, image.width - 1), std::clamp(py, 0, image.height - 1));
            std::printf("FAIL %s at pixel (%d, %d): found (%d, %d, %d)\n", p.name, px, py, c[0], c[1], c[2]);
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
