// RASCIIN: reads a table of numbers (a head of text lines, then rows of
// numbers) from a text file into a caller's array, in two calls: a scan
// that counts columns and rows, and a read that fills the array.
#pragma once

#include <span>
#include <string>

namespace talvex {

inline constexpr int RASCIIN_SCAN = -2;
inline constexpr int RASCIIN_READ = 2;
// Values accepted per row by the read; words examined per line by the scan.
inline constexpr int RASCIIN_MAX_READ_VALUES = 100;
inline constexpr int RASCIIN_MAX_SCAN_WORDS = 80;
// The -99999.0 of the unread single-column elements.
inline constexpr float RASCIIN_UNREAD = -99999.0f;

// array holds ND1 x ND2 reals column by column: value k of row i goes to
// array[(i - 1) + (k - 1) * ND1].  Messages go to screen_unit when
// screen_level > 0 and also to report_unit when file_level > 1.  status 0
// success, 1 fewer rows read (NSAMP says how many), -1 error.
void RASCIIN(int IREAD, int IOP, int unit, std::string& file_name, int ND1, int ND2, int NSER,
             int& NSAMP, int& NHEAD, std::span<float> array, int& NCOL, int& NROW, float& SAMP,
             int screen_level, int file_level, int screen_unit, int report_unit, int& status);

}  // namespace talvex
