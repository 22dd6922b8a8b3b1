// The frequency-domain analysis of one line for one sea state: work
// storage, integration points and frequency grid, the vessel motion at the
// line, the sea-state solution and the tension statistics, with a second
// pass for non-Rayleigh wave-frequency tension peaks.
#pragma once

#include <span>

namespace talvex {

// The model arrays as FREADM built them; ANALYSIS_FREQS (NFREQ) is replaced
// by the regular frequency grid and ANALYSIS_REALS (NFREQ, 2: wind sea,
// swell) is scaled by a second pass.  WAVE_DIR is the wave direction in
// model axes (rad, [0, 2 pi)).  SIGMA, SIGNIF, EXTREME, TZ receive the node
// results; DURATION is the duration of the short-term statistics (s).
// status 0, or negative after a report on unit.
void FD_TVQ(std::span<const int> FE_KEY_DATA, std::span<const int> ASSEMBLY_PARAMS, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
            std::span<const int> CEQ_DOFS, std::span<const int> MPMCEQ, std::span<const int> DOF_EQUATION,
            std::span<const int> MSKY, std::span<const double> CEQ_COEFFS, std::span<const double> NODE_COORDS,
            std::span<const double> NODE_STATIC_VECTORS, std::span<const double> ELEMENT_FORCE_MATRIX,
            std::span<const double> SYSTEM_STIFFNESS, std::span<const double> SYSTEM_MASS,
            std::span<const double> PRESCRIBED_RHS, std::span<const double> ELEMENT_AXES,
            std::span<const int> NODE_MARKS, std::span<const int> FE_INT_PARAMS_1,
            std::span<const int> FE_INT_PARAMS_2, std::span<const int> ELEMENT_MARKS,
            std::span<const float> FE_REAL_PARAMS, std::span<const float> INERTIA_COEFFS,
            std::span<const float> DRAG_FACTORS, std::span<double> ANALYSIS_FREQS, std::span<double> ANALYSIS_REALS,
            std::span<const float> RAO_VALUES, std::span<const float> RAO_FREQS, std::span<const float> RAO_DIRS,
            float WAVE_DIR, std::span<const double> FAIRLEAD_OFFSET, std::span<float> SIGMA,
            std::span<float> SIGNIF, std::span<float> EXTREME, std::span<float> TZ, float DURATION, int unit,
            int& status);

}  // namespace talvex
