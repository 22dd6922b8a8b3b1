// The HP-GL/2 driver: entry, controls, open with the job header and the
// HP-GL/2 set-up, capability reply, write to tool, and the output forms.
#include "graphics/drivers/hpgl2_driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/core/kvgl_state.hpp"

namespace kvgl::hpgl2 {
namespace {

struct Frame {
    int first, second;
};

// The page frame of a paper code in plotter units (long side first).
Frame paper_frame(int paper, int colour_mode) {
    const bool mode2 = colour_mode == 2;
    switch (paper) {
        case 10:
            return {46080, 33200};
        case 1:
            return {32160, 22280};
        case 2:
            return {23320, 15320};
        case 3:
            return mode2 ? Frame{15320, 11440} : Frame{16000, 11200};
        default:
            return mode2 ? Frame{10440, 7800} : Frame{11200, 7800};
    }
}

// The picture-frame size in decipoints of a frame side in plotter units.
int decipoints(int side) { return static_cast<int>(static_cast<float>(side) * 0.709f + 0.5f) + 180; }

void write_job_header(const HPGL2_STATE& s, int paper_source) {
    PUT_ESCAPE("E");
    PUT_ESCAPE("&l26a");
    PUT_CHAR(s.portrait ? '0' : '1');
    PUT_CHAR('o');
    PUT_CHAR(paper_source == 0 ? '1' : '2');
    PUT_TEXT("h0E");
    PUT_ESCAPE("*p0x0Y");
    PUT_ESCAPE("*c");
    PUT_INT(decipoints(s.x_side));
    PUT_CHAR('x');
    PUT_INT(decipoints(s.y_side));
    PUT_TEXT("y0T");
    PUT_ESCAPE("%0B");
}

// Pens 0..7 from the default palette: PC commands in modes 1 and 3, grey
// levels of colour indices 0..7 in mode 0.
void set_default_palette(HPGL2_STATE& s) {
    if (s.colour_mode == 2) return;
    const int last = s.colour_mode == 0 ? 7 : std::min(s.highest_pen, 7);
    for (int k = 0; k <= last; ++k) {
        const auto& c = HPGL2_DEFAULT_PALETTE[at(k)];
        if (s.colour_mode == 0) {
            s.grey[at(k)] = grey_level(c[0], c[1], c[2]);
        } else {
            PUT_TEXT("PC");
            PUT_INT(k);
            for (int v : c) {
                PUT_CHAR(',');
                PUT_INT(v);
            }
        }
    }
}

void capabilities() {
    const HPGL2_STATE& s = hpgl2_state();
    static constexpr std::array<std::array<int, 4>, 4> kByMode{{{3, 1, 1, 1}, {3, 0, 255, 1}, {1, 0, 7, 0}, {3, 1, 255, 1}}};
    const auto& w = kByMode[at(std::clamp(s.colour_mode, 0, 3))];
    const std::array<int, HPGL2_CAPABILITY_INTEGERS> table{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,
                                                           33, 8, 1, w[0], w[1], s.highest_pen, w[3], 1, 8, 0, 0, 0};
    answer_capabilities(table, s.capability_reals);
}

// Write to tool: pending attributes and the owed ";", the pass-through of
// tool 2324 (its integers as characters, unchanged), then the next point
// goes out absolute.
void write_to_tool() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL2_STATE& s = hpgl2_state();
    if (s.pending) HPGL2_UPDATE_ATTRIBUTES();
    PAY_OWED();
    if (d.param(1) == 2324) {
        const int n = std::clamp(d.param(2), 0, INSTRUCTION_WORDS);
        for (int k = 1; k <= n; ++k) s.line.push_back(static_cast<char>(d.word(k) & 255));
    }
    s.move_state = MOVE_PENDING;
    s.absolute = true;
}

}  // namespace

HPGL2_STATE& hpgl2_state() {
    static HPGL2_STATE state;
    return state;
}

void reset_hpgl2_state() { hpgl2_state() = HPGL2_STATE{}; }

Driver& hpgl2_driver() {
    static Hpgl2Driver driver;
    return driver;
}

// ---- output and number forms --------------------------------------------------

void PUT_TEXT(std::string_view text) { hpgl2_state().line.append(text); }

void PUT_CHAR(char c) { hpgl2_state().line.push_back(c); }

void PUT_ESCAPE(std::string_view text) {
    PUT_CHAR(ESC);
    PUT_TEXT(text);
}

void PUT_INT(long long value) {
    std::string& line = hpgl2_state().line;
    if (value < 0) line.push_back('-');
    append_low_digits(line, value, 8);
}

void PUT_REAL(float value) { append_plotter_real(hpgl2_state().line, std::isfinite(value) ? value : 0.0f); }

void PUT_ENCODED(long long value) {
    std::string& line = hpgl2_state().line;
    long long z = value >= 0 ? 2 * value : 2 * -value + 1;
    while (z > 31) {
        line.push_back(static_cast<char>(63 + z % 32));
        z /= 32;
    }
    line.push_back(static_cast<char>(95 + z));
}

void PAY_OWED() {
    HPGL2_STATE& s = hpgl2_state();
    if (!s.owed) return;
    s.line.push_back(';');
    s.owed = false;
}

void WRITE_OUT() {
    HPGL2_STATE& s = hpgl2_state();
    if (s.line.empty()) return;
    s.output.write(s.line);
    s.line.clear();
}

int grey_level(int r, int g, int b) { return 100 - (30 * r + 59 * g + 11 * b) / 255; }

// ---- entry and controls -----------------------------------------------------------

void HPGL2_DRIVER(int& operation) {
    if (operation == OP_EXECUTE)
        HPGL2_EXECUTE();
    else if (operation == OP_CONTROL)
        HPGL2_CONTROL();
}

void HPGL2_CONTROL() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL2_STATE& s = hpgl2_state();
    switch (d.control_word & 63) {
        case 0:
            HPGL2_OPEN();
            break;
        case 1:
            capabilities();
            break;
        case 3:
            answer_status(s.pending_status);
            break;
        case 7:
            WRITE_OUT();
            break;
        case 9:
            if (s.output.active()) write_to_tool();
            break;
        default:
            break;
    }
}

void HPGL2_OPEN() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL2_STATE& s = hpgl2_state();
    auto option = [&](int k) { return d.param(6 + k); };

    // The font index and the last position sent survive an open.
    const int font = s.font;
    const int sent_x = s.sent_x, sent_y = s.sent_y;
    s = HPGL2_STATE{};
    s.font = font;
    s.sent_x = sent_x;
    s.sent_y = sent_y;

    // 1-3: options and replies.
    s.full_pcl = option(3) == 0;
    s.colour_mode = option(5) >= 0 && option(5) <= 3 ? option(5) : 0;
    Frame frame = paper_frame(option(4), s.colour_mode);
    const int uw = option(6), uh = option(7);
    if (uw >= 1 && uh >= 1) {
        // A user side must leave paper after the 15 mm margin; a size that
        // does not is not used (the paper code's frame applies).
        if (uw >= HPGL2_USER_SIDE_MIN && uh >= HPGL2_USER_SIDE_MIN && uw <= HPGL2_USER_SIDE_MAX &&
            uh <= HPGL2_USER_SIDE_MAX)
            frame = {uw * 40 - 600, uh * 40 - 600};
    }
    d.param(4) = 0;
    d.param(5) = 0;
    d.param(6) = s.colour_mode == 2 ? 1 : 1033;
    s.portrait = option(8) > 0;

    // 4: the output goes only to the file given.
    if (DeviceOutput::writable_descriptor(option(1)))
        s.output.open(option(1));
    else
        s.pending_status = FILE_ACCESS_STATUS;

    // 5-7.
    s.character_set = d.param(3) & 255;
    s.x_side = s.portrait ? frame.second : frame.first;
    s.y_side = s.portrait ? frame.first : frame.second;
    s.s = static_cast<float>(std::min(frame.first, frame.second));
    s.capability_reals = {static_cast<float>(s.x_side) / s.s, static_cast<float>(s.y_side) / s.s, 10000.0f,
                          s.s / 40000.0f, 1.0f / s.s, 5.0f};

    // 10: limits.
    if (s.colour_mode == 0) {
        s.highest_pen = 1;
        s.highest_grey = 255;
        s.shade_count = 7;
    } else if (s.colour_mode == 2) {
        s.highest_pen = 7;
        s.highest_grey = 0;
        s.shade_count = 0;
    } else {
        s.highest_pen = 255;
        s.highest_grey = 0;
        s.shade_count = 49;
    }

    // 8-9: the job header and the HP-GL/2 set-up.
    s.line.clear();
    if (s.full_pcl) write_job_header(s, option(2));
    PUT_TEXT("IN");
    // Bare HP-GL/2 names a landscape sheet (the frame), so that a reader
    // lays the page out on it as the other formats do.  A plot size has its
    // length along x, so a portrait frame is left to the drawing's extent
    // (which the upright page fills).
    if (!s.full_pcl && frame.first >= frame.second) {
        PUT_TEXT("PS");
        PUT_INT(frame.first);
        PUT_CHAR(',');
        PUT_INT(frame.second);
        PUT_CHAR(';');
    }
    if (!s.full_pcl && s.portrait) PUT_TEXT("RO90;IP;");
    if (s.colour_mode == 0)
        PUT_TEXT("TR0AC;");
    else if (s.colour_mode == 2)
        PUT_TEXT("NP8;");
    else
        PUT_TEXT("NP256TR0AC;");
    PUT_TEXT("DT");
    PUT_CHAR(BEL);
    // 11-12.
    set_default_palette(s);
    if (s.output.active())
        WRITE_OUT();
    else
        s.line.clear();
}

}  // namespace kvgl::hpgl2
