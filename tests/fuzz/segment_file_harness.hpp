// Fuzz harness of the segment files (the graphics library's stored picture
// segments): the input is a segment file, opened as a stored library is,
// with its unit descriptor read from record 1.  Segments of a few keys are
// read whole and across page ends, one is extended and one deleted, the
// file is closed (buffered pages and the descriptor written back), opened
// again and read once more.  An error status or an ended run is an
// accepted outcome; a crash, a sanitizer report or a hang is a finding.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/frame_harnesses.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_segment_file.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "utility/file_names.hpp"

namespace talvex::fuzz {

inline constexpr int SEGMENT_UNIT = 131;
// The keys the seeds store, and a few more.
inline constexpr std::array<int, 8> SEGMENT_KEYS{1, 2, 3, 4, 7, 16, 31, 256};

// Opens the input on the segment unit and takes its descriptor as the open
// library's; false when the file has no descriptor record.
inline bool open_segment_file(const FuzzFiles& files) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.form = fio::Form::Unformatted;
    o.access = fio::Access::Direct;
    o.recl = kvgl::PAGE_WORDS * 4;
    if (fio::open(SEGMENT_UNIT, (files.dir() / "input.dat").string(), o) != 0) return false;
    auto& d = kvgl::segment_file_state().descriptors[0];
    d.fill(0);
    if (fio::read_direct(SEGMENT_UNIT, 1, &d[1], kvgl::DESCRIPTOR_WORDS * 4) != 0) return false;
    d[kvgl::DESC_STATE] = kvgl::LIBRARY_OPEN;
    d[kvgl::DESC_UNIT] = SEGMENT_UNIT;
    kvgl::graphics_state().library_unit = SEGMENT_UNIT;
    kvgl::graphics_state().segment_storage_selector = 2;
    return true;
}

inline void read_segments() {
    std::vector<std::int32_t> words(600);
    for (int key : SEGMENT_KEYS) {
        kvgl::SEGMENT_TRANSFER(SEGMENT_UNIT, key, 1, 600, words.data(), false);
        kvgl::SEGMENT_TRANSFER(SEGMENT_UNIT, key, 250, 10, words.data(), false);
    }
}

inline int fuzz_segment_file(const std::uint8_t* data, std::size_t size) {
    FuzzFiles files(data, size);
    reset_run_state();
    int in = 5, print = ERR_UNIT;
    IO_UNITS_GETSET(1, in, print);
    io_units().error_unit() = ERR_UNIT;
    until_stop([&] {
        if (!open_segment_file(files)) return;
        read_segments();
        std::vector<std::int32_t> more(300);
        for (std::size_t k = 0; k < more.size(); ++k) more[k] = static_cast<std::int32_t>(k);
        kvgl::SEGMENT_TRANSFER(SEGMENT_UNIT, SEGMENT_KEYS[1], 0, 300, more.data(), true);
        kvgl::G1LIB(3, SEGMENT_KEYS[3]);
        kvgl::G1LIB(5, 0);
        fio::close(SEGMENT_UNIT);
        if (!open_segment_file(files)) return;
        read_segments();
    });
    reset_run_state();
    return 0;
}

}  // namespace talvex::fuzz
