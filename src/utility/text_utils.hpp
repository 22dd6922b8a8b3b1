// Text utilities: significant characters, keyword matching with
// abbreviations, number decoding with a status, reshaping of texts and the
// numbered version routines.  Texts are fixed-length and blank-padded; a NUL
// counts as a blank when looking for significant characters.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/registry.hpp"

namespace talvex {

// Position (from 1) of the last character that is neither blank nor NUL; 0
// when there is none.
int LAST_SIGNIFICANT(std::string_view text);
// Position of the first such character; the length + 1 when there is none.
int FIRST_SIGNIFICANT(std::string_view text);
// The same, or -1 when there is none.
int FIRST_SIGNIFICANT_OR_NONE(std::string_view text);

// Index (from 1) of word in the keywords: an exact match at once; else the
// only match (abbreviation, hyphenated parts); minus the number of matches
// when several fit; 0 for none.
int MATCH_KEYWORD(std::string_view word, std::span<const std::string> keywords);

// The number in the text.  Status 0 (also for a blank text, value 0), -3
// when the text holds no digit, or the positive status of the failed read
// (value 0).
double DECODE_REAL(std::string_view text, int& status);
// DECODE_REAL's value truncated toward zero: status -2 when it had a
// fraction; beyond +-2147483647 that limit with the value's sign and
// status -1; a failed DECODE_REAL gives 0 and its status.
int DECODE_INTEGER(std::string_view text, int& status);

// Reshapes the text in place by the mode's first two letters: "C" centre,
// "I" initial capitals, "LO" lower case, "LE" left, "R" right, "U" upper,
// "+H" blanks to hyphens, "-H" hyphens to blanks, "X:" remove the listed
// characters, "-T" tabs to blanks.
void JUSTIFY_TEXT(std::string& text, std::string_view mode);

// Registers a version routine under "VERSION_0", "VERSION_1", ...; the
// number grows only after a successful registration.  Returns the status.
int REGISTER_VERSION(Routine routine);
// Back to "VERSION_0" (tests).
void reset_version_counter();

}  // namespace talvex
