// Current force normal to the plane of a catenary line.
#include "statics/catline_current.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "numerics/waves_angles.hpp"
#include "statics/catenary_listing.hpp"
#include "statics/catenary_node_forces.hpp"
#include "numerics/table_lookup.hpp"

namespace talvex {

using catenary_listing::put;

void BUOY_NORMAL_DRAG(float CDH, int NCUR, const float* V2, const float* ZLEV, float ZB, float XB,
                      float XREF, float& F, float& M, int IUNIT) {
    // A count of zero levels leaves u at 0, so the buoy gets no drag; one level is a uniform
    // current, and more are interpolated by depth with LINEEX, whose return code is not checked.
    float u = 0.0f;
    if (NCUR == 1) {
        u = V2[0];
    } else if (NCUR > 1) {
        int code = 0;
        LINEEX(ZLEV, V2, NCUR, ZB, 0.0f, 0.0f, 3, 3, u, code, IUNIT);
    }
    // u|u| keeps the sign of the normal current, so the force points the way the current flows.
    F = CDH * u * std::fabs(u);
    // The moment arm is the buoy's coordinate on the chosen axis less that of the reference node.
    M = F * (XB - XREF);
}

void CURLINO(const float* COORD, float CDN, float DIA, float RHO, float SLENG, int NEL, int NCUR,
             const float* ZLEV, const float* V1, const float* V2, int IARM, int& INODE, int IRNODE, float& F,
             float& M, int IUNIT, int& status) {
    status = 0;
    F = 0.0f;
    M = 0.0f;
    // With no elements, F and M stay zero and INODE is not advanced.
    if (NEL < 1) return;
    auto c = [&](int row, int node) { return COORD[3 * (node - 1) + row - 1]; };
    // The unstretched element length, used both to clamp the chord and to scale the summed drag.
    const float ds = SLENG / static_cast<float>(NEL);
    const float R = c(IARM, IRNODE);
    float u1 = 0.0f, u2 = 0.0f;
    if (NCUR == 1) {
        u1 = V1[0];
        u2 = V2[0];
    }
    float sf = 0.0f, sm = 0.0f;
    for (int e = 0; e < NEL; ++e) {
        // INODE advances before any skip, so it always ends NEL further on and the next segment
        // starts at the right node.
        ++INODE;
        if (INODE < IRNODE) continue;
        const float E = c(3, INODE), D = c(3, INODE + 1);
        // Elements wholly at or above the surface (depth not positive) carry no drag.
        if (E <= 0.0f && D <= 0.0f) continue;
        float Y = 1.0f;
        // For an element crossing the surface, Y is the wetted fraction by linear interpolation:
        // ends at depths 3 and -1 give Y = 3/4.
        if (!(E > 0.0f && D > 0.0f)) Y = E > 0.0f ? E / (E - D) : D / (D - E);
        const float dx = c(1, INODE + 1) - c(1, INODE);
        const float dz = D - E;
        const float arm = 0.5f * (c(IARM, INODE) + c(IARM, INODE + 1)) - R;
        if (NCUR >= 2) {
            float ea = E, da = D;
            // The current is looked up at depth 0.001 for an end above the surface, so the profile
            // is not asked for negative depths.
            if (E * D < 0.0f) {
                if (ea < 0.0f) ea = 0.001f;
                if (da < 0.0f) da = 0.001f;
            }
            float ua = 0.0f, va = 0.0f, ub = 0.0f, vb = 0.0f;
            int cs = 0;
            CURV1V2(ZLEV, V1, V2, NCUR, ea, ua, va, cs, IUNIT);
            if (cs == 0) CURV1V2(ZLEV, V1, V2, NCUR, da, ub, vb, cs, IUNIT);
            if (cs != 0) {
                put(IUNIT, "");
                put(IUNIT, "     ** Error in routine CURLINO **");
                status = cs;
                return;
            }
            u1 = 0.5f * (ua + ub);
            u2 = 0.5f * (va + vb);
        }
        // The in-plane current across the element and the element's own
        // normal component make up the normal drag (chord length at least
        // a third of the element length).
        const float chord2 = std::max((ds / 3.0f) * (ds / 3.0f), dx * dx + dz * dz);
        // dz²/chord² is the squared sine of the element's slope, so only the in-plane current
        // crossing the element counts: a horizontal element gets none of u1.
        const float across2 = dz * dz / chord2 * u1 * u1;
        // The sign of the drag comes from u2; the magnitude uses the full relative speed normal to
        // the element.
        const float W = Y * u2 * std::sqrt(across2 + u2 * u2);
        sf += W;
        sm += W * arm;
    }
    // Drag per element is ½·CDN·DIA·RHO·ds times the summed speed terms, applied once after the
    // loop.
    const float k = 0.5f * CDN * DIA * RHO * ds;
    F = sf * k;
    M = sm * k;
}

void CURFONO(float RHO, int NSEG, int ISEG1, int NTOP, const SegIntTable& SEGI, const SegRealTable& SEGR,
             const BuoyIntTable& BUOYI, const BuoyRealTable& BUOYR, int IRNODE, int NCUR, const float* ZLEV,
             const float* V1, const float* V2, const float* COORD, float& FTOT, float& FTOP, int IUNIT,
             int& status) {
    auto c = [&](int row, int node) { return COORD[3 * (node - 1) + row - 1]; };
    FTOT = 0.0f;
    FTOP = 0.0f;
    status = 0;
    // The reference node is clamped to a node that exists, 1 to NTOP + 1.
    const int ir = std::min(std::max(IRNODE, 1), NTOP + 1);
    const int top = NTOP + 1;
    const int IARM = std::fabs(c(3, top) - c(3, ir)) > std::fabs(c(1, top) - c(1, ir)) ? 3 : 1;
    float mtot = 0.0f;
    int inode = 0;
    for (int k = 1; k <= NSEG; ++k) {
        const int s = ISEG1 + k - 1;
        const int nel = SEGI(s, SI_NEL);
        // Node arrays hold NTOP + 1 nodes; a segment beyond them is left out.
        if (nel < 1 || inode + nel > NTOP) break;
        const int ib = SEGI(s, SI_IBUOY);
        if (ib > 0 && ib <= MAX_BUOYS) {
            const int nfz = BUOYI(ib, BI_NFZ);
            if (nfz >= 1 && 2 * nfz + 1 <= BUOY_REAL_FIELDS) {
                float f = 0.0f, m = 0.0f;
                // The buoy sits at the segment's first node, which is its lower end since nodes
                // count from the anchor.
                BUOY_NORMAL_DRAG(BUOYR(ib, 2 * nfz + 1), NCUR, V2, ZLEV, c(3, inode + 1),
                                 c(IARM, inode + 1), c(IARM, ir), f, m, IUNIT);
                FTOT += f;
                mtot += m;
            }
        }
        float f = 0.0f, m = 0.0f;
        int st = 0;
        CURLINO(COORD, SEGR(s, SR_CDN), SEGR(s, SR_DIA), RHO, SEGR(s, SR_SLENG), nel, NCUR, ZLEV,
                V1, V2, IARM, inode, ir, f, m, IUNIT, st);
        // Each segment overwrites status, so an earlier segment's error is lost if a later one
        // succeeds.
        status = st;
        FTOT += f;
        mtot += m;
    }
    // Balancing the moment about the reference node by a force at the last node reached gives the
    // fairlead share.
    float L = c(IARM, inode + 1) - c(IARM, ir);
    // A lever under 1 m in size becomes +1, which also drops its sign.
    if (std::fabs(L) < 1.0f) L = 1.0f;
    FTOP = mtot / L;
    // A fairlead share beyond the whole force cannot come from the balance, so half the total is
    // used instead.
    if (std::fabs(FTOP) > std::fabs(FTOT)) {
        put(IUNIT, "");
        put(IUNIT, " *** WARNING from routine CURFONO ***");
        put(IUNIT, "");
        put(IUNIT, "  Calculation of current force normal to line plane");
        put(IUNIT, "  Force at fairlead is estimated by dividing current ");
        put(IUNIT, "  moment with X or Z distance. IARM =" + fio::edit_I(IARM, 2));
        put(IUNIT, "");
        put(IUNIT, "");
        put(IUNIT, " Current force at top end : " + fio::edit_E(FTOP, 12, 6));
        put(IUNIT, " is larger than total current force: " + fio::edit_E(FTOT, 12, 6));
        put(IUNIT, "");
        put(IUNIT, " Force at top end is set to  : " + fio::edit_E(FTOT / 2.0f, 12, 6) + " N");
        FTOP = FTOT / 2.0f;
    }
}

void CURRENT_ANGLE_CHECK(float FY, float FL, int IUNIT) {
    // 57.3 approximates degrees per radian.
    const float angle = 57.3f * ARCTAN(FY, FL);
    // A NaN angle fails the comparison and prints no warning.
    if (!(std::fabs(angle) > 10.0f)) return;
    put(IUNIT, "");
    put(IUNIT, " ****** WARNING ******");
    put(IUNIT, "");
    put(IUNIT, " Current force on a mooring line is computed in a simplified way");
    put(IUNIT, " Current forces IN and NORMAL to the line plane are computed separately");
    put(IUNIT, "");
    put(IUNIT, " COMPUTED FORCES AT UPPER END OF LINE:");
    put(IUNIT, " Total force in line plane       FL :" + fio::edit_E(FL / 1000.0f, 13, 6) + " kN");
    put(IUNIT, " Hor. force normal to line plane FY :" + fio::edit_E(FY / 1000.0f, 13, 6) + " kN");
    put(IUNIT, "");
    put(IUNIT, " Angle between forces FL and FY : " + fio::edit_F(angle, 6, 1) + " deg.");
    put(IUNIT, " is larger than TEST ANGLE      : " + fio::edit_F(10.0f, 6, 1) + " deg.");
    put(IUNIT, "");
    put(IUNIT, "");
}

}  // namespace talvex
