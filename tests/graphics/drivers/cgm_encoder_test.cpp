// ctest-labels: cgm_encoder
// The CGM driver's encoder, metafile frame, open and attribute cache: the
// worked bytes of ISO 8632-2/-3/-4 by hand, metafiles read back by the
// test-side decoders, and a binary file converted by LibreOffice.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/cgm_decoder.hpp"
#include "graphics/drivers/cgm_driver.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "platform/winsys/winsys.hpp"
#include "support/scratch.hpp"

namespace cgm_encoder_tests {

namespace {

using kvgl::testing::CgmElement;
using kvgl::testing::CgmList;
using kvgl::testing::DriverHarness;

std::string hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// The bytes the encoder holds, as hex.
std::string held() {
    std::string bytes;
    for (std::int32_t c : kvgl::cgm::cgm_driver_state().bytes) bytes += static_cast<char>(c);
    return bytes;
}

class CgmEncoder : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        winsys::Queries q;
        q.local_time = [] { return winsys::make_time(2026, 12, 14, 1, 2, 3); };
        winsys::set_queries(q);
    }
    void TearDown() override { talvex::reset_run_state(); }

    // An encoder in mode m with an empty buffer and no output.
    void encoder(int m) {
        kvgl::cgm::reset_cgm_driver_state();
        kvgl::cgm::cgm_driver_state().mode = m;
    }
    // Opens with options 2..8.
    int open(std::vector<int> options) {
        for (std::size_t k = 0; k < options.size(); ++k) h.set_option(static_cast<int>(k) + 2, options[k]);
        return h.open(kvgl::cgm::CGM_TYPE);
    }
    void end_metafile() {
        h.instruction(8, 4, 255);
        h.operate(kvgl::OP_CLOSE);
    }
    CgmList decoded(int mode) { return kvgl::testing::decode_cgm(h.output(), mode); }

    DriverHarness h{kvgl::cgm::CGM_DRIVER};
};

std::vector<const CgmElement*> find(const CgmList& list, int cls, int id) {
    std::vector<const CgmElement*> found;
    for (const CgmElement& e : list)
        if (e.cls == cls && e.id == id) found.push_back(&e);
    return found;
}
// The pointers point into the list: never into a temporary one.
std::vector<const CgmElement*> find(CgmList&&, int, int) = delete;

// ---- encoder ---------------------------------------------------------------------------

TEST_F(CgmEncoder, ParameterEncodingsByHand) {
    struct Case {
        int mode;
        const char* what;
        std::function<void()> put;
        std::string expected;
    };
    const std::vector<Case> cases{
        {2, "0", [] { kvgl::cgm::CGM_PUT_INTEGER(0); }, "40"},
        {2, "5", [] { kvgl::cgm::CGM_PUT_INTEGER(5); }, "45"},
        {2, "-5", [] { kvgl::cgm::CGM_PUT_INTEGER(-5); }, "55"},
        {2, "16", [] { kvgl::cgm::CGM_PUT_INTEGER(16); }, "60 50"},
        {2, "32767", [] { kvgl::cgm::CGM_PUT_INTEGER(32767); }, "60 7F 7F 5F"},
        {2, "40000 clamped", [] { kvgl::cgm::CGM_PUT_INTEGER(40000); }, "60 7F 7F 5F"},
        {2, "-40000 clamped", [] { kvgl::cgm::CGM_PUT_INTEGER(-40000); }, "70 7F 7F 5F"},
        {2, "10.0", [] { kvgl::cgm::CGM_PUT_REAL(10.0f); }, "60 74 60 60 40"},
        {2, "-0.5", [] { kvgl::cgm::CGM_PUT_REAL(-0.5f); }, "71 60 60 40"},
        {2, "white", [] { kvgl::cgm::CGM_PUT_COLOUR(255, 255, 255); }, "7F 7F 7F 7F"},
        {2, "black", [] { kvgl::cgm::CGM_PUT_COLOUR(0, 0, 0); }, "40 40 40 40"},
        {2, "red", [] { kvgl::cgm::CGM_PUT_COLOUR(255, 0, 0); }, "64 64 64 64"},
        {2, "string", [] { kvgl::cgm::CGM_PUT_STRING("AB"); }, "1B 58 41 42 1B 5C"},
        {3, "integer -2", [] { kvgl::cgm::CGM_PUT_INTEGER(-2); }, "FF FE"},
        {3, "40000 clamped", [] { kvgl::cgm::CGM_PUT_INTEGER(40000); }, "7F FF"},
        {3, "-1.5", [] { kvgl::cgm::CGM_PUT_REAL(-1.5f); }, "FF FE 80 00"},
        {3, "0.25", [] { kvgl::cgm::CGM_PUT_REAL(0.25f); }, "00 00 40 00"},
        {3, "40000.0 clamped", [] { kvgl::cgm::CGM_PUT_REAL(40000.0f); }, "7F FF FF FF"},
        {3, "-40000.0 clamped", [] { kvgl::cgm::CGM_PUT_REAL(-40000.0f); }, "80 00 00 00"},
        {3, "colour", [] { kvgl::cgm::CGM_PUT_COLOUR(1, 2, 3); }, "01 02 03"},
        {3, "string", [] { kvgl::cgm::CGM_PUT_STRING("AB"); }, "02 41 42"},
        {3, "IEEE 10.0", [] { kvgl::cgm::cgm_put_ieee_real(10.0f); }, "41 20 00 00"},
    };
    for (const Case& c : cases) {
        encoder(c.mode);
        c.put();
        EXPECT_EQ(hex(held()), c.expected) << "mode " << c.mode << " " << c.what;
    }
}

TEST_F(CgmEncoder, ClearTextRecords) {
    struct Case {
        const char* what;
        std::function<void()> put;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"one integer", [] { kvgl::cgm::CGM_PUT_INTEGER(1); }, "         1\n"},
        {"nine integers",
         [] { kvgl::cgm::CGM_PUT_INTEGERS(std::array<int, 9>{1, 2, 3, 4, 5, 6, 7, 8, -9}); },
         "         1       2       3       4       5       6       7       8\n        -9\n"},
        {"real", [] { kvgl::cgm::CGM_PUT_REAL(10.0f); }, "         10.000\n"},
        {"small real", [] { kvgl::cgm::CGM_PUT_REAL(-0.00012345f); }, "    -0.00012345\n"},
        {"large real", [] { kvgl::cgm::CGM_PUT_REAL(-32767.0f); }, "       -32767.0\n"},
        {"point", [] { kvgl::cgm::CGM_PUT_POINT(1.42f, 1.0f); }, "    (     1.4200,     1.0000)\n"},
        {"colour", [] { kvgl::cgm::CGM_PUT_COLOUR(255, 255, 255); }, "    255,255,255\n"},
        {"string with a quote", [] { kvgl::cgm::CGM_PUT_STRING("a\"b"); }, "    \"a\"\"b\"\n"},
        {"enumeration", [] { kvgl::cgm::CGM_PUT_ENUM(2, "STROKE  "); }, "    STROKE\n"},
    };
    for (const Case& c : cases) {
        encoder(4);
        c.put();
        EXPECT_EQ(held(), c.expected) << c.what;
    }
}

TEST_F(CgmEncoder, BinaryElementForms) {
    // END PICTURE: the no-op word and a short header of length 0.
    encoder(3);
    kvgl::cgm::CGM_ELEMENT_HEADER(0, 5);
    kvgl::cgm::CGM_END_ELEMENT();
    EXPECT_EQ(hex(held()), "00 00 00 A0");
    // 31 parameter bytes: the long form, then one byte of padding.
    encoder(3);
    kvgl::cgm::CGM_ELEMENT_HEADER(0, 1);
    kvgl::cgm::CGM_PUT_STRING(std::string(30, 'x'));
    kvgl::cgm::CGM_END_ELEMENT();
    std::string b = held();
    ASSERT_EQ(b.size(), 4u + 31u + 1u);
    EXPECT_EQ(hex(b.substr(0, 4)), "00 3F 00 1F");
    EXPECT_EQ(b.back(), '\0');
    // One direct colour: short form, 3 bytes and one zero.
    encoder(3);
    kvgl::cgm::CGM_ELEMENT_HEADER(2, 7);
    kvgl::cgm::CGM_PUT_COLOUR(255, 255, 255);
    kvgl::cgm::CGM_END_ELEMENT();
    EXPECT_EQ(hex(held()), "00 00 20 E3 FF FF FF 00");
    // Character encoding: a line feed after every element.
    encoder(2);
    kvgl::cgm::CGM_ELEMENT_HEADER(0, 5);
    kvgl::cgm::CGM_END_ELEMENT();
    kvgl::cgm::CGM_ELEMENT_HEADER(5, 34);
    kvgl::cgm::CGM_END_ELEMENT();
    kvgl::cgm::CGM_ELEMENT_HEADER(4, 12);
    kvgl::cgm::CGM_END_ELEMENT();
    EXPECT_EQ(hex(held()), "30 24 0A 36 30 0A 34 20 0A");
}

// A colour table long enough to be written in several pieces keeps its
// own length and padding, and the next element starts on an even byte.
TEST_F(CgmEncoder, LongColourTableKeepsItsLength) {
    ASSERT_EQ(open({0, 3}), 0);
    const std::size_t before = h.output().size() + kvgl::cgm::cgm_driver_state().bytes.size();
    std::vector<int> colours;
    for (int k = 0; k < 251; ++k) colours.insert(colours.end(), {k, 255 - k, 7});
    kvgl::cgm::CGM_COLOUR_TABLE(5, colours, 251);  // indices 5..255: 755 bytes
    const std::string file = h.output();
    ASSERT_EQ(file.size(), before + 4 + 755 + 1);
    const std::string element = file.substr(before);
    EXPECT_EQ(hex(element.substr(0, 4)), "54 5F 02 F3");
    EXPECT_EQ(element.back(), '\0');
    end_metafile();
    const CgmList list = decoded(3);
    const auto tables = find(list, 5, 34);
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(tables[1]->numbers.size(), 1u + 3 * 251);
    EXPECT_EQ(tables[1]->numbers[0], 5);
    EXPECT_EQ(tables[1]->numbers[3 * 250 + 2], 5);  // green of the last: 255 - 250
    EXPECT_EQ(list.back().cls, 0);
    EXPECT_EQ(list.back().id, 2);
}

// ---- metafile frame ------------------------------------------------------------------------

TEST_F(CgmEncoder, DefaultsReplacementInTheByteEncodings) {
    ASSERT_EQ(open({0, 2}), 0);
    const std::string c = h.output();
    const std::size_t begin = c.find("\x31\x2B");
    ASSERT_NE(begin, std::string::npos);
    EXPECT_EQ(c.substr(begin + 2, 2), "\x33\x21");  // VDC REAL PRECISION right after it
    const std::size_t end = c.find("\x31\x2C");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(c[end + 2], '\n');
    // Each contained element has its line feed: VDC REAL PRECISION,
    // MARKER SIZE MODE, VDC EXTENT, TEXT PRECISION, CHARACTER SET INDEX 2,
    // COLOUR TABLE, and the line, marker, text and fill colours.
    EXPECT_EQ(std::count(c.begin() + static_cast<std::ptrdiff_t>(begin), c.begin() + static_cast<std::ptrdiff_t>(end),
                         '\n'),
              10);
}

TEST_F(CgmEncoder, BinaryDefaultsReplacementIsOneElement) {
    ASSERT_EQ(open({0, 3}), 0);
    end_metafile();
    const std::string file = h.output();
    const CgmList outer = kvgl::testing::decode_cgm_binary(file);
    // One BEGIN METAFILE DEFAULTS REPLACEMENT whose length covers the
    // elements inside it (the decoder lists it before and after them).
    EXPECT_EQ(find(outer, 1, 12).size(), 2u);
    const std::size_t at = file.find(std::string("\x11\x9F", 2));  // class 1 id 12, long form
    ASSERT_NE(at, std::string::npos);
    const std::size_t length = static_cast<unsigned char>(file[at + 2]) * 256u + static_cast<unsigned char>(file[at + 3]);
    const CgmList inner = kvgl::testing::decode_cgm_binary(file.substr(at + 4, length));
    ASSERT_EQ(inner.size(), 10u) << kvgl::testing::cgm_listing(inner);
    EXPECT_EQ(inner[0].cls * 100 + inner[0].id, 302);
    EXPECT_EQ(inner[2].cls * 100 + inner[2].id, 206);
    EXPECT_EQ(inner[4].cls * 100 + inner[4].id, 519);
    EXPECT_EQ(inner[5].cls * 100 + inner[5].id, 534);
    EXPECT_EQ(inner[5].numbers.size(), 1u + 24u);
    for (std::size_t k = 6; k < 10; ++k) EXPECT_EQ(inner[k].numbers, std::vector<double>{1});
}

TEST_F(CgmEncoder, ClearTextStart) {
    ASSERT_EQ(open({0, 4}), 0);
    const std::string t = h.output();
    EXPECT_EQ(t.substr(0, 97),
              " Beg_MF\n    \"CGM Mon Dec 14 01:02:03 2026\"\n ;\n MF_Version\n         1\n ;\n"
              " MF_Desc\n    \"KVGL-F: CGM");
    const std::vector<std::string> order{" Beg_MF\n", " MF_Version\n", " MF_Desc\n",
                                         " VDC_Type\n    REAL\n", " INTEGER_Prec\n", " REAL_Prec\n",
                                         " INDEX_Prec\n", " ColrPrec\n", " ColrIndexPrec\n",
                                         " MaxColrIndex\n       255\n", " ColrValueExt\n", " MF_ElemList\n    \"DRAWINGPLUS\"\n",
                                         " CharSetList\n    STD94\n    \"B\"\n", " BegMF_Defaults ;\n",
                                         " VDC_RealPrec\n", " MarkerSizeMode\n    ABSOLUTE\n",
                                         " VDC_Ext\n", " TextPrec\n    STROKE\n",
                                         " CharSetIndex\n         2\n ;\n", " ColrTable\n         0\n      0,  0,  0\n",
                                         " EndMF_Defaults\n ;\n", " BegPic\n    \"PICTURE 001\"\n",
                                         " BackColr\n      0,  0,  0\n", " BegPicBody\n ;\n"};
    std::size_t at = 0;
    for (const std::string& part : order) {
        const std::size_t found = t.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " after " << at << "\n"
                                            << t;
        at = found + part.size();
    }
}

TEST_F(CgmEncoder, BackgroundFollowsSchemeAndTablesFromIndexZero) {
    for (int scheme : {0, 1, 7}) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        g.set_option(3, 3);
        g.set_option(8, scheme);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        // A new table from index 0 during picture 1 colours picture 2 only.
        const std::vector<int> grey{9, 9, 9, 1, 2, 3};
        kvgl::cgm::CGM_COLOUR_TABLE(0, grey, 2);
        g.instruction(8, 4, 1);
        g.instruction(8, 4, 255);
        const CgmList list = kvgl::testing::decode_cgm_binary(g.output());
        const auto backgrounds = find(list, 2, 7);
        ASSERT_EQ(backgrounds.size(), 2u);
        const double first = scheme == 0 ? 0 : 255;
        EXPECT_EQ(backgrounds[0]->numbers, (std::vector<double>{first, first, first})) << scheme;
        EXPECT_EQ(backgrounds[1]->numbers, (std::vector<double>{9, 9, 9})) << scheme;
        const auto tables = find(list, 5, 34);
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_EQ(tables[0]->numbers[1], first);
        EXPECT_EQ(tables[0]->numbers[4], 255 - first);
    }
}

TEST_F(CgmEncoder, ColourTablesStopAt255) {
    ASSERT_EQ(open({0, 3}), 0);
    std::vector<int> colours(3 * 300, 4);
    kvgl::cgm::CGM_COLOUR_TABLE(10, colours, 300);
    kvgl::cgm::CGM_COLOUR_TABLE(256, colours, 1);
    kvgl::cgm::CGM_COLOUR_TABLE(-1, colours, 3);
    end_metafile();
    const CgmList list = decoded(3);
    const auto tables = find(list, 5, 34);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1]->numbers[0], 10);
    EXPECT_EQ(tables[1]->numbers.size(), 1u + 3u * 246u);
}

TEST_F(CgmEncoder, PicturesAndTheMetafileEnd) {
    // Code 255 with no picture open writes END METAFILE alone.
    ASSERT_EQ(open({0, 3}), 0);
    h.instruction(8, 4, 255);
    const std::size_t before = h.output().size();
    kvgl::cgm::CGM_BEGIN_PICTURE(255);
    EXPECT_EQ(hex(h.output().substr(before)), "00 00 00 40");
    // A metric page writes SCALING MODE (IEEE 10.0 in binary) in every
    // picture, an abstract page never.
    for (int metric : {0, 1}) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        g.set_option(2, metric);
        g.set_option(3, 3);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        g.instruction(8, 4, 1);
        g.instruction(8, 4, 2);
        g.instruction(8, 4, 255);
        const std::string file = g.output();
        const CgmList list = kvgl::testing::decode_cgm_binary(file);
        const auto scaling = find(list, 2, 1);
        ASSERT_EQ(scaling.size(), metric != 0 ? 3u : 0u);
        if (metric != 0) {
            EXPECT_EQ(scaling[2]->numbers, (std::vector<double>{1, 10.0}));
            EXPECT_NE(file.find(std::string("\x00\x01\x41\x20\x00\x00", 6)), std::string::npos);
        }
        const auto names = find(list, 0, 3);
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[2]->strings, (std::vector<std::string>{"PICTURE 003"}));
        EXPECT_EQ(find(list, 0, 5).size(), 3u);
        EXPECT_EQ(list.back().cls * 100 + list.back().id, 2);
    }
    // Past 999 the number shows as asterisks.
    talvex::reset_run_state();
    DriverHarness g{kvgl::cgm::CGM_DRIVER};
    g.set_option(3, 3);
    ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
    kvgl::cgm::cgm_driver_state().picture_count = 999;
    g.instruction(8, 4, 1);
    g.instruction(8, 4, 255);
    const CgmList pictures = kvgl::testing::decode_cgm_binary(g.output());
    const auto names = find(pictures, 0, 3);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1]->strings, (std::vector<std::string>{"PICTURE ***"}));
}

// ---- open and controls ------------------------------------------------------------------------

TEST_F(CgmEncoder, OpenOptions) {
    struct Case {
        std::vector<int> options;  // 2..7
        int mode;
        float width, height, unit;
        bool extent;
        int rx, ry;
    };
    // An abstract page is widened to a 16 : 9 picture (16 / 9 wide for the
    // default 1.42 x 1.00), a metric one keeps its extent.
    constexpr float wide = 16.0f / 9.0f;
    const std::vector<Case> cases{
        {{0, 5}, 2, wide, 1.0f, 1.0f, true, 512, 512},
        {{0, 0}, 2, wide, 1.0f, 1.0f, true, 512, 512},
        {{0, 4}, 4, wide, 1.0f, 1.0f, true, 512, 512},
        {{1, 3}, 3, 27.0f, 19.0f, 19.0f, true, 512, 512},
        {{1, 3, 0, 0, -30}, 3, 30.0f, 19.0f, 19.0f, false, 512, 512},
        {{0, 3, 0, 300, 178, 100}, 3, 1.78f, 1.0f, 1.0f, true, 512, 512},
        {{0, 3, 300, 0}, 3, wide, 1.0f, 1.0f, true, 300, 300},
        {{0, 3, 0, 0, 100, 141}, 3, 1.41f * wide, 1.41f, 1.0f, true, 512, 512},
    };
    for (const Case& c : cases) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        for (std::size_t k = 0; k < c.options.size(); ++k) g.set_option(static_cast<int>(k) + 2, c.options[k]);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        const kvgl::cgm::CGM_DRIVER_STATE& s = kvgl::cgm::cgm_driver_state();
        EXPECT_EQ(s.mode, c.mode);
        EXPECT_FLOAT_EQ(s.unit, c.unit);
        EXPECT_EQ(s.resolution_x, c.rx);
        EXPECT_EQ(s.resolution_y, c.ry);
        EXPECT_EQ(kvgl::device_interface().param(6), 1067);
        g.instruction(8, 4, 255);
        const CgmList list = kvgl::testing::decode_cgm(g.output(), c.mode);
        const auto extent = find(list, 2, 6);
        ASSERT_EQ(extent.size(), c.extent ? 1u : 0u) << c.options[1];
        if (c.extent) {
            ASSERT_EQ(extent[0]->numbers.size(), 4u);
            EXPECT_NEAR(extent[0]->numbers[2], c.width, 1e-4);
            EXPECT_NEAR(extent[0]->numbers[3], c.height, 1e-4);
        }
        EXPECT_EQ(find(list, 2, 1).size(), c.options[0] > 0 ? 1u : 0u);
    }
}

TEST_F(CgmEncoder, CapabilityReplies) {
    h.set_option(2, 1);
    h.set_option(4, 300);
    ASSERT_EQ(h.open(kvgl::cgm::CGM_TYPE), 0);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(25) = -77;
    h.control(65, {30, 0, 0});
    const std::vector<int> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(d.word(k), expected[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(d.word(25), -77);
    const float first[7] = {27.0f / 19.0f, 1.0f, 10000.0f, 0.19f, 1.0f / 300.1f, 10.0f, 1.0f / 300.1f};
    for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + k), first[k]) << k;
    for (int k = 0; k < 7; ++k) d.set_real(kvgl::ANSWER_REAL_FIRST + k, -1.0f);
    h.control(65, {0, 0, 2});
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 1), 1.0f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 2), -1.0f);
}

TEST_F(CgmEncoder, OutputThatCannotBeWrittenIsRefused) {
    // Standard output is no metafile: status 342, and no byte written there.
    std::vector<int> descriptors;
    kvgl::driver_io().write_fn = [&](int fd, const void*, std::size_t n) {
        descriptors.push_back(fd);
        return static_cast<ssize_t>(n);
    };
    h.set_option(1, 0);
    EXPECT_EQ(h.open(kvgl::cgm::CGM_TYPE), kvgl::FILE_ACCESS_STATUS);
    end_metafile();
    EXPECT_TRUE(descriptors.empty());
    EXPECT_EQ(h.status(), 0);
}

// ---- attribute cache and point lists ---------------------------------------------------------

TEST_F(CgmEncoder, AttributeCache) {
    for (int mode : {2, 3, 4}) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        g.set_option(3, mode);
        ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
        kvgl::cgm::CGM_DRIVER_STATE& s = kvgl::cgm::cgm_driver_state();
        kvgl::cgm::CGM_PUT_ATTRIBUTE("IPLCOL", 3);
        kvgl::cgm::CGM_PUT_ATTRIBUTE("IPLCOL", 3);
        s.line_width = 1.0f + 1e-5f * 0.99f;
        kvgl::cgm::CGM_PUT_ATTRIBUTE("CLWIDT", 0);
        s.line_width = 1.0f + 2e-5f;
        kvgl::cgm::CGM_PUT_ATTRIBUTE("CLWIDT", 0);
        s.marker_size = 0.5f;  // the picture's first marker size, and no second
        kvgl::cgm::CGM_PUT_ATTRIBUTE("CMARSZ", 0);
        kvgl::cgm::CGM_PUT_ATTRIBUTE("CMARSZ", 0);
        kvgl::cgm::CGM_PUT_ATTRIBUTE("IFAIS", 2);
        kvgl::cgm::CGM_PUT_ATTRIBUTE("NOSUCH", 2);
        g.instruction(8, 4, 1);
        s.marker_size = 0.5f;
        kvgl::cgm::CGM_PUT_ATTRIBUTE("CMARSZ", 0);
        g.instruction(8, 4, 255);
        const CgmList list = kvgl::testing::decode_cgm(g.output(), mode);
        const auto colours = find(list, 5, 4);  // the defaults' 1, then one 3
        ASSERT_EQ(colours.size(), 2u) << mode;
        EXPECT_EQ(colours[1]->numbers, std::vector<double>{3});
        const auto widths = find(list, 5, 3);
        ASSERT_EQ(widths.size(), 1u) << mode;
        EXPECT_NEAR(widths[0]->numbers[0], 1.00002, 2e-5);
        EXPECT_EQ(find(list, 5, 7).size(), 2u) << mode;  // the second picture writes it again
        const auto styles = find(list, 5, 22);
        ASSERT_EQ(styles.size(), 1u);
        EXPECT_EQ(styles[0]->numbers, std::vector<double>{1});
        if (mode == 4) {
            EXPECT_NE(g.output().find(" IntStyle\n    SOLID\n ;\n"), std::string::npos);
        }
    }
}

TEST_F(CgmEncoder, PointLists) {
    // Character encoding: the first point, then steps.
    ASSERT_EQ(open({0, 2}), 0);
    kvgl::cgm::CGM_DRIVER_STATE& s = kvgl::cgm::cgm_driver_state();
    s.points = {{1, 1}, {2, 3}, {2, 2}};
    kvgl::cgm::CGM_PUT_POINTS();
    EXPECT_EQ(s.pen, kvgl::cgm::CGM_PEN_UP);
    EXPECT_TRUE(s.points.empty());
    end_metafile();
    const CgmList steps = kvgl::testing::decode_cgm_character(h.output(), true);
    auto lines = find(steps, 4, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->numbers, (std::vector<double>{1, 1, 1, 2, 0, -1}));
    const CgmList absolute = decoded(2);
    lines = find(absolute, 4, 1);
    EXPECT_EQ(lines[0]->numbers, (std::vector<double>{1, 1, 2, 3, 2, 2}));

    // Binary: 3 points in the short form, 4 in the long form.
    for (int n : {3, 4}) {
        encoder(3);
        kvgl::cgm::cgm_driver_state().points.assign(static_cast<std::size_t>(n), {0.5f, 0.25f});
        kvgl::cgm::CGM_PUT_POINTS();
        const std::string b = held();
        if (n == 3) {
            EXPECT_EQ(hex(b.substr(0, 4)), "00 00 40 38");
            EXPECT_EQ(b.size(), 4u + 24u);
        } else {
            EXPECT_EQ(hex(b.substr(0, 4)), "40 3F 00 20");
            EXPECT_EQ(b.size(), 4u + 32u);
        }
    }
    // Clear text: one record a point.
    encoder(4);
    kvgl::cgm::cgm_driver_state().points = {{0, 0}, {1, 0.5f}};
    kvgl::cgm::CGM_PUT_POINTS();
    EXPECT_EQ(held(), " Line\n    (     0.0000,     0.0000)\n    (     1.0000,    0.50000)\n ;\n");
}

TEST_F(CgmEncoder, UpdateControlWritesOnlyARealList) {
    ASSERT_EQ(open({0, 3}), 0);
    kvgl::cgm::CGM_DRIVER_STATE& s = kvgl::cgm::cgm_driver_state();
    s.points = {{0.1f, 0.1f}};
    h.control(71);
    EXPECT_EQ(s.points.size(), 1u);
    s.points.push_back({0.2f, 0.2f});
    h.control(71);
    EXPECT_TRUE(s.points.empty());
    end_metafile();
    const CgmList list = decoded(3);
    EXPECT_EQ(find(list, 4, 1).size(), 1u);
}

TEST_F(CgmEncoder, PreparePolylineRestartsAtTheCurrentPoint) {
    ASSERT_EQ(open({0, 3}), 0);
    kvgl::cgm::CGM_DRIVER_STATE& s = kvgl::cgm::cgm_driver_state();
    s.points = {{0, 0}, {1, 0}};
    s.current = {1, 0};
    s.line_type = 3;
    s.pen = kvgl::cgm::CGM_PEN_DOWN;
    kvgl::cgm::CGM_PREPARE_POLYLINE(0);  // a type change writes the list, then LINE TYPE
    ASSERT_EQ(s.points.size(), 1u);
    EXPECT_EQ(s.points[0].x, 1.0f);
    end_metafile();
    const CgmList list = decoded(3);
    std::size_t line = 0, type = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].cls == 4 && list[k].id == 1) line = k;
        if (list[k].cls == 5 && list[k].id == 2) type = k;
    }
    EXPECT_GT(line, 0u);
    EXPECT_EQ(type, line + 1);
    EXPECT_EQ(list[type].numbers, std::vector<double>{3});
}

// ---- the frame picture in three encodings, and LibreOffice ---------------------------------

// The shared picture's frame, red line, blue triangle and green square,
// written through the attribute cache, element headers and point lists.
void frame_picture(DriverHarness& g, int mode) {
    g.set_option(3, mode);
    g.set_option(6, 178);
    g.set_option(7, 100);
    g.set_option(8, 1);
    ASSERT_EQ(g.open(kvgl::cgm::CGM_TYPE), 0);
    kvgl::cgm::CGM_DRIVER_STATE& s = kvgl::cgm::cgm_driver_state();
    auto line = [&](int colour, std::vector<kvgl::cgm::CgmPoint> points) {
        kvgl::cgm::CGM_PUT_ATTRIBUTE("IPLCOL", colour);
        s.points = std::move(points);
        kvgl::cgm::CGM_PUT_POINTS();
    };
    s.line_width = 2.0f;
    kvgl::cgm::CGM_PUT_ATTRIBUTE("CLWIDT", 0);
    line(1, {{0.02f, 0.02f}, {0.98f, 0.02f}, {0.98f, 0.98f}, {0.02f, 0.98f}, {0.02f, 0.02f}});
    line(2, {{0.1f, 0.2f}, {0.9f, 0.2f}});
    kvgl::cgm::CGM_PUT_ATTRIBUTE("IFAIS", 2);
    kvgl::cgm::CGM_PUT_ATTRIBUTE("IFACI", 4);
    kvgl::cgm::CGM_ELEMENT_HEADER(4, 7);
    s.polygon = true;
    s.points = {{0.1f, 0.4f}, {0.4f, 0.4f}, {0.25f, 0.65f}};
    kvgl::cgm::CGM_PUT_POINTS();
    s.polygon = false;
    line(3, {{0.55f, 0.4f}, {0.85f, 0.4f}, {0.85f, 0.7f}, {0.55f, 0.7f}, {0.55f, 0.4f}});
    g.instruction(8, 4, 255);
    g.operate(kvgl::OP_CLOSE);
}

TEST_F(CgmEncoder, ThreeEncodingsListTheSameElements) {
    CgmList lists[3];
    for (int mode : {2, 3, 4}) {
        talvex::reset_run_state();
        DriverHarness g{kvgl::cgm::CGM_DRIVER};
        frame_picture(g, mode);
        lists[mode - 2] = kvgl::testing::decode_cgm(g.output(), mode);
    }
    ASSERT_EQ(find(lists[1], 4, 7).size(), 1u);
    EXPECT_EQ(find(lists[1], 4, 7)[0]->numbers.size(), 6u);
    EXPECT_EQ(kvgl::testing::compare_cgm(lists[0], lists[1], 8.0 / 65536, 0.0), "");
    EXPECT_EQ(kvgl::testing::compare_cgm(lists[2], lists[1], 1.0 / 65536, 5e-5), "");
}

TEST_F(CgmEncoder, BinaryFrameConvertsWithLibreOffice) {
    frame_picture(h, 3);
    if (!kvgl::testing::have_tool("soffice"))
        GTEST_SKIP() << "soffice not found (Debian libreoffice-impress-nogui): binary CGM check skipped";
    if (!kvgl::testing::have_tool("pdftoppm")) GTEST_SKIP() << "pdftoppm not found (Debian poppler-utils)";
    e2e::ScratchDir dir;
    dir.write("p.cgm", h.output());
    const std::string in = "cd '" + dir.path().string() + "' && ";
    const std::string convert = in +
                                "soffice --headless --norestore -env:UserInstallation=file://$PWD/lo-profile "
                                "--convert-to pdf --outdir . p.cgm > lo.out 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0) << dir.read("lo.out");
    ASSERT_FALSE(dir.read("p.pdf").empty()) << dir.read("lo.out");
    const std::string render = in + "pdftoppm -r 100 -png p.pdf p > pp.out 2>&1 && " + PNG_PROBE_EXE +
                               " p-1.png > probe.out 2>&1";
    EXPECT_EQ(std::system(render.c_str()), 0) << dir.read("pp.out") << dir.read("probe.out");
}

}  // namespace

}  // namespace cgm_encoder_tests
