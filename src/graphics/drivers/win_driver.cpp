// The screen driver: open, capabilities, device windows, pictures, text
// extent and the controls the kernel sends.
#include "graphics/drivers/win_driver.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/drivers/win_layer.hpp"

namespace kvgl {

// The 18 default colours that open hands to WIN_DEFAULT_PALETTE, which sets them from colour index
// 2 on; open passes min(highest colour, 19) - 1 entries, so a device with highest index 8 gets the
// first 7 and one with 255 gets all 18.
const std::array<std::array<int, 3>, 18> WIN_DEFAULT_COLOURS_SCREEN = {{
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {0, 255, 255},
    {255, 0, 255},
    {255, 255, 0},
    {219, 147, 112},
    {35, 107, 142},
    {255, 127, 0},
    {219, 112, 219},
    {204, 127, 50},
    {204, 50, 50},
    {142, 35, 107},
    {165, 42, 42},
    {0, 0, 0},
    {192, 192, 192},
    {128, 128, 128},
    {255, 255, 255},
}};

namespace screen {
namespace {

// The graphics dialogue's plot windows; its windows 2 ... 7 are never saved.
bool plot_window(int n) { return n == 1 || n == 8; }

// value per cent of m, in 64 bits so that no request can overflow.
int per_cent(int m, int value) {
    // The product is formed in 64 bits before the division and clamped back into int range; e.g. m
    // = 600, value = 25 gives 150, and a negative value truncates toward zero.
    const long long v = static_cast<long long>(m) * value / 100;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Built on the first call and shared by every drawing call in this file, so the layer's function
// objects are made only once.
const WIN_LAYER& layer() {
    static const WIN_LAYER l = screen_layer();
    return l;
}

// Maximum x and y of a window's parent (the screen for parent code 0).
void parent_size(const SCREEN_WINDOW& w, int& pw, int& ph) {
    const SCREEN_STATE& s = screen_state();
    int nx, ny;
    // Parent code 0 is the screen, a positive code is a device window asked with mode 1, and a
    // negative code is a raw handle (negated) asked with mode 3; nx and ny are not used.
    if (w.parent == 0) {
        pw = s.screen_max_x;
        ph = s.screen_max_y;
    } else if (w.parent > 0) {
        win_get_client_size(1, w.parent, 0, pw, ph, nx, ny);
    } else {
        win_get_client_size(3, -w.parent, 0, pw, ph, nx, ny);
    }
}

// Steps 1-4 of the activation: size, capability reals, transform, select.
void activate(bool stay_fresh) {
    SCREEN_STATE& s = screen_state();
    SCREEN_WINDOW* w = screen_window(s.current);
    if (!w || w->kind == 0) return;
    if (s.follow) s.input_list[0] = s.current;
    if (w->fresh) screen_read_size(s.current, true);
    // A scale of at least 1 keeps the divisions below finite for a window whose size reads as
    // zero.
    const float scale = std::max(w->scale, 1.0f);
    auto& r = s.drawing.capability_reals;
    // Capability reals 0 and 1 are the window size in normalised units, where the smaller side is
    // 1: a 800 x 600 client with scale 600 gives 1.333 and 1.0.
    r[0] = static_cast<float>(w->max_x) / scale;
    r[1] = static_cast<float>(w->max_y) / scale;
    // screen_mm per screen pixel times the pixels per normalised unit, over 1000; e.g. screen_mm
    // 400, screen_max_x 1919, scale 600 gives about 0.125.
    r[3] = static_cast<float>(s.screen_mm) * scale / static_cast<float>(std::max(s.screen_max_x, 1)) / 1000.0f;
    r[4] = 1.0f / (0.1f + scale);
    // S and T are equal so a normalised unit spans the same pixels on both axes; mode 4 recomputes
    // the coefficients whether or not they were valid.
    s.drawing.S = s.drawing.T = scale;
    WIN_SET_TRANSFORM(s.drawing, 0, 0, 0, 0, 4);
    s.active = s.current;
    win_select_window(s.active);
    // With stay_fresh the window stays fresh, so the next picture begin still activates it and
    // reads its size again.
    if (!stay_fresh) w->fresh = false;
}

void create_window(int n, int kind, int parent) {
    SCREEN_STATE& s = screen_state();
    // Callers pass a number within 1 ... 30 (device_window checks it; open passes 1), so the
    // pointer is dereferenced unchecked.
    SCREEN_WINDOW& w = *screen_window(n);
    if (w.kind != 0) {
        s.pending_status = SCREEN_WINDOW_EXISTS;
        return;
    }
    if (kind == 2 && (!screen_window(parent) || screen_window(parent)->kind == 0)) {
        s.pending_status = SCREEN_NO_PARENT;
        return;
    }
    // The layer has window classes for windows 1 ... 10 only, and knows
    // these three kinds.
    if (n > SCREEN_CREATED_WINDOWS || kind < 1 || kind > 3) {
        s.pending_status = SCREEN_BAD_WINDOW;
        return;
    }
    // The parent size starts as the screen's; a child of a fresh device window stores the parent's
    // size in the layer and copies it into the parent's entry.
    int pw = s.screen_max_x, ph = s.screen_max_y, nx, ny;
    if (kind == 3) win_get_client_size(3, parent, 0, pw, ph, nx, ny);
    if (kind == 2) {
        SCREEN_WINDOW& p = *screen_window(parent);
        win_get_client_size(1, parent, p.fresh ? 1 : 0, pw, ph, nx, ny);
        if (p.fresh) {
            p.max_x = pw;
            p.max_y = ph;
            p.scale = static_cast<float>(std::min(pw, ph));
        }
    }
    std::array<int, 13> o{};
    std::array<float, 1> reals{};
    std::array<int, 2> lengths{};
    std::array<OptionText, 2> texts{};
    FETCH_DEVICE_OPTIONS(o, 13, reals, 0, lengths, texts, 2);
    // o[12] == 1 asks that window 1 survive close_all, which then passes 0 instead of 1 to the
    // close control.
    if (n == 1) s.keep_window_1 = o[12] == 1;
    // At most 40 characters of the first text are taken; a negative length gives an empty title,
    // which the check below replaces.
    std::string title(texts[0].data(), static_cast<std::size_t>(std::clamp(lengths[0], 0, 40)));
    if (title.find_first_not_of(' ') == std::string::npos) {
        char t[24];  // "KVGL-F " and any int
        std::snprintf(t, sizeof t, "KVGL-F %02d", n);
        title = t;
    }
    int x1 = o[2], x2 = o[3], y1 = o[4], y2 = o[5];
    const int m = std::min(pw, ph);
    // A units digit of 0 in o[6] means the four coordinates are per cent of the parent's smaller
    // side: m = 600 turns 10 ... 90 into 60 ... 540; the tens digit goes on to the layer as
    // parameters[6].
    if (o[6] % 10 == 0) {
        x1 = per_cent(m, x1);
        x2 = per_cent(m, x2);
        y1 = per_cent(m, y1);
        y2 = per_cent(m, y2);
    }
    // An empty or inverted rectangle falls back to a default: with m = 600 a top-level window gets
    // x 240 ... 720, y 0 ... 360, and a child x 120 ... 480, y 150 ... 450.
    if (x1 >= x2 || y1 >= y2) {
        if (kind == 1) {
            x1 = 40 * m / 100, x2 = 120 * m / 100, y1 = 0, y2 = 60 * m / 100;
        } else {
            x1 = m / 5, x2 = 80 * m / 100, y1 = m / 4, y2 = 75 * m / 100;
        }
    }
    // An out-of-range background becomes 0 and an out-of-range border 1, so the layer gets only
    // indices the device has.
    const int background = o[1] > s.highest_colour ? 0 : o[1];
    const int border = o[11] < 1 || o[11] > s.highest_colour ? 1 : o[11];
    // The top edge y2 is handed over as ph - y2, its distance down from the parent's maximum y;
    // o[7] is split into its units and tens digits.
    const int parameters[12] = {o[0], background, x1, ph - y2, x2 - x1, y2 - y1, o[6] / 10, o[7] % 10,
                                o[7] / 10, o[8], o[10], border};
    std::vector<int> title_words(title.begin(), title.end());
    std::vector<int> text2(texts[1].data(), texts[1].data() + std::clamp(lengths[1], 0, 40));
    win_create_window(n, kind, parent, parameters, title_words.data(), static_cast<int>(title_words.size()),
                      text2.data(), static_cast<int>(text2.size()));
    w.kind = kind;
    // The parent is stored in the form parent_size reads: 0 the screen, the device window's
    // number, or the raw handle negated.
    w.parent = kind == 1 ? 0 : (kind == 2 ? parent : -parent);
    w.background = background;
    w.fresh = true;
    s.current = n;
    screen_read_size(n, true);
    // Only plot windows 1 and 8 are set up for snapshots.
    win_set_snapshot(n, plot_window(n));
}

void move_or_resize(int n, bool move, const DEVICE_INTERFACE& d) {
    SCREEN_WINDOW& w = *screen_window(n);
    int x = d.word(2), y = d.word(3);
    const int unit = d.word(4);
    const int corner = move ? d.word(5) : 0;
    // A move in absolute units to corner 4 goes to the layer at once, without reading any size.
    if (move && unit != 0 && corner == 4) {
        win_window_control(7, n, x, y);
        return;
    }
    if (w.fresh) screen_read_size(n, true);
    int pw = 0, ph = 0;
    parent_size(w, pw, ph);
    if (unit == 0) {
        x = per_cent(std::min(pw, ph), x);
        y = per_cent(std::min(pw, ph), y);
    }
    if (!move) {
        win_window_control(8, n, x, y);
        return;
    }
    // Corners 1 and 2 measure y from the far edge: ph 1000, y 50 and a window 300 high give 650;
    // corners 2 and 3 do the same for x with the window's width.
    if (corner == 1 || corner == 2) y = ph - y - w.max_y;
    if (corner == 2 || corner == 3) x = pw - x - w.max_x;
    win_window_control(7, n, x, y);
}

// Resets words, start state and both flags, so a cleared window also leaves overflow.
void forget(SCREEN_KEPT_PICTURE& kept) { kept = SCREEN_KEPT_PICTURE{}; }

// Window n was cleared: its kept picture goes, unless the clear belongs to
// the layout after a resize, which leaves it to be drawn again.
void cleared(int n) {
    SCREEN_STATE& s = screen_state();
    SCREEN_WINDOW* w = screen_window(n);
    if (!w) return;
    // During a relayout a kept picture is only marked stale, so SCREEN_REDRAW_KEPT can draw it
    // again; any other clear drops it.
    if (s.relayout && !w->kept.words.empty())
        w->kept.stale = true;
    else
        forget(w->kept);
}

// Keeps the instruction in the block for the plot window it draws into:
// the window a picture begins in, else the active window.
void keep_instruction(const DecodedInstruction& ins, const DEVICE_INTERFACE& d) {
    SCREEN_STATE& s = screen_state();
    // Instructions being replayed are not kept again.
    if (s.replaying) return;
    // A picture begin goes to the current window because picture activates that window before
    // drawing.
    const int target = ins.cls == 10 && ins.picture >= 1 ? s.current : s.active;
    SCREEN_WINDOW* w = screen_window(target);
    if (!w || w->kind == 0 || !plot_window(target)) return;
    SCREEN_KEPT_PICTURE& kept = w->kept;
    // Something new is drawn: what a layout left to redraw is gone.
    if (kept.stale) forget(kept);
    if (kept.overflow) return;
    // The first kept instruction records the drawing state without its pending points, so a replay
    // starts with empty point buffers.
    if (kept.words.empty()) {
        kept.start = s.drawing;
        kept.start.xs.clear();
        kept.start.ys.clear();
        kept.start.fxs.clear();
        kept.start.fys.clear();
    }
    // The count word is clamped to the block, and one word more than the count is stored for the
    // count word itself.
    const int count = std::clamp(static_cast<int>(d.instruction_block[0]), 0, INSTRUCTION_WORDS);
    if (kept.words.size() + static_cast<std::size_t>(count) + 1 > SCREEN_KEPT_WORDS_MAX) {
        forget(kept);
        kept.overflow = true;
        return;
    }
    kept.words.insert(kept.words.end(), d.instruction_block.begin(), d.instruction_block.begin() + count + 1);
    // The stored count word is overwritten with the clamped count so the replay steps the same
    // way: block[0] = 5 appends six words and sets the first of them to 5.
    kept.words[kept.words.size() - static_cast<std::size_t>(count) - 1] = count;
}

bool shown(int n) {
    int handle = 0;
    win_get_window_handle(n, handle);
    // A zero handle counts as not shown.
    return handle != 0 && winsys::desktop_visible(handle);
}

void execute();

// Draws window n's kept picture again at the window's present size, the
// driver's state as it was before and after.
void redraw(int n) {
    SCREEN_STATE& s = screen_state();
    SCREEN_WINDOW& w = *screen_window(n);
    DEVICE_INTERFACE& d = device_interface();
    // The kept picture is taken out and its slot reset for the replay, then put back at the end
    // without its stale mark.
    SCREEN_KEPT_PICTURE kept = std::move(w.kept);
    forget(w.kept);
    // The block, drawing state, input list, current, active and picture number are saved here and
    // restored after the replay, so the kernel's state is untouched by it.
    const auto block = d.instruction_block;
    const WIN_DRAWING_STATE drawing = s.drawing;
    const auto input_list = s.input_list;
    const int current = s.current, active = s.active, picture_number = s.picture;
    s.replaying = true;
    s.drawing = kept.start;
    // The replay's picture begins target window n, and its fresh mark makes the first one read the
    // new size.
    s.current = n;
    w.fresh = true;  // its size is read again when the first picture begins
    for (std::size_t at = 0; at < kept.words.size();) {
        const int count = kept.words[at];
        std::copy_n(kept.words.begin() + static_cast<std::ptrdiff_t>(at), count + 1, d.instruction_block.begin());
        at += static_cast<std::size_t>(count) + 1;
        execute();
    }
    // Whatever the last replayed instruction left buffered is drawn before the drawing state is
    // restored.
    WIN_UPDATE(s.drawing, layer());
    s.replaying = false;
    d.instruction_block = block;
    s.drawing = drawing;
    s.input_list = input_list;
    s.current = current;
    s.active = active;
    s.picture = picture_number;
    // The replay may have selected window n; the active window is selected again so later drawing
    // goes where it went before.
    if (active != 0) win_select_window(active);
    kept.stale = false;
    w.kept = std::move(kept);
    winsys::desktop_flush();
}

void device_window(const DecodedInstruction& ins, const DEVICE_INTERFACE& d) {
    SCREEN_STATE& s = screen_state();
    const int n = ins.n;
    SCREEN_WINDOW* w = screen_window(n);
    if (!w) {
        s.pending_status = SCREEN_BAD_WINDOW;
        return;
    }
    // Every subtype but creation needs a window in use.
    if (ins.subtype != 0 && w->kind == 0) {
        s.pending_status = SCREEN_NO_WINDOW;
        return;
    }
    switch (ins.subtype) {
        case 0: create_window(n, d.word(2), d.word(3)); break;
        case 2:
            // A fresh window is not cleared again on the platform, but its kept picture is still
            // dealt with.
            if (!w->fresh) win_clear_window(n);
            w->fresh = true;
            cleared(n);
            break;
        case 3: s.current = n; break;
        case 4: win_window_control(4, n, d.word(2), w->kind); break;
        case 7: move_or_resize(n, true, d); break;
        case 8: move_or_resize(n, false, d); break;
        default: break;
    }
}

// Clears every window in use the same way as subtype 2 of a device window instruction.
void clear_all() {
    for (int n = 1; n <= SCREEN_WINDOWS; ++n) {
        SCREEN_WINDOW& w = *screen_window(n);
        if (w.kind == 0) continue;
        if (!w.fresh) win_clear_window(n);
        w.fresh = true;
        cleared(n);
    }
}

void close_all() {
    SCREEN_STATE& s = screen_state();
    // Pending drawing is brought out before the windows close.
    WIN_UPDATE(s.drawing, layer());
    for (int n = 1; n <= SCREEN_WINDOWS; ++n) {
        SCREEN_WINDOW& w = *screen_window(n);
        if (w.kind == 1 || w.kind == 3) win_window_control(1, n, n == 1 && s.keep_window_1 ? 0 : 1, 0);
        w.kind = 0;
        w.parent = 0;
        forget(w.kept);
    }
    s.active = 0;
    win_delete_font();
}

void picture(int v) {
    SCREEN_STATE& s = screen_state();
    s.picture = v;
    if (v < 1) {
        // A picture end draws a buffered polyline of 2 or more points.
        if (static_cast<int>(s.drawing.xs.size()) >= 2) WIN_FLUSH_POLYLINE(s.drawing, layer());
        // Every frame of a plot window is kept when the run asks for it;
        // otherwise only its complete picture, when it is cleared or closed.
        if (!s.replaying && s.active != 0 && plot_window(s.active) && win_drawn_since_save(s.active) &&
            win_every_frame()) {
            int status = 0;
            win_save_png(s.active, status);
        }
        winsys::desktop_flush();
        return;
    }
    const SCREEN_WINDOW* active = screen_window(s.active);
    // A changed current window or a fresh active one needs a full activation; otherwise mode 3
    // recomputes the coefficients only when they are invalid.
    if (s.current != s.active || (active && active->fresh))
        activate(false);
    else
        WIN_SET_TRANSFORM(s.drawing, 0, 0, 0, 0, 3);
    // Each picture begins with colour 1, line type 1 and width 0.
    s.drawing.line_type = 1;
    s.drawing.width = 0;
    s.drawing.colour = 1;
}

void open() {
    SCREEN_STATE& s = screen_state();
    DEVICE_INTERFACE& d = device_interface();
    // The character set is the low byte of parameter 3.
    const int character_set = d.param(3) & 0xFF;
    d.param(4) = 4;
    d.param(5) = 417;
    d.param(6) = 35;
    std::array<int, 16> o{};
    std::array<float, 1> reals{};
    std::array<int, 1> lengths{};
    std::array<OptionText, 1> texts{};
    FETCH_DEVICE_OPTIONS(o, 16, reals, 0, lengths, texts, 0);
    std::int64_t host = 0;
    GET_WINDOW_HANDLE(host);
    win_init(o[13], static_cast<int>(host));
    int caps[5] = {};
    int status = 0;
    win_open(d.param(16), d.param(15), caps, status);
    // The state is reset so open stays false; execute and control then ignore everything but open
    // and the status control.
    if (status != 0) {
        // Reported by the kernel; nothing is drawn until the next open.
        s = SCREEN_STATE{};
        s.pending_status = SCREEN_OPEN_FAILED;
        return;
    }
    s = SCREEN_STATE{};
    s.open = true;
    s.highest_colour = caps[3];
    // The device counts as colour when it has more than one colour index; caps 0 and 1 are pixel
    // counts, so the maxima are one less.
    s.colour = caps[3] > 1;
    s.screen_max_x = caps[0] - 1;
    s.screen_max_y = caps[1] - 1;
    s.screen_mm = caps[2];
    s.fifth_capability = caps[4];
    WIN_RESET_DRAWING(s.drawing, s.highest_colour, character_set);
    s.drawing.capability_reals[2] = 10000.0f;
    s.drawing.capability_reals[5] = 0.1f;
    // A non-zero o[15] makes window 1 a child of the raw window o[13], otherwise a top-level
    // window.
    if (o[15] != 0)
        create_window(1, 3, o[13]);
    else
        create_window(1, 1, 0);
    s.current = 1;
    win_init_font();
    if (s.colour) WIN_DEFAULT_PALETTE(layer(), WIN_DEFAULT_COLOURS_SCREEN, std::min(s.highest_colour, 19) - 1);
}

void capabilities() {
    SCREEN_STATE& s = screen_state();
    DEVICE_INTERFACE& d = device_interface();
    const int h = s.highest_colour;
    // Word 19 is 0 for a device with one colour index, else 1 or 2 by the fifth capability.
    const int w19 = h == 1 ? 0 : (s.fifth_capability < 1 ? 1 : 2);
    const std::array<int, SCREEN_CAPABILITY_INTEGERS> table = {
        0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2, h == 1 ? 1 : 0, h, w19, 2, 0, 0, 1, 4095, 0, 30,
        s.fifth_capability};
    // The kernel asks for param(1) integers and param(3) reals, each clamped to the table sizes.
    const int ni = std::clamp(d.param(1), 0, SCREEN_CAPABILITY_INTEGERS);
    for (int k = 0; k < ni; ++k) d.word(k + 1) = table[static_cast<std::size_t>(k)];
    const SCREEN_WINDOW* active = screen_window(s.active);
    // Activates without using up the fresh mark, so the reals describe the current window and its
    // next picture still reads the size.
    if (s.current != s.active || (active && active->fresh)) activate(true);
    const int nr = std::clamp(d.param(3), 0, SCREEN_CAPABILITY_REALS);
    for (int k = 0; k < nr; ++k) d.set_real(ANSWER_REAL_FIRST + k, s.drawing.capability_reals[static_cast<std::size_t>(k)]);
}

void text_extent() {
    SCREEN_STATE& s = screen_state();
    DEVICE_INTERFACE& d = device_interface();
    // Only a request whose control word 1 holds -n is measured.
    if (d.param(1) > 0) return;
    SCREEN_WINDOW* w = screen_window(s.current);
    if (!w || w->kind == 0) return;
    if (s.follow) s.input_list[0] = s.current;
    if (w->fresh) screen_read_size(s.current, true);
    WIN_TEXT_EXTENT(s.drawing, layer(), d, std::max(w->scale, 1.0f), s.last_width);
}

void control() {
    SCREEN_STATE& s = screen_state();
    DEVICE_INTERFACE& d = device_interface();
    // The low six bits of the control word plus 64 give the control code; e.g. 10 gives 74.
    const int code = (d.control_word & 63) + 64;
    if (code == CTRL_OPEN) {
        open();
        return;
    }
    // The status is answered and cleared in one step, so each pending status is reported once.
    if (code == CTRL_STATUS) {
        d.param(1) = s.pending_status;
        s.pending_status = 0;
        return;
    }
    if (!s.open) return;
    switch (code) {
        case CTRL_CAPABILITIES: capabilities(); break;
        case CTRL_UPDATE:
            WIN_UPDATE(s.drawing, layer());
            winsys::desktop_flush();
            break;
        case CTRL_TEXT_EXTENT: text_extent(); break;
        case CTRL_INPUT_REQUEST: SCREEN_INPUT_REQUEST(); break;
        case CTRL_READ_TOOL: SCREEN_READ_INPUT(); break;
        case CTRL_WRITE_TOOL: SCREEN_ESCAPE(); break;
        default: break;
    }
}

void execute() {
    SCREEN_STATE& s = screen_state();
    if (!s.open) return;
    const DEVICE_INTERFACE& d = device_interface();
    const DecodedInstruction ins = decode_instruction(d.word(1));
    // Device-window instructions (class 2) and clear/close (class 8, subtype 4) are never kept;
    // clears reach the kept pictures through cleared.
    if (ins.cls == 2) {
        device_window(ins, d);
    } else if (ins.cls == 8 && ins.subtype == 4) {
        // Window number 255 closes everything; any smaller number clears all windows.
        if (ins.n < 255)
            clear_all();
        else
            close_all();
    } else {
        keep_instruction(ins, d);
        if (ins.cls == 10)
            picture(ins.picture);
        else
            WIN_SHARED_INSTRUCTION(s.drawing, layer(), d);
    }
}

class ScreenDriver : public Driver {
public:
    void operate(int operation) override {
        // SCREEN_DRIVER takes its operation by reference, so a copy is passed.
        int op = operation;
        SCREEN_DRIVER(op);
    }
};

}  // namespace
}  // namespace screen

SCREEN_WINDOW* screen_window(int n) {
    // Entry 0 of windows is never returned; numbers outside 1 ... 30 give nullptr.
    return n >= 1 && n <= SCREEN_WINDOWS ? &screen_state().windows[static_cast<std::size_t>(n)] : nullptr;
}

void screen_read_size(int n, bool store) {
    // n must lie in 1 ... 30, since the pointer is not checked.
    SCREEN_WINDOW& w = *screen_window(n);
    int mx, my, nx, ny;
    win_get_client_size(1, n, store ? 1 : 0, mx, my, nx, ny);
    w.max_x = mx;
    w.max_y = my;
    w.scale = static_cast<float>(std::min(mx, my));
}

SCREEN_STATE& screen_state() {
    // One state for the whole process, made on first use.
    static SCREEN_STATE s;
    return s;
}

void reset_screen_state() { screen_state() = SCREEN_STATE{}; }

void SCREEN_RESIZE_REPORTED() { screen_state().relayout = true; }

void SCREEN_REDRAW_KEPT() {
    SCREEN_STATE& s = screen_state();
    if (!s.relayout) return;
    // The flag is cleared before the redraws, so from now on a clear drops kept pictures again.
    s.relayout = false;
    for (int n = 1; n <= SCREEN_WINDOWS; ++n) {
        SCREEN_WINDOW& w = *screen_window(n);
        if (!w.kept.stale) continue;
        // A window the layout hid keeps its clear.
        if (w.kind != 0 && !w.kept.words.empty() && screen::shown(n))
            screen::redraw(n);
        else
            screen::forget(w.kept);
    }
}

void SCREEN_DRIVER(int& operation) {
    // Operations other than execute and control do nothing here.
    if (operation == OP_EXECUTE) screen::execute();
    if (operation == OP_CONTROL) screen::control();
}

Driver& screen_driver() {
    static screen::ScreenDriver driver;
    return driver;
}

}  // namespace kvgl
