// ctest-labels: svg_driver scratch_folder
// The SVG driver, driven by instruction streams sent straight to its entry;
// documents checked against hand-worked text and validated by xmllint
// (against the SVG 1.1 DTD) and rendered by rsvg-convert.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "graphics/drivers/picture_stream.hpp"
#include "graphics/drivers/svg_driver.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "utility/file_names.hpp"

namespace svg_driver_tests {

namespace {

using kvgl::testing::DriverHarness;

using kvgl::testing::contains;
using kvgl::testing::count_of;

bool have(const char* tool) { return kvgl::testing::have_tool(tool); }

// xmllint well-formed and valid against the DTD (offline), and rsvg-convert;
// empty when all pass, else what they said.
std::string validate(const std::string& doc) {
    e2e::ScratchDir dir;
    dir.write("d.svg", doc);
    const std::string in = "cd '" + dir.path().string() + "' && ";
    std::string problems;
    if (std::system((in + "xmllint --noout d.svg > x.err 2>&1").c_str()) != 0) problems += dir.read("x.err");
    if (std::system((in + "xmllint --noout --valid --nonet d.svg > v.err 2>&1").c_str()) != 0)
        problems += dir.read("v.err");
    if (have("rsvg-convert") && std::system((in + "rsvg-convert -o d.png d.svg > r.err 2>&1").c_str()) != 0)
        problems += dir.read("r.err");
    return problems;
}

// The connection name and the title as a caller of the library gives them.
void set_texts(const std::string& name, const std::string& title) {
    const std::array<std::string_view, 2> texts{name, title};
    kvgl::DEVOPT({}, 0, {}, 0, texts, 2);
}

class SvgDriver : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        int in = 5, print = report.unit();
        talvex::IO_UNITS_GETSET(1, in, print);
    }
    void TearDown() override { talvex::reset_run_state(); }

    // Opens with options 2..10 and starts picture 1, coordinates in units.
    void start(std::vector<int> options = {}) {
        for (std::size_t k = 0; k < options.size(); ++k) h.set_option(static_cast<int>(k) + 2, options[k]);
        ASSERT_EQ(h.open(kvgl::svg::SVG_TYPE), 0);
        h.picture(1);
        h.reals(4, 10, {8191.0f, 4095.5f, 8191.0f, 4095.5f});
    }
    // The document so far, with the picture and the document ended.
    std::string finish() {
        h.picture(0);
        h.instruction(8, 4, 255);
        h.operate(kvgl::OP_CLOSE);
        return h.output();
    }
    std::string written() {
        kvgl::svg::SVG_FLUSH();
        return h.output();
    }
    void polyline(std::initializer_list<std::pair<float, float>> points) {
        bool first = true;
        for (auto [x, y] : points) {
            if (first)
                h.move(x, y);
            else
                h.draw(x, y);
            first = false;
        }
    }

    e2e::CapturedUnit report{44};
    DriverHarness h{[](int& op) { kvgl::svg::SVG_DRIVER(op); }};
};

TEST_F(SvgDriver, NumberWriters) {
    struct Case {
        float x;
        int d;
        const char* text;
    };
    const Case cases[] = {{2.5f, 1, "2.5"}, {10.92f, 1, "10.9"}, {1.25f, 1, "1.2"}, {45.0f, 1, "45"}, {-0.04f, 1, "-0"}, {2.613f, 3, "2.613"}, {0.5f, 2, "0.5"}};
    for (const Case& c : cases) {
        kvgl::svg::reset_svg_state();
        kvgl::svg::SVG_PUT_REAL(c.x, c.d);
        EXPECT_EQ(kvgl::svg::svg_state().line, c.text) << c.x;
    }
    kvgl::svg::reset_svg_state();
    kvgl::svg::SVG_PUT_INT(-12, true);
    kvgl::svg::SVG_PUT_INT(1234567);
    kvgl::svg::SVG_PUT_TEXT("^^a^^");
    EXPECT_EQ(kvgl::svg::svg_state().line, "-12 234567\na\n");
}

TEST_F(SvgDriver, DefaultHeaderAndGeometry) {
    start({0});
    const std::string doc = finish();
    const std::string golden =
        "<?xml version=\"1.0\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
        "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg width=\"150mm\" height=\"150mm\" version=\"1.1\"\n"
        "     viewBox=\"0 0 8191 8191\" preserveAspectRatio=\"none\"\n"
        "     xmlns=\"http://www.w3.org/2000/svg\">\n"
        "<title>KVGL-F SVG</title>\n"
        "<rect x=\"0\" y=\"0\" width=\"8191\" height=\"8191\" fill=\"#ffffff\" />\n"
        "<g id=\"pic1\" stroke-width=\"10.9\">\n"
        "</g>\n"
        "</svg>\n";
    EXPECT_EQ(doc, golden);
    if (!have("xmllint")) GTEST_SKIP() << "xmllint absent (Debian packages libxml2-utils, w3c-sgml-lib)";
    EXPECT_EQ(validate(doc), "");
    // A 297 x 210 page, no background.
    DriverHarness g{[](int& op) { kvgl::svg::SVG_DRIVER(op); }};
    g.set_option(2, -1);
    g.set_option(6, 297);
    g.set_option(7, 210);
    ASSERT_EQ(g.open(95), 0);
    g.picture(1);
    g.picture(0);
    g.instruction(8, 4, 255);
    const std::string page = g.output();
    EXPECT_TRUE(contains(page, "viewBox=\"0 0 11584 8191\"")) << page;
    EXPECT_FALSE(contains(page, "<rect"));
    EXPECT_EQ(validate(page), "");
}

TEST_F(SvgDriver, Paths) {
    start();
    polyline({{100, 200}, {110, 195}, {113, 195}, {113, 202}});
    h.control(7);
    EXPECT_TRUE(contains(written(), "<path fill=\"none\" stroke=\"#000000\" d=\"M100 7991l10 5h3v-7\" />\n"));
    // A one-point polyline is a dot of the line width; a move between
    // draws continues with "m".
    polyline({{500, 500}, {500, 500}});
    polyline({{600, 500}, {700, 500}});
    h.control(7);
    EXPECT_TRUE(contains(written(), "d=\"M495 7691h10m95 0h100\" />\n")) << written();
    // A colour change closes the element; a width-index change below 0.1
    // keeps it, the same change by factor closes it.
    h.instruction(8, 2, 255);  // 12 units
    polyline({{100, 100}, {200, 100}});
    h.instruction(8, 2, 254);  // 11.99
    polyline({{100, 150}, {200, 150}});
    h.instruction(11, 0, 0, {2});
    polyline({{100, 300}, {200, 300}});
    h.instruction(12, 3, 20);  // a dash scale with line type 1: nothing
    h.control(7);
    std::string out = written();
    EXPECT_TRUE(contains(out,
                         "stroke-width=\"12\" d=\"M100 8091h100\nm-100 -50h100\" />\n<path fill=\"none\" "
                         "stroke=\"#ff0000\" stroke-width=\"12\" d=\"M100 7891h100\n\" />\n"))
        << out;
    const auto mark = out.size();
    polyline({{100, 100}, {200, 100}});
    h.instruction(12, 2, 11);  // 12.01
    polyline({{100, 150}, {200, 150}});
    h.control(7);
    EXPECT_EQ(count_of(written().substr(mark), "<path"), 2);
    // Line type 2: every polyline its own element.
    h.instruction(8, 1, 2);
    polyline({{100, 100}, {200, 100}, {300, 100}});
    polyline({{100, 200}, {200, 200}});
    h.control(7);
    out = written().substr(mark);
    EXPECT_TRUE(contains(out, "d=\"M194 8091h12\nm88 0h12\" />\n")) << out;
    EXPECT_EQ(count_of(out, "<path"), 4);
    // A 250-point polyline is one subpath written in pieces.
    h.instruction(8, 1, 1);
    const auto mark2 = written().size();
    h.move(0, 0);
    for (int k = 1; k < 250; ++k) h.draw(static_cast<float>(10 * k), static_cast<float>(k % 2));
    h.control(7);
    out = written().substr(mark2);
    EXPECT_EQ(count_of(out, "<path"), 1);
    EXPECT_EQ(count_of(out, "m"), 0);
    EXPECT_EQ(count_of(out, "l10 "), 249) << out;
    const std::string doc = finish();
    if (!have("xmllint")) GTEST_SKIP() << "xmllint absent (Debian packages libxml2-utils, w3c-sgml-lib)";
    EXPECT_EQ(validate(doc), "");
}

TEST_F(SvgDriver, Arcs) {
    start();
    // A full circle: a quarter turn, then three quarters.
    h.move(600, 500);
    h.reals(5, 9, {500, 500});
    h.reals(5, 5, {600, 500});
    h.instruction(8, 8, 0);
    h.control(7);
    EXPECT_TRUE(contains(written(), "d=\"M600 7691 A100 100 0 0 0 500 7591A100 100 0 1 0 600 7691\" />")) << written();
    // A half circle: two quarter turns.
    h.move(600, 500);
    h.reals(5, 5, {400, 500});
    h.instruction(8, 8, 0);
    h.control(7);
    EXPECT_TRUE(contains(written(), "d=\"M600 7691 A100 100 0 0 0 500 7591A100 100 0 0 0 400 7691\" />")) << written();
    // From the centre itself: no arc.
    const auto mark = written().size();
    h.move(500, 500);
    h.reals(5, 5, {400, 500});
    h.instruction(8, 8, 0);
    h.control(7);
    EXPECT_FALSE(contains(written().substr(mark), " A"));
    const std::string doc = finish();
    if (!have("xmllint")) GTEST_SKIP() << "xmllint absent (Debian packages libxml2-utils, w3c-sgml-lib)";
    EXPECT_EQ(validate(doc), "");
}

TEST_F(SvgDriver, TextAndCharacters) {
    start();
    // Characters as wide as they are high: unscaled at width ratio 0.7.
    auto place = [&](float x, float y, int n, float height) {
        h.move(x, y);
        h.reals(5, 5, {x + height * static_cast<float>(n), y});
        h.reals(5, 9, {x, y + height});
    };
    h.reals(4, 7, {0.7f, 1.0f});
    // Font size 150: character height 150 / 1.63997.
    place(1000, 200, 2, 150.0f / 1.63997f);
    h.text("ab");
    h.control(7);
    EXPECT_TRUE(contains(written(),
                         "<g transform=\"translate(1000,7991)\" >\n"
                         "<text x=\"0\" y=\"0\" font-family=\"Courier New, Courier\"\n"
                         "font-size=\"150\"\n"
                         "fill=\"#000000\" >\n"
                         "ab\n"
                         "</text>\n"
                         "</g>\n"))
        << written();
    // A second left-aligned text without a move continues the element.
    place(1000, 600, 2, 60);
    h.text("cd");
    h.reals(5, 5, {1000 + 240, 600});
    h.reals(5, 9, {1120, 660});  // the same box, from the end of the first
    h.text("ef");
    h.control(7);
    EXPECT_TRUE(contains(written(), "cdef\n</text>")) << written();
    // Right-aligned: anchor end, closed at once.
    h.reals(4, 4, {1.0f});
    place(1000, 1000, 2, 60);
    h.text("gh");
    EXPECT_TRUE(contains(written(), "text-anchor=\"end\"\nfill=\"#000000\" >\ngh\n</text>\n</g>\n")) << written();
    h.reals(4, 4, {0.0f});
    // Characters: references, a control byte, "[" in the sets 2, 4 and 0.
    place(1000, 1400, 6, 60);
    h.text(std::string("<&\xe9\x80\x07[", 6));
    h.instruction(8, 12, 4);
    place(1000, 1800, 1, 60);
    h.text("[");
    h.instruction(8, 12, 0);
    place(1000, 2200, 1, 60);
    h.text("[");
    h.control(7);
    std::string out = written();
    EXPECT_TRUE(contains(out, ">\n&#60;&#38;&#233;&#128; &#198;\n</text>")) << out;
    EXPECT_TRUE(contains(out, ">\n&#196;\n</text>")) << out;
    EXPECT_TRUE(contains(out, ">\n[\n</text>")) << out;
    EXPECT_FALSE(contains(out, "letter-spacing"));
    // Font 7 unscaled: outlined.
    h.instruction(8, 13, 7);
    place(1000, 2600, 2, 60);
    h.text("ij");
    h.control(7);
    EXPECT_TRUE(contains(written(), "font-weight=\"bold\"\nfill=\"none\" stroke-width=\"10.9\" stroke=\"#000000\" >\nij"))
        << written();
    const std::string doc = finish();
    if (!have("xmllint")) GTEST_SKIP() << "xmllint absent (Debian packages libxml2-utils, w3c-sgml-lib)";
    EXPECT_EQ(validate(doc), "");
}

TEST_F(SvgDriver, MarkersAndFills) {
    start();
    h.reals(4, 6, {0.01f});
    h.move(100, 100);
    h.instruction(8, 0, 0);
    h.instruction(8, 0, 12);
    h.instruction(8, 0, 3);
    std::string out = written();
    EXPECT_EQ(count_of(out, "<circle cx=\"100\" cy=\"8091\" r=\"54.6\" stroke=\"none\" fill=\"#000000\" />"), 2);
    EXPECT_TRUE(contains(out,
                         "<g transform=\"translate(100,8091) scale(20.5)\" >\n<path fill=\"none\" stroke=\"#000000\" "
                         "stroke-width=\"0.5\" d=\"m-2 0h4m-2 2v-4\" />\n</g>\n"))
        << out;
    // Two fills of style 128 write one definition; 1023 is shape 7 in 12 on 8.
    for (int style : {128, 128, 1023, 1}) {
        h.instruction(8, 11, style);
        h.move(100, 100);
        h.draw(300, 100);
        h.draw(200, 300);
        h.draw(100, 100);
        h.instruction(8, 11, 0);
    }
    // A fill that ends after one point writes no element.
    h.instruction(8, 11, 1);
    h.move(100, 100);
    h.draw(300, 100);
    h.instruction(8, 11, 0);
    h.control(7);
    out = written();
    EXPECT_EQ(count_of(out, "<pattern id=\"p128\""), 1);
    EXPECT_EQ(count_of(out, "fill=\"url(#p128)\""), 2);
    EXPECT_TRUE(contains(out,
                         "<path fill=\"#ffffff\" d=\"M0 0h8v8h-8z\" />\n<path fill=\"none\" stroke=\"#000000\" "
                         "d=\"M1 1l5 5M1 6l5 -5\" />"))
        << out;
    EXPECT_TRUE(contains(out,
                         "<path fill=\"#db9370\" d=\"M0 0h8v8h-8z\" />\n<path fill=\"none\" stroke=\"#cc7f32\" "
                         "d=\"M-1 1l5 5l5 -5\" />"))
        << out;
    EXPECT_EQ(count_of(out, "<path fill=\"#000000\" stroke=\"#000000\""), 1);
    // The next document defines the pattern again.
    h.picture(0);
    h.instruction(8, 4, 0);
    h.picture(1);
    h.instruction(8, 11, 128);
    h.draw(300, 100);
    h.draw(200, 300);
    h.draw(100, 100);
    h.instruction(8, 11, 0);
    const std::string doc = finish();
    EXPECT_EQ(count_of(doc, "<pattern id=\"p128\""), 2);
    if (!have("xmllint")) GTEST_SKIP() << "xmllint absent (Debian packages libxml2-utils, w3c-sgml-lib)";
    // The descriptor holds two documents: validate the first.
    EXPECT_EQ(validate(doc.substr(0, doc.find("</svg>") + 7)), "");
}

TEST_F(SvgDriver, OwnedFilesAndIds) {
    e2e::ScratchDir dir;
    e2e::WorkingFolder here{dir.path()};
    for (const auto& [name, next] : {std::pair<std::string, std::string>{"abc", "abd"}, {"plot9", "plotA"}}) {
        DriverHarness g{[](int& op) { kvgl::svg::SVG_DRIVER(op); }};
        g.set_option(1, 0);
        set_texts(name, "a<b & c\x01");
        ASSERT_EQ(g.open(95), 0);
        g.picture(1);
        g.picture(0);
        g.picture(1);  // a picture number repeated in the document
        g.picture(0);
        g.instruction(8, 4, 0);
        g.picture(1);
        g.picture(0);
        g.instruction(8, 4, 255);
        const std::string first = dir.read(name + ".svg"), second = dir.read(next + ".svg");
        EXPECT_TRUE(contains(first, "<title>a&#60;b &#38; c </title>")) << first;
        EXPECT_TRUE(contains(first, "<g id=\"pic1\"") && contains(first, "<g id=\"pic1-2\"")) << first;
        EXPECT_EQ(count_of(first, "</svg>"), 1);
        EXPECT_EQ(count_of(second, "<?xml"), 1);
        EXPECT_EQ(count_of(second, "</svg>"), 1);
        if (have("xmllint")) {
            EXPECT_EQ(validate(first), "");
            EXPECT_EQ(validate(second), "");
        }
    }
    // Open and final end without a picture: an empty file.
    {
        DriverHarness g{[](int& op) { kvgl::svg::SVG_DRIVER(op); }};
        g.set_option(1, 0);
        set_texts("empty", "");
        ASSERT_EQ(g.open(95), 0);
        g.instruction(8, 4, 255);
        EXPECT_TRUE(dir.exists("empty.svg"));
        EXPECT_EQ(dir.read("empty.svg"), "");
    }
    // No descriptor and no name: status 342, nothing on standard output.
    {
        DriverHarness g{[](int& op) { kvgl::svg::SVG_DRIVER(op); }};
        g.set_option(1, 0);
        testing::internal::CaptureStdout();
        const int status = g.open(95);
        g.picture(1);
        g.picture(0);
        g.instruction(8, 4, 255);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(status, 342);
    }
}

// A connection name longer than its 40 characters is refused whole: status
// 342, the message names it, and no file is made under it or any part of
// it.  A name of 40 characters makes its file.
TEST_F(SvgDriver, LongConnectionNameIsRefusedWhole) {
    e2e::ScratchDir dir;
    e2e::WorkingFolder here{dir.path()};
    const std::string fits(40, 's'), too_long(41, 't');
    for (const std::string& name : {fits, too_long}) {
        SCOPED_TRACE(name.size());
        DriverHarness g{[](int& op) { kvgl::svg::SVG_DRIVER(op); }};
        g.set_option(1, 0);
        set_texts(name, "");
        EXPECT_EQ(g.open(95), name == fits ? 0 : kvgl::FILE_ACCESS_STATUS);
        g.picture(1);
        g.picture(0);
        g.instruction(8, 4, 255);
    }
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        made.push_back(entry.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string>{fits + ".svg"});
    EXPECT_EQ(report.text(), " File name too long for the device (more than 40 characters): " + too_long + "\n");
}

// A line drawn on the page shows on the expected row of the rendering.
TEST_F(SvgDriver, RenderedLine) {
    if (!have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert absent (Debian package librsvg2-bin)";
    start();
    h.instruction(11, 0, 0, {2});
    h.instruction(8, 2, 255);
    polyline({{819, 2048}, {7372, 2048}});  // at a quarter of the height from the bottom
    const std::string doc = finish();
    e2e::ScratchDir dir;
    dir.write("l.svg", doc);
    ASSERT_EQ(std::system(("cd '" + dir.path().string() + "' && rsvg-convert -w 2000 -h 2000 -o l.png l.svg").c_str()),
              0);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, (dir.path() / "l.png").c_str()));
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
    auto red = [&](int x, int y) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * png.width + x) * 3];
        return p[0] > 200 && p[1] < 80 && p[2] < 80;
    };
    // Row 1500 = 2000 - 2000 / 4; the line is 12 units (3 pixels) wide.
    EXPECT_TRUE(red(1000, 1499) || red(1000, 1500) || red(1000, 1501));
    EXPECT_FALSE(red(1000, 1490));
    EXPECT_FALSE(red(100, 1500));  // the line starts at a tenth of the width
}

// The shared test picture: valid against the DTD, and rendered where drawn
// (zoomed 4 times: the 0.2 mm lines are under a pixel at 96 pixels per inch,
// too faint for the probe's colour tolerance).
TEST_F(SvgDriver, TestPictureRendersWhereDrawn) {
    ASSERT_EQ(h.open(kvgl::svg::SVG_TYPE), 0);
    kvgl::testing::send_test_picture(h);
    const std::string doc = h.output();
    if (!have("xmllint") || !have("rsvg-convert"))
        GTEST_SKIP() << "xmllint or rsvg-convert absent (Debian packages libxml2-utils, w3c-sgml-lib, librsvg2-bin)";
    EXPECT_EQ(validate(doc), "");
    e2e::ScratchDir dir;
    dir.write("p.svg", doc);
    const std::string run = "cd '" + dir.path().string() + "' && rsvg-convert -z 4 -o p.png p.svg > r.err 2>&1 && " +
                            PNG_PROBE_EXE + " p.png > probe.out 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << dir.read("r.err") << dir.read("probe.out");
}

}  // namespace

}  // namespace svg_driver_tests
