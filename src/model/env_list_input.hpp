// Fast reading of free-format numbers (blank- or comma-separated, over as
// many lines as needed), for the environment and column-array files.  Long
// time series reach millions of numbers, so the words are decoded with
// std::from_chars rather than one stream extraction per value.
#pragma once

#include <string>
#include <string_view>

namespace talvex::envio {

// Decodes one word as a real: optional sign, digits, point, exponent with
// E or D.  False for anything else.
bool to_real(std::string_view word, float& value);
bool to_real(std::string_view word, double& value);

// Reads up to n reals from text into out; got receives the count decoded.
// A slash ends the list.  Returns 0 when n values (or a slash) were found,
// -1 when the text ran out first, 1 at a word that is not a number.
int parse_reals(std::string_view text, int n, float* out, int& got);

// One list-directed read of n reals on a unit: begins with the next line,
// continues over further lines while values are missing, ignores the rest
// of the last line used.  lines counts every line read (the caller's line
// number), last_line keeps the last one.  Returns 0, fio::IOS_EOF when the
// file ends before the first value, fio::IOS_EOF_DURING_READ when it ends
// later, fio::IOS_INVALID_NUMBER at a bad word, or another read status.
int read_reals(int unit, int n, float* out, int& got, long& lines, std::string& last_line);

}  // namespace talvex::envio
