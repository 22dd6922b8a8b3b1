// ctest-labels: cgm_driver
// The CGM driver's drawing elements, driven by instruction streams sent
// straight to its entry; metafiles read back with the test-side decoders,
// values worked by hand, and the binary files converted by LibreOffice.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/cgm_decoder.hpp"
#include "graphics/drivers/cgm_driver.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "graphics/drivers/picture_stream.hpp"
#include "support/scratch.hpp"

namespace cgm_driver_tests {

namespace {

using kvgl::testing::CgmElement;
using kvgl::testing::CgmList;
using kvgl::testing::DriverHarness;

// Returns pointers in list order, so [0] is the first such element in the file.
std::vector<const CgmElement*> find(const CgmList& list, int cls, int id) {
    std::vector<const CgmElement*> found;
    for (const CgmElement& e : list)
        if (e.cls == cls && e.id == id) found.push_back(&e);
    return found;
}
// The pointers point into the list: never into a temporary one.
std::vector<const CgmElement*> find(CgmList&&, int, int) = delete;

// The elements of the picture bodies, without the frame (descriptor,
// defaults, picture starts and ends), as "class,id" codes.
std::vector<int> body_codes(const CgmList& list) {
    // Codes are class × 100 + id: POLYLINE (4, 1) is 401 and INTERIOR STYLE (5, 22) is 522.
    std::vector<int> codes;
    for (const CgmElement& e : list)
        if (e.cls >= 4) codes.push_back(e.cls * 100 + e.id);
    return codes;
}

// The elements after the first BEGIN PICTURE BODY.
CgmList body(const CgmList& list) {
    CgmList result;
    bool in = false;
    for (const CgmElement& e : list) {
        // The BEGIN PICTURE BODY itself is not kept. Frame elements of later pictures, such as (0,
        // 5), are kept.
        if (in) result.push_back(e);
        in = in || (e.cls == 0 && e.id == 4);
    }
    return result;
}

class CgmDriver : public ::testing::Test {
protected:
    // Resets before and after each test, so driver state from one test, read through
    // `cgm_driver_state`, cannot leak into the next.
    void SetUp() override { talvex::reset_run_state(); }
    void TearDown() override { talvex::reset_run_state(); }

    // Opens with options 2..8 (binary abstract page 1.78 x 1.00 by
    // default, as wide as a picture is made); the kernel's unit square maps
    // onto VDC 0..1.
    void start(std::vector<int> options = {0, 3, 0, 0, 178, 100}) {
        // Entry k of `options` sets option k + 2. The default sets options 3 (encoding 3), 6 and 7
        // (page 178 × 100).
        for (std::size_t k = 0; k < options.size(); ++k) h.set_option(static_cast<int>(k) + 2, options[k]);
        ASSERT_EQ(h.open(kvgl::cgm::CGM_TYPE), 0);
        // The encoding is read back from the driver, so `finish` decodes with the encoding the
        // driver holds after opening.
        mode = kvgl::cgm::cgm_driver_state().mode;
    }
    // The pictures' elements of the metafile, written out and ended.
    CgmList finish() {
        // The final picture word and instruction 8/4/255 go to the driver before it is closed.
        // Only the elements after the first BEGIN PICTURE BODY are returned.
        h.picture(0);
        h.instruction(8, 4, 255);
        h.operate(kvgl::OP_CLOSE);
        return body(kvgl::testing::decode_cgm(h.output(), mode));
    }
    void colour(int c) { h.instruction(11, 0, 0, {c}); }
    void fill(int code) { h.instruction(8, 11, code); }
    // `ends` sets the end point and `centre` sets the centre point, which the arc and text tests
    // both take.
    void ends(float x, float y) { h.reals(5, 5, {x, y}); }
    void centre(float x, float y) { h.reals(5, 9, {x, y}); }

    DriverHarness h{kvgl::cgm::CGM_DRIVER};
    // Stays at 3 until `start` reads the driver's mode.
    int mode = 3;
};

// ---- lines, markers, arcs --------------------------------------------------------------------------

TEST_F(CgmDriver, LongLinesSplitIntoSharedEndPolylines) {
    start();
    h.move(0.0f, 0.5f);
    // That is 301 points: the move and 300 draws along y = 0.5.
    for (int k = 1; k <= 300; ++k) h.draw(static_cast<float>(k) / 512.0f, 0.5f);
    const CgmList list = finish();
    const auto lines = find(list, 4, 1);
    ASSERT_EQ(lines.size(), 3u);
    // The counts 128 + 128 + 47 make 303 points: the 301 drawn plus the start of each later
    // polyline, which repeats the previous end.
    EXPECT_EQ(lines[0]->numbers.size(), 2u * 128);
    EXPECT_EQ(lines[1]->numbers.size(), 2u * 128);
    EXPECT_EQ(lines[2]->numbers.size(), 2u * 47);
    for (int k = 1; k < 3; ++k) {
        const auto& before = lines[static_cast<std::size_t>(k - 1)]->numbers;
        // Element 0 of each later line is its x, equal to the x of the previous line's last point.
        EXPECT_EQ(lines[static_cast<std::size_t>(k)]->numbers[0], before[before.size() - 2]);
    }
    EXPECT_DOUBLE_EQ(lines[2]->numbers.back(), 0.5);
    EXPECT_DOUBLE_EQ(lines[2]->numbers[lines[2]->numbers.size() - 2], 300.0 / 512.0);
}

// An abstract page narrower than 16 : 9 (the default 1.42 x 1.00) stands in
// the middle of a picture widened to 16 : 9, whose extent LibreOffice fits
// whole onto its slide; the page's corners keep their distance.
TEST_F(CgmDriver, NarrowPageStandsInTheMiddleOfASixteenByNinePicture) {
    struct Case {
        int width, height;  // hundredths
    };
    for (const Case c : {Case{142, 100}, Case{100, 141}, Case{178, 100}, Case{200, 100}}) {
        SCOPED_TRACE(c.width);
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        // Option 2 is 0, option 3 is 3 (binary), and options 6 and 7 are the page width and height
        // in hundredths.
        for (int k : {2, 3, 6, 7}) g.set_option(k, k == 2 ? 0 : k == 3 ? 3
                                                            : k == 6   ? c.width
                                                                       : c.height);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        // The kernel's far corner is (w, h) / unit. For 1.42 × 1.00 that is (1.42, 1).
        const float w = c.width / 100.0f, h = c.height / 100.0f, unit = std::min(w, h);
        g.picture(1);
        g.move(0.0f, 0.0f);
        g.draw(w / unit, h / unit);
        g.picture(0);
        g.instruction(8, 4, 255);
        const CgmList list = kvgl::testing::decode_cgm(g.output(), 3);
        const auto extent = find(list, 2, 6);
        ASSERT_EQ(extent.size(), 1u);
        // For 142 × 100 the picture is max(1.42, 1.778) = 1.778, with margin 0.179. For 100 × 141
        // it is 2.507 with margin 0.753. For 200 × 100 it is 2.0 with no margin.
        const double picture = std::max(double(w), h * 16.0 / 9.0), margin = (picture - w) / 2;
        EXPECT_NEAR(extent[0]->numbers[0], 0.0, 1e-4);
        // The extent's numbers are x1, y1, x2, y2. Only x is widened, and y keeps the page height.
        EXPECT_NEAR(extent[0]->numbers[2], picture, 1e-3);
        EXPECT_NEAR(extent[0]->numbers[3], h, 1e-4);
        const auto lines = find(list, 4, 1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0]->numbers[0], margin, 1e-3);
        EXPECT_NEAR(lines[0]->numbers[1], 0.0, 1e-3);
        EXPECT_NEAR(lines[0]->numbers[2], margin + w, 1e-3);
        EXPECT_NEAR(lines[0]->numbers[3], h, 1e-3);
    }
}

TEST_F(CgmDriver, ColourStyleAndTypeChanges) {
    start();
    h.move(0.0f, 0.0f);
    h.draw(0.25f, 0.0f);
    colour(2);
    h.draw(0.5f, 0.0f);
    h.instruction(8, 1, 2);  // dots
    h.draw(0.5f, 0.25f);
    h.draw(0.5f, 0.5f);
    h.instruction(8, 1, 1);
    h.draw(0.75f, 0.5f);
    h.draw(1.0f, 0.5f);
    h.instruction(8, 1, 9);
    h.draw(1.0f, 0.75f);
    h.instruction(8, 0, 12);
    const CgmList list = finish();
    const std::vector<int> expected{401, 504, 401, 401, 401, 401, 502, 401, 506, 508, 507, 403};
    EXPECT_EQ(body_codes(list), expected) << kvgl::testing::cgm_listing(list);
    const auto lines = find(list, 4, 1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->numbers, (std::vector<double>{0, 0, 0.25, 0}));
    EXPECT_EQ(lines[1]->numbers, (std::vector<double>{0.25, 0, 0.5, 0}));
    EXPECT_EQ(lines[2]->numbers, (std::vector<double>{0.5, 0.25, 0.5, 0.25}));
    EXPECT_EQ(lines[3]->numbers, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(lines[4]->numbers, (std::vector<double>{0.75, 0.5, 1.0, 0.5}));
    EXPECT_EQ(lines[5]->numbers, (std::vector<double>{1.0, 0.5, 1.0, 0.75}));
    EXPECT_EQ(find(list, 5, 2)[0]->numbers, std::vector<double>{-9});
    EXPECT_EQ(find(list, 5, 6)[0]->numbers, std::vector<double>{1});
    EXPECT_EQ(find(list, 5, 4)[0]->numbers, std::vector<double>{2});
}

TEST_F(CgmDriver, LineTypeAndWidthMaps) {
    start();
    // Pairs of style and the line type held afterwards: style 4 gives type 2, style 7 gives -7.
    const std::vector<std::pair<int, int>> types{{0, 0}, {1, 1}, {3, 3}, {4, 2}, {5, 4}, {6, 5}, {7, -7}};
    for (auto [style, type] : types) {
        h.instruction(8, 1, style);
        EXPECT_EQ(kvgl::cgm::cgm_driver_state().line_type, type) << style;
    }
    // Instruction 8/2 takes a coded index. Instruction 12/2, further down, takes tenths: 25 gives
    // 2.5, and 0 is held as 0.1.
    const std::vector<std::pair<int, float>> coded{{64, 0.5f}, {128, 1.0f}, {129, 1.125f}, {143, 2.0f}};
    for (auto [index, width] : coded) {
        h.instruction(8, 2, index);
        EXPECT_FLOAT_EQ(kvgl::cgm::cgm_driver_state().line_width, width) << index;
    }
    h.instruction(12, 2, 25);
    EXPECT_FLOAT_EQ(kvgl::cgm::cgm_driver_state().line_width, 2.5f);
    h.instruction(12, 2, 0);
    EXPECT_FLOAT_EQ(kvgl::cgm::cgm_driver_state().line_width, 0.1f);
}

TEST_F(CgmDriver, MarkerSizes) {
    // Option 2 is 1 (metric) and option 3 is 3. A size of 0.05 × 19 gives 0.95, while 0.001 × 19 =
    // 0.019 is held at 0.3.
    start({1, 3});  // metric 27 x 19: unit 19
    h.reals(4, 6, {0.05f});
    EXPECT_NEAR(kvgl::cgm::cgm_driver_state().marker_size, 0.95f, 1e-6);
    h.reals(4, 6, {0.001f});
    EXPECT_FLOAT_EQ(kvgl::cgm::cgm_driver_state().marker_size, 0.3f);
    h.move(0.1f, 0.1f);
    h.draw(0.2f, 0.1f);
    h.instruction(8, 0, 3);
    h.draw(0.3f, 0.1f);
    const CgmList list = finish();
    EXPECT_EQ(body_codes(list), (std::vector<int>{401, 506, 507, 403, 401}));
    EXPECT_NEAR(find(list, 5, 7)[0]->numbers[0], 0.3, 1e-4);
    const auto lines = find(list, 4, 1);
    // VDC is in page units here, so kernel x 0.2 becomes 0.2 × 19 = 3.8.
    EXPECT_NEAR(lines[1]->numbers[0], 0.2 * 19, 1e-4);  // from the marker
    EXPECT_NEAR(find(list, 4, 3)[0]->numbers[0], 0.2 * 19, 1e-4);
}

TEST_F(CgmDriver, CirclesAndArcs) {
    start();
    // End within 1e-5 of the start: a circle, radius from the start point.
    centre(0.5f, 0.5f);
    h.move(0.75f, 0.5f);
    // The end lies 5e-6 from the start, inside 1e-5, so a CIRCLE is written with radius |(0.75,
    // 0.5) - (0.5, 0.5)| = 0.25.
    ends(0.75f + 5e-6f, 0.5f);
    h.instruction(8, 8, 0);
    // Index 1 exchanges the vectors.
    h.move(0.75f, 0.5f);
    ends(0.5f, 0.75f);
    h.instruction(8, 9, 1);
    h.move(0.75f, 0.5f);
    h.instruction(8, 9, 0);
    const CgmList list = finish();
    const auto circles = find(list, 4, 12);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->numbers, (std::vector<double>{0.5, 0.5, 0.25}));
    const auto arcs = find(list, 4, 15);
    ASSERT_EQ(arcs.size(), 2u);
    // The numbers are the centre, the start vector, the end vector and the radius. Index 1 gives
    // start (0, 0.25) and end (0.25, 0). The second arc keeps the earlier end (0.5, 0.75) and
    // gives start (0.25, 0) and end (0, 0.25).
    EXPECT_EQ(arcs[0]->numbers, (std::vector<double>{0.5, 0.5, 0, 0.25, 0.25, 0, 0.25}));
    EXPECT_EQ(arcs[1]->numbers, (std::vector<double>{0.5, 0.5, 0.25, 0, 0, 0.25, 0.25}));
    EXPECT_EQ(kvgl::cgm::cgm_driver_state().pen, kvgl::cgm::CGM_PEN_UP);
}

// ---- interpreter ---------------------------------------------------------------------------------

TEST_F(CgmDriver, UpdatesMappingAndIgnoredInstructions) {
    start();
    h.move(0.0f, 0.0f);
    h.draw(0.5f, 0.0f);
    // Word 10 writes the list and the buffer out.
    h.picture(0);
    // Picture word 0 has already flushed the first line into the output.
    const CgmList written = kvgl::testing::decode_cgm_binary(h.output());
    EXPECT_EQ(find(written, 4, 1).size(), 1u);
    // A viewport alone keeps the mapping.
    h.reals(4, 8, {0.5f, 0.25f, 0.5f, 0.25f});
    h.move(0.0f, 0.0f);
    h.draw(1.0f, 0.0f);
    // Class 5 subtype 7 moves only the last mapped point.
    h.reals(5, 7, {0.9f, 0.9f});
    h.draw(1.0f, 1.0f);
    // Ignored: class 11 subtype 9, class 8 subtype 14, class 7 subtype 0.
    h.picture(0);
    const std::size_t before = h.output().size();
    h.instruction(11, 9, 0, {1, 2, 3});
    h.instruction(8, 14, 3);
    h.instruction(7, 0, 2, {kvgl::text_pair('A', 'B')});
    h.picture(0);
    // None of the three ignored instructions adds a byte.
    EXPECT_EQ(h.output().size(), before);
    // Word 26 resets the line attributes without writing.
    colour(5);
    h.instruction(8, 1, 4);
    h.instruction(8, 2, 200);
    h.picture(1);
    h.move(0.0f, 0.5f);  // the viewport applies now: (0, 0.5) -> (0.125, 0.25)
    h.draw(0.5f, 0.5f);
    const CgmList list = finish();
    const auto lines = find(list, 4, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]->numbers, (std::vector<double>{0, 0, 1, 0, 1, 1}));
    // The viewport, applied at picture(1), halves both coordinates: (0, 0.5) → (0, 0.25) and (0.5,
    // 0.5) → (0.25, 0.25).
    EXPECT_EQ(lines[2]->numbers, (std::vector<double>{0.0, 0.25, 0.25, 0.25}));
    // Colour 5, type 4 and width 200 were all set before picture(1), and no LINE COLOUR, LINE TYPE
    // or LINE WIDTH reaches the body.
    EXPECT_TRUE(find(list, 5, 4).empty());
    EXPECT_TRUE(find(list, 5, 2).empty());
    EXPECT_TRUE(find(list, 5, 3).empty());
}

// ---- fill areas ------------------------------------------------------------------------------------

TEST_F(CgmDriver, FillAreaStyles) {
    start();
    auto triangle = [&](int code) {
        fill(code);
        h.move(0.1f, 0.1f);
        h.draw(0.5f, 0.1f);
        h.draw(0.3f, 0.5f);
        h.draw(0.1f, 0.1f);
        fill(0);
    };
    colour(3);
    triangle(1);  // solid, fill colour 3
    triangle(2);  // hollow
    triangle(5);  // pattern 3 not defined yet: hollow
    h.instruction(11, 2, 0, {5, 2, 2, 1, 2, 3, 4});
    triangle(5);              // pattern 3
    h.instruction(12, 1, 1);  // hatch kind
    triangle(130);
    triangle(50);
    const CgmList list = finish();
    // Code 1 writes solid and FILL COLOUR. Code 2 writes hollow. The undefined pattern keeps
    // hollow with no new style. The pattern writes PATTERN TABLE, PATTERN SIZE, PATTERN INDEX and
    // style 2. Code 130 writes HATCH INDEX and style 3, and code 50 writes style 0.
    const std::vector<int> expected{522, 523, 407, 522, 407, 407, 532, 533, 525, 522, 407, 524, 522, 407, 522, 407};
    EXPECT_EQ(body_codes(list), expected) << kvgl::testing::cgm_listing(list);
    const auto polygons = find(list, 4, 7);
    ASSERT_EQ(polygons.size(), 6u);
    // Each triangle has three vertices: the list starts at the first draw (0.5, 0.1) and ends at
    // the closing point (0.1, 0.1).
    EXPECT_NEAR(polygons[0]->numbers[0], 0.5, 1e-4);
    EXPECT_NEAR(polygons[0]->numbers[5], 0.1, 1e-4);
    EXPECT_EQ(polygons[0]->numbers.size(), 6u);
    const auto styles = find(list, 5, 22);
    const std::vector<double> style_values{1, 0, 2, 3, 0};
    ASSERT_EQ(styles.size(), style_values.size());
    for (std::size_t k = 0; k < styles.size(); ++k) EXPECT_EQ(styles[k]->numbers[0], style_values[k]) << k;
    EXPECT_EQ(find(list, 5, 23)[0]->numbers, std::vector<double>{3});
    EXPECT_EQ(find(list, 5, 25)[0]->numbers, std::vector<double>{3});
    EXPECT_EQ(find(list, 5, 24)[0]->numbers, std::vector<double>{3});
    // Pattern size: the height vector (0, 2/512) and the width vector (2/512, 0).
    const auto size = find(list, 5, 33);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_NEAR(size[0]->numbers[1], 2.0 / 512, 1e-4);
    EXPECT_NEAR(size[0]->numbers[2], 2.0 / 512, 1e-4);
}

TEST_F(CgmDriver, GeneratedPatterns) {
    start();
    auto square = [&](int code) {
        fill(code);
        h.move(0.1f, 0.1f);
        h.draw(0.2f, 0.1f);
        h.draw(0.2f, 0.2f);
        fill(0);
    };
    square(700);
    square(700);
    square(200);
    square(128);
    square(200);
    square(800);
    h.instruction(8, 4, 1);
    square(700);
    const CgmList list = finish();
    const auto tables = find(list, 5, 32);
    // The second 700 in picture 1 adds no table. Tables 1 to 4 follow codes 200, 128, 200 and 800
    // in order.
    ASSERT_EQ(tables.size(), 5u);
    // Code 700: slot 21, colours (7, 2), bitmap 9 inverted, pattern 29.
    const std::vector<double> head{29, 8, 8, 0};
    EXPECT_EQ(std::vector<double>(tables[0]->numbers.begin(), tables[0]->numbers.begin() + 4), head);
    // Row 1 of bitmap 9 is 1F: set bits take colour 2 inverted, clear bits 7.
    EXPECT_EQ(std::vector<double>(tables[0]->numbers.begin() + 4, tables[0]->numbers.begin() + 12),
              (std::vector<double>{7, 7, 7, 2, 2, 2, 2, 2}));
    // 200 and 128 share slot 1 with colours (3, 0) and (1, 0); 800 acts as 128.
    for (std::size_t k = 1; k <= 4; ++k) EXPECT_EQ(tables[k]->numbers[0], 9) << k;
    // Bitmap 1 row 1 is 88: (3, 0) for code 200.
    EXPECT_EQ(std::vector<double>(tables[1]->numbers.begin() + 4, tables[1]->numbers.begin() + 12),
              (std::vector<double>{3, 0, 0, 0, 3, 0, 0, 0}));
    // Row 1 of code 128's table starts with colour 1 where code 200's starts with 3.
    EXPECT_EQ(tables[2]->numbers[4], 1);
    const auto indices = find(list, 5, 25);
    ASSERT_EQ(indices.size(), 3u);  // 29, 9 and 29 again in picture 2
    EXPECT_EQ(indices[0]->numbers[0], 29);
    EXPECT_EQ(indices[1]->numbers[0], 9);
    EXPECT_EQ(indices[2]->numbers[0], 29);    // the first written in picture 2
    EXPECT_EQ(find(list, 5, 33).size(), 1u);  // the size survives the picture
}

TEST_F(CgmDriver, VertexListsKeepEveryVertex) {
    for (int n : {200, 5000}) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        g.set_option(3, 3);
        // Option 3 is 3 (binary), and options 6 and 7 set the page to 178 × 100.
        g.set_option(6, 178);  // a picture as wide as made: VDC 0..1 as the kernel's
        g.set_option(7, 100);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        g.instruction(8, 11, 1);
        g.move(0.5f, 0.5f);
        for (int k = 0; k < n; ++k) {
            const double a = 2.0 * M_PI * k / n;
            g.draw(static_cast<float>(0.5 + 0.4 * std::cos(a)), static_cast<float>(0.5 + 0.4 * std::sin(a)));
            if (k == n / 2) g.control(71);  // an update inside the fill writes nothing
        }
        g.instruction(8, 11, 0);
        g.instruction(8, 4, 255);
        const std::string file = g.output();
        const CgmList list = kvgl::testing::decode_cgm_binary(file);
        const auto polygons = find(list, 4, 7);
        ASSERT_EQ(polygons.size(), 1u) << n;
        // The move point (0.5, 0.5) is not a vertex. The n draws give 2n numbers, starting at
        // (0.9, 0.5).
        ASSERT_EQ(polygons[0]->numbers.size(), 2u * static_cast<std::size_t>(n)) << n;
        EXPECT_NEAR(polygons[0]->numbers[0], 0.9, 1e-4);
        EXPECT_TRUE(find(list, 4, 1).empty());
        if (n == 5000) {
            // Partitions of 4095 points, the first flagged as continued.
            const std::size_t at = file.find(std::string("\x40\xFF\xFF\xF8", 4));
            EXPECT_NE(at, std::string::npos);
            EXPECT_EQ(file.find(std::string("\x1C\x48", 2), at + 4 + 32760), at + 4 + 32760);
        }
    }
}

// ---- text -----------------------------------------------------------------------------------------------

TEST_F(CgmDriver, TextAttributesFromThePlacement) {
    start();
    // The window (4, 2) x (4, 2) maps kernel (1, 1) .. (5, 1) onto itself / 4.
    h.reals(4, 10, {4.0f, 2.0f, 4.0f, 2.0f});
    h.reals(4, 7, {0.7f, 1.0f});
    auto text = [&](float px, float py, float ex, float ey, float vx, float vy, const std::string& t) {
        h.move(px, py);
        ends(ex, ey);
        centre(vx, vy);
        h.text(t);
    };
    text(1, 1, 5, 1, 1, 1.5f, "ABCD");
    text(1, 1, 5, 1, 1, 1.5f, "ABCD");
    text(1, 1, 1, 5, 0.5f, 1, "ABCD");
    // Characters: the bit of value 128 is dropped.
    h.move(1, 1);
    h.instruction(7, 1, 2, {193 * 256 + 194});
    const CgmList list = finish();
    // The codes run CHARACTER HEIGHT, CHARACTER EXPANSION, two TEXTs with no repeated attributes,
    // CHARACTER ORIENTATION for the vertical text, TEXT, then a new CHARACTER EXPANSION before the
    // last TEXT.
    const std::vector<int> expected{515, 512, 404, 404, 516, 404, 512, 404};
    EXPECT_EQ(body_codes(list), expected) << kvgl::testing::cgm_listing(list);
    EXPECT_NEAR(find(list, 5, 15)[0]->numbers[0], 0.5 / 4, 1e-4);
    EXPECT_NEAR(find(list, 5, 12)[0]->numbers[0], 2.0, 1e-4);
    const auto ori = find(list, 5, 16);
    ASSERT_EQ(ori.size(), 1u);
    // The orientation numbers are the up vector then the base vector: up (-1, 0) and base (0, 1)
    // for text running up the y axis.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(ori[0]->numbers[k], (std::vector<double>{-1, 0, 0, 1})[k], 1e-4);
    const auto texts = find(list, 4, 4);
    ASSERT_EQ(texts.size(), 4u);
    // The position (0.25, 0.25) is kernel (1, 1) over 4, and 1 is the final flag.
    EXPECT_EQ(texts[0]->numbers, (std::vector<double>{0.25, 0.25, 1}));
    EXPECT_EQ(texts[0]->strings, std::vector<std::string>{"ABCD"});
    EXPECT_EQ(texts[3]->strings, std::vector<std::string>{"AB"});
}

TEST_F(CgmDriver, TextLengthIsBoundedByItsData) {
    start();
    h.move(0.1f, 0.1f);
    ends(0.9f, 0.1f);
    centre(0.1f, 0.2f);
    // A count of 300 over a full block: the 238 characters the block holds.
    std::vector<std::int32_t> words(119, kvgl::text_pair('x', 'y'));
    h.instruction(7, 1, 300, words);
    const CgmList list = finish();
    const auto texts = find(list, 4, 4);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->strings[0].size(), 238u);
}

// ---- colours, patterns, cell rows ------------------------------------------------------------------------

TEST_F(CgmDriver, ColoursAndColourTables) {
    start();
    colour(300);
    // Colour 300 is held as 1, and 255 is kept.
    EXPECT_EQ(kvgl::cgm::cgm_driver_state().colour, 1);
    colour(255);
    EXPECT_EQ(kvgl::cgm::cgm_driver_state().colour, 255);
    h.instruction(11, 1, 0, {20, 1, 2, 3, 4, 5, 6});
    h.instruction(11, 1, 0, {30, 1, 2, 3, 4, 5});
    const CgmList list = finish();
    const auto tables = find(list, 5, 34);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->numbers, (std::vector<double>{20, 1, 2, 3, 4, 5, 6}));
    // Five values after the start index 30 make one full triple, so only 30, 1, 2, 3 is written.
    EXPECT_EQ(tables[1]->numbers, (std::vector<double>{30, 1, 2, 3}));
}

TEST_F(CgmDriver, PatternTables) {
    start();
    // Three header words (index, 16, 16) and 100 colours. Two such parts give 200 sevens, and the
    // last part adds 9s up to 256.
    std::vector<std::int32_t> part(103, 7);
    part[0] = 259;
    part[1] = 16;
    part[2] = 16;
    h.instruction(11, 2, 0, part);
    h.instruction(11, 2, 0, part);
    std::vector<std::int32_t> last(59, 9);
    last[0] = 3;
    h.instruction(11, 2, 0, last);
    // 8 x 8 with 50 colours: 14 zeros follow; 258 is no pattern.
    std::vector<std::int32_t> short_one(53, 5);
    short_one[0] = 4;
    short_one[1] = 8;
    short_one[2] = 8;
    h.instruction(11, 2, 0, short_one);
    h.instruction(11, 2, 0, {258, 2, 2, 1, 1, 1, 1});
    finish();
    const std::string file = h.output();
    const CgmList list = kvgl::testing::decode_cgm_binary(file);
    const auto tables = find(list, 5, 32);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->numbers.size(), 4u + 256u);
    EXPECT_EQ(tables[0]->numbers[4 + 199], 7);
    EXPECT_EQ(tables[0]->numbers[4 + 200], 9);
    // 0x541F is PATTERN TABLE (5, 32) in long form, and 0x0208 is 520 bytes: four 16-bit header
    // integers and 256 × 2 colour bytes.
    EXPECT_NE(file.find(std::string("\x54\x1F\x02\x08", 4)), std::string::npos);  // 520 bytes announced
    ASSERT_EQ(tables[1]->numbers.size(), 4u + 64u);
    EXPECT_EQ(tables[1]->numbers[4 + 49], 5);
    EXPECT_EQ(tables[1]->numbers[4 + 50], 0);
    EXPECT_EQ(tables[1]->numbers[4 + 63], 0);
    // Sizes are kept by table slot: the 16 × 16 pattern in slot 0 and the 8 × 8 in slot 1.
    EXPECT_EQ(kvgl::cgm::cgm_pattern_sizes()[0], (std::array<int, 2>{16, 16}));
    EXPECT_EQ(kvgl::cgm::cgm_pattern_sizes()[1], (std::array<int, 2>{8, 8}));
}

TEST_F(CgmDriver, CellRow) {
    start();
    h.instruction(11, 6, 0, {10, 20, 1, 2, 3, 4, 5});
    const CgmList list = finish();
    const auto cells = find(list, 4, 9);
    ASSERT_EQ(cells.size(), 1u);
    // The corners are (10, 20), (15, 19) and (15, 20) over 512: five cells wide and one high. They
    // are followed by 5, 1, 0, 1 and the five colours.
    const std::vector<double> expected{10.0 / 512, 20.0 / 512, 15.0 / 512, 19.0 / 512, 15.0 / 512, 20.0 / 512,
                                       5, 1, 0, 1, 1, 2, 3, 4, 5};
    ASSERT_EQ(cells[0]->numbers.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(cells[0]->numbers[k], expected[k], 1e-4) << k;
}

// ---- the three encodings, and LibreOffice -----------------------------------------------------------------

void mixed_stream(DriverHarness& g) {
    // Colour 2, a 140-point line, a solid triangle, a fill code 300 triangle, a pattern table,
    // text with quotes, a cell row and a marker: each element kind the readers handle.
    g.instruction(11, 0, 0, {2});
    g.move(0.1f, 0.1f);
    for (int k = 1; k < 140; ++k) g.draw(0.1f + 0.005f * static_cast<float>(k), 0.1f + 0.001f * static_cast<float>(k));
    g.instruction(8, 11, 1);
    g.move(0.2f, 0.2f);
    g.draw(0.4f, 0.2f);
    g.draw(0.3f, 0.45f);
    g.instruction(8, 11, 0);
    g.instruction(8, 11, 300);
    g.move(0.5f, 0.2f);
    g.draw(0.7f, 0.2f);
    g.draw(0.6f, 0.45f);
    g.instruction(8, 11, 0);
    g.instruction(11, 2, 0, {6, 2, 2, 1, 2, 3, 4});
    g.reals(4, 7, {0.7f, 1.0f});
    g.move(0.1f, 0.8f);
    g.reals(5, 5, {0.5f, 0.8f});
    g.reals(5, 9, {0.1f, 0.85f});
    // The quotes inside the text exercise the clear-text reader's doubled quotes.
    g.text("Mooring \"A\"");
    g.instruction(11, 6, 0, {10, 20, 1, 2, 3, 4, 5});
    g.reals(4, 6, {0.02f});
    g.instruction(8, 0, 4);
    g.picture(0);
}

TEST_F(CgmDriver, ThreeEncodingsListTheSameElements) {
    CgmList lists[3];
    for (int m : {2, 3, 4}) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        g.set_option(3, m);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        mixed_stream(g);
        g.instruction(8, 4, 255);
        // Slot m - 2 keeps character, binary and clear text in that order.
        lists[m - 2] = kvgl::testing::decode_cgm(g.output(), m);
    }
    ASSERT_GT(lists[1].size(), 30u);
    // Character is checked against binary with abs 3e-3 and no relative part. Clear text is
    // checked to one fraction step plus 5e-5 relative.
    EXPECT_EQ(kvgl::testing::compare_cgm(lists[0], lists[1], 3e-3, 0.0), "");
    EXPECT_EQ(kvgl::testing::compare_cgm(lists[2], lists[1], 1.0 / 65536, 5e-5), "");
}

// The binary metafile without its TEXT elements.
std::string without_text(const std::string& file) {
    std::string out;
    std::size_t at = 0;
    auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(file[k])); };
    while (at + 1 < file.size()) {
        const std::size_t begin = at;
        const unsigned word = byte(at) * 256 + byte(at + 1);
        at += 2;
        std::size_t length = word & 31;
        // A long-form header takes its length from the next word, and bit 15 is masked off.
        if (length == 31) {
            length = (byte(at) * 256 + byte(at + 1)) & 0x7FFF;
            at += 2;
        }
        // The defaults replacement is kept whole; partitions do not occur here.
        at += length + length % 2;
        // Only elements of class 4 id 4 are left out. All bytes of the others, including pad
        // bytes, are copied.
        if ((word >> 12) != 4 || ((word >> 5) & 127) != 4) out += file.substr(begin, at - begin);
    }
    return out;
}

// LibreOffice converts the binary file; the picture without its text
// passes the probe (Impress sets metafile text larger and further left
// than its TEXT element puts it, out of the frame's box).  "" when all pass.
std::string libreoffice_check(const std::string& binary) {
    e2e::ScratchDir dir;
    dir.write("p.cgm", binary);
    dir.write("s.cgm", without_text(binary));
    const std::string in = "cd '" + dir.path().string() + "' && ";
    const std::string convert = in +
                                "soffice --headless --norestore -env:UserInstallation=file://$PWD/lo-profile "
                                "--convert-to pdf --outdir . p.cgm s.cgm > lo.out 2>&1";
    if (std::system(convert.c_str()) != 0 || dir.read("p.pdf").empty() || dir.read("s.pdf").empty())
        return "conversion failed: " + dir.read("lo.out");
    // Only page 1 of `s.pdf`, rendered at 100 dpi, goes to the probe.
    const std::string render = in + "pdftoppm -r 100 -png s.pdf s > pp.out 2>&1 && " + PNG_PROBE_EXE +
                               " s-1.png > probe.out 2>&1";
    // On failure the renderer's and the probe's output are returned together.
    if (std::system(render.c_str()) != 0) return dir.read("pp.out") + dir.read("probe.out");
    return "";
}

// Both the converter and the PDF renderer are needed.
bool have_libreoffice() { return kvgl::testing::have_tool("soffice") && kvgl::testing::have_tool("pdftoppm"); }
constexpr const char* kNoLibreOffice =
    "soffice not found (Debian libreoffice-impress-nogui): binary CGM check skipped (pdftoppm: poppler-utils)";

// The shared test picture as the kernel sends it: the same elements in the
// three encodings, and a binary file that LibreOffice converts.
TEST_F(CgmDriver, TestPictureInThreeEncodings) {
    std::string files[3];
    for (int m : {2, 3, 4}) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        // Options 3 (encoding m), 6 and 7 (page 178 × 100) and 8 (set to 1).
        for (auto [k, v] : std::vector<std::pair<int, int>>{{3, m}, {6, 178}, {7, 100}, {8, 1}}) g.set_option(k, v);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        kvgl::testing::send_test_picture(g);
        files[m - 2] = g.output();
    }
    const CgmList binary = kvgl::testing::decode_cgm_binary(files[1]);
    ASSERT_EQ(find(binary, 4, 7).size(), 1u);
    ASSERT_EQ(find(binary, 4, 4).size(), 1u);
    // The test picture gives one POLYGON, one TEXT and nine MARKERs in the binary file.
    EXPECT_EQ(find(binary, 4, 3).size(), 9u);
    EXPECT_EQ(kvgl::testing::compare_cgm(kvgl::testing::decode_cgm_character(files[0]), binary, 3e-3, 0.0), "");
    EXPECT_EQ(kvgl::testing::compare_cgm(kvgl::testing::decode_cgm_clear_text(files[2]), binary, 1.0 / 65536, 5e-5),
              "");
    if (!have_libreoffice()) GTEST_SKIP() << kNoLibreOffice;
    EXPECT_EQ(libreoffice_check(files[1]), "");
}

// The same through the program's kernel: kvgl_testpic draws the test
// picture on workstation type 35.
TEST_F(CgmDriver, TestPictureThroughTheKernel) {
    e2e::ScratchDir dir;
    const std::string in = "cd '" + dir.path().string() + "' && ";
    std::string files[3];
    for (int m : {2, 3, 4}) {
        const std::string name = "p" + std::to_string(m) + ".cgm";
        // The arguments are workstation type 35, the file name, 0, the encoding, 0, 0, the page
        // 178 100 and 1.
        const std::string run = in + KVGL_TESTPIC_EXE + " 35 " + name + " 0 " + std::to_string(m) +
                                " 0 0 178 100 1 > t.out 2>&1";
        const int status = std::system(run.c_str());
        // A missing kernel routine, reported in `t.out`, skips the test. Any other failure fails
        // it.
        if (status != 0 && kvgl::testing::contains(dir.read("t.out"), "no routine"))
            GTEST_SKIP() << "kvgl_testpic lacks a kernel routine of the test picture: " << dir.read("t.out");
        ASSERT_EQ(status, 0) << dir.read("t.out");
        files[m - 2] = dir.read(name);
    }
    const CgmList binary = kvgl::testing::decode_cgm_binary(files[1]);
    // The kernel sends the outline square as a hollow fill area, so the
    // filled triangle and the square are both POLYGON elements.
    ASSERT_EQ(find(binary, 4, 7).size(), 2u);
    EXPECT_EQ(kvgl::testing::compare_cgm(kvgl::testing::decode_cgm_character(files[0]), binary, 3e-3, 0.0), "");
    EXPECT_EQ(kvgl::testing::compare_cgm(kvgl::testing::decode_cgm_clear_text(files[2]), binary, 1.0 / 65536, 5e-5),
              "");
    if (!have_libreoffice()) GTEST_SKIP() << kNoLibreOffice;
    EXPECT_EQ(libreoffice_check(files[1]), "");
}

}  // namespace

}  // namespace cgm_driver_tests
