// Text operations shared by the option parser, the routine registry and the
// window layer: keyword matching with abbreviations, case-free comparison,
// number conversion and the passage between blank-padded fields and plain
// texts.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace talvex {

// -1 exact match, the keyword's length for an abbreviation, 0 no match.
// The name is compared without regard to case; a hyphen in the name (not
// its first character) skips the keyword forward to its next hyphen when
// the keyword holds no blank ("PL-F" abbreviates "PLOT-FORMAT").  "EXIT" is
// never matched by an abbreviation.
int keyword_match(std::string_view keyword, std::string_view name);
// Position (from 0) of the unique match of name in the list: an exact match
// wins unless there are two; otherwise one abbreviation.  -1 ambiguous,
// -2 no match (also for an empty list or name).
int find_keyword(std::span<const std::string> keywords, std::string_view name);

// 1 with the number, 0 when the text is empty, does not start with one of
// "0123456789.+-", has anything but blanks after the number, or gives no
// finite double.  "D" or "d" is read as the exponent letter.
int parse_real_text(std::string_view text, double& value);
// 1 when parse_real_text succeeds and the number is whole and strictly
// between -2147483647 and 2147483647.
int parse_int_text(std::string_view text, int& value);

// The text without trailing blanks; a text of blanks only keeps one blank.
std::string trim_to_c_string(std::string_view padded_text);
// Blanks the field and copies the text into it; 1 when the text was longer
// than the field (the field then holds its beginning), else 0.
int copy_blank_padded(std::string_view text, std::string& field);
// True when the two agree without regard to case in their first n
// characters, or both end at the same place before n.
bool cstr_prefix_nocase(std::string_view text, std::string_view word, std::size_t n);
bool cstr_equal_nocase(std::string_view a, std::string_view b);

}  // namespace talvex
