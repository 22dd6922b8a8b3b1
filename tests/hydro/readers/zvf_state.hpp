// Every run-wide block that the interface-file open and readers touch,
// back to its start: the data handling system, the results layer, the
// toolkit, the message library and the readers' own state.
#pragma once

#include "hydro/readers/zvf_records.hpp"
#include "records/results/results_reset.hpp"

namespace zvf_test {

inline void reset_readers_state() {
    results_test::reset_all();
    talvex::reset_zvf_reader_state();
}

}  // namespace zvf_test
