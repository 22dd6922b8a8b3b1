// ctest-labels: printer_driver
// The virtual printer: the default-printer entry from the environment, and
// print documents that become numbered PDF files only when they hold a page,
// checked with pdfinfo (poppler-utils).
#include "platform/winsys/printer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "platform/winsys/winsys.hpp"
#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace printer_tests {

namespace {

namespace fs = std::filesystem;

bool have_tool(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

class VirtualPrinter : public ::testing::Test {
protected:
    void SetUp() override { winsys::reset_printers(); }
    void TearDown() override {
        winsys::reset_printers();
        winsys::reset_queries();
    }
    // The names in the scratch directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // One document of `pages` pages with a line on each.
    bool document(winsys::PrinterId p, int pages) {
        if (!winsys::printer_start_doc(p, "KVGL Printer")) return false;
        for (int k = 0; k < pages; ++k) {
            EXPECT_TRUE(winsys::printer_start_page(p));
            winsys::printer_polyline(p, {{100, 100}, {2000, 100}}, 0x0000FF, 3, winsys::LineStyle::Solid);
            EXPECT_TRUE(winsys::printer_end_page(p));
        }
        return winsys::printer_end_doc(p);
    }
    std::string port() const { return (dir_.path() / "talvex_print").string(); }
    e2e::ScratchDir dir_;
};

TEST_F(VirtualPrinter, EntryComesFromTheEnvironmentElseTheDefault) {
    winsys::Queries q;
    std::optional<std::string> value;
    q.environment = [&value](const std::string& name) {
        return name == "TALVEX_PRINTER" ? value : std::optional<std::string>{};
    };
    winsys::set_queries(q);
    EXPECT_EQ(winsys::printer_profile_device(), ",cups,talvex_print");
    value = "Office,cairo,/tmp/out";
    EXPECT_EQ(winsys::printer_profile_device(), "Office,cairo,/tmp/out");
}

TEST_F(VirtualPrinter, ADriverNotServedOrWithoutPortPrintsToPdfFilesAndSaysSo) {
    EXPECT_NE(winsys::printer_create("spool", "PDF", port()), 0);
    EXPECT_NE(winsys::printer_create("cairo", "PDF", ""), 0);
    EXPECT_EQ(winsys::printer_take_notices().size(), 2u);
    EXPECT_TRUE(winsys::printer_take_notices().empty());
    const winsys::PrinterId p = winsys::printer_create("cairo", "PDF", port());
    ASSERT_NE(p, 0);
    const winsys::PrinterPaper paper = winsys::printer_device_paper(p);
    EXPECT_EQ(paper.width, 4960);
    EXPECT_EQ(paper.height, 7015);
    EXPECT_EQ(paper.width_mm, 210);
    EXPECT_EQ(paper.height_mm, 297);
    EXPECT_EQ(paper.bits_per_pixel, 24);
}

// Documents with a page are numbered files over the run; a document without
// a page leaves nothing; a stale file of the next name is kept as .bak
// (replacing an older .bak); no temporary file stays behind.
TEST_F(VirtualPrinter, DocumentsBecomeNumberedFilesKeepingTheirPredecessors) {
    dir_.write("talvex_print_002.pdf", "stale");
    dir_.write("talvex_print_002.pdf.bak", "older");
    const winsys::PrinterId p = winsys::printer_create("cairo", "PDF", port());
    ASSERT_TRUE(document(p, 1));
    EXPECT_EQ(winsys::printer_last_file(), port() + "_001.pdf");
    ASSERT_TRUE(document(p, 0));  // no page: no file, no number used
    ASSERT_TRUE(document(p, 1));
    EXPECT_EQ(files(), (std::vector<std::string>{"talvex_print_001.pdf", "talvex_print_002.pdf",
                                                 "talvex_print_002.pdf.bak"}));
    EXPECT_EQ(dir_.read("talvex_print_002.pdf.bak"), "stale");
    EXPECT_EQ(dir_.read("talvex_print_002.pdf").substr(0, 5), "%PDF-");

    // A page drawn but never ended is not printed, and a deleted printer
    // leaves no document behind.
    ASSERT_TRUE(winsys::printer_start_doc(p, "KVGL Printer"));
    ASSERT_TRUE(winsys::printer_start_page(p));
    winsys::printer_polyline(p, {{0, 0}, {10, 10}}, 0, 3, winsys::LineStyle::Solid);
    ASSERT_TRUE(winsys::printer_end_doc(p));
    ASSERT_TRUE(winsys::printer_start_doc(p, "KVGL Printer"));
    EXPECT_FALSE(winsys::printer_start_doc(p, "KVGL Printer"));  // one document at a time
    winsys::printer_delete(p);
    EXPECT_EQ(files().size(), 3u);
}

// pdfinfo (independent of Cairo) reads an A4 page of 595.28 x 841.89 points
// and as many pages as were ended.
TEST_F(VirtualPrinter, PdfinfoReadsA4PagesOfTheDocument) {
    if (!have_tool("pdfinfo")) GTEST_SKIP() << "pdfinfo missing: install the Debian package poppler-utils";
    const winsys::PrinterId p = winsys::printer_create("cairo", "PDF", port());
    ASSERT_TRUE(document(p, 2));
    const std::string command = "pdfinfo '" + port() + "_001.pdf' > '" + (dir_ / "info.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir_.read("info.txt");
    const std::string info = dir_.read("info.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
    EXPECT_EQ(m[1], "2");
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) << info;
    EXPECT_DOUBLE_EQ(std::stod(m[1]), 595.28);
    EXPECT_DOUBLE_EQ(std::stod(m[2]), 841.89);
}

}  // namespace

}  // namespace printer_tests
