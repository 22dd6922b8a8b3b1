/*
 * Tests the text helpers behind option parsing: matching of keywords and their abbreviations,
 * picking one keyword from a list, reading real and integer values, and handling blank-padded
 * fields and case-free C-string comparisons.
 */
#include "shell/text_ops.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace text_ops_tests {

namespace {

// keyword_match gives -1 for an exact case-free match, the keyword's length for a valid
// abbreviation, and 0 otherwise; PL-F against PLOT-FORMAT gives 11, the length of PLOT-FORMAT.
TEST(KeywordMatch, ExactAbbreviationHyphenAndExit) {
    struct Case {
        const char* keyword;
        const char* name;
        int expected;
    };
    // A hyphen in the name lets the part before it be shortened, so PL-F and P-F match across the
    // keyword's hyphen.
    const Case cases[] = {
        {"PLOT-FORMAT", "PL-F", 11},
        {"PLOT-FORMAT", "plot-format", -1},
        {"PLOT-FORMAT", "P", 11},
        {"PRINT-FORMFEED", "P-F", 14},
        {"PLOT-FORMAT", "PLOT-FORMATX", 0},  // the keyword ends first
        {"PLOT-FORMAT", "-P", 0},            // a leading hyphen is no skip
        {"PLOT-FORMAT", "PL-F-X", 0},        // no further hyphen
        {"EXIT", "EX", 0},                   // never abbreviated
        {"EXIT", "exit", -1},
        {"LINE DATA", "L-D", 0},  // a keyword with a blank: no hyphen rule
        {"HEADER", "", 0},
        {"X-WINDOW", "X-W", 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(talvex::keyword_match(c.keyword, c.name), c.expected) << c.keyword << " / " << c.name;
    }
}

// find_keyword returns the index of the single match, -1 when it is ambiguous and -2 when nothing
// matches, including for an empty name or an empty list.
TEST(FindKeyword, UniqueExactAndAmbiguous) {
    const std::vector<std::string> plot{"PLOT-PAGE-SIZE", "PLOT-ORIENTATION"};
    EXPECT_EQ(talvex::find_keyword(plot, "PLOT-"), -1);
    EXPECT_EQ(talvex::find_keyword(plot, "PLOT-O"), 1);
    EXPECT_EQ(talvex::find_keyword(plot, "plot-orientation"), 1);
    EXPECT_EQ(talvex::find_keyword(plot, "Q"), -2);
    EXPECT_EQ(talvex::find_keyword(plot, ""), -2);
    EXPECT_EQ(talvex::find_keyword({}, "PLOT"), -2);
    // An exact match wins over abbreviations, but two exact matches are ambiguous.
    const std::vector<std::string> vt{"VT240", "VT2", "VT2400"};
    // VT2 is an exact match for entry 1 and wins over VT240 and VT2400, which it also abbreviates.
    EXPECT_EQ(talvex::find_keyword(vt, "VT2"), 1);
    const std::vector<std::string> twice{"ON", "OFF", "on"};
    // ON and on both match exactly without regard to case, which makes the result ambiguous.
    EXPECT_EQ(talvex::find_keyword(twice, "ON"), -1);
}

TEST(NumberTexts, RealsAgainstStrtod) {
    // Accepted texts give what the C library reads (with D as exponent letter).
    for (const char* t : {"-3d2", "12", "1.5E-3", ".5", "+7.", "1e308", "0.1", "12   "}) {
        double v = 0.0;
        std::string c(t);
        // D is mapped to e so strtod reads the same value the parser does.
        for (char& ch : c) {
            if (ch == 'd' || ch == 'D') ch = 'e';
        }
        EXPECT_EQ(talvex::parse_real_text(t, v), 1) << t;
        // Exact equality: the accepted value must be bit for bit what the C library gives.
        EXPECT_EQ(v, std::strtod(c.c_str(), nullptr)) << t;
    }
    double v = 0.0;
    EXPECT_EQ(talvex::parse_real_text("-3d2", v), 1);
    EXPECT_EQ(v, -300.0);
    // Rejected: leading blanks, trailing junk, overflow, empty or blank text, infinities, NaN,
    // inner blanks; w stays 42 to show a failure leaves the output untouched.
    for (const char* t : {" 12", "12x", "1e999", "", "   ", "abc", "e5", "-inf", "nan", "12 3", "+"}) {
        double w = 42.0;
        EXPECT_EQ(talvex::parse_real_text(t, w), 0) << t;
        EXPECT_EQ(w, 42.0) << t;
    }
}

// Integers may be written as reals if the value is whole; only values from -2147483646 to
// 2147483646 are accepted, so both 2147483647 and -2147483647 are refused.
TEST(NumberTexts, IntegersAreWholeAndInsideTheRange) {
    struct Case {
        const char* text;
        int ok;
        int value;
    };
    const Case cases[] = {
        {"12", 1, 12},
        {"1.2E1", 1, 12},
        {"12.0", 1, 12},
        {"-2147483646", 1, -2147483646},
        {"12.5", 0, 0},
        {"12x", 0, 0},
        {"", 0, 0},
        {"2147483647", 0, 0},
        {"-2147483647", 0, 0},
        {"3E9", 0, 0},
    };
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(talvex::parse_int_text(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Only trailing blanks are trimmed, a blank-only field becomes one blank, and copy_blank_padded
// returns 1 when the text had to be cut.
TEST(TextFields, TrimCopyAndCompare) {
    EXPECT_EQ(talvex::trim_to_c_string("AppMain   "), "AppMain");
    EXPECT_EQ(talvex::trim_to_c_string("    "), " ");
    EXPECT_EQ(talvex::trim_to_c_string(""), "");
    EXPECT_EQ(talvex::trim_to_c_string("  A "), "  A");

    std::string field(6, '#');
    EXPECT_EQ(talvex::copy_blank_padded("ABC", field), 0);
    EXPECT_EQ(field, "ABC   ");
    EXPECT_EQ(talvex::copy_blank_padded("ABCDEFGH", field), 1);
    EXPECT_EQ(field, "ABCDEF");

    EXPECT_TRUE(talvex::cstr_equal_nocase("AppMain", "APPMAIN"));
    EXPECT_FALSE(talvex::cstr_equal_nocase("AppMain", "APPMAINX"));
    EXPECT_TRUE(talvex::cstr_prefix_nocase("PLOTTER", "plotXYZ", 4));
    EXPECT_FALSE(talvex::cstr_prefix_nocase("PLOTTER", "plotXYZ", 5));
    // The prefix test also passes when both strings end before the length limit at the same place.
    EXPECT_TRUE(talvex::cstr_prefix_nocase("AB", "ab", 5));  // both end at the same place
    EXPECT_FALSE(talvex::cstr_prefix_nocase("AB", "abc", 5));
}

}  // namespace

}  // namespace text_ops_tests
