/*
 * Provides helpers shared by the file drivers: decimal text for plotter numbers, the stroke tables
 * of the marker figures, answers to the capability and status controls, and the characters of a
 * text instruction. The control answers and the text are read from or written into the single
 * device_interface() block. Apart from the constant marker tables, no function keeps state of its
 * own.
 */
#include "graphics/drivers/file_driver_output.hpp"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

// limit is 10 to the power of places, so places of 18 or fewer keep it within long long. For
// example, value -1234567 with places 6 gives the remainder -234567, writes "234567" and returns
// 6; value 1000005 gives 5 and writes "5".
int append_low_digits(std::string& out, long long value, int places) {
    long long limit = 1;
    for (int k = 0; k < places; ++k) limit *= 10;
    // The remainder first: the most negative value has no magnitude.
    long long v = value % limit;
    // The remainder of % takes the sign of value and is smaller than limit in magnitude, so
    // negating it cannot overflow.
    if (v < 0) v = -v;
    char digits[20];
    int k = 0;
    // The do-while writes "0" for a zero value; digits are collected lowest first, and the loop
    // below reverses them.
    do {
        digits[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    const int n = k;
    while (k > 0) out.push_back(digits[--k]);
    return n;
}

void append_plotter_real(std::string& out, float value) {
    if (value < 0.0f) out.push_back('-');
    // Adding half a thousandth makes the truncation below round. For example, 2.4996 gives r =
    // 2.5001, whole 2 and thousandths 500, so the output is "2.5"; 0.25 gives ".25", with no
    // leading 0.
    const float r = std::fabs(value) + 0.0005f;
    const float whole = std::floor(r);
    // The clamp keeps float error in the product from giving -1 or 1000.
    const int thousandths = std::clamp(static_cast<int>((r - whole) * 1000.0f), 0, 999);
    // Values of 1e15 or more write no integer digits; otherwise only the lowest eight are written.
    const long long ip = whole < 1.0e15f ? static_cast<long long>(whole) : 0;
    if (ip != 0) append_low_digits(out, ip, 8);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + thousandths / 100));
    if (thousandths % 100 != 0) {
        out.push_back(static_cast<char>('0' + thousandths / 10 % 10));
        if (thousandths % 10 != 0) out.push_back(static_cast<char>('0' + thousandths % 10));
    }
}

// kSteps stores the figures back to back, and figure i runs from kFirst[i] up to kFirst[i + 1].
// For example, figure 2 is steps 9..12. An index outside 0..7 gives an empty span, so nothing is
// drawn.
std::span<const MarkerStep> marker_figure(int figure) {
    constexpr bool M = false, D = true;
    static constexpr std::array<MarkerStep, 40> kSteps{{{1, 1, M}, {1, 3, D}, {3, 3, D}, {3, 1, D}, {1, 1, D},  // square
                                                        {0, 0, M},
                                                        {4, 0, D},
                                                        {2, 4, D},
                                                        {0, 0, D},  // triangle
                                                        {2, 0, M},
                                                        {4, 4, D},
                                                        {0, 4, D},
                                                        {2, 0, D},  // down
                                                        {2, 0, M},
                                                        {2, 4, D},
                                                        {0, 2, M},
                                                        {4, 2, D},  // plus
                                                        {0, 0, M},
                                                        {4, 4, D},
                                                        {0, 4, M},
                                                        {4, 0, D},  // cross
                                                        {0, 0, M},
                                                        {4, 0, D},
                                                        {4, 4, D},
                                                        {0, 4, D},
                                                        {0, 0, D},  // square
                                                        {2, 0, M},
                                                        {4, 2, D},
                                                        {2, 4, D},
                                                        {0, 2, D},
                                                        {2, 0, D},  // diamond
                                                        {1, 0, M},
                                                        {3, 0, D},
                                                        {4, 1, D},
                                                        {4, 3, D},
                                                        {3, 4, D},
                                                        {1, 4, D},
                                                        {0, 3, D},
                                                        {0, 1, D},
                                                        {1, 0, D}}};
    // The last entry, 40, is the size of kSteps and closes figure 7.
    static constexpr std::array<int, MARKER_FIGURES + 1> kFirst{0, 5, 9, 13, 17, 21, 26, 31, 40};
    if (figure < 0 || figure >= MARKER_FIGURES) return {};
    return std::span<const MarkerStep>(kSteps).subspan(at(kFirst[at(figure)]),
                                                       at(kFirst[at(figure + 1)] - kFirst[at(figure)]));
}

void put_capabilities(std::span<const int> integers, int ni, std::span<const float> reals, int nr) {
    DEVICE_INTERFACE& d = device_interface();
    // Negative counts become 0 and counts beyond a table are cut to its size, so the loops never
    // read past the spans.
    ni = std::clamp(ni, 0, static_cast<int>(integers.size()));
    nr = std::clamp(nr, 0, static_cast<int>(reals.size()));
    for (int k = 0; k < ni; ++k) d.word(k + 1) = integers[at(k)];
    for (int k = 0; k < nr; ++k) d.set_real(ANSWER_REAL_FIRST + k, reals[at(k)]);
}

void answer_capabilities(std::span<const int> integers, std::span<const float> reals) {
    const DEVICE_INTERFACE& d = device_interface();
    // The counts come from the kernel: parameter 1 for integers and parameter 3 for reals.
    put_capabilities(integers, d.param(1), reals, d.param(3));
}

void answer_status(int& pending) {
    // The status is answered once; the next status control answers 0 unless something sets it
    // again.
    device_interface().param(1) = pending;
    pending = 0;
}

// Characters are packed two to a word from word 2, high byte first. For example, n = 3 reads the
// high and low bytes of word 2, then the high byte of word 3. The clamp makes word
// INSTRUCTION_WORDS the last word read.
std::string instruction_text(int n) {
    const DEVICE_INTERFACE& d = device_interface();
    std::string text;
    n = std::clamp(n, 0, 2 * (INSTRUCTION_WORDS - 1));
    for (int k = 0; k < n; ++k) {
        const std::int32_t w = d.word(2 + k / 2);
        text.push_back(static_cast<char>(k % 2 == 0 ? (w >> 8) & 255 : w & 255));
    }
    return text;
}

}  // namespace kvgl
