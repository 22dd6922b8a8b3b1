/*
 * Formats numbers and the characters of a text instruction for the file drivers' output.
 */
#include "graphics/drivers/ps_output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

int append_low_digits(std::string& out, long long value) {
    // Only the magnitude's last six digits are kept, so 1234567 and -1234567 both give 234567 and
    // the eight-byte buffer never fills.
    long long v = std::llabs(value) % 1000000;
    char digits[8];
    int k = 0;
    do {
        digits[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    const int n = k;
    while (k > 0) out.push_back(digits[--k]);
    return n;
}

std::string instruction_text(int n) {
    const DEVICE_INTERFACE& d = device_interface();
    std::string text;
    // Each word holds two characters, high byte first; a negative n gives empty text.
    n = std::clamp(n, 0, 2 * (INSTRUCTION_WORDS - 1));
    for (int k = 0; k < n; ++k) {
        const std::int32_t w = d.word(2 + k / 2);
        text.push_back(static_cast<char>(k % 2 == 0 ? (w >> 8) & 255 : w & 255));
    }
    return text;
}

}  // namespace kvgl
