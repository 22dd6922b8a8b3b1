#include "graphics/common/grey_image.hpp"

#include <png.h>

#include <algorithm>

namespace kvgl::testing {

GreyImage GreyImage::turned_clockwise() const {
    GreyImage t;
    t.width = height;
    t.height = width;
    t.v.assign(v.size(), 255);
    // The left column becomes the top row.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.v[static_cast<std::size_t>(x) * t.width + (height - 1 - y)] = at(x, y);
    return t;
}

bool load_png(const std::filesystem::path& file, GreyImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) return false;
    png.format = PNG_FORMAT_GRAY;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.v.assign(PNG_IMAGE_SIZE(png), 0);
    png_color white{255, 255, 255};
    if (png_image_finish_read(&png, &white, image.v.data(), 0, nullptr) != 0) return true;
    png_image_free(&png);
    return false;
}

InkBox ink_box(const GreyImage& image) {
    InkBox b{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.dark(x, y)) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
    if (b.x1 < 0) b = InkBox{};
    return b;
}

}  // namespace kvgl::testing
