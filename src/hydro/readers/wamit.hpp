// Readers of WAMIT output: the header values of the log (gravity, length
// scale, water depth and density) and the numeric files of mean wave-drift
// coefficients (extension 8 or 9) and motion transfer functions
// (extension 4).
//
// The numeric readers work in two passes over the same open unit: pass 1
// (or any value below 2) scans the file for its title and the counts of its
// grid, and rewinds it; the caller then sizes its tables (periods, heading
// count + 1); pass 2 reads the records into them.  The grid is built from
// the values, not from the order of the records: the distinct periods
// (decreasing, so that the frequencies increase), values of the first
// column that differ at the digits the file gives being different periods;
// the distinct headings brought to 0 ... 360 degrees (increasing; 180 and
// -180 are one heading), equal ones merged within a tolerance; and the
// distinct modes.  Every record is placed by look-up; a cell given twice or
// missing, a record with a value too few or too many, a file that ends
// inside a record or a period, and two values of the first column that
// single precision cannot tell apart are refused with a message that names
// the file and the place.  A message names a value of the first column as
// the file writes it, as a period, or as a frequency where the periods
// listed by the log beside the file show that the column holds circular
// frequencies.
#pragma once

#include <complex>
#include <span>
#include <string>

namespace talvex {

inline constexpr int WAMIT_MAX_BLOCK = 1000;  // records of one period and heading
inline constexpr float WAMIT_DEPTH_INFINITE = 1.0e6f;

// The name of the WAMIT log beside a WAMIT file: the file-name part up to
// and with its first point, followed by "out", in the file's directory
// ("runs/v1.2/hull.4" gives "runs/v1.2/hull.out", "runs/hull" gives
// "runs/out").
std::string wamit_log_name(const std::string& file);

// Connects the WAMIT log to unit (an existing file, for reading); 0, or the
// positive status of the open.
int open_wamit_log(int unit, const std::string& log);

// Reads gravity, length scale, depth and density from the log on unit lun
// (positioned at its beginning): the first "Gravity:" line, however far
// into the log, and the line after it.  The depth is set only when a number (or
// "infinite": 1.0E6 m) follows "Water depth", the density only when the
// line holds "Water density"; a density below 100 is taken in t/m3 and
// multiplied by 1000.  A gravity, length scale, depth or density of 0 or
// less is refused, naming the value and the log.  ierr -1 after the lines
// on iuerr, else left as it was.
void WAMPAR(int lun, float& gravity, float& length_scale, float& depth, float& density, int iuerr,
            int& ierr);

// Mean wave-drift coefficients.  frequencies (period count), headings
// (heading extent) and drift (heading extent x period count x dof, first
// index fastest) are touched in pass 2 only; block_length is the count of
// distinct modes; in pass 2 `headings_count` is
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
