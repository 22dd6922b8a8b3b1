// Small services of the graphics kernel: the colour code of a workstation
// without colour table, the address word of an input device, one line of
// an error explanation, the release of a store block and the NUL-run count
// of the text decoder.
#pragma once

#include <string_view>

namespace kvgl {

// The colour code of the quantised colour (0..255 components); 0 when the
// quantised colour has no row.
void RGB_TO_COLOUR_CODE(int red, int green, int blue, int& code);
// Splits an input-device address: selector bits 10..15 (mode 1 selects
// that workstation, another mode reports error 041) and the tool, returned
// in device form (hundreds x 256 + units).
void DEVICE_ADDRESS(int address, int mode, int& tool);
// One blank and the first text_length + width characters of an 80-column
// line holding the text and, when width > 0, the number right-aligned in
// the width columns after it (its last digits when it is wider).
void WRITE_ERROR_FILE_LINE(std::string_view text, int number, int width, int text_length);
// Gives the block back to the word store and clears the reference.
void RELEASE_STORE_BLOCK(int& block);
// count := 0 for a code that is not 0, else count + 1; returns the old
// count + 1.
int COUNT_NUL_RUN(int code, int& count);

}  // namespace kvgl
