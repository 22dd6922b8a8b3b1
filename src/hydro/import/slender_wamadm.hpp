// The viscous excitation and damping driver of the motion precalculation:
// motion transfer functions with the linearised drag of a slender-element
// hull model, computed on the precalculation grid and stored as the
// vessel's wave-frequency transfer functions.
#pragma once

#include <array>
#include <complex>
#include <span>
#include <string_view>

#include "numerics/hydro_array.hpp"

namespace talvex {

inline constexpr const char* SLENDER_MODEL_FILE = "wam.inp";
inline constexpr float SLENDER_WATER_DENSITY = 1025.0f;
inline constexpr float SLENDER_DIRECTION_TOL = 1.0E-5f;

// wfm (NF, ND2, 6), wfm_fre, wfm_dir, wfm_isympr: the results, replaced only
// on success.  The grid: wff_fre (NF), wff_dir (ND), wff_isympr (0 full
// circle, 1 half, 2 quarter), smass (6 x 6), stif (3 x 3 heave, roll,
// pitch, column by column), amass and bdamp (6, 6, NF), wff (6, ND, NF).
// The wave spectrum: nspec points wspec with densities sspec.  model_file:
// the slender-element model, opened on the file unit (element 3 of units,
// the unit list from the input unit on); warnings of the motion solution
// go to the output unit (element 2).  status 0, or -1 after the failure was
// reported (through TVQERR_TEXT under "WAMADM", or the singular-matrix
// message of the motion solution); wfm and its lists are then unchanged.
void WAMADM(HydroArray<std::complex<float>>& wfm, HydroArray<float>& wfm_fre, HydroArray<float>& wfm_dir,
            int& wfm_isympr, const HydroArray<float>& wff_fre, const HydroArray<float>& wff_dir, int wff_isympr,
            int unused, const HydroArray<float>& smass, const std::array<float, 9>& stif,
            const HydroArray<float>& amass, const HydroArray<float>& bdamp,
            const HydroArray<std::complex<float>>& wff, int nspec, const float* wspec, const float* sspec,
            std::string_view model_file, std::span<const int> units, int& status);

}  // namespace talvex
