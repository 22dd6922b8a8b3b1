// Transfer function from the "RAO - LINE" table, WF tension statistics of a
// line, and the governing segment tensions with their safety factors.
#include "tension/line_tension_models.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "loads/stats_short_term.hpp"
#include "model/line_geometry.hpp"
#include "model/line_rao_data.hpp"
#include "model/mooring_system.hpp"
#include "numerics/integration.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "tension/dynlin.hpp"
#include "tension/tension_services.hpp"

namespace talvex {
namespace {

constexpr float SEA_WATER_DENSITY = 1025.0f;  // kg/m^3
constexpr float FACTOR_CAP = 99.99f;
constexpr int IRESU_SWITCH = 4;

// Builds a report line indented by `indent` spaces, with the tension shown in kN. For example,
// tstat 1500000 N prints as 1500.0.
std::string conditions_line(int indent, float tstat, float sigx, float depth) {
    return std::string(static_cast<std::size_t>(indent), ' ') + "Tension =" + fio::edit_F(tstat / 1000.0f, 7, 1) +
           " kN    St. dev. of motion =" + fio::edit_F(sigx, 6, 2) + " m   Depth =" + fio::edit_F(depth, 5, 0) +
           " m";
}

// Breaking strength over tension, capped at FACTOR_CAP. Zero tension returns the cap, which avoids
// a division by zero. For example, brkstr 5e6 with tension 1e6 gives 5.0, while tension 1e4 would
// give 500 and is capped to 99.99.
float safety_factor(float brkstr, float tension) {
    return tension == 0.0f ? FACTOR_CAP : std::min(brkstr / tension, FACTOR_CAP);
}

}  // namespace

// Interpolates in two stages. First, for each table frequency, POL3 interpolates over tension
// (kN), motion standard deviation and depth to give v. Then, for each requested omega, POL1
// interpolates v over the table frequencies. Results are returned in N/m with negatives clipped to
// zero. Interpolation failures do not stop either loop: status keeps the last negative value
// reported.
void TABLE_TENSION_TF(int LINE, int IUNIN, int IUNERR, int IPRINT, int IPUNIT, float TSTAT, float SIGX,
                      float DEPTH, const float* omega, int NF, float* T, int& status) {
    status = 0;
    const LINE_RAO_DATA& r = line_rao_data();
    // An empty grid would make every interpolation report and pause; one
    // report says what is missing.
    if (r.n1 < 1 || r.n2 < 1 || r.n3 < 1 || r.nf < 1) {
        const std::string text = "RAO - LINE table incomplete. Counts N1 N2 N3 NF =" + fio::edit_I(r.n1, 3) +
                                 fio::edit_I(r.n2, 3) + fio::edit_I(r.n3, 3) + fio::edit_I(r.nf, 3);
        TVQERR("TABLE_TENSION_TF", 1, {std::string_view(text)}, SEVERITY_ERROR, IUNERR);
        status = -1;
        return;
    }
    // The table's tension axis is in kN, while TSTAT arrives in N.
    const float tkn = TSTAT / 1000.0f;
    // Each frequency's block spans the maximum table extents, not the counts in use, so frequency
    // f starts at (f - 1) * slice.
    const std::size_t slice =
        static_cast<std::size_t>(LINE_RAO_MAX_TENSIONS) * LINE_RAO_MAX_MOTIONS * LINE_RAO_MAX_DEPTHS;
    float v[LINE_RAO_MAX_FREQUENCIES] = {};
    for (int f = 1; f <= r.nf; ++f) {
        int st = 0;
        POL3(IUNIN, IUNERR, tkn, SIGX, DEPTH, r.tensions.data.data(), r.n1, LINE_RAO_MAX_TENSIONS,
             r.motions.data.data(), r.n2, LINE_RAO_MAX_MOTIONS, r.depths.data.data(), r.n3, LINE_RAO_MAX_DEPTHS,
             r.table.data() + static_cast<std::size_t>(f - 1) * slice, v[f - 1], st);
        if (st < 0) status = st;
    }
    // The printout lists the table frequencies and v in kN/m, not the values interpolated at
    // omega.
    if (IPRINT == 1) {
        fio::write_line(IPUNIT, "");
        fio::write_line(IPUNIT, "       TRANSFER FUNCTION MOTION -----> TENSION FOR LINE" + fio::edit_I(LINE, 3));
        fio::write_line(IPUNIT, conditions_line(7, TSTAT, SIGX, DEPTH));
        fio::write_line(IPUNIT, "");
        std::string w = "       W (rad/s)", rao = "       RAO(kN/m)";
        for (int f = 1; f <= r.nf; ++f) {
            w += "  " + fio::edit_F(r.frequencies(f), 5, 3);
            rao += "  " + fio::edit_F(v[f - 1], 5, 0);
        }
        fio::write_line(IPUNIT, w);
        fio::write_line(IPUNIT, rao);
    }
    for (int j = 0; j < NF; ++j) {
        float value = 0.0f;
        int st = 0;
        POL1(IUNIN, IUNERR, omega[j], r.frequencies.data.data(), r.nf, LINE_RAO_MAX_FREQUENCIES, v, value, st);
        if (st < 0) status = st;
        // The interpolated value is in kN/m. Clipping negatives and scaling by 1000 gives a
        // non-negative transfer function in N/m.
        T[j] = 1000.0f * std::max(value, 0.0f);
    }
}

// With aa = GDAMPQ * UPSTV², DCONST is aa / sqrt(sigT² − 3aa²), or 1e10 when that radicand is not
// positive. RNMAX counts cycles as duration / TZ, so bf = 2 ln(1/RNMAX). For example, 10800 s at
// TZ 10 s gives RNMAX 1080 and bf ≈ −13.97. With aa = 0 and sigT > 0, DCONST is 0 and Q0 is 1e10,
// so QQ = sqrt(13.97) ≈ 3.74.
NonRayleighExtreme NON_RAYLEIGH_EXTREME(float GDAMPQ, float UPSTV, float sigT, float TZ, float duration) {
    NonRayleighExtreme e;
    const float aa = GDAMPQ * UPSTV * UPSTV;
    const float s = sigT * sigT - 3.0f * aa * aa;
    e.DCONST = s > 0.0f ? aa / std::sqrt(s) : 1.0e10f;
    e.RNMAX = duration / TZ;
    e.FQ = 1.0f - 1.0f / e.RNMAX;
    e.Q0 = e.DCONST > 0.0f ? 1.0f / (2.0f * e.DCONST * std::sqrt(1.0f + 3.0f * e.DCONST * e.DCONST)) : 1.0e10f;
    const float bf = 2.0f * std::log(1.0f - e.FQ);
    const float ag = 1.0f + 3.0f * e.DCONST * e.DCONST;
    const float q = e.Q0 / 2.0f - e.DCONST * bf / std::sqrt(ag);
    // When Q0 exceeds q, the square-root form is taken; otherwise q itself is used.
    e.QQ = e.Q0 > q ? std::sqrt(-bf / ag) : q;
    e.extreme = e.QQ * sigT;
    return e;
}

// The WF tension spectrum is T² times the motion spectrum. T comes either from the element model
// (ITRFIL 0) or from the RAO table (ITRFIL 1). The spectral moments of this spectrum give SIGT and
// the short-term extreme.
void SIMPLEDYN(int LINE, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int ITRFIL, int IPRINT, int IPUNIT,
               float TSTAT, float ANGLE, float XHOR, float SIGX, float TZX, float DURATION, int NF,
               const float* omega, const float* Sx, const int* SEGI, const float* SEGR, int LINPTY, int NSEG,
               int NEL, int IBOTCO, float ANBOT, float ZF, float ZA, float& SIGT, float& SIGNIF, float& EXTREME,
               float& TZT, float& WIDTH, float& DCONST, float& DAMPF, float& ESHARE, int& status) {
    status = 0;
    const int msg = IUNITS[UV_OUTPUT - 1];
    const float depth = ZA - ZF;
    // Below 0.02 m of motion standard deviation, the statistics are zeroed and TZT takes the
    // motion period. DAMPF and ESHARE are left as they came in.
    if (SIGX < 0.02f) {
        SIGT = SIGNIF = EXTREME = WIDTH = DCONST = 0.0f;
        TZT = TZX;
        return;
    }
    float GDAMPQ = 0.0f, UPSTV = 0.0f;
    std::vector<float> T, ST;
    try {
        // At least one element is allocated, so data() stays usable when NF is 0.
        const std::size_t nf = static_cast<std::size_t>(std::max(NF, 1));
        T.assign(nf, 0.0f);
        ST.assign(nf, 0.0f);
        if (ITRFIL == 0) {
            // NEL elements give NEL + 1 nodes, and the coordinate arrays hold three values per
            // node.
            const std::size_t nodes = static_cast<std::size_t>(std::max(NEL, 0)) + 1;
            std::vector<float> coord_up(3 * nodes), coord_mean(3 * nodes), tens_up(nodes), tens_mean(nodes),
                work(nodes);
            int st = 0;
            DYNLIN(LINE, SEA_WATER_DENSITY, TSTAT, XHOR, ANGLE, NF, omega, Sx, SIGX, TZX, NSEG, NEL, IBOTCO,
                   ANBOT, ZF, ZA, SEG_INT_FIELDS, SEGI, SEGR, LINPTY, coord_up.data(), coord_mean.data(),
                   tens_up.data(), tens_mean.data(), work.data(), T.data(), GDAMPQ, UPSTV, DAMPF, ESHARE, msg,
                   st);
            if (st < 0) {
                status = -1;
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        TVQERR("SIMPLEDYN", 1, {std::string_view("ALLOCATE/DEALLOCATE error")}, SEVERITY_ERROR, msg);
        status = -1;
        return;
    }
    // For the table branch, T still holds the zeros from assign until TABLE_TENSION_TF fills it.
    if (ITRFIL == 1) {
        int st = 0;
        TABLE_TENSION_TF(LINE, IUNITS[UV_INPUT - 1], IUNITS[UV_MESSAGE - 1], IPRINT, IPUNIT, TSTAT, SIGX, depth,
                         omega, NF, T.data(), st);
        // Without a table there is no transfer function to form statistics
        // with.
        if (st < 0) {
            status = -1;
            return;
        }
    } else if (ITRFIL != 0) {
        const std::string text = "Parameter ITRFIL out of allowable range: ITRFIL=" + fio::edit_I(ITRFIL, 2);
        TVQERR("SIMPLEDYN", 2, {std::string_view(text)}, SEVERITY_ERROR, msg);
        status = -1;
        return;
    }

    // T is in N/m and Sx in m²/(rad/s), so ST is in N²/(rad/s). The printout scales these by 1e3
    // and 1e6.
    for (int i = 0; i < NF; ++i) ST[static_cast<std::size_t>(i)] = T[static_cast<std::size_t>(i)] *
                                                                   T[static_cast<std::size_t>(i)] * Sx[i];
    if (IPRINT == 1) {
        fio::write_line(IPUNIT, "");
        fio::write_line(IPUNIT, "");
        fio::write_line(IPUNIT, "          Transfer function for line" + fio::edit_I(LINE, 3));
        fio::write_line(IPUNIT, conditions_line(10, TSTAT, SIGX, depth));
        fio::write_line(IPUNIT, "");
        fio::write_line(IPUNIT, "          Frequency   Motion spec.       Transf.     Tens. spec.");
        fio::write_line(IPUNIT, "           rad/s      m**2/(rad/s)        kN/m       kN**2/(rad/s)");
        fio::write_line(IPUNIT, "");
        for (int i = 0; i < NF; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            fio::write_line(IPUNIT, "     " + fio::edit_E(omega[i], 15, 5) + fio::edit_E(Sx[i], 15, 5) +
                                        fio::edit_E(T[k] / 1000.0f, 15, 5) + fio::edit_E(ST[k] / 1.0e6f, 15, 5));
        }
    }

    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, width2 = 0;
    // WIDTH is the spectral bandwidth returned to the caller; width2 is not used.
    SPECTRAL_MOMENTS(ST.data(), omega, NF, m0, m1, m2, m4, WIDTH, width2);
    SIGT = std::sqrt(m0);
    SHORT_TERM_EXTREME(EXTREME_KIND(), stats_settings().QUANTILE, m0, m2, DURATION, SIGNIF, EXTREME, TZT);
    // A zero TZT is replaced by 1 because NON_RAYLEIGH_EXTREME divides the duration by it.
    if (TZT == 0.0f) TZT = 1.0f;

    // GDAMPQ and UPSTV are set only by DYNLIN, so the non-Rayleigh extreme applies only to ITRFIL
    // 0.
    if (RAYLEIGH_WF() == 0 && ITRFIL == 0) {
        const NonRayleighExtreme e = NON_RAYLEIGH_EXTREME(GDAMPQ, UPSTV, SIGT, TZT, DURATION);
        // At switch level 5 and above, both extremes are printed in kN so the replaced value can
        // be compared with the new one.
        if (DLG_GET_SWITCH(IRESU_SWITCH) >= 5)
            fio::write_list(msg, {std::string_view(" GDAMPQ = "), GDAMPQ, std::string_view(" UPSTV = "), UPSTV,
                                  std::string_view(" DCONST = "), e.DCONST, std::string_view(" RNMAX = "), e.RNMAX,
                                  std::string_view(" FQ     = "), e.FQ, std::string_view(" Q0    = "), e.Q0,
                                  std::string_view(" QQ     = "), e.QQ, std::string_view(" ETENEW= "),
                                  e.extreme / 1000.0f, std::string_view(" ETEOLD = "), EXTREME / 1000.0f});
        DCONST = e.DCONST;
        EXTREME = e.extreme;
    }
}

// Copies the fields of every segment of characteristic c into flat arrays, one row per segment:
// field f of segment k sits at FIELDS * k + f − 1. A non-positive segment count leaves both arrays
// empty.
void LINE_SEGMENT_TABLES(int c, std::vector<int>& segi, std::vector<float>& segr) {
    MOORING_SYSTEM& ms = mooring_system();
    const int nseg = ms.nseg(c), first = ms.ifseg(c);
    segi.assign(static_cast<std::size_t>(SEG_INT_FIELDS * std::max(nseg, 0)), 0);
    segr.assign(static_cast<std::size_t>(SEG_REAL_FIELDS * std::max(nseg, 0)), 0.0f);
    for (int k = 0; k < nseg; ++k) {
        for (int f = 1; f <= SEG_INT_FIELDS; ++f)
            segi[static_cast<std::size_t>(SEG_INT_FIELDS * k + f - 1)] = ms.seg_int(first + k, f);
        for (int f = 1; f <= SEG_REAL_FIELDS; ++f)
            segr[static_cast<std::size_t>(SEG_REAL_FIELDS * k + f - 1)] = ms.seg_real(first + k, f);
    }
}

// With IFLAG 1, the line configuration is solved at T2 and the difference T1 − T2 is added back to
// each segment. Otherwise T1 is used with no offset. Per segment, R1 is the tension including the
// offset, R2 the tension without it, R3 the W value at the governing end, and R4 the safety factor
// of R1.
void SAFFAC(int IUNIT, int LINE, std::string_view MODE, int IFLAG, float T1, float T2, std::span<const float> POS,
            int NCUR, const float* ZLEV, const float* V1, const float* V2, float* COORD, float* TENS,
            float* ANGLE, float* R1, float* R2, float* R3, float* R4, int& status) {
    status = 0;
    MOORING_SYSTEM& ms = mooring_system();
    const int c = ms.lichar(LINE);
    const int type = ms.linpty(c), nseg = ms.nseg(c), first = ms.ifseg(c);
    const float n_tension = IFLAG == 1 ? T2 : T1;
    const float o_tension = T1;
    const float offset = IFLAG == 1 ? T1 - T2 : 0.0f;

    // A line of type 1 gets a single result from T1, and R3 is not set.
    if (type == 1) {
        R1[0] = o_tension;
        R2[0] = n_tension;
        R4[0] = safety_factor(ms.brkstr(first), o_tension);
        return;
    }

    // The horizontal coordinates come from the line, while the vertical coordinate comes from its
    // characteristic c.
    const float fairlead[3] = {ms.tpx1(LINE), ms.tpx2(LINE), ms.tpx3(c)};
    const float anchor[3] = {ms.x1ganc(LINE), ms.x2ganc(LINE), ms.x3ganc(c)};
    float horizontal = 0, direction = 0, vertical = 0;
    int st = 0;
    ANDIST_D(fairlead, POS, anchor, horizontal, direction, vertical, st);
    if (st < 0) {
        TVQERR("SAFFAC", std::nullopt, {std::string_view("Error returned from ANDIST_D")}, SEVERITY_ERROR, IUNIT);
        status = -1;
        return;
    }
    float fem_distance = 0.0f;
    if (type == 3) GET_LINESTATICS_FROM_TENSION(LINE, n_tension, vertical, &fem_distance);

    const int nn = ms.nelsum(c) + 1;
    std::vector<float> W(static_cast<std::size_t>(std::max(nn, 1)), 0.0f);
    float x = horizontal, t = n_tension, fy = 0, fz = 0, susp = 0, ground = 0, tanch = 0, a = 0;
    int ibot = 0;
    // The vertical end positions passed are the anchor depth and the anchor depth minus the
    // vertical distance. The call fills COORD, TENS, ANGLE and W per node.
    tension_services().LINE_CONFIGURATION(LINE, 1, ms.x3ganc(c), ms.x3ganc(c) - vertical, 0, NCUR, ZLEV, V1, V2,
                                          COORD, TENS, ANGLE, W.data(), x, t, fem_distance, fy, fz, susp, ground,
                                          tanch, 0, a, ibot, IUNIT, st);
    // Any nonzero status counts as a failure here, whereas after F_NODE only a negative one does.
    if (st != 0) {
        TVQERR("SAFFAC", std::nullopt, {std::string_view("Error returned from LICONF")}, SEVERITY_ERROR, IUNIT);
        status = -1;
        return;
    }

    const std::vector<int> segi = segment_rows(c);
    std::vector<float> FN(static_cast<std::size_t>(2 * std::max(nseg, 1)), 0.0f);
    if (type == 2 || type == 3) {
        tension_services().F_NODE(nseg, type, segi.data(), FN.data(), TENS, ANGLE, nn, COORD, V1, V2, ZLEV, NCUR,
                                  IUNIT, st);
        // The buoy forces of a failed computation are not used.
        if (st < 0) {
            status = st;
            return;
        }
    }
    // i0 and i1 are the 1-based nodes at the ends of segment s. Each segment's end node becomes
    // the next segment's start node.
    int i0 = 1;
    for (int s = 1; s <= nseg; ++s) {
        const int slot = first + s - 1;
        const int i1 = i0 + ms.nel(slot);
        float ta = TENS[i0 - 1], tb = TENS[i1 - 1];
        // A buoy's force from FN replaces the node tension: for type 2 at the start of a buoyed
        // segment after the first, and for type 3 at the end of a segment whose next segment is
        // buoyed.
        if (type == 2 && s > 1 && ms.ibuoy(slot) != 0) ta = FN[static_cast<std::size_t>(2 * (s - 1))];
        if (type == 3 && s < nseg && ms.ibuoy(slot + 1) != 0) tb = FN[static_cast<std::size_t>(2 * (s - 1))];
        ta -= W[static_cast<std::size_t>(i0 - 1)];
        tb -= W[static_cast<std::size_t>(i1 - 1)];
        bool end_governs;
        // "MAX" takes the larger end, with ties going to the end node; any other mode takes the
        // smaller end, with ties going to the start. For example, with 800 kN at the start and 900
        // kN at the end, MAX picks 900 and MIN picks 800.
        if (MODE.substr(0, 3) == "MAX")
            end_governs = tb >= ta;
        else
            end_governs = tb < ta;
        const float d = end_governs ? tb : ta;
        R3[s - 1] = W[static_cast<std::size_t>((end_governs ? i1 : i0) - 1)];
        // Both reported tensions are clipped at zero, so the safety factor in R4 never sees a
        // negative tension.
        R2[s - 1] = std::max(0.0f, d);
        R1[s - 1] = std::max(0.0f, d + offset);
        R4[s - 1] = safety_factor(ms.brkstr(slot), R1[s - 1]);
        i0 = i1;
    }
}

}  // namespace talvex
