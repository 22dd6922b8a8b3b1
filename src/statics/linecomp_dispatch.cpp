// Line configuration dispatch, buoy forces at the segment connections and
// the current profile in a line's plane.
#include "statics/linecomp_dispatch.hpp"

#include <array>
#include <cmath>
#include <span>
#include <string>

#include "services/tvqerr.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "statics/catenary_node_forces.hpp"
#include "statics/catline_solver.hpp"
#include "statics/fem_config.hpp"

namespace talvex {

namespace {

// Returns the characteristic type of a line, or 0 when the line number or its characteristic
// number is out of range, so a bad index falls into the "Wrong value" branch of LICONF instead of
// reading the tables.
int line_type(int line) {
    if (line < 1 || line > MAX_LINES) return 0;
    MOORING_SYSTEM& ms = mooring_system();
    const int c = ms.lichar(line);
    if (c < 1 || c > MAX_CHARS) return 0;
    return ms.linpty(c);
}

}  // namespace

void LICONF(int LINE, int MODE, float ZANC, float ZFAIR, int IONEEL, int NCUR, const float* ZLEV,
            const float* V1, const float* V2, float* COORD, float* TENS, float* ANGLE, float* EXTRA, float& X,
            float& T, float& FX, float& FY, float& FZ, float& SUSP, float& GROUND, float& TANCH, int ISTART,
            float& A, int& IBOT, int IUNIT, int& status) {
    const int type = line_type(LINE);
    // Catenary lines go to LICON1, which takes IONEEL but no FY, so FY keeps the caller's value.
    if (type == 2) {
        // No per-segment tension table is wanted: a one-by-one scratch
        // table stands in its place.
        float scratch[2] = {0.0f, 0.0f};
        LICON1(LINE, MODE, ZANC, ZFAIR, IONEEL, 0, 0, scratch, NCUR, ZLEV, V1, V2, COORD, TENS, ANGLE, EXTRA,
               X, T, FX, FZ, SUSP, GROUND, TANCH, ISTART, A, IBOT, IUNIT, status);
        return;
    }
    if (type == 3) {
        // The node tables hold the line's element total + 1 nodes.
        const int nodes = LICON1_NODE_COUNT(LINE, 0);
        // A negative node or level count becomes 0, so the spans below get zero length. Converting
        // the negative int straight to size_t would give a huge size instead.
        const std::size_t n = nodes > 0 ? static_cast<std::size_t>(nodes) : 0;
        const std::size_t ncur = NCUR > 0 ? static_cast<std::size_t>(NCUR) : 0;
        // Finite-element lines go to LICON2, sized from the line's own node count. IONEEL plays no
        // part here.
        LICON2(LINE, MODE, ZANC, ZFAIR, NCUR, std::span<const float>(ZLEV, ncur),
               std::span<const float>(V1, ncur), std::span<const float>(V2, ncur),
               std::span<float>(COORD, 3 * n), std::span<float>(TENS, n), std::span<float>(ANGLE, n),
               std::span<float>(EXTRA, n), X, T, FX, FY, FZ, SUSP, GROUND, TANCH, ISTART, A, IBOT, IUNIT,
               status);
        return;
    }
    // Any type other than 2 or 3 reaches this point, including the 0 that line_type gives for a
    // bad index.
    fio::write_line(IUNIT, "");
    fio::write_line(IUNIT, "       ***** Wrong value: LINPTY=" + fio::edit_I(type, 3) + " *****");
    // A caller must not take the untouched outputs for a configuration.
    status = -1;
}

void LINE_CONFIGURATION(int LINE, int MODE, float ZANC, float ZFAIR, int IONEEL, int NCUR, const float* ZLEV,
                        const float* V1, const float* V2, float* COORD, float* TENS, float* ANGLE,
                        float* EXTRA, float& X, float& T, float& FX, float& FY, float& FZ, float& SUSP,
                        float& GROUND, float& TANCH, int ISTART, float& A, int& IBOT, int IUNIT,
                        int& status) {
    LICONF(LINE, MODE, ZANC, ZFAIR, IONEEL, NCUR, ZLEV, V1, V2, COORD, TENS, ANGLE, EXTRA, X, T, FX, FY, FZ,
           SUSP, GROUND, TANCH, ISTART, A, IBOT, IUNIT, status);
}

// Builds the SEGI table column by column: column k holds the integer fields of slot first + k.
// Only the first min(SEG_INT_FIELDS, SEGI_ROWS) rows are copied; any further rows stay 0.
std::vector<int> segment_rows(int c) {
    std::vector<int> rows;
    if (c < 1 || c > MAX_CHARS) return rows;
    MOORING_SYSTEM& ms = mooring_system();
    const int nseg = ms.nseg(c), first = ms.ifseg(c);
    // The segment slots run from first to first + nseg - 1 and must all lie inside the slot table;
    // for example, first 3 and nseg 4 uses slots 3 to 6.
    if (nseg < 1 || nseg > MAX_SEGS_PER_CHAR || first < 1 || first + nseg - 1 > MAX_SEG_SLOTS) return rows;
    rows.assign(static_cast<std::size_t>(SEGI_ROWS) * static_cast<std::size_t>(nseg), 0);
    for (int k = 0; k < nseg; ++k)
        for (int f = 1; f <= SEG_INT_FIELDS && f <= SEGI_ROWS; ++f)
            rows[static_cast<std::size_t>(SEGI_ROWS * k + f - 1)] = ms.seg_int(first + k, f);
    return rows;
}

void F_NODE(int NSEG, int LINPTY, const int* SEGI, float* FNODE, const float* TENS, const float* ANGN,
            int NNODE, const float* COORD, const float* V1, const float* V2, const float* ZLEV, int NCUR,
            int IUNIT, int& status) {
    status = 0;
    // With no segments FNODE is not written at all. A single segment has no connection, so its
    // pair is zeroed and nothing more is done.
    if (NSEG < 1) return;
    for (int i = 0; i < 2 * NSEG; ++i) FNODE[i] = 0.0f;
    if (NSEG < 2) return;
    auto nel = [&](int j) { return SEGI[SEGI_ROWS * (j - 1) + SEGI_NEL - 1]; };
    auto buoy = [&](int j) { return SEGI[SEGI_ROWS * (j - 1) + SEGI_IBUOY - 1]; };
    int largest = 0;
    for (int j = 1; j <= NSEG; ++j) largest = std::max(largest, buoy(j));
    // With no buoy anywhere, every pair stays 0 and status stays 0.
    if (largest == 0) return;

    auto fail = [&] {
        status = -1;
        TVQERR("F_NODE", 1, {std::string_view(" ")}, SEVERITY_ERROR, IUNIT);
    };
    // The node tables must hold exactly the nodes the segments make, or the
    // walk below would leave them.
    long total = 1;
    // Counts the nodes the segments make; element counts 4 and 6 give 11, which NNODE must equal.
    for (int j = 1; j <= NSEG; ++j) {
        if (nel(j) < 0) return fail();
        total += nel(j);
    }
    if (total != NNODE) return fail();

    MOORING_SYSTEM& ms = mooring_system();
    // Walks down from the fairlead node. Subtracting segment j's elements lands on its lowest
    // node, the connection with segment j - 1. With element counts 4 and 6 and NNODE 11, j = 2
    // gives node 5.
    int I = NNODE;
    for (int j = NSEG; j >= 2; --j) {
        I -= nel(j);
        const int b = buoy(j);
        if (b == 0) continue;
        // For any other line type, buoys are skipped and their pairs stay 0.
        if (LINPTY != 2 && LINPTY != 3) continue;
        if (b < 1 || b > MAX_BUOYS) return fail();
        // ADBUOY starts from the node's tension and angle and changes them in place, using the
        // node depth from COORD row 3. Catenary lines pass sign +1 and finite-element lines -1.
        int sign = LINPTY == 2 ? 1 : -1;
        const int col = LINPTY == 2 ? j : j - 1;
        float& t = FNODE[2 * (col - 1)];
        float& a = FNODE[2 * (col - 1) + 1];
        t = TENS[I - 1];
        a = ANGN[I - 1];
        std::array<float, BUOY_REAL_FIELDS> record{};
        for (int f = 1; f <= BUOY_REAL_FIELDS; ++f) record[static_cast<std::size_t>(f - 1)] = ms.buoy_real(b, f);
        int buoy_status = 0;
        ADBUOY(sign, ms.nfz(b), record.data(), V1, V2, ZLEV, NCUR, COORD[3 * (I - 1) + 2], t, a, IUNIT,
               buoy_status);
        // A failing buoy stops the walk at once; pairs already filled above it keep their values.
        if (buoy_status != 0) return fail();
    }
}

namespace {

// Only reports and sets status; the velocity array is not written.
void negative_levels(int N, const char* routine_text, int IUNIT, int& status) {
    fio::write_line(IUNIT, "     NLCUR = " + fio::edit_I(N, 6) + " MUST BE >= 0 ");
    fio::write_line(IUNIT, std::string("     ") + routine_text + fio::edit_I(-1, 2));
    status = -1;
}

}  // namespace

void CURLI1(int N, const float* CURVEL, const float* CURDIR, float* V1, float A, float B, int IUNIT,
            int& status) {
    if (N < 0) return negative_levels(N, "*** ERROR IN ROUTINE CURLI1 ***, IERR= ", IUNIT, status);
    // theta is the line's horizontal direction. A current flowing along it (CURDIR = theta) gives
    // V1 = CURVEL.
    const float theta = A + B;
    for (int i = 0; i < N; ++i) V1[i] = CURVEL[i] * std::cos(theta - CURDIR[i]);
}

void CURLI2(int N, const float* CURVEL, const float* CURDIR, float* V2, float A, float B, int IUNIT,
            int& status) {
    if (N < 0) return negative_levels(N, "*** ERROR in routine CURLI2 ***, IERR= ", IUNIT, status);
    const float theta = A + B;
    // A current at theta + pi/2 gives sin(pi/2) = 1, so V2 = CURVEL; a current along the line
    // gives 0.
    for (int i = 0; i < N; ++i) V2[i] = CURVEL[i] * std::sin(CURDIR[i] - theta);
}

void POLAR_TO_X2(int N, const float* CURVEL, const float* CURDIR, float* V2, float A, float B, int IUNIT,
                 int& status) {
    // Pure forwarding, so the check on N and the message are those of CURLI2.
    CURLI2(N, CURVEL, CURDIR, V2, A, B, IUNIT, status);
}

}  // namespace talvex
