// ctest-labels: nothing_lost_round5
// Report and print files that another run of the program writes at the same
// time: extending or writing over them is refused, a ".bak" file such a run
// writes is never replaced, and the close of a report that a later run kept
// as ".bak" names that file, while one that was removed is not said to be
// written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/lost_output.hpp"
#include "services/filadm.hpp"
#include "services/io_units.hpp"
#include "services/run_state.hpp"
#include "support/dialogue_harness.hpp"
#include "support/held_elsewhere.hpp"

namespace filadm_held_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

namespace fs = std::filesystem;

constexpr int kUnit = 20;

class HeldReport : public LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_io_units();
        reset_app_run_state();
    }
    void TearDown() override {
        reset_app_run_state();
        LineMode::TearDown();
    }
    // Opens a file of the kind through the name and append questions (and
    // the pause after a refusal).
    int open(int kind, const std::string& name, const std::string& append) {
        start(name + "\n" + append + "\n\n");
        std::string given;
        int iftyp = 0, nrec = 0, status = 0;
        FILADM(FILADM_OPEN, kind, kUnit, 1, given, iftyp, nrec, 6, status);
        return status;
    }
};

struct HeldCase {
    const char* what;
    int kind;
    const char* append;
    const char* held;     // the file another run writes
    const char* refusal;  // the line that says why, "" when the open goes on
};

TEST_F(HeldReport, AFileAnotherRunWritesIsNeitherExtendedNorWrittenOverNorReplaced) {
    const std::vector<HeldCase> cases{
        {"report extended", FILE_REPORT, "Y", "OUT.DAT", "File is written by another run and cannot be written : OUT.DAT"},
        {"print file extended", FILE_EXTERNAL_PRINT, "Y", "OUT.DAT",
         "File is written by another run and cannot be written : OUT.DAT"},
        {"print file written over", FILE_EXTERNAL_PRINT, "N", "OUT.DAT",
         "File is written by another run and cannot be written : OUT.DAT"},
        {"report made anew over its .bak", FILE_REPORT, "N", "OUT.DAT.bak",
         "File is written by another run and cannot be replaced : OUT.DAT.bak"},
        {"print file kept over its .bak", FILE_EXTERNAL_PRINT, "N", "OUT.DAT.bak",
         "File is written by another run and cannot be replaced : OUT.DAT.bak"},
        // Made anew, the file stays with the run that writes it, as ".bak".
        {"report made anew", FILE_REPORT, "N", "OUT.DAT", ""},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        fio::reset();
        reset_app_run_state();
        for (const char* name : {"OUT.DAT", "OUT.DAT.bak"}) fs::remove(dir / name);
        dir.write("OUT.DAT", "the file before\n");
        if (std::string(c.held) == "OUT.DAT.bak") dir.write("OUT.DAT.bak", "the other run's file\n");
        e2e::HeldElsewhere other(dir / c.held);
        ASSERT_TRUE(other.holding());
        const int status = open(c.kind, "OUT.DAT", c.append);
        const std::string refusal = c.refusal;
        if (refusal.empty()) {
            EXPECT_EQ(status, 0);
            ASSERT_EQ(fio::write_line(kUnit, "this run"), 0);
            fio::close(kUnit);
            EXPECT_EQ(dir.read("OUT.DAT"), "this run\n");
            EXPECT_EQ(dir.read("OUT.DAT.bak"), "the file before\n");
            continue;
        }
        EXPECT_EQ(status, FILADM_IO_FAILURE);
        EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
        // Results that were to go to the file are not written: the end of
        // the run names it and ends as a failure.
        EXPECT_TRUE(app_run_state().output_lost);
        ASSERT_EQ(fio::lost_outputs().size(), 1u);
        EXPECT_EQ(fio::lost_outputs()[0].name, "OUT.DAT");
        EXPECT_TRUE(lis_has(" " + refusal)) << lis();
        EXPECT_EQ(dir.read("OUT.DAT"), "the file before\n");
        if (std::string(c.held) == "OUT.DAT.bak") {
            EXPECT_EQ(dir.read("OUT.DAT.bak"), "the other run's file\n");
        } else {
            EXPECT_FALSE(dir.exists("OUT.DAT.bak"));
        }
    }
}

TEST_F(HeldReport, ClosingAReportNamesWhereItIsOrSaysItWasNotWritten) {
    struct Case {
        const char* what;
        const char* moved_to;  // "" when removed
        const char* name;      // the name the close gives back
    };
    const std::vector<Case> cases{
        {"kept as .bak by a later run", "REPORT.DAT.bak", "REPORT.DAT.bak"},
        {"removed", "", "REPORT.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fio::reset();
        reset_app_run_state();
        for (const char* name : {"REPORT.DAT", "REPORT.DAT.bak"}) fs::remove(dir / name);
        ASSERT_EQ(open(FILE_REPORT, "REPORT.DAT", "N"), 0);
        ASSERT_EQ(fio::write_line(kUnit, "the results"), 0);
        const std::string moved_to = c.moved_to;
        if (moved_to.empty()) {
            fs::remove(dir / "REPORT.DAT");
        } else {
            fs::rename(dir / "REPORT.DAT", dir / moved_to);
        }
        std::string name = "REPORT.DAT";
        int status = 0;
        FILADM(FILADM_CLOSE, FILE_REPORT, kUnit, 0, name, 0, 0, 6, status);
        EXPECT_EQ(name, c.name);
        if (moved_to.empty()) {
            EXPECT_EQ(status, FILADM_IO_FAILURE);
            EXPECT_TRUE(app_run_state().output_lost);
            EXPECT_TRUE(lis_has(" Writing the Report file failed : REPORT.DAT")) << lis();
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_FALSE(app_run_state().output_lost);
            EXPECT_EQ(dir.read(moved_to), "the results\n");
        }
    }
}

}  // namespace

}  // namespace filadm_held_tests
