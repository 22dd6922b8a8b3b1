// Error reports in the fixed layout of the application, and the run-wide
// error flag.
//
// A routine that detects a failure reports it with severity 1 (error) or 3
// (warning) under its own name, sets its status negative and returns; each
// caller that sees the negative status reports severity 2 ("Returned from
// lower level") under its own name, or returns quietly to its menu.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talvex {

inline constexpr int SEVERITY_ERROR = 1;
inline constexpr int SEVERITY_PASSED_UP = 2;
inline constexpr int SEVERITY_WARNING = 3;

// Writes the report on unit: an empty line (not for a wrong severity), the
// header naming the routine (and ierr, when given), for severities 1 and 3
// the non-blank message lines after one blank (cut to 79 characters), and
// a blank closing line.  Never touches the error flag.
void TVQERR(std::string_view name, std::optional<int> ierr, std::span<const std::string> lines,
            int severity, int unit);
void TVQERR(std::string_view name, std::optional<int> ierr, std::span<const std::string_view> lines,
            int severity, int unit);
void TVQERR(std::string_view name, std::optional<int> ierr,
            std::initializer_list<std::string_view> lines, int severity, int unit);

// Report on the error unit (word 1 of IO_UNITS) without error number;
// severity 1 first raises the error flag.
void TVQERR_LINES(std::string_view name, std::span<const std::string> lines, int severity);
void TVQERR_LINES(std::string_view name, std::initializer_list<std::string_view> lines,
                  int severity);
void TVQERR_TEXT(std::string_view name, std::string_view text, int severity);

// The run-wide error flag: 0 clear, -1 after an error was reported.  It
// only records that a severity-1 report was written since it was last
// cleared; failures travel upward in each routine's status, and callers
// decide on that status, never on the flag.
struct ErrorFlagBlock {
    int flag = 0;
};
ErrorFlagBlock& error_flag();

void ERRFLAG_CLEAR();
void ERRFLAG_SET();
int ERRFLAG_TEST();

}  // namespace talvex
