// The message line and the print line through which the file-system layer
// of the data handling system reports.
//
// A reporting routine formats its message into a message line of 131
// characters, hands it to CMSG00 and DHS_PRINT_LINE, and finds it blank
// afterwards.  Everything goes to the print unit IW.
#pragma once

#include <string>
#include <string_view>

namespace brakor {

inline constexpr int DHS_MESSAGE_LENGTH = 131;
inline constexpr int DHS_PRINT_WIDTH = 132;

// A blank message line.
inline std::string dhs_message_line() { return std::string(DHS_MESSAGE_LENGTH, ' '); }
// Writes text into line from column `column` (1-based), cut at the line's end.
void dhs_put(std::string& line, int column, std::string_view text);

// " ROUTINE CMSG00 CALLED:" and the first `length` characters after a blank.
void CMSG00(std::string_view text, int length);
// Prints at most 132 characters of text (a warning first when length is
// larger) and blanks the text.
void DHS_PRINT_LINE(std::string& text, int length);

// The report of the file-system layer: header on IW, the message line
// through CMSG00 and DHS_PRINT_LINE (with " *** " in its first five columns
// when mark is set), then, when given, the text of an operating-system
// error number (errno) or of an input/output status, and the walkback.
void dhs_report(std::string_view header, std::string& line, bool mark = false);
void dhs_report_errno(int error_number);
void dhs_report_iostat(int iostat);

}  // namespace brakor
