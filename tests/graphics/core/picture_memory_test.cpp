// ctest-labels: picture_memory
// Picture memory: the store driver's record, the recorder's value stream,
// the replay onto the recording driver (round trips in normalised device
// coordinates), the priority walk, and picture identification.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_picture_id.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_replay.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "picture_memory_setup.hpp"
#include "support/e2e.hpp"

namespace picture_memory_tests {

using namespace kvgl;
using kvgl::testing::ends_run;
using kvgl::testing::lines_starting;
using kvgl::testing::listed_points;
using kvgl::testing::setup_workspace;

namespace {

// Copies n consecutive words of a block, starting at position from, so that a whole stretch of a
// record can be checked in one assertion.
std::vector<std::int32_t> block_words(int block, int from, int n) {
    std::vector<std::int32_t> w;
    for (int k = 0; k < n; ++k) w.push_back(block_word(block, from + k));
    return w;
}

// ---- the store driver, straight ------------------------------------------------

class StoreDriver : public ::testing::Test {
protected:
    // Each test gets a fresh 64-word block, which hand_over passes to the driver as the block the
    // record is written into.
    void SetUp() override {
        talvex::reset_run_state();
        block = ALLOCATE_WORDS(64);
    }
    void TearDown() override { talvex::reset_run_state(); }
    // Each control request goes through the device interface's control word and a single
    // OP_CONTROL call to the store driver.
    void control(int code) {
        device_interface().control_word = code;
        MEMORY_STORE_DRIVER(OP_CONTROL);
    }
    // Hands over a record of free words at position first.
    void hand_over(int free_words, int used, int first) {
        // Parameter 2 is the number of free words and 3 the number already used; 5 and 6 name the
        // block and the position where writing starts. The driver then writes from first onward
        // until free_words are taken.
        DEVICE_INTERFACE& d = device_interface();
        d.param(2) = free_words;
        d.param(3) = used;
        d.param(4) = 2;
        d.param(5) = block;
        d.param(6) = first;
        control(CTRL_PICTURE_STATE);
    }
    // Sends one class 5 instruction with three reals in words 2 to 4. The status is cleared first,
    // so a returned 1 comes from this call; a 1 marks a record with no room left.
    int point(float x, float y, float z, int subtype = 3) {
        DEVICE_INTERFACE& d = device_interface();
        d.word(1) = make_instruction(5, subtype, 0);
        d.set_real(2, x);
        d.set_real(3, y);
        d.set_real(4, z);
        d.count_word() = 4;
        d.instruction_status = 0;
        MEMORY_STORE_DRIVER(OP_EXECUTE);
        return d.instruction_status;
    }
    int block = 0;
};

TEST_F(StoreDriver, RepeatedCoordinatesAreLeftOutOfTheRecord) {
    control(CTRL_OPEN);
    hand_over(40, 2, 1);
    point(1, 2, 0);
    point(1, 5, 0);
    point(1, 5, 0);
    const std::int32_t w = make_instruction(5, 3, 0);
    control(CTRL_END_STORED_PICTURE);
    // The 2 words already used plus 6 written: 3 for the first point, 2 for the second (its x
    // repeats) and 1 for the third (both repeat).
    EXPECT_EQ(device_interface().param(1), 2 + 6);
    // A class 10 writes the buffer out.
    device_interface().word(1) = 10;
    MEMORY_STORE_DRIVER(OP_EXECUTE);
    // Each kept coordinate is stored as its own word after the instruction word. The instruction
    // word gains 1024 for the first point, 1280 for the second and 1792 for the third, so a replay
    // can tell which coordinates follow.
    EXPECT_EQ(block_words(block, 3, 6),
              (std::vector<std::int32_t>{w + 1024, real_word(1), real_word(2), w + 1280, real_word(5), w + 1792}));
}

TEST_F(StoreDriver, AFullRecordResumesAtTheInterruptedWordAfterAHandOver) {
    control(CTRL_OPEN);
    hand_over(4, 2, 1);  // room for two words
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = make_instruction(7, 1, 4);
    d.word(2) = 111;
    d.word(3) = 222;
    d.word(4) = 333;
    d.count_word() = 4;
    d.instruction_status = 0;
    MEMORY_STORE_DRIVER(OP_EXECUTE);
    // Free 4 with 2 used leaves room for only the instruction word and 111, so the status reports
    // a full record.
    EXPECT_EQ(d.instruction_status, 1);
    // Index 3 is the first data word that was not written; after the next hand over, execution
    // continues from here and does not start the instruction again.
    EXPECT_EQ(store_driver_state().resume_index, 3);
    hand_over(20, 0, 30);
    d.instruction_status = 0;
    MEMORY_STORE_DRIVER(OP_EXECUTE);
    EXPECT_EQ(d.instruction_status, 0);
    d.word(1) = 10;
    MEMORY_STORE_DRIVER(OP_EXECUTE);
    EXPECT_EQ(block_words(block, 3, 2), (std::vector<std::int32_t>{make_instruction(7, 1, 4), 111}));
    // The rest of the instruction goes to the new position 30, so the instruction is split across
    // the two places.
    EXPECT_EQ(block_words(block, 30, 2), (std::vector<std::int32_t>{222, 333}));
}

// ---- the recorder and the replay on a workstation -------------------------------

class PictureMemory : public kvgl::testing::RecordingKernel {
protected:
    // The open answer makes unit 1 a storing workstation of kind 2. The workspace has 65536 words,
    // at most one block and further blocks of 65536 words. Clearing the recorder last leaves only
    // the lines the test itself causes.
    void SetUp() override {
        RecordingKernel::SetUp();
        rec.open_answer = {2, 0, 1};  // a storing workstation of kind 2
        NITDEV(1);
        device_interface().storing_switch = 0;
        ws = setup_workspace(1 << 16, 1, 1 << 16);
        rec.clear();
    }
    // Opens picture p's segment and begins recording it.
    int begin(int p, int free_words = 0) {
        // SEGMENT_CONTROL takes its argument by reference, so the key is copied into a local.
        int a = p;
        SEGMENT_CONTROL(1, a);
        DEVICE_INTERFACE& d = device_interface();
        // The free-word count has to be in parameter 2 before CTRL_PICTURE_STATE, which reads it.
        // With 0 the kernel's own value stays in place.
        if (free_words > 0) d.param(2) = free_words;
        SEND_CONTROL(6, CTRL_PICTURE_STATE);
        d.word(1) = 10 + 16 * p;
        d.count_word() = 1;
        OUTPUT_INSTRUCTION();
        // In the record at this position, u holds the length, u + 1 the key (with the
        // identification flag in its top bit), u + 2 the device window, u + 3 the priority, and
        // the value stream starts at u + 6.
        return segment_store().current_record;
    }
    void end() {
        // A class 10 instruction writes the recorder's buffered words into the record before the
        // picture is ended and its segment closed.
        SEND_INSTRUCTION(10, 0, 0);
        device_interface().param(1) = 0;
        SEND_CONTROL(1, CTRL_END_STORED_PICTURE);
        int none = 0;
        SEGMENT_CONTROL(2, none);
    }
    static void point(int subtype, float x, float y) {
        const std::array<float, 3> p{x, y, 0};
        SEND_INSTRUCTION_DATA(5, subtype, std::span<const float>(p), 3);
    }
    static void group(int id) {
        DEVICE_INTERFACE& d = device_interface();
        d.word(1) = 3 + 16 * id;
        d.count_word() = 1;
        OUTPUT_INSTRUCTION();
    }
    static void window(float size, float centre) {
        GRAPHICS_STATE& g = graphics_state();
        g.window_box = {size, centre, size, centre, 1, 0.5f};
        // A new window makes the recorder's stored conversion out of date. Clearing the flag makes
        // it work the scaling out again on next use.
        picture_recorder().conversion_valid = false;
    }
    static void redraw() {
        int op = 6;
        REPLAY_PICTURE(op);
    }
    int ws = 0;
};

TEST_F(PictureMemory, ValuesPackTwoToAWordAndLargePositionsTakeTheLongForm) {
    const int u = begin(1);
    // Window 0..1 on the viewport 0..1: x = 4 gives X = 32768.
    point(1, 4.0f, 0.25f);
    const std::int32_t w = make_instruction(5, 1, 0);
    group(9);  // one value: an odd count leaves the high half of the last word 0
    end();
    // 0.25 on the unit window is 0.25 * 8192 = 2048.
    const int Y = 2048;
    const std::vector<std::int32_t> expected{
        (w + 1024) | (2 << 16), 0 | ((Y / 16384) << 16), (Y & 16383) | ((3 + 16 * 9) << 16)};
    EXPECT_EQ(block_words(ws, u + 6, 3), expected);
    // The 6 header words plus the 3 words of values.
    EXPECT_EQ(block_word(ws, u), 6 + 3);
    EXPECT_EQ(block_word(ws, u + 2), 1) << "the slot's device window";
}

TEST_F(PictureMemory, NegativePositionsAreKeptAtZero) {
    const int u = begin(1);
    point(1, -0.5f, 0.5f);
    end();
    EXPECT_EQ(block_word(ws, u + 6), make_instruction(5, 1, 0)) << "X = 0 in the high half";
    // 0.5 * 8192.
    EXPECT_EQ(block_word(ws, u + 7), 4096);
}

TEST_F(PictureMemory, FiftyBufferedWordsAreWrittenBeforeTheNextAndARecordHoldsFMinusSix) {
    // The record holds 66 words; 6 go to the header.
    const int free_words = 6 + 60;  // 60 words of value stream
    const int u = begin(1, free_words);
    PICTURE_RECORDER& r = picture_recorder();
    // 100 one-value group words fill 50 words: still in the write block.
    for (int k = 0; k < 100; ++k) group(k + 1);
    EXPECT_EQ(r.write_fill, 50);
    // The 50 words are still in the recorder's buffer, so the record itself still holds 0 here.
    EXPECT_EQ(block_word(ws, u + 6 + 49), 0);
    group(101);  // the 51st word: the 50 go out first
    EXPECT_EQ(r.write_fill, 1);
    EXPECT_EQ(r.write_first, u + 6 + 50);
    // Word 49 holds values 99 and 100, which are groups 99 and 100; the buffer was written only
    // when the 101st value arrived.
    EXPECT_EQ(block_word(ws, u + 6 + 49), (3 + 16 * 99) | ((3 + 16 * 100) << 16));
    // The last 9 words and a half: group words until the record is full.
    // Straight to the recorder: the kernel would move the segment on.
    int sent = 0;
    DEVICE_INTERFACE& d = device_interface();
    // The 100 limit stops the loop even if the recorder never reports a full record.
    while (d.instruction_status == 0 && sent < 100) {
        d.word(1) = 3 + 16 * (200 + sent);
        d.count_word() = 1;
        int op = 2;
        REPLAY_PICTURE(op);
        ++sent;
    }
    EXPECT_EQ(device_interface().instruction_status, 1);
    // After 101 values (50.5 words), 19 more take the stream to 120 values, which is 60 words; the
    // 20th (group 219) is carried.
    EXPECT_EQ(sent, 2 * 10) << "19 values complete words 51 to 60, the 20th does not fit";
    // last_used counts from u + 5, so the 60 words of value stream run from u + 6 to u + 65.
    EXPECT_EQ(r.last_used - (u + 5), 60) << "all F - 6 words of value stream used";
    EXPECT_EQ(r.carry_count, 1);
    EXPECT_EQ(r.carry[0], 3 + 16 * 219);
}

// Every replayed position lands within one device unit of where it was
// drawn, in normalised device coordinates, whatever the window is now.
TEST_F(PictureMemory, ReplayRoundTripKeepsNormalisedPositions) {
    // The window of size 2 with centre 1 maps x to the normalised value (x - 1) / 2 + 0.5, which
    // is x / 2.
    window(2.0f, 1.0f);  // window 0..2 on the viewport 0..1
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(0.0f, 2.0f);
    std::vector<std::array<float, 2>> drawn;
    begin(1);
    for (int k = 0; k < 40; ++k) {
        drawn.push_back({at(rng), at(rng)});
        // Only the first point is a move (subtype 1); the check at the end expects move only at k
        // = 0.
        point(k == 0 ? 1 : 3, drawn.back()[0], drawn.back()[1]);
    }
    end();
    rec.clear();
    // After the new window, a stored position p comes back as 0.5 + 4 * (p - 0.5). The loop below
    // undoes this to compare in normalised units.
    window(4.0f, 0.5f);  // window -1.5..2.5
    graphics_state().window_dims = 0;
    redraw();
    const auto points = listed_points(rec.lines());
    ASSERT_EQ(points.size(), drawn.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const double ndc_drawn_x = (drawn[k][0] - 1.0) / 2.0 + 0.5, ndc_drawn_y = (drawn[k][1] - 1.0) / 2.0 + 0.5;
        const double ndc_x = (points[k].x - 0.5) / 4.0 + 0.5, ndc_y = (points[k].y - 0.5) / 4.0 + 0.5;
        // 1 / 8192 is one device unit at the scale that maps the unit window to 8192.
        EXPECT_NEAR(ndc_x, ndc_drawn_x, 1.0 / 8192) << k;
        EXPECT_NEAR(ndc_y, ndc_drawn_y, 1.0 / 8192) << k;
        EXPECT_EQ(points[k].move, k == 0);
    }
    EXPECT_EQ(rec.lines().front(), "INSTR 13/1 n0");
}

TEST_F(PictureMemory, PrioritiesReplayInPassesOfFiftyAndZeroPrioritiesInKeyOrder) {
    // Priorities are a shuffle of 1 to 120, one to a picture, written straight into each record at
    // u + 3. Indexing from 1 keeps priority[p] in step with the keys.
    std::vector<int> priority(121, 0);
    std::vector<int> order(120);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (int p = 1; p <= 120; ++p) {
        const int u = begin(p);
        end();
        priority[static_cast<std::size_t>(p)] = order[static_cast<std::size_t>(p - 1)];
        block_word(ws, u + 3) = priority[static_cast<std::size_t>(p)];
    }
    picture_recorder().replay_window = -1;
    std::vector<int> seen;
    WALK_PICTURES(1, 1, [&](int b, int pos) {
        // The key's low 28 bits map back to its priority, so a walk in ascending priority gives 1
        // to 120 in order.
        seen.push_back(priority[static_cast<std::size_t>(block_word(b, pos + 1) & ((1 << 28) - 1))]);
        return 1;
    });
    std::vector<int> ascending(120);
    std::iota(ascending.begin(), ascending.end(), 1);
    EXPECT_EQ(seen, ascending);

    for (int p = 1; p <= 120; ++p) {
        std::int32_t u = 0;
        // The index of the workspace's block gives each record's position from its key, because u
        // from the first loop is out of scope here.
        ASSERT_TRUE(INDEX_GET(BLOCK_INDEX_HEADER(ws), p, u));
        block_word(ws, u + 3) = 0;
    }
    seen.clear();
    WALK_PICTURES(1, 1, [&](int b, int pos) {
        seen.push_back(block_word(b, pos + 1) & ((1 << 28) - 1));
        return 1;
    });
    EXPECT_EQ(seen, ascending) << "all at priority 0: at once, in key order";
}

TEST_F(PictureMemory, ADeferredEraseWaitsForTheRefreshWhichClearsAndRedraws) {
    begin(1);
    point(1, 0.25f, 0.25f);
    end();
    begin(2);
    point(1, 0.75f, 0.75f);
    end();
    // With level 0 at 1, the erase below is put off and only raises the level to 3, so no
    // instructions reach the workstation yet.
    picture_recorder().refresh_level[0] = 1;
    rec.clear();
    int picture = 2;
    std::int32_t u2 = 0;
    ASSERT_TRUE(INDEX_GET(BLOCK_INDEX_HEADER(ws), 2, u2));
    picture_recorder().announced_block = ws;
    picture_recorder().announced_position = u2;
    REPLAY_PICTURE_MODE(picture, 0);
    EXPECT_EQ(picture_recorder().refresh_level[0], 3);
    EXPECT_EQ(lines_starting(rec.lines(), "INSTR").size(), 0u);
    // The refresh of level 0 clears window 0 and redraws every picture.
    DEVICE_INTERFACE& d = device_interface();
    // A class 8 instruction with subtype 10, sent through the recorder, carries out the pending
    // refresh. The first instruction is 13/0 and each picture is drawn again with its own 13/1
    // move.
    d.word(1) = make_instruction(8, 10, 0);
    d.count_word() = 1;
    int op = 2;
    REPLAY_PICTURE(op);
    const auto instr = lines_starting(rec.lines(), "INSTR");
    ASSERT_GE(instr.size(), 5u);
    EXPECT_EQ(instr[0], "INSTR 13/0 n0");
    EXPECT_EQ(lines_starting(rec.lines(), "INSTR 13/1").size(), 2u);
    EXPECT_EQ(picture_recorder().refresh_level[0], 0);
}

TEST_F(PictureMemory, ARecordCutInsideAPointIsADriverErrorWithStatusOne) {
    const int u = begin(1);
    group(4);
    point(1, 0.5f, 0.5f);
    end();
    // Word 7 holds the group and the point's instruction word; cut there.
    block_word(ws, u) = 7;
    rec.clear();
    // ends_run catches the end of the run that the driver error causes, so the error number and
    // value can still be checked.
    EXPECT_TRUE(ends_run([] { redraw(); }));
    EXPECT_EQ(graphics_state().error_number, 23);
    EXPECT_EQ(graphics_state().error_value, 1);
}

// ---- identification ------------------------------------------------------------

class Identification : public PictureMemory {
protected:
    // Records a horizontal segment at height y, inside a group when id > 0,
    // identifiable, at a priority.
    void segment_picture(int p, float y, int id, int priority) {
        const int u = begin(p);
        if (id > 0) group(id);
        point(1, 0.2f, y);
        point(3, 0.8f, y);
        if (id > 0) group(0);
        end();
        // Setting bit 31 of the key word marks the picture as identifiable. The cast through
        // uint32 sets the bit without a signed shift.
        block_word(ws, u + 1) = static_cast<std::int32_t>(static_cast<std::uint32_t>(block_word(ws, u + 1)) | 0x80000000u);
        block_word(ws, u + 3) = priority;
    }
    static std::vector<int> pick(int op, float x = 0, float y = 0, float a = 0, float b = 0) {
        DEVICE_INTERFACE& d = device_interface();
        // Word 1 = 1 and four reals (position and the two values a and b) make up the request. The
        // answer is read back from words 1 to 10.
        d.word(1) = 1;
        d.set_real(ANSWER_REAL_FIRST, x);
        d.set_real(ANSWER_REAL_FIRST + 1, y);
        d.set_real(ANSWER_REAL_FIRST + 2, a);
        d.set_real(ANSWER_REAL_FIRST + 3, b);
        REPLAY_PICTURE(op);
        std::vector<int> result;
        for (int k = 1; k <= 10; ++k) result.push_back(d.word(k));
        while (!result.empty() && result.back() == 0) result.pop_back();
        return result;
    }
};

TEST_F(Identification, AGroupedSegmentIsFoundWithItsGroupAndAnUngroupedOneNot) {
    segment_picture(1, 0.5f, 5, 0);
    EXPECT_EQ(pick(5, 0.5f, 0.5f, 0.02f, 0.02f), (std::vector<int>{1, 5}));
    // At y = 0.6 the segment is 0.1 away, well outside the 0.02 box.
    EXPECT_EQ(pick(5, 0.5f, 0.6f, 0.02f, 0.02f), (std::vector<int>{}));

    talvex::reset_run_state();
    // Resetting and calling SetUp again starts an empty workspace inside the same test, so the
    // ungrouped picture is the only one recorded.
    SetUp();
    segment_picture(1, 0.5f, 0, 0);
    EXPECT_EQ(pick(5, 0.5f, 0.5f, 0.02f, 0.02f), (std::vector<int>{}));
}

TEST_F(Identification, TheTopmostPictureComesFirstAndNextFindsTheOneBelow) {
    // Op 7 continues the last identification; before any op 5 it answers -1.
    EXPECT_EQ(pick(7), (std::vector<int>{-1})) << "nothing to continue from";
    segment_picture(1, 0.5f, 11, 1);
    segment_picture(2, 0.5f, 22, 2);
    // Picture 2 has the higher priority (2) and is found first; each op 7 then moves one picture
    // down.
    EXPECT_EQ(pick(5, 0.5f, 0.5f, 0.02f, 0.02f), (std::vector<int>{2, 22}));
    EXPECT_EQ(pick(7), (std::vector<int>{1, 11}));
    EXPECT_EQ(pick(7), (std::vector<int>{}));
    // Once the list has run out, an empty answer is given once, and every op 7 after that answers
    // -1.
    EXPECT_EQ(pick(7), (std::vector<int>{-1}));
}

TEST_F(Identification, APolygonDefinedAtTheOriginMovesToThePickPosition) {
    DEVICE_INTERFACE& d = device_interface();
    const std::vector<float> square{-0.1f, -0.1f, 0.1f, -0.1f, 0.1f, 0.1f, -0.1f, 0.1f};
    // Word 4 is the number of points. The eight reals from word 5 hold them as x, y pairs, a
    // square of half-side 0.1 around the origin.
    d.word(3) = 1;
    d.word(4) = 4;
    for (std::size_t k = 0; k < square.size(); ++k) d.set_real(5 + static_cast<int>(k), square[k]);
    int op = 9;
    REPLAY_PICTURE(op);
    const PICTURE_RECORDER& r = picture_recorder();
    // Four points plus a copy of the first at 5 that closes the polygon.
    EXPECT_EQ(r.polygon_end, 5);
    EXPECT_EQ(r.px[5], r.px[1]);
    segment_picture(1, 0.5f, 5, 0);
    EXPECT_EQ(pick(5, 0.5f, 0.5f, -11.0f, 0.0f), (std::vector<int>{1, 5}));
    // -0.1 * 8192 = -819.2, truncated to -819; the pick position 0.5 adds 4096, so px[1] = 3277.
    const int corner = static_cast<int>(-0.1f * 8192);
    EXPECT_EQ(r.px[1], corner + 4096);
    EXPECT_EQ(r.py[1], corner + 4096);
    EXPECT_EQ(r.box_left, corner + 4096);
    // Too many points for the table are refused.
    d.word(3) = 9999;
    d.word(4) = 2;
    REPLAY_PICTURE(op);
    EXPECT_EQ(graphics_state().error_number, 11);
    EXPECT_EQ(r.polygon_end, 5);
}

// Point-in-polygon and segment crossing against Shapely's answers.
TEST(PolygonTests, PointsAndSegmentsAgreeWithShapely) {
    talvex::reset_run_state();
    // Each polygon line is followed by its n vertices, one pair to a line. Each point or segment
    // line holds its coordinates and a 1 when it should count as inside or meeting.
    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/graphics/core") + "/polygon_cases.txt");
    ASSERT_TRUE(in.good());
    PICTURE_RECORDER& r = picture_recorder();
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "polygon") {
            int n = 0;
            s >> n;
            for (int k = 1; k <= n; ++k) {
                std::getline(in, line);
                std::istringstream p(line);
                p >> r.px[static_cast<std::size_t>(k)] >> r.py[static_cast<std::size_t>(k)];
            }
            // As with op 9, the first vertex is copied after the last, so polygon_end is n + 1.
            r.px[static_cast<std::size_t>(n + 1)] = r.px[1];
            r.py[static_cast<std::size_t>(n + 1)] = r.py[1];
            r.polygon_end = n + 1;
        } else if (kind == "point") {
            int x = 0, y = 0, inside = 0;
            s >> x >> y >> inside;
            EXPECT_EQ(POINT_IN_POLYGON(x, y), inside == 1) << line;
            ++cases;
        } else if (kind == "segment") {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0, meets = 0;
            s >> x0 >> y0 >> x1 >> y1 >> meets;
            EXPECT_EQ(SEGMENT_CROSSES_POLYGON(x0, y0, x1, y1), meets == 1) << line;
            ++cases;
        }
    }
    // The count checks that the whole file was read; a short or renamed file would otherwise pass
    // with fewer checks.
    EXPECT_EQ(cases, 2000);
    talvex::reset_run_state();
}

}  // namespace

namespace {

// Three pictures recorded into a workspace, replayed, one hidden (erased by
// redrawing the others) and another identified: the whole instruction
// stream against a listing checked by hand.
TEST_F(Identification, RecordReplayEraseIdentifyListing) {
    segment_picture(1, 0.1f, 1, 0);
    segment_picture(2, 0.5f, 2, 0);
    const int u3 = begin(3);
    group(3);
    point(1, 0.5f, 0.2f);
    point(3, 0.5f, 0.8f);
    group(0);
    end();
    // Picture 3 is a vertical segment at x = 0.5 from 0.2 to 0.8 in group 3, marked identifiable
    // like the others.
    block_word(ws, u3 + 1) = static_cast<std::int32_t>(static_cast<std::uint32_t>(block_word(ws, u3 + 1)) | 0x80000000u);
    rec.clear();
    redraw();
    // Hide picture 2 (announced) with the recording flags off: erased by
    // clearing its window and replaying the others.
    std::int32_t u2 = 0;
    ASSERT_TRUE(INDEX_GET(BLOCK_INDEX_HEADER(ws), 2, u2));
    PICTURE_RECORDER& r = picture_recorder();
    r.announced_block = ws;
    r.announced_position = u2;
    DEVICE_INTERFACE& d = device_interface();
    // Instruction 9 with key 2 hides picture 2, which is the announced picture.
    d.word(1) = 9 + 16 * 2;
    d.count_word() = 1;
    int op = 2;
    REPLAY_PICTURE(op);
    // At (0.5, 0.65) only picture 3's vertical segment passes through the box, because picture 2
    // at y = 0.5 is 0.15 away. The pick's answer is added to the listing as a RESULT line.
    const std::vector<int> found = pick(5, 0.5f, 0.65f, 0.02f, 0.02f);
    std::vector<std::string> lines = rec.lines();
    std::string result = "RESULT";
    for (int w : found) result += " " + std::to_string(w);
    lines.push_back(result);
    // When KVGL_WRITE_LISTING names a file, the lines produced are written there so that the
    // stored listing can be produced again.
    if (const char* path = std::getenv("KVGL_WRITE_LISTING")) {
        std::ofstream o(path);
        for (const auto& l : lines) o << l << "\n";
    }
    const std::string expected = e2e::read_file(std::string(TALVEX_SOURCE_DIR "/tests/graphics/core") + "/picture_memory_replay.listing");
    EXPECT_TRUE(kvgl::testing::compare_listing(kvgl::testing::listing_lines(expected), lines));
}

}  // namespace

}  // namespace picture_memory_tests
