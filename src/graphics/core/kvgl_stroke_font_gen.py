#!/usr/bin/python3
"""Writes kvgl_stroke_font_data.cpp: the kernel's stroke font (font 0).

Run by hand when the glyphs change; the build does not run it.

Every glyph is drawn here on the font's small grid: capitals and digits
fill 0..4 x 0..6, the small letters stand 4 high (ascenders to 6,
descenders to -2), accents use the rows above.  The grid is too coarse for
glyphs re-gridded from an outline font (the small "o" and "a" came out as
the same strokes), so each shape is chosen to read on it and to differ from
every other: "0" is an oval, "O" an octagon; a dot ("i", "j", "!", "?",
the stops, the diaeresis) is a stroke of one step apart from the rest, so
that it shows at any line width in every reader (a stroke of no length is a
speck of the line width, or nothing); "l" ends in a tail, "I" has bars,
"1" a flag and a foot.  Accented letters call their base letter and add the accent; the
signs of 161..191 and the letters without a base are drawn in HAND.

The byte code: b = 32 m + 16 pen + v, v the coordinate (0..10, or 10 - v
for -1..-5); m 1 sets x, m 2 sets y, m 3 sets y and takes x from the next
byte; m 4..7 (b >= 128) calls the glyph part at byte 256 (b mod 16) + next
byte; 0 returns.

read_jhf reads Debian's Hershey glyphs (hershey-fonts-data) for the
proportional fonts that kvgl_text_fonts_gen.py writes.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def read_jhf(path):
    glyphs = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                continue
            n = int(line[5:8])
            body = line[8:]
            left, right = ord(body[0]) - 82, ord(body[1]) - 82
            pairs = body[2:]
            strokes, cur = [], []
            for k in range(n - 1):
                a, b = pairs[2 * k], pairs[2 * k + 1]
                if a == " " and b == "R":
                    if cur:
                        strokes.append(cur)
                    cur = []
                else:
                    cur.append((ord(a) - 82, ord(b) - 82))
            if cur:
                strokes.append(cur)
            glyphs.append((left, right, strokes))
    return glyphs


# The printable ASCII glyphs 33..126: polylines on the grid.
O_RING = [(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]
SMALL_BOWL = [(4, 3), (3, 4), (1, 4), (0, 3), (0, 1), (1, 0), (3, 0), (4, 1)]
BOWL_RIGHT = [(0, 3), (1, 4), (3, 4), (4, 3), (4, 1), (3, 0), (1, 0), (0, 1)]
P_BOWL = [(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]
ASCII = {
    "!": [[(2, 6), (2, 2)], [(2, 1), (2, 0)]],
    '"': [[(1, 6), (1, 4)], [(3, 6), (3, 4)]],
    "#": [[(1, 0), (1, 6)], [(3, 0), (3, 6)], [(0, 2), (4, 2)], [(0, 4), (4, 4)]],
    "$": [[(4, 4), (3, 5), (1, 5), (0, 4), (1, 3), (3, 3), (4, 2), (3, 1), (1, 1), (0, 2)], [(2, 6), (2, 0)]],
    "%": [[(0, 0), (4, 6)], [(0, 6), (1, 6), (1, 5), (0, 5), (0, 6)], [(3, 1), (4, 1), (4, 0), (3, 0), (3, 1)]],
    "&": [[(4, 0), (1, 4), (1, 5), (2, 6), (3, 5), (3, 4), (0, 2), (0, 1), (1, 0), (2, 0), (4, 2)]],
    "'": [[(2, 6), (2, 4)]],
    "(": [[(3, 7), (2, 6), (1, 4), (1, 2), (2, 0), (3, -1)]],
    ")": [[(1, 7), (2, 6), (3, 4), (3, 2), (2, 0), (1, -1)]],
    "*": [[(2, 5), (2, 1)], [(0, 4), (4, 2)], [(0, 2), (4, 4)]],
    "+": [[(2, 5), (2, 1)], [(0, 3), (4, 3)]],
    ",": [[(2, 1), (2, 0), (1, -1)]],
    "-": [[(0, 3), (4, 3)]],
    ".": [[(2, 1), (2, 0)]],
    "/": [[(0, 0), (4, 6)]],
    "0": [[(1, 0), (3, 0), (4, 2), (4, 4), (3, 6), (1, 6), (0, 4), (0, 2), (1, 0)]],
    "1": [[(1, 5), (2, 6), (2, 0)], [(1, 0), (3, 0)]],
    "2": [[(0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (0, 0), (4, 0)]],
    "3": [[(0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (2, 3)], [(3, 3), (4, 2), (4, 1), (3, 0), (1, 0), (0, 1)]],
    "4": [[(3, 0), (3, 6), (0, 2), (4, 2)]],
    "5": [[(4, 6), (0, 6), (0, 3), (3, 3), (4, 2), (4, 1), (3, 0), (1, 0), (0, 1)]],
    "6": [[(4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "7": [[(0, 6), (4, 6), (1, 0)]],
    "8": [[(1, 3), (0, 4), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (1, 3), (0, 2), (0, 1), (1, 0), (3, 0),
           (4, 1), (4, 2), (3, 3)]],
    "9": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 4), (1, 3), (4, 3)]],
    ":": [[(2, 4), (2, 3)], [(2, 1), (2, 0)]],
    ";": [[(2, 4), (2, 3)], [(2, 1), (2, 0), (1, -1)]],
    "<": [[(4, 5), (0, 3), (4, 1)]],
    "=": [[(0, 4), (4, 4)], [(0, 2), (4, 2)]],
    ">": [[(0, 5), (4, 3), (0, 1)]],
    "?": [[(0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (2, 3), (2, 2)], [(2, 1), (2, 0)]],
    "@": [[(3, 1), (3, 3), (2, 4), (1, 3), (1, 2), (2, 1), (3, 1), (4, 2), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1),
           (1, 0), (4, 0)]],
    "A": [[(0, 0), (2, 6), (4, 0)], [(3, 3), (1, 3)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(3, 3), (4, 2), (4, 1), (3, 0), (0, 0)]],
    "C": [[(4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0), (3, 0), (4, 1)]],
    "D": [[(0, 0), (0, 6), (2, 6), (4, 4), (4, 2), (2, 0), (0, 0)]],
    "E": [[(4, 6), (0, 6), (0, 0), (4, 0)], [(0, 3), (3, 3)]],
    "F": [[(4, 6), (0, 6), (0, 0)], [(0, 3), (3, 3)]],
    "G": [[(4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0), (3, 0), (4, 1), (4, 3), (2, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 6), (3, 6)], [(2, 6), (2, 0)], [(1, 0), (3, 0)]],
    "J": [[(2, 6), (4, 6)], [(4, 6), (4, 1), (3, 0), (1, 0), (0, 1)]],
    "K": [[(0, 0), (0, 6)], [(4, 6), (0, 2)], [(1, 3), (4, 0)]],
    "L": [[(0, 6), (0, 0), (4, 0)]],
    "M": [[(0, 0), (0, 6), (2, 3), (4, 6), (4, 0)]],
    "N": [[(0, 0), (0, 6), (4, 0), (4, 6)]],
    "O": [O_RING],
    "P": [P_BOWL],
    "Q": [O_RING, [(2, 2), (4, 0)]],
    "R": [P_BOWL, [(2, 3), (4, 0)]],
    "S": [[(4, 5), (3, 6), (1, 6), (0, 5), (0, 4), (1, 3), (3, 3), (4, 2), (4, 1), (3, 0), (1, 0), (0, 1)]],
    "T": [[(0, 6), (4, 6)], [(2, 6), (2, 0)]],
    "U": [[(0, 6), (0, 1), (1, 0), (3, 0), (4, 1), (4, 6)]],
    "V": [[(0, 6), (2, 0), (4, 6)]],
    "W": [[(0, 6), (1, 0), (2, 4), (3, 0), (4, 6)]],
    "X": [[(0, 0), (4, 6)], [(0, 6), (4, 0)]],
    "Y": [[(0, 6), (2, 3), (4, 6)], [(2, 3), (2, 0)]],
    "Z": [[(0, 6), (4, 6), (0, 0), (4, 0)]],
    "[": [[(3, 7), (1, 7), (1, -1), (3, -1)]],
    "\\": [[(0, 6), (4, 0)]],
    "]": [[(1, 7), (3, 7), (3, -1), (1, -1)]],
    "^": [[(0, 4), (2, 6), (4, 4)]],
    "_": [[(0, -1), (4, -1)]],
    "`": [[(1, 6), (3, 4)]],
    "a": [[(1, 4), (3, 4), (4, 3), (4, 0)], [(4, 2), (1, 2), (0, 1), (1, 0), (3, 0), (4, 1)]],
    "b": [[(0, 6), (0, 0)], BOWL_RIGHT],
    "c": [SMALL_BOWL],
    "d": [[(4, 6), (4, 0)], SMALL_BOWL],
    "e": [[(0, 2), (4, 2), (4, 3), (3, 4), (1, 4), (0, 3), (0, 1), (1, 0), (3, 0)]],
    "f": [[(4, 5), (3, 6), (2, 6), (1, 5), (1, 0)], [(0, 4), (3, 4)]],
    "g": [[(4, 4), (4, -1), (3, -2), (1, -2), (0, -1)], SMALL_BOWL],
    "h": [[(0, 6), (0, 0)], [(0, 3), (1, 4), (3, 4), (4, 3), (4, 0)]],
    "i": [[(2, 4), (2, 0)], [(2, 6), (2, 5)]],
    "j": [[(3, 4), (3, -1), (2, -2), (1, -2)], [(3, 6), (3, 5)]],
    "k": [[(0, 6), (0, 0)], [(4, 4), (0, 1)], [(1, 2), (4, 0)]],
    "l": [[(2, 6), (2, 1), (3, 0)]],
    "m": [[(0, 4), (0, 0)], [(0, 3), (1, 4), (2, 3), (2, 0)], [(2, 3), (3, 4), (4, 3), (4, 0)]],
    "n": [[(0, 4), (0, 0)], [(0, 3), (1, 4), (3, 4), (4, 3), (4, 0)]],
    "o": [[(1, 0), (3, 0), (4, 1), (4, 3), (3, 4), (1, 4), (0, 3), (0, 1), (1, 0)]],
    "p": [[(0, 4), (0, -2)], BOWL_RIGHT],
    "q": [[(4, 4), (4, -2)], SMALL_BOWL],
    "r": [[(0, 4), (0, 0)], [(0, 2), (2, 4), (4, 4)]],
    "s": [[(4, 3), (3, 4), (1, 4), (0, 3), (1, 2), (3, 2), (4, 1), (3, 0), (1, 0), (0, 1)]],
    "t": [[(1, 6), (1, 1), (2, 0), (3, 0)], [(0, 4), (3, 4)]],
    "u": [[(0, 4), (0, 1), (1, 0), (3, 0), (4, 1)], [(4, 4), (4, 0)]],
    "v": [[(0, 4), (2, 0), (4, 4)]],
    "w": [[(0, 4), (1, 0), (2, 3), (3, 0), (4, 4)]],
    "x": [[(0, 0), (4, 4)], [(0, 4), (4, 0)]],
    "y": [[(0, 4), (2, 0)], [(4, 4), (1, -2), (0, -2)]],
    "z": [[(0, 4), (4, 4), (0, 0), (4, 0)]],
    "{": [[(3, 7), (2, 6), (2, 4), (1, 3), (2, 2), (2, 0), (3, -1)]],
    "|": [[(2, 7), (2, -1)]],
    "}": [[(1, 7), (2, 6), (2, 4), (3, 3), (2, 2), (2, 0), (1, -1)]],
    "~": [[(0, 3), (1, 4), (3, 2), (4, 3)]],
}
assert sorted(ASCII) == [chr(c) for c in range(33, 127)], "every printable ASCII code has its glyph"
# Code 127 (delete) shows as an open box.
DELETE = [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)]]

# Hand-drawn glyphs and parts: lists of polylines on the grid.
HAND = {
    # accents, high (capitals) and low (lower case)
    "grave_hi": [[(1, 8), (2, 7)]], "grave_lo": [[(1, 6), (2, 5)]],
    "acute_hi": [[(3, 8), (2, 7)]], "acute_lo": [[(3, 6), (2, 5)]],
    "circ_hi": [[(1, 7), (2, 8), (3, 7)]], "circ_lo": [[(1, 5), (2, 6), (3, 5)]],
    "tilde_hi": [[(0, 7), (1, 8), (3, 7), (4, 8)]], "tilde_lo": [[(0, 5), (1, 6), (3, 5), (4, 6)]],
    "diaer_hi": [[(1, 8), (1, 7)], [(3, 8), (3, 7)]], "diaer_lo": [[(1, 6), (1, 5)], [(3, 6), (3, 5)]],
    "ring_hi": [[(2, 6), (3, 7), (2, 8), (1, 7), (2, 6)]], "ring_lo": [[(2, 5), (3, 6), (2, 7), (1, 6), (2, 5)]],
    "cedilla": [[(2, 0), (2, -1), (3, -1), (3, -2), (1, -2)]],
    "slash": [[(0, -1), (4, 7)]],
    "dotless_i": [[(2, 0), (2, 4)]],
    # signs of 161..191 and the letters without a base
    161: [[(2, 4), (2, 3)], [(2, 2), (2, -2)]],
    162: [[(3, 3), (1, 3), (0, 2), (1, 1), (3, 1)], [(2, 4), (2, 0)]],
    163: [[(4, 5), (3, 6), (2, 6), (1, 5), (1, 0), (4, 0)], [(0, 3), (3, 3)], [(0, 0), (1, 0)]],
    164: [[(1, 1), (3, 1), (3, 3), (1, 3), (1, 1)], [(0, 0), (1, 1)], [(4, 0), (3, 1)], [(0, 4), (1, 3)],
          [(4, 4), (3, 3)]],
    165: [[(0, 6), (2, 3), (4, 6)], [(2, 3), (2, 0)], [(0, 2), (4, 2)], [(0, 3), (4, 3)]],
    166: [[(2, 7), (2, 4)], [(2, 2), (2, -1)]],
    167: [[(3, 6), (1, 6), (1, 4), (3, 3), (3, 1), (1, 1)], [(1, 4), (1, 3), (3, 2)]],
    169: [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)], [(3, 4), (1, 4), (1, 2), (3, 2)]],
    170: [[(1, 6), (3, 6), (3, 4), (1, 4), (1, 5), (3, 5)], [(1, 3), (3, 3)]],
    171: [[(2, 4), (0, 2), (2, 0)], [(4, 4), (2, 2), (4, 0)]],
    172: [[(0, 3), (4, 3), (4, 1)]],
    174: [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)], [(1, 1), (1, 5), (3, 5), (3, 3), (1, 3)], [(2, 3), (3, 1)]],
    175: [[(0, 7), (4, 7)]],
    176: [[(2, 4), (3, 5), (2, 6), (1, 5), (2, 4)]],
    177: [[(0, 4), (4, 4)], [(2, 6), (2, 2)], [(0, 0), (4, 0)]],
    178: [[(1, 6), (3, 6), (3, 5), (1, 4), (3, 4)]],
    179: [[(1, 6), (3, 6), (2, 5), (3, 4), (1, 4)]],
    181: [[(1, -2), (1, 4)], [(1, 1), (2, 0), (3, 0), (4, 1)], [(4, 4), (4, 0)]],
    183: [[(2, 3), (2, 2)]],
    185: [[(1, 5), (2, 6), (2, 4)]],
    186: [[(1, 4), (3, 4), (3, 6), (1, 6), (1, 4)], [(1, 3), (3, 3)]],
    187: [[(0, 4), (2, 2), (0, 0)], [(2, 4), (4, 2), (2, 0)]],
    188: [[(0, 5), (1, 6), (1, 3)], [(4, 6), (0, 0)], [(4, 0), (4, 3), (2, 1), (4, 1)]],
    189: [[(0, 5), (1, 6), (1, 3)], [(4, 6), (0, 0)], [(2, 3), (4, 3), (4, 2), (2, 0), (4, 0)]],
    190: [[(0, 6), (1, 6), (0, 5), (1, 4), (0, 4)], [(4, 6), (0, 0)], [(4, 0), (4, 3), (2, 1), (4, 1)]],
    191: [[(2, 6), (2, 5)], [(2, 4), (2, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1)]],
    198: [[(0, 0), (2, 6), (4, 6)], [(1, 3), (3, 3)], [(2, 6), (2, 0), (4, 0)], [(2, 3), (3, 3)]],
    208: [[(0, 0), (0, 6), (2, 6), (4, 4), (4, 2), (2, 0), (0, 0)], [(-1, 3), (1, 3)]],
    215: [[(1, 4), (3, 2)], [(1, 2), (3, 4)]],
    222: [[(0, 6), (0, 0)], [(0, 5), (3, 5), (4, 4), (4, 2), (3, 1), (0, 1)]],
    223: [[(0, 0), (0, 5), (1, 6), (3, 6), (3, 4), (2, 3), (4, 2), (4, 1), (3, 0), (2, 0)]],
    230: [[(0, 4), (2, 4), (2, 0), (0, 0), (0, 2), (2, 2), (4, 2), (4, 4), (2, 4)], [(2, 0), (4, 0)]],
    240: [[(1, 6), (3, 4)], [(3, 4), (3, 1), (2, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3)], [(1, 5), (3, 6)]],
    247: [[(0, 3), (4, 3)], [(2, 5), (2, 4)], [(2, 2), (2, 1)]],
    254: [[(0, 6), (0, -2)], [(0, 3), (1, 4), (3, 4), (4, 3), (4, 1), (3, 0), (1, 0), (0, 1)]],
}

# Accented letters: code -> (base code, accent part); the accent's height
# follows the base (capitals high, lower case low).
ACCENTED = {}
for codes, base, acc in [
    ((192, 193, 194, 195, 196, 197), "A", ("grave", "acute", "circ", "tilde", "diaer", "ring")),
    ((200, 201, 202, 203), "E", ("grave", "acute", "circ", "diaer")),
    ((204, 205, 206, 207), "I", ("grave", "acute", "circ", "diaer")),
    ((210, 211, 212, 213, 214), "O", ("grave", "acute", "circ", "tilde", "diaer")),
    ((217, 218, 219, 220), "U", ("grave", "acute", "circ", "diaer")),
    ((224, 225, 226, 227, 228, 229), "a", ("grave", "acute", "circ", "tilde", "diaer", "ring")),
    ((232, 233, 234, 235), "e", ("grave", "acute", "circ", "diaer")),
    ((236, 237, 238, 239), "dotless_i", ("grave", "acute", "circ", "diaer")),
    ((242, 243, 244, 245, 246), "o", ("grave", "acute", "circ", "tilde", "diaer")),
    ((249, 250, 251, 252), "u", ("grave", "acute", "circ", "diaer")),
]:
    for c, a in zip(codes, acc):
        ACCENTED[c] = (base, a)
ACCENTED[209] = ("N", "tilde")
ACCENTED[221] = ("Y", "acute")
ACCENTED[241] = ("n", "tilde")
ACCENTED[253] = ("y", "acute")
ACCENTED[255] = ("y", "diaer")
ACCENTED[199] = ("C", "cedilla")
ACCENTED[231] = ("c", "cedilla")
ACCENTED[216] = ("O", "slash")
ACCENTED[248] = ("o", "slash_lo")
ACCENTED[168] = (None, "diaer_hi")
ACCENTED[180] = (None, "acute_hi")
ACCENTED[184] = (None, "cedilla")
HAND["slash_lo"] = [[(0, -1), (4, 5)]]

BLANK = (32, 160, 173, 182)
# National positions -1..-12 and their codes.
VARIANT_CODES = (35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126)
# Set -> {code: Latin-1 code of its glyph}.
SETS = {
    1: {},
    2: {91: 198, 92: 216, 93: 197, 123: 230, 124: 248, 125: 229, 126: 175},
    3: {36: 164, 91: 196, 92: 214, 93: 197, 123: 228, 124: 246, 125: 229, 126: 175},
    4: {64: 167, 91: 196, 92: 214, 93: 220, 123: 228, 124: 246, 125: 252, 126: 223},
    5: {35: 163, 64: 224, 91: 176, 92: 231, 93: 167, 123: 233, 124: 249, 125: 232, 126: 168},
    6: {35: 163, 126: 175},
    7: {35: 163, 64: 167, 91: 176, 92: 231, 93: 233, 96: 249, 123: 224, 124: 242, 125: 232, 126: 236},
    8: {35: 163, 64: 167, 91: 161, 92: 209, 93: 191, 123: 176, 124: 241, 125: 231},
    9: {64: 167, 91: 195, 92: 199, 93: 213, 123: 227, 124: 231, 125: 245, 126: 176},
    10: {35: 167, 91: 198, 92: 216, 93: 197, 123: 230, 124: 248, 125: 229},
    11: {36: 164, 64: 201, 91: 196, 92: 214, 93: 197, 94: 220, 96: 233, 123: 228, 124: 246, 125: 229, 126: 252},
}


def enc(v):
    assert -5 <= v <= 10, v
    return v if v >= 0 else 10 - v


def stroke_bytes(strokes, start=(0, 0)):
    """Moves and draws for the polylines, from the pen position start."""
    out = []
    cx, cy = start
    for s in strokes:
        for k, (x, y) in enumerate(s):
            pen = 16 if k > 0 else 0
            if k == 0 and (x, y) == (cx, cy) and len(s) > 1:
                continue  # already there
            if x == cx and k > 0 and (x, y) != (cx, cy):
                out.append(64 + pen + enc(y))
            elif y == cy and k > 0 and (x, y) != (cx, cy):
                out.append(32 + pen + enc(x))
            else:
                out += [96 + pen + enc(y), enc(x)]
            cx, cy = x, y
    return out, (cx, cy)


def main():
    data = [0]  # byte 0: the blank glyph
    start = {}  # name or code -> first byte
    ends = {}

    def add(key, strokes):
        b, end = stroke_bytes(strokes)
        start[key] = len(data)
        ends[key] = end
        data.extend(b + [0])

    for code in range(33, 127):
        add(code, ASCII[chr(code)])
    add(127, DELETE)
    for name, strokes in HAND.items():
        if isinstance(name, str) and len(name) > 1:
            add(name, strokes)
    for code, strokes in HAND.items():
        if isinstance(code, int):
            add(code, strokes)
    for code, (base, acc) in sorted(ACCENTED.items()):
        part = acc
        if base is not None and acc in ("grave", "acute", "circ", "tilde", "diaer", "ring"):
            capital = base.isupper() if len(base) == 1 else False
            part = acc + ("_hi" if capital else "_lo")
        seq = []
        if base is not None:
            b0 = start[ord(base)] if len(base) == 1 else start[base]
            seq += [128 + (b0 >> 8), b0 & 255]
        a0 = start[part]
        seq += [128 + (a0 >> 8), a0 & 255, 0]
        start[code] = len(data)
        data.extend(seq)
    assert len(data) < 4096, len(data)

    index = []
    for code in list(range(32, 128)) + list(range(160, 256)):
        if code in BLANK:
            index.append(0)
        elif code in VARIANT_CODES:
            index.append(-(VARIANT_CODES.index(code) + 1))
        else:
            index.append(start[code])
    subst = []
    for s in range(1, 12):
        subst.append([start[SETS[s].get(c, c)] for c in VARIANT_CODES])
    if len(data) % 2:
        data.append(0)
    words = [data[2 * k] * 256 + data[2 * k + 1] for k in range(len(data) // 2)]

    def rows(values, per=12):
        lines = []
        for k in range(0, len(values), per):
            lines.append("    " + ", ".join(str(v) for v in values[k:k + per]) + ",")
        return "\n".join(lines)

    with open(os.path.join(HERE, "kvgl_stroke_font_data.cpp"), "w") as out:
        out.write("// The kernel's stroke font (font 0): written by kvgl_stroke_font_gen.py;\n")
        out.write("// edit the generator, not this file.\n")
        out.write('#include "graphics/core/kvgl_stroke_font.hpp"\n\nnamespace kvgl {\nnamespace {\n\n')
        out.write(f"constexpr std::array<int, STROKE_INDEX_ENTRIES> kStrokeIndex{{\n{rows(index)}\n}};\n\n")
        out.write("constexpr std::array<std::array<int, STROKE_VARIANTS>, STROKE_SETS> kSubstitutions{{\n")
        for r in subst:
            out.write("    {" + ", ".join(str(v) for v in r) + "},\n")
        out.write("}};\n\n")
        out.write(f"constexpr std::array<std::uint16_t, {len(words)}> kStrokeWords{{\n{rows(words)}\n}};\n\n")
        out.write("}  // namespace\n\n")
        out.write("std::span<const int, STROKE_INDEX_ENTRIES> stroke_char_table() { return kStrokeIndex; }\n")
        out.write("std::span<const std::array<int, STROKE_VARIANTS>, STROKE_SETS> stroke_substitutions() {\n"
                  "    return kSubstitutions;\n}\n")
        out.write("std::span<const std::uint16_t> stroke_font_words() { return kStrokeWords; }\n\n")
        out.write("}  // namespace kvgl\n")
    print(len(data), "bytes,", len(words), "words")


if __name__ == "__main__":
    main()
