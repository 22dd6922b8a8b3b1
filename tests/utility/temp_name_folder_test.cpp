// ctest-labels: scratch_folder
// The temporary file stem under a long TMPDIR, as build systems set it: the
// folder is kept whole, so that the run's scratch files are made in it and
// never in a folder cut short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/shared_blocks.hpp"
#include "utility/file_names.hpp"
#include "utility/fixed_text.hpp"

namespace temp_name_folder_tests {
namespace {

TEST(TempNameFolder, LongTmpdirIsKeptWhole) {
    std::string folder = "/scratch";
    while (folder.size() < 200) folder += "/level";
    folder.resize(200);
    setenv("TMPDIR", folder.c_str(), 1);
    talvex::reset_file_names();
    std::string stem(talvex::TEMP_NAME_LENGTH, '?');
    talvex::TEMP_FILE_NAME(stem);
    const std::string whole(talvex::trimmed(stem));
    unsetenv("TMPDIR");
    talvex::reset_run_state();
    ASSERT_EQ(whole.rfind(folder + "/", 0), 0u) << whole;
    // The user part and the four digits, with no folder of their own.
    EXPECT_EQ(whole.find('/', folder.size() + 1), std::string::npos) << whole;
    EXPECT_GE(whole.size(), folder.size() + 1 + 4);
}

}  // namespace
}  // namespace temp_name_folder_tests
