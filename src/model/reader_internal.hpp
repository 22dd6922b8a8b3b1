// Shared pieces of the mooring-system file readers.
#pragma once

#include "model/system_reader.hpp"

namespace talvex {

// min(MOORING_SIZES element, capacity of the table it sizes).
int model_limit(int element, int table_max);
// The next data record into s.record; false with st != 0 at end of file or
// on a read error.
bool read_model_record(SystemReadState& s, int& st);

}  // namespace talvex
