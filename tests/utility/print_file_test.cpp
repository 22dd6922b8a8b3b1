/*
 * Checks how a run opens, writes and ends its print file and input file, and how a header page
 * reaches a unit. The PrintFile fixture runs each test in a fresh scratch folder and resets units,
 * parameters, file names and system queries. The OUTNAME parameter names the print file, and
 * OPEN_PRINT_FILE connects it to unit 6. PROGRAM_END closes the file, and the next open in a later
 * run keeps the previous file as ".bak". A failed open ends the run with StopRun code 1, which
 * open_print_file turns into a return value together with the captured error text.
 */
#include "utility/print_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "print_file_fixture.hpp"
#include "support/scratch.hpp"
#include "platform/winsys/winsys.hpp"
#include "utility/file_names.hpp"
#include "utility/header_page.hpp"
#include "utility/params.hpp"
#include "utility/run_stop.hpp"
#include "utility/system_ident.hpp"

namespace print_file_tests {

namespace {

using print_file_fixture::PrintFile;
using print_file_fixture::put_param;

TEST_F(PrintFile, SecondOpenKeepsTheFirstFileAsBak) {
    put_param("OUTNAME", "TALVEX.LIS");
    // An older ".bak" is replaced when a new print file is made.
    dir_.write("TALVEX.LIS.bak", "much older\n");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    talvex::PRINT_TEXT_LINE(0, "first run");
    // With a first argument of 1, nothing is written to the file; with 0 the line is written.
    talvex::PRINT_TEXT_LINE(1, "not written");
    // A second open in the same run leaves the open file and its position as they are, so later
    // lines are appended.
    talvex::OPEN_PRINT_FILE("TALVEX", 6);  // already open: stays as it is
    talvex::PRINT_TEXT_LINE(0, "still first");
    talvex::PROGRAM_END("TALVEX");
    EXPECT_EQ(dir_.read("TALVEX.LIS"), "first run\nstill first\n");

    // This open comes after PROGRAM_END, so it acts as a new run: the previous transcript becomes
    // ".bak" and the new file starts empty.
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    talvex::PRINT_TEXT_LINE(0, "second run");
    talvex::PROGRAM_END("TALVEX");
    EXPECT_EQ(dir_.read("TALVEX.LIS"), "second run\n");
    EXPECT_EQ(dir_.read("TALVEX.LIS.bak"), "first run\nstill first\n");
}

TEST_F(PrintFile, NoopenOpensNothingAndBlankNameUsesProgramName) {
    // NOOPEN opens nothing, and the folder stays empty.
    put_param("OUTNAME", "NOOPEN");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    EXPECT_FALSE(fio::inquire_unit(6).connected && !fio::inquire_unit(6).name.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));

    // An empty OUTNAME uses the program name with ".MLG".
    put_param("OUTNAME", "");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    talvex::PRINT_TEXT_LINE(0, "x");
    talvex::PROGRAM_END("TALVEX");
    EXPECT_EQ(dir_.read("TALVEX.MLG"), "x\n");
}

TEST_F(PrintFile, FailedOpenShowsBoxesAndStopsWithCodeOne) {
    for (bool batch : {false, true}) {
        // The batch decision is made once per run, so the parameters are cleared before each pass.
        talvex::reset_params();  // the batch decision is made once per run
        put_param("OUTNAME", "nodir/TALVEX.LIS");
        if (batch) put_param("BATCH", "ON");
        std::string err;
        // A missing folder makes the open fail and stop the run with code 1.
        EXPECT_EQ(open_print_file(err), 1);
        // A batch run reports only the opening error. An interactive run adds the fio status line.
        if (batch) {
            EXPECT_EQ(err, "Error: Error opening nodir/TALVEX.LIS\n");
        } else {
            EXPECT_EQ(err, "Error: Error opening nodir/TALVEX.LIS\nError: 29:FILE NOT FOUND\n");
        }
    }
}

TEST_F(PrintFile, InputFileOnlyWhenNamed) {
    // With no INPNAME stored, OPEN_INPUT_FILE does nothing and does not stop the run.
    talvex::OPEN_INPUT_FILE("TALVEX", 5);  // INPNAME not stored: nothing happens
    put_param("INPNAME", "missing.inp");
    testing::internal::CaptureStderr();
    // A named input file that does not exist stops the run with the same two error lines as an
    // interactive print-file failure.
    EXPECT_THROW(talvex::OPEN_INPUT_FILE("TALVEX", 5), talvex::StopRun);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Error opening missing.inp\nError: 29:FILE NOT FOUND\n");
}

TEST_F(PrintFile, ShortHeaderPageOnTheNewPrintFile) {
    // A computer named HOST1 with one adapter 00:1A:2B:3C:4D:5E (machine
    // number 1009475149), on 12 December 2024 at 14:05:09.
    winsys::Queries q;
    // These queries produce the same identity as the header-page tests' fixed one: host HOST1,
    // processor type 8664, user engineer and machine number 1009475149 from the adapter. The file
    // therefore matches the same fixture.
    q.computer_name = [] { return std::optional<std::string>("HOST1"); };
    q.machine = [] { return std::string("x86_64"); };
    q.release = [] { return std::string("6.1.0-13-amd64"); };
    q.user_name = [] { return std::optional<std::string>("engineer"); };
    q.adapter_addresses = [] {
        return std::vector<winsys::HardwareAddress>{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
    };
    q.local_time = [] { return winsys::make_time(2024, 12, 12, 14, 5, 9); };
    winsys::set_queries(q);

    std::string title = "Mooring Analysis";
    title.resize(80, ' ');
    title += "Made by the TALVEX developers";
    title.resize(160, ' ');
    put_param("OUTNAME", "TALVEX.LIS");
    talvex::OPEN_PRINT_FILE("TALVEX", 6);
    // Writes the header page to unit 6, the open print file. PROGRAM_END then closes the file so
    // it can be read back.
    talvex::HEADER_PAGE(6, "TALVEX", title, "D6.3-10", "", "", "21-OCT-2019", "SHORT");
    talvex::PROGRAM_END("TALVEX");

    const auto page = lines("TALVEX.LIS");
    std::vector<std::string> expected;
    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/utility") + "/header_page_short.txt");
    for (std::string l; std::getline(in, l);) expected.push_back(l);
    ASSERT_EQ(page.size(), 36u);
    ASSERT_EQ(expected.size(), 21u);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(page[15 + i], expected[i]) << "line " << 16 + i;
}

TEST_F(PrintFile, HeaderPageOnAnotherUnitAndStyleNone) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::New;
    // A unit opened directly through fio, not as the print file, can receive the header page too.
    ASSERT_EQ(fio::open(20, "REPORT.DAT", o), 0);
    // NONE writes no records. The flush makes sure an empty file really means nothing was written.
    talvex::HEADER_PAGE(20, "TALVEX", "Test", "D6.3-10", "", "", "21-OCT-2019", "NONE");
    fio::flush(20);
    EXPECT_EQ(dir_.read("REPORT.DAT"), "");
    talvex::HEADER_PAGE(20, "TALVEX", "Test", "D6.3-10", "", "", "21-OCT-2019", "SHORT");
    fio::close(20);
    const auto page = lines("REPORT.DAT");
    ASSERT_EQ(page.size(), 34u);
    EXPECT_EQ(page[25].substr(0, 24), "  Program id   : D6.3-10");
    EXPECT_EQ(page[31], "  Copyright (c) the TALVEX authors. All rights reserved.");
}

}  // namespace

}  // namespace print_file_tests
