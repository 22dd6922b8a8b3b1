// ctest-labels: app
// Start-up of the main program: the defaults it writes into the shared
// blocks, the start questions and the ends of a run that fails early.
#include "app_run_fixture.hpp"

namespace app_main_startup_tests {

using namespace talvex;
using app_test::AppRun;

namespace {

TEST_F(AppRun, StartUpWritesTheDefaultsOfTheSharedBlocks) {
    // Leave traces in every block the start-up must set.
    for (int i = 1; i <= MOORING_SIZES_WORDS; ++i) mooring_sizes()(i) = 7;
    ata_system().ata_stiffness(2, 3) = 5.0f;
    ata_system().ata_static_force(3) = 1.0f;
    ata_system().ata_state = ATA_ON;
    run_heading().plot_title_length = 1;
    run_heading().report_lines = 9;
    run_heading().thruster_mode = "X";
    state().VESSEL_POSITION = {1, 2, 3, 4, 5, 6};
    state().SHORT_TERM_DURATION = 1.0f;
    TRANSFER_FUNCTION_DEPTH() = 1.0f;

    EXPECT_EQ(run(app_test::kStart + "99\n"), 0);

    const int expected_sizes[MOORING_SIZES_WORDS] = {100, 0, 100, 0, 40, 200, 0, 20, 0, 0,
                                                     20, 30, 0, 10, 6, 12, 9, 5, 5, 29,
                                                     2, 17, 10, 0, 500, 0, 4, 2, 0, 0};
    for (int i = 1; i <= MOORING_SIZES_WORDS; ++i) EXPECT_EQ(mooring_sizes()(i), expected_sizes[i - 1]) << i;
    const ATA_SYSTEM& ata = ata_system();
    EXPECT_EQ(ata.ata_state, ATA_NOT_DEFINED);
    EXPECT_EQ(ata.ata_stiffness(2, 3), 0.0f);
    EXPECT_EQ(ata.ata_static_force(3), 0.0f);
    const RunHeading& h = run_heading();
    EXPECT_EQ(h.plot_title_length, 64);
    EXPECT_EQ(h.report_lines, 0);
    EXPECT_EQ(h.thruster_mode, "AZIMUTH FIXED   ");
    ASSERT_EQ(h.heading.size(), 67u);
    EXPECT_EQ(h.heading.substr(0, 23), "TALVEX Revision 6.3-10 ");
    EXPECT_EQ(h.heading.substr(23 + 17), std::string(67 - 40, ' '));
    EXPECT_EQ(h.run_line1, "Run one" + std::string(43, ' '));
    EXPECT_EQ(h.run_line2, "Second line" + std::string(39, ' '));
    EXPECT_EQ(state().VESSEL_POSITION, (std::array<float, 6>{}));
    EXPECT_EQ(state().REFERENCE_POINT, (std::array<float, 3>{}));
    EXPECT_EQ(state().SHORT_TERM_DURATION, 10800.0f);
    EXPECT_EQ(TRANSFER_FUNCTION_DEPTH(), 1000.0f);
    EXPECT_EQ(wfm_depth(), 1000.0f);
    EXPECT_EQ(state().report_name, "REPORT.DAT");
    EXPECT_EQ(DLG_GET_SWITCH(SW_RESULT_UNIT), 20);
    EXPECT_EQ(LTS_ACTIVE(), 0);
    EXPECT_EQ(vessel_hydro_data().DOF6, 0);
}

struct DofCase {
    const char* answers;  // long-term and degrees-of-freedom answers
    int questions;        // times the degrees of freedom are asked
    int six_dof;
    int long_term;
};

TEST_F(AppRun, StartQuestionsSetTheDegreesOfFreedomAndTheLongTermFlag) {
    const DofCase cases[] = {
        {"N\n3\n", 1, 0, 0}, {"N\n6\n", 1, -1, 0}, {"N\n4\n5\n6\n", 3, -1, 0}, {"Y\n5\n3\n", 2, 0, -1}, {"Y\n\n", 1, 0, -1},  // empty answer: default 3
    };
    for (const DofCase& c : cases) {
        SCOPED_TRACE(c.answers);
        fresh();
        EXPECT_EQ(run(std::string(c.answers) + "\nN\nRun one\nSecond line\n99\n"), 0);
        EXPECT_EQ(count(" Number of degrees of freedom (3 or 6)"), c.questions);
        EXPECT_EQ(vessel_hydro_data().DOF6, c.six_dof);
        EXPECT_EQ(LTS_ACTIVE(), c.long_term);
    }
}

// A start question aborted (the input ends after "@ BATCH ON") ends the
// run through the fatal report; it is never asked again.
TEST_F(AppRun, AbortedStartQuestionEndsTheRunOnce) {
    struct Case {
        const char* answers;
        const char* question;
        int shown;  // times the question's first line is shown
        bool report_opened;
    };
    const Case cases[] = {
        {"@ BATCH ON\n", " Long-term simulation ? (N) :", 2, false},
        {"N\n@ BATCH ON\n", " Number of degrees of freedom (3 or 6)", 2, false},
        {"N\n3\n\nN\n@ BATCH ON\n", " Give text to identify the run.", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        fresh();
        std::filesystem::remove("REPORT.DAT");
        EXPECT_EQ(run(c.answers), 1);
        // A question is shown again after an @-command within the same call
        // (the prompt of a text line list is not); it is not asked in a loop.
        const auto l = lis();
        EXPECT_EQ(std::count_if(l.begin(), l.end(),
                                [&](const std::string& s) { return s.rfind(c.question, 0) == 0; }),
                  c.shown);
        EXPECT_EQ(count(app_test::kFatal), 1);
        EXPECT_EQ(count(" Fatal error - program terminates"), 1);
        EXPECT_EQ(count(app_test::kBox), 0);
        EXPECT_EQ(count(app_test::kSystemHeading), 0);
        EXPECT_EQ(dir.exists("REPORT.DAT"), c.report_opened);
    }
}

TEST_F(AppRun, ReportFileFailureClosesTheRunWithoutMenu) {
    std::filesystem::create_directory("sub");
    EXPECT_EQ(run("N\n3\nsub\nN\n\n"), 1);
    EXPECT_EQ(count(" *********** ERROR  1 in TALVEX ************"), 1);
    EXPECT_EQ(count(" Failed to open report file - program terminates"), 1);
    EXPECT_EQ(count(" Give text to identify the run."), 0);
    EXPECT_TRUE(headings().empty());
}

}  // namespace

}  // namespace app_main_startup_tests
