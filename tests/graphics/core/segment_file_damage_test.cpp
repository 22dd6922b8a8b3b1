// ctest-labels: fuzz_reach
// Segment files damaged on disk: a page chain that loops or skips a
// sequence number, a negative segment length or one beyond the chain, a
// looped index chain, a descriptor whose never-used page counter names
// the descriptor's own record and one whose transfer count is at its end.
// Each ends the transfer with an error status instead of reading for ever,
// reading outside a page, laying pages up to a false length, writing over
// the descriptor or counting past the largest number.
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_segment_file.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "picture_memory_setup.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace segment_file_damage_tests {

using namespace kvgl;

namespace {

constexpr int UNIT = 131;
constexpr int IO_ERROR = 10;

// Word w (0-based) of page p (0 the descriptor) set to value in the closed file.
void poke(const std::string& file, int p, int w, std::int32_t value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<long>(p) * PAGE_WORDS * 4 + 4L * w);  // page p is record p + 1
    f.write(reinterpret_cast<const char*>(&value), 4);
}

class DamagedSegmentFile : public kvgl::testing::RecordingKernel {
protected:
    void SetUp() override {
        RecordingKernel::SetUp();
        NITDEV(1);
        file = (dir.path() / "segments.lib").string();
        // Page 1 the index of bucket 0, segment 2 on pages 2, 3 and 4.
        ASSERT_EQ(kvgl::testing::setup_library(UNIT, file, 0, 0), 0);
        G1LIB(1, 2);
        std::vector<std::int32_t> words(600);
        for (int k = 0; k < 600; ++k) words[static_cast<std::size_t>(k)] = k + 1;
        ASSERT_EQ(SEGMENT_TRANSFER(UNIT, 2, 0, 600, words.data(), true), 0);
        G1LIB(5, 0);
        fio::close(UNIT);
    }
    void TearDown() override {
        fio::close(UNIT);
        RecordingKernel::TearDown();
    }
    void reopen() { ASSERT_EQ(kvgl::testing::reopen_library(UNIT, file), 0); }
    e2e::ScratchDir dir;
    std::string file;
};

TEST_F(DamagedSegmentFile, TheUndamagedFileReadsBack) {
    reopen();
    std::vector<std::int32_t> back(600);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 2, 1, 600, back.data(), false), 0);
    EXPECT_EQ(back[599], 600);
}

struct Damage {
    const char* what;
    int page, word, value;
    bool append;  // an append instead of a read of the whole segment
};

class DamagedChain : public DamagedSegmentFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedChain, EndsTheTransferAsAnInputOutputError) {
    const Damage& d = GetParam();
    poke(file, d.page, d.word, d.value);
    reopen();
    std::vector<std::int32_t> words(600, 7);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 2, d.append ? 0 : 1, 600, words.data(), d.append), IO_ERROR) << d.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DamagedChain,
    ::testing::Values(Damage{"the second page's next page is the first", 3, 0, 2, false},
                      Damage{"the second page's next page is the first, on an append", 3, 0, 2, true},
                      Damage{"the second page's sequence number is 5", 3, 2, 5, false},
                      Damage{"the first page's length is -7", 2, 3, -7, true},
                      Damage{"the first page's sequence number is 2", 2, 2, 2, false}));

TEST_F(DamagedSegmentFile, ALengthBeyondTheChainStopsAnAppendBeforeItLaysPages) {
    poke(file, 2, 3, 1000000000);
    const auto size = std::filesystem::file_size(file);
    reopen();
    std::vector<std::int32_t> words(10, 7);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 2, 0, 10, words.data(), true), IO_ERROR);
    G1LIB(5, 0);
    fio::close(UNIT);
    EXPECT_EQ(std::filesystem::file_size(file), size);
}

TEST_F(DamagedSegmentFile, ATransferCountAtTheLargestNumberStaysThere) {
    poke(file, 0, DESC_TRANSFERS - 1, INT_MAX);
    reopen();
    std::vector<std::int32_t> back(600);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 2, 1, 600, back.data(), false), 0);
    EXPECT_EQ(back[599], 600);
    EXPECT_EQ(library_descriptor(UNIT)[DESC_TRANSFERS], INT_MAX);
}

TEST_F(DamagedSegmentFile, ALoopedIndexChainEndsTheSearchForAnAbsentKey) {
    poke(file, 1, 0, 1);  // the index page's next index page is itself
    reopen();
    std::vector<std::int32_t> words(10);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 6, 1, 10, words.data(), false), IO_ERROR);
}

TEST_F(DamagedSegmentFile, ANeverUsedCounterOfZeroGivesNoPageAndTheDescriptorStays) {
    poke(file, 0, DESC_NEVER_USED - 1, 0);
    reopen();
    EXPECT_TRUE(kvgl::testing::ends_run([] { G1LIB(1, 8); }));
    EXPECT_EQ(graphics_state().error_number, 37);
    // Record 1 is still the descriptor, segment 2 is still there.
    std::array<std::int32_t, DESCRIPTOR_WORDS> desc{};
    ASSERT_EQ(fio::read_direct(UNIT, 1, desc.data(), DESCRIPTOR_WORDS * 4), 0);
    EXPECT_EQ(desc[DESC_UNIT - 1], UNIT);
    EXPECT_EQ(desc[DESC_SEGMENTS - 1], 1);
}

}  // namespace

}  // namespace segment_file_damage_tests
