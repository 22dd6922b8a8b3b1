// Runs of the WAMIT readers on arbitrary bytes: the log readers (header
// values, then the mass reader in 3 and 6 degrees of freedom) and the two
// numeric readers (scan, then read into tables sized from the scan when
// they stay small).
#pragma once

#include <string>

#include "fuzz/fuzz_support.hpp"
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
    for (int n : {3, 6}) wamit_test::read_mass(INPUT_UNIT, n, ERR_UNIT);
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
