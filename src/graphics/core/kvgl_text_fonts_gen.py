#!/usr/bin/python3
"""Writes kvgl_text_fonts_data.cpp: the proportional stroke fonts 1 to 7.

Run by hand when the glyphs change; the build does not run it.

Families (Debian's hershey-fonts-data, /usr/share/hershey-fonts, public
domain Hershey glyphs):
  font 1  futural.jhf   Roman simplex       codes 32..255 (192 glyphs)
  font 2  futuram.jhf   Roman duplex        codes 32..255
  font 3  timesr.jhf    Roman complex       codes 32..255
  font 4  timesi.jhf    Italic complex      codes 32..255
  font 5  scripts.jhf   Script simplex      codes 32..127
  font 6  futural.jhf   Roman simplex 32..127, then greek.jhf (Greek simplex,
                        its glyphs of the codes 65..127) as glyphs 97..159;
                        glyphs 160..162 are blank (codes up to 241)
  font 7  symbolic.jhf  Symbols             codes 32..127

The Latin-1 half of fonts 1..4 is ours: an accented letter calls its base
letter and adds the accent; the signs and the letters without a base are
the hand-drawn shapes of the kernel font (kvgl_stroke_font_gen.py), scaled
from its 0..4 x 0..6 capital box onto the 21-unit grid (x 4 units per step
from 3 units in, y 3.5 units per step; width 22).  The national positions
and the character-set rows are those of the kernel font.

Stored format, per font:
  header      glyph table, highest code, first stroke word, first index entry
  index       2272 signed 16-bit entries: entry k is a glyph's first stroke
              word (1-based, counted over the whole stroke table), entry
              k + 1136 its width in design units; a negative entry -j is the
              national position j, resolved through the substitution rows
              (glyph table 1..4, 11 sets x 12 positions) for starts and widths
  strokes     16-bit words: top 4 bits 1 call (low 12 bits: the target word
              counted from the font's first stroke word), 0 return, 2 draw,
              3 move; x in bits 6..11, y in bits 0..5
Grid: a Hershey point (hx, hy) of a glyph whose left bound is L is stored as
x = hx - L + 10, y = 20 - hy, so the glyph origin (left bound, baseline
hy = 9) lies at (10, 11), and the capital height (hy -12 .. 9) is 21 units.
The width of a glyph is the Hershey right bound less the left bound; a glyph
advances char_width x width / 21.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kvgl_stroke_font_gen as kernel  # noqa: E402

DIR = "/usr/share/hershey-fonts/"
FAMILIES = {1: "futural", 2: "futuram", 3: "timesr", 4: "timesi", 5: "scripts", 6: "futural", 7: "symbolic"}
GLYPH_TABLE = [0, 1, 2, 3, 4, 0, 0, 0]
HIGHEST = [0, 255, 255, 255, 255, 127, 241, 127]
INDEX_HALF = 1136
ORIGIN_X, ORIGIN_Y = 10, 11

# Accents in Hershey units around the base letter's centre line (x 0):
# from the kernel font's accents, x (g - 2) x 2.5, y 9 - 3.5 g.
def hershey_part(grid):
    return [[(round((x - 2) * 2.5), round(9 - 3.5 * y)) for x, y in s] for s in grid]


def stored(points, left):
    out = []
    for x, y in points:
        sx, sy = x - left + ORIGIN_X, min(20 - y, 63)
        sy = max(sy, 0)  # the few script descenders below hy 20 end there
        assert 0 <= sx < 64 and 0 <= sy < 64, (x, y, left)
        out.append((sx, sy))
    return out


def words_for(strokes, left):
    w = []
    for s in strokes:
        pts = stored(s, left)
        if len(pts) == 1:
            pts = pts * 2
        for k, (x, y) in enumerate(pts):
            w.append(((3 if k == 0 else 2) << 12) | (x << 6) | y)
    return w


def hand_words(grid):
    w = []
    for s in grid:
        pts = s if len(s) > 1 else s * 2
        for k, (x, y) in enumerate(pts):
            sx, sy = ORIGIN_X + 3 + 4 * x, ORIGIN_Y + round(3.5 * y)
            assert 0 <= sx < 64 and 0 <= sy < 64
            w.append(((3 if k == 0 else 2) << 12) | (sx << 6) | sy)
    return w


def latin1_font(jhf, base_word):
    """Glyph starts (relative) and widths by code, and the words."""
    words = []
    start, width = {}, {}
    centre = {}

    def add(key, w, wd):
        start[key] = len(words)
        width[key] = wd
        words.extend(w + [0])

    for code in range(32, 128):
        left, right, strokes = jhf[code - 32]
        add(code, words_for(strokes, left), right - left)
        centre[code] = -left  # the centre line's stored x less the origin
    # The dotless i: the i without its dot (the strokes above the x-height).
    left, right, strokes = jhf[ord("i") - 32]
    add("dotless_i", words_for([s for s in strokes if max(y for _, y in s) > -6], left), right - left)
    centre["dotless_i"] = -left
    for code, grid in kernel.HAND.items():
        if isinstance(code, int) and code >= 160:
            add(code, hand_words(grid), 22)
    for code, (base, acc) in sorted(kernel.ACCENTED.items()):
        if base is None:
            part = kernel.HAND[acc]
            add(code, hand_words(part), 22)
            continue
        key = ord(base) if len(base) == 1 else base
        capital = len(base) == 1 and base.isupper()
        name = acc
        if acc in ("grave", "acute", "circ", "tilde", "diaer", "ring"):
            name = acc + ("_hi" if capital else "_lo")
        part = hershey_part(kernel.HAND[name])
        # The accent's points relative to the base's centre line.
        w = [(1 << 12) | start[key]]
        w += words_for(part, -centre[key])
        add(code, w, width[key])
    assert len(words) < 4096, len(words)
    return words, start, width


def ascii_font(jhf, extra=None):
    words, start, width = [], {}, {}
    glyphs = [jhf[k] for k in range(96)] + (extra or [])
    for g, (left, right, strokes) in enumerate(glyphs, start=1):
        start[g] = len(words)
        width[g] = right - left
        words.extend(words_for(strokes, left) + [0])
    assert len(words) < 4096, len(words)
    return words, start, width


def main():
    all_words = []
    header = [(0, 0, 0, 0)]
    starts = []  # index entries (start half)
    widths = []
    subst_start = [[0] * 132 for _ in range(5)]
    subst_width = [[0] * 132 for _ in range(5)]
    for font in range(1, 8):
        jhf = kernel.read_jhf(DIR + FAMILIES[font] + ".jhf")
        assert len(jhf) == 96
        first_word = len(all_words) + 1
        first_index = len(starts) + 1
        header.append((GLYPH_TABLE[font], HIGHEST[font], first_word, first_index))
        if font <= 4:
            words, start, width = latin1_font(jhf, first_word)
            blank_start, blank_width = start[32], width[32]
            for code in list(range(32, 128)) + list(range(160, 256)):
                if code in kernel.VARIANT_CODES:
                    starts.append(-(kernel.VARIANT_CODES.index(code) + 1))
                    widths.append(-(kernel.VARIANT_CODES.index(code) + 1))
                elif code in kernel.BLANK or code not in start:
                    starts.append(first_word + blank_start)
                    widths.append(blank_width)
                else:
                    starts.append(first_word + start[code])
                    widths.append(width[code])
            table = GLYPH_TABLE[font]
            for s in range(1, 12):
                for j, vc in enumerate(kernel.VARIANT_CODES):
                    c = kernel.SETS[s].get(vc, vc)
                    subst_start[table][(s - 1) * 12 + j] = first_word + start[c]
                    subst_width[table][(s - 1) * 12 + j] = width[c]
        else:
            extra = None
            if font == 6:
                greek = kernel.read_jhf(DIR + "greek.jhf")
                extra = [greek[c - 32] for c in range(65, 128)] + [jhf[0]] * 3
            words, start, width = ascii_font(jhf, extra)
            for g in sorted(start):
                starts.append(first_word + start[g])
                widths.append(width[g])
        all_words.extend(words)
    assert len(starts) <= INDEX_HALF, len(starts)
    assert len(all_words) < 32768
    starts += [0] * (INDEX_HALF - len(starts))
    widths += [0] * (INDEX_HALF - len(widths))
    index = starts + widths

    def rows(values, per=12):
        return "\n".join("    " + ", ".join(str(v) for v in values[k:k + per]) + ","
                         for k in range(0, len(values), per))

    with open(os.path.join(HERE, "kvgl_text_fonts_data.cpp"), "w") as out:
        out.write("// The proportional stroke fonts 1 to 7: written by kvgl_text_fonts_gen.py;\n")
        out.write("// edit the generator, not this file.\n")
        out.write('#include "graphics/core/kvgl_text_fonts.hpp"\n\nnamespace kvgl {\nnamespace {\n\n')
        out.write("constexpr std::array<TextFontHeader, TEXT_FONTS> kHeader{{\n")
        for h in header:
            out.write("    {" + ", ".join(str(v) for v in h) + "},\n")
        out.write("}};\n\n")
        out.write(f"constexpr std::array<std::int16_t, TEXT_FONT_INDEX_ENTRIES> kIndex{{\n{rows(index)}\n}};\n\n")
        for name, table in (("kStartSubstitutions", subst_start), ("kWidthSubstitutions", subst_width)):
            out.write(f"constexpr std::array<std::array<std::int16_t, TEXT_FONT_SUBSTITUTIONS>, "
                      f"TEXT_FONT_GLYPH_TABLES> {name}{{{{\n")
            for r in table:
                out.write("    {" + ", ".join(str(v) for v in r) + "},\n")
            out.write("}};\n\n")
        out.write(f"constexpr std::array<std::uint16_t, {len(all_words)}> kWords{{\n{rows(all_words)}\n}};\n\n")
        out.write("}  // namespace\n\n")
        out.write("std::span<const TextFontHeader, TEXT_FONTS> text_font_headers() { return kHeader; }\n")
        out.write("std::span<const std::int16_t, TEXT_FONT_INDEX_ENTRIES> text_font_index() { return kIndex; }\n")
        out.write("std::span<const std::int16_t, TEXT_FONT_SUBSTITUTIONS> text_font_start_substitutions(int table) {\n"
                  "    return kStartSubstitutions.at(static_cast<std::size_t>(table));\n}\n")
        out.write("std::span<const std::int16_t, TEXT_FONT_SUBSTITUTIONS> text_font_width_substitutions(int table) {\n"
                  "    return kWidthSubstitutions.at(static_cast<std::size_t>(table));\n}\n")
        out.write("std::span<const std::uint16_t> text_font_words() { return kWords; }\n\n")
        out.write("}  // namespace kvgl\n")
    print(len(all_words), "words;", "headers", header)


if __name__ == "__main__":
    main()
