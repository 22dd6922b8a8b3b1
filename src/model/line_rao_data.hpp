// The line motion-to-tension transfer-function table read from a
// "RAO - LINE" section: one table for the run, entered with a line's static
// tension, the standard deviation of its fairlead motion and its depth.
#pragma once

#include <array>
#include <cstdint>

#include "model/model_tables.hpp"

namespace talvex {

inline constexpr int LINE_RAO_MAX_TENSIONS = 8;
inline constexpr int LINE_RAO_MAX_MOTIONS = 6;
inline constexpr int LINE_RAO_MAX_DEPTHS = 3;
inline constexpr int LINE_RAO_MAX_FREQUENCIES = 10;
// The section gives one value more per combination than it has
// frequencies; the table's frequency extent holds that value too.
inline constexpr int LINE_RAO_TABLE_FREQUENCIES = LINE_RAO_MAX_FREQUENCIES + 1;
inline constexpr int LINE_RAO_TEXT_LENGTH = 80;

struct LINE_RAO_DATA {
    std::int32_t n1 = 0;                                // static tensions, 0..8
    std::int32_t n2 = 0;                                // motion standard deviations, 0..6
    std::int32_t n3 = 0;                                // depths, 0..3
    std::int32_t nf = 0;                                // frequencies, 0..10
    Vec1<float, LINE_RAO_MAX_TENSIONS> tensions;        // kN, rising
    Vec1<float, LINE_RAO_MAX_MOTIONS> motions;          // m, rising
    Vec1<float, LINE_RAO_MAX_DEPTHS> depths;            // m, rising
    Vec1<float, LINE_RAO_MAX_FREQUENCIES> frequencies;  // rad/s, rising
    // kN per m at (tension, motion, depth, frequency), tension fastest.
    std::array<float, static_cast<std::size_t>(LINE_RAO_MAX_TENSIONS) * LINE_RAO_MAX_MOTIONS *
                          LINE_RAO_MAX_DEPTHS * LINE_RAO_TABLE_FREQUENCIES>
        table{};
    std::array<char, LINE_RAO_TEXT_LENGTH> text{};  // the section's text, blank-padded

    float& at(int i1, int i2, int i3, int f) {
        model_check_index("line RAO tension", i1, LINE_RAO_MAX_TENSIONS);
        model_check_index("line RAO motion", i2, LINE_RAO_MAX_MOTIONS);
        model_check_index("line RAO depth", i3, LINE_RAO_MAX_DEPTHS);
        model_check_index("line RAO frequency", f, LINE_RAO_TABLE_FREQUENCIES);
        const std::size_t slice = static_cast<std::size_t>(LINE_RAO_MAX_TENSIONS) *
                                  LINE_RAO_MAX_MOTIONS * LINE_RAO_MAX_DEPTHS;
        return table[static_cast<std::size_t>(f - 1) * slice +
                     (static_cast<std::size_t>(i3 - 1) * LINE_RAO_MAX_MOTIONS +
                      static_cast<std::size_t>(i2 - 1)) *
                         LINE_RAO_MAX_TENSIONS +
                     static_cast<std::size_t>(i1 - 1)];
    }
    float at(int i1, int i2, int i3, int f) const {
        return const_cast<LINE_RAO_DATA*>(this)->at(i1, i2, i3, f);
    }
};

LINE_RAO_DATA& line_rao_data();
// Everything zero, as before any section was read.
void reset_line_rao_data();

}  // namespace talvex
