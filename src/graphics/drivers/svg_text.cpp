// SVG text, markers and fills: the font table, national characters, text
// groups with their continuation, marker glyphs, and the pattern and
// gradient definitions of fill areas.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "graphics/drivers/svg_driver.hpp"
#include "utility/math_constants.hpp"

namespace kvgl::svg {
namespace {

// Metrics of one font: size times the computed character height gives the font-size, width sets
// the alignment correction, spacing scales letter-spacing, bold adds font-weight, and outline
// strokes the glyphs instead of filling them when the text is not stretched.
struct SvgFont {
    std::string_view family;
    float size;
    float width;
    float spacing;
    bool bold;
    bool outline;
};

// Indexed by the state's font number, which both readers clamp into 0 .. SVG_FONTS-1. Italic does
// not come from a column here; SVG_TEXT gives italic only to font 3.
constexpr std::array<SvgFont, SVG_FONTS> kFonts{{
    {"Courier New, Courier", 1.63997f, 0.99f, 1.43f, false, false},
    {"Arial, Helvetica", 1.3997f, 0.791f, 1.1f, false, false},
    {"Times New Roman, Times", 1.5103f, 0.782f, 1.1f, false, false},
    {"Times New Roman, Times", 1.5103f, 0.782f, 1.05f, false, false},
    {"Arial, Helvetica", 1.3997f, 0.791f, 1.1f, true, false},
    {"Garamond", 1.60183f, 0.78f, 1.1f, false, false},
    {"Times New Roman, Times", 1.5103f, 0.782f, 1.1f, true, false},
    {"Arial, Helvetica", 1.3997f, 0.791f, 1.1f, true, true},
    {"Verdana", 1.38444f, 0.882f, 1.15f, false, false},
    {"Georgia", 1.43936f, 0.816f, 1.1f, false, false},
    {"Palatino Linotype", 1.46072f, 0.757f, 1.1f, false, false},
    {"Garamond", 1.60183f, 0.78f, 1.18f, true, false},
    {"Verdana", 1.38444f, 0.993f, 1.3f, true, false},
    {"Georgia", 1.43936f, 0.921f, 1.21f, true, false},
    {"Palatino Linotype", 1.46072f, 0.757f, 1.1f, true, false},
    {"Georgia", 1.43936f, 0.921f, 1.21f, true, true},
    {"Times New Roman, Times", 1.5103f, 0.782f, 1.1f, true, true},
    {"Verdana", 1.38444f, 0.993f, 1.3f, true, true},
    {"Monotype Corsiva", 1.75439f, 0.791f, 1.1f, false, false},
    {"Wingdings", 1.33486f, 1.15f, 1.5f, false, false},
}};

// The twelve codes a national set may replace. Position k in this array selects column k of
// kNational.
constexpr std::array<int, 12> kNationalCodes{35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// Replacement code points for the sets 2..11; 0 keeps the character.
constexpr std::array<std::array<int, 12>, 10> kNational{{
    {0, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 175},
    {0, 164, 0, 196, 214, 197, 0, 0, 228, 246, 229, 175},
    {0, 0, 167, 196, 214, 220, 0, 0, 228, 246, 252, 223},
    {163, 0, 224, 176, 231, 167, 0, 0, 233, 249, 232, 168},
    {163, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 175},
    {163, 0, 167, 176, 231, 233, 0, 249, 224, 242, 232, 236},
    {163, 0, 167, 161, 209, 191, 0, 0, 176, 241, 231, 0},
    {0, 0, 167, 195, 199, 213, 0, 0, 227, 231, 245, 176},
    {167, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 0},
    {0, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
}};

// Returns the replacement for code in the given set, or 0 when the set lies outside 2..11, the
// code is not one of the twelve, or the set keeps it. For example, set 2 and code 91 find k = 3
// and return kNational[0][3], which is 198.
int national(int set, int code) {
    if (set < 2 || set > 11) return 0;
    for (std::size_t k = 0; k < kNationalCodes.size(); ++k)
        if (kNationalCodes[k] == code) return kNational[static_cast<std::size_t>(set - 2)][k];
    return 0;
}

constexpr std::array<std::string_view, 8> kGlyphs{
    "m0 -2l2 4h-4z", "m0 2l2 -4h -4z", "m-2 0h4m-2 2v-4", "m-2 -2l4 4m-4 0l4 -4",
    "m-2 -2h4v4h-4z", "m-2 0l2 2 2 -2 -2 -2z", "m-1 -2h2l1 1v2l-1 1h-2l-1 -1v-2z",
    "m-2 0h4m-2 2v-4m2 0l-4 4m4 0l-4 -4"};

constexpr std::array<std::string_view, 12> kShapes{
    "M1 1l5 5M1 6l5 -5", "M0 4h8m-4 -4v8", "M0 0l8 8m-8 0l8 -8", "M1 1h5v5h-5z",
    "M1 4l3 3l3 -3l-3 -3z", "M0 8h8l-4 -8z", "M0 0 v8l8 -4z", "M-1 1l5 5l5 -5",
    "M1 -1l5 5l-5 5", "M0 4h2v2h4v-4h-4v2m4 0h2m-4 2v2m0 -6v-2",
    "M0 2h2v-2M0 5h2v3M5 0v2h3M5 8v-3h3M2 2l3 3M2 5l3 -3", "M1 4l3 3v2v-2l3 -3h2h-2l-3 -3v-2v2l-3 3h-2"};

// Writes the characters as XML text. Bytes from 128 up and national replacements become character
// references. Quote, ampersand and angle brackets are also referenced, so they cannot be read as
// markup. The national check runs before the escape check, but none of the twelve codes is one of
// those four.
void put_characters(const std::string& characters) {
    const SVG_STATE& s = svg_state();
    for (char ch : characters) {
        // Going through unsigned char makes bytes above 127 come out as 128..255, not as negative
        // numbers.
        const int c = static_cast<unsigned char>(ch);
        const int swap = c < 128 ? national(s.national_set, c) : 0;
        if (c >= 128)
            SVG_PUT_CHAR_REF(c);
        else if (swap != 0)
            SVG_PUT_CHAR_REF(swap);
        else if (c == '"' || c == '&' || c == '<' || c == '>')
            SVG_PUT_CHAR_REF(c);
        else if (c < 32)
            SVG_PUT_CHAR(' ');  // control bytes are not XML characters
        else
            SVG_PUT_CHAR(ch);
    }
}

}  // namespace

// An out-of-range font number reads the nearest end of the table.
float svg_font_width(int font) { return kFonts[static_cast<std::size_t>(std::clamp(font, 0, SVG_FONTS - 1))].width; }

void svg_close_text() {
    SVG_STATE& s = svg_state();
    SVG_PUT_TEXT("^</text>^</g>^");
    // Cleared so that the next SVG_TEXT cannot continue into the element just closed.
    s.open_text = false;
}

void SVG_TEXT(const std::string& characters) {
    SVG_STATE& s = svg_state();
    const int count = static_cast<int>(characters.size());
    const SvgFont& font = kFonts[static_cast<std::size_t>(std::clamp(s.font, 0, SVG_FONTS - 1))];
    // 1.
    const float m = s.end_x - s.cur_x, o = s.end_y - s.cur_y;
    const float r = std::sqrt(m * m + o * o);
    const float a = count > 0 ? r / static_cast<float>(count) : 0.0f;
    const float cw = a * s.width_ratio;
    const float u1 = s.centre_x - s.cur_x, u2 = s.centre_y - s.cur_y;
    // The cross product of the baseline and the vector to the centre point, divided by r, is the
    // perpendicular distance, which gives the character height. With the centre at (0,20): cross =
    // 100 × 20 = 2000, and ch = 2000 / 100 × height_ratio.
    const float cross = m * u2 - o * u1;
    const float ch = r > 0.0f ? cross / r * s.height_ratio : 0.0f;
    // 2.
    if (count == 0 || cw < 1.0f || ch < 1.0f) {
        s.cur_x = s.end_x;
        s.cur_y = s.end_y;
        s.pen = s.alignment != 0.0f ? SVG_PEN_UP : SVG_PEN_TEXT;
        return;
    }
    // 3.
    const float angle = SVG_ANGLE(m, o);
    // Dot product over cross product is the tangent of the lean of the up vector away from the
    // perpendicular. It is converted to degrees.
    const float skew = std::atan((m * u1 + o * u2) / cross) * 180.0f / talvex::PI_F;
    const float fs = font.size * ch;
    // Horizontal stretch relative to a 0.7 width-to-height ratio. For example, cw = 7 and ch = 10
    // give wh = 1, and no scale is written.
    const float wh = cw / ch / 0.7f;
    const bool scaled = std::fabs(wh - 1.0f) > 0.01f;
    // 4: continuation of the open text element.
    const bool continues = s.open_text && s.pen == SVG_PEN_TEXT && angle == s.text_angle && skew == s.text_skew &&
                           s.font == s.text_font && s.width_ratio == s.text_q &&
                           std::fabs(wh - s.text_scale) <= 0.01f && std::fabs(fs - s.text_size) <= 0.1f;
    if (!continues) {
        // 5.
        SVG_CLOSE_PENDING();
        // These are the values the continuation test compares against on later calls.
        s.text_angle = angle;
        s.text_skew = skew;
        s.text_scale = wh;
        s.text_size = fs;
        s.text_font = s.font;
        s.text_q = s.width_ratio;
        // 6: position and anchor.
        const float n = s.cur_x, p = s.cur_y;
        const float k = s.alignment;
        int g = 0, y = 0;
        std::string_view anchor;
        // Unaligned text starts at the rounded current point. y is flipped as s.hv minus the
        // rounded coordinate.
        if (k == 0.0f) {
            g = trunc_int(n + 0.5f);
            y = s.hv - trunc_int(p + 0.5f);
        } else {
            // t is the distance from the start to the far edge of the last character: r - a + cw.
            // For example, 100 - 10 + 7 = 97. (bx, by) covers t along the baseline. (lx, ly) is
            // the share of it outside the font's nominal width.
            const float t = r - a + cw;
            const float bx = m * t / r, by = o * t / r;
            const float lx = (1.0f - font.width) * bx, ly = (1.0f - font.width) * by;
            // Alignment above 0.75 anchors at the end and 0.25..0.75 anchors at the middle. Below
            // that, text is start-anchored with no text-anchor attribute. Each case shifts by l
            // times the distance of k from its anchor's own alignment: 1, 0.5 or 0.
            if (k > 0.75f) {
                anchor = "end";
                g = trunc_int(n + bx - lx * (1.0f - k));
                y = s.hv - trunc_int(p + by - ly * (1.0f - k));
            } else if (k >= 0.25f) {
                anchor = "middle";
                g = trunc_int(n + bx / 2.0f + lx * (k - 0.5f));
                y = s.hv - trunc_int(p + by / 2.0f + ly * (k - 0.5f));
            } else {
                g = trunc_int(n + lx * k);
                y = s.hv - trunc_int(p + ly * k);
            }
        }
        // 7: the group and the element opening.
        SVG_PUT_TEXT("<g transform=\"translate(");
        SVG_PUT_INT(g);
        SVG_PUT_CHAR(',');
        SVG_PUT_INT(y);
        if (angle > 0.1f) {
            SVG_PUT_TEXT(") rotate(");
            SVG_PUT_REAL(-angle, 1);
        }
        if (std::fabs(skew) > 0.1f) {
            SVG_PUT_TEXT(") skewX(");
            SVG_PUT_REAL(-skew, 1);
        }
        if (scaled) {
            SVG_PUT_TEXT(") scale(");
            SVG_PUT_REAL(wh, 3);
            SVG_PUT_TEXT(",1");
        }
        SVG_PUT_TEXT(")\" >^<text x=\"0\" y=\"0\" font-family=\"");
        SVG_PUT_TEXT(font.family);
        SVG_PUT_TEXT("\"^font-size=\"");
        SVG_PUT_INT(trunc_int(fs + 0.5f));
        if (font.bold) SVG_PUT_TEXT("\" font-weight=\"bold");
        if (s.font == 3) SVG_PUT_TEXT("\" font-style=\"italic");
        // Spacing changes only when width_ratio is not 0.7. It is divided by wh because the scale
        // transform stretches it again. For example, width_ratio 0.6, a = 10, spacing 1.1 and wh =
        // 1 give 1.1. A ratio above 0.7 gives a negative spacing.
        if (std::fabs(s.width_ratio - 0.7f) > 0.01f) {
            SVG_PUT_TEXT("\" letter-spacing=\"");
            SVG_PUT_REAL((0.7f - s.width_ratio) * a * font.spacing / wh, 2);
        }
        if (!anchor.empty()) {
            SVG_PUT_TEXT("\" text-anchor=\"");
            SVG_PUT_TEXT(anchor);
        }
        SVG_PUT_TEXT("\"^fill=");
        // Outline fonts get no fill and a stroke in the colour, with the width divided by wh to
        // undo the scale. Stretched text falls back to a plain fill.
        if (font.outline && !scaled) {
            SVG_PUT_TEXT("\"none\" stroke-width=\"");
            SVG_PUT_REAL(s.width_effect / wh, 1);
            SVG_PUT_TEXT("\" stroke=");
        }
        SVG_PUT_COLOUR(s.colour_effect);
        SVG_PUT_TEXT(" >^");
    }
    // 8: the characters.
    put_characters(characters);
    // 9.
    if (s.alignment != 0.0f) {
        svg_close_text();
        s.pen = SVG_PEN_UP;
    } else {
        s.pen = SVG_PEN_TEXT;
        s.open_text = true;
    }
    // 10.
    s.cur_x = s.end_x;
    s.cur_y = s.end_y;
}

// Type 0, and any type outside 0..8, draws a filled circle of radius s.u. Types 1..8 stroke
// kGlyphs[type - 1] in a group scaled by a quarter of marker_size. The stroke width is divided by
// that scale so the drawn width stays s.nominal. A zero scale writes nominal unchanged.
void SVG_MARKER(int type) {
    SVG_STATE& s = svg_state();
    SVG_CLOSE_PENDING();
    const int t = type > 8 || type < 0 ? 0 : type;
    const int x = trunc_int(s.cur_x + 0.5f);
    const int y = s.hv - trunc_int(s.cur_y + 0.5f);
    if (t == 0) {
        SVG_PUT_TEXT("<circle cx=\"");
        SVG_PUT_INT(x);
        SVG_PUT_TEXT("\" cy=\"");
        SVG_PUT_INT(y);
        SVG_PUT_TEXT("\" r=\"");
        SVG_PUT_REAL(s.u, 1);
        SVG_PUT_TEXT("\" stroke=\"none\" fill=");
        SVG_PUT_COLOUR(s.colour_effect);
        SVG_PUT_TEXT(" />^");
    } else {
        const float k = 0.25f * s.marker_size;
        SVG_PUT_TEXT("<g transform=\"translate(");
        SVG_PUT_INT(x);
        SVG_PUT_CHAR(',');
        SVG_PUT_INT(y);
        SVG_PUT_TEXT(") scale(");
        SVG_PUT_REAL(k, 1);
        SVG_PUT_TEXT(")\" >^<path fill=\"none\" stroke=");
        SVG_PUT_COLOUR(s.colour_effect);
        SVG_PUT_TEXT(" stroke-width=\"");
        SVG_PUT_REAL(k > 0.0f ? s.nominal / k : s.nominal, 1);
        SVG_PUT_TEXT("\" d=\"");
        SVG_PUT_TEXT(kGlyphs[static_cast<std::size_t>(t - 1)]);
        SVG_PUT_TEXT("\" />^</g>^");
    }
    s.pen = SVG_PEN_UP;
}

// Builds the path opening for the fill style and stores it in fill_opening without writing it. A
// gradient or pattern definition is written only the first time defined_fills sees that style
// value; later uses just reference its id.
void SVG_BEGIN_FILL() {
    SVG_STATE& s = svg_state();
    const int style = s.fill_style;
    std::string opening;
    if (style >= 1024) {
        // Fields of the style: bits 0-3 give c1, bits 4-7 give c2, bit 8 asks for three stops, and
        // bits 10-12 give the kind, where 5 to 7 all mean radial. For example, 5411 gives c1 = 3,
        // c2 = 2, three stops and radial.
        const int c1 = style % 16, c2 = (style / 16) % 16;
        const bool three = (style / 256) % 2 == 1;
        const int kind = std::min((style / 1024) % 8, 5);
        const bool radial = kind == 5;
        if (s.defined_fills.insert(style).second) {
            SVG_PUT_TEXT(radial ? "<defs><radialGradient id=\"rg" : "<defs><linearGradient id=\"lg");
            SVG_PUT_INT(style);
            if (radial)
                SVG_PUT_TEXT("\" cx=\"50%\" cy=\"50%\" r=\"60%\">^");
            else if (kind == 2)
                SVG_PUT_TEXT("\" x2=\"0%\" y1=\"100%\" y2 = \"0%");
            else if (kind == 3)
                SVG_PUT_TEXT("\" y2=\"100%");
            else if (kind == 4)
                SVG_PUT_TEXT("\" y1=\"100%\" y2 = \"0%");
            SVG_PUT_TEXT(radial ? "<stop offset=\"0%\" stop-color=" : "\">^<stop offset=\"5%\" stop-color=");
            SVG_PUT_COLOUR(c2);
            SVG_PUT_TEXT(" />^");
            if (three) {
                SVG_PUT_TEXT("<stop offset=\"50%\" stop-color=");
                SVG_PUT_COLOUR(c1);
                SVG_PUT_TEXT(" />^");
            }
            SVG_PUT_TEXT(radial ? "<stop offset=\"100%\" stop-color=" : "<stop offset=\"95%\" stop-color=");
            SVG_PUT_COLOUR(three ? c2 : c1);
            SVG_PUT_TEXT(radial ? " />^</radialGradient></defs>^" : " />^</linearGradient></defs>^");
        }
        opening = std::string("<path fill=\"url(#") + (radial ? "rg" : "lg") + std::to_string(style) + ")\"";
    } else if (style >= 128) {
        // shape is p mod 12. q = p / 12 is split triangularly: f is the smallest value with
        // f(f+1)/2 > q, and g = q - f(f-1)/2, so 0 ≤ g < f. For example, q = 4 gives f = 3 and g =
        // 1. f colours the shape and g the background.
        const int p = style - 128;
        const int shape = p % 12, q = p / 12;
        int f = 1;
        while (f * (f + 1) / 2 <= q) ++f;
        const int g = q - f * (f - 1) / 2;
        // The tile size is read only when the pattern is first defined. A later change to s.tile
        // does not affect a style that is already defined.
        const int tile = trunc_int(s.tile + 0.5f);
        if (s.defined_fills.insert(style).second) {
            SVG_PUT_TEXT("<defs><pattern id=\"p");
            SVG_PUT_INT(style);
            SVG_PUT_TEXT("\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"^");
            SVG_PUT_TEXT("x=\"0\" y=\"0\" width=\"");
            SVG_PUT_INT(tile);
            SVG_PUT_TEXT("\" height=\"");
            SVG_PUT_INT(tile);
            SVG_PUT_TEXT("\" viewBox=\"0 0 8 8\" >^<path fill=");
            SVG_PUT_COLOUR(g);
            SVG_PUT_TEXT(" d=\"M0 0h8v8h-8z\" />^");
            SVG_PUT_TEXT("<path fill=");
            // Shapes 3 to 6 are filled. All the other shapes are stroked with no fill.
            if (shape < 3 || shape > 6) SVG_PUT_TEXT("\"none\" stroke=");
            SVG_PUT_COLOUR(f);
            SVG_PUT_TEXT(" d=\"");
            SVG_PUT_TEXT(kShapes[static_cast<std::size_t>(shape)]);
            SVG_PUT_TEXT("\" />^</pattern></defs>^");
        }
        opening = "<path fill=\"url(#p" + std::to_string(style) + ")\"";
    } else {
        // Solid: fill and stroke in the colour in effect.
        const std::string colour = svg_colour_text(s.colour_effect);
        opening = "<path fill=" + colour + " stroke=" + colour;
    }
    s.fill_opening = opening;
}

}  // namespace kvgl::svg
