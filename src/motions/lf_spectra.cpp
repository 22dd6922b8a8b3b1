// Slow-drift and wind-gust force spectra of the LF excitation.
#include "motions/lf_spectra.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "loads/envforce_drift.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "loads/wind_spectrum.hpp"
#include "model/env_state.hpp"
#include "model/vessel_hydro_data.hpp"
#include "model/wind_params.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/strided.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"

namespace talvex {
namespace {

void wavfor_error(int number, const std::string& text, int severity, int unit, int& status) {
    TVQERR("WAVFOR", number, {std::string_view(text)}, severity, unit);
    status = -1;
}

StridedView<const float> list_view(const HydroArray<float>& a) {
    return StridedView<const float>(a.data(), a.extent(1));
}

// Drift coefficients of the drift frequency f at the bracket (d, w) of the
// relative wave direction, optionally with the wave-drift damping of the
// water velocity (u, v) in vessel axes; component k beyond the table is 0.
float drift_coefficient(const VESSEL_HYDRO_DATA& h, bool damping, float u, float v, int f, int d, float w, int k) {
    if (k > h.cwad.extent(3)) return 0.0f;
    const int d2 = std::min(d + 1, h.cwad.extent(2));
    auto at = [&](int dd) {
        float t = h.cwad(f, dd, k);
        if (damping) t += u * h.wddc(f, dd, k, 1) + v * h.wddc(f, dd, k, 2);
        return t;
    };
    return w * at(d) + (1.0f - w) * at(d2);
}

// The pairs (a, b), a <= b, of 6 and 3 components, two to a vector of
// doubles.
using Pairs = double __attribute__((vector_size(2 * sizeof(double))));
constexpr int PAIR_VECTORS_6 = 11;
constexpr int PAIR_VECTORS_3 = 3;

// g = sum over i < last of (ss(i) Fb(m)) Fa(m), m = 2 i + n (from 0), for
// NV vectors of pairs, the sums held in registers.
template <int NV>
void pair_sums(const double* ss, int last, int n, const Pairs* Fb, const Pairs* Fa, Pairs* g) {
    Pairs sum[NV];
    for (int v = 0; v < NV; ++v) sum[v] = Pairs{0.0, 0.0};
    const Pairs* fb = Fb + static_cast<std::size_t>(n) * NV;
    const Pairs* fa = Fa + static_cast<std::size_t>(n) * NV;
    for (int i = 0; i < last; ++i, fb += 2 * NV, fa += 2 * NV) {
        const double s = ss[i];
#pragma GCC unroll 16
        for (int v = 0; v < NV; ++v) sum[v] += (s * fb[v]) * fa[v];
    }
    for (int v = 0; v < NV; ++v) g[v] = sum[v];
}

}  // namespace

void WAVFOR(float psi, std::span<float> mu, HydroArray<float>& SF, int unit, int& status) {
    std::fill(SF.data(), SF.data() + SF.size(), 0.0f);
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int nLF = static_cast<int>(mu.size());
    const int ndof = SF.extent(2);

    const int nfD = h.cwad.extent(1), ndD = h.cwad.extent(2);
    if (h.cwad_status != 1 || nfD < 1 || ndD < 1 || h.cwad_fre.extent(1) < nfD || h.cwad_dir.extent(1) < ndD) {
        wavfor_error(3, "There are no wave-drift coefficients", SEVERITY_ERROR, unit, status);
        return;
    }
    const WaveSpectrumView S = GET_WAVESPECTRUM();
    const int nfs = S.nfre(), nds = S.ndir();
    auto sea = [&](int i, int j) { return S(i + 1, j + 1); };  // (0, j) direction, (i, 0) frequency

    if (nfs < 2 * nLF) {
        wavfor_error(4, "To little space reserved for slowdrift spectra(" + fio::edit_I(nLF, 4) + "). Truncates.",
                     SEVERITY_WARNING, unit, status);
        return;
    }
    float dw = 0.0f;
    if (nfs > 1) {
        dw = (sea(nfs, 0) - sea(1, 0)) / static_cast<float>(nfs - 1);
        for (int i = 2; i <= nfs; ++i)
            if (std::fabs(sea(i, 0) - sea(i - 1, 0) - dw) > 0.001f * dw) {
                wavfor_error(1, "Sea spectrum given for non-equidistant frequencies.", SEVERITY_ERROR, unit, status);
                return;
            }
    }
    for (int n = 0; n < nLF; ++n) mu[static_cast<std::size_t>(n)] = static_cast<float>(n) * dw;
    if (nfs < 1 || nds < 1 || nLF < 1 || ndof < 1) return;

    // The wave-drift damping needs its table on the coefficients' grid.
    const bool damping = drift_damping_switch(h) >= 1 && h.wddc.extent(1) >= nfD && h.wddc.extent(2) >= ndD &&
                         h.wddc.extent(3) >= std::min(ndof, h.cwad.extent(3)) && h.wddc.extent(4) >= 2;
    const CurrentProfile& cp = current_profile();
    const float u = cp.current_speed * std::cos(cp.current_direction - psi);
    const float v = cp.current_speed * std::sin(cp.current_direction - psi);

    const int nA = 2 * nfs;
    std::vector<float> A, C, B, D;
    try {
        A.resize(static_cast<std::size_t>(nA));
        C.resize(static_cast<std::size_t>(nfD) * static_cast<std::size_t>(ndof));
        B.resize(static_cast<std::size_t>(nA) * static_cast<std::size_t>(nds) * static_cast<std::size_t>(ndof));
        D.resize(static_cast<std::size_t>(nds));
    } catch (const std::bad_alloc&) {
        wavfor_error(5, "Allocation error. STAT=" + fio::edit_I(1, 4), SEVERITY_ERROR, unit, status);
        return;
    }
    auto Bat = [&](int m, int j, int k) -> float& {
        return B[static_cast<std::size_t>(m - 1) +
                 static_cast<std::size_t>(nA) * (static_cast<std::size_t>(j - 1) +
                                                 static_cast<std::size_t>(nds) * static_cast<std::size_t>(k - 1))];
    };
    A[0] = sea(1, 0);
    for (int m = 1; m < nA; ++m) A[static_cast<std::size_t>(m)] = A[static_cast<std::size_t>(m - 1)] + 0.5f * dw;

    const StridedView<const float> fre = list_view(h.cwad_fre);
    const StridedView<const float> dirs = list_view(h.cwad_dir);
    for (int j = 1; j <= nds; ++j) {
        const float beta = ANGLE_0_2PI(sea(0, j) - psi);
        int d = 1;
        float w = 1.0f;
        FIND_BRACKET(d, w, beta, StridedView<const float>(dirs.data, ndD));
        for (int f = 1; f <= nfD; ++f)
            for (int k = 1; k <= ndof; ++k)
                C[static_cast<std::size_t>(f - 1) + static_cast<std::size_t>(nfD) * static_cast<std::size_t>(k - 1)] =
                    drift_coefficient(h, damping, u, v, f, d, w, k);

        if (h.wddc_extra == 1) {
            // The drift force of this direction alone decides, per horizontal
            // component, whether the current raises or lowers its coefficients.
            std::vector<float> F(static_cast<std::size_t>(ndof == 6 ? 6 : 3), 0.0f);
            const std::vector<float> V(F.size(), 0.0f);
            const float theta = sea(0, j);
            int st = 0;
            WAFOR(F, V, psi, cp.current_speed, cp.current_direction, StridedView<const float>(S.data + 1, nfs),
                  StridedView<const float>(&theta, 1), StridedView2<const float>(S.data + 1 + j * S.ld, nfs, 1, S.ld),
                  h.cwad_dir, h.cwad_fre, h.cwad, h.wddc, drift_damping_switch(h), h.wddc_rate, h.wddc_extra, unit,
                  st);
            if (st < 0) {
                status = -1;
                return;
            }
            const float uk[2] = {u, v};
            for (int k = 1; k <= std::min(2, ndof); ++k) {
                const float r = h.wddc_rate[static_cast<std::size_t>(k - 1)];
                const float vel = uk[k - 1];
                const float factor = F[static_cast<std::size_t>(k - 1)] * vel >= 0.0f ? 1.0f + r * std::fabs(vel)
                                                                                      : 1.0f - r * std::fabs(vel);
                for (int f = 1; f <= nfD; ++f)
                    C[static_cast<std::size_t>(f - 1) + static_cast<std::size_t>(nfD) * static_cast<std::size_t>(k - 1)] *=
                        factor;
            }
        }

        // Onto the half-step grid, end values outside the drift frequencies.
        for (int m = 1; m <= nA; ++m) {
            int f = 1;
            float wf = 1.0f;
            FIND_BRACKET(f, wf, A[static_cast<std::size_t>(m - 1)], StridedView<const float>(fre.data, nfD));
            const int f2 = std::min(f + 1, nfD);
            for (int k = 1; k <= ndof; ++k) {
                const float* c = C.data() + static_cast<std::size_t>(nfD) * static_cast<std::size_t>(k - 1);
                Bat(m, j, k) = wf * c[f - 1] + (1.0f - wf) * c[f2 - 1];
            }
        }
    }

    float total = 0.0f;
    for (int j = 1; j <= nds; ++j) {
        float s = 0.0f;
        for (int i = 1; i <= nfs; ++i) s += sea(i, j);
        D[static_cast<std::size_t>(j - 1)] = dw * s;
        total += D[static_cast<std::size_t>(j - 1)];
    }

    // Each direction is weighted by e = M / D(j), the inverse of its share of
    // the sea's variance.  For the columns of one spread point spectrum this
    // turns the product of two column densities back into w_j S S; a column
    // that is a sea of its own (a swell, a second Ochi-Hubble component) has
    // its self-term raised by the same factor.  This weighting is the program's
    // established one and is kept.
    //
    // The products of the pair (a, b), a <= b, are summed in the order
    // ((ss B(b)) B(a)) for every pair at once: per direction the two factors
    // of every pair are laid out by pair, two pairs to a vector of doubles.
    const int npair = ndof * (ndof + 1) / 2;
    if (npair > 2 * PAIR_VECTORS_6) throw std::invalid_argument("WAVFOR: more than 6 degrees of freedom");
    const int nvec = npair <= 2 * PAIR_VECTORS_3 ? PAIR_VECTORS_3 : PAIR_VECTORS_6;
    std::vector<int> pair_a, pair_b;
    for (int b = 1; b <= ndof; ++b)
        for (int a = 1; a <= b; ++a) {
            pair_a.push_back(a);
            pair_b.push_back(b);
        }
    // The factor tables are kept from call to call: formed anew for every
    // direction, they are too large to be handed back and fetched from the
    // system each time.
    thread_local std::vector<Pairs> Fb, Fa;
    Fb.resize(static_cast<std::size_t>(nA) * static_cast<std::size_t>(nvec));
    Fa.resize(Fb.size());
    std::vector<Pairs> g(static_cast<std::size_t>(nvec));
    std::vector<double> ss(static_cast<std::size_t>(nfs));
    for (int j = 1; j <= nds; ++j) {
        const float Dj = D[static_cast<std::size_t>(j - 1)];
        if (Dj == 0.0f || Dj < 1.0e-6f * total) continue;
        const float e = total / Dj;
        for (int m = 1; m <= nA; ++m)
            for (int p = 0; p < 2 * nvec; ++p) {
                const std::size_t cell = static_cast<std::size_t>(m - 1) * static_cast<std::size_t>(nvec) +
                                         static_cast<std::size_t>(p / 2);
                const bool real_pair = p < npair;
                Fb[cell][p % 2] = real_pair ? Bat(m, j, pair_b[static_cast<std::size_t>(p)]) : 0.0;
                Fa[cell][p % 2] = real_pair ? Bat(m, j, pair_a[static_cast<std::size_t>(p)]) : 0.0;
            }
        for (int n = 0; n < nLF; ++n) {
            const int last = nfs - n;
            for (int i = 1; i <= last; ++i) {
                const double weight = (i == 1 || i == last) ? 0.5 : 1.0;
                ss[static_cast<std::size_t>(i - 1)] =
                    weight * static_cast<double>(sea(i, j)) * static_cast<double>(sea(i + n, j));
            }
            if (nvec == PAIR_VECTORS_6)
                pair_sums<PAIR_VECTORS_6>(ss.data(), last, n, Fb.data(), Fa.data(), g.data());
            else
                pair_sums<PAIR_VECTORS_3>(ss.data(), last, n, Fb.data(), Fa.data(), g.data());
            const double scale = static_cast<double>(e) * 8.0 * static_cast<double>(dw);
            for (int p = 0; p < npair; ++p) {
                const int a = pair_a[static_cast<std::size_t>(p)], b = pair_b[static_cast<std::size_t>(p)];
                const float add = static_cast<float>(scale * g[static_cast<std::size_t>(p / 2)][p % 2]);
                SF(n + 1, a, b) += add;
                if (a != b) SF(n + 1, b, a) += add;
            }
        }
    }
}

void FOSPLF(float psi, std::span<float> mu, HydroArray<float>& SF, HydroArray<float>& SFd, HydroArray<float>& SFw,
            int unit, int& status) {
    status = 0;
    ERRFLAG_CLEAR();
    WAVFOR(psi, mu, SFd, unit, status);
    if (status < 0) return;

    const int nfre = static_cast<int>(mu.size());
    const int ndof = SFd.extent(2);
    auto same_shape = [&](const HydroArray<float>& a) {
        return a.rank() == 3 && a.extent(1) == SFd.extent(1) && a.extent(2) == ndof && a.extent(3) == SFd.extent(3);
    };
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int ndir = h.cwin.extent(1);
    const bool wind = h.cwin_status == 1 && ndir >= 1 && h.cwin_dir.extent(1) >= ndir;

    // The gust forms work on copies: the Harris form repairs a height at or
    // below zero in its argument.
    const WindParams& wp = wind_params();
    float U = wp.mean_speed, z = wp.reference_height, kappa = wp.surface_drag, L = wp.scale_length,
          c = wp.frequency_factor;
    const char letter = wp.spectrum_type;
    if (wind && nfre >= 1 && letter != 'D' && letter != 'H' && letter != 'I' && letter != 'A') {
        status = -2;
        TVQERR_TEXT("FOSPLF", "Unknown type of wind spectrum. ", SEVERITY_ERROR);
        int ifile = 0, iresu = 0, st = 0;
        ResultUnits ru{0, 0};
        PRESS_RETURN(ifile, iresu, ru, 1, st);
        return;
    }

    if (!same_shape(SFw)) SFw.allocate({SFd.extent(1), ndof, SFd.extent(3)});
    std::fill(SFw.data(), SFw.data() + SFw.size(), 0.0f);
    if (wind) {
        std::vector<float> C(static_cast<std::size_t>(ndof), 0.0f), dC(static_cast<std::size_t>(ndof), 0.0f);
        const int ncomp = std::min(ndof, h.cwin.extent(2));
        const float beta = ANGLE_0_2PI(wp.direction - psi);
        INTERP_COLUMN_CLAMPED(StridedView<float>(C.data(), ncomp), StridedView<float>(dC.data(), ncomp), beta,
                              StridedView<const float>(h.cwin_dir.data(), ndir),
                              StridedView2<const float>(h.cwin.data(), ndir, ncomp, ndir), ndir);
        for (int i = 1; i <= nfre; ++i) {
            float w = mu[static_cast<std::size_t>(i - 1)];
            float su = 0.0f;
            switch (letter) {
                case 'D': su = WIND_SPECTRUM_DAVENPORT(w, U, z, kappa, L); break;
                case 'H': su = WIND_SPECTRUM_HARRIS(w, U, z, kappa, L); break;
                case 'I': su = WIND_SPECTRUM_ISO(w, U, z); break;
                default: su = WIND_SPECTRUM_API(w, U, z, c); break;
            }
            const float f = 4.0f * U * U * su;
            for (int b = 1; b <= ndof; ++b)
                for (int a = 1; a <= ndof; ++a)
                    SFw(i, a, b) = f * C[static_cast<std::size_t>(a - 1)] * C[static_cast<std::size_t>(b - 1)];
        }
    }
    if (nfre >= 1) {
        if (!same_shape(SF)) SF.allocate({SFd.extent(1), ndof, SFd.extent(3)});
        for (std::size_t q = 0; q < SF.size(); ++q) SF.data()[q] = SFd.data()[q] + SFw.data()[q];
    }
}

}  // namespace talvex
