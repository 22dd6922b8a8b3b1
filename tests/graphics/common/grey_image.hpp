// A rendered page as grey levels, read from a PNG file that a reader
// (ghostscript, rsvg-convert, pdftoppm, hp2xx) wrote: what the plot tests
// probe for orientation, for content inside the page and for glyph shapes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvgl::testing {

struct GreyImage {
    int width = 0, height = 0;
    std::vector<unsigned char> v;  // row 0 at the top

    unsigned char at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
    // Anti-aliased hairlines come out grey: anything clearly off white.
    bool dark(int x, int y) const { return at(x, y) < 200; }
    // The same picture turned a quarter turn clockwise (what a reader sees
    // of a sheet printed sideways once the sheet is turned).
    GreyImage turned_clockwise() const;
};

// Transparent parts (rsvg-convert's background) count as white.
bool load_png(const std::filesystem::path& file, GreyImage& image);

// The smallest box around the dark pixels; x1 < 0 when there are none.
struct InkBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
InkBox ink_box(const GreyImage& image);

// What a rendering of a plot page shows wrong; "" when it reads upright and
// whole.  The ink is the plot frame, an A-series page higher than wide by
// about 1.41; the topmost row dark across nearly all of it (the title
// box's upper edge) lies near its top, below the run lines.  whole_sheet:
// the rendering is the sheet, so the ink keeps clear of its edges.
std::string page_problems(const GreyImage& image, bool whole_sheet);

}  // namespace kvgl::testing
