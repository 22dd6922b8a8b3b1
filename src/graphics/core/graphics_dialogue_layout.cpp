// The screen dialogue's drawing: text attributes, the layout of the eight
// device windows, panels, bevels, scroll bars and the history.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_text.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "utility/system_ident.hpp"
#include "utility/text_words.hpp"

namespace kvgl {
namespace {

// Each accessor reaches its table row through dlg_index, so a hidden window's negative number hits
// the same row as its positive one (-7 and 7 both give row 6).
std::array<float, 4>& rect_of(int window) { return graphics_input_state().dlg_rect[dlg_index(window)]; }
std::array<float, 4>& viewport_of(int window) { return graphics_input_state().dlg_viewport[dlg_index(window)]; }
std::array<float, 4>& window_of(int window) { return graphics_input_state().dlg_window[dlg_index(window)]; }

void hide(int window) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    // Only a window marked shown is hidden, and VISDWI gets the positive number.
    if (s.dlg_shown[dlg_index(window)] != 0) {
        VISDWI(std::abs(window), 0);
        s.dlg_shown[dlg_index(window)] = 0;
    }
}

// The font rule of the dialogue text: a negative font f selects software
// characters of font -f-1.
void dialogue_font_attributes() {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    // Example: dialogue_font -3 turns software characters on and selects font 2; zero or above is
    // a hardware font with software characters off.
    if (s.dialogue_font < 0) {
        SOFCHA(1);
        CFONT(-(s.dialogue_font + 1));
    } else {
        CFONT(s.dialogue_font);
        SOFCHA(0);
    }
    CLANG(s.dialogue_language);
}

// Rounds to the nearest integer, halves away from zero.
int round_half_away(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void SELECT_DIALOGUE_WINDOW(int window) {
    // Restores the viewport and window recorded by the last layout, so drawing in window n uses
    // its own pixel coordinates.
    SELDWI(window);
    const auto& v = viewport_of(window);
    const auto& w = window_of(window);
    VPORT(v[0], v[1], v[2], v[3]);
    WINDW(w[0], w[1], w[2], w[3]);
}

void DRAW_DIALOGUE_TEXT(float x, float y, std::string_view text) {
    // An empty text draws nothing, which also covers history lines cut to zero width.
    if (text.empty()) return;
    BGNPIC(DLG_PICTURE);
    COTIND(graphics_input_state().colour_base);
    LINE(x, y, 0);
    CHARC(text, static_cast<int>(text.size()));
    ENDPIC();
}

bool screen_dialogue_open() {
    const DEVICE_INTERFACE& d = device_interface();
    // The screen counts as open when any slot holds a device index in 1..device_count whose type
    // is the screen type; other indices are skipped.
    for (int slot = 0; slot < SLOTS; ++slot) {
        const int index = d.slot_device[static_cast<std::size_t>(slot)];
        if (index > 0 && index <= d.device_count &&
            d.device_types[static_cast<std::size_t>(index - 1)] == SCREEN_TYPE)
            return true;
    }
    return false;
}

void OPEN_SCREEN_DIALOGUE() {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    const std::array<int, 10> options{0, 0, 10, 120, 14, 99, 0, -1, 0, 15};
    NITOPT(options, 10);
    const std::array<std::string_view, 1> t1{s.title1};
    const std::array<std::string_view, 1> t2{s.title2};
    DEVOPT({}, 0, {}, 0, t1, -1);
    DEVOPT({}, 0, {}, 0, t2, -2);
    NITDEV(SCREEN_TYPE);
    // Without the workstation no window, tool or colour is set up.
    if (!screen_dialogue_open()) return;  // refused; the library has reported it
    const std::array<int, 1> one{1};
    WRITOL(TOOL_WINDOW_EVENTS, one, 1, {}, 0);
    // Every move of the mouse is reported: the pick item under it is shown
    // whole.
    const std::array<int, 2> moves{31, 1};
    WRITOL(DLG_EVENT_TOOLS, moves, 2, {}, 0);
    // Windows 2..8 get the same options, except that window 8 gets 0 where the others get
    // colour_base+2, and window 5 gets -1 in the eighth entry.
    for (int n = 2; n <= DLG_WINDOWS; ++n) {
        const std::array<int, 10> w{1, n == 8 ? 0 : s.colour_base + 2, 10, 20, 10, 20, 11, n == 5 ? -1 : 0, 0, 0};
        DEVOPT(w, 10, {}, 0, {}, 0);
        NITDWI(n, 2, 1);
    }
    INPDWI(0, 1);
    const std::array<float, 5> red{0.0f, 1.0f, 0.753f, 0.501f, 1.0f};
    const std::array<float, 5> green{0.0f, 1.0f, 0.753f, 0.501f, 0.0f};
    const std::array<float, 5> blue{0.0f, 1.0f, 0.753f, 0.501f, 0.0f};
    // Five colours are defined from colour_base on; the layout paints panels in b+2 and bevels in
    // b+1 and b+3.
    COTRGB(s.colour_base, red, green, blue, 5);
    LAYOUT_DIALOGUE_WINDOWS();
    // The first layout has set text mode 1 through "INIT", so this hands back the base sizes and
    // leaves text_mode 0.
    SET_DIALOGUE_TEXT_MODE("OFF");
}

void SET_DIALOGUE_TEXT_MODE(std::string_view mode) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    // "INIT" forces mode 1; "ON" acts only from mode 0 and "OFF" only from mode 1, so repeated
    // calls do nothing; other words are ignored.
    if (mode == "INIT") {
        s.text_mode = 1;
        CESCAP("`");
    } else if (mode == "ON") {
        if (s.text_mode != 0 || !screen_dialogue_open()) return;
        int type = -1;
        DATDNO(type);
        // The attributes are set on the screen device, selected first when another device is
        // current.
        if (type != SCREEN_TYPE) SELDEV(SCREEN_TYPE);
        CESCAP("`");
        CSIZES(s.dlg_char_width, s.dlg_char_height);
        dialogue_font_attributes();
        s.text_mode = 1;
    } else if (mode == "OFF") {
        if (s.text_mode != 1) return;
        CESCAP("*");
        CSIZES(s.dlg_base_width, s.dlg_base_height);
        s.text_mode = 0;
    }
}

void LAYOUT_DIALOGUE_WINDOWS() {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    if (!screen_dialogue_open()) return;

    // 1. Window 1: the whole dialogue area.
    CLRDEV(SCREEN_TYPE, 0);
    SELDWI(1);
    std::array<int, 1> no_integers{};
    std::array<float, 7> r{};
    DATDEV(no_integers, 0, r, 7);
    // W and H are the dialogue's extent in pixels, the units of every rect below.
    const float W = r[0] / r[4];
    const float H = r[1] / r[6];
    rect_of(1) = {0.0f, 0.0f, W, H};
    viewport_of(1) = {0.0f, r[0], 0.0f, r[1]};
    window_of(1) = {0.0f, W, 0.0f, H};
    VPORT(0.0f, r[0], 0.0f, r[1]);
    WINDW(0.0f, W, 0.0f, H);

    // 2. Text attributes; the base size (5.3 mm) at the first layout.
    dialogue_font_attributes();
    // dlg_base_width stays -1 until the first layout, so the base size and "INIT" are set once.
    if (s.dlg_base_width < 0.0f) {
        s.dlg_base_height = 5.3f * (1.0f / r[4]) / (1000.0f * r[3]);
        std::string os;
        talvex::OS_VERSION_TEXT(os);
        for (char& c : os) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The OS text is uppercased first so the prefix matches in any case; on a match the height
        // drops to 70 percent.
        if (os.compare(0, 6, "WIN 95") == 0) s.dlg_base_height *= 0.7f;
        s.dlg_base_width = 0.5f * s.dlg_base_height;
        SET_DIALOGUE_TEXT_MODE("INIT");
    }
    // 3.
    s.dlg_char_width = std::trunc(s.dlg_base_width);
    s.dlg_char_height = std::trunc(s.dlg_base_height);
    CSIZES(s.dlg_char_width, s.dlg_char_height);
    const float h = s.dlg_char_height;
    const float w = s.dlg_char_width;

    // 4. Input line and strip; the wanted history height and pick width.
    rect_of(2) = {0.0f, 0.0f, W, 1.9f * h};
    rect_of(3) = {0.0f, 1.9f * h, W, 1.9f * h};
    // Example with h 20, w 10, history_height 6, pick_width 10: E = 126 and P = 11.5*10+6 = 121; a
    // negative pick width gives P = 0.
    float E = static_cast<float>(s.history_height) * h + 6.0f;
    float P = s.pick_width > 0 ? (static_cast<float>(s.pick_width) + 1.5f) * w + 6.0f : 0.0f;
    float PH = 0.0f;
    float FW = 0.0f, FH = 0.0f;

    // 5. The graphics window, when wanted and when it fits.  Only a shown
    // pick list keeps its width: without it the graphics window may take
    // the whole width of the dialogue.
    bool graphics = s.graphics_aspect > 0.0f;
    if (graphics) {
        FW = W - P;
        // The two 1.9h rows are the input line and the strip. With W 1000 and H 800: FW = 879, FH
        // = 800-126-76 = 598.
        FH = H - E - 1.9f * h - 1.9f * h;
        if (FW <= 0.0f || FH <= 0.0f) {
            graphics = false;
        } else {
            const float a = s.graphics_aspect;
            // An aspect of 9.99 or more keeps the free area. With aspect 1, 879/598 > 1 so FW
            // shrinks to 598; a tall area instead shrinks FH and gives the leftover height to the
            // history E.
            if (FW / FH <= a && a < 9.99f) {
                FH = FW / a;
                E = H - 1.9f * h - 1.9f * h - FH;
            } else if (FW / FH > a && a < 9.99f) {
                FW = a * FH;
            }
            // Under 10 characters either way the graphics window is dropped; otherwise the pick
            // column takes the rest of the width (1000-598 = 402) at the graphics height.
            if (FW < 10.0f * w || FH < 10.0f * h) {
                graphics = false;
            } else {
                P = W - FW;
                PH = FH;
            }
        }
    }
    // 6.
    if (graphics) {
        s.win_graphics = std::abs(s.win_graphics);
    } else {
        s.win_graphics = -std::abs(s.win_graphics);
        // Without graphics the history fills all height above the two bottom rows and the pick
        // column reaches as far down.
        E = H - 1.9f * h - 1.9f * h;
        PH = E;
        hide(s.win_graphics);
    }
    // 7. History and its bar.
    const float S = 2.0f * w;
    // With graphics the history runs under both the graphics window and the pick column, so its
    // bar sits at the right edge; otherwise left of the pick column.
    const float bar_x = graphics ? W - S : W - S - P;
    rect_of(4) = {bar_x, 3.8f * h, S, E};
    rect_of(5) = {0.0f, 3.8f * h, bar_x, E};
    // 8. Pick window and its bar.
    if (s.pick_width < 0) {
        s.win_pick_bar = -std::abs(s.win_pick_bar);
        hide(s.win_pick_bar);
    } else {
        s.win_pick_bar = std::abs(s.win_pick_bar);
        // Rects are x, y, width, height with y from the bottom, so H - PH puts the pick column
        // against the top.
        rect_of(6) = {W - S, H - PH, S, PH};
    }
    if (P >= 0.01f) {
        s.win_pick = std::abs(s.win_pick);
        // The pick window leaves room for its bar only when the bar exists.
        rect_of(7) = {W - P, H - PH, s.pick_width < 0 ? P : P - S, PH};
    } else {
        s.win_pick = -std::abs(s.win_pick);
        hide(s.win_pick);
    }
    // 9.
    if (s.graphics_aspect > 0.0f && graphics) rect_of(8) = {0.0f, H - FH, FW, FH};

    // 10. Size, place, show and prepare every window in use.
    const std::array<int, 7> windows{s.win_input, s.win_strip, s.win_history_bar, s.win_history,
                                     s.win_pick_bar, s.win_pick, s.win_graphics};
    // All windows are resized and moved before any is shown, so the second pass reads back final
    // extents.
    for (const int n : windows) {
        if (n < 0) continue;
        const auto& rc = rect_of(n);
        RSZDWI(n, static_cast<int>(rc[2]), static_cast<int>(rc[3]), 1);
        MOVDWI(n, static_cast<int>(rc[0]), static_cast<int>(rc[1]), 1, 1);
    }
    const int b = s.colour_base;
    for (const int n : windows) {
        if (n < 0) continue;
        SELDWI(n);
        // dlg_shown keeps VISDWI to one call per window until hide clears it.
        if (s.dlg_shown[dlg_index(n)] == 0) {
            VISDWI(n, 1);
            s.dlg_shown[dlg_index(n)] = 1;
        }
        CLRDWI(n);
        std::array<int, 4> i{};
        std::array<float, 2> e{};
        DATDWI(n, i, 4, e, 2);
        viewport_of(n) = {0.0f, e[0], 0.0f, e[1]};
        // Window coordinates come from the extent DATDWI reports, not from the rect asked for.
        window_of(n) = {0.0f, static_cast<float>(i[1] - i[0]), 0.0f, static_cast<float>(i[3] - i[2])};
        const auto& v = viewport_of(n);
        const auto& wd = window_of(n);
        VPORT(v[0], v[1], v[2], v[3]);
        WINDW(wd[0], wd[1], wd[2], wd[3]);
        // The graphics window is left to the plot; the input line gets a panel but no bevel.
        if (n == s.win_graphics) continue;
        FILL_PANEL(wd, 0.0f, b + 2);
        if (n != s.win_input) DRAW_BEVEL(2, wd, 0.0f, b + 1, b + 1, b + 3, b + 3);
    }

    // 11. The lines the history shows; the whole history drawn again.
    s.visible_lines = h > 0.0f ? static_cast<int>((window_of(5)[3] - 8.0f) / h) : 0;
    s.visible_lines = std::clamp(s.visible_lines, 0, HISTORY_LINES);
    CLRDEV(SCREEN_TYPE, 0);
    ECHO_HISTORY(1, 0, "");
}

void FILL_PANEL(std::span<const float, 4> rect, float margin, int colour) {
    // A positive margin shrinks the filled rectangle on every side.
    const float x0 = rect[0] + margin, x1 = rect[1] - margin;
    const float y0 = rect[2] + margin, y1 = rect[3] - margin;
    const std::array<float, 5> x{x0, x1, x1, x0, x0};
    const std::array<float, 5> y{y0, y0, y1, y1, y0};
    BGNPIC(DLG_PICTURE);
    COTIND(colour);
    POLY(x, y, 5, 1);
    ENDPIC();
}

void DRAW_BEVEL(int n, std::span<const float, 4> rect, float inset, int c_bottom, int c_right, int c_top,
                int c_left) {
    BGNPIC(DLG_PICTURE);
    int current = -1;
    // COTIND is issued only on a change; current starts at -1 so the first edge always sets it.
    auto colour = [&current](int c) {
        if (c != current) COTIND(c);
        current = c;
    };
    // n+1 nested outlines one pixel apart from inset on, so n 2 gives a bevel three pixels wide;
    // each starts at the lower-left corner and goes bottom, right, top, left.
    for (int i = 0; i <= n; ++i) {
        const float m = static_cast<float>(i) + inset;
        const float x0 = rect[0] + m, x1 = rect[1] - m;
        const float y0 = rect[2] + m, y1 = rect[3] - m;
        LINE(x0, y0, 0);
        colour(c_bottom);
        LINE(x1, y0, 1);
        colour(c_right);
        LINE(x1, y1, 1);
        colour(c_top);
        LINE(x0, y1, 1);
        colour(c_left);
        LINE(x0, y0, 1);
    }
    ENDPIC();
}

void DRAW_SCROLL_BAR(int direction, int bar_window, int offset, int shown, int total) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    // A bar with a zero or negative number is not drawn and its dlg_scroll row is kept.
    if (bar_window <= 0) return;
    const int b = s.colour_base;
    SELDWI(bar_window);
    CLRDWI(bar_window);
    SELECT_DIALOGUE_WINDOW(bar_window);
    const auto& wd = window_of(bar_window);
    DRAW_BEVEL(2, wd, 0.0f, b + 1, b + 1, b + 3, b + 3);
    auto& sc = s.dlg_scroll[dlg_index(bar_window)];
    // When all lines fit there are no arrows or thumb, and the stored marks are the window's
    // bottom and top twice.
    if (shown >= total) {
        sc = {wd[2], wd[3], wd[2], wd[3]};
        return;
    }
    const float X = wd[1] - wd[0];
    const float Y = wd[3] - wd[2];
    // The arrows: tip, right edge and base in the shade, left edge light.
    auto arrow = [&](float tip_y, float base_y) {
        BGNPIC(DLG_PICTURE);
        LINE(X / 2.0f, tip_y, 0);
        COTIND(b + 3);
        LINE(X - 3.0f, base_y, 1);
        LINE(3.0f, base_y, 1);
        COTIND(b + 1);
        LINE(X / 2.0f, tip_y, 1);
        ENDPIC();
    };
    arrow(3.0f, X - 3.0f);
    arrow(Y - 3.0f, Y + 3.0f - X);
    // The track runs from the lower arrow's top (X-3) to the upper arrow's bottom (Y+3-X); u is
    // its length per line. Example: X 20, Y 200, total 50: track 17..183, u = 3.32.
    const float u = ((Y + 3.0f - X) - (X - 3.0f)) / static_cast<float>(total);
    const float L = static_cast<float>(shown) * u;
    const float off = static_cast<float>(std::abs(offset)) * u;
    // Direction -1 counts the offset up from the bottom, so offset 0 puts the thumb at the bottom;
    // other directions count down from the top. With shown 5, offset -10: L = 16.6, y0 = 17+33.2 =
    // 50.2.
    const float y0 = direction == -1 ? (X - 3.0f) + off : (Y + 3.0f - X) - L - off;
    const std::array<float, 4> thumb{3.0f, X - 3.0f, y0, y0 + L};
    // The thumb uses the bevel colours reversed and starts one pixel in.
    DRAW_BEVEL(1, thumb, 1.0f, b + 3, b + 3, b + 1, b + 1);
    sc = {X - 3.0f, Y + 3.0f - X, y0, y0 + L};
}

// ---- the history -----------------------------------------------------------

namespace {

void advance(HISTORY_STORE& hs) {
    // newest runs 1..1000 as a ring; past 1000 it returns to 1 and wrapped stays set, while stored
    // stops at 1000.
    if (++hs.newest > HISTORY_LINES) {
        hs.newest = 1;
        hs.wrapped = true;
    }
    hs.stored = std::min(hs.stored + 1, HISTORY_LINES);
}

void store_line(HISTORY_STORE& hs, std::string_view text) {
    // Overwrites the slot advance just chose, cut to 80 characters.
    hs.lines[static_cast<std::size_t>(hs.newest - 1)].assign(text.substr(0, DLG_LINE_LENGTH));
}

// Draws the history lines at view positions from..to (1 = top).
void draw_history_lines(int from, int to) {
    const GRAPHICS_INPUT_STATE& s = graphics_input_state();
    const HISTORY_STORE& hs = history_store();
    const auto& wd = window_of(s.win_history);
    const float h = s.dlg_char_height;
    const float w = s.dlg_char_width;
    const int fit = w > 0.0f ? static_cast<int>((wd[1] - wd[0] - 6.0f) / w) : 0;
    const int first = hs.newest - s.visible_lines + 1 + hs.offset;
    for (int p = from; p <= to; ++p) {
        int n = first + p - 1;
        if (n < 1) {
            // Numbers below 1 come from the ring's end only after it has wrapped; before that
            // those slots hold nothing.
            if (!hs.wrapped) continue;
            n += HISTORY_LINES;
        }
        if (n < 1 || n > HISTORY_LINES) continue;
        std::string text = talvex::rtrim(hs.lines[static_cast<std::size_t>(n - 1)]);
        // Trailing blanks go first, then the text is cut to the characters that fit inside a
        // 6-pixel margin.
        if (fit >= 0 && text.size() > static_cast<std::size_t>(fit)) text.resize(static_cast<std::size_t>(fit));
        DRAW_DIALOGUE_TEXT(w, wd[3] - static_cast<float>(p) * h, text);
    }
}

}  // namespace

void ECHO_HISTORY(int mode, int count, std::string_view text) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    HISTORY_STORE& hs = history_store();
    s.visible_lines = std::min(s.visible_lines, HISTORY_LINES);
    const int vl = s.visible_lines;
    int shift = 0;
    bool full = false;
    switch (mode) {
        case 1: {
            // The offset is clamped between vl - stored (the oldest line at the top) and 0.
            // Example: vl 5, stored 50, offset 0, count -2: moved -2, shift 2, two older lines
            // enter at the top.
            const int moved = std::min(0, std::max(hs.offset + count, vl - hs.stored));
            // count 0 keeps the clamped offset but redraws every line.
            if (count == 0) {
                full = true;
                shift = vl;
            } else {
                shift = hs.offset - moved;
            }
            hs.offset = moved;
            break;
        }
        case -3:
            // A refresh draws only batched lines, and nothing when the window is current.
            if (hs.up_to_date) return;
            shift = 0;
            break;
        case -1:
            // A new prompt returns the view to the newest lines; the prompt joins the history only
            // with the next line.
            shift = hs.offset;
            hs.offset = 0;
            s.pending_line.assign(text.substr(0, DLG_LINE_LENGTH));
            s.line_pending = -1;
            break;
        case 0:
        case -2: {
            advance(hs);
            shift = -1;
            // Mode 0 commits the pending prompt before the text, two lines; mode -2 lets the text
            // take the prompt's place.
            if (mode == 0 && s.line_pending == -1) {
                store_line(hs, s.pending_line);
                advance(hs);
                shift = -2;
            }
            store_line(hs, text);
            // Adding the offset scrolls a view that was k lines back down to the newest in the
            // same move.
            shift += hs.offset;
            hs.offset = 0;
            s.line_pending = 0;
            hs.up_to_date = false;
            // Appended lines are drawn in batches.
            hs.undrawn += shift;
            // Example with vl 5: appends wait until 4 lines are undrawn, and that batch then
            // exceeds the scroll limit and repaints the window.
            if (std::abs(hs.undrawn) < vl - 1) return;
            shift = 0;
            break;
        }
        default:
            return;
    }

    // Drawing, only while the screen shows the dialogue; otherwise the
    // first layout draws the whole history.
    if (!screen_dialogue_open() || s.win_history <= 0 || vl <= 0) {
        hs.undrawn = 0;
        hs.up_to_date = false;
        return;
    }
    shift += hs.undrawn;
    hs.undrawn = 0;
    hs.up_to_date = true;
    const int hw = s.win_history;
    SELECT_DIALOGUE_WINDOW(hw);
    const auto& wd = window_of(hw);
    const int b = s.colour_base;
    // A shift of vl-1 lines or more, or a count of 0, repaints the whole window instead of moving
    // it.
    if (full || std::abs(shift) >= vl - 1) {
        FILL_PANEL(wd, 0.0f, b + 2);
        DRAW_BEVEL(2, wd, 0.0f, b + 1, b + 1, b + 3, b + 3);
        draw_history_lines(1, vl);
    } else if (shift != 0) {
        // The bevel is painted out in the panel colour so the moved contents carry no bevel edges,
        // then drawn again.
        DRAW_BEVEL(2, wd, 0.0f, b + 2, b + 2, b + 2, b + 2);
        // The distance is shift character heights rounded half away from zero: 2.5 pixels gives 3,
        // -2.5 gives -3.
        const std::array<int, 2> move{hw, round_half_away(static_cast<float>(shift) * s.dlg_char_height)};
        WRITOL(TOOL_MOVE_CONTENTS, move, 2, {}, 0);
        DRAW_BEVEL(2, wd, 0.0f, b + 1, b + 1, b + 3, b + 3);
        // A negative shift uncovers newer lines at the bottom, a positive one older lines at the
        // top.
        if (shift < 0)
            draw_history_lines(vl + shift + 1, vl);
        else
            draw_history_lines(1, shift);
    }
    // The bar shows vl of stored lines, counted from the bottom.
    DRAW_SCROLL_BAR(-1, s.win_history_bar, hs.offset, vl, hs.stored);
}

}  // namespace kvgl
