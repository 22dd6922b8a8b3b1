// Spectral density matrices of the low-frequency (LF) excitation of the
// vessel: the slow-drift wave forces (Newman's approximation from the mean
// drift coefficients) and the wind-gust forces, on the LF frequency grid
// mu_k = (k - 1) d_omega, d_omega the step of the sea spectrum.
//
// Spectra are HydroArray<float> (nLF, ndof, ndof), ndof 3 or 6, in
// (force a)(force b) s/rad, symmetric in the last two indices.
#pragma once

#include <span>

#include "numerics/hydro_array.hpp"

namespace talvex {

// Slow-drift force spectra SF at the heading psi (rad) on the nLF = mu.size()
// frequencies it writes into mu; SF must be allocated (nLF, ndof, ndof) and
// is cleared first.  Reports under WAVFOR on unit with status -1: 3 no drift
// coefficients, 1 a non-equidistant sea, 4 (warning) a sea of fewer than
// 2 nLF frequencies, 5 storage not obtained.  status is left alone on success.
void WAVFOR(float psi, std::span<float> mu, HydroArray<float>& SF, int unit, int& status);

// SFd from WAVFOR, SFw the wind-gust spectra 4 U^2 S_u(mu) C C^T with C the
// wind coefficients at the relative wind direction, SF = SFd + SFw.  status
// 0; -1 when WAVFOR failed (SFw and SF untouched); -2 for an unknown wind
// spectrum letter (reported, SF not formed).  SFw and SF are given the shape
// of SFd when they have another.
void FOSPLF(float psi, std::span<float> mu, HydroArray<float>& SF, HydroArray<float>& SFd, HydroArray<float>& SFw,
            int unit, int& status);

}  // namespace talvex
