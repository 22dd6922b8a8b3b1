/*
 * libFuzzer entry point: each input is read as transfer functions, then completed when read.
 */
#include "fuzz/tarno_rao_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return talvex::fuzz::fuzz_tarno_rao(data, size);
}
