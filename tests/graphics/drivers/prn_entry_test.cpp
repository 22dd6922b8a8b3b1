// ctest-labels: system_printing
// The printer entry's forms and what the printer layer does with each when
// no print server answers (CUPS_SERVER names a socket that is not there):
// a document is never silently lost; an entry that cannot print where it
// asks is said, and the document goes to a PDF file whose path is said.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/shared_blocks.hpp"
#include "graphics/drivers/prn_layer.hpp"
#include "platform/winsys/printer.hpp"
#include "platform/winsys/winsys.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "printer_entry_support.hpp"

namespace prn_entry_tests {

namespace {

namespace fs = std::filesystem;

TEST(PrinterEntryForms, CupsEntriesMayLeaveDeviceAndPortOut) {
    struct Case {
        const char* entry;
        bool complete;
        const char* device;
        const char* driver;
        const char* port;
    };
    const Case cases[] = {
        {"Office,cups", false, "Office", "cups", ""},
        {"Office/draft,cups,keep/p", true, "Office/draft", "cups", "keep/p"},
        {",cups", false, "", "cups", ""},  // CUPS's default destination
        {" , cups , stem", false, "", "cups", "stem"},
        {" HP LaserJet ,cairo,p", true, "HP LaserJet", "cairo", "p"},
        {"PDF", false, "PDF", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string device = "x", driver = "x", port = "x";
        EXPECT_EQ(kvgl::PRN_SPLIT_ENTRY(c.entry, device, driver, port), c.complete) << c.entry;
        EXPECT_EQ(device, c.device) << c.entry;
        EXPECT_EQ(driver, c.driver) << c.entry;
        EXPECT_EQ(port, c.port) << c.entry;
    }
}

class NoPrintServer : public ::testing::Test {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        old_dir_ = fs::current_path();
        fs::current_path(dir_.path());
        const char* server = std::getenv("CUPS_SERVER");
        if (server) saved_server_ = server;
        ::setenv("CUPS_SERVER", (dir_ / "no-server.sock").c_str(), 1);
        kvgl::prn_init(0, 0);
    }
    void TearDown() override {
        kvgl::prn_close();
        fs::current_path(old_dir_);
        if (saved_server_)
            ::setenv("CUPS_SERVER", saved_server_->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
        talvex::reset_run_state();
    }
    // The TALVEX_PRINTER that the printer sees (none: the default entry).
    void set_entry(std::optional<std::string> entry) { printer_test::set_printer_entry(std::move(entry)); }
    // Opens the printer, draws a line, ends the document; the open's status.
    int print_one() {
        std::array<int, 5> caps{};
        int status = 99;
        kvgl::prn_open(0, 1, caps.data(), status);
        if (status != 0) return status;
        const int x[2] = {100, 2000}, y[2] = {100, 100}, pen[3] = {1, 1, 1};
        kvgl::prn_polyline(x, y, 2, pen);
        kvgl::prn_close();
        return status;
    }
    std::string path(const std::string& name) const { return (fs::canonical(dir_.path()) / name).string(); }
    e2e::ScratchDir dir_;
    fs::path old_dir_;
    std::optional<std::string> saved_server_;
};

// An entry that names no driver, or a driver not served, or the PDF driver
// without its port: said once in the run; every document still reaches a
// numbered PDF file in the working directory.
TEST_F(NoPrintServer, AnEntryThatCannotPrintIsSaidAndPrintsToPdfFiles) {
    struct Case {
        const char* entry;
        const char* said;
    };
    const Case cases[] = {
        {"PDF", "The printer entry TALVEX_PRINTER=\"PDF\" is not \"device,driver,port\""},
        {"PDF,cairo", "The printer entry TALVEX_PRINTER=\"PDF,cairo\" is not \"device,driver,port\""},
        {"Office,spool,p",
         "The printer entry TALVEX_PRINTER=\"Office,spool,p\" names the driver \"spool\", which is not "
         "served (cairo, cups)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        talvex::reset_run_state();
        set_entry(c.entry);
        const std::string where = ": print documents go to PDF files " + path("talvex_print") + "_NNN.pdf";
        e2e::CapturedUnit out(6);
        ASSERT_EQ(print_one(), 0);
        ASSERT_EQ(print_one(), 0);
        const std::string text = out.text();
        const std::string notice = " *** " + std::string(c.said) + where + "\n";
        EXPECT_EQ(text, notice) << text;
        EXPECT_TRUE(fs::exists(dir_ / "talvex_print_001.pdf"));
        EXPECT_TRUE(fs::exists(dir_ / "talvex_print_002.pdf"));
        fs::remove(dir_ / "talvex_print_001.pdf");
        fs::remove(dir_ / "talvex_print_002.pdf");
    }
}

// No entry and no server: PDF files, and where they go said once in the run.
TEST_F(NoPrintServer, WithoutAnEntryTheDocumentsGoToPdfFilesSaidOnce) {
    set_entry(std::nullopt);
    e2e::CapturedUnit out(6);
    ASSERT_EQ(print_one(), 0);
    ASSERT_EQ(print_one(), 0);
    EXPECT_EQ(out.text(), " *** No printer (no CUPS server answers at " + (dir_ / "no-server.sock").string() +
                              "): print documents go to PDF files " + path("talvex_print") + "_NNN.pdf\n");
    EXPECT_TRUE(fs::exists(dir_ / "talvex_print_001.pdf"));
    EXPECT_TRUE(fs::exists(dir_ / "talvex_print_002.pdf"));
}

// A CUPS entry whose server does not answer: every document is said with
// the reason and kept as a PDF file, in the entry's own stem.
TEST_F(NoPrintServer, ACupsDocumentThatNoServerTakesIsKeptAndSaid) {
    fs::create_directory(dir_ / "kept");
    for (const std::string entry : {"Office,cups,kept/plot", ",cups,kept/plot"}) {
        SCOPED_TRACE(entry);
        talvex::reset_run_state();
        set_entry(entry);
        e2e::CapturedUnit out(6);
        ASSERT_EQ(print_one(), 0);
        const std::string where = entry[0] == ',' ? "CUPS's default destination" : "\"Office\"";
        EXPECT_EQ(out.text(), " *** Printing on " + where + " failed: no CUPS server answers at " +
                                  (dir_ / "no-server.sock").string() + "; the document is kept in " +
                                  path("kept/plot_001.pdf") + "\n");
        EXPECT_TRUE(fs::exists(dir_ / "kept/plot_001.pdf"));
        fs::remove(dir_ / "kept/plot_001.pdf");
    }
}

// Neither CUPS nor the PDF file: the document is lost, and both reasons
// are said (the layer then reports its write failure).
TEST_F(NoPrintServer, ADocumentThatCannotBeKeptEitherSaysBothReasons) {
    set_entry("Office,cups,kept/plot");
    fs::create_directory(dir_ / "kept");
    e2e::CapturedUnit out(6);
    std::array<int, 5> caps{};
    int status = 99;
    kvgl::prn_open(0, 1, caps.data(), status);
    ASSERT_EQ(status, 0);
    const int x[2] = {100, 2000}, y[2] = {100, 100}, pen[3] = {1, 1, 1};
    kvgl::prn_polyline(x, y, 2, pen);
    // The numbered file's place is taken by a directory that cannot be
    // moved aside: its ".bak" name is a non-empty directory too.
    fs::create_directories(dir_ / "kept/plot_001.pdf/x");
    fs::create_directories(dir_ / "kept/plot_001.pdf.bak/x");
    kvgl::prn_close();
    EXPECT_NE(out.text().find(" *** Printing on \"Office\" failed: no CUPS server answers at " +
                              (dir_ / "no-server.sock").string() +
                              "; the document could not be kept as a PDF file either\n"),
              std::string::npos)
        << out.text();
}

}  // namespace

}  // namespace prn_entry_tests
