// The public fixtures that the tests read where they lie in the tree, and
// the peers of the shared folder beside the project.  The hydrodynamic run of
// the semi-submersible is part of the example it belongs to, so a plain clone
// runs every test that reads it.  The shared folder is the build's
// TALVEX_SHARED_DIR unless the environment variable of that name is set at
// test time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/e2e.hpp"

namespace e2e {

inline std::filesystem::path shared_dir() {
    const char* env = std::getenv("TALVEX_SHARED_DIR");
    return std::filesystem::path(env && *env ? env : TALVEX_SHARED_DIR);
}

// The WAMIT run of the semi-submersible (MSS toolbox, MIT licence), shipped
// with the semi-submersible example.
inline std::filesystem::path semisub_hydro() {
    return std::filesystem::path(TALVEX_SOURCE_DIR) / "examples" / "semisub" / "hydro";
}

}  // namespace e2e

// Sets `path` to the file or folder `relative` of the semi-submersible's
// hydrodynamic run in the tree ("" for the folder itself).  It is part of
// the repository, so its absence is a broken checkout: the test fails.
#define TALVEX_REQUIRE_HYDRO(path, relative)                                                              \
    do {                                                                                                  \
        path = e2e::semisub_hydro() / std::string(relative);                                              \
        if (std::string(relative).empty()) path = e2e::semisub_hydro();                                   \
        ASSERT_TRUE(std::filesystem::exists(path)) << "fixture missing from the tree: " << path.string(); \
    } while (0)
