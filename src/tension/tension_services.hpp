// The line-statics routines that the tension computations call, reached
// through one table so that tests can install doubles returning chosen
// node tensions, coordinates and statuses.  By default each entry is the
// routine of that name in statics/linecomp_dispatch.
#pragma once

#include <functional>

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
};

TensionServices& tension_services();
void reset_tension_services();

}  // namespace talvex
