// The HP-GL/2 driver's instructions: points, lines and their attributes,
// markers, arcs, pictures and pages, fill areas, raster patterns, colour
// definitions and labels.
#include <algorithm>
#include <cmath>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/hpgl2_driver.hpp"
#include "graphics/drivers/instruction_decoder.hpp"
#include "graphics/drivers/file_driver_output.hpp"
#include "utility/math_constants.hpp"

namespace kvgl::hpgl2 {
namespace {

// The shading levels for fill styles from 128, chosen by j % 7 in begin_fill.
constexpr std::array<int, 7> kShadeLevels{2, 5, 15, 30, 40, 60, 90};
// Symbol sets by character-set index, typeface, weight, style and spacing
// by font index.
constexpr std::array<int, 13> kSymbolSet{0, 21, 4, 19, 39, 38, 37, 9, 83, 21, 4, 19, 0};
// These four tables are indexed by font 0..7, clamped in set_font_values and PUT_LABEL.
constexpr std::array<int, 8> kTypeface{48, 52, 5, 5, 52, 101, 5, 3};
constexpr std::array<int, 8> kWeight{0, 0, 0, 0, 3, 0, 3, 0};
constexpr std::array<int, 8> kStyle{0, 0, 0, 1, 0, 0, 0, 0};
constexpr std::array<int, 8> kSpacing{1, 1, 1, 1, 1, 1, 1, 0};

// A plotter coordinate truncated towards zero (out-of-range values held
// inside the integers).
int to_int(float v) {
    // NaN and infinities become 0; the clamp keeps the cast to int defined.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

// Takes kernel coordinates to plotter units through the mapping that HPGL2_SET_TRANSFORM sets.
void map(float x, float y, float& px, float& py) {
    const HPGL2_STATE& s = hpgl2_state();
    px = s.mapping.x(x);
    py = s.mapping.y(y);
}

void move(float x, float y) {
    HPGL2_STATE& s = hpgl2_state();
    float px = 0.0f, py = 0.0f;
    map(x, y, px, py);
    s.target_x = to_int(px);
    s.target_y = to_int(py);
    // Inside a fill, the point goes out at once as an absolute pen-up point followed by PM.
    // Outside a fill, the move is only recorded, and the next draw, arc or label sends it, so a
    // run of moves sends only the last one.
    if (s.fill_state != FILL_NONE) {
        s.absolute = true;
        PUT_POINT(s.target_x, s.target_y, true);
        PUT_TEXT("PM");
        s.move_state = MOVE_NONE;
    } else {
        s.move_state = MOVE_PENDING;
    }
    // Both the rounded point and the unrounded real point are kept; arcs and labels measure from
    // the real one.
    s.cur_x = s.target_x, s.cur_y = s.target_y;
    s.cur_rx = px, s.cur_ry = py;
}

void draw(float x, float y) {
    HPGL2_STATE& s = hpgl2_state();
    float px = 0.0f, py = 0.0f;
    map(x, y, px, py);
    s.target_x = to_int(px);
    s.target_y = to_int(py);
    // Changed attributes go out before the coordinates so that they apply to this stroke.
    if (s.pending) HPGL2_UPDATE_ATTRIBUTES();
    const bool dots = s.line_type_requested == 2;
    // Line type 2 sends every point pen-up and skips the pending move point.
    if ((s.move_state == MOVE_AFTER_TEXT || s.move_state == MOVE_PENDING) && !dots)
        PUT_POINT(s.cur_x, s.cur_y, true);
    PUT_POINT(s.target_x, s.target_y, dots);
    s.move_state = MOVE_NONE;
    s.cur_x = s.target_x, s.cur_y = s.target_y;
    s.cur_rx = px, s.cur_ry = py;
}

void request_line_type(int k) {
    HPGL2_STATE& s = hpgl2_state();
    // The last digit is the base type. Types 0..2 are kept as that digit alone, while 3 and above
    // keep the whole code, whose tens give the dash length. For example, 12 becomes 2 and 25 stays
    // 25.
    const int b = k % 10;
    if (b < 3) {
        s.line_type_requested = b;
        // Clearing line_type_sent makes type 2 go out again even when it is already current.
        if (b == 2) s.line_type_sent = -1;
    } else {
        s.line_type_requested = k;
    }
    if (s.line_type_requested != s.line_type_sent) s.pending = true;
}

void request_pen(int c) {
    HPGL2_STATE& s = hpgl2_state();
    // An index outside the pen range becomes pen 1, and an index outside the grey range becomes
    // colour 1; the two are checked separately.
    s.pen_requested = c >= 0 && c <= s.highest_pen ? c : 1;
    s.colour_index = c >= 0 && c <= s.highest_grey ? c : 1;
    if (s.pen_requested != s.pen_sent) s.pending = true;
}

void picture_begin() {
    HPGL2_STATE& s = hpgl2_state();
    // The mapping is built at the first picture only; remap rebuilds it later.
    if (!s.mapping.valid) HPGL2_SET_TRANSFORM();
    s.line_type_requested = 1;
    s.scale_requested = 1.0f;
    s.pen_requested = 1;
    s.colour_index = 1;
    s.width_requested = HPGL2_BASE_WIDTH;
    // Every attribute is marked for resending, and absolute makes the first point of the picture
    // go out as PA.
    s.pending = true;
    s.absolute = true;
}

void picture_end() {
    HPGL2_STATE& s = hpgl2_state();
    // Any open encoded run is closed and the pen lifted before the line is written.
    PAY_OWED();
    if (s.pen_down) {
        PUT_TEXT("PU;");
        s.pen_down = false;
    }
    WRITE_OUT();
}

void put_marker(int k) {
    HPGL2_STATE& s = hpgl2_state();
    // DRAW_MARKER steps by half / 2, so the 0..4 grid runs from cx - half to about cx + half. For
    // example, a size of 80 gives half 40 and step 20.
    const int half = to_int(s.marker_size) / 2;
    const int cx = s.cur_x, cy = s.cur_y;
    int saved = -1;
    // Markers are drawn solid; the line type in use is restored afterwards and marked pending, so
    // the next stroke sends it again.
    if (s.line_type_requested != 1) {
        saved = s.line_type_requested;
        s.line_type_requested = 1;
        s.pending = true;
    }
    if (s.pending) HPGL2_UPDATE_ATTRIBUTES();
    // Type 8 draws a plus over a cross, and any other type outside 0..7 draws figure 0.
    if (k >= 0 && k <= 7) {
        DRAW_MARKER(k, cx, cy, half);
    } else if (k == 8) {
        DRAW_MARKER(3, cx, cy, half);
        DRAW_MARKER(4, cx, cy, half);
    } else {
        DRAW_MARKER(0, cx, cy, half);
    }
    if (saved >= 0) {
        s.line_type_requested = saved;
        s.pending = true;
    }
    // The current point stays at the marker's centre, and MOVE_PENDING makes the next stroke move
    // back there first.
    s.move_state = MOVE_PENDING;
}

void put_arc(int direction) {
    HPGL2_STATE& s = hpgl2_state();
    if (s.pending) HPGL2_UPDATE_ATTRIBUTES();
    PAY_OWED();
    if (s.move_state == MOVE_AFTER_TEXT || s.move_state == MOVE_PENDING) {
        s.absolute = true;
        PUT_POINT(s.cur_x, s.cur_y, true);
    }
    if (!s.pen_down) {
        PUT_TEXT("PD");
        s.pen_down = true;
    }
    // a runs from the start to the end point and b from the start to ref, which AA takes as the
    // centre. The sweep is twice (90 degrees minus the angle between a and b). For example, b =
    // (100, 0) and a = (100, 100) give an angle of -45 degrees and a sweep of 270; direction 1
    // makes it -90.
    float ax = s.end_x - s.cur_rx, ay = s.end_y - s.cur_ry;
    float bx = s.ref_x - s.cur_rx, by = s.ref_y - s.cur_ry;
    // Differences under one unit count as zero. An end within a unit of the start gives p = 0 and
    // a full 360-degree circle, and a centre within a unit of the start sends no arc at all.
    if (std::fabs(ax) < 1.0f && std::fabs(ay) < 1.0f) ax = ay = 0.0f;
    if (std::fabs(bx) < 1.0f) bx = 0.0f;
    if (std::fabs(by) < 1.0f) by = 0.0f;
    if (bx != 0.0f || by != 0.0f) {
        const float p = ax * bx + ay * by;
        const float q = ax * by - bx * ay;
        const float angle = p == 0.0f ? -90.0f : std::atan2(q, p) * talvex::DEG_PER_RAD_NEAREST;
        float sweep = (90.0f - angle) * 2.0f;
        // A full circle is left positive when direction is 1.
        if (direction == 1 && sweep != 360.0f) sweep -= 360.0f;
        // The chord angle is at most 5 degrees and becomes finer for radii above 1600 units.
        const float chord = std::min(5.0f, 8000.0f / std::sqrt(bx * bx + by * by));
        PUT_TEXT("AA");
        PUT_INT(to_int(s.ref_x));
        PUT_CHAR(',');
        PUT_INT(to_int(s.ref_y));
        PUT_CHAR(',');
        PUT_REAL(sweep);
        PUT_CHAR(',');
        PUT_REAL(chord);
        PUT_CHAR(';');
    }
    // The plotter's pen ends at the arc's end, so the current point and the last sent point both
    // move there.
    s.cur_rx = s.end_x, s.cur_ry = s.end_y;
    s.cur_x = s.sent_x = to_int(s.end_x);
    s.cur_y = s.sent_y = to_int(s.end_y);
    s.move_state = MOVE_NONE;
}

void end_page(int k) {
    HPGL2_STATE& s = hpgl2_state();
    // In plain HP-GL/2 the pen parks at the origin, clearing mode 255 also stores the pen with SP,
    // and PG advances the page. Under PCL the driver switches to PCL, sends a form feed and
    // returns to HP-GL/2; mode 255 sends the PCL reset instead.
    if (!s.full_pcl) {
        PUT_POINT(0, 0, true);
        PUT_CHAR(';');
        s.owed = false;
        if (k == 255) PUT_TEXT("SP");
        PUT_TEXT("PG;");
    } else {
        PUT_ESCAPE("%0A");
        if (k < 255) {
            PUT_CHAR('\f');
            PUT_ESCAPE("%0B");
        } else {
            PUT_ESCAPE("E");
        }
    }
    PUT_TEXT("\r\n");
    // The next page writes its attributes again.
    s.pen_sent = -1;
    s.fill_code_sent = -1;
    s.line_type_sent = -1;
    s.width_sent = -1.0f;
    s.scale_sent = -1.0f;
    s.pending = true;
    WRITE_OUT();
}

void begin_fill(int k) {
    HPGL2_STATE& s = hpgl2_state();
    // Fill style 0 and colour mode 2 draw no fill area.
    if (k == 0 || s.colour_mode == 2) return;
    s.saved_pen = -1;
    int state = FILL_NONE, parameter = 0;
    // Style 1 shades at the grey level of the colour index in colour mode 0 when a pen is set, and
    // fills solid otherwise. Styles 3..10 become hatch patterns 1..8. Styles from 128 take pen j /
    // 7 + 1 and shade j % 7; for example, 138 gives pen 2 at level 30. Any other style does
    // nothing.
    if (k == 1) {
        if (s.colour_mode == 0 && s.pen_requested > 0) {
            state = FILL_SHADING;
            parameter = s.grey[at(std::clamp(s.colour_index, 0, HPGL2_GREY_ENTRIES - 1))];
        } else {
            state = FILL_SOLID;
        }
    } else if (k >= 3 && k <= 10) {
        state = FILL_PATTERN;
        parameter = k - 2;
    } else if (k >= 128) {
        const int j = k - 128;
        // Only the first shade_count styles from 128 are accepted.
        if (j + 1 > s.shade_count) return;
        // The pen is saved so end_fill can restore it.
        s.saved_pen = s.pen_requested;
        s.pen_requested = j / 7 + 1;
        if (s.pen_requested != s.pen_sent) s.pending = true;
        state = FILL_SHADING;
        parameter = kShadeLevels[at(j % 7)];
    }
    if (state == FILL_NONE) return;
    s.fill_state = state;
    // Fill outlines are drawn solid.
    if (s.line_type_requested != 1) {
        s.line_type_requested = 1;
        s.pending = true;
    }
    if (s.pending) HPGL2_UPDATE_ATTRIBUTES();
    PAY_OWED();
    // State and parameter are joined into one value, so FT goes out only when the fill differs
    // from the last one sent.
    const int code = state * 100 + parameter;
    if (code != s.fill_code_sent) {
        PUT_TEXT("FT");
        PUT_INT(state);
        if (state != FILL_SOLID) {
            PUT_CHAR(',');
            PUT_INT(parameter);
        }
        s.fill_code_sent = code;
    }
}

void end_fill() {
    HPGL2_STATE& s = hpgl2_state();
    // The fill is closed and filled. The ';' ends any encoded run, so owed is cleared without
    // PAY_OWED.
    PUT_TEXT(";PM2FP");
    s.owed = false;
    if (s.saved_pen >= 0) {
        s.pen_requested = s.saved_pen;
        s.saved_pen = -1;
        if (s.pen_requested != s.pen_sent) s.pending = true;
    }
    s.fill_state = FILL_NONE;
    // The next stroke starts with an absolute pen-up move to the current point.
    s.move_state = MOVE_PENDING;
    s.absolute = true;
}

void raster_pattern() {
    const DEVICE_INTERFACE& d = device_interface();
    HPGL2_STATE& s = hpgl2_state();
    const int p = d.word(2);
    // The low byte of word 2 selects the pattern and must be below 11. A nonzero high byte means
    // more pen words follow in the next instruction, so the RF header goes out only when no
    // pattern is open, and ';' only at its last part.
    const int q = p % 256;
    if (q >= 11) return;
    PAY_OWED();
    if (!s.pattern_open) {
        PUT_TEXT("RF");
        PUT_INT(q - 2);
        PUT_CHAR(',');
        // Width and height are capped at 64.
        PUT_INT(std::min(d.word(3), 64));
        PUT_CHAR(',');
        PUT_INT(std::min(d.word(4), 64));
    }
    // Pen numbers start at word 5; a pen above the highest becomes 1.
    const int n = std::clamp(d.instruction_block[0], 0, INSTRUCTION_WORDS);
    for (int k = 5; k <= n; ++k) {
        const int pen = d.word(k);
        PUT_CHAR(',');
        PUT_INT(pen > s.highest_pen ? 1 : pen);
    }
    s.pattern_open = p / 256 != 0;
    if (!s.pattern_open) PUT_CHAR(';');
}

void set_font_values(std::array<int, 4>& f) {
    const HPGL2_STATE& s = hpgl2_state();
    const int font = std::clamp(s.font, 0, 7);
    // A character set outside 0..12 gets symbol set 0.
    f = {s.character_set >= 0 && s.character_set <= 12 ? kSymbolSet[at(s.character_set)] : 0, kTypeface[at(font)],
         kWeight[at(font)], kStyle[at(font)]};
}

}  // namespace

// ---- transform, attributes, points ---------------------------------------------------

void HPGL2_SET_TRANSFORM() {
    HPGL2_STATE& s = hpgl2_state();
    // The same factor is used for both axes, so the picture keeps its proportions.
    s.mapping.update(s.s, s.s);
}

// Sends only attributes that differ from those last sent, each after PAY_OWED closes any encoded
// run. Line types 2 and 3 send LA1,4 and a width of at least 0.36; leaving them sends a bare LA.
void HPGL2_UPDATE_ATTRIBUTES() {
    HPGL2_STATE& s = hpgl2_state();
    s.pending = false;
    if (s.pen_requested != s.pen_sent) {
        PAY_OWED();
        PUT_TEXT("SP");
        PUT_INT(s.pen_requested);
        s.pen_sent = s.pen_requested;
    }
    float width = s.width_requested;
    bool raised = false;
    if (s.line_type_requested != s.line_type_sent || s.scale_requested != s.scale_sent) {
        PAY_OWED();
        const int code = s.line_type_requested;
        const int t = code % 10;
        const int sent = s.line_type_sent < 0 ? -1 : s.line_type_sent % 10;
        if (t == 2 || t == 3) {
            PUT_TEXT("LA1,4");
            if (width < 0.36f) {
                width = 0.36f;
                raised = true;
            }
        } else if (sent == 2 || sent == 3) {
            PUT_TEXT("LA");
        }
        PUT_TEXT("LT");
        // Types 0..2 send a bare LT. From type 3, the tens of the code give the pattern length a,
        // and tens of 10 or more add a '-' sign. For example, 115 sends LT-5 with length 1 and
        // mode 0. Code 9 sends pattern 8 with length 5 times the scale, doubled, in mode 1.
        if (t >= 3) {
            static constexpr std::array<char, 10> kDigit{'0', '0', '0', '1', '2', '5', '3', '4', '6', '8'};
            int a = code / 10;
            if (a >= 10) {
                PUT_CHAR('-');
                a -= 10;
            }
            const char digit = kDigit[at(t)];
            PUT_CHAR(digit);
            PUT_CHAR(',');
            float length = a != 0 ? static_cast<float>(a) : 5.0f * s.scale_requested;
            if (t == 3)
                length *= 0.5f;
            else if (digit == '6' || digit == '8')
                length *= 2.0f;
            PUT_REAL(length);
            PUT_CHAR(',');
            PUT_CHAR(a != 0 ? '0' : '1');
        }
        s.line_type_sent = code;
        s.scale_sent = s.scale_requested;
    }
    if (width != s.width_sent) {
        PAY_OWED();
        PUT_TEXT("PW");
        PUT_REAL(width);
        s.width_sent = width;
    }
    // While the width is held above the request, pending stays set so the next pass compares the
    // width again.
    if (raised) s.pending = true;
}

void PUT_POINT(int x, int y, bool pen_up) {
    HPGL2_STATE& s = hpgl2_state();
    // After one absolute PA, points go out as PE-encoded differences from the last sent point,
    // with '<' marking pen-up. A point equal to the last sent one writes nothing. owed marks the
    // open run that PAY_OWED closes.
    if (!s.absolute) {
        // The difference is computed in long long because coordinates of up to 1e9 in magnitude
        // can overflow an int difference.
        const long long dx = static_cast<long long>(x) - s.sent_x;
        const long long dy = static_cast<long long>(y) - s.sent_y;
        if (dx != 0 || dy != 0) {
            if (!s.owed) {
                PUT_TEXT("PE7");
                s.owed = true;
            }
            if (pen_up) PUT_CHAR('<');
            PUT_ENCODED(dx);
            PUT_ENCODED(dy);
            if (pen_up) PUT_TEXT("__");
            // Any encoded point leaves the pen counted as down, so the next absolute point sends
            // PU first.
            s.pen_down = true;
        }
    } else {
        // Absolute form closes the run, lifts the pen and sends PA; the points after it are
        // relative again.
        PAY_OWED();
        if (s.pen_down) {
            PUT_TEXT("PU");
            s.pen_down = false;
        }
        PUT_TEXT("PA");
        PUT_INT(x);
        PUT_CHAR(',');
        PUT_INT(y);
        s.absolute = false;
    }
    s.sent_x = x;
    s.sent_y = y;
}

void DRAW_MARKER(int shape, int cx, int cy, int half) {
    const int step = half / 2;
    // Each figure step becomes a point on the grid, with moves sent pen-up.
    for (const MarkerStep& st : marker_figure(shape)) PUT_POINT(cx - half + st.x * step, cy - half + st.y * step, !st.draw);
}

void DEFINE_COLOURS(int first, int triples) {
    const DEVICE_INTERFACE& d = device_interface();
    HPGL2_STATE& s = hpgl2_state();
    if (first < 0 || triples <= 0) return;
    // Triples start at word 3, one per index from first. For example, first 2 and highest_pen 3
    // send pens 2 and 3, with pen 3 read from words 6..8.
    auto channel = [&](int i, int c) { return d.word(3 + 3 * (i - first) + c); };
    // Colour modes 1 and 3 send PC for each pen; mode 0 stores grey levels for shaded fills; other
    // modes ignore the table. Indices past the highest are dropped.
    if (s.colour_mode == 1 || s.colour_mode == 3) {
        if (first > s.highest_pen) return;
        PAY_OWED();
        const int last = std::min(first + triples - 1, s.highest_pen);
        for (int i = first; i <= last; ++i) {
            PUT_TEXT("PC");
            PUT_INT(i);
            for (int c = 0; c < 3; ++c) {
                PUT_CHAR(',');
                PUT_INT(channel(i, c));
            }
        }
    } else if (s.colour_mode == 0) {
        if (first > s.highest_grey) return;
        const int last = std::min(first + triples - 1, s.highest_grey);
        for (int i = first; i <= last; ++i) s.grey[at(i)] = grey_level(channel(i, 0), channel(i, 1), channel(i, 2));
    }
}

void PUT_LABEL(int n) {
    HPGL2_STATE& s = hpgl2_state();
    // The base line runs from the current point to the end point, and the up vector to ref.
    if (s.pending) HPGL2_UPDATE_ATTRIBUTES();
    PAY_OWED();
    if (s.move_state == MOVE_PENDING) {
        s.absolute = true;
        PUT_POINT(s.cur_x, s.cur_y, true);
    }
    std::array<int, 4> f{};
    set_font_values(f);
    // The font is resent only when its symbol set, typeface, weight or style differs from the last
    // one sent.
    if (f != s.font_sent) {
        const int font = std::clamp(s.font, 0, 7);
        PUT_TEXT("SD1,");
        PUT_INT(f[0]);
        PUT_TEXT(",2,");
        PUT_INT(kSpacing[at(font)]);
        PUT_TEXT(",5,");
        PUT_INT(f[3]);
        PUT_TEXT(",6,");
        PUT_INT(f[2]);
        PUT_TEXT(",7,");
        PUT_INT(f[1]);
        PUT_TEXT("SS");
        s.font_sent = f;
    }
    const float bx = s.end_x - s.cur_rx, by = s.end_y - s.cur_ry;
    const float ux = s.ref_x - s.cur_rx, uy = s.ref_y - s.cur_ry;
    const float length = std::sqrt(bx * bx + by * by);
    const float q = bx * uy - by * ux;
    // A base line under one unit, no characters or an up vector along the
    // base line give no label.
    if (length >= 1.0f && n > 0 && q != 0.0f) {
        // The height is ref's distance from the base line, and the width is one character's share
        // of the base line, both scaled by their factors over 400. For example, a base line of 800
        // with 4 characters and a width factor of 1 gives 0.5.
        const float height = std::fabs(q / length) * s.height_factor / 400.0f;
        const float width = s.width_factor * (length / static_cast<float>(n)) / 400.0f;
        // Sizes, direction, spacing and slant are each resent only when they change by more than a
        // small tolerance.
        if (std::fabs(height - s.size_h_sent) > 0.0005f || std::fabs(width - s.size_w_sent) > 0.0005f) {
            PUT_TEXT("SI");
            PUT_REAL(width);
            PUT_CHAR(',');
            PUT_REAL(height);
            s.size_w_sent = width;
            s.size_h_sent = height;
        }
        float run = bx, rise = by;
        const float biggest = std::max(std::fabs(bx), std::fabs(by));
        // The direction is scaled down so its larger part is at most 127.
        if (biggest > 127.0f) {
            run *= 127.0f / biggest;
            rise *= 127.0f / biggest;
        }
        if (std::fabs(run - s.run_sent) > 1.0f || std::fabs(rise - s.rise_sent) > 1.0f) {
            PUT_TEXT("DI");
            PUT_REAL(run);
            PUT_CHAR(',');
            PUT_REAL(rise);
            s.run_sent = run;
            s.rise_sent = rise;
        }
        if (s.width_factor != 0.0f) {
            // Extra spacing follows from the width factor; for example, a factor of 0.7 gives 0.
            const float extra = (0.7f - s.width_factor) / s.width_factor;
            if (std::fabs(extra - s.extra_sent) > 0.0005f) {
                PUT_TEXT("ES");
                PUT_REAL(extra);
                s.extra_sent = extra;
            }
        }
        // The slant is the dot product over the cross product. An up vector square to the base
        // line gives 0, and SL then goes out with no value.
        const float slant = (bx * ux + by * uy) / q;
        if (slant != s.slant_sent) {
            PUT_TEXT("SL");
            if (std::fabs(slant) >= 0.01f) PUT_REAL(slant);
            s.slant_sent = slant;
        }
        // The line is written first when the label and its few extra characters would not fit on
        // it.
        if (!s.line.empty() && static_cast<int>(s.line.size()) + n + 6 >= HPGL2_LINE_LENGTH) WRITE_OUT();
        PUT_TEXT("LB");
        // Control codes would end the label or reach the printer's PCL
        // layer: they go out as blanks.
        for (char ch : instruction_text(n)) {
            const int c = static_cast<unsigned char>(ch) & 127;
            PUT_CHAR(c < 32 || c == 127 ? ' ' : static_cast<char>(c));
        }
        // BEL ends the label.
        PUT_CHAR(BEL);
    }
    // The current point moves to the base line's end even when no label was drawn, and the next
    // stroke starts with an absolute move.
    s.move_state = MOVE_AFTER_TEXT;
    s.absolute = true;
    s.cur_rx = s.end_x, s.cur_ry = s.end_y;
    s.cur_x = to_int(s.end_x), s.cur_y = to_int(s.end_y);
}

// ---- the instructions, through the file drivers' one decoder -------------------------

namespace {

// The hooks that execute_instruction calls for each decoded instruction; every one of them works
// on hpgl2_state().
class Hpgl2Instructions final : public InstructionHooks {
public:
    // Without a usable output the driver keeps quiet until its next open.
    bool accepts(std::int32_t) override { return hpgl2_state().output.active(); }

    void marker_size(float size) override {
        HPGL2_STATE& s = hpgl2_state();
        s.marker_size = size * s.s;
        // The negated test also catches NaN, so a NaN size or one below 5 units becomes 80.
        if (!(s.marker_size >= 5.0f)) s.marker_size = 80.0f;
    }
    void character_factors(float width, float height) override {
        HPGL2_STATE& s = hpgl2_state();
        s.width_factor = width;
        s.height_factor = height;
    }
    KernelMapping* mapping() override { return &hpgl2_state().mapping; }
    void remap() override { HPGL2_SET_TRANSFORM(); }

    void move_to(float x, float y) override { move(x, y); }
    void draw_to(float x, float y) override { draw(x, y); }
    void end_point(float x, float y) override {
        HPGL2_STATE& s = hpgl2_state();
        map(x, y, s.end_x, s.end_y);
    }
    void third_point(float x, float y) override {
        HPGL2_STATE& s = hpgl2_state();
        map(x, y, s.ref_x, s.ref_y);
    }

    // The count is held to the characters that one block can carry.
    void text(int count) override { PUT_LABEL(std::clamp(count, 0, 2 * (INSTRUCTION_WORDS - 1))); }

    void marker(int type) override { put_marker(type); }
    void line_type(int type) override { request_line_type(type); }
    void page_end(int clear_mode) override { end_page(clear_mode); }
    void arc(int direction) override { put_arc(direction); }
    void fill_area(int style) override {
        // A fill instruction while a fill is open closes it, whatever its style.
        if (hpgl2_state().fill_state != FILL_NONE)
            end_fill();
        else
            begin_fill(style);
    }
    void character_set(int set) override { hpgl2_state().character_set = set; }
    void font(int font) override { hpgl2_state().font = font >= 0 && font <= 7 ? font : 0; }

    void begin_picture(int) override { picture_begin(); }
    void end_picture() override { picture_end(); }

    void colour(std::int32_t index) override { request_pen(index); }
    void colour_table() override {
        const DEVICE_INTERFACE& d = device_interface();
        if (hpgl2_state().colour_mode != 2)
            DEFINE_COLOURS(d.word(2), (std::clamp(d.instruction_block[0], 0, INSTRUCTION_WORDS) - 2) / 3);
    }
    void pattern_definition() override {
        if (hpgl2_state().colour_mode != 2) raster_pattern();
    }

    void line_width_factor(int tenths) override {
        HPGL2_STATE& s = hpgl2_state();
        // Tenths scale the base width, capped at 5; for example, 20 gives twice the base. 0
        // restores the base width.
        const float w = tenths == 0 ? HPGL2_BASE_WIDTH
                                    : std::min(HPGL2_BASE_WIDTH * static_cast<float>(tenths) / 10.0f, 5.0f);
        s.width_requested = w;
        if (w != s.width_sent) s.pending = true;
    }
    void dash_factor(int tenths) override {
        HPGL2_STATE& s = hpgl2_state();
        // Tenths give the dash scale; 0 restores 1.
        s.scale_requested = tenths == 0 ? 1.0f : static_cast<float>(tenths) / 10.0f;
        if (s.scale_requested != s.scale_sent) s.pending = true;
    }
};

}  // namespace

void HPGL2_EXECUTE() {
    // One hooks object serves every call; execute_instruction decodes the current block and calls
    // its hooks.
    static Hpgl2Instructions instructions;
    execute_instruction(instructions);
}

}  // namespace kvgl::hpgl2
