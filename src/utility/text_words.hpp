// Small text routines of the dialogue and the readers.  Texts are fixed-length
// and blank-padded (a std::string's size is its length); positions count from 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvex {

// Within text(1:n): drops leading blanks, reduces every run of blanks to
// one, blank-fills the rest up to n.  n is reduced to the text's length when
// larger; used receives the squeezed length (0 for an empty text).
void SQUEEZE_BLANKS(std::string& text, int& n, int& used);

// a-z to A-Z in place.
void UPCASE_TEXT(std::string& text);

// Position of the last non-blank character of text(1:n); 0 when none.
int LAST_NONBLANK(std::string_view text, int n);

// Splits line(1:n) into words separated by blanks or commas.  words gets
// `maximum` elements of word_length characters (blank-padded); a leading
// comma and two commas in a row give empty words; longer words are cut;
// words beyond the maximum are dropped (count stays at the maximum).
void SPLIT_WORDS(std::string_view line, int& n, std::vector<std::string>& words, int& count,
                 int maximum, int word_length);

// Decodes the word text(1:length) as a number.  status 2: length outside
// 1-50; -1: all blank (values unchanged); 1: not a number (values
// unchanged); 0: a number.  The text is upper-cased in place.  The real
// value is single precision; integer is the value truncated toward zero
// when it fits a 32-bit integer, else 0 with fits_integer false.
void DECODE_NUMBER(float& real_value, int& integer_value, std::string& text, int length,
                   int& status, bool* fits_integer = nullptr);

// Short forms for callers with whole texts: the squeezed length; the words
// of the whole line; a word that is not changed (decoded from a copy).
int SQUEEZE_BLANKS(std::string& text);
void SPLIT_WORDS(std::string_view line, std::vector<std::string>& words, int& count, int maximum,
                 int word_length);
void DECODE_NUMBER(float& real_value, int& integer_value, std::string_view text, int& status,
                   bool* fits_integer = nullptr);

// Helpers for the dialogue's own use.
std::string rtrim(std::string_view text);                          // without trailing blanks and NULs
std::string pad(std::string_view text, std::size_t length);        // cut or blank-filled
std::string squeezed(std::string_view text, std::size_t maximum);  // SQUEEZE_BLANKS, trimmed
std::string upper(std::string_view text);

}  // namespace talvex
