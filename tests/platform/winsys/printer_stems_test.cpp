// ctest-labels: nothing_lost_round4 printer_driver
// PDF file stems of the virtual printer whose folder cannot take files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fio/lost_output.hpp"
#include "platform/winsys/printer.hpp"
#include "support/scratch.hpp"

namespace printer_stems_tests {

namespace {

namespace fs = std::filesystem;

class PrinterStems : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::reset_printers();
        old_ = fs::current_path();
        fs::current_path(dir_.path());
    }
    void TearDown() override {
        fs::permissions(dir_.path(), fs::perms::owner_all);
        fs::current_path(old_);
        winsys::reset_printers();
    }
    // The names in the scratch folder, sorted, folders left out.
    std::vector<std::string> stems_files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (!e.is_directory()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A document of one page with a line.
    static bool stems_document(winsys::PrinterId p) {
        if (!winsys::printer_start_doc(p, "KVGL Printer") || !winsys::printer_start_page(p)) return false;
        winsys::printer_polyline(p, {{100, 100}, {2000, 100}}, 0x0000FF, 3, winsys::LineStyle::Solid);
        return winsys::printer_end_page(p) && winsys::printer_end_doc(p);
    }
    e2e::ScratchDir dir_;
    fs::path old_;
};

// A stem whose folder is missing, or may not be written, is said, and its
// documents go to the working folder; where the working folder cannot take
// them either, the document is refused and listed as lost output.
TEST_F(PrinterStems, AStemWhoseFolderCannotBeUsedPrintsToTheWorkingFolder) {
    const std::string here = fs::canonical(dir_.path()).string();
    const winsys::PrinterId missing = winsys::printer_create("cairo", "PDF", (dir_ / "no/such/dir/p").string());
    ASSERT_NE(missing, 0);
    const std::vector<std::string> said = winsys::printer_take_notices();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("(the folder " + here + "/no/such/dir does not exist): print documents go to PDF files " +
                           here + "/talvex_print_NNN.pdf"),
              std::string::npos)
        << said[0];
    EXPECT_TRUE(stems_document(missing));
    EXPECT_EQ(winsys::printer_take_notices(),
              std::vector<std::string>{"Print document written to " + here + "/talvex_print_001.pdf"});
    EXPECT_EQ(stems_files(), std::vector<std::string>{"talvex_print_001.pdf"});
    if (::geteuid() != 0) {
        fs::create_directory(dir_ / "locked");
        fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        const winsys::PrinterId locked = winsys::printer_create("cairo", "PDF", (dir_ / "locked/p").string());
        EXPECT_TRUE(stems_document(locked));
        EXPECT_TRUE(fs::exists(dir_ / "talvex_print_002.pdf"));
        EXPECT_TRUE(fs::is_empty(dir_ / "locked"));
        // The working folder itself locked: nothing can be printed, and
        // the loss is listed.
        fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
        const std::size_t lost = fio::lost_outputs().size();
        EXPECT_FALSE(winsys::printer_start_doc(locked, "KVGL Printer"));
        EXPECT_EQ(fio::lost_outputs().size(), lost + 1);
        fs::permissions(dir_.path(), fs::perms::owner_all);
        fs::permissions(dir_ / "locked", fs::perms::owner_all);
    }
}

}  // namespace

}  // namespace printer_stems_tests
