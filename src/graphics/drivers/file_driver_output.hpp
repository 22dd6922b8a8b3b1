// What the file drivers share: their status and failure codes, default
// colours, line widths and the text of a text instruction.  Their bytes go
// out through the kernel's DeviceOutput: a descriptor is usable when it is
// 3 or above and open for writing; the first failed write of an open is
// reported once and the rest of that open's output is dropped.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_driver_support.hpp"

namespace kvgl {

// The control characters of the byte streams.
inline constexpr char BEL = 7;
inline constexpr char ESC = 27;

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

// The kernel's window mapped onto its viewport on the device: the frames of
// instruction class 4 (x extent, x centre, y extent, y centre) and the
// scales and offsets that take a kernel point to device units.
struct KernelMapping {
    std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};
    std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
    float scale_x = 1.0f, scale_y = 1.0f, offset_x = 0.0f, offset_y = 0.0f;
    bool valid = false;

    // The mapping for device units of unit_x and unit_y per viewport unit,
    // the viewport's origin at (origin_x, origin_y); a window without
    // extent maps onto a point.
    void update(float unit_x, float unit_y, float origin_x = 0.0f, float origin_y = 0.0f) {
        scale_x = window[0] != 0.0f ? viewport[0] / window[0] * unit_x : 0.0f;
        scale_y = window[2] != 0.0f ? viewport[2] / window[2] * unit_y : 0.0f;
        offset_x = origin_x + viewport[1] * unit_x - window[1] * scale_x;
        offset_y = origin_y + viewport[3] * unit_y - window[3] * scale_y;
        valid = true;
    }
    float x(float kernel_x) const { return kernel_x * scale_x + offset_x; }
    float y(float kernel_y) const { return kernel_y * scale_y + offset_y; }
};

// The marker figures that the plotters and the pen-plot file draw with
// strokes, on a 5 x 5 grid from the marker's lower left corner: 0 a small
// square, 1 a triangle, 2 a triangle pointing down, 3 a plus, 4 a cross,
// 5 a square, 6 a diamond, 7 an octagon.  Each step moves or draws to a
// grid point.
struct MarkerStep {
    int x = 0, y = 0;
    bool draw = false;
};
inline constexpr int MARKER_FIGURES = 8;
std::span<const MarkerStep> marker_figure(int figure);

// Control 65: the first ni of the driver's capability integers into
// instruction-block words 1.. and the first nr of its reals into the real
// block (none for a count of 0 or less, at most the table).
void put_capabilities(std::span<const int> integers, int ni, std::span<const float> reals, int nr);
// As many as the kernel asks for: the return-code word and control word 3.
void answer_capabilities(std::span<const int> integers, std::span<const float> reals);
// Control 67: the pending status into the return-code word; it is cleared.
void answer_status(int& pending);

// Appends the decimal digits of the lowest places digits of the magnitude
// (no sign, no leading zeros, "0" for 0); returns how many.
int append_low_digits(std::string& out, long long value, int places = 6);
// A real as the plotters take it: "-", the integer part without a leading
// 0 (its lowest eight digits), ".", the tenths, then hundredths and
// thousandths only when needed (rounded to thousandths).
void append_plotter_real(std::string& out, float value);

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
