// ctest-labels: fuzz_reach
// The reset of the data handling system after a run that used it leaves
// every control block and the whole work area, with the allocation
// accounts in it, as a new process finds them; the same work done again
// after the reset gives the same results.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"

namespace reset_tests {

using namespace brakor;

namespace {

struct Blocks {
    DHS_CONTROL control;
    DHS_BUFFER_CONTROL buffers;
    DHS_CD_CONTROL cd;
};

Blocks blocks() { return {dhs_control(), dhs_buffer_control(), dhs_cd_control()}; }

// Taken before any test runs: what a new process holds.
const Blocks kFresh = blocks();

class ResetAfterUse : public dhs_test::PoolTest {
protected:
    // Start-up with two MD-files and their accounts, then allocations and
    // releases; returns the addresses given and the account words.
    std::vector<int> use(const std::string& folder) {
        std::filesystem::create_directories(dir_ / folder);
        dhs_test::start_files((dir_ / folder).string(), 2, 80000, 1024, 12);
        const std::vector<int> units{21, 22}, lengths{100000, 100000};
        ALOP03(1024, units, lengths);
        EXPECT_EQ(dhs_control().IERR, 0);
        std::vector<int> seen;
        int f = 1;
        const int a = IAMS03(f, 10);
        const int b = IAMS03(f, 5000);
        seen.push_back(a);
        seen.push_back(b);
        EXPECT_EQ(REMS03(1, a, 10), 0);
        f = 2;
        seen.push_back(IAMS03(f, 300));
        for (int k = 1; k <= 40; ++k) seen.push_back(ICDR00(10, k));
        dhs_test::close_files();
        return seen;
    }
};

TEST_F(ResetAfterUse, IsAFreshStart) {
    const std::vector<int> first = use("first");
    ASSERT_NE(dhs_control().area, kFresh.control.area);  // the run left its marks
    reset_dhs_blocks();
    const Blocks after = blocks();
    EXPECT_TRUE(after.control == kFresh.control);
    EXPECT_TRUE(after.control.area == kFresh.control.area);
    EXPECT_TRUE(after.buffers == kFresh.buffers);
    EXPECT_TRUE(after.cd == kFresh.cd);
    // The fixture's own set-up again, then the same work: the same answers.
    SetUp();
    EXPECT_EQ(use("second"), first);
}

// A larger work area laid out after a smaller one, and the extended area
// beyond it, read as zeros wherever nothing was written.
TEST(WorkArea, GrowsAndShrinksWithZeros) {
    WorkArea w(10);
    for (std::size_t i = 0; i < 10; ++i) w[i] = static_cast<std::int32_t>(i + 1);
    w.resize(1 << 20);
    EXPECT_EQ(w[9], 10);
    EXPECT_EQ(w[10], 0);
    EXPECT_EQ(w[(1 << 20) - 1], 0);
    w.resize(5);
    w.resize(10);
    EXPECT_EQ(w[4], 5);
    EXPECT_EQ(w[5], 0);
    const WorkArea copy = w;
    EXPECT_TRUE(copy == w);
    WorkArea moved = std::move(w);
    EXPECT_TRUE(moved == copy);
    EXPECT_EQ(w.size(), 0u);
}

}  // namespace

}  // namespace reset_tests
