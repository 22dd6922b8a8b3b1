// ctest-labels: model_modify
// The mooring initialisation with the real line statics, checked against
// the closed-form catenary.
#include "inimoor_fixture.hpp"

namespace inimoortest::inimoor_statics_tests {
namespace {

// One homogeneous segment of 500 m, 1 kN/m in water, practically rigid
// (EA = emod * pi d^2 / 4 = 1e12 N), no bottom contact, no current; the
// anchor 100 m down, the fairlead 10 m down: h = 90 m (88 m at level 2).
std::string single_segment_system() {
    return "VESSEL POSITION\nClosed form\n0 0 0 0\n"
           "LINE DATA\n1 1 1 0 1\n10 0\n45 300 0\n"
           "LINE DATA\n2 1 1 0 1\n-10 0\n135 300 0\n"
           "LINE CHARACTERISTICS\n1\n2 20 2\n1 0 0\n0 10 100 2000 1\n"
           "1 0 10 0 500 1 3000 2\n"
           "1 0.1 1.2732395e14 1 1.0 0.87 1 0.1\nEND\n";
}

TEST_F(Inimoor, CatenaryTablesAgreeWithTheClosedForm) {
    talvex::test::ReadResult r = talvex::test::read_system(single_segment_system());
    ASSERT_EQ(r.status, 0) << r.out;
    int status = 0;
    INIMOOR(status, position, 0);
    ASSERT_EQ(status, 0) << lis();
    MOORING_SYSTEM& m = mooring_system();
    const double w = 1000.0, S = 500.0;
    for (int line : {1, 2}) {
        ASSERT_EQ(m.tabok(line), 1);
        for (int k = 1; k <= 2; ++k) {
            const double h = 90.0 - 2.0 * (k - 1);
            EXPECT_NEAR(m.level_height(k, 1), h, 1e-4);
            for (int p = 1; p <= 20; ++p) {
                SCOPED_TRACE(::testing::Message() << "line " << line << " level " << k << " point " << p);
                const double T = m.tenslc(p, k, line), Ta = m.tenalc(p, k, line);
                const double H = m.txlc(p, k, line), V = m.tzlc(p, k, line);
                ASSERT_GT(T, 0.0);
                EXPECT_NEAR(T - Ta, w * h, 1e-3 * w * h);
                EXPECT_NEAR(T * T, H * H + V * V, 1e-3 * T * T);
                EXPECT_EQ(m.tylc(p, k, line), 0.0f);
                // Horizontal span of a rigid catenary from its end forces.
                const double Va = V - w * S;
                const double x = H / w * (std::asinh(V / H) - std::asinh(Va / H));
                EXPECT_NEAR(m.xllc(p, k, line), x, 1e-3 * x);
            }
        }
        // Both lines hold the same tables (one computation, one copy).
        EXPECT_EQ(m.xllc(7, 1, 1), m.xllc(7, 1, 2));
        EXPECT_EQ(m.tenslc(7, 2, 1), m.tenslc(7, 2, 2));
        // Positioned at 300 kN: the anchor lies along the line's direction.
        EXPECT_EQ(m.inireq(line), 0);
    }
    const double d1 = std::atan2(m.x2ganc(1), m.x1ganc(1) - 10.0);
    EXPECT_NEAR(d1, 45 * kDeg, 1e-4);
}

TEST_F(Inimoor, CrossCurrentGivesOppositeSidewaysTensionOnOppositeLines) {
    read_semisub();
    env_dat_profile(1);
    int status = 0;
    INIMOOR(status, position, 0);
    ASSERT_EQ(status, 0) << lis();
    EXPECT_EQ(count_lines_containing(" Computing characteristic of line "), 8);
    MOORING_SYSTEM& m = mooring_system();
    // Lines 1 (40 deg) and 5 (-140 deg) see the current 30 and 210 deg off
    // their direction: opposite cross components.
    for (int k = 1; k <= 2; ++k)
        for (int p = 1; p <= m.npocha(1); ++p) {
            const float a = m.tylc(p, k, 1), b = m.tylc(p, k, 5);
            EXPECT_NE(a, 0.0f) << p;
            EXPECT_LT(a * b, 0.0f) << "level " << k << " point " << p;
        }
    for (int l : lines()) EXPECT_EQ(m.inireq(l), 0);
}

}  // namespace
}  // namespace inimoortest::inimoor_statics_tests
