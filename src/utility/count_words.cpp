/*
 * Counts the words of a record by counting each change from a blank to a non-blank, within the
 * first 300 characters.
 */
#include "utility/count_words.hpp"

namespace talvex {

int COUNT_WORDS(std::string_view text) {
    constexpr std::size_t EXAMINED = 300;
    std::string_view t = text.substr(0, text.size() < EXAMINED ? text.size() : EXAMINED);
    std::size_t last = t.find_last_not_of(' ');
    // An empty or all-blank text still counts as one word.
    if (last == std::string_view::npos) return 1;
    int count = 1;
    bool in_gap = false;
    for (std::size_t i = 0; i <= last; ++i) {
        if (t[i] == ' ') {
            in_gap = true;
        } else if (in_gap) {
            ++count;
            in_gap = false;
        }
    }
    return count;
}

}  // namespace talvex
