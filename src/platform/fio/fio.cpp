// Record input and output on numbered units.
//
// Each connected unit owns a stdio stream with a large buffer: records are
// written without a sync per record and flushed at close, flush_all() and
// close_all().  Sequential files follow Fortran's rules: a write makes that
// record the last one (what followed the position is cut away), BACKSPACE
// steps back one record (also over the end-of-file condition), and
// unformatted records carry 4-byte little-endian length markers before and
// after their data, as gfortran writes them.  A sequential unit whose file
// system takes no lock (see hold()) keeps each record in memory until it
// ends and then sends it whole, in one write, to the file's end.
#include "platform/fio/fio.hpp"
#include "platform/fio/lost_output.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <dirent.h>
#include <stdio_ext.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fio {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kFirstFreeUnit = 100;
constexpr int kStdIn = 5;
constexpr int kStdOut = 6;

enum class LastOp { None,
                    Read,
                    Write };

struct Unit {
    std::FILE* f = nullptr;
    bool owned = false;  // false for the standard streams
    bool std_stream = false;
    std::string name;  // name on disk ("" for standard streams)
    OpenOptions opt;
    bool scratch = false;
    bool at_end = true;    // the position is known to be the end of the file
    bool eof_hit = false;  // end of file was reported by the last read
    bool partial = false;  // a non-advancing record is open
    LastOp last = LastOp::None;
    int write_error = 0;  // status of the first failed write since the open
    bool held = false;    // the file is locked for this run (hold())
    // hold() found that the file system takes no lock: each record goes to
    // the file's end as it stands when the record is written, in one write
    // of the descriptor (stdio's buffer is not used for writing then).
    bool unlocked = false;
    std::string pending;        // unlocked: the record being written, not yet sent
    off_t seen_size = 0;        // unlocked: the file's size as this unit last left it
    bool others_wrote = false;  // unlocked: another writer's records came after this unit's
    bool cut_refused = false;   // unlocked: a cut that could lose them was refused
    std::unique_ptr<char[]> buffer;

    ~Unit() {
        // The stream uses buffer: close it before the buffer goes away.
        if (owned && f) std::fclose(f);
    }
};

// The unit table: one owner, reached through table().
// Stream buffers of closed files kept for the next opens: a run opens and
// closes files by the hundred, and a fresh buffer each time would cost more
// than reading a small file.  At most this many are kept.
constexpr std::size_t kSpareBuffers = 8;

struct UnitTable {
    std::map<int, std::unique_ptr<Unit>> units;
    std::vector<LostOutput> lost;  // files closed after a failed write
    std::vector<std::unique_ptr<char[]>> spare_buffers;
    int stdout_status = 0;                  // the first failed write to standard output
    std::vector<std::string> no_lock_said;  // files whose missing lock was said
    int failing_locks = 0;                  // tests: the error every lock call fails with
};

// The name under which a failed standard output is listed as lost.
constexpr const char* kStandardOutputName = "standard output";

UnitTable& table() {
    static UnitTable t;
    static bool started = false;
    if (!started) {
        started = true;
        auto in = std::make_unique<Unit>();
        in->f = stdin;
        in->std_stream = true;
        in->opt.read_only = true;
        t.units[kStdIn] = std::move(in);
        auto out = std::make_unique<Unit>();
        out->f = stdout;
        out->std_stream = true;
        t.units[kStdOut] = std::move(out);
    }
    return t;
}

Unit* find(int unit) {
    auto& u = table().units;
    auto it = u.find(unit);
    return it == u.end() ? nullptr : it->second.get();
}

void connect_standard(int unit) {
    if (unit != kStdIn && unit != kStdOut) return;
    auto u = std::make_unique<Unit>();
    u->f = unit == kStdIn ? stdin : stdout;
    u->std_stream = true;
    u->opt.read_only = unit == kStdIn;
    table().units[unit] = std::move(u);
}

// Lists a file whose output was lost, once.
void list_lost(const std::string& name, int status) {
    auto& lost = table().lost;
    const bool known = std::any_of(lost.begin(), lost.end(), [&](const LostOutput& l) { return l.name == name; });
    if (!known) lost.push_back({name, status});
}

int status_from_errno(int err, int fallback) {
    switch (err) {
        case ENOENT: return IOS_FILE_NOT_FOUND;
        case EEXIST: return IOS_FILE_EXISTS;
        case EACCES:
        case EPERM: return IOS_ACCESS_DENIED;
        case EROFS: return IOS_READ_ONLY;
        case ENOSPC:
        case EDQUOT: return IOS_DISK_FULL;
        case EMFILE:
        case ENFILE: return IOS_TOO_MANY_OPEN;
        case ENAMETOOLONG:
        case ENOTDIR:
        case EISDIR:
        case EINVAL: return IOS_FILE_NAME_ERROR;
        default: return fallback;
    }
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Makes the stream ready for a read (after writing, stdio needs a seek).
void begin_read(Unit& u) {
    if (u.std_stream) {
        // A prompt written on the output unit must be visible before
        // standard input is read.
        if (u.f == stdin) std::fflush(stdout);
        return;
    }
    if (u.last == LastOp::Write) std::fseek(u.f, 0, SEEK_CUR);
    u.last = LastOp::Read;
}

// Keeps the first failed write of the unit (close reports it) and returns s.
// A failure on standard output is kept for the whole run: unit 6 goes back
// and forth between it and files.
int failed_write(Unit& u, int s) {
    if (s > 0 && u.write_error == 0) u.write_error = s;
    if (s > 0 && u.f == stdout && table().stdout_status == 0) table().stdout_status = s;
    return s;
}

bool same_file(const struct stat& a, const std::string& name) {
    struct stat b;
    return !name.empty() && ::stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the file of a held unit is now: its name, its name + ".bak" (kept
// there by another run that made the name anew), or "" (removed, or renamed
// by someone else).
std::string whereabouts(const Unit& u) {
    struct stat st;
    if (::fstat(::fileno(u.f), &st) != 0) return u.name;
    if (st.st_nlink == 0) return "";
    if (same_file(st, u.name)) return u.name;
    if (same_file(st, u.name + ".bak")) return u.name + ".bak";
    return "";
}

// A held file that holds records and can no longer be found under its name
// or its ".bak" name: nobody will find what was written into it.
bool lost_from_its_names(const Unit& u) {
    struct stat st;
    return ::fstat(::fileno(u.f), &st) == 0 && st.st_size > 0 && whereabouts(u).empty();
}

// A unit that holds its file, or would if its file system kept locks: its
// file is looked for under its names as a held one is.
bool claimed(const Unit& u) { return u.held || u.unlocked; }

// Says line on standard error, where the program's message lines go, and
// in the print file when unit 6 is connected to one.
void say(const std::string& line) {
    const std::string whole = line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
    if (const Unit* out = find(kStdOut); out && !out->std_stream) write_line(kStdOut, line);
}

// Writes n bytes of the record being written: into the stream's buffer,
// or, unlocked, into the record held until it ends.
int write_bytes(Unit& u, const void* data, std::size_t n) {
    if (n == 0) return 0;
    if (u.unlocked) {
        u.pending.append(static_cast<const char*>(data), n);
        return 0;
    }
    if (std::fwrite(data, 1, n, u.f) != n) {
        int err = errno;
        std::clearerr(u.f);
        return failed_write(u, status_from_errno(err, IOS_WRITE_ERROR));
    }
    return 0;
}

// Unlocked: the record just written goes out now, whole, in one write at
// the file's end (the descriptor appends).  Where it landed tells whether
// someone else wrote into the file since this unit's last record.
int end_record(Unit& u) {
    if (!u.unlocked || u.pending.empty()) return 0;
    const int fd = ::fileno(u.f);
    const std::size_t size = u.pending.size();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, u.pending.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            u.pending.clear();
            return failed_write(u, status_from_errno(err, IOS_WRITE_ERROR));
        }
        done += static_cast<std::size_t>(n);
    }
    u.pending.clear();
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0) return failed_write(u, status_from_errno(errno, IOS_WRITE_ERROR));
    if (end - static_cast<off_t>(size) != u.seen_size) u.others_wrote = true;
    u.seen_size = end;
    return 0;
}

// Ends an open "$" record with its line end.
int end_partial(Unit& u) {
    if (!u.partial) return 0;
    u.partial = false;
    if (u.unlocked) {
        u.pending.push_back('\n');
        return end_record(u);
    }
    if (std::fputc('\n', u.f) == EOF) {
        const int err = errno;
        std::clearerr(u.f);
        return failed_write(u, status_from_errno(err, IOS_WRITE_ERROR));
    }
    return 0;
}

// Unlocked: cutting the file at the unit's position would cut whatever
// another run wrote into it after this unit's own records.  Refused once
// the file has been written by someone else (or has changed since this
// unit last left it); the unit then writes nothing more, said once.  The
// unit's own records, cuts and rewrites are what it last left.
int refuse_cut(Unit& u) {
    struct stat st;
    if (!u.others_wrote && ::fstat(::fileno(u.f), &st) == 0 && st.st_size == u.seen_size) return 0;
    if (!u.cut_refused) {
        u.cut_refused = true;
        say("Error: " + u.name + " is written by another run too: this run would cut what that run wrote " +
            "and writes nothing more into it");
    }
    return failed_write(u, IOS_READ_ONLY);
}

// Cuts the file at the unit's position (stdio holds none of its writes).
int cut_here(Unit& u, int fallback) {
    if (u.unlocked)
        if (const int s = refuse_cut(u)) return s;
    const off_t pos = ::ftello(u.f);
    if (pos < 0 || ::ftruncate(::fileno(u.f), pos) != 0) return status_from_errno(errno, fallback);
    if (u.unlocked) u.seen_size = pos;
    return 0;
}

// Whether the text file ends in a last line without a line end (written
// by an editor) at pos, its end.  Unlocked, only the file as this unit
// last left it is looked at: a record another run is writing into it at
// this moment may show half written, and no byte is added for that.
bool ends_inside_line(const Unit& u, off_t pos) {
    const int fd = ::fileno(u.f);
    struct stat st;
    if (u.unlocked) {
        if (::fstat(fd, &st) != 0 || st.st_size != u.seen_size) return false;
        pos = u.seen_size;
    }
    char c = '\n';
    if (pos <= 0 || ::pread(fd, &c, 1, pos - 1) != 1 || c == '\n') return false;
    if (!u.unlocked) return true;
    // A record may show half written while its write is still going on.
    // An empty write to the file's end waits for a write in flight there
    // (the local file systems order appending writes one by one) and adds
    // nothing; a file that has still not grown after it ended as it was.
    if (::write(fd, "", 0) != 0) return false;
    return ::fstat(fd, &st) == 0 && st.st_size == pos;
}

// Makes the stream ready for a write.  On a sequential file the record
// written becomes the last one: whatever followed the position is cut.
// On an unlocked file each record goes to the file's end when it ends.
int begin_write(Unit& u) {
    if (u.opt.read_only) return failed_write(u, IOS_WRITE_READONLY);
    if (u.std_stream) return 0;
    if (u.cut_refused) return failed_write(u, IOS_READ_ONLY);
    if (u.last == LastOp::Write) return 0;
    if (u.unlocked) {
        // Whatever stdio read ahead is given back (the descriptor's offset
        // becomes the unit's position) without a read: the records go
        // through the descriptor from here on.
        if (std::fflush(u.f) != 0) return failed_write(u, status_from_errno(errno, IOS_WRITE_ERROR));
    } else if (u.last == LastOp::Read) {
        std::fseek(u.f, 0, SEEK_CUR);
    }
    u.last = LastOp::Write;
    u.eof_hit = false;
    if (u.opt.access != Access::Sequential) return 0;
    if (!u.at_end) {
        if (std::fflush(u.f) != 0) return failed_write(u, status_from_errno(errno, IOS_WRITE_ERROR));
        if (const int s = cut_here(u, IOS_WRITE_ERROR)) return failed_write(u, s);
        u.at_end = true;
    }
    // A text file whose last line has no line end gets one before a new
    // record, so that the record is not glued to that line.
    if (u.opt.form == Form::Formatted && !u.partial && ends_inside_line(u, ::ftello(u.f)))
        if (const int s = write_bytes(u, "\n", 1)) return s;
    return 0;
}

int close_unit(int unit, Unit& u, Disposition disposition) {
    int status = 0;
    if (u.partial && !u.opt.read_only) {
        if (u.last != LastOp::Write && !u.std_stream && !u.unlocked) std::fseek(u.f, 0, SEEK_CUR);
        end_partial(u);
    }
    if (u.std_stream) {
        if (u.f == stdout) {
            if (std::fflush(stdout) != 0) failed_write(u, status_from_errno(errno, IOS_CLOSE_ERROR));
            status = standard_output_status();
        }
    } else if (u.f) {
        // A held file is looked for under its names once its records are
        // out: one that another program removed lost them all.
        if (claimed(u) && disposition != Disposition::Delete && !u.scratch) {
            if (std::fflush(u.f) != 0)
                status = failed_write(u, status_from_errno(errno, IOS_CLOSE_ERROR));
            else if (lost_from_its_names(u))
                status = failed_write(u, IOS_FILE_NOT_FOUND);
        }
        // Records still in the buffer are written here: a full disk shows
        // as a failed close.
        if (std::fclose(u.f) != 0) status = failed_write(u, status_from_errno(errno, IOS_CLOSE_ERROR));
        u.f = nullptr;
        auto& spare = table().spare_buffers;
        if (u.buffer && spare.size() < kSpareBuffers) spare.push_back(std::move(u.buffer));
        const bool remove = u.scratch || disposition == Disposition::Delete;
        if (remove && !u.name.empty()) ::unlink(u.name.c_str());
    }
    (void)unit;
    const int result = u.write_error != 0 ? u.write_error : status;
    // A file whose records did not all reach it (a full disk) is listed
    // once, whoever closes it, so that the end of the run can say so; so
    // is standard output.
    if (result > 0 && !u.std_stream && !u.opt.read_only) list_lost(u.name, result);
    if (result > 0 && u.std_stream && u.f == stdout) list_lost(kStandardOutputName, result);
    return result;
}

// The directory part (with its "/") and the name part of a path.
void split_path(std::string_view file, std::string& dir, std::string& base) {
    auto slash = file.rfind('/');
    if (slash == std::string_view::npos) {
        dir.clear();
        base = std::string(file);
    } else {
        dir = std::string(file.substr(0, slash + 1));
        base = std::string(file.substr(slash + 1));
    }
}

int read_raw_record(Unit& u, std::vector<std::byte>* whole, void* data, std::size_t bytes, std::size_t* got);

}  // namespace

// ---- names -------------------------------------------------------------------

std::string resolve_existing_name(std::string_view file) {
    std::string path(file);
    if (path.empty() || exists(path)) return path;
    std::string dir, base;
    split_path(file, dir, base);
    if (base.empty()) return path;
    // The directory's entries in pieces through one buffer of the process,
    // not a directory stream, whose buffer would be allocated for every search.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return path;
    alignas(8) static thread_local char entries[16384];
    std::vector<std::string> matches;
    for (;;) {
        const ssize_t n = ::getdents64(fd, entries, sizeof entries);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(entries + at);
            if (::strcasecmp(e->d_name, base.c_str()) == 0) matches.emplace_back(e->d_name);
            at += e->d_reclen;
        }
    }
    ::close(fd);
    if (matches.empty()) return path;
    std::sort(matches.begin(), matches.end());  // a stable choice among several
    return dir + matches.front();
}

// ---- connecting units ------------------------------------------------------------

namespace {
int open_unit(int unit, std::string_view file, const OpenOptions& options);
}

int open(int unit, std::string_view file, const OpenOptions& options) {
    const int s = open_unit(unit, file, options);
    // Units 5 and 6 are never left without a connection: after a failed
    // open they are back on standard input and output, as after a close.
    if (s != 0 && !find(unit)) connect_standard(unit);
    return s;
}

namespace {
int open_unit(int unit, std::string_view file, const OpenOptions& options) {
    if (unit < 0) return IOS_INVALID_UNIT;
    if (options.access == Access::Direct && options.recl <= 0) return IOS_INCONSISTENT_RECL;
    if (options.read_only && options.status == OpenStatus::New) return IOS_KEYWORD_ERROR;

    // Trailing blanks of a Fortran text are no part of the name.
    std::string_view trimmed = file;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\0')) trimmed.remove_suffix(1);
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);

    if (Unit* old = find(unit)) {
        int s = close_unit(unit, *old, Disposition::Default);
        (void)s;
        table().units.erase(unit);
    }

    auto u = std::make_unique<Unit>();
    u->opt = options;
    int fd = -1;
    if (options.status == OpenStatus::Scratch && options.in_memory) {
        // No folder is involved: a missing, read-only or full TMPDIR does
        // not matter.
        fd = ::memfd_create("fio-scratch", MFD_CLOEXEC);
        if (fd < 0) return status_from_errno(errno, IOS_OPEN_FAILURE);
        u->scratch = true;
        u->opt.read_only = false;
    } else if (options.status == OpenStatus::Scratch) {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/fioXXXXXX";
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        fd = ::mkstemp(buf.data());
        if (fd < 0) return status_from_errno(errno, IOS_OPEN_FAILURE);
        u->name = buf.data();
        u->scratch = true;
        u->opt.read_only = false;
    } else {
        if (trimmed.empty()) return IOS_FILE_NAME_ERROR;
        std::string name(trimmed);
        if (options.status == OpenStatus::Old || options.read_only) name = resolve_existing_name(name);
        int flags = 0;
        switch (options.status) {
            case OpenStatus::Old: flags = 0; break;
            case OpenStatus::New: flags = O_CREAT | O_EXCL; break;
            default: flags = options.read_only ? 0 : O_CREAT; break;
        }
        flags |= O_CLOEXEC;
        if (options.read_only) {
            fd = ::open(name.c_str(), flags | O_RDONLY);
        } else {
            fd = ::open(name.c_str(), flags | O_RDWR, 0666);
            const int err = errno;
            if (fd < 0 && (err == EACCES || err == EPERM || err == EROFS) && options.status != OpenStatus::New) {
                // Like gfortran: a file that may only be read (no write
                // permission, a read-only file system) is still connected,
                // and a later write is refused.
                fd = ::open(name.c_str(), (flags & ~O_CREAT) | O_RDONLY);
                if (fd >= 0)
                    u->opt.read_only = true;
                else
                    errno = err;
            }
        }
        if (fd < 0) return status_from_errno(errno, IOS_OPEN_FAILURE);
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            return IOS_FILE_NAME_ERROR;
        }
        u->name = name;
    }
    u->f = ::fdopen(fd, u->opt.read_only ? "r" : "r+");
    if (!u->f) {
        int err = errno;
        ::close(fd);
        if (u->scratch) ::unlink(u->name.c_str());
        return status_from_errno(err, IOS_OPEN_FAILURE);
    }
    u->owned = true;
    auto& spare = table().spare_buffers;
    if (spare.empty()) {
        u->buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);  // stdio fills it before any read
    } else {
        u->buffer = std::move(spare.back());
        spare.pop_back();
    }
    std::setvbuf(u->f, u->buffer.get(), _IOFBF, kBufferSize);
    // A unit is used by one thread at a time (the unit table itself is not
    // shared between threads): the stream's own lock, an atomic operation
    // in every fread and fwrite, is not taken.
    ::__fsetlocking(u->f, FSETLOCKING_BYCALLER);
    if (options.append) {
        std::fseek(u->f, 0, SEEK_END);
        u->at_end = true;
    } else {
        struct stat st;
        u->at_end = ::fstat(fd, &st) == 0 && st.st_size == 0;
    }
    table().units[unit] = std::move(u);
    return IOS_OK;
}
}  // namespace

int close(int unit, Disposition disposition) {
    Unit* u = find(unit);
    if (!u) return IOS_OK;
    int s = close_unit(unit, *u, disposition);
    table().units.erase(unit);
    connect_standard(unit);
    return s;
}

void close_all() {
    auto& units = table().units;
    for (auto& [n, u] : units) close_unit(n, *u, Disposition::Default);
    units.clear();
    connect_standard(kStdIn);
    connect_standard(kStdOut);
    // Standard output takes the dialogue and the terminal's lines also when
    // unit 6 is a file: what failed on it is listed whichever unit was
    // connected at the end.
    std::fflush(stdout);
    if (const int s = standard_output_status(); s > 0) list_lost(kStandardOutputName, s);
}

int flush(int unit) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->f && !u->opt.read_only && std::fflush(u->f) != 0)
        return failed_write(*u, status_from_errno(errno, IOS_WRITE_ERROR));
    return IOS_OK;
}

void flush_all() {
    for (auto& [n, u] : table().units)
        if (u->f && !u->opt.read_only) std::fflush(u->f);
}

int rewind(int unit) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->std_stream) return IOS_OK;  // nothing to reposition on a terminal or pipe
    end_partial(*u);
    if (std::fseek(u->f, 0, SEEK_SET) != 0) return status_from_errno(errno, IOS_READ_ERROR);
    u->last = LastOp::None;
    u->eof_hit = false;
    struct stat st;
    u->at_end = ::fstat(::fileno(u->f), &st) == 0 && st.st_size == 0;
    return IOS_OK;
}

int backspace(int unit) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->std_stream) return IOS_BACKSPACE_ERROR;
    if (u->opt.access == Access::Direct) return IOS_MIXED_ACCESS;
    if (u->eof_hit) {
        // Back over the end-of-file condition: the position stays at the end.
        u->eof_hit = false;
        return IOS_OK;
    }
    end_partial(*u);
    if (std::fflush(u->f) != 0) return status_from_errno(errno, IOS_BACKSPACE_ERROR);
    std::fseek(u->f, 0, SEEK_CUR);
    u->last = LastOp::None;
    off_t pos = ::ftello(u->f);
    if (pos <= 0) return IOS_OK;
    const int fd = ::fileno(u->f);
    off_t start = 0;
    if (u->opt.form == Form::Unformatted) {
        unsigned char m[4];
        if (pos < 8 || ::pread(fd, m, 4, pos - 4) != 4) return IOS_BACKSPACE_ERROR;
        const std::uint32_t len = std::uint32_t(m[0]) | std::uint32_t(m[1]) << 8 | std::uint32_t(m[2]) << 16 |
                                  std::uint32_t(m[3]) << 24;
        start = pos - 8 - static_cast<off_t>(len);
        if (start < 0) return IOS_BACKSPACE_ERROR;
    } else {
        // The last record ends with the line feed just before pos (or at
        // pos when the file has no final line feed); its start follows the
        // line feed before that.
        off_t p = pos - 1;
        char c;
        if (::pread(fd, &c, 1, p) != 1) return IOS_BACKSPACE_ERROR;
        if (c != '\n') p = pos;
        char chunk[4096];
        start = 0;
        while (p > 0) {
            const off_t from = std::max<off_t>(0, p - static_cast<off_t>(sizeof chunk));
            const ssize_t n = ::pread(fd, chunk, static_cast<std::size_t>(p - from), from);
            if (n <= 0) return IOS_BACKSPACE_ERROR;
            bool found = false;
            for (ssize_t i = n - 1; i >= 0; --i) {
                if (chunk[i] == '\n') {
                    start = from + i + 1;
                    found = true;
                    break;
                }
            }
            if (found) break;
            p = from;
        }
    }
    if (::fseeko(u->f, start, SEEK_SET) != 0) return IOS_BACKSPACE_ERROR;
    u->at_end = false;
    return IOS_OK;
}

int endfile(int unit) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->std_stream) return IOS_OK;
    if (u->opt.read_only) return IOS_WRITE_READONLY;
    if (u->opt.access == Access::Direct) return IOS_MIXED_ACCESS;
    end_partial(*u);
    if (u->last == LastOp::Read && !u->unlocked) std::fseek(u->f, 0, SEEK_CUR);
    if (std::fflush(u->f) != 0) return status_from_errno(errno, IOS_ENDFILE_ERROR);
    if (const int s = cut_here(*u, IOS_ENDFILE_ERROR)) return s;
    u->last = LastOp::None;
    u->at_end = true;
    u->eof_hit = true;  // positioned after the end-of-file record
    return IOS_OK;
}

// ---- formatted sequential --------------------------------------------------------

int read_line(int unit, std::string& record) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->opt.form != Form::Formatted || u->opt.access != Access::Sequential) return IOS_MIXED_ACCESS;
    if (u->eof_hit) return IOS_EOF_DURING_READ;
    if (!u->std_stream) end_partial(*u);
    begin_read(*u);
    errno = 0;
    // Read into the caller's text, at most MAX_RECORD_LENGTH characters: a
    // file without line ends is refused, not read whole into memory.
    record.clear();
    if (record.capacity() < 160) record.reserve(160);  // most lines fit without growing
    bool any = false;
    int c = 0;
    auto too_long = [&] {
        record.clear();
        record.shrink_to_fit();
        u->at_end = false;
        return IOS_RECORD_TOO_LONG;
    };
    for (;;) {
#ifdef __GLIBC__
        // The characters already in the stream's buffer are taken in one
        // piece up to the line end: the same read position getc_unlocked
        // advances, moved by the length of the piece.
        std::FILE* f = u->f;
        if (f->_IO_read_ptr < f->_IO_read_end) {
            const std::size_t avail = static_cast<std::size_t>(f->_IO_read_end - f->_IO_read_ptr);
            const char* nl = static_cast<const char*>(std::memchr(f->_IO_read_ptr, '\n', avail));
            const std::size_t n = nl ? static_cast<std::size_t>(nl - f->_IO_read_ptr) : avail;
            any = true;
            const std::size_t room = MAX_RECORD_LENGTH - record.size();
            if (n > room) {
                // As read character by character: the one past the limit is taken.
                f->_IO_read_ptr += room + 1;
                return too_long();
            }
            record.append(f->_IO_read_ptr, n);
            f->_IO_read_ptr += n;
            if (nl) {
                ++f->_IO_read_ptr;
                c = '\n';
                break;
            }
            continue;
        }
#endif
        if ((c = getc_unlocked(u->f)) == EOF) break;
        any = true;
        if (c == '\n') break;
        if (record.size() >= MAX_RECORD_LENGTH) return too_long();
        record.push_back(static_cast<char>(c));
    }
    if (c == EOF) {
        if (std::ferror(u->f)) {
            int err = errno;
            std::clearerr(u->f);
            record.clear();
            return status_from_errno(err, IOS_READ_ERROR);
        }
        std::clearerr(u->f);
        if (!any) {
            u->eof_hit = !u->std_stream;
            u->at_end = true;
            return IOS_EOF;
        }
    }
    if (!record.empty() && record.back() == '\r') record.pop_back();
    u->at_end = false;
    return IOS_OK;
}

int read_text(int unit, char* text, std::size_t length) {
    std::string rec;
    int s = read_line(unit, rec);
    if (s != 0) return s;
    const std::size_t n = std::min(rec.size(), length);
    std::memcpy(text, rec.data(), n);
    std::memset(text + n, ' ', length - n);
    return IOS_OK;
}

int write_line(int unit, std::string_view record) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->opt.form != Form::Formatted || u->opt.access != Access::Sequential) return IOS_MIXED_ACCESS;
    int s = begin_write(*u);
    if (s != 0) return s;
    u->partial = false;
    s = write_bytes(*u, record.data(), record.size());
    if (s == 0) s = write_bytes(*u, "\n", 1);
    if (s != 0) {
        u->pending.clear();
        return s;
    }
    return end_record(*u);
}

int write_partial(int unit, std::string_view text) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->opt.form != Form::Formatted || u->opt.access != Access::Sequential) return IOS_MIXED_ACCESS;
    int s = begin_write(*u);
    if (s != 0) return s;
    s = write_bytes(*u, text.data(), text.size());
    if (s != 0) return s;
    u->partial = true;
    return IOS_OK;
}

// ---- unformatted sequential --------------------------------------------------------

namespace {

void put_marker(unsigned char* m, std::uint32_t v) {
    m[0] = static_cast<unsigned char>(v);
    m[1] = static_cast<unsigned char>(v >> 8);
    m[2] = static_cast<unsigned char>(v >> 16);
    m[3] = static_cast<unsigned char>(v >> 24);
}

std::int32_t get_marker(const unsigned char* m) {
    return static_cast<std::int32_t>(std::uint32_t(m[0]) | std::uint32_t(m[1]) << 8 | std::uint32_t(m[2]) << 16 |
                                     std::uint32_t(m[3]) << 24);
}

// Reads one record: into *whole when given, else into data (cut at bytes).
// gfortran splits records above 2 GiB into subrecords whose leading marker
// is negative while more follow; they are joined here.
int read_raw_record(Unit& u, std::vector<std::byte>* whole, void* data, std::size_t bytes, std::size_t* got) {
    std::size_t copied = 0;
    if (whole) whole->clear();
#ifdef __GLIBC__
    // A record that lies whole in the stream's buffer, markers included, is
    // taken from there in one piece: the same bytes fread would give, and
    // the read position advanced past them as fread would.
    if (std::FILE* f = u.f; f->_IO_read_end - f->_IO_read_ptr >= 8) {
        const auto* p = reinterpret_cast<const unsigned char*>(f->_IO_read_ptr);
        const std::int32_t head = get_marker(p);
        const std::size_t avail = static_cast<std::size_t>(f->_IO_read_end - f->_IO_read_ptr);
        if (head >= 0 && static_cast<std::size_t>(head) + 8 <= avail) {
            const auto len = static_cast<std::size_t>(head);
            f->_IO_read_ptr += len + 8;
            const std::int64_t tail = get_marker(p + 4 + len);
            if (static_cast<std::size_t>(tail < 0 ? -tail : tail) != len) return IOS_BAD_UNFORMATTED;
            if (whole) {
                const auto* b = reinterpret_cast<const std::byte*>(p + 4);
                whole->assign(b, b + len);
                copied = len;
            } else {
                copied = std::min(len, bytes);
                if (copied > 0) std::memcpy(data, p + 4, copied);
            }
            if (got) *got = copied;
            u.at_end = false;
            return IOS_OK;
        }
    }
#endif
    bool first = true;
    for (;;) {
        unsigned char m[4];
        std::size_t n = std::fread(m, 1, 4, u.f);
        if (n == 0 && first && std::feof(u.f)) {
            std::clearerr(u.f);
            u.eof_hit = true;
            u.at_end = true;
            return IOS_EOF;
        }
        if (n != 4) {
            std::clearerr(u.f);
            return IOS_BAD_UNFORMATTED;
        }
        first = false;
        std::int32_t head = get_marker(m);
        const bool more = head < 0;
        const std::uint64_t len = more ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(head))
                                       : static_cast<std::uint64_t>(head);
        std::uint64_t left = len;
        char chunk[8192];
        while (left > 0) {
            // A whole record grows by at most a chunk per read, so that a
            // damaged length marker allocates no more than the file holds.
            const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(left, 1 << 16));
            if (whole) {
                const std::size_t at = whole->size();
                whole->resize(at + k);
                if (std::fread(whole->data() + at, 1, k, u.f) != k) {
                    std::clearerr(u.f);
                    return IOS_BAD_UNFORMATTED;
                }
                left -= k;
                continue;
            }
            const std::size_t c = copied < bytes ? std::min(k, bytes - copied) : 0;
            // The part the caller keeps goes straight to its words.
            if (c > 0 && std::fread(static_cast<char*>(data) + copied, 1, c, u.f) != c) {
                std::clearerr(u.f);
                return IOS_BAD_UNFORMATTED;
            }
            copied += c;
            for (std::size_t rest = k - c; rest > 0;) {
                const std::size_t r = std::min(rest, sizeof chunk);
                if (std::fread(chunk, 1, r, u.f) != r) {
                    std::clearerr(u.f);
                    return IOS_BAD_UNFORMATTED;
                }
                rest -= r;
            }
            left -= k;
        }
        unsigned char t[4];
        if (std::fread(t, 1, 4, u.f) != 4) {
            std::clearerr(u.f);
            return IOS_BAD_UNFORMATTED;
        }
        std::int32_t tail = get_marker(t);
        if (static_cast<std::uint64_t>(tail < 0 ? -static_cast<std::int64_t>(tail) : tail) != len)
            return IOS_BAD_UNFORMATTED;
        if (!more) break;
    }
    if (got) *got = whole ? whole->size() : copied;
    u.at_end = false;
    return IOS_OK;
}

int check_unformatted_seq(Unit* u) {
    if (!u) return IOS_NOT_OPEN;
    if (u->opt.form != Form::Unformatted || u->opt.access != Access::Sequential || u->std_stream)
        return IOS_MIXED_ACCESS;
    return 0;
}

}  // namespace

int write_record(int unit, const void* data, std::size_t bytes) {
    Unit* u = find(unit);
    if (int s = check_unformatted_seq(u)) return s;
    int s = begin_write(*u);
    if (s != 0) return s;
    // Subrecords of at most 2**31 - 9 bytes, as gfortran writes long records.
    constexpr std::size_t kMaxSub = 2147483639u;
    const char* p = static_cast<const char*>(data);
    std::size_t left = bytes;
    do {
        const std::size_t k = std::min(left, kMaxSub);
        const bool more = left > kMaxSub;
        unsigned char head[4], tail[4];
        const std::int32_t v = static_cast<std::int32_t>(k);
        put_marker(head, static_cast<std::uint32_t>(more ? -v : v));
        put_marker(tail, static_cast<std::uint32_t>(v));
        if ((s = write_bytes(*u, head, 4)) != 0) return s;
        if ((s = write_bytes(*u, p, k)) != 0) return s;
        if ((s = write_bytes(*u, tail, 4)) != 0) return s;
        p += k;
        left -= k;
    } while (left > 0);
    return end_record(*u);
}

int read_record(int unit, std::vector<std::byte>& record) {
    Unit* u = find(unit);
    if (int s = check_unformatted_seq(u)) return s;
    if (u->eof_hit) return IOS_EOF_DURING_READ;
    begin_read(*u);
    return read_raw_record(*u, &record, nullptr, 0, nullptr);
}

int read_record(int unit, void* data, std::size_t bytes, std::size_t* got) {
    Unit* u = find(unit);
    if (int s = check_unformatted_seq(u)) return s;
    if (u->eof_hit) return IOS_EOF_DURING_READ;
    begin_read(*u);
    return read_raw_record(*u, nullptr, data, bytes, got);
}

// ---- direct access --------------------------------------------------------------

namespace {

int direct_unit(int unit, Form form, Unit*& u) {
    u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (u->opt.access != Access::Direct || u->opt.form != form) return IOS_MIXED_ACCESS;
    return 0;
}

int seek_record(Unit& u, long record_number, LastOp op) {
    if (record_number < 1) return IOS_RECORD_OUT_OF_RANGE;
    if (u.last != LastOp::None && u.last != op) std::fflush(u.f);
    u.last = op;
    const off_t at = static_cast<off_t>(record_number - 1) * u.opt.recl;
    if (::fseeko(u.f, at, SEEK_SET) != 0) return status_from_errno(errno, IOS_RECORD_OUT_OF_RANGE);
    return 0;
}

int direct_write(Unit& u, long record_number, const void* data, std::size_t bytes, char fill) {
    if (u.opt.read_only) return IOS_WRITE_READONLY;
    const std::size_t recl = static_cast<std::size_t>(u.opt.recl);
    if (bytes > recl) return IOS_RECORD_OVERFLOW;
    if (int s = seek_record(u, record_number, LastOp::Write)) return s;
    if (int s = write_bytes(u, data, bytes)) return s;
    if (bytes < recl) {
        std::string pad(recl - bytes, fill);
        if (int s = write_bytes(u, pad.data(), pad.size())) return s;
    }
    return 0;
}

int direct_read(Unit& u, long record_number, char* data, std::size_t bytes) {
    const std::size_t recl = static_cast<std::size_t>(u.opt.recl);
    if (bytes > recl) return IOS_RECORD_OVERFLOW;
    if (int s = seek_record(u, record_number, LastOp::Read)) return s;
    const std::size_t n = std::fread(data, 1, bytes, u.f);
    if (n != bytes) {
        std::clearerr(u.f);
        return IOS_NONEXISTENT_RECORD;
    }
    return 0;
}

}  // namespace

int write_direct(int unit, long record_number, const void* data, std::size_t bytes) {
    Unit* u;
    if (int s = direct_unit(unit, Form::Unformatted, u)) return s;
    return direct_write(*u, record_number, data, bytes, '\0');
}

int read_direct(int unit, long record_number, void* data, std::size_t bytes) {
    Unit* u;
    if (int s = direct_unit(unit, Form::Unformatted, u)) return s;
    return direct_read(*u, record_number, static_cast<char*>(data), bytes);
}

int write_direct_text(int unit, long record_number, std::string_view text) {
    Unit* u;
    if (int s = direct_unit(unit, Form::Formatted, u)) return s;
    return direct_write(*u, record_number, text.data(), text.size(), ' ');
}

int read_direct_text(int unit, long record_number, std::string& text) {
    Unit* u;
    if (int s = direct_unit(unit, Form::Formatted, u)) return s;
    text.assign(static_cast<std::size_t>(u->opt.recl), ' ');
    return direct_read(*u, record_number, text.data(), text.size());
}

long direct_record_count(int unit) {
    Unit* u = find(unit);
    if (!u || u->opt.access != Access::Direct || u->opt.recl <= 0) return -1;
    // The records this unit wrote are in the file before its size is taken.
    if (u->last == LastOp::Write && std::fflush(u->f) != 0) return -1;
    struct stat st;
    const int fd = ::fileno(u->f);
    if (fd < 0 || ::fstat(fd, &st) != 0) return -1;
    return static_cast<long>(st.st_size / u->opt.recl);
}

// ---- inquiry --------------------------------------------------------------------

UnitInfo inquire_unit(int unit) {
    UnitInfo info;
    Unit* u = find(unit);
    if (!u) return info;
    info.connected = true;
    info.name = u->scratch ? std::string() : u->name;
    info.form = u->opt.form;
    info.access = u->opt.access;
    info.recl = u->opt.recl;
    info.read_only = u->opt.read_only;
    return info;
}

FileInfo inquire_file(std::string_view file) {
    FileInfo info;
    std::string_view trimmed = file;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\0')) trimmed.remove_suffix(1);
    std::string name = resolve_existing_name(trimmed);
    info.name = name;
    struct stat st;
    info.exists = !name.empty() && ::stat(name.c_str(), &st) == 0;
    for (auto& [n, u] : table().units) {
        if (u->std_stream || u->scratch || u->name.empty()) continue;
        struct stat su;
        bool same = u->name == name;
        if (!same && info.exists && ::stat(u->name.c_str(), &su) == 0)
            same = su.st_dev == st.st_dev && su.st_ino == st.st_ino;
        if (same) {
            if (!info.connected) info.unit = n;
            info.connected = true;
            if (u->opt.read_only) info.read_unit = true;
        }
    }
    return info;
}

int free_unit() {
    int n = kFirstFreeUnit;
    while (find(n)) ++n;
    return n;
}

// ---- files held by a run ------------------------------------------------------

namespace {

// The system's lock call, or in a test the failure of a file system that
// keeps no locks.
int lock_call(int fd, int command, struct flock& lock) {
    if (const int error = table().failing_locks; error != 0) {
        errno = error;
        return -1;
    }
    return ::fcntl(fd, command, &lock);
}

// Says once per file that its file system takes no lock, with the system's
// reason.
void say_no_lock(const Unit& u, int error) {
    auto& said = table().no_lock_said;
    if (std::find(said.begin(), said.end(), u.name) != said.end()) return;
    said.push_back(u.name);
    char buffer[128];
    const char* reason = ::strerror_r(error, buffer, sizeof buffer);
    say("Warning: the file system of " + u.name + " takes no lock (" + reason +
        "): a run writing it at the same time is not refused");
}

}  // namespace

int hold(int unit) {
    Unit* u = find(unit);
    if (!u) return IOS_NOT_OPEN;
    if (!u->owned || u->scratch || u->opt.read_only || claimed(*u)) return IOS_OK;
    const int fd = ::fileno(u->f);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return IOS_OK;
    // An open-file-description lock: it goes with the unit's descriptor,
    // whatever else of the process opens or closes the file, and is
    // released when the unit is closed or the process ends.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (lock_call(fd, F_OFD_SETLK, lock) == 0) {
        u->held = true;
        return IOS_OK;
    }
    const int error = errno;
    if (error == EAGAIN || error == EACCES) return IOS_READ_ONLY;
    // The file system takes no lock (a network file system without a lock
    // manager, some FUSE file systems): nothing keeps another run from
    // writing the file too.  Each record of a sequential file then goes to
    // the file's end as it stands (the descriptor appends), whole, in one
    // write, so that runs appending to one file keep all of each other's
    // records, every line whole.
    if (u->opt.access == Access::Sequential) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (std::fflush(u->f) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0 ||
            ::fstat(fd, &st) != 0)
            return status_from_errno(errno, IOS_OPEN_FAILURE);
        u->unlocked = true;
        u->seen_size = st.st_size;
        // The unit goes on from where it stands: its next write begins
        // anew, through the descriptor.
        if (u->last == LastOp::Write) u->last = LastOp::None;
    }
    say_no_lock(*u, error);
    return IOS_OK;
}

bool held(std::string_view file) {
    const std::string name(file);
    struct stat st;
    if (name.empty() || ::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // Asked through a descriptor of its own, the lock of a unit of this
    // run counts as any other.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool locked = lock_call(fd, F_OFD_GETLK, lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

std::string found_under(int unit) {
    const Unit* u = find(unit);
    if (!u) return "";
    return claimed(*u) ? whereabouts(*u) : u->name;
}

int standard_output_status() {
    auto& t = table();
    // Written elsewhere through stdio, a failure leaves only the stream's
    // error mark: its reason is gone.
    if (t.stdout_status == 0 && std::ferror(stdout)) t.stdout_status = IOS_WRITE_ERROR;
    return t.stdout_status;
}

const std::vector<LostOutput>& lost_outputs() { return table().lost; }

void note_lost_output(const std::string& name, int error_number) {
    list_lost(name, status_from_errno(error_number, IOS_WRITE_ERROR));
}

void note_refused_output(const std::string& name, int status) { list_lost(name, status); }

void fail_locks_with(int error_number) { table().failing_locks = error_number; }

void reset() {
    close_all();
    table().lost.clear();
    table().stdout_status = 0;
    table().no_lock_said.clear();
    table().failing_locks = 0;
    std::clearerr(stdout);
}

}  // namespace fio
