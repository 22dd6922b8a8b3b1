/*
 * Works on fixed-length, blank-padded texts: trimming, padding, upper-casing, squeezing blanks,
 * splitting a line into words on blanks and commas, and decoding a word as a number. The in-place
 * routines act on the first n characters of a string and clamp n to its size. The std::string
 * helpers (rtrim, pad, upper, squeezed) and the short overloads at the end build a copy or pass
 * the whole length, then call those routines. DECODE_NUMBER upper-cases the word, trims it and
 * splits it at the last E or D; two local parsers then read the mantissa and the exponent before
 * the value is formed.
 */
#include "utility/text_words.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace talvex {

std::string rtrim(std::string_view text) {
    // Scans back over blanks and NULs alike, so "AB \0" gives "AB".
    std::size_t e = text.size();
    while (e > 0 && (text[e - 1] == ' ' || text[e - 1] == '\0')) --e;
    return std::string(text.substr(0, e));
}

std::string pad(std::string_view text, std::size_t length) {
    // Cutting before padding makes the result exactly length characters: "ABCD" with 2 gives "AB",
    // and "A" with 3 gives "A  ".
    std::string r(text.substr(0, std::min(text.size(), length)));
    r.resize(length, ' ');
    return r;
}

std::string upper(std::string_view text) {
    std::string r(text);
    UPCASE_TEXT(r);
    return r;
}

std::string squeezed(std::string_view text, std::size_t maximum) {
    // The text is cut to maximum first, and only the first used characters are returned, so the
    // blank fill is dropped: "  A   B " gives "A B".
    std::string t(text.substr(0, std::min(text.size(), maximum)));
    int n = static_cast<int>(t.size());
    int used = 0;
    SQUEEZE_BLANKS(t, n, used);
    return t.substr(0, static_cast<std::size_t>(used));
}

void SQUEEZE_BLANKS(std::string& text, int& n, int& used) {
    if (n > static_cast<int>(text.size())) n = static_cast<int>(text.size());
    used = 0;
    // A zero or negative n leaves text unchanged, with used 0.
    if (n <= 0) return;
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    bool blank_pending = false;
    for (int i = 0; i < n; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (c == ' ') {
            // A blank counts only after some output exists, so leading blanks vanish. A run of
            // blanks becomes one blank only when a later non-blank arrives, so trailing blanks
            // vanish too: "  A  B  " with n 8 gives "A B", used 3.
            if (!out.empty()) blank_pending = true;
        } else {
            if (blank_pending) out.push_back(' ');
            blank_pending = false;
            out.push_back(c);
        }
    }
    used = static_cast<int>(out.size());
    // out is padded back to n and replaces exactly n characters, so the string keeps its size and
    // characters past n stay as they were.
    out.resize(static_cast<std::size_t>(n), ' ');
    text.replace(0, static_cast<std::size_t>(n), out);
}

void UPCASE_TEXT(std::string& text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

int LAST_NONBLANK(std::string_view text, int n) {
    if (n > static_cast<int>(text.size())) n = static_cast<int>(text.size());
    // Counts down from n and returns a 1-based position: "AB  " with n 4 gives 2.
    for (int i = n; i >= 1; --i)
        if (text[static_cast<std::size_t>(i - 1)] != ' ') return i;
    return 0;
}

void SPLIT_WORDS(std::string_view line, int& n, std::vector<std::string>& words, int& count,
                 int maximum, int word_length) {
    if (n > static_cast<int>(line.size())) n = static_cast<int>(line.size());
    if (maximum < 0) maximum = 0;
    if (word_length < 0) word_length = 0;
    const std::size_t w = static_cast<std::size_t>(word_length);
    // Each slot starts as word_length blanks, so short words come out padded and unused slots stay
    // blank.
    words.assign(static_cast<std::size_t>(maximum), std::string(w, ' '));
    count = 0;
    bool in_word = false;
    // Starting true makes a leading comma an empty word. Trace ",A,,B": the words are "", "A", "",
    // "B" (count 4). In "A ,B" the comma after the blank only marks the separator, so there are
    // two words.
    bool comma_pending = true;
    std::size_t fill = 0;  // characters in the current word
    bool storing = false;  // the current word has a slot

    // Takes a slot while count is below maximum; later words are still scanned but not stored. A
    // '\0' first character marks an empty word, whose slot stays blank.
    auto start_word = [&](char first) {
        if (count < maximum) {
            ++count;
            storing = true;
        } else {
            storing = false;  // beyond the maximum: dropped
        }
        fill = 0;
        if (storing && first != '\0' && fill < w) {
            words[static_cast<std::size_t>(count - 1)][fill] = first;
        }
        if (first != '\0') ++fill;
    };

    for (int i = 0; i < n; ++i) {
        const char c = line[static_cast<std::size_t>(i)];
        if (!in_word) {
            if (c == ' ') continue;
            if (c == ',') {
                if (comma_pending)
                    start_word('\0');  // an empty word
                else
                    comma_pending = true;
                continue;
            }
            start_word(c);
            in_word = true;
        } else {
            if (c == ' ') {
                in_word = false;
                comma_pending = false;
            } else if (c == ',') {
                in_word = false;
                comma_pending = true;
            } else {
                // fill keeps counting past word_length without storing, which cuts long words.
                if (storing && fill < w) words[static_cast<std::size_t>(count - 1)][fill] = c;
                ++fill;
            }
        }
    }
}

namespace {

// Strict decimal number: optional sign, digits with an optional point (at
// least one digit).  With allow_exponent an exponent E/D part may follow.
bool parse_decimal(std::string_view s, double& value, bool allow_exponent) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    s = s.substr(b, e - b);
    if (s.empty()) return false;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            ++digits;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // At least one digit is required, so ".", "+" and "-." fail.
    if (digits == 0) return false;
    std::string copy(s.substr(0, i));
    if (i < s.size()) {
        if (!allow_exponent || (s[i] != 'E' && s[i] != 'D')) return false;
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t ed = 0;
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j) ++ed;
        if (ed == 0 || j != s.size()) return false;
        // The letter is written as E whatever was read, so strtod also takes a D exponent: "1.5D2"
        // becomes "1.5E2".
        copy += 'E';
        copy += s.substr(i + 1);
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // Succeeds only when strtod used the whole copy and the result is finite.
    return end && *end == '\0' && std::isfinite(value);
}

bool parse_exponent(std::string_view s, long& exponent) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    s = s.substr(b, e - b);
    if (s.empty()) {  // a blank exponent field reads as zero
        exponent = 0;
        return true;
    }
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        ++i;
    }
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        // Digits stop adding once v reaches 100000, so "1234567" gives 123456 and v cannot
        // overflow.
        if (v < 100000) v = v * 10 + (s[i] - '0');
    }
    exponent = neg ? -v : v;
    return true;
}

}  // namespace

void DECODE_NUMBER(float& real_value, int& integer_value, std::string& text, int length,
                   int& status, bool* fits_integer) {
    if (fits_integer) *fits_integer = false;
    if (length < 1 || length > 50) {
        status = 2;
        return;
    }
    const std::size_t len = std::min(text.size(), static_cast<std::size_t>(length));
    // Upper-casing is done in the caller's text and happens even when the status later is 1 or -1.
    for (std::size_t i = 0; i < len; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    const std::string work = rtrim(std::string_view(text).substr(0, len));
    if (work.find_first_not_of(' ') == std::string::npos) {
        status = -1;
        return;
    }
    double value = 0.0;
    // The exponent letter is E or D; both the mantissa and the exponent must
    // be there ("E", "1E", "E5" and "-E" are words, not numbers).
    const std::size_t epos = work.find_last_of("ED");
    // Splits at the last E or D: "1.5E3" gives mantissa "1.5" and exponent "3". "1E2E3" fails,
    // because its mantissa "1E2" is parsed without an exponent.
    if (epos == std::string::npos) {
        if (!parse_decimal(work, value, false)) {
            status = 1;
            return;
        }
    } else {
        double mantissa = 1.0;
        const std::string_view mpart = std::string_view(work).substr(0, epos);
        const std::string_view epart = std::string_view(work).substr(epos + 1);
        // A blank exponent part is rejected here, so "1E" is status 1 and is not read as exponent
        // zero.
        if (!parse_decimal(mpart, mantissa, false) || epart.find_first_not_of(' ') == std::string_view::npos) {
            status = 1;
            return;
        }
        long exponent = 0;
        if (!parse_exponent(epart, exponent)) {
            status = 1;
            return;
        }
        // Exponents of 38 and above are held at 38, with the mantissa at most 1.7: "5E40" decodes
        // as 1.7E38.
        if (exponent >= 38) {
            exponent = 38;
            if (mantissa > 1.7) mantissa = 1.7;
        }
        value = mantissa * std::pow(10.0, static_cast<double>(exponent));
        if (!std::isfinite(value)) {
            status = 1;
            return;
        }
    }
    status = 0;
    real_value = static_cast<float>(value);
    // The integer is truncated toward zero (-2.7 gives -2) only within the 32-bit range; "3E9"
    // gives integer 0 and fits_integer false.
    if (std::fabs(value) <= 2147483647.0) {
        integer_value = static_cast<int>(std::trunc(value));
        if (fits_integer) *fits_integer = true;
    } else {
        integer_value = 0;
    }
}

int SQUEEZE_BLANKS(std::string& text) {
    int n = static_cast<int>(text.size()), used = 0;
    SQUEEZE_BLANKS(text, n, used);
    return used;
}

void SPLIT_WORDS(std::string_view line, std::vector<std::string>& words, int& count, int maximum,
                 int word_length) {
    int n = static_cast<int>(line.size());
    SPLIT_WORDS(line, n, words, count, maximum, word_length);
}

void DECODE_NUMBER(float& real_value, int& integer_value, std::string_view text, int& status,
                   bool* fits_integer) {
    // The copy takes the upper-casing, so the caller's text stays as it was.
    std::string copy(text);
    DECODE_NUMBER(real_value, integer_value, copy, static_cast<int>(copy.size()), status,
                  fits_integer);
}

}  // namespace talvex
