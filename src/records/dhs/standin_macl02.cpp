#include "records/dhs/standin_macl02.hpp"

namespace talvex {
namespace {

RecordLibraryHooks defaults() {
    RecordLibraryHooks h;
    h.MACL02 = [](int) {};
    return h;
}

}  // namespace

RecordLibraryHooks& record_library_hooks() {
    static RecordLibraryHooks hooks = defaults();
    return hooks;
}

void reset_record_library_hooks() { record_library_hooks() = defaults(); }

}  // namespace talvex
