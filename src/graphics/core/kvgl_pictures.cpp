/*
 * Opens and closes pictures on the current workstation. BGNPIC checks its entry state and the
 * picture number, resends the viewport and window when they are set, and starts segment storage
 * when the slot stores pictures. It then sends the picture-start word and resets the drawing
 * state. ENDPIC checks for an open picture and passes the work to END_PICTURE, which sends class
 * 10, closes segment storage on a storing slot and clears the picture number. Both paths zero
 * parameters 1 to 6 before sending control 6 with CTRL_PICTURE_STATE.
 */
#include "graphics/core/kvgl_pictures.hpp"

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"

#include <cstdint>
#include <span>

namespace kvgl {

inline constexpr int LAST_PICTURE_NUMBER = 268435455;  // 2^28 - 1

void BGNPIC(int n) {
    if (!ENTRY_CHECK(60, STATE_WORKSTATION_NO_PICTURE)) return;
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    g.error_argument = 1;
    // error_argument 1 names the first argument as the one at fault if CHECK_INT_ARG rejects n.
    n = CHECK_INT_ARG(n, 1, LAST_PICTURE_NUMBER);
    g.picture_number = n;
    if (g.viewport_dims > 0) SEND_INSTRUCTION_DATA(4, 9, std::span<const float>(g.viewport_box), 6);
    if (g.window_dims > 0) SEND_INSTRUCTION_DATA(4, 11, std::span<const float>(g.window_box), 6);
    for (int k = 1; k <= 6; ++k) d.param(k) = 0;
    const int slot = g.current_slot;
    // Only a slot whose storage kind is 1 goes through segment storage. Selector 1 uses
    // SEGMENT_CONTROL and selector 2 uses G1LIB; any other selector ends the call with error 53
    // before any control or instruction is sent.
    if (d.info(slot, SLOT_STORAGE_KIND) == 1) {
        // A picture store needs segment storage: without it the facility is undefined.
        if (g.segment_storage_selector == 1) {
            SEGMENT_CONTROL(1, n);
        } else if (g.segment_storage_selector == 2) {
            G1LIB(1, n);
        } else {
            REPORT_GRAPHICS_ERROR(53, n);
            return;
        }
    }
    SEND_CONTROL(6, CTRL_PICTURE_STATE);
    // 16 n + 10 needs all 32 bits for the highest picture numbers: the word
    // holds the unsigned value.
    d.word(1) = static_cast<std::int32_t>(10u + 16u * static_cast<std::uint32_t>(n));
    // The picture-start instruction is this single word, and count_word tells OUTPUT_INSTRUCTION
    // how many words to send.
    d.count_word() = 1;
    OUTPUT_INSTRUCTION();
    g.current_line_code = 1;
    g.move_pending = true;
    g.picture_error_flag = 0;
    d.shape_changed = 1;
    d.just_changed = 1;
    d.font_changed = 1;
    g.marker_size_changed = true;
    const int pen = d.pen_table[static_cast<std::size_t>(slot - 1)][1];
    // A pen instruction (class 8, code 3) goes out only when the slot has no colour table and its
    // pen entry at index 1 is nonzero.
    if ((d.info(slot, SLOT_FLAGS) & FLAG_COLOUR_TABLE) == 0 && pen != 0) SEND_INSTRUCTION(8, 3, pen);
    g.current_colour = 1;
    g.user_point = {0, 0, 0};
    g.window_point = {g.modelling_matrix[12], g.modelling_matrix[13], g.modelling_matrix[14], g.modelling_matrix[15]};
}

void END_PICTURE() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    SEND_INSTRUCTION(10, 0, 0);
    if (g.current_slot > 0 && d.info(g.current_slot, SLOT_STORAGE_KIND) == 1) {
        d.param(1) = 0;
        SEND_CONTROL(1, CTRL_END_STORED_PICTURE);
        int none = 0;
        if (g.segment_storage_selector == 1) SEGMENT_CONTROL(2, none);
        if (g.segment_storage_selector == 2) G1LIB(2, none);
    }
    g.picture_number = 0;
    // BGNPIC sets this flag to 0 and ending a picture sets it to -1.
    g.picture_error_flag = -1;
    g.picture_memory_state = 0;
    for (int k = 1; k <= 6; ++k) d.param(k) = 0;
    SEND_CONTROL(6, CTRL_PICTURE_STATE);
}

void ENDPIC() {
    if (!ENTRY_CHECK(61, STATE_PICTURE)) return;
    END_PICTURE();
}

}  // namespace kvgl
