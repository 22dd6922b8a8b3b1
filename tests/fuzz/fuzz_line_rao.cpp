/*
 * libFuzzer entry point: each input runs through the line-dynamics transfer-function import of the
 * read menu.
 */
#include "fuzz/import_harnesses.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return talvex::fuzz::fuzz_line_rao(data, size);
}
