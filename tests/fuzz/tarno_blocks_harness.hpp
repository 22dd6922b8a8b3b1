// The drift reader on arbitrary bytes, in a 3- and a 6-DOF run, each from a
// rewound unit.  Pauses never wait: the dialogue runs as in batch.
#pragma once

#include <string>

#include "dialogue/dlg_switches.hpp"
#include "fuzz/fuzz_support.hpp"
#include "hydro/readers/rwctzo.hpp"

namespace talvex::fuzz {

inline int fuzz_tarno_blocks(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    if (!files.open_input()) return 0;
    reset_dlg_switches();
    dlg_switches()[SW_IBATCH] = 1;
    for (bool dof6 : {false, true}) {
        HydroArray<float> drift, dir, fre, damping;
        int damping_status = 0, status = 0;
        std::string title;
        RWCTZO(INPUT_UNIT, dof6, drift, dir, fre, damping, damping_status, title, ERR_UNIT, status);
    }
    reset_dlg_switches();
    return 0;
}

}  // namespace talvex::fuzz
