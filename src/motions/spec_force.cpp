// The specific-force command.
#include "motions/spec_force.hpp"

#include <cmath>
#include <complex>
#include <new>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/vessel_hydro_data.hpp"
#include "motions/lf_spectra.hpp"
#include "motions/lf_stochastic.hpp"
#include "loads/stats_short_term.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/table_interp.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {

// The point is kept for the whole run, so each prompt offers the last point as its default.
SpecForcePoint& spec_force_point() {
    static SpecForcePoint p;
    return p;
}

void reset_spec_force_point() { spec_force_point() = SpecForcePoint{}; }

namespace {

using cf = std::complex<float>;
// Indent of nine blanks at the start of every report line.
const std::string P(9, ' ');
// Every name is five characters long, so the values after it line up.
const char* const kNames[3] = {"SURGE", "SWAY ", "HEAVE"};

struct ComponentStats {
    float sd = 0, significant = 0, maximum = 0, tz = 0, width = 0;
};
using Stats3 = std::array<ComponentStats, 3>;

// Reports the text under routine SPEC_FORCE as an error. Callers set status themselves.
void fail(std::string_view text) { TVQERR_TEXT("SPEC_FORCE", text, SEVERITY_ERROR); }

// WF statistics of the three components at the point X; false after a report.
bool wf_statistics(float psi, const std::array<float, 3>& X, float T, Stats3& out) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int nTF = h.wfm.extent(1), nTD = h.wfm.extent(2);
    // State 2 means the WF motion transfer functions have been read. The table must also have six
    // components and frequency and direction vectors at least as long as its axes.
    if (PRECAL_STATE() != 2 || h.wfm.rank() != 3 || h.wfm.extent(3) < 6 || nTF < 1 || nTD < 1 ||
        h.wfm_fre.extent(1) < nTF || h.wfm_dir.extent(1) < nTD) {
        fail("Wave to motion transfer functions have not been read");
        return false;
    }
    const WaveSpectrumView S = GET_WAVESPECTRUM();
    const int nfre = S.nfre(), ndir = S.ndir();
    const float* omega = S.frequencies().data;
    std::vector<cf> H;
    std::vector<float> R;
    try {
        H.resize(static_cast<std::size_t>(nfre) * 6);
        R.assign(static_cast<std::size_t>(nfre) * 3, 0.0f);
    } catch (const std::bad_alloc&) {
        fail("ALLOCATE error");
        return false;
    }
    const StridedView3<const cf> FT(h.wfm.data(), nTF, nTD, h.wfm.extent(3));
    for (int j = 1; j <= ndir; ++j) {
        // Wave direction relative to the heading, wrapped into [0, 2pi). This is the single
        // direction at which the table is interpolated.
        const float beta = ANGLE_0_2PI(S.directions()(j) - psi);
        std::array<char, INTERP_ERROR_TEXT_LENGTH> msg;
        msg.fill(' ');
        // Interpolates the six transfer functions at every spectrum frequency into H(nfre, 1, 6).
        // H is stored component by component, so Hd(d) below reads entry i of component d.
        TABLE_INTERP_2D(StridedView<const float>(h.wfm_fre.data(), nTF), StridedView<const float>(h.wfm_dir.data(), nTD),
                        StridedView3<const cf>(FT.data, nTF, nTD, 6, FT.stride1, FT.stride2, FT.stride3),
                        StridedView<const float>(omega, nfre), StridedView<const float>(&beta, 1),
                        StridedView3<cf>(H.data(), nfre, 1, 6), msg);
        // TABLE_INTERP_2D signals a failure by a non-blank first character in msg. Trailing blanks
        // are removed before the report.
        if (msg[0] != ' ') {
            std::string text(msg.begin(), msg.end());
            while (!text.empty() && text.back() == ' ') text.pop_back();
            fail(text);
            return false;
        }
        for (int i = 0; i < nfre; ++i) {
            auto Hd = [&](int d) { return H[static_cast<std::size_t>(i) + static_cast<std::size_t>(nfre) * (d - 1)]; };
            const float w2 = omega[i] * omega[i];
            // Specific force per unit wave amplitude. It is the point's acceleration, -w^2 times
            // the translation u + theta x X, plus the part of gravity that pitch (+g theta2) and
            // roll (-g theta1) tilt into the horizontal vessel axes. The vertical component has no
            // gravity term.
            const cf F[3] = {GRAVITY_F * Hd(5) - w2 * (Hd(1) + X[2] * Hd(5) - X[1] * Hd(6)),
                             -GRAVITY_F * Hd(4) - w2 * (Hd(2) + X[0] * Hd(6) - X[2] * Hd(4)),
                             -w2 * (Hd(3) + X[1] * Hd(4) - X[0] * Hd(5))};
            const float s = S.densities()(i + 1, j);
            // Sums |F|^2 S(w, direction) over all directions. R then holds, for each component,
            // one response spectrum over frequency in a block of nfre values.
            for (int k = 0; k < 3; ++k) R[static_cast<std::size_t>(i + k * nfre)] += std::norm(F[k]) * s;
        }
    }
    STATS_SETTINGS& ss = stats_settings();
    for (int k = 0; k < 3; ++k) {
        float m0, m1, m2, m4, width, width2;
        // The standard deviation comes from m0. The extreme values and the zero-crossing period
        // come from m0, m2 and the duration T.
        SPECTRAL_MOMENTS(R.data() + static_cast<std::ptrdiff_t>(k) * nfre, omega, nfre, m0, m1, m2, m4, width, width2);
        ComponentStats& c = out[static_cast<std::size_t>(k)];
        c.sd = std::sqrt(m0);
        c.width = width;
        SHORT_TERM_EXTREME(ss(SS_EXTREME_KIND), ss.QUANTILE, m0, m2, T, c.significant, c.maximum, c.tz);
    }
    return true;
}

// LF statistics of components 1 and 2 from the LF pitch and roll (6 DOF);
// false after a failure (status set when the failure carries one).
bool lf_statistics(std::span<float> position, const std::array<float, 3>& X, float T, int out_unit, Stats3& out,
                   int& status) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    if (h.mass_status != 1 || h.mass.rank() != 2 || h.mass.extent(1) != 6 || h.mass.extent(2) != 6) {
        fail("Vessel mass has not been read");
        status = -1;
        return false;
    }
    const int nfre = GET_WAVESPECTRUM().nfre();
    // The LF force spectra use half as many frequencies as the wave spectrum; 40 wave frequencies
    // give NF = 20. FOSPLF fills mu with those frequencies, which LFLINRZ then receives as FREQ.
    const int NF = nfre / 2;
    std::vector<float> mu;
    HydroArray<float> SF, SFd, SFw;
    try {
        mu.assign(static_cast<std::size_t>(NF), 0.0f);
        SF.allocate({NF, 6, 6});
        SFd.allocate({NF, 6, 6});
        SFw.allocate({NF, 6, 6});
    } catch (const std::bad_alloc&) {
        fail("ALLOCATE error");
        status = -1;
        return false;
    }
    // Element 6 is the heading. The LF branch is only reached with a six-value position.
    const float psi = position[5];
    int st = 0;
    FOSPLF(psi, mu, SF, SFd, SFw, out_unit, st);
    if (st < 0) {
        status = st;
        return false;
    }
    fio::write_line(out_unit, "");
    fio::write_line(out_unit, "WAIT....linearizing LF model....");
    LfMatrix B, K, Cx, Cv;
    LfComplex ev, evec, modfrc;
    bool stable = false;
    // A status of 1, the iteration limit, is not negative, so those results are still used.
    LFLINRZ(position, SF, mu, h.mass, B, K, ev, evec, modfrc, Cx, Cv, stable, out_unit, st);
    if (st < 0) {
        fail("Error in linearizing LF-model");
        status = st;
        return false;
    }
    // The covariances of an unstable model are not used. This branch leaves status as it is.
    if (!stable) {
        fail("LF-model unstable");
        return false;
    }
    const std::array<float, 3> zero{};
    // Cx and then Cv are transformed with the point X. Cv is transformed only when Cx returned 0.
    COVTRF(X.data(), zero, Cx, st);
    if (st == 0) COVTRF(X.data(), zero, Cv, st);
    if (st != 0) {
        fail("Error when transforming covariance matrices");
        status = st;
        return false;
    }
    STATS_SETTINGS& ss = stats_settings();
    // Component 1 follows the pitch, component 2 the roll: only the gravity
    // part of the tilt enters.
    const int dof[2] = {5, 4};
    for (int k = 0; k < 2; ++k) {
        const int d = dof[k];
        ComponentStats& c = out[static_cast<std::size_t>(k)];
        float sig = 0, mx = 0, tz = 0;
        // The diagonals are used as the zeroth and second moments of the tilt angle. For a small
        // tilt the specific force is g times the angle, so sd, significant and maximum are scaled
        // by g, while tz keeps the angle's value. Example: Cx(5,5) = 1e-4 rad^2 gives sd = g*0.01;
        // fabs covers a slightly negative diagonal.
        SHORT_TERM_EXTREME(ss(SS_EXTREME_KIND), ss.QUANTILE, Cx(d, d), Cv(d, d), T, sig, mx, tz);
        c.sd = GRAVITY_F * std::sqrt(std::fabs(Cx(d, d)));
        c.significant = GRAVITY_F * sig;
        c.maximum = GRAVITY_F * mx;
        c.tz = tz;
    }
    return true;
}

enum Kind { WF_BLOCK,
            LF_BLOCK,
            BOTH_BLOCK };

// Builds the report lines of one block. The underline matches the title length (29 or 36
// characters). The LF block shows only two components, and the combined block shows only maxima.
std::vector<std::string> block(Kind kind, const std::array<float, 3>& X, int minutes, const Stats3& s) {
    std::vector<std::string> L{"", ""};
    const char* title = kind == WF_BLOCK   ? "* SPECIFIC FORCE, WF MOTION *"
                        : kind == LF_BLOCK ? "* SPECIFIC FORCE, LF MOTION *"
                                           : "* SPECIFIC FORCE, WF AND LF MOTION *";
    L.push_back(P + title);
    L.push_back(P + std::string(kind == BOTH_BLOCK ? 36 : 29, '-'));
    L.push_back("");
    L.push_back(P + "Specified point : X1 =" + fio::edit_F(X[0], 7, 2) + " m" + "       (vessel long. axis)");
    L.push_back(P + "                  X2 =" + fio::edit_F(X[1], 7, 2) + " m" + "       (vessel transv. axis)");
    L.push_back(P + "                  X3 =" + fio::edit_F(X[2], 7, 2) + " m" + "       (positive downwards)");
    const int ncomp = kind == LF_BLOCK ? 2 : 3;
    for (int k = 0; k < ncomp; ++k) {
        const ComponentStats& c = s[static_cast<std::size_t>(k)];
        L.push_back("");
        L.push_back(P + "Component of motion:   " + kNames[k]);
        L.push_back(P + "Estimated maximum amplitude (" + fio::edit_I(minutes, 5) + " min. ) ...:" +
                    fio::edit_F(c.maximum, 7, 2) + " N/kg");
        if (kind == BOTH_BLOCK) continue;
        L.push_back(P + "Significant amplitude ........................:" + fio::edit_F(c.significant, 7, 2) + " N/kg");
        L.push_back(P + "Zero crossing period  ........................:" + fio::edit_F(c.tz, 7, 2) + " s");
        if (kind == WF_BLOCK)
            L.push_back(P + "Spectrum width parameter .....................:" + fio::edit_F(c.width, 9, 4));
        L.push_back(P + "Standard deviation ...........................:" + fio::edit_F(c.sd, 7, 2) + " N/kg");
    }
    return L;
}

}  // namespace

void SPEC_FORCE(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position, float& duration,
                int& status) {
    status = 0;
    ERRFLAG_CLEAR();
    const int out = units[UV_OUTPUT - 1];
    const int report_unit = units[UV_REPORT - 1];
    const bool six = position.size() == 6;
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};

    const std::vector<std::string> items{"WF MOTION (INDUCED BY 1ST-ORDER WAVE FORCES)",
                                         "LF MOTION (BY 2ND-ORDER WAVE FORCES + WIND FORCES)", "WF + LF MOTION"};
    int choice = 0;
    // A negative question status or a choice outside 1 to 3 ends the command with the question's
    // status. Leaving the menu with status 0 therefore returns 0.
    for (;;) {
        choice = 0;
        int st = 0;
        MENU(ifile, iresu, ru, "CALCULATION OF SPECIFIC FORCE", 3, items, MENU_WITH_RETURN, choice, st);
        if (st < 0 || choice < 1 || choice > 3) {
            fail("Specification of type of motion failed");
            status = st;
            return;
        }
        // The LF choices need a six-value position. The menu is shown again rather than ending the
        // command.
        if (choice >= 2 && !six) {
            fail("LF specific force only if 6-dof LF model is chosen");
            continue;
        }
        break;
    }
    const bool wf = choice == 1 || choice == 3;
    const bool lf = choice >= 2;

    // The point; an aborted question ends the command.
    std::array<float, 3>& X = spec_force_point().X;
    const char* const prompts[3] = {"X1-coordinate (positive towards bow) [m]:",
                                    "X2-coordinate (positive towards starboard) [m]:",
                                    "X3-coordinate (positive downwards) [m]:"};
    // Each coordinate is asked with the last value as its default, within +-1000 m. It is stored
    // at once, so an abort later on keeps the coordinates already answered.
    for (int k = 0; k < 3; ++k) {
        const std::array<std::string, 1> names{prompts[k]};
        const std::array<float, 2> ranges{-1000.0f, 1000.0f};
        std::array<float, 1> r{X[static_cast<std::size_t>(k)]};
        std::array<int, 1> iv{0};
        std::array<std::string, 1> tv{};
        int st = 0;
        READ_PARAMETERS(ifile, iresu, ru, prompts[k], 1, "R", names, ranges, r, iv, tv, st);
        if (st < 0) {
            status = st;
            return;
        }
        X[static_cast<std::size_t>(k)] = r[0];
    }
    const std::array<float, 3> point = X;
    const float T = duration;
    // The heading is the last element in both the 3- and 6-value forms. An empty position gives 0.
    const float psi = position.empty() ? 0.0f : position[position.size() - 1];

    Stats3 swf{}, slf{}, sboth{};
    if (wf && !wf_statistics(psi, point, T, swf)) {
        status = -1;
        return;
    }
    // lf_statistics sets status itself when its failure has one.
    if (lf && !lf_statistics(position, point, T, out, slf, status)) return;
    if (wf && lf) {
        for (int k = 0; k < 2; ++k) {
            const ComponentStats &a = swf[static_cast<std::size_t>(k)], &b = slf[static_cast<std::size_t>(k)];
            // The combined maximum pairs one motion's maximum with the other's significant value.
            // Example: WF maximum 1.2 and significant 0.6, LF maximum 0.5 and significant 0.3,
            // give max(1.5, 1.1) = 1.5. The vertical component takes only the WF maximum, since
            // the LF part fills components 1 and 2 only.
            sboth[static_cast<std::size_t>(k)].maximum = std::max(a.maximum + b.significant, b.maximum + a.significant);
        }
        sboth[2].maximum = swf[2].maximum;
    }

    // Duration rounded to whole minutes for the title line; 10800 s gives 180.
    const int minutes = static_cast<int>(std::lround(T / 60.0f));
    struct Shown {
        bool on;
        Kind kind;
        const Stats3& s;
        const char* error;
    };
    // Shown holds references to the local statistics. They stay valid because the blocks are used
    // only within this call.
    const Shown blocks[3] = {{wf, WF_BLOCK, swf, "Error in writing result WF-motion"},
                             {lf, LF_BLOCK, slf, "Error in writing result LF-motion"},
                             {wf && lf, BOTH_BLOCK, sboth, "Error in writing result WF + LF-motion"}};
    for (const Shown& b : blocks) {
        if (!b.on) continue;
        const std::vector<std::string> lines = block(b.kind, point, minutes, b.s);
        for (const std::string& l : lines) fio::write_line(out, l);
        int answer = 0, st = 0;
        // After each block shown, the user is asked whether to copy it to the report unit, with no
        // as the default. A failing question ends the command with its status.
        YESNO(ifile, iresu, ru, "Write result to file (N)?", 0, answer, st);
        if (st < 0) {
            fail(b.error);
            status = st;
            return;
        }
        if (answer == 1)
            for (const std::string& l : lines) fio::write_line(report_unit, l);
    }
    status = 0;
}

}  // namespace talvex
