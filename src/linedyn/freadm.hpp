// Entry of the frequency-domain line model: FREADM builds the model of one
// line from its segments, static shape and buoys, assembles it and runs
// the analysis of one sea state.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "linedyn/fe_model.hpp"
#include "linedyn/linedyn_services.hpp"

namespace talvex {

// The vessel transfer functions in model axes, kept between calls and
// rebuilt when the vessel-data key handed over changes (the key starts at
// -999, which no vessel data set carries).
struct FEM_VESSEL_RAO {
    int key = -999;
    std::vector<float> RAO_VALUES;  // (2, directions, frequencies, 6)
    std::vector<float> RAO_FREQS;
    std::vector<float> RAO_DIRS;
};
FEM_VESSEL_RAO& fem_vessel_rao();
void reset_fem_vessel_rao();

// The work arrays of FREADM, kept between calls: a run analyses many sea
// states of the same lines, and allocating about 1 MB per call (which the C
// library hands back to the kernel on release) made the cost per element
// grow with the line.  Every call zero-fills what it uses, so nothing of a
// previous line is seen; the reset releases the memory.
struct FREADM_WORK {
    FE_LINE_MODEL model;
};
FREADM_WORK& freadm_work();
void reset_freadm_work();

// The real BUILDFEM and BUILDSYS on the arrays of one model (the buoy
// tables are the caller's, leading dimensions 2 and 17).
void buildfem_model(FE_LINE_MODEL& m, int unit, int& status);
void buildsys_model(FE_LINE_MODEL& m, std::span<int> buoy_ints, std::span<float> buoy_reals, int unit,
                    int& status);

// The real FD_TVQ on the arrays of one model, with the wave heading in
// model axes.
void fd_tvq_model(FE_LINE_MODEL& m, float heading, std::span<float> SIGMA, std::span<float> SIGNIF,
                  std::span<float> EXTREME, std::span<float> TZ, float DURATION, int unit, int& status);

// Builds and analyses one line.  SIGMA, SIGNIF, EXTREME, TZ: the node
// results (NNOD each); DURATION of the sea state (s); VESPOS the vessel
// reference position (six values); WAVE_DIR the wave direction relative to
// the vessel (rad); SEGI (5, NSEG), SEGR (29, NSEG) the segment rows;
// COORDS (3, NNOD) and TENS (NNOD) the static shape; BUOYI (2, .) and
// BUOYR (17, .) the buoy tables; CURR (3, NNOD) the current at the nodes;
// VKEY the vessel-data key with the transfer functions VRAO (2, directions,
// frequencies, 6), their frequencies VFREQ and directions VDIR; SFREQ and
// SDENS the wave spectrum (evenly spaced frequencies; the densities of the
// wind sea, then of the swell); DEPTH the water depth; X3GANC the anchor level;
// IBOTCO the bottom-contact option.  status 0, or -1 after a message on UNIT.
void FREADM(std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> EXTREME, std::span<float> TZ,
            float DURATION, std::span<const float> VESPOS, float WAVE_DIR, int NSEG, std::span<const int> SEGI,
            std::span<const float> SEGR, std::span<const float> COORDS, std::span<const float> TENS,
            std::span<int> BUOYI, std::span<float> BUOYR, std::span<const float> CURR, int VKEY,
            std::span<const float> VRAO, std::span<const float> VFREQ, std::span<const float> VDIR,
            std::span<const float> SFREQ, std::span<const float> SDENS, float DEPTH, float X3GANC, int IBOTCO,
            int UNIT, int& status);

}  // namespace talvex
