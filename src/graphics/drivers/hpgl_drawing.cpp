// The HP-GL pen-plotter driver: the instructions, the transform, lines and
// line patterns, arcs, pictures, markers and labels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/hpgl_driver.hpp"
#include "graphics/drivers/instruction_decoder.hpp"
#include "utility/math_constants.hpp"

namespace kvgl::hpgl {
namespace {

// The pattern digit of the line patterns 3..8.
constexpr std::array<char, 9> HPGL_DASH_DIGITS{'0', '0', '0', '1', '2', '5', '3', '4', '6'};

// The alternate-set character of the marker types 0..14.
constexpr std::string_view HPGL_MARKER_CHARS = "OCHDEAFBLGIJKNM";

// HP-GL character sets of the languages 1..11.
constexpr std::array<int, 11> LATER_CHARSETS{0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};
// Used in place of LATER_CHARSETS when later_charsets is false, indexed by language minus one.
// Only a code of 2, 3 or 4 makes label_char apply its blank and national substitutions.
constexpr std::array<int, 11> OLD_CHARSETS{0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};

// The national substitution of the old sets: the variant of each language,
// the key characters and each variant's replacements (one or two codes,
// 0 = none).
constexpr std::array<int, 11> HPGL_NATIONAL_VARIANT{0, 1, 2, 3, 4, 0, 5, 6, 7, 2, 8};
// The character codes that label_char replaces. Position k here picks column k of each row of
// HPGL_NATIONAL_TABLE.
constexpr std::array<int, 11> NATIONAL_KEYS{39, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
using Pair = std::array<int, 2>;
// Row variant-1 holds that variant's replacements, in the order of NATIONAL_KEYS. A second entry
// of 0 means a single character is written.
constexpr std::array<std::array<Pair, 11>, 8> HPGL_NATIONAL_TABLE{{
    {{{39, 0}, {64, 0}, {92, 0}, {91, 0}, {65, 124}, {32, 0}, {96, 0}, {94, 0}, {93, 0}, {97, 126}, {32, 0}}},
    {{{39, 0}, {64, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {96, 0}, {97, 125}, {111, 125}, {97, 126}, {32, 0}}},
    {{{126, 0}, {64, 0}, {65, 123}, {79, 123}, {85, 123}, {32, 94}, {32, 96}, {97, 125}, {111, 125}, {117, 125}, {32, 0}}},
    {{{126, 0}, {97, 96}, {32, 124}, {92, 0}, {32, 0}, {32, 94}, {32, 96}, {101, 39}, {117, 96}, {101, 96}, {32, 125}}},
    {{{126, 0}, {64, 0}, {32, 124}, {92, 0}, {101, 39}, {32, 94}, {117, 96}, {97, 96}, {111, 96}, {101, 96}, {105, 96}}},
    {{{32, 39}, {64, 0}, {92, 0}, {78, 124}, {35, 0}, {32, 94}, {96, 0}, {32, 0}, {110, 126}, {99, 0}, {32, 126}}},
    {{{32, 39}, {64, 0}, {65, 124}, {67, 0}, {79, 124}, {32, 94}, {96, 0}, {97, 126}, {99, 0}, {111, 126}, {32, 0}}},
    {{{126, 0}, {69, 0}, {65, 123}, {79, 123}, {65, 124}, {85, 123}, {101, 39}, {97, 125}, {111, 125}, {97, 124}, {117, 125}}},
}};

// Maps a kernel point through the current mapping into real plotter coordinates. No rounding is
// done here; truncated does that where an integer is needed.
void map(float x, float y, float& px, float& py) {
    const HPGL_STATE& s = hpgl_state();
    px = s.mapping.x(x);
    py = s.mapping.y(y);
}

// A real plotter coordinate held to what an integer takes, truncated.
int truncated(float v) {
    // A non-finite value gives 0 so that the cast below is defined. The clamp keeps the value
    // inside int range, so 3.0e9 becomes 2000000000.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

// Switches the plotter on, then writes any pending attribute changes, so they precede the command
// that follows.
void ensure_on_and_pending() {
    HPGL_STATE& s = hpgl_state();
    HPGL_SWITCH_PLOTTER(1);
    if (s.changes_pending) HPGL_APPLY_PENDING();
}

// Called before current is updated, so current still holds the segment's start. Line type 2 draws
// only a dot: solid type 1, then a pen-up and a pen-down point on the target itself.
void draw_to() {
    HPGL_STATE& s = hpgl_state();
    const int t = s.line_type_requested;
    if (t == 2) {
        if (s.line_type_sent != 1) HPGL_SET_LINE_TYPE(1);
        HPGL_PUT_POINT(s.target_x, s.target_y, 0);
        HPGL_PUT_POINT(s.target_x, s.target_y, 1);
        return;
    }
    // A waiting move (states 1 and 2) is sent first, so the segment starts at the current point.
    // The line type is then sent before the drawing point so that the segment uses it.
    if (s.move_state > 0) HPGL_PUT_POINT(s.current_x, s.current_y, 0);
    if (t != s.line_type_sent) HPGL_SET_LINE_TYPE(t);
    HPGL_PUT_POINT(s.target_x, s.target_y, 1);
}

// Every point switches the plotter on and becomes the target; a line
// point moves or draws to it, the end point and the third point are kept.
void coordinate(PointKind kind, float x, float y) {
    // The target keeps both the real value, used by arcs and labels, and the truncated value, used
    // for integer points.
    HPGL_STATE& s = hpgl_state();
    ensure_on_and_pending();
    float px = 0.0f, py = 0.0f;
    map(x, y, px, py);
    s.target_rx = px, s.target_ry = py;
    s.target_x = truncated(px), s.target_y = truncated(py);
    // End and third points are only stored, for the next arc or label; they leave the current
    // point where it is.
    if (kind == PointKind::end) {
        s.p5_x = px, s.p5_y = py;
    } else if (kind == PointKind::third) {
        s.p9_x = px, s.p9_y = py;
    } else {
        // A move writes nothing yet: move_state 2 makes the next draw, arc, marker or label send
        // it first.
        if (kind == PointKind::draw) {
            draw_to();
            s.move_state = 0;
        } else {
            s.move_state = 2;
        }
        s.current_x = s.target_x, s.current_y = s.target_y;
        s.current_rx = px, s.current_ry = py;
    }
}

// A positive value starts a picture: the transform is built if needed, and line type 1, pattern
// scale 1 and pen 1 are requested and flagged, so they go out before the first drawing. Zero or
// less lifts the pen and ends the picture, switching the plotter off for descriptor 1 and flushing
// otherwise.
void picture(int value) {
    HPGL_STATE& s = hpgl_state();
    if (value > 0) {
        if (!s.mapping.valid) HPGL_SET_TRANSFORM();
        s.coordinate_mode = 1;
        s.line_type_requested = 1;
        s.pattern_scale_requested = 1.0f;
        s.pen_requested = 1;
        s.changes_pending = true;
        s.pen_change_pending = true;
        s.picture = value;
    } else {
        HPGL_SWITCH_PLOTTER(1);
        HPGL_PUT_MNEMONIC("PU;");
        s.pen_down = false;
        if (s.descriptor == 1)
            HPGL_SWITCH_PLOTTER(0);
        else
            HPGL_FLUSH();
        s.picture = 0;
    }
}

// A negative pen becomes 1, and so does one above s.pens, unless the model is 7470 and
// hpgl_online() holds; with 6 pens, 9 becomes 1. The pen itself goes out with the pending changes.
void select_pen(int p) {
    HPGL_STATE& s = hpgl_state();
    if (p < 0) p = 1;
    if (p > s.pens && !(s.model == 7470 && hpgl_online())) p = 1;
    s.pen_requested = p;
    s.changes_pending = true;
    s.pen_change_pending = true;
}

// Up to model 7475 the size is scaled by s.scale, and a result below 5 falls back to 80. Later
// models use 100 times capability_reals[3], and below 0.1 fall back to 0.3.
void set_marker_size(float size) {
    HPGL_STATE& s = hpgl_state();
    ensure_on_and_pending();
    if (s.model <= 7475) {
        const float v = size * s.scale;
        s.marker_size = v < 5.0f ? 80.0f : v;
    } else {
        const float v = 100.0f * size * s.capability_reals[3];
        s.marker_size = v < 0.1f ? 0.3f : v;
    }
}

// SI is written only when a side differs from the one last sent by more than 0.01, which keeps
// repeated labels from repeating the command.
void size_if_changed(float width, float height) {
    HPGL_STATE& s = hpgl_state();
    if (std::fabs(height - s.size_h_sent) > 0.01f || std::fabs(width - s.size_w_sent) > 0.01f) {
        HPGL_PUT_MNEMONIC("SI");
        HPGL_PUT_REAL(width);
        HPGL_PUT_CHAR(',');
        HPGL_PUT_REAL(height);
        s.size_w_sent = width;
        s.size_h_sent = height;
    }
}

// Codes outside 2..4 pass every character unchanged. Otherwise '#' in languages 8 and 9 becomes a
// blank, '_' is preceded by a blank, and key characters are replaced by their variant's entries.
void label_char(int c, int code, int language) {
    if (code < 2 || code > 4) {
        HPGL_PUT_CHAR(c);
        return;
    }
    if (c == '#' && (language == 8 || language == 9)) {
        HPGL_PUT_CHAR(' ');
        return;
    }
    if (c == '_') {
        HPGL_PUT_CHAR(' ');
        HPGL_PUT_CHAR('_');
        return;
    }
    // A language outside 1..11, or one whose variant is 0 (language 1 is), is written without
    // substitution.
    const int variant = language >= 1 && language <= 11 ? HPGL_NATIONAL_VARIANT[static_cast<std::size_t>(language - 1)] : 0;
    if (variant > 0) {
        for (std::size_t k = 0; k < NATIONAL_KEYS.size(); ++k) {
            if (NATIONAL_KEYS[k] != c) continue;
            const Pair& r = HPGL_NATIONAL_TABLE[static_cast<std::size_t>(variant - 1)][k];
            HPGL_PUT_CHAR(r[0]);
            if (r[1] != 0) HPGL_PUT_CHAR(r[1]);
            return;
        }
    }
    HPGL_PUT_CHAR(c);
}

}  // namespace

// Rebuilds the kernel-to-plotter mapping from the scales and origin. Callers do this when the
// mapping is not valid or when the decoder asks for a remap.
void HPGL_SET_TRANSFORM() {
    HPGL_STATE& s = hpgl_state();
    s.mapping.update(s.scale_x, s.scale_y, static_cast<float>(s.origin_x), static_cast<float>(s.origin_y));
}

// The tens q give the pattern length and the units r the pattern; an r outside 3..8 sends a bare
// LT (solid). Type 25 sends digit '5' with length 2. On model 7550 or later, 114 is adaptive: q=1
// and r=4, written as "-2," and length 1. The type is recorded as sent even for a bare LT.
void HPGL_SET_LINE_TYPE(int type) {
    HPGL_STATE& s = hpgl_state();
    s.line_type_sent = type;
    int q = type / 10;
    const int r = type % 10;
    const int index = r >= 3 && r <= 8 ? r : 1;
    const bool adaptive = q >= 10 && s.model >= 7550;
    if (adaptive) q -= 10;
    if (s.coordinate_mode == 0) s.coordinate_mode = 2;
    HPGL_PUT_MNEMONIC("LT");
    if (index == 1) return;
    s.pattern_scale_sent = s.pattern_scale_requested;
    const char digit = HPGL_DASH_DIGITS[static_cast<std::size_t>(index)];
    // With no length in the type, the length comes from pattern_length times the requested scale.
    // Pattern 3 uses half of that, and digits 4 to 6 use twice that when pattern_fitted is set.
    const float lk = s.pattern_length * s.pattern_scale_requested;
    float length = 0.0f;
    if (q != 0)
        length = static_cast<float>(q);
    else if (index == 3)
        length = 0.5f * lk;
    else if ((digit == '4' || digit == '5' || digit == '6') && s.pattern_fitted)
        length = 2.0f * lk;
    else
        length = lk;
    if (adaptive) HPGL_PUT_CHAR('-');
    HPGL_PUT_CHAR(digit);
    HPGL_PUT_CHAR(',');
    HPGL_PUT_REAL(length);
}

// Model 7470, and 7440 without enhanced, draw no arc: the current point jumps to the end point and
// a move is left waiting. Otherwise the third point is used as the centre (AA).
void HPGL_DRAW_ARC(int index) {
    HPGL_STATE& s = hpgl_state();
    if (s.model == 7470 || (s.model == 7440 && !s.enhanced)) {
        s.current_rx = s.p5_x, s.current_ry = s.p5_y;
        s.current_x = truncated(s.p5_x), s.current_y = truncated(s.p5_y);
        s.move_state = 2;
        return;
    }
    if (s.move_state > 0) HPGL_PUT_POINT(s.current_x, s.current_y, 0);
    const int t = s.line_type_requested == 2 ? 1 : s.line_type_requested;
    if (t != s.line_type_sent) HPGL_SET_LINE_TYPE(t);
    if (!s.pen_down) {
        HPGL_PUT_MNEMONIC("PD");
        s.pen_down = true;
    }
    // a runs from the current point to the end, b from the current point to the centre. Components
    // under one unit count as zero.
    float ax = s.p5_x - s.current_rx, ay = s.p5_y - s.current_ry;
    float bx = s.p9_x - s.current_rx, by = s.p9_y - s.current_ry;
    if (std::fabs(ax) < 1.0f && std::fabs(ay) < 1.0f) ax = ay = 0.0f;
    if (std::fabs(bx) < 1.0f) bx = 0.0f;
    if (std::fabs(by) < 1.0f) by = 0.0f;
    if (bx != 0.0f || by != 0.0f) {
        const float dot = ax * bx + ay * by;
        const float cross = ax * by - bx * ay;
        // The sweep is twice the complement of the angle between chord and radius. With current
        // (0,0), centre (100,0) and end (200,0) the angle is 0 and the sweep is 180. Index 1 turns
        // 180 into -180, the other way round. An end equal to the current point gives dot 0, so
        // angle -90 and a full 360 sweep, which index 1 leaves as it is.
        const float angle = dot == 0.0f ? -90.0f : std::atan2(cross, dot) * talvex::DEG_PER_RAD_NEAREST;
        float sweep = 2.0f * (90.0f - angle);
        if (index == 1 && sweep != 360.0f) sweep -= 360.0f;
        // Up to model 7475 a centre beyond ±32767 is out of range, so a straight line to the end
        // point is drawn instead.
        if (s.model <= 7475 && (std::fabs(s.p9_x) > 32767.0f || std::fabs(s.p9_y) > 32767.0f)) {
            // The centre is beyond the plotter's range: a straight line.
            if (s.coordinate_mode == 0) s.coordinate_mode = 1;
            HPGL_PUT_POINT(truncated(s.p5_x), truncated(s.p5_y), 1);
        } else {
            HPGL_PUT_MNEMONIC("AA");
            HPGL_PUT_INTEGER(truncated(s.p9_x));
            HPGL_PUT_CHAR(',');
            HPGL_PUT_INTEGER(truncated(s.p9_y));
            HPGL_PUT_CHAR(',');
            HPGL_PUT_REAL(sweep);
            HPGL_PUT_CHAR(',');
            // Chord tolerance shrinks for large radii: a radius of 4000 gives 2, and a radius of
            // 1000 gives 8, held to 5.
            HPGL_PUT_REAL(std::min(5.0f, 8000.0f / std::hypot(bx, by)));
        }
    }
    // Even when b is zero and nothing is drawn, the current point still moves to the end point.
    s.current_rx = s.p5_x, s.current_ry = s.p5_y;
    s.current_x = truncated(s.p5_x), s.current_y = truncated(s.p5_y);
    s.last_x = s.current_x, s.last_y = s.current_y;
    s.move_state = 0;
    s.coordinate_mode = 1;
}

// Up to model 7475 the marker is stroked: h is half the size and step half of h, and the figure's
// grid is offset from the corner at current minus h; size 80 gives h 40 and step 20. Line type is
// forced solid and then restored. move_state 2 makes the next drawing move back to the unchanged
// current point.
void HPGL_DRAW_MARKER(int type) {
    HPGL_STATE& s = hpgl_state();
    if (s.model <= 7475) {
        const int h = static_cast<int>(std::clamp(s.marker_size, 0.0f, 1.0e6f)) / 2;
        const int step = h / 2;
        const int cx = s.current_x - h, cy = s.current_y - h;
        const int held = s.line_type_requested;
        s.line_type_requested = 1;
        if (s.line_type_sent != 1) {
            s.line_type_sent = 1;
            if (s.coordinate_mode == 0) s.coordinate_mode = 2;
            HPGL_PUT_MNEMONIC("LT");
        }
        if (type < 0 || type > 8) type = 0;
        auto strokes = [&](int t) {
            for (const MarkerStep& st : marker_figure(t)) HPGL_PUT_POINT(cx + st.x * step, cy + st.y * step, st.draw ? 1 : 0);
        };
        // Type 8 is drawn as figures 3 and 4 laid over each other.
        if (type == 8) {
            strokes(3);
            strokes(4);
        } else {
            strokes(type);
        }
        s.line_type_requested = held;
        s.move_state = 2;
        return;
    }
    // Later models write the marker as one label character from the alternate set, horizontal and
    // unslanted. The height is the width times 5/3.75, so a width of 0.3 gives 0.4.
    if (s.move_state > 0) HPGL_PUT_POINT(s.current_x, s.current_y, 0);
    if (type < 0 || type > 14) type = 0;
    if (!s.alternate_selected) {
        HPGL_PUT_MNEMONIC("SA");
        s.alternate_selected = true;
    }
    size_if_changed(s.marker_size, s.marker_size * 5.0f / 3.75f);
    if (s.dir_rise_sent != 0.0f) {
        HPGL_PUT_MNEMONIC("DI");
        HPGL_PUT_REAL(20.0f);
        HPGL_PUT_CHAR(',');
        HPGL_PUT_REAL(0.0f);
        s.dir_run_sent = 20.0f, s.dir_rise_sent = 0.0f;
    }
    if (s.slant_sent != 0.0f) {
        HPGL_PUT_MNEMONIC("SL");
        s.slant_sent = 0.0f;
    }
    HPGL_PUT_MNEMONIC("LB");
    HPGL_PUT_CHAR(HPGL_MARKER_CHARS[static_cast<std::size_t>(type)]);
    HPGL_PUT_CHAR(BEL);
    s.coordinate_mode = 1;
    s.move_state = 2;
}

void HPGL_PUT_LABEL(int n) {
    DEVICE_INTERFACE& d = device_interface();
    HPGL_STATE& s = hpgl_state();
    // 1.
    ensure_on_and_pending();
    // 2. Character set.
    const int language = std::clamp(s.language, 1, 11);
    const int code = (s.later_charsets ? LATER_CHARSETS : OLD_CHARSETS)[static_cast<std::size_t>(language - 1)];
    if (code != s.charset_sent) {
        HPGL_PUT_MNEMONIC("CS");
        HPGL_PUT_INTEGER(code);
        s.charset_sent = code;
    }
    // 3.
    if (s.move_state == 2) HPGL_PUT_POINT(s.current_x, s.current_y, 0);
    if (s.pen_down) {
        HPGL_PUT_MNEMONIC("PU");
        s.pen_down = false;
    }
    // 4.-5.
    const float ux = s.p5_x - s.current_rx, uy = s.p5_y - s.current_ry;
    const float vx = s.p9_x - s.current_rx, vy = s.p9_y - s.current_ry;
    const float length = std::hypot(ux, uy);
    auto finish = [&] {
        s.current_rx = s.p5_x, s.current_ry = s.p5_y;
        s.current_x = truncated(s.p5_x), s.current_y = truncated(s.p5_y);
        s.move_state = 1;
        s.coordinate_mode = 1;
    };
    // The text holds at most two characters per data word of the block.
    n = std::clamp(n, 0, 2 * (INSTRUCTION_WORDS - 1));
    if (length < 1.0f || n == 0) {
        finish();
        return;
    }
    // 6.
    if (s.model >= 7550 && s.alternate_selected) {
        HPGL_PUT_MNEMONIC("SS");
        s.alternate_selected = false;
    }
    // 7. Size in centimetres.
    const float cross = ux * vy - uy * vx;
    // The height is the third point's distance from the baseline, |cross|/length, and the width is
    // the baseline per character; both are divided by 400 to give centimetres. With length 4000,
    // 10 characters and width factor 0.67, the width is 0.67.
    const float height = std::fabs(cross / length) * s.height_factor / 400.0f;
    const float width = s.width_factor * (length / static_cast<float>(n)) / 400.0f;
    size_if_changed(width, height);
    // 8. Direction, scaled to 127.
    float run = ux, rise = uy;
    // Scaling keeps the larger component at 127, so (4000,3000) becomes (127,95.25). DI is resent
    // only when a component moves by more than 1.
    const float larger = std::max(std::fabs(run), std::fabs(rise));
    if (larger > 127.0f) {
        run *= 127.0f / larger;
        rise *= 127.0f / larger;
    }
    if (std::fabs(run - s.dir_run_sent) > 1.0f || std::fabs(rise - s.dir_rise_sent) > 1.0f) {
        HPGL_PUT_MNEMONIC("DI");
        HPGL_PUT_REAL(run);
        HPGL_PUT_CHAR(',');
        HPGL_PUT_REAL(rise);
        s.dir_run_sent = run, s.dir_rise_sent = rise;
    }
    // 9. Extra space.
    if (s.model >= 7550 && s.width_factor != 0.0f && s.height_factor != 0.0f) {
        // With width factor 0.67 and height factor 0.5, ex is about -0.005 and ey is 0. They are
        // compared exactly with the values sent.
        const float ex = 2.0f / (3.0f * s.width_factor) - 1.0f;
        const float ey = 1.0f / (2.0f * s.height_factor) - 1.0f;
        if (ex != s.extra_x_sent || ey != s.extra_y_sent) {
            HPGL_PUT_MNEMONIC("ES");
            HPGL_PUT_REAL(ex);
            HPGL_PUT_CHAR(',');
            HPGL_PUT_REAL(ey);
            s.extra_x_sent = ex, s.extra_y_sent = ey;
        }
    }
    // 10. Slant (a box without height has none).
    const float slant = cross != 0.0f ? (ux * vx + uy * vy) / cross : 0.0f;
    if (slant != s.slant_sent) {
        HPGL_PUT_MNEMONIC("SL");
        if (std::fabs(slant) >= 0.01f) HPGL_PUT_REAL(slant);
        s.slant_sent = slant;
    }
    // 11. A label is not cut between two writes.
    const std::size_t held = s.line.size();
    // With 200 characters held and a 30-character label, 236 reaches 228, so the line is flushed
    // first. An empty line is never flushed here.
    if (held > 0 && held + static_cast<std::size_t>(n) + 6 >= static_cast<std::size_t>(HPGL_LINE_LENGTH)) HPGL_FLUSH();
    // 12. Control characters would end the label early or reach the
    // plotter as commands: they are written as blanks.
    HPGL_PUT_MNEMONIC("LB");
    for (int j = 1; j <= n; ++j) {
        // Text starts at data word 2, two characters per word: j=1 and j=2 read word 2, odd j the
        // high byte and even j the low, each kept to 7 bits. A negative word gives a negative
        // remainder, which adding 128 brings back into 0..127.
        const std::int32_t word = d.word((j + 1) / 2 + 1);
        int c = j % 2 == 1 ? (word / 256) % 128 : word % 128;
        if (c < 0) c += 128;
        if (c < 32 || c == 127) c = ' ';
        label_char(c, code, language);
    }
    HPGL_PUT_CHAR(BEL);
    // 13.
    finish();
}

// ---- the instructions, through the file drivers' one decoder -------------------------

namespace {

// The shared decoder calls these hooks for each instruction. Each forwards to the routines above,
// which share hpgl_state().
class HpglInstructions final : public InstructionHooks {
public:
    // The plotters' point subtypes are read as bits.
    PointKind point_kind(int subtype) override { return point_kind_by_bits(subtype); }

    void marker_size(float size) override { set_marker_size(size); }
    // The width factor is taken only on model 7550 or later. The height factor is always taken.
    void character_factors(float width, float height) override {
        HPGL_STATE& s = hpgl_state();
        if (s.model >= 7550) s.width_factor = width;
        s.height_factor = height;
    }
    KernelMapping* mapping() override { return &hpgl_state().mapping; }
    void remap() override { HPGL_SET_TRANSFORM(); }

    void move_to(float x, float y) override { coordinate(PointKind::move, x, y); }
    void draw_to(float x, float y) override { coordinate(PointKind::draw, x, y); }
    void end_point(float x, float y) override { coordinate(PointKind::end, x, y); }
    void third_point(float x, float y) override { coordinate(PointKind::third, x, y); }

    void text(int count) override { HPGL_PUT_LABEL(count); }

    void marker(int type) override { HPGL_DRAW_MARKER(type); }
    void line_type(int type) override { hpgl_state().line_type_requested = type; }
    // A clear mode of 255 or more changes nothing. A lower one is flagged and acted on when the
    // next point or label applies the pending changes.
    void page_end(int clear_mode) override {
        HPGL_STATE& s = hpgl_state();
        if (clear_mode < 255) {
            s.changes_pending = true;
            s.page_change_pending = true;
        }
    }
    void arc(int direction) override { HPGL_DRAW_ARC(direction); }
    void character_set(int set) override { hpgl_state().language = set; }

    void begin_picture(int n) override { picture(n); }
    void end_picture() override { picture(0); }

    void colour(std::int32_t index) override { select_pen(index); }

    void dash_factor(int tenths) override {
        HPGL_STATE& s = hpgl_state();
        // 0 tenths means scale 1, and 15 means 1.5. A changed scale after a patterned type clears
        // the sent type, so the next draw sends LT again with the new length.
        const float scale = tenths == 0 ? 1.0f : static_cast<float>(tenths) / 10.0f;
        s.pattern_scale_requested = scale;
        if (scale != s.pattern_scale_sent && s.line_type_sent > 2) s.line_type_sent = HPGL_NONE;
    }
};

}  // namespace

// One hooks object serves every call. execute_instruction decodes the current instruction and
// dispatches it to the hooks.
void HPGL_EXECUTE() {
    static HpglInstructions instructions;
    execute_instruction(instructions);
}

}  // namespace kvgl::hpgl
