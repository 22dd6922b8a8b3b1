// Shared pieces of the mooring-system file readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/system_reader.hpp"

namespace talvex {

// min(MOORING_SIZES element, capacity of the table it sizes).
int model_limit(int element, int table_max);
// The next data record into s.record; false at end of file or on a read
// error.
bool read_model_record(SystemReadState& s);
// The pause after a message (skipped in batch mode and with @ WAIT OFF).
void model_pause();
// The words of line (blanks or commas between them, at most `maximum`,
// each cut to PARSE_WORD_LENGTH and without trailing blanks).
std::vector<std::string> model_words(std::string_view line, int maximum);

}  // namespace talvex
