// Test-only set-up of the segment storage that the program itself never
// creates: a workspace whose first block is laid out as the store expects
// (position 1 = 0, position 6 = minus the maximum number of blocks,
// position 8 = the size of further blocks, the index at its end), and a
// new segment file connected on a unit with its descriptor filled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_segment_file.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "platform/fio/fio.hpp"

namespace kvgl::testing {

// The first block of a workspace of n words; returns it.
inline int setup_workspace(int n, int max_blocks, int further_size, int mode = 2) {
    const int b = ALLOCATE_WORDS(n);
    block_word(b, 1) = 0;
    block_word(b, 2) = FIRST_RECORD_POSITION;
    block_word(b, 3) = n;
    block_word(b, 5) = 0;
    block_word(b, 6) = -max_blocks;
    block_word(b, 7) = 0;
    block_word(b, 8) = further_size;
    const int offset = INIT_BLOCK_INDEX(b, n);
    block_word(b, FIRST_RECORD_POSITION) = n - 13 + offset;
    block_word(b, 4) = n - 13 + offset;
    GRAPHICS_STATE& g = graphics_state();
    g.picture_memory_handle = b;
    g.segment_storage_selector = 1;
    g.workspace_mode = mode;
    segment_store().current_block = b;
    return b;
}

// Connects a new segment file on unit and makes it the current library:
// free-page head -1, the never-used counter at 1.  Returns the fio status.
inline int setup_library(int unit, const std::string& file, int directory_mode, int size_limit) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    o.form = fio::Form::Unformatted;
    o.access = fio::Access::Direct;
    o.recl = PAGE_WORDS * 4;
    if (int st = fio::open(unit, file, o)) return st;
    auto& d = segment_file_state().descriptors[0];
    d.fill(0);
    d[DESC_STATE] = LIBRARY_OPEN;
    d[DESC_UNIT] = unit;
    d[DESC_LIMIT] = size_limit;
    d[DESC_MODE] = directory_mode;
    d[DESC_FREE_HEAD] = -1;
    d[DESC_NEVER_USED] = 1;
    graphics_state().segment_storage_selector = 2;
    graphics_state().library_unit = unit;
    return 0;
}

// Reopens a closed segment file and reads its descriptor back (record 1).
inline int reopen_library(int unit, const std::string& file) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.form = fio::Form::Unformatted;
    o.access = fio::Access::Direct;
    o.recl = PAGE_WORDS * 4;
    if (int st = fio::open(unit, file, o)) return st;
    auto& d = segment_file_state().descriptors[0];
    d.fill(0);
    if (int st = fio::read_direct(unit, 1, &d[1], DESCRIPTOR_WORDS * 4)) return st;
    graphics_state().library_unit = unit;
    graphics_state().segment_storage_selector = 2;
    return 0;
}

// The 256 words of page k (record k + 1) as the file holds them.
inline std::vector<std::int32_t> read_page(int unit, int page) {
    std::vector<std::int32_t> w(PAGE_WORDS);
    fio::read_direct(unit, page + 1L, w.data(), PAGE_WORDS * 4);
    return w;
}

}  // namespace kvgl::testing
