/*
 * libFuzzer entry point: each input is written as three interface-file variants, opened and read.
 */
#include "fuzz/zvf_open_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return talvex::fuzz::fuzz_zvf_open(data, size);
}
