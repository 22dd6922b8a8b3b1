// Keyword search shared by the thruster, DP and curve section readers.
#pragma once

#include <string>
#include <string_view>

namespace talvex {

// Whether the leading `length` characters of record match keyword (the
// identification-word comparison of the dialogue).
bool sysread_keyword_match(std::string_view record, std::string_view keyword, int length);

// Reads the next data record (at most 132 characters, without trailing
// blanks) into record.  status: 0, -1 at end of file, positive on a read error.
void sysread_read_record(int unit, std::string& record, int& status);

// The pause after a message.
void sysread_pause();

}  // namespace talvex
