// ctest-labels: mooring_force
// The precalculation: the transfer-function listing against gfortran's own
// formatted output, and when the mooring initialisation runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/vessel_hydro_data.hpp"
#include "menus/precal_command.hpp"
#include "model/mooring_system.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/fio.hpp"
#include "support/oracle.hpp"
#include "support/scratch.hpp"

namespace precal_command_tests {

namespace {

using namespace talvex;

// The fixture opens messages.txt on this unit and registers it as UV_MESSAGE, so PRECAL's warnings
// land in a file that messages() can read back.
constexpr int MESSAGE_UNIT = 44;

// Because getline drops the final newline, a trailing "\n" adds no empty last element: "a\n  \n"
// gives two lines, not three.
std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
}

// The data records the oracle writes for the test table.
std::vector<std::string> oracle_records() {
    // The listing test expects 12 records here, one per frequency and motion: 2 x 1 x 6.
    return e2e::split_lines(e2e::oracle_output("precal_wfmtran_oracle"));
}

// The test table of the oracle: 2 frequencies, 1 direction, 6 motions.
void fill_transfer_functions() {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.wfm_fre.allocate({2});
    h.wfm_fre(1) = 0.5f;
    h.wfm_fre(2) = 1.0f;
    h.wfm_dir.allocate({1});
    h.wfm_dir(1) = 0.0f;
    // The array is indexed (frequency, direction, motion) from 1. Each entry is built from i and
    // m; for example, i = 1, m = 1 gives (-0.53, -0.14).
    h.wfm.allocate({2, 1, 6});
    for (int i = 1; i <= 2; ++i)
        for (int m = 1; m <= 6; ++m) {
            const float re = 0.37f * static_cast<float>(m) - 0.9f * static_cast<float>(i);
            const float im = 0.11f * static_cast<float>(m) * static_cast<float>(i) - 0.25f;
            // Entry (1, 1, 6) is forced to an exact zero, so the listing contains one zero
            // transfer function.
            h.wfm(i, 1, m) = (i == 1 && m == 6) ? std::complex<float>(0.0f, 0.0f)
                                                : std::complex<float>(re, im);
        }
    h.wfm_status = 2;
}

// The listing always opens with these five lines and closes with one "  " line. An empty table
// therefore gives six lines, and the 2 x 1 x 6 table gives 18.
const std::vector<std::string> kHeader = {
    "  ",
    "  ============= Wave-to-motion transfer functions (WAMIT form) ============",
    "  ",
    "  Order: Period (s), Direction (deg), Motion No., (Mod,Arg), (Re,Im)",
    "  ",
};

// Each call to the INIMOOR double is recorded: the status as it was passed in, a copy of the
// position span, and the single-line flag.
struct Call {
    int status_in;
    std::vector<float> position;
    int single_line;
};

class Precal : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        // The scratch directory becomes the working directory, so the listing and messages.txt are
        // created there.
        std::filesystem::current_path(dir_.path());
        reset_vessel_hydro_data();
        reset_stats_settings();
        reset_dlg_switches();
        reset_io_units();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        ASSERT_EQ(fio::open(MESSAGE_UNIT, "messages.txt", o), 0);
        io_units().unit(UV_MESSAGE) = MESSAGE_UNIT;
        // A recording double of the mooring initialisation.
        precal_services().INIMOOR = [this](int& status, std::span<const float> pos, int single_line) {
            calls_.push_back({status, std::vector<float>(pos.begin(), pos.end()), single_line});
            status = inimoor_status_;
        };
    }
    void TearDown() override {
        fio::close(MESSAGE_UNIT);
        fio::close(WFMTRAN_UNIT);
        // Removing the double here keeps later tests from seeing the recording lambda, which
        // refers to this fixture.
        reset_precal_services();
        reset_vessel_hydro_data();
        reset_stats_settings();
        reset_dlg_switches();
        reset_io_units();
        std::filesystem::current_path(old_);
    }
    int precal(int ifile, int single_line = 0) {
        dlg_switches()[SW_IFILE] = ifile;
        // The status starts at 55, so the tests can tell that PRECAL sets it itself.
        int status = 55;
        PRECAL(position_, single_line, status);
        return status;
    }
    std::string messages() {
        fio::flush(MESSAGE_UNIT);
        return dir_.read("messages.txt");
    }

    e2e::ScratchDir dir_;
    std::filesystem::path old_;
    std::array<float, 6> position_{12.0f, -3.0f, 4.0f, 0.01f, 0.02f, 0.5f};
    std::vector<Call> calls_;
    int inimoor_status_ = 0;
};

TEST_F(Precal, ListingMatchesTheFortranEditing) {
    const auto oracle = oracle_records();
    ASSERT_EQ(oracle.size(), 12u) << "oracle program missing";
    fill_transfer_functions();
    EXPECT_EQ(precal(5), 0);
    const auto v = lines_of(dir_.read(WFMTRAN_FILE));
    ASSERT_EQ(v.size(), 18u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(v[i], kHeader[i]) << i;
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(v[5 + i], oracle[i]) << i;
    EXPECT_EQ(v[17], "  ");
    // The highest frequency first: period 6.28, then 12.57.
    EXPECT_EQ(v[5].substr(0, 8), "    6.28");
    EXPECT_EQ(v[11].substr(0, 8), "   12.57");
    EXPECT_EQ(messages(), "");
}

TEST_F(Precal, ListingWithoutTransferFunctionsHasHeaderAndEndOnly) {
    // An earlier, longer listing is replaced from the beginning.
    dir_.write(WFMTRAN_FILE, std::string(40, 'x') + "\n" + std::string(30, 'y') + "\n" +
                                 std::string(8, 'z') + "\n" + "1\n2\n3\n4\n5\n6\n7\n");
    EXPECT_EQ(precal(5), 0);
    auto expected = kHeader;
    expected.push_back("  ");
    EXPECT_EQ(lines_of(dir_.read(WFMTRAN_FILE)), expected);
}

TEST_F(Precal, LowerFileLevelsWriteNoListing) {
    fill_transfer_functions();
    // Only SW_IFILE 5 is shown to write the listing; 0, 1 and 4 write none.
    for (int ifile : {0, 1, 4}) {
        EXPECT_EQ(precal(ifile), 0);
        EXPECT_FALSE(dir_.exists(WFMTRAN_FILE)) << ifile;
    }
}

TEST_F(Precal, MooringInitialisationOnlyWithAMooringSystem) {
    MOORING_PRESENT() = 0;
    EXPECT_EQ(precal(5), 0);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(dir_.exists(WFMTRAN_FILE)) << "the listing does not depend on it";

    // With a mooring present, INIMOOR gets the fixture's position and the caller's single_line
    // argument unchanged.
    MOORING_PRESENT() = 1;
    EXPECT_EQ(precal(1, 1), 0);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].position, std::vector<float>(position_.begin(), position_.end()));
    EXPECT_EQ(calls_[0].single_line, 1);

    // Its failure becomes the precalculation's status.
    inimoor_status_ = -1;
    // The injected -1 becomes PRECAL's result, while status_in shows that INIMOOR was called with
    // 0 rather than the incoming 55.
    EXPECT_EQ(precal(0, 0), -1);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].status_in, 0) << "status is set to 0 first";
    EXPECT_EQ(calls_[1].single_line, 0);
}

TEST_F(Precal, UnwritableListingIsAWarningOnly) {
    // A directory of the listing's name cannot be opened as a file, not
    // even by root.
    std::filesystem::create_directory(dir_.path() / WFMTRAN_FILE);
    fill_transfer_functions();
    MOORING_PRESENT() = 1;
    EXPECT_EQ(precal(5), 0);
    EXPECT_EQ(messages(),
              "\n *********** WARNING from PRECAL ************\n"
              " Could not write file wfmtran.out\n \n");
    EXPECT_EQ(calls_.size(), 1u) << "the mooring is initialised all the same";
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / WFMTRAN_FILE));
}

}  // namespace

}  // namespace precal_command_tests
