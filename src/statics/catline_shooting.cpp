// Depth shooting of a line on its start angle.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/kinematics.hpp"
#include "statics/catenary_elements.hpp"
#include "statics/catenary_listing.hpp"
#include "statics/catline_solver.hpp"
#include "statics/segment_tables.hpp"

namespace talvex {

using catenary_listing::int_line;
using catenary_listing::put;
using catenary_listing::real_line;

namespace {

// Unit of the shot table.
constexpr int SHOT_TABLE_UNIT = 20;

void cablin_header(int IUNIT) {
    put(IUNIT, "");
    put(IUNIT, "     ** Error in routine CABLIN_D **");
}

// The pair (a1, a2) made one-sided.
struct Sided {
    float a1, a2;
};
Sided one_sided(float a1, float a2) {
    ANGESI(a1, a2);
    return {a1, a2};
}

// True when a node of the line lies more than tol below the bottom plane
// of direction A (from +z towards +x) through the stop node.
bool below_bottom(const float* COORD, int NEL, int stop, float A, float tol) {
    // Coordinates are stored three floats per node, with x at offset 0 and z at offset 2; the stop
    // node is the origin of the plane.
    const float xs = COORD[3 * (stop - 1)], zs = COORD[3 * (stop - 1) + 2];
    // The bottom runs along (sin A, cos A). With A = pi/2 the plane is horizontal and the height
    // below reduces to dz, so a node with dz = -0.5 and tol 0.1 counts as below.
    const float sa = std::sin(A), ca = std::cos(A);
    // Every node is tested, including the stop node itself, whose height is 0 and so never trips
    // the test.
    for (int n = 1; n <= NEL + 1; ++n) {
        const float dx = COORD[3 * (n - 1)] - xs, dz = COORD[3 * (n - 1) + 2] - zs;
        // Height of the node above the plane, along the plane's normal.
        if (dz * sa - dx * ca < -tol) return true;
    }
    return false;
}

}  // namespace

// Each shot runs LINCON_D from the fixed start point with angle ASTAR, and BOTTAN_D too when
// IBTANG > 0. The shot is scored by the depth error of the stop node, and ASTAR is then corrected
// by a rotation, a secant, a bisection or a false-position step. This repeats until the error is
// within ZERLIM or NSHOTZ shots are spent.
void CABLIN_D(const SegmentTables& SEGS, float* RSHCTL, const int* MSG, const int* ISEGL, int NMLSEG,
              const LineCurrent& CUR, float SMSLIN, float* COORD, int* ISHCTL, const BuoyTables& BUOYS,
              float* TENS, float* ANGLE, float* DEFIC, float XSTART, float ZSTART, float TSTART, float& ASTAR,
              int IASTAR, float ZSTOP, float& XEND, int& IFNODE, int& IFSEG, int IPRINT, int IUNIT,
              int& status) {
    const int NEL = SEGS.NEL;
    if (NMLSEG < 1 || SMSLIN <= 0.0f) {
        status = -1;
        cablin_header(IUNIT);
        put(IUNIT, "     IMPOSSIBLE INPUT PARAMETERS :");
        put(IUNIT, int_line("NMLSEG =", NMLSEG));
        put(IUNIT, real_line(" SMSLIN = ", SMSLIN));
        return;
    }
    // The line cannot span a depth difference longer than its unstretched length.
    if (std::fabs(ZSTART - ZSTOP) > SMSLIN) {
        status = -1;
        cablin_header(IUNIT);
        put(IUNIT, "     TOO SHORT LINE");
        put(IUNIT, real_line("SMSLIN =", SMSLIN));
        put(IUNIT, real_line(" ZSTART-ZSTOP =", ZSTART - ZSTOP));
        return;
    }
    const int IDIR = ISHCTL[7] == 1 ? 1 : -1;
    // ISET[3] starts at 0 and is raised from ISHCTL[3] only once a shot lands within 2*ZERLIM.
    // RSET[3] receives the stretched length from each pass.
    float RSET[4] = {RSHCTL[0], RSHCTL[1], RSHCTL[3], 0.0f};
    int ISET[6] = {ISHCTL[0], ISHCTL[1], ISHCTL[2], 0, ISHCTL[4], IDIR};
    const int IBTANG = ISHCTL[6];
    const int NSHOTZ = ISHCTL[5];
    const float ZERLIM = RSHCTL[2];
    // Without a bottom tangent, no touchdown element is reported.
    if (IBTANG < 1) ISHCTL[8] = 0;

    const int start = IDIR == -1 ? NEL + 1 : 1;
    const int stop = IDIR == -1 ? 1 : NEL + 1;
    auto x = [&](int n) -> float& { return COORD[3 * (n - 1)]; };
    auto z = [&](int n) -> float& { return COORD[3 * (n - 1) + 2]; };
    if (IASTAR != 1) {
        // The first guess is a straight line from start to stop. With ZSTOP - ZSTART = 50 and
        // SMSLIN = 100, c = 0.5 and ASTAR = 1.047 rad. The clamp keeps acos inside its domain
        // against rounding.
        const float c = std::max(-1.0f, std::min(1.0f, (ZSTOP - ZSTART) / SMSLIN));
        ASTAR = std::acos(c);
        if (IDIR == -1) ASTAR = -ASTAR;
    }
    // This is an acceptance band for shots whose error stopped shrinking; a 100 m line gives 0.01.
    const float band = SMSLIN / 10000.0f;

    const bool table = IPRINT == -1 && NSHOTZ >= 1;
    std::vector<float> xs, zs;
    if (table) {
        // Each shot takes one column of NEL+1 coordinates, ordered from the start node.
        xs.assign(static_cast<std::size_t>(NEL + 1) * NSHOTZ, 0.0f);
        zs.assign(xs.size(), 0.0f);
    }

    float zerr = 0.0f, zerr_prev = 0.0f, a_prev = 0.0f, ext1 = 0.0f;
    bool bracket = false;
    float a_ret = 0.0f, e_ret = 0.0f, a_oth = 0.0f, e_oth = 0.0f;
    int ishotz = 1;
    bool accepted = false;
    for (;;) {
        // Without current, a start angle that IQUAD places in the named quadrants is pinned to
        // fixed values close to 0 or pi before the pass.
        if (CUR.NCUR == 0) {
            const int q = IQUAD(ASTAR);
            if (IDIR == 1) {
                if (q == 3) ASTAR = 3.1415918f;
                if (q == 4) ASTAR = 1e-6f;
            } else {
                if (q == 1) ASTAR = -1e-6f;
                if (q == 2) ASTAR = 3.1415937f;
            }
        }
        // Each shot restarts from the given start point, start tension and current trial angle.
        x(start) = XSTART;
        z(start) = ZSTART;
        TENS[start - 1] = TSTART;
        ANGLE[start - 1] = ASTAR;
        int pass_status = 0;
        LINCON_D(SEGS, RSET, MSG[0], ISEGL, NMLSEG, CUR, COORD, ISET, BUOYS, TENS, ANGLE, IFNODE, IFSEG,
                 IUNIT, pass_status);
        // The bottom length is cleared so that a shot without BOTTAN_D leaves 0.
        RSHCTL[6] = 0.0f;
        if (pass_status >= 0 && IBTANG > 0) {
            float a = RSHCTL[4], blen = 0.0f;
            int itd = 0;
            BOTTAN_D(SEGS, RSET, MSG[0], ISEGL, NMLSEG, CUR, COORD, ISET, BUOYS, TENS, ANGLE, DEFIC, IBTANG,
                     RSHCTL[5], a, itd, blen, 0, IFNODE, IUNIT, pass_status);
            RSHCTL[4] = a;
            ISHCTL[8] = itd;
            RSHCTL[6] = blen;
        }
        // Codes -10 and -11 are passed up unreported. Any other negative code becomes a reported
        // -1, while LINCON_D's +1 is kept as a usable shot.
        if (pass_status == -10 || pass_status == -11) {
            status = pass_status;
            return;
        }
        if (pass_status < 0) {
            status = -1;
            cablin_header(IUNIT);
            return;
        }
        if (table) {
            for (int k = 0; k <= NEL; ++k) {
                const int node = IDIR == -1 ? NEL + 1 - k : 1 + k;
                xs[static_cast<std::size_t>(ishotz - 1) * (NEL + 1) + k] = x(node);
                zs[static_cast<std::size_t>(ishotz - 1) * (NEL + 1) + k] = z(node);
            }
        }
        // With a single shot allowed, its result is taken without checking the depth error.
        if (NSHOTZ == 1) {
            accepted = true;
            break;
        }
        const float ext = x(stop) - x(start);
        bool discard = false;
        // With current, the sign of the first shot's horizontal extent is the reference. A later
        // shot whose stop end falls on the other side is not scored, and a_prev and zerr_prev keep
        // their values.
        if (CUR.NCUR > 0) {
            if (ishotz == 1)
                ext1 = ext;
            else if (ext * ext1 < 0.0f)
                discard = true;
        }
        if (discard) {
            // The stop end landed on the other side: half the angle step.
            const Sided p = one_sided(a_prev, ASTAR);
            ASTAR = p.a1 + (p.a2 - p.a1) / 2.0f;
        } else {
            // A positive error means the stop node ended above ZSTOP.
            zerr = z(stop) - ZSTOP;
            if (std::fabs(zerr) <= ZERLIM) {
                accepted = true;
                break;
            }
            const float a_cur = ASTAR;
            auto rotate = [&] {
                // The start angle is turned by the angle the error subtends over the extent, so
                // zerr 2 over ext 100 turns it by about 0.02 rad. A zero extent is replaced by
                // 1e-6.
                ASTAR = ANGLE_PM_PI(ASTAR + std::atan(zerr / (ext != 0.0f ? ext : 1e-6f)));
            };
            auto false_position = [&] {
                const Sided p = one_sided(a_ret, a_cur);
                // This is the root of the line through (a_ret, e_ret) and (a_cur, zerr). With
                // 1.0/-2 and 1.1/2 it gives 1.05. The current shot becomes the bracket's other
                // end.
                ASTAR = ANGLE_PM_PI((p.a1 * zerr - p.a2 * e_ret) / (zerr - e_ret));
                a_oth = a_cur;
                e_oth = zerr;
            };
            if (ishotz == 1) {
                rotate();
            } else if (ishotz == 2) {
                // Opposite signs on the first two scored shots open a bracket, and its midpoint is
                // tried next.
                if (zerr * zerr_prev < 0.0f) {
                    bracket = true;
                    a_ret = a_prev;
                    e_ret = zerr_prev;
                    a_oth = a_cur;
                    e_oth = zerr;
                    const Sided p = one_sided(a_prev, a_cur);
                    ASTAR = ANGLE_PM_PI(0.5f * (p.a1 + p.a2));
                } else {
                    rotate();
                }
            } else {
                // An error that no longer shrinks but lies within the band is taken as converged.
                if (std::fabs(zerr) >= std::fabs(zerr_prev) && std::fabs(zerr) <= band) {
                    accepted = true;
                    break;
                }
                if (bracket && std::fabs(ANGDIF(a_ret, a_oth)) < 1e-6f) {
                    // A bracket that has shrunk to one angle is a solution
                    // only when its shot reaches the stop depth; errors of
                    // opposite signs alone mark a jump in the line's shape.
                    accepted = e_ret * e_oth < 0.0f && std::fabs(zerr) <= std::max(ZERLIM, band);
                    break;
                }
                // Same-sign errors without a bracket extrapolate along the secant of the last two
                // shots. With 1.0/4 and 1.1/2 it gives 1.2. Equal errors fall back to a rotation.
                if (!bracket && zerr * zerr_prev > 0.0f) {
                    if (zerr_prev != zerr) {
                        const Sided p = one_sided(a_cur, a_prev);
                        ASTAR = ANGLE_PM_PI((p.a1 * zerr_prev - p.a2 * zerr) / (zerr_prev - zerr));
                    } else {
                        rotate();
                    }
                } else if (!bracket) {
                    bracket = true;
                    a_ret = a_prev;
                    e_ret = zerr_prev;
                    false_position();
                } else {
                    // When the new error is opposite to the retained end's, that end is kept but
                    // its error is scaled down. For example, -4 * 2 / (2 + 1) gives -2.67, which
                    // pulls the next false-position step toward the other end. Otherwise the other
                    // end becomes the retained one.
                    if (zerr * e_ret < 0.0f) {
                        e_ret = e_ret * e_oth / (e_oth + zerr);
                    } else {
                        a_ret = a_oth;
                        e_ret = e_oth;
                    }
                    false_position();
                }
            }
            if (ishotz > 1 && std::fabs(zerr) <= 2.0f * ZERLIM) ISET[3] = ISHCTL[3];
            // Only scored shots become the previous shot for the next secant or bracket step.
            a_prev = a_cur;
            zerr_prev = zerr;
        }
        ++ishotz;
        if (ishotz > NSHOTZ) break;
    }

    // A line that rests on the bottom must not pass below the bottom plane
    // through its stop end anywhere along its length.
    if (accepted && IBTANG > 0 && below_bottom(COORD, NEL, stop, RSHCTL[4], std::max(ZERLIM, band))) {
        accepted = false;
        if (MSG[0] == 1) {
            put(IUNIT, "");
            put(IUNIT, "     LINE CONFIGURATION PASSES BELOW THE BOTTOM");
        }
        // Such a shape is reported as not converged, and XEND is left unset.
        status = -12;
        return;
    }
    if (accepted) {
        if (table) {
            // ishotz is not advanced past an accepted shot, so it equals the number of shots
            // stored.
            const int shots = std::min(ishotz, NSHOTZ);
            put(SHOT_TABLE_UNIT, "");
            put(SHOT_TABLE_UNIT, int_line("ISHOTZ = ", shots));
            put(SHOT_TABLE_UNIT, "     X and Z coordinates");
            for (int k = 0; k <= NEL; ++k) {
                std::string line;
                for (int j = 0; j < shots; ++j) {
                    const std::size_t i = static_cast<std::size_t>(j) * (NEL + 1) + k;
                    // Each row k holds the x and z of node k for every shot side by side.
                    line += fio::edit_F(xs[i], 10, 2) + fio::edit_F(zs[i], 10, 2);
                }
                put(SHOT_TABLE_UNIT, line);
            }
        }
        XEND = x(stop);
        // The stretched length of the last pass is returned in RSHCTL[7].
        RSHCTL[7] = RSET[3];
        status = 0;
        return;
    }
    // All NSHOTZ shots were used, or a collapsed bracket did not reach the stop depth. zerr is the
    // error of the last scored shot.
    status = -12;
    if (MSG[0] == 1) {
        put(IUNIT, "");
        put(IUNIT, "     LINE CONFIGURATION COULD NOT BE OBTAINED WITHIN SPECIFIED ERROR LIMIT");
        put(IUNIT, int_line("NSHOTZ = ", NSHOTZ));
        put(IUNIT, real_line("ZERR   = ", zerr));
        put(IUNIT, real_line("ZERLIM = ", ZERLIM));
    }
}

}  // namespace talvex
