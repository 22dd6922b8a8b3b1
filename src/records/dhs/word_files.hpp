// Word files: every direct-access file of the data handling system is a
// file of raw 4-byte words addressed by word number from 0.  The routines
// print nothing; each reports through a status word (errno of a failed
// call, else 0) and a result (descriptor, word count or code).  Messages
// call this layer "CIO".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include <sys/types.h>

namespace brakor {

// Access codes of cio_open.
inline constexpr int CIO_NEW = 1;      // create, fail if the file exists
inline constexpr int CIO_OLD = 2;      // read and write, must exist
inline constexpr int CIO_UNKNOWN = 3;  // read and write, create if missing
inline constexpr int CIO_SCRATCH = 5;  // new, private, gone when closed
inline constexpr int CIO_READ = 6;     // read only, must exist

inline constexpr int CIO_MAX_NAME = 512;
// Largest number of words one transfer call moves (hexadecimal FFFF000).
inline constexpr std::int64_t CIO_MAX_WORDS = 268435456 - 4096;

// Opens name (trailing blanks removed) with the access code.  descriptor is
// -1 on failure (status errno; status 0 for a name over 512 characters or an
// unknown code); size is the file's length in whole words.  A scratch file
// is created exclusively without following links, under the name or, when
// another run holds it, the name with a numeric suffix, and is removed from
// the directory at once, so nothing is left behind when the run ends.
void cio_open(int code, int& status, int& descriptor, int& size, std::string_view name);
void cio_close(int descriptor, int& status, int& result);
// Moves count words between word address and buffer: operation 1 writes,
// any other reads.  done is the number of words moved (fewer at the end of
// the file, 0 at or past it) or -1 with errno in status.  A read that lies
// wholly within the part of a regular file known to exist (its size at the
// open, extended by the writes made through the descriptor) is copied from
// a read-only shared mapping of the file, which sees every write made
// through any descriptor at once; any other read, every read of a file that
// could not be mapped and every read of a small file (under
// WordFileSeams::map_min_bytes, where the mapping costs more than it saves)
// is a positioned read.  A read through a
// descriptor whose swap flag is set reverses the bytes of every word it
// moved; a write never changes the caller's words.  At most CIO_MAX_WORDS
// move in one call.
void cio_transfer(int descriptor, int operation, std::int64_t address, std::int64_t count,
                  std::span<std::int32_t> buffer, int& status, int& done);
// Copies count words at word address from the read mapping of the file (the
// swap flag applied, as a read would); false, nothing copied, where the
// words are not all known to be on the file or it has no mapping.
bool cio_mapped_read(int descriptor, std::int64_t address, std::int64_t count, std::span<std::int32_t> buffer);
// An entry point of the word-file layer: forces what was written through the
// descriptor onto the storage device (no routine of the system asks for it).
void cio_commit(int descriptor, int& status, int& result);
void cio_set_swap(int descriptor, int flag);
int cio_swap_flag(int descriptor);
// Renames source to target, removing an existing target first.  result 0
// done, 1 no source (nothing done), -1 rename failed, -16 removing the target
// failed, -17 a name over 512 characters, -18 source not writable.
void cio_replace(std::string_view source, std::string_view target, int& status, int& result);

// Seams for tests: the positioned read and write calls, the mapping of a
// file for reading (bytes of descriptor; MAP_FAILED refuses), the smallest
// file that is mapped and the per-call cap.
struct WordFileSeams {
    std::function<ssize_t(int, void*, std::size_t, off_t)> pread;
    std::function<ssize_t(int, const void*, std::size_t, off_t)> pwrite;
    std::function<void*(int, std::size_t)> map;
    std::uint64_t map_min_bytes = std::uint64_t{1} << 20;
    std::int64_t max_words = CIO_MAX_WORDS;
};
WordFileSeams& word_file_seams();
void reset_word_files();

}  // namespace brakor
