// The directional wave spectrum store of the loads (SET_WAVESPECTRUM),
// which the environment dialogue and the environment file reader call.
// Until it lands, a stand-in with the same interface lives in
// env_services_standin.cpp, in its own namespace so that it never clashes
// with the real routine; the environment code reaches it only through this
// header.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace talvex::env_standin {

// ---- directional wave spectrum -------------------------------------------
inline constexpr int WAVESPECTRUM_MAX_FREQUENCIES = 500;
inline constexpr int WAVESPECTRUM_MAX_DIRECTIONS = 72;

// A table of `rows` x `cols` reals, 1-based, column by column.  Row 1
// holds the directions (rad) from column 2 on, column 1 the frequencies
// (rad/s) from row 2 on, the rest the densities (m^2 s/rad).
struct SpectrumTable {
    int rows = 0;
    int cols = 0;
    std::vector<float> v;
    SpectrumTable() = default;
    SpectrumTable(int r, int c)
        : rows(r), cols(c), v(static_cast<std::size_t>(r) * static_cast<std::size_t>(c), 0.0f) {}
    float& operator()(int i, int j) {
        return v[static_cast<std::size_t>(i - 1) +
                 static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows)];
    }
    float operator()(int i, int j) const {
        return v[static_cast<std::size_t>(i - 1) +
                 static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows)];
    }
};

// Stores the table as the present directional spectrum and sets the
// spectrum type 4 (SET_ENVIRONMENT with the type alone).  A table with
// fewer than 2 frequencies, no direction, more than 500 frequencies or
// more than 72 directions is reported under "SET_WAVESPECTRUM" and nothing
// is stored.
void SET_WAVESPECTRUM(const SpectrumTable& table);

// Stand-in inspection (tests): the table stored last and the count of
// stores.
const SpectrumTable& wavespectrum_standin_table();
int wavespectrum_standin_count();

// Everything of the stand-ins back to the start (tests).
void env_services_standin_reset();

}  // namespace talvex::env_standin
