// The HP-GL pen-plotter driver: entries, models, open, controls and close.
#include "graphics/drivers/hpgl_driver.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cstdint>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl::hpgl {
namespace {

constexpr int DIGITIZE_TOOL = 513;
constexpr int REPLY_TOOL = 2325;
constexpr int VELOCITY_TOOL = 2316;
constexpr int CHARACTERS_TOOL = 2324;

void escape(std::string_view text) {
    HPGL_PUT_CHAR(ESC);
    HPGL_PUT_MNEMONIC(text);
}

void pause(int ms) {
    if (hpgl_online()) sleep_ms(ms);
}

// After a burst of output: on the terminal line the plotter is switched
// off (which writes out the stream), elsewhere the stream is written out.
void end_burst() {
    if (hpgl_state().descriptor == 1)
        HPGL_SWITCH_PLOTTER(0);
    else
        HPGL_FLUSH();
}

bool output_usable(int fd, bool online) {
    if (!DeviceOutput::writable_descriptor(fd)) return false;
    if (!online) return true;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) == O_RDWR;
}

// Model and paper of an off-line type 18 from options 4 and 5.
void type18_offline(HPGL_STATE& s, int option4, int option5) {
    const int p = option4 >= 0 ? option4 : 1;
    if (option5 == 7586 || option5 == 9001) {
        s.model = option5;
        s.paper_code = p;
        s.paper_advance = true;
    } else if (option5 == -7586 || option5 == 7585) {
        s.model = option5 == 7585 ? 7585 : 7586;
        s.paper_code = p;
        s.paper_advance = false;
    } else {
        s.model = 7580;
        s.paper_code = option4 > 0 ? option4 : 1;
        s.paper_advance = false;
    }
}

// The defaults every open sets (the limits, the last digitized point and
// the time-out settings survive).
void reset_for_open(HPGL_STATE& s) {
    s.mapping.viewport = {1.0f, 0.5f, 1.0f, 0.5f};
    s.mapping.window = {1.0f, 0.5f, 1.0f, 0.5f};
    s.pen_sent = HPGL_NONE;
    s.mapping.valid = false;
    s.move_state = 0;
    s.line_type_sent = HPGL_NONE;
    s.changes_pending = s.model <= 7475;
    s.page_change_pending = s.model <= 7475;
    s.pen_change_pending = false;
    s.pattern_scale_requested = 1.0f;
    s.picture = 0;
    s.pen_down = false;
    s.alternate_selected = false;
    s.reply_length = 0;
    s.line.clear();
    s.size_w_sent = s.size_h_sent = 0.0f;
    s.width_factor = 0.67f;
    s.extra_x_sent = s.extra_y_sent = 0.0f;
    s.dir_run_sent = s.dir_rise_sent = -1.0f;
    s.slant_sent = 0.0f;
    s.charset_sent = HPGL_NONE;
    s.origin_x = s.origin_y = 0;
    s.coordinate_mode = 1;
    s.operator_pen = false;
    s.timed_out = false;
    s.pending_status = 0;
}

void capabilities() {
    HPGL_STATE& s = hpgl_state();
    if (s.output.active() && s.model >= 7550 && s.page_change_pending) {
        HPGL_SWITCH_PLOTTER(1);
        const bool pen_pending = s.pen_change_pending;
        s.pen_change_pending = false;
        HPGL_APPLY_PENDING();
        s.pen_change_pending = pen_pending;
        if (s.picture == 0 && s.descriptor == 1) HPGL_SWITCH_PLOTTER(0);
    }
    const int w15 = (s.model == 7470 || (s.model == 7440 && !s.enhanced)) ? 0 : 1;
    const std::array<int, HPGL_CAPABILITY_INTEGERS> table{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                                          33, 1, w15, 1, 0, s.pens, 0, 0, 0, 0, 0, 0};
    // The small plotters' fixed A4 sheet, wider than high; a portrait plot
    // area stands it on end (a real plotter then clips what lies beyond
    // its paper's short side).
    std::array<float, HPGL_CAPABILITY_REAL_COUNT> fixed{1.424f, 1.0f, 10000.0f, 0.19125f, 0.0001307f, 0.6f};
    if (s.orientation == HPGL_AREA_PORTRAIT) std::swap(fixed[0], fixed[1]);
    const bool fixed_scale = s.model == 7440 || s.model == 7470;
    answer_capabilities(table, fixed_scale ? std::span<const float>(fixed) : std::span<const float>(s.capability_reals));
}

void input_request() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL_STATE& s = hpgl_state();
    const int k = std::clamp(d.param(2), 0, INSTRUCTION_WORDS);
    int found = 0;
    for (int i = 1; i <= k && found == 0; ++i)
        if (d.word(i) == DIGITIZE_TOOL) found = i;
    if (!hpgl_online() || found == 0) {
        d.param(3) = 0;
        return;
    }
    HPGL_SWITCH_PLOTTER(1);
    if (s.changes_pending) HPGL_APPLY_PENDING();
    HPGL_DIGITIZE();
    s.move_state = 2;
    s.coordinate_mode = 1;
    if (s.picture == 0 && s.descriptor == 1) HPGL_SWITCH_PLOTTER(0);
    d.param(3) = found;
}

void read_tool() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL_STATE& s = hpgl_state();
    const int tool = d.param(1);
    if (tool == DIGITIZE_TOOL) {
        d.word(1) = s.digitized_pen;
        d.set_real(ANSWER_REAL_FIRST, static_cast<float>(s.digitized_x - s.origin_x) / s.scale_x);
        d.set_real(ANSWER_REAL_FIRST + 1, static_cast<float>(s.digitized_y - s.origin_y) / s.scale_y);
    } else if (tool == REPLY_TOOL && d.param(2) > 0) {
        HPGL_READ_REPLY();
        const int n = std::min(s.reply_length, d.param(2));
        for (int k = 0; k < n; ++k) d.word(k + 1) = s.reply[static_cast<std::size_t>(k)];
    }
}

void write_tool() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL_STATE& s = hpgl_state();
    const int tool = d.param(1);
    const int k = std::clamp(d.param(2), 0, INSTRUCTION_WORDS);
    const int r = d.param(4);
    if (tool == VELOCITY_TOOL) {
        HPGL_SWITCH_PLOTTER(1);
        HPGL_PUT_MNEMONIC("VS");
        if (r >= 1) HPGL_PUT_INTEGER(static_cast<int>(d.real(ANSWER_REAL_FIRST)));
        if (s.model >= 7550) {
            HPGL_PUT_MNEMONIC("AS");
            if (r >= 2) HPGL_PUT_INTEGER(static_cast<int>(d.real(ANSWER_REAL_FIRST + 1)));
        }
        HPGL_PUT_CHAR(';');
    } else if (tool == CHARACTERS_TOOL && k > 0) {
        HPGL_SWITCH_PLOTTER(1);
        // The caller's characters go out as given: device commands by intent.
        for (int i = 1; i <= k; ++i) HPGL_PUT_CHAR(d.word(i) & 0xFF);
        HPGL_FLUSH();
        pause(1000);
    }
    if (s.descriptor == 1) HPGL_SWITCH_PLOTTER(0);
    s.coordinate_mode = 1;
    s.move_state = 2;
}

void operate(int& operation) {
    HPGL_STATE& s = hpgl_state();
    switch (operation) {
        case OP_EXECUTE:
            if (s.output.active()) HPGL_EXECUTE();
            break;
        case OP_CLOSE:
            if (s.output.active()) HPGL_CLOSE();
            break;
        case OP_CONTROL:
            HPGL_CONTROL();
            break;
        default:
            break;
    }
}

class HpglDriver : public Driver {
public:
    void operate(int operation) override { hpgl::operate(operation); }
};

}  // namespace

HPGL_STATE& hpgl_state() {
    static HPGL_STATE state;
    return state;
}

void reset_hpgl_state() { hpgl_state() = HPGL_STATE{}; }

void HPGL_DRIVER_T4(int& operation) { operate(operation); }
void HPGL_DRIVER_T9(int& operation) { operate(operation); }
void HPGL_DRIVER_T18(int& operation) { operate(operation); }
void HPGL_DRIVER_T80(int& operation) { operate(operation); }
void HPGL_DRIVER_T83(int& operation) { operate(operation); }

Driver& hpgl_driver(int device_index) {
    // One object per entry, all with the same body.
    static std::array<HpglDriver, 5> drivers;
    switch (device_index) {
        case HPGL_DEVICE_INDEX_T9:
            return drivers[1];
        case HPGL_DEVICE_INDEX_T18:
            return drivers[2];
        case HPGL_DEVICE_INDEX_T80:
            return drivers[3];
        case HPGL_DEVICE_INDEX_T83:
            return drivers[4];
        default:
            return drivers[0];
    }
}

void HPGL_CONTROL() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL_STATE& s = hpgl_state();
    switch (d.control_word & 63) {
        case 0:
            HPGL_OPEN();
            break;
        case 1:
            capabilities();
            break;
        case 3:
            // The status of the open (a descriptor that cannot be used).
            answer_status(s.pending_status);
            break;
        case 6:
            if (s.output.active())
                input_request();
            else
                d.param(3) = 0;
            break;
        case 7:
            if (s.output.active()) end_burst();
            break;
        case 8:
            if (s.output.active()) read_tool();
            break;
        case 9:
            if (s.output.active()) write_tool();
            break;
        default:
            break;
    }
}

void HPGL_SWITCH_PLOTTER(int on) {
    HPGL_STATE& s = hpgl_state();
    if (on == 1 && !s.plotter_on) {
        if (s.model != 7440) {
            pause(500);
            escape(".(");
        }
        HPGL_FLUSH();
        s.plotter_on = true;
    } else if (on == 0 && s.plotter_on) {
        if (s.model != 7440) escape(".)");
        HPGL_FLUSH();
        s.plotter_on = false;
    }
}

void HPGL_OPEN() {
    DEVICE_INTERFACE& d = device_interface();
    HPGL_STATE& s = hpgl_state();
    auto option = [&](int k) { return d.param(6 + k); };

    // 1. Language and workstation type.
    s.language = d.param(3) & 255;
    const int type = d.param(3) / 256;
    // 3. The open replies.
    d.param(4) = 0;
    d.param(5) = 1;
    d.param(6) = 1;
    // 4. Model and pens.
    switch (type) {
        case 4:
            s.model = 7475, s.pens = 6;
            break;
        case 9:
            s.model = 7470, s.pens = 2;
            break;
        case 18:
            s.model = 7580, s.pens = 8;
            break;
        case 80:
            s.model = 7550, s.pens = 8;
            break;
        case 83:
            s.model = 7440, s.pens = 8;
            break;
        default:
            s.model = 0, s.pens = 0;
            break;
    }
    s.pattern_fitted = option(6) == 0;
    s.orientation = option(8) == HPGL_AREA_PORTRAIT || option(8) == HPGL_AREA_LANDSCAPE ? option(8) : HPGL_AREA_AS_PAPER;
    // 5.
    if (s.model <= 7470) {
        s.scale_x = s.scale_y = s.scale = 7649.0f;
        s.pattern_length = s.pattern_fitted ? 1.623f : 2.0f;
    }
    // 7. On-line or off-line, and what the options say of the plotter.
    s.offline = option(3) != 0;
    s.paper_advance = false;
    s.enhanced = false;
    // A4 for the off-line limits of an on-line plotter that stopped answering.
    s.paper_code = 4;
    if (s.offline) {
        if (type == 83) {
            s.enhanced = option(4) == 1;
        } else if (type == 4 || type == 80) {
            s.paper_code = std::clamp(option(4), 3, 4);
        } else if (type == 18) {
            type18_offline(s, option(4), option(5));
        }
    }
    // 6. (after the model is settled, as the defaults depend on it)
    reset_for_open(s);

    // 2. The output: the descriptor of option 1 only; standard input,
    // output and error are the dialogue's and never the plotter's.
    s.descriptor = option(1);
    if (output_usable(s.descriptor, !s.offline)) {
        s.output.open(s.descriptor);
    } else {
        s.output.stop();
        s.pending_status = FILE_ACCESS_STATUS;
        // No plotter to write to or ask: the models that take their
        // surface from the plot limits still get those of their paper, as
        // off-line, so that the capability reply never gives an empty
        // surface to lay a page on.
        if (s.model >= 7475) HPGL_SET_LIMITS();
        return;
    }

    // 8. Plotter on.
    s.plotter_on = false;
    HPGL_SWITCH_PLOTTER(1);
    // 9. Handshake and output mode.
    escape(".I");
    HPGL_PUT_INTEGER(30);
    HPGL_PUT_MNEMONIC(";;");
    HPGL_PUT_INTEGER(17);
    HPGL_PUT_CHAR(':');
    HPGL_FLUSH();
    pause(500);
    escape(".N;");
    HPGL_PUT_INTEGER(19);
    HPGL_PUT_MNEMONIC(";:");
    escape(".M;");
    HPGL_PUT_INTEGER(0);
    HPGL_PUT_CHAR(';');
    HPGL_PUT_INTEGER(10);
    HPGL_PUT_CHAR(':');
    HPGL_FLUSH();
    pause(500);
    // 10.
    if (s.model == 7550 && hpgl_online()) {
        escape(".T;;;;");
        HPGL_PUT_INTEGER(1000);
        HPGL_PUT_CHAR(':');
        escape(".L");
        HPGL_FLUSH();
        HPGL_READ_REPLY();
    }
    // 11.
    HPGL_PUT_MNEMONIC("DF");
    if (s.model >= 7550) HPGL_PUT_MNEMONIC("AP7CA5");
    HPGL_PUT_MNEMONIC("DT");
    HPGL_PUT_CHAR(BEL);
    HPGL_PUT_MNEMONIC("VS;");
    // 12. By model.
    if (s.model == 7440) {
        if (hpgl_online()) {
            HPGL_PUT_MNEMONIC("OO;");
            HPGL_FLUSH();
            HPGL_READ_REPLY();
            s.enhanced = s.reply_length >= 9 && (s.reply[8] & 127) == '1';
        }
    } else if (s.model == 7475) {
        HPGL_SET_LIMITS();
    } else if (s.model == 7550) {
        HPGL_PUT_MNEMONIC("CV0;");
        HPGL_SET_LIMITS();
    } else if (s.model >= 7580) {
        if (hpgl_online()) {
            escape(".O");
            HPGL_FLUSH();
            const int v = HPGL_READ_REPLY();
            if (v % 2 != 0) {
                s.paper_advance = true;
                HPGL_SET_LIMITS();
            } else {
                s.paper_advance = false;
                s.page_change_pending = true;
                s.changes_pending = true;
            }
        } else {
            HPGL_SET_LIMITS();
        }
    }
    // 13.
    end_burst();
    // 14.
    s.later_charsets = s.model >= 7475 || (s.model == 7440 && s.enhanced);
}

void HPGL_CLOSE() {
    HPGL_STATE& s = hpgl_state();
    if (s.operator_pen) {
        // The operator has a pen to change by hand: the plotter is left as
        // it is, but what is held still goes out.
        HPGL_FLUSH();
        return;
    }
    HPGL_SWITCH_PLOTTER(1);
    HPGL_PUT_MNEMONIC("SP");
    if (s.model < 7500) {
        if (s.coordinate_mode == 0) s.coordinate_mode = 2;
        HPGL_PUT_POINT(0, 0, 0);
    } else if (s.model == 7550) {
        HPGL_PUT_MNEMONIC("PG");
    } else if (!s.paper_advance) {
        HPGL_PUT_MNEMONIC("NR");
    } else {
        HPGL_PUT_MNEMONIC(s.model == 9001 ? "AH" : "PG");
    }
    HPGL_PUT_CHAR(';');
    HPGL_SWITCH_PLOTTER(0);
}

}  // namespace kvgl::hpgl
