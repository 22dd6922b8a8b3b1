// The desktop's windows on an X11 display (Xlib; the pictures are drawn by
// Cairo on images and sent to the server as images).
#include "platform/winsys/desktop_x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numbers>
#include <vector>

namespace winsys::x11 {

namespace {

// Per-window record kept only for windows made by create. The width and height let ConfigureNotify
// report a real change of size and ignore the rest, and mapped tells show whether the first-map
// hints still have to be sent.
struct Shown {
    int width = 0, height = 0;  // size last asked for or reported
    bool mapped = false;        // mapped at least once
};

// All connection state lives here, in one instance reached through conn(). A null display means
// never connected or disconnected, and windows holds the only windows whose events translate
// passes on. The requestor is created the first time selection_text runs.
struct Connection {
    Display* display = nullptr;
    bool lost = false;
    // Interned once in connect; translate and message_box compare client messages against this
    // pair to recognise the window manager's close request.
    Atom protocols = 0;
    Atom delete_window = 0;
    std::map<XWindow, Shown> windows;
    // One slot per entry of the glyph table in set_cursor. A slot is 0 until that shape is first
    // asked for, and disconnect frees the cursors only while the connection still works.
    std::array<Cursor, 17> cursors{};
    XWindow requestor = 0;  // asks for the selections' text
    // A display whose connection broke cannot be closed: Xlib keeps it
    // locked, and XCloseDisplay would wait for ever.  The last such display
    // is kept here after the disconnection, never used again, so that what
    // Xlib holds for it stays held rather than lost (the leak check of a
    // sanitized run knows it so).
    Display* broken = nullptr;
};

// A function-local static, built on first use and shared by every function of this file.
Connection& conn() {
    static Connection c;
    return c;
}

// Xlib calls these when the connection breaks; returning from the exit
// handler leaves the display marked broken instead of ending the process,
// so the program can say what happened and end in order.
int on_io_error(Display*) {
    // Only the flag is recorded; usable() reads it, so every later call that checks it does
    // nothing instead of touching the broken display.
    conn().lost = true;
    return 0;
}
// Registered for the one display in connect; it sets the same flag as the I/O error handler.
void on_io_exit(Display*, void*) { conn().lost = true; }

// A refused request (a window that went away meanwhile) is not fatal.
int on_error(Display*, XErrorEvent*) { return 0; }

// A display that was never opened and one marked lost both count as unusable, so calls that check
// this skip the server.
bool usable() { return conn().display != nullptr && !conn().lost; }

// The pointer into the map stays valid until that entry is erased, because map nodes do not move.
Shown* known(XWindow xw) {
    auto it = conn().windows.find(xw);
    return it == conn().windows.end() ? nullptr : &it->second;
}

// Only four X modifiers are kept, as bits Shift 1, Lock 2, Control 4, Mod1 8, so Shift with
// Control held gives 5. Any other modifier is dropped.
int modifier_bits(unsigned int state) {
    int bits = 0;
    if (state & ShiftMask) bits |= 1;
    if (state & LockMask) bits |= 2;
    if (state & ControlMask) bits |= 4;
    if (state & Mod1Mask) bits |= 8;
    return bits;
}

// Virtual key of a navigation key, 0 for others.
int navigation_key(KeySym sym) {
    // The main-block keysym and the keypad keysym of each key give the same code.
    switch (sym) {
        case XK_Prior:
        case XK_KP_Prior: return 33;
        case XK_Next:
        case XK_KP_Next: return 34;
        case XK_End:
        case XK_KP_End: return 35;
        case XK_Home:
        case XK_KP_Home: return 36;
        case XK_Left:
        case XK_KP_Left: return 37;
        case XK_Up:
        case XK_KP_Up: return 38;
        case XK_Right:
        case XK_KP_Right: return 39;
        case XK_Down:
        case XK_KP_Down: return 40;
        case XK_Insert:
        case XK_KP_Insert: return 45;
        case XK_Delete:
        case XK_KP_Delete: return 46;
        default: return 0;
    }
}

// Translates one X event; false when it is nothing the desktop wants.
bool translate(XEvent& ev, Input& in) {
    Connection& c = conn();
    in = Input{};
    // The window comes from xany, which is common to every event type, before the type is known.
    in.window = ev.xany.window;
    Shown* shown = known(in.window);
    // Events for windows not created through create, such as the selection requestor, yield
    // nothing.
    if (!shown) return false;
    switch (ev.type) {
        case Expose:
            // Expose events come in a series, with count giving how many follow. Only the last one
            // (count 0) reports, so a series gives one Uncovered.
            if (ev.xexpose.count != 0) return false;
            in.kind = Input::Kind::Uncovered;
            return true;
        case ButtonPress:
        case ButtonRelease:
            if (ev.xbutton.button == Button4 || ev.xbutton.button == Button5) {
                // A turn of the wheel (a press and a release per notch)
                // scrolls as the arrow keys do.
                if (ev.type != ButtonPress) return false;
                in.kind = Input::Kind::Key;
                // The wheel gives the same codes navigation_key gives for the Up and Down arrows:
                // 38 for Button4, 40 for Button5.
                in.code = ev.xbutton.button == Button4 ? 38 : 40;
                in.x = ev.xbutton.x;
                in.y = ev.xbutton.y;
                in.modifiers = modifier_bits(ev.xbutton.state);
                return true;
            }
            // Only the left and right buttons pass, and the right one is reported as button 2; the
            // middle button is ignored.
            if (ev.xbutton.button != Button1 && ev.xbutton.button != Button3) return false;
            in.kind = Input::Kind::Button;
            in.button = ev.xbutton.button == Button1 ? 1 : 2;
            in.down = ev.type == ButtonPress;
            in.x = ev.xbutton.x;
            in.y = ev.xbutton.y;
            in.modifiers = modifier_bits(ev.xbutton.state);
            return true;
        case MotionNotify: {
            // Only the newest position of a run of moves counts; a move
            // after a button or a key stays behind it.
            XEvent next;
            // QueuedAlready counts only events already read, so the merging never blocks and never
            // reads from the socket.
            while (XEventsQueued(c.display, QueuedAlready) > 0) {
                XPeekEvent(c.display, &next);
                // Merging stops at the first event that is not a move of this window, so moves
                // never jump over a button or key event.
                if (next.type != MotionNotify || next.xmotion.window != in.window) break;
                // The later move overwrites ev, so the position read below is the newest one.
                XNextEvent(c.display, &ev);
            }
            in.kind = Input::Kind::Motion;
            in.x = ev.xmotion.x;
            in.y = ev.xmotion.y;
            in.modifiers = modifier_bits(ev.xmotion.state);
            return true;
        }
        case KeyPress: {
            char text[8] = {};
            KeySym sym = NoSymbol;
            // n is the number of text bytes. sym is set even for keys that give no text, such as
            // the function keys.
            const int n = XLookupString(&ev.xkey, text, sizeof text, &sym, nullptr);
            in.modifiers = modifier_bits(ev.xkey.state);
            in.x = ev.xkey.x;
            in.y = ev.xkey.y;
            // Function keys count up from F1: F1 gives 112, F5 gives 116, F16 gives 127. This
            // relies on the keysyms F1 to F16 being consecutive.
            if (sym >= XK_F1 && sym <= XK_F16) {
                in.kind = Input::Kind::Key;
                in.code = 112 + static_cast<int>(sym - XK_F1);
                return true;
            }
            // Navigation keys are tested before the text, so any character such a key yields is
            // ignored and its key code is reported.
            if (const int vk = navigation_key(sym)) {
                in.kind = Input::Kind::Key;
                in.code = vk;
                return true;
            }
            // Every key that ends a line answers as Return.
            const bool line_end = sym == XK_KP_Enter || sym == XK_Linefeed || sym == XK_Return;
            // This supplies the character even when the key gave no text, and it replaces any text
            // it did give.
            if (line_end) text[0] = '\r';
            // Keys without text, such as modifiers pressed alone, are dropped. When a key gives
            // several bytes, only the first is used.
            if (n < 1 && !line_end) return false;
            in.kind = Input::Kind::Char;
            // The cast through unsigned char makes bytes above 127 give codes 128 to 255 rather
            // than negative numbers.
            in.code = static_cast<unsigned char>(text[0]);
            return true;
        }
        case ClientMessage:
            // Only WM_DELETE_WINDOW sent under WM_PROTOCOLS becomes Close; other client messages
            // are dropped.
            if (ev.xclient.message_type != c.protocols ||
                static_cast<Atom>(ev.xclient.data.l[0]) != c.delete_window)
                return false;
            in.kind = Input::Kind::Close;
            return true;
        case ConfigureNotify:
            // A window that only moves also gets ConfigureNotify, and those events are dropped
            // here. So is the echo of resize, which stores the new size before asking for it.
            if (ev.xconfigure.width == shown->width && ev.xconfigure.height == shown->height) return false;
            shown->width = ev.xconfigure.width;
            shown->height = ev.xconfigure.height;
            in.kind = Input::Kind::Resize;
            // The new size travels in x and y.
            in.x = shown->width;
            in.y = shown->height;
            return true;
        case DestroyNotify:
            // xany.window is the window the event was reported to, so only that window's own
            // destruction counts.
            if (ev.xdestroywindow.window != in.window) return false;
            // Once erased, later calls with this handle do nothing; shown is not read after this.
            c.windows.erase(in.window);
            in.kind = Input::Kind::Destroyed;
            return true;
        default: return false;
    }
}

}  // namespace

// A second call does not reconnect: it only reports whether the existing connection still works,
// even after a loss.
bool connect(std::string& message) {
    Connection& c = conn();
    message.clear();
    if (c.display) return !c.lost;
    const char* name = std::getenv("DISPLAY");
    // An unset or empty DISPLAY returns false with an empty message. This sets "no display
    // configured" apart from a display that could not be opened.
    if (!name || !*name) return false;
    // nullptr makes Xlib read DISPLAY itself, the same value just checked.
    c.display = XOpenDisplay(nullptr);
    if (!c.display) {
        message = std::string("the display ") + name + " could not be opened";
        return false;
    }
    // The handlers are installed only after the open succeeds. The exit handler belongs to this
    // display.
    XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(c.display, on_io_exit, nullptr);
    XSetErrorHandler(on_error);
    // With only_if_exists False, the atoms are created if the server does not know them yet.
    c.protocols = XInternAtom(c.display, "WM_PROTOCOLS", False);
    c.delete_window = XInternAtom(c.display, "WM_DELETE_WINDOW", False);
    return true;
}

bool connected() { return usable(); }
// True only after a connection existed and broke. It is false before connect, and false again
// after disconnect resets the state.
bool lost() { return conn().display != nullptr && conn().lost; }

void disconnect() {
    Connection& c = conn();
    if (!c.display) return;
    // When the connection is lost, nothing is sent; the map is just cleared.
    for (auto& [xw, shown] : c.windows)
        if (!c.lost) XDestroyWindow(c.display, xw);
    c.windows.clear();
    if (c.requestor != 0 && !c.lost) XDestroyWindow(c.display, c.requestor);
    // The earlier broken display is kept unless this display is broken too, in which case this one
    // replaces it.
    Display* broken = c.broken;
    if (!c.lost) {
        for (Cursor& cursor : c.cursors)
            if (cursor) XFreeCursor(c.display, cursor);
        XCloseDisplay(c.display);
    } else {
        broken = c.display;
    }
    // The reset zeroes the cursors, requestor, atoms and flag, so a later connect starts fresh;
    // only broken survives.
    c = Connection{};
    c.broken = broken;
}

// When the display is unusable, the outputs are left untouched, so the caller's defaults stand.
void screen_size(int& width, int& height, int& width_mm, int& depth) {
    if (!usable()) return;
    Display* d = conn().display;
    const int s = DefaultScreen(d);
    width = DisplayWidth(d, s);
    height = DisplayHeight(d, s);
    width_mm = DisplayWidthMM(d, s);
    depth = DefaultDepth(d, s);
}

XWindow create(int x, int y, int w, int h, bool visible, const std::string& title) {
    if (!usable()) return 0;
    Connection& c = conn();
    Display* d = c.display;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // the raster paints every pixel
    // This mask covers every event type translate handles; StructureNotifyMask brings
    // ConfigureNotify and DestroyNotify.
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask;
    // The root is the parent, so this is a top-level window with border 0 and the depth and visual
    // of the root.
    const XWindow xw = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                                     static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWBackPixmap | CWEventMask, &attributes);
    if (xw == 0) return 0;
    XStoreName(d, xw, title.c_str());
    // With WM_DELETE_WINDOW registered, closing the window from its frame arrives as a
    // ClientMessage, which translate turns into Close.
    XSetWMProtocols(d, xw, &c.delete_window, 1);
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        // The program places its windows itself.
        hints->flags = USPosition | USSize;
        hints->x = x;
        hints->y = y;
        hints->width = w;
        hints->height = h;
        XSetWMNormalHints(d, xw, hints);
        XFree(hints);
    }
    XClassHint* cls = XAllocClassHint();
    if (cls) {
        char res_name[] = "talvex";
        char res_class[] = "Talvex";
        cls->res_name = res_name;
        cls->res_class = res_class;
        XSetClassHint(d, xw, cls);
        XFree(cls);
    }
    // The entry is stored before mapping, so the first events already find it. mapped follows
    // visible, so show skips the first-map hints for a window already mapped here.
    c.windows[xw] = Shown{w, h, visible};
    if (visible) XMapRaised(d, xw);
    XFlush(d);
    return xw;
}

// The entry is erased even when the connection is lost, so the handle is forgotten either way.
void destroy(XWindow xw) {
    Shown* shown = known(xw);
    if (!shown) return;
    conn().windows.erase(xw);
    if (!usable()) return;
    XDestroyWindow(conn().display, xw);
    XFlush(conn().display);
}

// The size is stored before the request, so translate drops the ConfigureNotify that answers it.
// If the window manager grants another size, that one is reported as Resize.
void resize(XWindow xw, int w, int h) {
    Shown* shown = known(xw);
    if (!shown || !usable()) return;
    shown->width = w;
    shown->height = h;
    XResizeWindow(conn().display, xw, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(conn().display);
}

void move(XWindow xw, int x, int y) {
    if (!known(xw) || !usable()) return;
    XMoveWindow(conn().display, xw, x, y);
    XFlush(conn().display);
}

void show(XWindow xw, bool visible, bool minimised, bool activate) {
    Shown* shown = known(xw);
    if (!shown || !usable()) return;
    Display* d = conn().display;
    // Only the first showing carries the initial state and user-time hints; later calls take one
    // of the three branches below.
    if (visible && !shown->mapped) {
        // The first showing: the window manager learns from the hints how
        // the window starts (an icon, without the focus).
        shown->mapped = true;
        if (XWMHints* hints = XAllocWMHints()) {
            hints->flags = StateHint;
            hints->initial_state = minimised ? IconicState : NormalState;
            XSetWMHints(d, xw, hints);
            XFree(hints);
        }
        if (!activate) {
            // A user time of 0 asks not to activate the window when it is mapped.
            const long zero = 0;
            // The 32-bit property data is passed as a long, as Xlib expects for format 32.
            XChangeProperty(d, xw, XInternAtom(d, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&zero), 1);
        }
        if (activate)
            XMapRaised(d, xw);
        else
            XMapWindow(d, xw);
    } else if (visible && minimised) {
        XIconifyWindow(d, xw, DefaultScreen(d));
    } else if (visible) {
        XMapRaised(d, xw);
    } else {
        // Withdrawing leaves mapped true, so a later show takes the plain map branches without
        // hints.
        XWithdrawWindow(d, xw, DefaultScreen(d));
    }
    XFlush(d);
}

void raise(XWindow xw) {
    if (!known(xw) || !usable()) return;
    XRaiseWindow(conn().display, xw);
    XFlush(conn().display);
}

void set_cursor(XWindow xw, int shape) {
    if (!known(xw) || !usable()) return;
    static constexpr std::array<unsigned int, 17> glyphs = {
        XC_left_ptr, XC_crosshair, XC_crosshair, XC_center_ptr, XC_crosshair,
        XC_watch, XC_X_cursor, XC_sizing, XC_xterm, XC_crosshair,
        XC_question_arrow, XC_watch, XC_sizing, XC_sizing, XC_fleur,
        XC_sb_v_double_arrow, XC_sb_h_double_arrow};
    // A shape outside the table falls back to entry 0.
    if (shape < 0 || shape >= static_cast<int>(glyphs.size())) shape = 0;
    Connection& c = conn();
    Cursor& cursor = c.cursors[static_cast<std::size_t>(shape)];
    // Each font cursor is created once and shared by every window that uses that shape.
    if (!cursor) cursor = XCreateFontCursor(c.display, glyphs[static_cast<std::size_t>(shape)]);
    XDefineCursor(c.display, xw, cursor);
    XFlush(c.display);
}

namespace {

// Position of the lowest set bit of a colour mask, and its width.
void mask_shape(unsigned long mask, int& shift, int& bits) {
    // countr_zero of 0 would be the full bit width, so an empty mask gets shift 0.
    shift = mask ? std::countr_zero(mask) : 0;
    bits = std::popcount(mask);
}

// One 0x00RRGGBB pixel as a pixel value of a true-colour visual.
unsigned long visual_pixel(std::uint32_t rgb, const Visual* v) {
    unsigned long pixel = 0;
    const unsigned long masks[3] = {v->red_mask, v->green_mask, v->blue_mask};
    for (int k = 0; k < 3; ++k) {
        int shift = 0, bits = 0;
        mask_shape(masks[k], shift, bits);
        // k = 0 takes bits 16 to 23 (red), k = 1 bits 8 to 15, and k = 2 bits 0 to 7.
        const unsigned long channel = (rgb >> (16 - 8 * k)) & 0xFFu;
        // The 8-bit channel is fitted to the mask width by shifting. A 5-bit mask gives channel >>
        // 3, so 0xFF becomes 31; a 10-bit mask gives channel << 2, so 0xFF becomes 1020.
        const unsigned long scaled = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
        // Take red mask 0xF800, green 0x07E0 and blue 0x001F with colour 0xFF8040. Red becomes 31
        // << 11 = 0xF800, green becomes 0x20 << 5 = 0x400, blue becomes 8, and the pixel is
        // 0xFC08.
        pixel |= (scaled << shift) & masks[k];
    }
    return pixel;
}

}  // namespace

void put(XWindow xw, cairo_surface_t* image, int x, int y) {
    if (!known(xw) || !usable() || !image) return;
    // Flushing makes Cairo finish any pending drawing into the pixel memory before it is read.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    // A surface in an error state yields no data or a zero size, and then nothing is sent.
    if (!data || w <= 0 || h <= 0) return;
    Display* d = conn().display;
    const int screen = DefaultScreen(d);
    Visual* v = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    // Cairo's RGB24 pixels are 32-bit words 0x00RRGGBB in the machine's
    // byte order: the very pixels of the usual 24-bit true-colour screen.
    XImage img{};
    img.width = w;
    img.height = h;
    img.format = ZPixmap;
    // Byte order follows the host, because Cairo stores its words in native order.
    img.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    img.bitmap_unit = 32;
    img.bitmap_bit_order = img.byte_order;
    img.bitmap_pad = 32;
    img.depth = depth;
    img.bits_per_pixel = 32;
    img.red_mask = v->red_mask;
    img.green_mask = v->green_mask;
    img.blue_mask = v->blue_mask;
    // Cairo's memory can go out unchanged only when the default visual has exactly this 24-bit
    // layout.
    const bool same = v->c_class == TrueColor && depth == 24 && v->red_mask == 0xFF0000 &&
                      v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
    std::vector<std::uint32_t> converted;
    if (same) {
        img.data = reinterpret_cast<char*>(data);
        // Cairo's stride is used as the line length because it may be larger than 4 × w.
        img.bytes_per_line = cairo_image_surface_get_stride(image);
    } else {
        // Another visual: each pixel is made a pixel value of it.
        converted.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        const int stride = cairo_image_surface_get_stride(image);
        for (int row = 0; row < h; ++row) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
            for (int col = 0; col < w; ++col)
                converted[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)] =
                    static_cast<std::uint32_t>(visual_pixel(src[col] & 0xFFFFFFu, v));
        }
        img.data = reinterpret_cast<char*>(converted.data());
        img.bytes_per_line = 4 * w;
    }
    // XInitImage fills in the image's function table. The struct is never passed to XDestroyImage
    // because it does not own its data.
    if (!XInitImage(&img)) return;
    // The request waits in Xlib's buffer until a later flush.
    XPutImage(d, xw, DefaultGC(d, screen), &img, 0, 0, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
}

void flush() {
    if (usable()) XFlush(conn().display);
}

bool next_input(Input& input, int timeout_ms) {
    using clock = std::chrono::steady_clock;
    // A negative timeout waits without limit. A timeout of 0 hands out queued events, then returns
    // false without waiting.
    const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    Connection& c = conn();
    while (usable()) {
        // XPending also sends buffered requests and reads whatever the socket already holds.
        while (usable() && XPending(c.display) > 0) {
            XEvent ev;
            XNextEvent(c.display, &ev);
            // Events translate rejects are consumed and dropped, and the loop goes on to the next
            // one.
            if (translate(ev, input)) return true;
        }
        if (!usable()) return false;
        int wait = -1;
        if (timeout_ms >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() <= 0) return false;
            wait = static_cast<int>(left.count());
        }
        // The socket is waited on only after Xlib's queue is empty, so events already buffered are
        // never left waiting.
        pollfd fd{ConnectionNumber(c.display), POLLIN, 0};
        const int r = poll(&fd, 1, wait);
        // A return of 0 means the time ran out without any data.
        if (r == 0) return false;
        if (r < 0) {
            // Interrupted: look again (the deadline still holds); any other
            // failure of the wait ends it, so that it cannot turn for ever.
            if (errno == EINTR) continue;
            return false;
        }
        // Readable or hung up: XPending reads it or finds the connection
        // broken.
    }
    return false;
}

void bell(bool error) {
    if (!usable()) return;
    Display* d = conn().display;
    if (!error) {
        // A percent of 0 rings at the base volume.
        XBell(d, 0);
        XFlush(d);
        return;
    }
    // The error's tone, then the user's own bell again.
    XKeyboardState old{};
    // Pitch and duration belong to the whole keyboard, so they are saved and put back after the
    // error tone.
    XGetKeyboardControl(d, &old);
    XKeyboardControl k{};
    k.bell_pitch = 440;
    k.bell_duration = 100;
    XChangeKeyboardControl(d, KBBellPitch | KBBellDuration, &k);
    XBell(d, 0);
    k.bell_pitch = static_cast<int>(old.bell_pitch);
    k.bell_duration = static_cast<int>(old.bell_duration);
    XChangeKeyboardControl(d, KBBellPitch | KBBellDuration, &k);
    XFlush(d);
}

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, 0 when it has passed.
int left_ms(Clock::time_point deadline) {
    // The result is clamped at 0, so callers can test for exactly 0 to mean the deadline has
    // passed.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the answer to a selection request on the requestor window,
// leaving every other event queued.  False when the time ran out or the
// connection broke.
bool wait_selection(XWindow requestor, XEvent& ev, Clock::time_point deadline) {
    Display* d = conn().display;
    XFlush(d);
    while (usable()) {
        // Only a SelectionNotify for the requestor is taken out; the rest of the queue stays in
        // order for next_input.
        if (XCheckTypedWindowEvent(d, requestor, SelectionNotify, &ev)) return true;
        const int wait = left_ms(deadline);
        if (wait == 0) return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        const int r = poll(&fd, 1, wait);
        if (r < 0 && errno != EINTR) return false;
        // This moves newly arrived data into the queue without taking any event, so the next check
        // can find the answer.
        if (r > 0) XEventsQueued(d, QueuedAfterReading);
    }
    return false;
}

// UTF-8 as ISO 8859-1: characters beyond it become '?'.
std::string latin1_of_utf8(const unsigned char* p, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives 4. A
        // stray continuation byte or any other byte counts as length 1.
        const std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
                                                        : (c & 0xF8) == 0xF0   ? 4
                                                                               : 1;
        // Only 2-byte sequences can land in 0x80 to 0xFF. Others start at 0x100, so shifting keeps
        // them above 0xFF and they become '?'.
        unsigned int code = length == 2 ? c & 0x1Fu : 0x100u;
        // A sequence cut off by the end of the data is assembled from the bytes that remain.
        for (std::size_t k = 1; k < length && i + k < n; ++k) code = (code << 6) | (p[i + k] & 0x3Fu);
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, one byte; C5 93 gives 0x153, which is above 0xFF,
        // so '?'.
        out += length == 2 && code <= 0xFF ? static_cast<char>(code) : '?';
        i += length;
    }
    return out;
}

// The text of one selection in one target, "" when there is none.
std::string convert_selection(Atom selection, Atom target, Clock::time_point deadline) {
    Connection& c = conn();
    Display* d = c.display;
    // Every request uses the same property, and reading it with delete True clears it for the next
    // request.
    const Atom property = XInternAtom(d, "TALVEX_SELECTION", False);
    XConvertSelection(d, selection, target, property, c.requestor, CurrentTime);
    XEvent ev;
    // A property of None means the owner could not give this target, and the caller then tries the
    // next one.
    if (!wait_selection(c.requestor, ev, deadline) || ev.xselection.property == None) return "";
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // At most 1 MB; a larger text comes in pieces (INCR), which is not read.
    if (XGetWindowProperty(d, c.requestor, property, 0, 1 << 18, True, AnyPropertyType, &type, &format, &n,
                           &after, &data) == Success &&
        data != nullptr && format == 8 && type != XInternAtom(d, "INCR", False)) {
        // STRING is already ISO 8859-1 and is copied as it is; UTF8_STRING is converted.
        text = target == XA_STRING ? std::string(reinterpret_cast<const char*>(data), n) : latin1_of_utf8(data, n);
    }
    if (data) XFree(data);
    return text;
}

}  // namespace

std::string selection_text(int timeout_ms) {
    if (!usable()) return "";
    Connection& c = conn();
    Display* d = c.display;
    // The requestor is a 1×1 input-only window that is never mapped. It is not in the windows map,
    // so translate drops its events.
    if (c.requestor == 0)
        c.requestor = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                                    nullptr);
    // One deadline covers every request, so the whole search takes at most timeout_ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // The order is CLIPBOARD then PRIMARY, and for each UTF8_STRING before STRING; the first
    // non-empty text wins. A selection without an owner is skipped.
    for (const Atom selection : {XInternAtom(d, "CLIPBOARD", False), XA_PRIMARY}) {
        if (XGetSelectionOwner(d, selection) == None) continue;
        for (const Atom target : {utf8, XA_STRING}) {
            std::string text = convert_selection(selection, target, deadline);
            if (!text.empty()) return text;
            // Once the time is spent, no further request is sent.
            if (left_ms(deadline) == 0) return "";
        }
    }
    return "";
}

namespace {

// The layout of a message box, in its pixels.
struct BoxLayout {
    static constexpr int margin = 18, icon = 36, gap = 16, line = 20, button_w = 84, button_h = 28;
    int width = 0, height = 0;
    std::vector<std::string> lines;  // UTF-8
    int button_x = 0, button_y = 0;
    // The button is a half-open rectangle: the pixel at button_x + button_w is outside it.
    bool inside_button(int x, int y) const {
        return x >= button_x && x < button_x + button_w && y >= button_y && y < button_y + button_h;
    }
};

// A byte of 0x80 or more becomes two bytes: 0xE9 gives C3 A9.
std::string utf8_of_latin1(const std::string& latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void box_font(cairo_t* cr) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14.0);
}

BoxLayout lay_out_box(const std::string& text) {
    BoxLayout b;
    std::size_t at = 0;
    // at may reach size(), so text ending in a newline gives an empty last line, and empty text
    // gives one empty line.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        b.lines.push_back(utf8_of_latin1(text.substr(at, end - at)));
        at = end + 1;
    }
    // A 1×1 surface is made only to measure the lines in the font draw_box uses.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(probe);
    box_font(cr);
    double widest = 0;
    for (const std::string& l : b.lines) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, l.c_str(), &e);
        widest = std::max(widest, e.x_advance);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(probe);
    const int text_h = static_cast<int>(b.lines.size()) * BoxLayout::line;
    // Width covers both margins, the icon, the gap, the widest line truncated plus 1, and is at
    // least 260. A widest line of 300.4 gives 36 + 36 + 16 + 300 + 1 = 389.
    b.width = std::max(260, 2 * BoxLayout::margin + BoxLayout::icon + BoxLayout::gap + static_cast<int>(widest) + 1);
    // Height takes the taller of icon and text. Three lines (60) give 36 + 60 + 16 + 28 = 140.
    b.height = 2 * BoxLayout::margin + std::max(BoxLayout::icon, text_h) + BoxLayout::gap + BoxLayout::button_h;
    // The button is centred across the box and sits one margin above the bottom.
    b.button_x = (b.width - BoxLayout::button_w) / 2;
    b.button_y = b.height - BoxLayout::margin - BoxLayout::button_h;
    return b;
}

void rgb(cairo_t* cr, unsigned int v) {
    cairo_set_source_rgb(cr, ((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0);
}

// The icon of the kind in a square of BoxLayout::icon pixels at (x, y).
void draw_icon(cairo_t* cr, int kind, double x, double y) {
    const double s = BoxLayout::icon, cx = x + s / 2, cy = y + s / 2;
    // Kind 1 draws a triangle and kind 2 a circle with a cross. Every other kind draws a circle
    // with a mark: "?" for 3, "i" otherwise.
    if (kind == 1) {
        cairo_move_to(cr, cx, y + 1);
        cairo_line_to(cr, x + s - 1, y + s - 2);
        cairo_line_to(cr, x + 1, y + s - 2);
        cairo_close_path(cr);
        rgb(cr, 0xF2C200);
        cairo_fill_preserve(cr);
        rgb(cr, 0x000000);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, cx, cy, s / 2 - 1, 0, 2 * std::numbers::pi);
        rgb(cr, kind == 2 ? 0xC8201E : 0x1E5FC8);
        cairo_fill(cr);
    }
    rgb(cr, kind == 1 ? 0x000000 : 0xFFFFFF);
    if (kind == 2) {
        cairo_set_line_width(cr, 4.0);
        cairo_move_to(cr, cx - 8, cy - 8);
        cairo_line_to(cr, cx + 8, cy + 8);
        cairo_move_to(cr, cx + 8, cy - 8);
        cairo_line_to(cr, cx - 8, cy + 8);
        cairo_stroke(cr);
        return;
    }
    const char* mark = kind == 1 ? "!" : kind == 3 ? "?"
                                                   : "i";
    cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 24.0);
    cairo_text_extents_t e;
    cairo_text_extents(cr, mark, &e);
    // The mark is centred by its ink extents, not its advance. The "!" sits 4 pixels lower, in the
    // wider part of the triangle.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, (kind == 1 ? cy + 4 : cy) - e.y_bearing - e.height / 2);
    cairo_show_text(cr, mark);
}

void draw_box(cairo_surface_t* target, const BoxLayout& b, int kind, bool pressed) {
    cairo_t* cr = cairo_create(target);
    rgb(cr, 0xF0F0F0);
    // The whole surface is repainted on every call, so one surface serves every redraw.
    cairo_paint(cr);
    draw_icon(cr, kind, BoxLayout::margin, BoxLayout::margin);
    box_font(cr);
    rgb(cr, 0x000000);
    const double tx = BoxLayout::margin + BoxLayout::icon + BoxLayout::gap;
    for (std::size_t k = 0; k < b.lines.size(); ++k) {
        // The first baseline is 15 pixels below the top margin, and lines are 20 apart, matching
        // BoxLayout::line.
        cairo_move_to(cr, tx, BoxLayout::margin + 15 + static_cast<double>(k) * BoxLayout::line);
        cairo_show_text(cr, b.lines[k].c_str());
    }
    // The OK button: raised, or sunk while the mouse holds it down.
    cairo_rectangle(cr, b.button_x + 0.5, b.button_y + 0.5, BoxLayout::button_w - 1, BoxLayout::button_h - 1);
    rgb(cr, pressed ? 0xC8C8C8 : 0xE1E1E1);
    cairo_fill_preserve(cr);
    rgb(cr, 0x505050);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "OK", &e);
    rgb(cr, 0x000000);
    // The label is centred across the button by its advance, on a baseline 19 pixels into the
    // 28-pixel height.
    cairo_move_to(cr, b.button_x + (BoxLayout::button_w - e.x_advance) / 2, b.button_y + 19);
    cairo_show_text(cr, "OK");
    cairo_destroy(cr);
}

}  // namespace

bool message_box(const std::string& caption, int icon, const std::string& text,
                 const std::function<void(const Input&)>& other) {
    // False only when the box cannot be started; once it is up, the function returns true however
    // the box ends.
    if (!usable()) return false;
    Connection& c = conn();
    Display* d = c.display;
    const BoxLayout b = lay_out_box(text);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    // The box is centred across the screen and placed a third of the way down, clamped at 0 when
    // it is larger than the screen.
    const XWindow box = create(std::max(0, (sw - b.width) / 2), std::max(0, (sh - b.height) / 3), b.width, b.height,
                               false, caption);
    if (box == 0) return false;
    // A dialogue of fixed size.
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(d, box, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    if (XSizeHints* hints = XAllocSizeHints()) {
        // Equal minimum and maximum sizes keep the window manager from resizing the box.
        hints->flags = USPosition | PMinSize | PMaxSize;
        hints->x = std::max(0, (sw - b.width) / 2);
        hints->y = std::max(0, (sh - b.height) / 3);
        hints->min_width = hints->max_width = b.width;
        hints->min_height = hints->max_height = b.height;
        XSetWMNormalHints(d, box, hints);
        XFree(hints);
    }
    // This is the first showing, with activation: the hints are sent and the box is mapped and
    // raised.
    show(box, true, false, true);
    // The box's face, drawn here and shown as an image.
    cairo_surface_t* face = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width, b.height);
    auto redraw = [&](bool pressed_now) {
        draw_box(face, b, icon, pressed_now);
        put(box, face, 0, 0);
    };
    bool done = false, pressed = false;
    while (!done && usable()) {
        // Events for other windows go through translate to other, so the desktop keeps working
        // while the box waits.
        while (!done && usable() && XPending(d) > 0) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.xany.window != box) {
                Input in;
                if (translate(ev, in) && other) other(in);
                continue;
            }
            switch (ev.type) {
                case Expose:
                    if (ev.xexpose.count == 0) redraw(pressed);
                    break;
                case ButtonPress:
                case ButtonRelease:
                    if (ev.xbutton.button != Button1) break;
                    // Only a release over the button, after a press that began on it, closes the
                    // box.
                    if (ev.type == ButtonRelease && pressed && b.inside_button(ev.xbutton.x, ev.xbutton.y)) done = true;
                    // pressed clears on any release, and on a press outside the button.
                    pressed = ev.type == ButtonPress && b.inside_button(ev.xbutton.x, ev.xbutton.y);
                    redraw(pressed);
                    break;
                case KeyPress: {
                    // Index 0 takes the keysym without Shift.
                    const KeySym sym = XLookupKeysym(&ev.xkey, 0);
                    // Enter, Escape or Space close the box; any other key leaves done false.
                    done = sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space;
                    break;
                }
                case ClientMessage:
                    done = ev.xclient.message_type == c.protocols &&
                           static_cast<Atom>(ev.xclient.data.l[0]) == c.delete_window;
                    break;
                case DestroyNotify:
                    // The box was destroyed from outside, so its entry is erased here and destroy
                    // is not called.
                    c.windows.erase(box);
                    cairo_surface_destroy(face);
                    return true;
                default: break;
            }
        }
        if (done || !usable()) break;
        XFlush(d);
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        // The wait has no timeout. An interrupted poll loops again; any other failure leaves the
        // loop and closes the box.
        if (poll(&fd, 1, -1) < 0 && errno != EINTR) break;
    }
    // destroy erases the entry and asks the server to remove the window.
    destroy(box);
    cairo_surface_destroy(face);
    return true;
}

}  // namespace winsys::x11
