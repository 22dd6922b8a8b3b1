/*
 * Carries colour selection and definition, input-tool reads and writes, event waits and
 * device-window requests to the current workstation through the shared instruction block of
 * device_interface(). Each public routine first passes ENTRY_CHECK, checks its counts with
 * CHECK_INT_ARG, fills words and params, then calls OUTPUT_INSTRUCTION or SEND_CONTROL and reads
 * the answer back from the same block, so a reply must be read before the next request overwrites
 * it. Tool requests may switch workstation through DEVICE_ADDRESS, and KeptWorkstation reselects
 * the one that was current before. The device-window routines share DEVICE_WINDOW_REQUEST, which
 * checks their data and turns the device's status code into an error report.
 */
#include "graphics/core/kvgl_input.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_services.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// 39 entries fill words 3..119: word 2 carries the first colour of the batch, so send_colour_batch
// counts 1 + 3 x 39 = 118 words and the count word becomes 119.
constexpr int COLOUR_BATCH = 39;  // entries per colour-table instruction
// The direction codes INPUT_TOOL_REQUEST tests: INWAIT and DATDWI read, WRITOL, INPDWI and DATDWI
// write.
constexpr int DIRECTION_READ = CTRL_READ_TOOL;
constexpr int DIRECTION_WRITE = CTRL_WRITE_TOOL;
// The highest window number an instruction word can carry.
constexpr int WINDOW_LIMIT = (1 << 23) - 1;

// The workstation current before a request, made current again after it.
class KeptWorkstation {
public:
    // Captures slot and device type at construction, so the object must be made before
    // DEVICE_ADDRESS can switch workstation; restore() reselects only when the slot has changed,
    // passing -1 when slot 0 (none) was current.
    KeptWorkstation() : slot_(graphics_state().current_slot), type_(device_interface().current_type) {}
    void restore() const {
        if (graphics_state().current_slot != slot_) SELECT_WORKSTATION(slot_ == 0 ? -1 : type_);
    }

private:
    int slot_;
    int type_;
};

// Each 0..1 component is scaled to 0..255 by truncation (0.5 gives 127), and next_word advances by
// three.
void copy_colour_entry(DEVICE_INTERFACE& d, int& next_word, float r, float g, float b) {
    d.word(next_word++) = static_cast<std::int32_t>(r * 255.0f);
    d.word(next_word++) = static_cast<std::int32_t>(g * 255.0f);
    d.word(next_word++) = static_cast<std::int32_t>(b * 255.0f);
}

// n counts word 2 plus three words per entry: with 10 entries n is 31 and the count word 32.
// Output is forced on for this one instruction and then put back as it was.
void send_colour_batch(DEVICE_INTERFACE& d, int entries) {
    const int n = 1 + 3 * entries;
    d.word(1) = make_instruction(11, 1, n);
    d.count_word() = n + 1;
    const bool output = d.device_output;
    d.device_output = true;  // colour definitions reach the device even with output off
    OUTPUT_INSTRUCTION();
    d.device_output = output;
}

}  // namespace

// ---- colour ----------------------------------------------------------------

void COTIND(int index) {
    // Needs an open picture; otherwise ENTRY_CHECK has already reported and the call does nothing.
    if (!ENTRY_CHECK(200, STATE_PICTURE)) return;
    set_argument(1);
    // An index outside 0..32767 reports error 113, that is number 11 with severity 3, which
    // REPORT_GRAPHICS_ERROR treats as fatal.
    CHECK_INT_ARG(index, 0, 32767);
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    const int slot = g.current_slot;
    // A device with a colour table gets the index itself; a pen device gets the code stored in
    // this slot's pen table, where any index above 7 falls back to 1.
    if ((d.info(slot, SLOT_FLAGS) & FLAG_COLOUR_TABLE) != 0) {
        const std::array<std::int32_t, 1> data{index};
        SEND_INSTRUCTION_DATA(11, 0, std::span<const std::int32_t>(data), 1);
    } else {
        if (index > 7) index = 1;
        SEND_INSTRUCTION(8, 3, d.pen_table[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(index)]);
    }
    // The index recorded is the one actually used, so 9 on a pen device is kept as 1.
    g.current_colour = index;
}

void CHECK_COLOUR_COMPONENT(float value, int argument) {
    // Written as a negated range test so that NaN fails as well.
    if (!(value >= 0.0f && value <= 1.0f)) {
        set_argument(argument);
        REPORT_GRAPHICS_ERROR(113, -9999);
    }
}

void DEFINE_COLOURS(int first, std::span<const float> red, std::span<const float> green,
                    std::span<const float> blue, int n) {
    set_argument(1);
    CHECK_INT_ARG(first, 0, 32767);
    set_argument(5);
    // Keeps the last colour, first + n - 1, at or below 32766.
    CHECK_INT_ARG(n, 1, 32767 - first);
    // The arrays must hold n entries.
    const auto held = static_cast<int>(std::min({red.size(), green.size(), blue.size()}));
    // The second check limits n to the shortest of the three arrays and reports it as argument 5,
    // before any entry is read.
    CHECK_INT_ARG(n, 1, held);
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    const int slot = g.current_slot;
    const bool table = (d.info(slot, SLOT_FLAGS) & FLAG_COLOUR_TABLE) != 0;
    // entries counts the current batch; next_word is where its next triple goes.
    int entries = 0, next_word = 3;
    for (int k = 0; k < n; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const int colour = first + k;
        // Each entry's components are checked only when that entry is reached, so a bad value late
        // in the arrays stops the run after earlier batches have gone out.
        CHECK_COLOUR_COMPONENT(green[at], 3);
        CHECK_COLOUR_COMPONENT(blue[at], 4);
        CHECK_COLOUR_COMPONENT(red[at], 2);
        if (table) {
            // A new batch puts its first colour number in word 2, and the device numbers the
            // following triples from there.
            if (entries == 0) {
                d.word(2) = colour;
                next_word = 3;
            }
            copy_colour_entry(d, next_word, red[at], green[at], blue[at]);
            // A batch goes out when it holds 39 entries or at the last entry: n = 100 sends 39, 39
            // and 22, the second batch starting at first + 39.
            if (++entries == COLOUR_BATCH || k == n - 1) {
                send_colour_batch(d, entries);
                entries = 0;
            }
        } else if (colour <= 7) {
            int code = 0;
            RGB_TO_COLOUR_CODE(static_cast<int>(red[at] * 255.0f), static_cast<int>(green[at] * 255.0f),
                               static_cast<int>(blue[at] * 255.0f), code);
            d.pen_table[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(colour)] = code;
        }
    }
}

void COTRGB(int first, std::span<const float> red, std::span<const float> green, std::span<const float> blue,
            int n) {
    // Unlike COTIND, defining colours needs only a current workstation, not an open picture.
    if (!ENTRY_CHECK(201, STATE_WORKSTATION)) return;
    DEFINE_COLOURS(first, red, green, blue, n);
}

// ---- input -----------------------------------------------------------------

void INPUT_TOOL_REQUEST(int direction, int base, int tool, std::span<int> integers, int ni, std::span<float> reals,
                        int nr) {
    // The counts are reported as the caller's arguments base + 3 and base + 5, and may not exceed
    // the block's room (79 integers, 40 reals) or the caller's arrays.
    set_argument(base + 3);
    CHECK_INT_ARG(ni, 0, std::min(TOOL_INTEGERS, static_cast<int>(integers.size())));
    set_argument(base + 5);
    CHECK_INT_ARG(nr, 0, std::min(TOOL_REALS, static_cast<int>(reals.size())));
    DEVICE_INTERFACE& d = device_interface();
    // Kept before DEVICE_ADDRESS, which may make the workstation named in the tool code current.
    const KeptWorkstation kept;
    int form = 0;
    DEVICE_ADDRESS(tool, 1, form);
    // Data to write go in first: integers in words 1..ni, reals from ANSWER_REAL_FIRST.
    if (direction == DIRECTION_WRITE) {
        for (int k = 0; k < ni; ++k) d.word(k + 1) = integers[static_cast<std::size_t>(k)];
        for (int k = 0; k < nr; ++k) d.set_real(ANSWER_REAL_FIRST + k, reals[static_cast<std::size_t>(k)]);
    }
    // Parameters: the tool's device form, the integer count and its first word, then the real
    // count and its first place.
    d.param(1) = form;
    d.param(2) = ni;
    d.param(3) = 1;
    d.param(4) = nr;
    d.param(5) = ANSWER_REAL_FIRST;
    // The word after the integers is set before every request; after a read it is taken as the
    // device window the input came from.
    d.word(ni + 1) = 1;
    SEND_CONTROL(5, direction);
    if (direction == DIRECTION_READ) {
        for (int k = 0; k < ni; ++k) integers[static_cast<std::size_t>(k)] = d.word(k + 1);
        for (int k = 0; k < nr; ++k) reals[static_cast<std::size_t>(k)] = d.real(ANSWER_REAL_FIRST + k);
        d.last_input_window = d.word(ni + 1);
    }
    // A status control follows every request; a nonzero code is reported as it stands, its last
    // digit giving the severity.
    d.param(1) = 0;
    SEND_CONTROL(0, CTRL_STATUS);
    if (d.param(1) != 0) REPORT_GRAPHICS_ERROR(d.param(1), 0);
    kept.restore();
}

int INWAIT(int wait, std::span<const int> tools, std::span<int> integers, int ni, std::span<float> reals, int nr) {
    if (!ENTRY_CHECK(80, STATE_WORKSTATION)) return 0;
    // The counts are checked before the wait, so that no event is lost to them.
    set_argument(4);
    CHECK_INT_ARG(ni, 0, std::min(TOOL_INTEGERS, static_cast<int>(integers.size())));
    set_argument(6);
    CHECK_INT_ARG(nr, 0, std::min(TOOL_REALS, static_cast<int>(reals.size())));
    DEVICE_INTERFACE& d = device_interface();
    const KeptWorkstation kept;
    std::array<int, INWAIT_TOOLS> forms{};
    int count = 0;
    // The list ends at -1 or at the end of the span; a 21st tool reports error 421 (number 42,
    // severity 1) and is left out together with any after it.
    for (std::size_t k = 0; k < tools.size() && tools[k] != -1; ++k) {
        if (count == INWAIT_TOOLS) {
            REPORT_GRAPHICS_ERROR(421, INWAIT_TOOLS);
            break;
        }
        // Only the first tool may name a workstation; DEVICE_ADDRESS reports
        // a later one (error 041) and uses its tool part.
        DEVICE_ADDRESS(tools[k], count == 0 ? 1 : 0, forms[static_cast<std::size_t>(count)]);
        ++count;
    }
    // An empty list reports error 403 (number 40, severity 3) before any wait is requested.
    if (count == 0) REPORT_GRAPHICS_ERROR(403, 0);
    for (int k = 0; k < count; ++k) d.word(k + 1) = forms[static_cast<std::size_t>(k)];
    d.count_word() = count;
    d.param(1) = 1;
    d.param(2) = count;
    // param 3 is cleared here and comes back as the 1-based position in the list of the tool that
    // produced the event.
    d.param(3) = 0;
    d.param(4) = 0;
    d.param(5) = wait;
    SEND_CONTROL(5, CTRL_INPUT_REQUEST);
    const int p = d.param(3);
    int result = 0;
    if (p >= 1 && p <= count) {
        const int form = forms[static_cast<std::size_t>(p - 1)];
        // Read with base 1, so the counts report as arguments 4 and 6, matching the checks above;
        // the form becomes a tool code again, e.g. form 9 x 256 + 11 = 2315 gives 9 x 100 + 11 =
        // 911.
        INPUT_TOOL_REQUEST(DIRECTION_READ, 1, (form / 256) * 100 + form % 256, integers, ni, reals, nr);
        result = p;
    } else if (p == 0) {
        REPORT_GRAPHICS_ERROR(403, 0);
    } else if (p != -1) {
        REPORT_GRAPHICS_ERROR(193, p);
    }
    kept.restore();
    return result;
}

void WRITOL(int tool, std::span<const int> integers, int ni, std::span<const float> reals, int nr) {
    if (!ENTRY_CHECK(82, STATE_WORKSTATION)) return;
    // The request copies from its own buffers, so the caller's stay untouched.
    std::array<int, ANSWER_INTEGERS> ints{};
    // The copies are sized to the answer block and the spans are cut to the shorter of caller and
    // local array, so an ni or nr beyond that is reported by INPUT_TOOL_REQUEST as argument 3 or
    // 5.
    std::array<float, ANSWER_REALS> rs{};
    std::copy_n(integers.begin(), std::min(integers.size(), ints.size()), ints.begin());
    std::copy_n(reals.begin(), std::min(reals.size(), rs.size()), rs.begin());
    const auto ki = std::span<int>(ints).first(std::min(integers.size(), ints.size()));
    const auto kr = std::span<float>(rs).first(std::min(reals.size(), rs.size()));
    INPUT_TOOL_REQUEST(DIRECTION_WRITE, 0, tool, ki, ni, kr, nr);
}

void READWI(int& window) {
    if (!ENTRY_CHECK(245, STATE_WORKSTATION)) return;
    // Set by the last read through INPUT_TOOL_REQUEST, including those made by INWAIT and DATDWI.
    window = device_interface().last_input_window;
}

void INPDWI(int a, int b) {
    if (!ENTRY_CHECK(412, STATE_WORKSTATION)) return;
    std::array<int, 2> data{a, b};
    // Tool 802 receives the two values, with no reals.
    INPUT_TOOL_REQUEST(DIRECTION_WRITE, 0, 802, data, 2, {}, 0);
}

// ---- device windows --------------------------------------------------------

void DEVICE_WINDOW_REQUEST(int routine, int window, int request, std::span<const int> data, int& result) {
    // A failed entry check has already been reported; result 1 is returned, as for a refusal.
    if (!ENTRY_CHECK(routine, STATE_WORKSTATION_NO_PICTURE)) {
        result = 1;
        return;
    }
    result = 0;
    // Checks data word k only when the caller supplied it, reporting it as the given argument
    // number.
    auto check = [&](int k, int low, int high, int argument) {
        if (static_cast<std::size_t>(k) < data.size()) {
            set_argument(argument);
            CHECK_INT_ARG(data[static_cast<std::size_t>(k)], low, high);
        }
    };
    switch (routine) {
        // Per routine: 400 checks kind 1..4; 404 visible 0..1; 407 flag 0..1 and mode 1..4; 408
        // flag 0..1.
        case 400: check(0, 1, 4, 2); break;
        case 404: check(0, 0, 1, 2); break;
        case 407:
            check(2, 0, 1, 4);
            check(3, 1, 4, 5);
            break;
        case 408: check(2, 0, 1, 4); break;
        default: break;
    }
    // The window number travels in the upper bits of the instruction word.
    set_argument(1);
    // The limit is 2^23 - 1 = 8388607 either way.
    CHECK_INT_ARG(window, -WINDOW_LIMIT, WINDOW_LIMIT);
    DEVICE_INTERFACE& d = device_interface();
    // Data beyond INSTRUCTION_WORDS - 1 are dropped: word 1 holds the instruction, data start at
    // word 2, and the count word is the data count plus one.
    const auto words = std::min(data.size(), static_cast<std::size_t>(INSTRUCTION_WORDS - 1));
    d.word(1) = make_instruction(2, request, window);
    for (std::size_t k = 0; k < words; ++k) d.word(static_cast<int>(k) + 2) = data[k];
    d.count_word() = static_cast<std::int32_t>(words + 1);
    OUTPUT_INSTRUCTION();
    d.param(1) = 0;
    // The status is read right after the instruction; 0 means the device carried it out.
    SEND_CONTROL(1, CTRL_STATUS);
    const int code = d.param(1);
    if (code == 0) return;
    int value = window;
    int argument = 1;
    // A code whose number is 103 is reported against argument 2 with the first data word, number
    // 107 against argument 3 with the second; any other against argument 1 with the window.
    if (code / 10 == 103 && !data.empty()) {
        argument = 2;
        value = data[0];
    } else if (code / 10 == 107 && data.size() >= 2) {
        argument = 3;
        value = data[1];
    }
    set_argument(argument);
    REPORT_GRAPHICS_ERROR(code, value);
    result = 1;
}

int NITDWI(int window, int kind, int parent) {
    const std::array<int, 2> data{kind, parent};
    int result = 0;
    DEVICE_WINDOW_REQUEST(400, window, 0, data, result);
    if (result == 0) {
        DEVICE_INTERFACE& d = device_interface();
        // Only after the device accepted it does the slot record the new window.
        d.slot_window[static_cast<std::size_t>(graphics_state().current_slot - 1)] = window;
        // Options given before the window described it and are used up.
        d.device_options = DeviceOptions{};
    }
    return result;
}

int CLRDWI(int window) {
    int result = 0;
    DEVICE_WINDOW_REQUEST(402, window, 2, {}, result);
    if (result == 0) {
        const GRAPHICS_STATE& g = graphics_state();
        DEVICE_INTERFACE& d = device_interface();
        // Stored segments of the window are purged when the slot's storage kind is 1, or when
        // picture memory exists and the kind is 3 or more, or 2 with storing_switch not negative.
        const int kind = d.info(g.current_slot, SLOT_STORAGE_KIND);
        if (kind == 1 || (g.picture_memory_handle != 0 && (kind >= 3 || (kind == 2 && d.storing_switch >= 0))))
            PURGE_WINDOW_SEGMENTS(g.current_slot, window);
    }
    return result;
}

int SELDWI(int window) {
    int result = 0;
    DEVICE_WINDOW_REQUEST(403, window, 3, {}, result);
    // The slot's window changes only when the device accepted the selection.
    if (result == 0) device_interface().slot_window[static_cast<std::size_t>(graphics_state().current_slot - 1)] = window;
    return result;
}

int VISDWI(int window, int visible) {
    const std::array<int, 1> data{visible};
    int result = 0;
    DEVICE_WINDOW_REQUEST(404, window, 4, data, result);
    return result;
}

int MOVDWI(int window, int x, int y, int flag, int mode) {
    const std::array<int, 4> data{x, y, flag, mode};
    int result = 0;
    DEVICE_WINDOW_REQUEST(407, window, 7, data, result);
    return result;
}

int RSZDWI(int window, int width, int height, int flag) {
    const std::array<int, 3> data{width, height, flag};
    int result = 0;
    DEVICE_WINDOW_REQUEST(408, window, 8, data, result);
    return result;
}

void DATDWI(int window, std::span<int> integers, int ni, std::span<float> reals, int nr) {
    if (!ENTRY_CHECK(411, STATE_WORKSTATION)) return;
    std::array<int, 1> which{window};
    // Tool 801 is told the window first and tool 812 is read after, so the data read belong to
    // that window.
    INPUT_TOOL_REQUEST(DIRECTION_WRITE, 0, 801, which, 1, {}, 0);
    INPUT_TOOL_REQUEST(DIRECTION_READ, 0, 812, integers, ni, reals, nr);
}

}  // namespace kvgl
