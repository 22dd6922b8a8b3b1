/*
 * Keeps one split mode for the whole run in a function-local static. "PUT" stores the caller's
 * IMODE. "GET" writes the stored mode back into IMODE and tests whether it includes the named
 * combination. Any other action does nothing and returns false.
 */
#include "records/dhs/split_mode.hpp"
#include "utility/fixed_text.hpp"

#include <string>

namespace brakor {

namespace {
int& stored_mode() {
    static int mode = 0;
    return mode;
}
}  // namespace

void reset_split_mode() { stored_mode() = 0; }

bool SPLIT_MODE(std::string_view ACTION, std::string_view NAME, int& IMODE) {
    const std::string action = std::string(talvex::trimmed(ACTION));
    if (action == "PUT") {
        stored_mode() = IMODE;
        return false;
    }
    if (action != "GET") return false;
    const int m = IMODE = stored_mode();
    const std::string name = std::string(talvex::trimmed(NAME));
    // For example, mode 4 gives true for SPLIT, MATRIX and SPLIT+MATRIX, but false for
    // SPLIT+SUPER.
    if (name == "SPLIT") return m == 1 || m == 2 || m == 4 || m == 5;
    if (name == "SPLIT+SUPER") return m == 2 || m == 5;
    if (name == "MATRIX") return m == 3 || m == 4 || m == 5;
    if (name == "SPLIT+MATRIX") return m == 4 || m == 5;
    if (name == "SPLIT+SUPER+MATRIX") return m == 5;
    return false;
}

}  // namespace brakor
