// ctest-labels: model_reader
// The model store: start-up values, packing of the segment and buoy fields,
// the views aliasing the one store, and the guards of the tables.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"

namespace talvex::store_tests {
namespace {

// Resetting before and after each test keeps values written here, such as size words and counts,
// from reaching the next test through the one shared store.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { reset_model_store(); }
    void TearDown() override { reset_model_store(); }
};

TEST_F(StoreTest, SizesStartWithTheirDefaults) {
    // Element i of the size words is compared with expected[i - 1], so the table is in 1-based
    // element order.
    const int expected[30] = {100, 0, 100, 0, 40, 200, 0, 20, 0, 0, 20, 30, 0, 10, 6,
                              12, 9, 5, 5, 29, 2, 17, 10, 0, 500, 0, 4, 2, 0, 0};
    // Element 2 is changed first so the check shows that reset_mooring_sizes writes the default 0
    // back, rather than passing on a value that was never touched.
    mooring_sizes()(2) = 7;
    reset_mooring_sizes();
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(mooring_sizes()(i), expected[i - 1]) << "element " << i;
}

TEST_F(StoreTest, FieldsAreColumnsOverTheEntityIndex) {
    MOORING_SYSTEM& m = mooring_system();
    m.alfa(1) = 0.5f;
    m.alfa(2) = 0.25f;
    m.tens(1) = 9.0f;
    auto col = m.line_real.column(LR_ALFA);
    EXPECT_EQ(col[0], 0.5f);
    EXPECT_EQ(col[1], 0.25f);
    EXPECT_EQ(&col[1], &col[0] + 1);
    EXPECT_EQ(m.line_real.column(LR_TENS)[0], 9.0f);
}

TEST_F(StoreTest, StressesAndStrainsArePackedBehindTheFirstNineFields) {
    MOORING_SYSTEM& m = mooring_system();
    // nea must be set before the writes because the strains are placed after the stresses: with
    // nea 6, stress i sits in field 9 + i and strain i in field 15 + i.
    m.nea(5) = 6;
    for (int i = 1; i <= 6; ++i) {
        m.stress(5, i) = 100.0f * i;
        m.strain(5, i) = 0.01f * i;
    }
    EXPECT_EQ(m.seg_real(5, 10), 100.0f);
    EXPECT_EQ(m.seg_real(5, 15), 600.0f);
    EXPECT_EQ(m.seg_real(5, 16), 0.01f);  // strains in fields 16..21 with nea 6
    EXPECT_EQ(m.seg_real(5, 21), 0.06f);
}

TEST_F(StoreTest, BuoyWithSixPointsFillsAllSeventeenReals) {
    MOORING_SYSTEM& m = mooring_system();
    // With nfz 6 the points fill fields 1 to 6 (zbuoy) and 7 to 12 (fbuoy), which leaves 13 to 17
    // for cdh, cdv, bmass, cmh and cmv; each of those is given its own field number, so the last
    // loop compares against float(f).
    m.nfz(3) = 6;
    for (int i = 1; i <= 6; ++i) {
        m.zbuoy(3, i) = float(i);
        m.fbuoy(3, i) = float(10 * i);
    }
    m.cdh(3) = 13.0f;
    m.cdv(3) = 14.0f;
    m.bmass(3) = 15.0f;
    m.cmh(3) = 16.0f;
    m.cmv(3) = 17.0f;
    for (int f = 1; f <= 6; ++f) EXPECT_EQ(m.buoy_real(3, f), float(f));
    for (int f = 7; f <= 12; ++f) EXPECT_EQ(m.buoy_real(3, f), float(10 * (f - 6)));
    for (int f = 13; f <= 17; ++f) EXPECT_EQ(m.buoy_real(3, f), float(f));
}

TEST_F(StoreTest, ViewsAliasTheStoreAndCountsAreTheSizeWords) {
    MOORING_SYSTEM& m = mooring_system();
    // LINK_LINE_VIEWS runs before line_views() is used, and the checks go both ways: writes to the
    // store are read through the view, and a write through the view is read from the store.
    LINK_LINE_VIEWS();
    LINE_VIEWS& v = line_views();
    m.lichar(42) = 3;
    m.brklin(42) = 1.5e6f;
    m.tpx3(3) = -12.0f;
    m.tenslc(40, 2, 100) = 7.0f;
    m.level_height(2, 3) = 250.0f;
    EXPECT_EQ(v.lichar(42), 3);
    EXPECT_EQ(v.brklin(42), 1.5e6f);
    EXPECT_EQ(v.tpx3(3), -12.0f);
    EXPECT_EQ((*v.tenslc)(40, 2, 100), 7.0f);
    EXPECT_EQ((*v.char_levels)(2, 3), 250.0f);
    v.xhor(7) = 881.8f;  // a write through a view is a write to the store
    EXPECT_EQ(m.xhor(7), 881.8f);

    // The view counts read the size words MS_NLIN, MS_NCHAR and MS_NBUOY directly, so a size word
    // set here is seen at once through v.nlin() and the others.
    mooring_sizes()(MS_NLIN) = 8;
    mooring_sizes()(MS_NCHAR) = 2;
    mooring_sizes()(MS_NBUOY) = 1;
    EXPECT_EQ(v.nlin(), 8);
    EXPECT_EQ(v.nchar(), 2);
    EXPECT_EQ(v.nbuoy(), 1);
    v.nlin() = mooring_sizes()(MS_NLIN);  // the copies of other code cost nothing
    EXPECT_EQ(mooring_sizes()(MS_NLIN), 8);
}

TEST_F(StoreTest, SystemClearKeepsLevelHeightsAndAux) {
    MOORING_SYSTEM& m = mooring_system();
    m.level_height(1, 1) = 1.0f;
    m.char_aux(1, 1, 1) = 2.0f;
    m.line_list(1) = 5;
    m.xllc(1, 1, 5) = 3.0f;
    // clear_system_tables zeroes line_list and xllc but leaves level_height and char_aux as they
    // were.
    m.clear_system_tables();
    EXPECT_EQ(m.level_height(1, 1), 1.0f);
    EXPECT_EQ(m.char_aux(1, 1, 1), 2.0f);
    EXPECT_EQ(m.line_list(1), 0);
    EXPECT_EQ(m.xllc(1, 1, 5), 0.0f);
}

TEST_F(StoreTest, IndexOutsideATableIsRefused) {
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_THROW(m.lichar(0), std::out_of_range);
    EXPECT_THROW(m.lichar(101), std::out_of_range);
    EXPECT_THROW(m.seg_real(201, 1), std::out_of_range);
    EXPECT_THROW(m.seg_real(1, 30), std::out_of_range);
    // With nea 11 the strains are pushed far enough that strain 11 falls outside the segment
    // fields and is refused.
    m.nea(1) = 11;
    EXPECT_THROW(m.strain(1, 11), std::out_of_range);  // field 9 + 11 + 11
    EXPECT_THROW(m.xllc(41, 1, 1), std::out_of_range);
    EXPECT_THROW(line_views().alfa(101), std::out_of_range);
}

TEST_F(StoreTest, ThrusterAndDpDefaults) {
    THRUSTER_ARRAYS& t = thruster_arrays();
    t.nthrus = 3;
    t.ftmax(2) = 1.0f;
    // After the reset nthrus is 0, and each of the MAX_THRUSTERS slots has capacity 800e3, type 2
    // and ithrdp 1; the control mask of the three motions and heading_priority become 1.
    reset_thruster_arrays();
    EXPECT_EQ(t.nthrus, 0);
    for (int i = 1; i <= MAX_THRUSTERS; ++i) {
        EXPECT_EQ(t.ftmax(i), 800.0e3f);
        EXPECT_EQ(t.ithrty(i), 2);
        EXPECT_EQ(t.ithrdp(i), 1);
    }
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.control_mask(i), 1);
    EXPECT_EQ(t.heading_priority, 1);

    ATA_SYSTEM& a = ata_system();
    a.ata_stiffness(3, 1) = 5.0f;
    a.ata_state = 2;
    // reset_ata_system zeroes the matrices and sets ata_state to -1.
    reset_ata_system();
    EXPECT_EQ(a.ata_stiffness(3, 1), 0.0f);
    EXPECT_EQ(a.ata_state, -1);
    // The terms follow the sizes of the ATA data as the section reader takes them: a 3x3
    // stiffness, a 3x3 damping, three global reference words, two vessel reference words and three
    // static force words.
    static_assert(9 + 9 + 3 + 2 + 3 == ATA_REALS);
}

}  // namespace
}  // namespace talvex::store_tests
