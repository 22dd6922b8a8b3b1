/*
 * One run-wide LINE_RAO_DATA block, kept as a function-local static and reset to zeros.
 */
#include "model/line_rao_data.hpp"

namespace talvex {

LINE_RAO_DATA& line_rao_data() {
    static LINE_RAO_DATA block;
    return block;
}

void reset_line_rao_data() { line_rao_data() = LINE_RAO_DATA{}; }

}  // namespace talvex
