// The shared drawing of the Windows drivers.
#include "graphics/drivers/win_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "graphics/drivers/win_layer.hpp"
#include "utility/math_constants.hpp"

namespace kvgl {

// Each code c is a grid point: x = (c/8) % 8 and y = c % 8, in units of u. Codes from 64 up
// continue the stroke, and lower codes start a new one. For example, 75 continues to (1,3), and 9
// starts at (1,1).
const std::array<std::vector<int>, 8> WIN_MARKER_STROKES = {{
    {9, 75, 91, 89, 73},
    {0, 96, 84, 64},
    {16, 100, 68, 80},
    {16, 84, 2, 98},
    {0, 100, 4, 96},
    {0, 96, 100, 68, 64},
    {16, 98, 84, 66, 80},
    {8, 88, 97, 99, 92, 76, 67, 65, 72},
}};

// Row 0: the codes replaced; rows 1 ... 11: the codes of each character set.
const std::array<std::array<int, WIN_NATIONAL_COUNT>, WIN_CHARACTER_SETS + 1> WIN_NATIONAL_CHARACTERS = {{
    {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126},
    {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126},
    {35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175},
    {35, 164, 64, 196, 214, 197, 94, 96, 228, 246, 229, 175},
    {35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223},
    {163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168},
    {163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 175},
    {163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236},
    {163, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126},
    {35, 36, 167, 195, 199, 213, 94, 96, 227, 231, 245, 176},
    {167, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126},
    {35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
}};

// Wraps the win_* functions as a WIN_LAYER. Because polyline_between is set, WIN_FLUSH_POLYLINE
// sends float points through it.
WIN_LAYER screen_layer() {
    WIN_LAYER layer;
    layer.polyline = [](const int* x, const int* y, int n, const int pen[3]) { win_polyline(x, y, n, pen); };
    layer.polyline_between = [](const float* x, const float* y, int n, const int pen[3]) {
        win_polyline_between(x, y, n, pen);
    };
    layer.fill_polygon = [](const int* x, const int* y, int n, int colour, int edge) {
        win_fill_polygon(x, y, n, colour, edge);
    };
    layer.pixel_row = [](int x, int y, const int* pixels, int n) { win_pixel_row(x, y, pixels, n); };
    layer.text = [](const int* c, int n, const int a[7], int angle, int mode, int& width) {
        win_text(c, n, a, angle, mode, width);
    };
    layer.palette = [](int first, const int* triples, int n) { win_set_palette(first, triples, n); };
    return layer;
}

namespace win_draw {
namespace {

// The four point vectors always grow and clear together, so the size of xs counts them all.
int held(const WIN_DRAWING_STATE& s) { return static_cast<int>(s.xs.size()); }

// A mapped point: its pixel (truncated) and the point itself.
void append(WIN_DRAWING_STATE& s, float fx, float fy) {
    // Truncation is toward zero: 3.7 becomes 3, and -0.5 becomes 0.
    s.xs.push_back(static_cast<int>(fx));
    s.ys.push_back(static_cast<int>(fy));
    s.fxs.push_back(fx);
    s.fys.push_back(fy);
}

// A point given in pixels: at the pixel's centre.
void append_pixel(WIN_DRAWING_STATE& s, int x, int y) {
    s.xs.push_back(x);
    s.ys.push_back(y);
    s.fxs.push_back(static_cast<float>(x) + 0.5f);
    s.fys.push_back(static_cast<float>(y) + 0.5f);
}

void clear_points(WIN_DRAWING_STATE& s) {
    s.xs.clear();
    s.ys.clear();
    s.fxs.clear();
    s.fys.clear();
}

// A new polyline from the pen position to (fx, fy).
void start_new(WIN_DRAWING_STATE& s, float fx, float fy) {
    // Points already buffered are discarded, so callers flush first when those points should be
    // drawn.
    clear_points(s);
    append(s, s.pen_x, s.pen_y);
    append(s, fx, fy);
}

void flush_if_line(WIN_DRAWING_STATE& s, const WIN_LAYER& layer) {
    // A single buffered point is neither drawn nor cleared.
    if (held(s) >= 2) WIN_FLUSH_POLYLINE(s, layer);
}

// User coordinates are taken to device coordinates by the scale and offset that WIN_SET_TRANSFORM
// computes.
void map(const WIN_DRAWING_STATE& s, float x, float y, float& mx, float& my) {
    mx = x * s.x_scale + s.x_offset;
    my = y * s.y_scale + s.y_offset;
}

// A draw to the mapped point (algorithm of the point instructions).
void draw_to(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, float fx, float fy) {
    if (s.fill_state > 0) {
        // A polygon keeps every vertex.
        append(s, fx, fy);
        s.pen_x = fx;
        s.pen_y = fy;
        return;
    }
    // pen holds colour, line type and width. A draw extends the buffer only while all three match
    // and pen_state is 0. Any nonzero pen_state starts a new line from the pen position. For
    // example, a move to A and then draws to B and C buffer [A,B] and then [A,B,C].
    const int n = held(s);
    if (s.colour == s.pen[0] && s.width == s.pen[2]) {
        // A full buffer is drawn and the line restarts at the pen position, so no segment is lost
        // at the limit.
        if (n >= WIN_POLYLINE_POINTS) {
            WIN_FLUSH_POLYLINE(s, layer);
            s.pen[1] = s.line_type;
            start_new(s, fx, fy);
        } else if (s.line_type == s.pen[1]) {
            if (s.pen_state == 0) {
                append(s, fx, fy);
            } else {
                flush_if_line(s, layer);
                start_new(s, fx, fy);
            }
        } else if (n < 2) {
            s.pen[1] = s.line_type;
            if (s.pen_state == 0)
                append(s, fx, fy);
            else
                start_new(s, fx, fy);
        } else {
            WIN_FLUSH_POLYLINE(s, layer);
            s.pen[1] = s.line_type;
            start_new(s, fx, fy);
        }
    } else if (n < 2) {
        s.pen = {s.colour, s.line_type, s.width};
        if (s.pen_state == 0)
            append(s, fx, fy);
        else
            start_new(s, fx, fy);
    } else {
        WIN_FLUSH_POLYLINE(s, layer);
        s.pen = {s.colour, s.line_type, s.width};
        start_new(s, fx, fy);
    }
    s.pen_state = 0;
    s.pen_x = fx;
    s.pen_y = fy;
}

void fill_area(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, int c) {
    if (s.fill_state > 0) {
        // Ending a polygon fills the buffered vertices, passing fill_state as the edge argument.
        if (held(s) > 0) layer.fill_polygon(s.xs.data(), s.ys.data(), held(s), s.colour, s.fill_state);
        clear_points(s);
        s.fill_state = 0;
        s.pen_state = 2;
        return;
    }
    // c ≤ 0 does nothing, 1 begins a solid polygon, and 2..127 turn filling off. From 128 up, c is
    // offset by 128 per hatch bank and is accepted only if style - 127 ≤ fill_limit. For example,
    // c = 130 in bank 1 gives 258, which needs fill_limit ≥ 131.
    if (c <= 0) return;
    if (c == 1) {
        s.fill_state = 1;
    } else if (c < 128) {
        s.fill_state = 0;
    } else {
        const int style = c + 128 * s.hatch_bank;
        s.fill_state = style - 127 <= s.fill_limit ? style : 0;
    }
    flush_if_line(s, layer);
}

void marker(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, int k) {
    flush_if_line(s, layer);
    // Markers always use line type 1 and width 0 in the current colour. They leave the pen
    // position unchanged but break the line.
    s.pen = {s.colour, 1, 0};
    const int cx = static_cast<int>(s.pen_x);
    const int cy = static_cast<int>(s.pen_y);
    if (k >= 0 && k <= 7) {
        WIN_MARKER_SHAPE(s, layer, k, cx, cy, s.marker_half);
    } else {
        // Codes outside 0..7 overlay shapes 3 and 4.
        WIN_MARKER_SHAPE(s, layer, 3, cx, cy, s.marker_half);
        WIN_MARKER_SHAPE(s, layer, 4, cx, cy, s.marker_half);
    }
    s.pen_state = 2;
}

void colour_table(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, const DEVICE_INTERFACE& d) {
    const int h = s.highest_colour;
    const int first = d.word(2);
    // As many triples as the count word gives and the block holds.
    const int n = std::clamp((d.instruction_block[0] - 2) / 3, 0, (INSTRUCTION_WORDS - 2) / 3);
    if (first > h || h == 1 || n == 0) return;
    flush_if_line(s, layer);
    // The count is clipped so the last index does not pass highest_colour. For example, h = 15,
    // first = 14 and n = 5 give min(18, 15) - 14 + 1 = 2.
    const int count = std::min(first + n - 1, h) - first + 1;
    if (count <= 0) return;
    std::vector<int> triples(static_cast<std::size_t>(3 * count));
    for (int i = 0; i < 3 * count; ++i) triples[i] = d.word(3 + i) & 0xFF;
    layer.palette(first, triples.data(), count);
}

void pixel_row(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, const DEVICE_INTERFACE& d) {
    int x = d.word(2);
    const int y = d.word(3);
    // The indices follow in words 4 ... count word, inside the block.
    const int n = std::clamp(d.instruction_block[0] - 3, 0, INSTRUCTION_WORDS - 3);
    flush_if_line(s, layer);
    std::array<int, WIN_PIXEL_PIECE> piece{};
    // Indices go out in pieces of WIN_PIXEL_PIECE, and x advances by a full piece each time.
    // Indices above highest_colour become 1.
    for (int done = 0; done < n; done += WIN_PIXEL_PIECE) {
        const int m = std::min(WIN_PIXEL_PIECE, n - done);
        for (int i = 0; i < m; ++i) {
            const int c = d.word(4 + done + i);
            piece[i] = c > s.highest_colour ? 1 : c;
        }
        layer.pixel_row(x, y, piece.data(), m);
        x += WIN_PIXEL_PIECE;
    }
}

}  // namespace
}  // namespace win_draw

void WIN_RESET_DRAWING(WIN_DRAWING_STATE& s, int highest_colour, int character_set) {
    s = WIN_DRAWING_STATE{};
    // Reserving the buffer limit lets draw_to's appends reach WIN_POLYLINE_POINTS without
    // reallocating.
    s.xs.reserve(WIN_POLYLINE_POINTS);
    s.fxs.reserve(WIN_POLYLINE_POINTS);
    s.fys.reserve(WIN_POLYLINE_POINTS);
    s.ys.reserve(WIN_POLYLINE_POINTS);
    s.highest_colour = highest_colour;
    s.character_set = character_set;
    // For example, highest_colour 15 gives e = 15 and fill_limit = 24 × 15 × 16 / 2 = 2880. Above
    // 26 colours the limit stops growing.
    const int e = std::min(highest_colour, 26);
    s.fill_limit = 24 * e * (e + 1) / 2;
}

void WIN_SET_TRANSFORM(WIN_DRAWING_STATE& s, float a, float b, float c, float d, int mode) {
    WIN_DEVICE_TRANSFORM& t = s.transform;
    // Modes 1 and 2 store the window or viewport and invalidate the mapping. Mode 3 recomputes
    // only when invalid, and mode 4 always recomputes.
    if (mode == 1) {
        t.window = {a, b, c, d};
        t.valid = false;
    } else if (mode == 2) {
        t.viewport = {a, b, c, d};
        t.valid = false;
    } else if ((mode == 3 && !t.valid) || mode == 4) {
        const auto& w = t.window;
        const auto& v = t.viewport;
        // For example, w[0] = 100, v[0] = 1 and S = 1000 give x_scale = 10. The 0.5 added to each
        // offset makes the truncation in append round to the nearest value.
        s.x_scale = v[0] / w[0] * s.S;
        s.x_offset = v[1] * s.S + 0.5f - w[1] * s.x_scale;
        s.y_scale = v[2] / w[2] * s.T;
        s.y_offset = 0.5f + v[3] * s.T - w[3] * s.y_scale;
        t.valid = true;
    }
}

// Float points are used when the layer offers them. Even when nothing is buffered, the points are
// cleared and the line is broken.
void WIN_FLUSH_POLYLINE(WIN_DRAWING_STATE& s, const WIN_LAYER& layer) {
    if (win_draw::held(s) > 0) {
        if (layer.polyline_between)
            layer.polyline_between(s.fxs.data(), s.fys.data(), win_draw::held(s), s.pen.data());
        else
            layer.polyline(s.xs.data(), s.ys.data(), win_draw::held(s), s.pen.data());
    }
    win_draw::clear_points(s);
    s.pen_state = 2;
}

void WIN_MARKER_SHAPE(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, int shape, int cx, int cy, int half) {
    // The grid 0..4 spans ±2u around the centre. For example, half = 6 gives u = 3, and code 100
    // continues to (cx+6, cy+6). Strokes use the pen the caller has set.
    const int u = half / 2;
    const int ox = cx - 2 * u;
    const int oy = cy - 2 * u;
    for (int c : WIN_MARKER_STROKES.at(static_cast<std::size_t>(shape))) {
        const int x = ox + ((c / 8) % 8) * u;
        const int y = oy + (c % 8) * u;
        if (c / 64 == 1) {
            win_draw::append_pixel(s, x, y);
        } else {
            win_draw::flush_if_line(s, layer);
            win_draw::clear_points(s);
            win_draw::append_pixel(s, x, y);
        }
    }
    WIN_FLUSH_POLYLINE(s, layer);
}

void WIN_UPDATE(WIN_DRAWING_STATE& s, const WIN_LAYER& layer) {
    // Inside a polygon, fill_area ignores its argument and closes the polygon.
    if (s.fill_state > 0)
        win_draw::fill_area(s, layer, 0);
    else
        win_draw::flush_if_line(s, layer);
}

float WIN_DIRECTION_DEGREES(float dx, float dy) {
    // Returns -1 when both components are under 1. Otherwise it returns degrees in [0, 360), with
    // values that would round to 360 mapped to 0.
    if (std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f) return -1.0f;
    float v = std::atan2(dy, dx) * 180.0f / talvex::PI_F;
    if (v < 0) v += 360.0f;
    if (v > 359.995f) v = 0.0f;
    return v;
}

void WIN_HARDWARE_TEXT(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, const int* characters, int n, int mode,
                       float ux, float uy, float wx, float wy, int& width) {
    win_draw::flush_if_line(s, layer);
    win_draw::clear_points(s);
    // Mode 1 takes the baseline and up vectors from points a and b relative to the pen. Other
    // modes use the vectors passed in.
    if (mode == 1) {
        ux = s.a_x - s.pen_x;
        uy = s.a_y - s.pen_y;
        wx = s.b_x - s.pen_x;
        wy = s.b_y - s.pen_y;
    }
    if (n < 1) return;
    const float L = std::max(std::hypot(ux, uy), 1.0f);
    const float F = L / static_cast<float>(n);
    const float K = ux * wy - uy * wx;
    const float G = K / L * s.height_factor;
    // Returns early, with the buffer already cleared and width untouched, when the height or the
    // cross product is under 1.
    if (G < 1.0f || K < 1.0f) return;
    const float v = WIN_DIRECTION_DEGREES(ux, uy);
    // The angle is sent in tenths of a degree after truncation to whole degrees: 45.7 gives 450.
    const int angle = static_cast<int>(v) * 10;
    const float slant = (ux * wx + uy * wy) / K;
    const int italic = slant > 0.1f || s.font > 7 ? 1 : 0;
    std::vector<int> text(characters, characters + n);
    if (s.character_set > 1 && s.character_set <= WIN_CHARACTER_SETS) {
        const auto& from = WIN_NATIONAL_CHARACTERS[0];
        const auto& to = WIN_NATIONAL_CHARACTERS[static_cast<std::size_t>(s.character_set)];
        for (int& c : text)
            for (int k = 0; k < WIN_NATIONAL_COUNT; ++k)
                if (c == from[k]) {
                    c = to[k];
                    break;
                }
    }
    int x, y;
    // pen_state 1 reuses the end point of the previous text. Otherwise the start shifts along the
    // baseline by alignment × (L - F(1 - width_factor)). For example, L = 100, n = 10,
    // width_factor 0.7 and alignment 0.5 on ux = 100 shift x by 48.5.
    if (s.pen_state == 1) {
        x = s.end_x;
        y = s.end_y;
    } else {
        const float Fp = L - F * (1.0f - s.width_factor);
        x = static_cast<int>(s.pen_x + s.alignment * ux * Fp / L);
        y = static_cast<int>(s.pen_y + s.alignment * uy * Fp / L);
    }
    const int attributes[7] = {x, y, s.colour, s.font, static_cast<int>(G), italic,
                               static_cast<int>(1000.0f * s.alignment)};
    layer.text(text.data(), n, attributes, angle, mode, width);
    // Only mode 1 moves the pen. Unaligned text records where it ended, from the returned width,
    // so the next text follows on. Either way the pen goes to point a.
    if (mode != 1) return;
    if (s.alignment == 0.0f) {
        const float r = v * talvex::PI_F / 180.0f;
        s.pen_state = 1;
        s.end_x = x + static_cast<int>(std::cos(r) * static_cast<float>(width));
        s.end_y = y + static_cast<int>(std::sin(r) * static_cast<float>(width));
    } else {
        s.pen_state = 2;
    }
    s.pen_x = s.a_x;
    s.pen_y = s.a_y;
}

void WIN_TEXT_EXTENT(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, DEVICE_INTERFACE& d, float scale, int& width) {
    // A positive param 1 is ignored. Otherwise its negation, capped at INSTRUCTION_WORDS, is the
    // character count.
    if (d.param(1) > 0) return;
    const int n = static_cast<int>(std::min<long long>(-static_cast<long long>(d.param(1)), INSTRUCTION_WORDS));
    const float ux = word_real(d.param(2)) * scale, uy = word_real(d.param(3)) * scale;
    const float wx = word_real(d.param(4)) * scale, wy = word_real(d.param(5)) * scale;
    std::vector<int> chars(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) chars[static_cast<std::size_t>(k)] = d.word(k + 1) & 0xFF;
    WIN_HARDWARE_TEXT(s, layer, chars.data(), n, 0, ux, uy, wx, wy, width);
    // The width is returned in unscaled units, and param 3 is set to zero.
    d.param(2) = real_word(static_cast<float>(width) / scale);
    d.param(3) = real_word(0.0f);
}

void WIN_DEFAULT_PALETTE(const WIN_LAYER& layer, std::span<const std::array<int, 3>> colours, int count) {
    count = std::clamp(count, 0, static_cast<int>(colours.size()));
    std::vector<int> triples;
    for (int k = 0; k < count; ++k)
        triples.insert(triples.end(), colours[static_cast<std::size_t>(k)].begin(),
                       colours[static_cast<std::size_t>(k)].end());
    // The default colours are loaded from index 2 upward.
    if (count > 0) layer.palette(2, triples.data(), count);
}

// Returns false for unknown classes and for unlisted class 8 subtypes. Every other case returns
// true, including subtypes that are ignored.
bool WIN_SHARED_INSTRUCTION(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, const DEVICE_INTERFACE& d) {
    const DecodedInstruction ins = decode_instruction(d.word(1));
    switch (ins.cls) {
        case 4:
            switch (ins.subtype) {
                case 4: s.alignment = d.real(2); return true;
                case 6: {
                    const float mm_per_unit = 1000.0f * s.capability_reals[3];
                    float size = d.real(2) * mm_per_unit;
                    if (size < 0.5f) size = 2.5f;
                    // The size in units goes back to real(2), except that sizes under 0.5 mm
                    // become 2.5 mm. It is then scaled by S and halved. A non-positive scale gives
                    // 0.
                    s.marker_half = mm_per_unit > 0 ? static_cast<int>(size / mm_per_unit * s.S) / 2 : 0;
                    return true;
                }
                case 7:
                    s.width_factor = d.real(2);
                    s.height_factor = d.real(3);
                    return true;
                case 8:
                case 9: WIN_SET_TRANSFORM(s, d.real(2), d.real(3), d.real(4), d.real(5), 2); return true;
                case 10:
                case 11:
                    WIN_SET_TRANSFORM(s, d.real(2), d.real(3), d.real(4), d.real(5), 1);
                    WIN_SET_TRANSFORM(s, 0, 0, 0, 0, 3);
                    return true;
                default: return true;
            }
        case 5: {
            // Every class 5 point is mapped first. Subtypes 0 to 2 move the pen and break lines,
            // but inside a polygon they move it without adding a vertex. Subtypes 5 and 9 set
            // points a and b for mode-1 text.
            win_draw::map(s, d.real(2), d.real(3), s.last_x, s.last_y);
            switch (ins.subtype) {
                case 0:
                case 1:
                case 2:
                    if (s.fill_state == 0) s.pen_state = 2;
                    s.pen_x = s.last_x;
                    s.pen_y = s.last_y;
                    break;
                case 3: win_draw::draw_to(s, layer, s.last_x, s.last_y); break;
                case 5:
                    s.a_x = s.last_x;
                    s.a_y = s.last_y;
                    break;
                case 9:
                    s.b_x = s.last_x;
                    s.b_y = s.last_y;
                    break;
                default: break;
            }
            return true;
        }
        case 7: {
            if (ins.subtype != 1) return true;
            // Two characters to a word, the first in bits 8-15; as many as
            // the block holds.
            const int n = std::clamp(ins.n, 0, 2 * (INSTRUCTION_WORDS - 1));
            std::vector<int> chars(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                // For example, n = 3 takes characters 0 and 1 from word 2 and character 2 from the
                // high byte of word 3.
                const int word = d.word(2 + i / 2);
                chars[i] = i % 2 == 0 ? (word >> 8) & 0xFF : word & 0xFF;
            }
            int width = 0;
            WIN_HARDWARE_TEXT(s, layer, chars.data(), n, 1, 0, 0, 0, 0, width);
            return true;
        }
        case 8:
            switch (ins.subtype) {
                case 0: win_draw::marker(s, layer, ins.n); return true;
                // Line types from 11 up become 1.
                case 1: s.line_type = ins.n < 11 ? ins.n : 1; return true;
                case 11: win_draw::fill_area(s, layer, ins.n); return true;
                // Sets at or below 1 leave text unchanged in WIN_HARDWARE_TEXT.
                case 12: s.character_set = ins.n > 11 ? 11 : ins.n; return true;
                case 13: s.font = ins.n >= 0 && ins.n < 16 ? ins.n : 0; return true;
                default: return false;
            }
        case 11:
            switch (ins.subtype) {
                case 0: s.colour = d.word(2) > s.highest_colour ? 1 : d.word(2); return true;
                case 1: win_draw::colour_table(s, layer, d); return true;
                case 6: win_draw::pixel_row(s, layer, d); return true;
                default: return true;
            }
        case 12:
            // Each bank shifts hatch styles by 128 in fill_area.
            if (ins.subtype == 1) s.hatch_bank = d.word(1) / 1024;
            return true;
        default: return false;
    }
}

}  // namespace kvgl
