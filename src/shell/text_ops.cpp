/*
 * Implements case-free keyword lookup that accepts a unique abbreviation, strict conversion of a
 * whole text to a double or an int, and copying between blank-padded fields and trimmed strings.
 * find_keyword runs keyword_match over each list entry and resolves the results. parse_int_text
 * builds on parse_real_text. Every case-free comparison goes through upper.
 */
#include "shell/text_ops.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace talvex {
namespace {

// The cast to unsigned char keeps std::toupper defined for characters with the high bit set.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

int keyword_match(std::string_view keyword, std::string_view name) {
    if (name.empty()) return 0;
    const bool keyword_has_blank = keyword.find(' ') != std::string_view::npos;
    std::size_t j = 0;
    for (std::size_t i = 0; i < name.size(); ++i, ++j) {
        if (j >= keyword.size()) return 0;  // the keyword ends before the name
        if (upper(name[i]) == upper(keyword[j])) continue;
        // j only moves forward, so a skip makes the name run out before the keyword, and -1 needs
        // a case-free identical name. Example: "PL-F" against "PLOT-FORMAT" moves j from 2 to 4,
        // the loop's ++j steps past that hyphen, "F" matches, and the result is 11.
        if (name[i] == '-' && i > 0 && !keyword_has_blank) {
            std::size_t hyphen = keyword.find('-', j);
            if (hyphen == std::string_view::npos) return 0;
            j = hyphen;  // the keyword's hyphen matches the name's
            continue;
        }
        return 0;
    }
    if (name.size() == keyword.size()) return -1;
    if (cstr_equal_nocase(keyword, "EXIT")) return 0;
    return static_cast<int>(keyword.size());
}

int find_keyword(std::span<const std::string> keywords, std::string_view name) {
    if (keywords.empty() || name.empty()) return -2;
    int exact = -2;
    int abbreviation = -2;
    int abbreviations = 0;
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        int m = keyword_match(keywords[k], name);
        if (m == -1) {
            if (exact >= 0) return -1;  // two exact matches
            exact = static_cast<int>(k);
        } else if (m > 0) {
            // Only the first abbreviation's index is kept; a second abbreviation makes the result
            // -1 unless there is an exact match.
            if (abbreviations == 0) abbreviation = static_cast<int>(k);
            ++abbreviations;
        }
    }
    if (exact >= 0) return exact;
    if (abbreviations == 1) return abbreviation;
    return abbreviations > 1 ? -1 : -2;
}

int parse_real_text(std::string_view text, double& value) {
    if (text.empty()) return 0;
    // Requiring a digit, point or sign first rejects leading blanks, which strtod would skip, and
    // texts that begin with a letter.
    if (std::string_view("0123456789.+-").find(text[0]) == std::string_view::npos) return 0;
    std::string s(text);
    for (char& c : s) {
        // Every D becomes e, not only an exponent letter, so "1.5D3" reads as 1500; the copy also
        // gives strtod its terminating NUL.
        if (c == 'D' || c == 'd') c = 'e';
    }
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return 0;
    for (const char* p = end; *p != '\0'; ++p) {
        if (*p != ' ') return 0;
    }
    if (!std::isfinite(v)) return 0;
    value = v;
    return 1;
}

int parse_int_text(std::string_view text, int& value) {
    double v = 0.0;
    if (parse_real_text(text, v) == 0) return 0;
    // "1D2" gives 100, while "2.5" and "3E9" give 0.
    if (v != std::trunc(v) || !(v > -2147483647.0 && v < 2147483647.0)) return 0;
    value = static_cast<int>(v);
    return 1;
}

std::string trim_to_c_string(std::string_view padded_text) {
    std::size_t n = padded_text.size();
    while (n > 0 && padded_text[n - 1] == ' ') --n;
    if (n == 0 && !padded_text.empty()) return " ";
    return std::string(padded_text.substr(0, n));
}

int copy_blank_padded(std::string_view text, std::string& field) {
    const std::size_t n = std::min(text.size(), field.size());
    field.assign(field.size(), ' ');
    field.replace(0, n, text.substr(0, n));
    return text.size() > field.size() ? 1 : 0;
}

bool cstr_prefix_nocase(std::string_view text, std::string_view word, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const bool text_ends = i >= text.size();
        const bool word_ends = i >= word.size();
        if (text_ends || word_ends) return text_ends && word_ends;
        if (upper(text[i]) != upper(word[i])) return false;
    }
    return true;
}

bool cstr_equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

}  // namespace talvex
