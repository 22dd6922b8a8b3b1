/*
 * Keeps one process-wide set of record library services, built on first use with MACL02 as its
 * close entry; resetting restores that default after tests replace it.
 */
#include "records/dhs/dhs_commands.hpp"

#include "records/dhs/standin_macl02.hpp"

namespace talvex {
namespace {

RecordLibraryServices defaults() {
    RecordLibraryServices h;
    h.MACL02 = MACL02;
    return h;
}

}  // namespace

RecordLibraryServices& record_library_services() {
    static RecordLibraryServices hooks = defaults();
    return hooks;
}

void reset_record_library_services() { record_library_services() = defaults(); }

}  // namespace talvex
