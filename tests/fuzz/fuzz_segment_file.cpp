/*
 * libFuzzer entry point: each input is opened, read, changed and reopened as a segment file.
 */
#include "fuzz/segment_file_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return talvex::fuzz::fuzz_segment_file(data, size);
}
