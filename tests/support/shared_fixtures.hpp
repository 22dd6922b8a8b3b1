// The public fixtures of the shared folder beside the project.  The folder
// is the build's TALVEX_SHARED_DIR unless the environment variable of that
// name is set at test time.  A test that needs a missing fixture is skipped
// with a message, except under CI=true, where it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace e2e {

inline std::filesystem::path shared_dir() {
    const char* env = std::getenv("TALVEX_SHARED_DIR");
    return std::filesystem::path(env && *env ? env : TALVEX_SHARED_DIR);
}

inline bool running_in_ci() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace e2e

// Skips (or fails under CI=true) the current test when the shared file or
// folder `relative` is missing; otherwise sets `path` to it.
#define TALVEX_REQUIRE_SHARED(path, relative)                                                           \
    do {                                                                                               \
        path = e2e::shared_dir() / (relative);                                                         \
        if (!std::filesystem::exists(path)) {                                                          \
            if (e2e::running_in_ci()) FAIL() << "shared fixture missing: " << path.string();            \
            GTEST_SKIP() << "shared fixture missing: " << path.string();                               \
        }                                                                                              \
    } while (0)
