// The split mode of the results files, kept for the run.
#pragma once

#include <string_view>

namespace brakor {

// "PUT" stores IMODE (1 "SPLIT", 2 "SPLIT+SUPER", 3 "MATRIX",
// 4 "SPLIT+MATRIX", 5 "SPLIT+SUPER+MATRIX"); "GET" returns the stored mode
// in IMODE and whether it includes NAME.
bool SPLIT_MODE(std::string_view ACTION, std::string_view NAME, int& IMODE);
void reset_split_mode();

}  // namespace brakor
