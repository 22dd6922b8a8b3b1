// Runs of the WAMIT readers on arbitrary bytes: the log readers (header
// values, then the mass reader in 3 and 6 degrees of freedom) and the two
// numeric readers (scan, then read into tables sized from the scan when
// they stay small).
#pragma once

#include <array>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "hydro/readers/rmawam.hpp"
#include "hydro/readers/wamit.hpp"
#include "support/wamit_tables.hpp"

namespace talvex::fuzz {

inline constexpr std::size_t WAMIT_MAX_CELLS = 1000000;

inline int fuzz_wamit_log(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    if (!files.open_input()) return 0;
    float g = 9.81f, length = 1.0f, depth = 1000.0f, rho = 1025.0f;
    int status = 0;
    WAMPAR(INPUT_UNIT, g, length, depth, rho, ERR_UNIT, status);
    for (int n : {3, 6}) {
        HydroArray<float> total, structure, restoring;
        total.allocate({n, n});
        structure.allocate({n, n});
        restoring.allocate({3, 3});
        std::array<float, 3> mass_r{};
        std::array<float, 2> stif_r{};
        std::string mass_id, stif_id;
        RMAWAM(INPUT_UNIT, n, total, structure, mass_r, restoring, stif_r, mass_id, stif_id, ERR_UNIT, status);
    }
    return 0;
}

inline int fuzz_wamit_numeric(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    if (!files.open_input()) return 0;
    wamit_test::read_drift(INPUT_UNIT, ERR_UNIT, 2.0f, 9.81f, 1025.0f, 3, WAMIT_MAX_CELLS);
    if (!files.open_input()) return 0;
    wamit_test::read_rao(INPUT_UNIT, ERR_UNIT, 2.0f, WAMIT_MAX_CELLS);
    return 0;
}

}  // namespace talvex::fuzz
