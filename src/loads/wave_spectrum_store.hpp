// The directional wave spectrum of the present sea state: one table for
// the run, recomputed from the environment whenever its change counter
// has moved, or stored directly as a numerical spectrum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvex {

inline constexpr int WAVESPEC_MAXFRE = 500;
inline constexpr int WAVESPEC_MAXDIR = 72;
inline constexpr int WAVESPEC_ROWS = WAVESPEC_MAXFRE + 1;
inline constexpr int WAVESPEC_COLS = WAVESPEC_MAXDIR + 1;

// The shared block: table (i, j), i = 0..500, j = 0..72, column by column;
// column 0 the frequencies (rad/s), row 0 the directions (rad).
struct WaveSpectrumBlock {
    std::array<float, static_cast<std::size_t>(WAVESPEC_ROWS) * WAVESPEC_COLS> table{};
    int nfre = 0;
    int ndir = 0;
    int change_count = 0;      // every recomputation and every store
    int env_count_seen = 0;    // environment change count at the last recomputation
    // The change stamp of the table: a new one at every recomputation and
    // every store (never repeated, not even after a reset); 0 while the
    // table may have been written without one.
    std::uint64_t stamp = 0;
    std::array<float, 1> zero{};  // handed out before any environment exists

    float& at(int i, int j) {
        stamp = 0;
        return table[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * WAVESPEC_ROWS];
    }
    float at(int i, int j) const {
        return table[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * WAVESPEC_ROWS];
    }
};

WaveSpectrumBlock& wave_spectrum();
// Back to the start (tests).
void reset_wave_spectrum();

// A read-only view of rows x cols elements numbered from 1: (1, 1) the
// corner without meaning, (i + 1, 1) frequency i, (1, j + 1) direction j,
// (i + 1, j + 1) the density.  Valid until the next recomputation or store.
struct WaveSpectrumView {
    const float* data = nullptr;
    int rows = 0;
    int cols = 0;
    int ld = 0;
    float operator()(int i, int j) const {
        return data[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
    }
};

// No sea state in a table of the view's layout: no frequencies, or no
// density above 0 at any frequency and direction.
inline bool SPECTRUM_CALM(const float* data, int rows, int cols, int ld) {
    for (int j = 2; j <= cols; ++j)
        for (int i = 2; i <= rows; ++i)
            if (data[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld] > 0.0f) return false;
    return true;
}

// A table of rows x cols reals in the layout of the view (1-based, column
// by column): the argument of SET_WAVESPECTRUM.
struct SpectrumTable {
    int rows = 0;
    int cols = 0;
    std::vector<float> v;
    SpectrumTable() = default;
    SpectrumTable(int r, int c)
        : rows(r), cols(c), v(static_cast<std::size_t>(r < 0 ? 0 : r) * static_cast<std::size_t>(c < 0 ? 0 : c), 0.0f) {}
    float& operator()(int i, int j) {
        return v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows)];
    }
    float operator()(int i, int j) const {
        return v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows)];
    }
};

// The spectrum in force, recomputed first when the environment changed.
WaveSpectrumView GET_WAVESPECTRUM();

// Stores a numerical spectrum and sets the environment's spectrum type 4.
// A table with fewer than 2 frequencies, no direction, more than 500
// frequencies or more than 72 directions is reported (error flag set) and
// nothing changes.
void SET_WAVESPECTRUM(const SpectrumTable& S);

// The stored spectrum in the listing layout.
void PRINT_WAVESPECTRUM(int unit);

void GET_WAVESPECTRUM_CHANGE_COUNT(int& count);

}  // namespace talvex
