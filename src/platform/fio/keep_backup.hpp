// Keeping the earlier version of a file that is about to be replaced as
// name + ".bak".
#pragma once

#include <string>

namespace fio {

enum class BackupBy { Move,
                      Copy };

// Keeps the existing file as file + ".bak".  Move renames the file itself
// to that name; Copy leaves the file where it is and copies its bytes into a
// new file made exclusively beside it (never an existing file, never
// through a symbolic link), which is then renamed to the ".bak" name.
// Either way whatever stood at the ".bak" name (an older copy, a symbolic
// link) is replaced as a name, never written through, and the ".bak" name
// holds either the old content or the whole copy, never a part.  Copy
// keeps only ordinary files (through a link at file, the file it points
// to); a device or a folder is nothing to keep, and a file that does not
// exist neither.  A named pipe or a socket at file is refused by Copy
// without being opened (a pipe would hold the open until a writer came;
// nothing at such a name can be written over in place).  A ".bak" file that
// a unit holds (fio::held, a run still writes it) is never replaced: EBUSY.
// Returns 0, or the system's error number when the file could not be kept
// (nothing is then changed).
int keep_backup(const std::string& file, BackupBy how);

// What the last keep_backup of this thread met: the file it was to keep,
// its ".bak" name, the way, and the system's error number (0 when it
// succeeded).  not_a_file tells that file itself was refused (a named pipe
// or a socket, named by kind) rather than the ".bak" copy or rename failing.
struct BackupFailure {
    std::string file;
    std::string backup;
    BackupBy how = BackupBy::Move;
    int error = 0;
    bool not_a_file = false;
    std::string kind;  // "a named pipe", "a socket" when not_a_file
};
const BackupFailure& last_backup_failure();

}  // namespace fio
