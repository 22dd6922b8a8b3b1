// The line-statics routines that the tension computations call, reached
// through one table so that tests can install doubles returning chosen
// node tensions, coordinates and statuses.  By default each entry is the
// routine of that name in statics/linecomp_dispatch.
#pragma once

#include <array>
#include <complex>
#include <functional>
#include <span>
#include <string_view>

#include "motions/wf_stats.hpp"
#include "numerics/strided.hpp"
#include "services/io_units.hpp"

namespace talvex {

struct TensionServices {
    std::function<void(int LINE, int MODE, float ZANC, float ZFAIR, int IONEEL, int NCUR, const float* ZLEV,
                       const float* V1, const float* V2, float* COORD, float* TENS, float* ANGLE,
                       float* EXTRA, float& X, float& T, float& FX, float& FY, float& FZ, float& SUSP,
                       float& GROUND, float& TANCH, int ISTART, float& A, int& IBOT, int IUNIT, int& status)>
        LINE_CONFIGURATION;
    std::function<void(int NSEG, int LINPTY, const int* SEGI, float* FNODE, const float* TENS,
                       const float* ANGN, int NNODE, const float* COORD, const float* V1, const float* V2,
                       const float* ZLEV, int NCUR, int IUNIT, int& status)>
        F_NODE;
    // Observer of the pretension optimisation: called once per improvement
    // pass with the critical line and its horizontal tension at the offset
    // (N).  Empty by default.
    std::function<void(int line, float hoff)> TENOPT_PASS;
    // Called at the end of each improvement pass with the number of line
    // triples the pass examined.  Empty by default.
    std::function<void(int triples)> TENOPT_PASS_END;
    // The motion statistics and line models of the dynamic line tension, as
    // the routines of the same names (motions/wf_stats, motions/
    // lf_motion_stats, tension/line_tension_models).
    std::function<void(std::span<const int> units, int NDOF, int power, float heading,
                       const HydroArray<std::complex<float>>& H, StridedView<const float> fre,
                       StridedView<const float> dir, StridedView2<const float> S, StridedView<const float> sfre,
                       StridedView<const float> sdir, float duration, const std::array<float, 3>& point,
                       float angle, float elevation, float* sdev, float* significant, float* extreme, float* tz,
                       float* width, StridedView2<float> RESP, int& status)>
        WFSTAT;
    std::function<void(std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int NDOF, bool& NEWLIN, bool PRTLIN,
                       float DURATION, std::span<const float> POS, const float* POINT, std::span<const float> ANGLES,
                       std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> XMAX,
                       std::span<float> TZERO, std::span<float> RESPBW, std::span<float> PEAKFR, bool& STABLE,
                       int& ISTAT)>
        LFSTAT;
    std::function<void(int LINE, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int ITRFIL, int IPRINT,
                       int IPUNIT, float TSTAT, float ANGLE, float XHOR, float SIGX, float TZX, float DURATION,
                       int NF, const float* omega, const float* Sx, const int* SEGI, const float* SEGR, int LINPTY,
                       int NSEG, int NEL, int IBOTCO, float ANBOT, float ZF, float ZA, float& SIGT, float& SIGNIF,
                       float& EXTREME, float& TZT, float& WIDTH, float& DCONST, float& DAMPF, float& ESHARE,
                       int& status)>
        SIMPLEDYN;
    std::function<void(int IUNIT, int LINE, std::string_view MODE, int IFLAG, float T1, float T2,
                       std::span<const float> POS, int NCUR, const float* ZLEV, const float* V1, const float* V2,
                       float* COORD, float* TENS, float* ANGLE, float* R1, float* R2, float* R3, float* R4,
                       int& status)>
        SAFFAC;
    // The frequency-domain line model (linedyn/freadm), in its argument order.
    std::function<void(std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> EXTREME,
                       std::span<float> TZ, float DURATION, std::span<const float> VESPOS, float WAVE_DIR, int NSEG,
                       std::span<const int> SEGI, std::span<const float> SEGR, std::span<const float> COORDS,
                       std::span<const float> TENS, std::span<int> BUOYI, std::span<float> BUOYR,
                       std::span<const float> CURR, int VKEY, std::span<const float> VRAO,
                       std::span<const float> VFREQ, std::span<const float> VDIR, std::span<const float> SFREQ,
                       std::span<const float> SDENS, float DEPTH, float X3GANC, int IBOTCO, int UNIT, int& status)>
        FREADM;
};

TensionServices& tension_services();
void reset_tension_services();

}  // namespace talvex
