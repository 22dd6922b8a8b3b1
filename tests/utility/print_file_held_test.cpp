// ctest-labels: nothing_lost_round5
// The print file is held while the run writes it: a run whose print file's
// ".bak" another run still writes is refused before it replaces it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fio/fio.hpp"
#include "platform/winsys/winsys.hpp"
#include "support/held_elsewhere.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"
#include "utility/params.hpp"
#include "utility/print_file.hpp"
#include "utility/run_stop.hpp"

namespace print_file_held_tests {

namespace {

class HeldPrintFile : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        reset_all();
        talvex::PARAM_STORE("PUT", "OUTNAME", "TALVEX.LIS");
    }
    void TearDown() override {
        reset_all();
        std::filesystem::current_path(old_);
    }
    static void reset_all() {
        fio::reset();
        talvex::reset_params();
        talvex::reset_file_names();
        winsys::reset_queries();
    }
    e2e::ScratchDir dir_;
    std::filesystem::path old_;
};

TEST_F(HeldPrintFile, APrintFileWhoseBakARunStillWritesIsNotOpened) {
    dir_.write("TALVEX.LIS", "the later run's transcript\n");
    dir_.write("TALVEX.LIS.bak", "the transcript a run still writes\n");
    {
        e2e::HeldElsewhere other(dir_ / "TALVEX.LIS.bak");
        ASSERT_TRUE(other.holding());
        testing::internal::CaptureStderr();
        int code = -1;
        try {
            talvex::OPEN_PRINT_FILE("TALVEX", 6);
        } catch (const talvex::StopRun& stop) {
            code = stop.code();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_EQ(err, "Error: Error opening TALVEX.LIS\nError: TALVEX.LIS.bak is written by another run of the program\n");
        EXPECT_EQ(dir_.read("TALVEX.LIS"), "the later run's transcript\n");
        EXPECT_EQ(dir_.read("TALVEX.LIS.bak"), "the transcript a run still writes\n");
        EXPECT_TRUE(fio::inquire_unit(6).name.empty());
    }
    // That run has ended: the print file is made anew, its predecessor kept
    // as ".bak", and the new file held until it is closed.
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    EXPECT_TRUE(fio::held("TALVEX.LIS"));
    EXPECT_EQ(dir_.read("TALVEX.LIS.bak"), "the later run's transcript\n");
    talvex::PROGRAM_END("TALVEX");
    EXPECT_FALSE(fio::held("TALVEX.LIS"));
}

}  // namespace

}  // namespace print_file_held_tests
