// The kernel's stroke font (font 0), shared with the pen-plot file driver.
// A glyph is a program of bytes on a small grid (capitals 0..4 x 0..6,
// coordinates -5..10), two bytes to a 16-bit word.  For a byte b:
// m = b div 32, the pen bit is 16, v = b mod 16 reads as v for 0..10 and as
// 10 - v for 11..15.  m 0 returns (ends the glyph when no call is open),
// m 1 sets x, m 2 sets y, m 3 sets y and x from the low 4 bits of the next
// byte, each followed by a step (drawn with the pen bit, moved without);
// m 4..7 calls the part at byte 256 v + next byte.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kvgl {

inline constexpr int STROKE_INDEX_ENTRIES = 192;  // codes 32..127, then 160..255
inline constexpr int STROKE_SETS = 11;
inline constexpr int STROKE_VARIANTS = 12;  // the national positions -1..-12
// Calls open at once while a glyph is drawn (the font needs 3 at most).
inline constexpr int STROKE_CALL_LIMIT = 5;

// The generated tables.
std::span<const int, STROKE_INDEX_ENTRIES> stroke_char_table();
std::span<const std::array<int, STROKE_VARIANTS>, STROKE_SETS> stroke_substitutions();
std::span<const std::uint16_t> stroke_font_words();

// The first byte of the glyph of a code in a character set: codes below 32
// count as 32, 128..159 as the code 32 lower; a set of 0 or above 11 counts
// as set 2.
int STROKE_CHAR_INDEX(int code, int set);
// Byte k (from 0) of the glyph bytes, 0..255; 0 (a return) outside them.
int STROKE_DATA_BYTE(int k);

// One step of a glyph: the grid point and whether it is drawn.
struct StrokeStep {
    int x = 0, y = 0;
    bool draw = false;
};
// How the interpretation of a glyph ended.
struct GlyphRun {
    bool complete = false;  // false: it would have opened more than
                            // STROKE_CALL_LIMIT calls or run past the bytes
    int deepest_call = 0;   // calls open at once at most
};
// The steps of the glyph starting at byte first; a glyph that would pass
// either limit stops there.
std::vector<StrokeStep> stroke_glyph_steps(int first, GlyphRun* run = nullptr);

}  // namespace kvgl
