// ctest-labels: statics-fe-core
// Loads and supports of the cable model: element loads, current profiles,
// lumping, contact flags, bottom and node springs, forces and bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statics/cable_loads.hpp"

namespace cable_loads_tests {

namespace {

using namespace talvex;

TEST(CableElload, WeightBuoyancyAndSubmergedFraction) {
    struct Case {
        const char* name;
        float z1, z2, qz;
    } cases[] = {
        {"crossing, lower end 1", -3.0f, 1.0f, -100.0f + 0.75f * 40.0f},
        {"crossing, lower end 2", 1.0f, -3.0f, -100.0f + 0.75f * 40.0f},
        {"submerged", -3.0f, -1.0f, -100.0f + 40.0f},
        {"dry", 1.0f, 3.0f, -100.0f},
        {"end 1 on the surface", 0.0f, 2.0f, -100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float qx, qy, qz;
        // A current normal to the element: drag only where it is wet.
        ELLOAD(0, 0, 0, 0, c.z1, c.z2, 100.0f, 40.0f, 500.0f, 20.0f, 1.0f, 0, 0, qx, qy, qz);
        EXPECT_FLOAT_EQ(qz, c.qz);
        float l = (c.qz + 100.0f) / 40.0f;  // the submerged fraction
        EXPECT_FLOAT_EQ(qx, 500.0f * l * 1.0f);
        EXPECT_EQ(qy, 0.0f);
    }
}

TEST(CableElload, CurrentAlongTheElementGivesTangentialDragOnly) {
    // Element along (3, 4, 0)/5 under water, current 2 m/s along it and
    // against it.
    for (float sign : {1.0f, -1.0f}) {
        float qx, qy, qz;
        const float u = 2.0f * sign;
        ELLOAD(0, 3, 0, 4, -10, -10, 100.0f, 40.0f, 500.0f, 20.0f, u * 0.6f, u * 0.8f, 0, qx, qy, qz);
        const float ft = 20.0f * u * std::fabs(u);
        EXPECT_NEAR(qx, ft * 0.6f, 1e-4f);
        EXPECT_NEAR(qy, ft * 0.8f, 1e-4f);
        EXPECT_FLOAT_EQ(qz, -60.0f);
        EXPECT_GT(qx * sign, 0.0f);  // in the current's direction
    }
}

TEST(CableElloas, CurrentLevelsAndTheSurface) {
    // Two elements: one crossing the surface with its middle above, one deep
    // below the deepest current level.
    const int icrsmt[2] = {1, 1};
    const double coord[9] = {0, 0, -1, 0, 0, 3, 0, 0, -300};
    const int conn[4] = {1, 2, 1, 3};
    const float crsdat[4] = {100.0f, 40.0f, 500.0f, 0.0f};
    const float lev[2] = {0.0f, -10.0f};
    const float ux[2] = {1.0f, 0.0f}, uy[2] = {0.0f, 0.5f}, uz[2] = {0.2f, 0.2f};
    float elload[6];
    // Profile x/y: the crossing element takes the current at z = -0.001;
    // the deep element's middle (-150.5) keeps the deepest level's value.
    ELLOAS(2, icrsmt, coord, ux, uy, uz, lev, 2, 1, crsdat, 4, conn, elload);
    const float u1 = 1.0f - 0.001f / 10.0f, v1 = 0.5f * 0.001f / 10.0f;
    const float l1 = 0.25f;
    EXPECT_NEAR(elload[0], 500.0f * l1 * std::hypot(u1, v1) * u1, 1e-3f);
    EXPECT_NEAR(elload[1], 500.0f * l1 * std::hypot(u1, v1) * v1, 1e-3f);
    EXPECT_NEAR(elload[4], 500.0f * 0.5f * 0.5f, 1e-3f);
    EXPECT_NEAR(elload[3], 0.0f, 1e-6f);
    // Profile x/y/z: zero outside the levels; the z current is along the
    // vertical element and the drag factor along it is 0.
    ELLOAS(2, icrsmt, coord, ux, uy, uz, lev, 2, 2, crsdat, 4, conn, elload);
    EXPECT_EQ(elload[3], 0.0f);
    EXPECT_EQ(elload[4], 0.0f);
    EXPECT_FLOAT_EQ(elload[5], -100.0f + 40.0f);
    // One vector per node: the mean of the two end nodes; the crossing
    // element counts as wet at z = -0.001 (submerged fraction 0.25).
    const float nx[3] = {1.0f, 0.0f, 3.0f}, ny[3] = {0, 0, 0}, nz[3] = {0, 0, 0};
    ELLOAS(2, icrsmt, coord, nx, ny, nz, lev, 3, -1, crsdat, 4, conn, elload);
    EXPECT_FLOAT_EQ(elload[0], 500.0f * 0.25f * 0.5f * 0.5f);
    EXPECT_NEAR(elload[3], 500.0f * 2.0f * 2.0f, 1e-2f);
    // All in the air: no current at all.
    const double dry[9] = {0, 0, 1, 0, 0, 3, 0, 0, 5};
    ELLOAS(2, icrsmt, dry, nx, ny, nz, lev, 3, -1, crsdat, 4, conn, elload);
    EXPECT_EQ(elload[0], 0.0f);
    EXPECT_EQ(elload[2], -100.0f);
}

TEST(CableCurrent, ProfileEndOptions) {
    const float lev[3] = {0.0f, -50.0f, -100.0f};
    const float ux[3] = {1.0f, 0.6f, 0.2f}, uy[3] = {0.0f, 0.1f, 0.3f}, uz[3] = {0.0f, 0.0f, 0.5f};
    float a, b, c;
    CURPR2(ux, uy, lev, 3, -200.0f, a, b);
    EXPECT_EQ(a, 0.2f);
    EXPECT_EQ(b, 0.3f);
    CURPR3(ux, uy, uz, lev, 3, -200.0f, a, b, c);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    CURPR2(ux, uy, lev, 3, -75.0f, a, b);
    EXPECT_FLOAT_EQ(a, 0.4f);
    EXPECT_FLOAT_EQ(b, 0.2f);
    CURPR2(ux, uy, lev, 3, 0.5f, a, b);  // above the surface
    EXPECT_EQ(a, 0.0f);
    CURPR3(ux, uy, uz, lev, 1, -500.0f, a, b, c);  // one level: everywhere
    EXPECT_EQ(a, 1.0f);
    // Extrapolation option 1 on a falling table.
    float o1, o2;
    CURIN2(lev, ux, uy, 3, -150.0f, 9.0f, 9.0f, 1, 1, o1, o2);
    EXPECT_FLOAT_EQ(o1, -0.2f);
    CURIN2(lev, ux, uy, 3, 10.0f, 9.0f, 7.0f, 3, 3, o1, o2);
    EXPECT_EQ(o1, 9.0f);
}

TEST(CableLumping, FlaggedElementsKeepTheirTotalLoad) {
    // Three elements, the middle one flagged 2 (stays lumped), the others
    // flagged by the bottom contact.
    const int conn[6] = {1, 2, 2, 3, 3, 4};
    const double coord[12] = {0, 0, -100, 10, 0, -99.5, 20, 0, -90, 30, 0, -80};
    int icont[3] = {1, 2, 1};
    // Bottom plane z = -100, normal up; contact distance 1 m.
    BOTFLG(4, 3, conn, coord, 0, 0, 1, 100.0, 1.0, icont);
    EXPECT_EQ(icont[0], 1);
    EXPECT_EQ(icont[1], 2);
    EXPECT_EQ(icont[2], 0);

    const int idnum[12] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float eleng[3] = {10.0f, 12.0f, 14.0f};
    float elload[9] = {1, 2, -100, 3, 4, -200, 5, 6, -300};
    const std::vector<float> before(elload, elload + 9);
    double resid[9] = {};
    LUMPLD(3, conn, 0.25f, icont, idnum, eleng, resid, elload);
    // Element 3 (flag 0) untouched; 1 and 2 keep a quarter.
    for (int d = 0; d < 3; ++d) {
        EXPECT_FLOAT_EQ(elload[6 + d], before[6 + d]);
        EXPECT_FLOAT_EQ(elload[d], 0.25f * before[d]);
        EXPECT_FLOAT_EQ(elload[3 + d], 0.25f * before[3 + d]);
    }
    // Node 2 (equations 1-3) gets half of the lumped parts of 1 and 2;
    // node 1 is held.  Total of element 2: distributed + both nodes = q L.
    for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(resid[d], 0.75 * 0.5 * (10.0 * before[d] + 12.0 * before[3 + d]), 1e-3);
        const double total = 12.0 * elload[3 + d] + 2 * 0.75 * 0.5 * 12.0 * before[3 + d];
        EXPECT_NEAR(total, 12.0 * before[3 + d], 1e-3);
    }
}

TEST(CableBottom, OneSidedSpringsNormalToThePlane) {
    // Plane through (0, 0, -100) with normal (0, 0, 2) (not unit length).
    const double an = 0, bn = 0, cn = 2, d0 = -(0 * an + 0 * bn + (-100.0) * cn);
    const double coord[9] = {0, 0, -100.0, 5, 0, -100.1, 9, 0, -99.0};
    const int idnum[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<double> sysmat(9 * 3, 0.0), resid(9, 0.0);
    BOTSPR(3, 9, idnum, coord, an, bn, cn, d0, 1000.0, sysmat.data(), resid.data());
    // Node 1 on the plane: stiffness, no force.  Node 2 0.1 m below: force
    // 100 N upward.  Node 3 above: nothing.
    EXPECT_EQ(sysmat[2], 1000.0);
    EXPECT_EQ(resid[2], 0.0);
    EXPECT_EQ(sysmat[5], 1000.0);
    EXPECT_NEAR(resid[5], 100.0, 1e-9);
    EXPECT_EQ(sysmat[8], 0.0);
    EXPECT_EQ(resid[8], 0.0);
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(sysmat[i], 0.0);
    EXPECT_NEAR(PLNDST(an, bn, cn, d0, 1, 2, -99.5), 0.5, 1e-12);
    EXPECT_NEAR(PLNDSF(0, 0, 2, 200, 1, 2, -99.5f), 0.5f, 1e-5f);
}

TEST(CableBottom, DyadTwoNodeForm) {
    double k[36];
    const double s = std::sqrt(0.5);
    DYADK(10.0, s, 0, s, 6, k);
    EXPECT_NEAR(k[0], 5.0, 1e-12);
    EXPECT_NEAR(k[2 + 6 * 0], 5.0, 1e-12);
    EXPECT_NEAR(k[0 + 6 * 3], -5.0, 1e-12);
    EXPECT_NEAR(k[5 + 6 * 5], 5.0, 1e-12);
    EXPECT_EQ(k[1 + 6 * 1], 0.0);
}

TEST(CableSprings, CurvesAndLinearSprings) {
    // Rising and falling coordinate tables, values beyond both ends.
    const double xr[3] = {0, 1, 3}, yr[3] = {0, 10, 14};
    const double xf[3] = {3, 1, 0}, yf[3] = {14, 10, 0};
    struct Case {
        const double *x, *y;
        double xv, value, slope;
    } cases[] = {
        {xr, yr, -1.0, -10.0, 10.0},
        {xr, yr, 2.0, 12.0, 2.0},
        {xr, yr, 5.0, 18.0, 2.0},
        {xf, yf, -1.0, -10.0, 10.0},
        {xf, yf, 2.0, 12.0, 2.0},
        {xf, yf, 5.0, 18.0, 2.0},
    };
    for (const auto& c : cases) {
        double v, s;
        CURVLK(c.x, c.y, 3, c.xv, v, s);
        EXPECT_NEAR(v, c.value, 1e-12);
        EXPECT_NEAR(s, c.slope, 1e-12);
    }
    // Spring types: 1 one point (force(1) = -500, co(1) = 2), 2 a falling
    // three-point curve.  Springs on dof 3 (node 1 z) and dof 4 (node 2 x).
    const int isptyp[4] = {1, 1, 3, 3};
    const double sprcur[8] = {-500.0, 2.0, 100.0, 0.0, -100.0, -1.0, 0.0, 1.0};
    const int isprdat[4] = {3, 1, 4, 2};
    const double coord[6] = {0, 0, 2.5, 0.5, 0, 0};
    const int idnum[6] = {0, 0, 1, 2, 3, 4};
    std::vector<double> sysmat(4 * 2, 0.0), resid(4, 0.0);
    SPRASM(2, isprdat, isptyp, sprcur, 4, coord, idnum, sysmat.data(), resid.data());
    EXPECT_DOUBLE_EQ(resid[0], -500.0 * 0.5);
    EXPECT_DOUBLE_EQ(sysmat[0], 500.0);
    EXPECT_DOUBLE_EQ(resid[1], -50.0);
    EXPECT_DOUBLE_EQ(sysmat[1], 100.0);
}

TEST(CableForcesAndBodies, SpecifiedForcesAndBodyLoads) {
    const int idnum[6] = {1, 2, 3, 0, 0, 0};
    const int ifordof[3] = {2, 5, 3};
    const double force[3] = {10.0, 20.0, -30.0};
    double resid[3] = {};
    FORASM(idnum, ifordof, force, 3, resid);
    EXPECT_EQ(resid[1], 10.0);
    EXPECT_EQ(resid[2], -30.0);

    struct Case {
        const char* name;
        float z, fx, fz;
    } cases[] = {
        {"at the surface: weight only", 0.0f, 0.0f, -1000.0f},
        {"in the air", 5.0f, 0.0f, -1000.0f},
        {"under water", -20.0f, 50.0f * 4.0f, -1000.0f + 1500.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float fx, fy, fz;
        BODFRC(2.0f, 0.0f, 0.0f, 1000.0f, 1500.0f, 50.0f, c.z, fx, fy, fz);
        EXPECT_FLOAT_EQ(fx, c.fx);
        EXPECT_EQ(fy, 0.0f);
        EXPECT_FLOAT_EQ(fz, c.fz);
    }
    // Through the assembly, current from a one-level profile.
    const double coord[6] = {0, 0, -20, 0, 0, 0};
    const int ibodat[2] = {1, 1};
    const float btydat[3] = {1000.0f, 1500.0f, 50.0f};
    const float cu[1] = {2.0f}, zero[1] = {0.0f}, lev[1] = {-10.0f};
    double r2[3] = {};
    BODASM(coord, cu, zero, zero, lev, 1, 1, idnum, 1, ibodat, btydat, r2);
    EXPECT_DOUBLE_EQ(r2[0], 200.0);
    EXPECT_DOUBLE_EQ(r2[2], 500.0);
}

}  // namespace

}  // namespace cable_loads_tests
