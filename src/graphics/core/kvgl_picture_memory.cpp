#include "graphics/core/kvgl_picture_memory.hpp"

#include <algorithm>
#include <array>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// The hand-over words after the driver return code (control word 1).
constexpr int HANDOVER_FREE = 2, HANDOVER_USED = 3, HANDOVER_KIND = 4, HANDOVER_BLOCK = 5,
              HANDOVER_FIRST = 6;

int control_code() { return device_interface().control_word & 127; }

}  // namespace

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

void MEMORY_STORE_DRIVER(int operation) {
    DEVICE_INTERFACE& d = device_interface();
    STORE_DRIVER_STATE& s = store_driver_state();
    if (operation == OP_EXECUTE) {
        // Recording is never handed a record here: nothing to store.
        return;
    }
    if (operation != OP_CONTROL) return;
    switch (control_code()) {
    case CTRL_OPEN:
        s = STORE_DRIVER_STATE{};
        d.param(4) = 1;  // storage kind
        d.param(5) = 0;  // flag word
        d.param(6) = 1;  // capability word
        break;
    case CTRL_CAPABILITIES: {
        d.word(8) = 1;
        d.word(16) = 5;
        constexpr std::array<float, 6> reals{1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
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
        break;
    case CTRL_END_STORED_PICTURE:
        d.param(1) = s.write_position - s.start;
        break;
    default:
        break;
    }
}

void REPLAY_PICTURE(int& operation) {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    // Operation 2 with recording 0 stores nothing; 3 and the replay and
    // identification operations 5 to 9 have nothing to work on here.
    if (operation != OP_CONTROL) return;
    switch (control_code()) {
    case CTRL_PICTURE_STATE:
        r.block = d.param(HANDOVER_BLOCK);
        r.first_position = d.param(HANDOVER_FIRST);
        r.last_usable = r.first_position + d.param(HANDOVER_FREE) - 1;
        r.last_used = r.first_position + d.param(HANDOVER_USED) - 1;
        r.recording = d.param(HANDOVER_KIND) & 7;
        break;
    case CTRL_PICTURE_STORE:
        r.announced_block = d.param(2);
        r.announced_position = d.param(3);
        break;
    case CTRL_END_STORED_PICTURE:
        d.param(1) = r.words_at_end;
        break;
    default:
        break;
    }
}

}  // namespace kvgl
