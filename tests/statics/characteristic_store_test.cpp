// ctest-labels: statics-tables
// Store, fetch and copy of line-characteristic tables, and the refusals that
// must leave the store untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "statics/characteristic_fixture.hpp"

namespace characteristic_store_tests {

namespace {

using chartest::Characteristic;
using chartest::StoreFixture;
using chartest::Table;
using talvex::CharLevelsIn;
using talvex::mooring_system;

// A recognisable value for table k (1..7 in storage order), point p, level l.
float mark(int k, int p, int l, float base = 0) {
    // Every term is a multiple of 0.5 and small next to 2^24, so each mark is exact in float and
    // the tests can compare with EXPECT_EQ. For example, table 2, point 3, level 1 with base 0
    // gives 2000 + 10 + 1.5 = 2011.5.
    return base + 1000.0f * static_cast<float>(k) + 10.0f * static_cast<float>(l) +
           0.5f * static_cast<float>(p);
}

Characteristic marked(int P, int L, float base) {
    Characteristic c(P, L);
    // The array follows storage order (susp sixth, tena seventh), so index k-1 gets mark k. The
    // public argument order swaps the last two.
    Table* t[7] = {&c.xl, &c.ten, &c.tx, &c.ty, &c.tz, &c.susp, &c.tena};
    for (int k = 1; k <= 7; ++k)
        for (int l = 1; l <= L; ++l)
            for (int p = 1; p <= P; ++p) (*t[k - 1])(p, l) = mark(k, p, l, base);
    // Level heights are base + 100 + l, so with base 0 level 1 is 101 and level 2 is 102, the
    // values the fetch and copy tests check.
    for (int l = 1; l <= L; ++l) c.zl[static_cast<std::size_t>(l - 1)] = base + 100.0f + l;
    return c;
}

void store_all(int line, const Characteristic& c) {
    // set_characteristic takes tena before susp, unlike the storage order, so tena is passed in
    // the eighth place and susp in the ninth.
    talvex::set_characteristic(line, CharLevelsIn(c.zl.data(), c.L()), c.xl.in(), c.ten.in(),
                               c.tx.in(), c.ty.in(), c.tz.in(), c.tena.in(), c.susp.in());
}

// Bytes of the seven tables and the level heights.
std::vector<unsigned char> snapshot() {
    const talvex::MOORING_SYSTEM& m = mooring_system();
    // The buffer holds the seven tables followed by the level heights, so comparing two snapshots
    // byte for byte shows any write to either.
    std::vector<unsigned char> b(sizeof m.char_table + sizeof m.level_height);
    std::memcpy(b.data(), m.char_table, sizeof m.char_table);
    std::memcpy(b.data() + sizeof m.char_table, &m.level_height, sizeof m.level_height);
    return b;
}

class Store : public StoreFixture {
protected:
    void SetUp() override {
        // The base setup runs first, so the lines below are defined on top of the fixture's state.
        StoreFixture::SetUp();
        // Line 2 with characteristic 1 (30 points, 2 levels), line 5 with
        // characteristic 3 (same shape), line 7 with characteristic 4 (25
        // points, 1 level), line 9 with characteristic 6 (20 points, 2 levels).
        define_line(2, 1, 30, 2);
        define_line(5, 3, 30, 2);
        define_line(7, 4, 25, 1);
        define_line(9, 6, 20, 2);
        // Prefill every table of every line with noise, so that "unchanged"
        // is a real check.
        talvex::MOORING_SYSTEM& m = mooring_system();
        // v only grows, so every prefilled slot holds a different value from its neighbours.
        float v = 0.25f;
        for (auto& g : m.char_table)
            for (float& x : g.data) x = (v += 0.37f);
        for (float& x : m.level_height.data) x = (v += 0.11f);
    }
};

TEST_F(Store, StorePutsTheTablesInStorageOrder) {
    const Characteristic c = marked(30, 2, 0);
    store_all(2, c);
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
    talvex::MOORING_SYSTEM& m = mooring_system();
    for (int l = 1; l <= 2; ++l) {
        for (int p = 1; p <= 30; ++p) {
            // Storage order: xl, ten, tx, ty, tz, susp (table 6), tena (7).
            EXPECT_EQ(m.xllc(p, l, 2), mark(1, p, l));
            EXPECT_EQ(m.tenslc(p, l, 2), mark(2, p, l));
            EXPECT_EQ(m.txlc(p, l, 2), mark(3, p, l));
            EXPECT_EQ(m.tylc(p, l, 2), mark(4, p, l));
            EXPECT_EQ(m.tzlc(p, l, 2), mark(5, p, l));
            EXPECT_EQ(m.susplc(p, l, 2), mark(6, p, l));
            EXPECT_EQ(m.tenalc(p, l, 2), mark(7, p, l));
        }
        EXPECT_EQ(m.level_height(l, 1), 100.0f + l);
    }
    // An empty report shows that a successful store writes no message.
    EXPECT_EQ(reports(), "");
}

TEST_F(Store, PartialStoresKeepTheRest) {
    const Characteristic c = marked(30, 2, 0);
    // With one level and base 5000, this store differs from c and can only reach level 1.
    const Characteristic one = marked(30, 1, 5000);
    struct Case {
        const char* what;
        std::function<void()> call;
        // Which (table, level) pairs must change: table 0 the level heights.
        std::vector<std::pair<int, int>> changed;
    };
    // Pair (0, l) stands for level height l. Pairs (t, l) with t from 1 to 7 name storage tables,
    // so susp is 6 and tena is 7.
    const std::vector<Case> cases = {
        {"(30, 2): both levels", [&] { store_all(2, c); }, {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1}, {5, 2}, {6, 1}, {6, 2}, {7, 1}, {7, 2}}},
        {"(30, 1): level 1 only", [&] { store_all(2, one); }, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {"xl alone", [&] { talvex::set_characteristic(2, std::nullopt, c.xl.in()); }, {{1, 1}, {1, 2}}},
        {"susp alone, by its place",
         [&] {
             // Susp is the ninth argument, so all the public places before it must be filled with
             // nullopt. xl is also passed, which is why table 1 appears in this case's changes.
             talvex::set_characteristic(2, std::nullopt, c.xl.in(), std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, c.susp.in());
         },
         {{1, 1}, {1, 2}, {6, 1}, {6, 2}}},
    };
    // The whole system is copied once, and each case starts from this copy, so the cases do not
    // see each other's writes.
    const auto pristine = std::make_unique<talvex::MOORING_SYSTEM>(mooring_system());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        mooring_system() = *pristine;
        const talvex::MOORING_SYSTEM& saved = *pristine;
        k.call();
        EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
        const talvex::MOORING_SYSTEM& m = mooring_system();
        auto changed = [&](int t, int l) {
            for (const auto& pr : k.changed)
                if (pr.first == t && pr.second == l) return true;
            return false;
        };
        for (int l = 1; l <= 2; ++l) {
            EXPECT_EQ(m.level_height(l, 1) != saved.level_height(l, 1), changed(0, l)) << l;
            for (int t = 1; t <= 7; ++t) {
                // Points 31 to 40 lie beyond the line's 30 points, so in_part keeps them unchanged
                // even for a changed table.
                for (int p = 1; p <= 40; ++p) {
                    const bool in_part = p <= 30 && changed(t, l);
                    EXPECT_EQ(m.char_table[t - 1](p, l, 2) != saved.char_table[t - 1](p, l, 2),
                              in_part)
                        << "table " << t << " point " << p << " level " << l;
                }
            }
        }
        // Other lines are never touched.
        for (int line : {1, 3, 5, 100})
            for (int t = 0; t < 7; ++t)
                for (int l = 1; l <= 2; ++l)
                    for (int p = 1; p <= 40; ++p)
                        ASSERT_EQ(m.char_table[t](p, l, line), saved.char_table[t](p, l, line));
    }
}

TEST_F(Store, StridedSectionsAreAccepted) {
    // The tables as every other row of a (60, 3) array (point, level) and the
    // level heights as every third element.
    std::vector<float> big(60 * 3 * 7);
    // Stride 3 puts level 1 at element 0 and level 2 at element 3, giving heights 47 and 45.
    std::vector<float> zl(9, 0.0f);
    zl[0] = 47;
    zl[3] = 45;
    auto at = [&](int k, int p, int l) -> float& {
        // Block k starts at k*180, each level at (l-1)*60, each point 2 apart. For example k=1,
        // p=3, l=2 gives 180+60+4 = 244.
        return big[static_cast<std::size_t>(k * 180 + (l - 1) * 60 + 2 * (p - 1))];
    };
    for (int k = 0; k < 7; ++k)
        for (int l = 1; l <= 2; ++l)
            for (int p = 1; p <= 30; ++p) at(k, p, l) = mark(k + 1, p, l);
    // The arguments are 30 points and 2 levels, with a point stride of 2 and a level stride of 60,
    // matching at().
    auto view = [&](int k) { return talvex::CharTableIn(&at(k, 1, 1), 30, 2, 2, 60); };
    // Public order xl, ten, tx, ty, tz, tena, susp: hand tena from the block
    // holding mark 7, susp from mark 6.
    talvex::set_characteristic(5, CharLevelsIn(zl.data(), 2, 3), view(0), view(1), view(2),
                               view(3), view(4), view(6), view(5));
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
    talvex::MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(m.level_height(1, 3), 47.0f);
    EXPECT_EQ(m.level_height(2, 3), 45.0f);
    for (int l = 1; l <= 2; ++l)
        for (int p = 1; p <= 30; ++p) {
            EXPECT_EQ(m.xllc(p, l, 5), mark(1, p, l));
            EXPECT_EQ(m.tzlc(p, l, 5), mark(5, p, l));
            EXPECT_EQ(m.susplc(p, l, 5), mark(6, p, l));
            EXPECT_EQ(m.tenalc(p, l, 5), mark(7, p, l));
        }

    // Fetch into a transposed section: (point, level) with the level fastest.
    std::vector<float> out(2 * 30, -1.0f);
    // The eighth argument is the public tena place, so only the mark-7 table is fetched.
    talvex::get_characteristic(5, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt,
                               talvex::CharTableOut(out.data(), 30, 2, 2, 1));
    for (int l = 1; l <= 2; ++l)
        for (int p = 1; p <= 30; ++p)
            EXPECT_EQ(out[static_cast<std::size_t>((p - 1) * 2 + l - 1)], mark(7, p, l));
}

TEST_F(Store, FetchFillsEachOutputToItsOwnExtents) {
    const Characteristic c = marked(30, 2, 0);
    store_all(2, c);
    // (10, 1): the first ten distances of level 1.
    Table xl(10, 1, -1.0f);
    Table tena(3, 2, -1.0f);
    std::vector<float> zl(1, -1.0f);
    // The four nullopts skip ten, tx, ty and tz, so the second table filled is tena.
    talvex::get_characteristic(2, talvex::CharLevelsOut(zl.data(), 1), xl.out(), std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt, tena.out());
    for (int p = 1; p <= 10; ++p) EXPECT_EQ(xl(p, 1), mark(1, p, 1));
    for (int l = 1; l <= 2; ++l)
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(tena(p, l), mark(7, p, l));
    // Level 1's height from marked with base 0 is 100 + 1.
    EXPECT_EQ(zl[0], 101.0f);

    // Beyond npocha the store's contents come out unchecked; beyond the
    // (40, 2) section of the line nothing is read and the caller's array
    // keeps its values.
    Table wide(45, 3, -1.0f);
    talvex::get_characteristic(2, std::nullopt, wide.out());
    const talvex::MOORING_SYSTEM& m = mooring_system();
    for (int l = 1; l <= 3; ++l)
        for (int p = 1; p <= 45; ++p) {
            // Points 31 to 40 still hold the SetUp noise, which comes out as stored. The -1 filler
            // marks what was never written.
            const float expected = (p <= 40 && l <= 2) ? m.char_table[0](p, l, 2) : -1.0f;
            EXPECT_EQ(wide(p, l), expected) << p << "," << l;
        }
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
}

TEST_F(Store, CopyGivesTheTargetTheSourceTables) {
    store_all(2, marked(30, 2, 0));
    store_all(5, marked(30, 2, 7000));
    talvex::copy_characteristic(5, 2);
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
    Characteristic a(30, 2), b(30, 2);
    for (auto [line, ch] : {std::pair{2, &a}, std::pair{5, &b}}) {
        talvex::get_characteristic(line, talvex::CharLevelsOut(ch->zl.data(), 2), ch->xl.out(),
                                   ch->ten.out(), ch->tx.out(), ch->ty.out(), ch->tz.out(),
                                   ch->tena.out(), ch->susp.out());
    }
    EXPECT_EQ(a.zl, b.zl);
    EXPECT_EQ(a.xl.v, b.xl.v);
    EXPECT_EQ(a.ten.v, b.ten.v);
    EXPECT_EQ(a.tx.v, b.tx.v);
    EXPECT_EQ(a.ty.v, b.ty.v);
    EXPECT_EQ(a.tz.v, b.tz.v);
    EXPECT_EQ(a.susp.v, b.susp.v);
    EXPECT_EQ(a.tena.v, b.tena.v);
    EXPECT_EQ(b.tena(4, 2), mark(7, 4, 2));
    EXPECT_EQ(b.zl[1], 102.0f);
}

TEST_F(Store, RefusedCallsChangeNothing) {
    store_all(2, marked(30, 2, 0));
    const Characteristic p31 = marked(31, 2, 0);
    const Characteristic p41 = marked(41, 2, 0);
    const Characteristic l2 = marked(25, 2, 0);
    const Characteristic l3 = marked(30, 3, 0);
    const Characteristic ok = marked(30, 2, 0);
    // Characteristic 8 has 41 points, more than the 40 the tables hold, so even a store of
    // matching shape is refused.
    define_line(11, 8, 41, 2);  // a characteristic larger than the tables
    define_line(12, 9, 30, 3);
    define_line(13, 10, 41, 2);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;  // the one message line after the header
    };
    const std::string set_hdr = " *********** ERROR in set_characteristic (line_characteristic) ************\n";
    const std::string get_hdr = " *********** ERROR in get_characteristic (line_characteristic) ************\n";
    const std::string copy_hdr = " *********** ERROR in copy_characteristic (line_characteristic ************\n";
    const std::vector<Case> cases = {
        {"31 points for npocha 30", [&] { store_all(2, p31); },
         set_hdr + " Wrong number of XL-points ( 31) in line characteristic\n"},
        {"2 levels for nvl 1", [&] { store_all(7, l2); },
         set_hdr + " Wrong number of ZL-points (  2) in line characteristic\n"},
        {"41 points, npocha 41", [&] { store_all(11, p41); },
         set_hdr + " Wrong number of XL-points ( 41) in line characteristic\n"},
        {"3 levels, nvl 3", [&] { store_all(12, l3); },
         set_hdr + " Wrong number of ZL-points (  3) in line characteristic\n"},
        {"line 0", [&] { store_all(0, ok); }, set_hdr + " Line number   0 is outside 1 to 100\n"},
        {"line 101", [&] { store_all(101, ok); }, set_hdr + " Line number 101 is outside 1 to 100\n"},
        {"fetch line 101",
         [&] {
             Table t(30, 2, 0.0f);
             talvex::get_characteristic(101, std::nullopt, t.out());
         },
         get_hdr + " Line number 101 is outside 1 to 100\n"},
        {"copy 30 points onto 20", [&] { talvex::copy_characteristic(9, 2); },
         copy_hdr + " Lines  2 and  9 have different numbers of points in their characteristics\n"},
        {"copy 30x2 onto 25x1", [&] { talvex::copy_characteristic(7, 2); },
         copy_hdr + " Lines  2 and  7 have different numbers of points in their characteristics\n"},
        {"copy equal shapes beyond the tables", [&] { talvex::copy_characteristic(13, 11); },
         copy_hdr + " Wrong number of XL-points ( 41) in line characteristic\n"},
        {"copy from line 0", [&] { talvex::copy_characteristic(5, 0); },
         copy_hdr + " Line number   0 is outside 1 to 100\n"},
        {"copy to line 101", [&] { talvex::copy_characteristic(101, 2); },
         copy_hdr + " Line number 101 is outside 1 to 100\n"},
        {"line without a characteristic", [&] { store_all(50, ok); },
         set_hdr + " Characteristic   0 of line  50 is outside 1 to 100\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The flag is cleared before each case, so -1 afterwards comes from this call alone.
        talvex::ERRFLAG_CLEAR();
        const std::string before = reports();
        const std::vector<unsigned char> tables = snapshot();
        k.call();
        EXPECT_TRUE(snapshot() == tables) << "the store changed";
        EXPECT_EQ(talvex::ERRFLAG_TEST(), -1);
        // Only the text added by this call is compared. It must be the header and message framed
        // by a leading newline and a trailing " \n".
        EXPECT_EQ(reports().substr(before.size()), "\n" + k.message + " \n");
    }
}

TEST_F(Store, CopyWithDifferentShapesNamesSourceFirst) {
    // Lines 2 and 5 with characteristics of 20 and 25 points.
    mooring_system().npocha(1) = 20;
    mooring_system().npocha(3) = 25;
    const std::vector<unsigned char> tables = snapshot();
    talvex::copy_characteristic(5, 2);
    EXPECT_TRUE(snapshot() == tables);
    EXPECT_NE(reports().find(" Lines  2 and  5 have different numbers of points in their "
                             "characteristics\n"),
              std::string::npos);
}

TEST_F(Store, ArgumentsSmallerThanTheDistancesAreAFault) {
    const Characteristic c = marked(30, 2, 0);
    const Table small(29, 2);
    const std::vector<unsigned char> tables = snapshot();
    // Too small an argument raises std::invalid_argument rather than setting the error flag or
    // writing a report.
    EXPECT_THROW(talvex::set_characteristic(2, std::nullopt, c.xl.in(), small.in()),
                 std::invalid_argument);
    // One level is given for a line whose characteristic has two.
    EXPECT_THROW(talvex::set_characteristic(2, CharLevelsIn(c.zl.data(), 1), c.xl.in()),
                 std::invalid_argument);
    // Neither throwing call may have written anything before it threw.
    EXPECT_TRUE(snapshot() == tables);
}

}  // namespace

}  // namespace characteristic_store_tests
