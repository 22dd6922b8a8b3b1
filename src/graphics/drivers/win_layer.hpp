// The screen layer: the platform layer under the screen driver.  It keeps
// the table of graphics windows, their state words, the colour table and
// the font, draws polylines, filled polygons, pixel rows and texts in
// device pixels, manages the windows and serves the input wait.
//
// On Linux the windows live on the desktop (platform/winsys/desktop): each
// is an off-screen raster that is both its screen image and its back
// buffer.  When the start of the run connected the desktop to the X display
// (shell/windows), the windows are shown there and take the user's mouse
// and keys; a rubber band of a locator is drawn on the display only.
// Without a display
// the pictures of plot windows are kept as PNG files
// "tvq_screen_NN_KKK.png" in the working directory: the complete picture,
// written when the window is cleared or closed (every picture's end as well
// with the option /SCREEN-FRAMES=ALL); the first one is said on standard
// error.
//
// Coordinates given to the drawing operations are the driver's device
// pixels with y upwards; a point (x, y) lands on the raster at (x, B - y),
// B the stored maximum y of the current window.
#pragma once

#include <array>
#include <cstdint>

#include "platform/winsys/desktop.hpp"

namespace kvgl {

inline constexpr int WIN_MAX_WINDOWS = 30;
inline constexpr int WIN_COLOUR_TABLE_SIZE = 512;
inline constexpr int WIN_MAX_TEXT = 80;
inline constexpr int WIN_MAX_TITLE = 47;
inline constexpr int WIN_FONT_COUNT = 16;
inline constexpr int WIN_CURSOR_SHAPES = 17;  // 0 ... 16
inline constexpr int WIN_STATUS_UNKNOWN_ESCAPE = 411;

// Result kinds of the input wait.
inline constexpr int WIN_RESULT_BUTTON = 1;
inline constexpr int WIN_RESULT_CHARACTER = 2;
inline constexpr int WIN_RESULT_FUNCTION_KEY = 3;
inline constexpr int WIN_RESULT_NAVIGATION_KEY = 4;
inline constexpr int WIN_RESULT_MOVED = 5;
inline constexpr int WIN_RESULT_RESIZED = 11;
inline constexpr int WIN_RESULT_UNCOVERED = 12;
inline constexpr int WIN_RESULT_CLOSE = 13;

// One slot of the window table (window numbers 1 ... 30).
struct WIN_SLOT {
    int handle = 0;  // desktop window, 0 free
    int state = 0;   // 0, 1 resized, 2 uncovered without back buffer; +10 close pending
    bool back_buffer = false;
    int buffer_width = 0;  // back-buffer size in pixels
    int buffer_height = 0;
    int max_x = 0;  // stored client width - 1 and height - 1
    int max_y = 0;
    int background = 0;     // colour index -3 ... 256
    int cursor = -1;        // -1 free, 0 ... 16
    bool snapshot = false;  // its pictures are saved as PNG files
    bool drawn = false;     // drawn in since its last save
};

// The event record of the window procedure.
struct WIN_EVENT {
    int mouse_x = 0;
    int mouse_y = 0;
    int mouse_slot = 0;  // slot of the window of the last mouse message
    int mouse_handle = 0;
    int left = 0;  // button states, 1 down
    int right = 0;
    int kind = 0;
    int value = 0;
};

// The layer state for the run.
struct WIN_STATE {
    int application_window = 0;
    int instance = 0;
    std::array<WIN_SLOT, WIN_MAX_WINDOWS + 1> slots{};  // [0] unused
    int current = 0;                                    // selected window number, 0 none
    int flip_base = 0;                                  // its stored maximum y
    std::array<std::uint32_t, WIN_COLOUR_TABLE_SIZE> colours{};
    std::array<std::uint32_t, 3> special{};  // -1, -2, -3
    bool palette = false;
    int bits_per_pixel = 0;  // capped at 8
    int colour_count = 0;
    int planes = 0;
    int colour_override = -1;
    int font = 0;                                 // desktop font, 0 none
    std::array<int, 4> font_key{-1, -1, -1, -1};  // font index, 2 x size, italic word, angle
    int text_colour = -1;
    bool window_events = false;
    bool hot_key = false;  // Shift+Esc registered (recorded only)
    WIN_EVENT event;
    std::array<int, WIN_MAX_WINDOWS + 1> pictures_saved{};  // PNG count per window number this run
    bool pictures_said = false;                             // where the PNG files go was said
    bool display_said = false;                              // a display that was lost was said
};
WIN_STATE& win_state();
void reset_win_state();

// ---- drawing shared with the printer layer ---------------------------------------
inline constexpr std::uint32_t WIN_PALETTE_RELATIVE = 0x02000000;
using WIN_COLOUR_TABLE = std::array<std::uint32_t, WIN_COLOUR_TABLE_SIZE>;
using WIN_SPECIAL_COLOURS = std::array<std::uint32_t, 3>;  // -1 black, -2 white, -3 light grey
// Face names of the font indices 0 ... 15.
extern const std::array<const char*, WIN_FONT_COUNT> WIN_FONT_FACES;
// Colours 0 and 1 (the background and foreground pair) and the special
// colours after an open; palette-relative values with a palette.
void win_open_colours(WIN_COLOUR_TABLE& colours, WIN_SPECIAL_COLOURS& special, bool palette,
                      bool white_background);
// The colour value of index c: a special colour for -3 ... -1, the table
// from 0; an index beyond the table takes the foreground.
std::uint32_t win_colour_value(const WIN_COLOUR_TABLE& colours, const WIN_SPECIAL_COLOURS& special, int c);
// n triples (red, green, blue) into the table from index first on: palette
// relative with a palette, the nearer of black and white on a device of two
// colours, the colour itself otherwise.
void win_store_colours(WIN_COLOUR_TABLE& colours, bool palette, int colour_count, int first, const int* triples,
                       int n);
// The pen style of a line type (types 0 and 2 are handled by the caller).
winsys::LineStyle win_line_style(int type);
// The font of a text: created again when its key (font index, twice the
// size, italic word, angle) differs from the one kept.
void win_text_font(int& font, std::array<int, 4>& key, int font_index, int size, int italic, int angle);
// The top-left corner from which a text is written, from the device point
// of its baseline start (after the alignment shift): up by the ascent, and
// for a text at an angle (tenths of a degree) along its own up direction.
void win_text_corner(int angle, int ascent, int& x, int& y);

// ---- windows and drawing --------------------------------------------------------
void win_init(int application_window, int instance);
// capabilities: horizontal and vertical pixels, width in mm, colour count
// - 1, 235.  Returns colour count - 1.
int win_open(int colour_request, int colour_mode, int capabilities[5], int& status);
void win_init_font();
// n triples (red, green, blue) from table index first on.
void win_set_palette(int first, const int* triples, int n);
// parameters: [0] hidden, [1] background, [2] x, [3] y, [4] width,
// [5] height, [7] back-buffer flag (below 0 none), [10] border flag.
void win_create_window(int n, int kind, int parent, const int parameters[11], const int* title,
                       int title_length, const int* text2, int text2_length);
void win_get_client_size(int kind, int window, int store, int& max_x, int& max_y, int& min_x, int& min_y);
void win_select_window(int n);
void win_get_window_handle(int n, int& handle);
void win_window_control(int operation, int n, int a, int b);
void win_clear_window(int n);
void win_set_colour_override(int mode, int colour);
// pen: colour index, line type, width factor.
void win_polyline(const int* x, const int* y, int n, const int pen[3]);
// The same through points between pixels (pixel k from k to k + 1), drawn
// smoothed: the strokes of a small letter keep their shape.  A stroke of
// WIN_SHARP_STROKE pixels or more along a row or column is drawn on whole
// pixels, sharp.
inline constexpr float WIN_SHARP_STROKE = 5.0f;
void win_polyline_between(const float* x, const float* y, int n, const int pen[3]);
void win_fill_polygon(const int* x, const int* y, int n, int colour, int edge);
void win_pixel_row(int x, int y, const int* pixels, int n);
// attributes: [0] x, [1] y, [2] colour, [3] font 0 ... 15, [4] size,
// [5] italic word, [6] alignment in thousandths.  draw 1 draws, otherwise
// only measures.  width receives the text width in pixels.
void win_text(const int* characters, int n, const int attributes[7], int angle, int draw, int& width);
void win_delete_font();
void win_beep();
void win_set_cursor(int n, int shape);
// 911 window events on/off (data[0]), 912 scroll window data[0] by data[1]
// pixels; others status 411.
void win_escape(int code, const int data[2], int& unused1, int& unused2, int& unused3, int& status);

// ---- pictures -------------------------------------------------------------------
// Pictures are saved only without a display.
void win_set_snapshot(int n, bool on);
// The option /SCREEN-FRAMES=ALL: every picture's end saves a PNG file.
bool win_every_frame();
// Whether window n was drawn in since its last save.
bool win_drawn_since_save(int n);
// Writes window n (its visible children composited) as the next
// "tvq_screen_NN_KKK.png"; an existing file of that name is kept as
// name + ".bak".  status 0, or -1 after a warning that it failed.
void win_save_png(int n, int& status);

// ---- events and input -----------------------------------------------------------
int win_window_proc(const winsys::Message& message);
// request: [0] anchor mode, [2] every move ends, [4] a press ends (echo 0).
// result: [0] value, [1] kind, [2] modifier bits, [3] extra.
void win_wait_input(int echo, const int request[5], const float anchor[2], const int* list, int list_length,
                    int& x, int& y, int& x0, int& y0, int result[4], int& window);
void win_poll_input(int& x, int& y, int& window, int button, int& state);

}  // namespace kvgl
