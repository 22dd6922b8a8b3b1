// ctest-labels: model_modify
// A line switched to another characteristic in the SYSTEM.MODIFY menu gets,
// when the menu is left, the tables of that characteristic: the same as a
// fresh read that gives the line the new characteristic from the start, and
// not the tables it held before.
#include <array>
#include <cmath>
#include <vector>

#include "model/inimoor_fixture.hpp"
#include "menus/modlin_editor.hpp"
#include "menus/modsys_menu.hpp"

namespace inimoortest::modsys_new_characteristic_tests {
namespace {

// Three lines on two rigid single-segment catenaries: characteristic 1 of
// 500 m at 1 kN/m to an anchor 100 m down, characteristic 2 of 600 m at
// 2 kN/m to an anchor 120 m down.  `second` is the characteristic of line 2;
// line 3 always uses characteristic 2, so that its tables are computed and
// current before line 2 is switched to it.
std::string two_characteristics(int second) {
    return "VESSEL POSITION\nTwo characteristics\n0 0 0 0\n"
           "LINE DATA\n1 1 1 0 1\n10 0\n45 300 0\n"
           "LINE DATA\n2 " +
           std::to_string(second) +
           " 1 0 1\n-10 0\n135 300 0\n"
           "LINE DATA\n3 2 1 0 1\n0 -10\n-90 300 0\n"
           "LINE CHARACTERISTICS\n1\n2 20 2\n1 0 0\n0 10 100 2000 1\n"
           "1 0 10 0 500 1 3000 2\n"
           "1 0.1 1.2732395e14 1 1.0 0.87 1 0.1\n"
           "LINE CHARACTERISTICS\n2\n2 20 2\n1 0 0\n0 10 120 4000 1\n"
           "1 0 10 0 600 1 5000 2\n"
           "1 0.1 1.2732395e14 1 2.0 0.87 1 0.1\nEND\n";
}

struct Tables {
    std::vector<float> xl, ten, tena;
};

Tables tables_of(int line) {
    MOORING_SYSTEM& m = mooring_system();
    Tables t;
    for (int k = 1; k <= 2; ++k)
        for (int p = 1; p <= 20; ++p) {
            t.xl.push_back(m.xllc(p, k, line));
            t.ten.push_back(m.tenslc(p, k, line));
            t.tena.push_back(m.tenalc(p, k, line));
        }
    return t;
}

TEST_F(Inimoor, NewCharacteristicNumberGivesThatCharacteristicsTablesOnLeaving) {
    reset_modlin_kept();
    reset_modsys_services();
    // LINE DATA; characteristic number, not the same for all, line 2,
    // number 2; Return; leave the menu.
    start("2\n3\nn\n2\nE\n2\n0\n0\n");
    dlg_switches()[SW_IBATCH] = 1;

    talvex::test::ReadResult r = talvex::test::read_system(two_characteristics(1));
    ASSERT_EQ(r.status, 0) << r.out;
    int status = 0;
    INIMOOR(status, position, 0);
    ASSERT_EQ(status, 0) << lis();
    const Tables old_tables = tables_of(2);

    std::array<int, UNIT_VECTOR_LENGTH> units{};
    const auto uv = io_units().unit_vector();
    std::copy(uv.begin(), uv.end(), units.begin());
    std::vector<float> rwork(25000, 0.0f);
    std::vector<int> iwork(1000, 0);
    std::array<float, 3> refpoint{0, 0, 0};
    float duration = 10800.0f;
    MODSYS(units, rwork, iwork, 0, std::span<float>(position), refpoint, duration);

    MOORING_SYSTEM& m = mooring_system();
    ASSERT_EQ(m.lichar(2), 2) << lis();
    EXPECT_EQ(m.tabok(2), 1);
    EXPECT_EQ(m.inireq(2), 0);
    EXPECT_EQ(lis().find("was not computed"), std::string::npos) << lis();
    const Tables edited = tables_of(2);
    // The breaking load now comes from characteristic 2's segment.
    EXPECT_EQ(m.brklin(2), 5.0e6f);

    reset_model_store();
    r = talvex::test::read_system(two_characteristics(2));
    ASSERT_EQ(r.status, 0) << r.out;
    status = 0;
    INIMOOR(status, position, 0);
    ASSERT_EQ(status, 0) << lis();
    const Tables fresh = tables_of(2);

    for (std::size_t i = 0; i < fresh.xl.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(edited.xl[i], fresh.xl[i], 1e-5 * std::fabs(fresh.xl[i]) + 1e-4);
        EXPECT_NEAR(edited.ten[i], fresh.ten[i], 1e-5 * std::fabs(fresh.ten[i]) + 1e-2);
        EXPECT_NEAR(edited.tena[i], fresh.tena[i], 1e-5 * std::fabs(fresh.tena[i]) + 1e-2);
    }
    // And they are not the old ones: the anchor lies 20 m deeper and the
    // chain weighs twice as much, so the lowest tension point differs.
    EXPECT_GT(std::fabs(edited.ten[0] - old_tables.ten[0]), 0.01f * old_tables.ten[0]);
    // Closed form: the fairlead tension exceeds the anchor tension by w h.
    EXPECT_NEAR(edited.ten[5] - edited.tena[5], 2000.0 * 110.0, 1e-3 * 2000.0 * 110.0);
}

}  // namespace
}  // namespace inimoortest::modsys_new_characteristic_tests
