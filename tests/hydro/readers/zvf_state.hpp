// Every run-wide block that the interface-file open and readers touch,
// back to its start: the data handling system, the results layer, the
// toolkit, the message library and the readers' own state.
#pragma once

#include "hydro/readers/zvf_records.hpp"
#include "msglib/messag.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"

namespace zvf_test {

inline void reset_readers_state() {
    brakor::reset_dhs_blocks();
    brakor::reset_split_mode();
    brakor::reset_result_file_table();
    brakor::reset_toolkit_file_slots();
    brakor::reset_chunk_state();
    talvex::reset_message_state();
    talvex::reset_zvf_reader_state();
}

}  // namespace zvf_test
