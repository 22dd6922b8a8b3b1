// PostScript text: fonts defined at their first use in a page, the font
// matrix, spacing, the string with its escapes, and the text procedures.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "graphics/drivers/ps_driver.hpp"
#include "utility/math_constants.hpp"

namespace kvgl::ps {
namespace {

// The entry is the text written before a font's number for Cfont or MfO; height and width scale
// the font matrix and the extra spacing.
struct PsFont {
    std::string_view entry;
    float height;
    float width;
};

// Entries 7, 15 and 16 give only the new name, since MfO builds them from fonts 4, 11 and 12.
// Entries 18 and 19 are used directly through findfont and makefont.
constexpr std::array<PsFont, PS_FONTS> kFonts{{
    {"/Courier /GfA ", 1.71526f, 0.87f},
    {"/Helvetica /GfB ", 1.37174f, 0.8f},
    {"/Times-Roman /GfC ", 1.51057f, 0.72f},
    {"/Times-Italic /GfD ", 1.51515f, 0.72f},
    {"/Helvetica-Bold /GfE ", 1.37174f, 0.8f},
    {"/Bookman-Light /GfF ", 1.46843f, 0.89f},
    {"/Times-Bold /GfG ", 1.46843f, 0.72f},
    {"/GfH ", 1.37174f, 0.8f},
    {"/AvantGarde-Book /GfI ", 1.35318f, 0.8f},
    {"/NewCenturySchlbk-Roman /GfJ ", 1.38504f, 0.8f},
    {"/Palatino-Roman /GfK ", 1.44092f, 0.72f},
    {"/Bookman-Demi /GfL ", 1.46843f, 0.94f},
    {"/AvantGarde-Demi /GfM ", 1.35318f, 0.8f},
    {"/NewCenturySchlbk-Bold /GfN ", 1.38504f, 0.81f},
    {"/Palatino-Bold /GfO ", 1.46413f, 0.72f},
    {"/GfP ", 1.46843f, 0.94f},
    {"/GfQ ", 1.35318f, 0.8f},
    {"/ZapfChancery-MediumItalic /GfR ", 1.70358f, 0.63f},
    {"/Symbol", 1.48588f, 0.71f},
    {"/ZapfDingbats", 1.33511f, 1.15f},
}};

// The twelve national-use characters and their replacements (octal digits)
// for the character sets 2..11; "" keeps the character.
constexpr std::array<int, 12> kNationalCodes{35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
constexpr std::array<std::array<std::string_view, 12>, 10> kNational{{
    {"", "", "", "306", "330", "305", "", "", "346", "370", "345", "257"},
    {"", "244", "", "304", "326", "305", "", "", "344", "366", "345", "257"},
    {"", "", "247", "304", "326", "334", "", "", "344", "366", "374", "337"},
    {"243", "", "340", "260", "347", "247", "", "", "351", "371", "350", "250"},
    {"243", "", "", "", "", "", "", "", "", "", "", "257"},
    {"243", "", "247", "260", "347", "351", "", "371", "340", "362", "350", "354"},
    {"243", "", "247", "241", "321", "277", "", "", "260", "361", "347", ""},
    {"", "", "247", "303", "307", "325", "", "", "343", "347", "365", "260"},
    {"247", "", "", "306", "330", "305", "", "", "346", "370", "345", ""},
    {"", "244", "311", "304", "326", "305", "334", "351", "344", "366", "345", "374"},
}};

// Rows cover sets 2..11; any other set, or a code not among the twelve, gives an empty view and
// the character is kept.
std::string_view national_replacement(int set, int code) {
    if (set < 2 || set > 11) return {};
    for (std::size_t k = 0; k < kNationalCodes.size(); ++k)
        if (kNationalCodes[k] == code) return kNational[static_cast<std::size_t>(set - 2)][k];
    return {};
}

// A string that reaches column 70 goes on on the next line.
void continue_string() {
    // Past column 70 a backslash ends the line, which continues the string without adding a
    // character.
    if (ps_state().line_chars > 70) {
        PS_PUT_CHAR('\\');
        PS_PUT_TEXT("^");
    }
}

void define_font(int font) {
    PS_STATE& s = ps_state();
    const auto f = static_cast<std::size_t>(font);
    PS_PUT_TEXT(kFonts[f].entry);
    PS_PUT_INT(font);
    PS_PUT_TEXT("Cfont^");
    s.font_defined[f] = true;
}

}  // namespace

void PS_TEXT(const std::string& characters) {
    PS_STATE& s = ps_state();
    const int n = static_cast<int>(characters.size());
    // 1.
    PS_CLOSE_PENDING();
    // 2: the font.
    const int a = std::clamp(s.font, 0, PS_FONTS - 1);
    bool changed = false;
    if (!s.font_defined[static_cast<std::size_t>(a)]) {
        // An outline font needs its base font defined first. Only the first five characters of its
        // entry, the new name, are written before MfO.
        if (a == 7 || a == 15 || a == 16) {
            const int b = a == 7 ? 4 : (a == 15 ? 11 : 12);
            if (!s.font_defined[static_cast<std::size_t>(b)]) define_font(b);
            PS_PUT_TEXT(kFonts[static_cast<std::size_t>(a)].entry.substr(0, 5));
            PS_PUT_INT(a);
            PS_PUT_INT(b);
            PS_PUT_TEXT("MfO^");
        } else if (a <= 17) {
            define_font(a);
        }
        s.font_defined[static_cast<std::size_t>(a)] = true;
        changed = true;
    } else {
        // A font already defined in this page still needs its matrix written when another font was
        // last in force.
        changed = a != s.font_in_force;
    }
    s.font_in_force = a;
    const PsFont& font = kFonts[static_cast<std::size_t>(a)];

    // 3: geometry.
    const float dx = s.end_x - s.cur_x, dy = s.end_y - s.cur_y;
    const float vx = s.third_x - s.cur_x, vy = s.third_y - s.cur_y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float cross = dx * vy - dy * vx;
    const float g = n > 0 ? length / static_cast<float>(n) : 0.0f;
    const float h = s.char_width_factor * g;
    const float t = length > 0.0f ? cross / length * s.char_height_factor : 0.0f;
    // Text whose width or height is under one unit is not drawn.
    if (n > 0 && h >= 1.0f && t >= 1.0f) {
        // 4.
        const float k = (dx * vx + dy * vy) / cross;
        float u = std::atan2(dy, dx) * talvex::DEG_PER_RAD_NEAREST;
        if (u < 0.0f) u += 360.0f;
        if (u > 359.995f) u = 0.0f;
        // 5: the font matrix.
        if (changed || std::fabs(h - s.matrix_h) >= 0.1f || std::fabs(t - s.matrix_t) >= 0.1f ||
            std::fabs(k - s.matrix_k) >= 0.01f) {
            const float f = font.height;
            if (a >= 18) {
                PS_PUT_TEXT(font.entry);
                PS_PUT_TEXT(" findfont ");
            }
            PS_PUT_TEXT("[");
            PS_PUT_REAL(h * f / 0.7f, 2);
            PS_PUT_TEXT("0 ");
            PS_PUT_REAL(t * f * k, 2);
            PS_PUT_REAL(t * f, 2);
            PS_PUT_TEXT("0 0] ");
            if (a <= 17) {
                PS_PUT_INT(a);
                PS_PUT_TEXT("Sfont^");
            } else {
                PS_PUT_TEXT("makefont setfont^");
            }
            s.matrix_h = h;
            s.matrix_t = t;
            s.matrix_k = k;
        }
        // 6: spacing.
        const bool spaced = std::fabs(0.7f - s.char_width_factor) > 0.01f;
        const float spacing = (0.7f - s.char_width_factor) * g * font.height * font.width;
        if (spaced) PS_PUT_REAL(spacing, 2);
        // 7: the string.
        PS_BREAK_LINE(60 - n);
        PS_PUT_CHAR('(');
        for (char ch : characters) {
            const int c = static_cast<unsigned char>(ch);
            continue_string();
            std::string_view swap = a <= 17 ? national_replacement(s.national_set, c) : std::string_view{};
            // Codes above 128 go out as three octal digits, so 233 becomes \351; codes of 128 and
            // below keep their byte unless they are replaced or escaped.
            if (c > 128) {
                PS_PUT_CHAR('\\');
                PS_PUT_CHAR(static_cast<char>('0' + (c >> 6)));
                PS_PUT_CHAR(static_cast<char>('0' + ((c >> 3) & 7)));
                PS_PUT_CHAR(static_cast<char>('0' + (c & 7)));
            } else if (!swap.empty()) {
                PS_PUT_CHAR('\\');
                PS_PUT_TEXT(swap);
            } else {
                if (c == '(' || c == ')' || c == '\\') PS_PUT_CHAR('\\');
                PS_PUT_CHAR(ch);
            }
        }
        PS_PUT_TEXT(") ");
        PS_BREAK_LINE(44);
        // 8: position and operator.
        const float j = s.text_alignment;
        // Right after unaligned text, Gtx2 rotates first by the previous angle, the frame NxtP
        // saved its point in, and then by the difference to reach u.
        if (s.subpath_state == 1) {
            PS_PUT_REAL(u - s.last_angle, 2);
            PS_PUT_REAL(s.last_angle, 2);
            PS_PUT_TEXT(spaced ? "Gax2^" : "Gtx2^");
        } else if (j != 0.0f) {
            PS_PUT_REAL(u, 1);
            if (spaced) PS_PUT_REAL(static_cast<float>(n - 1) * spacing, 1);
            PS_PUT_REAL(j, 2);
            // Justified text starts a fraction f along the baseline: j 0.5, length 100, g 20 and h
            // 14 give 0.47. GtxJ then moves back j times the string width.
            const float f = length > 0.0f ? j * (length - g + h) / length : 0.0f;
            PS_PUT_REAL(s.cur_x + f * dx, 1);
            PS_PUT_REAL(s.cur_y + f * dy, 1);
            PS_PUT_TEXT(spaced ? "GaxJ^" : "GtxJ^");
        } else {
            PS_PUT_REAL(u, 1);
            PS_PUT_REAL(s.cur_x, 1);
            PS_PUT_REAL(s.cur_y, 1);
            PS_PUT_TEXT(spaced ? "GaX^" : "GtX^");
        }
        s.last_angle = u;
        s.cur_x = s.end_x;
        s.cur_y = s.end_y;
        // Only text without alignment leaves a point for the next text to continue from.
        s.subpath_state = j == 0.0f ? 1 : 2;
        return;
    }
    // 9 (too small): only the current point moves; the next text is placed
    // on its own, since this one left no end point in the document.
    s.cur_x = s.end_x;
    s.cur_y = s.end_y;
    s.subpath_state = 2;
}

}  // namespace kvgl::ps
