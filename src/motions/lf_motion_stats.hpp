// Short-term statistics of the LF motion of a vessel point from the
// stochastically linearised LF model, which is built on request and kept
// between calls.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "motions/lf_modal.hpp"
#include "services/io_units.hpp"

namespace talvex {

// The LF model of the last rebuild: covariances at the reference point,
// linearised matrices, force spectra and modal representation.
struct LfStoredModel {
    bool built = false;
    LfMatrix Cxx, Cvv, BLIN, KLIN;
    HydroArray<float> SFORCE, SDRIFT, SWIND;
    std::vector<float> FREQ;
    LfComplex EIGVAL, EIGVEC, MODFRC;
};
LfStoredModel& lf_stored_model();
void reset_lf_stored_model();

// The report when the vessel's mass has not been read.
inline constexpr std::string_view NO_VESSEL_MASS =
    "No vessel mass has been read: read the vessel's mass (SYSTEM READ, MASS) first";

// IUNITS: the unit vector (2 output, 4 report, 11 errors).  NDOF components
// (1 or n = POS.size()) at POINT in the axes ANGLES.  NEWLIN set (or no
// model stored for this n) rebuilds the model; it is cleared after a stable
// rebuild.  PRTLIN offers the coefficient matrices and the eigensystem.
// Outputs of NDOF values; RESPBW and PEAKFR only without Rayleigh peaks.
// ISTAT 0, -1 after a report under LFSTAT, or a lower level's negative
// status.  An unstable model is warned about and leaves the results 0.
void LFSTAT(std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int NDOF, bool& NEWLIN, bool PRTLIN,
            float DURATION, std::span<const float> POS, const float* POINT, std::span<const float> ANGLES,
            std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> XMAX, std::span<float> TZERO,
            std::span<float> RESPBW, std::span<float> PEAKFR, bool& STABLE, int& ISTAT);

}  // namespace talvex
