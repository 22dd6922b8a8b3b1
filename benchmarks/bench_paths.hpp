// Where the benchmarks find the shipped examples.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace bench {

// The source tree: TALVEX_SOURCE_DIR when set, else the one the build
// names.
inline std::filesystem::path source_dir() {
    if (const char* s = std::getenv("TALVEX_SOURCE_DIR")) return s;
#if defined(TALVEX_BENCH_SOURCE_DIR)
    return TALVEX_BENCH_SOURCE_DIR;
#elif defined(TALVEX_SOURCE_DIR)  // a test that builds a benchmark model
    return TALVEX_SOURCE_DIR;
#else
    return std::filesystem::path(__FILE__).parent_path().parent_path();
#endif
}

}  // namespace bench
