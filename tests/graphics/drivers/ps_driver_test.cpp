// ctest-labels: eps_driver
// The Encapsulated PostScript driver, driven by instruction streams sent
// straight to its entry, its documents checked by hand-worked values and
// rendered by Ghostscript.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/ps_driver.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "graphics/drivers/picture_stream.hpp"
#include "platform/winsys/winsys.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace ps_driver_tests {

namespace {

using kvgl::testing::DriverHarness;

using kvgl::testing::contains;
using kvgl::testing::count_of;

// What lies after the prolog, i.e. the drawing of the pages.
std::string body(const std::string& doc) {
    // The marker "%%EndProlog\n" is 12 characters long, so the substring starts right after its
    // newline. A document with no marker gives an empty string, so every search in such a body
    // fails.
    const std::size_t at = doc.find("%%EndProlog\n");
    return at == std::string::npos ? std::string() : doc.substr(at + 12);
}

// Each Ghostscript check below skips the test, or continues its loop, when this is false, so the
// byte-level expectations still run without Ghostscript.
bool have_gs() { return kvgl::testing::have_tool("gs"); }

// Each test gets a freshly reset run state, a fixed local clock and the harness h, whose entry
// forwards each operation to POSTSCRIPT_DRIVER; messages the library prints land in report.
class PsDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before the queries are installed keeps state from earlier tests out of this
        // one.
        talvex::reset_run_state();
        winsys::Queries q;
        // A fixed clock makes the CreationDate header line predictable, and it lets two runs in
        // TestPictureRendersWhereDrawn compare equal byte for byte.
        q.local_time = [] { return winsys::make_time(2026, 3, 5, 9, 7, 3); };
        winsys::set_queries(q);
        // The print unit is the captured report's unit, so printed errors such as the one counted
        // in WriteFailureIsReportedOnce can be read back with report.text().
        int in = 5, print = report.unit();
        talvex::IO_UNITS_GETSET(1, in, print);
    }
    // Resetting again keeps this test's driver state out of the next fixture.
    void TearDown() override { talvex::reset_run_state(); }

    // Opens with options 2..10 (option 1 is the capture descriptor).
    void open(std::vector<int> options = {}) {
        // Element k of the vector becomes option k + 2. The ASSERT_EQ below sits in a void helper,
        // so a failed open leaves only this helper and not the calling test.
        for (std::size_t k = 0; k < options.size(); ++k) h.set_option(static_cast<int>(k) + 2, options[k]);
        ASSERT_EQ(h.open(kvgl::ps::POSTSCRIPT_TYPE), 0);
    }
    // Coordinates in dots from now on: the window is the kernel unit.
    void in_dots() {
        // The unit is read from the state open set up, so in_dots must come after open. With the
        // A4 cases' unit of 2312, the window becomes {2312, 1156, 2312, 1156}.
        const auto u = static_cast<float>(kvgl::ps::ps_state().unit);
        h.reals(4, 10, {u, u / 2, u, u / 2});
    }
    std::string close() {
        // Instruction (8, 4, 255) finishes the picture and writes the trailer, while (8, 4, 0)
        // elsewhere starts a new page. OP_CLOSE on its own adds nothing, as
        // LandscapeNoShowpageColourAndEscapes shows.
        h.instruction(8, 4, 255);
        h.operate(kvgl::OP_CLOSE);
        return h.output();
    }
    // The drawing written so far.
    std::string written() {
        // The driver holds a partly built line in ps_state().line. Without this flush, the newest
        // text would be missing from the output.
        kvgl::ps::PS_FLUSH();
        return body(h.output());
    }

    e2e::CapturedUnit report{43};
    // The lambda passes op by reference, so the driver can write its status back through it.
    DriverHarness h{[](int& op) { kvgl::ps::POSTSCRIPT_DRIVER(op); }};
};

// Renders the document with Ghostscript; true when it ran without error.
bool renders(const std::string& doc, const std::string& device = "png16m", std::string* err_text = nullptr,
             const std::string& extra = "") {
    // Each call gets its own scratch directory, so its d.ps, d.out and the gs.out and gs.err logs
    // never clash between calls.
    e2e::ScratchDir dir;
    dir.write("d.ps", doc);
    const std::string cmd = "cd '" + dir.path().string() + "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" +
                            device + " -r72 " + extra + " -sOutputFile=d.out d.ps > gs.out 2> gs.err";
    const int rc = std::system(cmd.c_str());
    const std::string err = dir.read("gs.err") + dir.read("gs.out");
    if (err_text != nullptr) *err_text = err;
    // The bbox device prints its %%BoundingBox result on standard error, so for that device only
    // the exit code counts. The caller parses the text from err_text.
    return rc == 0 && (device == "bbox" || err.empty());
}

// ---- output layer ----------------------------------------------------------

TEST_F(PsDriver, RealAndIntegerWriters) {
    // Each case is a value, the number of decimal places asked for, and the exact text expected in
    // the line buffer.
    struct Case {
        float x;
        int d;
        const char* text;
    };
    // The cases show rounding to d places with trailing zeros dropped and one space after each
    // number. For example, 7.96 with 1 place gives "8 ", -0.01 gives "-0 " with its sign kept, and
    // -41.06 gives "-41.1 ".
    const Case cases[] = {{0.04f, 1, "0 "}, {1.25f, 2, "1.25 "}, {3.1f, 1, "3.1 "}, {7.96f, 1, "8 "}, {-0.01f, 1, "-0 "}, {12.0f, 1, "12 "}, {2.613f, 3, "2.613 "}, {0.5f, 2, "0.5 "}, {-41.06f, 1, "-41.1 "}};
    for (const Case& c : cases) {
        // The line buffer accumulates writes, so it is reset before each case.
        kvgl::ps::reset_ps_state();
        kvgl::ps::PS_PUT_REAL(c.x, c.d);
        EXPECT_EQ(kvgl::ps::ps_state().line, c.text) << c.x << " with " << c.d;
    }
    kvgl::ps::reset_ps_state();
    // The integer writes append to the same buffer, each followed by a space.
    kvgl::ps::PS_PUT_INT(-42);
    kvgl::ps::PS_PUT_INT(12345678);
    EXPECT_EQ(kvgl::ps::ps_state().line, "-42 345678 ");
    // A line end in a literal only ends a line that holds characters.
    kvgl::ps::reset_ps_state();
    // Tracing "^a^^b^": the leading ^ meets an empty line and writes nothing, "a^" gives "a\n",
    // the next ^ again meets an empty line, and "b^" gives "b\n".
    kvgl::ps::PS_PUT_TEXT("^a^^b^");
    EXPECT_EQ(kvgl::ps::ps_state().line, "a\nb\n");
}

// ---- open, controls --------------------------------------------------------

TEST_F(PsDriver, OpenGeometryAndCapabilities) {
    struct Case {
        // The options are fed to harness options 2 upward, in the same way as the fixture's open.
        std::vector<int> options;  // 2..9
        bool landscape;
        int width, height, unit;
        float pixel;
    };
    // The portrait rows swap the landscape width and height, 791 and 555. Asking for 300 pixels
    // per inch halves the pixel size from 2.0 to 1.0.
    const Case cases[] = {
        {{0, 0, 0}, true, 791, 555, 2312, 2.0f},                     // A4 landscape by default
        {{0, 0, 7}, true, 791, 555, 2312, 2.0f},                     // paper code above 3
        {{0, 0, 1, 300}, false, 555, 791, 2312, 1.0f},               // A4 portrait, 300 pixels per inch
        {{0, 0, 1, 0, 297, 0}, false, 555, 791, 2312, 2.0f},         // one user side only
        {{0, 0, 3, 0, 100, 50, 10, 10}, false, 227, 85, 354, 2.0f},  // user page, margins in mm
    };
    for (const Case& c : cases) {
        // A fresh harness for each case keeps the options of one case out of the next.
        DriverHarness g{[](int& op) { kvgl::ps::POSTSCRIPT_DRIVER(op); }};
        for (std::size_t k = 0; k < c.options.size(); ++k) g.set_option(static_cast<int>(k) + 2, c.options[k]);
        ASSERT_EQ(g.open(90), 0);
        const kvgl::ps::PS_STATE& s = kvgl::ps::ps_state();
        EXPECT_EQ(s.landscape, c.landscape);
        EXPECT_EQ(s.drawable_width, c.width);
        EXPECT_EQ(s.drawable_height, c.height);
        EXPECT_EQ(s.unit, c.unit);
        EXPECT_FLOAT_EQ(s.pixel_size, c.pixel);
        // The expected value of this parameter is the same in every case.
        EXPECT_EQ(kvgl::device_interface().param(6), 683);
    }
    // The capability reply: 24 integers and 6 reals however many are asked for.
    open({0, 0, 0});
    auto& d = kvgl::device_interface();
    for (int k = 1; k <= 40; ++k) d.word(k) = -7;
    for (int k = 0; k < 10; ++k) d.set_real(81 + k, -7.0f);
    h.control(1, {30, 0, 10});
    const std::vector<int> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3, 1, 255, 1, 2, 5, 0, 1, 0};
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(d.word(k), expected[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(d.word(25), -7);
    // Real 81 is the drawable width over its height, 791 / 555 for A4 landscape.
    EXPECT_NEAR(d.real(81), 791.0f / 555.0f, 1e-6);
    EXPECT_FLOAT_EQ(d.real(82), 1.0f);
    EXPECT_FLOAT_EQ(d.real(83), 10000.0f);
    // Real 84 is built from the unit of 2312 and 300, scaled by 0.0254.
    EXPECT_NEAR(d.real(84), 2312.0f / 300.0f * 0.0254f, 1e-7);
    EXPECT_NEAR(d.real(85), 2.0f / 2312.1f, 1e-9);
    EXPECT_FLOAT_EQ(d.real(86), 5.0f);
    EXPECT_FLOAT_EQ(d.real(87), -7.0f);
}

TEST_F(PsDriver, HeaderPrologAndPages) {
    open({0, 0, 1, 0});  // grey, A4 portrait, 150 pixels per inch
    in_dots();
    // Font 3 is chosen before any text, and the prolog check below finds it defined as
    // Times-Italic.
    h.instruction(8, 13, 3);
    h.reals(4, 7, {0.7f, 1.0f});
    h.move(100, 100);
    h.reals(5, 5, {400, 100});
    h.reals(5, 9, {100, 150});
    h.text("ab");
    // Instruction (8, 4, 0) ends the first page and starts a second, so "cd" is drawn on page 2.
    h.instruction(8, 4, 0);
    h.move(100, 100);
    h.text("cd");
    const std::string doc = close();
    // The box in the header is the A4 portrait sheet, asked for as the page.
    EXPECT_EQ(doc.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%Title: KVGL-F PostScript file\n%%Creator: VANDU(KVGL-F)\n"
                        "%%CreationDate: Thu Mar  5 09:07:03 2026\n%%For: ?\n%%Pages: (atend)\n"
                        "%%BoundingBox: 0 0 595 842 \n%%EndComments\n",
                        0),
              0u);
    // The setup asks for the page size only where the interpreter defines setpagedevice.
    EXPECT_TRUE(contains(doc,
                         "%%EndProlog\n%%BeginSetup\n/setpagedevice where{pop<</PageSize[595 842 ]>>setpagedevice}if\n"
                         "%%EndSetup\n%%Page: ? 1 \n"));
    // Each page runs inside save and restore. Definitions made on a page, such as fonts and user
    // patterns, are therefore made again on the next page.
    EXPECT_TRUE(contains(doc, "/PgSta{/kvag save def 20 25 translate\n0.24 dup scale"));
    EXPECT_TRUE(contains(doc, "/PgEnd{kvag restore showpage}def"));
    EXPECT_TRUE(contains(doc, "/PxR 300 150 div def"));
    EXPECT_TRUE(contains(doc, "/Gv{setgray}def"));
    EXPECT_FALSE(contains(doc, "RGB"));
    EXPECT_TRUE(contains(doc, "/Urp [5{1024 string}repeat]def"));
    EXPECT_TRUE(contains(doc, "/bullet "));
    EXPECT_TRUE(contains(doc, "%%Page: ? 1 \nPgSta\n0 SlC 0 SlJ 2.613 SmL\n"));
    EXPECT_TRUE(contains(doc, "PgEnd\n%%Page: ? 2 \nPgSta\n"));
    // The header promised the page count at the end, and the trailer gives it as 2.
    EXPECT_TRUE(contains(doc, "%%Trailer\nKv$End Kv$Ps restore\n%%Pages: 2 \n"));
    // One bounding box means the trailer does not repeat it.
    EXPECT_EQ(count_of(doc, "%%BoundingBox:"), 1);
    EXPECT_TRUE(contains(doc, "%%Pages: 2 \n"));
    // Font 3 is defined again on the second page.
    EXPECT_EQ(count_of(doc, "/Times-Italic /GfD 3 Cfont"), 2);
    // A '^' is the literal line-end marker of PS_PUT_TEXT, so none may survive into the document.
    EXPECT_EQ(doc.find('^'), std::string::npos);
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    std::string err;
    EXPECT_TRUE(renders(doc, "png16m", &err)) << err;
}

TEST_F(PsDriver, LandscapeNoShowpageColourAndEscapes) {
    // Setting option 3 to 1 gives colour, so the prolog defines RGB and a larger Urp string array
    // than the grey documents have.
    open({1, 1, 0});
    const std::string prolog = h.output();
    EXPECT_TRUE(contains(prolog, "20 816 translate -90 rotate\n0.24 dup scale"));
    // With option 2 set, PgEnd restores the page without calling showpage.
    EXPECT_TRUE(contains(prolog, "/PgEnd{kvag restore}def"));
    EXPECT_TRUE(contains(prolog, "/RGB{setrgbcolor}def"));
    EXPECT_TRUE(contains(prolog, "/Urp [15{1024 string}repeat]def"));
    auto& d = kvgl::device_interface();
    // The before mark limits the checks to what the controls write after the prolog.
    const auto before = h.output().size();
    d.set_real(81, 3.5f);
    // Control 9 with code 2336 and one real takes the line width from real 81, so "3.5 SmL"
    // appears once control 7 flushes. Code 2335 with no values writes nothing.
    h.control(9, {2336, 0, 0, 1});  // no integer, one real
    h.control(9, {2335, 0, 0, 0});  // nothing given
    h.control(7);
    EXPECT_EQ(h.output().substr(before), "3.5 SmL\n");
    // Word 1 carries the single integer. The expectation shows 7 under code 2335 as "2 SlC" and 1
    // under code 2336 as "1 SlJ".
    d.word(1) = 7;
    h.control(9, {2335, 1, 0, 0});
    d.word(1) = 1;
    h.control(9, {2336, 1, 0, 0});
    // Controls that write nothing.
    for (int code : {2, 4, 5, 6, 8, 10}) h.control(code);
    h.operate(kvgl::OP_OPEN);
    h.operate(kvgl::OP_CLOSE);
    h.control(7);
    EXPECT_EQ(h.output().substr(before), "3.5 SmL\n2 SlC\n1 SlJ\n");
    const std::string doc = close();
    EXPECT_TRUE(contains(doc, "PgEnd\n%%Trailer"));
    // The drawing is turned onto a portrait sheet.
    EXPECT_TRUE(contains(doc, "%%BoundingBox: 0 0 595 842 \n%%EndComments"));
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    std::string err;
    EXPECT_TRUE(renders(doc, "png16m", &err)) << err;
}

// ---- paths and attributes --------------------------------------------------

TEST_F(PsDriver, PathsAreCollectedAndJoined) {
    open({0, 0, 1});
    in_dots();
    // A polyline is held until control 7. It comes out as a KvS at the start point, then the steps
    // relative to the previous point, last step first: (0, 60) and then (50, 0), followed by the
    // count 2.
    h.move(100, 200);
    h.draw(150, 200);
    h.draw(150, 260);
    h.control(7);
    std::string out = body(h.output());
    EXPECT_TRUE(contains(out, "100 200 KvS\n1 0 60 50 0 2 KvV\n")) << out;

    // A second polyline after a move continues the path with KvR.
    h.move(300, 300);
    h.draw(310, 300);
    h.draw(310, 310);
    h.move(400, 300);
    h.draw(410, 300);
    h.control(7);
    out = body(h.output());
    EXPECT_TRUE(contains(out, "300 300 KvS\n0 0 10 10 0 2 KvV\n1 10 0 1 90 -10 KvR\n")) << out;

    // A move and 250 draws: written at the 100th and the 199th draw.
    const auto mark = h.output().size();
    h.move(0, 0);
    for (int k = 1; k <= 250; ++k) {
        // The y value alternates between 0 and 1, so every draw is a new step.
        h.draw(static_cast<float>(k), static_cast<float>(k % 2));
        // After 99 draws nothing has been written. The 100th draw writes the first 99 steps, which
        // is why the first KvV ends in " 99 KvV".
        if (k == 99) {
            EXPECT_EQ(h.output().size(), mark);
        }
    }
    // PS_FLUSH only empties the line buffer. The last 52 of the 250 steps stay held until control
    // 7, which writes the third KvV.
    kvgl::ps::PS_FLUSH();
    out = h.output().substr(mark);
    EXPECT_EQ(count_of(out, "KvS"), 1);
    EXPECT_EQ(count_of(out, "KvV"), 2);
    // Both pieces leave the path open; the second continues it, no KvS.
    EXPECT_TRUE(contains(out, "0 0 KvS\n0 ")) << out;
    EXPECT_TRUE(contains(out, " 99 KvV\n0 ")) << out;
    h.control(7);
    EXPECT_EQ(count_of(h.output().substr(mark), "KvV"), 3);

    // Line type 2: dots, each polyline stroked, no flag.
    h.instruction(8, 1, 2);
    h.move(10, 10);
    h.draw(20, 10);
    h.move(30, 10);
    h.draw(40, 10);
    h.control(7);
    out = body(h.output());
    EXPECT_TRUE(contains(out, "1 SlC\nLt1\n10 10 KvS\n10 0 1 Kv2\n30 10 KvS\n10 0 1 Kv2\n")) << out;
    const std::string doc = close();
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    std::string err;
    EXPECT_TRUE(renders(doc, "png16m", &err)) << err;
}

TEST_F(PsDriver, AttributesMarkersAndArcs) {
    // Options {0, 1, 1} give colour, so colours come out as RGB triples.
    open({0, 1, 1});
    in_dots();
    const auto mark = h.output().size();
    // Each line-type change writes its Ldef at once. Type 3 has length 30 at dash scale 1 and 60
    // at dash scale 2.
    h.instruction(8, 1, 6);  // line type 6, dash scale 1
    h.instruction(8, 1, 3);
    h.instruction(12, 3, 20);  // dash scale 2 with type 3
    h.instruction(8, 2, 255);
    h.instruction(8, 2, 64);
    // Colour 300 comes out the same as colour 1, black, and colour 2 as red.
    h.instruction(11, 0, 0, {300});  // colour 300 is colour 1
    h.instruction(11, 0, 0, {2});
    h.reals(4, 6, {0.001f});  // below 3 dots: the default size
    h.move(500, 500);
    h.instruction(8, 0, 12);  // marker 12 is the dot
    std::string out = h.output().substr(mark);
    // The attribute lines sit in the line buffer until this flush.
    kvgl::ps::PS_FLUSH();
    out = h.output().substr(mark);
    EXPECT_EQ(out,
              "4 15 Ldef\n3 30 Ldef\n3 60 Ldef\n12 SlW\n0.75 SlW\n0 0 0 RGB\n1 0 0 RGB\n0 14.7 500 500 "
              "Mark\n");
    // An arc ending on its start is a full circle.
    h.move(600, 500);
    h.reals(5, 9, {500, 500});
    h.reals(5, 5, {600, 500});
    h.instruction(8, 8, 0);
    // A quarter arc from (500, 600) to (400, 500) around (500, 500).
    h.move(500, 600);
    h.reals(5, 5, {400, 500});
    h.instruction(8, 8, 0);
    h.control(7);
    out = body(h.output());
    EXPECT_TRUE(contains(out, "500 500 100 0 360 0 1 GcA\n")) << out;
    EXPECT_TRUE(contains(out, "KvE\n500 500 100 90 180 0 1 GcA\nKvE\n")) << out;
    // A colour representation covering the colour in force rewrites it.
    h.instruction(11, 1, 0, {2, 0, 128, 0});
    EXPECT_TRUE(contains(h.output(), "0 0.5 0 RGB\n"));
    const std::string doc = close();
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    std::string err;
    EXPECT_TRUE(renders(doc, "png16m", &err)) << err;
}

// The header's box is the sheet, landscape or portrait as the paper
// asks, and what ghostscript finds drawn lies inside it.
TEST_F(PsDriver, BoundingBoxIsTheSheetAndHoldsTheDrawing) {
    struct Case {
        std::vector<int> options;  // open options 2..
        const char* box;
        std::array<int, 4> sheet;
    };
    // A user paper of 297 by 210 gives a landscape box. The default paper gives the portrait A4
    // box, because the landscape drawing is turned onto the sheet. Paper code 3 gives the larger
    // sheet of 842 by 1191.
    const Case cases[] = {{{0, 0, 1}, "%%BoundingBox: 0 0 595 842 \n", {0, 0, 595, 842}},
                          {{0, 0, 1, 0, 297, 210}, "%%BoundingBox: 0 0 842 595 \n", {0, 0, 842, 595}},
                          {{0, 0, 0}, "%%BoundingBox: 0 0 595 842 \n", {0, 0, 595, 842}},
                          {{0, 0, 3}, "%%BoundingBox: 0 0 842 1191 \n", {0, 0, 842, 1191}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        DriverHarness g{[](int& op) { kvgl::ps::POSTSCRIPT_DRIVER(op); }};
        for (std::size_t k = 0; k < c.options.size(); ++k) g.set_option(static_cast<int>(k) + 2, c.options[k]);
        ASSERT_EQ(g.open(kvgl::ps::POSTSCRIPT_TYPE), 0);
        // This is the same window setting as in_dots, applied to this case's harness.
        const auto u = static_cast<float>(kvgl::ps::ps_state().unit);
        g.reals(4, 10, {u, u / 2, u, u / 2});
        g.move(1010, 1010);
        g.draw(2010, 1510);
        g.instruction(8, 4, 255);
        g.operate(kvgl::OP_CLOSE);
        const std::string doc = g.output();
        EXPECT_TRUE(contains(doc, c.box)) << doc.substr(0, 200);
        // Using continue instead of skip keeps the header check running for every case when
        // Ghostscript is absent.
        if (!have_gs()) continue;
        std::string err;
        ASSERT_TRUE(renders(doc, "bbox", &err)) << err;
        const auto at = err.find("%%BoundingBox: ");
        ASSERT_NE(at, std::string::npos) << err;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // In a scanf format, "%%%%" matches the literal "%%" that starts the reported line.
        ASSERT_EQ(std::sscanf(err.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4);
        // A box wider than zero shows that the line was actually drawn.
        EXPECT_GT(x1, x0);
        EXPECT_GE(x0, c.sheet[0]);
        EXPECT_GE(y0, c.sheet[1]);
        EXPECT_LE(x1, c.sheet[2]);
        EXPECT_LE(y1, c.sheet[3]);
    }
}

// ---- text ------------------------------------------------------------------

TEST_F(PsDriver, TextFontsStringsAndProcedures) {
    open({0, 0, 1});
    in_dots();
    // The box runs from (x, y) to a baseline end 30 dots per character to the right, and it is 40
    // dots high.
    auto place = [&](float x, float y, int n) {
        h.move(x, y);
        h.reals(5, 5, {x + 30.0f * static_cast<float>(n), y});
        h.reals(5, 9, {x, y + 40});
    };
    h.reals(4, 7, {0.7f, 1.0f});
    h.instruction(8, 13, 7);
    place(100, 100, 3);
    h.text("abc");
    std::string out = written();
    EXPECT_TRUE(contains(out, "/Helvetica-Bold /GfE 4 Cfont\n/GfH 7 4 MfO\n")) << out;
    EXPECT_TRUE(contains(out, "(abc) 0 100 100 GtX\n")) << out;
    // A second text without a move continues with Gtx2.
    h.reals(5, 5, {190 + 60, 100});
    h.reals(5, 9, {190, 140});
    h.text("de");
    EXPECT_TRUE(contains(written(), "(de) 0 0 Gtx2\n"));

    // In font 2 the brackets are written as the octal escapes \304 and \334. In font 18, a Symbol
    // font built with makefont, they stay as they are.
    h.instruction(8, 12, 4);
    h.instruction(8, 13, 2);
    place(100, 300, 4);
    h.text("a[b]");
    h.instruction(8, 13, 18);
    place(100, 400, 4);
    h.text("a[b]");
    place(100, 500, 4);
    // The 0xE9 byte becomes octal \351, and the parenthesis and the backslash each get a
    // backslash, as PostScript string syntax requires.
    h.text(std::string("\xe9(x") + "\\");
    out = written();
    EXPECT_TRUE(contains(out, "(a\\304b\\334)")) << out;
    EXPECT_TRUE(contains(out, "/Symbol findfont [")) << out;
    EXPECT_TRUE(contains(out, "makefont setfont\n(a[b]) ")) << out;
    EXPECT_TRUE(contains(out, "(\\351\\(x\\\\)")) << out;

    // 80 characters are broken inside the string.
    h.instruction(8, 13, 0);
    place(100, 600, 80);
    // A backslash before a newline inside a PostScript string is ignored, so breaking the long
    // string this way leaves the text unchanged.
    h.text(std::string(80, 'x'));
    out = written();
    EXPECT_TRUE(contains(out, "x\\\nx")) << out;

    // A box half a dot high writes nothing; width 0.5 spaces the letters.
    kvgl::ps::PS_FLUSH();
    const auto mark = h.output().size();
    h.move(100, 700);
    h.reals(5, 5, {160, 700});
    // The box is only 0.5 dots high, so the driver writes nothing for it, and the output size
    // stays at mark.
    h.reals(5, 9, {100, 700.5f});
    h.text("zz");
    kvgl::ps::PS_FLUSH();
    EXPECT_EQ(h.output().size(), mark);
    // Width 0.5 gives GaX for spaced letters. The reals (4, 4) setting of 0.5 that follows shows
    // up as GaxJ.
    h.reals(4, 7, {0.5f, 1.0f});
    place(100, 800, 2);
    h.text("yy");
    h.reals(4, 4, {0.5f});
    place(100, 900, 2);
    h.text("ww");
    out = written();
    EXPECT_TRUE(contains(out, "(yy) 0 100 800 GaX\n")) << out;
    EXPECT_TRUE(contains(out, "GaxJ\n")) << out;
    const std::string doc = close();
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    std::string err;
    EXPECT_TRUE(renders(doc, "png16m", &err)) << err;
}

// ---- fills and images ------------------------------------------------------

TEST_F(PsDriver, FillsAndPatterns) {
    open({0, 0, 1});  // grey
    in_dots();
    const auto mark = h.output().size();
    // Fill mode collects the vertices from (8, 11, 1) to (8, 11, 0). The KvP lists the steps
    // (-100, 200) and (200, 0) last first, in the same layout as KvV.
    h.instruction(8, 11, 1);
    h.draw(100, 100);
    h.draw(300, 100);
    h.draw(200, 300);
    h.instruction(8, 11, 0);
    std::string out = h.output().substr(mark);
    kvgl::ps::PS_FLUSH();
    out = h.output().substr(mark);
    EXPECT_EQ(out, "100 100 KvS\n1 -100 200 200 0 2 KvP\n");
    // A grey pattern fill of (100, 100)-(300, 200): tiles of 16 dots.
    h.instruction(8, 11, 128 + 5);
    h.draw(100, 100);
    h.draw(300, 100);
    h.draw(300, 200);
    h.draw(100, 200);
    h.instruction(8, 11, 0);
    kvgl::ps::PS_FLUSH();
    EXPECT_TRUE(contains(h.output(), "ClP 13 96 96 5 53 Fpdf\n")) << body(h.output());
    // A user pattern on two pages is stored on each.
    h.instruction(11, 2, 0, {3, 2, 2, 1, 0, 0, 1});
    for (int page = 0; page < 2; ++page) {
        h.instruction(8, 11, 3);
        h.draw(100, 100);
        h.draw(200, 100);
        h.draw(200, 200);
        h.instruction(8, 11, 0);
        h.instruction(8, 4, 0);
    }
    const std::string doc = close();
    EXPECT_EQ(count_of(doc, "0 <"), 2);
    EXPECT_EQ(count_of(doc, "UdP\n"), 2);
    EXPECT_EQ(count_of(doc, "Fudf\n"), 2);
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    std::string err;
    EXPECT_TRUE(renders(doc, "png16m", &err)) << err;
}

TEST_F(PsDriver, ColourPatternChannels) {
    open({0, 1, 1});
    in_dots();
    // This fill value adds 24 to the grey pattern value of FillsAndPatterns, and the colour
    // document shows " 25 5 5 " for it.
    h.instruction(8, 11, 128 + 24 + 5);
    h.draw(100, 100);
    h.draw(300, 100);
    h.draw(300, 200);
    h.instruction(8, 11, 0);
    const std::string doc = close();
    EXPECT_TRUE(contains(doc, " 25 5 5 ")) << body(doc);
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    std::string err;
    EXPECT_TRUE(renders(doc, "png16m", &err)) << err;
}

TEST_F(PsDriver, RunLengthRows) {
    open({0, 0, 1});
    // Three hundred equal values come out as a single short hex string followed by the row's
    // width.
    const std::vector<int> row(300, 1);
    kvgl::ps::PS_IMAGE_ROW(0, 0, row.data(), 300);
    // Rows are placed in dots at pixel index × pixel size 2.0: row 1 at y 2, and row 5 at y 10
    // below.
    h.instruction(11, 6, 0, {0, 1});
    h.control(7);
    std::string out = body(h.output());
    EXPECT_TRUE(contains(out, "PsS\n0 0 <00ffffad> 300 PxW\n0 2 <> 0 PxW\nPxE\n")) << out;
    // A row wider than the prolog's strings goes out in pieces.
    const std::vector<int> wide(1500, 0);
    // The grey prolog holds 1024-byte strings, so 1500 pixels are split into 1024 and 476. The
    // second piece starts at x 1024 × 2 = 2048.
    kvgl::ps::PS_IMAGE_ROW(0, 5, wide.data(), 1500);
    h.control(7);
    out = body(h.output());
    EXPECT_TRUE(contains(out, "0 10 <7fff") && contains(out, "> 1024 PxW\n2048 10 <7fff")) << out;
    EXPECT_TRUE(contains(out, "> 476 PxW\n")) << out;
}

TEST_F(PsDriver, DescriptorThatCannotBeUsed) {
    e2e::ScratchDir dir;
    dir.write("ro.ps", "");
    // A descriptor opened read-only cannot be written.
    const int read_only = ::open((dir.path() / "ro.ps").c_str(), O_RDONLY);
    const int closed = 900;
    // The check confirms that descriptor 900 really is closed, so it stands for a closed
    // descriptor.
    ASSERT_EQ(::fcntl(closed, F_GETFD), -1);
    // Each descriptor that cannot be used, including standard input and standard output, makes
    // open return 342. The drawing calls that follow neither print to standard output nor change
    // the status.
    for (int descriptor : {0, 1, closed, read_only}) {
        DriverHarness g{[](int& op) { kvgl::ps::POSTSCRIPT_DRIVER(op); }};
        g.set_option(1, descriptor);
        testing::internal::CaptureStdout();
        EXPECT_EQ(g.open(90), 342) << descriptor;
        g.move(0.1f, 0.1f);
        g.draw(0.2f, 0.2f);
        g.instruction(8, 4, 255);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(g.status(), 0);
    }
    ::close(read_only);
    // The next open with a good descriptor writes its document.
    open();
    EXPECT_TRUE(contains(h.output(), "%!PS-Adobe-3.0 EPSF-3.0"));
}

TEST_F(PsDriver, WriteFailureIsReportedOnce) {
    // Writing to /dev/full fails with ENOSPC, so the failure appears only once the driver's output
    // is written.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    h.set_option(1, full);
    // Open still succeeds, because nothing has failed yet at that point.
    EXPECT_EQ(h.open(90), 0);
    // Fifty moves produce enough output to force writes, and every one of those writes fails.
    for (int k = 0; k < 50; ++k) h.reals(5, 3, {0.1f * static_cast<float>(k % 7), 0.3f});
    h.instruction(8, 4, 255);
    ::close(full);
    const std::string printed = report.text();
    // Many failed writes still produce one printed error. Its number, severity and the saved errno
    // are checked below.
    EXPECT_EQ(count_of(printed, "**KVGL ERROR"), 1) << printed;
    EXPECT_EQ(kvgl::graphics_state().error_number, 35);
    EXPECT_EQ(kvgl::graphics_state().error_severity, 2);
    EXPECT_EQ(kvgl::graphics_state().error_value, ENOSPC);
}

// ---- Ghostscript: what the prolog makes of our bytes -----------------------

TEST_F(PsDriver, RenderedImagePixels) {
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    for (bool colour : {false, true}) {
        DriverHarness g{[](int& op) { kvgl::ps::POSTSCRIPT_DRIVER(op); }};
        // Option 3 selects colour or grey, and option 4 set to 1 asks for a portrait page.
        g.set_option(3, colour ? 1 : 0);
        g.set_option(4, 1);
        ASSERT_EQ(g.open(90), 0);
        // An image of one row of indices 0, 1, 2, each 50 pixels wide and high.
        g.instruction(11, 4, 0, {0, 0, 3, 1, 50, 50});
        g.instruction(11, 6, 0, {0, 0, 0, 1, 2});
        g.instruction(11, 5, 0);
        g.instruction(8, 4, 255);
        e2e::ScratchDir dir;
        dir.write("i.ps", g.output());
        const std::string cmd = "cd '" + dir.path().string() +
                                "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -sOutputFile=i.ppm "
                                "i.ps > gs.err 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << dir.read("gs.err");
        const std::string ppm = dir.read("i.ppm");
        // The header: "P6", comment lines, width and height, maximum value.
        std::size_t data = 0;
        std::vector<int> header;
        while (header.size() < 4 && data < ppm.size()) {
            const std::size_t eol = ppm.find('\n', data);
            if (eol == std::string::npos) break;
            const std::string line = ppm.substr(data, eol - data);
            data = eol + 1;
            if (line.empty() || line[0] == '#') continue;
            std::size_t pos = line[0] == 'P' ? 2 : 0;
            if (line[0] == 'P') header.push_back(0);
            while (pos < line.size()) {
                std::size_t used = 0;
                header.push_back(std::stoi(line.substr(pos), &used));
                pos += used;
                while (pos < line.size() && line[pos] == ' ') ++pos;
            }
        }
        ASSERT_EQ(header.size(), 4u);
        const int w = header[1], hgt = header[2];
        // Image pixel k spans dots 100k..100k+100 from the drawable corner
        // (20, 25) points; sample the middle of each at 72 dpi.
        auto pixel = [&](float x_pt, float y_pt) {
            // PPM rows run from the top, so the PostScript y, which grows upward, is turned into
            // hgt - 1 - y.
            const int px = static_cast<int>(x_pt), py = hgt - 1 - static_cast<int>(y_pt);
            const std::size_t at = data + (static_cast<std::size_t>(py) * w + px) * 3;
            return std::vector<int>{static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
                                    static_cast<unsigned char>(ppm[at + 2])};
        };
        // At a scale of 0.24, each 100-dot image pixel is 24 points wide. The middles of pixels 0,
        // 1 and 2 therefore lie 12, 36 and 60 points from the corner at (20, 25).
        const float y = 25.0f + 12.0f;
        const std::vector<int> white{255, 255, 255}, black{0, 0, 0};
        EXPECT_EQ(pixel(20 + 12, y), white);
        EXPECT_EQ(pixel(20 + 36, y), black);
        if (colour)
            EXPECT_EQ(pixel(20 + 60, y), (std::vector<int>{255, 0, 0}));
        else
            EXPECT_EQ(pixel(20 + 60, y), (std::vector<int>{76, 76, 76}));
    }
}

}  // namespace

TEST_F(PsDriver, TestPictureRendersWhereDrawn) {
    // This opens colour and portrait, as in RenderedImagePixels.
    h.set_option(3, 1);
    h.set_option(4, 1);
    ASSERT_EQ(h.open(90), 0);
    kvgl::testing::send_test_picture(h);
    const std::string doc = h.output();
    // Two runs at the same time give the same bytes.
    {
        // A second, independent harness drives the same picture. Equal bytes show that the output
        // depends only on its input and on the fixed clock.
        DriverHarness again{[](int& op) { kvgl::ps::POSTSCRIPT_DRIVER(op); }};
        again.set_option(3, 1);
        again.set_option(4, 1);
        ASSERT_EQ(again.open(90), 0);
        kvgl::testing::send_test_picture(again);
        EXPECT_EQ(again.output(), doc);
    }
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    e2e::ScratchDir dir;
    dir.write("p.ps", doc);
    // Ghostscript renders at 150 dpi on A4. PNG_PROBE_EXE then runs on the PNG, and ps2pdf
    // converts the document. Every step has to succeed, and Ghostscript may print nothing.
    const std::string run = "cd '" + dir.path().string() +
                            "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -sDEVICE=png16m -r150 "
                            "-sOutputFile=p.png p.ps > gs.out 2> gs.err && " PNG_PROBE_EXE
                            " p.png > probe.out 2>&1 "
                            "&& ps2pdf p.ps p.pdf";
    EXPECT_EQ(std::system(run.c_str()), 0) << dir.read("gs.err") << dir.read("probe.out");
    EXPECT_EQ(dir.read("gs.err") + dir.read("gs.out"), "");
}

TEST_F(PsDriver, LandscapePictureTurnsOnThePage) {
    if (!have_gs()) GTEST_SKIP() << "Ghostscript absent (Debian package ghostscript)";
    // Only option 3 is set, so the page takes the default landscape layout. Ghostscript renders it
    // onto an A4 sheet at 36 dpi.
    h.set_option(3, 1);
    ASSERT_EQ(h.open(90), 0);
    kvgl::testing::send_test_picture(h);
    e2e::ScratchDir dir;
    dir.write("l.ps", h.output());
    const std::string run = "cd '" + dir.path().string() +
                            "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -sDEVICE=ppmraw -r36 "
                            "-sOutputFile=l.ppm l.ps > gs.err 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << dir.read("gs.err");
    const std::string ppm = dir.read("l.ppm");
    // Header "P6", a comment, "w h", "255"; then the pixels.
    std::size_t at = 0;
    std::vector<std::string> lines;
    while (lines.size() < 4) {
        const std::size_t eol = ppm.find('\n', at);
        ASSERT_NE(eol, std::string::npos);
        const std::string line = ppm.substr(at, eol - at);
        at = eol + 1;
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        // When width and height share a line, they are split into two entries, so lines ends up as
        // magic, width, height and maximum.
        if (lines.size() == 2 && lines[1].find(' ') != std::string::npos) {
            const std::string wh = lines[1];
            lines[1] = wh.substr(0, wh.find(' '));
            lines.push_back(wh.substr(wh.find(' ') + 1));
        }
    }
    const int w = std::stoi(lines[1]), hgt = std::stoi(lines[2]);
    // The extremes start inverted, so the first red pixel sets all four. x1 stays -1 when no pixel
    // is red.
    int x0 = w, x1 = -1, y0 = hgt, y1 = -1;
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t p = at + (static_cast<std::size_t>(y) * w + x) * 3;
            const auto r = static_cast<unsigned char>(ppm[p]), g = static_cast<unsigned char>(ppm[p + 1]),
                       b = static_cast<unsigned char>(ppm[p + 2]);
            // Strong red with little green and blue counts as red. The thresholds allow for the
            // colours Ghostscript blends in at the edges.
            if (r > 200 && g < 60 && b < 60) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    ASSERT_GE(x1, 0) << "no red pixel";
    // A red extent taller than ten times its width means the line lies along the portrait sheet's
    // height, which shows that the landscape drawing was turned.
    EXPECT_GT(y1 - y0, 10 * (x1 - x0 + 1));  // the red line runs down the page
}

}  // namespace ps_driver_tests
