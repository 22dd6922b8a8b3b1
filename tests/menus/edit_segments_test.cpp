// ctest-labels: model_char_editors
// The segment store (DELSEG, CRESEG, CISET) and the segment questions.
#include <array>

#include "edit_fixture.hpp"

namespace edit_segments_tests {

using namespace edittest;

namespace {

class SegmentStore : public EditorTest {};

// Characteristic 1 holds slots 1-2, characteristic 2 holds slots 3-5 and characteristic 3 holds
// slots 6-9, so nine slots are in use before the deletion.
TEST_F(SegmentStore, DeletingTheFirstBlockMovesTheOthersDown) {
    start("");
    add_cat(1, 2);  // slots 1-2
    add_cat(2, 3);  // slots 3-5
    add_cat(3, 4);  // slots 6-9
    int nused = sz(MS_SEGUSED), st = 0;
    // Characteristic 1 of 3 is deleted, with messages to unit 6. Its two slots go, so nused drops
    // from 9 to 7 and each later first-slot index drops by 2: 3 becomes 1 and 6 becomes 4.
    DELSEG(m, 1, 3, nused, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(nused, 7);
    EXPECT_EQ(m.ifseg(2), 1);
    EXPECT_EQ(m.ifseg(3), 4);
    // The moved blocks carry their data: slot k held sleng 100 k.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(m.sleng(1 + s), 100.0f * static_cast<float>(3 + s));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(m.sleng(4 + s), 100.0f * static_cast<float>(6 + s));
    // Slots 8 and 9 are free and keep their old contents.
    EXPECT_EQ(m.sleng(8), 800.0f);
    EXPECT_EQ(m.sleng(9), 900.0f);
}

// Three new slots are asked for while nused already equals MAX_SEG_SLOTS. None fit, so n is cut to
// 0, nseg stays 0 and the warning reports 3 asked and 0 accepted.
TEST_F(SegmentStore, AFullStoreCutsTheNewBlockWithAWarning) {
    start("");
    add_cat(1, 0);
    int nused = MAX_SEG_SLOTS, n = 3, st = 0;
    CRESEG(m, 1, n, 1, nused, MAX_SEG_SLOTS, 6, st);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(m.nseg(1), 0);
    EXPECT_EQ(nused, MAX_SEG_SLOTS);
    EXPECT_TRUE(has_line("     *** WARNING ***, NOT POSSIBLE TO ALOCATE SPACE FOR   3"));
    EXPECT_TRUE(has_line("     NEW SEGMENTS, ONLY   0 ARE ACCEPTED"));
}

TEST_F(SegmentStore, BadArgumentsAreReported) {
    start("");
    std::array<int, 3> ia{7, 7, 7};
    int st = 0;
    // A non-positive count is refused with status -1 and a message, and the array keeps its 7s.
    CISET(ia, 0, 1, 6, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(ia, (std::array<int, 3>{7, 7, 7}));
    EXPECT_TRUE(has_line("     ** ERROR INPUT ***, NP MUST BE POSITIVE, NP =      0"));
    st = 0;
    // With a count of 3, every element is set to the value 1.
    CISET(ia, 3, 1, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(ia, (std::array<int, 3>{1, 1, 1}));

    int nused = 0;
    st = 0;
    // Characteristic 4 is outside the 3 that exist, so DELSEG refuses with status -1 and prints
    // both numbers.
    DELSEG(m, 4, 3, nused, 6, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(has_line("            *** ERROR IN ROUTINE DELSEG ***"));
    EXPECT_TRUE(has_line("         INPUT PARAMETERS OUT OF RANGE:  ICDEL =   4"));
    EXPECT_TRUE(has_line("         NLCHAR =   3"));
    st = 0;
    int n = 2;
    // The same kind of refusal for CRESEG, with characteristic 5 against a count of 3.
    CRESEG(m, 5, n, 3, nused, 200, 6, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(has_line("         INPUT PARAMETER OUT OF RANGE:  ICNEW =   5"));
}

// ---- MODSEG ------------------------------------------------------------------
class Modseg : public EditorTest {};

TEST_F(Modseg, AZeroedSlotOffersTheReplacementsAndStoresThemWhenKept) {
    // Every question kept with an empty answer, except the modulus, which
    // has no replacement (answered 5.0E7 kN/m2).
    start("\n\n\n\n5.0E7\n\n\n\n\n\n\n");
    add_cat(1, 1);
    const int k = m.ifseg(1);
    // Zeroing every integer and real field of the slot makes each question offer its replacement
    // value instead of the stored one.
    for (int f = 1; f <= SEG_INT_FIELDS; ++f) m.seg_int(k, f) = 0;
    for (int f = 1; f <= SEG_REAL_FIELDS; ++f) m.seg_real(k, f) = 0.0f;
    // Every flag is 1, so every integer and real question is asked in turn.
    const std::array<int, 3> ifl{1, 1, 1};
    const std::array<int, 9> rfl{1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Status starts at 99 so that the test can tell MODSEG actually wrote it.
    int st = 99;
    MODSEG(m, 1, 1, ifl, rfl, 20, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(m.nel(k), 30);
    EXPECT_EQ(m.ibuoy(k), 0);
    EXPECT_EQ(m.nea(k), 1);
    EXPECT_EQ(m.sleng(k), 1000.0f);
    EXPECT_EQ(m.dia(k), 0.077f);
    EXPECT_FLOAT_EQ(m.emod(k), 5.0E10f);  // kN/m2 to N/m2
    EXPECT_EQ(m.emfact(k), 1.0f);
    EXPECT_EQ(m.istrain(k), 1);
    EXPECT_FLOAT_EQ(m.uwiw(k), 195.5f);  // kN/m to N/m
    EXPECT_EQ(m.watfac(k), 0.81f);
    EXPECT_EQ(m.cdn(k), 0.0f);
    EXPECT_EQ(m.cdl(k), 0.0f);
    EXPECT_EQ(m.brkstr(k), 0.0f);
    EXPECT_TRUE(has_line(" - SEGMENT DATA FOR LINE CHARACTERISTICS   1 AND FOR SEGMENT   1 -"));
    EXPECT_TRUE(has_line(" " + std::string(65, '-')));
    EXPECT_NE(lis().find("Buoy at end 1 (nearest anchor), =0: No buoy, >0: Buoy number"),
              std::string::npos);
    EXPECT_NE(lis().find("Factor for elasticity (2.0 for chain ,1.0 for rope)"), std::string::npos);
}

// Only the modulus and elasticity-factor flags are set, and nea is 5. The empty script is enough
// because neither question is asked: only the note appears and emod is untouched.
TEST_F(Modseg, AStressStrainCurveShowsOnlyTheNote) {
    start("");
    add_cat(1, 1);
    const int k = m.ifseg(1);
    m.nea(k) = 5;
    const float emod = m.emod(k);
    const std::array<int, 3> ifl{0, 0, 0};
    const std::array<int, 9> rfl{0, 0, 1, 1, 0, 0, 0, 0, 0};
    int st = 99;
    MODSEG(m, 1, 1, ifl, rfl, 20, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(has_line(" Stress - strain curve is used for this segment"));
    EXPECT_EQ(lis().find("Modulus of elasticity"), std::string::npos);
    EXPECT_EQ(lis().find("Factor for elasticity"), std::string::npos);
    EXPECT_EQ(m.emod(k), emod);
}

TEST_F(Modseg, AZeroRatioIsAskedAgainAndTheEndOfInputEndsTheQuestion) {
    // The first answer 0 is refused once with the non-zero message, and 0.5 is then stored.
    start("0\n0.5\n");
    add_cat(1, 1);
    const int k = m.ifseg(1);
    const std::array<int, 3> ifl{0, 0, 0};
    const std::array<int, 9> rfl{0, 0, 0, 0, 0, 1, 0, 0, 0};
    int st = 99;
    MODSEG(m, 1, 1, ifl, rfl, 20, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(m.watfac(k), 0.5f);
    EXPECT_EQ(count("Ratio must be non-zero"), 1);

    // Zeros until the script ends: the question gives up, nothing stored.
    start("0\n0\n");
    m.watfac(k) = 0.3f;
    MODSEG(m, 1, 1, ifl, rfl, 20, 6, st);
    // With only zeros in the script, the end of input in batch mode aborts the question: status is
    // negative and watfac keeps 0.3.
    EXPECT_LT(st, 0);
    EXPECT_EQ(m.watfac(k), 0.3f);
}

TEST_F(Modseg, TheBuoyAndElementCountsAreGuardedWithTheRangeCheckOff) {
    // The first line turns the range-check switch off. Even so, 21, 1001 and 0 are each refused
    // with a range message, which gives at least three such lines; 3 and 40 are stored.
    start("@ RANGE OFF\n21\n3\n1001\n0\n40\n");
    add_cat(1, 1);
    const int k = m.ifseg(1);
    const std::array<int, 3> ifl{0, 1, 0};
    const std::array<int, 9> rfl{};
    int st = 99;
    MODSEG(m, 1, 1, ifl, rfl, 20, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(m.ibuoy(k), 3);
    const std::array<int, 3> ifl2{1, 0, 0};
    MODSEG(m, 1, 1, ifl2, rfl, 20, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(m.nel(k), 40);
    EXPECT_EQ(DLG_GET_SWITCH(SW_IRCK), 0);
    EXPECT_GE(count(" Valid range of parameter  1 is ("), 3);
}

}  // namespace

}  // namespace edit_segments_tests
