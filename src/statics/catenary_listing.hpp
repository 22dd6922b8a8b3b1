// Listing helpers of the catenary routines: records on a unit (nothing for
// a negative unit) and labelled values.  A quiet run (a computation done
// ahead on a worker thread) holds its records back for the caller to write
// in order later; a message it would have reported elsewhere is only noted
// (the caller then does the computation again aloud).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex::catenary_listing {

struct QuietRun {
    bool on = false;                                // this thread's output is held back
    bool spoke = false;                             // a message would have been reported
    std::vector<std::pair<int, std::string>> held;  // (unit, record) in order
};
inline QuietRun& quiet_run() {
    thread_local QuietRun q;
    return q;
}

// False (and the note taken) in a quiet run: the caller reports nothing.
inline bool speaks() {
    QuietRun& q = quiet_run();
    if (!q.on) return true;
    q.spoke = true;
    return false;
}

inline void put(int unit, std::string_view text) {
    if (unit < 0) return;
    QuietRun& q = quiet_run();
    if (q.on)
        q.held.emplace_back(unit, std::string(text));
    else
        fio::write_line(unit, text);
}

// Five blanks, the label and the value in exponent form.
inline std::string real_line(std::string_view label, float value, int w = 12, int d = 5) {
    return "     " + std::string(label) + fio::edit_E(value, w, d);
}

inline std::string int_line(std::string_view label, int value, int w = 8) {
    return "     " + std::string(label) + fio::edit_I(value, w);
}

}  // namespace talvex::catenary_listing
