/*
 * libFuzzer entry point: each input is read as a WAMIT log, then masses.
 */
#include "fuzz/wamit_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return talvex::fuzz::fuzz_wamit_log(data, size);
}
