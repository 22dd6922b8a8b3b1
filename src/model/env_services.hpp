// Services of other parts of the program that the environment dialogue and
// the environment file reader call: the long-term result store
// (LTS_ACTIVE, LTS_PICK_ITEMS) and the directional wave spectrum of the
// loads (SET_WAVESPECTRUM).  Until those land, stand-ins with the same
// interface live in env_services_standin.cpp, in their own namespace so
// that they never clash with the real routines; the environment code
// reaches them only through this header.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace talvex::env_standin {

// ---- long-term store ----------------------------------------------------
// The long-term flag: -1 on, 0 off.
int LTS_ACTIVE();
// Offers values under their item names; with the flag off (or nothing
// offered) status 0 and nothing happens.
void LTS_PICK_ITEMS(std::span<const float> values, std::span<const std::string> names,
                    int& status);

// Stand-in controls (tests): the flag, a forced non-zero status, and the
// offers seen while the flag was on.
struct LtsOffer {
    std::vector<float> values;
    std::vector<std::string> names;
};
void lts_standin_set_active(bool on);
void lts_standin_set_full(bool full);
std::vector<LtsOffer>& lts_standin_offers();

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
