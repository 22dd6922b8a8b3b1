// The byte output of the file drivers: the descriptor a driver writes to,
// with the checks that keep its output in the file it was given.
//
// A descriptor is usable when it is 3 or above (never standard input,
// output or error) and open for writing.  Writes are repeated after an
// interruption and after a short write; the first failure of an open is
// reported once (error 035, severity 2, with the system's error number)
// and the rest of that open's output is dropped, so the run goes on.
#pragma once

#include <array>
#include <string>
#include <string_view>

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

class DriverByteOutput {
public:
    // True when the descriptor is 3 or above and open for writing.
    static bool writable_descriptor(int descriptor);

    // Output goes to the descriptor from now on (a new open).
    void start(int descriptor);
    // No output until the next start.
    void stop();
    bool active() const { return descriptor_ >= 0 && !failed_; }
    int descriptor() const { return descriptor_; }

    // Writes all bytes or reports the failure (once per open).
    void write(std::string_view bytes);

private:
    int descriptor_ = -1;
    bool failed_ = false;
};

}  // namespace kvgl
