// The record library's closing service as the main program calls it at the
// end of the run: MACL02 with file number 0 writes back the changed buffers
// of every open file of the library and closes them all.
//
// The main program reaches it through a replaceable entry, by default the
// routine MACL02 (while the record library is missing, the stand-in of
// standin_macl02.hpp).  Tests install recording doubles.
#pragma once

#include <functional>

namespace talvex {

struct RecordLibraryServices {
    std::function<void(int)> MACL02;
};

RecordLibraryServices& record_library_services();
void reset_record_library_services();

}  // namespace talvex
