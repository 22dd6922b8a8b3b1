// ctest-labels: fuzz_reach
// Every seed, kept corpus file and recorded finding of the fuzz targets of
// the readers that the SYSTEM READ menu drives and of the segment files,
// run once through the same harnesses in the ordinary build (the fuzz
// build replays them under the sanitizers).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/import_harnesses.hpp"
#include "fuzz/replay.hpp"
#include "fuzz/segment_file_harness.hpp"

namespace talvex::fuzz_reach_replay_tests {
namespace {

struct Target {
    const char* name;                // the fuzz target
    std::vector<const char*> seeds;  // its seed folders, below the source folder
    int (*harness)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
    {"fuzz_vessel_import", {"tests/fuzz/seeds/tarno_blocks", "tests/presentation/fixtures"}, fuzz::fuzz_vessel_import},
    {"fuzz_wamit_import", {"tests/fuzz/seeds/wamit_import"}, fuzz::fuzz_wamit_import},
    {"fuzz_zvf_import", {"tests/fuzz/seeds/zvf_open"}, fuzz::fuzz_zvf_import},
    {"fuzz_line_rao", {"tests/fuzz/seeds/line_rao"}, fuzz::fuzz_line_rao},
    {"fuzz_vessel_export", {"tests/presentation/fixtures"}, fuzz::fuzz_vessel_export},
    {"fuzz_slender_model", {"tests/hydro/import/fixtures/slender"}, fuzz::fuzz_slender_model},
    {"fuzz_segment_file", {"tests/fuzz/seeds/segment_file"}, fuzz::fuzz_segment_file},
};

class FuzzReachReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReachReplay, SeedsCorpusAndRegressionsRunClean) {
    const Target& t = GetParam();
    const auto cwd = std::filesystem::current_path();
    const auto root = fuzz::fuzz_folder();
    std::vector<std::filesystem::path> folders{root / "corpus" / t.name, root / "regressions" / t.name};
    for (const char* s : t.seeds) folders.push_back(std::filesystem::path(TALVEX_SOURCE_DIR) / s);
    const int n = fuzz::replay(folders, t.harness);
    EXPECT_GE(n, 1) << t.name;                        // the seed folders are there and were read
    EXPECT_EQ(std::filesystem::current_path(), cwd);  // the harness leaves the directory as it was
    EXPECT_EQ(dlg_switches()[SW_LEVEL], 0);           // no macro level is left open
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReachReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvex::fuzz_reach_replay_tests
