// ctest-labels: fuzz_reach
// Stream buffers of closed files reused by the next opens.
#include "platform/fio/fio.hpp"

#include "units_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace buffer_reuse_tests {

namespace {

using BufferReuse = fio_test::Units;
using fio_test::with;

// Closed files hand their stream buffers on to the next opens: many files
// open at once, closed and opened again in turn, each keeps its own records
// (nothing of another file's buffer reaches it, nothing written is lost).
TEST_F(BufferReuse, EveryFileKeepsItsOwnRecords) {
    constexpr int kFiles = 12;                // more than are kept for reuse
    const std::string long_line(70000, 'x');  // more than one buffer
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < kFiles; ++k)
            ASSERT_EQ(fio::open(20 + k, p("F" + std::to_string(k)), with(fio::OpenStatus::Unknown)), 0);
        for (int k = 0; k < kFiles; ++k) {
            if (round == 0 && k % 3 == 0) fio::write_line(20 + k, long_line);
            fio::write_line(20 + k, "file " + std::to_string(k) + " round " + std::to_string(round));
        }
        for (int k = 0; k < kFiles; ++k) fio::close(20 + k);
    }
    for (int k = 0; k < kFiles; ++k) {
        ASSERT_EQ(fio::open(20, p("F" + std::to_string(k)), with(fio::OpenStatus::Old)), 0);
        std::string line;
        ASSERT_EQ(fio::read_line(20, line), 0);
        EXPECT_EQ(line, "file " + std::to_string(k) + " round 2");
        EXPECT_NE(fio::read_line(20, line), 0);
        fio::close(20);
        EXPECT_EQ(dir_.read("F" + std::to_string(k)), "file " + std::to_string(k) + " round 2\n");
    }
}

}  // namespace

}  // namespace buffer_reuse_tests
