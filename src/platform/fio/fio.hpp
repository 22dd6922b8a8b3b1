// Record input and output on numbered units.
//
// The program addresses every file through a unit number, in the manner of
// Fortran record I/O: a unit is connected to a file by open() with a status
// (OLD, NEW, UNKNOWN, SCRATCH), a form (formatted or unformatted) and an
// access (sequential or direct), and records are then read and written on
// it.  Every operation returns an iostat: 0 on success, -1 (IOS_EOF) at end
// of file, and a positive status number otherwise (the numbers of the
// program's I/O status table, see the IOS_ constants).
//
// Units 5 and 6 start connected to standard input and standard output and
// stay so until they are opened by name.  Units chosen at run time come
// from free_unit(), which hands out numbers from 100 upward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fio {

// ---- status numbers -------------------------------------------------------
inline constexpr int IOS_OK = 0;
inline constexpr int IOS_EOF = -1;
inline constexpr int IOS_RECORD_TOO_LONG = 22;  // a formatted record beyond MAX_RECORD_LENGTH
inline constexpr int IOS_BACKSPACE_ERROR = 23;
inline constexpr int IOS_EOF_DURING_READ = 24;  // read after end of file
inline constexpr int IOS_RECORD_OUT_OF_RANGE = 25;
inline constexpr int IOS_NOT_OPEN = 26;  // unit not connected
inline constexpr int IOS_CLOSE_ERROR = 28;
inline constexpr int IOS_FILE_NOT_FOUND = 29;
inline constexpr int IOS_OPEN_FAILURE = 30;
inline constexpr int IOS_MIXED_ACCESS = 31;  // wrong operation for form/access
inline constexpr int IOS_INVALID_UNIT = 32;
inline constexpr int IOS_ENDFILE_ERROR = 33;
inline constexpr int IOS_NONEXISTENT_RECORD = 36;
inline constexpr int IOS_INCONSISTENT_RECL = 37;
inline constexpr int IOS_WRITE_ERROR = 38;
inline constexpr int IOS_READ_ERROR = 39;
inline constexpr int IOS_FILE_NAME_ERROR = 43;
inline constexpr int IOS_KEYWORD_ERROR = 45;
inline constexpr int IOS_WRITE_READONLY = 47;
inline constexpr int IOS_LIST_SYNTAX = 59;
inline constexpr int IOS_FORMAT_MISMATCH = 61;
inline constexpr int IOS_FORMAT_SYNTAX = 62;
inline constexpr int IOS_INPUT_CONVERSION = 64;  // bad number in a formatted read
inline constexpr int IOS_RECORD_OVERFLOW = 66;
inline constexpr int IOS_ACCESS_DENIED = 600;
inline constexpr int IOS_FILE_EXISTS = 601;
inline constexpr int IOS_TOO_MANY_OPEN = 603;
inline constexpr int IOS_BAD_UNFORMATTED = 605;
inline constexpr int IOS_READ_ONLY = 607;
inline constexpr int IOS_DISK_FULL = 608;
inline constexpr int IOS_INVALID_NUMBER = 616;  // bad number in list-directed input

// The longest formatted record read_line accepts (a file without line ends,
// binary data or a device named by mistake must not fill the memory).
inline constexpr std::size_t MAX_RECORD_LENGTH = std::size_t{1} << 20;
// What a refused line is said to lack: "has no line end within 1048576
// characters" (the argument file, the answer files and the terminal alike).
inline std::string endless_line_reason() {
    return "has no line end within " + std::to_string(MAX_RECORD_LENGTH) + " characters";
}

// ---- connecting units -----------------------------------------------------
enum class OpenStatus { Old,
                        New,
                        Unknown,
                        Scratch };
enum class Form { Formatted,
                  Unformatted };
enum class Access { Sequential,
                    Direct };

struct OpenOptions {
    OpenStatus status = OpenStatus::Unknown;
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    int recl = 0;  // record length in bytes (direct access: required)
    bool read_only = false;
    bool append = false;  // positioned at the end of the file
    // SCRATCH only: the file is held in memory instead of being made in
    // TMPDIR (a few records that must not depend on a scratch folder).
    bool in_memory = false;
};

// Connects unit to file.  A read-only open asks for read access only; any
// other open asks for read and write access and, like gfortran, connects a
// file that may only be read (no permission, read-only file system) for
// reading, so that a later write is refused.  OLD and read-only opens try
// the exact name first,
// then a case-insensitive match in the same directory; NEW and UNKNOWN
// create the file under the given spelling.  NEW on an existing file fails
// with IOS_FILE_EXISTS (keeping the predecessor as ".bak" is the caller's
// business).  A connected unit is closed first.  On failure the unit is
// left unconnected (units 5 and 6: back on standard input/output) and a
// positive status is returned.
int open(int unit, std::string_view file, const OpenOptions& options);

enum class Disposition { Default,
                         Keep,
                         Delete };
// Closes the unit (a scratch file is deleted, Keep or not).  Closing an
// unconnected unit is no error.  The result is the status of the first
// write (or flush) on the unit that failed since it was connected, when
// there was one, else that of the close itself.  Units 5 and 6 return to standard
// input/output after a close.
int close(int unit, Disposition disposition = Disposition::Default);
// Flushes and closes every unit (end of the run).
void close_all();
int flush(int unit);
void flush_all();

int rewind(int unit);
// Steps back over the last record read or written (also after end of file).
int backspace(int unit);
// Truncates the file at the current position.
int endfile(int unit);

// ---- formatted sequential records -----------------------------------------
// Reads one record (without its line end; a trailing CR is dropped).
// Returns 0, IOS_EOF at end of file, IOS_EOF_DURING_READ when reading again
// after end of file was reported without a backspace/rewind, and
// IOS_RECORD_TOO_LONG for a record longer than MAX_RECORD_LENGTH (record
// receives nothing; the position is then somewhere inside that record).
int read_line(int unit, std::string& record);
// Reads one record into a fixed-length text: blank-padded, longer records cut.
int read_text(int unit, char* text, std::size_t length);
// Writes one record.  On a sequential file the record becomes the last one:
// whatever followed the position (after a backspace or rewind) is cut away.
// A last line without a line end (a file from an editor) is ended before a
// new record is written after it.
int write_line(int unit, std::string_view record);
// Writes text without ending the record (a "$" prompt); the next write or
// write_line continues the same record.
int write_partial(int unit, std::string_view text);

// ---- list-directed input --------------------------------------------------
// One item to be filled by a list-directed read.  A text target is a
// fixed-length blank-padded character field (Fortran CHARACTER*len).
struct ListItem {
    enum class Kind { Int,
                      Float,
                      Double,
                      Text,
                      Logical,
                      String };
    Kind kind;
    void* target;
    std::size_t length = 0;  // Text only
    static ListItem of(int& v) { return {Kind::Int, &v}; }
    static ListItem of(float& v) { return {Kind::Float, &v}; }
    static ListItem of(double& v) { return {Kind::Double, &v}; }
    static ListItem of(bool& v) { return {Kind::Logical, &v}; }
    static ListItem text(char* v, std::size_t len) { return {Kind::Text, v, len}; }
    static ListItem of(std::string& v) { return {Kind::String, &v, 0}; }  // whole word into a std::string
};
// Reads values separated by blanks or commas, across records as needed.
// "/" ends the list and leaves the remaining items unchanged; "r*v" repeats
// v r times and "r*" skips r items; texts may be quoted with ' or " ;
// exponents may be written with E or D.  Returns 0, IOS_EOF when the file
// ends before the first value, IOS_EOF_DURING_READ when it ends later, or
// IOS_INVALID_NUMBER for a value that is no number of the item's kind.
int read_list(int unit, std::span<const ListItem> items);
// The same on an internal text (one record).  Running out of text before
// the items are filled returns IOS_EOF.
int read_list(std::string_view text, std::span<const ListItem> items);

// ---- unformatted records ----------------------------------------------------
// Sequential: each record is framed by a 4-byte little-endian length before
// and after it, as gfortran writes them.
int write_record(int unit, const void* data, std::size_t bytes);
// Reads the next record; record receives all its bytes.
int read_record(int unit, std::vector<std::byte>& record);
// Reads the next record into data (at most bytes; a longer record is cut,
// a shorter one leaves the rest unchanged); got receives the bytes copied.
int read_record(int unit, void* data, std::size_t bytes, std::size_t* got = nullptr);

// ---- direct access (records numbered from 1, fixed length recl) -----------
// Unformatted: bytes beyond the data are zero-filled; more than recl bytes
// is IOS_RECORD_OVERFLOW.  Formatted: the text is blank-padded to recl,
// with no line end, as gfortran lays out formatted direct-access files.
int write_direct(int unit, long record_number, const void* data, std::size_t bytes);
int read_direct(int unit, long record_number, void* data, std::size_t bytes);
int write_direct_text(int unit, long record_number, std::string_view text);
int read_direct_text(int unit, long record_number, std::string& text);
// The number of whole records the file of a direct-access unit holds now,
// this unit's own buffered writes counted; -1 for a unit that is not
// connected for direct access or whose file's size cannot be had.
long direct_record_count(int unit);

// ---- inquiry --------------------------------------------------------------
struct UnitInfo {
    bool connected = false;
    std::string name;  // file name as opened (blank for standard streams and scratch)
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    int recl = 0;
    bool read_only = false;
};
UnitInfo inquire_unit(int unit);

struct FileInfo {
    bool exists = false;
    bool connected = false;
    int unit = -1;           // the unit it is connected to, -1 when not
    std::string name;        // the name found on disk (after the case-insensitive match)
    bool read_unit = false;  // connected to a unit that only reads it (an input file)
};
FileInfo inquire_file(std::string_view file);

// The name under which a read open would find file: the exact name when it
// exists, else a case-insensitive match in the same directory, else file.
std::string resolve_existing_name(std::string_view file);

// A unit number from 100 upward that is not connected.
int free_unit();

// ---- files held by a run ----------------------------------------------------
// Runs of the program that share a folder write their report and print
// files under the same names.  A unit that holds its file keeps a lock on it
// while it stays connected, so that another run neither writes the file too
// nor replaces it (keep_backup does not replace a held ".bak"), and looks
// at its close for where the file is.
//
// Holds the ordinary file written on unit (devices, scratch and read-only
// units hold nothing): 0, or IOS_READ_ONLY (locked against writing) when
// another run holds it already; the unit stays connected then and the
// caller closes it.
//
// Where the file system takes no lock (the lock call fails for another
// reason than another holder) nothing is held and another run is not kept
// from the file.  That is said once per file, on standard error and in the
// print file on unit 6: "Warning: the file system of REPORT.DAT takes no
// lock (No locks available): a run writing it at the same time is not
// refused".  Each record of a sequential unit then goes to the file's end
// as the file stands when the record ends, whole, in one write, with
// nothing of the file read back, so that runs appending to one file
// interleave their records and lose none.  A line end is added before a
// record to a last line without one only where the file is as the unit
// left it (never to another writer's record, which may show half written).
// The unit's own cuts, rewinds and rewrites are its own; a write that
// would cut the file (a write from inside it, endfile) after someone else
// has written into it is refused with IOS_READ_ONLY, said once, and the
// unit writes nothing more.  The unit is looked for at its close as a held
// one is.
int hold(int unit);
// True when file (an ordinary file, not followed through a link) is held by
// a unit, of this run or of another.
bool held(std::string_view file);
// Where the file of a held unit is found now: under its own name, as name +
// ".bak" (where another run that made the name anew has kept it), or "" when
// under neither (removed, or renamed by someone else).  Other units: their
// name.  A held file that holds something and is under neither name at its
// close is listed as lost output with IOS_FILE_NOT_FOUND.
std::string found_under(int unit);

// ---- standard output --------------------------------------------------------
// 0 while everything written to standard output (on unit 6 or by stdio's
// stdout elsewhere in the program) reached it; else the status of the first
// failure (a full disk, a file-size limit, a reader that went away), or
// IOS_WRITE_ERROR when its reason is not known.  close_all() lists such a
// failure among the lost outputs as "standard output".
int standard_output_status();

// ---- tests --------------------------------------------------------------
// Closes everything and reconnects units 5 and 6 to standard input/output;
// forgets the lost outputs, the files whose missing lock was said and
// fail_locks_with.
void reset();
// Makes every later lock call of hold() and held() fail with error_number,
// as on a file system that takes no lock; 0 gives them back to the system.
void fail_locks_with(int error_number);

}  // namespace fio
