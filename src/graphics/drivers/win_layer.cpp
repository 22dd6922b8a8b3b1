// The screen layer: window table, colours, drawing and window management.
#include "graphics/drivers/win_layer.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fio/keep_backup.hpp"
#include "platform/fio/lost_output.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"
#include "utility/text_words.hpp"
#include "utility/math_constants.hpp"

namespace kvgl {

namespace win {
namespace {

using winsys::DevicePoint;

// Colour values pack red in the low byte, green above it and blue above that, as win_store_colours
// builds them; these three give the special colours and the two-colour table.
constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t LIGHT_GREY = 0xC0C0C0;

// Window numbers run 1 to WIN_MAX_WINDOWS; slot 0 of the table is never handed out, so 0 can mean
// no window.
bool valid_number(int n) { return n >= 1 && n <= WIN_MAX_WINDOWS; }

// Null for a number out of range, so each caller that takes a number from outside checks the
// result before use.
WIN_SLOT* slot(int n) { return valid_number(n) ? &win_state().slots[n] : nullptr; }

// Colour value of an index in the screen's table.
std::uint32_t colour_value(int c) { return win_colour_value(win_state().colours, win_state().special, c); }

// The colour of a polyline, polygon or text: the override when it is set.
std::uint32_t primitive_colour(int c) {
    // An override below 0 is off; win_set_colour_override stores a colour only in mode 2 and -1
    // otherwise.
    const int o = win_state().colour_override;
    return colour_value(o >= 0 ? o : c);
}

// The current window's desktop window, 0 when none is selected.
winsys::WindowId current_window() {
    // With no window selected current is 0, which slot rejects, so drawing calls get handle 0 and
    // return early.
    const WIN_SLOT* sl = slot(win_state().current);
    return sl ? sl->handle : 0;
}

// This flag makes a clear or close of a snapshot window save a PNG; win_save_png clears it again
// after a successful write.
void mark_drawn() {
    if (WIN_SLOT* sl = slot(win_state().current)) sl->drawn = true;
}

// Turns y-up device points into raster rows: with flip_base 479, y 0 lands on row 479 and y 479 on
// row 0. A negative n gives an empty vector and an empty loop.
std::vector<DevicePoint> device_points(const int* x, const int* y, int n) {
    const int base = win_state().flip_base;
    std::vector<DevicePoint> points(static_cast<std::size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) points[i] = DevicePoint{x[i], base - y[i]};
    return points;
}

// Pending state after a show, move or resize: 0, or 10 with a close pending.
void settle_state(WIN_SLOT& sl) { sl.state = sl.state >= 10 ? 10 : 0; }

// An option's text, blank when it is not given.
std::string option_text(std::string_view name) {
    // The buffer starts as 20 blanks for get_arg_text to write into; its trailing blanks are
    // trimmed afterwards.
    std::string text(20, ' ');
    int status = 0;
    talvex::get_arg_text(name, text, status);
    // Status 0 and -4 both keep the text; any other status yields an empty string, which callers
    // treat as not given.
    return status == 0 || status == -4 ? talvex::rtrim(text) : std::string();
}

void say(int kind, const std::string& text) { talvex::message_box(kind, text, static_cast<int>(text.size())); }

std::string picture_name(int n, int count) {
    char name[40];
    // Two-digit window number, three-digit count: window 3's fifth picture is
    // tvq_screen_03_005.png. snprintf cuts the name at the 40-byte buffer.
    std::snprintf(name, sizeof name, "tvq_screen_%02d_%03d.png", n, count);
    return name;
}

}  // namespace
}  // namespace win

// Indexed by font number: 0-3 plain, 4-7 bold, 8-11 italic, 12-15 bold italic, each group in the
// same face order.
const std::array<const char*, WIN_FONT_COUNT> WIN_FONT_FACES = {
    "Courier New", "Arial", "Times New Roman", "Times New Roman",
    "Courier New Bold", "Arial Bold", "Times New Roman Bold", "Times New Roman Bold",
    "Courier New Italic", "Arial Italic", "Times New Roman Italic", "Times New Roman Italic",
    "Courier New Bold Italic", "Arial Bold Italic", "Times New Roman Bold Italic", "Times New Roman Bold Italic"};

void win_open_colours(WIN_COLOUR_TABLE& colours, WIN_SPECIAL_COLOURS& special, bool palette,
                      bool white_background) {
    const std::uint32_t flag = palette ? WIN_PALETTE_RELATIVE : 0;
    // Entries 2 and up start at 0, black without the palette flag, until colours are set.
    colours.fill(0);
    // Index 0 is the background and 1 the foreground: white on black by default, swapped when
    // white_background is set.
    colours[0] = flag | (white_background ? win::WHITE : win::BLACK);
    colours[1] = flag | (white_background ? win::BLACK : win::WHITE);
    special = {flag | win::BLACK, flag | win::WHITE, flag | win::LIGHT_GREY};
}

std::uint32_t win_colour_value(const WIN_COLOUR_TABLE& colours, const WIN_SPECIAL_COLOURS& special, int c) {
    // -1, -2 and -3 map to special[0], [1] and [2]: black, white and light grey.
    if (c >= -3 && c <= -1) return special[static_cast<std::size_t>(-c - 1)];
    // Any other out-of-range index, -4 or 512 for example, is treated as 1, the foreground.
    if (c < 0 || c >= WIN_COLOUR_TABLE_SIZE) c = 1;
    return colours[static_cast<std::size_t>(c)];
}

void win_store_colours(WIN_COLOUR_TABLE& colours, bool palette, int colour_count, int first, const int* triples,
                       int n) {
    for (int i = 0; i < n; ++i) {
        const int k = first + i;
        // The table has 512 entries; the palette behind it 256.
        if (k < 0 || k >= WIN_COLOUR_TABLE_SIZE) continue;
        // Each component is masked to its low byte, so 300 becomes 44 instead of spilling into the
        // next component.
        const std::uint32_t r = triples[3 * i] & 0xFF;
        const std::uint32_t g = triples[3 * i + 1] & 0xFF;
        const std::uint32_t b = triples[3 * i + 2] & 0xFF;
        // Packed red low, green middle, blue high: (255, 128, 0) gives 0x0080FF.
        const std::uint32_t value = r | (g << 8) | (b << 16);
        if (palette) {
            colours[static_cast<std::size_t>(k)] = WIN_PALETTE_RELATIVE | value;
        } else if (colour_count <= 2) {
            // The nearest of the two colours the device offers.
            colours[static_cast<std::size_t>(k)] = r + g + b >= 3 * 128 ? win::WHITE : win::BLACK;
        } else {
            colours[static_cast<std::size_t>(k)] = value;
        }
    }
}

// Types 3, 4 and 5 pick dotted, dashed and dash-dot; every other type, 1 included, draws solid.
winsys::LineStyle win_line_style(int type) {
    if (type == 3) return winsys::LineStyle::Dotted;
    if (type == 4) return winsys::LineStyle::Dashed;
    if (type == 5) return winsys::LineStyle::DashDot;
    return winsys::LineStyle::Solid;
}

void win_text_font(int& font, std::array<int, 4>& key, int font_index, int size, int italic, int angle) {
    // Font indices beyond the face table take the first face.
    if (font_index < 0 || font_index >= WIN_FONT_COUNT) font_index = 0;
    // The key holds the doubled size because that value is the height passed to
    // desktop_create_font; size 7 gives 14.
    const std::array<int, 4> wanted = {font_index, 2 * size, italic, angle};
    // Returns early only when the key matches and a font exists, so the first call after
    // win_delete_font or win_init_font always creates one.
    if (wanted == key && font != 0) return;
    // The old font is released before the new one is made, so at most one text font is held.
    if (font) winsys::desktop_delete_font(font);
    // Indices 8 and up pass true, the italic groups of the face table; the italic word only forces
    // a new font through the key.
    font = winsys::desktop_create_font(WIN_FONT_FACES[static_cast<std::size_t>(font_index)], wanted[1], angle,
                                       font_index >= 8);
    key = wanted;
}

void win_text_corner(int angle, int ascent, int& x, int& y) {
    // Up from the baseline to the top: on the raster y grows downwards.
    y -= ascent;
    if (angle != 0) {
        // Integer division drops the tenths: 905 tenths becomes 90 degrees, then radians.
        const float a = static_cast<float>(angle / 10) / 180.0f * talvex::PI_F;
        // For angle 900 and ascent 12, sin is 1, so x moves 12 left and y comes back by 12 - 0 to
        // the baseline row, the top of upward-running text lying to its left.
        x -= static_cast<int>(std::sin(a) * static_cast<float>(ascent));
        y += ascent - static_cast<int>(std::cos(a) * static_cast<float>(ascent));
    }
}

WIN_STATE& win_state() {
    // A function-local static, built on first use and shared by every function of the layer for
    // the run.
    static WIN_STATE s;
    return s;
}

void reset_win_state() {
    // Replaces every field with its default, slots, colours and picture counts included, then
    // installs the window procedure again.
    win_state() = WIN_STATE{};
    winsys::desktop_set_window_proc(win_window_proc);
}

void win_init(int application_window, int instance) {
    WIN_STATE& s = win_state();
    s.application_window = application_window;
    s.instance = instance;
    // Unlike reset_win_state, this keeps slots, colours and font, resetting only the selection,
    // the flip base and the override.
    s.current = 0;
    s.flip_base = 0;
    s.colour_override = -1;
    winsys::desktop_set_window_proc(win_window_proc);
}

int win_open(int colour_request, int colour_mode, int capabilities[5], int& status) {
    WIN_STATE& s = win_state();
    // The desktop is on the display when the start of the run decided so.
    const winsys::DesktopScreen& screen = winsys::desktop_screen();
    // A desktop reporting no width or height gives status -1 and returns 0, leaving the state
    // untouched.
    if (screen.width < 1 || screen.height < 1) {
        // No screen to open on.
        status = -1;
        return 0;
    }
    // Depth is clamped to 1..8 bits, so colour_count stays between 2 and 256: a 24-bit screen
    // counts as 256 colours.
    s.bits_per_pixel = std::clamp(screen.bits_per_pixel, 1, 8);
    s.colour_count = 1 << s.bits_per_pixel;
    s.planes = screen.planes;
    bool white_background;
    // On a colour device modes 1 and 2 give a white background; on a two-colour device modes 0 and
    // 3 do.
    if (s.colour_count > 2)
        white_background = colour_mode == 1 || colour_mode == 2;
    else
        white_background = colour_mode == 0 || colour_mode == 3;
    // A palette is used only when requested (colour_request 0 or more) and the device has more
    // than two colours.
    s.palette = colour_request >= 0 && s.colour_count > 2;
    win_open_colours(s.colours, s.special, s.palette, white_background);
    // Every window slot is cleared, cursors back to -1.
    s.slots.fill(WIN_SLOT{});
    capabilities[0] = screen.width;
    capabilities[1] = screen.height;
    capabilities[2] = screen.width_mm;
    capabilities[3] = s.colour_count - 1;
    capabilities[4] = 235;
    status = 0;
    return s.colour_count - 1;
}

void win_init_font() {
    WIN_STATE& s = win_state();
    if (s.font) winsys::desktop_delete_font(s.font);
    // The key is set to all -1, so the first win_text builds its own font through win_text_font.
    s.font = winsys::desktop_create_font("Courier New", 15, 0, false);
    s.font_key = {-1, -1, -1, -1};
}

void win_set_palette(int first, const int* triples, int n) {
    WIN_STATE& s = win_state();
    // Uses the palette choice and colour count from win_open; before win_open, colour_count 0
    // turns every colour into black or white.
    win_store_colours(s.colours, s.palette, s.colour_count, first, triples, n);
}

void win_create_window(int n, int kind, int parent, const int parameters[11], const int* title,
                       int title_length, const int*, int) {
    WIN_SLOT* sl = win::slot(n);
    if (!sl || kind == 4) return;  // adoption: no window of this desktop to adopt
    std::string text;
    // The title is cut to WIN_MAX_TITLE characters, each int keeping only its low byte; a negative
    // length gives an empty title.
    for (int i = 0; i < std::clamp(title_length, 0, WIN_MAX_TITLE); ++i)
        text += static_cast<char>(title[i] & 0xFF);
    winsys::WindowId parent_window = 0;
    // Kind 2 takes its parent from the window table and returns without one; kind 3 uses parent as
    // a desktop handle only when that window exists, else the window is top-level.
    if (kind == 2) {
        const WIN_SLOT* p = win::slot(parent);
        if (!p || p->handle == 0) return;  // a child needs an existing parent
        parent_window = p->handle;
    } else if (kind == 3 && winsys::desktop_window_exists(parent)) {
        parent_window = parent;
    }
    // parameters[0] of 0 means visible; any other value creates the window hidden.
    const bool visible = parameters[0] == 0;
    const winsys::WindowId w = winsys::desktop_create_window(parent_window, parameters[2], parameters[3],
                                                             parameters[4], parameters[5], visible, text);
    // On failure the slot keeps its old contents.
    if (w == 0) return;
    if (kind == 1) {
        winsys::desktop_register_hot_key(w, 27);
        win_state().hot_key = true;
    }
    // The slot goes back to defaults except its cursor, so a shape chosen before the window
    // existed is kept.
    const int cursor = sl->cursor;
    *sl = WIN_SLOT{};
    sl->cursor = cursor;
    sl->handle = w;
    // The background stays in -3 .. 256, a range colour_value maps without falling back to the
    // foreground.
    sl->background = std::clamp(parameters[1], -3, 256);
    int width = 0, height = 0;
    winsys::desktop_client_size(w, width, height);
    // A flag of 0 or more records a back buffer the size of the client area at creation.
    if (parameters[7] >= 0) {
        sl->back_buffer = true;
        sl->buffer_width = width;
        sl->buffer_height = height;
    }
    winsys::desktop_fill_rect(w, 0, 0, width, height, win::colour_value(sl->background));
    sl->state = 0;
}

void win_get_client_size(int kind, int window, int store, int& max_x, int& max_y, int& min_x, int& min_y) {
    // Kind 3 treats window as a desktop handle; other kinds look it up as a window number, a bad
    // number giving handle 0.
    int handle = window;
    if (kind != 3) {
        const WIN_SLOT* sl = win::slot(window);
        handle = sl ? sl->handle : 0;
    }
    int width = 0, height = 0;
    winsys::desktop_client_size(handle, width, height);
    // Maxima are size - 1: an 800 by 600 client gives 799 and 599. The minima are always 0.
    max_x = width - 1;
    max_y = height - 1;
    min_x = 0;
    min_y = 0;
    // Only a nonzero store with a window number updates the slot; the max_y stored here becomes
    // flip_base at the next win_select_window.
    if (store != 0 && kind != 3) {
        if (WIN_SLOT* sl = win::slot(window)) {
            sl->max_x = max_x;
            sl->max_y = max_y;
        }
    }
}

void win_select_window(int n) {
    WIN_STATE& s = win_state();
    const WIN_SLOT* sl = win::slot(n);
    s.current = sl ? n : 0;
    // flip_base is copied now, so a later stored max_y takes effect only when the window is
    // selected again.
    s.flip_base = sl ? sl->max_y : 0;
    if (sl) winsys::desktop_raise(sl->handle);
}

void win_get_window_handle(int n, int& handle) {
    const WIN_SLOT* sl = win::slot(n);
    handle = sl ? sl->handle : 0;
}

void win_window_control(int operation, int n, int a, int b) {
    WIN_SLOT* sl = win::slot(n);
    if (!sl) return;
    switch (operation) {
        // Close: saves a pending picture, destroys the desktop window only when a is nonzero,
        // drops the back buffer and returns without settling the state.
        case 1:
            // A plot window drawn in since its last picture keeps it.
            if (sl->handle != 0 && sl->snapshot && sl->drawn) {
                int status = 0;
                win_save_png(n, status);
            }
            sl->drawn = false;
            if (a != 0 && sl->handle != 0) winsys::desktop_destroy_window(sl->handle);
            sl->back_buffer = false;
            sl->buffer_width = 0;
            sl->buffer_height = 0;
            return;
        // Show: a nonzero a shows, b of 1 shows with desktop_show's third argument true, anything
        // else hides.
        case 4:
            if (a != 0)
                winsys::desktop_show(sl->handle, true);
            else if (b == 1)
                winsys::desktop_show(sl->handle, true, true);
            else
                winsys::desktop_show(sl->handle, false);
            break;
        case 6:
            // Raising leaves the state as it is.
            if (a != 0) winsys::desktop_raise(sl->handle);
            return;
        // Move and resize take a and b as position or client size; with show they fall through to
        // settle the state.
        case 7: winsys::desktop_move(sl->handle, a, b); break;
        case 8: winsys::desktop_set_client_size(sl->handle, a, b); break;
        default: return;
    }
    // Clears resized or uncovered and keeps a pending close: 12 becomes 10, 1 becomes 0.
    win::settle_state(*sl);
}

void win_clear_window(int n) {
    WIN_SLOT* sl = win::slot(n);
    if (!sl || sl->handle == 0) return;
    // A plot window's complete picture is kept before it goes.
    if (sl->snapshot && sl->drawn) {
        int status = 0;
        win_save_png(n, status);
    }
    int width = 0, height = 0;
    // The fill uses the raster size reported by the desktop, not the stored maxima.
    winsys::desktop_raster_size(sl->handle, width, height);
    winsys::desktop_fill_rect(sl->handle, 0, 0, width, height, win::colour_value(sl->background));
    // The clear resolves an uncovered state, keeping a pending close; a resized state (1 or 11) is
    // left as it is.
    if (sl->state == 2) sl->state = 0;
    if (sl->state == 12) sl->state = 10;
}

void win_set_colour_override(int mode, int colour) { win_state().colour_override = mode == 2 ? colour : -1; }

void win_polyline(const int* x, const int* y, int n, const int pen[3]) {
    const winsys::WindowId w = win::current_window();
    const int type = pen[1];
    // Line type 0, an unselected window or an empty point list draws nothing.
    if (w == 0 || n < 1 || type == 0) return;
    const std::uint32_t colour = win::primitive_colour(pen[0]);
    const int width = std::max(1, pen[2]);
    std::vector<winsys::DevicePoint> points = win::device_points(x, y, n);
    // Type 2 draws a single dot at the last point; the others are ignored.
    if (type == 2) {
        winsys::desktop_dot(w, points.back().x, points.back().y, colour);
    } else {
        winsys::desktop_polyline(w, points, colour, width, win_line_style(type));
    }
    win::mark_drawn();
}

void win_polyline_between(const float* x, const float* y, int n, const int pen[3]) {
    const winsys::WindowId w = win::current_window();
    const int type = pen[1];
    if (w == 0 || n < 1 || type == 0) return;
    if (type == 2) {
        // The dot at the last point is a pixel.
        const int xi = static_cast<int>(x[n - 1]), yi = static_cast<int>(y[n - 1]);
        // Conversion truncates towards zero, so 12.7 becomes pixel 12 before the integer path
        // draws the dot.
        win_polyline(&xi, &yi, 1, pen);
        return;
    }
    // Long strokes along a pixel row or column (frames, axes, grids) lie on
    // it from pixel to pixel, sharp, as drawn in whole pixels; every other
    // stroke keeps its place between pixels, where the strokes of a letter
    // a few pixels high need them to keep its shape.
    std::vector<char> upright(static_cast<std::size_t>(n), 0);
    // Both ends of a qualifying segment are flagged, so a point it shares with a short stroke is
    // snapped too.
    for (int i = 0; i + 1 < n; ++i) {
        const float dx = std::fabs(x[i] - x[i + 1]), dy = std::fabs(y[i] - y[i + 1]);
        // (10, 3) to (10, 9) qualifies with dy 6; (10, 3) to (10, 6) does not with dy 3.
        if ((dy < 1e-3f && dx >= WIN_SHARP_STROKE) || (dx < 1e-3f && dy >= WIN_SHARP_STROKE))
            upright[static_cast<std::size_t>(i)] = upright[static_cast<std::size_t>(i) + 1] = 1;
    }
    // Moves a coordinate to its pixel centre: 3.2 and 3.9 both become 3.5.
    auto centre = [](float v) { return std::floor(v) + 0.5f; };
    // Flipped about the window's base: pixel row B - k spans k .. k + 1.
    const float top = static_cast<float>(win_state().flip_base) + 1.0f;
    std::vector<winsys::DevicePointF> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const bool snap = upright[static_cast<std::size_t>(i)] != 0;
        points[static_cast<std::size_t>(i)] = {snap ? centre(x[i]) : x[i], top - (snap ? centre(y[i]) : y[i])};
    }
    winsys::desktop_polyline(w, points, win::primitive_colour(pen[0]), std::max(1, pen[2]), win_line_style(type));
    win::mark_drawn();
}

void win_fill_polygon(const int* x, const int* y, int n, int colour, int edge) {
    const winsys::WindowId w = win::current_window();
    if (w == 0 || n < 1) return;
    const std::uint32_t fill = win::primitive_colour(colour);
    // Edge 1 outlines in the fill colour; otherwise colour 0, the background, unless an override
    // replaces both.
    const std::uint32_t edge_colour = edge == 1 ? fill : win::primitive_colour(0);
    winsys::desktop_polygon(w, win::device_points(x, y, n), fill, edge_colour);
    win::mark_drawn();
}

void win_pixel_row(int x, int y, const int* pixels, int n) {
    const winsys::WindowId w = win::current_window();
    if (w == 0 || n < 1) return;
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(n));
    // Pixels index the table directly, masked to 0..255, so special colours and the override play
    // no part.
    for (int i = 0; i < n; ++i) colours[i] = win_state().colours[pixels[i] & 0xFF];
    winsys::desktop_pixel_row(w, x, win_state().flip_base - y, colours);
    win::mark_drawn();
}

void win_text(const int* characters, int n, const int attributes[7], int angle, int draw, int& width) {
    WIN_STATE& s = win_state();
    // Text beyond WIN_MAX_TEXT characters is cut; a negative count gives an empty text.
    n = std::clamp(n, 0, WIN_MAX_TEXT);
    // The font is chosen first, so width and ascent match this text's font, size and angle even
    // when only measuring.
    win_text_font(s.font, s.font_key, attributes[3], attributes[4], attributes[5], angle);
    const int ascent = winsys::desktop_font_ascent(s.font);
    // text_colour changes only when drawing; measuring leaves the previous one.
    if (draw == 1) s.text_colour = s.colour_override >= 0 ? s.colour_override : attributes[2];
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>(characters[i] & 0xFF);
    width = winsys::desktop_text_width(s.font, text);
    // Placed by its top: left by the aligned part of the width, up by the
    // ascent from the baseline point.
    int sx = attributes[0] - attributes[6] * width / 1000;
    int sy = s.flip_base - attributes[1];
    // With alignment 500, a 120-pixel text at x 300 starts at 240 before this step.
    win_text_corner(angle, ascent, sx, sy);
    if (draw != 1) return;
    const winsys::WindowId w = win::current_window();
    if (w == 0) return;
    winsys::desktop_text(w, s.font, sx, sy, text, win::primitive_colour(attributes[2]));
    win::mark_drawn();
}

void win_delete_font() {
    WIN_STATE& s = win_state();
    // No font and an all -1 key, so the next text creates a fresh one.
    if (s.font) winsys::desktop_delete_font(s.font);
    s.font = 0;
    s.font_key = {-1, -1, -1, -1};
}

void win_beep() { winsys::desktop_beep(); }

void win_set_cursor(int n, int shape) {
    WIN_SLOT* sl = win::slot(n);
    if (!sl) return;
    // Shapes 0..16 reach the desktop only when they change; -1 resets to shape 0, but a cursor
    // already at 0 is just marked -1; other values are ignored.
    if (shape >= 0 && shape < WIN_CURSOR_SHAPES) {
        if (sl->cursor == shape) return;
        sl->cursor = shape;
        winsys::desktop_set_class_cursor(sl->handle, shape);
    } else if (shape == -1) {
        if (sl->cursor == 0) {
            sl->cursor = -1;
            return;
        }
        sl->cursor = 0;
        winsys::desktop_set_class_cursor(sl->handle, 0);
    }
}

void win_escape(int code, const int data[2], int&, int&, int&, int& status) {
    if (code == 911) {
        win_state().window_events = data[0] != 0;
        status = 0;
    } else if (code == 912) {
        // The scroll passes the background colour and resets the state to 0, a pending close
        // included.
        if (WIN_SLOT* sl = win::slot(data[0])) {
            winsys::desktop_scroll(sl->handle, data[1], win::colour_value(sl->background));
            sl->state = 0;
        }
        status = 0;
    } else {
        status = WIN_STATUS_UNKNOWN_ESCAPE;
    }
}

void win_set_snapshot(int n, bool on) {
    // Snapshots stay off while the desktop is on a display, whatever on says; a bad number is
    // ignored.
    if (WIN_SLOT* sl = win::slot(n)) sl->snapshot = on && !winsys::desktop_on_display();
}

bool win_every_frame() { return win::option_text("SCREEN-FRAMES") == "ALL"; }

bool win_drawn_since_save(int n) {
    const WIN_SLOT* sl = win::slot(n);
    return sl && sl->handle != 0 && sl->drawn;
}

void win_save_png(int n, int& status) {
    status = 0;
    WIN_SLOT* sl = win::slot(n);
    if (!sl || sl->handle == 0) return;
    // The count rises before the write, even if it fails, so a number is never used twice: window
    // 2's first save is tvq_screen_02_001.png.
    const std::string name = win::picture_name(n, ++win_state().pictures_saved[n]);
    // A picture that was not saved is a lost result: said now, and named
    // again at the end of the run, which then ends as a failure.
    const auto lost = [&](const std::string& why, int error) {
        const std::string text = "Screen picture not saved: " + name + " " + why + " (" + std::strerror(error) + ")";
        talvex::message_box(talvex::BOX_WARNING, text, static_cast<int>(text.size()));
        fio::note_lost_output(name, error);
        status = -1;
    };
    // An existing file of that name is moved to a backup first; if that fails nothing is written.
    if (const int error = fio::keep_backup(name, fio::BackupBy::Move); error != 0) {
        lost("could not be renamed to .bak", error);
        return;
    }
    // Written whole or not at all: a picture cut short is not left under
    // its name.
    if (int error = 0; !winsys::desktop_write_png(sl->handle, name, &error)) {
        // A failed write without its own error code is reported as EIO.
        lost("could not be written", error != 0 ? error : EIO);
        return;
    }
    // Only a successful write clears drawn, so the next clear or close of the window tries again
    // under the next number.
    sl->drawn = false;
    if (!win_state().pictures_said) {
        // Said once a run: nothing is shown, so the user learns here where
        // the screen plots went.
        win_state().pictures_said = true;
        std::error_code where;
        // The error_code form does not throw; when it fails the message names "." instead.
        const std::filesystem::path folder = std::filesystem::current_path(where);
        win::say(talvex::BOX_INFORMATION, "No display: screen plots are saved as PNG files in " +
                                              (where ? std::string(".") : folder.string()) + ", the first as " + name);
    }
}

}  // namespace kvgl
