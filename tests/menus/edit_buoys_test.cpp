// ctest-labels: model_char_editors
// The buoy editor and the buoy selection on scripted dialogue input.
#include <array>
#include <vector>

#include "edit_fixture.hpp"
#include "model/model_dump.hpp"

namespace edit_buoys_tests {

using namespace edittest;

namespace {

// The buoy editor tests need nothing beyond the shared editor fixture.
class Modbuo : public EditorTest {};

// The script confirms, asks for 2 buoys and then leaves. Each new buoy gets one point at 0 m with
// 10 kN and zero coefficients.
TEST_F(Modbuo, CreatingTwoWithNonePresentGivesTheDefaultBuoyTwice) {
    start("y\n2\n0\n");
    MODBUO(6);
    EXPECT_EQ(sz(MS_NBUOY), 2);
    for (int b = 1; b <= 2; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(m.nfz(b), 1);
        EXPECT_EQ(m.ibdty(b), 1);
        EXPECT_EQ(m.zbuoy(b, 1), 0.0f);
        EXPECT_EQ(m.fbuoy(b, 1), 1.0E4f);  // 10 kN
        EXPECT_EQ(m.cdh(b), 0.0f);
        EXPECT_EQ(m.cdv(b), 0.0f);
        EXPECT_EQ(m.bmass(b), 0.0f);
        EXPECT_EQ(m.cmh(b), 0.0f);
        EXPECT_EQ(m.cmv(b), 0.0f);
    }
    EXPECT_TRUE(has_line(" Buoy No.                                =   1"));
    EXPECT_TRUE(has_line(" default data is set (which may be modified after words)"));
    EXPECT_TRUE(has_line(" Vertical drag force coefficient  = 0.0    (kN/(m/s)2)"));
}

TEST_F(Modbuo, MorePointsKeepTheCoefficients) {
    // Buoy 1 from 1 to 3 points: (-5 m, 100 kN), (0 m, 200 kN), (5 m, -300 kN).
    start("3\n1\n3\n-5\n100\n0\n200\n5\n-300\n0\n");
    // The coefficients are set before the edit, so the test can check that changing the point
    // count does not overwrite them.
    add_buoys(1);
    m.cdh(1) = 2000.0f;
    m.cdv(1) = 3000.0f;
    m.bmass(1) = 15000.0f;
    m.cmh(1) = 1.0f;
    m.cmv(1) = 0.5f;
    MODBUO(6);
    ASSERT_EQ(m.nfz(1), 3);
    EXPECT_EQ(m.zbuoy(1, 1), -5.0f);
    EXPECT_EQ(m.zbuoy(1, 2), 0.0f);
    EXPECT_EQ(m.zbuoy(1, 3), 5.0f);
    EXPECT_EQ(m.fbuoy(1, 1), 1.0E5f);
    EXPECT_EQ(m.fbuoy(1, 2), 2.0E5f);
    EXPECT_EQ(m.fbuoy(1, 3), -3.0E5f);  // a clump weight pulls down
    EXPECT_EQ(m.cdh(1), 2000.0f);
    EXPECT_EQ(m.cdv(1), 3000.0f);
    EXPECT_EQ(m.bmass(1), 15000.0f);
    EXPECT_EQ(m.cmh(1), 1.0f);
    EXPECT_EQ(m.cmv(1), 0.5f);
    EXPECT_EQ(m.buoy_real(1, 11), 0.5f);  // cmv in word 2 * 3 + 5
}

// A buoy's coefficients follow its 2 * nfz point words. With 6 points they sit at words 13 to 17;
// with 1 point they must move to words 3 to 7.
TEST_F(Modbuo, FewerPointsMoveTheCoefficientsDown) {
    start("3\n1\n1\n250\n0\n");
    add_buoys(1);
    m.nfz(1) = 6;
    for (int w = 13; w <= 17; ++w) m.buoy_real(1, w) = static_cast<float>(w);
    MODBUO(6);
    ASSERT_EQ(m.nfz(1), 1);
    EXPECT_EQ(m.zbuoy(1, 1), 0.0f);
    // The single point's force is entered as 250 kN and stored as 2.5e5 N.
    EXPECT_EQ(m.fbuoy(1, 1), 2.5E5f);
    for (int w = 0; w < 5; ++w) EXPECT_EQ(m.buoy_real(1, 3 + w), static_cast<float>(13 + w));
}

// start(..., 1, 0) runs interactively, so the refused position is asked again and the 5 m answer
// is taken.
TEST_F(Modbuo, PositionsMustIncrease) {
    // The second point at the first point's position is refused, 5 m taken.
    start("3\n1\n2\n0\n10\n0\n5\n20\n0\n", 1, 0);
    add_buoys(1);
    MODBUO(6);
    ASSERT_EQ(m.nfz(1), 2);
    EXPECT_EQ(m.zbuoy(1, 2), 5.0f);
    EXPECT_EQ(m.fbuoy(1, 2), 2.0E4f);
    EXPECT_GE(count(" Valid range of parameter  1 is ("), 1);

    // The same with the range check off, and 7 points refused.
    start("@ RANGE OFF\n3\n1\n7\n2\n0\n10\n0\n6\n20\n0\n", 1, 0);
    MODBUO(6);
    EXPECT_EQ(m.nfz(1), 2);
    EXPECT_EQ(m.zbuoy(1, 2), 6.0f);
}

// After two of the five buoys are deleted, characteristics 1 and FEM 3 are marked as changed.
// Characteristic 2 and direct-input 4 stay unmarked.
TEST_F(Modbuo, DeletingMarksTheSegmentedCharacteristicsThatUseTheBuoys) {
    start("1\n2\ny\n0\n");
    add_buoys(5);
    add_cat(1, 1, 4);
    add_cat(2, 2, 2);
    add_cat(3, 1, 5, 3);  // FEM
    add_cat(4, 1, 5, 1);  // direct input: has no segments to compute
    for (int c = 1; c <= 4; ++c) m.chamod(c) = 0;
    MODBUO(6);
    EXPECT_EQ(sz(MS_NBUOY), 3);
    EXPECT_EQ(m.chamod(1), 1);
    EXPECT_EQ(m.chamod(2), 0);
    EXPECT_EQ(m.chamod(3), 1);
    EXPECT_EQ(m.chamod(4), 0);
    EXPECT_TRUE(has_line(" There exist NOW   3 buoys"));
    EXPECT_EQ(m.fbuoy(5, 1), 5000.0f);  // the data stay in the table
}

// Copying buoy 2 onto itself leaves the count and data as they were, but characteristic 1 is still
// marked.
TEST_F(Modbuo, CopyingABuoyOntoItselfStillMarks) {
    start("2\n2\nE\n0\n2\n0\n");
    add_buoys(2);
    add_cat(1, 1, 2);
    m.chamod(1) = 0;
    MODBUO(6);
    EXPECT_EQ(sz(MS_NBUOY), 2);
    EXPECT_EQ(m.fbuoy(2, 1), 2000.0f);
    EXPECT_EQ(m.chamod(1), 1);
}

// The coefficients are answered in dialogue units and stored scaled: 2 becomes 2000, and 15 t
// becomes 15000.
TEST_F(Modbuo, CoefficientsAreAskedInTheDialogueUnits) {
    start("4\n1\n2\n3\n15\n1\n0.8\n0\n");
    add_buoys(1);
    MODBUO(6);
    EXPECT_EQ(m.cdh(1), 2000.0f);
    EXPECT_EQ(m.cdv(1), 3000.0f);
    EXPECT_EQ(m.bmass(1), 15000.0f);  // 15 t
    EXPECT_EQ(m.cmh(1), 1.0f);
    EXPECT_EQ(m.cmv(1), 0.8f);
    EXPECT_NE(lis().find("Mass of buoy No."), std::string::npos);
}

// Each script ends in the middle of a selection. The editor must return without throwing and keep
// all three buoys.
TEST_F(Modbuo, EndOfInputAtEverySelectionEndsTheEditor) {
    for (const char* script : {"2\n", "3\n", "4\n", "1\n", "2\nE\n1\n"}) {
        SCOPED_TRACE(script);
        reset_model_store();
        add_buoys(3);
        start(script);
        EXPECT_NO_THROW(MODBUO(6));
        EXPECT_EQ(sz(MS_NBUOY), 3);
    }
}

// Scenarios in order: A selects all three buoys; 9 is refused and E leaves nothing selected;
// ending at the new-number question gives a negative status.
TEST_F(EditorTest, BuoySelection) {
    std::array<int, 20> list{};
    int nsel = -1, st = 99;
    std::string p;
    start("A\n");
    REAMIB(20, 5, 3, 1, nsel, list, p, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + nsel), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(has_line(" You may select upto   3 of these"));

    start("9\nE\n");
    REAMIB(20, 5, 3, 1, nsel, list, p, 6, st);
    EXPECT_TRUE(has_line("         **ERROR INPUT BUOY NUMBER =   9 NOT ACCEPTED"));
    EXPECT_TRUE(has_line(" No buoys are selected"));

    start("E\n");  // the script ends at the new-number question
    REAMIB(20, 5, 4, 0, nsel, list, p, 6, st);
    EXPECT_LT(st, 0);
    EXPECT_TRUE(has_line("            *** ERROR IN ROUTINE REAMIB ***"));
}

// For each case the script ends at the named question. The listing must show that question, and a
// dump of the model must equal the dump taken before.
TEST_F(EditorTest, AnAbortedQuestionLeavesTheModelAsItWas) {
    struct Case {
        const char* script;
        bool buoys;
        const char* last;  // the question the script ends at
    };
    const Case cases[] = {
        // new segment count, then the end within the first segment
        {"10\n1\nE\n3\n25\n0\n", false, "Length of segment (m)"},
        // CAT, new table size, end at the levels
        {"3\n1\nE\n2\n40\n", false, "Number of vertical levels"},
        // 3 points, end at the second point
        {"3\n1\n3\n-5\n100\n", true, "Vertical position for point no   2(m)"},
        // end at the vertical drag coefficient
        {"4\n1\n2\n", true, "Vertical drag force coeff. for buoy no.   1 (kN/(m/s)2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        reset_model_store();
        add_direct(2);
        add_cat(1, 1, 1);
        add_buoys(1);
        m.cdh(1) = 7000.0f;
        m.chamod(1) = 0;
        // The full model dump is taken before the edit, so any partial change is caught.
        const std::string before = talvex::test::model_dump();
        start(c.script);
        if (c.buoys)
            MODBUO(6);
        else
            MODCHA(6);
        EXPECT_NE(lis().find(squeezed(c.last, 80)), std::string::npos);
        EXPECT_EQ(talvex::test::model_dump(), before);
    }
}

}  // namespace

}  // namespace edit_buoys_tests
