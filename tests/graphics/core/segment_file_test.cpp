// ctest-labels: picture_memory
// Segment files: pages, the bucket directory, the size limit, the reuse of
// freed pages, and the descriptor written at the close and read back.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_segment_file.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "picture_memory_setup.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace segment_file_tests {

using namespace kvgl;
using kvgl::testing::ends_run;
using kvgl::testing::read_page;
using kvgl::testing::reopen_library;
using kvgl::testing::setup_library;

namespace {

// Unit number passed to every library and transfer call. TearDown closes it, so a test that stops
// early does not leave the file open for the next test.
constexpr int UNIT = 131;

// Each test gets a fresh library file in its own scratch directory, and NITDEV(1) runs after the
// recording kernel is set up.
class SegmentFile : public kvgl::testing::RecordingKernel {
protected:
    void SetUp() override {
        RecordingKernel::SetUp();
        NITDEV(1);
        file = (dir.path() / "segments.lib").string();
    }
    void TearDown() override {
        fio::close(UNIT);
        RecordingKernel::TearDown();
    }
    // Gives the open library's descriptor on UNIT, indexed with the DESC_ constants. Once the
    // library is closed it is null.
    std::int32_t* desc() { return library_descriptor(UNIT); }
    // Stores a segment of n words (k + 1000 x p at data word k).
    int store(int p, int n) {
        // If opening segment p does not make it current, store returns -1 without writing. For p =
        // 2 and n = 252 the words written are 2001 to 2252.
        G1LIB(1, p);
        if (segment_file_state().current_segment != p) return -1;
        std::vector<std::int32_t> words(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) words[static_cast<std::size_t>(k)] = k + 1 + 1000 * p;
        return SEGMENT_TRANSFER(UNIT, p, 0, n, words.data(), true);
    }
    void close_all() { G1LIB(5, 0); }
    e2e::ScratchDir dir;
    std::string file;
};

// In a data page, word 0 is the forward link (-1 for none), word 1 the back link, word 2 the
// sequence number and word 3 the length. Data starts at word 4, so words 4 to 255 hold exactly 252
// words. The 253rd word of segment 4 spills to word 4 of page 4: 4000 + 253 = 4253.
TEST_F(SegmentFile, A252WordSegmentFillsOnePageAnd253TakeTwoLinkedBothWays) {
    ASSERT_EQ(setup_library(UNIT, file, 0, 0), 0);
    ASSERT_EQ(store(2, 252), 0);
    ASSERT_EQ(store(4, 253), 0);
    close_all();
    // Bucket of 2 and 4 (mode 0: key mod 2) is 0: one index page, page 1.
    const auto index = read_page(UNIT, 1);
    // Index entries are key and first-page pairs from word 1.
    EXPECT_EQ(index[1], 2);
    EXPECT_EQ(index[2], 2);  // first page of segment 2
    EXPECT_EQ(index[3], 4);
    EXPECT_EQ(index[4], 3);
    const auto one = read_page(UNIT, 2);
    EXPECT_EQ(one[0], -1);
    EXPECT_EQ(one[1], -1);
    EXPECT_EQ(one[2], 1);
    EXPECT_EQ(one[3], 252);
    EXPECT_EQ(one[4], 2001);
    EXPECT_EQ(one[255], 2252);
    const auto first = read_page(UNIT, 3), second = read_page(UNIT, 4);
    EXPECT_EQ(first[0], 4);
    EXPECT_EQ(first[3], 253);
    EXPECT_EQ(second[0], -1);
    EXPECT_EQ(second[1], 3) << "back link";
    EXPECT_EQ(second[2], 2) << "sequence";
    EXPECT_EQ(second[4], 4253);
}

// Mode 1 buckets by bits 4 to 7 of the key. That puts 16 and 31 in bucket 1 and 256 in bucket 0,
// and leaves bucket 2's directory word at 0.
TEST_F(SegmentFile, BucketsFollowTheDirectoryModeAndTheIndexPageChainsOn) {
    ASSERT_EQ(setup_library(UNIT, file, 1, 0), 0);
    ASSERT_EQ(store(16, 1), 0);
    ASSERT_EQ(store(31, 1), 0);
    ASSERT_EQ(store(256, 1), 0);
    EXPECT_GT(desc()[DESC_DIRECTORY + 1], 0);
    EXPECT_GT(desc()[DESC_DIRECTORY + 0], 0);
    EXPECT_EQ(desc()[DESC_DIRECTORY + 2], 0);
    const int bucket1 = desc()[DESC_DIRECTORY + 1];
    // 127 keys fill bucket 1's first index page (16, 31 and 125 more with bits 4-7 = 1).
    std::vector<int> keys;
    for (int k = 0; keys.size() < 125; ++k) {
        // k = 0 gives 272 and k = 15 gives 4127. Adding multiples of 256 and k mod 16 leaves bits
        // 4 to 7 at 1.
        const int key = 16 + 256 * (k + 1) + k % 16;
        keys.push_back(key);
    }
    for (int key : keys) ASSERT_EQ(store(key, 1), 0) << key;
    EXPECT_EQ(fio::flush(UNIT), 0);
    // Word 0 of an index page is its chain link and words 1 to 254 hold 127 pairs. This key is
    // therefore the first entry of a second page, whose link stays 0.
    ASSERT_EQ(store(16 + 256 * 500, 3), 0);  // the 128th
    close_all();
    const auto first_index = read_page(UNIT, bucket1);
    ASSERT_GT(first_index[0], 0) << "a second index page linked from the first";
    const auto second_index = read_page(UNIT, first_index[0]);
    EXPECT_EQ(second_index[1], 16 + 256 * 500);
    EXPECT_EQ(second_index[0], 0);
    ASSERT_EQ(reopen_library(UNIT, file), 0);
    EXPECT_EQ(desc()[DESC_SEGMENTS], 3 + 125 + 1);
    std::vector<std::int32_t> back(3);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 16 + 256 * 500, 1, 3, back.data(), false), 0);
    EXPECT_EQ(back, (std::vector<std::int32_t>{1 + 1000 * (16 + 256 * 500), 2 + 1000 * (16 + 256 * 500),
                                               3 + 1000 * (16 + 256 * 500)}));
}

// With a 10-page limit, page 1 is the index and the nine segments fill pages 2 to 10. Opening one
// more ends the run.
TEST_F(SegmentFile, TheSizeLimitStopsNewPagesAndTheNextStartReports373) {
    ASSERT_EQ(setup_library(UNIT, file, 0, 10), 0);
    // Page 1 the index, then one page per small segment: pages 2 to 10.
    for (int p = 1; p <= 9; ++p) ASSERT_EQ(store(p * 2, 1), 0);
    EXPECT_EQ(desc()[DESC_NEVER_USED], -1);
    EXPECT_TRUE(ends_run([] { G1LIB(1, 99); }));
    EXPECT_EQ(graphics_state().error_number, 37);
}

// At 252 words a page, 600 words take pages 2 to 4 (252 + 252 + 96). The delete frees all three,
// and segment 6 (252 + 48) takes pages 2 and 3 from that list, leaving page 4 at its head.
TEST_F(SegmentFile, ADeleteFreesThePagesAndTheNextSegmentReusesThem) {
    ASSERT_EQ(setup_library(UNIT, file, 0, 0), 0);
    ASSERT_EQ(store(2, 600), 0);  // pages 2, 3, 4
    ASSERT_EQ(store(4, 10), 0);   // page 5
    G1LIB(3, 2);
    EXPECT_EQ(desc()[DESC_FREE_HEAD], 2);
    EXPECT_EQ(desc()[DESC_SEGMENTS], 1);
    const int never = desc()[DESC_NEVER_USED];
    ASSERT_EQ(store(6, 300), 0);
    EXPECT_EQ(desc()[DESC_NEVER_USED], never) << "no new page taken";
    EXPECT_EQ(desc()[DESC_FREE_HEAD], 4);
    std::vector<std::int32_t> back(300);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 6, 1, 300, back.data(), false), 0);
    EXPECT_EQ(back[0], 6001);
    EXPECT_EQ(back[299], 6300);
    // Reading past the end gives fewer words and -5; a start of 0 is -3.
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 6, 290, 20, back.data(), false), -5);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 6, 0, 1, back.data(), false), -3);
    G1LIB(3, 8);
    EXPECT_EQ(graphics_state().error_number, 9);
}

TEST_F(SegmentFile, CloseWritesTheDescriptorAsRecordOneAndAReopenReadsItBack) {
    ASSERT_EQ(setup_library(UNIT, file, 1, 50), 0);
    ASSERT_EQ(store(7, 700), 0);
    G1LIB(3, 7);
    ASSERT_EQ(store(9, 5), 0);
    std::array<std::int32_t, DESCRIPTOR_WORDS + 1> before{};
    // Words 0 to DESCRIPTOR_WORDS are copied now, because desc() is null after the close.
    std::copy_n(desc(), DESCRIPTOR_WORDS + 1, before.begin());
    close_all();
    EXPECT_EQ(desc(), nullptr);
    ASSERT_EQ(reopen_library(UNIT, file), 0);
    ASSERT_NE(desc(), nullptr);
    // The transfer count reads 0 after a reopen, so the saved copy is zeroed before the
    // comparison.
    before[DESC_TRANSFERS] = 0;
    for (int k = 1; k <= DESCRIPTOR_WORDS; ++k) EXPECT_EQ(desc()[k], before[static_cast<std::size_t>(k)]) << k;
    std::vector<std::int32_t> back(5);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 9, 1, 5, back.data(), false), 0);
    EXPECT_EQ(back[4], 9005);
}

TEST_F(SegmentFile, APictureOnTheStoreDriverGoesThroughTheTransferBuffer) {
    // Workstation type 0 (the picture-memory store) of storage kind 1.
    ASSERT_EQ(setup_library(UNIT, file, 0, 0), 0);
    // ENDPIC stores picture 3 as segment 3 of the library on UNIT, where the reads below find it.
    NITDEV(100);
    BGNPIC(3);
    const std::array<float, 3> p{0.25f, 0.5f, 0};
    for (int k = 0; k < 150; ++k) {
        const std::array<float, 3> q{0.001f * static_cast<float>(k), 0.5f, 0};
        // Odd k sends the fixed point p. Even k sends q, whose x grows by 0.001 per step.
        SEND_INSTRUCTION_DATA(5, 3, std::span<const float>(k % 2 ? p : q), 3);
    }
    ENDPIC();
    std::vector<std::int32_t> back(3);
    ASSERT_EQ(SEGMENT_TRANSFER(UNIT, 3, 1, 3, back.data(), false), 0);
    EXPECT_EQ(back[0], 0) << "the first data word is the workstation type";
    std::int32_t* d = desc();
    ASSERT_NE(d, nullptr);
    // 150 points, x and y changing each time: 3 words each, more than one
    // transfer buffer of 200 words.
    std::vector<std::int32_t> all(1000);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 3, 1, 1000, all.data(), false), -5);
}

TEST_F(SegmentFile, AnIllegalCodeIsPrinted) {
    G1LIB(6, 0);
    EXPECT_EQ(out.text(), " G1LIB: Illegal code\n");
}

}  // namespace

}  // namespace segment_file_tests
