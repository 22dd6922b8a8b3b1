// Sea-state wave spectra: the directional wave spectrum table built from
// the parametric sea state (SPEC), the spectral densities beneath it and
// the cosine-power spreading weights.
//
// The table S(0:MAXFRE, 0:MAXDIR) is stored column by column with leading
// dimension MAXFRE + 1: column 0 holds the frequencies (rad/s), row 0 the
// directions (rad), S(i, j) the density (m^2 s/rad) of direction j at
// frequency i.  All reals are single precision.
#pragma once

#include <array>
#include <span>

#include "model/env_state.hpp"

namespace talvex {

// Fills the wave spectrum table from the sea state; see the .cpp for the
// steps.  wave: nonzero when waves are present; swell: 1 when a swell is
// present; type: 1 PM-1, 2 PM-2, 3 JONSWAP, 4 numerical (left alone),
// 5 DPS, 6 Ochi-Hubble; theta0: mean wave direction (rad); ncos: cosine
// power of the spreading (0 long-crested); p: the seven spectrum
// parameters (alpha is set for JONSWAP); hss, tps, dts, swell_dir:
// the swell (tps and dts may be raised in place).  table holds at least
// (maxfre + 1) * (maxdir + 1) reals.  Parameter lines go to report_unit
// when print_level > 3, errors to err_unit.  status is set to -1 after a
// reported error and left unchanged otherwise.
void SPEC(int& wave, int& swell, int& type, float& theta0, int& ncos, EnvParameters& p,
          float& hss, float& tps, float& dts, float& swell_dir, int maxfre, int maxdir, int& nfre,
          int& ndir, std::span<float> table, int print_level, int err_unit, int report_unit,
          int& status);

// Two-parameter Pierson-Moskowitz density at omega (rad/s); omega is
// raised in place to 1e-4 when at or below 1e-4; g is not used.
float PMSPEC(float hs, float tz, float& omega, float g);

// JONSWAP density at omega (rad/s).
float JOSPEC(float omega_p, float alpha, float beta, float gamma, float sigma_a, float sigma_b,
             float omega, float g);

// The two Ochi-Hubble components at the n frequencies omega, into s1 and s2.
void OHSPEC(std::span<const float> omega, float hs1, float tp1, float lambda1, float hs2,
            float tp2, float lambda2, int n, std::span<float> s1, std::span<float> s2);

// Double-peaked (Torsethaugen) density on the equidistant list f0,
// f0 + df, ...; unit 1: circular frequency and density per rad/s,
// otherwise Hz and density per Hz.
void DPSPEC(float g, int unit, int n, float f0, float df, std::span<float> s, float hs, float tp);

// Splits the sea state into its primary and secondary peaks; kind 1
// wind-dominated, 0 swell-dominated.  print >= 1 shows the split.
void DPS_PARTITION(float g, int print, float hs, float tp, float& h1, float& t1, float& gamma1,
                   float& h2, float& t2, float& gamma2, int& kind);
// The primary (JONSWAP-like) and the secondary (gamma 1) peak on the
// equidistant list; add 1 adds to the list, anything else clears it first.
void DPS_PRIMARY_PEAK(int unit, int add, float h, float tp, float gamma, float f0, float df, int n,
                      std::span<float> s);
void DPS_SECONDARY_PEAK(int unit, int add, float h, float tp, float f0, float df, int n,
                        std::span<float> s);

// Directional spreading.  Mode 1: nd directions (11 when given as 0)
// theta0 - pi/2 + i pi/(nd + 1) with weights |cos|^n normalised by their
// sum (kind other than 2) or their trapezoidal integral (kind 2).  Other
// modes: one direction theta0 with weight 1.  pair = (theta0, n).
void DIRFAC(int mode, const std::array<float, 2>& pair, int& nd, std::span<float> directions,
            std::span<float> weights, int kind, int test_print, int unit);

}  // namespace talvex
