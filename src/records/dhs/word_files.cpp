#include "records/dhs/word_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/winsys/winsys.hpp"
#include "utility/file_names.hpp"

namespace brakor {
namespace {

// Swap flags by descriptor, for any descriptor number.
std::map<int, int>& swap_flags() {
    static std::map<int, int> flags;
    return flags;
}

// The scratch files open here, by descriptor: the name they were made
// under, and whether a failed write on them has been said.
struct ScratchFile {
    std::string name;
    bool said = false;
};

std::map<int, ScratchFile>& scratch_files() {
    static std::map<int, ScratchFile> files;
    return files;
}

WordFileSeams default_seams() {
    WordFileSeams s;
    s.pread = [](int fd, void* buf, std::size_t n, off_t off) { return ::pread(fd, buf, n, off); };
    s.pwrite = [](int fd, const void* buf, std::size_t n, off_t off) { return ::pwrite(fd, buf, n, off); };
    s.map = [](int fd, std::size_t n) { return ::mmap(nullptr, n, PROT_READ, MAP_SHARED, fd, 0); };
    return s;
}

// The read mapping of a regular file opened here.  known is how many bytes
// the file is known to hold (its size at the open, raised by every write
// and read through the descriptor; the library never shortens a word file),
// so that no byte beyond the file's end is ever touched.  The mapping may
// reach beyond known: a later write makes those pages valid, and a growing
// file is mapped anew only when it has outgrown the mapping.
struct ReadMapping {
    unsigned char* base = nullptr;
    std::size_t mapped = 0;
    std::uint64_t known = 0;
    bool refused = false;  // the mapping failed once: positioned reads only
};

std::unordered_map<int, ReadMapping>& read_mappings() {
    static std::unordered_map<int, ReadMapping> m;
    return m;
}

void unmap(ReadMapping& m) {
    if (m.base != nullptr) ::munmap(m.base, m.mapped);
    m.base = nullptr;
    m.mapped = 0;
}

void forget_mapping(int fd) {
    auto& all = read_mappings();
    const auto it = all.find(fd);
    if (it == all.end()) return;
    unmap(it->second);
    all.erase(it);
}

// Copies bytes at offset from the file's mapping; false when the bytes are
// not all known to exist or the file has no mapping (a positioned read then).
bool mapped_read(int fd, std::uint64_t offset, std::size_t bytes, unsigned char* dest) {
    auto& all = read_mappings();
    const auto it = all.find(fd);
    if (it == all.end()) return false;
    ReadMapping& m = it->second;
    const std::uint64_t end = offset + bytes;
    if (end > m.known || m.refused) return false;
    if (end > m.mapped) {
        if (m.known < word_file_seams().map_min_bytes) return false;
        unmap(m);
        const std::size_t want = static_cast<std::size_t>(std::max<std::uint64_t>(m.known, 2 * std::uint64_t{m.mapped}));
        void* p = word_file_seams().map(fd, want);
        if (p == MAP_FAILED || p == nullptr) {
            m.refused = true;
            return false;
        }
        m.base = static_cast<unsigned char*>(p);
        m.mapped = want;
    }
    if (bytes > 0) std::memcpy(dest, m.base + offset, bytes);
    return true;
}

// The file holds at least end bytes (a transfer moved them).
void known_to(int fd, std::uint64_t end) {
    auto& all = read_mappings();
    const auto it = all.find(fd);
    if (it != all.end() && end > it->second.known) it->second.known = end;
}

// The name without trailing blanks; a name of blanks keeps its first one.
std::string trim_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 1 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}

std::uint32_t reversed(std::uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0xFF00U) | ((w << 8) & 0xFF0000U) | (w << 24);
}

// Reverses the bytes of the words of the first `bytes` bytes at base when the
// descriptor's swap flag is set.
void swap_read_words(int descriptor, unsigned char* base, std::size_t bytes) {
    if (bytes == 0 || cio_swap_flag(descriptor) == 0) return;
    const std::size_t words = (bytes + 3) / 4;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint32_t w;
        std::memcpy(&w, base + 4 * i, 4);
        w = reversed(w);
        std::memcpy(base + 4 * i, &w, 4);
    }
}

}  // namespace

WordFileSeams& word_file_seams() {
    static WordFileSeams s = default_seams();
    return s;
}

void reset_word_files() {
    word_file_seams() = default_seams();
    swap_flags().clear();
    scratch_files().clear();
    for (auto& [fd, m] : read_mappings()) unmap(m);
    read_mappings().clear();
}

void cio_open(int code, int& status, int& descriptor, int& size, std::string_view name) {
    status = 0;
    descriptor = 0;
    size = 0;
    const std::string file = trim_name(name);
    if (file.size() > static_cast<std::size_t>(CIO_MAX_NAME)) {
        descriptor = -1;
        return;
    }
    const mode_t mode = 0666;
    int fd = -1;
    switch (code) {
        case CIO_NEW: fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); break;
        case CIO_OLD: fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC); break;
        case CIO_UNKNOWN: fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode); break;
        case CIO_READ: fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); break;
        case CIO_SCRATCH: {
            std::string created;
            fd = winsys::create_exclusive_file(file, created);
            // Unlinked at once: the file lives while the descriptor is open
            // and vanishes with it, even when the run ends abnormally.
            if (fd >= 0) {
                ::unlink(created.c_str());
                scratch_files()[fd] = ScratchFile{created};
            } else {
                // The scratch folder (TMPDIR) is named on standard error.
                const int err = errno;
                talvex::SCRATCH_FILE_FAILED(file, false, err);
                errno = err;
            }
            break;
        }
        default: descriptor = -1; return;
    }
    if (fd < 0) {
        status = errno;
        descriptor = -1;
        return;
    }
    // A mapping left by a descriptor of this number that was closed
    // elsewhere belongs to another file.
    forget_mapping(fd);
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        const std::int64_t words = static_cast<std::int64_t>(st.st_size) / 4;
        size = words > INT32_MAX ? INT32_MAX : static_cast<int>(words);
        if (S_ISREG(st.st_mode)) read_mappings()[fd].known = static_cast<std::uint64_t>(st.st_size);
    }
    swap_flags()[fd] = 0;
    descriptor = fd;
}

void cio_close(int descriptor, int& status, int& result) {
    status = 0;
    result = 0;
    forget_mapping(descriptor);
    scratch_files().erase(descriptor);
    if (::close(descriptor) != 0) {
        status = errno;
        result = -1;
    }
}

void cio_commit(int descriptor, int& status, int& result) {
    status = 0;
    result = 0;
    if (::fsync(descriptor) != 0) {
        status = errno;
        result = -1;
    }
}

void cio_set_swap(int descriptor, int flag) { swap_flags()[descriptor] = flag; }

int cio_swap_flag(int descriptor) {
    auto it = swap_flags().find(descriptor);
    return it == swap_flags().end() ? 0 : it->second;
}

void cio_transfer(int descriptor, int operation, std::int64_t address, std::int64_t count,
                  std::span<std::int32_t> buffer, int& status, int& done) {
    status = 0;
    done = -1;
    const auto& seams = word_file_seams();
    if (address < 0 || count < 0 || static_cast<std::uint64_t>(count) > buffer.size()) {
        status = EINVAL;
        return;
    }
    if (count > seams.max_words) count = seams.max_words;
    const std::size_t bytes = static_cast<std::size_t>(count) * 4;
    const off_t offset = static_cast<off_t>(address) * 4;
    auto* base = reinterpret_cast<unsigned char*>(buffer.data());
    std::size_t moved = 0;
    if (operation != 1 && mapped_read(descriptor, static_cast<std::uint64_t>(offset), bytes, base)) moved = bytes;
    // One call may move fewer bytes than asked without being at the end of
    // the file: repeat until the count is complete, the end or an error.
    while (moved < bytes) {
        ssize_t n = operation == 1
                        ? seams.pwrite(descriptor, base + moved, bytes - moved, offset + static_cast<off_t>(moved))
                        : seams.pread(descriptor, base + moved, bytes - moved, offset + static_cast<off_t>(moved));
        if (n < 0) {
            if (errno == EINTR) continue;
            status = errno;
            if (operation == 1) {
                // A full or limited scratch folder is said at once, once per
                // file, where the user looks.
                const auto scratch = scratch_files().find(descriptor);
                if (scratch != scratch_files().end() && !scratch->second.said) {
                    scratch->second.said = true;
                    talvex::SCRATCH_FILE_FAILED(scratch->second.name, true, status);
                }
            }
            return;
        }
        if (n == 0) break;
        moved += static_cast<std::size_t>(n);
    }
    if (moved > 0) known_to(descriptor, static_cast<std::uint64_t>(offset) + moved);
    if (operation != 1) swap_read_words(descriptor, base, moved);
    done = static_cast<int>(moved / 4);
}

bool cio_mapped_read(int descriptor, std::int64_t address, std::int64_t count, std::span<std::int32_t> buffer) {
    if (address < 0 || count < 0 || static_cast<std::uint64_t>(count) > buffer.size()) return false;
    auto* base = reinterpret_cast<unsigned char*>(buffer.data());
    const auto bytes = static_cast<std::size_t>(count) * 4;
    if (!mapped_read(descriptor, static_cast<std::uint64_t>(address) * 4, bytes, base)) return false;
    swap_read_words(descriptor, base, bytes);
    return true;
}

void cio_replace(std::string_view source, std::string_view target, int& status, int& result) {
    status = 0;
    const std::string from = trim_name(source);
    const std::string to = trim_name(target);
    if (from.size() > static_cast<std::size_t>(CIO_MAX_NAME) || to.size() > static_cast<std::size_t>(CIO_MAX_NAME)) {
        result = -17;
        return;
    }
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) {
        result = 1;
        return;
    }
    if (::access(from.c_str(), W_OK) != 0) {
        status = errno;
        result = -18;
        return;
    }
    if (::lstat(to.c_str(), &st) == 0 && ::unlink(to.c_str()) != 0) {
        status = errno;
        result = -16;
        return;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        status = errno;
        result = -1;
        return;
    }
    result = 0;
}

}  // namespace brakor
