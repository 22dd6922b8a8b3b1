// ctest-labels: printer_driver
// The printer layer on the virtual printer: the default-printer entry, the
// open's arithmetic on the 600 dpi A4 paper (hand-computed), the turned
// page, and which drawing makes a page worth a document.
#include "graphics/drivers/prn_layer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "app/shared_blocks.hpp"
#include "platform/winsys/winsys.hpp"
#include "support/scratch.hpp"
#include "printer_entry_support.hpp"

namespace prn_layer_tests {

namespace {

namespace fs = std::filesystem;

TEST(PrinterEntry, SplitsDeviceDriverAndPort) {
    struct Case {
        const char* entry;
        bool ok;
        const char* device;
        const char* driver;
        const char* port;
    };
    const Case cases[] = {
        {"PDF,cairo,out/p", true, "PDF", "cairo", "out/p"},
        {"HP LaserJet 4,cairo,p", true, "HP LaserJet 4", "cairo", "p"},  // only "," ends the device
        {"PDF,cairo out/p", true, "PDF", "cairo", "out/p"},              // a blank ends the driver
        {"PDF,cairo,out/p rest", true, "PDF", "cairo", "out/p"},         // ... and the port
        {"PDF", false, "", "", ""},
        {"PDF,cairo", false, "", "", ""},
        {"PDF,cairo,", false, "", "", ""},
        {"", false, "", "", ""},
        {",,,", false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string device, driver, port;
        EXPECT_EQ(kvgl::PRN_SPLIT_ENTRY(c.entry, device, driver, port), c.ok) << c.entry;
        if (!c.ok) continue;
        EXPECT_EQ(device, c.device) << c.entry;
        EXPECT_EQ(driver, c.driver) << c.entry;
        EXPECT_EQ(port, c.port) << c.entry;
    }
}

class PrinterLayer : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        old_dir_ = fs::current_path();
        fs::current_path(dir_.path());
        set_entry(std::nullopt);
        kvgl::prn_init(0, 0);
    }
    void TearDown() override {
        kvgl::prn_close();
        fs::current_path(old_dir_);
        talvex::reset_run_state();
    }
    // The TALVEX_PRINTER that the printer sees (none: the default entry).
    void set_entry(std::optional<std::string> entry) { printer_test::set_printer_entry(std::move(entry)); }
    int open(int request, int orientation) {
        int status = 99;
        caps_.fill(-1);
        kvgl::prn_open(request, orientation, caps_.data(), status);
        return status;
    }
    int pdf_count() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_.path())) n += e.path().extension() == ".pdf";
        return n;
    }
    std::array<int, 5> caps_{};
    e2e::ScratchDir dir_;
    fs::path old_dir_;
};

// [hand] 600 dpi A4: pen unit int(4960 / 210 / 10 x 1.5) = int(3.54) = 3;
// margins 4960 / 210 = 23 and 7015 / 297 = 23; 256 colours.
TEST_F(PrinterLayer, OpenArithmeticOnA4At600Dpi) {
    ASSERT_EQ(open(0, 1), 0);
    const kvgl::PRN_STATE& s = kvgl::prn_state();
    EXPECT_EQ(s.pen_unit, 3);
    EXPECT_EQ(s.mx, 23);
    EXPECT_EQ(s.my, 23);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(caps_, (std::array<int, 5>{4914, 6969, 208, 255, 255}));
    EXPECT_TRUE(s.palette);
    EXPECT_EQ(s.colours[0] & 0xFFFFFF, 0xFFFFFFu);  // white
    EXPECT_EQ(s.colours[1] & 0xFFFFFF, 0u);         // black

    struct Case {
        int request, count;
        bool palette;
    };
    for (const Case c : {Case{15, 16, true}, Case{1, 2, false}, Case{-1, 256, false}, Case{300, 301, true}}) {
        ASSERT_EQ(open(c.request, 1), 0);
        EXPECT_EQ(caps_[3], c.count - 1) << c.request;
        EXPECT_EQ(caps_[4], c.count - 1) << c.request;
        EXPECT_EQ(kvgl::prn_state().palette, c.palette) << c.request;
    }
}

// Orientation 2 on portrait paper gives mode -1, orientation 1 on landscape
// paper mode 1; either way the capabilities describe the drawing asked for.
TEST_F(PrinterLayer, OrientationAgainstThePaperTurnsTheDrawing) {
    struct Case {
        bool landscape_paper;
        int orientation, mode;
        std::array<int, 5> caps;
    };
    const Case cases[] = {
        {false, 2, -1, {6969, 4914, 295, 255, 255}},
        {false, 0, 0, {4914, 6969, 208, 255, 255}},
        {true, 1, 1, {4914, 6969, 208, 255, 255}},
        {true, 2, 0, {6969, 4914, 295, 255, 255}},
    };
    for (const Case& c : cases) {
        winsys::PrinterPaper& paper = winsys::printer_paper();
        paper = winsys::PrinterPaper{};
        if (c.landscape_paper) {
            std::swap(paper.width, paper.height);
            std::swap(paper.width_mm, paper.height_mm);
        }
        ASSERT_EQ(open(0, c.orientation), 0);
        EXPECT_EQ(kvgl::prn_state().mode, c.mode) << c.landscape_paper << " " << c.orientation;
        EXPECT_EQ(caps_, c.caps) << c.landscape_paper << " " << c.orientation;
        // The pen unit comes from the paper's own horizontal resolution.
        EXPECT_EQ(kvgl::prn_state().pen_unit, 3);
    }
}

// Polylines, polygons and texts (also only measured) make the page a page
// of its own document; pixel rows do not.
TEST_F(PrinterLayer, WhatMarksThePageUsed) {
    const int x[] = {0, 100}, y[] = {0, 100};
    const int pen[3] = {1, 1, 1};
    const int pixels[] = {2, 3, 4};
    const int chars[] = {'A', 'B'};
    const int attributes[7] = {100, 100, 1, 0, 20, 0, 0};
    int width = 0;
    ASSERT_EQ(open(0, 1), 0);
    kvgl::prn_init_font();

    kvgl::prn_pixel_row(10, 10, pixels, 3);
    kvgl::prn_new_page();
    EXPECT_EQ(pdf_count(), 0);

    kvgl::prn_text(chars, 2, attributes, 0, 0, width);
    EXPECT_GT(width, 0);
    kvgl::prn_new_page();
    EXPECT_EQ(pdf_count(), 1);

    kvgl::prn_polyline(x, y, 2, pen);
    kvgl::prn_new_page();
    kvgl::prn_fill_polygon(x, y, 2, 2, 1);
    kvgl::prn_close();
    EXPECT_EQ(pdf_count(), 3);
    EXPECT_TRUE(fs::exists(dir_ / "talvex_print_003.pdf"));
}

// A stem in a missing folder prints to the working folder: the open
// succeeds and the missing folder is not made.  Only a working folder that
// cannot take the file either fails the open: status -1, no printer, no
// file.  (An entry that lacks a field or names another driver prints to
// PDF files.)
TEST_F(PrinterLayer, AnOpenThatCannotPrintAnswersMinusOne) {
    set_entry("PDF,cairo," + (dir_ / "no/such/p").string());
    EXPECT_EQ(open(0, 1), 0);
    EXPECT_NE(kvgl::prn_state().printer, 0);
    kvgl::prn_close();
    EXPECT_FALSE(fs::exists(dir_ / "no"));
    if (::geteuid() != 0) {
        fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(open(0, 1), -1);
        EXPECT_EQ(kvgl::prn_state().printer, 0);
        fs::permissions(dir_.path(), fs::perms::owner_all);
    }
    kvgl::prn_close();
    EXPECT_EQ(pdf_count(), 0);
}

}  // namespace

}  // namespace prn_layer_tests
