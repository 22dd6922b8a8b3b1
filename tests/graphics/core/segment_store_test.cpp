// ctest-labels: picture_memory
// The segment store: the B+-tree index of a workspace block against a
// std::map model with its invariants checked after every step, and the
// workspace operations of SEGMENT_CONTROL on the recording driver.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_input.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "picture_memory_setup.hpp"

namespace segment_store_tests {

using namespace kvgl;
using kvgl::testing::ends_run;
using kvgl::testing::setup_workspace;

namespace {

// Pictures are keyed as (slot - 1) x SLOT + picture, so slot 2's picture 77 is 268435533 and each
// slot owns a range of 2^28 keys.
constexpr std::int32_t SLOT = 1 << 28;

// Reads the index of a block straight from the store.
struct IndexView {
    int h;
    // Offsets are relative to the header h, and k counts words of a node from 1. The descriptor
    // node's offset is at h, and its word 6 gives the root. In each node, words 1 and 2 link the
    // ring, word 3 is the level and word 4 the count, and entry i has its key at 5 + 2(i - 1) with
    // its data after it.
    std::int32_t w(int o, int k) const { return store_word(h + o + k - 1); }
    int root() const { return w(store_word(h), 6); }
    int level(int o) const { return w(o, 3); }
    int count(int o) const { return w(o, 4); }
    std::int32_t key(int o, int i) const { return w(o, 5 + 2 * (i - 1)); }
    std::int32_t data(int o, int i) const { return w(o, 6 + 2 * (i - 1)); }
};

// Checks the tree below o; returns the first key of its subtree and
// appends its leaf entries in order.
std::int32_t check_node(const IndexView& v, int o, int level, bool leftmost, bool is_root, std::set<int>& nodes,
                        std::vector<std::pair<std::int32_t, std::int32_t>>& leaves) {
    // A node seen twice means a cycle or a shared child.
    EXPECT_TRUE(nodes.insert(o).second) << "node reached twice: " << o;
    EXPECT_EQ(v.level(o), level);
    const int n = v.count(o);
    EXPECT_LE(n, INDEX_ENTRIES);
    if (!is_root) {
        EXPECT_GE(n, 1) << "an empty node stays in the tree";
    }
    if (level == 1) {
        for (int i = 1; i <= n; ++i) leaves.emplace_back(v.key(o, i), v.data(o, i));
        // An empty leaf returns 0, which can happen only at the root.
        return n > 0 ? v.key(o, 1) : 0;
    }
    EXPECT_LT(n, INDEX_ENTRIES) << "an inner node left full";
    std::int32_t first = 0;
    for (int i = 1; i <= n; ++i) {
        // Only the first child of a leftmost node is leftmost on the level below, so only that
        // path is allowed a -1 key.
        const std::int32_t below = check_node(v, v.data(o, i), level - 1, leftmost && i == 1, false, nodes, leaves);
        if (i == 1) first = below;
        if (leftmost && i == 1)
            EXPECT_EQ(v.key(o, i), -1) << "the leftmost node of an inner level starts with -1";
        else
            EXPECT_EQ(v.key(o, i), below) << "inner key is not the first key below";
    }
    return first;
}

void check_index(int h, const std::map<std::int32_t, std::int32_t>& model) {
    const IndexView v{h};
    std::set<int> nodes;
    std::vector<std::pair<std::int32_t, std::int32_t>> leaves;
    const int root = v.root();
    check_node(v, root, v.level(root), true, true, nodes, leaves);
    // Ordered leaves holding exactly the model.
    ASSERT_EQ(leaves.size(), model.size());
    auto it = model.begin();
    for (std::size_t k = 0; k < leaves.size(); ++k, ++it) {
        ASSERT_EQ(leaves[k].first, it->first);
        ASSERT_EQ(leaves[k].second, it->second);
    }
    // The ring holds every live node, linked both ways, and nothing else.
    const int d = store_word(h);
    std::set<int> ring;
    // The ring starts and ends at the descriptor node, and each node's word 2 must name its
    // predecessor. The size check ends the loop if a broken ring never returns to the descriptor.
    for (int o = v.w(d, 1), prev = d; o != d; prev = o, o = v.w(o, 1)) {
        ASSERT_EQ(v.w(o, 2), prev);
        ASSERT_TRUE(ring.insert(o).second);
        ASSERT_LE(ring.size(), nodes.size());
    }
    EXPECT_EQ(ring, nodes);
    // The freed list holds only nodes that are no longer in the tree.
    std::set<int> freed;
    // The freed list starts at h + 1, is chained through word 2 and ends at 0. Every freed offset
    // must lie above the bound held at h + 2.
    for (int o = store_word(h + 1); o != 0; o = v.w(o, 2)) {
        ASSERT_TRUE(freed.insert(o).second);
        ASSERT_EQ(nodes.count(o), 0u);
        ASSERT_GE(o, store_word(h + 2) + 1);
    }
}

class SegmentIndex : public ::testing::Test {
protected:
    // The run state is reset on both sides so that the index tests share nothing.
    void SetUp() override { talvex::reset_run_state(); }
    void TearDown() override { talvex::reset_run_state(); }
};

TEST_F(SegmentIndex, RootLeafSplitsIntoTwelveAndThirteenUnderAMinusOneKey) {
    const int b = setup_workspace(4000, 1, 4000);
    const int h = BLOCK_INDEX_HEADER(b);
    // Keys 10 to 240 leave a root leaf with 24 entries.
    for (int k = 1; k <= 24; ++k) INDEX_INSERT(h, k * 10, k);
    const IndexView v{h};
    const int root = v.root();
    ASSERT_EQ(v.level(root), 1);
    ASSERT_EQ(v.count(root), 24);
    // Key 125 falls between 120 and 130, so the left half holds 10 to 120 plus 125 (13 entries)
    // and the right half holds 130 to 240 (12 entries). The root keeps its offset and rises to
    // level 2 with keys -1 and 130.
    INDEX_INSERT(h, 125, 99);  // the 25th key lands in the left half
    EXPECT_EQ(v.root(), root) << "the root keeps its place";
    ASSERT_EQ(v.level(root), 2);
    ASSERT_EQ(v.count(root), 2);
    EXPECT_EQ(v.key(root, 1), -1);
    const int left = v.data(root, 1), right = v.data(root, 2);
    EXPECT_EQ(v.count(left), 13);
    EXPECT_EQ(v.count(right), 12);
    EXPECT_EQ(v.key(root, 2), 130);
    EXPECT_EQ(v.key(right, 1), 130);
    EXPECT_EQ(v.key(left, 13), 125);
    std::int32_t data = 0;
    ASSERT_TRUE(INDEX_GET(h, 125, data));
    EXPECT_EQ(data, 99);
    // A new block's nodes: descriptor, root leaf, then the two halves.
    EXPECT_EQ(store_word(h + 2), -10 - 3 * INDEX_NODE_WORDS);
}

TEST_F(SegmentIndex, RandomisedAgainstAMapWithInvariantsAfterEveryStep) {
    const int b = setup_workspace(1 << 20, 1, 1 << 20);
    const int h = BLOCK_INDEX_HEADER(b);
    std::map<std::int32_t, std::int32_t> model;
    // The fixed seed makes every run take the same 100000 steps.
    std::mt19937 rng(77);
    // Keys of three slots, dense enough for a tree of three levels.
    const auto random_key = [&] {
        const int slot = static_cast<int>(rng() % 3);
        // There are 3 x 400 possible keys, 1 to 400 in each of slots 0 to 2.
        return slot * SLOT + 1 + static_cast<std::int32_t>(rng() % 400);
    };
    for (int step = 0; step < 100000; ++step) {
        // Ops 0 to 4 insert, 5 to 8 delete and 9 walks.
        const unsigned op = rng() % 10;
        const std::int32_t key = random_key();
        if (op < 5) {
            if (model.count(key) == 0) {
                INDEX_INSERT(h, key, step);
                model[key] = step;
            }
        } else if (op < 9) {
            // The delete must return true exactly when the model held the key.
            EXPECT_EQ(INDEX_DELETE(h, key), model.erase(key) == 1);
        } else {
            // A walk of one slot's keys from a random start.
            const std::int32_t from = key, end = (key / SLOT + 1) * SLOT;
            IndexCursor c;
            std::int32_t k = 0, d = 0;
            std::vector<std::int32_t> walked;
            // The first call starts after from, and each later call continues from the last key
            // returned. The walk stops at the next slot's first key, end, so it is compared with
            // the model's keys strictly above from and below end.
            for (bool have = INDEX_WALK(h, from, true, c, k, d); have && k < end;
                 have = INDEX_WALK(h, k, false, c, k, d))
                walked.push_back(k);
            std::vector<std::int32_t> expected;
            for (auto it = model.upper_bound(from); it != model.end() && it->first < end; ++it)
                expected.push_back(it->first);
            ASSERT_EQ(walked, expected) << "step " << step;
        }
        check_index(h, model);
        // An ASSERT inside check_index returns only from that function, so this stops the
        // remaining steps from piling up failures.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The tree must have reached at least three levels.
    EXPECT_GT(IndexView{h}.level(IndexView{h}.root()), 2);
}

// ---- the workspace on a workstation ------------------------------------------

class Workspace : public kvgl::testing::RecordingKernel {
protected:
    void SetUp() override {
        RecordingKernel::SetUp();
        NITDEV(1);
        rec.clear();
    }
    // SEGMENT_CONTROL takes its argument by reference, so the picture is copied first. The result
    // is the record's word position in the block.
    static int open(int picture) {
        int p = picture;
        SEGMENT_CONTROL(1, p);
        return segment_store().current_record;
    }
    // Closes the open segment after words (header included) were written.
    static void close(int words) {
        // Parameter 1 carries the record's length, header included, to the close.
        device_interface().param(1) = words;
        int none = 0;
        SEGMENT_CONTROL(2, none);
    }
    static bool present(std::int32_t key, std::int32_t& position) {
        // Blocks are chained through word 7 from the picture-memory handle. The key's record
        // position is returned in position.
        for (int b = graphics_state().picture_memory_handle; b != 0; b = block_word(b, 7))
            if (INDEX_GET(BLOCK_INDEX_HEADER(b), key, position)) return true;
        return false;
    }
    std::vector<int> reported() { return report_values(out.text()); }
};

TEST_F(Workspace, FirstSegmentOfANewBlockStartsAtNineWithItsTagAtTen) {
    const int b = setup_workspace(1000, 1, 1000);
    // A 1000-word block offers 924 words.
    EXPECT_EQ(block_word(b, 4), 1000 - 76);
    EXPECT_EQ(block_word(b, 9), 1000 - 76);
    ASSERT_EQ(open(5), 9);
    // The record's first word is at 9 and its tag, picture plus 1 << 30, is at 10.
    EXPECT_EQ(block_word(b, 10), 5 + (1 << 30));
    const DEVICE_INTERFACE& d = device_interface();
    EXPECT_EQ(d.param(2), 1000 - 76);  // free words handed over
    EXPECT_EQ(d.param(3), 2);
    EXPECT_EQ(d.param(4), 2);
    EXPECT_EQ(d.param(5), b);
    EXPECT_EQ(d.param(6), 9);
    close(20);
    // After close(20), word 9 is the length 20, word 2 points to the next free position 29, and
    // word 29 holds the free words left, 924 - 20 = 904.
    EXPECT_EQ(block_word(b, 9), 20);
    EXPECT_EQ(block_word(b, 2), 29);
    EXPECT_EQ(block_word(b, 29), 1000 - 76 - 20);
    ASSERT_EQ(open(6), 29);
}

TEST_F(Workspace, TenFreeWordsTakeASegmentAndNineAddABlockOrEndTheRun) {
    // A block of n words offers n - 76 words, of which the index keeps
    // two nodes (106 words) in reserve: n = 192 leaves exactly 10.
    setup_workspace(192, 1, 400);
    EXPECT_EQ(open(1), 9);

    talvex::reset_run_state();
    SetUp();
    // The same 191-word block with a second argument of 2 gets a block added. With 1, the run ends
    // with error 1 and no current record.
    const int first = setup_workspace(191, 2, 400);
    const int u = open(1);
    const int added = block_word(first, 7);
    ASSERT_NE(added, 0) << "nine free words add a block";
    EXPECT_EQ(segment_store().current_block, added);
    EXPECT_EQ(u, 9);
    // In the added block, word 1 links back to the first block and word 3 is the third argument,
    // 400.
    EXPECT_EQ(block_word(added, 6), 1);
    EXPECT_EQ(block_word(added, 1), first);
    EXPECT_EQ(block_word(added, 3), 400);

    talvex::reset_run_state();
    SetUp();
    setup_workspace(191, 1, 400);
    EXPECT_TRUE(ends_run([] { open(1); }));
    EXPECT_EQ(graphics_state().error_number, 1);
    EXPECT_EQ(segment_store().current_record, 0);
}

TEST_F(Workspace, OpeningTwiceReportsAndReplacesDeletingAnAbsentOneReports) {
    const int b = setup_workspace(2000, 1, 2000);
    open(7);
    close(10);
    rec.clear();
    // The record of 10 words at 9 is replaced by a new one at 19. Error 10 is reported at severity
    // 2, the old tag is zeroed and word 5 counts its 10 words as garbage.
    const int again = open(7);
    EXPECT_EQ(again, 19);
    EXPECT_EQ(graphics_state().error_number, 10);
    EXPECT_EQ(graphics_state().error_severity, 2);
    // The old record was announced, told to hide and is now garbage.
    EXPECT_NE(std::find(rec.lines().begin(), rec.lines().end(), "INSTR 9/7 n0"), rec.lines().end());
    EXPECT_EQ(block_word(b, 10), 0);
    EXPECT_EQ(block_word(b, 5), 10);
    std::int32_t pos = 0;
    ASSERT_TRUE(present(7, pos));
    EXPECT_EQ(pos, 19);
    close(10);

    int absent = 8;
    SEGMENT_CONTROL(3, absent);
    EXPECT_EQ(graphics_state().error_number, 9);
    EXPECT_EQ(graphics_state().error_value, 8);
}

TEST_F(Workspace, ClearingSlotTwoTouchesOnlyItsKeys) {
    setup_workspace(8000, 1, 8000);
    GRAPHICS_STATE& g = graphics_state();
    // Each slot's pictures 1 and SLOT - 1 are the keys at the edges of its range, next to the
    // neighbouring slots' keys.
    const std::vector<std::pair<int, int>> made{{1, 1}, {1, SLOT - 1}, {2, 1}, {2, 77}, {2, SLOT - 1}, {3, 1}};
    for (auto [slot, picture] : made) {
        g.current_slot = slot;
        open(picture);
        close(4);
    }
    g.current_slot = 1;
    int slot = 2;
    // Slot 2 is cleared while the current slot is 1.
    SEGMENT_CONTROL(4, slot);
    for (auto [s, picture] : made) {
        std::int32_t pos = 0;
        EXPECT_EQ(present((s - 1) * SLOT + picture, pos), s != 2) << s << " " << picture;
    }
}

TEST_F(Workspace, CompactionKeepsEveryLiveRecordReachableWithItsWords) {
    const int b = setup_workspace(6000, 1, 6000);
    std::map<int, int> live;  // picture -> length
    for (int p = 1; p <= 60; ++p) {
        const int u = open(p);
        // Lengths run from 3 to 9. Words 2 onwards of each record hold p x 100 + k so that moved
        // records can be checked.
        const int len = 3 + p % 7;
        for (int k = 2; k < len; ++k) block_word(b, u + k) = p * 100 + k;
        close(len);
        live[p] = len;
    }
    // Pictures 2, 5, ... 59 are deleted, 20 of the 60.
    for (int p = 2; p <= 60; p += 3) {
        int q = p;
        SEGMENT_CONTROL(3, q);
        live.erase(p);
    }
    const int garbage = block_word(b, 5);
    // The free count is the word at the free position held in word 2.
    const int free_before = block_word(b, block_word(b, 2));
    ASSERT_GT(garbage, 0);
    COMPACT_BLOCK(b);
    EXPECT_EQ(block_word(b, 5), 0);
    EXPECT_EQ(block_word(b, block_word(b, 2)), free_before + garbage);
    // Live records must be packed from 9 in ascending key order: p = 1 (4 words) at 9, p = 3 (6
    // words) at 13, then p = 4 at 19.
    int expected_position = 9;
    for (auto [p, len] : live) {
        std::int32_t u = 0;
        ASSERT_TRUE(present(p, u)) << p;
        EXPECT_EQ(u, expected_position) << "records close up in key order";
        EXPECT_EQ(block_word(b, u), len);
        EXPECT_EQ(block_word(b, u + 1), p + (1 << 30));
        for (int k = 2; k < len; ++k) EXPECT_EQ(block_word(b, u + k), p * 100 + k);
        expected_position += len;
    }
    EXPECT_EQ(block_word(b, 2), expected_position);
}

TEST_F(Workspace, MovingTheOpenSegmentCarriesItsWordsToANewBlock) {
    const int b = setup_workspace(300, 3, 500);
    const int u = open(4);
    // Word u holds the length given to the open record, so the loop fills every word after the
    // header.
    for (int k = 2; k < block_word(b, u); ++k) block_word(b, u + k) = k;
    const int given = block_word(b, u);
    rec.clear();
    int flag = 0;
    // Code 6 moves the open segment. The picture must then be at 9 in the new block with its
    // words, and the same length must be handed to the driver in parameter 3.
    SEGMENT_CONTROL(6, flag);
    EXPECT_EQ(flag, 0);
    const int nb = segment_store().current_block;
    ASSERT_NE(nb, b);
    std::int32_t pos = 0;
    ASSERT_TRUE(present(4, pos));
    EXPECT_EQ(pos, 9);
    for (int k = 2; k < given; ++k) ASSERT_EQ(block_word(nb, 9 + k), k);
    EXPECT_EQ(device_interface().param(3), given);
    ASSERT_FALSE(rec.lines().empty());
    EXPECT_EQ(rec.lines().back().substr(0, 11), "CTRL 66 q6:");
}

TEST_F(Workspace, ABrokenIndexMagicIsASystemErrorThatEndsTheRun) {
    const int b = setup_workspace(1000, 1, 1000);
    // Word 1000, the block's last word, is zeroed, and the next open ends the run with error 19 at
    // severity 4.
    block_word(b, 1000) = 0;
    EXPECT_TRUE(ends_run([] { open(1); }));
    EXPECT_EQ(graphics_state().error_number, 19);
    EXPECT_EQ(graphics_state().error_severity, 4);
}

TEST_F(Workspace, DeviceWindowClearDeletesThatWindowsPicturesOnly) {
    const int b = setup_workspace(2000, 1, 2000);
    device_interface().info(1, SLOT_STORAGE_KIND) = 1;
    for (int p = 1; p <= 4; ++p) {
        const int u = open(p);
        // Word u + 2 of each record gives its device window: 2 for even pictures and 1 for odd
        // ones.
        block_word(b, u + 2) = p % 2 == 0 ? 2 : 1;  // device window
        close(6);
    }
    PURGE_WINDOW_SEGMENTS(1, 2);
    for (int p = 1; p <= 4; ++p) {
        std::int32_t pos = 0;
        EXPECT_EQ(present(p, pos), p % 2 == 1) << p;
    }
}

// In the program as built nothing sets segment storage up.
TEST_F(Workspace, WithoutSegmentStorageClearsChangeNothingAndAStoringPictureReports53) {
    // No workspace is set up, so the word store must be left unchanged by the slot clear and
    // CLRDWI.
    const std::vector<std::int32_t> before = word_store().words;
    int slot = 1;
    SEGMENT_CONTROL(4, slot);
    device_interface().info(1, SLOT_STORAGE_KIND) = 1;
    CLRDWI(1);
    EXPECT_EQ(word_store().words, before);
    // A picture begun on storage kind 1 then ends the run with error 5 at severity 3.
    EXPECT_TRUE(ends_run([] { BGNPIC(3); }));
    EXPECT_EQ(graphics_state().error_number, 5);
    EXPECT_EQ(graphics_state().error_severity, 3);
}

}  // namespace

}  // namespace segment_store_tests
