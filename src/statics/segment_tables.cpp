// Segment data and the gravity configuration of segments.
#include "statics/segment_tables.hpp"
#include "utility/math_constants.hpp"

#include <cmath>

#include "numerics/kinematics.hpp"
#include "numerics/tables.hpp"
#include "statics/catenary_elements.hpp"
#include "statics/catenary_listing.hpp"

namespace talvex {

using catenary_listing::int_line;
using catenary_listing::put;
using catenary_listing::real_line;

namespace {

void cabdat_header(int IUNIT) {
    put(IUNIT, "");
    put(IUNIT, "     ** Error in routine CABDAT **");
    put(IUNIT, "");
}

}  // namespace

void CABDAT(const SegmentTables& SEGS, int ISEG, int& IEL1, int& IEL2, int& NEA, int& NSEL, float& SSEG,
            float* SEGDAT, int& IELTYP, int& IPEAF, int& IPELO, int& IBUOY, int& status, int IUNIT) {
    if (ISEG < 1 || ISEG > SEGS.NSEG) {
        status = -1;
        cabdat_header(IUNIT);
        put(IUNIT, int_line("IMPOSSIBLE INPUT PARAMETER , ISEG = ", ISEG));
        return;
    }
    // Tables are stored column by column. For example, ISEG 3 with LDSEG 5 starts at ISEGDA + 10.
    const int* seg = SEGS.ISEGDA + static_cast<long>(ISEG - 1) * SEGS.LDSEG;
    const int icrsmt = seg[3];
    // The cross-section number is checked before any output is written, so on this failure every
    // output is still unset.
    if (icrsmt < 1 || icrsmt > SEGS.NCRS) {
        status = -1;
        cabdat_header(IUNIT);
        put(IUNIT, int_line("IMPOSSIBLE INPUT PARAMETER , ICRSMT = ", icrsmt));
        return;
    }
    IELTYP = seg[0];
    IEL1 = seg[1];
    IEL2 = seg[2];
    IBUOY = seg[4];
    const float* crs = SEGS.CRSDAT + static_cast<long>(icrsmt - 1) * SEGS.LDCRS;
    for (int k = 0; k < 4; ++k) SEGDAT[k] = crs[k];
    SSEG = SEGS.SLGTH[ISEG - 1];
    IPEAF = SEGS.IEAPTR[2 * (icrsmt - 1)];
    NEA = SEGS.IEAPTR[2 * (icrsmt - 1) + 1];
    NSEL = IEL2 - IEL1 + 1;
    // IPELO points to the strains that follow the NEA tensions. For example, IPEAF 7 with NEA 3
    // gives 10. With a single EA it equals IPEAF.
    IPELO = NEA > 1 ? IPEAF + NEA : IPEAF;
    // This final check runs after every output has been set, so the failure listing shows the
    // rejected values.
    if (SSEG > 0.0f && IEL1 > 0 && IEL2 > 0 && IPEAF > 0 && NEA > 0 && NSEL > 0) {
        status = 0;
        return;
    }
    status = -1;
    cabdat_header(IUNIT);
    put(IUNIT, "     ONE OR MORE IMPOSSIBLE SYSTEM DATA");
    put(IUNIT, int_line(" ISEG      = ", ISEG));
    put(IUNIT, int_line(" ICRSMT    = ", icrsmt));
    put(IUNIT, real_line(" SLGTH     = ", SSEG));
    put(IUNIT, real_line(" SEGDAT(1) = ", SEGDAT[0]));
    put(IUNIT, real_line(" SEGDAT(2) = ", SEGDAT[1]));
    put(IUNIT, real_line(" SEGDAT(3) = ", SEGDAT[2]));
    put(IUNIT, real_line(" SEGDAT(4) = ", SEGDAT[3]));
    put(IUNIT, int_line(" IELTYP    = ", IELTYP));
    put(IUNIT, int_line(" IEL1      = ", IEL1));
    put(IUNIT, int_line(" IEL2      = ", IEL2));
    put(IUNIT, int_line(" NSEL      = ", NSEL));
    put(IUNIT, int_line(" IPEAF     = ", IPEAF));
    put(IUNIT, int_line(" NEA       = ", NEA));
    put(IUNIT, int_line(" IPELO     = ", IPELO));
}

void CONSEG(float W, int NEA, const float* EA, float SSEG, int NSEL, float* COORD, float* TENS, float* ANGLE,
            int IDIR, int IUNIT, int& status) {
    const int known = (IDIR == -1) ? NSEL + 1 : 1;
    if (SSEG <= 0.0f || NSEL <= 0 || (NEA == 1 && EA[0] <= 0.0f) || NEA < 1) {
        status = -1;
        put(IUNIT, "");
        put(IUNIT, "     ** Error in routine CONSEG **");
        put(IUNIT, "     IMPOSSIBLE INPUT DATA :");
        put(IUNIT, real_line("SSEG   = ", SSEG));
        put(IUNIT, int_line("NSEL   = ", NSEL));
        put(IUNIT, real_line("EA     = ", EA[0]));
        put(IUNIT, real_line("T1     = ", NSEL > 0 ? TENS[known - 1] : TENS[0]));
        return;
    }
    status = 0;
    // A one-element segment has no interior node to place.
    if (NSEL == 1) return;

    const float x0 = COORD[3 * (known - 1)];
    const float z0 = COORD[3 * (known - 1) + 2];
    const float t = TENS[known - 1];
    const float a = ANGLE[known - 1];
    // The force at the known node acts opposite to the direction of travel. It is the start force
    // of every catenary below.
    const float h = t * std::sin(a + PI_F);
    const float v1 = t * std::cos(a + PI_F);

    // One stiffness for the whole segment, from the known node's tension.
    float ea = EA[0];
    if (NEA > 1) {
        if (t > 0.0f) {
            float strain = 0.0f;
            INTERP_TABLE_1D(StridedView<const float>(EA, NEA), StridedView<const float>(EA + NEA, NEA),
                            NEA, t, 0.0f, 0.0f, 1, 1, strain);
            ea = strain > 0.0f ? t / strain : 1e20f;
        } else {
            // Without a positive tension, the secant stiffness of the last table point is used:
            // its tension over its strain.
            ea = EA[NEA - 1] / EA[2 * NEA - 1];
        }
    }
    for (int step = 1; step <= NSEL - 1; ++step) {
        // Each interior node is solved from the known node over its whole arc, not chained from
        // the previous node. With NSEL 4 and SSEG 100, the arcs are 25, 50 and 75.
        const float s = static_cast<float>(step) * SSEG / static_cast<float>(NSEL);
        float t1 = 0.0f, t2 = 0.0f, h2 = 0.0f, v2 = 0.0f, dx = 0.0f, dz = 0.0f, slen = 0.0f;
        MLOCAB(t1, h, v1, W, s, ea, t2, h2, v2, dx, dz, slen);
        const int node = (IDIR == -1) ? NSEL + 1 - step : 1 + step;
        COORD[3 * (node - 1)] = x0 + dx;
        COORD[3 * (node - 1) + 2] = z0 + dz;
        TENS[node - 1] = t2;
        ANGLE[node - 1] = std::atan2(h2, v2);
    }
}

void GRVPOS(const SegmentTables& SEGS, const int* ISEGL, int NSEGL, float* COORD, float* TENS, float* ANGLE,
            int IDIR, float ZSURF, int IUNIT, int& status) {
    auto fail = [&] {
        status = -1;
        put(IUNIT, "");
        put(IUNIT, "     ** Error in routine GRVPOS **");
    };
    for (int k = 0; k < NSEGL; ++k) {
        int iel1 = 0, iel2 = 0, nea = 0, nsel = 0, ieltyp = 0, ipeaf = 0, ipelo = 0, ibuoy = 0;
        int seg_status = 0;
        float sseg = 0.0f;
        float segdat[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        CABDAT(SEGS, ISEGL[k], iel1, iel2, nea, nsel, sseg, segdat, ieltyp, ipeaf, ipelo, ibuoy, seg_status,
               IUNIT);
        if (seg_status != 0) {
            fail();
            return;
        }
        // A segment solved in one piece carries the marker at the node before
        // its last node in the direction it was solved: node IEL1 + 1 when
        // solved downward, node IEL2 when solved upward.
        const bool unfilled =
            TENS[iel1] <= SEGMENT_UNFILLED_MARK || TENS[iel2 - 1] <= SEGMENT_UNFILLED_MARK;
        // Segments of element type 1, single-element segments, and segments with no mark are left
        // unchanged.
        if (ieltyp == 1 || nsel <= 1 || !unfilled) continue;
        // The segment hangs in air when its first node lies above the
        // surface, in water otherwise (also exactly at the surface).
        const float z1 = COORD[3 * (iel1 - 1) + 2];
        const float w = z1 > ZSURF ? segdat[0] : segdat[0] - segdat[1];
        // The node arrays are offset to the segment's first node, IEL1, as CONSEG expects.
        CONSEG(w, nea, SEGS.EATAB + (ipeaf - 1), sseg, nsel, COORD + 3 * (iel1 - 1), TENS + (iel1 - 1),
               ANGLE + (iel1 - 1), IDIR, IUNIT, seg_status);
        if (seg_status != 0) {
            fail();
            return;
        }
    }
    status = 0;
}

int IQUAD(float A) {
    const float a = ANGLE_0_2PI(A);
    // The normalized angle is sorted against HALF_PI_F, PI_F and 4.712389. A normalized value of
    // 2.0 falls in quadrant 2.
    if (a < HALF_PI_F) return 1;
    if (a < PI_F) return 2;
    if (a < 4.712389f) return 3;
    return 4;
}

float RAD_TO_DEG(float A) { return A * DEG_PER_RAD_NEAREST; }

}  // namespace talvex
