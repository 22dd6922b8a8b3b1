#include "loads/envforce_drift.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/format.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "loads/vessel_turn.hpp"

namespace talvex {
namespace {

// The frequency sums of the drift force for one sea state and one set of
// drift tables.  The direction interpolation of the coefficients and the
// frequency interpolation are both linear in the tabulated values, so the
// trapezoidal sum over the spectrum frequencies can be formed once for
// every tabulated coefficient direction d and spectrum direction j:
//   S(q, d, j)     = 2 sum over the spectrum of cwad(., d, q) S(., j),
//   SB(m, q, d, j) = 2 sum over the spectrum of wddc(., d, q, m) S(., j);
// a call then only interpolates these in its relative wave direction
// (and combines SB with its relative water velocity).  The sums are formed
// again whenever any input differs from the one they were formed from.
//
// Whether an input changed is first decided by its identity: where every
// input is a table that carries a change stamp (the drift tables, the
// stored wave spectrum) and each is the same table at the same address
// with the same extents and the same stamp as before, nothing can have
// changed.  Otherwise (an input of unknown origin, or a stamp that moved)
// the inputs are compared with copies of what the sums were formed from,
// value by value, and the sums are formed again only when a value differs.
struct InputKey {
    const void* object = nullptr;  // the drift table (none for the spectrum)
    const float* data = nullptr;
    std::array<std::ptrdiff_t, 4> ext{};
    std::uint64_t stamp = 0;  // 0: no stamp, the key never matches
    bool operator==(const InputKey&) const = default;
};

struct DriftSums {
    // What the sums were formed from.
    std::vector<float> freq, dirs, dens, cwad_freq, cwad_dir, cwad, wddc;
    std::array<int, 4> freq_ext{}, dir_ext{}, cwad_ext{}, wddc_ext{};
    int n = 0, ndc = 0, nfc = 0;
    bool damping = false, valid = false;
    // Counts the times the sums were formed: what is kept from them (the
    // direction brackets of a heading) belongs to one formation.
    std::uint64_t formed = 0;
    // The identities of the inputs the sums were formed from (all with a
    // stamp), or keys that never match.
    std::array<InputKey, 5> keys{};
    // The sums, column by column, each column of the n components padded
    // with zeros to np (whole groups of lanes):
    //   S[(q - 1) + np (d - 1 + ndc (j - 1))],
    //   SB[(q - 1) + np (m - 1 + 3 (d - 1 + ndc (j - 1)))].
    int np = 0;
    std::vector<float> S, SB;
};

// Four components worked together, lane by lane with the arithmetic of one.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
constexpr int LANES = 4;
constexpr int MAX_LANE_GROUPS = 2;  // up to 6 components

Lanes load_lanes(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The coefficient-direction brackets of the relative wave directions of the
// spectrum at one heading: the displacement samples of the LF linearisation
// move the heading, the velocity samples keep it.
struct HeadingBrackets {
    bool valid = false;
    std::uint64_t formed = 0;  // of the sums they were found with
    std::uint32_t psi_bits = 0;
    int nd = 0;
    std::vector<int> k;
    std::vector<float> w;
};

HeadingBrackets& heading_brackets() {
    static HeadingBrackets b;
    return b;
}

DriftSums& drift_sums() {
    static DriftSums sums;
    return sums;
}

// Copies a strided view into o; true when o held the same values.
// Compared bit for bit.
bool same_or_copy(float* o, StridedView<const float> v) {
    const std::size_t n = static_cast<std::size_t>(v.size());
    if (v.stride == 1) {
        if (n == 0 || std::memcmp(o, v.data, n * sizeof(float)) == 0) return true;
        std::memcpy(o, v.data, n * sizeof(float));
        return false;
    }
    bool same = true;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = v(static_cast<std::ptrdiff_t>(i) + 1);
        if (std::memcmp(&o[i], &x, sizeof x) != 0) {
            same = false;
            o[i] = x;
        }
    }
    return same;
}

// The same for a whole vector, sized to the view.
bool same_or_copy(std::vector<float>& out, StridedView<const float> v) {
    const std::size_t n = static_cast<std::size_t>(v.size());
    if (out.size() != n) {
        out.assign(n, 0.0f);
        same_or_copy(out.data(), v);
        return false;
    }
    return same_or_copy(out.data(), v);
}

bool same_or_copy(std::vector<float>& out, std::array<int, 4>& ext, const HydroArray<float>& a) {
    const std::array<int, 4> e = {a.extent(1), a.extent(2), a.extent(3), a.extent(4)};
    const bool same_ext = e == ext;
    ext = e;
    return same_or_copy(out, StridedView<const float>(a.data(), static_cast<std::ptrdiff_t>(a.size()))) &&
           same_ext;
}

// The identity of a drift table.
InputKey table_key(const HydroArray<float>& a) {
    return InputKey{&a, a.data(), {a.extent(1), a.extent(2), a.extent(3), a.extent(4)}, a.change_stamp()};
}

// The identity of the spectrum: the stamp of the stored wave spectrum
// when the three views are exactly its frequencies, directions and
// densities; no stamp otherwise.
InputKey spectrum_key(StridedView<const float> freq, StridedView<const float> dirs,
                      StridedView2<const float> dens) {
    return InputKey{nullptr, freq.data, {freq.size(), dirs.size(), dens.extent1, dens.extent2}, WAVESPECTRUM_STAMP(freq, dirs, dens)};
}

// True when every key in use carries a stamp.
bool stamped(const std::array<InputKey, 5>& keys, bool damping) {
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k].stamp == 0 && (k < 4 || damping)) return false;
    return true;
}

// The trapezoidal sum 2 sum T(f_i, q) dens(i, j) over the spectrum
// frequencies, T the nfc x n table interpolated in frequency.
void frequency_sum(float* D, int n, StridedView<const float> freq, StridedView<const float> dens_j,
                   StridedView<const float> freq_list, StridedView2<const float> table, int nfc) {
    for (int q = 0; q < n; ++q) D[q] = 0.0f;
    const int nf = static_cast<int>(freq.size());
    if (nf >= 2) {
        float prev[6], cur[6], slopes[6];
        int hint = 1;
        INTERP_COLUMN_HINT(StridedView<float>(prev, n), StridedView<float>(slopes, n), freq(1), freq_list,
                           table, nfc, hint);
        for (int i = 1; i < nf; ++i) {
            INTERP_COLUMN_HINT(StridedView<float>(cur, n), StridedView<float>(slopes, n), freq(i + 1),
                               freq_list, table, nfc, hint);
            const float half_step = 0.5f * (freq(i + 1) - freq(i));
            for (int q = 0; q < n; ++q) {
                D[q] += half_step * (cur[q] * dens_j(i + 1) + prev[q] * dens_j(i));
                prev[q] = cur[q];
            }
        }
    }
    for (int q = 0; q < n; ++q) D[q] *= 2.0f;
}

// Brings the sums up to date with the inputs of this call.
void update_sums(DriftSums& z, int n, StridedView<const float> freq, StridedView<const float> dirs,
                 StridedView2<const float> dens, const HydroArray<float>& cwad_dir,
                 const HydroArray<float>& cwad_freq, const HydroArray<float>& cwad,
                 const HydroArray<float>& wddmp_coef, bool damping) {
    const int nf = static_cast<int>(freq.size()), nd = static_cast<int>(dirs.size());
    const int nfc = cwad_freq.extent(1), ndc = cwad_dir.extent(1);
    const std::array<InputKey, 5> keys = {spectrum_key(freq, dirs, dens), table_key(cwad_freq),
                                          table_key(cwad_dir), table_key(cwad),
                                          damping ? table_key(wddmp_coef) : InputKey{}};
    bool same = z.valid && z.n == n && z.damping == damping && z.nfc == nfc && z.ndc == ndc;
    if (same && keys == z.keys && stamped(keys, damping)) return;
    z.keys = stamped(keys, damping) ? keys : std::array<InputKey, 5>{};
    same = same_or_copy(z.freq, freq) && same;
    same = same_or_copy(z.dirs, dirs) && same;
    // The densities column by column.
    const std::size_t cells = static_cast<std::size_t>(nf) * static_cast<std::size_t>(nd);
    if (z.dens.size() != cells) {
        z.dens.assign(cells, 0.0f);
        same = false;
    }
    for (int j = 1; j <= nd; ++j)
        same = same_or_copy(z.dens.data() + static_cast<std::size_t>(nf) * static_cast<std::size_t>(j - 1),
                            dens.column(j)) &&
               same;
    same = same_or_copy(z.cwad_freq, z.freq_ext, cwad_freq) && same;
    same = same_or_copy(z.cwad_dir, z.dir_ext, cwad_dir) && same;
    same = same_or_copy(z.cwad, z.cwad_ext, cwad) && same;
    if (damping) same = same_or_copy(z.wddc, z.wddc_ext, wddmp_coef) && same;
    if (same) return;

    z.valid = false;
    ++z.formed;
    z.n = n;
    z.np = (n + LANES - 1) / LANES * LANES;
    z.nfc = nfc;
    z.ndc = ndc;
    z.damping = damping;
    const std::size_t np = static_cast<std::size_t>(z.np);
    const std::size_t sums = np * static_cast<std::size_t>(ndc) * static_cast<std::size_t>(nd);
    z.S.assign(sums, 0.0f);
    z.SB.assign(damping ? 3 * sums : 0, 0.0f);
    const StridedView<const float> freq_list(cwad_freq.data(), nfc);
    const std::ptrdiff_t e1 = cwad.extent(1), e2 = cwad.extent(2);
    std::vector<float> table(static_cast<std::size_t>(nfc) * static_cast<std::size_t>(n));
    const StridedView2<const float> T(table.data(), nfc, n, nfc);
    float D[6];
    // Column of the sums of direction d, spectrum direction j and (SB)
    // velocity component m, with planes planes of them per direction pair.
    auto sum_into = [&](std::vector<float>& out, int planes, int m, int d) {
        for (int j = 1; j <= nd; ++j) {
            frequency_sum(D, n, freq, dens.column(j), freq_list, T, nfc);
            const std::size_t column =
                np * static_cast<std::size_t>(m - 1 + planes * (d - 1 + ndc * (j - 1)));
            for (int q = 0; q < n; ++q) out[column + static_cast<std::size_t>(q)] = D[q];
        }
    };
    for (int d = 1; d <= ndc; ++d) {
        for (int q = 1; q <= n; ++q)
            for (int f = 1; f <= nfc; ++f)
                table[static_cast<std::size_t>((f - 1) + nfc * (q - 1))] =
                    cwad.data()[(f - 1) + (d - 1) * e1 + (q - 1) * e1 * e2];
        sum_into(z.S, 1, 1, d);
        if (!damping) continue;
        const std::ptrdiff_t d1 = wddmp_coef.extent(1), d2 = wddmp_coef.extent(2), d3 = wddmp_coef.extent(3);
        for (int m = 1; m <= 3; ++m) {
            for (int q = 1; q <= n; ++q)
                for (int f = 1; f <= nfc; ++f)
                    table[static_cast<std::size_t>((f - 1) + nfc * (q - 1))] =
                        wddmp_coef
                            .data()[(f - 1) + (d - 1) * d1 + (q - 1) * d1 * d2 + (m - 1) * d1 * d2 * d3];
            sum_into(z.SB, 3, m, d);
        }
    }
    z.valid = true;
}

}  // namespace

void WAFOR(std::span<float> force, std::span<const float> V, float psi, float Uc, float betac,
           StridedView<const float> freq, StridedView<const float> dirs, StridedView2<const float> dens,
           const HydroArray<float>& cwad_dir, const HydroArray<float>& cwad_freq,
           const HydroArray<float>& cwad, const HydroArray<float>& wddmp_coef, int wddmp_on,
           const std::array<float, 2>& wdcur_rate, int wdcur_on, int unit, int& status) {
    const int n = static_cast<int>(force.size());
    for (float& f : force) f = 0.0f;
    status = 0;
    if (n < 1 || n > 6 || V.size() < static_cast<std::size_t>(n)) return;

    // Relative water velocity in vessel axes; the third value is the
    // relative yaw rate.
    const HeadingTurn current = heading_turn(betac - psi);
    const float ur[3] = {Uc * current.c - V[0], Uc * current.s - V[1], -V[static_cast<std::size_t>(n - 1)]};

    const int nd = static_cast<int>(dirs.size());
    const int nfc = cwad_freq.allocated() ? cwad_freq.extent(1) : 0;
    const int ndc = cwad_dir.allocated() ? cwad_dir.extent(1) : 0;
    const StridedView<const float> dir_list(cwad_dir.data(), ndc);
    const bool damping = wddmp_on > 0 && ndc >= 2;
    if (nd < 1) return;
    if (ndc <= 0) {
        TVQERR("WAFOR", 1, {"Non-positive number of wave directions:" + fio::list_directed({ndc})},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    if (nfc <= 0) return;  // no coefficient frequency: no drift force
    const bool table_fits =
        cwad.allocated() && cwad.extent(1) >= nfc && cwad.extent(2) >= ndc && cwad.extent(3) >= n;
    const bool damping_fits =
        !damping || (wddmp_coef.allocated() && wddmp_coef.extent(1) >= nfc && wddmp_coef.extent(2) >= ndc &&
                     wddmp_coef.extent(3) >= n && wddmp_coef.extent(4) >= 3);
    if (!table_fits || !damping_fits) {
        TVQERR("WAFOR", 2, {"Drift coefficient tables do not match their frequency and direction lists"},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }

    DriftSums& z = drift_sums();
    update_sums(z, n, freq, dirs, dens, cwad_dir, cwad_freq, cwad, wddmp_coef, damping);

    // The brackets of this heading, unless kept from the last call.
    HeadingBrackets& hb = heading_brackets();
    std::uint32_t psi_bits = 0;
    std::memcpy(&psi_bits, &psi, sizeof psi_bits);
    if (!(hb.valid && hb.formed == z.formed && hb.psi_bits == psi_bits && hb.nd == nd)) {
        hb.valid = false;
        hb.k.assign(static_cast<std::size_t>(nd), 1);
        hb.w.assign(static_cast<std::size_t>(nd), 1.0f);
        for (int j = 1; j <= nd; ++j) {
            const float beta = ANGLE_0_2PI(dirs(j) - psi);
            FIND_BRACKET(hb.k[static_cast<std::size_t>(j - 1)], hb.w[static_cast<std::size_t>(j - 1)], beta,
                         dir_list);
        }
        hb.formed = z.formed;
        hb.psi_bits = psi_bits;
        hb.nd = nd;
        hb.valid = true;
    }

    // The components in groups of lanes; the padding lanes stay 0.
    const std::size_t np = static_cast<std::size_t>(z.np);
    const int groups = z.np / LANES;
    Lanes total[MAX_LANE_GROUPS] = {};
    for (int j = 1; j <= nd; ++j) {
        const int k = hb.k[static_cast<std::size_t>(j - 1)];
        const float w = hb.w[static_cast<std::size_t>(j - 1)];
        // The sums of the two bracketing coefficient directions for this
        // spectrum direction.
        const std::size_t cell = static_cast<std::size_t>(ndc) * static_cast<std::size_t>(j - 1);
        const float* S1 = z.S.data() + np * cell;
        Lanes D[MAX_LANE_GROUPS];
        for (int g = 0; g < groups; ++g) {
            const std::size_t lane0 = static_cast<std::size_t>(g * LANES);
            if (ndc < 2) {
                D[g] = load_lanes(S1 + lane0);
                continue;
            }
            const float* Sk = S1 + np * static_cast<std::size_t>(k - 1) + lane0;
            D[g] = w * load_lanes(Sk) + (1.0f - w) * load_lanes(Sk + np);
            if (damping) {
                // Planes m = 1..3 of direction k, then those of k + 1.
                const float* b = z.SB.data() + 3 * np * (cell + static_cast<std::size_t>(k - 1)) + lane0;
                const float* b1 = b + 3 * np;
                const Lanes bk = ur[0] * load_lanes(b) + ur[1] * load_lanes(b + np) + ur[2] * load_lanes(b + 2 * np);
                const Lanes bk1 =
                    ur[0] * load_lanes(b1) + ur[1] * load_lanes(b1 + np) + ur[2] * load_lanes(b1 + 2 * np);
                D[g] += w * bk + (1.0f - w) * bk1;
            }
        }

        // Wave-drift and current interaction in surge and sway.
        if (wdcur_on == 1) {
            for (int q = 0; q < 2 && q < n; ++q) {
                float d = D[0][q];
                const float s = ur[q] * d >= 0.0f ? std::fabs(ur[q]) : -std::fabs(ur[q]);
                d *= 1.0f + wdcur_rate[static_cast<std::size_t>(q)] * s;
                D[0][q] = d;
            }
        }
        for (int g = 0; g < groups; ++g) total[g] += D[g];
    }
    for (int q = 0; q < n; ++q) force[static_cast<std::size_t>(q)] = total[q / LANES][q % LANES];
}

}  // namespace talvex

#include "model/vessel_hydro_data.hpp"

namespace talvex {

int drift_damping_switch(const VESSEL_HYDRO_DATA& h) { return h.wddc.allocated() ? h.wddc_status : 0; }

}  // namespace talvex
