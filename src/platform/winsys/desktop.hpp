// The desktop: our stand-in on Linux for the Windows user-interface and
// graphics services that the screen layer calls.
//
// Every window is an off-screen RGB raster (a Cairo image surface) that is
// both its image and its back buffer; a window's client area is exactly the
// size asked for.  Drawing in whole pixels is not antialiased, so its
// pixels are crisp; lines through points between pixels are smoothed,
// which keeps the small stroke letters of a plot legible.  Fonts
// come through fontconfig, which maps "Courier New", "Arial" and "Times New
// Roman" to the metric-compatible Liberation faces.
//
// Once desktop_use_display has connected to the X server that DISPLAY
// names, every top-level window is also a real X window with its title,
// place and size: desktop_flush shows the parts of the rasters that were
// drawn in (child windows composited into their top-level window), an
// exposed window is shown again from its raster, and the user's mouse
// buttons and moves, keys, close requests and resizes arrive on the event
// queue.  A user's resize keeps a top-level window within the screen.  Without a
// display the desktop is virtual: nothing is shown, and input comes only
// from the queue that tests fill.  Taking a queued event turns it into a
// window message for the window procedure that the screen layer installs;
// user actions (resize, destroy) are applied to the desktop when their
// event is taken, as the system would do.
//
// Colours are Windows colour values: red in bits 0-7, green 8-15, blue
// 16-23; the high byte (palette-relative flag) is ignored when drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace winsys {

// The screen of the virtual desktop; tests may change it before the screen
// layer opens.
struct DesktopScreen {
    int width = 1280;    // pixels
    int height = 1024;   // pixels
    int width_mm = 339;  // millimetres
    int bits_per_pixel = 24;
    int planes = 1;
};
DesktopScreen& desktop_screen();

// Largest client side of a desktop window in pixels: a larger request gets
// this size (a raster beyond it would only exhaust the memory).
inline constexpr int DESKTOP_MAX_SIDE = 8192;

using WindowId = int;  // 0: no window

// Window messages, as the window procedure sees them.
enum class Msg {
    Create,
    Destroy,
    Size,       // wparam size type (0 restored, 1 minimised, 2 maximised), x, y new client size
    Paint,      // the window was uncovered
    Close,      // the user asked to close the window
    KeyDown,    // wparam virtual key
    Char,       // wparam character code
    MouseMove,  // wparam button bits (1 left, 2 right), x, y client position
    LButtonDown,
    LButtonUp,
    RButtonDown,
    RButtonUp,
    HotKey,
    User,  // private message: code (1024 + ...), wparam, lparam
};

struct Message {
    WindowId window = 0;
    Msg type = Msg::User;
    int code = 0;  // private message number for Msg::User
    int wparam = 0;
    int lparam = 0;
    int x = 0;
    int y = 0;
};

using WindowProc = std::function<int(const Message&)>;
// The window procedure of every desktop window that has none of its own.
void desktop_set_window_proc(WindowProc proc);
// A window procedure of window w's own (its class's).
void desktop_set_own_window_proc(WindowId w, WindowProc proc);

// ---- windows -------------------------------------------------------------------
// Creates a window: parent 0 for a top-level window (x, y on the screen),
// else a child placed at (x, y) in its parent's client area.  The raster is
// w x h (each side at least 1, at most DESKTOP_MAX_SIDE), filled with black.
// Returns the new window's id (never 0), or 0 when the parent does not exist.
WindowId desktop_create_window(WindowId parent, int x, int y, int w, int h, bool visible,
                               const std::string& title);
bool desktop_window_exists(WindowId w);
// Destroys the window and its children (children first is not promised):
// each gets a Destroy message through the window procedure, then it is gone.
void desktop_destroy_window(WindowId w);
std::string desktop_window_title(WindowId w);
WindowId desktop_parent(WindowId w);
// Client size (0 x 0 for a window that does not exist).
void desktop_client_size(WindowId w, int& width, int& height);
// Gives the window the client size w x h (kept in 1..DESKTOP_MAX_SIDE) and
// sends it a Size message (restored); the raster is the window procedure's
// business.
void desktop_set_client_size(WindowId w, int width, int height);
void desktop_position(WindowId w, int& x, int& y);
void desktop_move(WindowId w, int x, int y);
// Visibility: shown, hidden or minimised (a minimised window is not shown).
// A window shown without activate does not take the focus from the user.
void desktop_show(WindowId w, bool visible, bool minimised = false, bool activate = true);
bool desktop_visible(WindowId w);
bool desktop_minimised(WindowId w);
void desktop_raise(WindowId w);
// Standard cursor shape of a window's class (recorded only).
void desktop_set_class_cursor(WindowId w, int shape);
int desktop_class_cursor(WindowId w);

// ---- raster --------------------------------------------------------------------
void desktop_raster_size(WindowId w, int& width, int& height);
// Gives the window a raster of width x height: the overlap of the old one is
// kept from the top-left corner, new area takes colour fill.
void desktop_resize_raster(WindowId w, int width, int height, std::uint32_t fill);
// Colour value of one raster pixel (0 outside the raster).
std::uint32_t desktop_pixel(WindowId w, int x, int y);

// ---- drawing (device pixels, y downwards, on the window's raster) --------------
struct DevicePoint {
    int x;
    int y;
};
// A point between pixels: pixel (x, y) has its centre at (x + 0.5, y + 0.5).
struct DevicePointF {
    double x;
    double y;
};
enum class LineStyle { Solid,
                       Dotted,
                       Dashed,
                       DashDot };

void desktop_fill_rect(WindowId w, int x, int y, int width, int height, std::uint32_t colour);
void desktop_polyline(WindowId w, const std::vector<DevicePoint>& points, std::uint32_t colour, int width,
                      LineStyle style);
// The same through points between pixels.
void desktop_polyline(WindowId w, const std::vector<DevicePointF>& points, std::uint32_t colour, int width,
                      LineStyle style);
// One pixel.
void desktop_dot(WindowId w, int x, int y, std::uint32_t colour);
// Even-odd filled polygon with a one-pixel edge.
void desktop_polygon(WindowId w, const std::vector<DevicePoint>& points, std::uint32_t fill,
                     std::uint32_t edge);
// A row of pixels from (x, y) to the right.
void desktop_pixel_row(WindowId w, int x, int y, const std::vector<std::uint32_t>& colours);
// Scrolls the raster vertically by dy pixels (positive moves it down); the
// uncovered strip takes colour fill.
void desktop_scroll(WindowId w, int dy, std::uint32_t fill);

// ---- fonts and text ------------------------------------------------------------
// Creates a font: face name (" Bold" and " Italic" in it become weight and
// slant), cell height (ascent + descent) in pixels, escapement in tenths of
// a degree counter-clockwise, italic flag.  Returns its id (never 0).
int desktop_create_font(const std::string& face, int height, int escapement, bool italic);
void desktop_delete_font(int font);
// Number of fonts created since the desktop was reset.
int desktop_fonts_created();
int desktop_font_ascent(int font);
// Advance width of a text (ISO 8859-1 bytes), rounded to pixels.
int desktop_text_width(int font, const std::string& text);
// Writes a text with its top-left corner (in the text's own rotated frame)
// at (x, y), transparent background.
void desktop_text(WindowId w, int font, int x, int y, const std::string& text, std::uint32_t colour);

// ---- echo on the screen only ---------------------------------------------------
// The rubber band of a locator: a line (kind 7) or the dotted rectangle
// (kind 8) from (x0, y0) to (x1, y1) in client pixels of window w, shown by
// inverting what lies under it.  It is drawn on the display only, never on
// the raster (nor in a picture of the window); kind 0 removes it.
void desktop_set_band(WindowId w, int kind, int x0, int y0, int x1, int y1);
// The band of window w: its kind (0 none) and ends.
int desktop_band(WindowId w, int& x0, int& y0, int& x1, int& y1);

// ---- pictures ------------------------------------------------------------------
// Writes the window's client area, its visible child windows composited at
// their places, as a PNG file, whole or not at all: the file takes the name
// only once every byte of it was written.  False when it could not be
// written; error, when given, then holds the system error number.
bool desktop_write_png(WindowId w, const std::string& file, int* error = nullptr);

// ---- event queue ---------------------------------------------------------------
// Events that a test queues, in client pixels of window w.
void desktop_post_mouse_move(WindowId w, int x, int y);
// button 1 left, 2 right.
void desktop_post_button(WindowId w, int button, bool down, int x, int y);
void desktop_post_char(WindowId w, int code);
void desktop_post_function_key(WindowId w, int number);  // F1 ... F16
void desktop_post_navigation_key(WindowId w, int virtual_key);
void desktop_post_close_request(WindowId w);
void desktop_post_destroy(WindowId w);
void desktop_post_resize(WindowId w, int width, int height);
void desktop_post_expose(WindowId w);
// A message of the program itself.
void desktop_post_message(const Message& m);
// Modifier keys held: 1 Shift, 2 Caps Lock, 4 Ctrl, 8 Alt.
void desktop_set_modifiers(int bits);
int desktop_modifiers();
// The clipboard's text: on the display the CLIPBOARD selection, else the
// PRIMARY selection (ISO 8859-1); without a display the text a test set.
void desktop_set_clipboard_text(const std::string& text);
std::string desktop_clipboard_text();
// Mouse capture: every mouse event goes to window w, in its client pixels
// (outside its client area too), until the capture is released (w 0).
void desktop_set_capture(WindowId w);
WindowId desktop_capture();
// The quit message: ends the waits for input (desktop_wait_input answers
// false from then on).
void desktop_post_quit(int code);
bool desktop_quit_posted();

// Takes the next queued event as a message (applying a resize or a destroy
// to the desktop on the way).  False when the queue is empty.
bool desktop_take_message(Message& m);
// Hands a message to the window procedure (DispatchMessage); the result.
int desktop_dispatch(const Message& m);
bool desktop_queue_empty();

// ---- bell and message boxes ----------------------------------------------------
// The bell (counted; on the display its bell, for an error at 440 Hz).
void desktop_beep(bool error = false);
int desktop_beeps();
// A modal message box on the display: caption, icon (0 information, 1
// warning, 2 error, 3 help), the text and an OK button; returns when the
// user has closed it.  Meanwhile the other windows are shown again when
// uncovered and keep their size changes; mouse and keys on them are not
// taken.  False, at once, without a display.
bool desktop_message_box(const std::string& caption, int icon, const std::string& text);

// ---- recorded-only services ----------------------------------------------------
void desktop_register_hot_key(WindowId w, int id);

// ---- the display -----------------------------------------------------------------
// Connects to the X server that DISPLAY names (once; later calls answer
// from the first).  True when windows made from now on are shown there and
// the screen is the display's; false with message empty when DISPLAY is
// not set, or saying why the display could not be opened (said by the
// first call only).
bool desktop_use_display(std::string& message);
bool desktop_on_display();
// The connection to the display broke: nothing more is shown and no input
// comes.
bool desktop_display_lost();
// Shows on the display what was drawn in since it was last shown: only the
// windows drawn in (a child window's part of its top-level window).  While
// queued input waits to be taken it waits too: a batch of the user's
// actions is shown once, when the queue is empty again (desktop_take_message
// and desktop_wait_input show it before they look for more).  Nothing is
// drawn for a connection known to be broken.
void desktop_flush();
// Waits until user input is queued, at most timeout_ms milliseconds (below
// 0: without limit).  False when none came: at once without a display, or
// when the display was lost or the time ran out.
bool desktop_wait_input(int timeout_ms);

// Back to an empty desktop with the default screen, off the display (tests).
void reset_desktop();

}  // namespace winsys
