/*
 * Reads stored picture records back and sends their instructions straight to the current device,
 * so pictures can be redrawn, erased or replayed into another picture. RecordReader unpacks a
 * record into 16-bit values, REPLAY_RECORD decodes them into device instructions, and
 * WALK_PICTURES hands every matching record of a slot to a callback in priority order.
 * REPLAY_PICTURE_MODE, REDRAW_SLOT_PICTURES and the two operation entry points set the window,
 * slot and device brackets around those calls. They share the picture recorder's replay_window and
 * last_selected_window, which decide whether each picture selects its own window.
 */
#include "graphics/core/kvgl_replay.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// Used to reverse priorities in mode 3, and as the starting value of next, meaning no priority is
// left for a later pass.
constexpr int MAX_PRIORITY = 32767;

// Packs one instruction word and the count of words that follow it into the device interface, then
// executes it, bypassing the recorder.
void send_straight(std::int32_t word, int count) {
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = word;
    d.count_word() = count;
    DEVICE_DISPATCH(OP_EXECUTE);
}

// Slots outside 1..SLOTS give window 0 rather than indexing past the table.
int slot_window(int slot) {
    return slot >= 1 && slot <= SLOTS ? device_interface().slot_window[static_cast<std::size_t>(slot - 1)] : 0;
}

// The window is remembered so that WALK_PICTURES only reselects when a picture's window differs.
void select_window(int w) {
    SEND_TO_DEVICE(2, 3, w);
    picture_recorder().last_selected_window = w;
}

// A record still being recorded has its end in last_used, not in its length word, and is skipped
// or bounded differently by callers.
bool is_recording_record(int block, int position) {
    const PICTURE_RECORDER& r = picture_recorder();
    return r.recording_picture != 0 && block == r.block && position == r.first_position;
}

}  // namespace

void SEND_TO_DEVICE(int cls, int subtype, int index) { send_straight(make_instruction(cls, subtype, index), 0); }

void DEVICE_RASTER_STEP(float& step_x, float& step_y) {
    DEVICE_INTERFACE& d = device_interface();
    d.set_real(ANSWER_REAL_FIRST + 6, 1.0f);
    d.param(3) = 7;
    d.control_word = CTRL_CAPABILITIES + 256 * 4;
    DEVICE_DISPATCH(OP_CONTROL);
    step_x = d.real(ANSWER_REAL_FIRST + 4);
    step_y = d.real(ANSWER_REAL_FIRST + 6);
    if (step_y > 0.99f) step_y = step_x;
}

void RecordReader::start(int record_block, int record_position) {
    const PICTURE_RECORDER& r = picture_recorder();
    block = record_block;
    // For the record being recorded the end is the recorder's last used word; otherwise the first
    // word of the record holds its length, e.g. position 100 with length 20 ends at word 119,
    // clamped so the sum cannot overflow.
    if (is_recording_record(record_block, record_position))
        last = r.last_used;
    else
        last = static_cast<int>(std::min<std::int64_t>(std::int64_t{record_position} + block_word(block, record_position) - 1, INT32_MAX));
    // The first get pre-increments, so the first value comes from record_position + 6.
    position = record_position + 5;
    high_next = false;
    status = 0;
}

bool RecordReader::get(std::int32_t* values, int n) {
    for (int i = 0; i < n; ++i) {
        // Each stored word carries two values, low half first: word 0x00030002 yields 2 and then
        // 3.
        if (!high_next) {
            if (position >= last) {
                // Status -1 means the record ended exactly at a value boundary of this call; 1
                // means it ended after some of the n values were read.
                status = i == 0 ? -1 : 1;
                return false;
            }
            word = block_word(block, ++position);
            values[i] = word & 0xFFFF;
            high_next = true;
        } else {
            // The high half comes from the word already read, so no end check is needed.
            values[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(word) >> 16);
            high_next = false;
        }
    }
    return true;
}

void WALK_PICTURES(int slot, int mode, const PictureCallback& callback) {
    const GRAPHICS_STATE& g = graphics_state();
    PICTURE_RECORDER& r = picture_recorder();
    // Without picture memory or a valid slot nothing is called.
    if (g.picture_memory_handle == 0 || slot < 1 || slot > SLOTS) return;
    // The mode's bits sit at the top of the record's tag word and must all be set there for the
    // record to be accepted.
    const auto mask = static_cast<std::uint32_t>(mode) << 30;
    // Replay window -1 means no fixed window: each picture is drawn in its own window.
    const bool per_picture = r.replay_window == -1;
    // Every block's index is checked before the walk starts.
    for (int b = g.picture_memory_handle, guard = 0; b != 0; b = block_word(b, 7), ++guard) {
        if (guard > 1 << 20) REPORT_GRAPHICS_ERROR(194, b);  // a chain that loops
        BLOCK_INDEX_HEADER(b);
    }

    // A slot's keys lie in the half-open range [low, high).
    const std::int32_t low = (slot - 1) * SLOT_KEY_SPAN, high = slot * SLOT_KEY_SPAN;
    // Each pass calls entries whose priority is above threshold; done_at_threshold counts entries
    // at the new threshold already called in the previous pass, which the next scan skips in the
    // same scan order.
    int threshold = 0, done_at_threshold = 0;
    std::vector<PassEntry> list;
    list.reserve(PASS_LIST_ENTRIES + 1);
    // Returns the callback's value; a negative one ends the whole walk.
    const auto call = [&](const PassEntry& e) {
        if (per_picture && e.window != r.last_selected_window) select_window(e.window);
        return callback(e.block, e.position);
    };
    for (;;) {
        list.clear();
        int next = MAX_PRIORITY;
        bool more = false;
        for (int b = g.picture_memory_handle; b != 0; b = block_word(b, 7)) {
            const int h = BLOCK_INDEX_HEADER(b);
            IndexCursor c;
            std::int32_t key = 0, u = 0;
            bool have = INDEX_WALK(h, low, true, c, key, u);
            // Each step searches from the last key again: a callback that
            // records (replay into a picture) may reshape the index.
            for (; have && key < high; have = INDEX_WALK(h, key, true, c, key, u)) {
                const auto tag = static_cast<std::uint32_t>(block_word(b, u + 1));
                if ((tag & mask) != mask) continue;
                // The record being recorded is only replayed when drawing (mode 1) and its own
                // replay mode was set to 1.
                if (is_recording_record(b, u) && !(mode == 1 && r.recording_replay_mode == 1)) continue;
                const int window = block_word(b, u + 2);
                if (r.replay_window != -1 && window != r.replay_window) continue;
                int q = block_word(b, u + 3);
                // Reversing makes ascending order draw the highest stored priority first.
                if (mode == 3) q = MAX_PRIORITY - q;
                if (q < threshold) continue;
                const PassEntry e{b, u, q, window};
                // Entries at the threshold are called during the scan, as all lower priorities
                // were already handled.
                if (q == threshold) {
                    if (done_at_threshold > 0) {
                        --done_at_threshold;
                        continue;
                    }
                    if (call(e) < 0) return;
                    continue;
                }
                // With the list full, next becomes the lowest priority that was not kept, so a
                // later pass starts there. With a capacity of 2 and priorities 5, 3, 3, 7, the
                // first pass calls 3, 3 with next 5; the second calls 5 during the scan and then
                // 7.
                if (static_cast<int>(list.size()) == PASS_LIST_ENTRIES) {
                    more = true;
                    if (q >= list.back().priority) {
                        next = std::min(next, q);
                        continue;
                    }
                    next = std::min(next, list.back().priority);
                    list.pop_back();
                }
                // upper_bound places an entry after those of equal priority, keeping scan order
                // within a priority.
                const auto at = std::upper_bound(list.begin(), list.end(), q,
                                                 [](int v, const PassEntry& x) { return v < x.priority; });
                list.insert(at, e);
            }
        }
        done_at_threshold = 0;
        for (const PassEntry& e : list) {
            if (call(e) < 0) return;
            // Entries equal to next were called now and must be skipped when next becomes the
            // threshold.
            if (e.priority == next) ++done_at_threshold;
        }
        // When no entry was dropped or deferred, every picture has been called.
        if (!more) return;
        threshold = next;
    }
}

// Always returns 1, so a walk using it as callback never stops early.
int REPLAY_RECORD(int block, int position) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    RecordReader in;
    in.start(block, position);
    // The viewport box is only sent when no picture is open and a viewport is set.
    if (g.picture_number == 0 && g.viewport_dims > 0) {
        for (int k = 0; k < 6; ++k) d.set_real(k + 2, g.viewport_box[static_cast<std::size_t>(k)]);
        send_straight(make_instruction(4, 9, 6), 7);
    }
    if (g.window_dims > 0) {
        for (int k = 0; k < 6; ++k) d.set_real(k + 2, g.window_box[static_cast<std::size_t>(k)]);
        send_straight(make_instruction(4, 11, 6), 7);
    }
    if (!d.replay_into_picture) {
        send_straight(make_instruction(13, 1, 0), 0);
    } else if (d.storing_switch == 0) {
        BGNPIC(block_word(block, position + 1) & PICTURE_MASK);
    } else {
        send_straight(make_instruction(10, 1, 0), 1);
    }
    const int dx = block_word(block, position + 4), dy = block_word(block, position + 5);
    // The offset point with X + dx equal to DEVICE_UNITS times viewport_box[1] maps to
    // window_box[1], and RX scales the rest by the window-to-viewport ratio.
    const float RX = (g.window_box[0] / g.viewport_box[0]) / DEVICE_UNITS;
    const float OX = g.window_box[1] - DEVICE_UNITS * g.viewport_box[1] * RX;
    const float RY = (g.window_box[2] / g.viewport_box[2]) / DEVICE_UNITS;
    const float OY = g.window_box[3] - DEVICE_UNITS * g.viewport_box[3] * RY;
    bool pixel_offset_known = false;
    int PX = 0, PY = 0;
    std::array<std::int32_t, INSTRUCTION_WORDS> v{};
    bool error = false;
    for (;;) {
        std::int32_t w = 0;
        // A record ending between instructions is the normal end, not an error.
        if (!in.get(&w, 1)) break;  // normal end
        // The low four bits give the class, the next four the subtype, and bits from 8 up the
        // index used as a count by classes 7 and 11.
        const int cls = w & 15, subtype = (w >> 4) & 15;
        bool ok = true;
        switch (cls) {
            case 0:
            case 3:
                break;
            case 4:
                // A failed read leaves ok false through the assignment, and the following branches
                // do not reset it.
                if (subtype == 6 && (ok = in.get(v.data(), 1))) {
                    d.set_real(2, static_cast<float>(v[0]) / DEVICE_UNITS);
                    send_straight(w, 2);
                } else if ((subtype == 4 || subtype == 7) && (ok = in.get(v.data(), 2))) {
                    d.set_real(2, static_cast<float>(v[0]) / DEVICE_UNITS);
                    d.set_real(3, static_cast<float>(v[1]) / DEVICE_UNITS);
                    send_straight(w, 3);
                } else if (subtype != 6 && subtype != 4 && subtype != 7) {
                    ok = false;
                }
                break;
            case 5: {
                if (subtype > 9) {
                    ok = false;
                    break;
                }
                std::int64_t X = 0, Y = 0;
                // Values above 1024 flag long coordinates; the flag is removed before the word
                // goes to the device.
                if (w > 1024) {
                    w -= 1024;
                    if (!(ok = in.get(v.data(), 4))) break;
                    // Each coordinate is two values in base 16384: 2 and 100 give 2 × 16384 + 100
                    // = 32868.
                    X = std::int64_t{v[0]} * 16384 + v[1];
                    Y = std::int64_t{v[2]} * 16384 + v[3];
                } else {
                    if (!(ok = in.get(v.data(), 2))) break;
                    X = v[0];
                    Y = v[1];
                }
                d.set_real(2, static_cast<float>(X + dx) * RX + OX);
                d.set_real(3, static_cast<float>(Y + dy) * RY + OY);
                d.set_real(4, 0.0f);
                send_straight(w, 4);
                break;
            }
            case 7: {
                if (subtype != 1) {
                    ok = false;
                    break;
                }
                // With n = 5 the count is 4, so three values follow the instruction word, capped
                // at INSTRUCTION_WORDS.
                const int n = w / 256;
                const int count = std::min((n + 3) / 2, INSTRUCTION_WORDS);
                if (!(ok = in.get(v.data(), count - 1))) break;
                for (int k = 0; k < count - 1; ++k) d.word(k + 2) = v[static_cast<std::size_t>(k)];
                send_straight(w, count);
                break;
            }
            case 8:
            case 12:
                send_straight(w, 1);
                break;
            case 11: {
                // The index gives the number of values, capped so words 2 onward stay within
                // INSTRUCTION_WORDS.
                const int n = std::min(w / 256, INSTRUCTION_WORDS - 1);
                if (!(ok = in.get(v.data(), n))) break;
                // Pixel-run subtypes carry raster positions that must move by the record's offset
                // in whole raster steps.
                if (subtype >= 4 && subtype <= 8 && n >= 2) {
                    if (!pixel_offset_known) {
                        // The device's raster step, to move pixel runs with the picture.
                        float r5 = 0, r7 = 0;
                        DEVICE_RASTER_STEP(r5, r7);
                        // The offset in normalised units divided by the step, truncated toward
                        // zero: an offset of 0.5 with step 0.01 moves 50 pixels. A step of 0 gives
                        // no move.
                        PX = r5 > 0 ? static_cast<int>((static_cast<float>(dx) / DEVICE_UNITS) / r5) : 0;
                        PY = r7 > 0 ? static_cast<int>((static_cast<float>(dy) / DEVICE_UNITS) / r7) : 0;
                        pixel_offset_known = true;
                    }
                    v[0] += PX;
                    v[1] += PY;
                }
                for (int k = 0; k < n; ++k) d.word(k + 2) = v[static_cast<std::size_t>(k)];
                send_straight(w, n + 1);
                break;
            }
            default:
                ok = false;
                break;
        }
        if (!ok) {
            error = true;
            break;
        }
    }
    if (d.replay_into_picture) {
        if (d.storing_switch == 0)
            ENDPIC();
        else
            send_straight(make_instruction(10, 0, 0), 1);
    }
    // Read status 1: cut off inside an instruction; 0: not understood.
    if (error) REPORT_GRAPHICS_ERROR(233, in.status != 0 ? 1 : 0);
    return 1;
}

// A refresh level at least one above the mode defers the work: the level becomes 3 and nothing is
// drawn or erased.
void REPLAY_PICTURE_MODE(int p, int mode) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    const int slot = g.current_slot;
    if (slot < 1 || slot > SLOTS || r.announced_block == 0) return;
    int& level = r.refresh_level[static_cast<std::size_t>(slot - 1)];
    if (level - mode >= 1) {
        level = 3;
        return;
    }
    // Storing the mode on the recording picture keeps it out of the redraw on erase, since
    // WALK_PICTURES only includes it at replay mode 1.
    if (p == r.recording_picture) {
        r.recording_replay_mode = mode;
        WRITE_OUT_BLOCK();
    }
    // Another open picture is bracketed by 13,2 so the replay is not stored into it.
    const bool other_open = g.picture_number != 0 && g.picture_number != p;
    if (other_open) SEND_TO_DEVICE(13, 2, 1);
    const int own = slot_window(slot);
    // Word +2 of the announced record names its window; the slot's own window is reselected
    // afterwards.
    r.replay_window = block_word(r.announced_block, r.announced_position + 2);
    if (r.replay_window != own) select_window(r.replay_window);
    if (mode == 1) {
        REPLAY_RECORD(r.announced_block, r.announced_position);
    } else if ((d.info(slot, SLOT_CAPS) & CAP_ERASE_BY_REPLAY) == 0) {
        // Without erase-by-replay the window is cleared and every other picture of the slot
        // redrawn.
        SEND_TO_DEVICE(13, 0, r.replay_window);
        const bool recording = r.recording_picture != 0;
        if (recording) SEND_TO_DEVICE(13, 2, 1);
        WALK_PICTURES(slot, 1, REPLAY_RECORD);
        if (recording) SEND_TO_DEVICE(13, 2, 0);
    } else {
        SEND_TO_DEVICE(13, 3, 1);
        REPLAY_RECORD(r.announced_block, r.announced_position);
        SEND_TO_DEVICE(13, 3, 0);
    }
    if (r.replay_window != own) select_window(own);
    if (other_open) SEND_TO_DEVICE(13, 2, 0);
    d.control_word = CTRL_UPDATE;
    DEVICE_DISPATCH(OP_CONTROL);
}

void REDRAW_SLOT_PICTURES() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    r.resume = false;
    const int slot = g.current_slot;
    const bool recording = r.recording_picture != 0;
    if (recording) SEND_TO_DEVICE(13, 2, 1);
    // Replay into a picture moves the walk to another device; the walk still uses the slot
    // captured before.
    const bool into_picture = d.replay_into_picture && d.storing_switch == 0;
    const int remembered_slot = g.current_slot, remembered_index = d.device_index;
    bool replay = true;
    if (into_picture) {
        // The replay goes to the first open slot of workstation type 0; with
        // none the pictures have nowhere to go.
        int target = 0;
        for (int s = 1; s <= SLOTS && target == 0; ++s) {
            const int index = d.slot_device[static_cast<std::size_t>(s - 1)];
            if (index >= 1 && index <= DEVICE_COUNT && d.device_types[static_cast<std::size_t>(index - 1)] == 0) target = s;
        }
        replay = target != 0;
        if (replay) {
            // The first slot whose device has type 0 receives the replay, and the slot and device
            // index are restored afterwards.
            g.current_slot = target;
            d.device_index = d.slot_device[static_cast<std::size_t>(target - 1)];
        }
    }
    if (replay) WALK_PICTURES(slot, 1, REPLAY_RECORD);
    if (into_picture) {
        g.current_slot = remembered_slot;
        d.device_index = remembered_index;
    }
    if (recording) SEND_TO_DEVICE(13, 2, 0);
}

void REPLAY_CURRENT_WINDOW() {
    PICTURE_RECORDER& r = picture_recorder();
    // A fixed replay window makes the walk draw only pictures in that window, without selecting
    // windows per picture.
    r.replay_window = slot_window(graphics_state().current_slot);
    r.last_selected_window = r.replay_window;
    REDRAW_SLOT_PICTURES();
}

void REPLAY_ONE_RECORD() {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    const int p = d.word(1);
    r.announced_block = d.word(3);
    r.announced_position = d.word(4);
    // REPLAY_PICTURE_MODE overwrites replay_window, so the caller's value is put back.
    const int kept = r.replay_window;
    SEND_TO_DEVICE(13, 4, 1);
    REPLAY_PICTURE_MODE(p, 1);
    SEND_TO_DEVICE(13, 4, 0);
    r.replay_window = kept;
}

}  // namespace kvgl
