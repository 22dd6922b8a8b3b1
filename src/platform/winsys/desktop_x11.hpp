// The X11 side of the desktop: a connection to the X server named by
// DISPLAY, one real top-level X window per top-level desktop window, and
// the translation of X events into the desktop's input.  Internal to
// platform/winsys; the desktop keeps the rasters and does the drawing, this
// part only shows them and listens.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace winsys::x11 {

using XWindow = unsigned long;  // 0: none

// Opens the display named by DISPLAY once; true while the connection is
// up.  message receives why it failed ("" when DISPLAY is not set).
bool connect(std::string& message);
bool connected();
// The connection broke (the server went away, or it closed our connection
// as xkill does): nothing more can be shown.  Known once Xlib has met the
// broken connection and called its error handler.
bool lost();
// Closes the connection and forgets every window (end of run, tests).
void disconnect();

// The default screen: size in pixels and millimetres, depth.
void screen_size(int& width, int& height, int& width_mm, int& depth);

// A top-level window with its client area at (x, y) of the screen, w x h,
// titled, mapped when visible.  0 when it could not be made.
XWindow create(int x, int y, int w, int h, bool visible, const std::string& title);
void destroy(XWindow xw);
void resize(XWindow xw, int w, int h);
void move(XWindow xw, int x, int y);
// A window shown for the first time without activate asks the window
// manager not to give it the focus; shown minimised for the first time it
// starts as an icon.
void show(XWindow xw, bool visible, bool minimised, bool activate = true);
void raise(XWindow xw);
// Cursor shapes of the screen layer: 0 arrow, 1 2 4 9 cross, 3 up-arrow,
// 5 11 wait, 6 not allowed, 7 12 13 14 15 16 sizing, 8 I-beam, 10 help.
void set_cursor(XWindow xw, int shape);
// Shows an RGB24 Cairo image surface at (x, y) of the window's client
// area.  The pixels go to the server as an image (XPutImage): no Cairo
// surface on the display is ever made, so a connection that breaks while
// a picture is shown or a window is released cannot hold the program in
// Cairo's wait for the server; Xlib itself gives up on a broken connection.
void put(XWindow xw, cairo_surface_t* image, int x, int y);
// Sends what was asked of the server so far.
void flush();

// The display's bell; error with the pitch of an error (440 Hz, 100 ms).
void bell(bool error);

// The text of the CLIPBOARD selection, else of the PRIMARY selection, as
// ISO 8859-1 bytes (other characters become '?'); "" when neither holds
// text or the owner did not answer within timeout_ms milliseconds.
std::string selection_text(int timeout_ms);

// One user action on a window of ours.  The mouse wheel turns as the up
// and down arrow keys.
struct Input {
    enum class Kind { Nothing,
                      Button,
                      Motion,
                      Char,
                      Key,
                      Close,
                      Resize,
                      Uncovered,
                      Destroyed } kind = Kind::Nothing;
    XWindow window = 0;
    int x = 0, y = 0;  // pointer position in the client area; new size for Resize
    int button = 0;    // 1 left, 2 right
    bool down = false;
    int code = 0;       // character code (Char) or virtual key (Key)
    int modifiers = 0;  // 1 Shift, 2 Caps Lock, 4 Ctrl, 8 Alt
};
// The next user action, waiting at most timeout_ms milliseconds for it
// (below 0: until one comes or the connection breaks).  False when none
// came.
bool next_input(Input& input, int timeout_ms);

// A modal message box: a window of its own titled caption, with an icon of
// the kind (0 information, 1 warning, 2 error, 3 help), the text (lines
// split at new lines) and an OK button, centred on the screen.  Returns when
// the user presses OK, Return, Escape or the space bar, or closes the box,
// or when the connection breaks.  While it waits, every action on the
// program's other windows goes to other (the box is modal: the caller
// decides what still counts).  False when no box could be shown.
bool message_box(const std::string& caption, int icon, const std::string& text,
                 const std::function<void(const Input&)>& other);

}  // namespace winsys::x11
