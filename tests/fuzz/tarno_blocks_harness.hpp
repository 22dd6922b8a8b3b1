// The drift, mass and old-type current readers on arbitrary bytes, in a 3- and a 6-DOF run, each from a
// rewound unit.  Pauses never wait: the dialogue runs as in batch.
#pragma once

#include <array>
#include <string>

#include "dialogue/dlg_switches.hpp"
#include "fuzz/fuzz_support.hpp"
#include "hydro/readers/rdraco_old.hpp"
#include "hydro/readers/rmatzo.hpp"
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
        const int n = dof6 ? 6 : 3;
        HydroArray<float> total, structure, stiffness;
        total.allocate({n, n});
        structure.allocate({n, n});
        stiffness.allocate({3, 3});
        std::array<float, 3> mass_r{};
        std::array<float, 2> stif_r{};
        std::string mass_id, stif_id;
        RMATZO(INPUT_UNIT, dof6, total, structure, mass_r, stiffness, stif_r, mass_id, stif_id, ERR_UNIT, status);
    }
    std::array<float, 40> dirc{}, dirl{};
    std::array<std::array<float, 40>, 3> cq{}, cl{};
    int ndc = 0, ndl = 0, status = 0;
    float q1 = 0, l11 = 0, q2 = 0, l22 = 0, l23 = 0, q3 = 0, l33 = 0, l32 = 0;
    RDRACO_OLD(INPUT_UNIT, ERR_UNIT, 40, ndc, dirc, cq[0], cq[1], cq[2], ndl, dirl, cl[0], cl[1], cl[2], q1, l11, q2,
               l22, l23, q3, l33, l32, status);
    reset_dlg_switches();
    return 0;
}

}  // namespace talvex::fuzz
