// Two-point shooting of a line and the configuration of a catenary line
// from the mooring model.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/kinematics.hpp"
#include "model/mooring_system.hpp"
#include "statics/catenary_listing.hpp"
#include "statics/catline_solver.hpp"
#include "statics/segment_tables.hpp"

namespace talvex {

using catenary_listing::int_line;
using catenary_listing::put;
using catenary_listing::real_line;

namespace {

// Shots of the stop-solution search.
constexpr int CABFIX_STAGE1_SHOTS = 20;

struct Shot {
    float T = 0.0f, A = 0.0f, E = 0.0f, xend = 0.0f;
    int status = 0;
    bool ok() const { return status >= 0; }
};

}  // namespace

void CABFIX(const SegmentTables& SEGS, const int* ICTL, const float* RCTL, int* ISHCTL, float* RSHCTL,
            const BuoyTables& BUOYS, const int* ISEGL, int NMLSEG, const LineCurrent& CUR, float SMSLIN,
            float* COORD, const float* END, float* TENS, float* ANGLE, float* DEFIC, int IPRINT, int IUNIT,
            int& status) {
    const int IASTAR = ICTL[0], NITER = ICTL[1];
    const float XERLIM = RCTL[0], TSTAR0 = RCTL[1], ASTAR0 = RCTL[2];
    const float X1 = END[0], Z1 = END[1], X2 = END[2], Z2 = END[3];
    const int IDIR = ISHCTL[7] == 1 ? 1 : -1;
    const int IBTANG = ISHCTL[6];

    auto warning_header = [&] {
        put(IUNIT, "");
        put(IUNIT, "     ***** WARNING FROM ROUTINE CABFIX *****");
    };
    auto error_header = [&] {
        put(IUNIT, "");
        put(IUNIT, "     ***** ERROR IN ROUTINE CABFIX *****");
    };
    auto ends = [&] {
        put(IUNIT, real_line("X1 = ", X1));
        put(IUNIT, real_line("Z1 = ", Z1));
        put(IUNIT, real_line("X2 = ", X2));
        put(IUNIT, real_line("Z2 = ", Z2));
    };
    if (NITER > 1 && X1 >= X2) {
        status = -4;
        warning_header();
        put(IUNIT, "     ERROR IN HORIZONTAL BOUNDARY CODITIONS, X1 >= X2");
        put(IUNIT, real_line("X1 = ", X1));
        put(IUNIT, real_line("X2 = ", X2));
        return;
    }
    if (IDIR == 1 && IBTANG > 0) {
        status = -5;
        warning_header();
        put(IUNIT, "     ERROR IN SPECIFICATION OF SHOOTING DIRECTION.");
        put(IUNIT, int_line("WHEN BOTTOM CONTACT IS POSSIBLE, IBTANG= ", IBTANG));
        put(IUNIT, "     SHOOTING MUST START AT END 2,IE. IDIR= -1 ");
        put(IUNIT, int_line("SPECIFIED VALUE: IDIR= ", 1));
        return;
    }
    const float XSTART = IDIR == 1 ? X1 : X2, ZSTART = IDIR == 1 ? Z1 : Z2;
    const float XSTOP = IDIR == 1 ? X2 : X1, ZSTOP = IDIR == 1 ? Z2 : Z1;

    int msg[2] = {0, 20};
    int last_fail = 0, fail_node = 0, fail_seg = 0;
    Shot accepted_solution;
    bool have_accepted = false;
    float last_abs_err = -1.0f;
    auto shoot = [&](float T, float A, int iastar, bool msg_on, Shot& r) {
        msg[0] = msg_on ? 1 : 0;
        float a = A, xend = 0.0f;
        int ifn = 0, ifs = 0, st = 0;
        CABLIN_D(SEGS, RSHCTL, msg, ISEGL, NMLSEG, CUR, SMSLIN, COORD, ISHCTL, BUOYS, TENS, ANGLE, DEFIC,
                 XSTART, ZSTART, T, a, iastar, ZSTOP, xend, ifn, ifs, IPRINT, IUNIT, st);
        r.T = T;
        r.A = a;
        r.xend = xend;
        r.status = st;
        r.E = static_cast<float>(IDIR) * (XSTOP - xend);
        if (st < 0) {
            last_fail = st;
            fail_node = ifn;
            fail_seg = ifs;
        } else {
            accepted_solution = r;
            have_accepted = true;
        }
    };
    auto reason = [&] {
        if (last_fail == -10 || last_fail == -11) {
            if (last_fail == -10)
                put(IUNIT, "     LAST ERROR CAUSED BY TOO LOW TENSION");
            else
                put(IUNIT, "     LAST ERROR CAUSED BY EXEEDANCE OF ELEMENT DEFORMATION LIMIT ");
            put(IUNIT, int_line("SEGMENT NUMBER : ", fail_seg));
            put(IUNIT, int_line("ELEMENT NUMBER : ", fail_node));
        } else if (last_fail == -12) {
            put(IUNIT, "     LAST ERROR CAUSED BY NO CONVERGENCE IN Z-ITERATION");
        }
    };
    auto fail3 = [&] {
        status = -3;
        error_header();
        put(IUNIT, "     INITIAL CONFIGURATION NOT FOUND FOR GIVENBOUNDARY CONDITIONS");
        ends();
        put(IUNIT, "     LAST ACCEPTED SOLUTION :");
        put(IUNIT, real_line("TENSION AT UPPER END  : ", have_accepted ? accepted_solution.T : 0.0f));
        put(IUNIT, real_line("ANGLE   AT UPPER END  : ",
                             have_accepted ? RAD_TO_DEG(accepted_solution.A) : 0.0f));
        put(IUNIT, real_line("X-COORD OF LOWER END  : ",
                             have_accepted ? accepted_solution.xend : 0.0f));
        reason();
    };
    auto reported_failure = [&] {
        status = -1;
        error_header();
    };
    // Interior nodes of the gravity segments once a configuration stands.
    auto finish = [&](int result) {
        status = result;
        if (CUR.NCUR != 0 || result < 0) return;
        int gs = 0;
        GRVPOS(SEGS, ISEGL, NMLSEG, COORD, TENS, ANGLE, IDIR, RSHCTL[1], IUNIT, gs);
        if (gs != 0) reported_failure();
    };
    auto within = [&](const Shot& r) { return std::fabs(r.E) <= XERLIM; };

    // First shot.
    Shot first;
    shoot(TSTAR0, ASTAR0, IASTAR, false, first);
    if (first.status < 0 && first.status >= -9) {
        reported_failure();
        return;
    }
    if (NITER == 1) {
        if (first.status < -9) {
            status = first.status;
            return;
        }
        finish(first.status > 0 ? 1 : 0);
        return;
    }
    if (first.ok()) {
        if (within(first)) {
            finish(0);
            return;
        }
        last_abs_err = std::fabs(first.E);
    }

    // Stage 1: a pair of solutions, or one solution and a tension without.
    bool pair = false, one = false;
    Shot P1, P2, sol;
    float TNOSOL = 0.0f;
    if (first.ok() && first.E < 0.0f) {
        Shot last = first;
        float T = TSTAR0;
        bool ended = false;
        for (int shot = 2; shot <= CABFIX_STAGE1_SHOTS && !ended; ++shot) {
            T = shot <= 4 ? TSTAR0 * (1.0f - 0.25f * static_cast<float>(shot - 1)) : 0.5f * T;
            Shot r;
            shoot(T, last.A, 1, false, r);
            if (!r.ok()) {
                if (r.status >= -9) {
                    reported_failure();
                    return;
                }
                TNOSOL = T;
                one = true;
                sol = last;
                ended = true;
                break;
            }
            last_abs_err = std::fabs(r.E);
            if (within(r)) {
                finish(0);
                return;
            }
            if (r.E > 0.0f) {
                pair = true;
                P1 = last;
                P2 = r;
                ended = true;
                break;
            }
            last = r;
        }
        if (!ended) {
            one = true;
            sol = last;
            TNOSOL = 0.0f;
        }
    } else {
        bool have1 = first.ok();
        Shot s1 = first;
        bool prev_failed = !first.ok();
        if (!first.ok()) TNOSOL = TSTAR0;
        float T = TSTAR0;
        for (int shot = 2; shot <= CABFIX_STAGE1_SHOTS && !pair && !one; ++shot) {
            if (prev_failed && !have1 && shot - 1 > 4)
                T *= 2.0f;
            else
                T += TSTAR0;
            Shot r;
            if (first.ok())
                shoot(T, first.A, 1, false, r);
            else
                shoot(T, ASTAR0, IASTAR, false, r);
            prev_failed = !r.ok();
            if (!r.ok()) {
                if (r.status >= -9) {
                    reported_failure();
                    return;
                }
                if (!have1) TNOSOL = T;
                continue;
            }
            last_abs_err = std::fabs(r.E);
            if (within(r)) {
                finish(0);
                return;
            }
            if (r.E < 0.0f) {
                if (have1) {
                    pair = true;
                    P1 = r;
                    P2 = s1;
                } else {
                    one = true;
                    sol = r;
                }
            } else if (have1) {
                pair = true;
                P1 = s1.E >= r.E ? s1 : r;
                P2 = s1.E >= r.E ? r : s1;
            } else {
                have1 = true;
                s1 = r;
            }
        }
        if (!pair && !one) {
            status = -2;
            error_header();
            put(IUNIT, "     (CABFIX) STOP SOLUTION NOT FOUND FOR GIVEN BOUNDARYCONDITIONS");
            put(IUNIT, real_line("X1 =", X1));
            put(IUNIT, real_line("Z1 =", Z1));
            put(IUNIT, real_line("X2 =", X2));
            put(IUNIT, real_line("Z2 =", Z2));
            reason();
            return;
        }
    }

    // Stage 2: false position on tension and angle.
    for (int it = 1; it <= NITER; ++it) {
        float T = 0.0f, A = 0.0f;
        const bool straddle = pair && P1.E * P2.E < 0.0f;
        if (pair) {
            float a1 = P1.A, a2 = P2.A;
            if (a1 * a2 < 0.0f) {
                if (a1 < 0.0f) a1 += TWO_PI_F;
                if (a2 < 0.0f) a2 += TWO_PI_F;
            }
            const float d = P1.E - P2.E;
            if (d == 0.0f) {
                fail3();
                return;
            }
            T = (P2.T * P1.E - P2.E * P1.T) / d;
            A = std::remainder((P1.E * a2 - P2.E * a1) / d, TWO_PI_F);
            if (T <= TNOSOL) {
                fail3();
                return;
            }
        } else {
            T = 0.5f * (TNOSOL + sol.T);
            A = sol.A;
        }
        Shot r;
        shoot(T, A, 1, straddle, r);
        if (!r.ok()) {
            if (r.status >= -9 || pair) {
                fail3();
                return;
            }
            TNOSOL = T;
            if (sol.T - TNOSOL <= 1e-7f * (TNOSOL + sol.T) || it == NITER) {
                fail3();
                return;
            }
            continue;
        }
        const float ae = std::fabs(r.E);
        if (ae <= XERLIM || (last_abs_err >= 0.0f && ae >= last_abs_err && ae <= SMSLIN / 10000.0f)) {
            finish(0);
            return;
        }
        last_abs_err = ae;
        if (it == NITER) {
            warning_header();
            put(IUNIT, "     SPECIFIED ACCURACY LIMIT IS NOT OBTAINED ");
            put(IUNIT, "     FOR X-COORDINATE AT UPPER RISER END");
            put(IUNIT, real_line("SPECIFIED ERROR LIMIT : ", XERLIM));
            put(IUNIT, real_line("ERROR                 : ", ae));
            put(IUNIT, int_line("NO OF ITERATIONS      : ", NITER));
            finish(1);
            return;
        }
        if (one) {
            if (r.E <= 0.0f) {
                sol = r;
                if (sol.T - TNOSOL <= 1e-7f * (TNOSOL + sol.T)) {
                    fail3();
                    return;
                }
            } else {
                one = false;
                pair = true;
                P1 = sol;
                P2 = r;
            }
        } else if (!straddle) {
            P1 = P2;
            P2 = r;
        } else {
            if (r.E * P1.E < 0.0f)
                P1.E = P1.E * P2.E / (P2.E + r.E);
            else
                P1 = P2;
            P2 = r;
        }
    }
    fail3();
}

namespace {

void report_range(const std::string& field, long value, int IUNIT) {
    const std::string line = "Line data out of range: " + field + " = " + std::to_string(value);
    TVQERR("LICON1", 3, {std::string_view(line)}, SEVERITY_ERROR, IUNIT);
}

// The table guards of a line's data: the first field outside its table with
// its value; true when all fit.
bool line_data_fits(int c, int IONEEL, std::string& field, long& value) {
    auto& ms = mooring_system();
    const int nseg = ms.nseg(c), ifseg = ms.ifseg(c);
    auto refuse = [&](const char* f, long v) {
        field = f;
        value = v;
        return false;
    };
    if (nseg > MAX_SEGS_PER_CHAR) return refuse("nseg", nseg);
    if (ifseg < 1 || ifseg + nseg - 1 > MAX_SEG_SLOTS) return refuse("ifseg", ifseg);
    for (int k = 0; k < nseg; ++k) {
        const int m = ifseg + k;
        if (IONEEL != 1 && (ms.nel(m) < 1 || ms.nel(m) > MAX_ELEMENTS_PER_SEG))
            return refuse("nel", ms.nel(m));
        if (ms.nea(m) < 1 || ms.nea(m) > MAX_STRESS_POINTS) return refuse("nea", ms.nea(m));
        const int b = ms.ibuoy(m);
        if (b != 0) {
            if (b < 1 || b > MAX_BUOYS) return refuse("ibuoy", b);
            if (ms.nfz(b) < 1 || ms.nfz(b) > MAX_BUOY_POINTS) return refuse("nfz", ms.nfz(b));
        }
    }
    return true;
}

}  // namespace

int LICON1_NODE_COUNT(int LINE, int IONEEL) {
    if (LINE < 1 || LINE > MAX_LINES) return 0;
    auto& ms = mooring_system();
    const int c = ms.lichar(LINE);
    if (c < 1 || c > MAX_CHARS) return 0;
    const int nseg = ms.nseg(c), ifseg = ms.ifseg(c);
    std::string field;
    long value = 0;
    if (nseg < 1 || !line_data_fits(c, IONEEL, field, value)) return 0;
    if (IONEEL == 1) return nseg + 1;
    long total = 0;
    for (int k = 0; k < nseg; ++k) total += ms.nel(ifseg + k);
    return static_cast<int>(total) + 1;
}

void LICON1(int LINE, int IBCOND, float Z1DEPTH, float Z2DEPTH, int IONEEL, int /*UNUSED6*/, int ISEGT,
            float* TSEG, int NCUR, const float* ZLEV, const float* CURVEL, const float* CROSSV, float* COORD,
            float* TENS, float* ANGLE, float* DEFIC, float& X, float& T, float& TX, float& TZ, float& SUSP,
            float& GROUND, float& TANCH, int IDEFA, float& A, int& ITOUCH, int IUNIT, int& status) {
    auto& ms = mooring_system();
    if (LINE < 1 || LINE > MAX_LINES) {
        report_range("line", LINE, IUNIT);
        status = -1;
        return;
    }
    const int c = ms.lichar(LINE);
    if (c < 1 || c > MAX_CHARS) {
        report_range("lichar", c, IUNIT);
        status = -1;
        return;
    }
    const int nseg = ms.nseg(c), ifseg = ms.ifseg(c);
    const int ibotco = ms.ibotco(c);
    const int iprint = (LINE == 5 && DLG_GET_SWITCH(SW_IFILE) == 5) ? -1 : 0;

    // Element total from the segments themselves.
    long nel_total = 0;
    const bool slots_ok = nseg >= 1 && nseg <= MAX_SEGS_PER_CHAR && ifseg >= 1 &&
                          ifseg + nseg - 1 <= MAX_SEG_SLOTS;
    if (slots_ok)
        for (int k = 0; k < nseg; ++k) nel_total += IONEEL == 1 ? 1 : ms.nel(ifseg + k);

    if ((IBCOND != 1 && IBCOND != 2) || (IDEFA != 0 && IDEFA != 1) || nseg < 1 ||
        (slots_ok && nel_total < 1)) {
        const std::string line = " IBCOND = " + fio::edit_I(IBCOND, 5) + "  IDEFA  = " +
                                 fio::edit_I(IDEFA, 5) + "NSEG   = " + fio::edit_I(nseg, 5) +
                                 " NNEL   = " + fio::edit_I(nel_total, 5);
        TVQERR("LICON1", 2, {std::string_view(line)}, SEVERITY_ERROR, IUNIT);
        status = -1;
        return;
    }
    // Guards of the fixed tables.
    auto refuse = [&](const std::string& field, long value) {
        report_range(field, value, IUNIT);
        status = -1;
    };
    std::string field;
    long value = 0;
    if (NCUR > LICON1_MAX_CURRENT_LEVELS) return refuse("ncur", NCUR);
    if (!line_data_fits(c, IONEEL, field, value)) return refuse(field, value);
    const int nbuoy = mooring_sizes()(MS_NBUOY);
    const int NEL = static_cast<int>(nel_total);

    if (IBCOND == 1) X = 200.0f;
    if (IBCOND == 2) T = 1.0e6f;

    // Per-line segment tables.
    std::vector<int> ISEGDA(SEGMENT_ISEGDA_ROWS * nseg), IEAPTR(SEGMENT_IEAPTR_ROWS * nseg),
        ISEGL(nseg);
    std::vector<float> CRSDAT(SEGMENT_CRSDAT_ROWS * nseg), SLGTH(nseg), EATAB;
    float SMSLIN = 0.0f;
    int iel = 0;
    for (int k = 0; k < nseg; ++k) {
        const int m = ifseg + k;
        const int nel = IONEEL == 1 ? 1 : ms.nel(m);
        int* sd = &ISEGDA[SEGMENT_ISEGDA_ROWS * k];
        sd[0] = ms.ieltyp(m);
        sd[1] = iel + 1;
        sd[2] = iel + nel;
        sd[3] = k + 1;
        sd[4] = ms.ibuoy(m);
        iel += nel;
        float* cr = &CRSDAT[SEGMENT_CRSDAT_ROWS * k];
        const float wair = ms.watfac(m) != 0.0f ? ms.uwiw(m) / ms.watfac(m) : ms.uwiw(m);
        cr[0] = wair;
        cr[1] = wair - ms.uwiw(m);
        cr[2] = ms.cdn(m) * 512.5f * ms.dia(m);
        cr[3] = ms.cdl(m) * 512.5f * ms.dia(m);
        const float area = 0.7853982f * ms.dia(m) * ms.dia(m);
        const int nea = ms.nea(m);
        IEAPTR[2 * k] = static_cast<int>(EATAB.size()) + 1;
        IEAPTR[2 * k + 1] = nea;
        if (nea == 1) {
            EATAB.push_back(ms.emod(m) * ms.emfact(m) * area);
        } else {
            for (int j = 1; j <= nea; ++j) EATAB.push_back(ms.stress(m, j) * ms.emfact(m) * area);
            for (int j = 1; j <= nea; ++j) EATAB.push_back(ms.strain(m, j));
        }
        SLGTH[k] = ms.sleng(m);
        SMSLIN += ms.sleng(m);
        ISEGL[k] = k + 1;
    }

    // Buoy tables in the solution frame: depths become levels (z up).  The
    // model's own tables are never touched.
    std::vector<int> BI(CATLINE_BUOY_INT_ROWS * MAX_BUOYS, 0);
    std::vector<float> BR(CATLINE_BUOY_REAL_ROWS * MAX_BUOYS, 0.0f);
    for (int b = 1; b <= MAX_BUOYS; ++b) {
        const int nfz = ms.nfz(b);
        BI[CATLINE_BUOY_INT_ROWS * (b - 1)] = nfz;
        BI[CATLINE_BUOY_INT_ROWS * (b - 1) + 1] = ms.ibdty(b);
        for (int f = 1; f <= BUOY_REAL_FIELDS; ++f) BR[CATLINE_BUOY_REAL_ROWS * (b - 1) + f - 1] =
            ms.buoy_real(b, f);
        if (nfz >= 1 && nfz <= MAX_BUOY_POINTS)
            for (int i = 0; i < nfz; ++i) BR[CATLINE_BUOY_REAL_ROWS * (b - 1) + i] *= -1.0f;
    }
    const int ncur = std::max(NCUR, 0);
    std::vector<float> zl(ncur + 1, 0.0f), cu(ncur + 1, 0.0f), cv(ncur + 1, 0.0f);
    for (int i = 0; i < ncur; ++i) {
        zl[i] = -ZLEV[i];
        cu[i] = -CURVEL[i];
        cv[i] = CROSSV[i];
    }

    int ISHCTL[ISHCTL_WORDS];
    float RSHCTL[RSHCTL_WORDS];
    auto fill_control = [&](int idir) {
        const int ish[ISHCTL_WORDS] = {0, 25, 1, 0, 2, 30, 2 * ibotco, idir, 0};
        const float rsh[RSHCTL_WORDS] = {0.0001667f, 0.0f, 0.01f, 1e-8f,
                                         HALF_PI_F - ms.anbot(c), ms.fric(c), 0.0f, 0.0f};
        std::copy(ish, ish + ISHCTL_WORDS, ISHCTL);
        std::copy(rsh, rsh + RSHCTL_WORDS, RSHCTL);
    };
    fill_control(-1);
    const float END[4] = {0.0f, -Z1DEPTH, X, -Z2DEPTH};
    int ICTL[2] = {IDEFA, IBCOND == 1 ? 1 : 30};
    const float RCTL[3] = {0.01f, std::fabs(T), ANGLE_PM_PI(A + PI_F)};
    for (int n = 0; n < 3 * (NEL + 1); ++n) COORD[n] = 0.0f;
    for (int n = 0; n <= NEL; ++n) {
        TENS[n] = 0.0f;
        ANGLE[n] = 0.0f;
        DEFIC[n] = 0.0f;
    }

    const SegmentTables segs{.ISEGDA = ISEGDA.data(),
                             .LDSEG = SEGMENT_ISEGDA_ROWS,
                             .CRSDAT = CRSDAT.data(),
                             .LDCRS = SEGMENT_CRSDAT_ROWS,
                             .IEAPTR = IEAPTR.data(),
                             .EATAB = EATAB.data(),
                             .NEATAB = static_cast<int>(EATAB.size()),
                             .SLGTH = SLGTH.data(),
                             .NSEG = nseg,
                             .NCRS = nseg,
                             .NEL = NEL};
    const BuoyTables buoys{.BUOYI = BI.data(),
                           .LDBI = CATLINE_BUOY_INT_ROWS,
                           .BUOYR = BR.data(),
                           .LDBR = CATLINE_BUOY_REAL_ROWS,
                           .NBUOY = nbuoy};
    const LineCurrent current{.NCUR = ncur, .ZLEV = zl.data(), .U = cu.data(), .V = cv.data()};
    int fix_status = 0;
    auto run = [&] {
        CABFIX(segs, ICTL, RCTL, ISHCTL, RSHCTL, buoys, ISEGL.data(), nseg, current, SMSLIN, COORD, END, TENS,
               ANGLE, DEFIC, iprint, IUNIT, fix_status);
    };
    run();
    bool reversed = false;
    if (fix_status < 0 && IBCOND == 2 && ibotco == 0) {
        reversed = true;
        fill_control(1);
        ICTL[0] = 0;
        run();
    }

    if (fix_status >= 0) {
        const float shift = reversed ? 0.0f : PI_F;
        auto x = [&](int n) -> float& { return COORD[3 * (n - 1)]; };
        auto z = [&](int n) -> float& { return COORD[3 * (n - 1) + 2]; };
        GROUND = RSHCTL[6];
        SUSP = RSHCTL[7] - RSHCTL[6];
        T = TENS[NEL];
        X = x(NEL + 1) - x(1);
        A = ANGLE_PM_PI(ANGLE[NEL] + shift);
        TX = T * std::sin(A);
        TZ = T * std::cos(A);
        TANCH = TENS[0];
        ITOUCH = ISHCTL[8];
        const float xtop = x(NEL + 1);
        for (int n = 1; n <= NEL + 1; ++n) {
            x(n) = xtop - x(n);
            COORD[3 * (n - 1) + 1] = 0.0f;
            z(n) = -z(n);
            ANGLE[n - 1] = ANGLE_PM_PI(ANGLE[n - 1] + shift);
        }
        if (ISEGT >= 1) {
            int f = 1;
            for (int k = 0; k < nseg; ++k) {
                const int n = ISEGDA[SEGMENT_ISEGDA_ROWS * k + 2] - ISEGDA[SEGMENT_ISEGDA_ROWS * k + 1] + 1;
                float t0 = TENS[f - 1];
                if (k == 0) {
                    t0 = TENS[0];
                } else if (ISEGDA[SEGMENT_ISEGDA_ROWS * k + 4] != 0) {
                    const float wnet = CRSDAT[SEGMENT_CRSDAT_ROWS * k] -
                                       CRSDAT[SEGMENT_CRSDAT_ROWS * k + 1];
                    t0 = TENS[f] - wnet * (z(f) - z(f + 1));
                }
                float lo = t0, hi = t0;
                for (int j = f + 1; j <= f + n; ++j) {
                    lo = std::min(lo, TENS[j - 1]);
                    hi = std::max(hi, TENS[j - 1]);
                }
                TSEG[2 * k] = std::max(lo, TX);
                TSEG[2 * k + 1] = hi;
                f += n;
            }
        }
    }

    if (fix_status < -9) {
        status = fix_status;
        return;
    }
    if (fix_status < 0) {
        TVQERR("LICON1", 1, {std::string_view(" ")}, SEVERITY_ERROR, IUNIT);
        status = -1;
        return;
    }
    status = fix_status;
}

}  // namespace talvex
