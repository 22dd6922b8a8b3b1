// The desktop on Cairo image surfaces, shown on an X11 display when there
// is one.
#include "platform/winsys/desktop.hpp"
#include "platform/winsys/desktop_canvas.hpp"
#include "platform/winsys/desktop_x11.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <numbers>
#include <set>

namespace winsys {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A rectangle of a top-level window's client area, in its pixels.
struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool holds(const Area& a) const { return a.x0 >= x0 && a.y0 >= y0 && a.x1 <= x1 && a.y1 <= y1; }
};

// Most areas a top-level window keeps apart before it shows their union.
constexpr std::size_t DAMAGE_AREAS = 8;

struct Window {
    WindowId parent = 0;
    int x = 0, y = 0;
    int width = 1, height = 1;  // client size
    bool visible = true;
    bool minimised = false;
    int order = 0;  // raise count: higher is on top
    int cursor = 0;
    std::string title;
    Surface raster;
    x11::XWindow shown = 0;    // its X window (top-level windows on a display)
    std::vector<Area> damage;  // drawn in since it was last shown (top-level windows)
    WindowProc proc;           // its own window procedure, if any
    int band = 0;              // rubber band shown on the display: 0 none, 7 line, 8 rectangle
    int band_x0 = 0, band_y0 = 0, band_x1 = 0, band_y1 = 0;
};

struct Font {
    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* scaled = nullptr;
    double size = 1.0;
    int escapement = 0;
    int ascent = 0;
};

// A queued user event before it becomes a message.
struct Event {
    enum class Kind { Message,
                      Resize,
                      Destroy } kind = Kind::Message;
    Message message;
};

struct Desktop {
    DesktopScreen screen;
    std::map<WindowId, Window> windows;
    WindowId next_id = 0x101;
    int raise_count = 0;
    std::map<int, Font> fonts;
    int next_font = 1;
    int fonts_created = 0;
    std::deque<Event> queue;
    int buttons = 0;  // 1 left, 2 right held
    int modifiers = 0;
    std::string clipboard;
    int beeps = 0;
    std::set<std::pair<WindowId, int>> hot_keys;
    WindowProc proc;
    bool display = false;         // windows are shown on the X display
    bool display_failed = false;  // DISPLAY named one that could not be opened
    WindowId pointer = 0;         // window of the last pointer event from the display
    WindowId capture = 0;         // window that takes every mouse event
    bool quit = false;            // the quit message was posted
};

#if defined(__SANITIZE_ADDRESS__)
#define TALVEX_DESKTOP_RELEASE_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TALVEX_DESKTOP_RELEASE_AT_EXIT 1
#endif
#endif

#ifdef TALVEX_DESKTOP_RELEASE_AT_EXIT
// Under the sanitizers everything Cairo and fontconfig keep for the process
// is given back at exit, so that the leak check sees only real leaks.
void release_at_exit() {
    reset_desktop();
    cairo_debug_reset_static_data();
    FcFini();
}
#endif

Desktop& desk() {
    static Desktop d;
#ifdef TALVEX_DESKTOP_RELEASE_AT_EXIT
    // The hook closes the X connection and frees the desktop: it is
    // registered after both d and the connection's state (a static of the
    // X side, built on its first use) are built, so that it runs before
    // either goes (statics go at exit in the reverse order of their
    // making, the hooks among them).
    static const bool registered = [] {
        (void)x11::connected();
        return std::atexit(release_at_exit) == 0;
    }();
    (void)registered;
#endif
    return d;
}

int clamp_side(int v) { return std::clamp(v, 1, DESKTOP_MAX_SIDE); }

Surface new_surface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, clamp_side(w), clamp_side(h)));
}

Window* find(WindowId w) {
    auto it = desk().windows.find(w);
    return it == desk().windows.end() ? nullptr : &it->second;
}

// A drawing context on a window's raster, crisp (no antialiasing).
struct Context {
    cairo_t* cr = nullptr;
    explicit Context(Window& win) {
        cr = cairo_create(win.raster.get());
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    ~Context() { cairo_destroy(cr); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

// Raster pixels as 32-bit words 0x00RRGGBB.
std::uint32_t* pixel_at(cairo_surface_t* s, int x, int y) {
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + x;
}

std::uint32_t to_raster(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

std::uint32_t from_raster(std::uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

void trace(cairo_t* cr, const std::vector<DevicePoint>& points) {
    // Pixel centres, so that a one-pixel line covers exactly one row.
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
}

std::string to_utf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c == 0 ? ' ' : c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A rubber band drawn by inverting the pixels under it: a solid line, or
// a dotted rectangle.
void draw_band(const Window& win, cairo_t* cr, int ox, int oy) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.0);
    const double x0 = ox + win.band_x0 + 0.5, y0 = oy + win.band_y0 + 0.5;
    const double x1 = ox + win.band_x1 + 0.5, y1 = oy + win.band_y1 + 0.5;
    if (win.band == 7) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    } else {
        const double dots[] = {1.0, 1.0};
        cairo_set_dash(cr, dots, 2, 0.0);
        cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a window's raster and its visible children at (ox, oy); with_bands
// adds the rubber bands, which only the display shows.
void composite(const Window& win, cairo_t* cr, int ox, int oy, bool with_bands) {
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, win.width, win.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, win.raster.get(), ox, oy);
    cairo_paint(cr);
    std::vector<std::pair<int, const Window*>> children;
    for (const auto& [id, child] : desk().windows)
        if (child.parent != 0 && find(child.parent) == &win && child.visible && !child.minimised)
            children.emplace_back(child.order, &child);
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, child] : children) composite(*child, cr, ox + child->x, oy + child->y, with_bands);
    if (with_bands && win.band != 0) draw_band(win, cr, ox, oy);
    cairo_restore(cr);
}

void push(Event::Kind kind, const Message& m) { desk().queue.push_back(Event{kind, m}); }

// The top-level window that holds w (w itself for a top-level window).
Window* top_of(WindowId w) {
    Window* win = find(w);
    for (int depth = 0; win && win->parent != 0 && depth < 64; ++depth) win = find(win->parent);
    return win;
}

// Adds an area to what the display shows out of date of a top-level
// window.  A few areas are kept apart (the answer field and the strip
// above it, say); beyond that their union is shown.
void damage(Window& top, Area a) {
    a.x0 = std::max(a.x0, 0);
    a.y0 = std::max(a.y0, 0);
    a.x1 = std::min(a.x1, top.width);
    a.y1 = std::min(a.y1, top.height);
    if (a.empty()) return;
    std::vector<Area>& d = top.damage;
    for (const Area& known : d)
        if (known.holds(a)) return;
    std::erase_if(d, [&](const Area& known) { return a.holds(known); });
    d.push_back(a);
    if (d.size() <= DAMAGE_AREAS) return;
    Area all = d.front();
    for (const Area& k : d) {
        all.x0 = std::min(all.x0, k.x0);
        all.y0 = std::min(all.y0, k.y0);
        all.x1 = std::max(all.x1, k.x1);
        all.y1 = std::max(all.y1, k.y1);
    }
    d.assign(1, all);
}

// Marks what the display shows of w as out of date: the part of its
// top-level window that w covers (inside each of its parents).
void touch(WindowId w) {
    if (!desk().display) return;
    Window* win = find(w);
    if (!win) return;
    Area a{0, 0, win->width, win->height};
    for (int depth = 0; win->parent != 0 && depth < 64; ++depth) {
        a = {a.x0 + win->x, a.y0 + win->y, a.x1 + win->x, a.y1 + win->y};
        win = find(win->parent);
        if (!win) return;
        a = {std::max(a.x0, 0), std::max(a.y0, 0), std::min(a.x1, win->width), std::min(a.y1, win->height)};
    }
    if (win->parent == 0) damage(*win, a);
}

// The deepest visible window under the point (x, y) of window w's client
// area, with the point in that window's client pixels.
WindowId window_at(WindowId w, int& x, int& y) {
    for (int depth = 0; depth < 64; ++depth) {
        WindowId hit = 0;
        int order = -1;
        for (const auto& [id, child] : desk().windows) {
            if (child.parent != w || !child.visible || child.minimised || child.order <= order) continue;
            if (x >= child.x && x < child.x + child.width && y >= child.y && y < child.y + child.height) {
                hit = id;
                order = child.order;
            }
        }
        if (hit == 0) return w;
        x -= find(hit)->x;
        y -= find(hit)->y;
        w = hit;
    }
    return w;
}

// Shows what is out of date of a top-level window's client area (its
// visible children composited) on the display: each area is composed on
// an image of its own size and sent.  Nothing is drawn for a connection
// that is known to be broken.
void present(Window& win) {
    const std::vector<Area> parts = std::move(win.damage);
    win.damage.clear();
    if (win.shown == 0 || !win.visible || win.minimised || x11::lost()) return;
    for (const Area& a : parts) {
        Surface part = new_surface(a.x1 - a.x0, a.y1 - a.y0);
        cairo_t* cr = cairo_create(part.get());
        canvas_fill_rect(cr, 0, 0, a.x1 - a.x0, a.y1 - a.y0, 0);
        composite(win, cr, -a.x0, -a.y0, true);
        cairo_destroy(cr);
        x11::put(win.shown, part.get(), a.x0, a.y0);
    }
}

// Shows every top-level window that was drawn in since it was last shown.
void show_drawn() {
    bool any = false;
    for (auto& [id, win] : desk().windows)
        if (!win.damage.empty() && win.parent == 0) {
            present(win);
            any = true;
        }
    if (any) x11::flush();
}

WindowId window_of(x11::XWindow xw) {
    for (const auto& [id, win] : desk().windows)
        if (win.shown == xw) return id;
    return 0;
}

// Turns one user action on the display into queued events.
void take_input(const x11::Input& in) {
    Desktop& d = desk();
    const WindowId top = window_of(in.window);
    if (top == 0) return;
    using Kind = x11::Input::Kind;
    if (in.kind != Kind::Uncovered && in.kind != Kind::Resize && in.kind != Kind::Destroyed)
        d.modifiers = in.modifiers & 15;
    switch (in.kind) {
        case Kind::Button:
        case Kind::Motion: {
            int x = in.x, y = in.y;
            WindowId w = window_at(top, x, y);
            if (d.capture != 0 && find(d.capture)) {
                // The captured window takes the event in its own pixels.
                w = d.capture;
                x = in.x;
                y = in.y;
                for (const Window* c = find(w); c && c->parent != 0; c = find(c->parent)) {
                    x -= c->x;
                    y -= c->y;
                }
            }
            d.pointer = w;
            if (in.kind == Kind::Motion)
                desktop_post_mouse_move(w, x, y);
            else
                desktop_post_button(w, in.button, in.down, x, y);
            break;
        }
        case Kind::Char:
        case Kind::Key: {
            // Keys go to the window under the pointer.  Input is taken from
            // the window the mouse was last seen in, so a key typed before
            // any move of the mouse over this window first tells where the
            // pointer is.
            if (d.pointer == 0 || top_of(d.pointer) != find(top)) {
                int x = in.x, y = in.y;
                d.pointer = window_at(top, x, y);
                desktop_post_mouse_move(d.pointer, x, y);
            }
            const WindowId w = d.pointer;
            if (in.kind == Kind::Char)
                desktop_post_char(w, in.code);
            else
                desktop_post_navigation_key(w, in.code);
            break;
        }
        case Kind::Close: desktop_post_close_request(top); break;
        case Kind::Resize: desktop_post_resize(top, in.x, in.y); break;
        case Kind::Uncovered: touch(top); break;
        case Kind::Destroyed:
            find(top)->shown = 0;
            desktop_post_destroy(top);
            break;
        case Kind::Nothing: break;
    }
}

// Takes every user action the display has ready.
void pump() {
    if (!desk().display) return;
    x11::Input in;
    while (x11::next_input(in, 0)) take_input(in);
}

void push_message(WindowId w, Msg type, int wparam, int x = 0, int y = 0) {
    Message m;
    m.window = w;
    m.type = type;
    m.wparam = wparam;
    m.x = x;
    m.y = y;
    push(Event::Kind::Message, m);
}

}  // namespace

DesktopScreen& desktop_screen() { return desk().screen; }

void desktop_set_window_proc(WindowProc proc) { desk().proc = std::move(proc); }

void desktop_set_own_window_proc(WindowId w, WindowProc proc) {
    if (Window* win = find(w)) win->proc = std::move(proc);
}

WindowId desktop_create_window(WindowId parent, int x, int y, int w, int h, bool visible,
                               const std::string& title) {
    if (parent != 0 && !find(parent)) return 0;
    Desktop& d = desk();
    const WindowId id = d.next_id++;
    Window win;
    win.parent = parent;
    win.x = x;
    win.y = y;
    win.width = clamp_side(w);
    win.height = clamp_side(h);
    win.visible = visible;
    win.order = ++d.raise_count;
    win.title = title;
    win.raster = new_surface(win.width, win.height);
    if (d.display && parent == 0) win.shown = x11::create(x, y, win.width, win.height, visible, title);
    d.windows.emplace(id, std::move(win));
    touch(id);
    Message m;
    m.window = id;
    m.type = Msg::Create;
    desktop_dispatch(m);
    return id;
}

bool desktop_window_exists(WindowId w) { return find(w) != nullptr; }

void desktop_destroy_window(WindowId w) {
    if (!find(w)) return;
    std::vector<WindowId> children;
    for (const auto& [id, win] : desk().windows)
        if (win.parent == w) children.push_back(id);
    for (WindowId c : children) desktop_destroy_window(c);
    Message m;
    m.window = w;
    m.type = Msg::Destroy;
    desktop_dispatch(m);
    Window* win = find(w);
    if (!win) return;
    if (win->shown != 0) x11::destroy(win->shown);
    const WindowId parent = win->parent;
    desk().windows.erase(w);
    if (desk().pointer == w) desk().pointer = 0;
    if (desk().capture == w) desk().capture = 0;
    touch(parent);
}

std::string desktop_window_title(WindowId w) {
    const Window* win = find(w);
    return win ? win->title : std::string();
}

WindowId desktop_parent(WindowId w) {
    const Window* win = find(w);
    return win ? win->parent : 0;
}

void desktop_client_size(WindowId w, int& width, int& height) {
    const Window* win = find(w);
    width = win ? win->width : 0;
    height = win ? win->height : 0;
}

void desktop_set_client_size(WindowId w, int width, int height) {
    Window* win = find(w);
    if (!win) return;
    win->width = clamp_side(width);
    win->height = clamp_side(height);
    if (win->shown != 0) x11::resize(win->shown, win->width, win->height);
    touch(w);
    Message m;
    m.window = w;
    m.type = Msg::Size;
    m.wparam = 0;
    m.x = win->width;
    m.y = win->height;
    desktop_dispatch(m);
}

void desktop_position(WindowId w, int& x, int& y) {
    const Window* win = find(w);
    x = win ? win->x : 0;
    y = win ? win->y : 0;
}

void desktop_move(WindowId w, int x, int y) {
    if (Window* win = find(w)) {
        win->x = x;
        win->y = y;
        if (win->shown != 0) x11::move(win->shown, x, y);
        touch(w);
    }
}

void desktop_show(WindowId w, bool visible, bool minimised, bool activate) {
    if (Window* win = find(w)) {
        win->visible = visible;
        win->minimised = minimised;
        if (win->shown != 0) x11::show(win->shown, visible, minimised, activate);
        touch(w);
        touch(win->parent);
    }
}

bool desktop_visible(WindowId w) {
    const Window* win = find(w);
    return win && win->visible && !win->minimised;
}

bool desktop_minimised(WindowId w) {
    const Window* win = find(w);
    return win && win->minimised;
}

void desktop_raise(WindowId w) {
    if (Window* win = find(w)) {
        // Only a change of order is shown: selecting a window raises it
        // again and again.
        const bool on_top = win->order == desk().raise_count;
        win->order = ++desk().raise_count;
        if (on_top) return;
        if (win->shown != 0) x11::raise(win->shown);
        touch(win->parent);
    }
}

void desktop_set_class_cursor(WindowId w, int shape) {
    if (Window* win = find(w)) {
        win->cursor = shape;
        // The display shows a top-level window's cursor.
        if (Window* top = top_of(w); top && top->shown != 0) x11::set_cursor(top->shown, shape);
    }
}

int desktop_class_cursor(WindowId w) {
    const Window* win = find(w);
    return win ? win->cursor : 0;
}

void desktop_raster_size(WindowId w, int& width, int& height) {
    const Window* win = find(w);
    width = win ? cairo_image_surface_get_width(win->raster.get()) : 0;
    height = win ? cairo_image_surface_get_height(win->raster.get()) : 0;
}

void desktop_resize_raster(WindowId w, int width, int height, std::uint32_t fill) {
    Window* win = find(w);
    if (!win) return;
    Surface next = new_surface(width, height);
    cairo_t* cr = cairo_create(next.get());
    canvas_source(cr, fill);
    cairo_paint(cr);
    cairo_set_source_surface(cr, win->raster.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    win->raster = std::move(next);
    touch(w);
}

std::uint32_t desktop_pixel(WindowId w, int x, int y) {
    const Window* win = find(w);
    if (!win) return 0;
    cairo_surface_t* s = win->raster.get();
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return 0;
    cairo_surface_flush(s);
    return from_raster(*pixel_at(s, x, y) & 0xFFFFFF);
}

void canvas_source(cairo_t* cr, std::uint32_t colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

void canvas_fill_rect(cairo_t* cr, int x, int y, int width, int height, std::uint32_t colour) {
    if (width <= 0 || height <= 0) return;
    canvas_source(cr, colour);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

void canvas_polyline(cairo_t* cr, const std::vector<DevicePoint>& points, std::uint32_t colour, int width,
                     LineStyle style) {
    // Pixel centres, so that a one-pixel line covers exactly one row.
    std::vector<DevicePointF> centres(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) centres[i] = {points[i].x + 0.5, points[i].y + 0.5};
    canvas_polyline(cr, centres, colour, width, style);
}

void canvas_polyline(cairo_t* cr, const std::vector<DevicePointF>& points, std::uint32_t colour, int width,
                     LineStyle style) {
    if (points.empty()) return;
    canvas_source(cr, colour);
    const double lw = std::max(1, width);
    // A solid line whose points all coincide is a dot of the pen: the
    // square its caps cover (PDF viewers draw nothing for such a path).
    const bool dot = std::all_of(points.begin(), points.end(), [&](const DevicePointF& p) {
        return p.x == points[0].x && p.y == points[0].y;
    });
    if (dot && style == LineStyle::Solid) {
        cairo_rectangle(cr, points[0].x - lw / 2, points[0].y - lw / 2, lw, lw);
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, lw);
    // The thin pen turns its corners round: a sharp turn of a small letter
    // must not spike out of it.  Thicker pens are mitred.
    cairo_set_line_join(cr, lw < 1.5 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    // Solid lines cover their end pixels as the system's pens do; dashes
    // keep their lengths.
    cairo_set_line_cap(cr, style == LineStyle::Solid ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    std::vector<double> dashes;
    switch (style) {
        case LineStyle::Dotted: dashes = {2, 2}; break;
        case LineStyle::Dashed: dashes = {12, 6}; break;
        case LineStyle::DashDot: dashes = {12, 4, 2, 4}; break;
        case LineStyle::Solid: break;
    }
    for (double& v : dashes) v *= lw;
    if (!dashes.empty()) cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0.0);
    if (points.size() == 1) {
        cairo_move_to(cr, points[0].x, points[0].y);
        cairo_close_path(cr);
    } else {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_stroke(cr);
}

void canvas_polygon(cairo_t* cr, const std::vector<DevicePoint>& points, std::uint32_t fill, std::uint32_t edge) {
    if (points.empty()) return;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    trace(cr, points);
    cairo_close_path(cr);
    canvas_source(cr, fill);
    cairo_fill_preserve(cr);
    canvas_source(cr, edge);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(cr);
}

void desktop_fill_rect(WindowId w, int x, int y, int width, int height, std::uint32_t colour) {
    Window* win = find(w);
    if (!win || width <= 0 || height <= 0) return;
    Context c(*win);
    canvas_fill_rect(c.cr, x, y, width, height, colour);
    touch(w);
}

void desktop_polyline(WindowId w, const std::vector<DevicePoint>& points, std::uint32_t colour, int width,
                      LineStyle style) {
    Window* win = find(w);
    if (!win || points.empty()) return;
    Context c(*win);
    canvas_polyline(c.cr, points, colour, width, style);
    touch(w);
}

void desktop_polyline(WindowId w, const std::vector<DevicePointF>& points, std::uint32_t colour, int width,
                      LineStyle style) {
    Window* win = find(w);
    if (!win || points.empty()) return;
    Context c(*win);
    cairo_set_antialias(c.cr, CAIRO_ANTIALIAS_GRAY);
    canvas_polyline(c.cr, points, colour, width, style);
    touch(w);
}

void desktop_dot(WindowId w, int x, int y, std::uint32_t colour) { desktop_fill_rect(w, x, y, 1, 1, colour); }

void desktop_polygon(WindowId w, const std::vector<DevicePoint>& points, std::uint32_t fill,
                     std::uint32_t edge) {
    Window* win = find(w);
    if (!win || points.empty()) return;
    Context c(*win);
    canvas_polygon(c.cr, points, fill, edge);
    touch(w);
}

void desktop_pixel_row(WindowId w, int x, int y, const std::vector<std::uint32_t>& colours) {
    Window* win = find(w);
    if (!win) return;
    cairo_surface_t* s = win->raster.get();
    const int rw = cairo_image_surface_get_width(s);
    const int rh = cairo_image_surface_get_height(s);
    if (y < 0 || y >= rh) return;
    cairo_surface_flush(s);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const long px = static_cast<long>(x) + static_cast<long>(i);
        if (px >= 0 && px < rw) *pixel_at(s, static_cast<int>(px), y) = to_raster(colours[i]);
    }
    cairo_surface_mark_dirty(s);
    touch(w);
}

void desktop_scroll(WindowId w, int dy, std::uint32_t fill) {
    Window* win = find(w);
    if (!win || dy == 0) return;
    int rw = 0, rh = 0;
    desktop_raster_size(w, rw, rh);
    Surface next = new_surface(rw, rh);
    cairo_t* cr = cairo_create(next.get());
    canvas_source(cr, fill);
    cairo_paint(cr);
    cairo_set_source_surface(cr, win->raster.get(), 0, dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    win->raster = std::move(next);
    touch(w);
}

int desktop_create_font(const std::string& face, int height, int escapement, bool italic) {
    Desktop& d = desk();
    std::string family = face;
    bool bold = false;
    for (const char* word : {" Bold", " Italic"}) {
        const auto at = family.find(word);
        if (at == std::string::npos) continue;
        if (std::strcmp(word, " Bold") == 0)
            bold = true;
        else
            italic = true;
        family.erase(at, std::strlen(word));
    }
    Font f;
    f.face = cairo_toy_font_face_create(family.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    // Unhinted: advances are the font's own, so widths follow its metrics.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_matrix_t unit, ctm;
    cairo_matrix_init_scale(&unit, 1000.0, 1000.0);
    cairo_matrix_init_identity(&ctm);
    // The height is the character cell (ascent + descent), as the system's
    // fonts take it: scale the em so that the cell has that height (measured
    // on a large em, unhinted, so that rounding does not distort it).
    cairo_font_options_t* exact = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(exact, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* probe = cairo_scaled_font_create(f.face, &unit, &ctm, exact);
    cairo_font_options_destroy(exact);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(probe, &fe);
    cairo_scaled_font_destroy(probe);
    const double cell = (fe.ascent + fe.descent) / 1000.0;
    f.size = cell > 0 ? std::max(1, height) / cell : std::max(1, height);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, f.size, f.size);
    f.scaled = cairo_scaled_font_create(f.face, &size, &ctm, options);
    cairo_font_options_destroy(options);
    cairo_scaled_font_extents(f.scaled, &fe);
    f.ascent = static_cast<int>(std::lround(fe.ascent));
    f.escapement = escapement;
    const int id = d.next_font++;
    d.fonts.emplace(id, f);
    ++d.fonts_created;
    return id;
}

void desktop_delete_font(int font) {
    auto it = desk().fonts.find(font);
    if (it == desk().fonts.end()) return;
    cairo_scaled_font_destroy(it->second.scaled);
    cairo_font_face_destroy(it->second.face);
    desk().fonts.erase(it);
}

int desktop_fonts_created() { return desk().fonts_created; }

int desktop_font_ascent(int font) {
    auto it = desk().fonts.find(font);
    return it == desk().fonts.end() ? 0 : it->second.ascent;
}

int desktop_text_width(int font, const std::string& text) {
    auto it = desk().fonts.find(font);
    if (it == desk().fonts.end() || text.empty()) return 0;
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(it->second.scaled, to_utf8(text).c_str(), &te);
    return static_cast<int>(std::lround(te.x_advance));
}

void canvas_text(cairo_t* cr, int font, int x, int y, const std::string& text, std::uint32_t colour) {
    auto it = desk().fonts.find(font);
    if (it == desk().fonts.end() || text.empty()) return;
    const Font& f = it->second;
    cairo_set_scaled_font(cr, f.scaled);
    canvas_source(cr, colour);
    // The baseline origin lies one ascent below the top-left corner, along
    // the text's downward direction.
    const double angle = f.escapement / 10.0 * std::numbers::pi / 180.0;
    cairo_translate(cr, x + f.ascent * std::sin(angle), y + f.ascent * std::cos(angle));
    cairo_rotate(cr, -angle);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, to_utf8(text).c_str());
}

void desktop_text(WindowId w, int font, int x, int y, const std::string& text, std::uint32_t colour) {
    Window* win = find(w);
    if (!win) return;
    Context c(*win);
    canvas_text(c.cr, font, x, y, text, colour);
    touch(w);
}

namespace {

// The file a PNG picture is written to, with the system error of its first
// failed write.
struct PngOutput {
    int fd = -1;
    int error = 0;
};

cairo_status_t write_png_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto& out = *static_cast<PngOutput*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(out.fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = errno;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool desktop_write_png(WindowId w, const std::string& file, int* error) {
    int unused = 0;
    int& failure = error ? *error : unused;
    failure = 0;
    const Window* win = find(w);
    if (!win) {
        failure = EBADF;
        return false;
    }
    Surface picture = new_surface(win->width, win->height);
    cairo_t* cr = cairo_create(picture.get());
    composite(*win, cr, 0, 0, false);
    cairo_destroy(cr);
    // A new file of its own beside the name, made exclusively, that takes
    // the name only when every byte reached it: a picture cut short (a full
    // disk, a file-size limit) never stands under the name as if it were
    // whole.
    std::string made = file + ".XXXXXX";
    PngOutput out;
    out.fd = ::mkstemp(made.data());
    if (out.fd < 0) {
        failure = errno;
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(out.fd, 0666 & ~mask);
    const cairo_status_t written = cairo_surface_write_to_png_stream(picture.get(), write_png_bytes, &out);
    if (written != CAIRO_STATUS_SUCCESS && out.error == 0) out.error = written == CAIRO_STATUS_NO_MEMORY ? ENOMEM : EIO;
    // The bytes still on their way show their failure at the close.
    if (::close(out.fd) != 0 && out.error == 0) out.error = errno;
    if (out.error == 0 && ::rename(made.c_str(), file.c_str()) != 0) out.error = errno;
    if (out.error != 0) {
        ::unlink(made.c_str());
        failure = out.error;
        return false;
    }
    return true;
}

void desktop_post_mouse_move(WindowId w, int x, int y) { push_message(w, Msg::MouseMove, desk().buttons, x, y); }

void desktop_post_button(WindowId w, int button, bool down, int x, int y) {
    const int bit = button == 2 ? 2 : 1;
    Msg type = button == 2 ? (down ? Msg::RButtonDown : Msg::RButtonUp)
                           : (down ? Msg::LButtonDown : Msg::LButtonUp);
    if (down)
        desk().buttons |= bit;
    else
        desk().buttons &= ~bit;
    push_message(w, type, desk().buttons, x, y);
}

void desktop_post_char(WindowId w, int code) { push_message(w, Msg::Char, code); }
void desktop_post_function_key(WindowId w, int number) { push_message(w, Msg::KeyDown, 111 + number); }
void desktop_post_navigation_key(WindowId w, int virtual_key) { push_message(w, Msg::KeyDown, virtual_key); }
void desktop_post_close_request(WindowId w) { push_message(w, Msg::Close, 0); }
void desktop_post_expose(WindowId w) { push_message(w, Msg::Paint, 0); }

void desktop_post_destroy(WindowId w) {
    Message m;
    m.window = w;
    push(Event::Kind::Destroy, m);
}

void desktop_post_resize(WindowId w, int width, int height) {
    Message m;
    m.window = w;
    m.x = width;
    m.y = height;
    push(Event::Kind::Resize, m);
}

void desktop_post_message(const Message& m) { push(Event::Kind::Message, m); }
void desktop_set_modifiers(int bits) { desk().modifiers = bits & 15; }
int desktop_modifiers() { return desk().modifiers; }
void desktop_set_clipboard_text(const std::string& text) { desk().clipboard = text; }

std::string desktop_clipboard_text() {
    // The owner of a selection answers at once; one that does not within
    // 2 s gives no text rather than a hung program.
    if (desk().display) return x11::selection_text(2000);
    return desk().clipboard;
}

void desktop_set_capture(WindowId w) { desk().capture = find(w) ? w : 0; }
WindowId desktop_capture() { return desk().capture; }
void desktop_post_quit(int) { desk().quit = true; }
bool desktop_quit_posted() { return desk().quit; }

void desktop_set_band(WindowId w, int kind, int x0, int y0, int x1, int y1) {
    Window* win = find(w);
    if (!win) return;
    win->band = kind == 7 || kind == 8 ? kind : 0;
    win->band_x0 = x0;
    win->band_y0 = y0;
    win->band_x1 = x1;
    win->band_y1 = y1;
    touch(w);
}

int desktop_band(WindowId w, int& x0, int& y0, int& x1, int& y1) {
    const Window* win = find(w);
    if (!win || win->band == 0) return 0;
    x0 = win->band_x0;
    y0 = win->band_y0;
    x1 = win->band_x1;
    y1 = win->band_y1;
    return win->band;
}

bool desktop_take_message(Message& m) {
    Desktop& d = desk();
    if (d.display && d.queue.empty()) {
        desktop_flush();
        pump();
    }
    while (!d.queue.empty()) {
        Event e = d.queue.front();
        d.queue.pop_front();
        switch (e.kind) {
            case Event::Kind::Message: m = e.message; return true;
            case Event::Kind::Resize: {
                // The user's resize: the system changes the window and sends
                // it the size message itself.  A top-level window stays
                // within the screen, as the system keeps a window within its
                // largest size: a raster beyond what the screen can show
                // would only take memory and drawing time (the display is
                // told the size kept).
                int width = e.message.x, height = e.message.y;
                if (desktop_parent(e.message.window) == 0) {
                    width = std::min(width, std::max(1, d.screen.width));
                    height = std::min(height, std::max(1, d.screen.height));
                }
                desktop_set_client_size(e.message.window, width, height);
                break;
            }
            case Event::Kind::Destroy: desktop_destroy_window(e.message.window); break;
        }
    }
    return false;
}

int desktop_dispatch(const Message& m) {
    if (const Window* win = find(m.window); win && win->proc) {
        // Called on a copy: the procedure may destroy its window.
        const WindowProc proc = win->proc;
        return proc(m);
    }
    return desk().proc ? desk().proc(m) : 0;
}
bool desktop_queue_empty() { return desk().queue.empty(); }

void desktop_beep(bool error) {
    ++desk().beeps;
    if (desk().display) x11::bell(error);
}

bool desktop_message_box(const std::string& caption, int icon, const std::string& text) {
    Desktop& d = desk();
    if (!d.display || x11::lost()) return false;
    show_drawn();
    // Modal: the other windows are still shown again when uncovered and
    // follow their size changes; clicks, moves, keys and close requests on
    // them are not taken while the box waits.
    return x11::message_box(caption, icon, text, [](const x11::Input& in) {
        using Kind = x11::Input::Kind;
        if (in.kind == Kind::Uncovered || in.kind == Kind::Resize || in.kind == Kind::Destroyed) take_input(in);
        show_drawn();
    });
}
int desktop_beeps() { return desk().beeps; }
void desktop_register_hot_key(WindowId w, int id) { desk().hot_keys.insert({w, id}); }

bool desktop_use_display(std::string& message) {
    Desktop& d = desk();
    message.clear();
    if (d.display) return !x11::lost();
    // A display that could not be opened is tried, and said, once.
    if (d.display_failed) return false;
    if (!x11::connect(message)) {
        d.display_failed = !message.empty();
        return false;
    }
    d.display = true;
    DesktopScreen& screen = d.screen;
    x11::screen_size(screen.width, screen.height, screen.width_mm, screen.bits_per_pixel);
    // Windows made before the connection stay off screen.
    return true;
}

bool desktop_on_display() { return desk().display; }
bool desktop_display_lost() { return desk().display && x11::lost(); }

void desktop_flush() {
    // While queued input waits to be taken, the program is still working
    // through a batch of the user's actions (a pasted text, keys typed
    // ahead): what it draws meanwhile is shown once, when it has taken the
    // batch and looks for more.
    if (!desk().display || !desk().queue.empty()) return;
    show_drawn();
}

bool desktop_wait_input(int timeout_ms) {
    Desktop& d = desk();
    if (!d.queue.empty()) return true;
    if (!d.display || d.quit) return false;
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
    while (d.queue.empty() && !x11::lost() && !d.quit) {
        desktop_flush();
        int wait = -1;
        if (timeout_ms >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() < 0) break;
            wait = static_cast<int>(left.count());
        }
        x11::Input in;
        if (!x11::next_input(in, wait)) break;
        take_input(in);
    }
    desktop_flush();
    return !d.queue.empty();
}

void reset_desktop() {
    Desktop& d = desk();
    x11::disconnect();
    for (auto& [id, f] : d.fonts) {
        cairo_scaled_font_destroy(f.scaled);
        cairo_font_face_destroy(f.face);
    }
    WindowProc proc = std::move(d.proc);
    d = Desktop{};
    d.proc = std::move(proc);
}

}  // namespace winsys
