// ctest-labels: speed_round3
// The equivalent linearisation reads the line characteristics from tables
// it prepares once per call: the stiffness of a line force is that of the
// line's table (closed form of its columns), and a table stored anew between
// two calls is what the next call reads.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "motions/lf_linearisation.hpp"
#include "motions/motion_services.hpp"
#include "statics/characteristic_fixture.hpp"

namespace lf_line_tables_tests {

namespace {

using namespace talvex;
using Mat = HydroArray<float>;

constexpr int LINE = 5, CHAR = 3;

class LinearisedLine : public chartest::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        reset_motions_services();
        store(1.0);
        // Surge pulls the line out from 700 m, sway raises its fairlead from
        // 110 m (between the two levels); yaw has a plain spring.
        motions_services().FMTOT = [](std::span<float> F, std::span<const float> x, std::span<const float>, int,
                                      int& st, std::span<float>) {
            float T = 0.0f;
            st = GET_LINESTATIC_FROM_DISTANCE(LINE, 700.0f + x[0], 110.0f + x[1], &T);
            F[0] = -T;
            F[1] = -1.0e4f * x[1];
            F[2] = -1.0e6f * x[2];
        };
    }
    void TearDown() override {
        reset_motions_services();
        StoreFixture::TearDown();
    }
    void store(double scale) {
        const chartest::Characteristic c = chartest::two_grids(scale);
        define_line(LINE, CHAR, 40, 2);
        set_characteristic(LINE, CharLevelsIn(c.zl.data(), 2), c.xl.in(), c.ten.in(), c.tx.in(), c.ty.in(),
                           c.tz.in(), c.tena.in(), c.susp.in());
        ASSERT_EQ(ERRFLAG_TEST(), 0);
    }
    Mat stiffness() {
        const std::vector<float> pos{0.0f, 0.0f, 0.0f};
        Mat Cx, Cv, P, W, B, K;
        Cx.allocate({3, 3});
        Cv.allocate({3, 3});
        // Yaw barely moves: the forces of a sample are turned back by its
        // heading.
        const float var_x[3] = {100.0f, 16.0f, 1.0e-8f};
        for (int i = 1; i <= 3; ++i) {
            Cx(i, i) = var_x[i - 1];
            Cv(i, i) = 0.01f;
        }
        int status = 0;
        GAUSHERM(3, 3, P, W, 6, status);
        EXPECT_EQ(status, 0);
        std::array<float, 3> mean{};
        EQVLIN(pos, Cx, Cv, P, W, B, K, mean, 6, status);
        EXPECT_EQ(status, 0);
        return K;
    }
};

TEST_F(LinearisedLine, StiffnessOfTheTableAndOfATableStoredAnew) {
    const Mat K1 = stiffness();
    // The three-point rule takes the mean slope of a quadratic exactly: the
    // slope at 700 m of the columns blended half and half, and the change
    // of tension from level 1 to level 2 over their 20 m.
    const double dTdx = 0.5 * (5.0 + 2 * 0.003 * 700.0) + 0.5 * (7.0 + 2 * 0.004 * 700.0);
    const double dTdz = (chartest::quadratic_column(0, 2, 700.0) - chartest::quadratic_column(0, 1, 700.0)) / 20.0;
    EXPECT_NEAR(K1(1, 1), dTdx, 1e-3 * dTdx);
    EXPECT_NEAR(K1(1, 2), dTdz, 1e-3 * dTdz);
    EXPECT_NEAR(K1(3, 3), 1.0e6, 100.0);

    // Twice the tensions (exactly, a power of two): the next call reads them,
    // and every stiffness of the line doubles (to the rounding of the
    // heading's turn, which mixes in the sway spring).
    store(2.0);
    const Mat K2 = stiffness();
    EXPECT_NEAR(K2(1, 1), 2.0f * K1(1, 1), 1e-6 * K2(1, 1));
    EXPECT_NEAR(K2(1, 2), 2.0f * K1(1, 2), 1e-6 * K2(1, 2));
    EXPECT_EQ(K2(3, 3), K1(3, 3));
}

}  // namespace

}  // namespace lf_line_tables_tests
