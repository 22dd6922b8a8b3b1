// Feeds every file of the seed and regression folders of a fuzz target to
// its harness once (the replay tests of the ordinary build).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace talvex::fuzz {

inline std::filesystem::path fuzz_folder() { return std::filesystem::path(TALVEX_SOURCE_DIR) / "tests" / "fuzz"; }

// Files of the given folders (missing folders give none), in a fixed order.
inline std::vector<std::filesystem::path> corpus_files(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

template <class Harness>
int replay(const std::vector<std::filesystem::path>& folders, Harness harness) {
    int count = 0;
    for (const auto& f : corpus_files(folders)) {
        SCOPED_TRACE(f.string());
        const std::string bytes = e2e::read_file(f);
        harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    return count;
}

}  // namespace talvex::fuzz
