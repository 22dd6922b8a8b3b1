/*
 * libFuzzer entry point: each input goes unchanged to the options harness, whose result it
 * returns.
 */
#include "fuzz/frame_harnesses.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return talvex::fuzz::fuzz_options(data, size);
}
