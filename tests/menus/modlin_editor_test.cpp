// ctest-labels: model_modify
// The line data editor driven by scripted answers; the expected results are
// worked out by hand.
#include <cmath>

#include "model/inimoor_fixture.hpp"
#include "menus/modlin_editor.hpp"

namespace inimoortest::modlin_editor_tests {
namespace {

class Modlin : public dlgtest::LineMode {
protected:
    // Model, statistics settings and kept editor values are reset so tests don't share state.
    void SetUp() override {
        LineMode::SetUp();
        reset_model_store();
        reset_stats_settings();
        reset_modlin_kept();
    }
    void TearDown() override {
        reset_model_store();
        reset_stats_settings();
        LineMode::TearDown();
    }
    // Lines with the given numbers, inilin 1, intact, positioned, tables
    // present.
    void make_lines(std::initializer_list<int> numbers) {
        MOORING_SYSTEM& m = mooring_system();
        int n = 0;
        for (int l : numbers) {
            m.line_list(++n) = l;
            m.lichar(l) = 1;
            m.inilin(l) = 1;
            m.intact(l) = 1;
            m.inireq(l) = 0;
            m.tabok(l) = 1;
            m.tens(l) = 1000.0f * 1000.0f;
            m.alfa(l) = 0.0f;
        }
        mooring_sizes()(MS_NLIN) = n;
    }
    void run(const std::string& script) {
        start(script);
        dlg_switches()[SW_IBATCH] = 1;  // an exhausted script ends the editor
        MODLIN(0.0f, 6);
    }
    std::vector<int> lines() {
        std::vector<int> v;
        for (int i = 1; i <= mooring_sizes()(MS_NLIN); ++i) v.push_back(mooring_system().line_list(i));
        return v;
    }
    // Converts the stored angle to degrees by dividing by kDeg.
    double deg(int l) { return mooring_system().alfa(l) / kDeg; }
};

TEST_F(Modlin, DeleteKeepsTheOrderOfTheOthers) {
    make_lines({1, 3, 5, 7});
    run("1\n3\n7\nE\n0\n");
    EXPECT_EQ(lines(), (std::vector<int>{1, 5}));
    EXPECT_EQ(MOORING_PRESENT(), 1);
    EXPECT_TRUE(lis_has(" SYSTEM.MODIFY.LINE DATA                              TALVEX"));
    EXPECT_TRUE(lis_has(" MODIFY LINE DATA - DELETE DATA FOR LINE(S)"));
}

TEST_F(Modlin, CopyAppendsSortsAndMarksTheTargets) {
    make_lines({1, 2});
    mooring_system().tens(2) = 777000.0f;
    run("2\n9\n4\nE\n2\n0\n");
    EXPECT_EQ(lines(), (std::vector<int>{1, 2, 4, 9}));
    MOORING_SYSTEM& m = mooring_system();
    for (int l : {4, 9}) {
        EXPECT_EQ(m.tens(l), 777000.0f);
        EXPECT_EQ(m.tabok(l), 0);
        EXPECT_EQ(m.inireq(l), 1);
    }
    // The source keeps its tables; only the targets need new ones.
    EXPECT_EQ(m.tabok(2), 1);
    EXPECT_TRUE(lis_has(" Select ONE OR MORE line(s) to copy TO"));
    EXPECT_TRUE(lis_has(" Select ONE line to copy FROM"));
}

TEST_F(Modlin, FirstLineGetsTheDefaultData) {
    // With no lines, y starts a first line, numbered 3; the blank accepts the default data.
    run("y\n3\nE\n\n0\n");
    ASSERT_EQ(lines(), (std::vector<int>{3}));
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(m.lichar(3), 1);
    EXPECT_EQ(m.tens(3), 1.0e6f);
    EXPECT_EQ(m.brklin(3), 6.0e6f);
    EXPECT_EQ(m.iwirun(3), 1);
    EXPECT_TRUE(lis_has(" Breaking strength of line= 6000. (kN)"));
    EXPECT_EQ(MOORING_PRESENT(), 1);
}

TEST_F(Modlin, EqualAngularStepSkipsAnchorGivenLines) {
    make_lines({1, 2, 3, 4});
    mooring_system().inilin(2) = 3;
    run("9\ny\n60\n0\n");
    EXPECT_NEAR(deg(1), 60.0, 1e-4);
    EXPECT_NEAR(deg(3), 180.0, 1e-4);
    // 300 deg kept on its side: the remainder keeps the sign.
    EXPECT_NEAR(deg(4), 300.0, 1e-4);
    EXPECT_EQ(mooring_system().alfa(2), 0.0f);
    for (int l : {1, 3, 4}) {
        EXPECT_EQ(mooring_system().tabok(l), 0);
        EXPECT_EQ(mooring_system().inireq(l), 1);
    }
    EXPECT_TRUE(lis_has("        2          Anchor coordinates are used"));
}

TEST_F(Modlin, FairleadsOnTheRectangleByDirection) {
    make_lines({1, 2, 3});
    MOORING_SYSTEM& m = mooring_system();
    m.alfa(1) = float(90 * kDeg);
    m.alfa(2) = float(135 * kDeg);
    m.alfa(3) = float(-45 * kDeg);
    // Item 7 takes half-lengths 40 and 25. A line at 90 deg meets the side at (0, 25), 135 deg
    // meets the corner (−40, 25) and −45 deg meets (40, −25).
    run("7\ny\n40\n25\n0\n");
    EXPECT_EQ(m.tpx1(1), 0.0f);
    EXPECT_EQ(m.tpx2(1), 25.0f);
    EXPECT_EQ(m.tpx1(2), -40.0f);
    EXPECT_EQ(m.tpx2(2), 25.0f);
    EXPECT_EQ(m.tpx1(3), 40.0f);
    EXPECT_EQ(m.tpx2(3), -25.0f);
}

TEST_F(Modlin, EqualTensionDefaultComesFromTheFirstTensionLine) {
    make_lines({1, 2, 3});
    MOORING_SYSTEM& m = mooring_system();
    m.inilin(1) = 3;
    m.tens(1) = 5.0e6f;
    m.tens(2) = 1234.0e3f;
    m.tens(3) = 500.0e3f;
    run("10\ny\n\n0\n");
    EXPECT_EQ(m.tens(2), 1234.0e3f);
    EXPECT_EQ(m.tens(3), 1234.0e3f);
    EXPECT_EQ(m.tens(1), 5.0e6f);
    EXPECT_EQ(m.inireq(3), 1);
    EXPECT_EQ(m.inireq(1), 0);
    EXPECT_TRUE(lis_has("        2             1234.00")) << lis();
}

TEST_F(Modlin, WinchRunLengthKeptDefaultChangesNothing) {
    make_lines({1});
    MOORING_SYSTEM& m = mooring_system();
    m.iwirun(1) = 1;
    run("13\n1\n\n0\n");
    EXPECT_EQ(m.inireq(1), 0) << lis();
    run("13\n1\n5\n0\n");
    EXPECT_EQ(m.inireq(1), 1);
    EXPECT_EQ(m.xwinch(1), 5.0f);
}

TEST_F(Modlin, DeletingEveryLineClearsTheMooring) {
    make_lines({1, 2});
    MOORING_PRESENT() = 1;
    // Item 1 with A deletes every line, which also clears the mooring flag.
    run("1\nA\n0\nn\n");
    EXPECT_EQ(mooring_sizes()(MS_NLIN), 0);
    EXPECT_EQ(MOORING_PRESENT(), 0);
}

TEST_F(Modlin, LineNumberBeyondTheTableIsRefusedWithRangeCheckOff) {
    make_lines({1});
    run("@ RANGE OFF\n2\n101\nE\n1\n0\n");
    EXPECT_EQ(lines(), (std::vector<int>{1}));
}

TEST_F(Modlin, NewCharacteristicNumberRenewsTheTables) {
    make_lines({1, 2});
    run("3\nn\n2\nE\n4\n0\n");
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(m.lichar(2), 4);
    EXPECT_EQ(m.tabok(2), 0);
    EXPECT_EQ(m.inireq(2), 1);
    EXPECT_EQ(m.tabok(1), 1);
    // The number is kept as the next default.
    EXPECT_EQ(modlin_kept().last_characteristic, 4);
}

}  // namespace
}  // namespace inimoortest::modlin_editor_tests
