// Opening of a ZVF results interface file (variants ZVN, ZVF, ZVU) and the
// readers of one floating body's hydrodynamic data on it: motion transfer
// functions, frequency-independent matrices, mean drift and wave-drift
// damping.  Values come out in SI units and in the global system.
//
// Every reader returns four message lines of 80 characters and a status:
// 0 success, or 1, 112, 113, 114, 116 or a status of the results layer;
// callers treat every value other than 0 as a failure (the drift reader's
// damping indicator -1 comes with status 0, see below).
#pragma once

#include <array>
#include <complex>
#include <span>
#include <string>

namespace talvex {

// Number of lines and their length in the readers' message texts.
inline constexpr int ZVF_MESSAGE_LINES = 4;
inline constexpr std::size_t ZVF_MESSAGE_LENGTH = 80;
using ZvfMessages = std::array<std::string, ZVF_MESSAGE_LINES>;

// Opens the interface file prefix + name + "." + extension (extension "ZVN",
// "ZVF" or "ZVU", compared without regard to case) as MD-file 1 of the
// results layer for the readers below.  units: the CD-array file units
// (1, 2), the unit number of MD-file 1 (3) and the sequential unit of a ZVF
// or ZVU file (4).  The first call of the run sets up the message library on
// output_unit and opens the interface-file toolkit; later calls first close
// the previous interface file.  status 0, or negative after a message.
void WZVFIN(int output_unit, const std::array<int, 4>& units, const std::string& prefix,
            const std::string& name, const std::string& extension, int& status);

// Motion transfer functions of body `body`:
//   wfm  (6, max_freq, max_dir), degree of freedom fastest, complex, >= 6*max_freq*max_dir
//   fre  (max_freq) frequencies of the last direction, ascending
//   dir  (max_dir)  directions, ascending
// nfreq, ndir: numbers found on the file (also when above the maxima);
// depth in m (10000.0 for infinite depth); text: 132 characters, with its
// trimmed length text_length (4 to 72).
void RWFMZVF(std::span<std::complex<float>> wfm, std::span<float> fre, std::span<float> dir, int body,
             int max_freq, int max_dir, int& nfreq, int& ndir, float& depth, int& text_length, std::string& text,
             ZvfMessages& messages, int& status);

// Frequency-independent matrices of body `body` for n = 3 (surge, sway,
// yaw) or 6 degrees of freedom, each n x n column by column (>= n*n values):
// mass, added mass at the lowest frequency of direction index 1, viscous
// damping, hydrostatic restoring; the centre of gravity in the global
// system (m).  max_freq: capacity of the frequency work list.  text: 72
// characters, with its trimmed length text_length (4 to 72).
void RMASZVF(std::span<float> mass, std::array<float, 3>& cog, std::span<float> added_mass,
             std::span<float> damping, std::span<float> restoring, int body, int max_freq, int n,
             int& text_length, std::string& text, ZvfMessages& messages, int& status);

// Mean drift coefficients and wave-drift damping of body `body`:
//   drift   (max_dir, max_freq, n), direction fastest, >= max_dir*max_freq*n
//   damping (max_dir, max_freq, n, 3), >= max_dir*max_freq*n*3
//   indicator: 1 damping read, 0 none on the file, -1 not readable (left
//              unchanged when the reader ends before the damping step)
//   fre (max_freq), dir (max_dir): ascending lists as in RWFMZVF
// text: 132 characters, with its trimmed length text_length (4 to 72).
void RWDCZVF(std::span<float> drift, std::span<float> damping, int& indicator, std::span<float> fre,
             std::span<float> dir, int body, int max_freq, int max_dir, int n, int& nfreq, int& ndir,
             int& text_length, std::string& text, ZvfMessages& messages, int& status);

}  // namespace talvex
