// WF motion statistics at a point of the vessel.
#include "motions/wf_stats.hpp"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "loads/stats_short_term.hpp"
#include "motions/rao_interp.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/format.hpp"
#include "services/io_units.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"

namespace talvex {

// For each component, the response spectrum at each spectrum frequency is the sum over the wave
// directions of |H|² · w^power · S. |H| is interpolated linearly in the direction relative to the
// heading, then at the spectrum frequencies. The moments of that column give the component's
// statistics.
void WFSTAT(std::span<const int> units, int NDOF, int power, float heading,
            const HydroArray<std::complex<float>>& H, StridedView<const float> fre,
            StridedView<const float> dir, StridedView2<const float> S, StridedView<const float> sfre,
            StridedView<const float> sdir, float duration, const std::array<float, 3>& point,
            float angle, float elevation, float* sdev, float* significant, float* extreme, float* tz,
            float* width, StridedView2<float> RESP, int& status) {
    status = 0;
    const int nTF = static_cast<int>(fre.size());
    const int nTD = static_cast<int>(dir.size());
    const int nSF = static_cast<int>(sfre.size());
    const int nSD = static_cast<int>(sdir.size());
    if (NDOF > 6) throw std::invalid_argument("WFSTAT: at most 6 motion components");
    if (S.extent1 < nSF || S.extent2 < nSD || RESP.extent1 < nSF || (NDOF > 0 && RESP.extent2 < NDOF))
        throw std::invalid_argument("WFSTAT: spectrum or response table too small");
    // With fewer than two entries in units, messages go to unit 6.
    const int unit = units.size() >= 2 ? units[UV_OUTPUT - 1] : 6;
    // A vessel whose transfer functions were never read (or whose table
    // does not match its frequency and direction lists) has no WF motion.
    if (NDOF >= 1 && (H.rank() != 3 || nTF < 1 || nTD < 1 || H.extent(1) != nTF || H.extent(2) != nTD ||
                      H.extent(3) < 6)) {
        TVQERR("WFSTAT", 1, NO_WF_TRANSFER_FUNCTIONS, SEVERITY_WARNING, unit);
        status = -1;
        return;
    }

    // Every column of RESP is zeroed, including those past NDOF, before the NDOF < 1 return, so a
    // call with no components still leaves zero spectra.
    for (std::ptrdiff_t k = 1; k <= RESP.extent2; ++k)
        for (int i = 1; i <= nSF; ++i) RESP(i, k) = 0.0f;
    if (NDOF < 1) return;

    // The vessel's table is read only; a point or a direction is applied to
    // a copy of it.
    HydroArray<std::complex<float>> moved;
    const bool at_point = point[0] != 0.0f || point[1] != 0.0f || point[2] != 0.0f;
    // With NDOF 6 the point and angles are ignored, so the vessel's own table is read directly and
    // no copy is made.
    const bool use_copy = NDOF < 6 && (at_point || angle != 0.0f || elevation != 0.0f);
    if (use_copy) {
        moved = H;
        if (at_point) TRANSLATE_RAO_TO_POINT(point, moved);
        if (NDOF == 1) PROJECT_RAO_ON_DIRECTION(angle, elevation, moved);
    }
    const std::complex<float>* table = use_copy ? moved.data() : H.data();
    // Each component is one block of nTF·nTD values with frequency running fastest. Direction d of
    // component k starts at (k-1)·plane + (d-1)·nTF.
    const std::size_t plane = static_cast<std::size_t>(nTF) * static_cast<std::size_t>(nTD);

    // Work arrays of the call.
    std::vector<float> amp(static_cast<std::size_t>(nTF > 0 ? nTF : 0));
    std::vector<float> amp_s(static_cast<std::size_t>(nSF));
    std::vector<float> wpow(static_cast<std::size_t>(nSF));
    std::vector<float> omega(static_cast<std::size_t>(nSF));
    std::vector<float> column(static_cast<std::size_t>(nSF));
    // w^power is built by repeated multiplication for positive powers and by repeated division for
    // negative ones; power 0 gives 1. For example, power 2 at w = 0.5 gives 0.25.
    for (int i = 1; i <= nSF; ++i) {
        const float w = sfre(i);
        float p = 1.0f;
        for (int n = 0; n < power; ++n) p *= w;
        for (int n = 0; n > power; --n) p /= w;
        wpow[static_cast<std::size_t>(i - 1)] = p;
        omega[static_cast<std::size_t>(i - 1)] = w;
    }

    // The parts are squared in double, so large float parts cannot overflow before the square
    // root.
    const auto modulus = [](std::complex<float> h) {
        const double re = h.real(), im = h.imag();
        return static_cast<float>(std::sqrt(re * re + im * im));
    };

    for (int k = 1; k <= NDOF; ++k) {
        const std::complex<float>* comp = table + static_cast<std::size_t>(k - 1) * plane;
        for (int j = 1; j <= nSD; ++j) {
            // The wave direction is taken relative to the vessel heading and wrapped into [0, 2π)
            // before it is looked up in dir.
            const float rel = ANGLE_0_2PI(sdir(j) - heading);
            int i = 0;
            BISECT_TABLE(dir, nTD, rel, i);
            float w = 1.0f;
            // Below the first table direction, direction 1 is used alone (w = 1). Past the last, i
            // = nTD-1 with w = 0 puts all weight on direction nTD. Between dir(i) = 0 and dir(i+1)
            // = 0.5 with rel = 0.1, w = 0.8 gives 80 % to direction i.
            if (i < 1) {
                i = 1;
                w = 1.0f;
            } else if (i >= nTD) {
                i = nTD - 1;
                w = 0.0f;
            } else {
                w = (dir(i + 1) - rel) / (dir(i + 1) - dir(i));
            }
            // With one direction the branch above sets i = 0, which would index before the table;
            // this resets it to the only direction.
            if (nTD < 2) {
                // A single direction serves every wave direction.
                i = 1;
                w = 1.0f;
            }
            const std::complex<float>* d1 = comp + static_cast<std::size_t>(i - 1) * nTF;
            const std::complex<float>* d2 = nTD < 2 ? d1 : d1 + nTF;
            // The moduli are interpolated rather than the complex values, so phases do not enter
            // the spectrum.
            for (int n = 0; n < nTF; ++n)
                amp[static_cast<std::size_t>(n)] = w * modulus(d1[n]) + (1.0f - w) * modulus(d2[n]);

            int st = 0;
            INTLIN(unit, nTF, fre, StridedView<const float>(amp.data(), nTF), nSF, sfre,
                   StridedView<float>(amp_s.data(), nSF), 0, st);
            // On failure this component's RESP column holds only the directions summed so far.
            if (st != 0) {
                TVQERR("WFSTAT", 3,
                       {"Occured when interpolating on transfer function, IDOF:" + fio::edit_I(k, 2)},
                       SEVERITY_WARNING, unit);
                status = -1;
                return;
            }
            for (int n = 1; n <= nSF; ++n) {
                const float a = amp_s[static_cast<std::size_t>(n - 1)];
                RESP(n, k) += a * a * wpow[static_cast<std::size_t>(n - 1)] * S(n, j);
            }
        }

        // The strided RESP column is copied into contiguous storage for SPECTRAL_MOMENTS.
        for (int n = 1; n <= nSF; ++n) column[static_cast<std::size_t>(n - 1)] = RESP(n, k);
        float m0 = 0, m1 = 0, m2 = 0, m4 = 0, eps = 0, eps2 = 0;
        SPECTRAL_MOMENTS(column.data(), omega.data(), nSF, m0, m1, m2, m4, eps, eps2);
        width[k - 1] = eps;
        sdev[k - 1] = std::sqrt(m0);
        SHORT_TERM_EXTREME(EXTREME_KIND(), stats_settings().QUANTILE, m0, m2, duration, significant[k - 1],
                           extreme[k - 1], tz[k - 1]);
    }
}

}  // namespace talvex
