// ctest-labels: penplot_cmdfile scratch_folder
// The pen-plot file driver and the command file driver, driven by
// instruction streams sent straight to their entries.  Pen-plot items are
// checked against hand-worked positions, the records against their layout
// and a gfortran program's unformatted reads; both files are converted by
// test-side readers into SVG, validated by xmllint and rendered by
// rsvg-convert; the command file is also replayed into the recording driver.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_stroke_font.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "graphics/drivers/cmdfile_driver.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "graphics/drivers/penplot_driver.hpp"
#include "graphics/drivers/picture_stream.hpp"
#include "platform/fio/fio.hpp"
#include "support/captured.hpp"
#include "support/oracle.hpp"
#include "support/scratch.hpp"

namespace penplot_cmdfile_tests {

namespace {

using kvgl::testing::DriverHarness;

// True only when the shell's `command -v` finds the tool: std::system returns 0 for that exit
// status, and any output is discarded.
bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0; }

// Little-endian 32-bit read. The loop starts at the highest byte and shifts each earlier byte in
// below it, so bytes 20 03 00 00 give 0x320 = 800. The caller must ensure that at + 4 <=
// bytes.size().
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return v;
}

// Unformatted sequential records of a file: the bytes between the length
// markers, which must match.  framed is false on any inconsistency.
std::vector<std::string> records_of(const std::string& bytes, bool& framed) {
    std::vector<std::string> records;
    framed = true;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A leading length marker with fewer than four bytes left stops the scan. The comma
        // expression clears framed and still returns the records found so far.
        if (at + 4 > bytes.size()) return framed = false, records;
        const std::uint32_t n = le32(bytes, at);
        // A record needs 4 + n + 4 bytes, and its trailing marker must repeat the leading one. An
        // 800-byte record therefore occupies 808 bytes.
        if (at + 8 + n > bytes.size() || le32(bytes, at + 4 + n) != n) return framed = false, records;
        records.push_back(bytes.substr(at + 4, n));
        // Skip both markers and the data, so the next length marker is read at the start of the
        // following record.
        at += 8 + n;
    }
    return records;
}

std::vector<float> reals_of(const std::string& record) {
    std::vector<float> v;
    // Each whole 4-byte word is reinterpreted bit for bit as a float. A trailing remainder of 1 to
    // 3 bytes is dropped.
    for (std::size_t k = 0; k + 4 <= record.size(); k += 4) v.push_back(std::bit_cast<float>(le32(record, k)));
    return v;
}

bool is_marker(const std::vector<float>& r) {
    for (std::size_t k = 0; k < r.size(); ++k)
        if (r[k] != -static_cast<float>(k + 1)) return false;
    // The size is checked last, so a record that starts -1, -2, ... but holds fewer or more than
    // 200 words is not a marker.
    return r.size() == 200;
}

// One pen-plot triple. The helpers below name codes 3, 2, 12 and 16 as M, D, P and F; the tests
// expect 6 for the start item and 999 for the end item.
struct Item {
    float x, y;
    int code;
};

// The test-side pen-plot reader: the items of every plot in the file (the
// records between marker records, words taken across record boundaries).
std::vector<Item> items_of(const std::string& bytes) {
    // Words are gathered across records, so an item split over a record boundary is rebuilt whole.
    bool framed = false;
    std::vector<float> words;
    for (const std::string& r : records_of(bytes, framed)) {
        const std::vector<float> v = reals_of(r);
        if (is_marker(v)) {
            // A marker ends a plot, and the count is cut down to a multiple of 3 so the next plot
            // starts aligned. For example, a plot ended right after its open fills one 200-word
            // record: 200 % 3 = 2 words are dropped, leaving 66 items (start, end and 64 zero
            // items).
            words.resize(words.size() - words.size() % 3);
            continue;
        }
        words.insert(words.end(), v.begin(), v.end());
    }
    std::vector<Item> items;
    // Codes are stored as floats and truncated to int here. A trailing word or two that does not
    // make a full triple is ignored.
    for (std::size_t k = 0; k + 3 <= words.size(); k += 3) items.push_back({words[k], words[k + 1], static_cast<int>(words[k + 2])});
    return items;
}

// The items that draw: everything but start, end and padding.
std::vector<Item> drawing(const std::vector<Item>& items) {
    std::vector<Item> out;
    for (const Item& i : items)
        if (i.code == 2 || i.code == 3 || i.code == 12 || i.code == 16) out.push_back(i);
    return out;
}

std::string listing(const std::vector<Item>& items) {
    std::ostringstream s;
    // Fixed notation with four decimals makes the expected strings exact. For example, a draw to
    // kernel x 0.6 prints as "D 48.0000 40.0000".
    s.setf(std::ios::fixed);
    s.precision(4);
    for (const Item& i : items) {
        // Any code not listed, such as the 999 end item, prints as "?".
        const char* name = i.code == 3 ? "M" : i.code == 2 ? "D"
                                           : i.code == 12  ? "P"
                                           : i.code == 16  ? "F"
                                                           : "?";
        s << name << ' ' << i.x << ' ' << i.y << '\n';
    }
    return s.str();
}

// Indexed by pen number in plot_svg and by colour index in command_svg. Both fall back to entry 1
// for values outside 0..7.
const char* const PEN_COLOURS[8] = {"#ffffff", "#000000", "#ff0000", "#00ff00",
                                    "#0000ff", "#00ffff", "#ff00ff", "#ffff00"};

// The test-side pen-plot reader's SVG: one path per pen run, y flipped.
std::string plot_svg(const std::vector<Item>& items) {
    std::ostringstream s;
    // The 80 x 80 view box matches the 80-unit paper seen in the clamping case, where points end
    // at 0 and 80.
    s << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"800\" "
         "viewBox=\"0 0 80 80\">\n<rect width=\"80\" height=\"80\" fill=\"#ffffff\"/>\n";
    int pen = 1;
    std::string path;
    // Only a path that contains an L segment is written, so a run of moves alone leaves no element
    // in the SVG.
    auto flush = [&] {
        if (path.find('L') != std::string::npos)
            s << "<path fill=\"none\" stroke-width=\"0.25\" stroke=\"" << PEN_COLOURS[pen] << "\" d=\"" << path
              << "\"/>\n";
        path.clear();
    };
    float lx = 0, ly = 0;
    for (const Item& i : items) {
        if (i.code == 12) {
            // A pen item ends the current run in the old colour before switching. The pen number
            // is carried in the item's x word.
            flush();
            pen = static_cast<int>(i.x) >= 0 && static_cast<int>(i.x) <= 7 ? static_cast<int>(i.x) : 1;
        } else if (i.code == 3 || i.code == 2) {
            // A draw on an empty path first moves to the last known position, because a pen change
            // cleared the path while the pen stayed where it was.
            if (i.code == 2 && path.empty()) path = "M" + std::to_string(lx) + " " + std::to_string(80 - ly);
            // SVG y grows downward, so y is flipped as 80 - y. A plot point (40, 10) becomes (40,
            // 70).
            path += (i.code == 3 ? "M" : "L") + std::to_string(i.x) + " " + std::to_string(80 - i.y);
            lx = i.x;
            ly = i.y;
        }
    }
    flush();
    s << "</svg>\n";
    return s.str();
}

// xmllint and rsvg-convert on the document, then png_probe; "" when all pass.
std::string render_and_probe(const std::string& svg, bool pen) {
    e2e::ScratchDir dir;
    dir.write("p.svg", svg);
    // The && chain stops at the first failing tool. Each step's output goes to its own file, so
    // the failure text below names what broke.
    const std::string run = "cd '" + dir.path().string() +
                            "' && xmllint --noout p.svg > x.err 2>&1 && rsvg-convert -o p.png p.svg > r.err 2>&1 && " +
                            PNG_PROBE_EXE + " p.png" + (pen ? " --pen" : "") + " > probe.out 2>&1";
    if (std::system(run.c_str()) == 0) return "";
    return "failed: " + dir.read("x.err") + dir.read("r.err") + dir.read("probe.out");
}

class PenPlot : public ::testing::Test {
protected:
    // Run state is shared by all drivers, so it is reset on both sides of each test to keep the
    // tests independent.
    void SetUp() override { talvex::reset_run_state(); }
    void TearDown() override { talvex::reset_run_state(); }
    DriverHarness h{kvgl::penplot::PEN_PLOT_DRIVER};

    // The drawing items of the file once the plot is closed, after the
    // start item and the pen item of the first draw.
    std::string drawn_after_pen() {
        // Closing first makes the driver write its end item and records, so the file is complete
        // before it is read back.
        h.operate(kvgl::OP_CLOSE);
        std::vector<Item> d = drawing(items_of(h.output()));
        // drawing() already removes the start item. This also drops the pen item written before
        // the first draw, so the listing starts at the first move.
        if (!d.empty() && d.front().code == 12) d.erase(d.begin());
        return listing(d);
    }
    // Class 8, subtype 1, with the line type as index. instruction(11, 0, 2, ...) is stored as 11
    // + 512, which shows the third argument lands in bits 8 and up.
    void line_type(int t) { h.instruction(8, 1, t); }
};

TEST_F(PenPlot, OpenAnswersAndCapabilities) {
    ASSERT_EQ(h.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    EXPECT_EQ(d.param(4), 0);
    EXPECT_EQ(d.param(5), 0);
    EXPECT_EQ(d.param(6), 1);
    // After this request, every integer answer from 1 to 24 must be 0 except 13, 14, 16 and 18.
    h.control(kvgl::CTRL_CAPABILITIES, {30, 0, 10});
    for (int k = 1; k <= 24; ++k) {
        const int expected = k == 13 ? 33 : (k == 14 || k == 16) ? 1
                                        : k == 18                ? 7
                                                                 : 0;
        EXPECT_EQ(d.word(k), expected) << "integer " << k;
    }
    // The first answer real is the one that ZeroDashScaleCountsAsOne overwrites and writes back.
    const float reals[6] = {45.0f, 1.0f, 10000.0f, 0.8f, 0.0000625f, 1.0f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + k), reals[k]);
}

// The first move is never written; the written move is the pending one.
TEST_F(PenPlot, MovesAreWrittenOnlyBeforeADraw) {
    ASSERT_EQ(h.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
    // Kernel coordinates are scaled by 80 onto the plot. This move is replaced by the next one, so
    // (16, 24) never appears.
    h.move(0.2f, 0.3f);
    h.move(0.5f, 0.5f);
    h.draw(0.6f, 0.5f);
    h.operate(kvgl::OP_CLOSE);
    const std::vector<Item> items = items_of(h.output());
    ASSERT_GE(items.size(), 5u);
    // The start item carries code 6 and the plot's descriptor in its y word.
    EXPECT_EQ(items[0].code, 6);
    EXPECT_EQ(items[0].y, static_cast<float>(h.descriptor()));
    // Worked positions: (0.5, 0.5) x 80 = (40, 40) and 0.6 x 80 = 48. The fourth item is the 999
    // end item, listed as "?".
    EXPECT_EQ(listing({items[1], items[2], items[3], items[4]}),
              "P -1.0000 0.0000\nM 40.0000 40.0000\nD 48.0000 40.0000\n? 0.0000 0.0000\n");
    EXPECT_EQ(items[4].code, 999);
}

TEST_F(PenPlot, DashPatternsGoOnAcrossVertices) {
    ASSERT_EQ(h.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
    const float u = 1.0f / 80.0f;  // one plot unit in the kernel's coordinates
    // Line type 4 as traced by the expected listing: a dash of 0.25 units, then a gap that runs on
    // to 0.5.
    line_type(4);
    h.move(0.0f, 0.5f);
    h.draw(0.3f * u, 0.5f);
    // The gap begun in the first segment carries past the vertex at 0.3, so the second segment
    // starts with a move at 0.3. The dash resumes at 0.5 and is drawn to 0.6.
    h.draw(0.6f * u, 0.5f);
    EXPECT_EQ(drawn_after_pen(),
              "M 0.0000 40.0000\nD 0.2500 40.0000\nM 0.3000 40.0000\nM 0.5000 40.0000\nD 0.6000 40.0000\n");
}

TEST_F(PenPlot, DottedLineOfLengthOne) {
    ASSERT_EQ(h.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
    // Line type 3 over one unit gives dots of length 0.02 every 0.27 units (0, 0.27, 0.54, 0.81).
    // The end at 1.0 falls inside a gap, so it is reached by a move.
    line_type(3);
    h.move(0.0f, 0.5f);
    h.draw(1.0f / 80.0f, 0.5f);
    EXPECT_EQ(drawn_after_pen(),
              "M 0.0000 40.0000\nD 0.0200 40.0000\nM 0.2700 40.0000\nD 0.2900 40.0000\n"
              "M 0.5400 40.0000\nD 0.5600 40.0000\nM 0.8100 40.0000\nD 0.8300 40.0000\n"
              "M 1.0000 40.0000\n");
}

// A dash scale of 0 would make the walk endless: it counts as 1.
TEST_F(PenPlot, ZeroDashScaleCountsAsOne) {
    ASSERT_EQ(h.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
    kvgl::device_interface().set_real(kvgl::ANSWER_REAL_FIRST, 0.0f);
    // The zeroed answer real is written back to the driver through the control call before the
    // line type takes effect.
    h.control(kvgl::CTRL_WRITE_TOOL, {2317, 0, 0, 1});
    line_type(5);
    h.move(0.0f, 0.5f);
    h.draw(0.3f / 80.0f, 0.5f);
    // The same 0.25 dash and the move at 0.3 as with a scale of 1: drawn to 0.25, then a gap up to
    // the segment's end.
    EXPECT_EQ(drawn_after_pen(), "M 0.0000 40.0000\nD 0.2500 40.0000\nM 0.3000 40.0000\n");
}

// A table row: a trace name, the instructions to send to a freshly opened harness, and the
// expected listing of drawing items.
struct Case {
    const char* name;
    void (*send)(DriverHarness&);
    const char* expected;
};

// Pen 1 and a dot at the origin, then a marker of size 2 plot units at (40, 40).
void marker_at_centre(DriverHarness& g, int type) {
    // Pen 1, then a zero-length draw at the origin that leaves a dot, as the expected listings
    // show at (0, 0).
    g.instruction(11, 0, 0, {1});
    g.move(0.0f, 0.0f);
    g.draw(0.0f, 0.0f);
    g.reals(4, 6, {0.05f});
    g.move(0.5f, 0.5f);
    // Class 8, subtype 0, with the marker type as index, drawn at the current point (0.5, 0.5),
    // that is (40, 40).
    g.instruction(8, 0, type);
}

const Case CASES[] = {
    {"line type 2 dots every drawn vertex",
     [](DriverHarness& g) {
         // Line type 2 puts a dot at each drawn vertex: 0.2 and 0.3 give 16 and 24. The starting
         // move at 0.1 (8) gets no dot.
         g.instruction(8, 1, 2);
         g.move(0.1f, 0.1f);
         g.draw(0.2f, 0.1f);
         g.draw(0.3f, 0.1f);
     },
     "P -1.0000 0.0000\nM 16.0000 8.0000\nD 16.0000 8.0000\nM 24.0000 8.0000\nD 24.0000 8.0000\n"},
    {"pen 12 is pen 1; equal pens write one item",
     [](DriverHarness& g) {
         g.instruction(11, 0, 0, {12});
         g.move(0.1f, 0.1f);
         g.draw(0.2f, 0.1f);
         // The second pen-3 request matches the current pen, so only one P 3 item is written
         // before the next draw.
         g.instruction(11, 0, 0, {3});
         g.instruction(11, 0, 0, {3});
         g.draw(0.3f, 0.1f);
     },
     "P 1.0000 0.0000\nM 8.0000 8.0000\nD 16.0000 8.0000\nP 3.0000 0.0000\nD 24.0000 8.0000\n"},
    {"points are clamped to the paper",
     [](DriverHarness& g) {
         g.instruction(11, 0, 0, {1});
         g.move(0.5f, 0.5f);
         // 95/80 maps to y 95 and is clamped to 80. The next draw, to x -3, is clamped to 0.
         g.draw(0.5f, 95.0f / 80.0f);
         g.draw(-3.0f / 80.0f, 0.5f);
     },
     "P 1.0000 0.0000\nM 40.0000 40.0000\nD 40.0000 80.0000\nD 0.0000 40.0000\n"},
    {"marker 12 is marker 0",
     [](DriverHarness& g) { marker_at_centre(g, 12); },
     "P 1.0000 0.0000\nM 0.0000 0.0000\nD 0.0000 0.0000\nM 39.0000 39.0000\nD 39.0000 41.0000\n"
     "D 41.0000 41.0000\nD 41.0000 39.0000\nD 39.0000 39.0000\n"},
    {"marker 8 is a plus and a cross",
     [](DriverHarness& g) { marker_at_centre(g, 8); },
     "P 1.0000 0.0000\nM 0.0000 0.0000\nD 0.0000 0.0000\nM 40.0000 38.0000\nD 40.0000 42.0000\n"
     "M 38.0000 40.0000\nD 42.0000 40.0000\nM 38.0000 38.0000\nD 42.0000 42.0000\nM 38.0000 42.0000\n"
     "D 42.0000 38.0000\n"},
    {"a picture reset and a page end give pen 1 after a new frame",
     [](DriverHarness& g) {
         g.instruction(11, 0, 0, {5});
         g.move(0.1f, 0.1f);
         g.draw(0.2f, 0.1f);
         // Class 8, subtype 4, then picture 2. Per the expected listing this writes a frame item
         // and then pen 1. The draw after them follows the frame with no move of its own.
         g.instruction(8, 4, 0);
         g.picture(2);
         g.draw(0.3f, 0.1f);
     },
     "P 5.0000 0.0000\nM 8.0000 8.0000\nD 16.0000 8.0000\nF 0.0000 0.0000\nP 1.0000 0.0000\n"
     "D 24.0000 8.0000\n"},
};

TEST_F(PenPlot, InstructionTable) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        talvex::reset_run_state();
        // Each row gets fresh run state and its own harness instead of the fixture's h, so no pen
        // or line state leaks between rows.
        DriverHarness g(kvgl::penplot::PEN_PLOT_DRIVER);
        ASSERT_EQ(g.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
        c.send(g);
        g.operate(kvgl::OP_CLOSE);
        EXPECT_EQ(listing(drawing(items_of(g.output()))), c.expected);
    }
}

// Glyphs of the kernel's font 0, decoded by hand from their bytes (a byte b:
// command b / 32, pen bit 16, value b % 16; command 3 takes gy, then gx from
// the next byte):
//   "L"  66 00 | 50 | 33 | 00       lift to (0, 6), draw to (0, 0), to (3, 0)
//   "A"  76 02 | 70 04 | 63 03 | 31 | 00
//        draw from the origin to (2, 6), to (4, 0), lift to (3, 3), draw to (1, 3)
struct GlyphCase {
    // The character to draw, its expected bytes in font 0 starting at its stroke index, and the
    // expected items of its strokes.
    char code;
    std::vector<int> bytes;
    std::vector<std::array<float, 3>> moves;  // X, Y, pen code, before the final line
};

TEST_F(PenPlot, StrokeTextFollowsTheKernelGlyphs) {
    // Base line from (8, 8) up the y axis 8 units, up vector (-4, 1): cs 0,
    // sn 1, h 4, advance 8, shear 0.25; glyph units 8 x 0.7 / 4 = 1.4 and
    // 4 x 0.5 / 6 = 1/3.  X = 8 - gy, Y = 8 + gx + gy / 4.
    const GlyphCase cases[] = {
        {'L',
         {0x66, 0x00, 0x50, 0x34, 0x00},
         {{6.0f, 8.5f, 3}, {8.0f, 8.0f, 2}, {8.0f, 13.6f, 2}}},
        {'A',
         {0x76, 0x02, 0x70, 0x04, 0x63, 0x03, 0x31, 0x00},
         {{8.0f, 8.0f, 3}, {6.0f, 11.3f, 2}, {8.0f, 13.6f, 2}, {7.0f, 12.45f, 3}, {7.0f, 9.65f, 2}}},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.code);
        // The glyph bytes are checked against the table before any drawing. A change in the font
        // then fails here, not as shifted positions further down.
        const int first = kvgl::STROKE_CHAR_INDEX(c.code, 1);
        for (std::size_t k = 0; k < c.bytes.size(); ++k)
            ASSERT_EQ(kvgl::STROKE_DATA_BYTE(first + static_cast<int>(k)), c.bytes[k]) << k;
        talvex::reset_run_state();
        DriverHarness g(kvgl::penplot::PEN_PLOT_DRIVER);
        ASSERT_EQ(g.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
        g.instruction(11, 0, 0, {1});
        // (0.1, 0.1) becomes (8, 8), the start of the base line in the comment above.
        g.move(0.1f, 0.1f);
        g.reals(5, 5, {0.1f, 0.2f});
        g.reals(5, 9, {0.05f, 0.1125f});
        g.text(std::string(1, c.code));
        // After the text the pen stands at the base-line end (8, 16). The draw to (24, 16) is
        // therefore preceded by a move, which is why the two items are added to every case below.
        g.draw(0.3f, 0.2f);  // continues from the end of the base line with a move
        g.operate(kvgl::OP_CLOSE);
        const std::vector<Item> d = drawing(items_of(g.output()));
        std::vector<std::array<float, 3>> expected = c.moves;
        expected.push_back({8.0f, 16.0f, 3});
        expected.push_back({24.0f, 16.0f, 2});
        // d[0] is the pen item written for the first move, so every expected item is compared one
        // place later.
        ASSERT_EQ(d.size(), expected.size() + 1) << listing(d);  // after the move's pen item
        for (std::size_t k = 0; k < expected.size(); ++k) {
            // The glyph units include thirds, such as 4 x 0.5 / 6, which floats hold only
            // approximately, so positions are compared within 1e-4.
            EXPECT_NEAR(d[k + 1].x, expected[k][0], 1e-4) << k;
            EXPECT_NEAR(d[k + 1].y, expected[k][1], 1e-4) << k;
            EXPECT_EQ(d[k + 1].code, static_cast<int>(expected[k][2])) << k;
        }
    }
}

TEST_F(PenPlot, ShortBaseLineDrawsNothing) {
    ASSERT_EQ(h.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
    h.move(0.1f, 0.1f);
    // The base line is 0.005 plot units long (0.005/80 in kernel units), and the text then yields
    // no items at all.
    h.reals(5, 5, {0.1f + 0.005f / 80.0f, 0.1f});
    h.reals(5, 9, {0.1f, 0.2f});
    h.text("A");
    h.operate(kvgl::OP_CLOSE);
    EXPECT_EQ(listing(drawing(items_of(h.output()))), "P -1.0000 0.0000\n");  // the move's pen item only
}

TEST_F(PenPlot, UnusableDescriptorGives342AndNoOutput) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // Both descriptor 0 and the write end of a pipe are expected to be refused by the open.
    for (int descriptor : {0, pipe_ends[1]}) {
        talvex::reset_run_state();
        DriverHarness g(kvgl::penplot::PEN_PLOT_DRIVER);
        g.set_option(1, descriptor);
        EXPECT_EQ(g.open(kvgl::penplot::PEN_PLOT_TYPE), kvgl::FILE_ACCESS_STATUS) << descriptor;
        g.move(0.1f, 0.1f);
        g.draw(0.2f, 0.2f);
        g.operate(kvgl::OP_CLOSE);
        EXPECT_EQ(g.output(), "");
    }
    ::close(pipe_ends[1]);
    char byte;
    EXPECT_EQ(::read(pipe_ends[0], &byte, 1), 0);
    ::close(pipe_ends[0]);
}

// ---- the record writer -------------------------------------------------------

class PlotRecords : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        // Two anonymous temporary files, removed when closed. other_ is the second file used by
        // the file-switch test.
        file_ = std::tmpfile();
        other_ = std::tmpfile();
    }
    void TearDown() override {
        std::fclose(file_);
        std::fclose(other_);
        talvex::reset_run_state();
    }
    static std::string bytes_of(std::FILE* f) {
        std::string bytes;
        char chunk[4096];
        for (off_t at = 0;;) {
            // pread reads from an explicit offset and leaves the descriptor's file position as the
            // driver left it. EndRightAfterOpenPadsAndMarks depends on that position.
            const ssize_t n = ::pread(fileno(f), chunk, sizeof chunk, at);
            if (n <= 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
            at += n;
        }
        return bytes;
    }
    // Each record is returned as floats. A broken frame fails the test where the file is read.
    std::vector<std::vector<float>> records(std::FILE* f) {
        bool framed = false;
        std::vector<std::vector<float>> out;
        for (const std::string& r : records_of(bytes_of(f), framed)) out.push_back(reals_of(r));
        EXPECT_TRUE(framed);
        return out;
    }
    int fd() const { return fileno(file_); }
    std::FILE* file_ = nullptr;
    std::FILE* other_ = nullptr;
};

TEST_F(PlotRecords, AnItemStraddlesTwoRecords) {
    // Opens a plot on the descriptor. The start item fills words 0 to 2: x 0, y the descriptor,
    // code 6.
    kvgl::penplot::PLOTS(0, fd());
    // 3 + 65 x 3 = 198 words, so the next item's x and y land in words 198 and 199 and its code
    // spills into the next record.
    for (int k = 0; k < 65; ++k) kvgl::penplot::PEN_PLOT_PUT(1.0f, 1.0f, 2);
    kvgl::penplot::PEN_PLOT_PUT(7.0f, 8.0f, 3);
    const auto r = records(file_);
    // Only the full record has been written so far. The spilled word stays pending until more
    // items or the end arrive.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 0.0f);
    EXPECT_EQ(r[0][1], static_cast<float>(fd()));
    EXPECT_EQ(r[0][2], 6.0f);
    EXPECT_EQ(r[0][198], 7.0f);
    EXPECT_EQ(r[0][199], 8.0f);
    kvgl::penplot::PEN_PLOT_PUT(0.0f, 0.0f, 999);
    const auto all = records(file_);
    ASSERT_EQ(all.size(), 4u);
    // The second record starts with the spilled code 3 of the straddling item, then the end item
    // in words 1 to 3, followed by two marker records.
    EXPECT_EQ(all[1][0], 3.0f);
    EXPECT_EQ(all[1][3], 999.0f);
    EXPECT_TRUE(is_marker(all[2]));
    EXPECT_TRUE(is_marker(all[3]));
}

TEST_F(PlotRecords, EndRightAfterOpenPadsAndMarks) {
    kvgl::penplot::PLOTS(0, fd());
    // The start item takes words 0 to 2 and the end item words 3 to 5. The rest of the 200-word
    // record is zero padding.
    kvgl::penplot::PEN_PLOT_PUT(0.0f, 0.0f, 999);
    const auto r = records(file_);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][5], 999.0f);
    for (std::size_t k = 6; k < 200; ++k) EXPECT_EQ(r[0][k], 0.0f) << k;
    EXPECT_TRUE(is_marker(r[1]));
    EXPECT_TRUE(is_marker(r[2]));
    // Set back before the second marker record.
    EXPECT_EQ(::lseek(fd(), 0, SEEK_CUR), 2 * kvgl::penplot::PEN_PLOT_RECORD_BYTES);
}

TEST_F(PlotRecords, TwoPlotsShareOneMarkerRecord) {
    kvgl::penplot::PLOTS(0, fd());
    kvgl::penplot::PEN_PLOT_PUT(1.0f, 2.0f, 2);
    kvgl::penplot::PEN_PLOT_PUT(0.0f, 0.0f, 999);
    // The second plot writes from the position left by the first plot's end, overwriting its
    // second marker record. The file holds 5 records instead of 6.
    kvgl::penplot::PLOTS(0, fd());
    kvgl::penplot::PEN_PLOT_PUT(3.0f, 4.0f, 2);
    kvgl::penplot::PEN_PLOT_PUT(0.0f, 0.0f, 999);
    const auto r = records(file_);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0][2], 6.0f);
    EXPECT_EQ(r[0][3], 1.0f);
    EXPECT_TRUE(is_marker(r[1]));
    EXPECT_EQ(r[2][0], 3.0f);  // no start item for the second plot
    EXPECT_EQ(r[2][5], 999.0f);
    EXPECT_TRUE(is_marker(r[3]));
    EXPECT_TRUE(is_marker(r[4]));
}

TEST_F(PlotRecords, OpenOnAnotherFileEndsTheOldPlot) {
    kvgl::penplot::PLOTS(0, fd());
    kvgl::penplot::PEN_PLOT_PUT(1.0f, 2.0f, 2);
    const int other = fileno(other_);
    // The warning is captured from unit 6. The descriptor is printed in a field five characters
    // wide.
    const std::string said = e2e::captured([&] { kvgl::penplot::PLOTS(0, other); }, 6);
    char expected[80];
    std::snprintf(expected, sizeof expected, " **IRREGULAR OPEN CALL ENCOUNTERED TO PLOT FILE:%5d\n", other);
    EXPECT_EQ(said, expected);
    const auto old = records(file_);
    ASSERT_EQ(old.size(), 3u);
    // Opening on another file ends the old plot first. Start item (words 0 to 2) and draw item (3
    // to 5) put its end code at word 8.
    EXPECT_EQ(old[0][8], 999.0f);
    kvgl::penplot::PEN_PLOT_PUT(0.0f, 0.0f, 999);
    const auto fresh = records(other_);
    ASSERT_EQ(fresh.size(), 3u);
    // The new file starts a fresh plot with its own start item naming the other descriptor.
    EXPECT_EQ(fresh[0][1], static_cast<float>(other));
    EXPECT_EQ(fresh[0][2], 6.0f);
}

// Every record on disk is 808 bytes, and gfortran's unformatted reads of
// 200 REAL*4 see the same words.
TEST_F(PlotRecords, GfortranReadsTheRecords) {
    kvgl::penplot::PLOTS(0, fd());
    // Start item 3 words + 100 items x 3 + end item 3 = 306 words. That fills two 200-word
    // records, and the two markers make 4 records in all.
    for (int k = 0; k < 100; ++k) kvgl::penplot::PEN_PLOT_PUT(static_cast<float>(k), 0.5f * static_cast<float>(k), 2);
    kvgl::penplot::PEN_PLOT_PUT(0.0f, 0.0f, 999);
    const std::string bytes = bytes_of(file_);
    ASSERT_EQ(bytes.size() % kvgl::penplot::PEN_PLOT_RECORD_BYTES, 0u);
    for (std::size_t at = 0; at < bytes.size(); at += kvgl::penplot::PEN_PLOT_RECORD_BYTES) {
        // Every record's leading and trailing markers give its 800-byte length, 200 four-byte
        // reals.
        EXPECT_EQ(le32(bytes, at), 800u);
        EXPECT_EQ(le32(bytes, at + 804), 800u);
    }
    e2e::ScratchDir dir;
    dir.write("p.plt", bytes);
    // Runs the external reader program on the file. Its output must list, per record, its number,
    // its first three words and its last three words, then the record count.
    const std::string out = e2e::oracle_output("penplot_records", "'" + (dir / "p.plt").string() + "'");
    ASSERT_NE(out.find("records     4"), std::string::npos) << out;
    bool framed = false;
    std::ostringstream expected;
    int n = 0;
    for (const std::string& r : records_of(bytes, framed)) {
        const std::vector<float> v = reals_of(r);
        char line[160];
        std::snprintf(line, sizeof line, "%6d%16.8E%16.8E%16.8E%16.8E%16.8E%16.8E\n", ++n, v[0], v[1], v[2], v[197],
                      v[198], v[199]);
        expected << line;
    }
    expected << "records     4\n";
    EXPECT_EQ(out, expected.str());
}

TEST_F(PenPlot, TestPictureRendersAsPenPlot) {
    if (!have("xmllint") || !have("rsvg-convert"))
        GTEST_SKIP() << "xmllint or rsvg-convert absent (Debian packages libxml2-utils, librsvg2-bin)";
    ASSERT_EQ(h.open(kvgl::penplot::PEN_PLOT_TYPE), 0);
    // The shared test picture is converted by the test-side reader into SVG and probed in pen
    // mode.
    kvgl::testing::send_test_picture(h);
    EXPECT_EQ(render_and_probe(plot_svg(items_of(h.output())), true), "");
}

// ---- the command file --------------------------------------------------------

// The kernel's stream of the shared test picture: the harness's
// instructions completed as the kernel sends them (class 5 with x, y and
// z; data counts of classes 4, 11 and 12 in the index).
class KernelForm {
public:
    // Wraps a driver so that each instruction is completed as the kernel sends it before the
    // driver sees it, and keeps a copy of what was sent.
    explicit KernelForm(kvgl::Driver& target) : target_(target) {}
    void operator()(int& operation) {
        kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
        if (operation == kvgl::OP_EXECUTE) {
            // The low four bits of the instruction word hold the class. count_word counts the
            // instruction word itself, so data is one less.
            const int cls = d.word(1) & 15;
            const int data = d.count_word() - 1;
            if (cls == 5 && data == 2) {
                // A class-5 instruction with only x and y gets z = 0 as word 4, and its count
                // becomes 4.
                d.word(4) = kvgl::real_word(0.0f);
                d.count_word() = 4;
            } else if (cls == 4 || cls == 11 || cls == 12) {
                // For classes 4, 11 and 12 the data count replaces the index bits from 8 up. For
                // example, class 11 with two data words becomes 11 + 512.
                d.word(1) = (d.word(1) & 255) + 256 * data;
            }
            // The copy covers the instruction word and its data, taken after completion, so sent
            // holds exactly what the wrapped driver receives.
            sent.emplace_back(d.instruction_block.begin() + 1, d.instruction_block.begin() + 1 + d.count_word());
        }
        // Every operation, open and close included, is forwarded unchanged after any completion.
        target_.operate(operation);
    }
    std::vector<std::vector<std::int32_t>> sent;

private:
    kvgl::Driver& target_;
};

// Number of data words of an instruction word in a command file.
int data_words(std::int32_t word) {
    // For class 5, bit 1024 marks the form with x and y only; without it x, y and z follow. Class
    // 7 takes (index + 1) / 2 words, e.g. 3 for index 5. Classes 4, 11 and 12 take index words.
    const int cls = word & 15, index = word >> 8;
    if (cls == 5) return (word & 1024) != 0 ? 2 : 3;
    if (cls == 7) return (index + 1) / 2;
    if (cls == 4 || cls == 11 || cls == 12) return index;
    return 0;
}

// The test-side command-file reader: the stored instructions, in order.
std::vector<std::vector<std::int32_t>> replay(const std::string& bytes, bool& magic_everywhere) {
    bool framed = false;
    std::vector<std::int32_t> words;
    magic_everywhere = true;
    for (const std::string& r : records_of(bytes, framed)) {
        // Each record must be 1120 bytes and begin with the magic. The 279 words after it hold
        // instructions.
        if (r.size() != 1120 || r.compare(0, 4, "VKVG") != 0) magic_everywhere = false;
        for (std::size_t k = 4; k + 4 <= r.size(); k += 4) words.push_back(static_cast<std::int32_t>(le32(r, k)));
    }
    if (!framed) magic_everywhere = false;
    std::vector<std::vector<std::int32_t>> out;
    for (std::size_t k = 0; k < words.size();) {
        // Zero words are skipped as padding, such as the zeroed tail or the zeroed last record.
        if (words[k] == 0) {
            ++k;
            continue;
        }
        const std::size_t n = 1 + static_cast<std::size_t>(data_words(words[k]));
        out.emplace_back(words.begin() + static_cast<long>(k),
                         words.begin() + static_cast<long>(std::min(k + n, words.size())));
        k += n;
    }
    return out;
}

// The instructions into the recording driver.
std::vector<std::string> recorded(const std::vector<std::vector<std::int32_t>>& stream) {
    // A fresh recording driver gets each instruction through the device interface words 1 upward,
    // with its count. Expected and replayed streams both pass through it, so their listings
    // compare like with like.
    kvgl::testing::RecordingDriver r;
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    for (const auto& words : stream) {
        for (std::size_t k = 0; k < words.size(); ++k) d.word(static_cast<int>(k) + 1) = words[k];
        d.count_word() = static_cast<std::int32_t>(words.size());
        r.operate(kvgl::OP_EXECUTE);
    }
    return r.lines();
}

// The replayed moves, draws, colours and solid fill areas as SVG.
std::string command_svg(const std::vector<std::vector<std::int32_t>>& stream) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"800\" "
         "viewBox=\"0 0 1 1\">\n<rect width=\"1\" height=\"1\" fill=\"#ffffff\"/>\n";
    int colour = 1;
    bool fill = false;
    std::string path;
    auto flush = [&] {
        if (path.find('L') != std::string::npos) {
            // A closed, filled shape is written in fill mode and a thin stroked line otherwise.
            // Either way, only a path with an L segment is written.
            if (fill)
                s << "<path stroke=\"none\" fill=\"" << PEN_COLOURS[colour] << "\" d=\"" << path << "Z\"/>\n";
            else
                s << "<path fill=\"none\" stroke-width=\"0.003\" stroke=\"" << PEN_COLOURS[colour] << "\" d=\""
                  << path << "\"/>\n";
        }
        path.clear();
    };
    for (const auto& w : stream) {
        const int cls = w[0] & 15, subtype = (w[0] & 255) >> 4, index = w[0] >> 8;
        if (cls == 11 && subtype == 0 && w.size() >= 2) {
            flush();
            // Class 11, subtype 0, sets the colour from its first data word. The path so far is
            // flushed in the old colour first.
            colour = w[1] >= 0 && w[1] <= 7 ? w[1] : 1;
        } else if (cls == 8 && subtype == 11) {
            flush();
            // Class 8, subtype 11, switches filling on when its index is above 0 and off when it
            // is 0.
            fill = index > 0;
        } else if (cls == 5 && (subtype == 1 || subtype == 3) && w.size() >= 3) {
            const float x = kvgl::word_real(w[1]), y = 1.0f - kvgl::word_real(w[2]);
            // When not filling, each subtype-1 point starts its own path. When filling, the points
            // stay in one outline.
            if (subtype == 1 && !fill) flush();
            // When filling, only a path's first point gets M and every later point, subtype 1
            // included, adds L, so Z closes one polygon. When not filling, subtype 1 always gives
            // M.
            path += (subtype == 1 && path.empty()) || (subtype == 1 && !fill) ? "M" : path.empty() ? "M"
                                                                                                   : "L";
            path += std::to_string(x) + " " + std::to_string(y);
        }
    }
    flush();
    s << "</svg>\n";
    return s.str();
}

// The command file driver works in the test's scratch folder and gets the
// name of its file, relative to it, as a caller of the library gives it:
// as the first text of the device options.
class CommandFile : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        // The file name is given through DEVOPT as the first text option, relative to the scratch
        // folder that in_dir_ makes the working folder. The loops give it again after each reset.
        set_name(name_);
    }
    void TearDown() override { talvex::reset_run_state(); }
    static void set_name(const std::string& name) {
        const std::array<std::string_view, 1> texts{name};
        kvgl::DEVOPT({}, 0, {}, 0, texts, 1);
    }
    std::vector<std::vector<std::int32_t>> records() {
        bool framed = false;
        std::vector<std::vector<std::int32_t>> out;
        for (const std::string& r : records_of(dir_.read(name_), framed)) {
            std::vector<std::int32_t> w;
            // Raw words from each record, so word 0 of every record is the magic and instructions
            // start at word 1.
            for (std::size_t k = 0; k + 4 <= r.size(); k += 4) w.push_back(static_cast<std::int32_t>(le32(r, k)));
            out.push_back(w);
        }
        EXPECT_TRUE(framed);
        return out;
    }
    e2e::ScratchDir dir_;
    // Declared after dir_ because it takes dir_'s path, and members are built in declaration
    // order.
    e2e::WorkingFolder in_dir_{dir_.path()};
    std::string name_ = "c.kvg";
    DriverHarness h{kvgl::cmdfile::COMMAND_FILE_DRIVER};
};

TEST_F(CommandFile, FullRecordThenZeroedLastRecord) {
    ASSERT_EQ(h.open(kvgl::cmdfile::COMMAND_FILE_TYPE), 0);
    // 93 instructions of 3 words each fill the 279 instruction words after the magic exactly.
    EXPECT_EQ(kvgl::device_interface().param(6), 9);
    for (int k = 0; k < 93; ++k) h.instruction(11, 0, 2, {k + 1, 7});  // 93 x 3 = 279 words
    h.operate(kvgl::OP_CLOSE);
    const auto r = records();
    ASSERT_EQ(r.size(), 2u);
    // The first instruction: class 11 with index 2, i.e. two data words, and its first data word k
    // + 1 = 1.
    EXPECT_EQ(r[0][1], 11 + 512);
    EXPECT_EQ(r[0][2], 1);
    EXPECT_EQ(r[0][279], 7);
    // The close still writes a second record, all zero after the magic.
    for (std::size_t k = 1; k < 280; ++k) EXPECT_EQ(r[1][k], 0) << k;
    for (const auto& rec : r) EXPECT_EQ(std::memcmp(rec.data(), "VKVG", 4), 0);
}

TEST_F(CommandFile, CoordinateForms) {
    const std::int32_t x = kvgl::real_word(0.25f), y = kvgl::real_word(0.5f), z = kvgl::real_word(0.75f);
    struct Form {
        int option3;
        std::int32_t word;
        std::vector<std::int32_t> stored;
    };
    // Option 3 = 0 stores a subtype-1 point with the 1024 flag and x, y only. Option 3 = 1 keeps
    // x, y and z. A word that already has the flag is stored with all three words.
    const Form forms[] = {{0, 5 + 16, {5 + 16 + 1024, x, y}},
                          {1, 5 + 16, {5 + 16, x, y, z}},
                          {0, 5 + 48 + 1024, {5 + 48 + 1024, x, y, z}}};
    for (const Form& f : forms) {
        talvex::reset_run_state();
        DriverHarness g(kvgl::cmdfile::COMMAND_FILE_DRIVER);
        set_name(name_);
        g.set_option(3, f.option3);
        ASSERT_EQ(g.open(kvgl::cmdfile::COMMAND_FILE_TYPE), 0);
        kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
        d.word(1) = f.word;
        d.word(2) = x;
        d.word(3) = y;
        d.word(4) = z;
        d.count_word() = 4;
        g.operate(kvgl::OP_EXECUTE);
        g.operate(kvgl::OP_CLOSE);
        const auto r = records();
        ASSERT_EQ(r.size(), 1u);
        // Takes the stored words after the magic plus one more, which must be 0, so nothing else
        // follows the instruction.
        const std::vector<std::int32_t> got(r[0].begin() + 1, r[0].begin() + 1 + static_cast<long>(f.stored.size()) + 1);
        std::vector<std::int32_t> expected = f.stored;
        expected.push_back(0);
        EXPECT_EQ(got, expected) << f.option3 << " " << f.word;
    }
}

// A unit 8 held by another file keeps its file; the command file takes a free unit.
TEST_F(CommandFile, UnitEightInUseIsLeftAlone) {
    e2e::ScratchDir other;
    // Unit 8 is connected to another file before the driver opens.
    ASSERT_EQ(fio::open(8, (other / "keep.txt").string(), fio::OpenOptions{}), 0);
    ASSERT_EQ(h.open(kvgl::cmdfile::COMMAND_FILE_TYPE), 0);
    // A write to unit 8 after the driver's open still lands in keep.txt, as the read below checks.
    EXPECT_EQ(fio::write_line(8, "kept"), 0);
    h.operate(kvgl::OP_CLOSE);
    fio::close(8);
    EXPECT_EQ(other.read("keep.txt"), "kept\n");
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(CommandFile, EmptyNameIsAskedFor) {
    set_name("");
    e2e::ScratchDir in;
    // The answer file holds name_, so the asked-for name matches the file that records() reads.
    in.write("answer", name_ + "\n");
    fio::OpenOptions options;
    options.status = fio::OpenStatus::Old;
    // OpenStatus::Old requires the file to exist, which it does once written above. The driver's
    // question is answered from unit 5.
    ASSERT_EQ(fio::open(5, (in / "answer").string(), options), 0);
    int status = -1;
    const std::string said = e2e::captured([&] { status = h.open(kvgl::cmdfile::COMMAND_FILE_TYPE); }, 6);
    fio::close(5);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, " Name of file where KVGL-F commands are to be stored:\n");
    h.operate(kvgl::OP_CLOSE);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(CommandFile, FailedOpenIs342OnceAndTheRunGoesOn) {
    // The folder does not exist, so the driver cannot open its file.
    set_name("missing/c.kvg");
    int status = -1;
    const std::string said = e2e::captured([&] { status = h.open(kvgl::cmdfile::COMMAND_FILE_TYPE); }, 6);
    EXPECT_EQ(status, kvgl::FILE_ACCESS_STATUS);
    EXPECT_EQ(said, " Error when opening file\n");
    // The status is read back as 0 after the failed open. The instruction and the close that
    // follow leave instruction_status at 0 as well.
    EXPECT_EQ(h.status(), 0);
    h.instruction(11, 0, 1, {2});
    h.operate(kvgl::OP_CLOSE);
    EXPECT_EQ(kvgl::device_interface().instruction_status, 0);
}

// A name longer than the device takes, 40 characters as a device option
// (given to DEVOPT or to OPEN_DEVICE_FILE) and 50 as the answer to the
// driver's question, is refused whole: the open fails with 342, the
// message names the file, and nothing is written under the name or any
// part of it.  A name at the limit is taken whole.
TEST_F(CommandFile, NamesLongerThanTheDeviceTakesAreRefusedWhole) {
    enum class Given { Option,
                       OpenDeviceFile,
                       Answer };
    struct Case {
        Given given;
        std::string name;
        int limit;  // 0: the name fits
    };
    const Case cases[] = {
        {Given::Option, std::string(36, 'o') + ".kvg", 0},
        {Given::Option, std::string(37, 'o') + ".kvg", 40},
        {Given::OpenDeviceFile, std::string(36, 'f') + ".kvg", 0},
        {Given::OpenDeviceFile, std::string(37, 'f') + ".kvg", 40},
        {Given::Answer, std::string(46, 'a') + ".kvg", 0},
        {Given::Answer, std::string(47, 'a') + ".kvg", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        talvex::reset_run_state();
        DriverHarness g(kvgl::cmdfile::COMMAND_FILE_DRIVER);
        // Only a driver that asks reads the answer.
        e2e::ScratchDir in;
        // Unit 5 always holds an answer. In cases that should not ask, it is asked.kvg, so a
        // driver that asked anyway would write that file and fail the check on written.
        in.write("answer", (c.given == Given::Answer ? c.name : std::string("asked.kvg")) + "\n");
        fio::OpenOptions options;
        options.status = fio::OpenStatus::Old;
        ASSERT_EQ(fio::open(5, (in / "answer").string(), options), 0);
        if (c.given == Given::Option) set_name(c.name);
        if (c.given == Given::OpenDeviceFile) {
            // The 40-character name, 36 + ".kvg", is accepted; the 41-character one returns -1.
            EXPECT_EQ(kvgl::OPEN_DEVICE_FILE(kvgl::cmdfile::COMMAND_FILE_TYPE, c.name), c.limit == 0 ? 99 : -1);
        }
        int status = -1;
        const std::string said = e2e::captured([&] { status = g.open(kvgl::cmdfile::COMMAND_FILE_TYPE); }, 6);
        fio::close(5);
        g.instruction(11, 0, 1, {2});
        g.operate(kvgl::OP_CLOSE);
        std::vector<std::string> written;
        // Every file in the working folder is listed and then deleted, so the next case starts
        // with an empty folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            written.push_back(entry.path().filename().string());
            std::filesystem::remove(entry.path());
        }
        if (c.limit == 0) {
            EXPECT_EQ(status, 0) << said;
            EXPECT_EQ(written, std::vector<std::string>{c.name});
            continue;
        }
        EXPECT_EQ(status, kvgl::FILE_ACCESS_STATUS);
        EXPECT_TRUE(e2e::contains(said, " File name too long for the device (more than " + std::to_string(c.limit) +
                                            " characters): " + c.name + "\n"))
            << said;
        EXPECT_EQ(g.status(), 0);
        EXPECT_EQ(kvgl::device_interface().instruction_status, 0);
        // A refused name leaves no file at all, neither under the whole name nor under any part of
        // it.
        EXPECT_EQ(written, std::vector<std::string>{});
    }
}

// The file replays into the recording driver as the stream the kernel
// sent (class 5 in its two-dimensional form) and renders where drawn.
TEST_F(CommandFile, ReplayMatchesTheKernelStream) {
    // The kernel form wraps the command file driver, so the driver receives completed instructions
    // and sent records them.
    KernelForm kernel(kvgl::cmdfile::command_file_driver());
    DriverHarness g([&](int& op) { kernel(op); });
    set_name(name_);
    ASSERT_EQ(g.open(kvgl::cmdfile::COMMAND_FILE_TYPE), 0);
    kvgl::testing::send_test_picture(g);
    std::vector<std::vector<std::int32_t>> expected;
    for (auto words : kernel.sent) {
        // The kernel sent class 5 with x, y and z. The file stores the flagged form with x and y,
        // so the flag is added and z dropped.
        if ((words[0] & 15) == 5 && (words[0] & 1024) == 0) {
            words[0] += 1024;
            words.pop_back();
        }
        expected.push_back(words);
    }
    bool magic = false;
    const auto stream = replay(dir_.read(name_), magic);
    EXPECT_TRUE(magic);
    // Both streams go through the recording driver, so equal listings mean the file replays as the
    // kernel's stream.
    EXPECT_TRUE(kvgl::testing::compare_listing(recorded(expected), recorded(stream)));
    if (!have("xmllint") || !have("rsvg-convert"))
        GTEST_SKIP() << "xmllint or rsvg-convert absent (Debian packages libxml2-utils, librsvg2-bin)";
    EXPECT_EQ(render_and_probe(command_svg(stream), false), "");
}

}  // namespace

}  // namespace penplot_cmdfile_tests
