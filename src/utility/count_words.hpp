// Number of blank-separated words of a record, used by the readers to tell
// record variants apart by the number of values they hold.
#pragma once

#include <string_view>

namespace talvex {

// 1 plus the number of places where a non-blank character follows a blank,
// counted up to the last non-blank character of the first 300 characters.
// For a record that begins with a non-blank character this is its number of
// blank-separated words.
int COUNT_WORDS(std::string_view text);

}  // namespace talvex
