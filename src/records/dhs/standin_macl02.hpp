// The record library's closing service as the main program calls it at the
// end of the run: MACL02 with file number 0 writes back the changed buffers
// of every open file of the library and closes them all.
//
// The main program reaches it through a replaceable hook.  Until the record
// library exists the hook does nothing (no library file can be open); the
// library's own issue makes it the real routine in reset_record_library_hooks().
#pragma once

#include <functional>

namespace talvex {

struct RecordLibraryHooks {
    std::function<void(int)> MACL02;
};

RecordLibraryHooks& record_library_hooks();
void reset_record_library_hooks();

}  // namespace talvex
