// ctest-labels: whole_analysis scratch_folder
// A plain clone has no shared folder beside it.  The semi-submersible's
// WAMIT run is part of the tree, so every test program that reads it runs
// all its tests there, none skipped: each is run here with the shared
// folder pointing nowhere.  (Test programs that also need a peer of the
// shared folder, such as MoorPy, are left out: they may skip without it.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.hpp"
#include "support/shared_fixtures.hpp"

namespace plain_clone_tests {

namespace {

namespace fs = std::filesystem;

TEST(PlainClone, EveryHydrodynamicTestRunsWithoutTheSharedFolder) {
    const fs::path source(TALVEX_SOURCE_DIR);
    // The fixture lies inside the tree, with its licence.
    const fs::path hydro = e2e::semisub_hydro();
    EXPECT_EQ(fs::relative(hydro, source).string(), "examples/semisub/hydro");
    for (const char* f : {"semisub.1", "semisub.3", "semisub.4", "semisub.9", "semisub.out", "semisub.frc",
                          "semisub.hst", "LICENSE.MSS"})
        EXPECT_TRUE(fs::exists(hydro / f)) << f;

    e2e::ScratchDir dir;
    const std::string nowhere = (dir.path() / "no-shared-folder").string();
    // Each tests/<folder>/*_test.cpp is part of the folder's program
    // t_<folder with _>; the file's own suites are picked by a filter.
    struct Run {
        std::string program, filter;
    };
    std::vector<Run> runs;
    const std::regex suite_re(R"(^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST)\(\s*(\w+)\s*,)");
    for (const auto& entry : fs::recursive_directory_iterator(source / "tests")) {
        const fs::path p = entry.path();
        if (!entry.is_regular_file() || p.filename().string().size() < 9 ||
            p.filename().string().rfind("_test.cpp") != p.filename().string().size() - 9)
            continue;
        const std::string text = e2e::read_file(p);
        if (text.find("TALVEX_REQUIRE_HYDRO") == std::string::npos &&
            text.find("semisub_hydro()") == std::string::npos)
            continue;
        if (text.find("peers") != std::string::npos) continue;
        std::string folder = fs::relative(p.parent_path(), source / "tests").string();
        for (char& c : folder)
            if (c == '/') c = '_';
        std::set<std::string> suites;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, suite_re)) suites.insert(m[1]);
        }
        if (p.filename() == "plain_clone_test.cpp" || suites.empty()) continue;
        std::string filter;
        for (const std::string& s : suites) filter += (filter.empty() ? "" : ":") + s + ".*:*/" + s + ".*";
        runs.push_back({"t_" + folder, filter});
    }
    // Readers, importers, the fuzz replay and the whole-run import.
    EXPECT_GE(runs.size(), 6u);
    // The programs see the scratch folder the test has (TMPDIR), as under
    // ctest, not this test's folder one level deeper: a test of theirs
    // whose paths grow with the folder's would fail here sooner than in its
    // own run.
    std::map<std::string, std::string> env{{"TALVEX_SHARED_DIR", nowhere}};
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != '\0') env["TMPDIR"] = tmpdir;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.program + " " + run.filter);
        const fs::path exe = fs::path(TALVEX_BINARY_DIR) / "tests" / run.program;
        ASSERT_TRUE(fs::exists(exe)) << exe;
        const auto r = e2e::run_program(dir, {exe.string(), "--gtest_filter=" + run.filter}, env, "", 280);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("[  PASSED  ]"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("[  SKIPPED ]"), std::string::npos) << r.out;
    }
}

}  // namespace

}  // namespace plain_clone_tests
