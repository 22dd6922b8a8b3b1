// The frequency-domain driver of one line and one sea state.
#include "linedyn/fd_driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "linedyn/fd_points.hpp"
#include "linedyn/fd_sea_state.hpp"
#include "linedyn/fd_tension_stats.hpp"
#include "linedyn/fd_vessel_motion.hpp"
#include "linedyn/fe_model.hpp"
#include "linedyn/linedyn_services.hpp"
#include "linedyn/qel.hpp"
#include "model/env_state.hpp"
#include "platform/fio/format.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

namespace {

// The trailer after a failed sea-state step: the block number and the sea
// state.  A sea state defined by its parameters is given as entered: the
// significant height with the peak period (the zero-crossing period of the
// Pierson-Moskowitz spectra), and the swell's when there is one.  A
// numerical spectrum, or a spectrum that does not come from the
// environment, is given by 4 sqrt(m0) of both spectral columns and the
// period of the spectral peak of the table as the driver holds it.
void sea_state_trailer(int unit, std::span<const double> OMEGA, std::span<const double> REALS, int NFREQ) {
    fio::write_line(unit, "");
    fio::write_line(unit, "        Sea state block number " + fio::edit_I(1, 5));
    auto values = [&](std::string_view lead, double hs, std::string_view period, double t) {
        fio::write_line(unit, std::string(lead) + "Hs = " + fio::edit_F(hs, 10, 3) + " " + std::string(period) +
                                  " = " + fio::edit_F(t, 10, 3));
    };
    int changes = 0, type = 0;
    GET_ENV_CHANGE_COUNT(changes);
    EnvParameters p{};
    float swell_hs = 0.0f, swell_tp = 0.0f;
    GET_ENVIRONMENT(&type, p, nullptr, nullptr, &swell_hs, &swell_tp);
    if (changes > 0 && type != SPECTRUM_NUMERIC) {
        const bool pm = type == SPECTRUM_PM1 || type == SPECTRUM_PM2;
        values("        ", std::max(p.Hs(), 0.0f), pm ? "Tz" : "Tp", pm ? p.Tz() : p.Tp());
        if (swell_hs > 0.0f) values("        Swell ", swell_hs, "Tp", swell_tp);
    } else {
        double m0 = 0.0, peak = -1.0, wpeak = 0.0;
        for (int i = 0; i < NFREQ; ++i) {
            const double s = REALS[ix(i)] + REALS[ix(NFREQ + i)];
            if (s > peak) {
                peak = s;
                wpeak = OMEGA[ix(i)];
            }
            if (i + 1 < NFREQ)
                m0 += 0.5 * (s + REALS[ix(i + 1)] + REALS[ix(NFREQ + i + 1)]) * (OMEGA[ix(i + 1)] - OMEGA[ix(i)]);
        }
        const double hs = m0 > 0.0 ? 4.0 * std::sqrt(m0) : 0.0;
        const double tp = wpeak > 0.0 ? 2.0 * PI_D / wpeak : 0.0;
        values("        ", hs, "Tp", tp);
    }
    fio::write_line(unit, "");
}

}  // namespace

void FD_TVQ(std::span<const int> FE_KEY_DATA, std::span<const int> ASSEMBLY_PARAMS, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
            std::span<const int> CEQ_DOFS, std::span<const int> MPMCEQ, std::span<const int> DOF_EQUATION,
            std::span<const int> MSKY, std::span<const double> CEQ_COEFFS, std::span<const double> NODE_COORDS,
            std::span<const double> NODE_STATIC_VECTORS, std::span<const double> ELEMENT_FORCE_MATRIX,
            std::span<const double> SYSTEM_STIFFNESS, std::span<const double> SYSTEM_MASS,
            std::span<const double> PRESCRIBED_RHS, std::span<const double> ELEMENT_AXES,
            std::span<const int> NODE_MARKS, std::span<const int> FE_INT_PARAMS_1,
            std::span<const int> FE_INT_PARAMS_2, std::span<const int> /*ELEMENT_MARKS*/,
            std::span<const float> FE_REAL_PARAMS, std::span<const float> /*INERTIA_COEFFS*/,
            std::span<const float> DRAG_FACTORS, std::span<double> ANALYSIS_FREQS, std::span<double> ANALYSIS_REALS,
            std::span<const float> RAO_VALUES, std::span<const float> RAO_FREQS, std::span<const float> RAO_DIRS,
            float WAVE_DIR, std::span<const double> FAIRLEAD_OFFSET, std::span<float> SIGMA,
            std::span<float> SIGNIF, std::span<float> EXTREME, std::span<float> TZ, float DURATION, int unit,
            int& status) {
    status = 0;
    auto p1 = [&](int i) { return FE_INT_PARAMS_1[ix(i - 1)]; };
    auto p2 = [&](int i) { return FE_INT_PARAMS_2[ix(i - 1)]; };
    auto ap = [&](int i) { return ASSEMBLY_PARAMS[ix(i - 1)]; };
    const int NFREQ = p1(1), NIP = p1(2), NWDIR = p1(4) + p1(6), TFREC = p1(9), NIPT = p2(16), NDIRW = p2(20);
    const int NEL = FE_KEY_DATA[69 - 1], CURFLG = FE_KEY_DATA[36 - 1], NVES = FE_KEY_DATA[53 - 1];
    const int NNOD = ap(AP_NNOD), NDOF = ap(AP_NDOF), NPRES = ap(AP_NPRES), NEQ = ap(AP_NEQ), NSKY = ap(AP_NSKY);
    const int NRF = static_cast<int>(RAO_FREQS.size()), NRD = static_cast<int>(RAO_DIRS.size());
    const int LWORK = 2 * std::max(NFREQ + NRF, NWDIR + NRD);
    const long NRPX = 12L * NWDIR * NFREQ * NVES;

    // The work storage, sized in table order and kept on the thread between
    // calls (no allocation or page faults for every line and sea state).
    // Arrays the sea-state step clears itself are only sized; the others
    // are zero-filled as if new.
    thread_local FD_WORK W;
    try {
        const auto& probe = linedyn_services().allocation_probe;
        int number = 100;
        auto sized = [&](auto& v, long n, bool zero) {
            if (probe) probe(++number);
            if (zero)
                v.assign(ix(n < 0 ? 0 : n), {});
            else
                v.resize(ix(n < 0 ? 0 : n));
        };
        auto make = [&](auto& v, long n) { sized(v, n, true); };
        auto size_only = [&](auto& v, long n) { sized(v, n, false); };
        make(W.IELPT, NIPT);
        make(W.XYZ, 3L * NIPT);
        make(W.WAVE_DIRS, NWDIR);
        make(W.DIRECTION_WEIGHTS, NWDIR);
        make(W.PRESCRIBED_MOTIONS, 2L * NWDIR * NPRES * NFREQ);
        make(W.PRES_WORK, 2L * NPRES);
        size_only(W.DAMPING, NSKY);
        size_only(W.DYNAMIC, 2L * NSKY);
        make(W.COUPLING, 2L * NEQ * NPRES);
        make(W.DIR_WORK, 2L * NWDIR * NDIRW);
        make(W.LOADS, 2L * NWDIR * NEQ);
        size_only(W.DISPLACEMENTS, 2L * NWDIR * NDOF * NFREQ);
        size_only(W.COEFFS, 6L * NIPT);
        size_only(W.VARIANCES, 6L * NIPT);
        size_only(W.AUTOSPECTRA, 3L * NNOD * NFREQ);
        size_only(W.BLOCKS, 3L * NNOD * NFREQ);
        make(W.TF_TABLE, static_cast<long>(TFREC) * NFREQ);
        make(W.UCUR, 3L * NIPT);
        make(W.POINT_WORK, 3L * NIPT);
        make(W.ELEN, NEL);
        make(W.EWORK, 144);
        size_only(W.RPXYZ, NRPX + LWORK);
        make(W.RAO_AT_FREQS, 2L * NRD * NFREQ * 6);
        make(W.WXI, 2L * NIP + 12);
        make(W.FREQ_WORK, 2L * NFREQ);
        size_only(W.INTEGRANDS, 3L * NFREQ * NIP);
        size_only(W.NODE_VARIANCES, 3L * NNOD);
    } catch (const std::bad_alloc&) {
        TVQERR("FD_TVQ", 1, {"ERROR in FD: Memory allocation failed"}, SEVERITY_ERROR, unit);
        status = -1;
        return;
    }

    // A failed sea-state step: the report (error or warning form by the
    // sign) and the sea-state trailer.
    auto sea_state_failure = [&](int st) {
        status = st;
        FD_ERROR_REPORT("FD_TVQ", 7200, unit, status);
        sea_state_trailer(unit, ANALYSIS_FREQS, ANALYSIS_REALS, NFREQ);
    };

    const auto pts = ix(NIPT);
    const std::span<double> X(W.XYZ.data(), pts), Y(W.XYZ.data() + pts, pts), Z(W.XYZ.data() + 2 * pts, pts);
    int st = 0;
    BERNT(0, NFREQ, NIP, NEL, CURFLG, ELEM_NODES, ELEM_NODE_START, NODE_COORDS, NODE_STATIC_VECTORS, ELEMENT_AXES,
          FE_REAL_PARAMS, W.ELEN, X, Y, Z, std::span(W.WXI).first(ix(NIP)), ANALYSIS_FREQS, W.UCUR,
          std::span(W.WXI).subspan(ix(NIP), ix(NIP)), W.IELPT, NIPT, unit, st);
    if (st != 0) return sea_state_failure(st);

    std::fill(W.RPXYZ.begin(), W.RPXYZ.end(), 0.0);
    const std::span<double> interp_work = std::span(W.RPXYZ).subspan(ix(NRPX));
    TRANOM(0, NRD, NRF, NFREQ, RAO_FREQS, ANALYSIS_FREQS, RAO_VALUES, W.RAO_AT_FREQS, interp_work, LWORK, unit, st);
    if (st != 0) {
        status = st;
        FD_ERROR_REPORT("FD_TVQ", 7020, unit, status);
        return;
    }

    // Sea-state block 1: the one wave direction with weight 1.
    W.WAVE_DIRS[0] = WAVE_DIR;
    W.DIRECTION_WEIGHTS[0] = 1.0;
    if (NPRES > 0 && NVES != 0) {
        const int counts[2] = {NRD, NRF};
        TRADIR(0, NVES, p1(4), NFREQ, NPRES, NNOD, DOF_EQUATION, NODE_DOF_START, NODE_MARKS, counts,
               FAIRLEAD_OFFSET, 0, RAO_DIRS, W.WAVE_DIRS, NODE_COORDS, W.RAO_AT_FREQS,
               std::span(W.RPXYZ).first(ix(NRPX)), interp_work, W.PRESCRIBED_MOTIONS, LWORK, unit, st);
        if (st != 0) return sea_state_failure(st);
    }

    const FD_LINE_ARRAYS L{ASSEMBLY_PARAMS, ELEM_NODES, ELEM_NODE_START, FE_KEY_DATA, MSKY,
                           MPMCEQ, CEQ_DOFS, CEQ_COEFFS, NODE_DOF_START, DOF_EQUATION,
                           FE_INT_PARAMS_2, NODE_COORDS, FE_REAL_PARAMS, ELEMENT_AXES, DRAG_FACTORS,
                           SYSTEM_STIFFNESS, PRESCRIBED_RHS, SYSTEM_MASS};
    const std::span<const double> wind_sea(ANALYSIS_REALS.data(), ix(NFREQ));
    int pass = 0;
    auto one_pass = [&](std::span<float> sigma) {
        int iter = 0;
        FD1SEA(0, L, ANALYSIS_FREQS, ANALYSIS_REALS, W, iter, unit, st);
        if (const auto& tell = linedyn_services().sea_state_pass) tell(++pass, iter, W);
        if (st == 0)
            PRINFD_TVQ(sigma, SIGNIF, EXTREME, TZ, DURATION, NNOD, NDOF, NEL, ELEM_NODES, ELEM_NODE_START,
                       NODE_DOF_START, FE_INT_PARAMS_2, ELEMENT_FORCE_MATRIX, W.DISPLACEMENTS, ANALYSIS_FREQS,
                       wind_sea, W.TF_TABLE, unit, st);
        return st == 0;
    };
    if (!one_pass(SIGMA)) return sea_state_failure(st);

    // Non-Rayleigh wave-frequency tension peaks: the sea state scaled so
    // that the second pass's standard deviation, times sqrt 2, gives the
    // extreme.  Without a finite ratio at the last node (no dynamic tension
    // there) the first pass stands.  The significant values stay those of
    // the real sea: the scaled pass would make them exceed the extreme.
    if (RAYLEIGH_WF() == 0 && NNOD >= 1) {
        const float ratio = EXTREME[ix(NNOD - 1)] / SIGMA[ix(NNOD - 1)];
        const double r = ratio;
        if (SIGMA[ix(NNOD - 1)] != 0.0f && std::isfinite(r)) {
            for (double& v : ANALYSIS_REALS) v *= 0.5 * r * r;
            std::vector<float> local, kept_signif;
            try {
                local.assign(SIGMA.size(), 0.0f);
                kept_signif.assign(SIGNIF.begin(), SIGNIF.begin() + static_cast<std::ptrdiff_t>(NNOD));
            } catch (const std::bad_alloc&) {
                TVQERR("FD_TVQ", 1, {"ERROR in FD: Memory allocation failed"}, SEVERITY_ERROR, unit);
                status = -1;
                return;
            }
            if (!one_pass(local)) return sea_state_failure(st);
            for (std::size_t i = 0; i < ix(NNOD); ++i) {
                EXTREME[i] = 1.4142135f * local[i];
                SIGNIF[i] = kept_signif[i];
            }
        }
    }
}

}  // namespace talvex
