// The directional wave spectrum of the present sea state: one table for
// the run, recomputed from the environment whenever its change counter
// has moved, or stored directly as a numerical spectrum.
//
// GET_WAVESPECTRUM is the one way to read it: every computation that needs
// the sea state (wave drift, slow-drift force spectra, motion statistics,
// specific force, dynamic line tension, the precalculation) asks it for the
// view below and reads the frequencies, directions and densities there.
// SET_WAVESPECTRUM stores a numerical spectrum; nothing else writes the
// table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "numerics/strided.hpp"

namespace talvex {

inline constexpr int WAVESPEC_MAXFRE = 500;
inline constexpr int WAVESPEC_MAXDIR = 72;
inline constexpr int WAVESPEC_ROWS = WAVESPEC_MAXFRE + 1;
inline constexpr int WAVESPEC_COLS = WAVESPEC_MAXDIR + 1;

// A read-only view of rows x cols elements, column by column with leading
// dimension ld, numbered from 1: (1, 1) the corner without meaning,
// (i + 1, 1) frequency i (rad/s, ascending), (1, j + 1) direction j (rad),
// (i + 1, j + 1) the density (m2 s/rad) of the part of the sea travelling
// in direction j, so a sum over the directions needs no weights.  Valid
// until the next recomputation or store.
struct WaveSpectrumView {
    const float* data = nullptr;
    int rows = 0;
    int cols = 0;
    int ld = 0;

    float operator()(int i, int j) const {
        return data[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
    }
    int nfre() const { return rows > 0 ? rows - 1 : 0; }
    int ndir() const { return cols > 0 ? cols - 1 : 0; }
    // Frequency i, direction j and their density, each numbered from 1
    // (empty views of an empty view).
    StridedView<const float> frequencies() const {
        return data ? StridedView<const float>(data + 1, nfre()) : StridedView<const float>();
    }
    StridedView<const float> directions() const {
        return data ? StridedView<const float>(data + ld, ndir(), ld) : StridedView<const float>();
    }
    StridedView2<const float> densities() const {
        return data ? StridedView2<const float>(data + 1 + ld, nfre(), ndir(), ld) : StridedView2<const float>();
    }
    // No sea state: no frequencies, or no density above 0 at any frequency
    // and direction.
    bool calm() const {
        for (int j = 2; j <= cols; ++j)
            for (int i = 2; i <= rows; ++i)
                if ((*this)(i, j) > 0.0f) return false;
        return true;
    }
};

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

// The spectrum in force, recomputed first when the environment changed; a
// 1 x 1 view holding 0 before any environment was defined.
WaveSpectrumView GET_WAVESPECTRUM();

// Stores a numerical spectrum and sets the environment's spectrum type 4.
// A table with fewer than 2 frequencies, no direction, more than 500
// frequencies or more than 72 directions is reported (error flag set) and
// nothing changes.
void SET_WAVESPECTRUM(const SpectrumTable& S);

// The stored spectrum in the listing layout.
void PRINT_WAVESPECTRUM(int unit);

void GET_WAVESPECTRUM_CHANGE_COUNT(int& count);

// The change stamp of the stored table (numerics/change_stamp.hpp) when
// freq, dirs and dens are exactly the frequencies, directions and densities
// of the view GET_WAVESPECTRUM hands out, so that what was formed from them
// may be kept while the stamp holds; 0 for any other views.
std::uint64_t WAVESPECTRUM_STAMP(StridedView<const float> freq, StridedView<const float> dirs,
                                 StridedView2<const float> dens);

// The table back to its start: empty, no count, no environment seen (tests).
void reset_wave_spectrum();

}  // namespace talvex
