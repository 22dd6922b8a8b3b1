/*
 * Puts every control block of the data handling system, the word-file state and the swap mode back
 * to their starting values.
 */
#include "records/dhs/dhs_blocks.hpp"

#include "records/dhs/dhs_control.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/word_files.hpp"

namespace brakor {

void reset_dhs_blocks() {
    reset_dhs_control();
    reset_dhs_buffer_control();
    reset_dhs_cd_control();
    reset_word_files();
    reset_dhs_swap_mode();
}

}  // namespace brakor
