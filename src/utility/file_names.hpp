// File names and file opening of the utility library.
//
// Files are opened on numbered units through the record I/O layer (fio).
// A file opened as new keeps its predecessor under the name followed by
// ".bak" (an older ".bak" is replaced).  The open routines report nothing:
// they return the status (0, or a positive number of the status table that
// IO_ERROR_TEXT explains) and the caller reports.
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "utility/system_ident.hpp"

namespace talvex {

inline constexpr int FILE_NAME_LENGTH = 255;
// The temporary file stem whole: TMPDIR as long as a path may be (PATH_MAX
// less its closing NUL) and "/", the user name and four digits.
inline constexpr int TEMP_NAME_LENGTH = PATH_MAX + USER_NAME_LENGTH + 4;
inline constexpr int IO_ERROR_ENTRY_LENGTH = 72;
inline constexpr int IO_ERROR_TABLE_SIZE = 56;

// Length without trailing blanks and NUL characters.
int TRIM_LENGTH(std::string_view text);
// Letters a-z to upper case, in place.
void UPCASE(std::string& text);
// Blanks result (a fixed-length field) and fills it with prefix, name and
// extension, each without trailing blanks; what does not fit is cut.
void BUILD_FILE_NAME(std::string_view prefix, std::string_view name, std::string_view extension,
                     std::string& result);
// BUILD_FILE_NAME into a field of the given length, returned without
// trailing blanks.
std::string build_file_name(std::string_view prefix, std::string_view name, std::string_view extension,
                            std::size_t length = FILE_NAME_LENGTH);

// The utility library's unit pair (input 5, print 6 at the start):
// operation 1 sets it, 2 returns it, others do nothing.
void IO_UNITS_GETSET(int operation, int& input_unit, int& print_unit);

// Opens a sequential file by a status word: "OLD", "READ" (read-only),
// "APPEND" (positioned at the end), "NEW" and "PRINT" (an existing file is
// first renamed to name + ".bak"), "SCRATCH" (no name), "UNKNOWN".  The form
// is "FORMATTED", "UNFORMATTED" or "IEEE-UNFORMATTED", optionally followed
// by "=" and a four-digit record length ("FORMATTED=0132").  Every open but
// APPEND rewinds.  An unknown status or form gives 45, a file name (prefix,
// name and extension) longer than FILE_NAME_LENGTH 43 without an open.
void OPEN_SEQ_FILE(int unit, std::string_view prefix, std::string_view name, std::string_view extension,
                   std::string_view status, std::string_view form, int& iostat);
// OPEN_SEQ_FILE with form "FORMATTED" and "PRINT" in place of "NEW".
void OPEN_FORMATTED_FILE(int unit, std::string_view prefix, std::string_view name,
                         std::string_view extension, std::string_view status, int& iostat);
// Opens a direct-access file.  For form "UNFORMATTED" the record length is
// given in words of 4 bytes.  "NEW" with a non-blank name first keeps an
// existing file as name + ".bak"; "SCRATCH" opens a file without name.  A
// file name longer than FILE_NAME_LENGTH gives 43 without an open.
void BACKUP_OPEN(int unit, std::string_view prefix, std::string_view name, std::string_view extension,
                 std::string_view status, int record_length, std::string_view form, int& iostat);

// Renames a file, replacing a file of the new name.  Status 0 renamed,
// -1 the rename failed, 1 no file of the old name, -2 a name longer than
// 255 characters (nothing touched).
void RENAME_FILE(std::string_view old_name, std::string_view new_name, int& status);

// The stem for the run's temporary files, made at the first call:
// $TMPDIR + "/" (when TMPDIR is set) + user name (or "TMP") + the last four
// of the ten digits of the process id, cut or padded to the caller's
// field.  TMPDIR is taken whole, not as GET_ENV_VAR keeps it: in a field of
// TEMP_NAME_LENGTH characters the stem is whole for every TMPDIR that can
// name a folder, never one of TMPDIR's first characters.  Files made from
// it must be created exclusively (winsys::create_exclusive_file).
void TEMP_FILE_NAME(std::string& result);

// Says on standard error, at once, that a scratch file of the record
// library (the copy of an interface file, made from the TEMP_FILE_NAME
// stem) could not be made (writing false) or written, with the system's
// reason for error_number and the folder it was to be in: "(TMPDIR)" when
// the folder came from TMPDIR, "(TMPDIR is not set)" for the working folder.
// The library's own reports of the failure go to the print file, often
// after long tables; this line is where the user looks.
void SCRATCH_FILE_FAILED(std::string_view file, bool writing, int error_number);

// The text of an input/output status number: the table entry
// ("    29:FILE NOT FOUND"), or "OPERATING SYSTEM MESSAGE NO.:" with the
// number in positions 31-36 (when the field has room for 36 characters).
void IO_ERROR_TEXT(int status_number, std::string& text);
// The same, returned without trailing blanks.
std::string io_error_text(int status_number);

void CLOSE_UNIT(int unit, int& iostat);
// Writes the walkback note on the print unit.
void WALK();
// Closes a low-level file descriptor; returns the close's result.
int close_descriptor(int descriptor);

// Back to the start of the run: unit pair 5/6, temporary name unmade (tests).
void reset_file_names();

}  // namespace talvex
