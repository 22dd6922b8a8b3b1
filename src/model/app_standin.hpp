// STAND-IN: the record reader READ_DATA_RECORD of the application frame,
// until the real one is available.  Same behaviour as that routine; kept in
// its own namespace so that it never clashes with the real one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvex::model_standin {

// The next data record, squeezed and cut to `length`: blank records and
// comments (first non-blank an apostrophe) are skipped.  0, -1 at end of
// file, or the positive read status.
void READ_DATA_RECORD(int unit, std::string& buffer, std::size_t length, int& status);

}  // namespace talvex::model_standin
