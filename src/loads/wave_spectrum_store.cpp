// The wave spectrum store: GET_WAVESPECTRUM, SET_WAVESPECTRUM and the
// listing.
#include "loads/wave_spectrum_store.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/env_state.hpp"
#include "loads/spectrum_sea.hpp"
#include "numerics/change_stamp.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

namespace {

// The shared block: table (i, j), i = 0..500, j = 0..72, column by column;
// column 0 the frequencies (rad/s), row 0 the directions (rad).
struct WaveSpectrumBlock {
    std::array<float, static_cast<std::size_t>(WAVESPEC_ROWS) * WAVESPEC_COLS> table{};
    int nfre = 0;
    int ndir = 0;
    int change_count = 0;    // every recomputation and every store
    int env_count_seen = 0;  // environment change count at the last recomputation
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

WaveSpectrumBlock& wave_spectrum() {
    static WaveSpectrumBlock block;
    return block;
}

constexpr int DIRECTIONS_PER_BLOCK = 6;

// A message line written in free format, without the leading blank of a
// list-directed record: the error report puts its own blank before each
// line and cuts lines at 79 characters, which would otherwise cut off the
// last digit of the direction limit.
std::string free_format_line(std::initializer_list<fio::Value> values) {
    std::string line = fio::list_directed(values);
    line.erase(0, line.find_first_not_of(' '));
    return line;
}

WaveSpectrumView view_of(const WaveSpectrumBlock& b) {
    return WaveSpectrumView{b.table.data(), b.nfre + 1, b.ndir + 1, WAVESPEC_ROWS};
}

void listing(int unit, const WaveSpectrumBlock& b) {
    auto put = [unit](const std::string& line) { fio::write_line(unit, line); };
    put("");
    put("    ========================= WAVE SPECTRUM =========================");
    put("");
    put("   (Frequency in radians per. second, direction in degrees,");
    put("    spectral densities in m2 s/rad)");
    put("");
    for (int first = 1; first <= b.ndir; first += DIRECTIONS_PER_BLOCK) {
        const int last = std::min(b.ndir, first + DIRECTIONS_PER_BLOCK - 1);
        put("");
        std::string heading(10, ' ');
        std::string degrees = "     Freq.";
        for (int j = first; j <= last; ++j) {
            const std::string number = std::to_string(j);
            heading += std::string(11 - 4 - number.size(), ' ') + "Dir " + number;
            degrees += fio::edit_F(static_cast<double>(b.at(0, j) * 180.0f / PI_F), 11, 2);
        }
        put(heading);
        put(degrees);
        put("");
        for (int i = 1; i <= b.nfre; ++i) {
            std::string row = fio::edit_F(static_cast<double>(b.at(i, 0)), 10, 3);
            for (int j = first; j <= last; ++j) row += fio::edit_E(static_cast<double>(b.at(i, j)), 11, 3);
            put(row);
        }
    }
}

}  // namespace

void reset_wave_spectrum() { wave_spectrum() = WaveSpectrumBlock{}; }

WaveSpectrumView GET_WAVESPECTRUM() {
    WaveSpectrumBlock& b = wave_spectrum();
    int count = 0;
    GET_ENV_CHANGE_COUNT(count);
    if (count == 0) return WaveSpectrumView{b.zero.data(), 1, 1, 1};
    if (count == b.env_count_seen) return view_of(b);

    int type = 0, ncos = 0;
    EnvParameters p{};
    float theta0 = 0, hss = 0, tps = 0, dts = 0, swell_dir = 0;
    GET_ENVIRONMENT(&type, p, &ncos, &theta0, &hss, &tps, &dts, &swell_dir);
    int wave = p.Hs() > 0.0f ? 1 : 0;
    int swell = hss > 0.0f ? 1 : 0;
    const int ifile = DLG_GET_SWITCH(SW_IFILE);
    const IoUnitsBlock& units = io_units();
    int status = 0;
    // Whatever SPEC leaves in the table is the spectrum in force; its
    // errors have been reported on the output unit.
    SPEC(wave, swell, type, theta0, ncos, p, hss, tps, dts, swell_dir, WAVESPEC_MAXFRE,
         WAVESPEC_MAXDIR, b.nfre, b.ndir, b.table, ifile, units.unit(UV_OUTPUT),
         units.unit(UV_REPORT), status);
    ++b.change_count;
    b.stamp = next_change_stamp();
    b.env_count_seen = count;
    if (ifile > 4) listing(units.unit(UV_REPORT), b);
    return view_of(b);
}

void SET_WAVESPECTRUM(const SpectrumTable& S) {
    const int nf = S.rows - 1;
    const int nd = S.cols - 1;
    const char* name = "SET_WAVESPECTRUM";
    if (nf < 2) {
        TVQERR_LINES(name, {"Less than 2 frequencies in wave spectrum"}, SEVERITY_ERROR);
        return;
    }
    if (nd < 1) {
        TVQERR_LINES(name, {"Wave spectrum must be given for at least one wave direction"},
                     SEVERITY_ERROR);
        return;
    }
    if (nf > WAVESPEC_MAXFRE) {
        const std::string line = free_format_line(
            {std::string_view("Too many ("), nf, std::string_view(") frequencies in wave spectrum. Max is "),
             WAVESPEC_MAXFRE});
        TVQERR_LINES(name, {line}, SEVERITY_ERROR);
        return;
    }
    if (nd > WAVESPEC_MAXDIR) {
        const std::string line = free_format_line(
            {std::string_view("Wave spectrum given for too many ("), nd,
             std::string_view(") directions. Max is"), WAVESPEC_MAXDIR});
        TVQERR_LINES(name, {line}, SEVERITY_ERROR);
        return;
    }
    WaveSpectrumBlock& b = wave_spectrum();
    for (int j = 0; j <= nd; ++j)
        for (int i = 0; i <= nf; ++i) b.at(i, j) = S(i + 1, j + 1);
    b.nfre = nf;
    b.ndir = nd;
    ++b.change_count;
    b.stamp = next_change_stamp();
    SET_ENVIRONMENT(SPECTRUM_NUMERIC);
}

void PRINT_WAVESPECTRUM(int unit) { listing(unit, wave_spectrum()); }

void GET_WAVESPECTRUM_CHANGE_COUNT(int& count) { count = wave_spectrum().change_count; }

std::uint64_t WAVESPECTRUM_STAMP(StridedView<const float> freq, StridedView<const float> dirs,
                                 StridedView2<const float> dens) {
    const WaveSpectrumBlock& b = wave_spectrum();
    const WaveSpectrumView v = view_of(b);
    const bool stored = freq.data == v.frequencies().data && freq.stride == 1 && freq.size() == b.nfre &&
                        dirs.data == v.directions().data && dirs.stride == WAVESPEC_ROWS && dirs.size() == b.ndir &&
                        dens.data == v.densities().data && dens.stride1 == 1 && dens.stride2 == WAVESPEC_ROWS &&
                        dens.extent1 == b.nfre && dens.extent2 == b.ndir;
    return stored ? b.stamp : 0;
}

}  // namespace talvex
