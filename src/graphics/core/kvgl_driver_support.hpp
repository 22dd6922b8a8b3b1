// Services the output drivers share: plot-file header texts, the device
// options handed over at the open, the window handle, byte output and
// line input on file descriptors (through replaceable system calls, so
// that tests can inject failures), a millisecond pause, the line buffer of
// the byte-stream drivers, the one output object those drivers write
// through, and the dynamic word store of the picture memory and the
// segment store.
//
// Characters travel one per 32-bit word, the code in the low byte.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/core/kvgl_state.hpp"

namespace kvgl {

// ---- replaceable system calls -----------------------------------------------

struct DRIVER_IO {
    // write(2) and read(2); a result below 0 sets errno.
    std::function<ssize_t(int fd, const void* bytes, std::size_t n)> write_fn;
    std::function<ssize_t(int fd, void* bytes, std::size_t n)> read_fn;
    // Suspends the caller for ms milliseconds.
    std::function<void(int ms)> sleeper;
    // Bytes read past a line feed, kept per descriptor for the next line.
    std::map<int, std::string> unread;
    // The system error of the first failed write on each output file's
    // descriptor, kept until the file is finished (finish_output_file).
    std::map<int, int> failed_writes;
};
// The calls in use; members left empty mean the system's.
DRIVER_IO& driver_io();
void reset_driver_io();

// ---- header texts, options, window handle -----------------------------------

// Code 1 the creator name (13), 3 the local date "Www Mmm dd yyyy" (15),
// 4 the time "hh:mm:ss" (8), 5 the 24-character time text, any other code
// "?" (1).  At most text.size() characters are written; length is the
// text's full length.
void PLOT_FILE_HEADER_TEXT(int code, std::span<char> text, int& length);

using OptionText = std::array<char, OPTION_TEXT_LENGTH>;
// The first min(ni, 20) integers and min(nr, 20) reals of the option
// store, and for i = 1..min(nt, 10) the stored length of text i and that
// many characters of it (the rest of the caller's text keeps its
// contents).  Nothing is written beyond the caller's arrays.
void FETCH_DEVICE_OPTIONS(std::span<int> integers, int ni, std::span<float> reals, int nr,
                          std::span<int> text_lengths, std::span<OptionText> texts, int nt);
// The window handle of the screen driver; 0: no window was supplied.
void GET_WINDOW_HANDLE(std::int64_t& handle);

// Says on the library's print unit that a device cannot take the file name
// because it is longer than limit characters, naming the file whole.
void say_file_name_too_long(std::string_view name, int limit);
// Text option k as the name of a file that the driver opens itself.  A name
// given longer than the option holds is never cut: it is said with
// say_file_name_too_long and false is returned, and the driver's open fails
// with its file-access status.  Otherwise name := the option's text (empty
// when none was given).
bool option_file_name(int k, std::string& name);

// ---- pause and byte streams ---------------------------------------------------

// 0 means 1000 ms; at most 10000 ms, which a negative value also gives.
// Returns the milliseconds slept.
int sleep_ms(int n);

// Reads one line from fd (1 means standard input) into chars, one byte
// (0..255) per word: at most min(n, chars.size()) are kept, the rest of
// the line is read and dropped; the line feed ends the line and is not
// stored, carriage returns are kept.  Input is read in chunks of 80 bytes;
// what a chunk holds after the line feed is kept for the next call on the
// same descriptor.  End of input or a read error ends the line.  Returns
// the number kept.
int read_device_line(int fd, std::span<std::int32_t> chars, int n);
// Writes the low bytes of the first n words on fd (0 means standard
// output) in chunks of 80 bytes, retrying interrupted and partial writes
// until every byte is out.  Returns n, n itself when it is 0 or less, or
// -1 on any failure (a negative descriptor or n beyond the array included;
// errno tells which).
int write_device_chars(int fd, std::span<const std::int32_t> chars, int n);

// ---- the byte-stream drivers' line and output ------------------------------------

inline constexpr int DRIVER_LINE_ENTRIES = 512;
struct DRIVER_LINE_BUFFER {
    std::array<std::int32_t, DRIVER_LINE_ENTRIES> entries{};
    int count = 0;
    // False, and nothing stored, when the line is full.
    bool append(std::int32_t character);
    bool append(std::string_view text);
    void clear() { count = 0; }
    std::span<const std::int32_t> line() const { return {entries.data(), static_cast<std::size_t>(count)}; }
};
DRIVER_LINE_BUFFER& driver_line_buffer();
void reset_driver_line_buffer();

// The output of one byte-stream driver: its descriptor and whether a write
// failed.  The first failed write is reported (error 035, severity 2, with
// the system error number) and kept for the descriptor's file (see
// finish_output_file); the driver's further output is dropped until it
// opens its output again.  Before the first open and after stop there is
// no output, and nothing is reported.
class DeviceOutput {
public:
    // True when the descriptor is 3 or above (never standard input, output
    // or error) and open for writing.
    static bool writable_descriptor(int fd);

    void open(int fd);
    // No output until the next open.
    void stop();
    int descriptor() const { return fd_; }
    bool failed() const { return failed_; }
    bool active() const { return fd_ >= 0 && !failed_; }
    // True when the characters went out (or output was already dropped:
    // false then too).
    bool write(std::span<const std::int32_t> chars, int n);
    bool write(std::string_view text);
    // Writes the line buffer and empties it.
    bool flush_line(DRIVER_LINE_BUFFER& line);
    // A failure of the output found otherwise than by a write (a failed
    // seek), with its system error number: reported and kept as a failed
    // write; the further output is dropped.
    void fail(int error);

private:
    int fd_ = -1;
    bool failed_ = false;
};

// ---- the dynamic word store -----------------------------------------------------

// The fixed areas handed over as blocks of the store.
enum class FixedArea { WORKSPACE_CHAIN_HEAD,
                       LIBRARY_TRANSFER_BUFFER };
inline constexpr int LIBRARY_TRANSFER_WORDS = 200;

struct WORD_STORE {
    std::vector<std::int32_t> words{0};       // word 0 unused: indices from 1
    std::vector<std::pair<int, int>> blocks;  // (first, length) of live blocks
    std::vector<std::pair<int, int>> free;    // released runs, reused first fit
    std::int64_t cap_words = 1 << 26;         // the store never grows beyond this
    int chain_head = 0;                       // fixed areas, 0 until first asked
    int transfer_buffer = 0;
};
WORD_STORE& word_store();
void reset_word_store();

// A new block of n words (cleared), or 0 when the store cannot grow.
int ALLOCATE_WORDS(int n);
// Gives the block back; an index that is no live block is ignored.
void release_words(int block);
// Moves n words between block positions offset .. offset + n - 1 and
// array[0 .. n-1]: direction 0 reads the store, any other writes it.
// Returns 0, or -1 (nothing moved) when the range leaves the block or the
// array.
int copy_store_words(int block, int offset, std::span<std::int32_t> array, int n, int direction);
// The store index of a fixed area.
int location_of(FixedArea area);
// The word at store index k (1-based); tests and the stores.
std::int32_t& store_word(int k);

}  // namespace kvgl
