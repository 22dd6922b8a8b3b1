// ctest-labels: printer_driver
// The printer driver on the virtual printer (A4, 600 dots per inch),
// driven through DriverHarness and, for the whole road, through the kernel
// with kvgl_testpic.  Values are hand-computed from the paper: the page is
// 4914 x 6969 pixels, so the page scale S is 4913.  The PDF files are read
// back with poppler-utils (pdfinfo, pdftoppm), never with Cairo.
#include "graphics/drivers/prn_driver.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <utility>

#include "app/shared_blocks.hpp"
#include "driver_harness.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/prn_layer.hpp"
#include "platform/winsys/winsys.hpp"
#include "printer_entry_support.hpp"
#include "win_layer_support.hpp"

namespace prn_driver_tests {

namespace {

using kvgl::testing::DriverHarness;
using kvgl::testing::have_tool;
using screen_test::Image;
using screen_test::Rgb;
namespace fs = std::filesystem;

constexpr int S = 4913;  // min(4914, 6969) - 1

class PrinterDriver : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        old_dir_ = fs::current_path();
        fs::current_path(dir_.path());
        set_entry(std::nullopt);
        harness = std::make_unique<DriverHarness>([](int& op) { kvgl::PRINTER_DRIVER(op); });
    }
    void TearDown() override {
        harness.reset();
        fs::current_path(old_dir_);
        talvex::reset_run_state();
    }
    // The TALVEX_PRINTER that the printer sees (none: the default entry).
    void set_entry(std::optional<std::string> entry) { printer_test::set_printer_entry(std::move(entry)); }
    int open() { return harness->open(kvgl::PRINTER_TYPE); }
    // The kernel's end of the workstation: final page end, then close.
    void close() {
        harness->instruction(8, 4, 255);
        harness->operate(kvgl::OP_CLOSE);
    }
    void clear() { harness->instruction(8, 4, 0); }
    void line(float x0, float y0, float x1, float y1) {
        harness->move(x0, y0);
        harness->draw(x1, y1);
    }
    void square(int colour, float x, float y, float side) {
        harness->instruction(11, 0, 0, {colour});
        harness->instruction(8, 11, 1);
        harness->move(x, y);
        harness->draw(x + side, y);
        harness->draw(x + side, y + side);
        harness->draw(x, y + side);
        harness->draw(x, y);
        harness->instruction(8, 11, 0);
    }
    std::vector<std::string> pdfs() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().extension() == ".pdf" || e.path().extension() == ".bak")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    int run(const std::string& command) {
        return std::system(("cd '" + dir_.path().string() + "' && " + command).c_str());
    }
    // The first page of a PDF file rendered by pdftoppm at dpi; crop, when
    // given, is "-x X -y Y -W W -H H".
    Image render(const std::string& pdf, int dpi, const std::string& crop = "") {
        EXPECT_EQ(run("pdftoppm -r " + std::to_string(dpi) + " " + crop + " -png -singlefile " + pdf +
                      " r > pp.out 2>&1"),
                  0)
            << dir_.read("pp.out");
        return screen_test::read_png(dir_ / "r.png");
    }
    // pdfinfo's page count and size; false when it cannot read the file.
    bool info(const std::string& pdf, int& pages, double& width, double& height) {
        if (run("pdfinfo " + pdf + " > info.txt 2>&1") != 0) return false;
        const std::string text = dir_.read("info.txt");
        std::smatch m;
        if (!std::regex_search(text, m, std::regex(R"(Pages:\s+(\d+))"))) return false;
        pages = std::stoi(m[1]);
        if (!std::regex_search(text, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) return false;
        width = std::stod(m[1]);
        height = std::stod(m[2]);
        return true;
    }
    void need_poppler() {
        if (!have_tool("pdftoppm") || !have_tool("pdfinfo"))
            GTEST_SKIP() << "pdftoppm or pdfinfo missing: install the Debian package poppler-utils";
    }

    e2e::ScratchDir dir_;
    fs::path old_dir_;
    std::unique_ptr<DriverHarness> harness;
};

TEST_F(PrinterDriver, OpenAnswersRepliesCapabilitiesAndDefaultColours) {
    ASSERT_EQ(open(), 0);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    EXPECT_EQ((std::array<int, 3>{d.param(4), d.param(5), d.param(6)}), (std::array<int, 3>{4, 289, 35}));

    d.word(25) = -5;
    harness->control(65, {24, 0, 6});
    const std::array<int, 24> expected = {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, 0, 255, 2, 2, 0, 0, 1, 4095};
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(d.word(k), expected[static_cast<std::size_t>(k - 1)]) << "word " << k;
    EXPECT_EQ(d.word(25), -5);
    // [hand, S = 4913]: 4913 / S, 6968 / S, 10000, 208 S / 4913 / 1000, 1 / S, 0.1.
    const std::array<float, 6> reals = {1.0f, 1.418278f, 10000.0f, 0.208f, 0.000203542f, 0.1f};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + k), reals[static_cast<std::size_t>(k)], 2e-6f * reals[k])
            << "real " << k + 1;
    harness->control(65, {25, 0, 0});
    EXPECT_EQ(d.word(25), 1);

    // Colours 2 ... 15 are the screen's first 14; 16 keeps the layer's.
    const auto& c = kvgl::prn_state().colours;
    EXPECT_EQ(c[2] & 0xFFFFFF, 0x0000FFu);   // (255, 0, 0)
    EXPECT_EQ(c[15] & 0xFFFFFF, 0x2A2AA5u);  // (165, 42, 42)
    EXPECT_EQ(c[16], 0u);
}

// Clears start a new document only after drawing; pixel rows do not count
// as drawing; every picture on its own page is one numbered file.
TEST_F(PrinterDriver, ClearsMakeOneDocumentPerDrawnPage) {
    ASSERT_EQ(open(), 0);
    clear();
    clear();
    EXPECT_TRUE(kvgl::printer_state().page_blank);
    harness->picture(1);
    const std::vector<std::int32_t> row = {0, 100, 2, 3, 4, 2, 3, 4};
    harness->instruction(11, 6, 0, row);
    harness->picture(0);
    EXPECT_TRUE(kvgl::printer_state().page_blank);
    clear();
    EXPECT_TRUE(pdfs().empty());
    for (int k = 0; k < 3; ++k) {
        if (k > 0) clear();
        harness->picture(1);
        line(0.1f, 0.1f, 0.9f, 0.1f + 0.1f * k);
        harness->picture(0);
    }
    close();
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf", "talvex_print_002.pdf",
                                                "talvex_print_003.pdf"}));
}

TEST_F(PrinterDriver, OpenAndCloseWithoutDrawingLeaveNoFileAndAStaleFileIsKept) {
    dir_.write("talvex_print_001.pdf", "stale");
    ASSERT_EQ(open(), 0);
    close();
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf"}));
    ASSERT_EQ(open(), 0);
    harness->picture(1);
    line(0.1f, 0.1f, 0.9f, 0.9f);
    harness->picture(0);
    close();
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf", "talvex_print_001.pdf.bak"}));
    EXPECT_EQ(dir_.read("talvex_print_001.pdf.bak"), "stale");
    EXPECT_EQ(dir_.read("talvex_print_001.pdf").substr(0, 5), "%PDF-");
}

// A text only measured (control 74) still makes its page a page: the
// page-blank flag is false at the start of the run, so the clear asks for a
// new page and the layer ends the measured one.
TEST_F(PrinterDriver, APageWithAMeasuredTextStillEndsAsAPage) {
    ASSERT_EQ(open(), 0);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 'A';
    d.word(2) = 'B';
    harness->control(74, {-2, kvgl::real_word(0.1f), 0, 0, kvgl::real_word(0.02f)});
    EXPECT_GT(kvgl::word_real(d.param(2)), 0.0f);
    clear();
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf"}));
    close();
    EXPECT_EQ(pdfs().size(), 1u);
}

// After a new page a marker drawn before any marker size has all its
// points at its centre; with a size of 0.03 it spans 4 u = 144 pixels.
TEST_F(PrinterDriver, AMarkerAfterANewPageIsDrawnAtItsCentre) {
    need_poppler();
    ASSERT_EQ(open(), 0);
    harness->picture(1);
    harness->reals(4, 6, {0.03f});
    harness->move(0.5f, 0.5f);
    harness->instruction(8, 0, 5);
    harness->picture(0);
    clear();
    harness->picture(1);
    harness->move(0.5f, 0.5f);
    harness->instruction(8, 0, 5);
    harness->picture(0);
    close();
    ASSERT_EQ(pdfs().size(), 2u);
    int x0, y0, x1, y1;
    // 600 dpi: marker half M = int(0.03 x 4913) / 2 = 73, u = 36, side 144 (+ 3 of the pen).
    // The 200 x 200 pixels around the centre: int(0.5 x 4913 + 0.5) = 2457,
    // 23 + 2457 = 2480 across and 7015 - 2457 - 23 = 4535 down.
    const std::string crop = "-x 2380 -y 4435 -W 200 -H 200";
    const Image sized = render("talvex_print_001.pdf", 600, crop);
    ASSERT_TRUE(sized.ink_box(screen_test::WHITE, x0, y0, x1, y1));
    EXPECT_NEAR(x1 - x0 + 1, 147, 2);
    EXPECT_NEAR(y1 - y0 + 1, 147, 2);
    const Image unsized = render("talvex_print_002.pdf", 600, crop);
    ASSERT_TRUE(unsized.ink_box(screen_test::WHITE, x0, y0, x1, y1));
    // A dot of the pen (3 pixels).
    EXPECT_LE(x1 - x0 + 1, 5);
    EXPECT_LE(y1 - y0 + 1, 5);
    // At the centre.
    EXPECT_NEAR(2380 + (x0 + x1) / 2.0, 2480, 3);
    EXPECT_NEAR(4435 + (y0 + y1) / 2.0, 4535, 3);
}

// Orientation 2 on portrait paper: the page is turned, the longer side is
// the width, and a horizontal line of the drawing runs down the paper.
TEST_F(PrinterDriver, LandscapeOnPortraitPaperTurnsThePage) {
    need_poppler();
    harness->set_option(9, 2);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(kvgl::prn_state().mode, -1);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    harness->control(65, {0, 0, 2});
    // max x 6968 and max y 4913 over S = 4913.
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST), 6968.0f / S, 1e-6f);
    EXPECT_FLOAT_EQ(d.real(kvgl::ANSWER_REAL_FIRST + 1), 1.0f);
    harness->picture(1);
    line(0.1f, 0.5f, 1.3f, 0.5f);
    harness->picture(0);
    close();
    int pages = 0;
    double w = 0, h = 0;
    ASSERT_TRUE(info("talvex_print_001.pdf", pages, w, h)) << dir_.read("info.txt");
    EXPECT_EQ(pages, 1);
    EXPECT_LT(w, h);  // the paper stays portrait
    const Image image = render("talvex_print_001.pdf", 50);
    int x0, y0, x1, y1;
    ASSERT_TRUE(image.ink_box(screen_test::WHITE, x0, y0, x1, y1));
    // 1.2 x 4913 pixels at 600 dpi = 491 pixels at 50 dpi, down the page.
    EXPECT_LE(x1 - x0, 2);
    EXPECT_NEAR(y1 - y0, 1.2 * S / 12, 3);
    // x of the drawing 0.1 lies 23 + int(0.1 S + 0.5) = 514 pixels from the top.
    EXPECT_NEAR(y0, 514 / 12.0, 2);
}

// Colours 2, 3 and 4 render red, green and blue in pdftoppm's output, and
// pdfinfo reads one A4 page.
TEST_F(PrinterDriver, DefaultColoursRenderAsRedGreenAndBlue) {
    need_poppler();
    ASSERT_EQ(open(), 0);
    harness->picture(1);
    square(2, 0.1f, 0.1f, 0.2f);
    square(3, 0.4f, 0.1f, 0.2f);
    square(4, 0.7f, 0.1f, 0.2f);
    harness->picture(0);
    close();
    int pages = 0;
    double w = 0, h = 0;
    ASSERT_TRUE(info("talvex_print_001.pdf", pages, w, h)) << dir_.read("info.txt");
    EXPECT_EQ(pages, 1);
    EXPECT_DOUBLE_EQ(w, 595.28);
    EXPECT_DOUBLE_EQ(h, 841.89);
    const Image image = render("talvex_print_001.pdf", 60);  // 10 printer pixels a pixel
    // Centres at x 0.2, 0.5, 0.8 and y 0.2: (23 + 0.2 S) / 10 across, (7015 - 23 - 0.2 S) / 10 down.
    const int y = static_cast<int>((7015 - 23 - 0.2 * S) / 10);
    const std::array<std::pair<float, Rgb>, 3> probes = {
        {{0.2f, screen_test::RED}, {0.5f, screen_test::GREEN}, {0.8f, screen_test::BLUE}}};
    for (const auto& [fx, colour] : probes)
        EXPECT_EQ(image.at(static_cast<int>((23 + fx * S) / 10), y), colour) << "at x " << fx;
}

// An entry whose port lies in a missing directory: the open succeeds and
// the picture goes to a PDF file in the working directory; the missing
// directory is not made.
TEST_F(PrinterDriver, AStemInAMissingFolderPrintsToTheWorkingFolder) {
    set_entry("PDF,cairo," + (dir_ / "missing/p").string());
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(harness->status(), 0);
    harness->picture(1);
    line(0.1f, 0.1f, 0.9f, 0.9f);
    harness->picture(0);
    clear();
    close();
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf"}));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    // An entry that lacks a field or names another driver is said and
    // prints to PDF files: the open succeeds.
    for (const char* entry : {"PDF", "PDF,cairo", "", "PDF,spool,p"}) {
        set_entry(entry);
        EXPECT_EQ(open(), 0) << entry;
    }
    set_entry(std::nullopt);
    ASSERT_EQ(open(), 0);
    harness->picture(1);
    line(0.1f, 0.1f, 0.9f, 0.9f);
    harness->picture(0);
    close();
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf", "talvex_print_002.pdf"}));
}

// An entry longer than the 120 characters of the printer profile: its stem
// is taken whole, and the document is made under it, not under a stem cut
// short in another folder.
TEST_F(PrinterDriver, ALongStemIsTakenWhole) {
    const fs::path folder = dir_ / std::string(130, 'f');
    fs::create_directories(folder);
    set_entry("PDF,cairo," + (folder / "plots").string());
    ASSERT_EQ(open(), 0);
    harness->picture(1);
    line(0.1f, 0.1f, 0.9f, 0.9f);
    harness->picture(0);
    close();
    EXPECT_TRUE(fs::exists(folder / "plots_001.pdf"));
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
        if (!e.is_directory()) made.push_back(e.path().lexically_relative(dir_.path()).string());
    EXPECT_EQ(made, (std::vector<std::string>{(fs::path(std::string(130, 'f')) / "plots_001.pdf").string()}));
}

// A document that cannot be put in place (its predecessor cannot be kept,
// since a directory holds the .bak name) is reported once as error 035,
// severity 2; the run goes on, the predecessor is untouched and the rest of
// that open's output is dropped.
TEST_F(PrinterDriver, AFailedDocumentEndIsReportedOnceAndLaterOutputDropped) {
    dir_.write("talvex_print_001.pdf", "stale");
    fs::create_directory(dir_ / "talvex_print_001.pdf.bak");
    dir_.write("talvex_print_001.pdf.bak/keep", "x");
    ASSERT_EQ(open(), 0);
    for (int k = 0; k < 2; ++k) {
        harness->picture(1);
        line(0.1f, 0.1f, 0.9f, 0.9f);
        harness->picture(0);
        clear();
        if (k == 0) {
            EXPECT_EQ(kvgl::graphics_state().error_number, 35);
            EXPECT_EQ(kvgl::graphics_state().error_severity, 2);
            kvgl::graphics_state().error_number = 0;
        }
    }
    close();
    EXPECT_EQ(kvgl::graphics_state().error_number, 0);  // not reported again
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf", "talvex_print_001.pdf.bak"}));
    EXPECT_EQ(dir_.read("talvex_print_001.pdf"), "stale");
    // No temporary file stays behind.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_.path())) entries += e.path().filename() != "talvex_print_001.pdf";
    EXPECT_EQ(entries, 1);
    // The next open prints again.
    fs::remove_all(dir_ / "talvex_print_001.pdf.bak");
    ASSERT_EQ(open(), 0);
    harness->picture(1);
    line(0.1f, 0.1f, 0.9f, 0.9f);
    harness->picture(0);
    close();
    EXPECT_EQ(dir_.read("talvex_print_002.pdf").substr(0, 5), "%PDF-");
}

// The whole road through the kernel: kvgl_testpic draws the test picture
// on workstation type 6 with TALVEX_PRINTER unset; one A4 page that passes
// the probe.  With the port in a missing directory the picture goes to the
// working directory, and the program says why.
TEST_F(PrinterDriver, TestProgramPrintsTheTestPicture) {
    need_poppler();
    ASSERT_EQ(run(std::string("env -u TALVEX_PRINTER ") + KVGL_TESTPIC_EXE + " 6 - > out.txt 2>&1"), 0)
        << dir_.read("out.txt");
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf"}));
    int pages = 0;
    double w = 0, h = 0;
    ASSERT_TRUE(info("talvex_print_001.pdf", pages, w, h)) << dir_.read("info.txt");
    EXPECT_EQ(pages, 1);
    EXPECT_DOUBLE_EQ(w, 595.28);
    EXPECT_DOUBLE_EQ(h, 841.89);
    ASSERT_EQ(run("pdftoppm -r 100 -png talvex_print_001.pdf p > pp.out 2>&1"), 0) << dir_.read("pp.out");
    EXPECT_EQ(run(std::string(PNG_PROBE_EXE) + " p-1.png > probe.txt 2>&1"), 0) << dir_.read("probe.txt");

    fs::remove(dir_ / "talvex_print_001.pdf");
    ASSERT_EQ(run(std::string("TALVEX_PRINTER=PDF,cairo,/nonexistent/p ") + KVGL_TESTPIC_EXE +
                  " 6 - > bad.txt 2>&1"),
              0)
        << dir_.read("bad.txt");
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"talvex_print_001.pdf"}));
    EXPECT_NE(dir_.read("bad.txt").find("(the folder /nonexistent does not exist)"), std::string::npos)
        << dir_.read("bad.txt");
}

}  // namespace

}  // namespace prn_driver_tests
