// Two-point shooting of a line and the configuration of a catenary line
// from the mooring model.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/kinematics.hpp"
#include "model/mooring_system.hpp"
#include "statics/catenary_guess.hpp"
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
        put(IUNIT,
            real_line("ANGLE   AT UPPER END  : ", have_accepted ? RAD_TO_DEG(accepted_solution.A) : 0.0f));
        put(IUNIT, real_line("X-COORD OF LOWER END  : ", have_accepted ? accepted_solution.xend : 0.0f));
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
    if (catenary_listing::speaks()) TVQERR("LICON1", 3, {std::string_view(line)}, SEVERITY_ERROR, IUNIT);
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

// The seabed of a line: its slope and friction when the line may rest on it.
struct Seabed {
    bool on = false;
    float slope = 0.0f, friction = 0.0f;
};

// The line of the first guess: its segments from the fairlead down with
// their weights in water, stiffnesses and the clump weights and buoys at
// their lower ends; a line with a weightless segment as one equivalent
// uniform segment (stretch-free length, whole weight in water, series
// stiffness).  False when the line does not hang (net buoyant) or has no
// stiffness.
bool equivalent_line(const SegmentTables& segs, const BuoyTables& buoys, const Seabed& bed, CatenaryLine& u) {
    if (segs.NSEG < 1 || segs.NSEG > CATENARY_MAX_SEGMENTS) return false;
    u = CatenaryLine{.seabed = bed.on, .slope = bed.slope, .friction = bed.friction};
    double L = 0.0, W = 0.0, compliance = 0.0;
    bool weighted = true;
    for (int k = 0; k < segs.NSEG; ++k) {
        const int* sd = segs.ISEGDA + segs.LDSEG * k;
        const float* cr = segs.CRSDAT + segs.LDCRS * k;
        const double len = segs.SLGTH[k], w = static_cast<double>(cr[0] - cr[1]);
        L += len;
        W += w * len;
        weighted = weighted && w != 0.0;
        const int p = segs.IEAPTR[2 * k] - 1, nea = segs.IEAPTR[2 * k + 1];
        double ea = nea <= 1 ? segs.EATAB[p] : 0.0;
        if (nea > 1 && segs.EATAB[p + 2 * nea - 1] > 0.0f)
            ea = static_cast<double>(segs.EATAB[p + nea - 1]) / segs.EATAB[p + 2 * nea - 1];
        if (!(ea > 0.0)) return false;
        compliance += len / ea;
        double F = 0.0;
        const int b = sd[4];
        if (b >= 1 && b <= buoys.NBUOY) {
            const int nfz = buoys.BUOYI[buoys.LDBI * (b - 1)];
            if (nfz >= 1 && nfz <= MAX_BUOY_POINTS) F = -buoys.BUOYR[buoys.LDBR * (b - 1) + nfz];
        }
        if (k > 0) W += F;
        u.seg[segs.NSEG - 1 - k] = CatenarySegment{.L = len, .w = w, .EA = ea, .F = F};
    }
    if (!(L > 0.0 && W > 0.0 && compliance > 0.0)) return false;
    u.L = L;
    u.w = W / L;
    u.EA = L / compliance;
    u.nseg = weighted ? segs.NSEG : 0;
    return true;
}

// The closed form holds the whole line: gravity segments only (no stiff
// one) with a weight in each, and no current.
bool closed_form_holds(const SegmentTables& segs, const CatenaryLine& u, const LineCurrent& cur) {
    bool plain = u.nseg > 0 && cur.NCUR == 0;
    for (int k = 0; k < segs.NSEG; ++k) plain = plain && segs.ISEGDA[segs.LDSEG * k] != 1;
    return plain;
}

// Most line passes of the Newton shooting before the full shooting takes
// over, and its accuracy in distance and depth.
constexpr int NEWTON_SHOOT_PASSES = 16;
constexpr float NEWTON_SHOOT_ACCURACY = 0.001f;
// How far below the seabed (m) a line's only shape must pass for the
// tension to be refused without shooting: ten times the shooting's own
// allowance for a line of 1000 m.
constexpr double NO_SHAPE_DIP = 1.0;
// Smallest horizontal share of the fairlead tension the Newton steps on
// the vertical force take (tension given): the single-precision fairlead
// angle near the vertical moves the horizontal force in steps of 2.4e-7 of
// the tension, a quarter of this share.  Nearer the vertical the line is
// within a millimetre of hanging slack; the depth shooting takes it.
constexpr double NEWTON_SHOOT_MIN_SLOPE = 1e-6;

// Distance given, no current: Newton steps on the shooting residual (the
// misses in distance and depth at the anchor) in the fairlead forces (H, V),
// from the closed-form catenary of the equivalent uniform line, with the
// closed form's slopes as the first Jacobian and Broyden updates after; a
// step that does not lessen the miss is halved.  Each shot is one line pass
// without listing.  True when a configuration within NEWTON_SHOOT_ACCURACY
// of both ends stands in the node arrays (the gravity segments' interior
// nodes filled); false leaves the solution to the full two-point shooting,
// with the fairlead tension T and angle A of the best shot as its start
// (T 0 when there was none).  A line resting on the seabed that is
// slacker than any catenary at this distance (a line of gravity segments
// without buoys, hanging straight down to the seabed at slack_X, a longer
// distance) gives slack_X; otherwise it is NaN.
bool newton_shoot(const SegmentTables& segs, const BuoyTables& buoys, const int* ISEGL,
                  const LineCurrent& cur, float SMSLIN, const Seabed& bed, const float* END,
                  int* ISHCTL, float* RSHCTL, float* COORD, float* TENS, float* ANGLE, float* DEFIC,
                  const auto& fill_control, float& T, float& A, double& slack_X) {
    T = 0.0f;
    slack_X = std::nan("");
    CatenaryLine u;
    if (!equivalent_line(segs, buoys, bed, u)) return false;
    const float X1 = END[0], Z1 = END[1], X2 = END[2], Z2 = END[3];
    const double span = static_cast<double>(X2) - X1, height = static_cast<double>(Z2) - Z1;
    double H = 0.0, V = 0.0, J[4];
    if (!catenary_forces_for_span(u, span, height, H, V, J)) {
        // A buoy on the grounded part would lift it off the seabed, which
        // the slack shape does not hold.
        bool grounded = bed.on && closed_form_holds(segs, u, cur);
        for (int k = 0; k < u.nseg; ++k) grounded = grounded && u.seg[k].F >= 0.0 && u.seg[k].w > 0.0;
        double Xs = 0.0;
        if (grounded && catenary_slack_span(u, height, Xs) && span < Xs - NEWTON_SHOOT_ACCURACY) slack_X = Xs;
        return false;
    }

    auto shoot = [&](double h, double v, double& fx, double& fz) {
        fill_control(-1);
        ISHCTL[5] = 1;  // one pass: the Newton step is taken here
        const int msg[2] = {0, 20};
        float a = static_cast<float>(std::atan2(-h, -v)), xend = 0.0f;
        int ifn = 0, ifs = 0, st = 0;
        CABLIN_D(segs, RSHCTL, msg, ISEGL, segs.NSEG, cur, SMSLIN, COORD, ISHCTL, buoys, TENS, ANGLE, DEFIC,
                 X2, Z2, static_cast<float>(std::hypot(h, v)), a, 1, Z1, xend, ifn, ifs, 0, -1, st);
        if (st < 0) return false;
        fx = (static_cast<double>(X2) - COORD[0]) - span;
        fz = (static_cast<double>(Z2) - COORD[2]) - height;
        return std::isfinite(fx) && std::isfinite(fz);
    };
    double fx = 0.0, fz = 0.0;
    if (!shoot(H, V, fx, fz)) return false;
    auto keep_best = [&] {
        T = static_cast<float>(std::hypot(H, V));
        A = static_cast<float>(std::atan2(-H, -V));
    };
    keep_best();
    int passes = 1;
    auto done = [&] {
        return std::fabs(fx) <= NEWTON_SHOOT_ACCURACY && std::fabs(fz) <= NEWTON_SHOOT_ACCURACY;
    };

    // Newton steps in (H, V) while each at least halves the miss.
    for (bool halving = true; halving && !done() && passes < NEWTON_SHOOT_PASSES;) {
        const double miss = std::hypot(fx, fz);
        const double det = J[0] * J[3] - J[1] * J[2];
        if (det == 0.0 || !std::isfinite(det)) return false;
        const double dh = -(J[3] * fx - J[1] * fz) / det, dv = -(J[0] * fz - J[2] * fx) / det;
        double gx = 0.0, gz = 0.0;
        ++passes;
        if (!(H + dh > 0.0 && V + dv > 0.0) || !shoot(H + dh, V + dv, gx, gz)) break;
        if (!(std::hypot(gx, gz) < miss)) break;
        halving = std::hypot(gx, gz) <= 0.5 * miss;
        // Broyden's update of the slopes along the step.
        const double ex = gx - fx - (J[0] * dh + J[1] * dv), ez = gz - fz - (J[2] * dh + J[3] * dv);
        const double n2 = dh * dh + dv * dv;
        J[0] += ex * dh / n2;
        J[1] += ex * dv / n2;
        J[2] += ez * dh / n2;
        J[3] += ez * dv / n2;
        H += dh;
        V += dv;
        fx = gx;
        fz = gz;
        keep_best();
    }

    // Where the line's response to (H, V) is nearly singular (a heavy
    // line resting on the seabed), V follows H so that the line reaches the
    // anchor depth, and secant steps in H close the distance.
    double sv = J[3];  // d(depth miss)/dV
    // gx, gz: the misses of the shot at (h, v) when known, else NaN.
    auto settle_depth = [&](double h, double& v, double& gx, double& gz) {
        if (std::isnan(gz)) {
            ++passes;
            if (!shoot(h, v, gx, gz)) return false;
        }
        while (std::fabs(gz) > NEWTON_SHOOT_ACCURACY) {
            if (passes >= NEWTON_SHOOT_PASSES || !(sv > 0.0) || !std::isfinite(sv)) return false;
            double dv = -gz / sv;
            dv = std::max(dv, -0.5 * v);
            double ax = 0.0, az = 0.0;
            ++passes;
            if (!shoot(h, v + dv, ax, az)) return false;
            if (az != gz) sv = (az - gz) / dv;
            v += dv;
            gx = ax;
            gz = az;
        }
        return true;
    };
    if (!done()) {
        // The reduced slope of the distance along V(H), from the closed
        // form.
        double C[4];
        catenary_jacobian(u, H, V, C);
        double sh = C[0] - C[1] * C[2] / C[3];
        if (std::fabs(fz) > NEWTON_SHOOT_ACCURACY) {
            double gx = fx, gz = fz, v = V;
            if (!settle_depth(H, v, gx, gz)) return false;
            V = v;
            fx = gx;
            fz = gz;
            keep_best();
        }
        while (!done()) {
            if (passes >= NEWTON_SHOOT_PASSES || sh == 0.0 || !std::isfinite(sh)) return false;
            double dh = -fx / sh;
            dh = std::max(std::min(dh, 0.2 * H), -0.2 * H);
            // V moves with H along the depth's level line.
            double v = V - J[2] / J[3] * dh, gx = 0.0, gz = std::nan("");
            if (!(v > 0.0) || !settle_depth(H + dh, v, gx, gz)) return false;
            sh = (gx - fx) / dh;
            H += dh;
            V = v;
            fx = gx;
            fz = gz;
            keep_best();
        }
    }
    if (cur.NCUR == 0) {
        int gs = 0;
        GRVPOS(segs, ISEGL, segs.NSEG, COORD, TENS, ANGLE, -1, RSHCTL[1], -1, gs);
        if (gs != 0) return false;
    }
    return true;
}

// The last tension-given configurations of one line in a run of points
// (a characteristic): fairlead tension and vertical force of the last three,
// the depth slope of the last, and the fairlead angle it handed out.  A call
// that starts from that angle continues the run: its start is extrapolated
// from the last points.  One per thread.
struct TensionRun {
    int line = 0, points = 0;
    double T[3] = {0.0, 0.0, 0.0}, V[3] = {0.0, 0.0, 0.0}, g = 0.0;
    // The vertical force less the closed form's at the same tension; NaN
    // where the closed form had none.
    double D[3] = {0.0, 0.0, 0.0};
    // The closed form's depth slope at the last point's start.
    double gc = 0.0;
    float A_out = 0.0f;
};
thread_local TensionRun tension_run;

// Tension given: Newton steps on the depth miss at the anchor in the
// fairlead's vertical force V (the horizontal one from the tension), from
// the closed-form catenary of the line, or from the given fairlead angle A0
// (a neighbouring configuration) or the run's extrapolation when the line
// has stiff segments or stands in a current (which the closed form does not
// hold), with the closed form's (or the run's) slope first and secant
// slopes after.  True when a configuration within NEWTON_SHOOT_ACCURACY of
// the anchor depth stands in the node arrays (or, where the rounding of the
// node coordinates keeps the miss above that, the best shot within the
// shooting's own depth limit); false leaves the solution to the depth
// shooting.
bool newton_tension(const SegmentTables& segs, const BuoyTables& buoys, const int* ISEGL,
                    const LineCurrent& cur, float SMSLIN, const Seabed& bed, const float* END, float T,
                    bool have_A0, float A0, int* ISHCTL, float* RSHCTL, float* COORD, float* TENS,
                    float* ANGLE, float* DEFIC, const auto& fill_control, TensionRun* run, double& V_out,
                    double& g_out, double& cf_V, double& gc_out, bool& no_shape) {
    no_shape = false;
    cf_V = std::nan("");
    gc_out = 0.0;
    CatenaryLine u;
    if (!(T > 0.0f) || !equivalent_line(segs, buoys, bed, u)) return false;
    const float Z1 = END[1], X2 = END[2], Z2 = END[3];
    const double height = static_cast<double>(Z2) - Z1, tension = T;
    // The closed form stands for a line of gravity segments.
    bool plain = closed_form_holds(segs, u, cur);
    // A value of the run's points extrapolated to this tension: through the
    // last three points where they are distinct, else the last two, else
    // the last one held.
    auto extrapolate = [&](const double* vv) {
        const double* t = run->T;
        if (run->points >= 3 && t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) {
            double v = 0.0;
            for (int i = 0; i < 3; ++i) {
                double l = vv[i];
                for (int j = 0; j < 3; ++j)
                    if (j != i) l *= (tension - t[j]) / (t[i] - t[j]);
                v += l;
            }
            return v;
        }
        if (run->points >= 2 && t[2] != t[1])
            return vv[2] + (vv[2] - vv[1]) / (t[2] - t[1]) * (tension - t[2]);
        return vv[2];
    };
    // The run's vertical force extrapolated to this tension (0: none); the
    // closed form starts from it.
    double v_run = 0.0;
    if (run != nullptr && run->points >= 2) {
        const double v = extrapolate(run->V);
        if (v > 0.0 && v < tension) v_run = v;
    }
    double H = 0.0, V = 0.0, J[4], dip = 0.0;
    const bool closed_form = catenary_forces_for_tension(u, tension, height, H, V, v_run, J, &dip);
    cf_V = closed_form ? V : std::nan("");
    const double cf_H = H;
    // Where the closed form holds the whole line and every shape at this
    // tension passes well below the seabed above a buoy (the line would
    // rest on the seabed twice), the shooting has no configuration to find.
    if (closed_form && plain && bed.on && dip > NO_SHAPE_DIP &&
        !catenary_tension_has_shape(u, tension, height, NO_SHAPE_DIP)) {
        no_shape = true;
        return false;
    }
    if (!closed_form) {
        if (!have_A0) return false;
        plain = false;
    }
    // What the closed form leaves out (a current, stiff segments) changes
    // slowly along a run: its share of the vertical force is extrapolated
    // and added to the closed form's.
    if (!plain && closed_form && run != nullptr && run->points >= 1) {
        bool held = true;
        for (int i = 3 - std::min(run->points, 3); i < 3; ++i) held = held && std::isfinite(run->D[i]);
        const double v = held ? V + extrapolate(run->D) : 0.0;
        if (v > 0.0 && v < tension) v_run = v;
    }
    if (!plain && have_A0) {
        // A0: the fairlead's line direction towards the anchor.
        V = -tension * std::cos(static_cast<double>(A0));
        H = -tension * std::sin(static_cast<double>(A0));
        if (v_run > 0.0) {
            V = v_run;
            H = std::sqrt(tension * tension - v_run * v_run);
        }
        if (!(V > 0.0 && H > 0.0)) {
            // A neighbour hanging past the vertical gives no start; the
            // closed form still may.
            if (!closed_form) return false;
            H = cf_H;
            V = cf_V;
        }
    }
    // Near the vertical a single-precision fairlead angle carries too few
    // digits of the horizontal force for a Newton step in V: the depth
    // shooting's own angle iteration takes such lines.
    if (H < NEWTON_SHOOT_MIN_SLOPE * tension) return false;
    // The closed form's own slopes where the start is its solution.
    if (!closed_form || H != cf_H || V != cf_V) catenary_jacobian(u, H, V, J);
    double g = J[3] - J[2] * V / H;  // d(depth miss)/dV at the given tension
    gc_out = g;
    // The run's last slope, carried to this tension as the closed form's
    // slope changes.
    if (!plain && run != nullptr && run->points >= 1 && run->g > 0.0)
        g = run->gc > 0.0 && g > 0.0 && std::isfinite(g) ? g * (run->g / run->gc) : run->g;

    auto shoot = [&](double v, double& fz) {
        fill_control(-1);
        ISHCTL[5] = 1;  // one pass: the Newton step is taken here
        const int msg[2] = {0, 20};
        const double h = std::sqrt(tension * tension - v * v);
        float a = static_cast<float>(std::atan2(-h, -v)), xend = 0.0f;
        int ifn = 0, ifs = 0, st = 0;
        CABLIN_D(segs, RSHCTL, msg, ISEGL, segs.NSEG, cur, SMSLIN, COORD, ISHCTL, buoys, TENS, ANGLE, DEFIC,
                 X2, Z2, T, a, 1, Z1, xend, ifn, ifs, 0, -1, st);
        if (st < 0) return false;
        fz = (static_cast<double>(Z2) - COORD[2]) - height;
        return std::isfinite(fz);
    };
    double fz = 0.0, widest = 0.0, g_run = g;
    if (!shoot(V, fz)) return false;
    // The best shot so far; on a taut line the miss settles at the rounding
    // of the node coordinates, which may lie above the aim: a best miss
    // within the shooting's own limit is then the answer.
    double best_V = V, best_fz = fz;
    bool last_is_best = true;
    auto settle_on_best = [&] {
        if (!(std::fabs(best_fz) <= RSHCTL[2])) return false;
        if (!last_is_best && !shoot(best_V, fz)) return false;
        V = best_V;
        return true;
    };
    for (int passes = 1; std::fabs(fz) > NEWTON_SHOOT_ACCURACY; ++passes) {
        if (passes >= NEWTON_SHOOT_PASSES || !(g > 0.0) || !std::isfinite(g)) {
            if (settle_on_best()) break;
            return false;
        }
        double dv = -fz / g;
        dv = std::max(std::min(dv, 0.5 * (tension - V)), -0.5 * V);
        double gz = 0.0;
        if (!shoot(V + dv, gz)) return false;
        if (gz != fz) {
            g = (gz - fz) / dv;
            // The slope handed on to the next point is the secant over the
            // widest change of the miss: the last small steps' misses are
            // mostly rounding.
            if (std::fabs(gz - fz) > widest) {
                widest = std::fabs(gz - fz);
                g_run = g;
            }
        }
        V += dv;
        const bool stalled = std::fabs(gz) > 0.5 * std::fabs(fz);
        fz = gz;
        last_is_best = std::fabs(fz) < std::fabs(best_fz);
        if (last_is_best) {
            best_V = V;
            best_fz = fz;
        }
        if (stalled && std::fabs(fz) > NEWTON_SHOOT_ACCURACY && settle_on_best()) break;
    }
    V_out = V;
    g_out = g_run;
    if (cur.NCUR == 0) {
        int gs = 0;
        GRVPOS(segs, ISEGL, segs.NSEG, COORD, TENS, ANGLE, -1, RSHCTL[1], -1, gs);
        if (gs != 0) return false;
    }
    return true;
}

}  // namespace

namespace {

// Tables of one LICON1 call.
struct Licon1Scratch {
    std::vector<int> ISEGDA, IEAPTR, ISEGL, BI;
    std::vector<float> CRSDAT, SLGTH, EATAB, BR, zl, cu, cv;
};
Licon1Scratch& licon1_scratch() {
    // One per thread: characteristics are computed on several at once.
    thread_local Licon1Scratch s;
    return s;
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
    const bool slots_ok =
        nseg >= 1 && nseg <= MAX_SEGS_PER_CHAR && ifseg >= 1 && ifseg + nseg - 1 <= MAX_SEG_SLOTS;
    if (slots_ok)
        for (int k = 0; k < nseg; ++k) nel_total += IONEEL == 1 ? 1 : ms.nel(ifseg + k);

    if ((IBCOND != 1 && IBCOND != 2) || (IDEFA != 0 && IDEFA != 1) || nseg < 1 ||
        (slots_ok && nel_total < 1)) {
        const std::string line = " IBCOND = " + fio::edit_I(IBCOND, 5) +
                                 "  IDEFA  = " + fio::edit_I(IDEFA, 5) + "NSEG   = " + fio::edit_I(nseg, 5) +
                                 " NNEL   = " + fio::edit_I(nel_total, 5);
        if (catenary_listing::speaks()) TVQERR("LICON1", 2, {std::string_view(line)}, SEVERITY_ERROR, IUNIT);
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
    // The tables live in a scratch block of the thread, kept from call to
    // call so that a run of points allocates nothing.
    Licon1Scratch& scratch = licon1_scratch();
    std::vector<int>& ISEGDA = scratch.ISEGDA;
    std::vector<int>& IEAPTR = scratch.IEAPTR;
    std::vector<int>& ISEGL = scratch.ISEGL;
    std::vector<float>& CRSDAT = scratch.CRSDAT;
    std::vector<float>& SLGTH = scratch.SLGTH;
    std::vector<float>& EATAB = scratch.EATAB;
    ISEGDA.assign(SEGMENT_ISEGDA_ROWS * nseg, 0);
    IEAPTR.assign(SEGMENT_IEAPTR_ROWS * nseg, 0);
    ISEGL.assign(nseg, 0);
    CRSDAT.assign(SEGMENT_CRSDAT_ROWS * nseg, 0.0f);
    SLGTH.assign(nseg, 0.0f);
    EATAB.clear();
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
    // model's own tables are never touched.  Only the columns of the buoys
    // on this line's segments are read, so only those are filled; the
    // others keep whatever an earlier call left there.
    std::vector<int>& BI = scratch.BI;
    std::vector<float>& BR = scratch.BR;
    BI.resize(CATLINE_BUOY_INT_ROWS * MAX_BUOYS, 0);
    BR.resize(CATLINE_BUOY_REAL_ROWS * MAX_BUOYS, 0.0f);
    for (int k = 0; k < nseg; ++k) {
        const int b = ISEGDA[SEGMENT_ISEGDA_ROWS * k + 4];
        if (b < 1) continue;
        const int nfz = ms.nfz(b);
        BI[CATLINE_BUOY_INT_ROWS * (b - 1)] = nfz;
        BI[CATLINE_BUOY_INT_ROWS * (b - 1) + 1] = ms.ibdty(b);
        for (int f = 1; f <= BUOY_REAL_FIELDS; ++f)
            BR[CATLINE_BUOY_REAL_ROWS * (b - 1) + f - 1] = ms.buoy_real(b, f);
        if (nfz >= 1 && nfz <= MAX_BUOY_POINTS)
            for (int i = 0; i < nfz; ++i) BR[CATLINE_BUOY_REAL_ROWS * (b - 1) + i] *= -1.0f;
    }
    const int ncur = std::max(NCUR, 0);
    std::vector<float>& zl = scratch.zl;
    std::vector<float>& cu = scratch.cu;
    std::vector<float>& cv = scratch.cv;
    zl.assign(ncur + 1, 0.0f);
    cu.assign(ncur + 1, 0.0f);
    cv.assign(ncur + 1, 0.0f);
    for (int i = 0; i < ncur; ++i) {
        zl[i] = -ZLEV[i];
        cu[i] = -CURVEL[i];
        cv[i] = CROSSV[i];
    }

    int ISHCTL[ISHCTL_WORDS];
    float RSHCTL[RSHCTL_WORDS];
    auto fill_control = [&](int idir) {
        const int ish[ISHCTL_WORDS] = {0, 25, 1, 0, 2, 30, 2 * ibotco, idir, 0};
        const float rsh[RSHCTL_WORDS] = {0.0001667f, 0.0f, 0.01f, 1e-8f, HALF_PI_F - ms.anbot(c),
                                         ms.fric(c), 0.0f, 0.0f};
        std::copy(ish, ish + ISHCTL_WORDS, ISHCTL);
        std::copy(rsh, rsh + RSHCTL_WORDS, RSHCTL);
    };
    fill_control(-1);
    const float END[4] = {0.0f, -Z1DEPTH, X, -Z2DEPTH};
    int ICTL[2] = {IDEFA, IBCOND == 1 ? 1 : 30};
    float RCTL[3] = {0.01f, std::fabs(T), ANGLE_PM_PI(A + PI_F)};
    auto clear_nodes = [&] {
        std::fill(COORD, COORD + 3 * (NEL + 1), 0.0f);
        std::fill(TENS, TENS + NEL + 1, 0.0f);
        std::fill(ANGLE, ANGLE + NEL + 1, 0.0f);
        std::fill(DEFIC, DEFIC + NEL + 1, 0.0f);
    };
    clear_nodes();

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
    // Distance given without current: Newton shooting first; the full
    // two-point shooting when it does not settle.
    bool solved = false;
    float best_T = 0.0f, best_A = 0.0f;
    TensionRun& tr = tension_run;
    const bool continues = IDEFA == 1 && tr.line == LINE && tr.points >= 1 && tr.A_out == A;
    double run_V = 0.0, run_g = 0.0, run_cf = 0.0, run_gc = 0.0;
    bool tension_newton = false, no_shape = false;
    const Seabed bed{.on = ibotco != 0,
                     .slope = ibotco != 0 ? ms.anbot(c) : 0.0f,
                     .friction = ibotco != 0 ? ms.fric(c) : 0.0f};
    if (IBCOND == 1 && iprint == 0)
        solved = tension_newton = newton_tension(
            segs, buoys, ISEGL.data(), current, SMSLIN, bed, END, std::fabs(T), IDEFA == 1, RCTL[2], ISHCTL, RSHCTL, COORD, TENS, ANGLE, DEFIC, fill_control,
            continues ? &tr : nullptr, run_V, run_g, run_cf, run_gc, no_shape);
    if (no_shape) {
        // As the depth shooting would end: no convergence, passed up.
        status = -12;
        return;
    }
    double slack_X = std::nan("");
    if (IBCOND == 2 && ncur == 0 && iprint == 0)
        solved = newton_shoot(segs, buoys, ISEGL.data(), current, SMSLIN, bed, END, ISHCTL, RSHCTL, COORD, TENS, ANGLE,
                              DEFIC, fill_control, best_T, best_A, slack_X);
    if (std::isfinite(slack_X)) {
        // Shorter than its slack span the line would have to pile up on
        // the seabed: there is no configuration for any shooting to find.
        const std::string lines[2] = {
            " Line slack at the distance X = " + fio::edit_F(X, 10, 3) + " m: it keeps",
            " a horizontal force only beyond X = " + fio::edit_F(static_cast<float>(slack_X), 10, 3) + " m"};
        if (catenary_listing::speaks())
            TVQERR("LICON1", 4, std::span<const std::string>(lines), SEVERITY_ERROR, IUNIT);
        status = -1;
        return;
    }
    if (!solved) {
        fill_control(-1);
        clear_nodes();
        if (best_T > 0.0f) {
            // The full shooting starts from the best Newton shot.
            RCTL[1] = best_T;
            RCTL[2] = best_A;
            ICTL[0] = 1;
        }
        run();
    }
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
        // The run of tension-given points goes on from this one.
        if (tension_newton) {
            if (!continues) tr = TensionRun{.line = LINE};
            for (int i = 0; i < 2; ++i) {
                tr.T[i] = tr.T[i + 1];
                tr.V[i] = tr.V[i + 1];
                tr.D[i] = tr.D[i + 1];
            }
            tr.T[2] = std::fabs(T);
            tr.V[2] = run_V;
            tr.D[2] = run_V - run_cf;
            tr.g = run_g;
            tr.gc = run_gc;
            tr.points = std::min(tr.points + 1, 3);
            tr.A_out = A;
        } else {
            tr = TensionRun{};
        }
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
                    const float wnet = CRSDAT[SEGMENT_CRSDAT_ROWS * k] - CRSDAT[SEGMENT_CRSDAT_ROWS * k + 1];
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
        if (catenary_listing::speaks()) TVQERR("LICON1", 1, {std::string_view(" ")}, SEVERITY_ERROR, IUNIT);
        status = -1;
        return;
    }
    status = fix_status;
}

}  // namespace talvex
