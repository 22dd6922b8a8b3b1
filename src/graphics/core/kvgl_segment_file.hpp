// Segment files (library files): picture segments kept by picture number
// in a direct-access unformatted file of 256-word records.  Record 1 holds
// the 32-word unit descriptor; page k is record k + 1.  A data page holds
// the next and previous page, its sequence number, in a segment's first
// page the segment length, and 252 data words; an index page holds the
// next index page of its directory bucket and 127 pairs (key, first page).
// Five page buffers in memory are kept on a most-recently-used chain.
#pragma once

#include <array>
#include <cstdint>

namespace kvgl {

inline constexpr int PAGE_WORDS = 256;
inline constexpr int PAGE_DATA_WORDS = 252;
inline constexpr int INDEX_PAIRS = 127;
inline constexpr int DESCRIPTOR_WORDS = 32;
inline constexpr int LIBRARY_UNITS = 4;
inline constexpr int PAGE_BUFFERS = 5;
inline constexpr int BUFFER_HEADER_WORDS = 13;
inline constexpr int LIBRARY_OPEN = 33;

// Descriptor words (1-based).
inline constexpr int DESC_STATE = 1, DESC_UNIT = 2, DESC_LIMIT = 8, DESC_TRANSFERS = 10, DESC_SEGMENTS = 13,
                     DESC_MODE = 14, DESC_FREE_HEAD = 15, DESC_NEVER_USED = 16, DESC_DIRECTORY = 17;

struct PageBuffer {
    // Header words 1..13 (next, previous, modified, page, unit, sequence,
    // ..., key in 11) and the page from word 14.
    std::array<std::int32_t, BUFFER_HEADER_WORDS + PAGE_WORDS + 1> w{};
    std::int32_t& page(int k) { return w.at(static_cast<std::size_t>(BUFFER_HEADER_WORDS + k)); }
};

struct SEGMENT_FILE_STATE {
    std::array<std::array<std::int32_t, DESCRIPTOR_WORDS + 1>, LIBRARY_UNITS> descriptors{};
    int free_hint = 0;  // a free descriptor (1-based) for the next open, 0 none known
    std::array<PageBuffer, PAGE_BUFFERS> buffers{};
    int head = 0, tail = 0;  // most and least recently used buffer (1-based), 0 before set-up
    int current_segment = 0;
};
SEGMENT_FILE_STATE& segment_file_state();
void reset_segment_file_state();

// The descriptor (1-based word array) of an open unit, or nullptr.
std::int32_t* library_descriptor(int unit);

// Transfers words start .. start + count - 1 of segment key on unit to
// (write) or from the array; a write with start 0 or less appends.
// Status 0; -1 unit not open; -3 no page or a read start below 1; -4 no
// such segment; -5 a read that ended early; 10 an input/output error, or a
// damaged file (a page its words name that cannot be that page).
int SEGMENT_TRANSFER(int unit, int key, int start, int count, std::int32_t* array, bool write);

// G1LIB is declared in kvgl_pictures.hpp.

}  // namespace kvgl
