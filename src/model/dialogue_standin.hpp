// STAND-IN: the dialogue, record and error-report services that the
// mooring-system reader uses, until the real ones of src/dialogue and
// src/app are available.  Same behaviour as those services for what the
// reader needs; kept in their own namespace so that they can never clash
// with the real routines.  The reader reaches them only through this header,
// so replacing them touches one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvex::model_standin {

// ---- dialogue switches (index 1..19; IRCK is 15, NWCK 16) ----------------
inline constexpr int SW_IWAIT = 1, SW_IBATCH = 7, SW_CONSOLE_OUT = 14, SW_IRCK = 15, SW_NWCK = 16;
int DLG_GET_SWITCH(int index);
void DLG_SET_SWITCH(int index, int value);
// Start values: IWAIT 0 (no pauses), IBATCH 0, console output 6, IRCK 1, NWCK 5.
void reset_switches();

// ---- text helpers -----------------------------------------------------------
// Leading blanks removed, runs of blanks made one blank; returns the length
// without trailing blanks.  The text keeps its length (blank-filled).
int SQUEEZE_BLANKS(std::string& text);
// Words separated by blanks or commas (two commas in a row, or a leading
// comma, give an empty word); each word cut to word_length characters; at
// most maximum words are stored.
void SPLIT_WORDS(std::string_view line, std::vector<std::string>& words, int& count, int maximum,
                 int word_length);
// Decodes a word: status 2 bad length, -1 all blank, 1 not a number, 0 a
// number.  The integer is the value truncated toward zero when it fits in 32
// bits (fits_integer true), else 0 (fits_integer false).
void DECODE_NUMBER(float& real_value, std::int32_t& integer_value, std::string_view text,
                   int& status, bool* fits_integer = nullptr);
// Compares the first NWCK words (at most 5 of 8 characters) of recorded with
// the words of question; split != 1 reuses the words of the previous call.
int MATCH_IDENT(int split, std::string_view recorded, std::string_view question);

// ---- pauses and screen texts -----------------------------------------------
// Skipped unless IWAIT is 1 and IBATCH is 0; the stand-in only counts.
void PRESS_RETURN(int& status);
int press_return_count();
// Writes blank lines, each line after one blank (up to its last non-blank
// character), and blank lines on the console output unit.
void PRINT_TEXT_BLOCK(int before, int after, const std::vector<std::string>& lines);

// ---- records ----------------------------------------------------------------
// The next data record, squeezed, cut to `length`: blank records and
// comments (first non-blank an apostrophe) are skipped.  0, -1 at end of
// file, or the positive read status.
void READ_DATA_RECORD(int unit, std::string& buffer, std::size_t length, int& status);

// ---- error report -----------------------------------------------------------
// Severity 1 error, 2 passed up, 3 warning; ierr < 0 means no number.
void TVQERR(std::string_view name, int ierr, const std::vector<std::string>& lines,
            int severity, int unit);

}  // namespace talvex::model_standin
