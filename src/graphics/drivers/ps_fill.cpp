// PostScript fill areas, predefined and user patterns, and images of
// colour-indexed pixels in the driver's run-length encoding.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/ps_driver.hpp"

namespace kvgl::ps {
namespace {

// Colour bits (1 red, 2 green, 4 blue) of the first eight colours.
constexpr std::array<int, 8> kPatternColours{7, 0, 1, 2, 4, 6, 5, 3};

// Values outside 0..255 are read as colour 1, so every lookup stays inside the 256-entry colour
// table; for example, -3 and 300 both give 1, and 42 gives 42.
int pixel_index(int value) { return value < 0 || value > 255 ? 1 : value; }

// Each pixel's grey value, divided by 200, is written as one hex byte. A pixel equal to the last
// value written is counted rather than written, and the count goes out as 128 + repeats before the
// next new value or at the row's end. For example, values 5,5,5,7 give 5, 130, 7.
void encode_grey(const int* pixels, int n) {
    const PS_STATE& s = ps_state();
    int last = -1;
    int repeats = 0;
    for (int i = 0; i < n; ++i) {
        const int v = s.colours[static_cast<std::size_t>(pixel_index(pixels[i]))][0] / 200;
        if (i > 0 && v == last) {
            // At 127 repeats the byte 255 is written and counting restarts, so a count byte never
            // passes 255. The last value is kept, so further equal pixels keep counting.
            if (++repeats == 127) {
                PS_PUT_HEX(255);
                repeats = 0;
                PS_BREAK_LINE(70);
            }
            continue;
        }
        if (repeats > 0) PS_PUT_HEX(128 + repeats);
        repeats = 0;
        PS_PUT_HEX(v);
        last = v;
        PS_BREAK_LINE(70);
    }
    // A row ending inside a run still owes its count byte.
    if (repeats > 0) PS_PUT_HEX(128 + repeats);
}

// Each pixel gives up to three bytes, for red, green and blue in that order, each channel value
// halved. Each channel keeps its own last value and skip counter.
void encode_colour(const int* pixels, int n) {
    const PS_STATE& s = ps_state();
    std::array<int, 3> last{-1, -1, -1};
    std::array<int, 3> counter{0, 0, 0};
    auto channel = [&](int i, int c) {
        return s.colours[static_cast<std::size_t>(pixel_index(pixels[i]))][static_cast<std::size_t>(c)] / 2;
    };
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            auto& count = counter[static_cast<std::size_t>(c)];
            auto& lit = last[static_cast<std::size_t>(c)];
            if (count > 0) {
                --count;
                continue;
            }
            const int v = channel(i, c);
            // A channel equal to its last value looks ahead from this pixel for up to 127 equal
            // values, writes 128 + run, and skips that channel for the rest of the run. For
            // example, red 10,10,10,10 gives 10 at the first pixel, then 131 at the second,
            // covering the second to fourth pixels. Unlike the grey form, the run includes the
            // current pixel.
            if (v == lit) {
                int run = 1;
                while (run < 127 && i + run < n && channel(i + run, c) == v) ++run;
                PS_PUT_HEX(128 + run);
                count = run - 1;
            } else {
                PS_PUT_HEX(v);
                lit = v;
            }
        }
        PS_BREAK_LINE(70);
    }
}

// Grey documents write one byte per pixel value; colour documents write up to three.
void encode(const int* pixels, int n) {
    if (ps_state().colour)
        encode_colour(pixels, n);
    else
        encode_grey(pixels, n);
}

// One PxW row of at most a row string's width.
void positioned_row(float x, float y, const int* pixels, int n) {
    // The first row of a block first finishes a collected path of two or more points, or an owed
    // arc stroke, so those come out before PsS. After more than 10000 pixels, a block is closed
    // and reopened.
    PS_STATE& s = ps_state();
    if (!s.pixel_block) {
        if (s.path_count >= 2) {
            PS_WRITE_PATH(1);
        } else if (s.arc_pending) {
            PS_PUT_TEXT("KvE^");
            s.arc_pending = false;
        }
        s.subpath_state = 2;
        PS_PUT_TEXT("PsS^");
        s.pixel_block = true;
        s.block_pixels = 0;
    } else if (s.block_pixels > 10000) {
        PS_PUT_TEXT("PxE PsS^");
        s.block_pixels = 0;
    }
    // Positions are in pixels and are scaled to dots here, with one decimal.
    PS_PUT_REAL(x * s.pixel_size, 1);
    PS_PUT_REAL(y * s.pixel_size, 1);
    PS_PUT_CHAR('<');
    encode(pixels, n);
    PS_PUT_TEXT("> ");
    PS_PUT_INT(n);
    PS_PUT_TEXT("PxW^");
    s.block_pixels += n;
    s.subpath_state = 2;
}

// The start of an image (or of one strip of a held image).
void image_header(float width, float row_height, int x, int y, int n) {
    // Width and row height are written in dots with three decimals, then position, pixels per row
    // and PhS.
    PS_PUT_REAL(width, 3);
    PS_PUT_REAL(row_height, 3);
    PS_PUT_INT(x);
    PS_PUT_INT(y);
    PS_PUT_INT(n);
    PS_PUT_TEXT("PhS^");
}

// Writes a held wide image as strips of at most a row string's width.
void write_held_image() {
    // The image is written in column strips of at most PS_ROW_LIMIT pixels, each with its own
    // header and closing PxE. For example, 2500 pixels per row gives strips of 1024, 1024 and 452
    // columns. The strip at column 1024, with 1 pixel per column and pixel_size 2, starts at
    // image_x + 2048.
    PS_STATE& s = ps_state();
    const int n = s.image_row_width;
    for (int c0 = 0; c0 < n; c0 += PS_ROW_LIMIT) {
        const int m = std::min(PS_ROW_LIMIT, n - c0);
        const float dots_per_pixel = s.image_pixel_w * s.pixel_size;
        image_header(static_cast<float>(m) * dots_per_pixel, s.image_row_h * s.pixel_size,
                     s.image_x + static_cast<int>(static_cast<float>(c0) * dots_per_pixel + 0.5f), s.image_y, m);
        for (const std::vector<int>& row : s.held_rows) {
            PS_PUT_CHAR('<');
            // Rows shorter than the strip's first column give an empty string. For example, a
            // 1500-pixel row gives 476 pixels to the strip at column 1024 and none to the strip at
            // 2048.
            const int have = std::max(0, std::min(m, static_cast<int>(row.size()) - c0));
            if (have > 0) encode(row.data() + c0, have);
            PS_PUT_TEXT("> PhP^");
        }
        PS_PUT_TEXT("PxE^");
    }
    s.held_rows.clear();
    s.image_held = false;
}

}  // namespace

// Style 0 leaves the current fill style as it is. Styles from 128 are shifted by 128 times
// fill_extension, so 130 with extension 1 becomes 258, which is predefined pattern 130.
void PS_FILL_BEGIN(int q) {
    PS_STATE& s = ps_state();
    if (q == 0) return;
    int style = q;
    if (q >= 128) style = q + 128 * s.fill_extension;
    const bool user = q >= 3 && q <= 7;
    if (q == 2 || (q >= 8 && q <= 127) || (q >= 128 && style - 128 >= s.predefined_patterns) ||
        (user && s.patterns[static_cast<std::size_t>(q - 3)].width == 0)) {
        // Hollow, unknown, or a user pattern never defined: no fill area.
        s.fill_style = 0;
        return;
    }
    s.fill_style = style;
    PS_CLOSE_PENDING();
    s.path_count = 0;
    s.path_state = 10;
    // A user pattern's cells are written once, through the x = -1 form of PS_IMAGE_ROW. Redefining
    // the pattern clears written, so its new cells are written before its next use.
    if (user) {
        PsUserPattern& p = s.patterns[static_cast<std::size_t>(q - 3)];
        if (!p.written) {
            PS_IMAGE_ROW(-1, q - 2, p.cells.data(), p.width * p.height);
            p.written = true;
        }
    }
    // The bounds start inverted: minima at ten units and maxima at zero.
    s.fill_min_x = s.fill_min_y = 10.0f * static_cast<float>(s.unit);
    s.fill_max_x = s.fill_max_y = 0.0f;
}

void PS_FILL_END() {
    PS_STATE& s = ps_state();
    // Nothing is drawn unless more than two points were collected or path_state is 11.
    if (s.path_count > 2 || s.path_state == 11)
        PS_FILL_PATTERN(s.fill_min_x, s.fill_max_x, s.fill_min_y, s.fill_max_y);
    s.fill_style = 0;
    s.path_count = 0;
    s.path_state = -1;
    s.subpath_state = 2;
}

// Style 1 writes the path itself with flag 1. Other styles clip to the path and tile it with cells
// h by v dots: a user pattern's width and height in pixels, or 8 by 8 for predefined ones.
void PS_FILL_PATTERN(float min_x, float max_x, float min_y, float max_y) {
    PS_STATE& s = ps_state();
    const int style = s.fill_style;
    if (style == 1) {
        PS_WRITE_PATH(1);
        return;
    }
    const bool user = style >= 3 && style <= 7;
    float h = 0.0f, v = 0.0f;
    std::array<int, 3> numbers{0, 0, 0};
    int slot = 0, width = 0;
    if (user) {
        const PsUserPattern& p = s.patterns[static_cast<std::size_t>(style - 3)];
        h = static_cast<float>(p.width) * s.pixel_size;
        v = static_cast<float>(p.height) * s.pixel_size;
        slot = style - 3;
        width = p.width;
    } else {
        const int k = style - 128;
        h = v = 8.0f * s.pixel_size;
        if (s.colour) {
            // In colour, k splits into pair = k / 24 and q = k % 24. The pair picks colours a > b,
            // where a is the smallest value with a(a+1)/2 > pair. Each channel then gets 25 when
            // it is in both colours, q shifted by 12 when only in a, q when only in b, and 24
            // otherwise. For example, k = 100 gives pair 4, a 3, b 1, q 4, and numbers 24, 16, 24.
            const int pair = k / 24;
            const int q = k % 24;
            int a = 1;
            while (a * (a + 1) / 2 <= pair) ++a;
            const int b = pair - a * (a - 1) / 2;
            const int u = q < 12 ? q + 12 : q - 12;
            for (int c = 0; c < 3; ++c) {
                const bool in_a = (kPatternColours[static_cast<std::size_t>(a)] >> c) & 1;
                const bool in_b = (kPatternColours[static_cast<std::size_t>(b)] >> c) & 1;
                numbers[static_cast<std::size_t>(c)] = in_a && in_b ? 25 : (in_a ? u : (in_b ? q : 24));
            }
        } else {
            numbers[0] = k;
        }
    }
    PS_WRITE_PATH(0);
    PS_PUT_TEXT("ClP ");
    // x0 rounds min_x toward zero to a tile multiple, and tiles covers through max_x + 1. For
    // example, h 16, min_x 40 and max_x 100 give x0 32 and 5 tiles.
    const float x0 = std::trunc(min_x / h) * h;
    const int tiles = static_cast<int>((max_x + 1.0f - x0) / h) + 1;
    float y0 = 0.0f;
    int rows = 0;
    // User tiles start at the tile multiple above max_y and count rows down to min_y. For example,
    // v 16, pixel_size 2, max_y 50 and min_y 10 give y0 64 and 28 rows. Predefined tiles start
    // below min_y and count upward.
    if (user) {
        y0 = v * std::trunc(1.0f + max_y / v);
        rows = static_cast<int>((y0 - min_y) / s.pixel_size) + 1;
    } else {
        y0 = v * std::trunc(min_y / v);
        rows = static_cast<int>((1.0f + max_y - y0) / s.pixel_size) + 1;
    }
    PS_PUT_INT(tiles);
    PS_PUT_REAL(x0, 1);
    PS_PUT_REAL(y0, 1);
    if (user) {
        PS_PUT_INT(slot);
        PS_PUT_INT(width);
    } else if (s.colour) {
        for (int c : numbers) PS_PUT_INT(c);
    } else {
        PS_PUT_INT(numbers[0]);
    }
    PS_PUT_INT(rows);
    PS_PUT_TEXT(user ? "Fudf^" : "Fpdf^");
}

// Word 2's low byte is the pattern number (3..7), and any higher part means more blocks follow. A
// new definition reads width and height from words 3 and 4, clamped so that width × height ≤ 1024.
// For example, 40 by 30 becomes 40 by 25, and a zero height leaves the pattern undefined.
void PS_DEFINE_PATTERN() {
    PS_STATE& s = ps_state();
    DEVICE_INTERFACE& d = device_interface();
    const int words = d.count_word();
    const int number = d.word(2) % 256;
    const int more = d.word(2) / 256;
    if (number < 3 || number > 7) return;
    PsUserPattern& p = s.patterns[static_cast<std::size_t>(number - 3)];
    if (s.pattern_in_definition != number) {
        const int width = std::clamp(d.word(3), 0, PS_PATTERN_CELLS);
        const int height = width > 0 ? std::clamp(d.word(4), 0, PS_PATTERN_CELLS / width) : 0;
        p.width = height > 0 ? width : 0;
        p.height = height;
        p.written = false;
        s.pattern_position = 1;
    }
    // Every block, continued ones too, takes cells from word 5 on at the saved position. Cells
    // past 1024 are dropped.
    for (int w = 5; w <= words && s.pattern_position <= PS_PATTERN_CELLS; ++w)
        p.cells[static_cast<std::size_t>(s.pattern_position++ - 1)] = pixel_index(d.word(w));
    s.pattern_in_definition = more != 0 ? number : 0;
}

void PS_IMAGE_ROW(int x, int y, const int* pixels, int n) {
    PS_STATE& s = ps_state();
    if (x == -1 && !s.image_mode) {
        // A user pattern's data: slot y - 1.
        PS_PUT_CHAR(static_cast<char>('0' + (y - 1)));
        PS_PUT_TEXT(" <");
        encode(pixels, n);
        PS_PUT_TEXT("> ");
        PS_PUT_INT(n);
        PS_PUT_TEXT("UdP^");
        return;
    }
    if (s.image_mode) {
        // Pixels fill the open row; a full row is shown and the next begun.
        while (n > 0) {
            const int take = std::min(n, s.image_row_width - s.row_pixels);
            if (s.image_held) {
                if (s.row_pixels == 0) s.held_rows.emplace_back();
                s.held_rows.back().insert(s.held_rows.back().end(), pixels, pixels + take);
            } else {
                if (s.row_pixels == 0) PS_PUT_CHAR('<');
                encode(pixels, take);
            }
            s.row_pixels += take;
            pixels += take;
            n -= take;
            if (s.row_pixels >= s.image_row_width) {
                if (!s.image_held) PS_PUT_TEXT("> PhP^");
                s.row_pixels = 0;
            }
        }
        return;
    }
    if (x < 0) return;
    // Rows at a position, in pieces that a row string holds.
    int done = 0;
    // Wide rows go out in pieces of up to 1024 pixels: 2500 pixels give pieces at x, x + 1024 and
    // x + 2048. With n 0 one empty piece is still written.
    do {
        const int m = std::min(PS_ROW_LIMIT, n - done);
        positioned_row(static_cast<float>(x + done), static_cast<float>(y), pixels + done, m);
        done += m;
    } while (done < n);
}

void PS_EXECUTE_IMAGE(int subtype) {
    PS_STATE& s = ps_state();
    DEVICE_INTERFACE& d = device_interface();
    if (subtype == 4) {
        PS_CLOSE_PENDING();
        if (s.image_mode) {
            // An image left open is ended before the next begins.
            if (s.image_held)
                write_held_image();
            else
                PS_PUT_TEXT("PxE^");
        }
        // Words 2 and 3 give the position, 4 the pixels per row (at least 1), 5 the rows, 6 the
        // pixel width and 7 the row height. y is moved to the top row: word 3 10, 5 rows, row
        // height 2 and pixel_size 2 give 20 + 20 - 4, which rounds to 36.
        const int n = std::max(d.word(4), 1);
        const int rows = std::max(d.word(5), 0);
        const float pw = static_cast<float>(d.word(6));
        const float rh = static_cast<float>(d.word(7));
        const float width = static_cast<float>(n) * pw * s.pixel_size;
        const float row_h = rh * s.pixel_size;
        const int x = static_cast<int>(static_cast<float>(d.word(2)) * s.pixel_size + 0.5f);
        const int y = static_cast<int>(static_cast<float>(d.word(3)) * s.pixel_size +
                                       static_cast<float>(rows) * rh * s.pixel_size - rh * s.pixel_size + 0.5f);
        s.image_row_width = n;
        s.row_pixels = 0;
        s.image_mode = true;
        // Rows wider than PS_ROW_LIMIT are held, and their headers wait for write_held_image.
        s.image_held = n > PS_ROW_LIMIT;
        s.image_pixel_w = pw;
        s.image_row_h = rh;
        s.image_x = x;
        s.image_y = y;
        s.held_rows.clear();
        if (!s.image_held) image_header(width, row_h, x, y, n);
    } else if (subtype == 5) {
        if (!s.image_mode) return;
        if (s.image_held) {
            write_held_image();
        } else {
            // An unfinished last row is closed before PxE.
            if (s.row_pixels > 0) PS_PUT_TEXT("> PhP^");
            PS_PUT_TEXT("PxE^");
        }
        s.image_mode = false;
        s.row_pixels = 0;
        s.subpath_state = 2;
    } else if (subtype == 6) {
        // Pixels start at word 4, after the x and y in words 2 and 3.
        const int n = std::max(d.count_word() - 3, 0);
        std::vector<int> pixels(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) pixels[static_cast<std::size_t>(k)] = d.word(4 + k);
        PS_IMAGE_ROW(d.word(2), d.word(3), pixels.data(), n);
    }
}

}  // namespace kvgl::ps
