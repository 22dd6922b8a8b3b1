// ctest-labels: model_char_editors
// The line characteristics editor, the characteristic selection and the
// direct-input table editor, run on scripted dialogue input.
#include <array>
#include <vector>

#include "edit_fixture.hpp"
#include "model/system_reader.hpp"
#include "platform/fio/format.hpp"
#include "utility/run_stop.hpp"

namespace edit_characteristics_tests {

using namespace edittest;

namespace {

// Fixture with helpers that flatten a characteristic's segment table for before-and-after
// comparisons.
class Modcha : public EditorTest {
protected:
    // Reads nseg(c) consecutive slots from ifseg(c), field by field, segment by segment. A move or
    // an edit of any value therefore changes the vector.
    std::vector<float> seg_reals(int c) {
        std::vector<float> v;
        for (int s = 0; s < m.nseg(c); ++s)
            for (int f = 1; f <= SEG_REAL_FIELDS; ++f) v.push_back(m.seg_real(m.ifseg(c) + s, f));
        return v;
    }
    std::vector<int> seg_ints(int c) {
        std::vector<int> v;
        for (int s = 0; s < m.nseg(c); ++s)
            for (int f = 1; f <= SEG_INT_FIELDS; ++f) v.push_back(m.seg_int(m.ifseg(c) + s, f));
        return v;
    }
};

// Two default characteristics each get one 30-element segment in consecutive slots, so ifseg(c) =
// c and both MS_SEGUSED and MS_MAXNELSUM come out as 2 and 30.
TEST_F(Modcha, CreatingTwoWithNonePresentGivesTheDefaultTwice) {
    start("y\n2\n0\n");
    MODCHA(6);
    EXPECT_EQ(sz(MS_NCHAR), 2);
    EXPECT_EQ(sz(MS_SEGUSED), 2);
    EXPECT_EQ(sz(MS_MAXNELSUM), 30);
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m.linpty(c), 2);
        EXPECT_EQ(m.npocha(c), 20);
        EXPECT_EQ(m.nvl(c), 1);
        EXPECT_EQ(m.ibotco(c), 1);
        EXPECT_EQ(m.icurli(c), 0);
        EXPECT_EQ(m.x3ganc(c), 100.0f);
        EXPECT_EQ(m.tmax(c), 4.0E6f);  // 4000 kN
        EXPECT_EQ(m.fric(c), 1.0f);
        EXPECT_EQ(m.nseg(c), 1);
        EXPECT_EQ(m.ifseg(c), c);
        EXPECT_EQ(m.nelsum(c), 30);
        EXPECT_EQ(m.chamod(c), 1);
        const int k = m.ifseg(c);
        EXPECT_EQ(m.nel(k), 30);
        EXPECT_EQ(m.nea(k), 1);
        EXPECT_EQ(m.sleng(k), 900.0f);
        EXPECT_EQ(m.dia(k), 0.077f);
        EXPECT_EQ(m.emod(k), 7.0E10f);  // 7.0E+7 kN/m2
        EXPECT_FLOAT_EQ(m.uwiw(k), 195.5f);
        EXPECT_EQ(m.watfac(k), 0.81f);
        EXPECT_EQ(m.cdn(k), 1.5f);
        EXPECT_EQ(m.brkstr(k), 4.0E6f);
    }
    EXPECT_TRUE(has_line(" *** WARNING ***, No LINE CHARACTERISTICS DATA specified. The following"));
    EXPECT_TRUE(has_line(" Current forces NOT inluded in computation of line geometry"));
    EXPECT_TRUE(has_line(" Longitudinal drag coefficient (nondim.) = 0.0"));
}

TEST_F(Modcha, ItemsPassOverCharacteristicsOfOtherTypes) {
    // Item 7 with a direct-input and a CAT characteristic asks only for the CAT one.
    start("7\n1\n2\n55\n0\n");
    add_direct(1);
    add_cat(2, 1);
    m.chamod(2) = 0;
    MODCHA(6);
    EXPECT_EQ(count("Input to line characteristic number "), 1);
    EXPECT_TRUE(has_line(" Input to line characteristic number   2"));
    EXPECT_EQ(m.tpx3(2), 55.0f);
    EXPECT_EQ(m.chamod(2), 1);
    EXPECT_EQ(m.tpx3(1), 0.0f);
    EXPECT_EQ(m.chamod(1), 0);

    // Item 9 with direct-input ones only: back to the menu, no message.
    start("9\n1\nE\n0\n");
    reset_model_store();
    add_direct(1);
    add_direct(2);
    MODCHA(6);
    EXPECT_EQ(count("Input to line characteristic number "), 0);
    EXPECT_EQ(count("Not possible"), 0);
    EXPECT_EQ(m.tmax(1), 0.0f);

    // Item 8 with a direct-input one only: the refusal message.
    start("8\n1\nE\n0\n");
    MODCHA(6);
    EXPECT_TRUE(has_line(" Not possible to modify any of the selected line characteristics"));
}

// Per segment, nel is answered and ten empty answers keep the rest. Answering 7 and 8 gives nelsum
// 15, which becomes the new maximum.
TEST_F(Modcha, TheSameNumberOfSegmentsStillAsksEverySegment) {
    // nel answered 7 and 8, everything else kept.
    const std::string keep10 = "\n\n\n\n\n\n\n\n\n\n";
    start("10\n1\n2\n7\n" + keep10 + "8\n" + keep10 + "0\n");
    add_cat(1, 2);
    m.chamod(1) = 0;
    const auto before = seg_reals(1);
    MODCHA(6);
    EXPECT_EQ(count("- SEGMENT DATA FOR LINE CHARACTERISTICS "), 2);
    EXPECT_EQ(m.ifseg(1), 1);
    EXPECT_EQ(sz(MS_SEGUSED), 2);
    EXPECT_EQ(m.nel(1), 7);
    EXPECT_EQ(m.nel(2), 8);
    EXPECT_EQ(m.nelsum(1), 15);
    EXPECT_EQ(sz(MS_MAXNELSUM), 15);
    EXPECT_EQ(m.chamod(1), 1);
    EXPECT_EQ(seg_reals(1), before);
}

TEST_F(Modcha, AFullStoreStillLetsACharacteristicReuseItsOwnSlots) {
    // 200 slots in use: characteristic 1 may have up to its own 3 segments;
    // 4 is refused, 2 taken.
    std::string keep22;
    // 22 empty answers keep all the values of the two segments, 11 answers per segment as in the
    // test above.
    for (int i = 0; i < 22; ++i) keep22 += "\n";
    start("10\n1\nE\n4\n2\n" + keep22 + "0\n", 1, 0);
    add_cat(1, 3);
    add_cat(2, 197);
    // 3 + 197 slots fill the store, at 200.
    ASSERT_EQ(sz(MS_SEGUSED), MAX_SEG_SLOTS);
    MODCHA(6);
    EXPECT_EQ(m.nseg(1), 2);
    EXPECT_EQ(m.ifseg(2), 1);
    // Characteristic 2's block moves down to slot 1, and characteristic 1's two segments are
    // placed after it at 198, so 199 slots are used.
    EXPECT_EQ(m.ifseg(1), 198);
    EXPECT_EQ(sz(MS_SEGUSED), 199);
    EXPECT_TRUE(has_line(" Valid range of parameter  1 is (    1.00000     ,    3.00000     )"));
}

// Going from CAT to FEM asks only the table size (25) and the number of levels (2). The fairlead
// value 12 is kept, and no geometry or segment questions appear.
TEST_F(Modcha, CatToFemAsksOnlyTheTableSizeAndLevels) {
    start("3\n1\n3\n25\n2\n0\n");
    add_cat(1, 1);
    m.chamod(1) = 0;
    m.tpx3(1) = 12.0f;
    MODCHA(6);
    EXPECT_EQ(m.linpty(1), 3);
    EXPECT_EQ(m.npocha(1), 25);
    EXPECT_EQ(m.nvl(1), 2);
    EXPECT_EQ(m.chamod(1), 1);
    EXPECT_EQ(m.tpx3(1), 12.0f);
    EXPECT_EQ(lis().find("Z-coordinate"), std::string::npos);
    EXPECT_EQ(lis().find("SEGMENT DATA"), std::string::npos);
    EXPECT_NE(lis().find(" line tensions dependent on vertical position"), std::string::npos);
}

TEST_F(Modcha, DirectInputToCatAsksTheWholeCharacteristic) {
    // Method: type 1 to CAT; table size 30, levels 1, contact yes with slope
    // 10 degrees and friction 0.5, current no, fairlead -5 m, anchor -300 m,
    // 2500 kN, one segment.
    start("3\n1\n2\n30\n1\ny\n10\n0.5\nn\n-5\n-300\n2500\n1\n12\n0\n400\n0.09\n2.0E8\n1.0\n0.3\n0.85\n1.1\n0.2\n3000\n0\n");
    add_direct(1);
    MODCHA(6);
    EXPECT_EQ(m.linpty(1), 2);
    EXPECT_EQ(m.npocha(1), 30);
    EXPECT_EQ(m.ibotco(1), 1);
    // The slope is entered as 10 degrees and stored in radians, about 0.1745.
    EXPECT_FLOAT_EQ(m.anbot(1), 10.0f * 3.14159265f / 180.0f);
    EXPECT_EQ(m.fric(1), 0.5f);
    EXPECT_EQ(m.tpx3(1), -5.0f);
    EXPECT_EQ(m.x3ganc(1), -300.0f);
    // Entered in dialogue units and scaled when stored: 2500 kN becomes 2.5e6 N, and 2.0E8 kN/m2
    // becomes 2e11.
    EXPECT_EQ(m.tmax(1), 2.5E6f);
    ASSERT_EQ(m.nseg(1), 1);
    const int k = m.ifseg(1);
    EXPECT_EQ(m.nel(k), 12);
    EXPECT_EQ(m.sleng(k), 400.0f);
    EXPECT_FLOAT_EQ(m.emod(k), 2.0E11f);
    EXPECT_FLOAT_EQ(m.uwiw(k), 300.0f);
    EXPECT_EQ(m.brkstr(k), 3.0E6f);
    EXPECT_EQ(m.nelsum(1), 12);
    EXPECT_EQ(m.chamod(1), 1);
    EXPECT_NE(lis().find("(Global) Z-coordinate of anchor (m)"), std::string::npos);
}

// Characteristic 2's three segments move down to slot 1, and characteristic 1's two are placed
// again from slot 4. Every segment value survives the move.
TEST_F(Modcha, CopyOntoItselfKeepsEverySegmentValue) {
    start("2\n1\nE\n0\n1\n0\n");
    add_cat(1, 2);
    add_cat(2, 3);
    const auto reals = seg_reals(1);
    const auto ints = seg_ints(1);
    MODCHA(6);
    EXPECT_EQ(sz(MS_NCHAR), 2);
    EXPECT_EQ(sz(MS_SEGUSED), 5);
    EXPECT_EQ(m.ifseg(2), 1);  // moved down
    EXPECT_EQ(m.ifseg(1), 4);  // re-allocated at the end
    EXPECT_EQ(seg_reals(1), reals);
    EXPECT_EQ(seg_ints(1), ints);
}

// Five characteristics use 1 + 2 + 1 + 2 + 1 = 7 slots; after two are deleted, 4 slots remain in
// use.
TEST_F(Modcha, DeletingTwoOfFiveReleasesTheirSegments) {
    start("1\n2\ny\n0\n");
    const int nsegs[] = {1, 2, 1, 2, 1};
    for (int c = 1; c <= 5; ++c) add_cat(c, nsegs[c - 1]);
    MODCHA(6);
    EXPECT_EQ(sz(MS_NCHAR), 3);
    EXPECT_EQ(sz(MS_SEGUSED), 4);
    EXPECT_TRUE(has_line(" There exist NOW   3 line characteristcs"));
    EXPECT_EQ(sz(MS_MAXNELSUM), m.nelsum(2));  // largest remaining: slots 2 and 3
}

// 100 create-and-delete cycles end with the same 2 slots in use, so released slots are reused and
// not left behind.
TEST_F(Modcha, ManyCreateDeleteCyclesKeepTheStoreBounded) {
    std::string script;
    for (int i = 0; i < 100; ++i) script += "2\nE\n1\n1\n1\n1\ny\n";
    start(script + "0\n");
    add_cat(1, 2);
    MODCHA(6);
    EXPECT_EQ(sz(MS_NCHAR), 1);
    EXPECT_EQ(sz(MS_SEGUSED), 2);
    EXPECT_EQ(count("There exist NOW   1 line characteristcs"), 100);
}

// Characteristic 1 is deleted first and three buoys afterwards. RECHCK then reports status 0 for
// the resulting counts.
TEST_F(Modcha, DeletingTheOnlyUserOfABuoyLetsTheBuoyGo) {
    start("1\n1\ny\n0\n");
    add_cat(1, 1, 0);
    add_cat(2, 2, 3);
    add_buoys(5);
    MODCHA(6);
    start("1\n3\ny\n0\n");
    MODBUO(6);
    EXPECT_EQ(sz(MS_NBUOY), 2);
    int st = 99;
    RECHCK(6, sz(MS_NLIN), MAX_LINES, sz(MS_NCHAR), sz(MS_SEGUSED), sz(MS_NBUOY), st);
    EXPECT_EQ(st, 0);
}

// Even with the range check off, 41 is refused against the range 3 to 40, and 30 is taken.
TEST_F(Modcha, TheTableSizeIsGuardedWithTheRangeCheckOff) {
    start("@ RANGE OFF\n3\n1\n2\n41\n30\n1\n0\n");
    add_cat(1, 1);
    MODCHA(6);
    EXPECT_EQ(m.npocha(1), 30);
    EXPECT_TRUE(has_line(" Valid range of parameter  1 is (    3.00000     ,    40.0000     )"));
}

// ---- decisions on direct-input tables and copies ------------------------------------
TEST_F(Modcha, ANewDirectInputTableReachesEveryLineOfTheCharacteristic) {
    start("4\n1\nn\nE\n0\n");
    add_direct(1, 3);
    add_line(7, 1);
    add_line(3, 1);
    add_line(5, 1);
    m.lichar(2) = 1;  // a deleted line: not in line_list
    m.tabok(2) = 1;
    MODCHA(6);
    EXPECT_EQ(m.tabok(3), 1);
    EXPECT_EQ(m.tabok(7), 0);
    EXPECT_EQ(m.tabok(5), 0);
    for (int l : {3, 5, 7}) EXPECT_EQ(m.inireq(l), 1);
    EXPECT_EQ(m.tabok(2), 1);
    EXPECT_EQ(m.inireq(2), 0);
}

// A copy from an up-to-date CAT source still marks the target as changed, and the target takes the
// source's single 100 m segment.
TEST_F(Modcha, ACopyFromAnUpToDateCatSourceMarksTheTarget) {
    start("2\n2\nE\n0\n1\n0\n");
    add_cat(1, 1);
    add_cat(2, 2);
    m.chamod(1) = 0;
    m.chamod(2) = 0;
    MODCHA(6);
    EXPECT_EQ(m.chamod(2), 1);
    EXPECT_EQ(m.nseg(2), 1);
    EXPECT_EQ(m.sleng(m.ifseg(2)), 100.0f);
}

// The direct-input copy makes characteristic 2 type 1 with the source's 4 table points and reports
// that no line uses it.
TEST_F(Modcha, ADirectInputCopyOntoACharacteristicNoLineUses) {
    start("2\n2\nE\n0\n1\n0\n");
    add_direct(1, 4);
    add_line(4, 1);
    m.xllc(1, 1, 4) = 123.0f;
    add_cat(2, 1);
    MODCHA(6);
    EXPECT_TRUE(has_line("  No line number associated with characteristic number   2"));
    EXPECT_EQ(m.linpty(2), 1);
    EXPECT_EQ(m.npocha(2), 4);
}

// Each script ends at a different selection, and MODCHA must return without throwing.
TEST_F(Modcha, EndOfInputAtEverySelectionEndsTheEditor) {
    for (const char* script : {"5\n", "2\n", "3\n", "1\n", "10\n1\n3\n"}) {
        SCOPED_TRACE(script);
        reset_model_store();
        add_cat(1, 1);
        add_cat(2, 1);
        start(script);
        EXPECT_NO_THROW(MODCHA(6));
    }
}

// A zero ratio in a batch run that stops on errors ends the run by throwing StopRun with code 1.
// Returning normally fails the test.
TEST_F(Modcha, AZeroRatioInABatchRunThatStopsOnErrorsEndsTheRunWithCode1) {
    start("16\n1\n\n0\n", 1, 2);
    add_cat(1, 1);
    try {
        MODCHA(6);
        ADD_FAILURE() << "the run did not end";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
    }
    EXPECT_TRUE(has_line(" Ratio must be non-zero"));
}

// With the count outside the valid range, MODCHA and MODBUO only print the error and leave the
// count unchanged.
TEST_F(Modcha, ACountOutOfRangeLeavesTheModelAlone) {
    for (int n : {-1, 101}) {
        SCOPED_TRACE(n);
        reset_model_store();
        start("");
        sz(MS_NCHAR) = n;
        MODCHA(6);
        EXPECT_EQ(sz(MS_NCHAR), n);
        EXPECT_TRUE(has_line(" *** ERROR IN ROUTINE MODCHA ***"));
        EXPECT_TRUE(has_line(" Number of line characteristics = " + fio::edit_I(n, 3) +
                             ", Out of range"));
    }
    reset_model_store();
    start("");
    sz(MS_NBUOY) = 21;
    MODBUO(6);
    EXPECT_TRUE(has_line(" *** ERROR IN ROUTINE MODBUO ***"));
    EXPECT_TRUE(has_line(" Number of buoys =  21 Out of range"));
}

TEST_F(Modcha, ADirectInputCopyFromACharacteristicNoLineUsesLeavesTheTargetsLinesAlone) {
    start("2\n2\nE\n0\n1\n0\n");
    add_direct(1, 4);
    add_direct(2, 4);
    add_line(6, 2);
    m.tabok(6) = 0;
    MODCHA(6);
    EXPECT_TRUE(has_line("  No line number associated with characteristic number   1"));
    EXPECT_EQ(m.tabok(6), 0);
    EXPECT_EQ(m.inireq(6), 0);
}

// ---- REAMIC ------------------------------------------------------------------------
class Reamic : public EditorTest {
protected:
    // Selection buffer of 100 entries. nsel starts at -1 and st at 99, so values left unset would
    // show.
    std::array<int, 100> list{};
    int nsel = -1, st = 99;
    // Only the first nsel entries of list are the selection.
    std::vector<int> selected() { return std::vector<int>(list.begin(), list.begin() + nsel); }
    void run(int nlchar, int mxrcha, int icchck) {
        std::string p = "Line characteristic";
        REAMIC(100, nlchar, mxrcha, icchck, nsel, list, p, 6, st);
    }
};

TEST_F(Reamic, Selections) {
    struct Case {
        const char* script;
        int nlchar, mxrcha, icchck;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"\n", 1, 1, 1, {1}},                  // single form, default 1
        {"3\n", 0, 100, 0, {1, 2, 3}},         // none old, new allowed
        {"A\n", 5, 3, 0, {1, 2, 3}},           // all, cut at MXRCHA; no new question
        {"2\n2\nE\n1\n", 3, 5, 0, {2, 2, 4}},  // a number twice, then one new
        {"E\n3\n2\n", 98, 100, 0, {99, 100}},  // 3 new refused: only 2 left
    };
    // Each case runs on a fresh script with a zero status expected; the selection must match
    // exactly, including a number chosen twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        start(c.script, 1, 0);  // interactive: a refused answer is asked again
        run(c.nlchar, c.mxrcha, c.icchck);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(selected(), c.want);
    }
}

TEST_F(Reamic, Texts) {
    start("\n");
    run(1, 1, 1);
    EXPECT_TRUE(has_line(" You may select ONE of the   1 line characteristics"));
    start("A\n");
    run(5, 3, 0);
    EXPECT_EQ(count("How many NEW line characteristics ?"), 0);
    EXPECT_TRUE(has_line(" The following line characteristics have been selected:"));
    EXPECT_TRUE(has_line("    1    2    3"));
    EXPECT_TRUE(has_line(" and they will automatically be given numbers   6,   7 and so on."));
}

// 29 default answers select characteristics 1 to 29. The help block is printed three times, and
// the list prints 16 numbers to a line.
TEST_F(Reamic, TheHelpBlockComesBeforeThe1st15thAnd29thNumber) {
    std::string script;
    for (int i = 0; i < 29; ++i) script += "\n";
    start(script + "E\n");
    run(30, 30, 1);
    EXPECT_EQ(nsel, 29);
    EXPECT_EQ(count("IC = integer  : Line characteristic No. IC will be selected"), 3);
    // 16 numbers a line.
    EXPECT_TRUE(has_line("    1    2    3    4    5    6    7    8    9   10   11   12   13   14   15   16"));
}

// The second argument to start is the display switch. With 1 the refused 7 is echoed; with 0 it is
// not, and the selection is the same either way.
TEST_F(Reamic, ARefusedNumberIsEchoedOnlyWithTheDisplaySwitchOn) {
    const std::string refused = "         **ERROR INPUT LINE CHARACTERISTIC NUMBER =   7 NOT ACCEPTED";
    start("7\n2\nE\n", 1);
    run(3, 3, 1);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    EXPECT_TRUE(has_line(refused));
    start("7\n2\nE\n", 0);
    run(3, 3, 1);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    EXPECT_FALSE(has_line(refused));
}

// An aborted script returns -1 and keeps the numbers already chosen. MXRCHA 0 returns -1 with
// nothing selected and prints the arguments.
TEST_F(Reamic, AbortAndBadArguments) {
    start("1\n");
    run(3, 3, 1);  // the script ends at the second number
    EXPECT_EQ(st, -1);
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    EXPECT_TRUE(has_line("            *** ERROR IN ROUTINE REAMIC ***"));
    start("");
    run(3, 0, 1);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(nsel, 0);
    EXPECT_TRUE(has_line("         MXRCHA =   0 ICCHCK =   1"));
}

// ---- MODLCT ------------------------------------------------------------------------
TEST_F(EditorTest, TableRowsOutsideTheTableAreRefusedAndTheTablePrints) {
    // A 3-row table is edited. Rows 0 and 4 are refused and row 2 is entered in kN, so 1500 is
    // stored as 1.5e6.
    std::array<float, 40> x{}, t{}, th{}, s{}, ta{};
    x[0] = 100.0f, t[0] = 2.0E6f, th[0] = 1.9E6f, s[0] = 250.0f, ta[0] = 1.0E6f;
    x[2] = -3.25f, t[2] = 123456.0f, th[2] = 0.0f, s[2] = 0.0f, ta[2] = -50.0f;
    // Rows 0 and 4 refused silently (IDISP 0), row 2 given, then the end.
    start("n\n0\n4\n2\n12.5\n1500\n1400\n300\n900\nE\n", 0);
    int st = 99;
    MODLCT(3, x, t, th, s, ta, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(x[1], 12.5f);
    EXPECT_EQ(t[1], 1.5E6f);
    EXPECT_EQ(th[1], 1.4E6f);
    EXPECT_EQ(s[1], 300.0f);
    EXPECT_EQ(ta[1], 9.0E5f);
    EXPECT_EQ(count("NOT ACCEPTED"), 0);
    // Row 3 prints at one decimal: -3.25 m shows as -3.2, 123456 N as 123.5 kN, and -50 N as -0.1
    // kN.
    const std::vector<std::string> golden = {
        "  INDEX  DISTANCE    TENSION    H.TENSION    SUSPL    TEN.ANCH",
        "    NO.  (m)         (kN)        (kN)       (m)       (kN)",
        "     1     100.0      2000.0     1900.0       250.0    1000.0",
        "     2      12.5      1500.0     1400.0       300.0     900.0",
        "     3      -3.2       123.5        0.0         0.0      -0.1",
    };
    const auto v = lines();
    // The header is searched from the end, so the rows compared are from the last table printed.
    auto at = std::find(v.rbegin(), v.rend(), golden[0]);
    ASSERT_NE(at, v.rend());
    const auto first = static_cast<std::size_t>(v.rend() - at - 1);
    for (std::size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(v[first + i], golden[i]);
    EXPECT_TRUE(has_line(" IP=integer: Index no IP in the table selected, IP=E: End of input"));
    EXPECT_NE(lis().find("Tenion (kN) at anchor for index no."), std::string::npos);

    // With display 1 the refused row 0 is echoed.
    start("n\n0\nE\n", 1);
    MODLCT(3, x, t, th, s, ta, 6, st);
    EXPECT_TRUE(has_line("         **ERROR INPUT INDEX NUMBER =   0 NOT ACCEPTED"));
}

}  // namespace

}  // namespace edit_characteristics_tests
