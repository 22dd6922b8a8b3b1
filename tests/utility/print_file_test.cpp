#include "utility/print_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"
#include "utility/header_page.hpp"
#include "utility/print_file_services.hpp"
#include "utility/run_stop.hpp"

namespace talvex::print_file_services {
// The stand-in parameter store of this folder.
void param_put_standin(std::string_view name, std::string_view value);
void param_clear_standin();
}  // namespace talvex::print_file_services

namespace {

namespace svc = talvex::print_file_services;

void put_param(std::string_view name, std::string_view value) { svc::param_put_standin(name, value); }

// Runs each test inside a fresh scratch directory with the units reset.
class PrintFile : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        fio::reset();
        svc::param_clear_standin();
        svc::override_batch_run(false);
    }
    void TearDown() override {
        fio::reset();
        svc::param_clear_standin();
        svc::override_batch_run(std::nullopt);
        talvex::HEADER_PAGE_SET_IDENTITY(std::nullopt);
        std::filesystem::current_path(old_);
    }
    std::vector<std::string> lines(const std::string& name) {
        std::vector<std::string> out;
        std::ifstream in(dir_ / name);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    e2e::ScratchDir dir_;
    std::filesystem::path old_;
};

TEST_F(PrintFile, SecondOpenKeepsTheFirstFileAsBak) {
    put_param("OUTNAME", "TALVEX.LIS");
    dir_.write("TALVEX.LIS.bak", "much older\n");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    talvex::PRINT_TEXT_LINE(0, "first run");
    talvex::PRINT_TEXT_LINE(1, "not written");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);  // already open: stays as it is
    talvex::PRINT_TEXT_LINE(0, "still first");
    talvex::PROGRAM_END("TALVEX");
    EXPECT_EQ(dir_.read("TALVEX.LIS"), "first run\nstill first\n");

    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    talvex::PRINT_TEXT_LINE(0, "second run");
    talvex::PROGRAM_END("TALVEX");
    EXPECT_EQ(dir_.read("TALVEX.LIS"), "second run\n");
    EXPECT_EQ(dir_.read("TALVEX.LIS.bak"), "first run\nstill first\n");
}

TEST_F(PrintFile, NoopenOpensNothingAndBlankNameUsesProgramName) {
    put_param("OUTNAME", "NOOPEN");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    EXPECT_FALSE(fio::inquire_unit(6).connected && !fio::inquire_unit(6).name.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));

    put_param("OUTNAME", "");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    talvex::PRINT_TEXT_LINE(0, "x");
    talvex::PROGRAM_END("TALVEX");
    EXPECT_EQ(dir_.read("TALVEX.MLG"), "x\n");
}

TEST_F(PrintFile, FailedOpenShowsBoxesAndStopsWithCodeOne) {
    put_param("OUTNAME", "nodir/TALVEX.LIS");
    for (bool batch : {false, true}) {
        svc::override_batch_run(batch);
        testing::internal::CaptureStderr();
        int code = -1;
        try {
            talvex::OPEN_PRINT_FILE("TALVEX", 6);
        } catch (const talvex::StopRun& stop) {
            code = stop.code();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        if (batch) {
            EXPECT_EQ(err, "Error: Error opening nodir/TALVEX.LIS\n");
        } else {
            EXPECT_EQ(err, "Error: Error opening nodir/TALVEX.LIS\nError: 29:FILE NOT FOUND\n");
        }
    }
}

TEST_F(PrintFile, InputFileOnlyWhenNamed) {
    talvex::OPEN_INPUT_FILE("TALVEX", 5);  // INPNAME not stored: nothing happens
    put_param("INPNAME", "missing.inp");
    testing::internal::CaptureStderr();
    EXPECT_THROW(talvex::OPEN_INPUT_FILE("TALVEX", 5), talvex::StopRun);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Error opening missing.inp\nError: 29:FILE NOT FOUND\n");
}

TEST_F(PrintFile, ShortHeaderPageOnTheNewPrintFile) {
    talvex::HeaderIdentity id;
    id.computer_type = "8664";
    id.operating_system = "Linux 6.1 [0]";
    id.installation = ", HOST1";
    id.machine_number = 1009475149;
    id.user_name = "engineer";
    id.date_text = "12-DEC-2024";
    id.time_text = "14:05:09";
    talvex::HEADER_PAGE_SET_IDENTITY(id);

    std::string title = "Mooring Analysis";
    title.resize(80, ' ');
    title += "Made by the TALVEX developers";
    title.resize(160, ' ');
    put_param("OUTNAME", "TALVEX.LIS");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    talvex::HEADER_PAGE(6, "TALVEX", title, "D6.3-10", "", "", "21-OCT-2019", "SHORT");
    talvex::PROGRAM_END("TALVEX");

    const auto page = lines("TALVEX.LIS");
    std::vector<std::string> expected;
    std::ifstream in(std::string(TALVEX_TEST_DIR) + "/header_page_short.txt");
    for (std::string l; std::getline(in, l);) expected.push_back(l);
    ASSERT_EQ(page.size(), 36u);
    ASSERT_EQ(expected.size(), 21u);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(page[15 + i], expected[i]) << "line " << 16 + i;
}

}  // namespace
