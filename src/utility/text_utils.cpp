/*
 * Finds significant characters in blank-padded texts, matches words against keyword lists,
 * reshapes texts in place and registers numbered version routines. A character is significant
 * unless it is a blank or NUL, and the position helpers count from 1; JUSTIFY_TEXT uses them to
 * find the span it moves. REGISTER_VERSION draws names from one counter, which
 * reset_version_counter sets back to 0.
 */
#include "utility/text_utils.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "utility/fixed_text.hpp"

namespace talvex {
namespace {

bool significant(char c) { return c != ' ' && c != '\0'; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

int& version_counter() {
    static int counter = 0;
    return counter;
}

}  // namespace

int LAST_SIGNIFICANT(std::string_view text) {
    for (std::size_t i = text.size(); i > 0; --i) {
        if (significant(text[i - 1])) return static_cast<int>(i);
    }
    return 0;
}

int FIRST_SIGNIFICANT(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (significant(text[i])) return static_cast<int>(i) + 1;
    }
    // An all-blank or empty text gives length + 1, e.g. 6 for five blanks;
    // FIRST_SIGNIFICANT_OR_NONE turns that into -1.
    return static_cast<int>(text.size()) + 1;
}

int FIRST_SIGNIFICANT_OR_NONE(std::string_view text) {
    int p = FIRST_SIGNIFICANT(text);
    return p > static_cast<int>(text.size()) ? -1 : p;
}

int MATCH_KEYWORD(std::string_view word_in, std::span<const std::string> keywords) {
    const std::string_view word = trimmed(word_in);
    int matches = 0;
    int last_match = 0;
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        const std::string_view kw = trimmed(keywords[k]);
        std::size_t i = 0;
        std::size_t j = 0;
        bool skipped = false;
        bool match = true;
        // Example: word "A-B" against "ALPHA-BETA": A matches, the word's hyphen jumps j past the
        // keyword's hyphen at index 5, then B matches; the word runs out, so it counts as a match
        // but not an exact one.
        while (i < word.size() && j < kw.size()) {
            if (upper(word[i]) == upper(kw[j])) {
                ++i;
                ++j;
                continue;
            }
            if (word[i] == '-') {
                // The keyword's next hyphen, unless a blank or its end comes first.
                std::size_t h = j;
                while (h < kw.size() && kw[h] != '-' && kw[h] != ' ') ++h;
                if (h >= kw.size() || kw[h] != '-') {
                    match = false;
                    break;
                }
                i += 1;
                j = h + 1;
                skipped = true;
                continue;
            }
            match = false;
            break;
        }
        if (!match) continue;
        // Only equal length without a hyphen jump returns at once; any other match is counted and
        // its index kept, so one such match gives its index and three give -3.
        if (word.size() == kw.size() && !skipped) return static_cast<int>(k) + 1;
        ++matches;
        last_match = static_cast<int>(k) + 1;
    }
    if (matches == 1) return last_match;
    return -matches;
}

void JUSTIFY_TEXT(std::string& text, std::string_view mode) {
    const char m0 = mode.size() > 0 ? upper(mode[0]) : ' ';
    const char m1 = mode.size() > 1 ? upper(mode[1]) : ' ';
    const int first = FIRST_SIGNIFICANT_OR_NONE(text);
    const int last = LAST_SIGNIFICANT(text);
    const std::size_t field = text.size();
    // Copies the significant span and rewrites the field as blanks with the span at start; it is
    // called only when first is positive.
    auto place = [&](std::size_t start) {  // start from 0
        std::string part = text.substr(static_cast<std::size_t>(first - 1),
                                       static_cast<std::size_t>(last - first + 1));
        text.assign(field, ' ');
        text.replace(start, part.size(), part);
    };
    if (m0 == 'C') {
        if (first < 0) return;
        const std::size_t len = static_cast<std::size_t>(last - first + 1);
        const std::size_t free = field - len;
        // Field 10 with 3 significant characters leaves 7 free: start 3, or 4 when the mode's
        // seventh character is L.
        std::size_t start = free / 2;
        if (free % 2 == 1 && mode.size() > 6 && upper(mode[6]) == 'L') start += 1;
        place(start);
    } else if (m0 == 'I') {
        // One lower-case letter anywhere leaves the text as it is; otherwise each capital after a
        // significant character is lowered, so "HI-FI" becomes "Hi-fi" because the hyphen counts.
        for (char c : text) {
            if (c >= 'a' && c <= 'z') return;
        }
        for (std::size_t i = 1; i < field; ++i) {
            if (text[i] >= 'A' && text[i] <= 'Z' && significant(text[i - 1])) text[i] = lower(text[i]);
        }
    } else if (m0 == 'L' && m1 == 'O') {
        for (char& c : text) c = lower(c);
    } else if (m0 == 'L' && m1 == 'E') {
        if (first > 0) place(0);
    } else if (m0 == 'R') {
        if (first > 0) place(field - static_cast<std::size_t>(last - first + 1));
    } else if (m0 == 'U') {
        for (char& c : text) c = upper(c);
    } else if ((m0 == '+' || m0 == '-') && m1 == 'H') {
        if (first < 0) return;
        for (int i = first; i < last; ++i) {
            char& c = text[static_cast<std::size_t>(i - 1)];
            if (m0 == '+' && c == ' ')
                c = '-';
            else if (m0 == '-' && c == '-')
                c = ' ';
        }
    } else if (m0 == 'X' && m1 == ':') {
        // Everything after "X:" is the list, blanks included, so trailing blanks in the mode also
        // squeeze blanks out; padded restores the field length.
        const std::string_view remove = mode.substr(2);
        std::string kept;
        for (char c : text) {
            if (remove.find(c) == std::string_view::npos) kept += c;
        }
        text = padded(kept, field);
    } else if (m0 == '-' && m1 == 'T') {
        if (first < 0) return;
        for (int i = first; i < last; ++i) {
            char& c = text[static_cast<std::size_t>(i - 1)];
            if (c == '\t') c = ' ';
        }
    }
}

int REGISTER_VERSION(Routine routine) {
    std::string name = padded("VERSION_" + std::to_string(version_counter()), 20);
    int status = 0;
    register_routine(std::move(routine), name, status);
    // A failed registration keeps the counter, so the next call tries the same VERSION_n name.
    if (status == 0) ++version_counter();
    return status;
}

void reset_version_counter() { version_counter() = 0; }

}  // namespace talvex
