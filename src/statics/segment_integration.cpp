// Carrying the line state over one segment.
#include "statics/segment_integration.hpp"
#include "utility/math_constants.hpp"

#include <cassert>
#include <cmath>

#include "numerics/kinematics.hpp"
#include "numerics/tables.hpp"
#include "statics/catenary_elements.hpp"
#include "statics/catenary_listing.hpp"
#include "statics/catenary_node_forces.hpp"
#include "statics/segment_tables.hpp"

namespace talvex {

using catenary_listing::int_line;
using catenary_listing::put;
using catenary_listing::real_line;

namespace {

// Node n (1-based) of the segment's node arrays.
struct Nodes {
    // Each node owns three consecutive floats in coord (x, y, z), so node 2 reads coord[3],
    // coord[4] and coord[5]. Tension and angle take one float per node. The accessors return
    // writable references even through a const Nodes, because only the pointers are const.
    float* coord;
    float* tens;
    float* ang;
    float& x(int n) const { return coord[3 * (n - 1)]; }
    float& y(int n) const { return coord[3 * (n - 1) + 1]; }
    float& z(int n) const { return coord[3 * (n - 1) + 2]; }
    float& t(int n) const { return tens[n - 1]; }
    float& a(int n) const { return ang[n - 1]; }
};

// Axial strain and secant stiffness at tension t.  Below the first table
// tension the strain is 0; a non-positive strain gives a stiffness of 1e20
// so that the element behaves as inextensible instead of dividing by zero.
void elasticity(int NEA, float EA, const float* TTAB, const float* STAB, float t, float& strain,
                float& ea) {
    // A single stiffness (NEA 0 or 1) gives a linear law; for example, t = 1000 with EA = 1e5
    // gives a strain of 0.01.
    if (NEA <= 1) {
        ea = EA;
        strain = t / EA;
        return;
    }
    INTERP_TABLE_1D(StridedView<const float>(TTAB, NEA), StridedView<const float>(STAB, NEA), NEA,
                    t, 0.0f, 0.0f, 3, 1, strain);
    // The secant stiffness is tension over strain: t = 1000 at a strain of 0.01 gives ea = 1e5.
    ea = strain > 0.0f ? t / strain : 1e20f;
}

// Submerged fraction of a straight element of length s leaving level z in
// direction dir, within a segment starting at level z1seg with stretched
// length esseg.
float submerged_fraction(float z, float dir, float s, float z1seg, float esseg, float zsurf) {
    // z grows upward. If the segment stays at or below the surface even when it rises its whole
    // stretched length from its start level, every element is fully submerged.
    if (z1seg + esseg <= zsurf) return 1.0f;
    // The element's direction matters only within an element length of the
    // surface: its cosine is taken only there.
    if (z < zsurf) {
        // The start is below the surface here. The element stays wholly wet if a full rise of s
        // cannot reach the surface, or if the element points downward (negative cosine).
        if (z + s <= zsurf || std::fabs(dir) > HALF_PI_F) return 1.0f;
        const float c = s * std::cos(dir);
        if (z + c <= zsurf || c == 0.0f) return 1.0f;
        // The wet share is the rise up to the surface over the element's rise. For example, z =
        // -2, zsurf = 0, s = 4 and dir = 0 give c = 4 and a fraction of 0.5.
        return (zsurf - z) / c;
    }
    // The start is at or above the surface here. The element is wholly dry if a full drop of s
    // stays above the surface, or if it points upward.
    if (z - s >= zsurf || (dir > -HALF_PI_F && dir < HALF_PI_F)) return 0.0f;
    const float c = s * std::cos(dir);
    if (z + c > zsurf || c == 0.0f) return 0.0f;
    // c is negative here. With z = 1, zsurf = 0 and c = -4, the dry share is 0.25, so the
    // submerged fraction is 0.75.
    return 1.0f - (zsurf - z) / c;
}

// blank_pair adds blank lines around the data heading. CURSEG passes true; GRVSEG and RIGEL2 pass
// false.
void impossible_input(int IUNIT, const char* routine, bool blank_pair) {
    put(IUNIT, "");
    put(IUNIT, std::string("     ** Error in routine ") + routine + " **");
    if (blank_pair) {
        put(IUNIT, "");
        put(IUNIT, "");
    }
    put(IUNIT, "     IMPOSSIBLE INPUT DATA :");
    if (blank_pair) put(IUNIT, "");
}

}  // namespace

void GRVSEG(const float* SEGDAT, int NEA, float EA, const float* TTAB, const float* STAB, float SSEG,
            int NSEL, float ZSURF, float PHI0, int IDIR, float* COORD, float* TENS, float* ANG, float& PHIEND,
            float& SLEN, int IUNIT, int& status) {
    const Nodes nd{COORD, TENS, ANG};
    SLEN = 0.0f;
    // The NSEL >= 1 test keeps the failure listing's read of the start tension inside node 1 when
    // NSEL is invalid.
    const int first = (IDIR == -1 && NSEL >= 1) ? NSEL + 1 : 1;
    auto fail = [&] {
        status = -1;
        impossible_input(IUNIT, "GRVSEG", false);
        put(IUNIT, real_line("SSEG   = ", SSEG));
        put(IUNIT, int_line("NSEL   = ", NSEL));
        put(IUNIT, int_line("NEA    = ", NEA));
        put(IUNIT, real_line("EA     = ", EA));
        put(IUNIT, real_line("T1     = ", nd.t(first)));
    };
    // These checks run before any node is written. Only status and the listing change.
    if (SSEG <= 0.0f || NSEL < 1 || (NEA <= 1 && EA <= 0.0f)) {
        fail();
        return;
    }
    const int step = (IDIR == -1) ? -1 : 1;
    // For example, IDIR -1 with NSEL 4 gives first = 5 and last = 1.
    const int last = first + step * NSEL;
    const float s = SSEG / static_cast<float>(NSEL);
    float phi = PHI0;
    // The start direction and PHIEND are written before the tension check, so they are already set
    // if t <= 0 fails.
    nd.a(first) = phi;
    PHIEND = phi;
    float t = nd.t(first);
    const float x1 = nd.x(first), z1 = nd.z(first);
    // The force at the start node acts opposite to the direction of travel. Its horizontal and
    // vertical parts are -t sin(phi) and -t cos(phi).
    float h = t * std::sin(phi + PI_F);
    float v = t * std::cos(phi + PI_F);
    if (t <= 0.0f) {
        fail();
        return;
    }
    status = 0;
    float strain = 0.0f, ea = EA;
    elasticity(NEA, EA, TTAB, STAB, t, strain, ea);
    // The stretched length uses the strain at the start tension. It serves only in the surface
    // tests below.
    const float esseg = SSEG * (1.0f + strain);
    const float w = SEGDAT[0], b = SEGDAT[1];

    const bool dry = z1 - esseg >= ZSURF;
    // Wholly under water also when the segment descends all along from
    // under the surface: the vertical force changes linearly along a
    // catenary, so a segment that descends at both ends descends
    // everywhere.
    const bool descends = !dry && z1 <= ZSURF && std::cos(phi) < 0.0f;
    const bool wet = ZSURF >= z1 + esseg || descends;
    if (wet || dry) {
        float t1 = 0.0f, t2 = 0.0f, h2 = 0.0f, v2 = 0.0f, dx = 0.0f, dz = 0.0f, sl = 0.0f;
        // The whole segment is solved as a single catenary. Wet segments use the submerged weight
        // w - b; dry ones use the weight in air w.
        MLOCAB(t1, h, v, wet ? w - b : w, SSEG, ea, t2, h2, v2, dx, dz, sl);
        // The single-piece result is kept for a wholly submerged or dry segment. In the descending
        // case it is kept only if the end force still has a negative vertical part (v2 < 0), which
        // means the segment still descends at its far end. Otherwise the segment falls through to
        // the element loop.
        if (ZSURF >= z1 + esseg || dry || v2 < 0.0f) {
            SLEN = sl;
            nd.t(last) = t2;
            nd.x(last) = x1 + dx;
            nd.z(last) = z1 + dz;
            nd.a(last) = std::atan2(h2, v2);
            PHIEND = nd.a(last);
            // Only the end node is written. Marking the node before it lets GRVPOS find the
            // segment and place its interior nodes with CONSEG.
            if (NSEL > 1) nd.t(last - step) = SEGMENT_INTERIOR_MARKER;
            return;
        }
    }
    int i = first;
    for (int e = 0; e < NSEL; ++e) {
        const int j = i + step;
        // The submerged fraction uses the direction at the element's start node, so the buoyancy
        // in each element follows from the previous element's end direction.
        const float a = submerged_fraction(nd.z(i), phi, s, z1, esseg, ZSURF);
        float t1 = 0.0f, t2 = 0.0f, h2 = 0.0f, v2 = 0.0f, dx = 0.0f, dz = 0.0f, sl = 0.0f;
        MLOCAB(t1, h, v, w - a * b, s, ea, t2, h2, v2, dx, dz, sl);
        nd.t(j) = t2;
        nd.x(j) = nd.x(i) + dx;
        nd.y(j) = 0.0f;
        nd.z(j) = nd.z(i) + dz;
        phi = std::atan2(h2, v2);
        nd.a(j) = phi;
        // The next element's start force is the reaction to this element's end force.
        h = -h2;
        v = -v2;
        SLEN += sl;
        i = j;
    }
    PHIEND = phi;
}

void CURSEG(const float* SEGDAT, int NEA, float EA, const float* TTAB, const float* STAB, float SSEG,
            int NSEL, float ZSURF, int NCUR, const float* ZLEV, const float* U, const float* V, float PHI0,
            int IDIR, int NOINT, int IPREV, int ITYPE, int IMID, float ATOL, int ISTORE, float* COORD,
            float* TENS, float* ANG, float& PHIEND, float& SLEN, int& IFAIL, int IPRINT, int IUNIT,
            int& status) {
    assert(NOINT >= 1);
    const Nodes nd{COORD, TENS, ANG};
    SLEN = 0.0f;
    status = 0;
    if (SSEG <= 0.0f || NSEL < 1 || (NEA <= 1 && EA <= 0.0f)) {
        status = -2;
        IFAIL = 0;
        impossible_input(IUNIT, "CURSEG", true);
        put(IUNIT, real_line("SSEG   = ", SSEG));
        put(IUNIT, int_line("NSEL   = ", NSEL));
        put(IUNIT, int_line("NEA    = ", NEA));
        put(IUNIT, real_line("EA     = ", EA));
        return;
    }
    const float s = SSEG / static_cast<float>(NSEL);
    float u = 0.0f, v = 0.0f;
    // A single current level gives a constant current. With two or more levels the current is
    // averaged per element below. With none it stays zero.
    if (NCUR == 1) {
        u = U[0];
        v = V[0];
    }
    const int step = (IDIR == -1) ? -1 : 1;
    const int first = (IDIR == -1) ? NSEL + 1 : 1;
    float phi = PHI0;
    if (ISTORE == 1) nd.a(first) = phi;
    float xprev = nd.x(first), zprev = nd.z(first);  // previous-shape point of node i

    float strain = 0.0f, ea = EA;
    // The stretched length from the start tension is used only for the surface tests. With a table
    // (NEA >= 2) the stiffness is recomputed for each element from its start tension.
    elasticity(NEA, EA, TTAB, STAB, nd.t(first), strain, ea);
    const float esseg = (1.0f + strain) * SSEG;
    const float z1seg = nd.z(first);
    const float w = SEGDAT[0], b = SEGDAT[1], cn = SEGDAT[2], ct = SEGDAT[3];
    const float tol = std::fabs(ATOL);

    // Element failure: an element status of -10 and below passed up (listing
    // on request), any other failure reported and turned into -1.
    auto fail = [&](int node, int element_status) {
        IFAIL = node;
        // For example, element status -11 becomes status -11 and is listed only with IPRINT 1.
        // Status -3 becomes -1 and is always listed.
        const bool list = element_status > -10 || IPRINT == 1;
        status = element_status <= -10 ? element_status : -1;
        if (!list) return;
        put(IUNIT, "");
        put(IUNIT, "     ** Error in routine CURSEG **");
        put(IUNIT, "     ERROR IN CATENARY CALCULATIONS FOR LOCAL ELEMENT NO : " +
                       fio::edit_I(node, 5));
        put(IUNIT, "      CURSEG PARAMETERS BY ERROR RETURN FROM ROUTINE CABEL1");
        put(IUNIT, int_line("NCUR   = ", NCUR));
        put(IUNIT, int_line("NOINT  = ", NOINT));
        put(IUNIT, int_line("INT    = ", 0));
        put(IUNIT, int_line("IDIR   = ", IDIR));
        put(IUNIT, real_line("SSEG   = ", SSEG));
        put(IUNIT, real_line("ESSEG  = ", esseg));
        put(IUNIT, real_line("Z1SEG  = ", z1seg));
        put(IUNIT, real_line("V1     = ", u));
        put(IUNIT, real_line("ZSURF  = ", ZSURF));
    };

    int i = first;
    for (int e = 0; e < NSEL; ++e) {
        const int j = i + step;
        const float x = nd.x(i), z = nd.z(i), t = nd.t(i);
        if (NEA >= 2) elasticity(NEA, EA, TTAB, STAB, t, strain, ea);
        // The previous shape of node j, read before node j is written.
        const float xpj = nd.x(j), zpj = nd.z(j);

        float t2 = 0.0f, xn = x, zn = z, sl = 0.0f, phin = phi;
        // The element is solved with the gravity catenary under its full weight in air. It ignores
        // current and drag, as in GRVSEG.
        auto in_air = [&] {
            float t1 = 0.0f, h2 = 0.0f, v2 = 0.0f, dx = 0.0f, dz = 0.0f;
            MLOCAB(t1, t * std::sin(phi + PI_F), t * std::cos(phi + PI_F), w, s, ea, t2, h2, v2, dx,
                   dz, sl);
            phin = std::atan2(h2, v2);
            xn = x + dx;
            zn = z + dz;
        };

        // If the whole segment lies above the surface even when it drops its full stretched
        // length, every element is in air.
        if (z1seg - esseg >= ZSURF) {
            in_air();
        } else {
            float zd = phi;
            // The first estimate is the chord of the previous shape from node i to node j. It is
            // taken as atan2(dx, dz), which matches the (sin, cos) direction convention.
            if (IPREV == 1) zd = std::atan2(xpj - xprev, zpj - zprev);
            // This correction steps back by half the turning that the submerged weight would cause
            // over the element. With s = 10, w - b = 2, zd = pi/2 and t = 100, it subtracts 0.1.
            if (IMID == 1) zd -= 0.5f * s * (w - b) * std::sin(zd) / t;
            if (NCUR >= 2) {
                // Mean current over the element; an end above the surface
                // is taken just below it.
                float za = z, zb = z + s * std::cos(zd);
                // The current is looked up with level 0 as the surface. An end above 0 is moved to
                // -0.001 only when the two ends straddle level 0.
                if (za * zb < 0.0f) {
                    if (za > 0.0f)
                        za = -0.001f;
                    else
                        zb = -0.001f;
                }
                float ua = 0.0f, va = 0.0f, ub = 0.0f, vb = 0.0f;
                int cs = 0;
                CURV1V2(ZLEV, U, V, NCUR, za, ua, va, cs, IUNIT);
                // The second lookup runs only if the first one succeeded. A nonzero cs from either
                // lookup ends the segment through fail.
                if (cs == 0) CURV1V2(ZLEV, U, V, NCUR, zb, ub, vb, cs, IUNIT);
                if (cs != 0) {
                    fail(i, cs);
                    return;
                }
                u = 0.5f * (ua + ub);
                v = 0.5f * (va + vb);
            }
            bool dry_element = false;
            float chord = 0.0f, chdir = zd, dprev = 0.0f;
            // Each pass builds the loads from the direction estimate zd, solves the element, and
            // takes the chord direction it returns as the next estimate. After NOINT passes, the
            // last chord is kept.
            for (int m = 1; m <= NOINT; ++m) {
                const float a = submerged_fraction(z, zd, s, z1seg, esseg, ZSURF);
                // A nearly dry element (fraction up to 1e-4) leaves the loop and is solved in air
                // instead.
                if (a <= 1.0e-4f) {
                    dry_element = true;
                    break;
                }
                const float wa = w - b * a;
                const float sz = std::sin(zd), cz = std::cos(zd);
                // The tangential load is the quadratic tangential drag minus the weight component
                // along the element.
                const float qt = ct * a * std::fabs(u) * u * std::fabs(sz) * sz - wa * cz;
                const float qnw = wa * sz;
                // The normal drag uses the in-plane normal speed u cos(zd) together with the
                // out-of-plane speed v to form the relative speed.
                const float qnd = cn * a * u * cz * std::sqrt((u * cz) * (u * cz) + v * v);
                if (ITYPE == 2) {
                    // CABEL2 takes the normal weight and normal drag as one summed load. CABEL1
                    // takes them separately and also reports a status.
                    CABEL2(phi, t, s, qt, qnw + qnd, zd, ea, chord, chdir, phin, t2, sl);
                } else {
                    int es = 0;
                    CABEL1(phi, t, s, qt, qnw, qnd, ea, ITYPE, chord, chdir, phin, t2, sl, IPRINT,
                           IUNIT, es);
                    if (es < 0) {
                        fail(i, es);
                        return;
                    }
                }
                const float d = std::fabs(ANGDIF(zd, chdir));
                // The loop stops once the estimate and the chord agree within tol. From the second
                // pass on, it also stops once the difference stops shrinking, provided it is no
                // more than 0.034906585 rad.
                if (d <= tol || (m > 1 && d >= dprev && d <= 0.034906585f)) break;
                zd = chdir;
                dprev = d;
            }
            if (dry_element) {
                in_air();
            } else {
                // The end node lies at the chord's length along the chord direction from node i.
                ELCOOR(x, z, chdir, chord, xn, zn);
            }
        }
        nd.t(j) = t2;
        nd.x(j) = xn;
        nd.z(j) = zn;
        phi = phin;
        if (ISTORE == 1) nd.a(j) = phi;
        SLEN += sl;
        // The end of this element in the previous shape becomes the start of the next element's
        // previous chord.
        xprev = xpj;
        zprev = zpj;
        i = j;
    }
    PHIEND = phi;
    status = 0;
}

void RIGEL2(const float* SEGDAT, float* COORD, float* TENS, float AT1, float SSEG, float ALIM, int MAXINT,
            int NCUR, int NSEL, const float* U, const float* V, const float* ZLEV, int IDIR, float& ALFCO,
            float& PHIEND, int& NEVAL, float& WIDTH, int IPRINT, int IUNIT, int& status) {
    assert(MAXINT >= 1);
    const Nodes nd{COORD, TENS, nullptr};
    if (SSEG <= 0.0f || NSEL < 1) {
        status = -1;
        impossible_input(IUNIT, "RIGEL2", false);
        put(IUNIT, real_line("SSEG   = ", SSEG));
        put(IUNIT, int_line("NSEL   = ", NSEL));
        return;
    }
    const float s = SSEG / static_cast<float>(NSEL);
    const float w = SEGDAT[0], b = SEGDAT[1], cn = SEGDAT[2], ct = SEGDAT[3];
    // The whole segment is treated as submerged: its weight is always reduced by the buoyancy.
    const float wb = w - b;
    float u = 0.0f, v = 0.0f;
    if (NCUR == 1) {
        u = U[0];
        v = V[0];
    }
    const int step = (IDIR == -1) ? -1 : 1;
    const int first = (IDIR == -1) ? NSEL + 1 : 1;
    const float z1 = nd.z(first);
    const float t1 = nd.t(first);
    const float A = AT1;
    // Drag and weight act at mid-length, so half the length is their lever arm.
    const float half = 0.5f * SSEG;

    auto header = [&] {
        put(IUNIT, "");
        put(IUNIT, "     ** Error in routine RIGEL2 **");
    };
    auto no_equilibrium = [&] {
        status = -10;
        if (IPRINT != 1) return;
        header();
        put(IUNIT, "      TOO LOW TENSION IN STIFF ELEMENT,NO EQULIBRIUM");
        put(IUNIT, "      POSITION FOUND");
        put(IUNIT, real_line("Tension at element node 1 , T1    = ", t1));
        put(IUNIT, real_line("Force direction at node 1 , AT1   = ", RAD_TO_DEG(AT1)));
        put(IUNIT, real_line("Element length              SSEG  = ", SSEG));
        put(IUNIT, real_line("Weight pr. unit length      W     = ", w));
        put(IUNIT, real_line("Buoyancy pr. unit length    B     = ", b));
        put(IUNIT, real_line("Current speed in line plane V1    = ", u));
        put(IUNIT, real_line("Speed normal to line plane  V2    = ", v));
    };

    // Currents are recomputed only while the root is being bracketed. Once a sign change is found,
    // u and v keep their last values.
    bool searching = true;
    // Moment about the segment's last node for the segment at direction al.
    auto moment = [&](float al, float& m) {
        if (searching && NCUR >= 2) {
            float ua = 0.0f, va = 0.0f, ub = 0.0f, vb = 0.0f;
            int cs = 0;
            CURV1V2(ZLEV, U, V, NCUR, z1, ua, va, cs, IUNIT);
            if (cs == 0) CURV1V2(ZLEV, U, V, NCUR, z1 + SSEG * std::cos(al), ub, vb, cs, IUNIT);
            if (cs != 0) {
                status = -1;
                header();
                return false;
            }
            u = 0.5f * (ua + ub);
            v = 0.5f * (va + vb);
        }
        const float ca = std::cos(al), sa = std::sin(al);
        m = SSEG * (ca * (t1 * std::sin(A) - half * cn * u * std::sqrt((u * ca) * (u * ca) + v * v)) -
                    sa * (t1 * std::cos(A) + half * wb));
        return true;
    };

    float alpha = ALFCO;
    float dir = 1.0f;
    float xwidth = 0.34906587f;
    int j = 1;
    int searches = 0;
    float R = 0.0f, S = 0.0f, Ub = 0.0f, Q = 0.0f, M = 0.0f;
    while (j <= MAXINT) {
        NEVAL = j;
        if (!moment(alpha, M)) return;
        if (M == 0.0f) break;
        if (searching) {
            // R holds the previous moment and S its angle. A change of sign brackets the
            // equilibrium direction.
            if (j > 1 && ((M > 0.0f) != (R > 0.0f))) {
                // Sign change: the root lies between S and alpha.
                Ub = alpha;
                Q = M;
                searching = false;
                if (!moment(alpha, M)) return;
                if (M == 0.0f) break;
            } else {
                // If the first moment is negative, the search steps toward smaller angles.
                if (j == 1 && M < 0.0f) dir = -1.0f;
                R = M;
                S = alpha;
                alpha += 0.17453294f * dir;
                // After more than 36 steps of 0.17453294 rad without a sign change, no equilibrium
                // is reported.
                if (++searches > 36) {
                    no_equilibrium();
                    return;
                }
                ++j;
                continue;
            }
        }
        // Regula falsi with the Pegasus correction.
        if (R * M < 0.0f) {
            // Pegasus step: when the new moment's sign differs from R's, the end kept at S is
            // scaled by Q/(Q+M). Otherwise the previous iterate (Ub, Q) becomes the retained end.
            R = R * Q / (Q + M);
        } else {
            S = Ub;
            R = Q;
        }
        Ub = alpha;
        Q = M;
        const float width = std::fabs(S - alpha);
        WIDTH = width;
        // The iteration stops when the bracket no longer narrows, when it is within ALIM, or when
        // the secant denominator is zero.
        if (width >= xwidth || width <= std::fabs(ALIM) || M - R == 0.0f) break;
        if (j == MAXINT) {
            status = 1;
            put(IUNIT, "");
            put(IUNIT, "     ** Warning from routine RIGEL2 **");
            put(IUNIT, "     NO EQULIBRIUM POSITION FOUND WITHIN SPECIFIED");
            put(IUNIT, "     ITERATION LIMITS FOR STIFF ELEMENT ");
            put(IUNIT, int_line("Max no of iterations MAXINT = ", MAXINT));
            put(IUNIT, real_line("Start value          ALFCO  = ", RAD_TO_DEG(ALFCO)));
            put(IUNIT, real_line("Error limit          ALIM   = ", RAD_TO_DEG(ALIM)));
            return;
        }
        // This is the secant through (S, R) and (alpha, M). For S = 0, R = -1, alpha = 0.2 and M =
        // 1, the new alpha is 0.1.
        alpha = (M * S - R * alpha) / (M - R);
        xwidth = width;
        ++j;
    }

    const float sa = std::sin(alpha), ca = std::cos(alpha);
    // ft and fn are the total tangential and normal loads on the segment at the found direction.
    const float ft = SSEG * (ct * std::fabs(u) * u * std::fabs(sa) * sa - wb * ca);
    const float fn = SSEG * (wb * sa + cn * u * ca * std::sqrt((u * ca) * (u * ca) + v * v));
    const float s1 = 0.5f * fn / t1;
    // asin needs |s1| <= 1. Writing the test as !(... <= 1) also rejects NaN.
    if (!(std::fabs(s1) <= 1.0f)) {
        no_equilibrium();
        return;
    }
    const float beta = std::asin(s1);
    ALFCO = ANGLE_PM_PI(alpha);
    const float ta = t1 * std::cos(beta) - ft;
    // The end tension combines half the normal load with the remaining axial force.
    const float t2 = std::sqrt(0.25f * fn * fn + ta * ta);
    if (t2 == 0.0f) {
        status = -10;
        if (IPRINT == 1) {
            header();
            put(IUNIT, "      TOO LOW TENSION IN STIFF ELEMENT");
            put(IUNIT, real_line("Tension at element node 1 , T1 = ", t1));
            put(IUNIT, real_line("Tension at element node 2 , T2 = ", t2));
            put(IUNIT, real_line("Force direction at node 1 , AT1= ", RAD_TO_DEG(AT1)));
        }
        return;
    }
    PHIEND = ANGLE_PM_PI(alpha - std::atan2(0.5f * fn, ta));
    int node = first;
    for (int k = 1; k <= NSEL; ++k) {
        const int next = node + step;
        nd.x(next) = nd.x(node) + s * sa;
        nd.z(next) = nd.z(node) + s * ca;
        // Interior tensions fall linearly by ft/NSEL per element. With NSEL 2, the middle node
        // gets t1 cos(beta) - ft/2. The first node's tension is left as it was.
        if (k < NSEL) nd.t(next) = t1 * std::cos(beta) - static_cast<float>(k) * ft / NSEL;
        node = next;
    }
    nd.t(node) = t2;
}

}  // namespace talvex
