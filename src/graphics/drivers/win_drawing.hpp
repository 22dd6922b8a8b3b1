// The drawing shared by the Windows screen and printer drivers: the map
// from kernel coordinates to device pixels, polylines collected into
// buffers, fill areas collected into polygons, markers from stroke shapes,
// hardware texts, colour tables and pixel rows.  Each driver keeps its own
// WIN_DRAWING_STATE (with its own copy of the device transform) and hands
// the drawing to its platform layer through a WIN_LAYER.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

inline constexpr int WIN_POLYLINE_POINTS = 200;  // points per platform polyline
inline constexpr int WIN_PIXEL_PIECE = 200;      // indices per platform pixel row
inline constexpr int WIN_CHARACTER_SETS = 11;
inline constexpr int WIN_NATIONAL_COUNT = 12;

// The platform calls of the shared drawing (device pixels, y upwards).
struct WIN_LAYER {
    // pen: colour index, line type, width factor.
    std::function<void(const int* x, const int* y, int n, const int pen[3])> polyline;
    // The same polyline with its points as mapped (a pixel's centre at its
    // number + 0.5), for a layer that draws between pixels; when set it
    // draws the polylines instead of polyline.
    std::function<void(const float* x, const float* y, int n, const int pen[3])> polyline_between;
    std::function<void(const int* x, const int* y, int n, int colour, int edge)> fill_polygon;
    std::function<void(int x, int y, const int* pixels, int n)> pixel_row;
    // attributes: x, y, colour, font, size, italic, alignment x 1000;
    // mode 1 draws, 0 measures; width receives the width in pixels.
    std::function<void(const int* characters, int n, const int attributes[7], int angle, int mode, int& width)>
        text;
    // n triples from colour index first on.
    std::function<void(int first, const int* triples, int n)> palette;
};
// The screen layer's operations as a WIN_LAYER.
WIN_LAYER screen_layer();

// The kernel's window and viewport as (x width, x centre, y width, y
// centre) and whether the coefficients derived from them are valid.
struct WIN_DEVICE_TRANSFORM {
    std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
    std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};
    bool valid = false;
};

struct WIN_DRAWING_STATE {
    WIN_DEVICE_TRANSFORM transform;
    float x_scale = 0, y_scale = 0, x_offset = 0, y_offset = 0;
    float S = 0, T = 0;  // pixels per normalised unit
    float last_x = 0, last_y = 0;
    float pen_x = 0, pen_y = 0;
    float a_x = 0, a_y = 0;  // baseline end of a text
    float b_x = 0, b_y = 0;  // up point of a text
    int pen_state = 0;       // 0 continuing, 1 after a left-aligned text, 2 a new polyline next
    // Collected points: a polyline of at most 200 points, or a polygon of
    // any size.  fxs and fys hold the same points as mapped, before they
    // were truncated to pixels, for a layer that draws between pixels.
    std::vector<int> xs, ys;
    std::vector<float> fxs, fys;
    std::array<int, 3> pen{-1, -1, -1};  // colour, line type, width of the buffered polyline
    int colour = 1, line_type = 1, width = 0;
    int highest_colour = 1;
    int character_set = 2;
    int font = 0;
    int hatch_bank = 0;
    int fill_state = 0;
    int fill_limit = 0;
    int marker_half = 0;
    float alignment = 0, width_factor = 1, height_factor = 1;
    int end_x = 0, end_y = 0;
    std::array<float, 6> capability_reals{};
};

// The state after a driver open: highest colour index and character set.
void WIN_RESET_DRAWING(WIN_DRAWING_STATE& s, int highest_colour, int character_set);
// Mode 1 window, 2 viewport (both invalidate), 3 coefficients when not
// valid, 4 coefficients always.
void WIN_SET_TRANSFORM(WIN_DRAWING_STATE& s, float a, float b, float c, float d, int mode);
void WIN_FLUSH_POLYLINE(WIN_DRAWING_STATE& s, const WIN_LAYER& layer);
void WIN_MARKER_SHAPE(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, int shape, int cx, int cy, int half);
// Mode 1 draws the text along A - pen with up vector B - pen (u and w are
// ignored); mode 0 measures it along u, w.  width keeps its value when the
// text is degenerate.
void WIN_HARDWARE_TEXT(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, const int* characters, int n, int mode,
                       float ux, float uy, float wx, float wy, int& width);
float WIN_DIRECTION_DEGREES(float dx, float dy);
// Brings out what is pending (the update control): a polygon being
// collected is filled, else a buffered polyline of 2 or more points drawn.
void WIN_UPDATE(WIN_DRAWING_STATE& s, const WIN_LAYER& layer);
// Executes an instruction of the block that both drivers share; false for
// an instruction the driver serves itself (classes 2 and 10, the clear).
bool WIN_SHARED_INSTRUCTION(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, const DEVICE_INTERFACE& d);

// The text-extent control (74) with the pixel scale: measures the -n
// characters of instruction words 1 ... n (control word 1 = -n) along the
// baseline and up vectors of control words 2, 3 and 4, 5 (normalised
// units), and answers the width / scale in control word 2 and 0.0 in 3.
// width keeps its value for a degenerate text.
void WIN_TEXT_EXTENT(WIN_DRAWING_STATE& s, const WIN_LAYER& layer, DEVICE_INTERFACE& d, float scale, int& width);
// The driver's default colours from index 2 on: the first count entries.
void WIN_DEFAULT_PALETTE(const WIN_LAYER& layer, std::span<const std::array<int, 3>> colours, int count);

// The marker stroke codes (markers 0 ... 7) and the national characters.
extern const std::array<std::vector<int>, 8> WIN_MARKER_STROKES;
extern const std::array<std::array<int, WIN_NATIONAL_COUNT>, WIN_CHARACTER_SETS + 1> WIN_NATIONAL_CHARACTERS;

}  // namespace kvgl
