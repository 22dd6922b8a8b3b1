/*
 * libFuzzer entry point: each input is read by the drift, mass and current readers.
 */
#include "fuzz/tarno_blocks_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return talvex::fuzz::fuzz_tarno_blocks(data, size);
}
