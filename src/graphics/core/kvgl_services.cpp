/*
 * Small helpers of the kernel: colour quantisation against a fixed nine-row table, splitting an
 * input-device address word, formatting one text-and-number line for the print unit, releasing a
 * word-store block and counting NUL runs. The functions keep no state of their own between calls.
 */
#include "graphics/core/kvgl_services.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "platform/fio/fio.hpp"
#include "utility/file_names.hpp"

namespace kvgl {
namespace {

struct ColourRow {
    int red, green, blue, code;
};
constexpr std::array<ColourRow, 9> kColourCodes{{
    {0, 0, 0, 100},
    {255, 255, 255, 0},
    {255, 0, 255, 10},
    {0, 0, 255, 20},
    {0, 255, 0, 30},
    {255, 255, 0, 40},
    {255, 127, 0, 50},
    {255, 0, 0, 60},
    {0, 255, 255, 70},
}};

constexpr int ERROR_LINE_COLUMNS = 80;

}  // namespace

void RGB_TO_COLOUR_CODE(int red, int green, int blue, int& code) {
    // Red and blue become 0 below 128 and 255 from 128 on; green becomes 0, 127 or 255 for 0..63,
    // 64..191 and 192..255. Example: (200, 100, 10) gives (255, 127, 0), code 50.
    const int r = (red / 128) * 255;
    const int b = (blue / 128) * 255;
    const int g = std::max(((green + 64) / 128) * 128 - 1, 0);
    code = 0;
    for (const ColourRow& row : kColourCodes)
        if (row.red == r && row.green == g && row.blue == b) {
            code = row.code;
            return;
        }
}

void DEVICE_ADDRESS(int address, int mode, int& tool) {
    // Example: address 2 x 1024 + 305 selects workstation 2, and units 305 give tool 305 + 156 x 3
    // = 773, that is 3 x 256 + 5.
    const int selector = (address / 1024) % 64;
    const int units = address % 1024;
    if (selector != 0) {
        if (mode == 1)
            SELECT_WORKSTATION(selector);
        else
            REPORT_GRAPHICS_ERROR(412, address);
    }
    tool = units + 156 * (units / 100);
}

void WRITE_ERROR_FILE_LINE(std::string_view text, int number, int width, int text_length) {
    std::string line(ERROR_LINE_COLUMNS, ' ');
    const int length = std::clamp(text_length, 0, ERROR_LINE_COLUMNS);
    for (int k = 0; k < length && k < static_cast<int>(text.size()); ++k)
        line[static_cast<std::size_t>(k)] = text[static_cast<std::size_t>(k)];
    // The number field gets at most the columns left after the text, so the line never passes 80
    // columns.
    const int field = std::clamp(width, 0, ERROR_LINE_COLUMNS - length);
    if (field > 0) {
        long long magnitude = std::llabs(static_cast<long long>(number));
        int column = length + field - 1;  // 0-based, the field's last column
        // Digits go right to left, keeping the lowest ones when the field is too narrow. Example:
        // text_length 5, width 4, number -42 puts 2 in column 8, 4 in column 7 and the sign in
        // column 6.
        do {
            line[static_cast<std::size_t>(column)] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
            --column;
        } while (magnitude > 0 && column >= length);
        if (number < 0 && column >= 0) line[static_cast<std::size_t>(column)] = '-';
    }
    int in = 0, print = 0;
    talvex::IO_UNITS_GETSET(2, in, print);
    fio::write_line(print, " " + line.substr(0, static_cast<std::size_t>(length + field)));
}

void RELEASE_STORE_BLOCK(int& block) {
    release_words(block);
    block = 0;
}

int COUNT_NUL_RUN(int code, int& count) {
    const int result = count + 1;
    // Example: count 2 with code 0 returns 3 and leaves count 3; a non-zero code also returns 3
    // but leaves count 0.
    count = code != 0 ? 0 : count + 1;
    return result;
}

}  // namespace kvgl
