/*
 * Reads a PNG as one grey byte per pixel, turns an image a quarter turn, finds the box around its
 * dark pixels and lists what keeps a rendered plot page from looking upright and whole.
 * page_problems builds on ink_box, which builds on GreyImage::dark, and a caller can turn a
 * sideways rendering with turned_clockwise before checking it.
 */
#include "graphics/common/grey_image.hpp"

#include <png.h>

#include <algorithm>
#include <sstream>

namespace kvgl::testing {

GreyImage GreyImage::turned_clockwise() const {
    GreyImage t;
    t.width = height;
    t.height = width;
    // The pixel count is unchanged, and the loop below overwrites every cell, so the 255 fill is
    // never seen.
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
    // A file that cannot be opened or parsed returns false with image untouched.
    if (!png_image_begin_read_from_file(&png, file.c_str())) return false;
    // Set between begin and finish so libpng delivers 8-bit grey whatever the file stores;
    // PNG_IMAGE_SIZE then gives width*height bytes, and row stride 0 asks for tightly packed rows.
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
    // Minimums start past the far edges and maximums at -1, so the first dark pixel sets all four
    // bounds.
    InkBox b{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.dark(x, y)) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
    // With no dark pixel the bounds are still inverted; the default box (x1 = -1) makes empty()
    // true.
    if (b.x1 < 0) b = InkBox{};
    return b;
}

std::string page_problems(const GreyImage& g, bool whole_sheet) {
    const InkBox b = ink_box(g);
    if (b.empty()) return "nothing drawn";
    const int w = b.width(), h = b.height();
    std::ostringstream why;
    // On a whole sheet, ink touching any outer row or column means part of the drawing was
    // clipped.
    if (whole_sheet && (b.x0 == 0 || b.y0 == 0 || b.x1 == g.width - 1 || b.y1 == g.height - 1))
        why << "drawing cut at the page's edge (" << b.x0 << " " << b.y0 << " " << b.x1 << " " << b.y1 << " of "
            << g.width << "x" << g.height << "); ";
    // Upright needs height above 1.2 times width: a box 1000 wide must be more than 1200 high.
    if (!(h > 1.2 * w)) why << "page not upright: " << w << " wide, " << h << " high; ";
    // A hairline scaled down by a print queue comes out light grey: any
    // shade counts for the lines across the page.
    int first_full = -1;
    // Scans down from the top of the box and stops at the first row whose longest run of off-white
    // pixels (below 240) covers 90% of the box width.
    for (int y = b.y0; y <= b.y1 && first_full < 0; ++y) {
        int run = 0, longest = 0;
        for (int x = b.x0; x <= b.x1; ++x) {
            run = g.at(x, y) < 240 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= 0.9 * w) first_full = y;
    }
    // With h = 1000, that row must lie 10 to 120 rows below the top of the ink.
    if (first_full < 0)
        why << "no line across the page; ";
    else if (first_full - b.y0 > 0.12 * h)
        why << "title box not at the top (" << first_full - b.y0 << " of " << h << "); ";
    else if (first_full - b.y0 < 0.01 * h)
        why << "no run lines above the title box; ";
    return why.str();
}

}  // namespace kvgl::testing
