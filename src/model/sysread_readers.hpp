// Readers of the thruster, automatic thruster assistance (DP), curve and
// line transfer-function sections.  Each gets a file that is already open,
// searches it from the current position for its keyword record and reads
// the section behind it.  The first three read data records through the
// field parser of the mooring-system reader; the line transfer functions
// are read list-directed.  Messages go to the output unit.
#pragma once

#include <string>

#include "model/thruster_system.hpp"
#include "model/line_rao_data.hpp"

namespace talvex {

inline constexpr int THRUSTER_SPLIT_LENGTH = 70;  // columns of a thruster record split into words
inline constexpr int SECTION_TEXT_LENGTH = 72;

// THRUSTER DATA into t: positions in m, forces in N, directions in rad.
// max_thrusters: the most the caller's tables take (12).  text: the
// section's text record (72 characters).  status 0, or -1 after a reported
// failure; on every failure t.nthrus is 0.
void RTHRUS(int in_unit, int out_unit, int max_thrusters, THRUSTER_ARRAYS& t, int split_length,
            std::string& text, int& status);

// AUTOMATIC THRUSTER ASSISTANCE DATA (or DYNAMIC POSITIONING DATA) into the
// matrices, references and static force of a and the control mask and
// heading priority of t (both preset to 1).  Missing mask or priority
// records are noted, not failures.  ata_state is not touched.  status 0 or
// -1.
void READ_ATA_SECTION(int in_unit, int out_unit, std::string& text, ATA_SYSTEM& a,
                      THRUSTER_ARRAYS& t, int& status);

// CURVE DATA sets up to the END record into c.  nsets: the number of sets
// read (0 after a failure or when END is missing).  status 0 or -1.
void READ_CURVE_SECTION(int in_unit, int out_unit, CURVE_SETS& c, int max_sets, int& nsets,
                        int max_points, int& status);

// The "RAO - LINE" section into r; closes the file.  status 0, or 1 on any
// failure.
void READ_LINE_RAO_SECTION(LINE_RAO_DATA& r, int out_unit, int in_unit, int& status);

}  // namespace talvex
