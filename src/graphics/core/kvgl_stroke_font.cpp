/*
 * Turns the generated stroke-font tables into glyph strokes. A character code and set are mapped
 * to a glyph's first byte, and bytes are read high byte first from the 16-bit words. Each glyph's
 * byte program is then run into a list of grid steps, using a small stack for calls into shared
 * parts.
 */
#include "graphics/core/kvgl_stroke_font.hpp"

#include <algorithm>

namespace kvgl {
namespace {

int coordinate(int v) { return v <= 10 ? v : 10 - v; }

}  // namespace

// Example: code 200 reads entry 136, and code 140 reads entry 76, the same as code 108. A negative
// entry -p selects position p-1 of the set's substitution row.
int STROKE_CHAR_INDEX(int code, int set) {
    if (code < 32) code = 32;
    if (code > 255) code = 255;
    // 0-based entries: codes 32..127 from 0, 160..255 from 96; 128..159
    // take the entries of the codes 96..127.
    const int entry = code <= 127 ? code - 32 : code - 64;
    int index = stroke_char_table()[static_cast<std::size_t>(entry)];
    if (index < 0) {
        if (set <= 0 || set > STROKE_SETS) set = 2;
        index = stroke_substitutions()[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(-index - 1)];
    }
    return index;
}

// Even k gives the high byte of word k/2 and odd k the low byte, so k = 5 reads the low byte of
// word 2.
int STROKE_DATA_BYTE(int k) {
    const auto words = stroke_font_words();
    if (k < 0 || static_cast<std::size_t>(k / 2) >= words.size()) return 0;
    const std::uint16_t w = words[static_cast<std::size_t>(k / 2)];
    return k % 2 == 0 ? w >> 8 : w & 255;
}

std::vector<StrokeStep> stroke_glyph_steps(int first, GlyphRun* run) {
    std::vector<StrokeStep> steps;
    const int limit = static_cast<int>(stroke_font_words().size()) * 2;
    std::array<int, STROKE_CALL_LIMIT> returns{};
    int open = 0, deepest = 0;
    int k = first, x = 0, y = 0;
    bool ok = false;
    while (k >= 0 && k < limit) {
        const int b = STROKE_DATA_BYTE(k++);
        // For b = 53: m = 1, the pen bit is set and v = 5, so x becomes 5 and a drawn step
        // follows.
        const int m = b / 32, v = b % 16;
        const bool pen = (b & 16) != 0;
        if (m == 0) {
            if (open == 0) {
                ok = true;
                break;
            }
            k = returns[static_cast<std::size_t>(--open)];
            continue;
        }
        if (m >= 4) {
            if (open == STROKE_CALL_LIMIT || k >= limit) break;
            const int target = 256 * v + STROKE_DATA_BYTE(k++);
            returns[static_cast<std::size_t>(open++)] = k;
            deepest = std::max(deepest, open);
            k = target;
            continue;
        }
        if (m == 1) {
            x = coordinate(v);
        } else if (m == 2) {
            y = coordinate(v);
        } else {
            if (k >= limit) break;
            y = coordinate(v);
            x = coordinate(STROKE_DATA_BYTE(k++) % 16);
        }
        steps.push_back({x, y, pen});
    }
    if (run) *run = {ok, deepest};
    return steps;
}

}  // namespace kvgl
