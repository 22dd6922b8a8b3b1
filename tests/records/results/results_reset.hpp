// Every run-wide block of the data handling system, the results layer, the
// toolkit and the message library back to its start.
#pragma once

#include "msglib/messag.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/split_mode.hpp"
#include "records/results/result_table.hpp"
#include "records/results/results_layer.hpp"
#include "records/results/toolkit.hpp"

namespace results_test {

inline void reset_all() {
    brakor::reset_dhs_blocks();
    brakor::reset_split_mode();
    brakor::reset_result_file_table();
    brakor::reset_toolkit_file_slots();
    brakor::reset_chunk_state();
    talvex::reset_message_state();
}

}  // namespace results_test
