// ctest-labels: reliability
// Every seed and every recorded finding of the fuzz targets of the frame
// and the model, run once through the same harnesses: a reproducer kept in
// the tree stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/frame_harnesses.hpp"
#include "fuzz/replay.hpp"

namespace talvex::reliability_fuzz_replay_tests {
namespace {

struct FrameTarget {
    const char* name;   // the fuzz target
    const char* seeds;  // its seed folder
    int (*harness)(const std::uint8_t*, std::size_t);
};

const FrameTarget kFrameTargets[] = {
    {"fuzz_record_reads", "record_reads", fuzz::fuzz_record_reads},
    {"fuzz_options", "options", fuzz::fuzz_options},
    {"fuzz_answer_reader", "answer_reader", fuzz::fuzz_answer_reader},
    {"fuzz_system_file", "system_file", fuzz::fuzz_system_file},
    {"fuzz_mooring_init", "system_file", fuzz::fuzz_mooring_init},
    {"fuzz_sysread_menu", "system_file", fuzz::fuzz_sysread_menu},
    {"fuzz_env_file", "env_file", fuzz::fuzz_env_file},
    {"fuzz_column_array", "column_array", fuzz::fuzz_column_array},
};

class FuzzReplay : public ::testing::TestWithParam<FrameTarget> {};

TEST_P(FuzzReplay, SeedsAndRegressionsRunClean) {
    const FrameTarget& t = GetParam();
    const auto cwd = std::filesystem::current_path();
    const auto root = fuzz::fuzz_folder();
    const int n = fuzz::replay({root / "seeds" / t.seeds, root / "regressions" / t.name}, t.harness);
    EXPECT_GE(n, 2) << t.name;                        // the seed folder is there and was read
    EXPECT_EQ(std::filesystem::current_path(), cwd);  // the harness leaves the directory as it was
    EXPECT_EQ(dlg_switches()[SW_LEVEL], 0);           // no macro level is left open
}

INSTANTIATE_TEST_SUITE_P(FrameAndModel, FuzzReplay, ::testing::ValuesIn(kFrameTargets),
                         [](const ::testing::TestParamInfo<FrameTarget>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvex::reliability_fuzz_replay_tests
