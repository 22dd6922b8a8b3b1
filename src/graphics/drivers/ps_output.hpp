// What the file drivers share: their status and failure codes, default
// colours, line widths and the text of a text instruction.  Their bytes go
// out through the kernel's DeviceOutput: a descriptor is usable when it is
// 3 or above and open for writing; the first failed write of an open is
// reported once and the rest of that open's output is dropped.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_driver_support.hpp"

namespace kvgl {

// Status of a driver whose output file could not be used (error 034,
// severity 2), answered at the status control.
inline constexpr int FILE_ACCESS_STATUS = 342;
// Code reported on the first failed write of an open (error 035, severity 2).
inline constexpr int WRITE_FAILURE_CODE = 352;

// The default colours (red, green, blue) of indices 0..15 of the file
// drivers.
inline constexpr std::array<std::array<int, 3>, 16> DRIVER_DEFAULT_COLOURS{{{255, 255, 255},
                                                                         {0, 0, 0},
                                                                         {255, 0, 0},
                                                                         {0, 255, 0},
                                                                         {0, 0, 255},
                                                                         {0, 255, 255},
                                                                         {255, 0, 255},
                                                                         {255, 255, 0},
                                                                         {219, 147, 112},
                                                                         {35, 107, 142},
                                                                         {255, 127, 0},
                                                                         {219, 112, 219},
                                                                         {204, 127, 50},
                                                                         {204, 50, 50},
                                                                         {142, 35, 107},
                                                                         {165, 42, 42}}};

// Appends the decimal digits of the lowest six digits of the magnitude
// (no sign, no leading zeros, "0" for 0); returns how many.
int append_low_digits(std::string& out, long long value);

// The line width of a width index k (0..255) for a nominal width c: below
// 128 a fraction of c (at least 0.01), above it up to 12.
inline float width_of_index(int k, float c) {
    const float f = static_cast<float>(k);
    return k < 128 ? (f / 128.0f * c > 0.01f ? f / 128.0f * c : 0.01f) : c + (f - 128.0f) * (12.0f - c) / 127.0f;
}

// The characters of the class 7 text instruction in the block (n of them,
// two to a word from word 2).
std::string instruction_text(int n);

}  // namespace kvgl
