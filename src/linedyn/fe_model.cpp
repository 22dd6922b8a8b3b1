// Set-up of the line model: counts, control arrays, segment and buoy
// tables, node data, degree-of-freedom numbering and the vessel transfer
// functions in model axes.
#include "linedyn/fe_model.hpp"

#include <cmath>
#include <string>

#include "linedyn/linedyn_services.hpp"
#include "linedyn/qel.hpp"
#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {

// Walks the caller's segment rows, five integers each. Field 2 adds to the element count, and
// field 3 (the segment's buoy number) keeps its largest value as NB. Field 4 adds one EA entry
// when it is 1, otherwise two per point. The elements form one chain, so NNOD = NEL + 1, and NEQ =
// NDOF - 6 leaves out the six end degrees of freedom. Example: segments of 4 and 6 elements with 1
// and 3 EA points give NEL 10, NNOD 11, NDOF 33, NEQ 27 and NEA 7.
FE_COUNTS fe_counts(int NSEG, std::span<const int> si) {
    FE_COUNTS c;
    c.NSEG = NSEG;
    for (int s = 1; s <= NSEG; ++s) {
        const int* row = si.data() + (s - 1) * FE_SEGINT_LD;
        c.NEL += row[1];
        if (row[2] > c.NB) c.NB = row[2];
        c.NEA += row[3] == 1 ? 1 : 2 * row[3];
    }
    c.NNOD = c.NEL + 1;
    c.NDOF = 3 * c.NNOD;
    // With no elements NEQ comes out as -3; the sizing below clamps it to 0.
    c.NEQ = 3 * c.NEL - 3;
    return c;
}

void fe_size_model(FE_LINE_MODEL& m, const FE_COUNTS& c) {
    // Replaces each vector's contents with n value-initialised entries, so every array starts
    // zero-filled; a negative count gives an empty vector.
    auto z = [](auto& v, long n) {
        v.assign(static_cast<std::size_t>(n < 0 ? 0 : n), {});
    };
    const long NEL = c.NEL, NNOD = c.NNOD, NSEG = c.NSEG, NB = c.NB, NEQ = c.NEQ < 0 ? 0 : c.NEQ;
    z(m.FE_KEY_DATA, 100);
    z(m.FE_INT_PARAMS_1, 50);
    z(m.FE_INT_PARAMS_2, 50);
    z(m.FE_REAL_PARAMS, 50);
    z(m.FE_REAL_WORK, 35);
    z(m.FE_ENVIRONMENT, 15);
    z(m.FAIRLEAD_OFFSET, 6);
    // Segment and element tables are column-major with the header's leading dimensions, one column
    // per segment or element.
    z(m.SEGMENT_TABLE, FE_SEGTAB_LD * NSEG);
    z(m.SEGMENT_PROPERTIES, FE_SEGPROP_LD * NSEG);
    z(m.EA_TABLE_START, NSEG + 1);
    z(m.EA_TABLE, c.NEA);
    z(m.ELEMENT_SEGMENT, NEL);
    z(m.ELEMENT_GEOMETRY, FE_GEOM_LD * NEL);
    z(m.ELEMENT_AXES, 9 * NEL);
    z(m.ELEMENT_STATE, FE_STATE_LD * NEL);
    z(m.INERTIA_COEFFS, 3 * NEL);
    z(m.DRAG_FACTORS, 6 * NEL);
    z(m.BUOY_ATTACH, 3 * NB);
    z(m.BUOY_PROPERTIES, 9 * NB);
    z(m.NODE_COORDS, 3 * NNOD);
    z(m.NODE_STATIC_VECTORS, 3 * NNOD);
    z(m.ELEMENT_MARKS, NEL);
    z(m.NODE_MARKS, NNOD);
    z(m.ELEMENT_STIFFNESS, 36 * NEL);
    z(m.ELEMENT_MASS, 36 * NEL);
    z(m.ELEMENT_FORCE_MATRIX, 36 * NEL);
    // Cleared rather than sized, because their length is the skyline length, known only after
    // BUILDFEM has numbered the equations.
    m.SYSTEM_STIFFNESS.clear();
    m.SYSTEM_MASS.clear();
    // One column of NEQ entries for each of the six prescribed degrees of freedom.
    z(m.PRESCRIBED_RHS, 6 * NEQ);
    z(m.ELEM_NODES, 2 * NEL);
    z(m.ELEM_NODE_START, NEL + 1);
    z(m.NODE_DOF_START, NNOD + 1);
    z(m.MSC, 3 * NNOD);
    z(m.MPMCEQ, 7);
    z(m.CEQ_DOFS, 6);
    z(m.CEQ_COEFFS, 6);
    z(m.DOF_EQUATION, 3 * NNOD);
    z(m.MSKY, NEQ);
    z(m.ASSEMBLY_PARAMS, 50);
}

// Prints the label in a 4-wide and IERR in a 5-wide integer field. A positive IERR is reported as
// a warning and a negative one as an error. Zero is also reported as an error, marked with a
// question mark.
void FD_ERROR_REPORT(std::string_view name, int label, int unit, int& IERR) {
    const std::string lab = fio::edit_I(label, 4);
    const std::string ier = fio::edit_I(IERR, 5);
    fio::write_line(unit, "");
    if (IERR > 0) {
        fio::write_line(unit, "   *** WARNING FROM ROUTINE - " + std::string(name) + " -      ***");
        fio::write_line(unit, "   *** AT OR NEAR LABEL " + lab + ", IERR =" + ier + "   ***");
    } else {
        fio::write_line(unit, "   *** ERROR RETURN FROM ROUTINE - " + std::string(name) + " - ***");
        if (IERR < 0) {
            fio::write_line(unit, "   *** AT OR NEAR LABEL " + lab + ", IERR =" + ier + "   ***");
        } else {
            fio::write_line(unit, "   *** AT OR NEAR LABEL " + lab + ", IERR =" + ier + "?  ***");
            fio::write_line(unit, "   *** NB - IERR DECREMENTED TO -1          ***");
            // Setting -1 means the caller sees a failure after this error report, not a zero code.
            IERR = -1;
        }
    }
    fio::write_line(unit, "");
}

// Reads NEL from KD(69) and NNOD from KD(16), the positions FREADM fills. Every element gets mark
// 1 and every node mark 0, except the last (fairlead) node, which gets 1. The spans must hold at
// least 50, 50, 50 and 35 entries, since first() is taken on them.
void FEM_CONTROL_INIT(std::span<const int> KD, std::span<int> P1, std::span<int> P2,
                      std::span<int> ELEMENT_MARKS, std::span<float> FE_REAL_WORK, std::span<float> RP,
                      std::span<int> NODE_MARKS, float depth, std::span<const float> FREQS, int NFREQ) {
    const int NEL = KD[69 - 1];
    const int NNOD = KD[16 - 1];
    for (int e = 1; e <= NEL; ++e) ELEMENT_MARKS[e - 1] = 1;
    for (int n = 1; n <= NNOD; ++n) NODE_MARKS[n - 1] = 0;
    // Guards the index when the line has no nodes.
    if (NNOD >= 1) NODE_MARKS[NNOD - 1] = 1;

    for (int& v : P1.first(50)) v = 0;
    for (int& v : P2.first(50)) v = 0;
    for (float& v : RP.first(50)) v = 0.0f;
    for (float& v : FE_REAL_WORK.first(35)) v = 0.0f;
    auto p1 = [&](int i) -> int& { return P1[i - 1]; };
    auto p2 = [&](int i) -> int& { return P2[i - 1]; };
    p1(1) = NFREQ;
    p1(2) = 3;
    p1(3) = 100;
    p1(4) = 1;
    p1(5) = NEL;
    p1(6) = 0;
    p1(8) = NEL;
    p1(9) = 6;
    p1(10) = 1;
    p1(11) = 0;
    p2(1) = 1;
    p2(2) = 1;
    p2(3) = 2;
    p2(4) = KD[46 - 1];
    // This and the later copies from P1 (entries 14, 15, 19 and 24) read values set above, so P1
    // is filled first; P1(12) is not set here and stays 0 from the clear.
    p2(6) = p1(1);
    p2(8) = 1;
    p2(9) = 1;
    p2(11) = 1;
    p2(12) = 1;
    p2(14) = p1(3);
    p2(15) = p1(2);
    p2(16) = 3 * NEL;
    // KD(76) and KD(7) hold NEQ and 3 as FREADM sets them.
    p2(17) = KD[76 - 1];
    p2(18) = KD[7 - 1];
    p2(19) = p1(9);
    p2(20) = 6;
    p2(21) = 1;
    p2(24) = p1(12);
    RP[1 - 1] = 0.005f;
    RP[2 - 1] = 0.0f;
    RP[3 - 1] = FE_STIFFNESS_DAMPING;
    RP[4 - 1] = depth;
    // First and last analysis frequency, both 0 when there are none, so FREQS[NFREQ - 1] is never
    // read at NFREQ = 0.
    RP[7 - 1] = NFREQ >= 1 ? FREQS[0] : 0.0f;
    RP[8 - 1] = NFREQ >= 1 ? FREQS[static_cast<std::size_t>(NFREQ - 1)] : 0.0f;
    RP[9 - 1] = GRAVITY_F;
}

// Fills the model in dependent stages: the segment table gives each segment's element range, which
// the property, element-segment and unstretched-length loops then use. Counts come from KD as
// FREADM stores them. Caller tables are read column by column with their own leading dimensions,
// and node data stay in caller axes until the last step turns them into model axes.
void INISYS(std::span<const int> KD, std::span<int> SEGMENT_TABLE, std::span<float> SEGMENT_PROPERTIES,
            std::span<float> EA_TABLE, std::span<int> EA_TABLE_START, std::span<double> ELEMENT_GEOMETRY,
            std::span<int> ELEMENT_SEGMENT, std::span<int> BUOY_ATTACH, std::span<float> BUOY_PROPERTIES,
            std::span<double> NODE_COORDS, std::span<float> FE_ENVIRONMENT,
            std::span<double> NODE_STATIC_VECTORS, std::span<float> INERTIA_COEFFS,
            std::span<float> DRAG_FACTORS, std::span<const int> seg_ints, std::span<const float> seg_reals,
            std::span<const int> buoy_ints, std::span<const float> buoy_reals,
            std::span<const float> node_positions, std::span<const float> node_tensions,
            std::span<const float> node_currents, std::span<const float> vessel_vector,
            std::span<double> FAIRLEAD_OFFSET, float depth, float x3ganc) {
    const int NSEG = KD[1 - 1];
    const int NEA = KD[4 - 1];
    const int NB = KD[8 - 1];
    const int NNOD = KD[16 - 1];
    const int NEL = KD[69 - 1];
    auto si = [&](int f, int s) { return seg_ints[static_cast<std::size_t>((f - 1) + (s - 1) * FE_SEGINT_LD)]; };
    auto sr = [&](int f, int s) { return seg_reals[static_cast<std::size_t>((f - 1) + (s - 1) * FE_SEGREAL_LD)]; };
    auto st = [&](int f, int s) -> int& {
        return SEGMENT_TABLE[static_cast<std::size_t>((f - 1) + (s - 1) * FE_SEGTAB_LD)];
    };
    auto sp = [&](int f, int s) -> float& {
        return SEGMENT_PROPERTIES[static_cast<std::size_t>((f - 1) + (s - 1) * FE_SEGPROP_LD)];
    };

    // Segment table.
    int next = 1;
    for (int s = 1; s <= NSEG; ++s) {
        for (int f = 1; f <= FE_SEGTAB_LD; ++f) st(f, s) = 0;
        st(1, s) = 1;
        // Elements are numbered on through the segments: with 4 and 6 elements, segment 1 covers 1
        // to 4 and segment 2 covers 5 to 10.
        st(2, s) = next;
        st(3, s) = next + si(2, s) - 1;
        // Entries 4 and 11 carry the segment's EA point count and buoy number.
        st(4, s) = si(4, s);
        st(11, s) = si(3, s);
        st(12, s) = 0;
        st(13, s) = 1;
        next += si(2, s);
    }

    // Segment properties, inertia and drag of the elements.
    for (int s = 1; s <= NSEG; ++s) {
        const float D = sr(2, s), uwiw = sr(5, s), watfac = sr(6, s);
        const float cdn = sr(7, s), cdl = sr(8, s);
        // Mass per length is m = field 5 / (g field 6), and A = (m g - field 5) / (rho g) is the
        // cross-section whose water weight makes up the gap. Example with g about 9.81: field 5 =
        // 100 and field 6 = 0.87 give m ≈ 11.72 and A ≈ 1.49e-3.
        const float m = uwiw / (GRAVITY_F * watfac);
        const float A = (m - uwiw / GRAVITY_F) / FE_RHO;
        for (int f = 1; f <= FE_SEGPROP_LD; ++f) sp(f, s) = 0.0f;
        sp(1, s) = sr(1, s);
        sp(3, s) = m;
        sp(4, s) = A;
        // Quadratic drag per length, 1/2 rho Cd D: the axial entry uses field 8 and both
        // transverse entries use field 7.
        sp(7, s) = FE_DRAG_FACTOR * cdl * D;
        sp(8, s) = FE_DRAG_FACTOR * cdn * D;
        sp(9, s) = FE_DRAG_FACTOR * cdn * D;
        sp(11, s) = 0.0f;
        // Added mass per length, rho pi/4 D^2, in both transverse directions and none axially
        // (entry 11 is 0).
        sp(12, s) = FE_ADDED_MASS_FACTOR * D * D;
        sp(13, s) = FE_ADDED_MASS_FACTOR * D * D;
        // Entry 22 is m g and entry 23 is m g - field 5.
        sp(22, s) = uwiw / watfac;
        sp(23, s) = uwiw / watfac - uwiw;
        sp(36, s) = sr(1, s);
        // Each element of the segment takes the segment's values: axial inertia rho A only,
        // transverse inertia rho A plus the added mass.
        for (int e = st(2, s); e <= st(3, s); ++e) {
            float* ic = INERTIA_COEFFS.data() + 3 * (e - 1);
            ic[0] = FE_RHO * A;
            ic[1] = FE_RHO * A + FE_ADDED_MASS_FACTOR * D * D;
            ic[2] = ic[1];
            // Written with stride 3, so only the first 3 NEL of the 6 NEL entries are set, as a
            // (3, NEL) table.
            float* df = DRAG_FACTORS.data() + 3 * (e - 1);
            df[0] = FE_LIN_DRAG_FACTOR * cdl * D;
            df[1] = FE_LIN_DRAG_FACTOR * cdn * D;
            df[2] = FE_LIN_DRAG_FACTOR * cdn * D;
        }
    }

    // Axial tables: one EA, or the strains followed by the axial forces.
    int pos = 1;
    // Each segment's entries begin at EA_TABLE_START(s). One point stores EA = (pi/4 D^2) field 3
    // field 4. With n points, n strains from fields 10+n to 9+2n come first, then n forces from
    // fields 10 to 9+n times area times field 4. Example: segments with 1 and 3 points start at 1
    // and 2; the second's strains sit at 2 to 4 (fields 13 to 15) and its forces at 5 to 7 (fields
    // 10 to 12).
    for (int s = 1; s <= NSEG; ++s) {
        EA_TABLE_START[static_cast<std::size_t>(s - 1)] = pos;
        const float D = sr(2, s);
        const float area = PI_F / 4.0f * D * D;
        const int nea = si(4, s);
        if (nea == 1) {
            EA_TABLE[static_cast<std::size_t>(pos - 1)] = area * sr(3, s) * sr(4, s);
            pos += 1;
        } else {
            for (int k = 1; k <= nea; ++k) {
                EA_TABLE[static_cast<std::size_t>(pos - 1 + k - 1)] = sr(9 + nea + k, s);
                EA_TABLE[static_cast<std::size_t>(pos - 1 + nea + k - 1)] = sr(9 + k, s) * area * sr(4, s);
            }
            pos += 2 * (nea > 0 ? nea : 0);
        }
    }
    // The closing entry makes START(s+1) - 1 the end of segment s for the last segment too; it
    // equals pos when NEA matches the per-segment counts.
    EA_TABLE_START[static_cast<std::size_t>(NSEG)] = NEA + 1;

    // Must run before the length loop below, which looks up each element's segment here.
    for (int s = 1; s <= NSEG; ++s)
        for (int e = st(2, s); e <= st(3, s); ++e) ELEMENT_SEGMENT[static_cast<std::size_t>(e - 1)] = s;

    // Unstretched lengths from the static shape and tensions.
    for (int e = 1; e <= NEL; ++e) {
        const int s = ELEMENT_SEGMENT[static_cast<std::size_t>(e - 1)];
        const float* p1 = node_positions.data() + 3 * (e - 1);
        const float* p2 = p1 + 3;
        const double dx = static_cast<double>(p2[0]) - p1[0];
        const double dy = static_cast<double>(p2[1]) - p1[1];
        const double dz = static_cast<double>(p2[2]) - p1[2];
        // Stretched length from the static positions in caller axes; the half turn to model axes
        // would not change it.
        const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float D = sr(2, s);
        // Uses the single-point EA from fields 3 and 4, even for a segment with a strain table.
        const float EA0 = sr(3, s) * (PI_F / 4.0f * D * D) * sr(4, s);
        const double Tm = 0.5 * (static_cast<double>(node_tensions[static_cast<std::size_t>(e - 1)]) +
                                 node_tensions[static_cast<std::size_t>(e)]);
        double* g = ELEMENT_GEOMETRY.data() + FE_GEOM_LD * (e - 1);
        // Removes the linear stretch under the mean end tension: L0 = L / (1 + Tm / EA0). Example:
        // L = 10, EA0 = 1e6 and Tm = 1e4 give L0 ≈ 9.901.
        g[0] = L * EA0 / (EA0 + Tm);
        for (int k = 1; k < FE_GEOM_LD; ++k) g[k] = 0.0;
        // Entries 2 to 10 form a 3 x 3 identity stored column by column.
        g[1] = g[5] = g[9] = 1.0;
    }

    // Every buoy first gets the attachment entries 3, 1, 0; the loop below fills properties only
    // for buoys that a segment names.
    for (int b = 1; b <= NB; ++b) {
        int* ba = BUOY_ATTACH.data() + 3 * (b - 1);
        ba[0] = 3;
        ba[1] = 1;
        ba[2] = 0;
    }

    // Buoys of the segments.
    for (int s = 1; s <= NSEG; ++s) {
        // Field 3 is the buoy number, with 0 or less meaning none. Two segments naming the same
        // buoy write the same row, and the later one is kept.
        const int b = si(3, s);
        if (b <= 0) continue;
        const int nfz = buoy_ints[static_cast<std::size_t>((b - 1) * FE_BUOYINT_LD)];
        const float* br = buoy_reals.data() + (b - 1) * FE_BUOYREAL_LD;
        // After nfz, the buoy's real row holds F, the two drag coefficients, the mass and the two
        // inertia coefficients in fields 2 nfz to 2 nfz + 5; with nfz = 3 they are fields 6 to 11.
        // FREADM's checks keep 2 nfz + 5 within the 17 fields.
        const float F = br[2 * nfz - 1];
        const float cdh = br[2 * nfz], cdv = br[2 * nfz + 1], bmass = br[2 * nfz + 2];
        const float cmh = br[2 * nfz + 3], cmv = br[2 * nfz + 4];
        // Volume is the mass less F / g, divided by rho. A result of zero or less is reported as a
        // warning and replaced by 0.1 so set-up can continue.
        float V = (bmass - F / GRAVITY_F) / FE_RHO;
        if (V <= 0.0f) {
            std::string text = fio::list_directed(
                {std::string_view("Volume of buoy No."), b, std::string_view("cannot be calculated")});
            // The warning text is padded with blanks to 80 characters.
            text.resize(80, ' ');
            TVQERR_TEXT("INISYS", text, SEVERITY_WARNING);
            V = 0.1f;
        }
        float* bp = BUOY_PROPERTIES.data() + 9 * (b - 1);
        bp[0] = bmass;
        bp[1] = V;
        bp[2] = cdh;
        bp[3] = cdh;
        bp[4] = cdv;
        // Added masses are the coefficients times the buoy mass, twice horizontal and once
        // vertical.
        bp[5] = cmh * bmass;
        bp[6] = cmh * bmass;
        bp[7] = cmv * bmass;
        bp[8] = -F;
    }

    // Vessel vector, node positions and currents in model axes.
    static constexpr double sign6[6] = {1.0, -1.0, -1.0, 1.0, -1.0, -1.0};
    for (int k = 0; k < 6; ++k) FAIRLEAD_OFFSET[static_cast<std::size_t>(k)] = sign6[k] * vessel_vector[static_cast<std::size_t>(k)];
    for (int n = 0; n < NNOD; ++n)
        for (int k = 0; k < 3; ++k) {
            const std::size_t i = static_cast<std::size_t>(3 * n + k);
            NODE_COORDS[i] = sign6[k] * node_positions[i];
            NODE_STATIC_VECTORS[i] = sign6[k] * node_currents[i];
        }

    const float D1 = NSEG >= 1 ? sr(2, 1) : 0.0f;
    const float w1 = NSEG >= 1 ? sr(5, 1) : 0.0f;
    // Seabed stiffness comes from the first segment only. Example: weight 100 over half of D = 0.1
    // gives 2000, and the tangential spring is then 20.
    const float kb = FE_SEABED_STIFFNESS(w1, D1);
    for (float& v : FE_ENVIRONMENT.first(15)) v = 0.0f;
    FE_ENVIRONMENT[0] = GRAVITY_F;
    FE_ENVIRONMENT[1] = FE_RHO;
    FE_ENVIRONMENT[2] = 1.0f;
    FE_ENVIRONMENT[3] = kb;
    FE_ENVIRONMENT[4] = depth;
    FE_ENVIRONMENT[5] = GRAVITY_F;
    // Half the first segment's diameter less x3ganc.
    FE_ENVIRONMENT[6] = 0.5f * D1 - x3ganc;
    FE_ENVIRONMENT[7] = FE_SEABED_TANGENTIAL_FRACTION * kb;
    FE_ENVIRONMENT[8] = kb;
}

// Numbers a chain: element e joins nodes e and e + 1, listed at positions 2e - 1 and 2e of
// ELEM_NODES, and node n owns degrees of freedom 3n - 2 to 3n. The first and last three are
// prescribed, each by its own constraint with coefficient -1. The free ones get equations 1 to NEQ
// in order before PRASS sets up the skyline storage.
void BUILDFEM(std::span<const int> KD, std::span<int> AP, std::span<int> ELEM_NODES,
              std::span<int> ELEM_NODE_START, std::span<int> MSC, std::span<int> NODE_DOF_START,
              std::span<int> CEQ_DOFS, std::span<int> MPMCEQ, std::span<int> DOF_EQUATION,
              std::span<int> MSKY, std::span<double> CEQ_COEFFS, int unit, int& status) {
    status = 0;
    const int NNOD = KD[16 - 1];
    const int NEL = KD[69 - 1];
    const int NDOF = 3 * NNOD;
    AP[AP_NNOD - 1] = NNOD;
    AP[AP_NEL - 1] = NEL;
    AP[AP_NDOF - 1] = NDOF;
    AP[AP_NCEQ - 1] = 6;
    for (int e = 1; e <= NEL; ++e) {
        ELEM_NODES[static_cast<std::size_t>(2 * e - 2)] = e;
        ELEM_NODES[static_cast<std::size_t>(2 * e - 1)] = e + 1;
    }
    for (int e = 1; e <= NEL + 1; ++e) ELEM_NODE_START[static_cast<std::size_t>(e - 1)] = 2 * e - 1;
    for (int n = 1; n <= NNOD + 1; ++n) NODE_DOF_START[static_cast<std::size_t>(n - 1)] = 3 * (n - 1) + 1;
    // MSC 1 marks a free degree of freedom. Example with NNOD = 11: degrees of freedom 1 to 3 and
    // 31 to 33 get 0.
    for (int d = 1; d <= NDOF; ++d) MSC[static_cast<std::size_t>(d - 1)] = (d <= 3 || d >= NDOF - 2) ? 0 : 1;
    const int pdofs[6] = {1, 2, 3, NDOF - 2, NDOF - 1, NDOF};
    for (int i = 1; i <= 6; ++i) {
        MPMCEQ[static_cast<std::size_t>(i - 1)] = i;
        CEQ_DOFS[static_cast<std::size_t>(i - 1)] = pdofs[i - 1];
        CEQ_COEFFS[static_cast<std::size_t>(i - 1)] = -1.0;
    }
    // With starts 1 to 7, each of the six constraints spans exactly one entry of CEQ_DOFS and
    // CEQ_COEFFS.
    MPMCEQ[6] = 7;
    int eq = 0;
    // Free degrees of freedom count up from 1: with NNOD = 11, degree of freedom 4 gets equation 1
    // and 30 gets equation 27. The prescribed one of constraint i is then overwritten with -i.
    for (int d = 1; d <= NDOF; ++d) DOF_EQUATION[static_cast<std::size_t>(d - 1)] = MSC[static_cast<std::size_t>(d - 1)] == 1 ? ++eq : 0;
    for (int i = 1; i <= 6; ++i) DOF_EQUATION[static_cast<std::size_t>(pdofs[i - 1] - 1)] = -i;

    int ierr = 0;
    linedyn_services().PRASS(NODE_DOF_START, ELEM_NODE_START, ELEM_NODES, MSC, MPMCEQ, CEQ_DOFS, unit, AP, DOF_EQUATION, MSKY,
                             ierr);
    // Only a negative ierr fails the build; a positive one leaves status at 0.
    if (ierr < 0) {
        fio::write_line(unit, "   *** ERROR RETURN FROM ROUTINE - BUILDFEM ***");
        status = -1;
    }
}

// Output direction k is 2 pi minus input direction ND-1-k, so directions ascending within 0 to 2
// pi stay ascending: 0, pi/2, pi become pi, 3 pi/2, 2 pi. Values move with their direction, both
// parts p together. The output spans must already hold NF, ND and 2 ND NF 6 entries.
void FEM_VESSEL_RAO_PREP(std::span<float> RAO_VALUES, std::span<float> RAO_FREQS, std::span<float> RAO_DIRS,
                         std::span<const float> vv, std::span<const float> vf, std::span<const float> vd) {
    const std::size_t NF = vf.size(), ND = vd.size();
    for (std::size_t f = 0; f < NF; ++f) RAO_FREQS[f] = vf[f];
    for (std::size_t k = 0; k < ND; ++k) RAO_DIRS[k] = TWO_PI_F - vd[ND - 1 - k];
    for (std::size_t j = 0; j < 6; ++j) {
        const float sigma = (j == 0 || j == 3) ? -1.0f : 1.0f;
        for (std::size_t f = 0; f < NF; ++f)
            for (std::size_t k = 0; k < ND; ++k)
                for (std::size_t p = 0; p < 2; ++p) {
                    const std::size_t src = p + 2 * ((ND - 1 - k) + ND * (f + NF * j));
                    const std::size_t dst = p + 2 * (k + ND * (f + NF * j));
                    RAO_VALUES[dst] = sigma * vv[src];
                }
    }
}

}  // namespace talvex
