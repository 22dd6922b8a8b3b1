// File administration by file kind, the data-record reader and the text
// file opener.
#include "services/filadm.hpp"

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "services/refused_output.hpp"
#include "services/run_state.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_macro.hpp"
#include "dialogue/dlg_questions.hpp"
#include "utility/text_words.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/keep_backup.hpp"
#include "utility/file_names.hpp"

namespace talvex {
namespace {

constexpr int FIRST_KIND = FILE_EXTERNAL_READ;
constexpr int LAST_KIND = FILE_EXTERNAL_PRINT;

// Descriptions and name prompts of kinds 3 to 9.
constexpr std::array<std::string_view, 7> kDescriptions = {
    "External read file", "Report file", "Response ID file", "",
    "Environment file", "Response file", "External print file"};
constexpr std::array<std::string_view, 7> kPrompts = {
    "External read file name", "Name of report file ", "File for identification of stored data", "",
    "Environment file ", "Response file ", "External print file name"};

constexpr std::string_view kAppendQuestion = "Append data to file if it already exists ?";
constexpr std::string_view kScratchName = "MTEMPO";
// Width of the field in which the name of the file connected to a unit is
// searched for the given name (kind 7), and of the given name in it.
constexpr std::size_t CONNECTED_NAME_FIELD = 80;
constexpr std::size_t GIVEN_NAME_FIELD = 73;
// Bytes per word of an unformatted direct-access record length.
constexpr int BYTES_PER_WORD = 4;
static_assert(NOT_A_TEXT_RECORD == fio::IOS_READ_ERROR);
// Renames and exclusive creations tried for a file made anew.
constexpr int MADE_ANEW_ROUNDS = 3;

bool valid_kind(int ifil) { return ifil >= FIRST_KIND && ifil <= LAST_KIND; }

// The kinds whose files the program writes its results into.
bool written_kind(int ifil) {
    return ifil == FILE_REPORT || ifil == FILE_EXTERNAL_PRINT || ifil == FILE_RESPONSE_ID || ifil == FILE_RESPONSE;
}

// An existing ordinary file that the user may not write (a device or a
// missing file gives false).
bool existing_unwritable(const std::string& file) {
    std::error_code ec;
    const std::string name = fio::resolve_existing_name(file);
    return std::filesystem::is_regular_file(name, ec) && ::access(name.c_str(), W_OK) != 0;
}

// The check before a file is opened to be written: 0, or
// fio::IOS_READ_ONLY for an existing file the user may not write (it is
// neither replaced nor connected for reading only, which would lose every
// write).
int writable(const std::string& file) {
    if (!fio::inquire_file(file).exists) return 0;
    return existing_unwritable(file) ? fio::IOS_READ_ONLY : 0;
}

// A file written over in place: an existing ordinary file is first copied
// to name + ".bak" (the file itself stays as it is until the first write
// cuts it, so a command that ends before writing loses nothing).  0, fio::IOS_READ_ONLY as
// above, or fio::IOS_OPEN_FAILURE when the copy could not be kept (the file
// is not written over then).
int writable_with_copy(const std::string& file) {
    const int code = writable(file);
    if (code != 0 || !fio::inquire_file(file).exists) return code;
    const int err = fio::keep_backup(fio::resolve_existing_name(file), fio::BackupBy::Copy);
    if (err == EBUSY) return WRITTEN_BACKUP_HELD;
    return err == 0 ? 0 : fio::IOS_OPEN_FAILURE;
}

// A file written from its start is made anew (unless the name is a device
// or another special file, which is written as it is): the file of that
// name, when there is one, is renamed to name + ".bak" and the new file is
// created exclusively.  A file that another run of the program still
// writes thus keeps everything that run writes, under the ".bak" name, and
// a link at the name is never written through.  Returns the open status,
// WRITTEN_BACKUP_HELD when the ".bak" file is held by a run still writing
// it, or fio::IOS_OPEN_FAILURE when the earlier file could not be kept.
int open_made_anew(int lfu, const std::string& given) {
    // The name as OPEN_TEXT_FILE opens it; one it refuses touches nothing.
    const std::string file = squeezed(given, given.size());
    if (file.size() > static_cast<std::size_t>(FILADM_NAME_LENGTH)) return fio::IOS_FILE_NAME_ERROR;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        int code = 0;
        OPEN_TEXT_FILE(lfu, file, "UNKNOWN", code);
        return code;
    }
    // Another run that makes the same name between the rename and the
    // creation has its file kept the same way; after a few rounds the open
    // gives up with the name taken.
    int code = fio::IOS_FILE_EXISTS;
    for (int round = 0; round < MADE_ANEW_ROUNDS && code == fio::IOS_FILE_EXISTS; ++round) {
        if (const int err = fio::keep_backup(file, fio::BackupBy::Move); err != 0)
            return err == EBUSY ? WRITTEN_BACKUP_HELD : fio::IOS_OPEN_FAILURE;
        OPEN_TEXT_FILE(lfu, file, "NEW", code);
    }
    return code;
}

std::string_view prompt_of(int ifil) {
    return valid_kind(ifil) ? kPrompts[static_cast<std::size_t>(ifil - FIRST_KIND)] : "";
}

std::string i5(int value) { return fio::edit_I(value, 5); }

// What an error report shows of the call.
struct CallView {
    int iop, ifil, lfu, iquest;
    const std::string& name;
    int iftyp, nrec;
    int msg_unit;
};

void write_dump(const CallView& c, std::optional<int> iostat) {
    const int u = c.msg_unit;
    fio::write_line(u, "     ROUTINE OPTION.............IOP     = " + i5(c.iop));
    fio::write_line(u, rtrim("     FILE NUMBER................IFIL    = " + i5(c.ifil) + " " +
                             filadm_description(c.ifil)));
    fio::write_line(u, "     FILE UNIT..................LFU     = " + i5(c.lfu));
    fio::write_line(u, "     QUESTION OF FILE NAME......IQUEST  = " + i5(c.iquest));
    fio::write_line(u, "     FILE TYPE..................IFTYP   = " + i5(c.iftyp));
    fio::write_line(u, "     NUMBER OF WORDS PR RECORD..NREC    = " + i5(c.nrec));
    // A failed open names its file whether it was asked for or given.
    if (c.iquest == 1 || iostat) fio::write_line(u, rtrim("     FILE NAME: " + c.name));
    if (iostat) fio::write_line(u, "     ERROR CODE..................IOSTAT = " + i5(*iostat));
}

// The pause after every report; its own status is of no interest here.
void pause_after_report() {
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{0, 0};
    PRESS_RETURN(ifile, iresu, ru, 1, st);
}

// Reports error number err and sets status.
// For error 5, iostat is the refusal code (WRITTEN_FILE_IN_USE when not given).
void report(int err, const CallView& c, int& status, std::optional<int> iostat = std::nullopt) {
    switch (err) {
        case 1:
            TVQERR("FILADM", 1, {"Input parameters out of range"}, SEVERITY_ERROR, c.msg_unit);
            write_dump(c, std::nullopt);
            status = FILADM_BAD_PARAMETERS;
            break;
        case 2:
            TVQERR("FILADM", 2, {"File number out of range"}, SEVERITY_ERROR, c.msg_unit);
            write_dump(c, std::nullopt);
            status = FILADM_BAD_FILE_KIND;
            break;
        case 3:
            TVQERR("FILADM", 3, {"Wrong routine option number, IOP"}, SEVERITY_ERROR, c.msg_unit);
            write_dump(c, std::nullopt);
            status = FILADM_BAD_OPERATION;
            break;
        case 4:
            TVQERR("FILADM", 4, {"Error opening file - confer operative system manuals"}, SEVERITY_ERROR,
                   c.msg_unit);
            write_dump(c, iostat);
            status = FILADM_IO_FAILURE;
            break;
        case 5:  // a file written on while it is connected elsewhere or held by another run
            TVQERR("FILADM", 5,
                   {written_file_refusal(iostat.value_or(WRITTEN_FILE_IN_USE), squeezed(c.name, c.name.size()))},
                   SEVERITY_ERROR, c.msg_unit);
            status = FILADM_IO_FAILURE;
            break;
        case 7: {
            const std::string first20 = pad(c.name, FILADM_DESCRIPTION_LENGTH);
            TVQERR("FILADM", 7, {"System data file is not found : " + first20}, SEVERITY_ERROR, c.msg_unit);
            status = FILADM_FILE_MISSING;
            break;
        }
        default:  // 8: the dialogue was aborted below us
            TVQERR("FILADM", 8, {"Error returned from KOLP routine"}, SEVERITY_PASSED_UP, c.msg_unit);
            status = FILADM_BAD_PARAMETERS;
            break;
    }
    pause_after_report();
}

// Kind 7: true when the unit is connected to a file whose reported name,
// blank-squeezed in 80 characters, contains the given name followed by
// blanks to 73 characters.
bool environment_file_connected(int lfu, const std::string& file) {
    const fio::UnitInfo info = fio::inquire_unit(lfu);
    // A name longer than a name may be is never taken for the beginning of
    // another: the open refuses it.
    if (!info.connected || file.size() > static_cast<std::size_t>(FILADM_NAME_LENGTH)) return false;
    std::string connected = pad(squeezed(info.name, CONNECTED_NAME_FIELD), CONNECTED_NAME_FIELD);
    return connected.find(pad(file, GIVEN_NAME_FIELD)) != std::string::npos;
}

// Positions a report file at its end so that the next write extends it.
// Returns 0 or the failing read or backspace status.
int position_at_end(int lfu) {
    std::string record;
    for (;;) {
        const int st = fio::read_line(lfu, record);
        if (st == fio::IOS_EOF) break;
        if (st != 0) return st;
    }
    return fio::backspace(lfu);
}

// Positions a print file on its first record whose first word begins with
// "END" (so that the next write replaces it and all that follows), or at
// its end.  The comparison is that of menu answers: every word counts,
// whatever the identification-word switch says.  Returns 0 or the failing
// read or backspace status.
int position_at_end_mark(int lfu) {
    std::string record;
    for (;;) {
        int st = 0;
        READ_DATA_RECORD(lfu, record, 0, st);
        if (st == fio::IOS_EOF) break;
        if (st != 0) return st;
        int match = 0;
        MATCH_WORDS(1, "END", 3, record, static_cast<int>(record.size()), match);
        if (match == 1) break;
    }
    return fio::backspace(lfu);
}

void read_data_record(int unit, std::string& buffer, std::optional<std::size_t> length, int& status) {
    for (;;) {
        std::string record;
        status = fio::read_line(unit, record);
        if (status < 0) status = -1;
        if (status == 0 && !text_record(record)) status = NOT_A_TEXT_RECORD;
        if (status != 0) return;
        if (length) record = pad(record, *length);
        if (record.find_first_not_of(' ') == std::string::npos) continue;
        int n = static_cast<int>(record.size()), used = 0;
        SQUEEZE_BLANKS(record, n, used);
        if (record[0] == '\'') continue;
        if (!length) record.resize(static_cast<std::size_t>(used));
        buffer = std::move(record);
        return;
    }
}

}  // namespace

std::string filadm_description(int ifil) {
    const std::string_view d =
        valid_kind(ifil) ? kDescriptions[static_cast<std::size_t>(ifil - FIRST_KIND)] : "";
    return pad(d, FILADM_DESCRIPTION_LENGTH);
}

void FILADM(int iop, int ifil, int lfu, int iquest, std::string& name, int& iftyp, int& nrec,
            int msg_unit, int& status) {
    auto view = [&]() { return CallView{iop, ifil, lfu, iquest, name, iftyp, nrec, msg_unit}; };

    if (iop < FILADM_OPEN || iop > FILADM_ASK_ONLY) {
        report(3, view(), status);
        return;
    }
    if (iop == FILADM_CLOSE) {
        const fio::UnitInfo info = fio::inquire_unit(lfu);
        // A report made anew by a later run in this folder has kept this
        // run's report as name + ".bak": the end of the run names that file.
        const std::string found = fio::found_under(lfu);
        const int st = fio::close(lfu);
        if (st == 0 && written_kind(ifil) && info.connected && !found.empty() && found != info.name) name = found;
        if (st > 0 && written_kind(ifil) && info.connected && !info.read_only) {
            // Results that did not reach the file are never reported as
            // written: one message, and the run ends with a failure.
            std::string text;
            IO_ERROR_TEXT(st, text);
            TVQERR("FILADM", 6,
                   {"Writing the " + rtrim(filadm_description(ifil)) + " failed : " +
                        (info.name.empty() ? squeezed(name, name.size()) : info.name),
                    rtrim(text)},
                   SEVERITY_ERROR, msg_unit);
            status = FILADM_IO_FAILURE;
            app_run_state().output_lost = true;
        }
        return;
    }
    if (iop == FILADM_REWIND || iop == FILADM_BACKSPACE) {
        const int st = iop == FILADM_REWIND ? fio::rewind(lfu) : fio::backspace(lfu);
        if (st > 0) report(4, view(), status, st);
        return;
    }
    if (!valid_kind(ifil)) {
        report(2, view(), status);
        return;
    }

    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    if (iquest == 1 && ifil != FILE_SCRATCH) {
        std::string line = pad(name, FILADM_NAME_LENGTH);
        READ_FILE_NAME(ifile, iresu, ru, prompt_of(ifil), FILADM_NAME_LENGTH, line, status);
        if (status < 0) {
            report(8, view(), status);
            return;
        }
        name = squeezed(line, FILADM_NAME_LENGTH);
    }
    // The name whole: one longer than a name may be is refused by the open.
    const std::string file = ifil == FILE_SCRATCH ? std::string(kScratchName) : squeezed(name, name.size());
    const bool existed = ifil != FILE_SCRATCH && fio::inquire_file(file).exists;

    // A file the program reads (the line-mode input, a replayed macro file,
    // an open input file) or writes on another unit is never opened to be
    // written here.
    if (written_kind(ifil) && iop == FILADM_OPEN && written_file_in_use(lfu, file)) {
        report(5, view(), status);
        return;
    }

    int append = 0;
    if (ifil == FILE_REPORT || ifil == FILE_EXTERNAL_PRINT) {
        int deflt = 0;
        YESNO(ifile, iresu, ru, kAppendQuestion, deflt, append, status);
        if (status < 0) {
            report(8, view(), status);
            return;
        }
    }
    if (iop == FILADM_ASK_ONLY) return;

    int code = 0;
    switch (ifil) {
        case FILE_EXTERNAL_READ:
            if (!existed) {
                report(7, view(), status);
                return;
            }
            // Read only: a file on a read-only medium is read as any other.
            OPEN_TEXT_FILE(lfu, file, "READ", code);
            break;
        case FILE_SCRATCH:
            OPEN_TEXT_FILE(lfu, file, "SCRATCH", code);
            break;
        case FILE_ENVIRONMENT:
            iftyp = 1;
            if (environment_file_connected(lfu, file)) return;
            OPEN_TEXT_FILE(lfu, file, "READ", code);
            break;
        case FILE_RESPONSE: {
            const fio::UnitInfo info = fio::inquire_unit(lfu);
            if (info.connected && info.name == file) {
                if (iftyp == 0) nrec = info.recl / BYTES_PER_WORD;
                return;
            }
            if (iftyp == 1) {
                code = OPEN_WRITTEN_FILE(lfu, file, true);
            } else if (iftyp == 0) {
                code = writable_with_copy(file);
                if (code == 0) BACKUP_OPEN(lfu, "", file, "", "UNKNOWN", nrec, "UNFORMATTED", code);
                if (code == 0 && fio::inquire_unit(lfu).read_only) {
                    fio::close(lfu);
                    code = fio::IOS_READ_ONLY;
                }
            } else {
                report(1, view(), status);
                return;
            }
            break;
        }
        default:  // report, identification and print files
            // A report written from its start is made anew, so that a
            // report another run still writes in this folder is kept whole.
            code = ifil == FILE_REPORT && append != 1 ? open_written_file(lfu, file, WrittenOpen::MadeAnew)
                                                      : OPEN_WRITTEN_FILE(lfu, file, append != 1);
            // Report and print files are held while they are open: a run
            // that found the file free a moment ago but lost it to another
            // run starting with it is refused here.
            if (code == 0 && (ifil == FILE_REPORT || ifil == FILE_EXTERNAL_PRINT) && fio::hold(lfu) != 0) {
                fio::close(lfu);
                code = WRITTEN_FILE_HELD;
            }
            break;
    }
    if (code == WRITTEN_FILE_IN_USE || code == WRITTEN_FILE_HELD || code == WRITTEN_BACKUP_HELD) {
        report(5, view(), status, code);
        if (written_kind(ifil)) report_refused_output(file, code);
        return;
    }
    if (code != 0) {
        report(4, view(), status, code);
        if (written_kind(ifil)) report_refused_output(file, code);
        return;
    }

    if (append == 1 && existed) {
        const int st = ifil == FILE_REPORT ? position_at_end(lfu) : position_at_end_mark(lfu);
        if (st != 0) {
            // The file stays as it is: a write at an unknown place could cut
            // it short.
            fio::close(lfu);
            report(4, view(), status, st);
            return;
        }
        status = 0;
    }
}

bool written_file_in_use(int lfu, const std::string& file) {
    const fio::FileInfo info = fio::inquire_file(file);
    return info.connected && (info.read_unit || info.unit != lfu);
}

int OPEN_WRITTEN_FILE(int lfu, const std::string& file, bool overwrite) {
    return open_written_file(lfu, file, overwrite ? WrittenOpen::Overwrite : WrittenOpen::Extend);
}

int open_written_file(int lfu, const std::string& file, WrittenOpen how) {
    if (written_file_in_use(lfu, file)) return WRITTEN_FILE_IN_USE;
    // Written in place or extended while another run writes it, the file
    // would hold the records of both, one over the other.  (A file made
    // anew leaves it to that run under the ".bak" name.)
    if (how != WrittenOpen::MadeAnew && !fio::inquire_file(file).connected && fio::held(file))
        return WRITTEN_FILE_HELD;
    int code = how == WrittenOpen::Overwrite ? writable_with_copy(file) : writable(file);
    if (code != 0) return code;
    if (how == WrittenOpen::MadeAnew)
        code = open_made_anew(lfu, file);
    else
        OPEN_TEXT_FILE(lfu, file, "UNKNOWN", code);
    if (code == 0 && fio::inquire_unit(lfu).read_only) {
        fio::close(lfu);
        code = fio::IOS_READ_ONLY;
    }
    return code;
}

std::string written_file_refusal(int code, const std::string& file) {
    if (code == WRITTEN_FILE_IN_USE) return "File is in use by the program and cannot be written : " + file;
    if (code == WRITTEN_FILE_HELD) return "File is written by another run and cannot be written : " + file;
    if (code == WRITTEN_BACKUP_HELD)
        return "File is written by another run and cannot be replaced : " + file + ".bak";
    return rtrim("Error opening file " + file + " : " + io_error_text(code));
}

void OPEN_TEXT_FILE(int unit, std::string_view name, std::string_view status_text, int& result) {
    // A name longer than a name may be is refused, never opened cut: the
    // cut name would be another file.
    const std::string file = squeezed(name, name.size());
    if (file.size() > static_cast<std::size_t>(FILADM_NAME_LENGTH)) {
        result = fio::IOS_FILE_NAME_ERROR;
        return;
    }
    OPEN_SEQ_FILE(unit, "", file, "", status_text, "FORMATTED", result);
}

void READ_DATA_RECORD(int unit, std::string& buffer, int& status) {
    READ_DATA_RECORD(unit, buffer, buffer.size(), status);
}

void READ_DATA_RECORD(int unit, std::string& buffer, std::size_t length, int& status) {
    if (length == 0) {
        // The whole record, without trailing blanks.
        read_data_record(unit, buffer, std::nullopt, status);
        return;
    }
    read_data_record(unit, buffer, length, status);
}

}  // namespace talvex
