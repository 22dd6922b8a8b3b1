// The command file driver (device index 9, workstation type 8): the
// instruction stream the kernel sends to the workstation, stored word for
// word in a command file of unformatted sequential records (each framed on
// disk by 4-byte little-endian length markers) of 280 words.  Word 1 of
// every record holds the bytes "VKVG"; words 2..280 carry the instruction
// words and their data words, an instruction free to continue in the next
// record.  Coordinate instructions are stored in their two-dimensional
// form (bit 1024 set, x and y only) unless open option 3 is 1.  Words of
// the last record after the last stored word are 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/core/kvgl_device.hpp"

namespace kvgl::cmdfile {

inline constexpr int COMMAND_FILE_DEVICE_INDEX = 9;
inline constexpr int COMMAND_FILE_TYPE = 8;
inline constexpr int COMMAND_RECORD_WORDS = 280;
inline constexpr int COMMAND_TWO_D_BIT = 1024;
inline constexpr int COMMAND_FILE_UNIT = 8;
inline constexpr int COMMAND_NAME_LENGTH = 50;

struct COMMAND_FILE_STATE {
    std::array<std::int32_t, COMMAND_RECORD_WORDS> record{};
    int position = 1;
    int record_length = COMMAND_RECORD_WORDS;
    bool two_d = true;
    int mask = COMMAND_TWO_D_BIT;
    int unit = COMMAND_FILE_UNIT;
    std::string name;
    int pending_status = 0;
    bool open = false;  // the file is connected and output goes to it
};
COMMAND_FILE_STATE& command_file_state();
void reset_command_file_state();

// Word 1 of every record: the bytes "VKVG" in this order.
std::int32_t command_file_magic();

void COMMAND_FILE_DRIVER(int& operation);

class CommandFileDriver : public Driver {
public:
    void operate(int operation) override { COMMAND_FILE_DRIVER(operation); }
};
Driver& command_file_driver();

}  // namespace kvgl::cmdfile
