// ctest-labels: hpgl_driver
// The HP-GL pen-plotter driver: its stream checked byte by byte against
// hand-worked values, its dialogue against a fake plotter on a socket pair,
// and its off-line streams read by hp2xx.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "graphics/drivers/hpgl_driver.hpp"
#include "graphics/drivers/picture_stream.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace hpgl_driver_tests {

namespace {

using kvgl::testing::contains;
using kvgl::testing::count_of;
using kvgl::testing::DriverHarness;
namespace hpgl = kvgl::hpgl;

const std::string ESC = "\x1b";
const std::string BEL = "\a";
const std::string HANDSHAKE = ESC + ".(" + ESC + ".I30;;17:" + ESC + ".N;19;:" + ESC + ".M;0;10:";

// Workstation type of each entry.
void entry_for(int& op) { hpgl::HPGL_DRIVER_T18(op); }

// The stream the driver holds, taken out of it.
std::string held() {
    // Taking the text out and clearing it means each check sees only what was added since the last
    // call. The harness's output stream, read with h.output(), is not touched.
    std::string text = hpgl::hpgl_state().line;
    hpgl::hpgl_state().line.clear();
    return text;
}

// Off-line open of a workstation type with options 4 to 6; the status.
int offline_open(DriverHarness& g, int type, int option4 = 0, int option5 = 0, int option6 = 0) {
    // Option 3 set to 1 asks for the off-line open. In these tests option 4 picks the paper,
    // option 5 a model or paper-advance number for type 18, and option 6 the pattern length.
    g.set_option(3, 1);
    g.set_option(4, option4);
    g.set_option(5, option5);
    g.set_option(6, option6);
    return g.open(type);
}

// Each test starts from a fresh run state, with reports going to a captured unit and a sleeper
// that records each pause in milliseconds instead of sleeping. This lets the tests run fast and
// count the driver's waits.
class HpglDriver : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        int in = 5, print = report.unit();
        // Input comes from unit 5 and printing goes to the captured unit, where the **KVGL ERROR
        // lines counted by later tests arrive.
        talvex::IO_UNITS_GETSET(1, in, print);
        kvgl::driver_io().sleeper = [this](int ms) { pauses.push_back(ms); };
    }
    void TearDown() override { talvex::reset_run_state(); }

    void open_offline(int type, int option4 = 0, int option5 = 0, int option6 = 0) {
        // ASSERT_EQ returns only from this helper, so after a failed open the calling test carries
        // on.
        ASSERT_EQ(offline_open(h, type, option4, option5, option6), 0);
    }
    // Coordinates in plotter units from now on; nothing pending.
    void in_units() {
        hpgl::HPGL_STATE& s = hpgl::hpgl_state();
        // Scale 1 and offset 0 make coordinates equal plotter units, so move(1000, 1000) writes
        // PA1000,1000.
        s.mapping.scale_x = s.mapping.scale_y = 1.0f;
        s.mapping.offset_x = s.mapping.offset_y = 0.0f;
        s.mapping.valid = true;
        // Clearing the pending flags and then flushing keeps pen, page and open commands out of
        // what held() later returns.
        s.changes_pending = s.page_change_pending = s.pen_change_pending = false;
        hpgl::HPGL_FLUSH();
    }
    std::string since(std::size_t from) { return h.output().substr(from); }

    // report collects the driver's error lines; pauses records each sleep; h is the harness a test
    // drives unless it builds its own.
    e2e::CapturedUnit report{43};
    std::vector<int> pauses;
    DriverHarness h{entry_for};
};

// ---- open, stream and limits ------------------------------------------------

TEST_F(HpglDriver, OfflineOpenOf7475WritesTheHandshakeAndSetsA3Limits) {
    // Type 4 is the 7475, and option 4 of 3 picks A3, which is 16158 by 11040 plotter units.
    open_offline(4, 3);
    EXPECT_EQ(h.output(), HANDSHAKE + "DFDT" + BEL + "VS;");
    // An off-line open asks the plotter nothing, so it never pauses.
    EXPECT_TRUE(pauses.empty());
    const hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    EXPECT_EQ(s.model, 7475);
    EXPECT_EQ(s.pens, 6);
    // The corners run from the origin to the paper's full size in plotter units.
    EXPECT_EQ((std::array<int, 4>{s.xmin, s.ymin, s.xmax, s.ymax}), (std::array<int, 4>{0, 0, 16158, 11040}));
    EXPECT_FLOAT_EQ(s.pattern_length, 1.099f);
    // The open replies.
    EXPECT_EQ(kvgl::device_interface().param(4), 0);
    EXPECT_EQ(kvgl::device_interface().param(5), 1);
    EXPECT_EQ(kvgl::device_interface().param(6), 1);
}

TEST_F(HpglDriver, LaterModelsSelectPaletteAndCharacterSetsAtTheOpen) {
    // Type 80, the 7550, also selects palette AP7 and character set CA5 after DF, and the open
    // ends with CV0;.
    open_offline(80, 4);
    EXPECT_EQ(h.output(), HANDSHAKE + "DFAP7CA5DT" + BEL + "VS;CV0;");
    DriverHarness g{entry_for};
    // Type 83 is the 7440, whose stream starts straight at the second escape sequence of the
    // handshake.
    ASSERT_EQ(offline_open(g, 83), 0);
    // No plotter on or off sequence on the 7440.
    EXPECT_EQ(g.output(), ESC + ".I30;;17:" + ESC + ".N;19;:" + ESC + ".M;0;10:DFDT" + BEL + "VS;");
}

TEST_F(HpglDriver, NumbersPointsAndCommands) {
    struct RealCase {
        float value;
        const char* text;
    };
    // Reals keep at most three rounded decimals, drop trailing zeros down to one, and drop a
    // leading zero. So 1.2345 gives 1.235, 0.0004 gives .0, 99.9996 carries to 100.0 and -0.25
    // gives -.25.
    for (const RealCase& c : {RealCase{1.2345f, "1.235"}, {0.0004f, ".0"}, {-3.0f, "-3.0"}, {99.999f, "99.999"}, {99.9996f, "100.0"}, {2.0f, "2.0"}, {0.5f, ".5"}, {-0.25f, "-.25"}, {1.099f, "1.099"}, {20.0f, "20.0"}, {1.0004f, "1.0"}}) {
        hpgl::HPGL_PUT_REAL(c.value);
        EXPECT_EQ(held(), c.text) << c.value;
    }
    for (auto [value, text] : {std::pair{123456789, "23456789"}, {-42, "-42"}, {0, "0"}}) {
        hpgl::HPGL_PUT_INTEGER(value);
        // Negative integers keep their sign, and 0 is written as a single digit.
        EXPECT_EQ(held(), text);
    }
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    // With coordinate mode 1 and the pen up, the first point goes out absolute and later points
    // relative to it.
    s.coordinate_mode = 1;
    s.pen_down = false;
    hpgl::HPGL_PUT_POINT(1000, 2000, 0);
    hpgl::HPGL_PUT_POINT(1050, 2000, 1);
    hpgl::HPGL_PUT_POINT(1050, 2050, 1);
    hpgl::HPGL_PUT_POINT(950, 2000, 0);
    // (1050,2000) becomes PD then PR50,0. (1050,2050) extends the same list with 0,50. The pen-up
    // point (950,2000) becomes PU,-100,-50 while the relative list goes on.
    EXPECT_EQ(held(), "PA1000,2000PDPR50,0,0,50PU,-100,-50");
}

TEST_F(HpglDriver, OfflineLimitsByModelAndPaper) {
    struct Case {
        int type, option4, option5;
        std::array<int, 4> corners;
        float scale;
        int origin_x, origin_y;
        float extent_x, fourth_real, length;
    };
    // Per the note on the first case, 8459 is read as 84 by 59 cm. At 40 units per mm that is
    // ±16800 by ±11800 about the centre, with scale 23600 from the shorter side, extent
    // 33600/23600 = 1.42373, and 0.59 as the fourth real.
    const Case cases[] = {
        // 7580 with a user size of 84 x 59 cm.
        {18, 8459, 7580, {-16800, -11800, 16800, 11800}, 23600.0f, -16800, -11800, 1.42373f, 0.59f, 0.50775f},
        {4, 4, 0, {0, 0, 11040, 7721}, 7721.0f, 0, 0, 1.42987f, 0.19206f, 1.623f},
        {4, 3, 0, {0, 0, 16158, 11040}, 11040.0f, 0, 0, 1.46359f, 0.27463f, 1.099f},
        {4, 9, 0, {0, 0, 11040, 7721}, 7721.0f, 0, 0, 1.42987f, 0.19206f, 1.623f},  // held to 4
        {18, 2, 7586, {-7475, -11385, 7475, 11385}, 14950.0f, -7475, -11385, 1.0f, 0.37375f, 0.0f},
    };
    // Each case opens its own harness, so one open's limits cannot carry into the next case.
    for (const Case& c : cases) {
        DriverHarness g{entry_for};
        ASSERT_EQ(offline_open(g, c.type, c.option4, c.option5), 0);
        const hpgl::HPGL_STATE& s = hpgl::hpgl_state();
        // The scale is the shorter side and capability_reals[0] is long over short: 16158/11040 =
        // 1.46359 for A3. capability_reals[4] is one over the scale.
        EXPECT_EQ((std::array<int, 4>{s.xmin, s.ymin, s.xmax, s.ymax}), c.corners) << c.option4;
        EXPECT_FLOAT_EQ(s.scale, c.scale);
        EXPECT_EQ(s.origin_x, c.origin_x);
        EXPECT_EQ(s.origin_y, c.origin_y);
        EXPECT_NEAR(s.capability_reals[0], c.extent_x, 1e-5f);
        EXPECT_NEAR(s.capability_reals[3], c.fourth_real, 1e-5f);
        EXPECT_NEAR(s.capability_reals[4], 1.0f / c.scale, 1e-9f);
        // A length of 0 in the table means that case does not check the pattern length.
        if (c.length > 0.0f) {
            EXPECT_NEAR(s.pattern_length, c.length, 1e-5f);
        }
    }
    // Option 6 other than 0: the fixed pattern length.
    open_offline(4, 4, 0, 1);
    // This 2.0 replaces the 1.623 that the same A4 open fits when option 6 is 0.
    EXPECT_FLOAT_EQ(hpgl::hpgl_state().pattern_length, 2.0f);
}

TEST_F(HpglDriver, RepliesByTheirSeparators) {
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    auto parse = [&](const std::string& reply) {
        // The reply buffer is filled byte by byte and its length set, just as a read from the
        // plotter would leave it.
        s.reply_length = static_cast<int>(reply.size());
        for (std::size_t k = 0; k < reply.size(); ++k) s.reply[k] = static_cast<unsigned char>(reply[k]);
        return hpgl::HPGL_PARSE_REPLY();
    };
    // Three fields are a digitized point, and a third field of 1 marks the pen as down.
    EXPECT_EQ(parse("1234,-567,1"), 0);
    EXPECT_EQ(s.digitized_x, 1234);
    EXPECT_EQ(s.digitized_y, -567);
    EXPECT_EQ(s.digitized_pen, 1);
    EXPECT_TRUE(s.pen_down);
    // Four fields replace the limits, as an answer to OH; does on-line. The trailing CR acts as a
    // separator.
    EXPECT_EQ(parse("0,0,10365,7962\r"), 0);
    EXPECT_EQ((std::array<int, 4>{s.xmin, s.ymin, s.xmax, s.ymax}), (std::array<int, 4>{0, 0, 10365, 7962}));
    // The parity bit is ignored; ACK and an empty line are no answer.
    EXPECT_EQ(parse(std::string("\xb2\xb4", 2)), 24);
    // A leading ACK counts as no answer, so this reply returns 0 even though digits follow it.
    EXPECT_EQ(parse("\x06"
                    "12"),
              0);
    EXPECT_EQ(parse(""), 0);
    // A trailing separator with no second field gives 0.
    EXPECT_EQ(parse("7,"), 0);
    // With six fields the first value, 5, is the result.
    EXPECT_EQ(parse("5,1,2,3,4,6"), 5);
    // A lone number is returned as the result, sign included.
    EXPECT_EQ(parse("-12"), -12);
}

// ---- controls and close ---------------------------------------------------------

TEST_F(HpglDriver, CapabilitiesByModel) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    // Types 9, 4, 83 and 18 are the 7470, 7475, 7440 and 7580. Their answers differ only in word
    // 15, arcs, and word 18, the pens: 2, 6, 8 and 8.
    for (auto [type, w15, pens] : {std::tuple{9, 0, 2}, {4, 1, 6}, {83, 0, 8}, {18, 1, 8}}) {
        DriverHarness g{entry_for};
        ASSERT_EQ(offline_open(g, type, 4), 0);
        // Word 25 is preset so the check can show that the answer stops at 24 words.
        d.word(25) = -77;
        g.control(kvgl::CTRL_CAPABILITIES, {30, 0, 4});
        const std::array<int, 24> expect{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 33, 1, w15, 1, 0, pens, 0, 0, 0, 0, 0, 0};
        for (int k = 1; k <= 24; ++k) EXPECT_EQ(d.word(k), expect[static_cast<std::size_t>(k - 1)]) << type << " " << k;
        EXPECT_EQ(d.word(25), -77);
        // The 7470 and 7440 answer fixed reals, while the other models answer those worked out at
        // the open.
        if (type == 9 || type == 83) {
            EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST), 1.424f);
            EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 3), 0.19125f);
        } else {
            EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 3), hpgl::hpgl_state().capability_reals[3]);
        }
    }
    // An enhanced 7440 (option 4 = 1 off-line) draws arcs.
    DriverHarness g{entry_for};
    // Off-line, option 4 of 1 on a 7440 stands for the graphics enhancement, which sets word 15.
    ASSERT_EQ(offline_open(g, 83, 1), 0);
    g.control(kvgl::CTRL_CAPABILITIES, {24, 0, 0});
    EXPECT_EQ(d.word(15), 1);
}

TEST_F(HpglDriver, InputRequestAndToolWrites) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    open_offline(18, 4, 7580);
    const std::size_t mark = h.output().size();
    d.word(1) = 1;
    d.word(2) = 513;
    // Off-line, the input request answers 0 in parameter 3 and sends no question.
    h.control(kvgl::CTRL_INPUT_REQUEST, {0, 2, 9});
    EXPECT_EQ(d.param(3), 0);
    EXPECT_EQ(since(mark), "");
    d.set_real(kvgl::ANSWER_REAL_FIRST, 20.7f);
    d.set_real(kvgl::ANSWER_REAL_FIRST + 1, 3.2f);
    // Code 2316 with two reals truncates the speed 20.7 to VS20, and on the 7580 writes the
    // acceleration 3.2 as AS3. It also sets coordinate mode 1 and move state 2.
    h.control(kvgl::CTRL_WRITE_TOOL, {2316, 0, 0, 2});
    EXPECT_EQ(held(), "VS20AS3;");
    EXPECT_EQ(hpgl::hpgl_state().coordinate_mode, 1);
    EXPECT_EQ(hpgl::hpgl_state().move_state, 2);
    // Characters to the plotter go out raw and at once.
    d.word(1) = 27;
    d.word(2) = '.';
    d.word(3) = 'K';
    // Code 2324 sends its three words as raw bytes that bypass the held line, so they appear in
    // the output at once.
    h.control(kvgl::CTRL_WRITE_TOOL, {2324, 3, 0, 0});
    EXPECT_EQ(since(mark), ESC + ".K");

    DriverHarness g{entry_for};
    ASSERT_EQ(offline_open(g, 4, 4), 0);
    d.set_real(kvgl::ANSWER_REAL_FIRST, 20.7f);
    d.set_real(kvgl::ANSWER_REAL_FIRST + 1, 3.2f);
    // The 7475 gets only the speed, and AS is not written for it.
    g.control(kvgl::CTRL_WRITE_TOOL, {2316, 0, 0, 2});
    EXPECT_EQ(held(), "VS20;");
}

TEST_F(HpglDriver, CloseByModelAndPaperAdvance) {
    struct Case {
        int type, option5;
        std::string end;
    };
    // On type 18, option 5 chooses the paper advance: 7586 gives PG, 9001 AH, and 7580 or -7586
    // NR. The 7550 ends with PG, and the 7475 parks at PA0,0. Every end first puts the pen away
    // with SP.
    for (const Case& c : {Case{18, 7586, "SPPG;"}, {18, 9001, "SPAH;"}, {18, 7580, "SPNR;"}, {18, -7586, "SPNR;"}, {80, 0, "SPPG;"}, {4, 0, "SPPA0,0;"}}) {
        DriverHarness g{entry_for};
        ASSERT_EQ(offline_open(g, c.type, 4, c.option5), 0);
        const std::size_t mark = g.output().size();
        g.instruction(8, 4, 255);
        g.operate(kvgl::OP_CLOSE);
        // The plotter was switched on at the open and is switched off now.
        EXPECT_EQ(g.output().substr(mark), c.end + ESC + ".)") << c.option5;
    }
}

// ---- drawing --------------------------------------------------------------------

TEST_F(HpglDriver, MovesAndDrawsWithRelativeLists) {
    open_offline(4, 4);
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    // Scale 7000 makes normalised 0.1 equal 700 units. Matching the sent and requested line types
    // keeps LT out of the held text.
    s.scale_x = s.scale_y = s.scale = 7000.0f;
    hpgl::HPGL_SET_TRANSFORM();
    s.changes_pending = s.page_change_pending = s.pen_change_pending = false;
    s.line_type_sent = s.line_type_requested = 1;
    s.coordinate_mode = 1;
    hpgl::HPGL_FLUSH();
    const std::size_t mark = h.output().size();
    // Moves are only remembered: two in a row send nothing, and only the last one, 0.1,0.1, is
    // used.
    h.move(0.3f, 0.3f);
    h.move(0.1f, 0.1f);
    EXPECT_EQ(held(), "");
    // The first draw writes PA to the remembered point, then PD and PR700,0. The second draw
    // extends the same PR list with 0,700.
    h.draw(0.2f, 0.1f);
    h.draw(0.2f, 0.2f);
    EXPECT_EQ(held(), "PA700,700PDPR700,0,0,700");
    // Points only: a dot at each target, no line between.
    h.instruction(8, 1, 2);
    // In points mode the pen goes up for the step (700,0 relative) and comes down with a
    // zero-length step, leaving a dot.
    h.draw(0.3f, 0.2f);
    EXPECT_EQ(held(), "PU,700,0PD,0,0");
    // The picture end writes out what is held.
    h.picture(0);
    // Closing the picture lifts the pen and writes the held text out.
    EXPECT_EQ(since(mark), "PU;");
}

TEST_F(HpglDriver, LineTypesWithTheFittedLength) {
    open_offline(4, 4);
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    // A4 on the 7475 fits a pattern length of 1.623.
    ASSERT_FLOAT_EQ(s.pattern_length, 1.623f);
    s.coordinate_mode = 1;
    // Type 5 gets twice the length (3.246), type 6 becomes LT3 at the length, and type 3 becomes
    // LT1 at half (.812). Above 10 the tens give the length: 55 is LT5,5.0 and 115 is LT5,11.0.
    // Types 0, 1, 9 and 11 send a bare LT.
    for (auto [type, text] : {std::pair{5, "LT5,3.246"}, {6, "LT3,1.623"}, {3, "LT1,.812"}, {55, "LT5,5.0"}, {0, "LT"}, {1, "LT"}, {9, "LT"}, {11, "LT"}, {115, "LT5,11.0"}}) {
        hpgl::HPGL_SET_LINE_TYPE(type);
        EXPECT_EQ(held(), text) << type;
    }
    // Adaptive patterns on the later models; a pattern scale of 0 counts as 1.
    open_offline(18, 4, 7580);
    // The reopen refits the length, so it is set back to the A4 value to keep the numbers
    // comparable with those above.
    s.pattern_length = 1.623f;
    hpgl::HPGL_FLUSH();
    // A pattern scale of 0 is stored as 1.0.
    h.instruction(12, 3, 0);
    EXPECT_FLOAT_EQ(s.pattern_scale_requested, 1.0f);
    // On the later models the type goes out negative, LT-5, for the adaptive form.
    hpgl::HPGL_SET_LINE_TYPE(115);
    EXPECT_EQ(held(), "LT-5,1.0");
    h.instruction(12, 3, 20);
    // With pattern scale 20, type 6 comes out at 3.246, twice its 1.623 at the default scale.
    hpgl::HPGL_SET_LINE_TYPE(6);
    EXPECT_EQ(held(), "LT3,3.246");
}

TEST_F(HpglDriver, ArcsByModel) {
    struct Case {
        int type;
        float c0x, c0y, p9x, p9y, p5x, p5y;
        int index;
        std::string text;
    };
    // The current point c0 is the start, p9 the centre and p5 the end. Start equal to end gives
    // 360.0, while the quarter about (1000,0) is 270.0 or -90.0 depending on the index. The last
    // value falls as the radius grows: 4.0 at 2000, 5.0 at 1000 and .2 at 40000.
    const Case cases[] = {
        // A full circle of radius 2000.
        {4, 3000, 1000, 1000, 1000, 3000, 1000, 0, "PA3000,1000PDAA1000,1000,360.0,4.0"},
        {4, 0, 0, 1000, 0, 1000, 1000, 0, "PA0,0PDAA1000,0,270.0,5.0"},
        {4, 0, 0, 1000, 0, 1000, 1000, 1, "PA0,0PDAA1000,0,-90.0,5.0"},
        // The centre beyond the plotter's range: a straight line.
        {4, 0, 0, 40000, 0, 1000, 1000, 0, "PA0,0PDPR1000,1000"},
        {9, 0, 0, 1000, 0, 1000, 1000, 0, ""},
        {83, 0, 0, 1000, 0, 1000, 1000, 0, ""},
        {18, 0, 0, 40000, 0, 1000, 1000, 0, "PA0,0PDAA40000,0,270.0,.2"},
    };
    for (const Case& c : cases) {
        DriverHarness g{entry_for};
        ASSERT_EQ(offline_open(g, c.type, 4), 0);
        // Plotter units and a line type already sent keep the held text down to the arc alone.
        in_units();
        hpgl::hpgl_state().line_type_sent = hpgl::hpgl_state().line_type_requested = 1;
        g.move(c.c0x, c.c0y);
        // The reals at 5,5 give the end and those at 5,9 the centre; instruction(8, 8, index) then
        // draws the arc.
        g.reals(5, 5, {c.p5x, c.p5y});
        g.reals(5, 9, {c.p9x, c.p9y});
        g.instruction(8, 8, c.index);
        EXPECT_EQ(held(), c.text) << c.type << " " << c.p9x;
        // Whether the arc is drawn, replaced by a line or skipped, the current point ends at the
        // arc's end.
        EXPECT_EQ(hpgl::hpgl_state().current_x, static_cast<int>(c.p5x));
        // The next draw after a skipped arc first moves to its end.
        if (c.text.empty()) {
            // A skipped arc leaves the stream at its start, so the next draw first writes PA to
            // the arc's end and then the relative line back to (0,0).
            g.draw(0, 0);
            EXPECT_EQ(held(), "PA1000,1000PDPR-1000,-1000");
        }
    }
}

TEST_F(HpglDriver, PenSelectionAndPenChanges) {
    open_offline(18, 4, 7580);
    h.instruction(11, 0, 0, {9});
    // Pen 9 on the eight-pen 7580 is requested as pen 1.
    EXPECT_EQ(hpgl::hpgl_state().pen_requested, 1);
    // 7475: the pen is parked before it is changed and the line goes on
    // from a pen-up move.
    open_offline(4, 4);
    in_units();
    hpgl::hpgl_state().line_type_sent = 1;
    // Starting the picture leaves the pen selection to the first draw.
    h.picture(1);
    h.move(100, 100);
    h.draw(200, 100);
    // The first draw parks at PA0,0, selects SP1, moves relative to (100,100) and then draws.
    EXPECT_EQ(held(), "PA0,0SP1PR100,100PD,100,0");
    h.instruction(11, 0, 0, {2});
    h.draw(200, 200);
    // The change lifts the pen and steps back to the park point (-200,-100 from (200,100)),
    // selects SP2, and returns with PR200,100 before drawing.
    EXPECT_EQ(held(), "PU,-200,-100SP2PR200,100PD,0,100");
}

TEST_F(HpglDriver, MarkersStrokedAndAsCharacters) {
    open_offline(4, 4);
    in_units();
    hpgl::hpgl_state().line_type_sent = 1;
    hpgl::hpgl_state().marker_size = 200.0f;
    h.move(1000, 1000);
    h.instruction(8, 0, 5);
    // Marker 5 of size 200 at (1000,1000) is a square: PA to the corner 100 below and to the left,
    // then four sides of 200.
    EXPECT_EQ(held(), "PA900,900PDPR200,0,0,200,-200,0,0,-200");
    EXPECT_EQ(hpgl::hpgl_state().move_state, 2);
    // Type 8 is the plus and the cross; beyond 8 the square.
    h.instruction(8, 0, 8);
    // The plus, then the cross, each arm written relative to where the last one ended.
    EXPECT_EQ(held(), "PU,100,0PD,0,200PU,-100,-100PD,200,0PU,-200,-100PD,200,200PU,-200,0PD,200,-200");
    h.instruction(8, 0, 9);
    // Ten commas: the pen-up step back to the square's corner plus its four sides.
    EXPECT_EQ(count_of(held(), ","), 2 * 5);
    // A dashed line type is kept for the lines after the marker.
    h.instruction(8, 1, 5);
    h.instruction(8, 0, 1);
    // Drawing marker 1 after line type 5 was chosen leaves the requested type at 5.
    EXPECT_EQ(hpgl::hpgl_state().line_type_requested, 5);

    // Sizes below 5 units become 80.
    DriverHarness g{entry_for};
    ASSERT_EQ(offline_open(g, 9), 0);
    // 0.0005 in normalised units is under 5 plotter units on the 7470, so the size becomes 80.
    g.reals(4, 6, {0.0005f});
    EXPECT_FLOAT_EQ(hpgl::hpgl_state().marker_size, 80.0f);

    // Later models: characters of the alternate set.
    DriverHarness k{entry_for};
    ASSERT_EQ(offline_open(k, 18, 4), 0);
    in_units();
    hpgl::hpgl_state().marker_size = 0.3f;
    k.instruction(8, 0, 20);
    // Marker 20 goes out as a one-character label from the alternate set (SA), sized SI.3,.4 from
    // size 0.3, with direction DI20.0,.0 sent first.
    EXPECT_EQ(held(), "SASI.3,.4DI20.0,.0LBO" + BEL);
    k.instruction(8, 0, 3);
    // The next marker reuses the size and direction already sent, so only the position and the
    // label follow.
    EXPECT_EQ(held(), "PA1000,1000LBD" + BEL);
}

TEST_F(HpglDriver, LabelsSizedTurnedAndSubstituted) {
    struct Case {
        int type;
        std::string text;
        int language;
        std::string expect;
    };
    // An 800-unit baseline gives width .67 for two characters, .447 for three and .335 for four.
    // Height .375 is half of 300 units, which is 0.75 cm. The 7580 adds ES-.005, and languages add
    // CS3, CS4 or CS37 and may replace characters.
    const Case cases[] = {
        {4, "AB", 2, "SI.67,.375DI127.0,.0LBAB" + BEL},
        {18, "AB", 2, "SI.67,.375DI127.0,.0ES-.005,.0LBAB" + BEL},
        {9, "a]b", 2, "CS3SI.447,.375DI127.0,.0LBaA|b" + BEL},
        {9, "#_", 8, "CS4SI.67,.375DI127.0,.0LB  _" + BEL},
        {4, "a]b#", 8, "CS37SI.335,.375DI127.0,.0LBa]b#" + BEL},
        // Control characters in a label are written as blanks.
        {4, "A\aB\x1b", 2, "SI.335,.375DI127.0,.0LBA B " + BEL},
    };
    for (const Case& c : cases) {
        DriverHarness g{entry_for};
        ASSERT_EQ(offline_open(g, c.type, 4), 0);
        in_units();
        hpgl::HPGL_STATE& s = hpgl::hpgl_state();
        s.language = c.language;
        // charset_sent of 32 marks the default set as already sent, so language 2 writes no CS
        // except on the 7470.
        if (c.language == 2 && c.type != 9) s.charset_sent = 32;
        s.height_factor = 0.5f;
        g.move(0, 0);
        g.reals(5, 5, {800, 0});
        g.reals(5, 9, {0, 300});
        // With move state 0 no PA comes before the label. Afterwards the state is 1 and the
        // current point is the baseline's end, 800.
        s.move_state = 0;
        g.text(c.text);
        EXPECT_EQ(held(), c.expect) << c.type << " " << c.text;
        EXPECT_EQ(s.current_x, 800);
        EXPECT_EQ(s.move_state, 1);
    }
}

TEST_F(HpglDriver, LabelIsNotCutBetweenWritesAndUpdateWritesOut) {
    open_offline(4, 4);
    in_units();
    const std::size_t mark = h.output().size();
    hpgl::hpgl_state().charset_sent = 32;
    hpgl::hpgl_state().height_factor = 0.5f;
    h.reals(5, 5, {800, 0});
    h.reals(5, 9, {0, 300});
    // 200 held characters leave no room behind them for the label.
    hpgl::HPGL_PUT_MNEMONIC(std::string(200, 'x'));
    h.text("AB");
    // 200 + the size and direction (20) + 2 + 6 reach 228: what was held
    // goes out before "LB".
    EXPECT_EQ(since(mark), std::string(200, 'x') + "SI.67,.375DI127.0,.0");
    EXPECT_EQ(hpgl::hpgl_state().line, "LBAB" + BEL);
    // The update sends the held label out and empties the line.
    h.control(kvgl::CTRL_UPDATE);
    EXPECT_EQ(hpgl::hpgl_state().line, "");
    // Offset 220 is the 200 x's plus the 20 size and direction characters.
    EXPECT_EQ(since(mark).substr(220), "LBAB" + BEL);
}

TEST_F(HpglDriver, WriteFailureIsReportedOnce) {
    // On Linux /dev/full accepts writes to its descriptor but fails each of them with ENOSPC.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    h.set_option(1, full);
    h.set_option(3, 1);
    h.set_option(4, 4);
    EXPECT_EQ(h.open(4), 0);
    h.picture(1);
    // Fifty draws produce enough output to force several writes, and all of them fail.
    for (int k = 0; k < 50; ++k) h.draw(0.1f * static_cast<float>(k % 7), 0.3f);
    h.picture(0);
    h.instruction(8, 4, 255);
    h.operate(kvgl::OP_CLOSE);
    ::close(full);
    // One report covers all those failures, and errno is kept as the error value.
    EXPECT_EQ(count_of(report.text(), "**KVGL ERROR"), 1);
    EXPECT_EQ(kvgl::graphics_state().error_number, 35);
    EXPECT_EQ(kvgl::graphics_state().error_severity, 2);
    EXPECT_EQ(kvgl::graphics_state().error_value, ENOSPC);
}

TEST_F(HpglDriver, ShortBaselineWritesNothing) {
    open_offline(4, 4);
    in_units();
    h.move(10, 10);
    // This baseline is half a unit long, too short for a label, so nothing is held but the current
    // point still moves to its end.
    h.reals(5, 5, {10.5f, 10});
    h.reals(5, 9, {10, 300});
    hpgl::hpgl_state().charset_sent = 32;
    hpgl::hpgl_state().move_state = 0;
    h.text("AB");
    EXPECT_EQ(held(), "");
    EXPECT_FLOAT_EQ(hpgl::hpgl_state().current_rx, 10.5f);
}

TEST_F(HpglDriver, UnusableDescriptorIsRefused) {
    // Standard input, output and error, and -1, are each refused. The later calls then write
    // nothing to stdout and the status returns to 0.
    for (int fd : {0, 1, 2, -1}) {
        DriverHarness g{entry_for};
        g.set_option(1, fd);
        g.set_option(3, 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(g.open(4), kvgl::FILE_ACCESS_STATUS) << fd;
        g.picture(1);
        g.move(0.1f, 0.1f);
        g.draw(0.2f, 0.2f);
        g.picture(0);
        g.operate(kvgl::OP_CLOSE);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(g.status(), 0);
    }
    // The next open with a good descriptor writes again.
    open_offline(4, 3);
    // A refused open leaves nothing behind, so the next open writes the full handshake again.
    EXPECT_EQ(h.output(), HANDSHAKE + "DFDT" + BEL + "VS;");
}

// ---- the fake plotter --------------------------------------------------------------

// The plotter's end of a socket pair: records what the driver sends and
// answers each question with the next scripted reply for it (nothing when
// none is left).
class FakePlotter {
public:
    using Script = std::map<std::string, std::deque<std::string>>;
    explicit FakePlotter(Script script) : script_(std::move(script)) {
        // A failed socketpair leaves both ends at -1 and starts no thread, so driver_end() then
        // returns -1.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) fds_[0] = fds_[1] = -1;
        if (fds_[1] >= 0) thread_ = std::thread([this] { run(); });
    }
    ~FakePlotter() {
        // Shutting the driver's end makes the thread's read return 0, so the join below can
        // finish.
        if (fds_[0] >= 0) ::shutdown(fds_[0], SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (fds_[0] >= 0) ::close(fds_[0]);
        if (fds_[1] >= 0) ::close(fds_[1]);
    }
    int driver_end() const { return fds_[0]; }
    std::string received() {
        // The lock is needed because the thread appends to received_ while the test reads it.
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // Waits (briefly) until everything written has arrived.
    std::string received_after_close() {
        ::shutdown(fds_[0], SHUT_WR);
        // Half-closing the driver's end lets the thread read what remains, see end of file and
        // return; after the join received_ is complete.
        if (thread_.joinable()) thread_.join();
        return received();
    }

private:
    void run() {
        static const std::vector<std::string> questions{"OH;", "OS;", "OD;", "OO;", "\x1b.O", "\x1b.L"};
        char chunk[256];
        // scanned marks the end of the last question answered, so each question is answered once.
        // A question split across two reads is still found, since the whole of received_ is
        // searched.
        std::size_t scanned = 0;
        for (;;) {
            const ssize_t n = ::read(fds_[1], chunk, sizeof chunk);
            if (n <= 0) return;
            std::string pending;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.append(chunk, static_cast<std::size_t>(n));
                // Each pass takes the earliest question after scanned, so answers come in the
                // order the questions were sent.
                for (;;) {
                    std::size_t best = std::string::npos;
                    const std::string* which = nullptr;
                    for (const std::string& q : questions) {
                        const std::size_t at = received_.find(q, scanned);
                        if (at != std::string::npos && at < best) best = at, which = &q;
                    }
                    if (which == nullptr) break;
                    scanned = best + which->size();
                    // operator[] creates an empty queue for a question with no script, and that
                    // question then gets no answer.
                    auto& answers = script_[*which];
                    if (!answers.empty()) {
                        pending += answers.front();
                        answers.pop_front();
                    }
                }
            }
            // The answers for this chunk are written after the lock is released, and a failed
            // write ends the thread.
            if (!pending.empty() && ::write(fds_[1], pending.data(), pending.size()) < 0) return;
        }
    }

    int fds_[2] = {-1, -1};
    std::map<std::string, std::deque<std::string>> script_;
    std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

class HpglOnline : public HpglDriver {
protected:
    void SetUp() override {
        HpglDriver::SetUp();
        // Fake time: it moves only with the pauses.
        kvgl::driver_io().sleeper = [this](int ms) {
            pauses.push_back(ms);
            // The clock advances only by the pauses the driver asks for.
            clock += ms;
        };
    }
    void open_online(FakePlotter& plotter, int type, int timeout_ms = 60000) {
        hpgl::HPGL_STATE& s = hpgl::hpgl_state();
        // The driver reads time from this clock, so its time-outs depend only on its own pauses.
        s.clock_ms = [this] { return clock.load(); };
        s.reply_timeout_ms = timeout_ms;
        h.set_option(1, plotter.driver_end());
        // Option 3 of 0 selects the on-line open, with the socket's end as the driver's
        // descriptor.
        h.set_option(3, 0);
        ASSERT_EQ(h.open(type), 0);
    }
    std::atomic<std::int64_t> clock{0};
};

TEST_F(HpglOnline, HandshakeLimitsDigitizedPointAndPaperChange) {
    FakePlotter plotter({{"OH;", {"0,0,10365,7962\r\n", "0,0,10365,7962\n"}},
                         {"OS;", {"0\n", "8\n", "12\n", "4\n"}},
                         {"OD;", {"1234,-567,1\n", "0,0,0\n"}}});
    open_online(plotter, 4);
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    EXPECT_EQ((std::array<int, 4>{s.xmin, s.ymin, s.xmax, s.ymax}), (std::array<int, 4>{0, 0, 10365, 7962}));
    // The scale is the shorter side, 7962, and extent_x is 10365/7962 = 1.3018.
    EXPECT_FLOAT_EQ(s.scale, 7962.0f);
    EXPECT_NEAR(s.extent_x, 1.3018f, 1e-4f);
    EXPECT_FLOAT_EQ(s.extent_y, 1.0f);
    // Two pauses of the handshake (and the one before plotter on).
    EXPECT_EQ(pauses, (std::vector<int>{500, 500, 500}));
    EXPECT_TRUE(contains(plotter.received(), HANDSHAKE + "DFDT" + BEL + "VS;OH;"));

    // A point digitized with the plotter's pen: "OS;" until bit 4, then "OD;".
    // The open left a paper change pending: the operator confirms it first.
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 1;
    d.word(2) = 513;
    h.control(kvgl::CTRL_INPUT_REQUEST, {0, 2, 0});
    // On-line the request answers 2 in parameter 3, where off-line gave 0.
    EXPECT_EQ(d.param(3), 2);
    h.control(kvgl::CTRL_READ_TOOL, {513, 0});
    EXPECT_EQ(d.word(1), 0);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST), 0.0f);
    const std::string sent = plotter.received();
    // The paper confirmation and the point read each take a DP; round. Between them they use all
    // four scripted statuses and both OD; answers, and the second answer, 0,0,0, is the point
    // returned.
    EXPECT_EQ(count_of(sent, "DP;"), 2);
    EXPECT_EQ(count_of(sent, "OS;"), 4);
    EXPECT_EQ(count_of(sent, "OD;"), 2);
    EXPECT_EQ(s.digitized_x, 0);
    EXPECT_FALSE(s.timed_out);
}

TEST_F(HpglOnline, DigitizedPointInNormalisedUnits) {
    FakePlotter plotter({{"OH;", {"0,0,10365,7962\n"}}, {"OS;", {"4\n"}}, {"OD;", {"1234,-567,1\n"}}});
    open_online(plotter, 4);
    // Clearing changes_pending skips the paper confirmation, so the single scripted answers serve
    // the point.
    hpgl::hpgl_state().changes_pending = false;
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 513;
    h.control(kvgl::CTRL_INPUT_REQUEST, {0, 1, 0});
    EXPECT_EQ(d.param(3), 1);
    h.control(kvgl::CTRL_READ_TOOL, {513, 0});
    EXPECT_EQ(d.word(1), 1);
    // Plotter units are divided by the scale: 1234/7962 = 0.15499.
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST), 1234.0f / 7962.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 1), -567.0f / 7962.0f);
}

TEST_F(HpglOnline, GraphicsEnhancementOfThe7440) {
    FakePlotter plotter(FakePlotter::Script{{"OO;", {"0,1,0,0,1,0,0,0\n"}}});
    open_online(plotter, 83);
    // The answer to OO; sets enhanced, which then turns on word 15 below.
    EXPECT_TRUE(hpgl::hpgl_state().enhanced);
    h.control(kvgl::CTRL_CAPABILITIES, {24, 0, 0});
    EXPECT_EQ(kvgl::device_interface().word(15), 1);
}

TEST_F(HpglOnline, LaterModelWaitsForReadyStatusAndChangesPaper) {
    // 7550: the status 24 keeps the driver asking; 8 lets it read the limits.
    {
        // The two busy answers of 24 keep the driver asking, the 8 ends the wait, and OH; then
        // reads 10870 by 7600.
        FakePlotter plotter({{"\x1b.L", {"0\n", "0\n"}}, {"\x1b.O", {"24\n", "24\n", "8\n"}}, {"OH;", {"0,0,10870,7600\n"}}});
        open_online(plotter, 80);
        EXPECT_EQ(hpgl::hpgl_state().xmax, 10870);
        const std::string sent = plotter.received_after_close();
        EXPECT_EQ(count_of(sent, ESC + ".O"), 3);
        // Every status question comes before the limits are read.
        EXPECT_LT(sent.rfind(ESC + ".O"), sent.find("OH;"));
        EXPECT_TRUE(contains(sent, ESC + ".T;;;;1000:" + ESC + ".L"));
    }
    // 7580 answering its status with an even value: the paper is changed
    // before the first drawing ("NR;"), then the limits are read anew.
    FakePlotter plotter({{"\x1b.O", {"2\n", "8\n"}}, {"\x1b.L", {"0\n"}}, {"OH;", {"-7380,-5430,7380,5430\n"}}});
    // Status 2 is even, so paper_advance stays false and a page change is left pending.
    open_online(plotter, 18);
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    EXPECT_FALSE(s.paper_advance);
    EXPECT_TRUE(s.page_change_pending);
    // The capabilities request carries out the pending change with NR; and a fresh OH;, whose
    // limits give origin -7380 and scale 10860 = 2 × 5430.
    h.control(kvgl::CTRL_CAPABILITIES, {24, 0, 6});
    EXPECT_FALSE(s.page_change_pending);
    EXPECT_EQ(s.origin_x, -7380);
    EXPECT_FLOAT_EQ(s.scale, 10860.0f);
    const std::string sent = plotter.received_after_close();
    EXPECT_TRUE(contains(sent, "NR;")) << sent;
    EXPECT_LT(sent.find("NR;"), sent.find("OH;"));
    EXPECT_FALSE(contains(sent, "SP"));
}

TEST_F(HpglOnline, OperatorChangesPensByHandOnThe7470) {
    FakePlotter plotter({{"OS;", {"4\n", "4\n"}}, {"OD;", {"0,0,0\n", "0,0,0\n"}}});
    open_online(plotter, 9);
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    in_units();
    s.line_type_sent = 1;
    // Pen 4 is beyond the 7470's two pens, so the operator is asked to change it by hand.
    h.instruction(11, 0, 0, {4});
    h.move(10, 10);
    EXPECT_TRUE(s.operator_pen);
    // Going back to pen 1 asks for another confirmation and then clears the operator flag.
    h.instruction(11, 0, 0, {1});
    h.draw(20, 10);
    EXPECT_FALSE(s.operator_pen);
    h.picture(0);
    const std::string sent = plotter.received_after_close();
    // "SP" without a digit, the operator's confirmation; again before "SP1".
    EXPECT_NE(sent.find("PA0,3820SPDP;"), std::string::npos) << sent;
    EXPECT_EQ(count_of(sent, "DP;"), 2);
    EXPECT_LT(sent.rfind("DP;"), sent.find("SP1"));
    // A new open clears the operator's flag, so the close writes its end.
    s.operator_pen = true;
    DriverHarness g{entry_for};
    ASSERT_EQ(offline_open(g, 9), 0);
    EXPECT_FALSE(hpgl::hpgl_state().operator_pen);
}

TEST_F(HpglOnline, SilentPlotterTimesOutOnceAndTheOpenGoesOnOffline) {
    FakePlotter plotter(FakePlotter::Script{});
    // A 50 ms limit with pauses of 500 on the fake clock means the first wait already exceeds it.
    open_online(plotter, 4, 50);
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    EXPECT_TRUE(s.timed_out);
    EXPECT_TRUE(s.offline);
    // Off-line limits of the model on A4.
    EXPECT_EQ((std::array<int, 4>{s.xmin, s.ymin, s.xmax, s.ymax}), (std::array<int, 4>{0, 0, 11040, 7721}));
    // No more questions or pauses.
    const std::size_t waits = pauses.size();
    // After the time-out the driver asks nothing more and pauses no more, and the input request
    // answers as off-line.
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 513;
    h.control(kvgl::CTRL_INPUT_REQUEST, {0, 1, 0});
    EXPECT_EQ(d.param(3), 0);
    h.picture(1);
    h.move(0.1f, 0.1f);
    h.draw(0.2f, 0.2f);
    h.picture(0);
    EXPECT_EQ(pauses.size(), waits);
    EXPECT_EQ(count_of(plotter.received_after_close(), "OH;"), 1);
    EXPECT_EQ(count_of(report.text(), "**KVGL ERROR"), 1);
    EXPECT_EQ(kvgl::graphics_state().error_number, 35);
    // The error number and value are kept as the driver reported them.
    EXPECT_EQ(kvgl::graphics_state().error_value, 30);
}

TEST_F(HpglOnline, PollingLoopGivesUpAfterTheTimeOut) {
    // The plotter answers, but never with the ready status.
    std::deque<std::string> busy(40, "24\n");
    FakePlotter plotter({{"\x1b.L", {"0\n", "0\n"}}, {"\x1b.O", busy}});
    // With a 2000 ms limit and a clock that moves only with pauses, polling stops after six status
    // questions. The 7550's off-line limits are then used.
    open_online(plotter, 80, 2000);
    hpgl::HPGL_STATE& s = hpgl::hpgl_state();
    EXPECT_TRUE(s.timed_out);
    EXPECT_EQ((std::array<int, 4>{s.xmin, s.ymin, s.xmax, s.ymax}), (std::array<int, 4>{0, 0, 10870, 7600}));
    EXPECT_EQ(count_of(plotter.received_after_close(), ESC + ".O"), 6);
}

// ---- hp2xx reads the off-line streams ---------------------------------------------------

bool have_hp2xx() { return kvgl::testing::have_tool("hp2xx"); }

TEST_F(HpglDriver, Hp2xxReadsEveryOfflineStream) {
    if (!have_hp2xx()) GTEST_SKIP() << "hp2xx absent (Debian package hp2xx)";
    struct Case {
        int type, option4, option5;
    };
    // Each model and paper used in the tests above, including the 7580 with the AH advance and the
    // enhanced 7440.
    for (const Case& c : {Case{4, 4, 0}, {4, 3, 0}, {9, 0, 0}, {83, 1, 0}, {80, 4, 0}, {18, 4, 7580}, {18, 1, 9001}}) {
        DriverHarness g{entry_for};
        ASSERT_EQ(offline_open(g, c.type, c.option4, c.option5), 0);
        kvgl::testing::send_test_picture(g);
        e2e::ScratchDir dir;
        dir.write("p.hpgl", g.output());
        // hp2xx's -m png writes a PNG, -c sets the pen colours and -f names the file. Quoting the
        // path allows spaces in it.
        const std::string run = "cd '" + dir.path().string() +
                                "' && hp2xx -q -m png -c 12345671 -f p.png p.hpgl > out.txt 2>&1";
        EXPECT_EQ(std::system(run.c_str()), 0) << c.type << " " << dir.read("out.txt");
        EXPECT_TRUE(dir.exists("p.png"));
        // The pen-device probes of the test picture: colours by pen, fills
        // as outlines (the two-pen 7470 draws pens 3 and 4 with pen 1).
        if (c.type == 9) continue;
        // PNG_PROBE_EXE is a program path given at build time, and it checks the pens in the
        // rendered image.
        const std::string probe = "cd '" + dir.path().string() + "' && " PNG_PROBE_EXE " p.png --pen > probe.txt 2>&1";
        EXPECT_EQ(std::system(probe.c_str()), 0) << c.type << " " << dir.read("probe.txt");
    }
}

TEST(HpglPicture, TestProgramOn7580RendersThePicture) {
    if (!have_hp2xx()) GTEST_SKIP() << "hp2xx absent (Debian package hp2xx)";
    // The program's own script through the kernel, then its test picture.
    for (const std::string script : {"--script clip_square_star.txt", ""}) {
        // Each run gets its own scratch directory, so the files of one run cannot be mistaken for
        // the other's.
        e2e::ScratchDir dir;
        // Type 18 with 7580 among its arguments, matching the 7580 cases of the off-line tests.
        const std::string make = "cd '" + dir.path().string() + "' && " KVGL_TESTPIC_EXE " 18 p.hpgl 0 1 4 7580 " +
                                 (script.empty() ? "" : script + " ") + "> testpic.txt 2>&1";
        if (std::system(make.c_str()) != 0) {
            const std::string why = dir.read("testpic.txt");
            // The test picture needs the kernel's text and colour routines.
            if (script.empty() && contains(why, "no routine")) GTEST_SKIP() << why;
            // Any other failure of the picture run is a test failure, and that run's rendering is
            // skipped.
            ADD_FAILURE() << why;
            continue;
        }
        const std::string render = "cd '" + dir.path().string() +
                                   "' && hp2xx -q -m png -c 12345671 -f p.png p.hpgl > hp2xx.txt 2>&1";
        EXPECT_EQ(std::system(render.c_str()), 0) << dir.read("hp2xx.txt");
        // Only the built-in test picture draws the pen probes that the checker looks for.
        if (script.empty()) {
            const std::string probe = "cd '" + dir.path().string() + "' && " PNG_PROBE_EXE " p.png --pen > probe.txt 2>&1";
            EXPECT_EQ(std::system(probe.c_str()), 0) << dir.read("probe.txt");
        }
    }
}

}  // namespace

}  // namespace hpgl_driver_tests
