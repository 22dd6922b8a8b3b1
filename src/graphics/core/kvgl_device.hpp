// The device side of the kernel: the driver interface, the registry of
// drivers by device index, the dispatcher, and the routines that build and
// deliver instructions and controls.
//
// The kernel knows no driver.  The program's top floor registers the
// drivers by device index at start-up; an index without a driver answers
// like a driver that is not loaded (status 133 to every execute and
// control), and the null device (index 2, type 1) does nothing unless a
// driver was registered in its place (tests).
#pragma once

#include <cstdint>
#include <span>

#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

// The workstation type of the screen: the screen driver serves it, and the
// graphics dialogue opens it for plots on the screen.
inline constexpr int SCREEN_TYPE = 72;

// Driver operations.
inline constexpr int OP_OPEN = 1;
inline constexpr int OP_EXECUTE = 2;
inline constexpr int OP_CLOSE = 3;
inline constexpr int OP_CONTROL = 4;

// Control codes.
inline constexpr int CTRL_OPEN = 64;
inline constexpr int CTRL_CAPABILITIES = 65;
inline constexpr int CTRL_PICTURE_STATE = 66;
inline constexpr int CTRL_STATUS = 67;
inline constexpr int CTRL_PICTURE_STORE = 68;
inline constexpr int CTRL_END_STORED_PICTURE = 69;
inline constexpr int CTRL_INPUT_REQUEST = 70;
inline constexpr int CTRL_UPDATE = 71;
inline constexpr int CTRL_READ_TOOL = 72;
inline constexpr int CTRL_WRITE_TOOL = 73;
inline constexpr int CTRL_TEXT_EXTENT = 74;

// The answer of a driver that is not loaded (error 013, severity 3).
inline constexpr int DRIVER_NOT_LOADED_STATUS = 133;

// Device indices with a fixed meaning.
inline constexpr int MEMORY_STORE_INDEX = 1;
inline constexpr int NULL_DEVICE_INDEX = 2;

// A driver reads and writes device_interface() when it is operated.
struct Driver {
    virtual ~Driver() = default;
    virtual void operate(int operation) = 0;
    // False for entries that produce no output (placeholders, the memory
    // store): has_driver() does not count them.
    virtual bool is_output_device() const { return true; }
};

// Registers driver for a device index 1..62 (nullptr removes it).  The
// caller keeps ownership.
void register_driver(int device_index, Driver* driver);
Driver* registered_driver(int device_index);
// Forgets every registration (tests).
void reset_driver_registry();
// True when a real output driver is registered for the workstation type.
bool has_driver(int workstation_type);
// The device index of a workstation type; 0 when no entry has it.
int device_index_of_type(int workstation_type);

// ---- dispatcher and delivery ----------------------------------------------

void DEVICE_DISPATCH(int operation);
// Instruction without data.
void SEND_INSTRUCTION(int cls, int subtype, int n);
// Instruction with count data words (at most 119); for class 5 the word
// carries no count.
void SEND_INSTRUCTION_DATA(int cls, int subtype, std::span<const std::int32_t> data, int count);
void SEND_INSTRUCTION_DATA(int cls, int subtype, std::span<const float> data, int count);
// class + 16 x subtype, no data.
void SEND_INSTRUCTION_WORD(int cls, int subtype);
// Delivers the instruction already in the block to the current device.
void OUTPUT_INSTRUCTION();
// control_word := code + 256 x qualifier, then delivered (the caller fills
// control_params first).
void SEND_CONTROL(int qualifier, int code);
// Makes the open workstation with that id current; -1 deselects.
void SELECT_WORKSTATION(int id);
// The device table: no device current, every slot free, the 62 types.
void RESET_DEVICE_TABLE();
// The workstation types by device index (1-based index into the table).
inline constexpr std::array<int, DEVICE_COUNT> DEVICE_TABLE_TYPES{
    0, 1, 2, 3, 4, 5, 6, 94, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21,
    22, 95, 33, 40, 41, 51, 52, 53, 54, 55, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68,
    69, 80, 81, 82, 83, 84, 85, 86, 87, 70, 88, 71, 89, 35, 72, 90, 74, 92, 91, 93};

// Picture-memory operations (operation 2 stores the instruction of the
// block, 4 follows the picture state before controls 66 to 69).
void REPLAY_PICTURE(int& operation);
// Segment-store operations (code 6 answers through its argument).
void SEGMENT_CONTROL(int code, int& argument);

}  // namespace kvgl
