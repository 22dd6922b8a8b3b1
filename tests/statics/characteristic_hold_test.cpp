// ctest-labels: speed_round3
// Lookups by distance under a CharacteristicHold are served from each line's
// tables prepared once: they must give what the lookup from the tables gives
// (bit for bit, in every mode, inside, below and beyond either level), note
// the same excursions, and never outlive the hold: a table, a link to a
// characteristic or a breaking strength changed between holds is read
// afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "statics/characteristic_fixture.hpp"
#include "statics/characteristic_lookup.hpp"

namespace characteristic_hold_tests {

namespace {

using chartest::Characteristic;
using chartest::two_grids;

struct State {
    float ten = -1, tc[3] = {-1, -1, -1}, tena = -1, susp = -1;
    int status = 77;
};

// One lookup by distance in the mode that the outputs asked for choose.
State look(int line, int mode, float x, float z) {
    State s;
    float* ten = mode == 1 ? nullptr : &s.ten;
    float* tc = mode == 0 ? nullptr : s.tc;
    s.status = mode == 3 ? talvex::GET_LINESTATIC_FROM_DISTANCE(line, x, z, ten, tc, &s.tena, &s.susp)
                         : talvex::GET_LINESTATIC_FROM_DISTANCE(line, x, z, ten, tc);
    return s;
}

void expect_same(const State& a, const State& b) {
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.ten, b.ten);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.tc[k], b.tc[k]) << k;
    EXPECT_EQ(a.tena, b.tena);
    EXPECT_EQ(a.susp, b.susp);
}

class HeldLookups : public chartest::StoreFixture {
protected:
    static constexpr int LINE_A = 4, LINE_B = 7, CHAR_A = 2, CHAR_B = 5;

    void SetUp() override {
        StoreFixture::SetUp();
        store(LINE_A, CHAR_A, two_grids(1.0));
        store(LINE_B, CHAR_B, two_grids(2.0));
    }
    void store(int line, int c, const Characteristic& t) {
        define_line(line, c, 40, 2);
        talvex::set_characteristic(line, talvex::CharLevelsIn(t.zl.data(), 2), t.xl.in(), t.ten.in(), t.tx.in(),
                                   t.ty.in(), t.tz.in(), t.tena.in(), t.susp.in());
        ASSERT_EQ(talvex::ERRFLAG_TEST(), 0);
    }
    // Breaking strength b of characteristic c through one segment.
    static void breaking(int c, int segment, float b) {
        talvex::MOORING_SYSTEM& m = talvex::mooring_system();
        m.nseg(c) = 1;
        m.ifseg(c) = segment;
        m.brkstr(segment) = b;
    }
};

TEST_F(HeldLookups, EveryModeAndPlaceGivesTheLookupFromTheTables) {
    // Distances below, inside and beyond either level, heights at level 1
    // (level 1 alone), between and outside the levels, in random order and
    // alternating between the two lines.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(150.0f, 1650.0f), uz(90.0f, 130.0f);
    struct Query {
        int line, mode;
        float x, z;
    };
    std::vector<Query> queries;
    for (int i = 0; i < 400; ++i)
        queries.push_back({i % 2 == 0 ? LINE_A : LINE_B, i % 4, ux(rng), i % 5 == 0 ? 100.0f : uz(rng)});
    for (float x : {250.0f, 300.0f, 1200.0f, 1500.0f, 1200.5f})
        for (int mode = 0; mode < 4; ++mode) queries.push_back({LINE_A, mode, x, 110.0f});

    std::vector<State> direct;
    talvex::reset_xlzlten_hint();
    for (const Query& q : queries) direct.push_back(look(q.line, q.mode, q.x, q.z));
    const talvex::CHARACTERISTIC_EXCURSIONS noted_direct = talvex::characteristic_excursions();
    talvex::reset_characteristic_excursions();

    {
        const talvex::CharacteristicHold hold;
        const talvex::CharacteristicHold nested;
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const Query& q = queries[i];
            SCOPED_TRACE(testing::Message() << "line " << q.line << " mode " << q.mode << " x " << q.x << " z "
                                            << q.z);
            const State held = look(q.line, q.mode, q.x, q.z);
            ASSERT_EQ(held.status, 0);
            expect_same(held, direct[i]);
            // Inside both levels the blend of the two levels' closed forms.
            if (q.mode != 1 && q.x > 300.0f && q.x < 1200.0f) {
                const double w2 = (q.z - 100.0) / 20.0;
                const double scale = q.line == LINE_A ? 1.0 : 2.0;
                const double want = (1.0 - w2) * chartest::quadratic_column(0, 1, q.x, scale) +
                                    w2 * chartest::quadratic_column(0, 2, q.x, scale);
                EXPECT_NEAR(held.ten, want, 1e-5 * want);
            }
        }
    }
    // The same excursions beyond the end of the tables (level 1 ends first).
    const talvex::CHARACTERISTIC_EXCURSIONS& noted = talvex::characteristic_excursions();
    for (int line : {LINE_A, LINE_B}) {
        const auto i = static_cast<std::size_t>(line - 1);
        EXPECT_GT(noted.distance[i], 1200.0f);
        EXPECT_EQ(noted.distance[i], noted_direct.distance[i]);
        EXPECT_EQ(noted.table_end[i], noted_direct.table_end[i]);
    }
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
}

TEST_F(HeldLookups, NothingPreparedOutlivesItsHold) {
    const float x = 700.0f, z = 110.0f;
    float before = 0;
    {
        const talvex::CharacteristicHold hold;
        ASSERT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE_A, x, z, &before), 0);
    }
    // A table stored anew: three times the tension.
    store(LINE_A, CHAR_A, two_grids(3.0));
    float after = 0;
    {
        const talvex::CharacteristicHold hold;
        ASSERT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE_A, x, z, &after), 0);
    }
    EXPECT_NEAR(after, 3.0f * before, 1e-5f * after);

    // The line linked to a characteristic of one level: its tables stay,
    // level 1 alone is read.
    constexpr int CHAR_C = 8;
    define_line(LINE_A, CHAR_C, 40, 1);
    float moved = 0;
    {
        const talvex::CharacteristicHold hold;
        ASSERT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE_A, x, z, &moved), 0);
    }
    EXPECT_NEAR(moved, chartest::quadratic_column(0, 1, x, 3.0), 1e-5 * moved);

    // A breaking strength set between holds is the one the note compares:
    // first above the tension (nothing noted), then below it.
    breaking(CHAR_C, 3, 10.0f * moved);
    {
        const talvex::CharacteristicHold hold;
        ASSERT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE_A, x, z, &moved), 0);
    }
    EXPECT_EQ(talvex::characteristic_excursions().tension[LINE_A - 1], 0.0f);
    breaking(CHAR_C, 3, 0.5f * moved);
    {
        const talvex::CharacteristicHold hold;
        ASSERT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE_A, x, z, &moved), 0);
    }
    EXPECT_EQ(talvex::characteristic_excursions().tension[LINE_A - 1], moved);
    EXPECT_EQ(talvex::characteristic_excursions().breaking[LINE_A - 1], 0.5f * moved);
}

TEST_F(HeldLookups, ALineOutsideTheStoreIsStillRefusedWithItsReport) {
    // A characteristic of too few points, a line number and a link outside
    // the store: the hold prepares nothing for them, and the lookup from the
    // tables reports each.
    define_line(9, 6, 2, 1);
    talvex::mooring_system().lichar(11) = 0;
    const talvex::CharacteristicHold hold;
    float t = 0;
    EXPECT_LT(talvex::GET_LINESTATIC_FROM_DISTANCE(9, 500.0f, 100.0f, &t), 0);
    EXPECT_LT(talvex::GET_LINESTATIC_FROM_DISTANCE(101, 500.0f, 100.0f, &t), 0);
    EXPECT_LT(talvex::GET_LINESTATIC_FROM_DISTANCE(11, 500.0f, 100.0f, &t), 0);
    const std::string text = reports();
    EXPECT_NE(text.find("Too few points in line characteristic"), std::string::npos) << text;
    EXPECT_NE(text.find("Line number 101"), std::string::npos) << text;
    EXPECT_NE(text.find("Characteristic   0 of line  11"), std::string::npos) << text;
}

}  // namespace

}  // namespace characteristic_hold_tests
