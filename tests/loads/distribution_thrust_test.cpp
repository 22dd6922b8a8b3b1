// ctest-labels: distribution
// Thrust allocation, the DP control law and the thruster force on the
// vessel, against hand calculations and an independent scan of the
// feasible yaw fractions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "numerics/kinematics.hpp"
#include "loads/thrust_allocation.hpp"
#include "loads/thrust_forces.hpp"
#include "model/thruster_system.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace distribution_thrust_tests {

using namespace talvex;

namespace {

// Single-precision pi, used for the float directions the allocation returns and for angles fed to
// the routines under test.
constexpr float PI = 3.1415927f;
// Slot count of the Alloc tables: the gain, amat and ytab arrays get 2 * 12 * 3 = 72 entries, and
// the workspace gets 25 * 12 = 300 floats.
constexpr int TMAX = 12;

// Each test runs in its own scratch directory with unit 30 opened on MESSAGES.TXT, so reports
// written to unit 30 by THRALL, DPFOTH and FMTHRU can be read back through messages(). The global
// switch, thruster, ATA and statistics stores are reset on both sides so no state leaks between
// tests.
class Thrust : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::filesystem::path old;
    void SetUp() override {
        old = std::filesystem::current_path();
        // The directory must change before unit 30 is opened, so that MESSAGES.TXT is created in
        // the scratch directory and not in the build tree.
        std::filesystem::current_path(dir.path());
        fio::reset();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(30, "MESSAGES.TXT", o);
        reset_dlg_switches();
        reset_thruster_arrays();
        reset_ata_system();
        reset_stats_settings();
    }
    void TearDown() override {
        fio::reset();
        reset_dlg_switches();
        reset_thruster_arrays();
        reset_ata_system();
        reset_stats_settings();
        // The working directory is restored last, after the units and global stores are reset.
        std::filesystem::current_path(old);
    }
    std::string messages() {
        // Buffered output may not be in the file yet, so every unit is flushed before reading.
        fio::flush_all();
        return dir.read("MESSAGES.TXT");
    }
};

// The allocation's own tables for up to 12 thrusters.
struct Alloc {
    // Number of thrusters added so far, which is also the index of the next free slot.
    int T = 0;
    std::array<float, TMAX> cap{}, force{}, dirn{}, x{}, y{};
    std::array<int, TMAX> type{}, dp{};
    std::array<float, 2 * TMAX * 3> gain{}, amat{}, ytab{};
    std::array<float, TMAX> factor{};
    // The tests below expect THRALL to report "Needed: 300", so this size is exactly enough for 12
    // slots.
    std::vector<float> work = std::vector<float>(25 * TMAX);
    // THRALL updates both fields by reference: status becomes -1 on an error, and built stays set
    // after a successful call, so later calls skip the thruster-count check.
    int built = 0, status = 0;
    // All three components (surge, sway, yaw) are allocated.
    int mask[3] = {1, 1, 1};
    // In these tests, ithrdp 2 marks a thruster the allocation may use and 1 marks one it leaves
    // alone. Its force starts at zero.
    void add(int t, float px, float py, float c, float d = 0.0f, int ithrdp = 2) {
        const auto i = static_cast<std::size_t>(T++);
        type[i] = t, x[i] = px, y[i] = py, cap[i] = c, dirn[i] = d, dp[i] = ithrdp, force[i] = 0.0f;
    }
    // f is taken by value, and THRALL overwrites the copy with the force actually delivered. The
    // tests compare it with the request, so a clipped or scaled allocation shows up there.
    std::array<float, 3> run(std::array<float, 3> f, int priority) {
        THRALL(f.data(), mask, priority, T, TMAX, cap.data(), force.data(), dirn.data(), x.data(), y.data(),
               type.data(), dp.data(), gain.data(), amat.data(), built, 30, status, factor.data(), ytab.data(),
               work.data(), static_cast<int>(work.size()));
        return f;
    }
};

// Four equal type-1 thrusters at the corners (±40, ±30). Sum x and sum y are both zero, so equal
// surge and sway shares give no yaw moment, and sum(x^2 + y^2) = 4 * 2500 = 10000.
Alloc four_azimuths(float cap) {
    Alloc a;
    const float xs[4] = {40, -40, -40, 40}, ys[4] = {30, 30, -30, -30};
    for (int i = 0; i < 4; ++i) a.add(1, xs[i], ys[i], cap);
    return a;
}

// A surge of -1000 kN split four ways is 250 kN per thruster, within the 600 kN capacity, each
// pointing aft (direction pi).
TEST_F(Thrust, RequestWithinCapacityIsDeliveredAndOthersUntouched) {
    Alloc a = four_azimuths(600e3f);
    a.add(2, 0, 0, 100e3f, 0.5f, 1);  // the user's thruster: not allocated
    a.force[4] = 77e3f;
    const auto f = a.run({-1000e3f, 0, 0}, 1);
    ASSERT_EQ(a.status, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a.force[static_cast<std::size_t>(i)], 250e3f, 0.5f);
        EXPECT_NEAR(a.dirn[static_cast<std::size_t>(i)], PI, 1e-6);
    }
    EXPECT_EQ(a.force[4], 77e3f);
    EXPECT_EQ(a.dirn[4], 0.5f);
    EXPECT_NEAR(f[0], -1000e3f, 1.0f);
    EXPECT_NEAR(f[1], 0.0f, 1.0f);
    // The yaw tolerance is wider because the float moments at 40 m arms cancel only to rounding.
    EXPECT_NEAR(f[2], 0.0f, 50.0f);
}

TEST_F(Thrust, WithoutHeadingPriorityOverloadedThrustersAreClipped) {
    Alloc a = four_azimuths(200e3f);
    // The request has magnitude 1000 kN, so 250 kN per thruster is above the 200 kN capacity.
    // Clipping keeps the direction, so the total is 800 kN along (-0.6, -0.8), that is (-480,
    // -640) kN.
    const auto f = a.run({-600e3f, -800e3f, 0}, 0);
    ASSERT_EQ(a.status, 0);
    // Unconstrained: 250 kN each along (-0.6, -0.8); clipped to 200 kN in
    // the same direction.
    const float d = ATAN2_0_2PI(PI, -0.8f, -0.6f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.force[static_cast<std::size_t>(i)], 200e3f);
        EXPECT_NEAR(a.dirn[static_cast<std::size_t>(i)], d, 1e-5);
    }
    EXPECT_NEAR(f[0], -480e3f, 1.0f);
    EXPECT_NEAR(f[1], -640e3f, 1.0f);
}

// Largest yaw fraction s in [0, 1] for which some multiplier t keeps all
// four azimuths of four_azimuths() within capacity, by a scan of s with the
// feasible t of each thruster solved in double precision.  For this layout
// the gain matrix is known by hand: surge and sway are shared equally and
// the yaw moment M gives each thruster (-y, x) M / sum(x^2 + y^2).
double largest_fraction(int kind, double F1, double F2, double F3, double cap) {
    const double xs[4] = {40, -40, -40, 40}, ys[4] = {30, 30, -30, -30};
    double best = -1;
    // The scan runs over 100001 values of s in steps of 1e-5. best stays -1 if no s is feasible;
    // otherwise it ends at the largest feasible grid value, because s only increases.
    for (int n = 0; n <= 100000; ++n) {
        const double s = n / 100000.0;
        double lo = -1e30, hi = 1e30;
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            const double y1[2] = {F1 / 4, 0}, y2[2] = {0, F2 / 4};
            // 10000 is sum(x^2 + y^2) of the four_azimuths layout.
            const double y3[2] = {-ys[i] * F3 / 10000.0, xs[i] * F3 / 10000.0};
            double p[2], P[2];
            for (int k = 0; k < 2; ++k) {
                // Each thruster force is t * p + P. Kind 1 scales surge by t and adds the s-scaled
                // yaw part to full sway; kind 2 swaps surge and sway; kind 3 scales surge and sway
                // together.
                if (kind == 1)
                    p[k] = y1[k], P[k] = y2[k] + s * y3[k];
                else if (kind == 2)
                    p[k] = y2[k], P[k] = y1[k] + s * y3[k];
                else
                    p[k] = y1[k] + y2[k], P[k] = s * y3[k];
            }
            // |t p + P|^2 <= cap^2 is the quadratic A t^2 + B t + C <= 0, which holds between its
            // two roots.
            const double A = p[0] * p[0] + p[1] * p[1], B = 2 * (p[0] * P[0] + p[1] * P[1]),
                         C = P[0] * P[0] + P[1] * P[1] - cap * cap;
            const double disc = B * B - 4 * A * C;
            // Without two real roots no t fits this thruster, so this s fails.
            if (disc <= 0) {
                ok = false;
                break;
            }
            // The feasible t of all four thrusters is the intersection of their root intervals.
            lo = std::max(lo, (-B - std::sqrt(disc)) / (2 * A));
            hi = std::min(hi, (-B + std::sqrt(disc)) / (2 * A));
        }
        if (ok && lo <= hi) best = s;
    }
    return best;
}

TEST_F(Thrust, HeadingPriorityKeepsTheLargestFeasibleYawFraction) {
    // The yaw request is 150000 kNm at 600 kN capacity with 1000 kN surge and 400 kN sway, which
    // is enough that only part of the yaw can be kept.
    const double F1 = -1000e3, F2 = 400e3, F3 = 150000e3, cap = 600e3;
    Alloc a = four_azimuths(static_cast<float>(cap));
    const auto f = a.run({static_cast<float>(F1), static_cast<float>(F2), static_cast<float>(F3)}, 1);
    ASSERT_EQ(a.status, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(a.force[static_cast<std::size_t>(i)]));
        EXPECT_LE(a.force[static_cast<std::size_t>(i)], cap * 1.0001);
    }
    double smax = 0;
    // Any of the three scalings may give the largest fraction, so the reference takes the best of
    // them.
    for (int kind = 1; kind <= 3; ++kind) smax = std::max(smax, largest_fraction(kind, F1, F2, F3, cap));
    // These bounds guard that the case is neither trivially feasible nor hopeless.
    ASSERT_GT(smax, 0.1);
    ASSERT_LT(smax, 0.9999);
    // The surge and sway parts give no yaw moment on this layout, so the
    // delivered moment is the chosen fraction of the request.
    const double s = f[2] / F3;
    EXPECT_LE(s, smax + 2e-5);
    // The delivered fraction may fall below the scanned maximum by 2^-14, plus the scan step.
    EXPECT_GE(s, smax - std::ldexp(1.0, -14) - 2e-5);
}

TEST_F(Thrust, HopelessYawStillGivesFiniteForcesWithinCapacity) {
    Alloc a = four_azimuths(100e3f);
    // A yaw request of 1e9 is far beyond what 100 kN thrusters can give. Only finiteness and
    // capacity are checked.
    a.run({-1000e3f, 0, 1.0e9f}, 1);
    ASSERT_EQ(a.status, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(a.force[static_cast<std::size_t>(i)]));
        EXPECT_LE(a.force[static_cast<std::size_t>(i)], 100e3f * 1.0001f);
    }
}

// Every thruster needs 250 kN against a 200 kN capacity, so all of them clip. A line is written
// only when the SW_IRESU switch is 4, not when it is 3.
TEST_F(Thrust, CapacityLinesOnlyAboveResultLevelThree) {
    dlg_switches()[SW_IRESU] = 3;
    Alloc a = four_azimuths(200e3f);
    a.run({-1000e3f, 0, 0}, 0);
    EXPECT_EQ(messages().find("reaches capacity"), std::string::npos);
    dlg_switches()[SW_IRESU] = 4;
    a.run({-1000e3f, 0, 0}, 0);
    EXPECT_NE(messages().find("\n **** Thruster  1 reaches capacity\n\n **** Thruster  2 reaches capacity\n"),
              std::string::npos)
        << messages();
}

TEST_F(Thrust, WorkspaceAndThrusterCountErrors) {
    Alloc a = four_azimuths(200e3f);
    a.work.resize(200);
    // 200 floats is below the 300 needed, which gives status -1 and ERROR 2.
    a.run({-1000e3f, 0, 0}, 0);
    EXPECT_EQ(a.status, -1);
    EXPECT_NE(messages().find("ERROR  2 in THRALL"), std::string::npos);
    EXPECT_NE(messages().find(" Insufficient workspace. Needed:  300. Available:  200"), std::string::npos)
        << messages();
    Alloc b;
    b.add(1, 0, 0, 100e3f);
    // A single thruster is refused as too few for the allocation.
    b.run({1, 1, 1}, 0);
    EXPECT_EQ(b.status, -1);
    EXPECT_NE(messages().find(" Not enough available thrusters to do allocation"), std::string::npos);
    // Once built, the count is not repeated.
    Alloc c = four_azimuths(200e3f);
    c.run({1, 1, 1}, 0);
    ASSERT_EQ(c.status, 0);
    c.dp[1] = c.dp[2] = c.dp[3] = 1;
    c.dp[0] = 1;
    // After the first successful call built is set, so the count is not checked again and turning
    // every thruster to ithrdp 1 still gives status 0.
    c.run({1, 1, 1}, 0);
    EXPECT_EQ(c.status, 0);
}

// ---- DP control law and thruster force ----

struct DpData {
    // Diagonal stiffness and damping for surge, sway and yaw. refg is the reference x, y and
    // heading, refv[0] the reference point ahead, and stat the static force added to the control
    // force.
    float stiff[9] = {1e5f, 0, 0, 0, 2e5f, 0, 0, 0, 3e7f};
    float damp[9] = {1e6f, 0, 0, 0, 2e6f, 0, 0, 0, 4e8f};
    float refg[3] = {10.0f, 20.0f, 0.5f};
    float refv[2] = {0.0f, 0.0f};
    float stat[3] = {1e3f, -2e3f, 3e4f};
};

TEST_F(Thrust, ControlLawByHand) {
    DpData d;
    float F[3];
    const float at_ref[3] = {10.0f, 20.0f, 0.5f}, still[3] = {0, 0, 0};
    // At the reference and at rest, only the static force remains.
    DPFOR(at_ref, still, d.stiff, d.damp, d.refg, d.refv, d.stat, F);
    EXPECT_FLOAT_EQ(F[0], 1e3f);
    EXPECT_FLOAT_EQ(F[1], -2e3f);
    EXPECT_FLOAT_EQ(F[2], 3e4f);
    // Heading 90 deg, 3 m south and 4 m west of the reference, moving north
    // at 0.1 m/s and turning at 0.01 rad/s; reference point 1 m ahead.
    // Vessel axes: x1 points east.  Error to the reference (global (3, 4))
    // is (4, -3) in vessel axes, minus (1, 0): (3, -3).  Velocity (0.1, 0)
    // global is (0, -0.1) in vessel axes.
    d.refv[0] = 1.0f;
    d.refg[2] = 350.0f * PI / 180.0f;
    const float pos[3] = {7.0f, 16.0f, PI / 2}, vel[3] = {0.1f, 0.0f, 0.01f};
    DPFOR(pos, vel, d.stiff, d.damp, d.refg, d.refv, d.stat, F);
    // Reference 350 deg at heading 90 deg is an error of 260 deg, which wraps by -360 to -100 deg.
    const double e3 = (350.0 - 90.0 - 360.0) * PI / 180.0;
    EXPECT_NEAR(F[0], 1e3 + 1e5 * 3.0 - 1e6 * 0.0, 2.0);
    EXPECT_NEAR(F[1], -2e3 + 2e5 * -3.0 - 2e6 * -0.1, 2.0);
    // The yaw check is 3e4 + 3e7 * (-100 deg in rad) - 4e8 * 0.01.
    EXPECT_NEAR(F[2], 3e4 + 3e7 * e3 - 4e8 * 0.01, 100.0);
    // 350 deg from heading 0 acts as -10 deg.
    const float p0[3] = {10.0f, 20.0f, 0.0f};
    d.refv[0] = 0.0f;
    DPFOR(p0, still, d.stiff, d.damp, d.refg, d.refv, d.stat, F);
    EXPECT_NEAR(F[2], 3e4 + 3e7 * (-10.0 * PI / 180.0), 50.0);
}

TEST_F(Thrust, DirectStateMasksTheControlForce) {
    DpData d;
    // The heading error would give a yaw force, but the mask below zeroes it.
    d.refg[2] = 1.0f;
    const float pos[3] = {0, 0, 0}, vel[3] = {0, 0, 0};
    const int mask[3] = {1, 1, 0};
    float F1 = 9, F2 = 9, F3 = 9, gain[72], amat[72], factor[12], work[400];
    int built = 0, st = 0;
    DPFOTH(pos, vel, d.stiff, d.damp, d.refg, d.refv, d.stat, 1, 0, 12, nullptr, nullptr, nullptr, nullptr, nullptr,
           built, gain, amat, factor, nullptr, nullptr, mask, 1, work, 396, F1, F2, F3, 30, st);
    EXPECT_EQ(st, 0);
    // The vessel is at the origin with heading 0 and the reference x is 10, so surge is 1e3 + 1e5
    // * 10.
    EXPECT_NEAR(F1, 1e3f + 1e5f * 10, 1.0f);
    EXPECT_EQ(F3, 0.0f);
    DPFOTH(pos, vel, d.stiff, d.damp, d.refg, d.refv, d.stat, 2, 0, 12, nullptr, nullptr, nullptr, nullptr, nullptr,
           built, gain, amat, factor, nullptr, nullptr, mask, 1, work, 72, F1, F2, F3, 30, st);
    EXPECT_EQ(st, -1);
    EXPECT_NE(messages().find(" ERROR  2 in DPFOTH"), std::string::npos);
    EXPECT_NE(messages().find("    Insufficient workspace. Needed:   72. Available:   72"), std::string::npos)
        << messages();
}

TEST_F(Thrust, ThrusterForceOnTheVesselInSixDegreesOfFreedom) {
    THRUSTER_ARRAYS& th = thruster_arrays();
    th.nthrus = 2;
    th.ttpx1(1) = 10.0f, th.ttpx2(1) = 2.0f, th.ttpx3(1) = 5.0f;
    // Thruster 1 (ithrdp 1) pushes 100 kN along x at (10, 2, 5). Thruster 2 (ithrdp 2) pushes 100
    // kN along y at height 5 on the axis.
    th.tforce(1) = 100e3f, th.tdir(1) = 0.0f, th.ithrdp(1) = 1;
    th.ttpx3(2) = 5.0f, th.tforce(2) = 100e3f, th.tdir(2) = PI / 2, th.ithrdp(2) = 2;
    ata_system().ata_state = 0;
    THRUSTERS_PRESENT() = 1;
    DP_FLAG() = 0;
    const float X[6] = {0, 0, 0, 0, 0, 0}, V[6] = {0, 0, 0, 0, 0, 0};
    float F[6];
    // Status starts at 5 to show FMTHRU sets it to 0.
    int st = 5;
    FMTHRU(X, V, F, 30, st);
    ASSERT_EQ(st, 0);
    // Fixed sum: thruster 1 only; moments from both.
    EXPECT_FLOAT_EQ(F[0], 100e3f);
    EXPECT_NEAR(F[1], 0.0f, 1e-2f);
    EXPECT_EQ(F[2], 0.0f);
    // Roll is -z Fy of thruster 2, -5 * 100 kN. Pitch is z Fx of thruster 1, 5 * 100 kN. Yaw is -y
    // Fx of thruster 1, -2 * 100 kN.
    EXPECT_NEAR(F[3], -500e3f, 1.0f);
    EXPECT_NEAR(F[4], 500e3f, 1.0f);
    EXPECT_NEAR(F[5], 100e3f * -2.0f, 1.0f);
    // Three components: surge, sway, yaw.
    float G[3];
    // With three components only surge, sway and yaw are returned, so the yaw is again -200 kNm.
    FMTHRU(std::span<const float>(X, 3), std::span<const float>(V, 3), G, 30, st);
    EXPECT_FLOAT_EQ(G[0], 100e3f);
    EXPECT_NEAR(G[2], -200e3f, 1.0f);
    // A vector of four components is refused and F left alone.
    float H[4] = {7, 7, 7, 7};
    FMTHRU(std::span<const float>(X, 4), std::span<const float>(V, 4), H, 30, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(H[0], 7.0f);
    EXPECT_NE(messages().find(" *********** ERROR  1 in FMTHRU ************\n Number of DOFS must be 3 or 6\n"),
              std::string::npos);
}

TEST_F(Thrust, AllocatedDpForceThroughTheModel) {
    THRUSTER_ARRAYS& th = thruster_arrays();
    const float xs[4] = {40, -40, -40, 40}, ys[4] = {30, 30, -30, -30};
    th.nthrus = 4;
    for (int i = 1; i <= 4; ++i) {
        th.ttpx1(i) = xs[i - 1], th.ttpx2(i) = ys[i - 1], th.ithrty(i) = 1, th.ithrdp(i) = 2, th.ftmax(i) = 600e3f;
    }
    th.dp_work_status = 0;
    ATA_SYSTEM& ata = ata_system();
    // ATA state 2 with DP_FLAG 2 makes FMTHRU allocate the static force over the ithrdp-2
    // thrusters, which sets dp_work_status to 1. The split matches the first test: 250 kN each,
    // pointing aft.
    ata.ata_state = 2;
    DP_FLAG() = 2;
    ata.ata_static_force(1) = -1000e3f;
    const float X[3] = {0, 0, 0}, V[3] = {0, 0, 0};
    float F[3];
    int st = 0;
    FMTHRU(X, V, F, 30, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(th.dp_work_status, 1);
    EXPECT_NEAR(F[0], -1000e3f, 1.0f);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(th.tforce(i), 250e3f, 0.5f);
        EXPECT_NEAR(th.tdir(i), PI, 1e-6);
    }
}

}  // namespace

}  // namespace distribution_thrust_tests
