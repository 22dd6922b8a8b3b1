/*
 * Keeps two kinds of picture storage: a store driver that copies each accepted instruction's words
 * into a store block through a small buffer, and a picture recorder that packs recorded
 * instructions into a picture store as 16-bit halves, two per word, with positions converted to
 * integer device units. Both keep their state in function-local statics, and the recorder also
 * edits and replays an announced picture in place. A picture-state hand-over must come first,
 * since it supplies the block, first position, free and used counts. When a store fills, the
 * instruction status is set to 1 and the unwritten remainder (a resume index or carried values) is
 * written after the next hand-over.
 */
#include "graphics/core/kvgl_picture_memory.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_picture_id.hpp"
#include "graphics/core/kvgl_replay.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// The hand-over words after the driver return code (control word 1).
constexpr int HANDOVER_FREE = 2, HANDOVER_USED = 3, HANDOVER_KIND = 4, HANDOVER_BLOCK = 5,
              HANDOVER_FIRST = 6;
// Each recorded value keeps only its low 16 bits, because two values share one 32-bit store word.
constexpr int HALF_MASK = 65535;
// The largest integer position the long form can carry (two 14-bit halves).
constexpr std::int64_t LONG_FORM_LIMIT = (std::int64_t{1} << 30) - 1;

// The low 7 bits of the control word select the control operation; higher bits are ignored here.
int control_code() { return device_interface().control_word & 127; }

// ---- store driver ---------------------------------------------------------------

void store_flush(STORE_DRIVER_STATE& s) {
    // The buffer holds the words for positions write_position - fill up to write_position - 1, so
    // they are copied back starting at write_position - fill.
    if (s.fill > 0)
        copy_store_words(s.block, s.write_position - s.fill, std::span<std::int32_t>(s.buffer), s.fill, 1);
    s.fill = 0;
}

// Clearing the last point makes the next compressed point compare against zeros, and the flush
// puts all buffered words into the block first.
void reset_last_point(STORE_DRIVER_STATE& s) {
    s.last = {0, 0, 0};
    store_flush(s);
}

// An instruction interrupted by a full store resumes at resume_index, reusing its saved word count
// and source, so the instruction word is not parsed again. Classes 1, 2, 3, 4, 7 and 12 are stored
// unchanged; class 5 points with index 0 and subtype up to 11 are compressed; class 8 subtype 10
// and class 11 subtypes other than 0, 2 and 3 are dropped; class 10 only resets the last point;
// every other class is dropped.
void STORE_DRIVER_EXECUTE() {
    DEVICE_INTERFACE& d = device_interface();
    STORE_DRIVER_STATE& s = store_driver_state();
    if (s.recording == 0) return;
    int first = 1;
    if (s.resume_index != 0) {
        first = s.resume_index;
    } else {
        const std::int32_t w = d.word(1);
        const int cls = w & 15, subtype = (w >> 4) & 15, index = w / 256;
        s.instruction_class = cls;
        bool compressed = false;
        switch (cls) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 7:
            case 12:
                break;
            case 5:
                compressed = index == 0 && subtype <= 11;
                break;
            case 8:
                if (subtype == 10) return;
                break;
            case 10:
                reset_last_point(s);
                return;
            case 11:
                if (subtype != 0 && subtype != 2 && subtype != 3) return;
                break;
            default:
                return;
        }
        // Index 0 leaves bits 8 and up of the word clear, so bit 8 + k can flag coordinate k as
        // unchanged. For example, last {1, 2, 0} and new {1, 5, 0} add 256 and 1024, store only 5,
        // and give a word count of 2.
        if (compressed) {
            s.compressed_word = w;
            int changed = 0;
            for (int k = 0; k < 3; ++k) {
                const float v = d.real(k + 2);
                if (v == s.last[static_cast<std::size_t>(k)]) {
                    s.compressed_word += 256 << k;
                } else {
                    s.compressed[static_cast<std::size_t>(changed++)] = v;
                    s.last[static_cast<std::size_t>(k)] = v;
                }
            }
            s.word_count = 1 + changed;
            s.source = 1;
        } else {
            // The count word is clamped to 0..INSTRUCTION_WORDS so that a bad count cannot read
            // past the instruction block.
            s.word_count = std::clamp(static_cast<int>(d.count_word()), 0, INSTRUCTION_WORDS);
            s.source = 0;
        }
    }
    for (int i = first; i <= s.word_count; ++i) {
        // The buffer is flushed when it is full, or before testing the end, so that a store that
        // really is full has every word written before the driver gives up.
        if (s.write_position >= s.end || s.fill == STORE_BUFFER_WORDS) store_flush(s);
        if (s.write_position >= s.end) {
            // The driver remembers which word to continue from; status 1 reports the full store,
            // and the next execute call picks up at word i once a new hand-over has moved the end.
            s.resume_index = i;
            d.instruction_status = 1;
            return;
        }
        const std::int32_t word = s.source == 1
                                      ? (i == 1 ? s.compressed_word : real_word(s.compressed[static_cast<std::size_t>(i - 2)]))
                                      : d.word(i);
        s.buffer[static_cast<std::size_t>(s.fill++)] = word;
        ++s.write_position;
    }
    s.resume_index = 0;
    // After a class 1 instruction the last point is cleared, so the next point is stored with all
    // of its coordinates.
    if (s.instruction_class == 1) reset_last_point(s);
}

// The picture-state hand-over sets end = start + free and write_position = start + used. For
// example, start 100, free 50 and used 10 give writing from 110 up to, but not including, 150.
void STORE_DRIVER_CONTROL() {
    DEVICE_INTERFACE& d = device_interface();
    STORE_DRIVER_STATE& s = store_driver_state();
    switch (control_code()) {
        case CTRL_OPEN:
            s = STORE_DRIVER_STATE{};
            s.compressed_count = 1;
            d.param(4) = 1;  // storage kind
            d.param(5) = 0;  // flag word
            d.param(6) = 1;  // capability word
            break;
        case CTRL_CAPABILITIES: {
            d.word(8) = 1;
            d.word(16) = 5;
            constexpr std::array<float, 6> reals{1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
            // Only as many answer reals are written as parameter 3 asks for, and never more than
            // the six values available.
            const int n = std::min(d.param(3), static_cast<int>(reals.size()));
            for (int k = 1; k <= n; ++k) d.set_real(ANSWER_REAL_FIRST - 1 + k, reals[static_cast<std::size_t>(k - 1)]);
            break;
        }
        case CTRL_PICTURE_STATE:
            s.recording = d.param(HANDOVER_KIND) & 7;
            s.start = d.param(HANDOVER_FIRST);
            s.block = d.param(HANDOVER_BLOCK);
            s.end = s.start + d.param(HANDOVER_FREE);
            s.write_position = s.start + d.param(HANDOVER_USED);
            s.fill = 0;
            break;
        case CTRL_END_STORED_PICTURE:
            d.param(1) = s.write_position - s.start;
            break;
        default:
            break;
    }
}

// ---- recorder ---------------------------------------------------------------

void put(std::initializer_list<std::int32_t> values) {
    PUT_PICTURE_VALUES(values.begin(), static_cast<int>(values.size()));
}

// Device units of a normalised position: negative values (left of or below
// the normalised range) are kept at 0, values past the long form at its
// limit.
std::int32_t device_units(float v, float scale, float offset) {
    // The test !(x > 0) also turns NaN into 0. For example, with scale 8192 and offset 0.5, v =
    // 0.5 gives 4096.5, which is truncated to 4096.
    const double x = std::trunc(static_cast<double>(v) * scale + offset);
    if (!(x > 0)) return 0;
    return static_cast<std::int32_t>(std::min<double>(x, LONG_FORM_LIMIT));
}

void record_point(std::int32_t w) {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    if (!r.conversion_valid) SET_PICTURE_CONVERSION();
    const std::int32_t X = device_units(d.real(2), r.SX, r.OX);
    const std::int32_t Y = device_units(d.real(3), r.SY, r.OY);
    // Adding 1024 to the word marks the long form, which splits each coordinate into value / 16384
    // and value & 16383. For example, X = 40000 becomes 2 and 7232.
    if (X <= 32767 && Y <= 32767)
        put({w, X, Y});
    else
        put({w + 1024, X / 16384, X & 16383, Y / 16384, Y & 16383});
}

// Instruction words 1 to the count word are recorded unchanged, each cut to 16 bits by
// PUT_PICTURE_VALUES.
void record_words() {
    DEVICE_INTERFACE& d = device_interface();
    const int n = std::clamp(static_cast<int>(d.count_word()), 0, INSTRUCTION_WORDS);
    PUT_PICTURE_VALUES(&d.instruction_block[1], n);
}

// Announced word k lies at announced_position + k - 1. The code reads word 1 as a length and word
// 2 as a tag, and writes words 4, 5 and 6.
std::int32_t announced_word(int k) {
    const PICTURE_RECORDER& r = picture_recorder();
    return block_word(r.announced_block, r.announced_position + k - 1);
}
void set_announced_word(int k, std::int32_t v) {
    const PICTURE_RECORDER& r = picture_recorder();
    block_word(r.announced_block, r.announced_position + k - 1) = v;
}

// The result is 0 when the current slot is outside 1..SLOTS.
int current_slot_window() {
    const int slot = graphics_state().current_slot;
    return slot >= 1 && slot <= SLOTS ? device_interface().slot_window[static_cast<std::size_t>(slot - 1)] : 0;
}

// When there is no valid slot, a dummy is returned and zeroed on each call, so writes through it
// are lost and reads give 0.
int& slot_refresh_level() {
    static int none = 0;
    const int slot = graphics_state().current_slot;
    if (slot < 1 || slot > SLOTS) return none = 0;
    return picture_recorder().refresh_level[static_cast<std::size_t>(slot - 1)];
}

// A refresh level of -1 for the slot takes the current echo level. Setting write_fill and
// half_toggle to -1 makes the next value start a fresh buffer and a fresh word. The four header
// words are the slot's window and three zeros; without room for them the status is set to 1 and
// the header is skipped, but the picture number is still kept.
void begin_picture(int a) {
    PICTURE_RECORDER& r = picture_recorder();
    if (r.recording == 0) return;
    SET_PICTURE_CONVERSION();
    int& level = slot_refresh_level();
    if (level == -1) level = graphics_state().echo_level;
    r.recording_picture = a;
    r.write_fill = -1;
    r.half_toggle = -1;
    // The sum is widened to 64 bits so that it cannot overflow near INT32_MAX.
    if (std::int64_t{r.last_used} + 4 > r.last_usable) {
        device_interface().instruction_status = 1;
        return;
    }
    const std::array<std::int32_t, 4> header{current_slot_window(), 0, 0, 0};
    for (int k = 0; k < 4; ++k) block_word(r.block, r.last_used + 1 + k) = header[static_cast<std::size_t>(k)];
    r.last_used += 4;
    r.recording_replay_mode = -r.recording;
}

// The buffered words are written out before the size is taken, which counts from first_position
// through last_used. Only recording kind 2, when not recording with output, announces the finished
// picture and replays it with mode 1.
void end_picture() {
    PICTURE_RECORDER& r = picture_recorder();
    if (r.recording == 0) {
        r.words_at_end = 0;
        return;
    }
    WRITE_OUT_BLOCK();
    r.words_at_end = r.last_used - r.first_position + 1;
    if (r.recording_replay_mode == -2 && !device_interface().recording_with_output) {
        r.announced_block = r.block;
        r.announced_position = r.first_position;
        REPLAY_PICTURE_MODE(r.recording_picture, 1);
    }
    r.recording_picture = 0;
    r.recording_replay_mode = 0;
    r.first_position = 0;
    r.recording = 0;
}

// Only a drop of the level to 0 from above 1 (and not while recording with output) redraws the
// slot. The buffered words are flushed first so that the redraw sees them, and the own window is
// selected again if the redraw changed the selection.
void refresh(int a) {
    PICTURE_RECORDER& r = picture_recorder();
    int& level = slot_refresh_level();
    if (a == 0 && level > 1 && !device_interface().recording_with_output) {
        WRITE_OUT_BLOCK();
        SEND_TO_DEVICE(13, 0, 0);
        r.replay_window = -1;
        r.last_selected_window = current_slot_window();
        REDRAW_SLOT_PICTURES();
        if (r.last_selected_window != current_slot_window()) SEND_TO_DEVICE(2, 3, current_slot_window());
    }
    slot_refresh_level() = a;
}

// Window a is selected only around the redraw if it differs from the slot's own window, and the
// own window is restored afterwards.
void redraw_window(int a) {
    PICTURE_RECORDER& r = picture_recorder();
    const int own = current_slot_window();
    SEND_TO_DEVICE(2, 2, a);
    if (a != own) SEND_TO_DEVICE(2, 3, a);
    r.replay_window = a;
    r.last_selected_window = a;
    REDRAW_SLOT_PICTURES();
    if (a != own) SEND_TO_DEVICE(2, 3, own);
}

// The picture is taken from word 2 and the new offsets from reals 3 and 4; announced records of
// length 3 or less are left alone. Offsets are rounded to device units and clamped to the int32
// range.
void move_picture() {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    if (r.announced_block == 0) return;
    const int p = d.word(2);
    const float x = d.real(3), y = d.real(4);
    const std::int32_t length = announced_word(1), tag = announced_word(2);
    if (length <= 3) return;
    const auto offset = [](float v) {
        return static_cast<std::int32_t>(std::clamp<double>(std::trunc(DEVICE_UNITS * static_cast<double>(v) + 0.5),
                                                            INT32_MIN, INT32_MAX));
    };
    // A live picture is replayed with mode 0 at its old offsets, then with mode 1 at the new ones,
    // and its tag is restored in between. If the slot's device lacks CAP_ERASE_BY_REPLAY, the top
    // two tag bits are cleared for the mode 0 replay.
    const bool visible = (tag & LIVE_TAG) != 0 && !d.recording_with_output;
    const int slot = graphics_state().current_slot;
    const bool replays_erase = slot >= 1 && slot <= SLOTS && (d.info(slot, SLOT_CAPS) & CAP_ERASE_BY_REPLAY) != 0;
    if (visible) {
        if (!replays_erase) set_announced_word(2, static_cast<std::int32_t>(static_cast<std::uint32_t>(tag) & 0x3FFFFFFFu));
        REPLAY_PICTURE_MODE(p, 0);
    }
    set_announced_word(5, offset(x));
    set_announced_word(6, offset(y));
    if (visible) {
        set_announced_word(2, tag);
        REPLAY_PICTURE_MODE(p, 1);
    }
}

}  // namespace

// A single instance exists for the whole program; reset_store_driver_state restores it to its
// default values.
STORE_DRIVER_STATE& store_driver_state() {
    static STORE_DRIVER_STATE state;
    return state;
}
void reset_store_driver_state() { store_driver_state() = STORE_DRIVER_STATE{}; }

PICTURE_RECORDER& picture_recorder() {
    static PICTURE_RECORDER state;
    return state;
}
void reset_picture_recorder() { picture_recorder() = PICTURE_RECORDER{}; }

// Operations other than execute and control are ignored.
void MEMORY_STORE_DRIVER(int operation) {
    if (operation == OP_EXECUTE) STORE_DRIVER_EXECUTE();
    if (operation == OP_CONTROL) STORE_DRIVER_CONTROL();
}

// Device X = v * SX + OX; the 0.5 in OX makes the truncation in device_units round to nearest. For
// example, with DEVICE_UNITS 8192, a viewport width of 0.5 at 0.25 and a window width of 100 at 0,
// SX = 40.96, OX = 2048.5, and v = 50 gives 4096.
void SET_PICTURE_CONVERSION() {
    const GRAPHICS_STATE& g = graphics_state();
    PICTURE_RECORDER& r = picture_recorder();
    r.SX = DEVICE_UNITS * (g.viewport_box[0] / g.window_box[0]);
    r.OX = DEVICE_UNITS * g.viewport_box[1] + 0.5f - g.window_box[1] * r.SX;
    r.SY = DEVICE_UNITS * (g.viewport_box[2] / g.window_box[2]);
    r.OY = DEVICE_UNITS * g.viewport_box[3] + 0.5f - g.window_box[3] * r.SY;
    r.conversion_valid = true;
}

// write_fill is left unchanged here; callers reset it or mark the buffer unused.
void WRITE_OUT_BLOCK() {
    PICTURE_RECORDER& r = picture_recorder();
    if (r.write_fill > 0)
        copy_store_words(r.block, r.write_first, std::span<std::int32_t>(r.write_block), r.write_fill, 1);
}

// The first value of a pair takes a new word as its low half and the second is added as the high
// half, so 5 then 7 give 5 + (7 << 16) = 458757. Fullness is checked only when a new word starts.
// If the store is full, the remaining values are copied into carry when they fit; otherwise a
// negative count and carry_index let the hand-over read them again from the instruction block.
void PUT_PICTURE_VALUES(const std::int32_t* values, int n) {
    PICTURE_RECORDER& r = picture_recorder();
    r.carry_count = 0;
    if (r.write_fill < 0) {
        r.write_fill = 0;
        r.write_first = r.last_used + 1;
    }
    for (int i = 1; i <= n; ++i) {
        const auto v = static_cast<std::uint32_t>(values[i - 1]) & HALF_MASK;
        if (r.half_toggle == -1) {
            if (r.last_used + 1 > r.last_usable) {
                WRITE_OUT_BLOCK();
                r.write_fill = -1;
                device_interface().instruction_status = 1;
                const int left = n - i + 1;
                r.carry_index = i;
                if (left > STORE_BUFFER_WORDS) {
                    r.carry_count = -left;
                } else {
                    r.carry_count = left;
                    std::copy_n(values + (i - 1), left, r.carry.begin());
                }
                return;
            }
            ++r.last_used;
            // last_used has already moved on, so a buffer started after a write-out begins at the
            // word just taken.
            if (r.write_fill == STORE_BUFFER_WORDS) {
                WRITE_OUT_BLOCK();
                r.write_fill = 0;
                r.write_first = r.last_used;
            }
            r.write_block[static_cast<std::size_t>(r.write_fill++)] = static_cast<std::int32_t>(v);
            r.half_toggle = 0;
        } else {
            if (r.write_fill > 0) {
                auto& last = r.write_block[static_cast<std::size_t>(r.write_fill - 1)];
                last = static_cast<std::int32_t>(static_cast<std::uint32_t>(last) + (v << 16));
            } else {
                // The word begun before the block was written out: complete it in place.
                std::int32_t& last = block_word(r.block, r.last_used);
                last = static_cast<std::int32_t>(static_cast<std::uint32_t>(last) + (v << 16));
            }
            r.half_toggle = -1;
        }
    }
}

// Instructions are dispatched by class. Class 4 subtypes 8 and 9 mark the conversion stale so the
// next point recomputes it, while 10 and 11 recompute it at once. Class 9 clears the top tag bits
// of a live announced picture and replays it with mode 0. For class 14, bit 0 of word 2 requests a
// replay and bit 8 gives its mode. Class 15 stores word 2 as announced word 4.
void RECORD_INSTRUCTION() {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    const std::int32_t w = d.word(1);
    const int cls = w & 15;
    const int subtype = (w >> 4) & 15;
    const auto a_high = static_cast<int>(static_cast<std::uint32_t>(w) / 16u);  // classes 3, 9 and up
    const int index = w / 256;                                                  // classes 2, 4 to 8
    const bool rec = r.recording != 0;
    switch (cls) {
        case 2:
            if (subtype == 5) redraw_window(index);
            break;
        case 3:
            if (rec) put({w});
            break;
        case 4:
            if (!rec) break;
            if (subtype == 6) {
                put({w, static_cast<std::int32_t>(d.real(2) * DEVICE_UNITS)});
            } else if (subtype == 4 || subtype == 7) {
                put({w, static_cast<std::int32_t>(d.real(2) * DEVICE_UNITS), static_cast<std::int32_t>(d.real(3) * DEVICE_UNITS)});
            } else if (subtype == 8 || subtype == 9) {
                r.conversion_valid = false;
            } else if (subtype == 10 || subtype == 11) {
                SET_PICTURE_CONVERSION();
            }
            break;
        case 5:
            if (rec && subtype <= 9) record_point(w);
            break;
        case 6:
            if (subtype <= 1) move_picture();
            break;
        case 7:
            if (rec && subtype == 1) record_words();
            break;
        case 8:
            if (subtype == 10)
                refresh(index);
            else if (rec)
                put({w});
            break;
        case 9:
            if (r.announced_block != 0) {
                const std::int32_t tag = announced_word(2);
                if ((tag & LIVE_TAG) != 0) {
                    set_announced_word(2, static_cast<std::int32_t>(static_cast<std::uint32_t>(tag) & 0x3FFFFFFFu));
                    if (!d.recording_with_output) REPLAY_PICTURE_MODE(a_high, 0);
                }
            }
            break;
        case 10:
            if (a_high > 0)
                begin_picture(a_high);
            else
                end_picture();
            break;
        case 11:
            if (rec && subtype != 1) record_words();
            break;
        case 12:
            if (rec && subtype <= 3) record_words();
            break;
        case 14:
            if ((d.word(2) & 1) != 0 && !d.recording_with_output) REPLAY_PICTURE_MODE(a_high, (d.word(2) / 256) & 1);
            break;
        case 15:
            if (r.announced_block != 0) set_announced_word(4, d.word(2));
            break;
        default:
            break;
    }
}

// After a hand-over has written a carried remainder, skip_next makes the following operation 2 do
// nothing, so that instruction is not recorded a second time. Operation 4 falls through to the
// control switch below; every other operation is handled and returns here.
void REPLAY_PICTURE(int& operation) {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    switch (operation) {
        case 2:
            r.resume = false;
            if (r.skip_next) {
                r.skip_next = false;
                return;
            }
            RECORD_INSTRUCTION();
            return;
        case 4:
            break;
        case 5:
        case 7:
        case 9:
            IDENTIFY_PICTURE(operation);
            return;
        case 6:
            REPLAY_CURRENT_WINDOW();
            return;
        case 8:
            REPLAY_ONE_RECORD();
            return;
        default:
            return;
    }
    switch (control_code()) {
        case CTRL_PICTURE_STATE:
            r.block = d.param(HANDOVER_BLOCK);
            r.first_position = d.param(HANDOVER_FIRST);
            // Both bounds are inclusive positions. For example, first 100, free 50 and used 10
            // give last_usable 149 and last_used 109, so the next word goes to 110.
            r.last_usable = r.first_position + d.param(HANDOVER_FREE) - 1;
            r.last_used = r.first_position + d.param(HANDOVER_USED) - 1;
            r.recording = d.param(HANDOVER_KIND) & 7;
            r.resume = false;
            r.write_fill = -1;
            if (r.recording != 0 && r.carry_count != 0) {
                const int count = r.carry_count;
                if (count > 0) {
                    // The carry is copied first because PUT_PICTURE_VALUES may overwrite r.carry
                    // if the new block fills too.
                    const std::array<std::int32_t, STORE_BUFFER_WORDS> carried = r.carry;
                    PUT_PICTURE_VALUES(carried.data(), count);
                } else {
                    const int from = std::clamp(r.carry_index, 1, INSTRUCTION_WORDS);
                    const int n = std::clamp(static_cast<int>(d.count_word()) - from + 1, 0, INSTRUCTION_WORDS);
                    PUT_PICTURE_VALUES(&d.instruction_block[static_cast<std::size_t>(from)], n);
                }
                r.skip_next = true;
            }
            r.carry_count = 0;
            break;
        case CTRL_PICTURE_STORE:
            // The announced block and position are what move_picture, classes 9 and 15 and
            // end_picture's replay edit or read.
            r.announced_block = d.param(2);
            r.announced_position = d.param(3);
            r.resume = false;
            break;
        case CTRL_END_STORED_PICTURE:
            d.param(1) = r.words_at_end;
            break;
        default:
            break;
    }
}

}  // namespace kvgl
