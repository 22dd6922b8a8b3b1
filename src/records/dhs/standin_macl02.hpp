// Stand-in for the record library's closing service, which does not exist
// yet: with no library file open there is nothing to write back or close.
#pragma once

namespace talvex {

void MACL02(int file_number);

}  // namespace talvex
