// FREADM: sizes, control words, allocation, the vessel transfer-function
// copy and the set-up and assembly steps of the line model.
#include "linedyn/freadm.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "linedyn/fd_driver.hpp"
#include "linedyn/fe_assembly.hpp"
#include "linedyn/qel.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/format.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

// Function-local static: one block is shared by every call and kept between them, so FREADM can
// compare its key with VKEY and skip rebuilding unchanged vessel data. The reset assigns a
// default-constructed block.
FEM_VESSEL_RAO& fem_vessel_rao() {
    static FEM_VESSEL_RAO block;
    return block;
}
void reset_fem_vessel_rao() { fem_vessel_rao() = FEM_VESSEL_RAO{}; }

// The model lives here so its vectors keep their storage from call to call; FREADM clears or
// resizes each array before use.
FREADM_WORK& freadm_work() {
    static FREADM_WORK block;
    return block;
}
void reset_freadm_work() { freadm_work() = FREADM_WORK{}; }

void buildfem_model(FE_LINE_MODEL& m, int unit, int& status) {
    BUILDFEM(m.FE_KEY_DATA, m.ASSEMBLY_PARAMS, m.ELEM_NODES, m.ELEM_NODE_START, m.MSC, m.NODE_DOF_START,
             m.CEQ_DOFS, m.MPMCEQ, m.DOF_EQUATION, m.MSKY, m.CEQ_COEFFS, unit, status);
}

// BUILDSYS also gets the leading dimensions and the caller's buoy tables. The system matrices must
// already be sized to the skyline length, as FREADM does after BUILDFEM.
void buildsys_model(FE_LINE_MODEL& m, std::span<int> buoy_ints, std::span<float> buoy_reals, int unit,
                    int& status) {
    BUILDSYS(m.FE_KEY_DATA, m.ASSEMBLY_PARAMS, m.ELEM_NODES, m.ELEM_NODE_START, m.NODE_DOF_START, m.CEQ_DOFS,
             m.CEQ_COEFFS, m.MPMCEQ, m.DOF_EQUATION, m.MSKY, m.SEGMENT_TABLE, m.SEGMENT_PROPERTIES, m.EA_TABLE,
             m.EA_TABLE_START, m.ELEMENT_GEOMETRY, m.ELEMENT_SEGMENT, m.BUOY_ATTACH, m.BUOY_PROPERTIES,
             m.NODE_COORDS, m.FE_ENVIRONMENT, FE_SEGTAB_LD, FE_SEGPROP_LD, FE_STATE_LD, m.ELEMENT_STIFFNESS,
             m.ELEMENT_MASS, m.ELEMENT_FORCE_MATRIX, m.SYSTEM_STIFFNESS, m.SYSTEM_MASS, m.PRESCRIBED_RHS,
             m.ELEMENT_STATE, m.ELEMENT_AXES, buoy_ints, FE_BUOYINT_LD, buoy_reals, FE_BUOYREAL_LD, unit,
             status);
}

// Reads the transfer functions from the shared vessel block, so that block must hold the data for
// the current vessel key.
void fd_tvq_model(FE_LINE_MODEL& m, float heading, std::span<float> SIGMA, std::span<float> SIGNIF,
                  std::span<float> EXTREME, std::span<float> TZ, float DURATION, int unit, int& status) {
    const FEM_VESSEL_RAO& rao = fem_vessel_rao();
    FD_TVQ(m.FE_KEY_DATA, m.ASSEMBLY_PARAMS, m.ELEM_NODES, m.ELEM_NODE_START, m.NODE_DOF_START, m.CEQ_DOFS, m.MPMCEQ,
           m.DOF_EQUATION, m.MSKY, m.CEQ_COEFFS, m.NODE_COORDS, m.NODE_STATIC_VECTORS, m.ELEMENT_FORCE_MATRIX,
           m.SYSTEM_STIFFNESS, m.SYSTEM_MASS, m.PRESCRIBED_RHS, m.ELEMENT_AXES, m.NODE_MARKS, m.FE_INT_PARAMS_1,
           m.FE_INT_PARAMS_2, m.ELEMENT_MARKS, m.FE_REAL_PARAMS, m.INERTIA_COEFFS, m.DRAG_FACTORS, m.ANALYSIS_FREQS,
           m.ANALYSIS_REALS, rao.RAO_VALUES, rao.RAO_FREQS, rao.RAO_DIRS, heading, m.FAIRLEAD_OFFSET, SIGMA, SIGNIF,
           EXTREME, TZ, DURATION, unit, status);
}

namespace {

// The analysis integrates over an even frequency grid: every step must
// differ from the mean step by at most 1e-4 of it, plus what storing the
// two frequencies in single precision may have moved them (half a unit in
// the last place each, and as much again for the mean of a grid built by
// adding steps); a fine grid of many points would otherwise fail on its
// own rounding.
bool evenly_spaced(std::span<const float> f) {
    // Grids of two or fewer points pass, since there is no second step to compare.
    if (f.size() < 3) return true;
    // Mean step over the whole grid. Example: 0.1, 0.2, 0.31 give a mean of 0.105; the first step
    // is off by 0.005, far above 1e-4 of the mean plus rounding, so the grid fails.
    const double mean = (static_cast<double>(f.back()) - f.front()) / static_cast<double>(f.size() - 1);
    constexpr double ulp = std::numeric_limits<float>::epsilon();
    for (std::size_t i = 1; i < f.size(); ++i) {
        const double a = f[i - 1], b = f[i];
        // The rounding allowance described above, scaled to the larger magnitude of the two
        // frequencies.
        const double rounding = 2.0 * ulp * std::max(std::abs(a), std::abs(b));
        if (std::abs((b - a) - mean) > 1.0e-4 * std::abs(mean) + rounding) return false;
    }
    return true;
}

// Each message line starts with one blank.
void message(int unit, const std::string& text) { fio::write_line(unit, " " + text); }

template <class V>
void allocate(int number, V& v, long n) {
    if (const auto& probe = linedyn_services().allocation_probe) probe(number);
    v.assign(static_cast<std::size_t>(n < 0 ? 0 : n), typename V::value_type{});
}

// The segment data the model divides by or takes roots of, and the table
// positions it reads; the number of the first bad segment, or 0.
int bad_segment(int NSEG, std::span<const int> SEGI, std::span<const float> SEGR, std::span<const float> TENS,
                std::span<const int> BUOYI, std::span<const float> BUOYR) {
    int first_el = 1;
    for (int s = 1; s <= NSEG; ++s) {
        const int* si = SEGI.data() + (s - 1) * FE_SEGINT_LD;
        const float* sr = SEGR.data() + (s - 1) * FE_SEGREAL_LD;
        const int nel = si[1], ibuoy = si[2], nea = si[3];
        const float D = sr[1], watfac = sr[5];
        if (nel < 1 || !(D > 0.0f) || watfac == 0.0f || nea > (FE_SEGREAL_LD - 9) / 2) return s;
        // Buoy b's row ends at b times the leading dimension, so each table needs at least that
        // length.
        if (ibuoy < 0 || static_cast<std::size_t>(ibuoy) * FE_BUOYINT_LD > BUOYI.size() ||
            static_cast<std::size_t>(ibuoy) * FE_BUOYREAL_LD > BUOYR.size())
            return s;
        if (ibuoy > 0) {
            const int nfz = BUOYI[static_cast<std::size_t>((ibuoy - 1) * FE_BUOYINT_LD)];
            if (nfz < 1 || 2 * nfz + 5 > FE_BUOYREAL_LD) return s;
        }
        const float EA0 = sr[2] * (PI_F / 4.0f * D * D) * sr[3];
        for (int e = first_el; e < first_el + nel; ++e) {
            const double Tm = 0.5 * (static_cast<double>(TENS[static_cast<std::size_t>(e - 1)]) +
                                     TENS[static_cast<std::size_t>(e)]);
            if (!(EA0 + Tm > 0.0)) return s;
        }
        first_el += nel;
    }
    return 0;
}

}  // namespace

// Short arrays are a caller error and throw. Bad segment data, an uneven spectrum grid, a failed
// allocation or a failing step is reported on UNIT and returns status -1. The steps run in a fixed
// order: counts into KD, allocation, vessel data, control arrays, INISYS, BUILDFEM, system matrix
// sizing, BUILDSYS and the analysis. Each step reads what the earlier ones stored.
void FREADM(std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> EXTREME, std::span<float> TZ,
            float DURATION, std::span<const float> VESPOS, float WAVE_DIR, int NSEG, std::span<const int> SEGI,
            std::span<const float> SEGR, std::span<const float> COORDS, std::span<const float> TENS,
            std::span<int> BUOYI, std::span<float> BUOYR, std::span<const float> CURR, int VKEY,
            std::span<const float> VRAO, std::span<const float> VFREQ, std::span<const float> VDIR,
            std::span<const float> SFREQ, std::span<const float> SDENS, float DEPTH, float X3GANC, int IBOTCO,
            int UNIT, int& status) {
    status = 0;
    if (NSEG < 1 || SEGI.size() < static_cast<std::size_t>(FE_SEGINT_LD * NSEG) ||
        SEGR.size() < static_cast<std::size_t>(FE_SEGREAL_LD * NSEG))
        throw std::logic_error("FREADM: segment rows shorter than NSEG");
    // Counted only after the rows are known to cover NSEG segments.
    const FE_COUNTS c = fe_counts(NSEG, SEGI);
    if (COORDS.size() < static_cast<std::size_t>(3 * c.NNOD) || TENS.size() < static_cast<std::size_t>(c.NNOD) ||
        CURR.size() < static_cast<std::size_t>(3 * c.NNOD) || VESPOS.size() < 6)
        throw std::logic_error("FREADM: node arrays shorter than the line's nodes");
    if (SIGMA.size() < static_cast<std::size_t>(c.NNOD) || SIGNIF.size() < static_cast<std::size_t>(c.NNOD) ||
        EXTREME.size() < static_cast<std::size_t>(c.NNOD) || TZ.size() < static_cast<std::size_t>(c.NNOD))
        throw std::logic_error("FREADM: result arrays shorter than the line's nodes");
    // Two density values per frequency, copied later into ANALYSIS_REALS.
    if (SDENS.size() < 2 * SFREQ.size())
        throw std::logic_error("FREADM: spectral densities shorter than twice the frequencies");
    if (const int s = bad_segment(NSEG, SEGI, SEGR, TENS, BUOYI, BUOYR); s > 0) {
        message(UNIT, "ERROR in FREADM: Invalid data in segment" + fio::edit_I(s, 3));
        status = -1;
        return;
    }

    if (!evenly_spaced(SFREQ)) {
        message(UNIT, "ERROR in FREADM: Frequencies of the wave spectrum are not evenly spaced");
        status = -1;
        return;
    }

    const LinedynServices& svc = linedyn_services();
    // The arrays keep their storage between calls; everything is cleared
    // here or zero-filled as it is sized below.
    FE_LINE_MODEL& m = freadm_work().model;
    // The arrays sized in the try block are zero-filled there and KD is reassigned below; these
    // fixed-size ones are cleared here instead.
    for (auto* v : {&m.FE_INT_PARAMS_1, &m.FE_INT_PARAMS_2, &m.ASSEMBLY_PARAMS}) std::fill(v->begin(), v->end(), 0);
    for (auto* v : {&m.FE_REAL_PARAMS, &m.FE_REAL_WORK, &m.FE_ENVIRONMENT}) std::fill(v->begin(), v->end(), 0.0f);
    std::fill(m.FAIRLEAD_OFFSET.begin(), m.FAIRLEAD_OFFSET.end(), 0.0);
    m.SYSTEM_STIFFNESS.clear();
    m.SYSTEM_MASS.clear();
    std::vector<int>& KD = m.FE_KEY_DATA;
    // Counts go where the set-up routines read them: KD(1) NSEG, KD(4) NEA, KD(8) NB, KD(16) NNOD,
    // KD(69) NEL and KD(76) NEQ. FEM_CONTROL_INIT copies KD(7) and KD(46) into its control arrays.
    KD.assign(100, 0);
    KD[1 - 1] = c.NSEG;
    KD[2 - 1] = FE_SEGTAB_LD;
    KD[3 - 1] = FE_SEGPROP_LD;
    KD[4 - 1] = c.NEA;
    KD[6 - 1] = FE_GEOM_LD;
    KD[7 - 1] = 3;
    KD[8 - 1] = c.NB;
    KD[12 - 1] = FE_STATE_LD;
    KD[13 - 1] = 1;
    KD[15 - 1] = 1;
    KD[16 - 1] = c.NNOD;
    KD[18 - 1] = 5;
    KD[19 - 1] = 2;
    KD[20 - 1] = 3;
    KD[36 - 1] = 1;
    // IBOTCO is passed on unchanged in KD(38).
    KD[38 - 1] = IBOTCO;
    KD[40 - 1] = 5;
    KD[46 - 1] = 1;
    KD[47 - 1] = 1;
    KD[53 - 1] = 1;
    KD[69 - 1] = c.NEL;
    KD[75 - 1] = 1;
    KD[76 - 1] = c.NEQ;
    KD[77 - 1] = 1;

    // bad_segment has required at least one element per segment, so NEL ≥ 1 and NEQ ≥ 0 here.
    const long NEL = c.NEL, NNOD = c.NNOD, NDOF = c.NDOF, NEQ = c.NEQ < 0 ? 0 : c.NEQ, NSEGL = c.NSEG,
               NB = c.NB;
    try {
        allocate(1, m.ELEMENT_MARKS, NEL);
        allocate(2, m.INERTIA_COEFFS, 3 * NEL);
        allocate(3, m.DRAG_FACTORS, 6 * NEL);
        allocate(4, m.ELEM_NODES, 2 * NEL);
        allocate(5, m.ELEM_NODE_START, NEL + 1);
        allocate(6, m.MSC, NDOF);
        allocate(7, m.NODE_DOF_START, NNOD + 1);
        allocate(8, m.CEQ_DOFS, 6);
        allocate(9, m.MPMCEQ, 7);
        allocate(10, m.DOF_EQUATION, NDOF);
        allocate(11, m.MSKY, NEQ);
        allocate(12, m.CEQ_COEFFS, 6);
        allocate(13, m.NODE_MARKS, NNOD);
        allocate(14, m.SEGMENT_TABLE, FE_SEGTAB_LD * NSEGL);
        allocate(15, m.SEGMENT_PROPERTIES, FE_SEGPROP_LD * NSEGL);
        allocate(16, m.EA_TABLE, c.NEA);
        allocate(17, m.EA_TABLE_START, NSEGL + 1);
        allocate(18, m.ELEMENT_GEOMETRY, FE_GEOM_LD * NEL);
        allocate(19, m.ELEMENT_SEGMENT, NEL);
        allocate(20, m.BUOY_ATTACH, 3 * NB);
        allocate(21, m.BUOY_PROPERTIES, 9 * NB);
        allocate(22, m.NODE_COORDS, 3 * NNOD);
        allocate(23, m.NODE_STATIC_VECTORS, 3 * NNOD);
        allocate(24, m.ELEMENT_STIFFNESS, 36 * NEL);
        allocate(25, m.ELEMENT_MASS, 36 * NEL);
        allocate(26, m.ELEMENT_FORCE_MATRIX, 36 * NEL);
        allocate(29, m.ELEMENT_AXES, 9 * NEL);
        allocate(30, m.ELEMENT_STATE, FE_STATE_LD * NEL);
        allocate(31, m.PRESCRIBED_RHS, 6 * NEQ);
        allocate(32, m.ANALYSIS_FREQS, static_cast<long>(SFREQ.size()));
        allocate(33, m.ANALYSIS_REALS, 2 * static_cast<long>(SFREQ.size()));

        FEM_VESSEL_RAO& rao = fem_vessel_rao();
        // Vessel data are rebuilt only when VKEY differs from the stored key. The key is -999
        // while rebuilding and becomes VKEY only after the copy completes.
        if (VKEY != rao.key) {
            rao.key = -999;
            rao.RAO_VALUES.clear();
            rao.RAO_FREQS.clear();
            rao.RAO_DIRS.clear();
            if (const auto& probe = svc.allocation_probe) probe(34);
            // Two parts for each direction, frequency and each of the six degrees of freedom: the
            // (2, NDIR, NFRQ, 6) layout FEM_VESSEL_RAO_PREP writes.
            rao.RAO_VALUES.assign(2 * VDIR.size() * VFREQ.size() * 6, 0.0f);
            rao.RAO_FREQS.assign(VFREQ.size(), 0.0f);
            rao.RAO_DIRS.assign(VDIR.size(), 0.0f);
            if (VRAO.size() < rao.RAO_VALUES.size())
                throw std::logic_error("FREADM: vessel transfer functions shorter than their lists");
            svc.FEM_VESSEL_RAO_PREP(rao.RAO_VALUES, rao.RAO_FREQS, rao.RAO_DIRS, VRAO, VFREQ, VDIR);
            rao.key = VKEY;
        }
    } catch (const std::bad_alloc&) {
        message(UNIT, "ERROR in FREADM: Memory allocation failed");
        status = -1;
        return;
    }

    // Heading of the waves in model axes for the driver.
    const float heading = ANGLE_0_2PI(-WAVE_DIR);

    // Both read their counts from KD, which must be complete by now.
    FEM_CONTROL_INIT(m.FE_KEY_DATA, m.FE_INT_PARAMS_1, m.FE_INT_PARAMS_2, m.ELEMENT_MARKS, m.FE_REAL_WORK,
                     m.FE_REAL_PARAMS, m.NODE_MARKS, DEPTH, SFREQ, static_cast<int>(SFREQ.size()));
    INISYS(m.FE_KEY_DATA, m.SEGMENT_TABLE, m.SEGMENT_PROPERTIES, m.EA_TABLE, m.EA_TABLE_START,
           m.ELEMENT_GEOMETRY, m.ELEMENT_SEGMENT, m.BUOY_ATTACH, m.BUOY_PROPERTIES, m.NODE_COORDS,
           m.FE_ENVIRONMENT, m.NODE_STATIC_VECTORS, m.INERTIA_COEFFS, m.DRAG_FACTORS, SEGI, SEGR, BUOYI, BUOYR,
           COORDS, TENS, CURR, VESPOS, m.FAIRLEAD_OFFSET, DEPTH, X3GANC);

    // BUILDFEM needs only KD, and its skyline length is needed to size the system matrices below.
    svc.BUILDFEM(m, UNIT, status);
    if (status != 0) {
        message(UNIT, "ERROR in FREADM: Error return from BUILDFEM");
        status = -1;
        return;
    }

    // The system matrices hold only the skyline profile.
    try {
        // Read after BUILDFEM, which runs PRASS on these assembly parameters.
        const long nsky = m.ASSEMBLY_PARAMS[AP_NSKY - 1];
        allocate(28, m.SYSTEM_STIFFNESS, nsky);
        allocate(27, m.SYSTEM_MASS, nsky);
    } catch (const std::bad_alloc&) {
        message(UNIT, "ERROR in FREADM: Memory allocation failed");
        status = -1;
        return;
    }

    // BUILDSYS needs the tables from INISYS, the numbering from BUILDFEM and the sized system
    // matrices.
    svc.BUILDSYS(m, BUOYI, BUOYR, UNIT, status);
    if (status != 0) {
        message(UNIT, "ERROR in FREADM: Error return from BUILDSYS");
        status = -1;
        return;
    }
    // Optional hook that sees the assembled model before the analysis.
    if (svc.model_built) svc.model_built(m);

    // The spectrum in double precision for the driver.
    for (std::size_t i = 0; i < SFREQ.size(); ++i) m.ANALYSIS_FREQS[i] = SFREQ[i];
    for (std::size_t i = 0; i < 2 * SFREQ.size(); ++i) m.ANALYSIS_REALS[i] = SDENS[i];
    // FD_TVQ fills the node results SIGMA, SIGNIF, EXTREME and TZ, each checked above to hold at
    // least NNOD entries.
    svc.FD_TVQ(m, heading, SIGMA, SIGNIF, EXTREME, TZ, DURATION, UNIT, status);
    if (status != 0) {
        message(UNIT, "ERROR in FREADM: Error return from FD_TVQ");
        status = -1;
    }
}

}  // namespace talvex
