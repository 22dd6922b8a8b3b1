// ctest-labels: fuzz_reach
// Segment files damaged on disk: a page chain that loops or skips a
// sequence number, a negative segment length or one beyond the chain, a
// looped index chain, a descriptor whose never-used page counter names
// the descriptor's own record and one whose transfer count is at its end.
// Each ends the transfer with an error status instead of reading for ever,
// reading outside a page, laying pages up to a false length, writing over
// the descriptor or counting past the largest number.  Descriptors and
// chains whose words name pages that cannot be those pages (far past the
// file's end, an index page, the descriptor's record) or counts at the
// ends of a word are refused with the file left as it was, byte for byte,
// and every segment still there.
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
    // Closes the library and its unit.
    void close() {
        G1LIB(5, 0);
        fio::close(UNIT);
    }
    // Whether segment 2 reads back whole, after a reopen (the file closed).
    void expect_segment_two_whole() {
        reopen();
        std::vector<std::int32_t> back(600);
        EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 2, 1, 600, back.data(), false), 0);
        for (int k = 0; k < 600; ++k) ASSERT_EQ(back[static_cast<std::size_t>(k)], k + 1) << k;
        close();
    }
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

// A descriptor word set to a value, and what an operation then does: an
// append of 200 words to segment 2 (the last of its three pages holds 96,
// so it takes a new page), a new segment 6 (its pair on index page 1, its
// first page a new one), or the delete of segment 2.
enum class Operation { Append,
                       Store,
                       Delete };
struct DescriptorCase {
    const char* what;
    int word, value;  // descriptor word (1-based), the value set
    Operation op;
    int expected;  // the append's status, or the graphics error number (0 none)
};

class DamagedDescriptor : public DamagedSegmentFile, public ::testing::WithParamInterface<DescriptorCase> {};

TEST_P(DamagedDescriptor, IsRefusedAndTheFileStaysAsItWas) {
    const DescriptorCase& c = GetParam();
    poke(file, 0, c.word - 1, c.value);
    const std::string before = e2e::read_file(file);
    reopen();
    graphics_state().error_number = 0;
    if (c.op == Operation::Append) {
        std::vector<std::int32_t> more(200, 7);
        EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 2, 0, 200, more.data(), true), c.expected) << c.what;
    } else if (c.op == Operation::Store) {
        // A failed start of a segment (error 037) ends the run.
        EXPECT_TRUE(kvgl::testing::ends_run([] { G1LIB(1, 6); })) << c.what;
        EXPECT_EQ(graphics_state().error_number, c.expected) << c.what;
    } else {
        G1LIB(3, 2);
        EXPECT_EQ(graphics_state().error_number, c.expected) << c.what;
    }
    close();
    // The size first: a page written far past the end makes a huge file.
    ASSERT_EQ(std::filesystem::file_size(file), before.size()) << c.what;
    EXPECT_TRUE(e2e::read_file(file) == before) << c.what << ": the file changed";
    expect_segment_two_whole();
}

// The file: descriptor, index page 1, pages 2-4 of segment 2; the
// never-used counter 5, the free-page head -1, one segment, no size limit.
INSTANTIATE_TEST_SUITE_P(
    Words, DamagedDescriptor,
    ::testing::Values(
        DescriptorCase{"never-used counter far past the end", DESC_NEVER_USED, 0x7FFFFFF0, Operation::Append, IO_ERROR},
        DescriptorCase{"never-used counter at the largest number", DESC_NEVER_USED, INT_MAX, Operation::Append,
                       IO_ERROR},
        DescriptorCase{"never-used counter two past the last page", DESC_NEVER_USED, 6, Operation::Append, IO_ERROR},
        DescriptorCase{"never-used counter on the index page", DESC_NEVER_USED, 1, Operation::Append, IO_ERROR},
        DescriptorCase{"never-used counter on the last page", DESC_NEVER_USED, 4, Operation::Append, IO_ERROR},
        DescriptorCase{"never-used counter at the smallest number", DESC_NEVER_USED, INT_MIN, Operation::Append,
                       IO_ERROR},
        DescriptorCase{"size limit of 4 pages below the counter", DESC_LIMIT, 4, Operation::Append, IO_ERROR},
        DescriptorCase{"free-page head on the index page", DESC_FREE_HEAD, 1, Operation::Append, IO_ERROR},
        DescriptorCase{"free-page head past the end", DESC_FREE_HEAD, 5, Operation::Append, IO_ERROR},
        DescriptorCase{"free-page head at the largest number", DESC_FREE_HEAD, INT_MAX, Operation::Append, IO_ERROR},
        DescriptorCase{"free-page head on the index page, new segment", DESC_FREE_HEAD, 1, Operation::Store, 37},
        DescriptorCase{"segment count at the largest number", DESC_SEGMENTS, INT_MAX, Operation::Store, 37},
        DescriptorCase{"segment count below 0", DESC_SEGMENTS, -1, Operation::Store, 37},
        DescriptorCase{"segment count at the smallest number", DESC_SEGMENTS, INT_MIN, Operation::Delete, 35},
        DescriptorCase{"segment count 0 with a segment", DESC_SEGMENTS, 0, Operation::Delete, 35}));

// The same append on the undamaged file takes the never-used page after
// the last (page 5) and the segment grows.
TEST_F(DamagedSegmentFile, AnAppendTakesTheNeverUsedPageAfterTheLast) {
    reopen();
    std::vector<std::int32_t> more(200);
    for (int k = 0; k < 200; ++k) more[static_cast<std::size_t>(k)] = 601 + k;
    ASSERT_EQ(SEGMENT_TRANSFER(UNIT, 2, 0, 200, more.data(), true), 0);
    EXPECT_EQ(library_descriptor(UNIT)[DESC_NEVER_USED], 6);
    close();
    reopen();
    std::vector<std::int32_t> back(800);
    EXPECT_EQ(SEGMENT_TRANSFER(UNIT, 2, 1, 800, back.data(), false), 0);
    for (int k = 0; k < 800; ++k) ASSERT_EQ(back[static_cast<std::size_t>(k)], k + 1) << k;
    EXPECT_EQ(kvgl::testing::read_page(UNIT, 4)[0], 5);
}

// A damaged page chain under a key that is deleted: the damage is found
// before anything changes, reported as error 035, and the key, its pages,
// the free-page list and the count stay as they were.
struct ChainCase {
    const char* what;
    int page, word, value;  // word (0-based) of page set to value
};

class DamagedChainOnDelete : public DamagedSegmentFile, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(DamagedChainOnDelete, IsReportedAndTheKeyStays) {
    const ChainCase& c = GetParam();
    poke(file, c.page, c.word, c.value);
    const std::string before = e2e::read_file(file);
    reopen();
    graphics_state().error_number = 0;
    G1LIB(3, 2);
    EXPECT_EQ(graphics_state().error_number, 35) << c.what;
    EXPECT_EQ(library_descriptor(UNIT)[DESC_FREE_HEAD], -1) << c.what;
    EXPECT_EQ(library_descriptor(UNIT)[DESC_SEGMENTS], 1) << c.what;
    close();
    ASSERT_EQ(std::filesystem::file_size(file), before.size()) << c.what;
    EXPECT_TRUE(e2e::read_file(file) == before) << c.what << ": the file changed";
    reopen();
    const auto index = kvgl::testing::read_page(UNIT, 1);
    EXPECT_EQ(index[1], 2) << c.what << ": the key is in the index";
    close();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DamagedChainOnDelete,
    ::testing::Values(ChainCase{"first page 0, the descriptor's record", 1, 2, 0},
                      ChainCase{"first page the index page", 1, 2, 1},
                      ChainCase{"first page past the end", 1, 2, 9},
                      ChainCase{"first page at the largest number", 1, 2, INT_MAX},
                      ChainCase{"second page's next page past the end", 3, 0, 0x7FFFFFF0},
                      ChainCase{"second page's next page the index page", 3, 0, 1},
                      ChainCase{"third page's sequence number is 5", 4, 2, 5}));

// The undamaged delete, for contrast: the chain goes on the free-page list
// and the key leaves the index.
TEST_F(DamagedSegmentFile, AnUndamagedDeleteFreesTheChain) {
    reopen();
    G1LIB(3, 2);
    EXPECT_EQ(graphics_state().error_number, 0);
    EXPECT_EQ(library_descriptor(UNIT)[DESC_FREE_HEAD], 2);
    EXPECT_EQ(library_descriptor(UNIT)[DESC_SEGMENTS], 0);
    close();
    reopen();
    EXPECT_EQ(kvgl::testing::read_page(UNIT, 1)[1], 0);
    EXPECT_EQ(kvgl::testing::read_page(UNIT, 4)[0], -1) << "the last page ends the free list";
}

}  // namespace

}  // namespace segment_file_damage_tests
