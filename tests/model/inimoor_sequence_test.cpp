// ctest-labels: model_modify
// The call sequence of the mooring initialisation, with the line statics
// replaced by a recording double.  The expected sequences are derived by
// hand from the rules: compute a characteristic once and copy it, except
// where the current acts on each line differently.
#include "inimoor_fixture.hpp"

namespace inimoortest::inimoor_sequence_tests {
namespace {

TEST_F(Inimoor, NothingStaleDoesNothingAtAll) {
    read_semisub();
    MOORING_SYSTEM& m = mooring_system();
    for (int l : lines()) {
        m.tabok(l) = 1;
        m.inireq(l) = 0;
    }
    m.chamod(1) = 0;
    current_profile().profile_changed = 1;  // no characteristic... but icurli is 1:
    m.icurli(1) = 0;                        // so take the current off the lines
    rec.install();
    const std::string before = lis();
    EXPECT_EQ(run(0, 77), 77);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(lis(), before);
}

TEST_F(Inimoor, SemisubAfterReadingComputesOnceAndCopies) {
    read_semisub();
    rec.install();
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(count_lines_containing("Wait..........< INITIALIZING >"), 1);
    EXPECT_EQ(count_lines_containing(" Computing characteristic of line "), 8);
    EXPECT_TRUE(lis_has(" Computing characteristic of line   1"));

    const auto l1 = rec.of("LICHA1");
    ASSERT_EQ(l1.size(), 2u);
    EXPECT_EQ(l1[0].line, 1);
    EXPECT_EQ(l1[1].line, 1);
    EXPECT_EQ(l1[0].zoff, 0.0f);
    EXPECT_EQ(l1[1].zoff, 2.0f);
    EXPECT_EQ(l1[0].ncur, 0);
    const auto set = rec.of("set");
    ASSERT_EQ(set.size(), 1u);
    // 300 m anchor depth, vessel at X3 0, fairlead 15 m down.
    EXPECT_EQ(set[0].heights, (std::vector<float>{285.0f, 283.0f}));
    const auto copies = rec.of("copy");
    ASSERT_EQ(copies.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(copies[static_cast<std::size_t>(i)].line, i + 2);
        EXPECT_EQ(copies[static_cast<std::size_t>(i)].other, 1);
    }
    EXPECT_EQ(rec.count("LININI"), 8);
    // The computation precedes every copy, and every line is positioned
    // right after it got its tables.
    ASSERT_GE(rec.calls.size(), 4u);
    EXPECT_EQ(rec.calls[0].what, "link");
    EXPECT_EQ(rec.calls[3].what, "set");
    EXPECT_EQ(rec.calls[4].what, "LININI");

    MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(m.chamod(1), 0);
    for (int l : lines()) {
        EXPECT_EQ(m.tabok(l), 1) << l;
        EXPECT_EQ(m.inireq(l), 0) << l;
    }
    // A second call finds nothing stale.
    rec.calls.clear();
    EXPECT_EQ(run(0, 5), 5);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(Inimoor, CurrentOnTheLinesComputesEveryLineWithItsOwnProjection) {
    for (int changed : {1, 0}) {
        SCOPED_TRACE(changed);
        reset_model_store();
        read_semisub();
        env_dat_profile(changed);
        rec.calls.clear();
        rec.install();
        EXPECT_EQ(run(0), 0);
        EXPECT_EQ(rec.count("copy"), 0);
        EXPECT_EQ(rec.count("set"), 8);
        EXPECT_EQ(rec.count("LICHA1"), 16);
        EXPECT_EQ(current_profile().profile_changed, 0);
        const auto calls = rec.of("LICHA1");
        // Line 1 at 40 deg: current towards 70 deg is 30 deg off the line.
        const Call& a = calls[0];
        ASSERT_EQ(a.line, 1);
        ASSERT_EQ(a.ncur, 3);
        EXPECT_NEAR(a.along[0], 0.8 * std::cos(30 * kDeg), 1e-5);
        EXPECT_NEAR(a.across[0], 0.8 * std::sin(30 * kDeg), 1e-5);
        EXPECT_EQ(a.zlev, (std::vector<float>{0.0f, 100.0f, 290.0f}));
        // Line 5 at -140 deg: 210 deg off.
        const Call& b = calls[8];
        ASSERT_EQ(b.line, 5);
        EXPECT_NEAR(b.along[0], 0.8 * std::cos(210 * kDeg), 1e-5);
        EXPECT_NEAR(b.across[0], 0.8 * std::sin(210 * kDeg), 1e-5);
        EXPECT_NEAR(b.along[2], 0.2 * std::cos(210 * kDeg), 1e-5);
    }
}

TEST_F(Inimoor, AnchorGivenLineIsProjectedOnTheFairleadToAnchorDirection) {
    read_semisub();
    MOORING_SYSTEM& m = mooring_system();
    // Line 3: fairlead (-37.5, 37.5); anchor due east (global y) of it.
    m.inilin(3) = 3;
    m.alfa(3) = 0.0f;
    m.x1ganc(3) = -37.5f;
    m.x2ganc(3) = 1037.5f;
    CurrentProfile& cp = current_profile();
    cp.NLCUR = 1;
    cp.ZLEV[0] = 0.0f;
    cp.CURVEL[0] = 1.0f;
    cp.CURDIR[0] = float(kPi / 2);
    rec.install();
    run(0);
    int seen = 0;
    for (const Call& c : rec.of("LICHA1")) {
        if (c.line != 3) continue;
        ++seen;
        ASSERT_EQ(c.ncur, 1);
        EXPECT_NEAR(c.along[0], 1.0, 1e-5);
        EXPECT_NEAR(c.across[0], 0.0, 1e-5);
    }
    EXPECT_EQ(seen, 2);  // both levels
}

TEST_F(Inimoor, AskedRangeIsAskedForTheFirstLevelOnly) {
    read_semisub();
    rec.install();
    run(1);
    const auto l1 = rec.of("LICHA1");
    ASSERT_GE(l1.size(), 2u);
    EXPECT_EQ(l1[0].request, 1);
    EXPECT_EQ(l1[1].request, -1);
    // Without asking, the catenary estimates its range at every level.
    reset_model_store();
    read_semisub();
    rec.calls.clear();
    run(0);
    EXPECT_EQ(rec.of("LICHA1")[1].request, 0);
}

TEST_F(Inimoor, FiniteElementLevelsReuseTheFirstRangeAndGetTheirHeights) {
    read_semisub();
    mooring_system().linpty(1) = 3;
    rec.install();
    run(0);
    const auto l2 = rec.of("LICHA2");
    ASSERT_EQ(l2.size(), 2u);
    EXPECT_EQ(l2[0].request, 0);
    EXPECT_EQ(l2[1].request, -1);
    EXPECT_EQ(l2[0].zl, 285.0f);
    EXPECT_EQ(l2[1].zl, 283.0f);
    EXPECT_EQ(rec.count("LICHA1"), 0);
}

// A tabulated characteristic: two lines, the one listed first without the
// table.
class InimoorTabulated : public Inimoor {
protected:
    void make(bool holder) {
        MOORING_SIZES& sz = mooring_sizes();
        MOORING_SYSTEM& m = mooring_system();
        sz(MS_NLIN) = 2;
        sz(MS_NCHAR) = 1;
        m.line_list(1) = 4;
        m.line_list(2) = 2;
        m.linpty(1) = 1;
        m.npocha(1) = 5;
        m.nvl(1) = 1;
        m.x3ganc(1) = 100.0f;
        for (int l : {2, 4}) {
            m.lichar(l) = 1;
            m.inilin(l) = 1;
            m.inireq(l) = 1;
            m.tabok(l) = 0;
        }
        if (holder) m.tabok(2) = 1;
    }
};

TEST_F(InimoorTabulated, LineWithoutTableListedFirstIsCopiedInTheSecondPass) {
    make(true);
    rec.install();
    EXPECT_EQ(run(0), 0);
    // Pass 1 positions the holder (line 2); pass 2 copies to line 4.
    ASSERT_EQ(rec.calls.size(), 4u);
    EXPECT_EQ(rec.calls[1].what, "LININI");
    EXPECT_EQ(rec.calls[1].line, 2);
    EXPECT_EQ(rec.calls[2].what, "copy");
    EXPECT_EQ(rec.calls[2].line, 4);
    EXPECT_EQ(rec.calls[2].other, 2);
    EXPECT_EQ(rec.calls[3].line, 4);
    EXPECT_EQ(count_lines_containing("Computing"), 0);
    EXPECT_EQ(mooring_system().tabok(4), 1);
}

TEST_F(InimoorTabulated, NoHolderIsAFailure) {
    make(false);
    rec.install();
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(count_lines_containing("Calculation of line characteristic failed"), 2);
    EXPECT_TRUE(lis_has("     Line characteristic number   1 used for line number  4"));
    EXPECT_EQ(rec.count("LININI"), 0);
}

TEST_F(Inimoor, FailedCharacteristicInteractiveGoesOnAndStaysMarked) {
    read_semisub();
    rec.fail_always = true;
    rec.install();
    EXPECT_EQ(run(0), -1);
    EXPECT_TRUE(lis_has("     Line characteristic number   1 used for line number  1"));
    EXPECT_TRUE(lis_has("     was not computed ! "));
    // Every line tries in pass 1 and again in pass 2.
    EXPECT_EQ(rec.count("LICHA1"), 16);
    EXPECT_EQ(rec.count("LININI"), 0);
    EXPECT_EQ(mooring_system().chamod(1), 1);
    EXPECT_EQ(mooring_system().tabok(1), 0);
}

TEST_F(Inimoor, FailedCharacteristicInBatchEndsAtOnce) {
    read_semisub();
    dlg_switches()[SW_IBATCH] = 1;
    rec.fail_line = 1;
    rec.install();
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(rec.count("LICHA1"), 1);
    EXPECT_EQ(count_lines_containing("was not computed"), 1);
    EXPECT_EQ(mooring_system().chamod(1), 1);
}

TEST_F(Inimoor, FailedPositioningIsReportedAndKeepsTheLinePending) {
    read_semisub();
    rec.lininit_fail_line = 3;
    rec.install();
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(count_lines_containing("Initializing of line number   3 was not performed !"), 2);
    EXPECT_EQ(mooring_system().inireq(3), 1);
    EXPECT_EQ(mooring_system().inireq(4), 0);
}

TEST_F(Inimoor, ThreeLevelsIsError5) {
    read_semisub();
    mooring_system().nvl(1) = 3;
    rec.install();
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(count_lines_containing("Illegal number of vertical points in characteristic"), 1);
    EXPECT_EQ(rec.count("LICHA1"), 0);
}

TEST_F(Inimoor, ModifiedCharacteristicRenewsEveryLinesTables) {
    read_semisub();
    rec.install();
    run(0);
    // An editor changes the characteristic: only chamod is set.
    mooring_system().chamod(1) = 1;
    rec.calls.clear();
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(rec.count("set"), 1);
    EXPECT_EQ(rec.count("copy"), 7);
    EXPECT_EQ(rec.count("LININI"), 8);
}

TEST_F(Inimoor, LineGivenAnotherCharacteristicGetsThatCharacteristicsTables) {
    read_semisub();
    rec.install();
    run(0);
    // A second characteristic like the first, with the anchor 200 m down;
    // line 2 is switched to it as the line data editor does.
    MOORING_SYSTEM& m = mooring_system();
    for (int f = 1; f <= CHAR_INT_FIELDS; ++f) m.char_int(2, f) = m.char_int(1, f);
    for (int f = 1; f <= CHAR_REAL_FIELDS; ++f) m.char_real(2, f) = m.char_real(1, f);
    m.x3ganc(2) = 200.0f;
    m.chamod(2) = 1;
    mooring_sizes()(MS_NCHAR) = 2;
    m.lichar(2) = 2;
    m.tabok(2) = 0;
    m.inireq(2) = 1;
    rec.calls.clear();
    EXPECT_EQ(run(0), 0);
    const auto set = rec.of("set");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].line, 2);
    EXPECT_EQ(set[0].heights, (std::vector<float>{185.0f, 183.0f}));
    EXPECT_EQ(rec.count("copy"), 0);
    EXPECT_EQ(rec.count("LININI"), 1);
    EXPECT_EQ(m.chamod(2), 0);
}

}  // namespace
}  // namespace inimoortest::inimoor_sequence_tests
