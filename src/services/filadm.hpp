// File administration: opening, closing, rewinding and backspacing the
// application's text files by file kind, with the name question, the
// existence check of files to be read, the append question of report and
// print files, positioning for appending, and one fixed layout for every
// failure.  Also the data-record reader of the model and environment file
// readers, and the plain text-file opener under both.
#pragma once

#include <string>
#include <string_view>

namespace talvex {

// Operations (IOP).
inline constexpr int FILADM_OPEN = 1;
inline constexpr int FILADM_CLOSE = 2;
inline constexpr int FILADM_REWIND = 3;
inline constexpr int FILADM_BACKSPACE = 4;
inline constexpr int FILADM_ASK_ONLY = 5;

// File kinds (IFIL).
inline constexpr int FILE_EXTERNAL_READ = 3;
inline constexpr int FILE_REPORT = 4;
inline constexpr int FILE_RESPONSE_ID = 5;
inline constexpr int FILE_SCRATCH = 6;
inline constexpr int FILE_ENVIRONMENT = 7;
inline constexpr int FILE_RESPONSE = 8;
inline constexpr int FILE_EXTERNAL_PRINT = 9;

// Characters of a file name that are used (the name question reads one
// line of this length, of which the dialogue takes at most 70).
inline constexpr int FILADM_NAME_LENGTH = 72;
inline constexpr int FILADM_DESCRIPTION_LENGTH = 20;

// Statuses FILADM returns on failure.
inline constexpr int FILADM_BAD_PARAMETERS = -1;  // error 1; also error 8 (dialogue aborted)
inline constexpr int FILADM_BAD_FILE_KIND = -2;   // error 2
inline constexpr int FILADM_BAD_OPERATION = -3;   // error 3
inline constexpr int FILADM_IO_FAILURE = -10;     // error 4
inline constexpr int FILADM_FILE_MISSING = -11;   // error 7

// The 20-character description of a file kind (blank for kinds without one).
std::string filadm_description(int ifil);

// iop: 1 open, 2 close, 3 rewind, 4 backspace, 5 ask only (the name and,
// for kinds 4 and 9, the append question; nothing is opened).  ifil: the
// file kind.  lfu: the unit.  iquest 1 asks for the name with name as the
// default; the answer, blank-squeezed and without trailing blanks, is
// returned in name.  iftyp and nrec are used by kinds 7 and 8 only: kind 7
// sets iftyp to 1; kind 8 opens formatted for iftyp 1 and direct-access
// unformatted with nrec words per record for iftyp 0, and returns in nrec
// the record length in words when the unit is already connected to the
// file.  Failures are reported on msg_unit and leave status negative (see
// the FILADM_ constants) and a unit whose open failed unconnected; status
// is otherwise left as it is, apart from the question routines resetting it
// and appending setting it to 0.  Callers pass status in as 0.
// Report and print files (kinds 4 and 9) are held while they are open (see
// fio::hold): a second run that would write one of them at the same time
// is refused.  Closing one of them returns in name where the file is found
// when another run has kept it as name + ".bak" meanwhile; a file that
// another program removed is reported as not written.
void FILADM(int iop, int ifil, int lfu, int iquest, std::string& name, int& iftyp, int& nrec,
            int msg_unit, int& status);
// For callers that have no use for iftyp and nrec.
inline void FILADM(int iop, int ifil, int lfu, int iquest, std::string& name, int&& iftyp,
                   int&& nrec, int msg_unit, int& status) {
    FILADM(iop, ifil, lfu, iquest, name, iftyp, nrec, msg_unit, status);
}

// Every file the program writes its results into (report and print files,
// exported data, listings, long-term files) is opened by these rules:
// a file the program reads (the line-mode answers, a replayed macro, an open
// input file) or writes on another unit is refused (WRITTEN_FILE_IN_USE);
// a file that another run holds (fio::held: it writes the file) is refused
// (WRITTEN_FILE_HELD) unless it is made anew, and a ".bak" file that a run
// holds is never replaced (WRITTEN_BACKUP_HELD);
// an existing file the user may not write is refused (fio::IOS_READ_ONLY)
// rather than connected for reading only, where every write would be lost;
// an existing ordinary file that is written over (overwrite true, not
// extended) is first copied to name + ".bak" (a copy made beside it and
// renamed to that name: a link there is replaced, never written through),
// and is not touched when the copy fails (fio::IOS_OPEN_FAILURE).  The file
// is then connected formatted and sequential at its start, status UNKNOWN:
// it is cut only by the first write.  Returns 0 or the refusal or open
// status.
inline constexpr int WRITTEN_FILE_IN_USE = -100;
inline constexpr int WRITTEN_FILE_HELD = -101;
inline constexpr int WRITTEN_BACKUP_HELD = -102;
bool written_file_in_use(int lfu, const std::string& file);
int OPEN_WRITTEN_FILE(int lfu, const std::string& file, bool overwrite);
// The same by the way the file is written: extended, written over in
// place, or made anew (the report written from its start: an existing file
// of the name, or a link, is renamed to name + ".bak", replacing whatever
// stood there, and the new file is created exclusively, so that a report
// another run still writes keeps everything under the ".bak" name; a
// device or another special file is written as it is).
enum class WrittenOpen { Extend,
                         Overwrite,
                         MadeAnew };
int open_written_file(int lfu, const std::string& file, WrittenOpen how);
// The line that says why OPEN_WRITTEN_FILE refused file with code.
std::string written_file_refusal(int code, const std::string& file);

// Opens name (blank-squeezed) on unit, formatted and sequential, with the
// status text ("OLD", "UNKNOWN", "SCRATCH", ...).  result: the open's
// status, 0 on success; fio::IOS_FILE_NAME_ERROR without an open for a name
// longer than FILADM_NAME_LENGTH.
void OPEN_TEXT_FILE(int unit, std::string_view name, std::string_view status_text, int& result);

// A text file's record holds no NUL byte: one that does is binary data (a
// device, an image, random bytes named by mistake), which the record
// readers refuse as a read error rather than search through.
inline bool text_record(std::string_view record) { return record.find('\0') == std::string_view::npos; }
// The read status given for a record that is no text (fio's read error).
inline constexpr int NOT_A_TEXT_RECORD = 39;

// Reads the next data record into buffer, whose size is the record length
// the caller takes (a longer record is cut, a shorter one blank-padded).
// Entirely blank records are skipped; the others are blank-squeezed
// (leading blanks removed, runs of blanks made one) and skipped when they
// then begin with an apostrophe (comments).  status 0 with a record in
// buffer, -1 at end of file, the positive read status on a read error
// (NOT_A_TEXT_RECORD for a record that is no text).
// An empty buffer takes the whole record (see below).
void READ_DATA_RECORD(int unit, std::string& buffer, int& status);
// The same with the record length given: buffer is resized to length.
// Length 0 takes the whole record, returned without trailing blanks.
void READ_DATA_RECORD(int unit, std::string& buffer, std::size_t length, int& status);

}  // namespace talvex
