// The desktop's windows on an X11 display (Xlib, with Cairo's Xlib surface).
#include "platform/winsys/desktop_x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>

namespace winsys::x11 {

namespace {

struct Shown {
    cairo_surface_t* surface = nullptr;
    int width = 0, height = 0;  // size last asked for or reported
};

struct Connection {
    Display* display = nullptr;
    bool lost = false;
    Atom protocols = 0;
    Atom delete_window = 0;
    std::map<XWindow, Shown> windows;
    std::array<Cursor, 17> cursors{};
};

Connection& conn() {
    static Connection c;
    return c;
}

// Xlib calls these when the connection breaks; returning from the exit
// handler leaves the display marked broken instead of ending the process,
// so the program can say what happened and end in order.
int on_io_error(Display*) {
    conn().lost = true;
    return 0;
}
void on_io_exit(Display*, void*) { conn().lost = true; }

// A refused request (a window that went away meanwhile) is not fatal.
int on_error(Display*, XErrorEvent*) { return 0; }

bool usable() { return conn().display != nullptr && !conn().lost; }

Shown* known(XWindow xw) {
    auto it = conn().windows.find(xw);
    return it == conn().windows.end() ? nullptr : &it->second;
}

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
    switch (sym) {
        case XK_Prior: case XK_KP_Prior: return 33;
        case XK_Next: case XK_KP_Next: return 34;
        case XK_End: case XK_KP_End: return 35;
        case XK_Home: case XK_KP_Home: return 36;
        case XK_Left: case XK_KP_Left: return 37;
        case XK_Up: case XK_KP_Up: return 38;
        case XK_Right: case XK_KP_Right: return 39;
        case XK_Down: case XK_KP_Down: return 40;
        case XK_Insert: case XK_KP_Insert: return 45;
        case XK_Delete: case XK_KP_Delete: return 46;
        default: return 0;
    }
}

// Cairo's surface on a window.  On a broken connection Cairo's own
// release would wait on the display for ever: the surface is left as it is.
void release(Shown& shown) {
    if (shown.surface && !conn().lost) cairo_surface_destroy(shown.surface);
    shown.surface = nullptr;
}

// Translates one X event; false when it is nothing the desktop wants.
bool translate(XEvent& ev, Input& in) {
    Connection& c = conn();
    in = Input{};
    in.window = ev.xany.window;
    Shown* shown = known(in.window);
    if (!shown) return false;
    switch (ev.type) {
        case Expose:
            if (ev.xexpose.count != 0) return false;
            in.kind = Input::Kind::Uncovered;
            return true;
        case ButtonPress:
        case ButtonRelease:
            if (ev.xbutton.button != Button1 && ev.xbutton.button != Button3) return false;
            in.kind = Input::Kind::Button;
            in.button = ev.xbutton.button == Button1 ? 1 : 2;
            in.down = ev.type == ButtonPress;
            in.x = ev.xbutton.x;
            in.y = ev.xbutton.y;
            in.modifiers = modifier_bits(ev.xbutton.state);
            return true;
        case MotionNotify: {
            // Only the newest position of a run of moves counts.
            while (XCheckTypedWindowEvent(c.display, in.window, MotionNotify, &ev)) {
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
            const int n = XLookupString(&ev.xkey, text, sizeof text, &sym, nullptr);
            in.modifiers = modifier_bits(ev.xkey.state);
            in.x = ev.xkey.x;
            in.y = ev.xkey.y;
            if (sym >= XK_F1 && sym <= XK_F16) {
                in.kind = Input::Kind::Key;
                in.code = 112 + static_cast<int>(sym - XK_F1);
                return true;
            }
            if (const int vk = navigation_key(sym)) {
                in.kind = Input::Kind::Key;
                in.code = vk;
                return true;
            }
            // Every key that ends a line answers as Return.
            const bool line_end = sym == XK_KP_Enter || sym == XK_Linefeed || sym == XK_Return;
            if (line_end) text[0] = '\r';
            if (n < 1 && !line_end) return false;
            in.kind = Input::Kind::Char;
            in.code = static_cast<unsigned char>(text[0]);
            return true;
        }
        case ClientMessage:
            if (ev.xclient.message_type != c.protocols ||
                static_cast<Atom>(ev.xclient.data.l[0]) != c.delete_window)
                return false;
            in.kind = Input::Kind::Close;
            return true;
        case ConfigureNotify:
            if (ev.xconfigure.width == shown->width && ev.xconfigure.height == shown->height) return false;
            shown->width = ev.xconfigure.width;
            shown->height = ev.xconfigure.height;
            in.kind = Input::Kind::Resize;
            in.x = shown->width;
            in.y = shown->height;
            return true;
        case DestroyNotify:
            if (ev.xdestroywindow.window != in.window) return false;
            release(*shown);
            c.windows.erase(in.window);
            in.kind = Input::Kind::Destroyed;
            return true;
        default: return false;
    }
}

}  // namespace

bool connect(std::string& message) {
    Connection& c = conn();
    message.clear();
    if (c.display) return !c.lost;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    c.display = XOpenDisplay(nullptr);
    if (!c.display) {
        message = std::string("the display ") + name + " could not be opened";
        return false;
    }
    XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(c.display, on_io_exit, nullptr);
    XSetErrorHandler(on_error);
    c.protocols = XInternAtom(c.display, "WM_PROTOCOLS", False);
    c.delete_window = XInternAtom(c.display, "WM_DELETE_WINDOW", False);
    return true;
}

bool connected() { return usable(); }
bool lost() { return conn().display != nullptr && conn().lost; }

void disconnect() {
    Connection& c = conn();
    if (!c.display) return;
    for (auto& [xw, shown] : c.windows) {
        release(shown);
        if (!c.lost) XDestroyWindow(c.display, xw);
    }
    c.windows.clear();
    if (!c.lost) {
        for (Cursor& cursor : c.cursors)
            if (cursor) XFreeCursor(c.display, cursor);
        XCloseDisplay(c.display);
    }
    c = Connection{};
}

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
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask;
    const XWindow xw = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                                     static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWBackPixmap | CWEventMask, &attributes);
    if (xw == 0) return 0;
    XStoreName(d, xw, title.c_str());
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
    c.windows[xw] = Shown{nullptr, w, h};
    if (visible) XMapRaised(d, xw);
    XFlush(d);
    return xw;
}

void destroy(XWindow xw) {
    Shown* shown = known(xw);
    if (!shown) return;
    release(*shown);
    conn().windows.erase(xw);
    if (!usable()) return;
    XDestroyWindow(conn().display, xw);
    XFlush(conn().display);
}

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

void show(XWindow xw, bool visible, bool minimised) {
    if (!known(xw) || !usable()) return;
    Display* d = conn().display;
    if (visible && minimised)
        XIconifyWindow(d, xw, DefaultScreen(d));
    else if (visible)
        XMapRaised(d, xw);
    else
        XWithdrawWindow(d, xw, DefaultScreen(d));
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
        XC_left_ptr,  XC_crosshair,          XC_crosshair, XC_center_ptr,     XC_crosshair,
        XC_watch,     XC_X_cursor,           XC_sizing,    XC_xterm,          XC_crosshair,
        XC_question_arrow, XC_watch,         XC_sizing,    XC_sizing,         XC_fleur,
        XC_sb_v_double_arrow, XC_sb_h_double_arrow};
    if (shape < 0 || shape >= static_cast<int>(glyphs.size())) shape = 0;
    Connection& c = conn();
    Cursor& cursor = c.cursors[static_cast<std::size_t>(shape)];
    if (!cursor) cursor = XCreateFontCursor(c.display, glyphs[static_cast<std::size_t>(shape)]);
    XDefineCursor(c.display, xw, cursor);
    XFlush(c.display);
}

cairo_surface_t* surface(XWindow xw, int w, int h) {
    Shown* shown = known(xw);
    if (!shown || !usable()) return nullptr;
    Display* d = conn().display;
    if (!shown->surface)
        shown->surface = cairo_xlib_surface_create(d, xw, DefaultVisual(d, DefaultScreen(d)), w, h);
    else
        cairo_xlib_surface_set_size(shown->surface, w, h);
    return shown->surface;
}

void present_done() {
    if (usable()) XFlush(conn().display);
}

bool next_input(Input& input, int timeout_ms) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    Connection& c = conn();
    while (usable()) {
        while (usable() && XPending(c.display) > 0) {
            XEvent ev;
            XNextEvent(c.display, &ev);
            if (translate(ev, input)) return true;
        }
        if (!usable()) return false;
        int wait = -1;
        if (timeout_ms >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() <= 0) return false;
            wait = static_cast<int>(left.count());
        }
        pollfd fd{ConnectionNumber(c.display), POLLIN, 0};
        const int r = poll(&fd, 1, wait);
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

}  // namespace winsys::x11
