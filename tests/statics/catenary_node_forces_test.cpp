// ctest-labels: statics-elements
// Current at a level and buoy forces at a node.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statics/catenary_node_forces.hpp"
#include "support/captured.hpp"

namespace catenary_node_forces_tests {

using namespace talvex;
using e2e::CapturedUnit;

namespace {

struct Current {
    std::vector<float> z, u, v;
    int n() const { return static_cast<int>(z.size()); }
};

std::pair<float, float> at(const Current& c, float z, int& ierr, int unit = -1) {
    float u = 9.0f, v = 9.0f;
    CURV1V2(c.z.data(), c.u.data(), c.v.data(), c.n(), z, u, v, ierr, unit);
    return {u, v};
}

}  // namespace

TEST(Curv1v2, TurningCurrentKeepsItsSpeed) {
    const Current quarter{{0, -100}, {1, 0}, {0, 1}};
    int ierr = 7;
    auto [u, v] = at(quarter, -50.0f, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(u, 0.70710678, 1e-6);
    EXPECT_NEAR(v, 0.70710678, 1e-6);

    const Current opposite{{0, -100}, {1, -1}, {0, 0}};
    std::tie(u, v) = at(opposite, -50.0f, ierr);
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
}

// Inside a layer the components and the speed are each linear in depth
// between the layer's levels; the direction comes from the components and
// the speed from the speeds (hand calculation in double precision).  At the
// last level the last level's current.
TEST(Curv1v2, ValuesWithinALayerAndAtTheLastLevel) {
    const Current falling{{0, -50, -100}, {1.0f, 0.6f, 0.2f}, {0.0f, 0.3f, 0.1f}};
    struct Row {
        float z;
        double u, v;
    };
    const Row rows[] = {{-25.0f, 0.8211014469440147, 0.15395652130200274},
                        {-77.0f, 0.384, 0.192},
                        {-100.0f, 0.2, 0.1}};
    for (const Row& r : rows) {
        int ierr = 5;
        const auto [u, v] = at(falling, r.z, ierr);
        EXPECT_EQ(ierr, 0) << r.z;
        EXPECT_NEAR(u, r.u, 1e-6) << r.z;
        EXPECT_NEAR(v, r.v, 1e-6) << r.z;
    }
}

TEST(Curv1v2, EndsInsideOutsideUntouchedFallingEqualsRising) {
    const Current falling{{0, -50, -100}, {1.0f, 0.6f, 0.2f}, {0.0f, 0.3f, 0.1f}};
    const Current rising{{-100, -50, 0}, {0.2f, 0.6f, 1.0f}, {0.1f, 0.3f, 0.0f}};
    for (float z : {0.0f, -10.0f, -50.0f, -77.0f, -100.0f}) {
        int e1 = 3, e2 = 3;
        const auto a = at(falling, z, e1);
        const auto b = at(rising, z, e2);
        EXPECT_EQ(e1, 0);
        EXPECT_FLOAT_EQ(a.first, b.first) << z;
        EXPECT_FLOAT_EQ(a.second, b.second) << z;
    }
    int e = 3;
    EXPECT_EQ(at(falling, 0.0f, e).first, 1.0f);
    EXPECT_EQ(at(falling, -100.0f, e).second, 0.1f);
    for (float z : {1.0f, -100.5f}) {
        int untouched = 42;
        const auto r = at(falling, z, untouched);
        EXPECT_EQ(untouched, 42);
        EXPECT_EQ(r.first, 0.0f);
        EXPECT_EQ(r.second, 0.0f);
    }
}

TEST(Curv1v2, MoreThan200LevelsWarnsAndUsesTheFirst200) {
    Current c;
    for (int i = 0; i < 201; ++i) {
        c.z.push_back(-static_cast<float>(i));
        c.u.push_back(i == 200 ? 50.0f : 1.0f);
        c.v.push_back(0.0f);
    }
    CapturedUnit out;
    int ierr = 0;
    const auto inside = at(c, -150.5f, ierr, out.unit());
    EXPECT_FLOAT_EQ(inside.first, 1.0f);
    const auto beyond = at(c, -199.5f, ierr, out.unit());  // between levels 200 and 201
    EXPECT_EQ(beyond.first, 0.0f);
    const std::string warning =
        "\n     ** Warning from routine CURV1V2 **\n\n     Too many levels of sea current\n"
        "     NCUR =201\n";
    EXPECT_EQ(out.text(), warning + warning);  // once per call
}

namespace {

// Buoy record: zbuoy(1..nfz), fbuoy(1..nfz), cdh, cdv, bmass, cmh, cmv.
std::vector<float> buoy(std::vector<float> z, std::vector<float> f, float cdh) {
    std::vector<float> r = z;
    r.insert(r.end(), f.begin(), f.end());
    r.push_back(cdh);
    r.resize(17, 0.0f);
    return r;
}

struct NodeCase {
    int sign;
    float T, ang, z;
};

}  // namespace

TEST(Adbuoy, BuoyLiftsAndClumpWeightPullsDown) {
    const Current none;
    for (float F : {4000.0f, -4000.0f}) {
        const auto b = buoy({-10.0f}, {F}, 0.0f);
        int sign = 1, ierr = 5;
        float T = 0.0f, ang = 0.7f;
        ADBUOY(sign, 1, b.data(), nullptr, nullptr, nullptr, 0, -20.0f, T, ang, -1, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_FLOAT_EQ(T, 4000.0f);
        EXPECT_NEAR(ang, F > 0 ? M_PI : 0.0, 1e-6) << F;
    }
}

TEST(Adbuoy, NodeIsInEquilibrium) {
    // Force table over depth, a current profile and a drag coefficient.
    const auto b = buoy({-60.0f, -20.0f, 0.0f}, {3000.0f, 5000.0f, 1000.0f}, 800.0f);
    const Current c{{0, -100}, {0.8f, 0.2f}, {0.3f, 0.1f}};
    const NodeCase cases[] = {{1, 20000.0f, 0.4f, -40.0f},
                              {-1, 20000.0f, 0.4f, -40.0f},
                              {1, 8000.0f, 2.5f, -75.0f},
                              {-1, 15000.0f, -1.2f, -10.0f}};
    for (const NodeCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.sign << " " << k.z);
        // Buoy force on the node by hand: table value and drag cdh |U| U1.
        const double fb = k.z >= -20.0f   ? 5000.0 + (k.z + 20.0) / 20.0 * (1000.0 - 5000.0)
                          : k.z >= -60.0f ? 3000.0 + (k.z + 60.0) / 40.0 * 2000.0
                                          : 3000.0;  // the end value holds below the table
        const double frac = -k.z / 100.0;
        const double u1 = 0.8 + frac * (0.2 - 0.8), u2 = 0.3 + frac * (0.1 - 0.3);
        const double s1 = std::hypot(0.8, 0.3), s2 = std::hypot(0.2, 0.1);
        const double speed = s1 + frac * (s2 - s1);
        const double scale = speed / std::hypot(u1, u2);
        const double fd = 800.0 * speed * u1 * scale;

        int sign = k.sign, ierr = 9;
        float T = k.T, ang = k.ang;
        ADBUOY(sign, 3, b.data(), c.u.data(), c.v.data(), c.z.data(), 2, k.z, T, ang, -1, ierr);
        ASSERT_EQ(ierr, 0);
        // Walking in the direction of the state (sign +1) the state on the far
        // side is the near side's minus the node load; walking against it
        // (sign -1), plus.
        const double s = k.sign;
        const double in_x = k.T * std::sin(k.ang), in_z = k.T * std::cos(k.ang);
        const double out_x = T * std::sin(ang), out_z = T * std::cos(ang);
        EXPECT_NEAR(out_x - in_x + s * fd, 0.0, 1e-3 * k.T);
        EXPECT_NEAR(out_z - in_z + s * fb, 0.0, 1e-3 * k.T);
    }
}

TEST(Adbuoy, SignNoDragAboveWaterConstantTableAndNegativeTension) {
    const auto b = buoy({-5.0f}, {2000.0f}, 1000.0f);
    const float u[] = {2.0f}, v[] = {0.0f}, zl[] = {0.0f};
    int sign = 5, ierr = 1;
    float T = 10000.0f, ang = 0.0f;
    ADBUOY(sign, 1, b.data(), u, v, zl, 1, 3.0f, T, ang, -1, ierr);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(T, 8000.0f);  // no drag above the water, the one-point force anywhere
    EXPECT_FLOAT_EQ(ang, 0.0f);

    T = 10000.0f;
    ang = 0.0f;
    ADBUOY(sign, 1, b.data(), u, v, zl, 1, -300.0f, T, ang, -1, ierr);
    EXPECT_NEAR(T, std::hypot(4000.0, 8000.0), 0.01);  // drag 1000 * 2 * 2

    CapturedUnit out;
    T = -1.0f;
    ang = 0.3f;
    sign = 5;
    ierr = 0;
    ADBUOY(sign, 1, b.data(), u, v, zl, 1, -3.0f, T, ang, out.unit(), ierr);
    EXPECT_EQ(ierr, -10);
    EXPECT_EQ(T, -1.0f);
    EXPECT_EQ(ang, 0.3f);
    EXPECT_EQ(sign, 5);
    EXPECT_EQ(out.text(),
              "\n     ERROR IN ROUTINE ADBUOY, AT  LABEL =     10\n\n"
              "     TOO LOW TENSION , T=  -0.100000E+01\n");
}

}  // namespace catenary_node_forces_tests
