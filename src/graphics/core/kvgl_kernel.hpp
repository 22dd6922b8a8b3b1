// The frame of the graphics library: the entry check that every public
// routine runs first, the library set-up, argument checks, the routine
// numbers and the error report.
//
// An error is coded as error number x 10 + severity.  Severities 1 and 2
// are printed and the caller goes on; 3 and 4 print the report, close every
// workstation and end the run with exit code 1 (the stop exception).
#pragma once

#include <optional>
#include <string_view>

#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

// Required-state codes of the entry check.
inline constexpr int STATE_NONE = -1;
inline constexpr int STATE_PICTURE = 0;
inline constexpr int STATE_WORKSTATION = 1;
inline constexpr int STATE_WORKSTATION_NO_PICTURE = 2;
inline constexpr int STATE_NO_PICTURE = 3;

// Set-up on the first call, the call counted and the routine recorded,
// then the required state checked.  False: skip the call.
bool ENTRY_CHECK(int routine, int required_state);
// The one-time set-up run by the entry check.
void INIT_LIBRARY_STATE();
// Re-initialises the library (routine 17): open workstations are forgotten
// without their drivers being told.
void KVGL();

// value outside [low, high]: error 011 (code 113, fatal) with the value.
// The caller sets error_argument first.
int CHECK_INT_ARG(int value, int low, int high);
// The argument number that the next error report names.
inline void set_argument(int k) { graphics_state().error_argument = k; }
// Position of the last character that is not a blank (a tab counts as a
// character); 0 for an all-blank text or a length that is not positive.
int TEXT_TRIM_LENGTH(std::string_view text, int length);
int TEXT_TRIM_LENGTH(std::string_view text);

// ---- routine numbers -------------------------------------------------------

struct RoutineName {
    int number;
    std::string_view name;
};
inline constexpr int ROUTINE_NAME_COUNT = 380;
// The 380 entries in ascending order of number.
const RoutineName* ROUTINE_NAME_TABLE();
// The name of routine number n; none when the number has no entry.
std::optional<std::string_view> routine_name(int number);

// ---- error report ----------------------------------------------------------

// Records the error in the block, flushes an open picture (control 71),
// prints the block; severity 3 or 4 then closes every workstation and ends
// the run with exit code 1.
void REPORT_GRAPHICS_ERROR(int code, int value);
// Prints the block and, while plotting routines are running, one
// "* Called by" line per routine on the plotting layer's caller stack
// (defined with the plotting layer).
void ERROR_TRACEBACK(const ErrorBlock& block);
void PRINT_ERROR_BLOCK(const ErrorBlock& block);
// One blank, the label at its full length, one blank, the value in I10, on
// the print unit; with digits 0 or less the label alone.
void PRINT_ERROR_LINE(std::string_view label, int value, int digits, int label_length);
// Ends the open picture and closes every open workstation.  Each slot is
// freed before its driver is closed.
void CLOSE_ALL_DEVICES();

// The error catalogue: the text of an error number (empty when it has no
// entry).  The report prints numbers only.
std::string_view graphics_error_text(int error_number);

}  // namespace kvgl
