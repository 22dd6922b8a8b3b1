// ctest-labels: nothing_lost_round5
// The print file is held while the run writes it: a run whose print file's
// ".bak" another run still writes is refused before it replaces it.
#include <gtest/gtest.h>

#include <string>

#include "platform/fio/fio.hpp"
#include "print_file_fixture.hpp"
#include "support/held_elsewhere.hpp"
#include "utility/print_file.hpp"

namespace print_file_held_tests {

namespace {

using print_file_fixture::PrintFile;

TEST_F(PrintFile, APrintFileWhoseBakARunStillWritesIsNotOpened) {
    print_file_fixture::put_param("OUTNAME", "TALVEX.LIS");
    dir_.write("TALVEX.LIS", "the later run's transcript\n");
    dir_.write("TALVEX.LIS.bak", "the transcript a run still writes\n");
    {
        e2e::HeldElsewhere other(dir_ / "TALVEX.LIS.bak");
        ASSERT_TRUE(other.holding());
        std::string err;
        EXPECT_EQ(open_print_file(err), 1);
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
