// Where the benchmarks find the shipped examples.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace bench {

// The source tree: TALVEX_SOURCE_DIR when set, else the folder above this
// header (CMake compiles the benchmarks by their absolute paths).
inline std::filesystem::path source_dir() {
    if (const char* s = std::getenv("TALVEX_SOURCE_DIR")) return s;
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

}  // namespace bench
