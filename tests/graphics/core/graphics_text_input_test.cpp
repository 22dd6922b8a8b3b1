// ctest-labels: graphics_text_input
// Text and character attributes, number formatting, the proportional
// stroke fonts, colour, graphic input and device windows, on the recording
// driver.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_text_fonts.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace graphics_text_input_tests {

using namespace kvgl;
using kvgl::testing::ends_run;
using kvgl::testing::lines_starting;
using kvgl::testing::listed_points;
using kvgl::testing::listed_words;

namespace {

// A workstation (the recording driver) with picture 1 open.
class TextKernel : public kvgl::testing::RecordingPicture {
protected:
    // Line code 0 only moves the current point; nothing is drawn.
    static void at(float x, float y) { LINE(x, y, 0); }
};

// The point of a class 5 listing line ("INSTR 5/9: x y z").
kvgl::testing::ListedPoint point_of(const std::string& line) {
    kvgl::testing::ListedPoint p;
    // The three numbers after the first ':' become x, y and z.
    std::istringstream in(line.substr(line.find(':') + 1));
    in >> p.x >> p.y >> p.z;
    return p;
}

// ---- scanner -----------------------------------------------------------------

TEST_F(TextKernel, ScannerCommandsAndSegments) {
    struct Case {
        std::string text;
        std::vector<std::string> drawn;
        int error;  // code reported, 0 none
    };
    const std::string letters(200, 'Q');
    // "*." ends the text and "**" is a literal star. An unknown command such as "*X" reports 172
    // and stops. "*L" and "*U" switch case, and lower case turns '[' into '{'. 200 letters are
    // sent as 80, 80 and 40. NUL bytes report 172, while other control bytes and high bytes come
    // out as blanks.
    const std::vector<Case> cases{
        {"AB*.CD", {"AB"}, 0},
        {"AB**CD", {"AB*CD"}, 0},
        {"AB*X", {"AB"}, 172},
        {"AB", {"AB"}, 0},
        {"*LHELLO*UWORLD*.", {"helloWORLD"}, 0},
        {"*LA[Z*.", {"a{z"}, 0},
        {"A*PB*.", {"AB"}, 0},
        {letters, {letters.substr(0, 80), letters.substr(0, 80), letters.substr(0, 40)}, 0},
        {std::string("A\0\0\0B", 5), {"A  "}, 172},
        {std::string("A\x01\x85", 3), {"A  "}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case rebuilds the kernel and picture so that an error from one case cannot carry
        // into the next.
        talvex::reset_run_state();
        rec.install();
        NITDEV(1);
        BGNPIC(1);
        SOFCHA(0);
        rec.clear();
        CHARC(c.text);
        EXPECT_EQ(sent_texts(), c.drawn);
        const GRAPHICS_STATE& g = graphics_state();
        EXPECT_EQ(g.error_number * 10 + g.error_severity, c.error);
    }
}

TEST_F(TextKernel, SpecialCharacterAndNewLine) {
    // SOFCHA(0) makes text go to the device as INSTR 7/1 strings.
    SOFCHA(0);
    CHARC("*SA*.");
    // The code travels in the high half of the first word.
    EXPECT_EQ(device_interface().word(1), make_instruction(7, 1, 1));
    // "*SA" is 'A' + 128 = 193, stored in the high byte.
    EXPECT_EQ(device_interface().word(2), 193 * 256);

    rec.clear();
    at(0.2f, 0.5f);
    // ONE starts at (0.2,0.5), height 0.025 and width 0.0125. Its up corner is (0.2,0.525). "*N"
    // starts TWO at x = 0.2, one height lower, and its end lies at 0.2 + 3 × 0.0125.
    CHARC("ONE*NTWO*.");
    // Frames: ONE's up corner and end, then TWO's (one height lower, at the start).
    std::vector<kvgl::testing::ListedPoint> frames;
    for (const std::string& line : rec.lines())
        if (line.starts_with("INSTR 5/9") || line.starts_with("INSTR 5/5")) frames.push_back(point_of(line));
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_NEAR(frames[0].x, 0.2f, 1e-6f);
    EXPECT_NEAR(frames[0].y, 0.5f + 0.025f, 1e-6f);
    EXPECT_NEAR(frames[2].x, 0.2f, 1e-6f);
    EXPECT_NEAR(frames[2].y, 0.5f - 0.025f + 0.025f, 1e-6f);
    EXPECT_NEAR(frames[3].x, 0.2f + 3 * 0.0125f, 1e-6f);
    EXPECT_NEAR(frames[3].y, 0.5f - 0.025f, 1e-6f);
}

// ---- hardware text -------------------------------------------------------------

TEST_F(TextKernel, HardwareTextEncodingOncePerPicture) {
    SOFCHA(0);
    // The first text of a picture also sends the font, shape and justification words. Afterwards
    // the three change flags read 0.
    CHARC("ABC", 3);
    const std::vector<std::string> expected{
        "INSTR 8/12 n2", "INSTR 8/13 n0", "INSTR 5/1: 0 0 0", "INSTR 5/9: 0 0.025 0", "INSTR 5/5: 0.0375 0 0",
        "INSTR 4/7 n2: 0.7 0.5", "INSTR 4/4 n2: 0 0", "INSTR 7/1 n3: \"ABC\""};
    EXPECT_TRUE(kvgl::testing::compare_listing(expected, rec.lines()));
    const DEVICE_INTERFACE& d = device_interface();
    // Two characters per word with the first in the high byte: 'A' × 256 + 'B' = 16706. An odd
    // final 'C' is padded: 67 × 256 = 17152.
    EXPECT_EQ(d.word(2), 16706);
    EXPECT_EQ(d.word(3), 17152);
    EXPECT_EQ(d.instruction_block[0], 3);
    EXPECT_EQ(d.font_changed, 0);
    EXPECT_EQ(d.shape_changed, 0);
    EXPECT_EQ(d.just_changed, 0);

    rec.clear();
    CHARC("DE");
    // Later text sends only its frame and string. The frame continues from the end of "ABC", at
    // 0.0375.
    const std::vector<std::string> second{"INSTR 5/9: 0.0375 0.025 0", "INSTR 5/5: 0.0625 0 0", "INSTR 7/1 n2: \"DE\""};
    EXPECT_TRUE(kvgl::testing::compare_listing(second, rec.lines()));
}

TEST_F(TextKernel, ChangedWordsOnlyRecordedWhileOutputIsOff) {
    SOFCHA(0);
    device_interface().device_output = false;
    // While output is off, the changes are only flagged (value 2). BGNPIC sets them back to 1, so
    // they are sent again in the new picture.
    CHARC("AB");
    EXPECT_EQ(device_interface().font_changed, 2);
    EXPECT_EQ(device_interface().shape_changed, 2);
    device_interface().device_output = true;
    BGNPIC(2);
    EXPECT_EQ(device_interface().font_changed, 1) << "every picture sends them again";
}

TEST_F(TextKernel, PartlyVisibleHardwareTextKeepsTheInsideRun) {
    GRAPHICS_STATE& g = graphics_state();
    SOFCHA(0);
    // Each character is now 0.05 wide. From x = 0.9, only A and B fit before x = 1, and the frame
    // ends at 1.0.
    CSIZES(0.05f, 0.05f);
    CLICTL(1);
    at(0.9f, 0.5f);
    rec.clear();
    CHARC("ABCDEF");
    EXPECT_EQ(sent_texts(), std::vector<std::string>{"AB"});
    // The frame spans the two kept characters from the start.
    const auto frame = lines_starting(rec.lines(), "INSTR 5/5");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(point_of(frame[0]).x, 1.0f, 1e-6f);
    // The current point still advances past all six characters: 0.9 + 6 × 0.05 = 1.2.
    EXPECT_NEAR(g.user_point[0], 0.9f + 6 * 0.05f, 1e-6f);
    EXPECT_TRUE(g.clip_on);

    rec.clear();
    // -0.5 to -0.2 lies wholly left of the window, so nothing is sent, yet the point still
    // advances to -0.2.
    at(-0.5f, 0.5f);
    CHARC("ABCDEF");
    EXPECT_EQ(sent_texts(), std::vector<std::string>{}) << "wholly outside";
    EXPECT_NEAR(g.user_point[0], -0.5f + 0.3f, 1e-6f);
}

TEST_F(TextKernel, JustifiedTextCentresAndKeepsThePoint) {
    SOFCHA(0);
    CJUST(0.5f, 0.5f);
    at(0.5f, 0.5f);
    rec.clear();
    CHARC("ABCD");
    // Width is four advances less the blank 0.3 of a width after the last glyph: 0.04625. Centring
    // puts the up corner at x = 0.5 - 0.023125, y = 0.5 - 0.0125 + 0.025.
    const float w = 4 * 0.0125f - 0.3f * 0.0125f;
    const auto up = lines_starting(rec.lines(), "INSTR 5/9");
    ASSERT_EQ(up.size(), 1u);
    const auto p = point_of(up[0]);
    EXPECT_NEAR(p.x, 0.5f - w / 2, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f - 0.0125f + 0.025f, 1e-6f);
    float x = 0, y = 0, z = 0;
    DATUSR(x, y, z);
    // Justification moves only the drawn text; the current point stays at (0.5,0.5).
    EXPECT_NEAR(x, 0.5f, 1e-7f);
    EXPECT_NEAR(y, 0.5f, 1e-7f);
}

TEST_F(TextKernel, DeviceMeasuresTextThroughControl74) {
    SOFCHA(0);
    // With this capability set, DATCXC asks the device to measure each line with a CTRL 74. The
    // first word of each request is minus the length of its line: -2 for "AB" and -3 for "CDE".
    device_interface().info(1, SLOT_CAPS) |= CAP_DEVICE_MEASURES_TEXT;
    float width = 0;
    int lines = 0;
    DATCXC("AB*NCDE", 7, width, lines);
    EXPECT_EQ(lines, 2);
    const auto ctrl = lines_starting(rec.lines(), "CTRL 74 q5");
    ASSERT_EQ(ctrl.size(), 2u);
    EXPECT_EQ(listed_words(ctrl[0])[0], -2);
    EXPECT_EQ(listed_words(ctrl[1])[0], -3);
    // The recorder leaves the estimate in place: the measured widths equal
    // the estimate (no empty part taken off a measured segment is wrong
    // here: the empty part of the last glyph still goes).
    EXPECT_NEAR(width, 3 * 0.0125f - 0.3f * 0.0125f, 1e-6f);
}

// ---- number formatting ----------------------------------------------------------

TEST(TextFormatting, IntegersFillTheirFieldInAnyBaseOrStarsWhenTooWide) {
    struct Case {
        int value, base, width;
        std::string field;
        int result;
    };
    // The result counts the leading blanks, or is -1 when the field is filled with stars. For
    // example, "  -42" in width 5 gives 2. The smallest int is written as -2147483647 - 1 because
    // 2147483648 does not fit in int.
    const std::vector<Case> cases{
        {-42, 10, 5, "  -42", 2},
        {123456, 10, 3, "***", -1},
        {255, 16, 4, "  FF", 2},
        {5, 2, 4, " 101", 1},
        {0, 10, 1, "0", 0},
        {-2147483647 - 1, 10, 11, "-2147483648", 0},
        {-7, 10, 1, "*", -1},
    };
    for (const Case& c : cases) {
        std::string field;
        EXPECT_EQ(FORMAT_INTEGER(c.value, c.base, c.width, field), c.result) << c.value;
        EXPECT_EQ(field, c.field);
    }
    std::string untouched = "keep";
    // Bases outside the accepted range, such as 17 and 1, return -2 and leave the field untouched.
    EXPECT_EQ(FORMAT_INTEGER(5, 17, 4, untouched), -2);
    EXPECT_EQ(untouched, "keep");
    EXPECT_EQ(FORMAT_INTEGER(5, 1, 4, untouched), -2);
}

TEST(TextFormatting, RealsRoundIntoFixedAndExponentFields) {
    struct Case {
        float value;
        char form;
        int n, width;
        std::string field;
    };
    // Ties round away from zero: 0.125 becomes 0.13 and -2.5 becomes -3. The leading zero is
    // dropped when the width is short, giving ".50". 99.96 rounds up to 100.0, which needs 5
    // places, so width 4 gives stars. A lower-case 'e' gives a lower-case exponent.
    const std::vector<Case> cases{
        {3.14159f, 'F', 2, 6, "  3.14"},
        {0.5f, 'F', 2, 4, "0.50"},
        {0.5f, 'F', 2, 3, ".50"},
        {-1234.5f, 'E', 2, 8, "-.12E+04"},
        {1234.5f, 'E', 2, 8, "1.23E+03"},
        {0.125f, 'F', 2, 5, " 0.13"},
        {-2.5f, 'F', 0, 4, " -3."},
        {0.0f, 'F', 2, 5, " 0.00"},
        {0.0f, 'E', 1, 7, "0.0E+00"},
        {1234.5f, 'e', 2, 9, " 1.23e+03"},
        {99.96f, 'F', 1, 5, "100.0"},
        {99.96f, 'F', 1, 4, "****"},
        {0.001f, 'F', 2, 5, " 0.00"},
        {0.006f, 'F', 2, 5, " 0.01"},
        {-0.25f, 'F', 2, 4, "-.25"},
    };
    for (const Case& c : cases) {
        std::string field;
        FORMAT_REAL(c.value, c.form, c.n, c.width, field);
        EXPECT_EQ(field, c.field) << c.value << " " << c.form << c.width << "." << c.n;
    }
}

// FORMAT_REAL against the C library on random values away from decimal ties.
TEST(TextFormatting, RealsAgreeWithTheCLibrary) {
    // The fixed seed gives the same values every run, spanning magnitudes from about 1e-6 to 1e7.
    std::mt19937 gen(20240305);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-6, 7);
    int compared = 0;
    for (int k = 0; k < 10000; ++k) {
        const float v = static_cast<float>(mantissa(gen) * std::pow(10.0, exponent(gen)));
        for (int n = 0; n <= 6; ++n) {
            // Skip values within a millionth of a unit of a tie of either form.
            const double x = std::fabs(static_cast<double>(v));
            const double f = x * std::pow(10.0, n);
            // Values within a millionth of a half unit at n decimals are skipped, so the test
            // never depends on which way a near-tie happens to round.
            if (std::fabs(f - std::floor(f) - 0.5) < 1e-6) continue;
            char buffer[64];
            // Both forms keep their point with no decimals ("#").
            std::snprintf(buffer, sizeof buffer, "%#*.*f", 30, n, static_cast<double>(v));
            std::string field;
            FORMAT_REAL(v, 'F', n, 30, field);
            const std::string expected = buffer;
            ASSERT_EQ(field, expected) << v << " F" << n;

            if (x != 0.0) {
                // The same tie check for the E form, applied to the value scaled to one leading
                // digit and n decimals.
                const double m = x / std::pow(10.0, std::floor(std::log10(x))) * std::pow(10.0, n);
                if (std::fabs(m - std::floor(m) - 0.5) < 1e-5) continue;
            }
            std::snprintf(buffer, sizeof buffer, "%#*.*E", 20, n, static_cast<double>(v));
            FORMAT_REAL(v, 'E', n, 20, field);
            ASSERT_EQ(field, buffer) << v << " E" << n;
            ++compared;
        }
    }
    // Most of the 70000 value and decimal pairs must have reached the E comparison, so the skips
    // stay rare.
    EXPECT_GT(compared, 60000);
}

TEST_F(TextKernel, NumbersAreDrawnAsTheirFields) {
    SOFCHA(0);
    // CHARI and CHARF draw exactly the fields that FORMAT_INTEGER and FORMAT_REAL give for the
    // same arguments.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[] { CHARI(-42, 5); }, "  -42"},
        {[] { CHARI(123456, 3); }, "***"},
        {[] { CHARF(3.14159f, 6, 2); }, "  3.14"},
        {[] { CHARF(0.5f, 4, 2); }, "0.50"},
        {[] { CHARF(0.5f, 3, 2); }, ".50"},
        {[] { CHARF(-1.5f, 5, 1); }, " -1.5"},
    };
    for (const auto& [call, drawn] : cases) {
        rec.clear();
        call();
        EXPECT_EQ(sent_texts(), std::vector<std::string>{drawn});
    }
    // The escape character means nothing in a number.
    CESCAP("-");
    rec.clear();
    CHARF(-1.5f, 5, 1);
    EXPECT_EQ(sent_texts(), std::vector<std::string>{" -1.5"});
    EXPECT_EQ(graphics_state().error_number, 0);
}

// ---- attributes ------------------------------------------------------------------

TEST_F(TextKernel, FontAndCharacterSetSelection) {
    DEVICE_INTERFACE& d = device_interface();
    CFONT(9);
    // Font 9 is not taken on this driver, so the font stays 0, while DATCHR still reports 9 as
    // requested.
    EXPECT_EQ(d.font, 0);
    std::array<int, 4> ints{};
    std::array<float, 10> reals{};
    DATCHR(ints, 4, reals, 10);
    EXPECT_EQ(ints[0], 1);
    // The escape character '*' is in the low byte, with blanks (0x20) in the other three bytes.
    EXPECT_EQ(ints[1], '*' + 0x20202000);
    EXPECT_EQ(ints[2], 2);
    EXPECT_EQ(ints[3], 9);
    EXPECT_EQ(reals[0], 0.0125f);
    EXPECT_EQ(reals[5], 1.0f);
    CLANG(0);
    // CLANG(0) requests and uses set 2. 12 is recorded as requested but the set stays 2, and 3 is
    // taken.
    EXPECT_EQ(d.language_requested, 2);
    EXPECT_EQ(d.language, 2);
    CLANG(12);
    EXPECT_EQ(d.language_requested, 12);
    EXPECT_EQ(d.language, 2);
    CLANG(3);
    EXPECT_EQ(d.language, 3);
    CFONT(7);
    EXPECT_EQ(d.font, 7);
    EXPECT_EQ(d.font_changed, 1);
    CROTA(0.5f);
    EXPECT_FLOAT_EQ(d.rotation_sine, std::sin(0.5f));
    CSIZES(0.1f, 0.2f);
    EXPECT_TRUE(d.size_given);
    std::array<int, 2> two{-1, -1};
    DATCHR(two, 1, {}, 0);
    EXPECT_EQ(two[1], -1) << "only the count asked for";
    // Font 128 ends the run, blaming argument 1.
    EXPECT_TRUE(ends_run([] { CFONT(128); }));
    EXPECT_EQ(graphics_state().error_argument, 1);
}

TEST_F(TextKernel, AttributeArgumentsAreChecked) {
    struct Case {
        std::function<void()> call;
        int argument;
    };
    // Each call has one argument out of range. It must end the run with error 11, blaming that
    // argument's position.
    const std::vector<Case> cases{
        {[] { SOFCHA(2); }, 1},
        {[] { CESCAP("\x1f"); }, 1},
        {[] { CHARI(1, 31); }, 2},
        {[] { CHARF(1, 0, 1); }, 2},
        {[] { CLANG(-1); }, 1},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ends_run(c.call));
        EXPECT_EQ(graphics_state().error_number, 11);
        EXPECT_EQ(graphics_state().error_argument, c.argument);
        talvex::reset_run_state();
        rec.install();
        NITDEV(1);
        BGNPIC(1);
    }
}

// ---- proportional fonts -----------------------------------------------------------

// Widths of the glyphs of a Hershey font file, in file order.
std::vector<int> hershey_widths(const std::string& family) {
    // In each JHF line, columns 8 and 9 hold the left and right bounds as letters counted from
    // 'R', so the width is their difference. A missing file gives an empty vector. Shorter lines
    // are skipped.
    std::ifstream in("/usr/share/hershey-fonts/" + family + ".jhf");
    std::vector<int> widths;
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= 10) widths.push_back((line[9] - 'R') - (line[8] - 'R'));
    return widths;
}

TEST(TextFonts, EveryGlyphEndsInsideItsFont) {
    const auto headers = text_font_headers();
    const auto words = text_font_words();
    for (int font = 1; font <= 7; ++font) {
        const TextFontHeader& h = headers[static_cast<std::size_t>(font)];
        // Words are numbered from 1 (words[p - 1]). A font ends where the next one starts, and
        // font 7 ends after the last word.
        const int end = font < 7 ? headers[static_cast<std::size_t>(font + 1)].first_word
                                 : static_cast<int>(words.size()) + 1;
        EXPECT_LT(end - h.first_word, 4096) << font;
        for (int code = 32; code <= h.highest_code; ++code) {
            for (int set = 1; set <= 11; ++set) {
                int start = 0, width = 0;
                TEXT_FONT_ENTRY(font, TEXT_FONT_GLYPH(font, code), set, start, width);
                ASSERT_GE(start, h.first_word) << font << " " << code;
                int p = start, open = 0, back = 0;
                for (int steps = 0;; ++steps) {
                    ASSERT_LT(p, end) << "font " << font << " code " << code;
                    ASSERT_LT(steps, 4096);
                    const int w = words[static_cast<std::size_t>(p - 1)];
                    // Top field 1 calls the word at the 12-bit offset from the font's start and
                    // returns to p + 1. Field 0 ends the glyph, or returns when inside a call.
                    // Fields 2 and 3 step on by one. Only one call level is allowed.
                    if (w >> 12 == 1) {
                        ASSERT_EQ(open, 0) << "at most one open call";
                        open = 1;
                        back = p + 1;
                        p = h.first_word + (w & 0xFFF);
                    } else if (w >> 12 == 0) {
                        if (open == 0) break;
                        open = 0;
                        p = back;
                    } else {
                        ASSERT_TRUE(w >> 12 == 2 || w >> 12 == 3);
                        ++p;
                    }
                }
            }
        }
    }
}

TEST(TextFonts, WidthsAreThoseOfTheSourceFiles) {
    // Fonts 1 and 6 are both checked against the futural widths.
    const std::map<int, std::string> family{{1, "futural"}, {2, "futuram"}, {3, "timesr"}, {4, "timesi"}, {5, "scripts"}, {6, "futural"}, {7, "symbolic"}};
    for (const auto& [font, name] : family) {
        const auto widths = hershey_widths(name);
        ASSERT_EQ(widths.size(), 96u) << name;
        for (int code = 32; code <= 127; ++code) {
            if (font <= 4 && std::string_view("#$@[\\]^`{|}~").find(static_cast<char>(code)) != std::string_view::npos)
                continue;  // national positions: through the character set
            int start = 0, width = 0;
            TEXT_FONT_ENTRY(font, TEXT_FONT_GLYPH(font, code), 1, start, width);
            EXPECT_EQ(width, widths[static_cast<std::size_t>(code - 32)]) << name << " " << code;
        }
        int start = 0, width = 0;
        // Set 1 keeps the code's own glyph even at a national position.
        TEXT_FONT_ENTRY(font, TEXT_FONT_GLYPH(font, '['), 1, start, width);
        EXPECT_EQ(width, widths['[' - 32]) << "set 1 gives the code's own glyph";
    }
    const auto greek = hershey_widths("greek");
    int start = 0, width = 0;
    // Font 6, code 176, in set 2 must have the width of Greek 'A'.
    TEXT_FONT_ENTRY(6, TEXT_FONT_GLYPH(6, 176), 2, start, width);
    EXPECT_EQ(width, greek['A' - 32]);
}

TEST(TextFonts, GlyphNumbers) {
    // Codes below 32 give glyph 1, as does a code past the font's range (font 5 at 198, font 6 at
    // 242). For font 1, code 65 gives 65 - 31 = 34.
    EXPECT_EQ(TEXT_FONT_GLYPH(1, 31), 1);
    EXPECT_EQ(TEXT_FONT_GLYPH(1, 65), 34);
    EXPECT_EQ(TEXT_FONT_GLYPH(1, 198), 135);
    EXPECT_EQ(TEXT_FONT_GLYPH(5, 198), 1);
    EXPECT_EQ(TEXT_FONT_GLYPH(6, 175), 144);
    EXPECT_EQ(TEXT_FONT_GLYPH(6, 176), 97);
    EXPECT_EQ(TEXT_FONT_GLYPH(6, 241), 162);
    EXPECT_EQ(TEXT_FONT_GLYPH(6, 242), 1);
}

class FontKernel : public TextKernel {
protected:
    // The strokes of a text as (move, x, y), at the origin.
    std::vector<kvgl::testing::ListedPoint> strokes(const std::string& text) {
        // Every text is drawn from the same point, so stroke lists from two texts can be compared
        // entry by entry.
        at(0.3f, 0.3f);
        rec.clear();
        CHARC(text);
        return listed_points(rec.lines());
    }
};

TEST_F(FontKernel, AdvanceRotationAndLanguage) {
    GRAPHICS_STATE& g = graphics_state();
    CFONT(1);
    const auto widths = hershey_widths("futural");
    at(0.3f, 0.3f);
    CHARC("Text 123");
    float expected = 0;
    // Each glyph advances char width 0.0125 × its Hershey width / 21.
    for (char c : std::string("Text 123")) expected += 0.0125f * static_cast<float>(widths[static_cast<std::size_t>(c - 32)]) / 21.0f;
    EXPECT_NEAR(g.user_point[0], 0.3f + expected, 1e-6f);
    EXPECT_NEAR(g.window_point[0], 0.3f + expected, 1e-6f) << "the pen ends at the advance";

    // At π/2 the advance runs along y, and x stays at 0.3.
    CROTA(static_cast<float>(M_PI / 2));
    at(0.3f, 0.3f);
    CHARC("AB");
    const float ab = 0.0125f * static_cast<float>(widths['A' - 32] + widths['B' - 32]) / 21.0f;
    EXPECT_NEAR(g.window_point[0], 0.3f, 1e-6f);
    EXPECT_NEAR(g.window_point[1], 0.3f + ab, 1e-6f);
    CROTA(0);

    // Code 91 in character set 2 draws the glyph of 198.
    CLANG(2);
    // In set 2, '[' gives the same strokes as the special code "*SF".
    const auto bracket = strokes("[");
    const auto ae = strokes("*SF");  // 70 + 128
    ASSERT_FALSE(bracket.empty());
    ASSERT_EQ(bracket.size(), ae.size());
    for (std::size_t k = 0; k < ae.size(); ++k) {
        EXPECT_EQ(bracket[k].move, ae[k].move);
        EXPECT_NEAR(bracket[k].x, ae[k].x, 1e-6f);
        EXPECT_NEAR(bracket[k].y, ae[k].y, 1e-6f);
    }
    CLANG(1);
    const auto ascii = strokes("[");
    // Set 1 draws the ASCII bracket, whose stroke count differs.
    EXPECT_NE(ascii.size(), ae.size());
}

TEST_F(FontKernel, CapitalHeightFollowsTheGrid) {
    CFONT(1);
    // The Hershey capital H runs from hy -12 to 9: 21 units of
    // char_height x 0.5 / 21.
    const auto p = strokes("H");
    float low = 1, high = 0;
    for (const auto& q : p) {
        low = std::min(low, q.y);
        high = std::max(high, q.y);
    }
    EXPECT_NEAR(low, 0.3f, 1e-6f);
    // The base of the H lies on the current point's y, 0.3.
    EXPECT_NEAR(high - low, 0.025f * 0.5f, 1e-6f);
}

// The font sheets: codes 32..255 of each font 0..7, 16 to a row, through
// the recording driver, written as SVG polylines (and as PNG when
// rsvg-convert is there) in the test's scratch folder, which
// TALVEX_KEEP_SCRATCH keeps for a person to look at.
TEST_F(FontKernel, FontSheets) {
    const e2e::ScratchDir dir;
    // Files are written in the scratch folder, which becomes the working folder for this test.
    const e2e::WorkingFolder here(dir.path());
    CSIZES(0.05f, 0.1f);
    for (int font = 0; font <= 7; ++font) {
        CFONT(font);
        rec.clear();
        for (int row = 0; row < 14; ++row) {
            at(0.05f, 1.35f - 0.1f * static_cast<float>(row + 1));
            std::string text;
            for (int k = 0; k < 16; ++k) {
                // 14 rows of 16 cover codes 32..255. '*' is doubled so it is not read as a
                // command, and codes from 128 up go through "*S".
                const int code = 32 + 16 * row + k;
                if (code == '*')
                    text += "**";
                else if (code >= 128)
                    text += "*S" + std::string(1, static_cast<char>(code - 128));
                else
                    text.push_back(static_cast<char>(code));
            }
            CHARC(text);
        }
        const std::string name = "text_font_sheet_" + std::to_string(font);
        ASSERT_TRUE(kvgl::testing::write_svg_polylines(rec.lines(), name + ".svg", 0, 1.0f, -0.1f, 1.4f, 800));
        // The PNG is made only when rsvg-convert is found on the path.
        if (std::system("command -v rsvg-convert > /dev/null 2>&1") == 0) {
            EXPECT_EQ(std::system(("rsvg-convert " + name + ".svg -o " + name + ".png").c_str()), 0);
        }
    }
}

// ---- colour ------------------------------------------------------------------------

TEST_F(TextKernel, ColourTableDefinitionsInBatches) {
    std::vector<float> r(100, 0.5f), g(100, 0.999f), b(100, 0.0f);
    device_interface().device_output = false;
    // 100 entries go in three batches of up to 39 (index plus 3 × 39 = 118 words). The last holds
    // 22 entries from index 78: 1 + 66 = 67 words. 0.5 × 255 truncates to 127.
    COTRGB(0, r, g, b, 100);
    EXPECT_FALSE(device_interface().device_output) << "restored";
    const auto sent = lines_starting(rec.lines(), "INSTR 11/1");
    ASSERT_EQ(sent.size(), 3u);
    const std::vector<std::pair<int, int>> batches{{118, 0}, {118, 39}, {67, 78}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(sent[k].starts_with("INSTR 11/1 n" + std::to_string(batches[k].first) + ":")) << sent[k];
        const auto w = listed_words(sent[k]);
        ASSERT_EQ(w.size(), static_cast<std::size_t>(batches[k].first));
        EXPECT_EQ(w[0], batches[k].second);
        EXPECT_EQ(w[1], 127);
        EXPECT_EQ(w[2], 254) << "0.999 x 255 truncated";
        EXPECT_EQ(w[3], 0);
    }
    // A component above 1 ends the run, blaming argument 4 with error_value -9999.
    std::vector<float> bad{1.01f};
    std::vector<float> ok{0.5f};
    EXPECT_TRUE(ends_run([&] { COTRGB(0, ok, ok, bad, 1); }));
    EXPECT_EQ(graphics_state().error_argument, 4);
    EXPECT_EQ(graphics_state().error_value, -9999);
}

TEST_F(TextKernel, PenDevicesTakeColoursAsPens) {
    DEVICE_INTERFACE& d = device_interface();
    // Without FLAG_COLOUR_TABLE, colours become pen entries and no INSTR 11 is sent.
    d.info(1, SLOT_FLAGS) = 0;
    const std::vector<float> r{1, 1, 0, 1}, g{0, 1, 0, 1}, b{0, 0, 1, 1};
    COTRGB(5, r, g, b, 4);
    EXPECT_EQ(d.pen_table[0][5], 60);
    EXPECT_EQ(d.pen_table[0][6], 40);
    EXPECT_TRUE(lines_starting(rec.lines(), "INSTR 11").empty());
    d.pen_table[0][1] = 33;
    // COTIND(9) selects the pen held in pen_table[0][1], set to 33 here, and current_colour reads
    // 1.
    COTIND(9);
    EXPECT_EQ(lines_starting(rec.lines(), "INSTR 8/3").back(), "INSTR 8/3 n33");
    EXPECT_EQ(graphics_state().current_colour, 1);
    d.info(1, SLOT_FLAGS) = FLAG_COLOUR_TABLE;
    // With a colour table, index 9 is sent directly as INSTR 11/0.
    COTIND(9);
    EXPECT_EQ(rec.lines().back(), "INSTR 11/0 n1: 9");
    EXPECT_EQ(graphics_state().current_colour, 9);
}

// ---- input ---------------------------------------------------------------------------

TEST_F(TextKernel, InwaitReadsTheToolOfTheEvent) {
    // Input is read outside a picture. The queued event gives tool 2, four integers, one real and
    // window 3.
    ENDPIC();
    rec.clear();
    rec.input_events.push_back({2, {7, 8, 9, 10}, {1.5f}, 3});
    std::array<int, 4> ints{};
    std::array<float, 1> reals{};
    // The tool list ends at -1.
    const std::vector<int> tools{911, 912, -1};
    EXPECT_EQ(INWAIT(0, tools, ints, 4, reals, 1), 2);
    EXPECT_EQ(ints, (std::array<int, 4>{7, 8, 9, 10}));
    EXPECT_EQ(reals[0], 1.5f);
    int window = 0;
    READWI(window);
    EXPECT_EQ(window, 3);
    const auto wait = lines_starting(rec.lines(), "CTRL 70 q5");
    ASSERT_EQ(wait.size(), 1u);
    EXPECT_EQ(wait[0], "CTRL 70 q5: 1 2 0 0 0");
    EXPECT_EQ(lines_starting(rec.lines(), "CTRL 72 q5")[0], "CTRL 72 q5: 2316 4 1 1 81");

    // An empty queue returns 0. A list with only the terminator ends the run with error 40.
    EXPECT_EQ(INWAIT(0, tools, ints, 4, reals, 1), 0) << "no event";
    const std::vector<int> none{-1};
    EXPECT_TRUE(ends_run([&] { INWAIT(0, none, ints, 4, reals, 1); }));
    EXPECT_EQ(graphics_state().error_number, 40);
}

TEST_F(TextKernel, InwaitToolListRules) {
    ENDPIC();
    std::array<int, 1> ints{};
    std::vector<int> many(21, 911);
    many.push_back(-1);
    rec.clear();
    // Only the first 20 of 21 tools are sent, and 421 is reported.
    INWAIT(0, many, ints, 0, {}, 0);
    EXPECT_EQ(graphics_state().error_number * 10 + graphics_state().error_severity, 421);
    EXPECT_EQ(lines_starting(rec.lines(), "CTRL 70 q5")[0], "CTRL 70 q5: 1 20 0 0 0");

    const std::vector<int> later{911, 1024 + 912, -1};
    // A tool carrying 1024 in addition to its code reports 412.
    INWAIT(0, later, ints, 0, {}, 0);
    EXPECT_EQ(graphics_state().error_number * 10 + graphics_state().error_severity, 412);

    rec.input_events.push_back({7, {}, {}, 1});
    const std::vector<int> two{911, 912, -1};
    // An event for a tool not in the list ends the run with error 19, and error_value names the
    // tool.
    EXPECT_TRUE(ends_run([&] { INWAIT(0, two, ints, 0, {}, 0); }));
    EXPECT_EQ(graphics_state().error_number, 19);
    EXPECT_EQ(graphics_state().error_value, 7);
}

TEST_F(TextKernel, ToolWritesAndTheirLimits) {
    ENDPIC();
    rec.clear();
    const std::vector<int> ints{4, 5};
    WRITOL(211, ints, 2, {}, 0);
    EXPECT_EQ(lines_starting(rec.lines(), "CTRL 73 q5")[0], "CTRL 73 q5: 523 2 1 0 81");
    EXPECT_EQ(device_interface().word(1), 4);
    // Two integers fill words 1 and 2, and word 3 holds 1.
    EXPECT_EQ(device_interface().word(3), 1) << "the word after the integers";
    INPDWI(6, 7);
    EXPECT_EQ(lines_starting(rec.lines(), "CTRL 73 q5")[1], "CTRL 73 q5: 2050 2 1 0 81");
    // A queued status of 452 makes the next request report error 45.
    rec.status_answers.push_back(452);
    INPDWI(6, 7);
    EXPECT_EQ(graphics_state().error_number, 45) << "the device's status is reported";
    // Already 80 integers are refused, blaming argument 3.
    for (int n : {80, 81}) {
        const std::vector<int> big(static_cast<std::size_t>(n), 1);
        EXPECT_TRUE(ends_run([&] { WRITOL(911, big, n, {}, 0); }));
        EXPECT_EQ(graphics_state().error_argument, 3);
        EXPECT_EQ(graphics_state().error_number, 11);
        talvex::reset_run_state();
        rec.install();
        NITDEV(1);
    }
}

// ---- device windows ---------------------------------------------------------------------

TEST_F(TextKernel, DeviceWindowRequestsAndRefusals) {
    ENDPIC();
    DEVICE_INTERFACE& d = device_interface();
    const int before = d.slot_window[0];
    rec.clear();
    // A queued status of 1001 refuses window 9. SELDWI returns 1, and slot_window keeps its old
    // value, although 2/3 n9 was sent.
    rec.status_answers.push_back(1001);
    EXPECT_EQ(SELDWI(9), 1);
    EXPECT_EQ(graphics_state().error_argument, 1);
    EXPECT_EQ(graphics_state().error_value, 9);
    EXPECT_EQ(d.slot_window[0], before);
    EXPECT_EQ(lines_starting(rec.lines(), "INSTR 2/3")[0], "INSTR 2/3 n9");

    EXPECT_EQ(SELDWI(4), 0);
    EXPECT_EQ(d.slot_window[0], 4);

    // Statuses 1031 and 1071 blame arguments 2 and 3, with error_value holding each argument's
    // value.
    rec.status_answers.push_back(1031);
    EXPECT_EQ(NITDWI(3, 2, 7), 1);
    EXPECT_EQ(graphics_state().error_argument, 2);
    EXPECT_EQ(graphics_state().error_value, 2);
    rec.status_answers.push_back(1071);
    EXPECT_EQ(NITDWI(3, 2, 7), 1);
    EXPECT_EQ(graphics_state().error_argument, 3);
    EXPECT_EQ(graphics_state().error_value, 7);

    d.device_options.integers[0] = 5;
    rec.clear();
    // A taken request sends 2/0 and CTRL 67, records window 3, and clears
    // device_options.integers[0].
    EXPECT_EQ(NITDWI(3, 2, 7), 0);
    EXPECT_EQ(rec.lines()[0], "INSTR 2/0 n3: 2 7");
    EXPECT_EQ(rec.lines()[1], "CTRL 67 q1: 0");
    EXPECT_EQ(d.slot_window[0], 3);
    EXPECT_EQ(d.device_options.integers[0], 0);

    EXPECT_EQ(MOVDWI(3, 10, 20, 1, 4), 0);
    EXPECT_EQ(RSZDWI(3, 100, 50, 0), 0);
    EXPECT_EQ(VISDWI(3, 1), 0);
    EXPECT_EQ(CLRDWI(3), 0);
    EXPECT_EQ(lines_starting(rec.lines(), "INSTR 2/7")[0], "INSTR 2/7 n3: 10 20 1 4");

    struct Bad {
        std::function<void()> call;
        int argument;
    };
    // Each entry has one argument out of range and must end the run, blaming that argument.
    const std::vector<Bad> bad{{[] { NITDWI(3, 5, 1); }, 2}, {[] { MOVDWI(3, 0, 0, 0, 0); }, 5}, {[] { MOVDWI(3, 0, 0, 2, 1); }, 4}, {[] { VISDWI(3, 2); }, 2}, {[] { RSZDWI(3, 1, 1, -1); }, 4}};
    for (const Bad& b : bad) {
        EXPECT_TRUE(ends_run(b.call));
        EXPECT_EQ(graphics_state().error_argument, b.argument);
        talvex::reset_run_state();
        rec.install();
        NITDEV(1);
    }
}

TEST_F(TextKernel, WindowRequestInsideAPictureEndsIt) {
    // A window request inside a picture closes it and reports 72.
    NITDWI(2, 1, 1);
    EXPECT_EQ(graphics_state().picture_number, 0);
    EXPECT_EQ(graphics_state().error_number * 10 + graphics_state().error_severity, 72);
    rec.clear();
    std::array<int, 2> ints{};
    rec.input_events.push_back({1, {11, 12}, {}, 1});
    // DATDWI sends one CTRL 73 write, then one CTRL 72 read.
    DATDWI(5, ints, 2, {}, 0);
    const auto write = lines_starting(rec.lines(), "CTRL 73 q5");
    const auto read = lines_starting(rec.lines(), "CTRL 72 q5");
    ASSERT_EQ(write.size(), 1u);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(write[0], "CTRL 73 q5: 2049 1 1 0 81");
    EXPECT_EQ(read[0], "CTRL 72 q5: 2060 2 1 0 81");
}

// ---- the test picture program ----------------------------------------------------------

TEST(TextTestPictures, ListingsMatchTheReviewedOnes) {
    struct Case {
        std::vector<std::string> args;
        std::string listing;
    };
    // Each run of the picture program must reproduce its stored listing exactly, as checked by
    // compare_listing.
    const std::vector<Case> cases{{{"rec"}, "test_picture.listing"},
                                  {{"rec", "--pen"}, "test_picture_pen.listing"},
                                  {{"rec", "--script", "text_angles.txt"}, "text_angles.listing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        e2e::ScratchDir dir;
        std::vector<std::string> argv{KVGL_TESTPIC_EXE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const e2e::RunResult r = e2e::run_program(dir, argv, {}, "", 30);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string expected = e2e::read_file(std::string(KVGL_TESTPIC_DIR) + "/" + c.listing);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(kvgl::testing::compare_listing(kvgl::testing::listing_lines(expected),
                                                   kvgl::testing::listing_lines(r.out)));
    }
}

}  // namespace

}  // namespace graphics_text_input_tests
