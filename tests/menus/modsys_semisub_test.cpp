// ctest-labels: model_modify
// The whole program in this process on the shipped semi-submersible, with
// the real system read, MODIFY SYSTEM and line statics: the state the
// mooring is left in, looked at directly in the model store.
#include <array>
#include <cmath>

#include "app/app_run_fixture.hpp"
#include "model/env_state.hpp"
#include "statics/inimoor.hpp"
#include "menus/modlin_editor.hpp"
#include "menus/modsys_menu.hpp"
#include "model/mooring_system.hpp"
#include "support/e2e.hpp"

namespace modsys_semisub_tests {

using namespace talvex;
using app_test::kStart;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Anchor {
    float x1 = 0, x2 = 0;
};

class SemisubModify : public app_test::AppRun {
protected:
    std::array<Anchor, 9> on_entry{};  // anchors when MODIFY SYSTEM was entered
    int entries = 0;

    void SetUp() override {
        AppRun::SetUp();
        reset_current_profile();
        reset_modlin_kept();
        reset_inimoor_services();
        for (const char* f : {"semisub.tvq", "ENV.DAT"})
            dir.write(f, e2e::example(std::string("semisub/") + f));
        // The real menu, with a look at the anchors on the way in (after the
        // initialisation that every SYSTEM item but READ SYSTEM runs first).
        system_menu_commands().MODSYS = [this](std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> rwork,
                                               std::span<int> iwork, int six_dof, std::span<float> position,
                                               std::span<float, 3> refpoint, float& duration) {
            ++entries;
            for (int l = 1; l <= 8; ++l)
                on_entry[static_cast<std::size_t>(l)] = {mooring_system().x1ganc(l), mooring_system().x2ganc(l)};
            MODSYS(units, rwork, iwork, six_dof, position, refpoint, duration);
        };
    }
    void TearDown() override {
        reset_current_profile();
        AppRun::TearDown();
    }
    int lis_count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lis()) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Horizontal distance from the fairlead to the anchor (vessel at the
    // origin, heading 0: vessel axes are global axes).
    static double reach(int l, float x1, float x2) {
        MOORING_SYSTEM& m = mooring_system();
        return std::hypot(double(x1) - m.tpx1(l), double(x2) - m.tpx2(l));
    }
};

TEST_F(SemisubModify, NewPretensionForAllLinesPositionsThemFartherOut) {
    // READ SYSTEM, MOORING SYSTEM; MODIFY SYSTEM, LINE DATA, item 10, equal
    // tension 1500 kN, Return, Return; Terminate.
    ASSERT_EQ(run(kStart + "1\n7\nsemisub.tvq\n\n0\n3\n2\n10\nY\n1500\n\n\n99\n"), 0);
    ASSERT_EQ(entries, 1);
    EXPECT_EQ(lis_count("Wait..........< INITIALIZING >"), 2);
    EXPECT_EQ(lis_count(" Computing characteristic of line "), 8);
    EXPECT_EQ(lis_count("was not computed"), 0);
    EXPECT_EQ(lis_count("was not performed"), 0);

    MOORING_SYSTEM& m = mooring_system();
    ASSERT_EQ(mooring_sizes()(MS_NLIN), 8);
    const double degrees[9] = {0, 40, 50, 130, 140, -140, -130, -50, -40};
    for (int l = 1; l <= 8; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(m.inireq(l), 0);
        EXPECT_EQ(m.tabok(l), 1);
        EXPECT_EQ(m.tens(l), 1.5e6f);
        const Anchor before = on_entry[static_cast<std::size_t>(l)];
        // The 1200 kN positioning put the anchor along the line's direction.
        ASSERT_GT(reach(l, before.x1, before.x2), 100.0);
        EXPECT_NEAR(std::atan2(before.x2 - m.tpx2(l), before.x1 - m.tpx1(l)), degrees[l] * kPi / 180, 1e-4);
        // A tauter line reaches farther, in the same direction.
        EXPECT_GT(reach(l, m.x1ganc(l), m.x2ganc(l)), reach(l, before.x1, before.x2) + 1.0);
        EXPECT_NEAR(std::atan2(m.x2ganc(l) - m.tpx2(l), m.x1ganc(l) - m.tpx1(l)), degrees[l] * kPi / 180, 1e-4);
    }
    // The eight lines are alike: each moved out by the same amount.
    const double d1 = reach(1, m.x1ganc(1), m.x2ganc(1));
    for (int l = 2; l <= 8; ++l) EXPECT_NEAR(reach(l, m.x1ganc(l), m.x2ganc(l)), d1, 1e-3 * d1) << l;
}

TEST_F(SemisubModify, LongTermCurrentProfileComputesEveryLineWithItsOwnCurrent) {
    // Long-term; READ SYSTEM: MOORING SYSTEM, then both records of ENV.DAT
    // (the sea state, then the three-level current profile); MODIFY SYSTEM
    // and straight back; Terminate.
    ASSERT_EQ(run("Y\n3\n\nN\nRun one\nSecond line\n"
                  "1\n7\nsemisub.tvq\n\n12\nENV.DAT\n\n0\n12\n\n0\n0\n0\n"
                  "3\n0\n99\n"),
              0);
    ASSERT_EQ(current_profile().NLCUR, 3);
    EXPECT_EQ(lis_count(" Computing characteristic of line "), 8);
    EXPECT_EQ(lis_count("was not computed"), 0);
    EXPECT_EQ(lis_count("was not performed"), 0);

    MOORING_SYSTEM& m = mooring_system();
    const int npocha = m.npocha(1);
    ASSERT_GT(npocha, 1);
    for (int l = 1; l <= 8; ++l) {
        EXPECT_EQ(m.inireq(l), 0) << l;
        EXPECT_EQ(m.tabok(l), 1) << l;
    }
    // The current, towards 70 deg, lies 30 deg off line 1 (40 deg) and
    // 210 deg off line 5 (-140 deg): the sideways tension components have
    // opposite signs.  Line 2 (50 deg) sees it 20 deg off: other tables than
    // line 1's, so nothing was copied.
    int differ = 0;
    for (int k = 1; k <= m.nvl(1); ++k)
        for (int p = 1; p <= npocha; ++p) {
            EXPECT_LT(m.tylc(p, k, 1) * m.tylc(p, k, 5), 0.0f) << k << " " << p;
            differ += m.tylc(p, k, 1) != m.tylc(p, k, 2) ? 1 : 0;
        }
    EXPECT_GT(differ, 0);
}

}  // namespace

}  // namespace modsys_semisub_tests
