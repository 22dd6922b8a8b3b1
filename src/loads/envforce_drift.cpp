#include "loads/envforce_drift.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/format.hpp"

namespace talvex {
namespace {

// Work table of the direction-interpolated coefficients (nfc x n).  It only
// grows, so repeated evaluations allocate nothing after the first.
std::vector<float>& coefficient_work() {
    static std::vector<float> work;
    return work;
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
    const float ur[3] = {Uc * std::cos(betac - psi) - V[0], Uc * std::sin(betac - psi) - V[1],
                         -V[static_cast<std::size_t>(n - 1)]};

    const int nf = static_cast<int>(freq.size());
    const int nd = static_cast<int>(dirs.size());
    const int nfc = cwad_freq.allocated() ? cwad_freq.extent(1) : 0;
    const int ndc = cwad_dir.allocated() ? cwad_dir.extent(1) : 0;
    const StridedView<const float> dir_list(cwad_dir.data(), ndc);
    const StridedView<const float> freq_list(cwad_freq.data(), nfc);

    const bool damping = wddmp_on > 0 && ndc >= 2;
    bool checked = false;
    std::vector<float>& work = coefficient_work();

    for (int j = 1; j <= nd; ++j) {
        const float beta = ANGLE_0_2PI(dirs(j) - psi);
        int k = 1;
        float w = 1.0f;
        FIND_BRACKET(k, w, beta, dir_list);
        if (ndc <= 0) {
            TVQERR("WAFOR", 1, {"Non-positive number of wave directions:" + fio::list_directed({ndc})},
                   SEVERITY_ERROR, unit);
            status = -1;
            return;
        }
        if (!checked) {
            checked = true;
            if (nfc <= 0) return;  // no coefficient frequency: no drift force
            const bool table_fits = cwad.allocated() && cwad.extent(1) >= nfc && cwad.extent(2) >= ndc &&
                                    cwad.extent(3) >= n;
            const bool damping_fits = !damping || (wddmp_coef.allocated() && wddmp_coef.extent(1) >= nfc &&
                                                   wddmp_coef.extent(2) >= ndc && wddmp_coef.extent(3) >= n &&
                                                   wddmp_coef.extent(4) >= 3);
            if (!table_fits || !damping_fits) {
                TVQERR("WAFOR", 2,
                       {"Drift coefficient tables do not match their frequency and direction lists"},
                       SEVERITY_ERROR, unit);
                status = -1;
                return;
            }
            if (work.size() < static_cast<std::size_t>(nfc) * static_cast<std::size_t>(n))
                work.resize(static_cast<std::size_t>(nfc) * static_cast<std::size_t>(n));
        }

        // Direction interpolation of the coefficients into C (nfc x n).
        const std::ptrdiff_t e1 = cwad.extent(1), e2 = cwad.extent(2);
        auto coef = [&](int f, int d, int q) {
            return cwad.data()[(f - 1) + (d - 1) * e1 + (q - 1) * e1 * e2];
        };
        const StridedView2<float> C(work.data(), nfc, n, nfc);
        for (int q = 1; q <= n; ++q) {
            for (int f = 1; f <= nfc; ++f) {
                C(f, q) = ndc >= 2 ? w * coef(f, k, q) + (1.0f - w) * coef(f, k + 1, q) : coef(f, 1, q);
            }
        }
        if (damping) {
            const std::ptrdiff_t d1 = wddmp_coef.extent(1), d2 = wddmp_coef.extent(2),
                                 d3 = wddmp_coef.extent(3);
            auto b = [&](int f, int d, int q, int m) {
                return wddmp_coef.data()[(f - 1) + (d - 1) * d1 + (q - 1) * d1 * d2 + (m - 1) * d1 * d2 * d3];
            };
            for (int q = 1; q <= n; ++q) {
                for (int f = 1; f <= nfc; ++f) {
                    float bk = 0.0f, bk1 = 0.0f;
                    for (int m = 1; m <= 3; ++m) {
                        bk += ur[m - 1] * b(f, k, q, m);
                        bk1 += ur[m - 1] * b(f, k + 1, q, m);
                    }
                    C(f, q) += w * bk + (1.0f - w) * bk1;
                }
            }
        }

        // Frequency interpolation at the spectrum's frequencies and the
        // trapezoidal rule, one frequency interval at a time.
        float D[6] = {0, 0, 0, 0, 0, 0};
        if (nf >= 2) {
            float prev[6], cur[6], slopes[6];
            int hint = 1;
            const StridedView2<const float> table(work.data(), nfc, n, nfc);
            INTERP_COLUMN_HINT(StridedView<float>(prev, n), StridedView<float>(slopes, n), freq(1), freq_list,
                               table, nfc, hint);
            for (int i = 1; i < nf; ++i) {
                INTERP_COLUMN_HINT(StridedView<float>(cur, n), StridedView<float>(slopes, n), freq(i + 1),
                                   freq_list, table, nfc, hint);
                const float half_step = 0.5f * (freq(i + 1) - freq(i));
                for (int q = 0; q < n; ++q) {
                    D[q] += half_step * (cur[q] * dens(i + 1, j) + prev[q] * dens(i, j));
                    prev[q] = cur[q];
                }
            }
        }
        for (int q = 0; q < n; ++q) D[q] *= 2.0f;

        // Wave-drift and current interaction in surge and sway.
        if (wdcur_on == 1) {
            for (int q = 0; q < 2 && q < n; ++q) {
                const float s = ur[q] * D[q] >= 0.0f ? std::fabs(ur[q]) : -std::fabs(ur[q]);
                D[q] *= 1.0f + wdcur_rate[static_cast<std::size_t>(q)] * s;
            }
        }
        for (int q = 0; q < n; ++q) force[static_cast<std::size_t>(q)] += D[q];
    }
}

}  // namespace talvex

#include "model/vessel_hydro_data.hpp"

namespace talvex {

int drift_damping_switch(const VESSEL_HYDRO_DATA& h) { return h.wddc.allocated() ? h.wddc_status : 0; }

}  // namespace talvex
