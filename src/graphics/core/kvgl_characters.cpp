/*
 * Turns character strings and numbers into picture text. CHARC, CHARI and CHARF pass a string to
 * TEXT_COMMON, which may first measure it with TEXT_EXTENT for justification and then pulls
 * segments from NEXT_TEXT_SEGMENT. Each segment is a run of codes in d.text_codes, ended by a full
 * buffer, a line command or the end, and it goes to HARDWARE_TEXT for device characters or
 * TEXT_OUTPUT for software ones. The proportional fonts are drawn as strokes from word tables.
 * Font, shape and justification changes are only flagged by the setters and are sent just before
 * the next device text.
 */
#include "graphics/core/kvgl_characters.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_services.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_text.hpp"
#include "graphics/core/kvgl_text_fonts.hpp"
#include "graphics/core/kvgl_transforms.hpp"

namespace kvgl {
namespace {

// KIND_NUMBER scans without escape commands, so formatted numbers print as they are. The STATE_
// values tell the caller why NEXT_TEXT_SEGMENT stopped; STATE_FULL means the same line goes on in
// the next segment.
constexpr int KIND_STRING = 3;
constexpr int KIND_NUMBER = 5;
constexpr int STATE_FULL = 1, STATE_END = 2, STATE_RETURN = 3, STATE_NEW_LINE = 4, STATE_ERROR = 6;
// Calls a glyph of the proportional fonts may have open at once.
constexpr int FONT_CALL_LIMIT = 5;

// Font numbers above 7 are stored as 0 by CFONT, so only fonts 1 to 7 with software characters get
// proportional widths; every other case uses a fixed cell of char_width.
bool proportional_font() {
    const DEVICE_INTERFACE& d = device_interface();
    return d.software_chars != 0 && d.font >= 1 && d.font <= 7;
}

bool output_reaches_device() {
    const DEVICE_INTERFACE& d = device_interface();
    return d.device_output || d.recording_with_output;
}

// Sends the pending font, shape and justification instructions whose word
// is 1; each word then records whether the device saw it (0) or only the
// picture recording (2).
void send_pending_font() {
    DEVICE_INTERFACE& d = device_interface();
    if (d.font_changed == 1) {
        // Both the language and the font number go out together under the one pending flag that
        // CFONT and CLANG set.
        SEND_INSTRUCTION(8, 12, d.language_requested);
        SEND_INSTRUCTION(8, 13, d.font_requested);
        d.font_changed = output_reaches_device() ? 0 : 2;
    }
}

void send_pending_shape() {
    DEVICE_INTERFACE& d = device_interface();
    if (d.shape_changed == 1) {
        const std::array<float, 2> shape{d.glyph_width_factor, d.glyph_height_factor};
        SEND_INSTRUCTION_DATA(4, 7, std::span<const float>(shape), 2);
        d.shape_changed = output_reaches_device() ? 0 : 2;
    }
    // Justification is sent together with the shape, after the text frame points in HARDWARE_TEXT,
    // and again only when CJUST has flagged it.
    if (d.just_changed == 1) {
        const std::array<float, 2> just{d.just_h, d.just_v};
        SEND_INSTRUCTION_DATA(4, 4, std::span<const float>(just), 2);
        d.just_changed = output_reaches_device() ? 0 : 2;
    }
}

// The digits of a magnitude in [1, 10) (or 0), count of them.
void mantissa_digits(double m, int count, std::string& out) {
    for (int k = 0; k < count; ++k) {
        // The digits are truncated, and the clamp keeps a digit in 0..9 when floating drift leaves
        // m at 10 or just below 0. Example: m = 3.14, count 3 gives "314".
        int digit = static_cast<int>(m);
        digit = std::clamp(digit, 0, 9);
        out.push_back(static_cast<char>('0' + digit));
        m = (m - digit) * 10.0;
    }
}

// |value| brought into [1, 10) by repeated scaling; e the decimal exponent.
double normalise(double x, int& e) {
    // Example: 0.0042 is scaled up three times to 4.2 with e = -3, and 1234 becomes 1.234 with e =
    // 3. Zero returns 0 with e = 0.
    e = 0;
    if (x == 0.0) return 0.0;
    while (x >= 10.0) {
        x *= 0.1;
        ++e;
    }
    while (x < 1.0) {
        x *= 10.0;
        --e;
    }
    return x;
}

// Adds 0.5 + 2^-23 units of the digit 10^-places of the mantissa and
// carries into the exponent when it reaches 10.
double round_mantissa(double m, int places, int& e) {
    if (m == 0.0) return m;
    // Example: m = 2.345 with places 2 gets about 0.005 added, giving 2.350…, which truncates to
    // the digits "235". For 9.996 the sum passes 10, so m becomes 1.0001 and e grows by one.
    m += (0.5 + std::ldexp(1.0, -23)) * std::pow(10.0, -places);
    if (m >= 10.0) {
        m *= 0.1;
        ++e;
    }
    return m;
}

// Pads the body with leading blanks to width and returns how many blanks were added; a body that
// does not fit gives a field of '*' and -1. Example: "-12" in width 5 gives "  -12" and returns 2.
int right_align(const std::string& body, int width, std::string& field) {
    field.assign(static_cast<std::size_t>(std::max(width, 0)), ' ');
    const int n = static_cast<int>(body.size());
    if (n > width) {
        std::fill(field.begin(), field.end(), '*');
        return -1;
    }
    std::copy(body.begin(), body.end(), field.begin() + (width - n));
    return width - n;
}

}  // namespace

// ---- scanning --------------------------------------------------------------

void NEXT_TEXT_SEGMENT(TextScan& scan) {
    DEVICE_INTERFACE& d = device_interface();
    d.text_count = 0;
    const int length = std::min(scan.length, static_cast<int>(scan.text.size()));
    auto fail = [&] {
        if (scan.report) REPORT_GRAPHICS_ERROR(172, 0);
        d.segment_state = STATE_ERROR;
    };
    const bool font6 = d.software_chars != 0 && d.font == 6;
    for (;;) {
        if (scan.position >= length) {
            d.segment_state = STATE_END;
            return;
        }
        // Bytes are read as unsigned so codes 128..255 keep their value instead of turning
        // negative.
        int code = static_cast<unsigned char>(scan.text[static_cast<std::size_t>(scan.position++)]);
        if (scan.special) {
            scan.special = false;
            // A code after escape-S bypasses escape and lower-case handling; 'A' (65) becomes 193.
            code += 128;
        } else if (scan.kind != KIND_NUMBER && code == d.escape_char) {
            // An escape character as the last byte ends the text; it is consumed and nothing is
            // stored for it.
            if (scan.position >= length) {
                d.segment_state = STATE_END;
                return;
            }
            const int command = static_cast<unsigned char>(scan.text[static_cast<std::size_t>(scan.position++)]);
            if (command == '.') {
                d.segment_state = STATE_END;
                return;
            }
            if (command == 'C' || command == 'N') {
                d.segment_state = command == 'C' ? STATE_RETURN : STATE_NEW_LINE;
                return;
            }
            if (command == 'L' || command == 'U') {
                scan.lower = command == 'L';
                continue;
            }
            if (command == 'P') continue;
            if (command == 'S') {
                scan.special = true;
                continue;
            }
            // A doubled escape character falls through and stores the escape character itself as
            // text.
            if (command != d.escape_char) {
                fail();
                return;
            }
        } else {
            COUNT_NUL_RUN(code, scan.nul_count);
            // Three or more in nul_count, as counted by COUNT_NUL_RUN, stop the scan with an
            // error.
            if (scan.nul_count >= 3) {
                fail();
                return;
            }
            // Lower case maps 65..93 to 97..125, so 'A' (65) becomes 'a' (97).
            if (scan.lower && code >= 65 && code <= 93) code += 32;
        }
        // The scanner turns control codes and the unused half of the upper codes into blanks:
        // 176..223 in font 6 and 128..159 in every other font.
        const bool blank_half = font6 ? (code >= 176 && code <= 223) : (code >= 128 && code <= 159);
        if (code < 32 || blank_half) code = 32;
        d.text_codes[static_cast<std::size_t>(d.text_count++)] = code;
        // When the buffer is full the scan returns; the next call goes on from scan.position on
        // the same line.
        if (d.text_count == TEXT_CODES) {
            d.segment_state = STATE_FULL;
            return;
        }
    }
}

// ---- geometry --------------------------------------------------------------

void OUTPUT_VECTOR(float dx, float dy, int pen) {
    // Sends a relative move or draw of (dx, dy) without touching user_point; MOVE_RELATIVE is the
    // form that also moves the current point.
    DEVICE_INTERFACE& d = device_interface();
    d.new_point = {dx, dy, 0.0f, 0.0f};
    d.point_kind = 1;
    d.pen_code = pen;
    OUTPUT_POINT();
}

void MOVE_RELATIVE(float dx, float dy, int pen) {
    GRAPHICS_STATE& g = graphics_state();
    g.user_point[0] += dx;
    g.user_point[1] += dy;
    OUTPUT_VECTOR(dx, dy, pen);
}

// Tests the parallelogram with corners o, o+a, o+u and o+a+u. It returns 0 when all four outcodes
// are 0 and 4 when they share an outside bit. Any other box, including one outside on different
// sides, gives 1.
int CLIP_BOX_TEST(const std::array<float, 3>& o, const std::array<float, 2>& a, const std::array<float, 2>& u) {
    const int c0 = POINT_OUTCODE(o[0], o[1], o[2]);
    const int c1 = POINT_OUTCODE(o[0] + a[0], o[1] + a[1], o[2]);
    const int c2 = POINT_OUTCODE(o[0] + u[0], o[1] + u[1], o[2]);
    const int c3 = POINT_OUTCODE(o[0] + a[0] + u[0], o[1] + a[1] + u[1], o[2]);
    if ((c0 | c1 | c2 | c3) == 0) return 0;
    if ((c0 & c1 & c2 & c3) != 0) return 4;
    return 1;
}

// The baseline vector is the segment length turned by the rotation, and the up vector is the
// sheared height. Example: 5 fixed cells of width 2 at angle 0 give an advance of (10, 0) and an
// up vector of (shear·h, h). The advance is taken off line_offset so a later return moves back to
// the line start. The result is 2 with clipping off, otherwise CLIP_BOX_TEST's code.
int TEXT_SEGMENT_EXTENT() {
    const GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    const float w = d.char_width, h = d.char_height, cs = d.rotation_cosine, sn = d.rotation_sine;
    const float length = proportional_font() ? TEXT_WIDTH() : static_cast<float>(d.text_count) * w;
    d.text_advance = {length * cs, length * sn};
    d.text_up = {(cs * d.char_shear - sn) * h, (cs + sn * d.char_shear) * h};
    d.line_offset[0] -= d.text_advance[0];
    d.line_offset[1] -= d.text_advance[1];
    if (!g.clip_on) return 2;
    return CLIP_BOX_TEST(g.user_point, d.text_advance, d.text_up);
}

// ---- device characters -----------------------------------------------------

void SEND_TEXT_INSTRUCTION(int first, int count) {
    DEVICE_INTERFACE& d = device_interface();
    // The clamp keeps first + count within TEXT_CODES.
    count = std::clamp(count, 0, TEXT_CODES - std::clamp(first, 0, TEXT_CODES));
    // Two codes go into each word from word 2 on, and an odd count pads the last word with 0.
    // Example: 5 codes take 3 words, and the count word becomes 4 with the header.
    const int words = (count + 1) / 2;
    for (int k = 0; k < words; ++k) {
        const auto at = [&](int j) { return static_cast<std::size_t>(first + j); };
        const int a = d.text_codes[at(2 * k)] & 255;
        const int b = 2 * k + 1 < count ? d.text_codes[at(2 * k + 1)] & 255 : 0;
        d.word(k + 2) = text_pair(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
    }
    d.word(1) = make_instruction(7, 1, count);
    d.count_word() = words + 1;
    OUTPUT_INSTRUCTION();
}

// Clipping is switched off while the routine writes its own moves and frame and is restored on
// each exit. A box fully inside (0) or with clipping off (2) sends every code. A crossing box (1)
// keeps the first unbroken run of fixed-width glyph cells that lie wholly inside. When no cell is
// inside, or the box is outside (4), only the current point moves by the advance.
void HARDWARE_TEXT() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    int box = TEXT_SEGMENT_EXTENT();
    const bool clip = g.clip_on;
    g.clip_on = false;
    const int n = d.text_count;
    const float w = d.char_width, cs = d.rotation_cosine, sn = d.rotation_sine;
    int first = 0, kept = n;
    if (box == 1) {
        // Keep the first run of characters whose glyph boxes lie wholly inside.
        const std::array<float, 2> glyph{d.glyph_width_factor * w * cs, d.glyph_width_factor * w * sn};
        const std::array<float, 2> up{d.glyph_height_factor * d.text_up[0], d.glyph_height_factor * d.text_up[1]};
        first = -1;
        kept = 0;
        // Example: with 6 codes, cells 0 and 1 outside, 2 to 4 inside and 5 outside, first = 2 and
        // kept = 3. The point moves 2w, 3 codes are sent, and the remaining 1 cell is passed over
        // with a move of w.
        for (int k = 0; k < n; ++k) {
            const float along = static_cast<float>(k) * w;
            const std::array<float, 3> o{g.user_point[0] + along * cs, g.user_point[1] + along * sn, g.user_point[2]};
            const bool inside = CLIP_BOX_TEST(o, glyph, up) == 0;
            if (inside && first < 0) first = k;
            if (first >= 0) {
                if (!inside) break;
                ++kept;
            }
        }
        if (first < 0) box = 4;
    }
    if (box == 4) {
        MOVE_RELATIVE(d.text_advance[0], d.text_advance[1], 0);
        g.clip_on = clip;
        return;
    }
    if (first > 0) MOVE_RELATIVE(static_cast<float>(first) * w * cs, static_cast<float>(first) * w * sn, 0);
    // The order is the font, the two frame points, then shape and justification, then the codes;
    // the device gets the frame before the text it encloses.
    send_pending_font();
    // The text frame: the up corner (the current point stays), then the end
    // of the kept characters (the current point moves there).
    d.new_point = {d.text_up[0], d.text_up[1], 0.0f, 0.0f};
    d.point_kind = 3;
    d.pen_code = 1;
    OUTPUT_POINT();
    const float along = static_cast<float>(kept) * w;
    d.new_point = {along * cs, along * sn, 0.0f, 0.0f};
    d.point_kind = 2;
    d.pen_code = 1;
    OUTPUT_POINT();
    g.user_point[0] += along * cs;
    g.user_point[1] += along * sn;
    send_pending_shape();
    SEND_TEXT_INSTRUCTION(first, kept);
    const int rest = n - first - kept;
    if (rest > 0) MOVE_RELATIVE(static_cast<float>(rest) * w * cs, static_cast<float>(rest) * w * sn, 0);
    g.clip_on = clip;
}

// ---- the proportional fonts ------------------------------------------------

int TEXT_FONT_GLYPH(int font, int code) {
    // Maps a code to a glyph number from 1: out-of-range codes give glyph 1 and codes 32..127 give
    // 1..96. The blanked code ranges leave no gap above 127, so 160 gives glyph 97 in most fonts
    // and 224 gives 145 in font 6.
    const TextFontHeader& h = text_font_headers()[static_cast<std::size_t>(std::clamp(font, 0, TEXT_FONTS - 1))];
    if (code < 32 || code > h.highest_code) return 1;
    if (code <= 127) return code - 31;
    if (font == 6) return code < 176 ? code - 31 : code - 79;
    return code - 63;
}

// The index holds starts in its first half and widths in its second. A negative start -j picks
// entry j (1 to 12) of a per-language table, where languages outside 1..11 use set 2. Example:
// language 3 and j = 5 read entry 28. Without a table, or with j above 12, start and width are 0,
// so nothing is drawn and nothing advances.
void TEXT_FONT_ENTRY(int font, int glyph, int language, int& start, int& width) {
    const TextFontHeader& h = text_font_headers()[static_cast<std::size_t>(std::clamp(font, 1, TEXT_FONTS - 1))];
    const auto index = text_font_index();
    const int k = std::clamp(h.first_index + glyph - 2, 0, TEXT_FONT_INDEX_HALF - 1);
    start = index[static_cast<std::size_t>(k)];
    width = index[static_cast<std::size_t>(k + TEXT_FONT_INDEX_HALF)];
    if (start < 0) {
        const int j = -start;
        if (h.glyph_table <= 0 || j > 12) {
            start = 0;
            width = 0;
            return;
        }
        const int set = language >= 1 && language <= 11 ? language : 2;
        const auto at = static_cast<std::size_t>((set - 1) * 12 + j - 1);
        start = text_font_start_substitutions(h.glyph_table)[at];
        width = text_font_width_substitutions(h.glyph_table)[at];
    }
}

float TEXT_WIDTH() {
    const DEVICE_INTERFACE& d = device_interface();
    int units = 0;
    for (int k = 0; k < d.text_count; ++k) {
        int start = 0, width = 0;
        TEXT_FONT_ENTRY(d.font, TEXT_FONT_GLYPH(d.font, d.text_codes[static_cast<std::size_t>(k)]), d.language,
                        start, width);
        units += width;
    }
    // The widths are in font grid units, so a sum of twice TEXT_FONT_GRID is two character widths.
    return d.char_width * static_cast<float>(units) / TEXT_FONT_GRID;
}

// Walks the glyph's word list. The top bits after a 12-bit shift hold the op: 0 ends the glyph or
// returns from a call, 1 calls first_word plus the low 12 bits, 2 draws and any other op moves.
// Bits 6..11 hold x and bits 0..5 hold y, each offset by the font origin. Each point is scaled,
// sheared and rotated, then sent relative to the last point. u and v return the last position. The
// result is false when a word lies outside the table or calls nest deeper than FONT_CALL_LIMIT.
bool CHARACTER_STROKES(int code, float& u, float& v) {
    const DEVICE_INTERFACE& d = device_interface();
    const TextFontHeader& h = text_font_headers()[static_cast<std::size_t>(std::clamp(d.font, 1, TEXT_FONTS - 1))];
    const auto words = text_font_words();
    const int total = static_cast<int>(words.size());
    const float xu = d.char_width * d.glyph_width_factor / TEXT_FONT_GRID / 0.7f;
    const float yu = d.char_height * d.glyph_height_factor / TEXT_FONT_GRID;
    const float cs = d.rotation_cosine, sn = d.rotation_sine, shear = d.char_shear;
    int start = 0, width = 0;
    TEXT_FONT_ENTRY(d.font, TEXT_FONT_GLYPH(d.font, code), d.language, start, width);
    u = 0.0f;
    v = 0.0f;
    if (start < 1) return true;
    std::array<int, FONT_CALL_LIMIT> returns{};
    int open = 0;
    int p = start;
    while (true) {
        if (p < 1 || p > total) return false;
        const int word = words[static_cast<std::size_t>(p - 1)];
        const int op = word >> 12;
        if (op == 1) {
            if (open == FONT_CALL_LIMIT) return false;
            returns[static_cast<std::size_t>(open++)] = p + 1;
            p = h.first_word + (word & 0xFFF);
            continue;
        }
        if (op == 0) {
            if (open == 0) return true;
            p = returns[static_cast<std::size_t>(--open)];
            continue;
        }
        const float x = static_cast<float>(((word >> 6) & 63) - TEXT_FONT_ORIGIN_X);
        const float y = static_cast<float>((word & 63) - TEXT_FONT_ORIGIN_Y);
        const float e = x * xu + shear * y * yu;
        const float g = y * yu;
        const float un = cs * e - sn * g, vn = sn * e + cs * g;
        OUTPUT_VECTOR(un - u, vn - v, op == 2 ? 1 : 0);
        u = un;
        v = vn;
        ++p;
    }
}

// After each glyph's strokes the pen moves from the stroke end (u, v) to the glyph's advance, so
// the next glyph starts at its own origin. This still holds when CHARACTER_STROKES stops early,
// since u and v keep the last point sent. user_point then moves by d.text_advance, which must
// already hold this segment's advance.
void DRAW_STROKE_TEXT() {
    GRAPHICS_STATE& g = graphics_state();
    const DEVICE_INTERFACE& d = device_interface();
    const float cs = d.rotation_cosine, sn = d.rotation_sine;
    for (int k = 0; k < d.text_count; ++k) {
        const int code = d.text_codes[static_cast<std::size_t>(k)];
        float u = 0.0f, v = 0.0f;
        CHARACTER_STROKES(code, u, v);
        int start = 0, width = 0;
        TEXT_FONT_ENTRY(d.font, TEXT_FONT_GLYPH(d.font, code), d.language, start, width);
        const float advance = d.char_width * static_cast<float>(width) / TEXT_FONT_GRID;
        OUTPUT_VECTOR(advance * cs - u, advance * sn - v, 0);
    }
    g.user_point[0] += d.text_advance[0];
    g.user_point[1] += d.text_advance[1];
}

// ---- text bodies -----------------------------------------------------------

void TEXT_EXTENT(int kind, std::string_view text, int length, bool measure, float& width, int& lines) {
    const GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    const int slot = g.current_slot;
    // The device measures only on request, inside a picture, with device characters, and where the
    // current slot reports CAP_DEVICE_MEASURES_TEXT.
    const bool device_measures = measure && g.picture_number != 0 && d.software_chars == 0 && slot > 0 &&
                                 (d.info(slot, SLOT_CAPS) & CAP_DEVICE_MEASURES_TEXT) != 0;
    const float empty = proportional_font() ? (1.0f - d.glyph_width_factor / 0.7f) * d.char_width
                                            : (1.0f - d.glyph_width_factor) * d.char_width;
    const std::array<float, 2> saved_offset = d.line_offset;
    TextScan scan{text, length, kind, 0, false, false, 0, measure};
    width = 0.0f;
    lines = 1;
    float line = 0.0f;
    for (;;) {
        NEXT_TEXT_SEGMENT(scan);
        const int state = d.segment_state;
        if (d.text_count > 0) {
            float segment = proportional_font() ? TEXT_WIDTH() : static_cast<float>(d.text_count) * d.char_width;
            if (device_measures) {
                // device_output is forced on only while the pending font and shape are sent, so
                // the device measures in the font it will draw with.
                const bool output = d.device_output;
                d.device_output = true;
                send_pending_font();
                send_pending_shape();
                d.device_output = output;
                // The segment's baseline and up vectors in NDC, relative to
                // the image of the user origin.
                const float cs = d.rotation_cosine, sn = d.rotation_sine, h = d.char_height;
                auto ndc = [](float x, float y, float z, float& xn, float& yn) {
                    float xw = 0, yw = 0, zw = 0, zn = 0;
                    USRWIN(x, y, z, xw, yw, zw);
                    WINNDC(xw, yw, zw, xn, yn, zn);
                };
                float ox = 0, oy = 0, bx = 0, by = 0, ux = 0, uy = 0;
                ndc(0, 0, 0, ox, oy);
                ndc(segment * cs, segment * sn, 0, bx, by);
                ndc((cs * d.char_shear - sn) * h, (cs + sn * d.char_shear) * h, 0, ux, uy);
                // Here the codes take one word each from word 1, and param 1 carries the negative
                // count. The device answers with the baseline vector in params 2 and 3, which is
                // mapped back to user units as the segment's length.
                for (int k = 0; k < d.text_count; ++k) d.word(k + 1) = d.text_codes[static_cast<std::size_t>(k)];
                d.count_word() = d.text_count;
                d.param(1) = -d.text_count;
                d.param(2) = real_word(bx - ox);
                d.param(3) = real_word(by - oy);
                d.param(4) = real_word(ux - ox);
                d.param(5) = real_word(uy - oy);
                SEND_CONTROL(5, CTRL_TEXT_EXTENT);
                float xw = 0, yw = 0, zw = 0, xu = 0, yu = 0, zu = 0, ou = 0, ov = 0, ow = 0;
                NDCWIN(ox + word_real(d.param(2)), oy + word_real(d.param(3)), 0, xw, yw, zw);
                WINUSR(1, xw, yw, zw, xu, yu, zu);
                NDCWIN(ox, oy, 0, xw, yw, zw);
                WINUSR(0, xw, yw, zw, ou, ov, ow);
                segment = std::hypot(xu - ou, yu - ov);
            }
            line += segment;
        }
        if (state != STATE_FULL) {
            // A line is closed only when the segment did not stop for a full buffer, because a
            // full buffer continues the same line.
            if (line > 0.0f) width = std::max(width, line - empty);
            line = 0.0f;
            if (state == STATE_NEW_LINE) ++lines;
        }
        if (state == STATE_END || state == STATE_ERROR) break;
    }
    d.line_offset = saved_offset;
}

// With justification, the start moves by -just_h times the measured width along the baseline and
// by -just_v times the height upward, turned by the rotation. Example: just_h 0.5, width 10 and
// angle 0 move the start by -5 in x. The current point is then put back at the original start by
// an absolute point. Unjustified text leaves the point after its end.
void TEXT_COMMON(int kind, std::string_view text, int length) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    d.line_offset = {0.0f, 0.0f};
    const float cs = d.rotation_cosine, sn = d.rotation_sine, h = d.char_height;
    const bool justified = std::fabs(d.just_h) + std::fabs(d.just_v) >= 1e-6f;
    const std::array<float, 3> saved = g.user_point;
    if (justified) {
        float width = 0.0f;
        int lines = 0;
        TEXT_EXTENT(kind, text, length, false, width, lines);
        const float a = -d.just_h * width, b = -d.just_v * h;
        MOVE_RELATIVE(a * cs - b * sn, a * sn + b * cs, 0);
    }
    TextScan scan{text, length, kind};
    int previous = STATE_END;
    for (;;) {
        // line_offset is cleared at each line start. HARDWARE_TEXT, through TEXT_SEGMENT_EXTENT,
        // then takes off each segment's advance, so a return moves back to where the line began.
        if (previous != STATE_FULL) d.line_offset = {0.0f, 0.0f};
        NEXT_TEXT_SEGMENT(scan);
        const int state = d.segment_state;
        if (d.text_count > 0) {
            if (d.software_chars == 0)
                HARDWARE_TEXT();
            else
                TEXT_OUTPUT();
        }
        if (state == STATE_NEW_LINE) {
            // A new line adds one character height downward in the rotated frame to the move back.
            d.line_offset[0] += h * sn;
            d.line_offset[1] -= h * cs;
        }
        if (state == STATE_RETURN || state == STATE_NEW_LINE) MOVE_RELATIVE(d.line_offset[0], d.line_offset[1], 0);
        if (state == STATE_END || state == STATE_ERROR) break;
        previous = state;
    }
    if (justified) {
        g.user_point = saved;
        d.new_point = {saved[0], saved[1], saved[2], 1.0f};
        d.point_kind = 0;
        d.pen_code = 0;
        OUTPUT_POINT();
    }
}

// ---- number formatting -----------------------------------------------------

int FORMAT_INTEGER(int value, int base, int width, std::string& field) {
    // A base outside 2..16 returns -2 and leaves the field unchanged. Example: -255 in base 16
    // with width 5 gives "  -FF" and returns 2.
    if (base < 2 || base > 16) return -2;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string body;
    // The value is widened before negation so the most negative int has a positive magnitude.
    long long m = value < 0 ? -static_cast<long long>(value) : value;
    do {
        body.insert(body.begin(), kDigits[m % base]);
        m /= base;
    } while (m > 0);
    if (value < 0) body.insert(body.begin(), '-');
    return right_align(body, width, field);
}

int FORMAT_REAL(float value, char form, int decimals, int width, std::string& field) {
    const int n = std::max(decimals, 0);
    const double v = static_cast<double>(value);
    // Minus zero counts as not negative and prints without a sign.
    const bool negative = std::signbit(v) && v != 0.0 ? true : v < 0.0;
    double x = std::fabs(v);
    // Magnitudes at or below 1e-30 print as zero.
    if (x <= 1e-30) x = 0.0;
    int e = 0;
    const double raw = normalise(x, e);
    std::string body;
    if (negative) body.push_back('-');
    if (form == 'E' || form == 'e') {
        const int sign = negative ? 1 : 0;
        // A negative number in exactly n + 6 places drops its leading digit.
        const bool dropped = negative && width == n + 6 && n >= 1;
        int ex = e;
        if (dropped) {
            const double m = round_mantissa(raw, n - 1, ex);
            std::string digits;
            mantissa_digits(m, n, digits);
            body += "." + digits;
            ++ex;
            if (x == 0.0) ex = 0;
        } else {
            const double m = round_mantissa(raw, n, ex);
            std::string digits;
            mantissa_digits(m, n + 1, digits);
            body.push_back(digits[0]);
            body += "." + digits.substr(1);
            if (x == 0.0) ex = 0;
        }
        (void)sign;
        body.push_back(form);
        body.push_back(ex < 0 ? '-' : '+');
        const int a = std::abs(ex);
        // Exponents of 100 or more take a third digit.
        if (a >= 100) body.push_back(static_cast<char>('0' + a / 100));
        body.push_back(static_cast<char>('0' + (a / 10) % 10));
        body.push_back(static_cast<char>('0' + a % 10));
        return right_align(body, width, field);
    }
    // F form: round at the n-th decimal.
    double m = raw;
    // Rounding at place n + e of the mantissa is rounding at the n-th decimal of the value.
    // Example: 3.14159 with n 2 gives the digits "314" and so "3.14".
    if (x != 0.0) m = round_mantissa(raw, n + e, e);
    std::string digits;
    if (x == 0.0 || e < 0) {
        // Below 1: a "0" before the point when the field has room for it.
        const int room = width - (negative ? 1 : 0) - n;
        if (room >= 2) body.push_back('0');
        body.push_back('.');
        // Example: 0.0456 with n 3 has e = -2, so one zero follows the point, then the digits "46"
        // of the rounded 4.61, giving "0.046".
        const int zeros = x == 0.0 ? n : std::min(n, -e - 1);
        body.append(static_cast<std::size_t>(zeros), '0');
        if (n - zeros > 0) mantissa_digits(m, n - zeros, body);
    } else {
        mantissa_digits(m, e + 1 + n, digits);
        body += digits.substr(0, static_cast<std::size_t>(e + 1));
        body.push_back('.');
        body += digits.substr(static_cast<std::size_t>(e + 1));
    }
    return right_align(body, width, field);
}

// ---- public routines -------------------------------------------------------

void SOFCHA(int mode) {
    if (!ENTRY_CHECK(90, STATE_NONE)) return;
    set_argument(1);
    // The flag is whatever CHECK_INT_ARG returns for a mode checked against 0..1.
    device_interface().software_chars = CHECK_INT_ARG(mode, 0, 1);
}

void CESCAP(std::string_view text) {
    if (!ENTRY_CHECK(91, STATE_NONE)) return;
    set_argument(1);
    // An empty string gives code 0, which fails the 32..127 check.
    const int code = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    device_interface().escape_char = CHECK_INT_ARG(code, 32, 127);
}

void CHARI(int value, int width) {
    if (!ENTRY_CHECK(142, STATE_PICTURE)) return;
    set_argument(2);
    CHECK_INT_ARG(width, 1, 30);
    std::string field;
    FORMAT_INTEGER(value, 10, width, field);
    // The number field is scanned as KIND_NUMBER, so an escape character in it is never read as a
    // command.
    TEXT_COMMON(KIND_NUMBER, field, width);
}

void CHARF(float value, int width, int decimals) {
    if (!ENTRY_CHECK(144, STATE_PICTURE)) return;
    set_argument(2);
    CHECK_INT_ARG(width, 1, 30);
    set_argument(3);
    CHECK_INT_ARG(decimals, 0, 30);
    std::string field;
    FORMAT_REAL(value, 'F', decimals, width, field);
    TEXT_COMMON(KIND_NUMBER, field, width);
}

void CHARC(std::string_view text, int length) {
    if (!ENTRY_CHECK(145, STATE_PICTURE)) return;
    TEXT_COMMON(KIND_STRING, text, std::clamp(length, 0, static_cast<int>(text.size())));
}

void CHARC(std::string_view text) { CHARC(text, static_cast<int>(text.size())); }

void CSIZES(float width, float height) {
    if (!ENTRY_CHECK(190, STATE_NONE)) return;
    DEVICE_INTERFACE& d = device_interface();
    d.char_width = width;
    d.char_height = height;
    d.size_given = true;
}

void CSHEA(float shear) {
    if (!ENTRY_CHECK(192, STATE_NONE)) return;
    device_interface().char_shear = shear;
}

void CROTA(float angle) {
    if (!ENTRY_CHECK(193, STATE_NONE)) return;
    DEVICE_INTERFACE& d = device_interface();
    d.rotation_angle = angle;
    // The angle is in radians, and its sine and cosine are stored for every later text.
    d.rotation_sine = std::sin(angle);
    d.rotation_cosine = std::cos(angle);
}

void CJUST(float h, float v) {
    if (!ENTRY_CHECK(195, STATE_NONE)) return;
    DEVICE_INTERFACE& d = device_interface();
    d.just_h = h;
    d.just_v = v;
    // The flag makes the next device text send the justification.
    d.just_changed = 1;
}

void CFONT(int font) {
    if (!ENTRY_CHECK(196, STATE_NONE)) return;
    set_argument(1);
    CHECK_INT_ARG(font, 0, 127);
    DEVICE_INTERFACE& d = device_interface();
    d.font_requested = font;
    // The requested number still goes to the device, but fonts above 7 are drawn and measured as
    // fixed font 0.
    d.font = font > 7 ? 0 : font;
    d.font_changed = 1;
}

void CLANG(int set) {
    if (!ENTRY_CHECK(197, STATE_NONE)) return;
    set_argument(1);
    CHECK_INT_ARG(set, 0, 127);
    DEVICE_INTERFACE& d = device_interface();
    // Set 0 means set 2; sets above 11 are passed on as requested but map to set 2 for font
    // substitutions.
    if (set == 0) {
        d.language_requested = 2;
        d.language = 2;
    } else {
        d.language_requested = set;
        d.language = set > 11 ? 2 : set;
    }
    d.font_changed = 1;
}

void DATCHR(std::span<int> integers, int ni, std::span<float> reals, int nr) {
    if (!ENTRY_CHECK(313, STATE_NONE)) return;
    set_argument(2);
    CHECK_INT_ARG(ni, 0, 10000);
    set_argument(4);
    CHECK_INT_ARG(nr, 0, 10000);
    const DEVICE_INTERFACE& d = device_interface();
    // The escape character followed by three blanks, as four bytes of a word.
    const int escape = static_cast<int>(static_cast<std::uint32_t>(d.escape_char & 255) | 0x20202000u);
    const std::array<int, 4> ints{d.software_chars, escape, d.language_requested, d.font_requested};
    const std::array<float, 10> rs{d.char_width, d.char_height, d.glyph_width_factor, d.glyph_height_factor,
                                   d.rotation_sine, d.rotation_cosine, d.char_shear, d.rotation_angle,
                                   d.just_h, d.just_v};
    // At most 4 integers and 10 reals are copied, and fewer when ni, nr or the span sizes are
    // smaller.
    const auto ki = std::min({ni, 4, static_cast<int>(integers.size())});
    for (int k = 0; k < ki; ++k) integers[static_cast<std::size_t>(k)] = ints[static_cast<std::size_t>(k)];
    const auto kr = std::min({nr, 10, static_cast<int>(reals.size())});
    for (int k = 0; k < kr; ++k) reals[static_cast<std::size_t>(k)] = rs[static_cast<std::size_t>(k)];
}

void DATCXC(std::string_view text, int length, float& width, int& lines) {
    if (!ENTRY_CHECK(316, STATE_NONE)) return;
    // Unlike justification in TEXT_COMMON, this measurement lets a capable device measure the text
    // itself.
    TEXT_EXTENT(KIND_STRING, text, std::clamp(length, 0, static_cast<int>(text.size())), true, width, lines);
}

}  // namespace kvgl
