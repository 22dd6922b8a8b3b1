// Readers of WAMIT output: the header values of the log (gravity, length
// scale, water depth and density) and the numeric files of mean wave-drift
// coefficients (extension 8 or 9) and motion transfer functions
// (extension 4).
//
// The numeric readers work in two passes over the same open unit: pass 1
// (or any value below 2) scans the file for its title, period and heading
// counts, block length and orders, and rewinds it; the caller then sizes its
// tables (periods, heading count + 1); pass 2 reads the records into them,
// placed so that frequencies and headings increase with the index.
#pragma once

#include <complex>
#include <span>
#include <string>

namespace talvex {

inline constexpr int WAMIT_MAX_BLOCK = 1000;  // records of one period and heading
inline constexpr float WAMIT_DEPTH_INFINITE = 1.0e6f;

// Reads gravity, length scale, depth and density from the log on unit lun
// (positioned at its beginning).  The depth is set only when a number (or
// "infinite": 1.0E6 m) follows "Water depth"; a density below 100 is taken
// in t/m3 and multiplied by 1000.  ierr -1 after the lines on iuerr, else
// left as it was.
void WAMPAR(int lun, float& gravity, float& length_scale, float& depth, float& density, int iuerr,
            int& ierr);

// Mean wave-drift coefficients.  frequencies (period count), headings
// (heading extent) and drift (heading extent x period count x dof, first
// index fastest) are touched in pass 2 only; in pass 2 `headings_count` is
// the heading extent, one more than the count of the scan, and the last
// heading place is left to the caller.  ierr -1 after the lines on iuerr,
// else left as it was.
void READ_WAMIT_DRIFT(int lun, int iuerr, int pass, float length_scale, float gravity, float density,
                      int& title_flag, int& periods, int& headings_count, int& block_length, int& period_order,
                      int& heading_order, int dof, std::span<float> frequencies, std::span<float> headings,
                      std::span<float> drift, std::string& title, int& ierr);

// Motion transfer functions, in the same two passes; motion is indexed
// (mode 1-6, period, heading), first index fastest.
void READ_WAMIT_RAO(int lun, int iuerr, int pass, float length_scale, int& title_flag, int& periods,
                    int& headings_count, int& period_order, int& heading_order, std::span<float> frequencies,
                    std::span<float> headings, std::span<std::complex<float>> motion, std::string& title,
                    int& ierr);

}  // namespace talvex
