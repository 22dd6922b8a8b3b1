// ctest-labels: model_reader tarno_rao
#include <gtest/gtest.h>

#include <string>

#include "utility/count_words.hpp"

namespace talvex::count_words_tests {
namespace {

TEST(CountWords, CountsBlankSeparatedWords) {
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"2.0 2.0", 2},
        {"2.0 2.0 15.0 1.0 1.0", 5},
        {"2.0   2.0    ", 2},  // trailing blanks do not count
        {"", 1},               // empty and blank lines count 1
        {"     ", 1},
        {"  A B", 3},  // a leading gap counts as a word start
        {"1,2,3", 1},  // commas do not separate
        {"40100 12 8 DAMPCOEFF", 4},
        {"40100 3 5 DAMPCOEFF", 4},
        {"40100 3 5", 3},   // without the keyword
        {" 40100 3 5", 4},  // a leading blank counts one more
    };
    for (const Case& c : cases) EXPECT_EQ(COUNT_WORDS(c.text), c.expected) << "'" << c.text << "'";
}

TEST(CountWords, LooksAtTheFirst300CharactersOnly) {
    std::string t(299, 'x');
    t += " y z";  // the blank is character 300, 'y' character 301
    EXPECT_EQ(COUNT_WORDS(t), 1);
    std::string u(298, 'x');
    u += " y";  // 'y' is character 300
    EXPECT_EQ(COUNT_WORDS(u), 2);
}

}  // namespace
}  // namespace talvex::count_words_tests
