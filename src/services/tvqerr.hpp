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
// the non-blank message lines after one blank (a longer line broken into
// lines of at most 79 characters, at blanks where it has them), and a
// blank closing line.  Never touches the error flag.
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

// The run-wide error flag: 0 clear, -1 after an error was reported (a
// severity-1 report through TVQERR_TEXT or TVQERR_LINES, or ERRFLAG_SET)
// since it was last cleared.  It is the failure channel of the routines
// that return no status: the line-characteristic lookups (FMMOOR and
// UPDATE_TENS_ETC test it after each line) and the fixed-force query, which
// clears it on entry (FMTOT and ENVIRONMENT_FORCE test it after the query).
// Everything else passes its failures up in its status.
struct ErrorFlagBlock {
    int flag = 0;
};
ErrorFlagBlock& error_flag();

void ERRFLAG_CLEAR();
void ERRFLAG_SET();
int ERRFLAG_TEST();

// Watches the error flag over the routines called while it lives: clears
// the flag when made and, when it ends, raises it again if it was set
// before.  raised() so tells whether those routines reported an error;
// a flag left set by an earlier report neither reads as one of theirs nor
// is lost for the caller, who still finds it set afterwards.
class ErrorFlagWatch {
public:
    ErrorFlagWatch() : was_set_(ERRFLAG_TEST() != 0) { ERRFLAG_CLEAR(); }
    ~ErrorFlagWatch() {
        if (was_set_) ERRFLAG_SET();
    }
    ErrorFlagWatch(const ErrorFlagWatch&) = delete;
    ErrorFlagWatch& operator=(const ErrorFlagWatch&) = delete;
    bool raised() const { return ERRFLAG_TEST() != 0; }

private:
    bool was_set_;
};

}  // namespace talvex
