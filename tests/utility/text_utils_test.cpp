/*
 * Tests text helpers through tables of cases: counting significant characters, where blanks and
 * NULs don't count; matching a word against a keyword list with abbreviation and hyphen rules;
 * justifying text in place by a mode string; and registering routines under numbered VERSION
 * names.
 */
#include "utility/text_utils.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/registry.hpp"

namespace text_utils_tests {

namespace {

TEST(SignificantCharacters, BlanksAndNulsAreNotSignificant) {
    struct Case {
        std::string text;
        int last, first, first_or_none;
    };
    // Positions are one-based, and when nothing is significant, last gives 0 and first gives the
    // length plus one (7 for six blanks, 1 for empty), while the or-none form gives -1.
    const Case cases[] = {
        {"  AB  ", 4, 3, 3},
        {std::string("\0X\0", 3), 2, 2, 2},
        {"      ", 0, 7, -1},
        {std::string(" \0 ", 3), 0, 4, -1},
        {"", 0, 1, -1},
        {"Z", 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(talvex::LAST_SIGNIFICANT(c.text), c.last);
        EXPECT_EQ(talvex::FIRST_SIGNIFICANT(c.text), c.first);
        EXPECT_EQ(talvex::FIRST_SIGNIFICANT_OR_NONE(c.text), c.first_or_none);
    }
}

TEST(MatchKeyword, AbbreviationsHyphensAndAmbiguity) {
    const std::vector<std::string> z{"ZVF  ", "ZVN  ", "TARNO"};
    const std::vector<std::string> line{"LINE-DATA"};
    const std::vector<std::string> rw{"READ     ", "READ-DATA", "WRITE    "};
    struct Case {
        const std::vector<std::string>* list;
        const char* word;
        int expected;
    };
    // The result is the one-based index of the match, 0 for none, and -2 when the word abbreviates
    // several keywords but equals none; case and trailing blanks in keywords are ignored. Each
    // hyphen-separated piece of the word must abbreviate the matching piece of the keyword.
    const Case cases[] = {
        {&z, "zv", -2},  // fits two, none exactly
        {&z, "zvf", 1},  // exact
        {&z, "TAR", 3},
        {&z, "TARNOX", 3},  // a keyword equal to the word's beginning also matches
        {&z, "Q", 0},
        {&line, "L-D", 1},
        {&line, "LD", 0},
        {&line, "LINE-DATA", 1},
        {&line, "L-D-X", 0},  // no further hyphen in the keyword
        {&rw, "READ", 1},     // exact wins over the abbreviation of READ-DATA
        {&rw, "R-D", 2},
        {&rw, "RE", -2},
        {&rw, "w", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(talvex::MATCH_KEYWORD(c.word, *c.list), c.expected) << c.word;
    }
    // A blank in the keyword before its hyphen stops the hyphen rule.
    const std::vector<std::string> blank{"LINE DATA-X"};
    EXPECT_EQ(talvex::MATCH_KEYWORD("L-X", blank), 0);
}

TEST(JustifyText, EveryMode) {
    struct Case {
        std::string text;
        const char* mode;
        std::string expected;
    };
    // Case in the mode does not matter. For C the free space is split with the smaller part first
    // unless the seventh character is L; + and - turn blanks into hyphens and back, X: removes the
    // listed characters, and an unknown mode leaves the text unchanged.
    const Case cases[] = {
        {"AB     ", "C", "  AB   "},           // free 5: two before, three after
        {"AB     ", "CENTRELeft", "   AB  "},  // seventh character L: one later
        {"AB     ", "centrel", "   AB  "},
        {"    AB ", "C", "  AB   "},
        {"AB    ", "C     L", "  AB  "},  // even free space: L changes nothing
        {"ONE TWO", "I", "One Two"},
        {"ONE two", "INITIAL", "ONE two"},  // a lower-case letter: unchanged
        {"(A.B-C)", "I", "(a.b-c)"},        // capitals after any non-blank
        {"MiXeD 1", "LOWER", "mixed 1"},
        {"  AB  ", "LEFT", "AB    "},
        {"  AB  ", "right", "    AB"},
        {"ab c ", "UPPER", "AB C "},
        {" A B  C ", "+H", " A-B--C "},
        {" A-B--C-", "-HYPHEN", " A B  C-"},  // the last significant character stays
        {"A-B-C  ", "X:-", "ABC    "},
        {"A-B.C  ", "X:-.", "ABC    "},
        {"A\tB\t ", "-TAB", "A B\t "},
        {"AB", "QQ", "AB"},
        {"      ", "C", "      "},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        talvex::JUSTIFY_TEXT(t, c.mode);
        EXPECT_EQ(t, c.expected) << "'" << c.text << "' mode " << c.mode;
    }
}

TEST(RegisterVersion, NumberedNames) {
    talvex::reset_registry();
    talvex::reset_version_counter();
    // Each call returns 0 and takes the next number, so the second routine, returning 11, is
    // stored as VERSION_1; finding version_0 shows that lookup ignores case.
    EXPECT_EQ(talvex::REGISTER_VERSION(std::function<int()>([] { return 10; })), 0);
    EXPECT_EQ(talvex::REGISTER_VERSION(std::function<int()>([] { return 11; })), 0);
    const auto* e = talvex::registry_find("VERSION_1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "VERSION_1");
    EXPECT_EQ((*talvex::routine_as<int()>(e->routine))(), 11);
    EXPECT_NE(talvex::registry_find("version_0"), nullptr);
    EXPECT_EQ(talvex::registry_find("VERSION_2"), nullptr);
    talvex::reset_registry();
    talvex::reset_version_counter();
}

}  // namespace

}  // namespace text_utils_tests
