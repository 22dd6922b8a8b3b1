// Text at the current point and the character attributes: size, shape,
// rotation, shear, justification, font, character set, the escape
// character of text commands and the choice between device (hardware) and
// stroke (software) characters; number formatting, text measurement and
// the proportional stroke fonts 1 to 7.
//
// A text ends at "*." (escape character and full stop) or at its length.
// Commands after the escape character: "." end, "C" carriage return, "N"
// new line, "L"/"U" lower case on/off, "P" nothing, "S" the next character
// from the upper half of the code table, the escape character itself.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kvgl {

// ---- public routines -------------------------------------------------------

void SOFCHA(int mode);                             // 90: 1 stroke characters, 0 device characters
void CESCAP(std::string_view text);                // 91: the escape character (code 32..127)
void CHARI(int value, int width);                  // 142: integer right-aligned in width (1..30)
void CHARF(float value, int width, int decimals);  // 144: fixed-point real
void CHARC(std::string_view text, int length);     // 145
void CHARC(std::string_view text);
void CSIZES(float width, float height);  // 190
void CSHEA(float shear);                 // 192
void CROTA(float angle);                 // 193, radians
void CJUST(float h, float v);            // 195
void CFONT(int font);                    // 196: 0..127, above 7 uses 0
void CLANG(int set);                     // 197: 0..127, 0 gives 2, above 11 uses 2
// 313: software_chars, the escape character as a 4-character word,
// language_requested, font_requested (ni 0..10000, at most 4 given); the
// reals width, height, the glyph factors, sine, cosine, shear, angle,
// just_h, just_v (nr 0..10000, at most 10 given).
void DATCHR(std::span<int> integers, int ni, std::span<float> reals, int nr);
// 316: the width of the widest line of a text and its number of lines.
void DATCXC(std::string_view text, int length, float& width, int& lines);

// ---- internal operations ---------------------------------------------------

// The scan position in a text: kind 3 a character string, kind 5 a
// formatted number (no commands).  report false: errors are not reported
// (the measuring pass in front of a justified text).
struct TextScan {
    std::string_view text;
    int length = 0;
    int kind = 3;
    int position = 0;
    bool lower = false;
    bool special = false;
    int nul_count = 0;
    bool report = true;
};
// Scans the next run into device_interface().text_codes / text_count and
// sets segment_state.
void NEXT_TEXT_SEGMENT(TextScan& scan);
void TEXT_COMMON(int kind, std::string_view text, int length);
// Computes the run's advance and up vector, takes the advance off the line
// offset, and classifies the run's box while clipping is on (else 2).
int TEXT_SEGMENT_EXTENT();
// The window outcodes of the four corners of a box from origin (user
// coordinates) along advance and up: 0 all inside, 4 all beyond one and
// the same side, 1 otherwise.
int CLIP_BOX_TEST(const std::array<float, 3>& origin, const std::array<float, 2>& advance,
                  const std::array<float, 2>& up);
void HARDWARE_TEXT();
// Class 7/1 with the count codes of the run from first, two per word.
void SEND_TEXT_INSTRUCTION(int first, int count);
// The widest line and the number of lines of a text; measure: the device
// may measure it (DATCXC inside a picture, device characters, capability 256).
void TEXT_EXTENT(int kind, std::string_view text, int length, bool measure, float& width, int& lines);
// The advance of the run in the proportional font in use.
float TEXT_WIDTH();
// The glyph number of a code in a proportional font (1..7), and the glyph's
// first stroke word (1-based) and width in design units.
int TEXT_FONT_GLYPH(int font, int code);
void TEXT_FONT_ENTRY(int font, int glyph, int language, int& start, int& width);
// Draws the glyph of code in the font in use as relative steps from the
// current point; u, v: the last pen position relative to the glyph origin.
// False when the glyph would run outside the table or nest calls too deep.
bool CHARACTER_STROKES(int code, float& u, float& v);
// Draws the run in the font in use and moves the current point by A.
void DRAW_STROKE_TEXT();
// Relative move (pen 0) or draw of the current point.
void MOVE_RELATIVE(float dx, float dy, int pen);
// A displacement through the point step, the current user point unchanged.
void OUTPUT_VECTOR(float dx, float dy, int pen);

// The field (resized to width) holds the value right-aligned in the base
// (2..16); returns the leading blanks, -2 for another base (nothing
// written), -1 when the field was filled with "*".
int FORMAT_INTEGER(int value, int base, int width, std::string& field);
// form 'F' fixed point, 'E' or 'e' exponent form with n decimals; returns
// the leading blanks, -1 when the field was filled with "*".
int FORMAT_REAL(float value, char form, int decimals, int width, std::string& field);

}  // namespace kvgl
