// STAND-IN: the record reader READ_DATA_RECORD and the error report TVQERR
// of the application frame, until the real ones are available.  Same
// behaviour as those routines for what the model's readers need; kept in
// their own namespace so that they never clash with the real ones.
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

// Severity 1 error, 2 passed up, 3 warning; ierr < 0 means no number.
void TVQERR(std::string_view name, int ierr, const std::vector<std::string>& lines,
            int severity, int unit);

}  // namespace talvex::model_standin
