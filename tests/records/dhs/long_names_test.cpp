// ctest-labels: dhs_foundation scratch_folder
// File names longer than the data handling system's 260 characters are
// refused whole: a name cut short would be another file, for a scratch file
// under a long TMPDIR one outside that folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dhs_fixture.hpp"
#include "support/scratch.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"
#include "utility/file_names.hpp"

namespace long_names_tests {

using namespace brakor;

namespace {

class LongNames : public dhs_test::DhsTest {};

TEST_F(LongNames, AreRefusedNeverCut) {
    const e2e::WorkingFolder here(dir_.path());
    // Names in folders of 100 characters (a folder's name may not be
    // longer than 255): 260 characters, and one more.
    const std::string folders = std::string(100, 'a') + "/" + std::string(100, 'b') + "/";
    std::filesystem::create_directories(folders);
    const std::string fits = folders + std::string(DHS_FILE_NAME_LENGTH - folders.size(), 'f');
    const std::string longer = fits + "g";
    int mx = 0;
    int istat = ST_NEW;
    EXPECT_EQ(ICAT00(1, 128, mx, 21, fits, istat, ORG_DIRECT), 0);
    DHS_CLOSE_UNIT(1);
    for (const int org : {ORG_DIRECT, ORG_SEQUENTIAL})
        for (const int status : {ST_NEW, ST_UNKNOWN, ST_SCRATCH}) {
            SCOPED_TRACE(std::to_string(org) + " " + std::to_string(status));
            istat = status;
            const int code = ICAT00(1, 128, mx, 21, longer, istat, org);
            // An unnamed sequential scratch unit uses no name at all.
            if (org == ORG_SEQUENTIAL && status == ST_SCRATCH) {
                EXPECT_EQ(code, 0);
                DHS_CLOSE_UNIT(1);
            } else {
                EXPECT_LT(code, 0);
            }
        }
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
        if (!entry.is_directory()) made.push_back(entry.path().lexically_relative(dir_.path()).string());
    EXPECT_EQ(made, std::vector<std::string>{fits});
    EXPECT_NE(printed().find("File name of 261 characters, longer than 260"), std::string::npos);
}

// A scratch file under a TMPDIR so long that its name passes the limit is
// refused and said, not made in a folder cut short.
TEST_F(LongNames, ScratchFileUnderALongTmpdirIsRefused) {
    std::string folder = dir_.path().string();
    while (folder.size() < 250) folder += "/deeper";
    std::filesystem::create_directories(folder);
    setenv("TMPDIR", folder.c_str(), 1);
    talvex::reset_file_names();
    std::string stem(talvex::TEMP_NAME_LENGTH, ' ');
    talvex::TEMP_FILE_NAME(stem);
    EXPECT_EQ(stem.rfind(folder + "/", 0), 0u);
    int mx = 0;
    int istat = ST_SCRATCH;
    EXPECT_LT(ICAT00(1, 128, mx, 21, "", istat, ORG_DIRECT), 0);
    EXPECT_NE(printed().find("characters, longer than 260"), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
}

}  // namespace
}  // namespace long_names_tests
