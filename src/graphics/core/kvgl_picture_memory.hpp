// The two picture-memory writers: the store driver of device index 1, which
// copies each device instruction in full words into the record it was
// handed, and the picture recorder behind REPLAY_PICTURE, which keeps a
// compact copy of a picture (16-bit values two to a word, positions in
// integer device units of 8192 per normalised unit) for the replay and the
// identification to read back.
//
// PICTURE_MEMORY, a record as the recorder writes it (positions relative
// to its first word): 1 length, 2 tag (key in bits 0-29, bit 30 visible,
// bit 31 identifiable), 3 device window, 4 priority, 5 and 6 the offset dx,
// dy in device units, then the value stream from word 7.
#pragma once

#include <array>
#include <cstdint>

namespace kvgl {

inline constexpr int STORE_BUFFER_WORDS = 50;
inline constexpr int DEVICE_UNITS = 8192;  // integer device units per normalised unit
inline constexpr int PASS_LIST_ENTRIES = 50;
inline constexpr int RESULT_WORDS = 10;
inline constexpr int GROUP_DEPTH = 9;
inline constexpr int POLYGON_POINTS = 10000;

// Kept between calls by MEMORY_STORE_DRIVER.
struct STORE_DRIVER_STATE {
    int compressed_count = 0;
    std::int32_t compressed_word = 0;
    std::array<float, 3> compressed{};  // the coordinates that changed
    std::array<float, 3> last{};        // the reference point for omission
    int recording = 0;                  // K AND 7 of the last hand-over; 0 stores nothing
    int start = 0;                      // P
    int block = 0;                      // B
    int end = 0;                        // P + F
    int write_position = 0;             // P + U after a hand-over
    int resume_index = 0;               // next word of an interrupted copy, 0 none
    int word_count = 0;
    int source = 0;             // 1 the compressed point, 0 the instruction block
    int instruction_class = 0;  // class of the instruction being copied
    std::array<std::int32_t, STORE_BUFFER_WORDS> buffer{};
    int fill = 0;
};
STORE_DRIVER_STATE& store_driver_state();
void reset_store_driver_state();

struct PassEntry {
    int block = 0, position = 0, priority = 0, window = 0;
};

// PICTURE_MEMORY_STATE: the recorder's, the replay's and the
// identification's words.
struct PICTURE_RECORDER {
    // ---- recorder ----
    int recording_picture = 0;
    int recording = 0;  // K AND 7 of the last hand-over
    int block = 0;
    int first_position = 0;
    int last_usable = 0;
    int last_used = 0;
    int words_at_end = 0;  // words of the last picture recorded
    float SX = 0, OX = 0, SY = 0, OY = 0;
    bool conversion_valid = false;
    std::array<std::int32_t, STORE_BUFFER_WORDS> write_block{};
    int write_fill = -1;  // -1 no block started
    int write_first = 0;
    int half_toggle = -1;  // -1 the next value starts a new word
    std::array<std::int32_t, STORE_BUFFER_WORDS> carry{};
    int carry_count = 0;  // -n when n values above 50 were left
    int carry_index = 0;
    bool skip_next = false;
    int announced_block = 0;
    int announced_position = 0;
    std::array<int, 4> refresh_level{-1, -1, -1, -1};
    int recording_replay_mode = 0;

    // ---- replay ----
    int replay_window = 0;
    int last_selected_window = 0;

    // ---- identification ----
    bool resume = false;
    int resume_count = 0;
    int resume_block = 0, resume_position = 0;
    int id_window = 0;
    int ax = 0, ay = 0, hx = 0, hy = 0;  // aperture centre and half sizes
    int box_left = 0, box_right = 0, box_bottom = 0, box_top = 0;
    bool polygon_kind = false, inside_mode = false, group_mode = false;
    std::array<int, POLYGON_POINTS + 1> px{}, py{};  // 1-based
    int polygon_end = 0;                             // point count + 1
    int ref_x = 0, ref_y = 0;
    int poly_left = 10000, poly_right = -10000, poly_bottom = 10000, poly_top = -10000;
    std::array<int, RESULT_WORDS + 1> result{};
    int result_count = 0;
};
PICTURE_RECORDER& picture_recorder();
void reset_picture_recorder();

// Operation 1 and 3 nothing, 2 store the instruction of the block, 4
// answer the control (64 open, 65 inquire, 66 hand-over, 69 words used).
void MEMORY_STORE_DRIVER(int operation);

// Appends n values to the record being written; status word 1 when full.
void PUT_PICTURE_VALUES(const std::int32_t* values, int n);
// Writes the recorder's write block out (it keeps its words).
void WRITE_OUT_BLOCK();
// Computes SX .. OY from the current window and viewport.
void SET_PICTURE_CONVERSION();
// Records the instruction of the block (operation 2 after the skip test).
void RECORD_INSTRUCTION();

}  // namespace kvgl
