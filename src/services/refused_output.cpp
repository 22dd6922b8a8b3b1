#include "services/refused_output.hpp"

#include <string>

#include "services/filadm.hpp"
#include "services/run_state.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/keep_backup.hpp"
#include "platform/fio/lost_output.hpp"
#include "shell/options.hpp"
#include "shell/windows.hpp"

namespace talvex {
namespace {

// The words for what kept file from being written, when the last keeping
// of an earlier version was of file and failed: "" otherwise.
std::string backup_cause(const std::string& file) {
    const fio::BackupFailure& kept = fio::last_backup_failure();
    if (kept.error == 0 || (kept.file != file && kept.file != fio::resolve_existing_name(file))) return "";
    if (kept.not_a_file) return file + " is " + kept.kind + ", not a file: nothing is written to it";
    char reason[128];
    errno_text(kept.error, reason, sizeof reason - 1);
    reason[sizeof reason - 1] = '\0';
    if (kept.how == fio::BackupBy::Copy)
        return "The backup copy " + kept.backup + " cannot be made (" + reason + "): " + file +
               " is not written and keeps its earlier content";
    return file + " cannot be renamed to " + kept.backup + " (" + reason + "): it is not written anew and keeps " +
           "its earlier content";
}

}  // namespace

void report_refused_output(const std::string& file, int code) {
    if (code == 0 || code == WRITTEN_FILE_IN_USE) return;
    // Another run in this folder writes the file or its ".bak": said as
    // such, not as a failed open.
    if (code == WRITTEN_FILE_HELD || code == WRITTEN_BACKUP_HELD) {
        const std::string cause = written_file_refusal(code, file);
        message_box(BOX_ERROR, cause, static_cast<int>(cause.size()));
    }
    // An earlier version that could not be kept comes back as a plain
    // open failure: its cause is said here.
    if (code == fio::IOS_OPEN_FAILURE) {
        if (const std::string cause = backup_cause(file); !cause.empty())
            message_box(BOX_ERROR, cause, static_cast<int>(cause.size()));
    }
    fio::note_refused_output(file, code > 0 ? code : fio::IOS_OPEN_FAILURE);
    app_run_state().output_lost = true;
}

}  // namespace talvex
