/*
 * Keeps the kernel's device side: a shared registry of driver pointers by device index, a
 * dispatcher that routes each operation to the current device index, and the routines that fill
 * the instruction block of device_interface() and deliver it. OUTPUT_INSTRUCTION first lets the
 * picture memory store the instruction while recording, then dispatches, and on a full-record
 * status moves the segment or hands the picture to the library once before trying again.
 * SELECT_WORKSTATION and RESET_DEVICE_TABLE set current_slot and device_index, which every
 * delivery reads. While current_slot is 0, no instruction or control is delivered and error 43 is
 * reported.
 */
#include "graphics/core/kvgl_device.hpp"

#include <stdexcept>
#include <string>

#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_placeholders.hpp"

namespace kvgl {
namespace {

// One more entry than DEVICE_COUNT, so device indices 1..DEVICE_COUNT index the array directly and
// entry 0 stays unused; the function-local static starts with every entry null.
std::array<Driver*, DEVICE_COUNT + 1>& registry() {
    static std::array<Driver*, DEVICE_COUNT + 1> drivers{};
    return drivers;
}

// The answer of an index whose driver is not registered: like a driver
// that is not loaded, without its announce line.
void not_loaded(int operation) {
    // An execute answers in instruction_status and a control in parameter 1; open and close get no
    // answer at all.
    DEVICE_INTERFACE& d = device_interface();
    if (operation == OP_EXECUTE)
        d.instruction_status = DRIVER_NOT_LOADED_STATUS;
    else if (operation == OP_CONTROL)
        d.param(1) = DRIVER_NOT_LOADED_STATUS;
}

void check_count(int count) {
    if (count < 0 || count > INSTRUCTION_WORDS - 1)
        throw std::logic_error("graphics instruction with " + std::to_string(count) +
                               " data words; the block holds 119");
}

}  // namespace

// An index outside 1..DEVICE_COUNT throws instead of being ignored; passing nullptr clears the
// entry.
void register_driver(int device_index, Driver* driver) {
    if (device_index < 1 || device_index > DEVICE_COUNT)
        throw std::logic_error("driver registered for device index " + std::to_string(device_index));
    registry()[static_cast<std::size_t>(device_index)] = driver;
}

Driver* registered_driver(int device_index) {
    if (device_index < 1 || device_index > DEVICE_COUNT) return nullptr;
    return registry()[static_cast<std::size_t>(device_index)];
}

void reset_driver_registry() { registry().fill(nullptr); }

// Linear search that returns the first index holding the type, so 0 can only mean no match; for
// example type 94 is found at table position 7 and gives index 8, while type 0 gives index 1, the
// memory store.
int device_index_of_type(int workstation_type) {
    for (int k = 1; k <= DEVICE_COUNT; ++k)
        if (DEVICE_TABLE_TYPES[static_cast<std::size_t>(k - 1)] == workstation_type) return k;
    return 0;
}

bool has_driver(int workstation_type) {
    const int index = device_index_of_type(workstation_type);
    // The memory store and the null device never count, even when a driver has been registered at
    // their index.
    if (index == 0 || index == MEMORY_STORE_INDEX || index == NULL_DEVICE_INDEX) return false;
    const Driver* driver = registered_driver(index);
    return driver != nullptr && driver->is_output_device();
}

void DEVICE_DISPATCH(int operation) {
    int index = device_interface().device_index;
    // An index outside the table falls back to the memory store rather than reaching the registry
    // out of range.
    if (index < 1 || index > DEVICE_COUNT) index = MEMORY_STORE_INDEX;
    Driver* driver = registry()[static_cast<std::size_t>(index)];
    // A registered driver takes precedence at any index; only without one does the memory store
    // get its built-in driver, a placeholder index get the not-loaded answer with its name, and
    // any other index except the null device get status 133 silently.
    if (driver != nullptr) {
        driver->operate(operation);
    } else if (index == MEMORY_STORE_INDEX) {
        MEMORY_STORE_DRIVER(operation);
    } else if (auto name = placeholder_name(index)) {
        DRIVER_NOT_LOADED(operation, *name);
    } else if (index != NULL_DEVICE_INDEX) {
        not_loaded(operation);
    }
}

void SEND_INSTRUCTION(int cls, int subtype, int n) {
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = make_instruction(cls, subtype, n);
    d.count_word() = 1;
    OUTPUT_INSTRUCTION();
}

void SEND_INSTRUCTION_DATA(int cls, int subtype, std::span<const std::int32_t> data, int count) {
    // Both checks come before any word is written, so a rejected call leaves the block as it was.
    check_count(count);
    if (static_cast<std::size_t>(count) > data.size())
        throw std::logic_error("graphics instruction with fewer data words than its count");
    DEVICE_INTERFACE& d = device_interface();
    for (int k = 0; k < count; ++k) d.word(k + 2) = data[static_cast<std::size_t>(k)];
    d.count_word() = count + 1;
    // The count word still says count + 1, but a class 5 instruction word is built with n = 0.
    d.word(1) = make_instruction(cls, subtype, cls == 5 ? 0 : count);
    OUTPUT_INSTRUCTION();
}

void SEND_INSTRUCTION_DATA(int cls, int subtype, std::span<const float> data, int count) {
    check_count(count);
    if (static_cast<std::size_t>(count) > data.size())
        throw std::logic_error("graphics instruction with fewer data words than its count");
    // Each real is converted into an integer word and then sent by the integer overload, which
    // repeats the count checks.
    std::array<std::int32_t, INSTRUCTION_WORDS> words{};
    for (int k = 0; k < count; ++k)
        words[static_cast<std::size_t>(k)] = real_word(data[static_cast<std::size_t>(k)]);
    SEND_INSTRUCTION_DATA(cls, subtype, std::span<const std::int32_t>(words), count);
}

void SEND_INSTRUCTION_WORD(int cls, int subtype) {
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = make_instruction(cls, subtype, 0);
    d.count_word() = 1;
    OUTPUT_INSTRUCTION();
}

void OUTPUT_INSTRUCTION() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (g.current_slot == 0) {
        REPORT_GRAPHICS_ERROR(43, g.current_slot);
        return;
    }
    // A record that fills up is moved on (workspace) or handed over again
    // (library file) and the instruction delivered once more; a second full
    // answer for the same instruction is a driver error, never a loop.
    for (int attempt = 0;; ++attempt) {
        d.instruction_status = 0;
        bool dispatch = true;
        // While recording, operation 2 stores the block in the picture memory; the device itself
        // sees the instruction only when recording with output or when device_output is set.
        if (d.recording || d.recording_with_output) {
            int store = OP_EXECUTE;
            REPLAY_PICTURE(store);
            dispatch = d.recording_with_output || d.device_output;
        }
        if (dispatch) DEVICE_DISPATCH(OP_EXECUTE);
        // Status 1 means the record is full; it is handled on the first attempt only, so a second
        // full answer drops to the report below.
        if (d.instruction_status == 1 && attempt == 0 && g.segment_storage_selector == 1) {
            int moved = 0;
            SEGMENT_CONTROL(6, moved);
            if (moved >= 0) continue;
            // Once the segment cannot be moved, the picture state is sent with six zero parameters
            // and qualifier 6, and no status report follows.
            REPORT_GRAPHICS_ERROR(13, g.picture_number);
            for (int k = 1; k <= 6; ++k) d.param(k) = 0;
            SEND_CONTROL(6, CTRL_PICTURE_STATE);
            return;
        }
        if (d.instruction_status == 1 && attempt == 0 && g.segment_storage_selector == 2) {
            G1LIB(4, g.picture_number);
            continue;
        }
        break;
    }
    // Any status still nonzero, including a second full answer, is reported as error 233 with that
    // status.
    if (d.instruction_status != 0) REPORT_GRAPHICS_ERROR(233, d.instruction_status);
}

void SEND_CONTROL(int qualifier, int code) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    // Set even when no slot is current; for example qualifier 6 with code 66 gives 66 + 1536 =
    // 1602.
    d.control_word = code + 256 * qualifier;
    if (g.current_slot == 0) {
        REPORT_GRAPHICS_ERROR(43, g.current_slot);
        return;
    }
    // Controls 66 to 69 are first shown to the picture memory so it can follow the picture state,
    // unless a replay into a picture is running.
    if (code >= CTRL_PICTURE_STATE && code <= CTRL_END_STORED_PICTURE && !d.replay_into_picture) {
        int follow = OP_CONTROL;
        REPLAY_PICTURE(follow);
    }
    DEVICE_DISPATCH(OP_CONTROL);
}

void SELECT_WORKSTATION(int id) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (id == -1) {
        g.current_slot = 0;
        d.device_index = 0;
        d.current_type = -1;
        return;
    }
    if (id == d.current_type) return;
    CHECK_INT_ARG(id, 0, 9999);
    // The last two digits of the id are the type; for example id 1272 gives type 72, the screen.
    const int type = id % 100;
    int slot = 0;
    // Takes the first occupied slot whose device has that type.
    for (int s = 1; s <= SLOTS && slot == 0; ++s) {
        const int index = d.slot_device[static_cast<std::size_t>(s - 1)];
        if (index > 0 && d.device_types[static_cast<std::size_t>(index - 1)] == type) slot = s;
    }
    if (slot == 0) {
        REPORT_GRAPHICS_ERROR(133, id);
        return;
    }
    if (g.picture_number > 0 && slot != g.current_slot) {
        // The old device shows its picture so far before the switch.
        SEND_CONTROL(0, CTRL_UPDATE);
    }
    g.current_slot = slot;
    d.device_index = d.slot_device[static_cast<std::size_t>(slot - 1)];
    d.current_type = type;
}

void RESET_DEVICE_TABLE() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    d.device_index = 0;
    d.current_type = -1;
    d.slot_device.fill(0);
    g.current_slot = 0;
    // Every slot is free: none keeps the capability and flag words of a
    // workstation it no longer holds.
    for (int slot = 1; slot <= SLOTS; ++slot) {
        // Clearing these words keeps a later workstation in the slot from inheriting the previous
        // one's capabilities and flags.
        d.info(slot, SLOT_CAPS) = 0;
        d.info(slot, SLOT_FLAGS) = 0;
    }
    d.device_count = DEVICE_COUNT;
    d.device_types = DEVICE_TABLE_TYPES;
}

}  // namespace kvgl
