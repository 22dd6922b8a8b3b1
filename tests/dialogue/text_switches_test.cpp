// Switch rules of the dialogue and its text routines.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "dialogue/dialogue.hpp"
#include "shell/options.hpp"
#include "graphics/core/graphics_dialogue.hpp"

namespace text_switches_tests {

using namespace talvex;

namespace {

// A dialogue window that only counts init calls. Its read returns 1 without filling the text.
class CountingWindow : public kvgl::DialogueWindow {
public:
    int inits = 0;
    void init(std::string_view, std::string_view, float, int, int, int) override { ++inits; }
    void echo(int, std::string_view) override {}
    int read(std::string&, std::span<const std::string>) override { return 1; }
};

// Each test starts from a reset run state with the counting window installed. TearDown removes the
// window so later tests see none.
class Switches : public ::testing::Test {
protected:
    CountingWindow window;
    void SetUp() override {
        talvex::reset_run_state();
        kvgl::set_dialogue_window(&window);
    }
    void TearDown() override { kvgl::set_dialogue_window(nullptr); }
};

TEST_F(Switches, InitialValuesAsTheMainProgramSetsThem) {
    talvex::set_arg("INTERFACE", std::string("LINE"));
    DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    // The switches are indexed from 1 to 19, and element 0 is a filler that is never checked.
    const int expected[20] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 3, 11, 0, 0, 5, 6, 1, 5, 0, 100, 0};
    for (int i = 1; i <= 19; ++i) EXPECT_EQ(DLG_GET_SWITCH(i), expected[i]) << "index " << i;
    EXPECT_EQ(window.inits, 0) << "line mode opens no dialogue window";
}

TEST_F(Switches, WindowOpenedUnlessLineMode) {
    // Every INTERFACE value other than LINE, including none set, opens the window exactly once.
    // reset_options clears the previous value.
    for (const char* value : {"PICK", "WINDOWS", "COMMAND", ""}) {
        talvex::reset_options();
        if (*value) talvex::set_arg("INTERFACE", std::string(value));
        window.inits = 0;
        DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
        EXPECT_EQ(window.inits, 1) << value;
    }
}

// Setting switch 17 writes the clamped value back into v: 7 becomes 1 and -3 becomes 0. While 17
// is 1, switch 7 reads 1. Once 17 is back at 0, switch 7 takes 0.
TEST_F(Switches, SilentFlagRules) {
    talvex::set_arg("INTERFACE", std::string("LINE"));
    DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    int v = 7;
    DLG_SET_SWITCH(17, v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(DLG_GET_SWITCH(17), 1);
    EXPECT_EQ(DLG_GET_SWITCH(7), 1);
    DLG_SET_SWITCH(7, 0);
    EXPECT_EQ(DLG_GET_SWITCH(7), 1) << "IBATCH is locked while silent";
    v = -3;
    DLG_SET_SWITCH(17, v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(DLG_GET_SWITCH(17), 0);
    DLG_SET_SWITCH(7, 0);
    EXPECT_EQ(DLG_GET_SWITCH(7), 0);
}

// While switch 19 is nonzero, switch 18 keeps 100 and refuses 120. After 19 is set to 0, it takes
// 120.
TEST_F(Switches, MessageUnitLockedWhileAFileIsSet) {
    talvex::set_arg("INTERFACE", std::string("LINE"));
    DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    DLG_SET_SWITCH(19, 2);
    DLG_SET_SWITCH(18, 120);
    EXPECT_EQ(DLG_GET_SWITCH(18), 100);
    DLG_SET_SWITCH(19, 0);
    DLG_SET_SWITCH(18, 120);
    EXPECT_EQ(DLG_GET_SWITCH(18), 120);
}

// Index 0 and index 20 read as 0. Writes at 0, 20 and -4 leave the whole table unchanged.
TEST_F(Switches, OutOfRangeIndexes) {
    DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    EXPECT_EQ(DLG_GET_SWITCH(0), 0);
    EXPECT_EQ(DLG_GET_SWITCH(20), 0);
    const DlgSwitches before = dlg_switches();
    DLG_SET_SWITCH(0, 9);
    DLG_SET_SWITCH(20, 9);
    DLG_SET_SWITCH(-4, 9);
    EXPECT_EQ(dlg_switches().sw, before.sw);
}

// The first four DLG_INIT values and the unit pair come back in order. The level and macro-out
// switches set directly read back as 1 in the later slots. GETFR gives the third and fourth init
// values.
TEST_F(Switches, CopiesInTheirOrder) {
    DLG_INIT(2, 3, 4, 5, {20, 21}, 0, 3, 11, 5, 6);
    dlg_switches()[SW_LEVEL] = 1;
    dlg_switches()[SW_MACRO_OUT] = 1;
    int a, b, c, d, e, f, g, h, i, j;
    ResultUnits ru{};
    DLG_GET_SWITCHES(a, b, c, d, ru, e, f, g, h, i, j);
    EXPECT_EQ((std::vector<int>{a, b, c, d, ru[0], ru[1], e, f, g, h, i, j}),
              (std::vector<int>{2, 3, 4, 5, 20, 21, 0, 1, 0, 1, 5, 6}));
    int x, y;
    GETFR(x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
}

// ---- text routines ----------------------------------------------------------

TEST(TextRoutines, SqueezeBlanks) {
    struct Case {
        std::string in;
        int n;
        std::string out;
        int used;
    };
    // With n = 20, n is cut to the length 6 and five characters are used. In the last case only "
    // X  " is squeezed, to "X    ", and the rest stays as it was.
    const Case cases[] = {
        {"  A   B  ", 9, "A B      ", 3},
        {"         ", 9, "         ", 0},
        {"AB  CD", 20, "AB CD ", 5},       // n reduced to the length
        {"  X  Y  Z", 5, "X    Y  Z", 1},  // only text(1:5) is treated
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        int n = c.n, used = -1;
        SQUEEZE_BLANKS(t, n, used);
        EXPECT_EQ(t, c.out) << "'" << c.in << "'";
        EXPECT_EQ(used, c.used) << "'" << c.in << "'";
        // The routine may lower n, but after the call it never exceeds the text length.
        EXPECT_LE(n, static_cast<int>(c.in.size()));
    }
}

TEST(TextRoutines, UpcaseAndLastNonblank) {
    std::string t = "abc xyz-09_{}";
    UPCASE_TEXT(t);
    EXPECT_EQ(t, "ABC XYZ-09_{}");
    // Gives the position, from 1, of the last nonblank among the first n characters, or 0 if there
    // is none. For "" with n = 3 the result is also 0.
    EXPECT_EQ(LAST_NONBLANK("     ", 5), 0);
    EXPECT_EQ(LAST_NONBLANK("AB C  ", 6), 4);
    EXPECT_EQ(LAST_NONBLANK("AB C  ", 2), 2);
    EXPECT_EQ(LAST_NONBLANK("", 3), 0);
}

TEST(TextRoutines, SplitWords) {
    struct Case {
        std::string line;
        int maximum;
        int w;
        std::vector<std::string> words;
    };
    // Each comma ends a word, so ",A,,B" gives four words, two of them empty. Blanks next to a
    // comma make no extra word, and a trailing comma adds none. Each word is padded or cut to w
    // characters, and at most maximum words are kept.
    const Case cases[] = {
        {",A,,B", 10, 4, {"", "A", "", "B"}},
        {"A , B", 10, 4, {"A", "B"}},
        {"  ONE two,three ", 10, 8, {"ONE", "two", "three"}},
        {"LONGWORD12 X", 10, 4, {"LONG", "X"}},
        {"A B C D E", 3, 4, {"A", "B", "C"}},
        {"A,", 10, 4, {"A"}},
        {"", 10, 4, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        int count = -1;
        int n = static_cast<int>(c.line.size());
        SPLIT_WORDS(c.line, n, words, count, c.maximum, c.w);
        ASSERT_EQ(count, static_cast<int>(c.words.size())) << "'" << c.line << "'";
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(words[static_cast<std::size_t>(k)].size(), static_cast<std::size_t>(c.w));
            EXPECT_EQ(rtrim(words[static_cast<std::size_t>(k)]), c.words[static_cast<std::size_t>(k)])
                << "'" << c.line << "' word " << k;
        }
    }
}

TEST(TextRoutines, DecodeNumberTable) {
    struct Case {
        std::string text;
        int status;
        double real;
        bool fits;
        int integer;
    };
    // Status is 0 for a number, 1 for a word and -1 for blanks. An integer part outside the int
    // range gives fits false and integer 0. "-2.75" truncates to -2.
    const Case cases[] = {
        {"3", 0, 3.0, true, 3},
        {"1E2", 0, 100.0, true, 100},
        {"E3", 1, 0.0, false, 0},  // no mantissa: a word, not 1000
        {"40000", 0, 40000.0, true, 40000},
        {"3E9", 0, 3e9, false, 0},
        {"2E40", 0, 1.7e38, false, 0},
        {"-2.75", 0, -2.75, true, -2},
        {"1.5e-2", 0, 0.015, true, 0},
        {"2147483647", 0, 2147483647.0, true, 2147483647},
        {"3000000000", 0, 3e9, false, 0},
        {"   ", -1, 0, false, 0},
        {"ABC", 1, 0, false, 0},
        {"12x", 1, 0, false, 0},
        {"1.2.3", 1, 0, false, 0},
        {"-", 1, 0, false, 0},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        float r = -99.0f;
        int i = -99, st = -5;
        bool fits = true;
        // The optional last argument reports whether the value fits an int.
        DECODE_NUMBER(r, i, t, static_cast<int>(t.size()), st, &fits);
        EXPECT_EQ(st, c.status) << c.text;
        if (c.status == 0) {
            EXPECT_FLOAT_EQ(r, static_cast<float>(c.real)) << c.text;
            // The reference value of an ordinary number: the C library.
            if (c.text.find_first_of("Ee") == std::string::npos) {
                EXPECT_FLOAT_EQ(r, static_cast<float>(std::strtod(c.text.c_str(), nullptr)));
            }
            EXPECT_EQ(fits, c.fits) << c.text;
            EXPECT_EQ(i, c.integer) << c.text;
        } else {
            // On a nonzero status the routine leaves r and i untouched and sets fits false.
            EXPECT_EQ(r, -99.0f) << "values unchanged: " << c.text;
            EXPECT_EQ(i, -99) << c.text;
            EXPECT_FALSE(fits);
        }
    }
}

// A length of 0 or 51 gives status 2 and leaves the text as it was. A valid length upper-cases the
// caller's text in place before decoding it.
TEST(TextRoutines, DecodeNumberLengthAndCase) {
    std::string t = "1e2";
    float r = 0;
    int i = 0, st = 9;
    DECODE_NUMBER(r, i, t, 0, st);
    EXPECT_EQ(st, 2);
    DECODE_NUMBER(r, i, t, 51, st);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(t, "1e2") << "nothing changes on a bad length";
    DECODE_NUMBER(r, i, t, 3, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(t, "1E2") << "the caller's text is upper-cased";
    EXPECT_FLOAT_EQ(r, 100.0f);
}

}  // namespace

namespace {

// The shorter overloads take the whole text. SQUEEZE_BLANKS returns the count of used characters,
// and DECODE_NUMBER also accepts a string_view.
TEST(TextRoutines, ShortForms) {
    std::string t = "  A   B  ";
    EXPECT_EQ(SQUEEZE_BLANKS(t), 3);
    EXPECT_EQ(t, "A B      ");
    std::vector<std::string> words;
    int count = 0;
    SPLIT_WORDS(",A,,B", words, count, 10, 4);
    EXPECT_EQ(count, 4);
    float r = 0;
    int i = 0, st = 9;
    DECODE_NUMBER(r, i, std::string_view("1e2"), st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(i, 100);
}

}  // namespace

}  // namespace text_switches_tests
