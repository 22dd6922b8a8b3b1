/*
 * Drives a pen plotter: kernel drawing instructions become pen moves and draws written through
 * PEN_PLOT_PUT, with all state in one static PEN_PLOT_STATE. PEN_PLOT_DRIVER sends execution
 * through the shared instruction decoder to PenPlotInstructions, control requests to control, and
 * close to an end code. Moves are only recorded and are written before the next draw, and pending
 * frame and pen changes are written before the next point. Line types 3 to 5 follow a dash pattern
 * that carries across segments, and text is stroked from a byte-coded font between the pen
 * position, the end point and the third point.
 */
#include "graphics/drivers/penplot_driver.hpp"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_stroke_font.hpp"
#include "graphics/drivers/instruction_decoder.hpp"

namespace kvgl::penplot {

namespace {

constexpr int CAPABILITY_INTEGERS = 24;
constexpr int CAPABILITY_REALS = 6;
// Escape identifier in control parameter 1 that sets the dash scale.
constexpr int ESCAPE_DASH_SCALE = 2317;
// A segment that would take more dash elements than this is finished solid
// in its last element's pen, so that no coordinate makes the walk endless.
constexpr long MAX_DASH_STEPS = 1000000;

// One dash element: its length in paper units before dash_scale, the pen code written where it
// ends, and the element that follows it.
struct DashElement {
    float length;
    int code;
    int next;
};
// Elements 1..8 at [k - 1].
constexpr std::array<DashElement, 8> DASHES{{{0.02f, PEN_PLOT_DRAW, 2},
                                             {0.25f, PEN_PLOT_MOVE, 1},
                                             {0.25f, PEN_PLOT_DRAW, 4},
                                             {0.25f, PEN_PLOT_MOVE, 3},
                                             {0.25f, PEN_PLOT_DRAW, 6},
                                             {0.125f, PEN_PLOT_MOVE, 7},
                                             {0.0f, PEN_PLOT_DRAW, 8},
                                             {0.125f, PEN_PLOT_MOVE, 5}}};

// Precondition: element is 1 to 8. The elements form three cycles: 1 and 2 (a short draw, a long
// move), 3 and 4 (equal draw and move), and 5 to 8 (draw, move, zero-length draw, move). Line
// types 3, 4 and 5 start at elements 1, 3 and 5.
const DashElement& dash(int element) { return DASHES[static_cast<std::size_t>(element - 1)]; }

// Every written point is clamped to the paper (x from 0, y from 0 to the height).
void put_point(float x, float y, int code) {
    const PEN_PLOT_STATE& s = pen_plot_state();
    // Only x below 0 is clamped here. Its upper bound, x_limit, is applied in line_to, so points
    // built from the pen position, such as marker and text strokes, are not limited by it.
    if (x < 0.0f) x = 0.0f;
    if (y < 0.0f) y = 0.0f;
    if (y > s.paper_height) y = s.paper_height;
    PEN_PLOT_PUT(x, y, code);
}

// Rebuilds the mapping for the paper and sets x_limit to the larger of twice the paper width and
// (x extent + 2 × x centre) × width. Example: width 100, extent 1 and centre 0.5 give a reach of
// 200, and since 100 is not above 100, x_limit is 200. Extent 0.5 and centre 0.25 give a reach of
// 100, and x_limit is 200.
void compute_transform() {
    PEN_PLOT_STATE& s = pen_plot_state();
    const float w = s.paper_width, h = s.paper_height;
    s.mapping.update(w, h);
    const float vw = s.mapping.viewport[0], vx = s.mapping.viewport[1];
    const float reach = (vw + 2.0f * vx) * w;
    s.x_limit = w > reach / 2.0f ? 2.0f * w : reach;
}

// Writes a pending new frame before a pending pen change, and only while update is set. page_end,
// begin_picture and colour set these flags, and line_to flushes them before each point.
void apply_updates() {
    PEN_PLOT_STATE& s = pen_plot_state();
    if (!s.update) return;
    s.update = false;
    if (s.new_frame) {
        s.new_frame = false;
        PEN_PLOT_NEW_FRAME();
    }
    if (s.pen_change) {
        s.pen_change = false;
        PEN_PLOT_SET_PEN(s.pen);
    }
}

// Draws from the pen position to q along the dash pattern, whose place is kept across segments in
// dash_element and dash_left. Each step ends the current element at its boundary with that
// element's pen code, and the rest of the way to q uses the current element's code. Example with
// scale 1, line type 4 and length 0.6: a draw at 0.25, a move at 0.5, then a draw to q, leaving
// 0.15 of the element.
void dashed(float qx, float qy) {
    PEN_PLOT_STATE& s = pen_plot_state();
    const float dx = qx - s.px, dy = qy - s.py;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero or NaN length writes nothing, and line_to still moves the pen to q.
    if (!(length > 0.0f)) return;
    const float ux = dx / length, uy = dy / length;
    // The pattern restarts at its first element when the line type changed, or when a move or a
    // new dash scale set dash_type to -1.
    if (s.dash_type != s.line_type) {
        s.dash_type = s.line_type;
        s.dash_element = s.line_type == 3 ? 1 : s.line_type == 4 ? 3
                                                                 : 5;
        s.dash_left = dash(s.dash_element).length * s.dash_scale;
    }
    float along = 0.0f, rest = length;
    for (long steps = 0; s.dash_left <= rest && steps < MAX_DASH_STEPS; ++steps) {
        along += s.dash_left;
        rest -= s.dash_left;
        put_point(s.px + along * ux, s.py + along * uy, dash(s.dash_element).code);
        s.dash_element = dash(s.dash_element).next;
        s.dash_left = dash(s.dash_element).length * s.dash_scale;
    }
    put_point(qx, qy, dash(s.dash_element).code);
    // max keeps dash_left from going negative when the step cap ended the walk early.
    s.dash_left = std::max(0.0f, s.dash_left - rest);
}

// A move only records the mapped point and restarts the dash pattern. The plotter gets that move
// only before the next drawn line. Pending frame and pen changes are flushed first, even for a
// move.
void line_to(bool draw, float x, float y) {
    PEN_PLOT_STATE& s = pen_plot_state();
    const float qx = std::min(s.mapping.x(x), s.x_limit), qy = s.mapping.y(y);
    apply_updates();
    if (!draw) {
        s.move_pending = true;
        s.dash_type = -1;
        s.px = qx;
        s.py = qy;
        return;
    }
    // Line type 2 writes a dot at q, a move and a draw at the same point, and skips the pending
    // move.
    if (s.line_type == 2) {
        put_point(qx, qy, PEN_PLOT_MOVE);
        put_point(qx, qy, PEN_PLOT_DRAW);
    } else {
        if (s.move_pending) {
            put_point(s.px, s.py, PEN_PLOT_MOVE);
            s.move_pending = false;
        }
        if (s.line_type >= 3 && s.line_type <= 5)
            dashed(qx, qy);
        else
            put_point(qx, qy, PEN_PLOT_DRAW);
    }
    s.px = qx;
    s.py = qy;
    s.move_pending = false;
}

// Draws marker figures around the pen position: a figure step (k.x, k.y) lands at px − z +
// k.x·z/2, so a step of 2 falls on the pen position. Types outside 0 to 8 use figure 0.
void put_marker(int type) {
    PEN_PLOT_STATE& s = pen_plot_state();
    const float z = s.marker_size;
    auto figure = [&](int f) {
        for (const MarkerStep& k : marker_figure(f))
            put_point(s.px - z + static_cast<float>(k.x) * z / 2.0f, s.py - z + static_cast<float>(k.y) * z / 2.0f,
                      k.draw ? PEN_PLOT_DRAW : PEN_PLOT_MOVE);
    };
    // Type 8 is the plus and the cross together.
    if (type == 8) {
        figure(3);
        figure(4);
    } else {
        figure(type >= 0 && type <= 7 ? type : 0);
    }
    // The pen is left at the figure's last point, so the next draw first moves back to the
    // marker's position.
    s.move_pending = true;
}

// Values 0 to 10 stay positive and 11 to 15 become negative: 12 gives −2.
float stroke_value(int v) { return static_cast<float>(v <= 10 ? v : 10 - v); }

// One character's stroke bytes from position start.
void stroke_character(int start, float px, float py, float cs, float sn, float k, float gxu, float gyu) {
    auto put = [&](float gx, float gy, int code) {
        const float xs = gx + k * gy;
        put_point(px + cs * xs - sn * gy, py + sn * xs + cs * gy, code);
    };
    std::array<int, 8> calls{};
    int depth = 0;
    int at = start;
    float gx = 0.0f, gy = 0.0f, last_x = 0.0f, last_y = 0.0f;
    bool lifted = true;
    // A malformed font may not end: the walk is bounded.
    for (int guard = 0; guard < 100000; ++guard) {
        const int b = STROKE_DATA_BYTE(at++);
        const int command = b >> 5;
        const bool pen = (b & 16) != 0;
        const int v = b & 15;
        if (command == 0) {
            if (depth == 0) return;
            at = calls[static_cast<std::size_t>(--depth)];
            continue;
        }
        if (command >= 4) {
            const int next = STROKE_DATA_BYTE(at++);
            // A full call stack ends the character, after the call's second byte has already been
            // read.
            if (depth == static_cast<int>(calls.size())) return;
            calls[static_cast<std::size_t>(depth++)] = at;
            at = v * 256 + next;
            continue;
        }
        if (command == 1) {
            gx = stroke_value(v) * gxu;
        } else if (command == 2) {
            gy = stroke_value(v) * gyu;
        } else {
            gy = stroke_value(v) * gyu;
            gx = stroke_value(STROKE_DATA_BYTE(at++) & 15) * gxu;
        }
        if (pen) {
            if (lifted) put(last_x, last_y, PEN_PLOT_MOVE);
            lifted = false;
            put(gx, gy, PEN_PLOT_DRAW);
        } else {
            lifted = true;
        }
        last_x = gx;
        last_y = gy;
    }
}

// The text runs from the pen position to the end point. cs and sn turn the base line, h is the
// third point's signed distance from it, and k is the shear toward it. With factors of 1, a glyph
// x of 4 spans one character cell and a glyph y of 6 reaches the third point exactly. Characters
// are packed two per word from data word 2, high byte first, 7 bits each: character 3 is the low
// byte of word 3.
void stroke_text(int n) {
    PEN_PLOT_STATE& s = pen_plot_state();
    const DEVICE_INTERFACE& d = device_interface();
    const float dx = s.ax - s.px, dy = s.ay - s.py;
    const float ux = s.bx - s.px, uy = s.by - s.py;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float cross = dx * uy - dy * ux;
    const int count = std::min(n, 2 * (INSTRUCTION_WORDS - 1));
    // With no characters, a base line shorter than 0.01 or a third point on the line, nothing is
    // drawn, but the pen still goes to the end point.
    if (count >= 1 && length >= 0.01f && std::fabs(cross) >= 0.0001f) {
        const float cs = dx / length, sn = dy / length;
        const float h = cross / length;
        const float a = length / static_cast<float>(count);
        const float k = (ux * dx + uy * dy) / cross;
        const float step_x = dx / static_cast<float>(count), step_y = dy / static_cast<float>(count);
        const float gxu = a * s.width_factor / 4.0f, gyu = h * s.height_factor / 6.0f;
        float px = s.px, py = s.py;
        for (int c = 0; c < count; ++c) {
            const std::int32_t w = d.word(2 + c / 2);
            const int code = (c % 2 == 0 ? (w >> 8) : w) & 127;
            stroke_character(STROKE_CHAR_INDEX(code, s.character_set), px, py, cs, sn, k, gxu, gyu);
            px += step_x;
            py += step_y;
        }
    }
    // The pen ends at the end point with a deferred move, so the next draw starts there.
    s.px = s.ax;
    s.py = s.ay;
    s.move_pending = true;
}

// The instructions, through the file drivers' one decoder.
class PenPlotInstructions final : public InstructionHooks {
public:
    // Every instruction is refused until an open request has found a usable descriptor.
    bool accepts(std::int32_t) override { return pen_plot_state().connected; }
    // The point subtypes are read as bits.
    PointKind point_kind(int subtype) override { return point_kind_by_bits(subtype); }

    void marker_size(float size) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        // Sizes of 0.00001 or less give a fixed 0.1; otherwise half the size times the paper
        // width, so 0.02 on width 100 gives 1.
        s.marker_size = size <= 0.00001f ? 0.1f : size * 0.5f * s.paper_width;
    }
    void character_factors(float width, float height) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        s.width_factor = width;
        s.height_factor = height;
    }
    KernelMapping* mapping() override { return &pen_plot_state().mapping; }
    void remap() override { compute_transform(); }

    void move_to(float x, float y) override { line_to(false, x, y); }
    void draw_to(float x, float y) override { line_to(true, x, y); }
    // End and third points are mapped but not limited to x_limit; only text and arc read them.
    void end_point(float x, float y) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        transformed(x, y, s.ax, s.ay);
    }
    void third_point(float x, float y) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        transformed(x, y, s.bx, s.by);
    }

    void text(int count) override { stroke_text(count); }

    void marker(int type) override { put_marker(type); }
    void line_type(int type) override { pen_plot_state().line_type = type; }
    void page_end(int clear_mode) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        // Clear mode 255 keeps the frame. Any other mode asks for a new frame, written before the
        // next point.
        if (clear_mode != 255) s.new_frame = s.update = true;
    }
    // An arc is not drawn: the pen goes on from its end.
    void arc(int) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        s.px = s.ax;
        s.py = s.ay;
        s.move_pending = true;
    }
    void character_set(int set) override { pen_plot_state().character_set = set; }

    // A viewport change alone leaves the mapping invalid, so it is rebuilt here at the latest.
    // Each picture starts with line type 1 and asks for pen 1 if another pen is selected.
    void begin_picture(int) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        if (!s.mapping.valid) compute_transform();
        s.line_type = 1;
        if (s.pen != 1) {
            s.pen = 1;
            s.pen_change = s.update = true;
        }
    }

    void colour(std::int32_t index) override {
        PEN_PLOT_STATE& s = pen_plot_state();
        // Indices above 7 fall back to pen 1, and the others are used as the pen number. The
        // change is written only before the next point.
        const int pen = index > 7 ? 1 : index;
        if (pen != s.pen) {
            s.pen = pen;
            s.pen_change = s.update = true;
        }
    }

private:
    static void transformed(float x, float y, float& px, float& py) {
        const PEN_PLOT_STATE& s = pen_plot_state();
        px = s.mapping.x(x);
        py = s.mapping.y(y);
    }
};

// The output must be writable and seekable, and lseek fails on pipes and terminals.
bool usable_descriptor(int descriptor) {
    return DeviceOutput::writable_descriptor(descriptor) &&
           ::lseek(descriptor, 0, SEEK_CUR) != static_cast<off_t>(-1);
}

void control() {
    PEN_PLOT_STATE& s = pen_plot_state();
    DEVICE_INTERFACE& d = device_interface();
    // The low six bits of the control word choose the request.
    switch (d.control_word & 63) {
        case 0: {
            // Open: the descriptor is parameter 7. A failure disconnects and keeps
            // FILE_ACCESS_STATUS for the next status request (3). Either way, the character set is
            // the low byte of parameter 3.
            const int descriptor = d.param(7);
            if (usable_descriptor(descriptor)) {
                PLOTS(0, descriptor);
                s.connected = true;
                s.pending_status = 0;
            } else {
                pen_plot_disconnect();
                s.connected = false;
                s.pending_status = FILE_ACCESS_STATUS;
            }
            s.character_set = d.param(3) & 255;
            d.param(4) = 0;
            d.param(5) = 0;
            d.param(6) = 1;
            break;
        }
        case 1: {
            std::array<int, CAPABILITY_INTEGERS> integers{};
            integers[12] = 33;
            integers[13] = 1;
            integers[15] = 1;
            integers[17] = 7;
            // The fourth real answered is the paper height divided by 100.
            const std::array<float, CAPABILITY_REALS> reals{45.0f, 1.0f, 10000.0f, s.paper_height / 100.0f,
                                                            0.0000625f, 1.0f};
            answer_capabilities(integers, reals);
            break;
        }
        case 3:
            answer_status(s.pending_status);
            break;
        case 9:
            // The dash-scale escape acts only when parameter 4 is at least 1. Setting dash_type to
            // −1 restarts the pattern at the new scale.
            if (d.param(1) == ESCAPE_DASH_SCALE && d.param(4) >= 1) {
                const float scale = d.real(ANSWER_REAL_FIRST);
                // A scale of 0 or less (or not a number) would stop the dash walk: it counts as 1.
                s.dash_scale = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
                s.dash_type = -1;
            }
            break;
        default:
            break;
    }
}

}  // namespace

// One state for the whole process, created on first use, which every function here reads and
// writes.
PEN_PLOT_STATE& pen_plot_state() {
    static PEN_PLOT_STATE state;
    return state;
}

// Resets everything, including the connection and the dash scale, which the reset in
// PEN_PLOT_DRIVER keeps.
void reset_pen_plot_state() { pen_plot_state() = PEN_PLOT_STATE{}; }

void PEN_PLOT_DRIVER(int& operation) {
    PEN_PLOT_STATE& s = pen_plot_state();
    switch (operation) {
        case OP_EXECUTE: {
            // One hooks object serves every call; it holds no state of its own.
            static PenPlotInstructions instructions;
            execute_instruction(instructions);
            break;
        }
        case OP_CLOSE:
            // The end code is written only to an open output.
            if (s.connected) PEN_PLOT_PUT(0.0f, 0.0f, PEN_PLOT_END);
            break;
        case OP_CONTROL:
            control();
            break;
        // Any other operation clears the state but keeps the open status, the connection and the
        // dash scale, so the output stays usable.
        default: {
            const int status = s.pending_status;
            const bool connected = s.connected;
            const float dash_scale = s.dash_scale;
            s = PEN_PLOT_STATE{};
            s.pending_status = status;
            s.connected = connected;
            s.dash_scale = dash_scale;
            break;
        }
    }
}

// One driver object for the process, created on first use.
Driver& pen_plot_driver() {
    static PenPlotDriver driver;
    return driver;
}

}  // namespace kvgl::penplot
