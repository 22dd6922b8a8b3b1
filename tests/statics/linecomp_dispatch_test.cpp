// ctest-labels: statics-single-line
// The line configuration dispatch, the line forces beyond the buoys at the
// segment connections, and the current resolved into a line's plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fem_fixture.hpp"
#include "linecomp_fixture.hpp"
#include "statics/catline_solver.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "support/captured.hpp"

namespace linecomp_dispatch_tests {

namespace {

using namespace talvex;
using namespace linecomp_test;

Config configure(int mode, float given, float zanc, float zfair, int unit = -1) {
    Config c;
    c.nodes = LICON1_NODE_COUNT(1, 0);
    const std::size_t n = static_cast<std::size_t>(std::max(c.nodes, 1));
    c.coord.assign(3 * n, 0.0f);
    c.tens.assign(n, 0.0f);
    c.angle.assign(n, 0.0f);
    c.extra.assign(n, 0.0f);
    if (mode == 2)
        c.X = given;
    else {
        c.T = given;
        c.FX = given;
    }
    static const float none[1] = {0.0f};
    LICONF(1, mode, zanc, zfair, 0, 0, none, none, none, c.coord.data(), c.tens.data(), c.angle.data(),
           c.extra.data(), c.X, c.T, c.FX, c.FY, c.FZ, c.SUSP, c.GROUND, c.TANCH, 0, c.A, c.ibot, unit, c.status);
    return c;
}

// ------------------------------------------------------------- dispatch --

TEST(Liconf, BothMethodsMeetTheClosedFormOc3LineAtThePublishedDistance) {
    // The OC3 line hanging free (no seabed) at 848.67 m: fairlead forces
    // 783.998 kN horizontal, 556.675 kN vertical (closed-form catenary).
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        build(type, {oc3(20)}, 320.0f, 70.0f, 0);
        const Config c = configure(2, 848.67f, 320.0f, 70.0f);
        ASSERT_EQ(c.status, 0);
        EXPECT_NEAR(std::hypot(c.FX, c.FY), 783.998e3, 1e-3 * 783.998e3);
        EXPECT_NEAR(c.FZ, 556.675e3, 1e-3 * 556.675e3);
        EXPECT_NEAR(c.T, std::hypot(783.998e3, 556.675e3), 1e-3 * 961.53e3);
        // The anchor node lies at the distance from the fairlead.
        EXPECT_NEAR(c.coord[0], 848.67f, 0.05f);
        EXPECT_NEAR(c.coord[2], 320.0f, 0.05f);
    }
}

TEST(Liconf, CatenaryKeepsTheLateralForceTheFiniteElementsSetIt) {
    build(2, {oc3(20)}, 320.0f, 70.0f, 0);
    Config c = configure(2, 848.67f, 320.0f, 70.0f);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.FY, 0.0f);  // as the caller left it
}

TEST(Liconf, OtherCharacteristicTypeGivesTheMessageAndAFailure) {
    build(1, {oc3(20)}, 320.0f, 70.0f, 0);
    const std::string text = e2e::captured(
        [] {
            const Config c = configure(2, 848.67f, 320.0f, 70.0f, 31);
            EXPECT_EQ(c.status, -1);
            EXPECT_EQ(c.T, 0.0f);
            EXPECT_EQ(c.X, 848.67f);
        },
        31);
    EXPECT_EQ(text, "\n       ***** Wrong value: LINPTY=  1 *****\n");
}

// -------------------------------------------------------- F_NODE counts --

TEST(FNode, WalksDownToTheBuoyConnection) {
    // Segments of 10, 20 and 30 elements, a buoy on segment 2: connection
    // node 61 - 30 - 20 = 11.  Tensions rise node by node so that the node
    // read shows in the result; with a zero buoy force it passes unchanged.
    reset_model_store();
    set_buoy(1, 0.0f);
    const int segi[15] = {0, 10, 0, 1, 0, 0, 20, 1, 1, 0, 0, 30, 0, 1, 0};
    std::vector<float> tens(61), ang(61, 0.3f), coord(3 * 61, 50.0f);
    for (int i = 0; i < 61; ++i) tens[static_cast<std::size_t>(i)] = 1000.0f * static_cast<float>(i + 1);
    float fnode[6] = {-1, -1, -1, -1, -1, -1};
    int ierr = 99;
    F_NODE(3, 2, segi, fnode, tens.data(), ang.data(), 61, coord.data(), nullptr, nullptr, nullptr, 0, -1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(fnode[2], 11000.0f);  // column 2 (catenary: segment above)
    EXPECT_NEAR(fnode[3], 0.3f, 1e-6f);
    for (int i : {0, 1, 4, 5}) EXPECT_EQ(fnode[i], 0.0f) << i;
    // Finite elements: column 1, the segment below.
    F_NODE(3, 3, segi, fnode, tens.data(), ang.data(), 61, coord.data(), nullptr, nullptr, nullptr, 0, -1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(fnode[0], 11000.0f);
    for (int i : {2, 3, 4, 5}) EXPECT_EQ(fnode[i], 0.0f) << i;
}

TEST(FNode, NoBuoysOrOneSegmentGiveZeroPairs) {
    reset_model_store();
    const int segi3[15] = {0, 10, 0, 1, 0, 0, 20, 0, 1, 0, 0, 30, 0, 1, 0};
    std::vector<float> tens(61, 5.0f), ang(61, 0.3f), coord(3 * 61, 50.0f);
    float fnode[6] = {-1, -1, -1, -1, -1, -1};
    int ierr = 99;
    F_NODE(3, 2, segi3, fnode, tens.data(), ang.data(), 61, coord.data(), nullptr, nullptr, nullptr, 0, -1, ierr);
    EXPECT_EQ(ierr, 0);
    for (float f : fnode) EXPECT_EQ(f, 0.0f);
    const int segi1[5] = {0, 10, 1, 1, 0};
    float one[4] = {-1, -1, -7, -7};
    F_NODE(1, 2, segi1, one, tens.data(), ang.data(), 11, coord.data(), nullptr, nullptr, nullptr, 0, -1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(one[0], 0.0f);
    EXPECT_EQ(one[1], 0.0f);
    EXPECT_EQ(one[2], -7.0f);  // one pair only
}

TEST(FNode, NodeCountThatDoesNotFitTheSegmentsIsRefused) {
    reset_model_store();
    set_buoy(1, 1000.0f);
    const int segi[10] = {0, 10, 0, 1, 0, 0, 20, 1, 1, 0};
    std::vector<float> tens(40, 5.0f), ang(40, 0.3f), coord(3 * 40, 50.0f);
    float fnode[4] = {-1, -1, -1, -1};
    int ierr = 99;
    const std::string text = e2e::captured(
        [&] {
            F_NODE(2, 2, segi, fnode, tens.data(), ang.data(), 40, coord.data(), nullptr, nullptr, nullptr, 0,
                   32, ierr);
        },
        32);
    EXPECT_EQ(ierr, -1);
    EXPECT_NE(text.find("F_NODE"), std::string::npos) << text;
}

// ------------------------------------------------------- F_NODE physics --

// Line S3 at 1040 m with a buoy of +60 kN at connection 2-3 or a clump of
// -50 kN at connection 1-2.  Piecewise closed form: the fairlead forces
// less the weights of the segments above give the vertical force on each
// side of the connection; the two sides differ by the buoy force.
struct S3Case {
    const char* name;
    int segment;         // segment whose lower end carries the buoy
    float force;         // N
    float below, above;  // kN, the segments below and above the connection
};

class FNodeS3 : public ::testing::TestWithParam<S3Case> {};

TEST_P(FNodeS3, BothSidesOfTheConnectionMatchThePiecewiseCatenary) {
    const S3Case k = GetParam();
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        const int fine = type == 3 ? 5 : 1;
        build(type, s3(fine, k.segment, 1), 300.0f, 15.0f, 1);
        set_buoy(1, k.force);
        const Config c = configure(2, 1040.0f, 300.0f, 15.0f);
        ASSERT_EQ(c.status, 0);
        const std::vector<int> segi = segment_rows(1);
        std::vector<float> fnode(6, -1.0f);
        int ierr = 99;
        F_NODE(3, type, segi.data(), fnode.data(), c.tens.data(), c.angle.data(), c.nodes, c.coord.data(),
               nullptr, nullptr, nullptr, 0, -1, ierr);
        ASSERT_EQ(ierr, 0);
        // Connection node: 1 + the elements below it.
        const int node = 1 + (k.segment == 3 ? 35 : 10) * fine;
        const float node_t = c.tens[static_cast<std::size_t>(node - 1)] / 1000.0f;
        const int d = k.segment;
        const float tol_cat = 0.3f, tol = type == 2 ? tol_cat : 0.01f * k.above;
        if (type == 2) {
            EXPECT_NEAR(node_t, k.below, tol);                                                  // segment d - 1
            EXPECT_NEAR(fnode[static_cast<std::size_t>(2 * (d - 1))] / 1000.0f, k.above, tol);  // segment d
        } else {
            EXPECT_NEAR(fnode[static_cast<std::size_t>(2 * (d - 2))] / 1000.0f, k.below, tol);  // segment d - 1
            EXPECT_NEAR(node_t, k.above, tol);                                                  // segment d
        }
    }
}

INSTANTIATE_TEST_SUITE_P(S3, FNodeS3,
                         ::testing::Values(S3Case{"buoy", 3, 60.0e3f, 760.37f, 732.72f},
                                           S3Case{"clump", 2, -50.0e3f, 854.38f, 869.83f}),
                         [](const auto& info) { return std::string(info.param.name); });

// -------------------------------------------------------------- CURLI --

TEST(Curli, ComponentsAlongAndAcrossTheLine) {
    struct Case {
        float dir_offset, v1, v2;
    };
    const float a = 0.7f, b = 0.4f, speed = 1.3f;
    for (const Case& c : {Case{0.0f, speed, 0.0f}, Case{1.5707964f, 0.0f, speed}, Case{3.1415927f, -speed, 0.0f}}) {
        SCOPED_TRACE(c.dir_offset);
        const float vel[2] = {speed, 0.5f * speed};
        const float dir[2] = {a + b + c.dir_offset, a + b + c.dir_offset};
        float v1[2] = {9, 9}, v2[2] = {9, 9};
        int ierr = 7;
        CURLI1(2, vel, dir, v1, a, b, -1, ierr);
        CURLI2(2, vel, dir, v2, a, b, -1, ierr);
        EXPECT_EQ(ierr, 7);  // untouched on success
        EXPECT_NEAR(v1[0], c.v1, 1e-5f);
        EXPECT_NEAR(v2[0], c.v2, 1e-5f);
        EXPECT_NEAR(v1[1], 0.5f * c.v1, 1e-5f);
        float w2[2] = {9, 9};
        POLAR_TO_X2(2, vel, dir, w2, a, b, -1, ierr);
        EXPECT_EQ(w2[0], v2[0]);
    }
}

TEST(Curli, NegativeLevelCountIsReported) {
    float v[1] = {9.0f};
    const float none[1] = {0.0f};
    int e1 = 0, e2 = 0;
    const std::string text = e2e::captured(
        [&] {
            CURLI1(-2, none, none, v, 0.0f, 0.0f, 33, e1);
            CURLI2(-2, none, none, v, 0.0f, 0.0f, 33, e2);
        },
        33);
    EXPECT_EQ(e1, -1);
    EXPECT_EQ(e2, -1);
    EXPECT_EQ(v[0], 9.0f);
    EXPECT_EQ(text,
              "     NLCUR =     -2 MUST BE >= 0 \n"
              "     *** ERROR IN ROUTINE CURLI1 ***, IERR= -1\n"
              "     NLCUR =     -2 MUST BE >= 0 \n"
              "     *** ERROR in routine CURLI2 ***, IERR= -1\n");
}

}  // namespace

}  // namespace linecomp_dispatch_tests
