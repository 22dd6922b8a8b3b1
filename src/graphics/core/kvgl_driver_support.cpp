/*
 * Supports the device drivers: byte I/O on file descriptors through read, write and sleep hooks in
 * the shared DRIVER_IO, which replace the system calls when set, plus a per-descriptor buffer of
 * bytes read past a line end. Also covers header texts and option fetches from device_interface(),
 * a line buffer of character codes that DeviceOutput writes to its descriptor and, on failure,
 * records the error and reports 352, and a word store. The word store hands out zeroed blocks by
 * first index, serves first fit from a free list and merges neighbouring free runs on release.
 */
#include "graphics/core/kvgl_driver_support.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "graphics/core/kvgl_kernel.hpp"
#include "platform/fio/fio.hpp"
#include "utility/file_names.hpp"
#include "utility/system_ident.hpp"

namespace kvgl {
namespace {

// Reads and writes go in pieces of at most 80 bytes.
constexpr int CHUNK = 80;

ssize_t do_write(int fd, const void* bytes, std::size_t n) {
    const auto& f = driver_io().write_fn;
    // An installed write_fn replaces the system write entirely; do_read does the same with
    // read_fn.
    return f ? f(fd, bytes, n) : ::write(fd, bytes, n);
}

ssize_t do_read(int fd, void* bytes, std::size_t n) {
    const auto& f = driver_io().read_fn;
    return f ? f(fd, bytes, n) : ::read(fd, bytes, n);
}

// Every byte of the chunk out, or false.
bool write_all(int fd, const unsigned char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t w = do_write(fd, bytes, n);
        // A short write just moves on through the rest; an interrupted call is retried, and a
        // write of zero bytes is turned into EIO so the loop cannot spin.
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = EIO;
            return false;
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

DRIVER_IO& driver_io() {
    static DRIVER_IO io;
    return io;
}

void reset_driver_io() { driver_io() = DRIVER_IO{}; }

// ---- header texts, options, window handle -----------------------------------

void PLOT_FILE_HEADER_TEXT(int code, std::span<char> text, int& length) {
    std::array<std::int32_t, 24> chars{};
    std::string_view fixed;
    // Code 1 gives the fixed name and codes 3 to 5 the date and time text with its own length; any
    // other code gives "?".
    if (code == 1) {
        fixed = "VANDU(KVGL-F)";
    } else if (code >= 3 && code <= 5) {
        talvex::date_time_text(code, chars.data(), length);
    } else {
        fixed = "?";
    }
    if (!fixed.empty()) {
        length = static_cast<int>(fixed.size());
        for (std::size_t k = 0; k < fixed.size(); ++k) chars[k] = static_cast<unsigned char>(fixed[k]);
    }
    // The length is clamped to both buffers: a length of 30 into a 40-character text copies 24,
    // and a negative length copies nothing.
    const int n = std::clamp(length, 0, static_cast<int>(std::min(text.size(), chars.size())));
    for (int k = 0; k < n; ++k) text[at(k)] = static_cast<char>(chars[at(k)] & 0xFF);
}

void FETCH_DEVICE_OPTIONS(std::span<int> integers, int ni, std::span<float> reals, int nr,
                          std::span<int> text_lengths, std::span<OptionText> texts, int nt) {
    const DEVICE_INTERFACE& d = device_interface();
    const DeviceOptions& o = d.device_options;
    // Each count is cut to the stored options and to the caller's arrays, so a count that is too
    // large or negative never reads or writes past them.
    ni = std::min({ni, OPTION_INTEGERS, static_cast<int>(integers.size())});
    nr = std::min({nr, OPTION_REALS, static_cast<int>(reals.size())});
    nt = std::min({nt, OPTION_TEXTS, static_cast<int>(text_lengths.size()), static_cast<int>(texts.size())});
    for (int k = 0; k < ni; ++k) integers[at(k)] = o.integers[at(k)];
    for (int k = 0; k < nr; ++k) reals[at(k)] = o.reals[at(k)];
    for (int k = 0; k < nt; ++k) {
        const std::string_view stored = d.option_text(k + 1);
        text_lengths[at(k)] = static_cast<int>(stored.size());
        std::copy(stored.begin(), stored.end(), texts[at(k)].begin());
    }
}

void GET_WINDOW_HANDLE(std::int64_t& handle) { handle = device_interface().window_handle; }

void say_file_name_too_long(std::string_view name, int limit) {
    int in = 0, print = 0;
    talvex::IO_UNITS_GETSET(2, in, print);
    fio::write_line(print, " File name too long for the device (more than " + std::to_string(limit) +
                               " characters): " + std::string(name));
}

bool option_file_name(int k, std::string& name) {
    const DEVICE_INTERFACE& d = device_interface();
    // A nonempty uncut text means the given name was longer than an option text holds; the name is
    // reported and not used.
    if (const std::string_view uncut = d.uncut_text(k); !uncut.empty()) {
        say_file_name_too_long(uncut, OPTION_TEXT_LENGTH);
        name.clear();
        return false;
    }
    name = d.option_text(k);
    return true;
}

// ---- pause and byte streams ---------------------------------------------------

int sleep_ms(int n) {
    // 0 means one second, and anything negative or above 10000 means ten seconds; for example 250
    // stays 250. The hook, when set, replaces the real sleep.
    const int ms = n == 0 ? 1000 : (n < 0 || n > 10000) ? 10000
                                                        : n;
    if (driver_io().sleeper)
        driver_io().sleeper(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return ms;
}

int read_device_line(int fd, std::span<std::int32_t> chars, int n) {
    // Descriptor 1 reads from 0, so a request on standard output reads standard input.
    if (fd == 1) fd = 0;
    const int keep = std::clamp(n, 0, static_cast<int>(chars.size()));
    std::string& unread = driver_io().unread[fd];
    int kept = 0;
    std::array<char, CHUNK> chunk{};
    for (;;) {
        if (unread.empty()) {
            const ssize_t got = do_read(fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) continue;
            // At end of input or on an error, the partial line kept so far is returned without a
            // newline.
            if (got <= 0) return kept;  // end of input, or an error: the line so far
            unread.assign(chunk.data(), static_cast<std::size_t>(got));
        }
        std::size_t used = 0;
        for (; used < unread.size(); ++used) {
            const unsigned char b = static_cast<unsigned char>(unread[used]);
            if (b == '\n') {
                // Bytes after the newline stay in unread for the next call. For example, "AB\nCD"
                // with n = 1 returns 1 with 'A', drops 'B' and keeps "CD".
                unread.erase(0, used + 1);
                return kept;
            }
            // Characters beyond n are consumed and dropped, never left for the next line.
            if (kept < keep) chars[at(kept++)] = b;
        }
        unread.clear();
    }
}

int write_device_chars(int fd, std::span<const std::int32_t> chars, int n) {
    // Zero or a negative count is returned as it is, with nothing written and errno untouched.
    if (n <= 0) return n;
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    if (n > static_cast<int>(chars.size())) {
        errno = EINVAL;
        return -1;
    }
    // Descriptor 0 writes to 1, the mirror of the read side.
    if (fd == 0) fd = 1;
    std::array<unsigned char, CHUNK> chunk{};
    for (int first = 0; first < n; first += CHUNK) {
        const int m = std::min(CHUNK, n - first);
        // Only the low byte of each code goes out; 0x141 is written as 0x41.
        for (int k = 0; k < m; ++k) chunk[at(k)] = static_cast<unsigned char>(chars[at(first + k)] & 0xFF);
        if (!write_all(fd, chunk.data(), static_cast<std::size_t>(m))) return -1;
    }
    return n;
}

// ---- line buffer and output -------------------------------------------------------

bool DRIVER_LINE_BUFFER::append(std::int32_t character) {
    if (count >= DRIVER_LINE_ENTRIES) return false;
    entries[at(count++)] = character;
    return true;
}

bool DRIVER_LINE_BUFFER::append(std::string_view text) {
    // The text goes in whole or not at all; a text that does not fit leaves the buffer unchanged.
    if (static_cast<std::size_t>(DRIVER_LINE_ENTRIES - count) < text.size()) return false;
    for (char c : text) entries[at(count++)] = static_cast<unsigned char>(c);
    return true;
}

DRIVER_LINE_BUFFER& driver_line_buffer() {
    static DRIVER_LINE_BUFFER buffer;
    return buffer;
}

void reset_driver_line_buffer() { driver_line_buffer() = DRIVER_LINE_BUFFER{}; }

bool DeviceOutput::writable_descriptor(int fd) {
    // Standard input, output and error never count, whatever their mode.
    if (fd < 3) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1) return false;
    const int mode = flags & O_ACCMODE;
    return mode == O_WRONLY || mode == O_RDWR;
}

void DeviceOutput::open(int fd) {
    fd_ = fd;
    failed_ = false;
}

void DeviceOutput::stop() {
    fd_ = -1;
    failed_ = false;
}

bool DeviceOutput::write(std::span<const std::int32_t> chars, int n) {
    if (!active()) return false;
    if (write_device_chars(fd_, chars, n) >= 0) return true;
    fail(errno);
    return false;
}

void DeviceOutput::fail(int error) {
    // The failure is recorded, with the descriptor and the error, and reported only while the
    // output is active.
    if (!active()) return;
    failed_ = true;
    driver_io().failed_writes.emplace(fd_, error);
    REPORT_GRAPHICS_ERROR(352, error);
}

bool DeviceOutput::write(std::string_view text) {
    std::vector<std::int32_t> chars(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) chars[k] = static_cast<unsigned char>(text[k]);
    return write(chars, static_cast<int>(chars.size()));
}

bool DeviceOutput::flush_line(DRIVER_LINE_BUFFER& line) {
    const bool ok = write(line.line(), line.count);
    // The buffer is emptied even when the write fails, so a failed line is not sent again.
    line.clear();
    return ok;
}

// ---- the dynamic word store -----------------------------------------------------

WORD_STORE& word_store() {
    static WORD_STORE store;
    return store;
}

void reset_word_store() { word_store() = WORD_STORE{}; }

std::int32_t& store_word(int k) { return word_store().words.at(at(k)); }

int ALLOCATE_WORDS(int n) {
    WORD_STORE& s = word_store();
    if (n <= 0) return 0;
    // First fit: an exact match removes the free run and a larger one is shortened from its front;
    // for example run {10, 8} with n = 3 returns 10 and leaves {13, 5}. Reused words are zeroed.
    for (std::size_t i = 0; i < s.free.size(); ++i) {
        auto [first, length] = s.free[i];
        if (length < n) continue;
        if (length == n)
            s.free.erase(s.free.begin() + static_cast<std::ptrdiff_t>(i));
        else
            s.free[i] = {first + n, length - n};
        std::fill_n(s.words.begin() + first, n, 0);
        s.blocks.emplace_back(first, n);
        return first;
    }
    const std::int64_t first = static_cast<std::int64_t>(s.words.size());
    // Growth is refused beyond cap_words + 1 words or past the 32-bit index range, and so is a
    // failed allocation; 0 is the failure answer.
    if (first + n > s.cap_words + 1 || first + n > std::int64_t{INT32_MAX}) return 0;
    try {
        s.words.resize(static_cast<std::size_t>(first + n), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    s.blocks.emplace_back(static_cast<int>(first), n);
    return static_cast<int>(first);
}

void release_words(int block) {
    WORD_STORE& s = word_store();
    // A number that does not start a block is ignored, so releasing twice does nothing.
    auto it = std::find_if(s.blocks.begin(), s.blocks.end(), [&](const auto& b) { return b.first == block; });
    if (it == s.blocks.end()) return;
    s.free.push_back(*it);
    s.blocks.erase(it);
    // Neighbouring free runs join, so that a large block fits again.
    std::sort(s.free.begin(), s.free.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto& f : s.free) {
        if (!joined.empty() && joined.back().first + joined.back().second == f.first)
            joined.back().second += f.second;
        else
            joined.push_back(f);
    }
    s.free = std::move(joined);
}

int copy_store_words(int block, int offset, std::span<std::int32_t> array, int n, int direction) {
    if (n <= 0) return 0;
    WORD_STORE& s = word_store();
    auto it = std::find_if(s.blocks.begin(), s.blocks.end(), [&](const auto& b) { return b.first == block; });
    // Offset counts from 1 inside the block and the range must end within it: in a block of 5
    // words, offset 4 with n = 2 passes and n = 3 returns -1.
    if (it == s.blocks.end() || offset < 1 || static_cast<std::int64_t>(offset) + n - 1 > it->second ||
        n > static_cast<int>(array.size()))
        return -1;
    const auto first = s.words.begin() + block + offset - 1;
    // Direction 0 copies from the store into the array; any other value copies the array into the
    // store.
    if (direction == 0)
        std::copy_n(first, n, array.begin());
    else
        std::copy_n(array.begin(), n, first);
    return 0;
}

int location_of(FixedArea area) {
    WORD_STORE& s = word_store();
    int& index = area == FixedArea::WORKSPACE_CHAIN_HEAD ? s.chain_head : s.transfer_buffer;
    // Allocated on first use, one word for the chain head and LIBRARY_TRANSFER_WORDS for the
    // transfer buffer; an allocation that fails leaves 0, so the next call tries again.
    if (index == 0) index = ALLOCATE_WORDS(area == FixedArea::WORKSPACE_CHAIN_HEAD ? 1 : LIBRARY_TRANSFER_WORDS);
    return index;
}

}  // namespace kvgl
