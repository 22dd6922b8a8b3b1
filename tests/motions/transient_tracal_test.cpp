// ctest-labels: transient_motion
// Time integration of the transient motion against the exact discrete
// trajectory of the semi-implicit Euler oscillator, the line extremes
// against hand values, and the failures of the simulation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "loads/envforce_fixture.hpp"
#include "model/mooring_system.hpp"
#include "motions/motion_services.hpp"
#include "motions/transient.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace transient_tracal_tests {

using namespace talvex;

namespace {

constexpr int MSG_UNIT = 47;

class Tracal : public envtest::EnvForceTest {
protected:
    void SetUp() override {
        EnvForceTest::SetUp();
        reset_model_store();
        reset_motions_services();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        ASSERT_EQ(fio::open(MSG_UNIT, (dir_ / "msg.txt").string(), o), 0);
        units_.fill(MSG_UNIT);
        envtest::fill_mass({1e7, 1e7, 1e10});
        dof6(false);
    }
    void TearDown() override {
        fio::close(MSG_UNIT);
        reset_motions_services();
        reset_model_store();
        EnvForceTest::TearDown();
    }
    std::string messages() {
        fio::flush(MSG_UNIT);
        return dir_.read("msg.txt");
    }
    // Runs TRACAL over K rows from start; the rows written come back in K.
    int run(int& K, float dt, const std::array<float, 6>& start) {
        table_.assign(static_cast<std::size_t>(K) * 6, 0.0f);
        max_t_.fill(0.0f);
        max_tt_.fill(0.0f);
        min_s_.fill(TRANSIENT_NO_SAFETY);
        min_st_.fill(0.0f);
        int status = 7;
        TRACAL(units_, dt, K, start, StridedView2<float>(table_.data(), K, 6), nlin_, list_, max_t_, max_tt_, min_s_,
               min_st_, status);
        rows_ = static_cast<int>(table_.size() / 6);
        return status;
    }
    float at(int row, int col) const { return table_[static_cast<std::size_t>((row - 1) + rows_ * (col - 1))]; }

    // A hook force F = -k X on the surge degree of freedom of the run.
    static void surge_spring(float k) {
        motions_services().FMTOT = [k](std::span<float> F, std::span<const float> X, std::span<const float>, int,
                                       int&, std::span<float>) {
            for (float& f : F) f = 0.0f;
            F[0] = -k * X[0];
        };
    }

    e2e::ScratchDir dir_;
    std::array<int, UNIT_VECTOR_LENGTH> units_{};
    std::vector<float> table_;
    int rows_ = 0;
    int nlin_ = 0;
    std::array<std::int32_t, MAX_LINES> list_{};
    std::array<float, MAX_LINES> max_t_{}, max_tt_{}, min_s_{}, min_st_{};
};

// x(n+1) = x(n) + v(n+1) dt, v(n+1) = v(n) - w^2 x(n) dt from rest at x0
// has the closed form x0 cos(n theta + theta/2) / cos(theta/2) at row n + 1,
// with cos theta = 1 - w^2 dt^2 / 2.
double exact_row(int row, double x0, double w2, double dt) {
    const double theta = std::acos(1.0 - 0.5 * w2 * dt * dt);
    const double n = row - 1;
    return x0 * std::cos(n * theta + 0.5 * theta) / std::cos(0.5 * theta);
}

struct Published {
    int row;
    double x;
};
const std::vector<Published> kRows{{2, 9.9}, {3, 9.701}, {11, 4.978137}, {101, -8.093848}, {201, 3.545782}};

TEST_F(Tracal, ThreeDofSurgeFollowsTheExactDiscreteOscillator) {
    surge_spring(1e5f);
    const std::array<float, 6> start{10.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f};
    int K = transient_rows(1.0f, 200.0f);
    ASSERT_EQ(K, 201);
    ASSERT_EQ(run(K, 1.0f, start), 0) << messages();
    EXPECT_EQ(K, 201);
    for (const Published& p : kRows) {
        EXPECT_NEAR(exact_row(p.row, 10.0, 0.01, 1.0), p.x, 1e-6) << p.row;
        EXPECT_NEAR(at(p.row, 1), p.x, 1e-4) << p.row;
    }
    for (int i = 1; i <= K; ++i) {
        ASSERT_NEAR(at(i, 1), exact_row(i, 10.0, 0.01, 1.0), 1e-4) << i;
        ASSERT_EQ(at(i, 2), 0.0f) << i;
        ASSERT_EQ(at(i, 6), 0.0f) << i;
        // X3, roll and pitch keep their start values in 3 degrees of freedom.
        ASSERT_EQ(at(i, 3), 1.5f) << i;
    }
}

TEST_F(Tracal, ThreeDofKeepsTheStartHeaveRollAndPitch) {
    // A yaw moment on a pitched vessel drives roll through the Euler-angle
    // kinematics; the 3-degree-of-freedom run sets it back every step.
    motions_services().FMTOT = [](std::span<float> F, std::span<const float>, std::span<const float>, int, int&,
                                  std::span<float>) {
        F[0] = 1e5f;
        F[1] = 2e5f;
        F[2] = 1e7f;
    };
    int K = 21;
    ASSERT_EQ(run(K, 1.0f, {10.0f, 0.0f, 1.5f, 0.02f, -0.03f, 0.1f}), 0) << messages();
    EXPECT_GT(at(K, 6), 0.1f);
    for (int i = 1; i <= K; ++i) {
        ASSERT_EQ(at(i, 3), 1.5f) << i;
        ASSERT_EQ(at(i, 4), 0.02f) << i;
        ASSERT_EQ(at(i, 5), -0.03f) << i;
    }
}

// The same oscillation along X2 with the vessel heading east: the hook turns
// the global restoring force into vessel axes, so the step must turn the
// acceleration back.
TEST_F(Tracal, RotatedVesselOscillatesAlongTheGlobalAxis) {
    constexpr float k = 1e5f;
    motions_services().FMTOT = [](std::span<float> F, std::span<const float> X, std::span<const float>, int, int&,
                                  std::span<float>) {
        const float gx = -k * X[0], gy = -k * X[1], psi = X[2];
        F[0] = std::cos(psi) * gx + std::sin(psi) * gy;
        F[1] = -std::sin(psi) * gx + std::cos(psi) * gy;
        F[2] = 0.0f;
    };
    const float half_pi = 1.5707964f;
    int K = 201;
    ASSERT_EQ(run(K, 1.0f, {0.0f, 10.0f, 0.0f, 0.0f, 0.0f, half_pi}), 0) << messages();
    for (const Published& p : kRows) EXPECT_NEAR(at(p.row, 2), p.x, 1e-4) << p.row;
    for (int i = 1; i <= K; ++i) {
        ASSERT_NEAR(at(i, 1), 0.0f, 1e-4) << i;
        ASSERT_EQ(at(i, 6), half_pi) << i;
    }
}

TEST_F(Tracal, SixDofSurgeMatchesTheThreeDofRows) {
    envtest::fill_mass({1e7, 1e7, 1e7, 1e9, 1e9, 1e10});
    dof6(true);
    surge_spring(1e5f);
    int K = 201;
    ASSERT_EQ(run(K, 1.0f, {10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}), 0) << messages();
    for (const Published& p : kRows) EXPECT_NEAR(at(p.row, 1), p.x, 1e-4) << p.row;
    for (int i = 1; i <= K; ++i)
        for (int c = 2; c <= 6; ++c) ASSERT_EQ(at(i, c), 0.0f) << i << " " << c;
}

TEST_F(Tracal, RowCountsAndTheShortestSimulation) {
    EXPECT_EQ(transient_rows(10.0f, 10.0f), 2);
    EXPECT_EQ(transient_rows(0.01f, 10000.0f), 1000001);
    EXPECT_EQ(transient_rows(2.0f, 199.0f), 100);  // truncation
    int calls = 0;
    motions_services().FMTOT = [&calls](std::span<float> F, std::span<const float>, std::span<const float>, int,
                                        int&, std::span<float>) {
        ++calls;
        for (float& f : F) f = 0.0f;
        F[0] = 1e6f;
    };
    int K = 2;
    ASSERT_EQ(run(K, 10.0f, {}), 0);
    EXPECT_EQ(calls, 1);
    // a = 0.1 m/s^2 over one step of 10 s: v = 1 m/s, x = 10 m.
    EXPECT_FLOAT_EQ(at(2, 1), 10.0f);
}

// Line 1 carries 100, 300, 300, 200 kN at t = 0, 1, 2, 3 s; line 2 stays
// slack; lines 3 and 4 carry 50 and 400 kN throughout.
TEST_F(Tracal, LineExtremesKeepTheFirstTimeOfTheirValue) {
    nlin_ = 4;
    list_ = {3, 1, 2, 4};
    for (int L = 1; L <= 4; ++L) mooring_system().brklin(L) = 600e3f;
    int call = 0;
    motions_services().FMTOT = [&call](std::span<float> F, std::span<const float>, std::span<const float>, int, int&,
                                       std::span<float> T) {
        const float line1[4] = {100e3f, 300e3f, 300e3f, 200e3f};
        for (float& f : F) f = 0.0f;
        T[0] = line1[call++];
        T[1] = 0.0f;
        T[2] = 50e3f;
        T[3] = 400e3f;
    };
    int K = 5;
    ASSERT_EQ(run(K, 1.0f, {}), 0);
    EXPECT_EQ(call, 4);
    EXPECT_EQ(max_t_[0], 300e3f);
    EXPECT_EQ(max_tt_[0], 1.0f);
    EXPECT_FLOAT_EQ(min_s_[0], 2.0f);
    EXPECT_EQ(min_st_[0], 1.0f);
    EXPECT_EQ(max_t_[1], 0.0f);
    EXPECT_EQ(min_s_[1], 1000.0f);
    EXPECT_EQ(max_tt_[1], 0.0f);
    EXPECT_EQ(min_st_[1], 0.0f);
    EXPECT_EQ(max_tt_[2], 0.0f);
    EXPECT_FLOAT_EQ(min_s_[2], 12.0f);
    EXPECT_FLOAT_EQ(min_s_[3], 1.5f);
    // Lines that are not listed are not touched.
    EXPECT_EQ(max_t_[4], 0.0f);
    EXPECT_EQ(min_s_[4], 1000.0f);
}

TEST_F(Tracal, MassThatIsNotPositiveDefiniteWritesNoRow) {
    envtest::fill_mass({1e7, -1.0, 1e10});
    int calls = 0;
    motions_services().FMTOT = [&calls](std::span<float>, std::span<const float>, std::span<const float>, int, int&,
                                        std::span<float>) { ++calls; };
    int K = 10;
    EXPECT_EQ(run(K, 1.0f, {5.0f, 0, 0, 0, 0, 0}), -1);
    EXPECT_EQ(K, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(at(1, 1), 0.0f);
    const std::string m = messages();
    EXPECT_NE(m.find("TRACAL"), std::string::npos) << m;
    EXPECT_NE(m.find("Mass matrix is not positive definite"), std::string::npos) << m;
    EXPECT_NE(m.find("Error in MINPD"), std::string::npos) << m;

    // A mass table of another size than the degrees of freedom (here none)
    // is refused before it is read.
    vessel_hydro_data().mass.deallocate();
    K = 10;
    EXPECT_EQ(run(K, 1.0f, {5.0f, 0, 0, 0, 0, 0}), -1);
    EXPECT_EQ(K, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(messages().find("Mass matrix of the vessel is not defined for 3 DOF"), std::string::npos);
}

TEST_F(Tracal, TooLargeAccelerationStopsAfterTheStartRow) {
    motions_services().FMTOT = [](std::span<float> F, std::span<const float>, std::span<const float>, int, int&,
                                  std::span<float>) {
        for (float& f : F) f = 0.0f;
        F[0] = 2e9f;
    };
    int K = 10;
    EXPECT_EQ(run(K, 1.0f, {3.0f, 0, 0, 0, 0, 0}), -1);
    EXPECT_EQ(K, 1);
    EXPECT_EQ(at(1, 1), 3.0f);
    EXPECT_EQ(at(2, 1), 0.0f);
    const std::string m = messages();
    EXPECT_NE(m.find("Acceleration  0.20000E+03 in IDOF 1 Time =    1.00"), std::string::npos) << m;
    EXPECT_NE(m.find("Transient simulation not completed"), std::string::npos) << m;
}

TEST_F(Tracal, FailedForceEvaluationKeepsTheRowsComputed) {
    int calls = 0;
    motions_services().FMTOT = [&calls](std::span<float> F, std::span<const float> X, std::span<const float>, int,
                                        int& st, std::span<float>) {
        if (++calls == 5) {
            st = -1;
            return;
        }
        for (float& f : F) f = 0.0f;
        F[0] = -1e5f * X[0];
    };
    int K = 201;
    EXPECT_EQ(run(K, 1.0f, {10.0f, 0, 0, 0, 0, 0}), -1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(K, 5);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(at(i, 1), exact_row(i, 10.0, 0.01, 1.0), 1e-4) << i;
    EXPECT_EQ(at(6, 1), 0.0f);
    const std::string m = messages();
    EXPECT_NE(m.find("Force evaluation failed"), std::string::npos) << m;
    EXPECT_NE(m.find("Transient simulation not completed"), std::string::npos) << m;
}

struct PointCase {
    std::array<float, 6> pos;
    std::array<float, 3> point, want;
};

TEST(TransientPointPosition, RotationsPlaceThePoint) {
    const float h = 1.5707964f;
    const std::vector<PointCase> cases{
        {{1, 2, 3, 0, 0, 0}, {4, 5, 6}, {5, 7, 9}},
        {{1, 2, 3, 0, 0, h}, {10, 0, 0}, {1, 12, 3}},
        {{1, 2, 3, h, 0, 0}, {0, 10, 0}, {1, 2, 13}},
        // pitch nose up (positive theta) puts a forward point upwards: -X3.
        {{0, 0, 0, 0, h, 0}, {10, 0, 0}, {0, 0, -10}},
    };
    for (const PointCase& c : cases) {
        float p[3];
        TRANSIENT_POINT_POSITION(c.pos[0], c.pos[1], c.pos[2], c.pos[3], c.pos[4], c.pos[5], c.point[0], c.point[1],
                                 c.point[2], p[0], p[1], p[2]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.want[static_cast<std::size_t>(k)], 1e-5) << k;
    }
}

}  // namespace

}  // namespace transient_tracal_tests
