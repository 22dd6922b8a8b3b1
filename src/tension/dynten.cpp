#include "tension/dynten.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <new>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "model/line_geometry.hpp"
#include "model/mooring_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/table_lookup.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "tension/line_tension_models.hpp"
#include "tension/tension_services.hpp"
#include "utility/math_constants.hpp"

namespace talvex {
namespace {

constexpr const char* NAME = "DYNTEN";
constexpr float MIN_GRADIENT = 0.01f;  // N/m; below it the motion is taken horizontal

struct Vec2 {
    float x = 1.0f, z = 0.0f;
};

using Floats = std::vector<float>;

// One call of DYNTEN: the arguments, the line's characteristic and the
// intermediate results that the fairlead, anchor and segment stages share.
class Dynten {
public:
    Dynten(int il, std::span<const int, UNIT_VECTOR_LENGTH> iunits, int& istat)
        : IL(il), IUNITS(iunits), ISTAT(istat), v(line_views()), ms(mooring_system()), c(ms.lichar(il)) {}

    int IL;
    std::span<const int, UNIT_VECTOR_LENGTH> IUNITS;
    int& ISTAT;
    const LINE_VIEWS& v;
    MOORING_SYSTEM& ms;
    int c;

    // Option 3 (or 0, 1) of the characteristic at (x, z).  table_ten
    // replaces the tension table (the anchor look-up).  With warn, a point
    // outside the tabulated distances gives the range warning.
    bool lookup(int mode, float x, float z, float& ten, float& tx, float& tz, float& tena, bool warn,
                const CharTableIn* table_ten = nullptr) {
        float ty = 0.0f, susp = 0.0f;
        int outside = 0, st = 0;
        XLZLTEN(mode, x, z, table_ten != nullptr ? *table_ten : section(v.tenslc), section(v.txlc),
                section(v.tylc), section(v.tzlc), section(v.susplc), section(v.tenalc), section(v.xllc),
                v.npocha(c), &(*v.char_levels)(1, c), v.nvl(c), ten, tx, ty, tz, susp, tena, outside, st,
                IUNITS[10]);
        if (st < 0) {
            ISTAT = st;
            return false;
        }
        if (warn && outside != 0) TENSION_RANGE_WARNING(ten);
        return true;
    }
    // The tension at the fairlead and at the anchor at (x, z), and the
    // friction reserve of the grounded line there (the tension the
    // fairlead must gain before the anchor takes load).  The anchor takes
    // load only once the seabed friction is used up: of the anchor tension
    // and the reserve one is zero at every point of the tables, and one of
    // the two is zero wherever the line is.  Looked up each on its own
    // between the point where the anchor starts to take load and its
    // neighbour, both would come out above zero; their difference, the
    // anchor tension less the free friction, passes through zero there
    // without a kink.  It is looked up and split into the two.
    bool tension(float x, float z, float& t, float& ta, float& reserve) {
        float tx = 0, tz = 0, unused = 0;
        if (!lookup(3, x, z, t, tx, tz, ta, true)) return false;
        const CharTableIn anchor = section(v.tenalc), friction = section(&ms.char_aux);
        std::array<float, MAX_TABLE_POINTS * MAX_LEVELS> net{};
        for (int lv = 1; lv <= std::clamp(v.nvl(c), 1, MAX_LEVELS); ++lv)
            for (int i = 1; i <= std::clamp(v.npocha(c), 1, MAX_TABLE_POINTS); ++i)
                net[static_cast<std::size_t>((lv - 1) * MAX_TABLE_POINTS + i - 1)] =
                    anchor(i, lv) - friction(i, lv);
        const CharTableIn net_t(net.data(), MAX_TABLE_POINTS, MAX_LEVELS, MAX_TABLE_POINTS);
        float n = 0;
        if (!lookup(0, x, z, n, tx, tz, unused, false, &net_t)) return false;
        ta = std::max(0.0f, n);
        reserve = std::max(0.0f, -n);
        return true;
    }
    bool tension(float x, float z, float& t, float& ta) {
        float reserve = 0;
        return tension(x, z, t, ta, reserve);
    }
    bool total(float x, float z, float& t) {
        float tx = 0, tz = 0, ta = 0;
        return lookup(0, x, z, t, tx, tz, ta, false);
    }

    // The unit tension gradient at (x, z); a gradient below MIN_GRADIENT
    // leaves the motion horizontal.
    bool TENSION_GRADIENT(float x, float z, Vec2& u) {
        float t0 = 0, t1 = 0, t2 = 0;
        if (!total(x, z, t0) || !total(x + 1.0f, z, t1) || !total(x, z + 1.0f, t2)) return false;
        const float gx = t1 - t0, gz = t2 - t0;
        const float g = std::sqrt(gx * gx + gz * gz);
        u = g >= MIN_GRADIENT ? Vec2{gx / g, gz / g} : Vec2{};
        return true;
    }

    // The warning that a look-up left the tabulated distances.  It pauses
    // after every such look-up, so the number of pauses depends on the
    // data: a recorded macro replayed on other data can fall out of step.
    void TENSION_RANGE_WARNING(float t) const {
        const std::string l1 = "Tension in Line" + fio::edit_I(IL, 3) + " (" + fio::edit_F(t / 1000.0f, 6, 0) +
                               " kN) is outside";
        TVQERR_LINES(NAME, {std::string_view(l1), std::string_view("range of tabulated values in characteristic.")},
                     SEVERITY_WARNING);
        int ifile = 0, iresu = 0, st = 0;
        GETFR(ifile, iresu);
        ResultUnits ru{};
        PRESS_RETURN(ifile, iresu, ru, 1, st);
    }

private:
    static CharTableIn section(const CharGrid* g, int line) {
        return CharTableIn(&(*g)(1, 1, line), MAX_TABLE_POINTS, MAX_LEVELS, MAX_TABLE_POINTS);
    }
    CharTableIn section(const CharGrid* g) const { return section(g, IL); }
};

bool valid_line(int il) {
    if (il < 1 || il > MAX_LINES) return false;
    const int c = mooring_system().lichar(il);
    return c >= 1 && c <= MAX_CHARS;
}

void internal_error(std::string_view text, int& ISTAT) {
    TVQERR_TEXT(NAME, text, SEVERITY_ERROR);
    ISTAT = -1;
}

// The wave spectrum handed to the line model: the frequencies after the
// first one whose density reaches 1e-6 of the peak, and their densities
// followed by as many zeros (the model's swell half stays empty).
struct TrimmedSpectrum {
    Floats freq, dens;
};
TrimmedSpectrum trim_spectrum(const WaveSpectrumView& S, int NF0) {
    float smax = 0.0f;
    for (int i = 1; i <= NF0; ++i) smax = std::max(smax, S(i + 1, 2));
    int k = 1;
    while (k < NF0 && S(k + 1, 2) < 1.0e-6f * smax) ++k;
    TrimmedSpectrum t;
    const std::size_t n = static_cast<std::size_t>(std::max(NF0 - k, 0));
    t.freq.resize(n);
    t.dens.assign(2 * n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const int row = k + 2 + static_cast<int>(i);
        t.freq[i] = S(row, 1);
        t.dens[i] = S(row, 2);
    }
    return t;
}

// The vessel's WF motion transfer functions, stored (frequency, direction,
// 6), as the line model reads them: (re/im, direction, frequency, 6).
Floats line_model_rao(const VESSEL_HYDRO_DATA& h) {
    const int nf = h.wfm.extent(1), nd = h.wfm.extent(2), nk = h.wfm.extent(3);
    Floats r(static_cast<std::size_t>(2 * nf * nd * 6), 0.0f);
    for (int k = 1; k <= std::min(nk, 6); ++k)
        for (int f = 1; f <= nf; ++f)
            for (int d = 1; d <= nd; ++d) {
                const std::complex<float> z = h.wfm(f, d, k);
                const std::size_t at = static_cast<std::size_t>(2 * ((d - 1) + nd * ((f - 1) + nf * (k - 1))));
                r[at] = z.real();
                r[at + 1] = z.imag();
            }
    return r;
}

// The line model's results along the line: the static configuration at the
// WF reference position (node 1 at the anchor, node NN at the fairlead) and
// the WF tension statistics at every node.
struct FemNodes {
    int NN = 0;
    Floats COORD, T, ANGN, W;   // configuration: coordinates (3, NN), tensions, angles, correction
    Floats SIG, SIGN, EXT, TZ;  // standard deviation, significant value, extreme, zero-crossing period
    Floats CURR;                // current at the nodes (3, NN)
};

void run(Dynten& d, std::string_view MODE, int ITRFIL, int IPRINT, bool LWF, bool LLF, std::string_view METHOD,
         float G, std::span<const float> POS, bool L6DOF, bool& NEWLIN, bool LSEG, float DURATION, float& XMOT,
         float& ANGREL, float& ELEV, std::span<float> TFAIR, std::span<float> TANCH, StridedView2<float> TSEG,
         bool LCOMB) {
    int& ISTAT = d.ISTAT;
    const int IL = d.IL;
    const int c = d.c;
    MOORING_SYSTEM& ms = d.ms;
    const LINE_VIEWS& v = d.v;
    const auto IUNITS = d.IUNITS;
    TensionServices& svc = tension_services();
    const bool qel = METHOD == "QEL", fem = METHOD == "FEM";

    // Position vector of the vessel routines.
    const Floats P = L6DOF ? Floats(POS.begin(), POS.begin() + 6) : Floats{POS[0], POS[1], POS[5]};

    // Geometry at the static position.
    const std::array<float, 3> F{v.tpx1(IL), v.tpx2(IL), v.tpx3(c)};
    const float A[3] = {v.x1ganc(IL), v.x2ganc(IL), v.x3ganc(c)};
    float D = 0, beta = 0, Z = 0;
    int st = 0;
    ANDIST_D(F.data(), P, A, D, beta, Z, st);
    if (st < 0) {
        TVQERR_TEXT(NAME, "Wrong number of DOFS: " + std::to_string(P.size()), SEVERITY_ERROR);
        ISTAT = st;
        return;
    }
    ANGREL = ANGLE_0_2PI(beta - POS[5]);
    const float X = D - v.xwinch(IL);
    Vec2 u;
    if (!d.TENSION_GRADIENT(X, Z, u)) return;

    // LF motion of the fairlead along the gradient.
    float sL = 0, SL = 0, EL = 0, TzL = 0;
    Vec2 uLF{0.0f, 0.0f};
    if (LLF) {
        const std::array<float, 2> angles{MODE == "MAX" ? ANGLE_0_2PI(ANGREL + PI_F) : ANGREL,
                                          PI_F - ATAN2_0_2PI(PI_F, G * u.z, G * u.x)};
        std::array<float, 1> o1{}, o2{}, o3{}, o4{}, o5{}, o6{};
        bool stable = false;
        st = 0;
        svc.LFSTAT(IUNITS, 1, NEWLIN, false, DURATION, P, F.data(), angles, o1, o2, o3, o4, o5, o6, stable, st);
        // An unstable LF system returns zero statistics: no LF tension can
        // be given for the line, so it fails like a failed computation.
        if (st < 0 || !stable) {
            TVQERR_TEXT(NAME, "Calculation of LF-motion failed", SEVERITY_WARNING);
            ISTAT = -1;
            return;
        }
        sL = o1[0];
        SL = o2[0];
        EL = o3[0];
        TzL = o4[0];
        uLF = u;
        XMOT = EL;
    }

    // WF motion and the reference position of the WF tension.
    float sW = 0, SW = 0, EW = 0, TzW = 0, E0 = 0;
    float sT = 0, TzT = 0, a = 0;
    Vec2 uWF{0.0f, 0.0f};
    float Xr = X, Zr = Z;
    int NF = 0;
    Floats resp;
    const WaveSpectrumView S = LWF ? GET_WAVESPECTRUM() : WaveSpectrumView{};
    const int NF0 = S.nfre();
    auto wf_motion = [&](float elevation, float& sdev, float& sig, float& ext, float& tz) {
        const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        resp.assign(static_cast<std::size_t>(std::max(NF0, 1)), 0.0f);
        float width = 0;
        st = 0;
        svc.WFSTAT(std::span<const int>(IUNITS.data(), IUNITS.size()), 1, 0, POS[5], h.wfm,
                   StridedView<const float>(h.wfm_fre.data(), h.wfm_fre.extent(1)),
                   StridedView<const float>(h.wfm_dir.data(), h.wfm_dir.extent(1)),
                   S.densities(), S.frequencies(), S.directions(), DURATION, F, ANGREL, elevation, &sdev, &sig,
                   &ext, &tz, &width, StridedView2<float>(resp.data(), NF0, 1, std::max(NF0, 1)), st);
        if (st < 0) {
            ISTAT = st;
            return false;
        }
        NF = NWFUNC(NF0, resp.data(), 1e-6f, IUNITS[10], st);
        if (st < 0) {
            ISTAT = st;
            return false;
        }
        return true;
    };
    if (LWF) {
        if (!d.TENSION_GRADIENT(X + G * SL * uLF.x, Z + G * SL * uLF.z, uWF)) return;
        E0 = -ATAN2_0_2PI(PI_F, uWF.z, uWF.x);
        if (!wf_motion(E0, sW, SW, EW, TzW)) return;

        float cB = 0, cE = 0;
        if (LCOMB) {
            Xr = X + SL * uLF.x;
            Zr = Z + SL * uLF.z;
        } else {
            cB = std::hypot(EL * uLF.x + SW * uWF.x, EL * uLF.z + SW * uWF.z);
            cE = std::hypot(SL * uLF.x + EW * uWF.x, SL * uLF.z + EW * uWF.z);
            if (cB > cE) {
                Xr = X + G * (EL * uLF.x + SW * uWF.x - EW * uWF.x);
                Zr = Z + G * (EL * uLF.z + SW * uWF.z - EW * uWF.z);
            } else {
                Xr = X + G * SL * uLF.x;
                Zr = Z + G * SL * uLF.z;
            }
        }
        if (!qel) {
            XMOT = LCOMB ? 0.0f : std::max(cB, cE);
        } else {
            XMOT = EW;
            float tt = 0, tx = 0, tz = 0, ta = 0;
            if (!d.lookup(1, Xr, Zr, tt, tx, tz, ta, false)) return;
            a = -ATAN2_0_2PI(PI_F, tz, tx);
            float ST = 0, ET = 0;
            if (!wf_motion(a, sT, ST, ET, TzT)) return;
            const float ca = std::cos(a), sa = std::sin(a);
            XMOT = std::sqrt((ET * ca + Xr - X) * (ET * ca + Xr - X) + (Zr - Z + ET * sa) * (Zr - Z + ET * sa));
        }
    }

    // Static tension.
    float Ts = 0, TAs = 0;
    if (!d.tension(X, Z, Ts, TAs)) return;
    TFAIR[0] = Ts;
    TANCH[0] = TAs;

    // LF tensions at the positions moved along the gradient.
    std::array<float, 3> TL{}, TAL{};
    if (LLF) {
        const std::array<float, 3> m{sL, SL, EL};
        for (int k = 0; k < 3; ++k)
            if (!d.tension(X + G * m[k] * uLF.x, Z + G * m[k] * uLF.z, TL[k], TAL[k])) return;
        TFAIR[1] = std::fabs(TL[0] - Ts);
        TFAIR[2] = std::fabs(TL[1] - Ts);
        TFAIR[3] = TL[2] - Ts;
        TFAIR[4] = TzL;
        TFAIR[20] = TL[2];
        TANCH[1] = std::fabs(TAL[0] - TAs);
        TANCH[2] = std::fabs(TAL[1] - TAs);
        TANCH[3] = TAL[2] - TAs;
        TANCH[4] = TzL;
        TANCH[20] = TAL[2];
    }

    // The current in the line's axes, for the line configurations.
    const CurrentProfile& cp = current_profile();
    std::array<float, MAX_CURRENT_LEVELS> V1{}, V2{};
    int NC = 0;
    if (ms.icurli(c) != 0 && cp.NLCUR >= 1) {
        NC = std::min(cp.NLCUR, MAX_CURRENT_LEVELS);
        for (int i = 0; i < NC; ++i) {
            const float phi = cp.CURDIR[static_cast<std::size_t>(i)] - POS[5] - ANGREL;
            V1[static_cast<std::size_t>(i)] = cp.CURVEL[static_cast<std::size_t>(i)] * std::cos(phi);
            V2[static_cast<std::size_t>(i)] = cp.CURVEL[static_cast<std::size_t>(i)] * std::sin(phi);
        }
    }

    // The finite-element line model at the WF reference position.
    const int nseg = ms.nseg(c);
    FemNodes fn;
    auto line_model = [&]() {
        const int NN = ms.nelsum(c) + 1;
        // The model is built from the segments' element counts; they must
        // make up the line's nodes.
        int elements = 0;
        for (int s = 0; s < nseg; ++s) elements += std::max(ms.nel(ms.ifseg(c) + s), 0);
        if (nseg < 1 || elements != NN - 1) {
            TVQERR_TEXT(NAME, "Line " + std::to_string(IL) + ": segment element counts do not match its nodes",
                        SEVERITY_ERROR);
            ISTAT = -1;
            return false;
        }
        fn.NN = NN;
        const std::size_t nn = static_cast<std::size_t>(NN);
        fn.COORD.assign(3 * nn, 0.0f);
        fn.T.assign(nn, 0.0f);
        fn.ANGN.assign(nn, 0.0f);
        fn.W.assign(nn, 0.0f);
        fn.SIG.assign(nn, 0.0f);
        fn.SIGN.assign(nn, 0.0f);
        fn.EXT.assign(nn, 0.0f);
        fn.TZ.assign(nn, 0.0f);
        fn.CURR.assign(3 * nn, 0.0f);

        // Static configuration for the reference distance.
        float x = Xr, t = 0, fx = 0, fy = 0, fz = 0, susp = 0, ground = 0, tanch = 0, a = 0;
        int ibot = 0;
        st = 0;
        svc.LINE_CONFIGURATION(IL, 2, v.x3ganc(c), v.x3ganc(c) - Zr, 0, NC, cp.ZLEV.data(), V1.data(), V2.data(),
                               fn.COORD.data(), fn.T.data(), fn.ANGN.data(), fn.W.data(), x, t, fx, fy, fz, susp,
                               ground, tanch, 0, a, ibot, IUNITS[10], st);
        if (st < 0) {
            ISTAT = st;
            return false;
        }

        // Vessel position and node coordinates in vessel axes.
        std::array<float, 3> V{};
        ROTATE_2D_INV(V.data(), POS.subspan(0, 3), POS[5]);
        const std::array<float, 6> vespos{V[0], V[1], V[2], 0.0f, 0.0f, 0.0f};
        const float cr = std::cos(ANGREL), sr = std::sin(ANGREL);
        for (std::size_t n = 0; n < nn; ++n) {
            const float xn = fn.COORD[3 * n], yn = fn.COORD[3 * n + 1];
            fn.COORD[3 * n] = xn * cr - yn * sr + v.tpx1(IL) + V[0];
            fn.COORD[3 * n + 1] = xn * sr + yn * cr + v.tpx2(IL) + V[1];
        }

        // Current at the nodes from the depth profile, end values outside it.
        if (NC >= 1) {
            for (std::size_t n = 0; n < nn; ++n) {
                const float depth = fn.COORD[3 * n + 2];
                float speed = 0, dir = 0;
                int s1 = 0, s2 = 0;
                LINEEX(cp.ZLEV.data(), cp.CURVEL.data(), NC, depth, 0.0f, 0.0f, 2, 2, speed, s1, -1);
                if (s1 == 0) LINEEX(cp.ZLEV.data(), cp.CURDIR.data(), NC, depth, 0.0f, 0.0f, 2, 2, dir, s2, -1);
                if (s1 != 0 || s2 != 0) {
                    TVQERR_TEXT(NAME, "Error when interpolating current depth profile with depths of nodes",
                                SEVERITY_ERROR);
                    ISTAT = s1 != 0 ? s1 : s2;
                    return false;
                }
                const float psi = dir - POS[5];
                fn.CURR[3 * n] = speed * std::cos(psi);
                fn.CURR[3 * n + 1] = speed * std::sin(psi);
            }
        }

        // A calm sea moves nothing: the dynamic tension is zero, as the
        // quasi-static model gives it, and the model (whose integrals need
        // a spectrum) is not built.
        if (S.calm()) return true;

        if (!FEM_WAVES_ACCEPTED()) {
            ISTAT = -1;
            return false;
        }
        const TrimmedSpectrum sea = trim_spectrum(S, NF0);

        std::vector<int> segi;
        Floats segr;
        LINE_SEGMENT_TABLES(c, segi, segr);
        // The buoy tables in the model's layout, one column of fields per
        // buoy: a copy, so that the model's assembly cannot change the
        // mooring's buoys.
        std::vector<int> buoyi(static_cast<std::size_t>(BUOY_INT_FIELDS * MAX_BUOYS));
        Floats buoyr(static_cast<std::size_t>(BUOY_REAL_FIELDS * MAX_BUOYS));
        for (int b = 1; b <= MAX_BUOYS; ++b) {
            for (int f = 1; f <= BUOY_INT_FIELDS; ++f)
                buoyi[static_cast<std::size_t>(BUOY_INT_FIELDS * (b - 1) + f - 1)] = ms.buoy_int(b, f);
            for (int f = 1; f <= BUOY_REAL_FIELDS; ++f)
                buoyr[static_cast<std::size_t>(BUOY_REAL_FIELDS * (b - 1) + f - 1)] = ms.buoy_real(b, f);
        }
        const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        const Floats rao = line_model_rao(h);
        st = 0;
        svc.FREADM(fn.SIG, fn.SIGN, fn.EXT, fn.TZ, DURATION, vespos, S(1, 2) - POS[5], nseg, segi, segr, fn.COORD,
                   fn.T, buoyi, buoyr, fn.CURR, h.wfm_count, rao,
                   std::span<const float>(h.wfm_fre.data(), h.wfm_fre.size()),
                   std::span<const float>(h.wfm_dir.data(), h.wfm_dir.size()), sea.freq, sea.dens, 1000.0f,
                   v.x3ganc(c), ms.ibotco(c), IUNITS[1], st);
        if (st < 0) {
            ISTAT = st;
            return false;
        }
        return true;
    };

    // WF tensions about the reference position.
    float Tr = 0, TAr = 0, Rr = 0;
    std::array<float, 3> TW{}, TAW{};
    float sD = 0, SD = 0, ED = 0;
    if (LWF) {
        if (!d.tension(Xr, Zr, Tr, TAr, Rr)) return;
        if (fem) {
            if (!line_model()) return;
            const std::size_t top = static_cast<std::size_t>(fn.NN - 1);
            TFAIR[10] = Tr;
            TFAIR[11] = fn.SIG[top];
            TFAIR[12] = fn.SIGN[top];
            TFAIR[13] = G * fn.EXT[top];
            TFAIR[14] = fn.TZ[top];
            TFAIR[20] = std::max(0.0f, Tr + G * fn.EXT[top]);
            TANCH[10] = TAr;
            TANCH[11] = std::max(0.0f, fn.SIG[0] - Rr);
            TANCH[12] = std::max(0.0f, fn.SIGN[0] - Rr);
            TANCH[13] = std::max(0.0f, fn.EXT[0] - Rr);
            TANCH[14] = fn.TZ[0];
            // The correction is already taken from the dynamic part above;
            // the anchor's own static tension TAr carries none.
            TANCH[20] = std::max(0.0f, TAr + G * TANCH[13]);
        } else if (!qel) {
            const std::array<float, 3> m{sW, SW, EW};
            for (int k = 0; k < 3; ++k)
                if (!d.tension(Xr + G * m[k] * uWF.x, Zr + G * m[k] * uWF.z, TW[k], TAW[k])) return;
            TFAIR[10] = Tr;
            TFAIR[11] = std::fabs(TW[0] - Tr);
            TFAIR[12] = std::fabs(TW[1] - Tr);
            TFAIR[13] = TW[2] - Tr;
            TFAIR[14] = TzW;
            TFAIR[15] = sW;
            TFAIR[20] = TW[2];
            TANCH[10] = TAr;
            TANCH[11] = std::fabs(TAW[0] - TAr);
            TANCH[12] = std::fabs(TAW[1] - TAr);
            TANCH[13] = TAW[2] - TAr;
            TANCH[14] = TzW;
            TANCH[15] = sW;
            TANCH[20] = TAW[2];
            ELEV = E0;
        } else {
            std::vector<int> segi;
            Floats segr;
            LINE_SEGMENT_TABLES(c, segi, segr);
            float TzD = 0, width = 0, dconst = 0, dampf = 0, eshare = 0;
            st = 0;
            svc.SIMPLEDYN(IL, IUNITS, ITRFIL, IPRINT, IUNITS[3], Tr, a, Xr, sT, TzT, DURATION, NF, S.data + 1,
                          resp.data(), segi.data(), segr.data(), ms.linpty(c), ms.nseg(c), ms.nelsum(c), ms.ibotco(c),
                          ms.anbot(c), v.x3ganc(c) - Zr, v.x3ganc(c), sD, SD, ED, TzD, width, dconst, dampf, eshare,
                          st);
            // A failed line model has reported; its statistics are not used.
            if (st < 0) {
                ISTAT = st;
                return;
            }
            ELEV = a;
            TFAIR[10] = Tr;
            TFAIR[11] = sD;
            TFAIR[12] = SD;
            TFAIR[13] = G * ED;
            TFAIR[14] = TzD;
            TFAIR[20] = std::max(0.0f, Tr + G * ED);
            TANCH[10] = TAr;
            TANCH[11] = std::max(0.0f, sD - Rr);
            TANCH[12] = std::max(0.0f, SD - Rr);
            TANCH[13] = std::max(0.0f, ED - Rr);
            TANCH[14] = TzD;
            // The correction is already taken from the dynamic part above;
            // the anchor's own static tension TAr carries none.
            TANCH[20] = std::max(0.0f, TAr + G * TANCH[13]);
        }
    }

    // Along the line.  SAFFAC works on node arrays of its own, so that the
    // configuration of the line model stays for the segment results.
    const std::size_t ns = static_cast<std::size_t>(std::max(nseg, 1));
    const std::size_t nn = static_cast<std::size_t>(std::max(ms.nelsum(c) + 1, 1));
    Floats COORD(3 * nn), TENS(nn), ANGLE(nn);
    Floats A0(ns), A1(ns), A2(ns), A3(ns), A4(ns), A5(ns), A6(ns), A7(ns), A8(ns), A9(ns), A10(ns), A11(ns),
        A12(ns), R2(ns), R3(ns), R4(ns);
    const std::string_view mode = MODE;
    auto saffac = [&](int flag, float t1, float t2, Floats& r1, Floats& r2, Floats& r3, Floats& r4) {
        st = 0;
        svc.SAFFAC(IUNITS[1], IL, mode, flag, t1, t2, P, NC, cp.ZLEV.data(), V1.data(), V2.data(), COORD.data(),
                   TENS.data(), ANGLE.data(), r1.data(), r2.data(), r3.data(), r4.data(), st);
        if (st < 0) ISTAT = st;
        return st >= 0;
    };
    auto one = [&](float t1, Floats& r1) { return saffac(0, t1, 0.0f, r1, R2, R3, R4); };

    // Governing total tension and safety factor of every segment.  Without
    // any motion the total slot is empty and the static tension governs.
    const float TT = (LLF || LWF) ? TFAIR[20] : Ts;
    // Line model: the first and last node of every segment and the node
    // totals of its nodes.  The totals are kept per segment: at a buoy the
    // node shared by two segments has a total on either side.
    std::vector<std::array<int, 2>> ends;
    std::vector<Floats> seg_q;
    if (!fem) {
        if (!saffac(qel ? 1 : 0, TT, Tr, A0, A2, A12, A11)) return;
    } else if (nseg >= 1) {
        // The node totals of the line model; at a buoy between two segments
        // each segment is judged with the force on its own side.
        const int type = ms.linpty(c), first = ms.ifseg(c);
        std::vector<int> segi;
        Floats segr;
        LINE_SEGMENT_TABLES(c, segi, segr);
        auto buoy = [&](int s) { return segi[static_cast<std::size_t>(SEGI_ROWS * (s - 1) + SEGI_IBUOY - 1)]; };
        Floats FN(2 * ns, 0.0f);
        if (type == 2 || type == 3) {
            st = 0;
            svc.F_NODE(nseg, type, segi.data(), FN.data(), fn.T.data(), fn.ANGN.data(), fn.NN, fn.COORD.data(),
                       V1.data(), V2.data(), cp.ZLEV.data(), NC, IUNITS[10], st);
            // Buoy forces of a failed computation would judge the segments
            // with wrong tensions.
            if (st < 0) {
                ISTAT = st;
                return;
            }
        }
        int i0 = 1;
        for (int s = 1; s <= nseg; ++s) {
            const int i1 = i0 + segi[static_cast<std::size_t>(SEGI_ROWS * (s - 1) + SEGI_NEL - 1)];
            ends.push_back({i0, i1});
            float& T0 = fn.T[static_cast<std::size_t>(i0 - 1)];
            float& T1 = fn.T[static_cast<std::size_t>(i1 - 1)];
            float& E1 = fn.EXT[static_cast<std::size_t>(i1 - 1)];
            const float keep_t0 = T0, keep_t1 = T1, keep_e1 = E1;
            const bool next_buoy = s < nseg && buoy(s + 1) > 0;
            if (type == 2 && s >= 2 && buoy(s) > 0) T0 = FN[static_cast<std::size_t>(2 * (s - 1))];
            if (type == 3 && next_buoy) T1 = FN[static_cast<std::size_t>(2 * (s - 1))];
            if ((type == 2 || type == 3) && next_buoy && i1 >= 2) E1 = fn.EXT[static_cast<std::size_t>(i1 - 2)];
            Floats& q = seg_q.emplace_back();
            Floats gq;
            for (int n = i0; n <= i1; ++n) {
                const std::size_t u = static_cast<std::size_t>(n - 1);
                q.push_back(std::max(0.0f, fn.T[u] + G * fn.EXT[u]));
                gq.push_back(G * q.back());
            }
            float big = 0;
            int at = 0;
            MAX_WITH_INDEX(gq.data(), static_cast<int>(gq.size()), big, at);
            const std::size_t k = static_cast<std::size_t>(s - 1);
            A0[k] = G * big;
            A11[k] = A0[k] == 0.0f ? 99.99f : std::min(ms.brkstr(first + s - 1) / A0[k], 99.99f);
            E1 = keep_e1;
            T1 = keep_t1;
            T0 = keep_t0;
            i0 = i1;
        }
    }
    if (nseg >= 1) {
        Floats neg(A11.begin(), A11.begin() + nseg);
        for (float& x : neg) x = -x;
        float m = 0;
        int k = 0;
        MAX_WITH_INDEX(neg.data(), nseg, m, k);
        TFAIR[21] = -m;
        TFAIR[22] = static_cast<float>(k);
    }
    if (!LSEG) return;

    if (!one(Ts, A1)) return;
    if (LLF && LWF) {
        if (!one(Tr, A2)) return;
    } else {
        A2 = A1;
    }
    if (LLF) {
        if (!one(TL[0], A3) || !one(TL[1], A5) || !one(TL[2], A9)) return;
        for (std::size_t s = 0; s < ns; ++s) {
            A3[s] = std::fabs(A3[s] - A1[s]);
            A5[s] = std::fabs(A5[s] - A1[s]);
            A9[s] = std::fabs(A9[s] - A1[s]);
            A7[s] = TFAIR[4];
        }
    }
    if (LWF) {
        if (fem) {
            // The governing node of every segment: the largest node total for
            // "MAX", the smallest for "MIN".
            for (std::size_t s = 0; s < ends.size(); ++s) {
                const Floats& q = seg_q[s];
                Floats gq;
                for (float x : q) gq.push_back(G * x);
                float big = 0;
                int at = 0;
                MAX_WITH_INDEX(gq.data(), static_cast<int>(gq.size()), big, at);
                const std::size_t j = static_cast<std::size_t>(std::max(at, 1) - 1);
                const std::size_t k = static_cast<std::size_t>(ends[s][0] - 1) + j;
                const float T = fn.T[k], W = fn.W[k];
                const float w0 = std::max(0.0f, T - W);
                A0[s] = std::max(0.0f, q[j] - W);
                A4[s] = std::fabs(std::max(0.0f, T + G * fn.SIG[k] - W) - w0);
                A6[s] = std::fabs(std::max(0.0f, T + G * fn.SIGN[k] - W) - w0);
                A10[s] = std::max(0.0f, T + G * fn.EXT[k] - W) - w0;
                A8[s] = fn.TZ[k];
            }
        } else if (!qel) {
            if (!one(TW[0], A4) || !one(TW[1], A6) || !one(TW[2], A10)) return;
            for (std::size_t s = 0; s < ns; ++s) {
                A4[s] = std::fabs(A4[s] - A2[s]);
                A6[s] = std::fabs(A6[s] - A2[s]);
                A0[s] = A10[s];
                A10[s] = A10[s] - A2[s];
                A8[s] = TFAIR[14];
            }
        } else {
            for (std::size_t s = 0; s < ns; ++s) {
                const float b = A2[s] - A12[s];
                const float b0 = std::max(0.0f, b);
                A4[s] = std::fabs(std::max(0.0f, b + G * sD) - b0);
                A6[s] = std::fabs(std::max(0.0f, b + G * SD) - b0);
                A10[s] = std::max(0.0f, b + G * ED) - b0;
                A0[s] = std::max(0.0f, A2[s] + G * ED);
                A8[s] = TFAIR[14];
            }
        }
    }
    for (int s = 1; s <= nseg; ++s) {
        const std::size_t k = static_cast<std::size_t>(s - 1);
        TSEG(1, s) = A1[k];
        TSEG(11, s) = A2[k];
        if (LLF) {
            TSEG(2, s) = A3[k];
            TSEG(3, s) = A5[k];
            TSEG(4, s) = A9[k];
            TSEG(5, s) = A7[k];
        }
        if (LWF) {
            TSEG(12, s) = A4[k];
            TSEG(13, s) = A6[k];
            TSEG(14, s) = A10[k];
            TSEG(15, s) = A8[k];
        }
        TSEG(21, s) = A0[k];
        TSEG(22, s) = A11[k];
    }
}

}  // namespace

bool FEM_WAVES_ACCEPTED() {
    const WaveSpectrumView S = GET_WAVESPECTRUM();
    if (S.ndir() < 2 || S.calm()) return true;
    TVQERR_TEXT(NAME, "Only unidir. wave allowed with FEM line dynamics ", SEVERITY_ERROR);
    return false;
}

void DYNTEN(int IL, std::string_view MODE, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int ITRFIL,
            int IPRINT, bool LWF, bool& LLF, std::string_view METHOD, std::span<const float> POS, bool L6DOF,
            bool& NEWLIN, bool LSEG, float DURATION, float& XMOT, float& ANGREL, float& ELEV,
            std::span<float> TFAIR, std::span<float> TANCH, StridedView2<float> TSEG, bool LCOMB, int& ISTAT) {
    if (vessel_hydro_data().cwad_status == 0) LLF = false;
    if (METHOD != "QS " && METHOD != "QEL" && METHOD != "FEM") return internal_error("Internal error", ISTAT);
    float G = 1.0f;
    if (MODE == "MAX")
        G = 1.0f;
    else if (MODE == "MIN")
        G = -1.0f;
    else
        return internal_error("Internal error: Mode must be 'MAX' 'MIN'", ISTAT);
    if (METHOD != "QS " && !LWF)
        return internal_error("Trying to calculate dynamic line tension without WF-motion", ISTAT);
    // The result tables and the line must be able to take what is written.
    if (TFAIR.size() < DYNTEN_FAIR_SLOTS || TANCH.size() < DYNTEN_ANCH_SLOTS || POS.size() < 6 || !valid_line(IL))
        return internal_error("Internal error", ISTAT);
    if (LSEG && (TSEG.extent1 < DYNTEN_SEG_SLOTS || TSEG.extent2 < mooring_system().nseg(mooring_system().lichar(IL))))
        return internal_error("Internal error", ISTAT);

    ISTAT = 0;
    ERRFLAG_CLEAR();
    std::fill(TFAIR.begin(), TFAIR.end(), 0.0f);
    std::fill(TANCH.begin(), TANCH.end(), 0.0f);
    for (std::ptrdiff_t j = 1; j <= TSEG.extent2; ++j)
        for (std::ptrdiff_t i = 1; i <= TSEG.extent1; ++i) TSEG(i, j) = 0.0f;

    try {
        Dynten d(IL, IUNITS, ISTAT);
        run(d, MODE, ITRFIL, IPRINT, LWF, LLF, METHOD, G, POS, L6DOF, NEWLIN, LSEG, DURATION, XMOT, ANGREL,
            ELEV, TFAIR, TANCH, TSEG, LCOMB);
    } catch (const std::bad_alloc&) {
        TVQERR_TEXT(NAME, fio::list_directed({std::string_view("ALLOCATE error, STAT="), 1}), SEVERITY_ERROR);
        ISTAT = -1;
    }
}

}  // namespace talvex
