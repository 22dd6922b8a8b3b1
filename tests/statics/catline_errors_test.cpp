// ctest-labels: statics-catenary
// Failure paths of the catenary line solver and the inputs it must leave
// untouched: bad arguments, out-of-range line data, a line too short for its
// depth, and the depth shooting's acceptance rules.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statics/catline_fixture.hpp"
#include "support/captured.hpp"

namespace catline_errors_tests {

using namespace talvex;
using namespace catline_test;
using e2e::CapturedUnit;

namespace {

void build_short_line() {
    build_line({{500, 1200, 600e6f, 0.084f, 10, 0}, {500, 300, 800e6f, 0.09f, 25, 1}}, 300.0f,
               15.0f, 1);
}

TEST(Licon1Inputs, BuoyDepthsAndCurrentArraysAreNeverChanged) {
    build_short_line();
    auto& ms = mooring_system();
    ms.nfz(1) = 2;
    // Buoy 1 gets two depth levels, more than the single level that set_buoy writes.
    ms.zbuoy(1, 1) = 10.0f;
    ms.zbuoy(1, 2) = 400.0f;
    ms.fbuoy(1, 1) = -40.0e3f;
    ms.fbuoy(1, 2) = -60.0e3f;
    ms.cdh(1) = 500.0f;
    mooring_sizes()(MS_NBUOY) = 1;
    // Byte copy of the whole buoy table. It is compared after both calls to show that neither the
    // good solve nor the failing one wrote into it.
    const auto buoys_before = ms.buoy_real.data;
    const float zlev[3] = {0.0f, 100.0f, 400.0f};
    const float u[3] = {0.8f, 0.5f, 0.1f};
    const float v[3] = {0.3f, 0.2f, 0.0f};
    float zc[3], uc[3], vc[3];
    // The solver gets copies, and the originals stay as references for the memcmp checks.
    std::memcpy(zc, zlev, sizeof zc);
    std::memcpy(uc, u, sizeof uc);
    std::memcpy(vc, v, sizeof vc);

    CapturedUnit out;
    // A solved line, then one too short for its anchor depth.
    const Result ok = licon1(2, 940.0f, 300.0f, 15.0f, out.unit(), 3, zc, uc, vc);
    EXPECT_GE(ok.status, 0);
    // An anchor 2000 m deep cannot be reached by 1000 m of line, so the solve fails with -1 and a
    // message naming LICON1.
    const Result bad = licon1(2, 940.0f, 2000.0f, 15.0f, out.unit(), 3, zc, uc, vc);
    EXPECT_EQ(bad.status, -1);
    EXPECT_EQ(std::memcmp(&ms.buoy_real.data, &buoys_before, sizeof buoys_before), 0);
    EXPECT_EQ(std::memcmp(zc, zlev, sizeof zc), 0);
    EXPECT_EQ(std::memcmp(uc, u, sizeof uc), 0);
    EXPECT_EQ(std::memcmp(vc, v, sizeof vc), 0);
    const std::string text = out.text();
    EXPECT_NE(text.find("TOO SHORT LINE"), std::string::npos) << text;
    EXPECT_NE(text.find("LICON1"), std::string::npos) << text;
}

TEST(Licon1Inputs, BadControlValuesGiveErrorTwoWithTheFourValues) {
    build_short_line();
    // Each pair puts one control value out of range: IBCOND 3 with IDEFA 0, then IBCOND 1 with
    // IDEFA 2.
    for (const auto& [ibcond, idefa] : {std::pair{3, 0}, std::pair{1, 2}}) {
        CapturedUnit out;
        Result r;
        // LICON1 is called directly so that IBCOND and IDEFA can take values the fixture never
        // passes. The buffers hold 40 nodes.
        r.coord.assign(3 * 40, 0.0f);
        r.tens.assign(40, 0.0f);
        r.angle.assign(40, 0.0f);
        r.defic.assign(40, 0.0f);
        r.tseg.assign(40, 0.0f);
        const float none[1] = {0};
        LICON1(1, ibcond, 300, 15, 0, 0, 0, r.tseg.data(), 0, none, none, none, r.coord.data(),
               r.tens.data(), r.angle.data(), r.defic.data(), r.X, r.T, r.TX, r.TZ, r.SUSP,
               r.GROUND, r.TANCH, idefa, r.A, r.itouch, out.unit(), r.status);
        EXPECT_EQ(r.status, -1);
        const std::string text = out.text();
        // Each value is right-aligned in five characters by putting four spaces in front, so the
        // one-digit value 3 becomes four spaces and a 3.
        const std::string expected = " IBCOND = " + std::to_string(ibcond).insert(0, 4, ' ') +
                                     "  IDEFA  = " + std::to_string(idefa).insert(0, 4, ' ') +
                                     "NSEG   =     2 NNEL   =    35";
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        EXPECT_NE(text.find("LICON1"), std::string::npos);
    }
}

TEST(Licon1Inputs, DataOutsideTheFixedTablesIsRefused) {
    struct Case {
        const char* field;
        void (*spoil)();
    };
    // Each case spoils one field of an otherwise valid line, and the refusal must name that field.
    const Case cases[] = {
        {"nseg", [] { mooring_system().nseg(1) = 21; }},
        {"nea", [] { mooring_system().nea(2) = 11; }},
        {"ibuoy", [] { mooring_system().ibuoy(2) = 21; }},
        {"nfz", [] { mooring_system().nfz(1) = 7; }},
    };
    for (const Case& c : cases) {
        // Rebuilding resets the store, so each case has exactly one spoiled field. Buoy 1 is set
        // first because segment 2 refers to it.
        build_short_line();
        set_buoy(1, -10.0e3f);
        c.spoil();
        CapturedUnit out;
        const Result r = licon1(2, 940.0f, 300.0f, 15.0f, out.unit());
        EXPECT_EQ(r.status, -1) << c.field;
        const std::string text = out.text();
        EXPECT_NE(text.find(std::string("Line data out of range: ") + c.field), std::string::npos)
            << text;
    }
    // More than 30 current levels.
    build_short_line();
    // Depths run from 0 to 300 m in 10 m steps under a weak current, so only the number of levels
    // is wrong.
    std::vector<float> z(31), u(31, 0.1f), v(31, 0.0f);
    for (int i = 0; i < 31; ++i) z[i] = 10.0f * i;
    CapturedUnit out;
    const Result r = licon1(2, 940.0f, 300.0f, 15.0f, out.unit(), 31, z.data(), u.data(), v.data());
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(out.text().find("Line data out of range: ncur"), std::string::npos);
}

// The views of a line of one segment with one EA value; nel elements.
SegmentTables one_segment(const int* isegda, const float* crsdat, const int* ieaptr, const float* eatab,
                          const float* slgth, int nel) {
    // The tables only point into the caller's arrays, which must outlive every call that uses the
    // result. LDSEG 5 and LDCRS 4 are the lengths of the one-row arrays the tests pass in.
    return SegmentTables{.ISEGDA = isegda,
                         .LDSEG = 5,
                         .CRSDAT = crsdat,
                         .LDCRS = 4,
                         .IEAPTR = ieaptr,
                         .EATAB = eatab,
                         .NEATAB = 1,
                         .SLGTH = slgth,
                         .NSEG = 1,
                         .NCRS = 1,
                         .NEL = nel};
}

// Depth shooting of one straight segment of 100 m, w 10 N/m, from z 0.
struct Shooting {
    int ISEGDA[5] = {0, 1, 4, 1, 0};
    float CRSDAT[4] = {11.5f, 1.5f, 0.0f, 0.0f};
    int IEAPTR[2] = {1, 1};
    float EATAB[1] = {1.0e9f};
    float SLGTH[1] = {100.0f};
    int ISEGL[1] = {1};
    // Entry 5 is the shot limit, 30 here, which the tests cut to 1 or 2. Entry 7 is the direction:
    // -1 shoots down from the upper end, 1 shoots up from the anchor.
    int ISHCTL[9] = {0, 25, 1, 0, 2, 30, 0, -1, 0};
    float RSHCTL[8] = {0.0001667f, 0.0f, 0.01f, 1e-8f, 1.5707964f, 0.0f, 0.0f, 0.0f};
    int BI[2] = {0, 0};
    float BR[17] = {};
    // Five nodes for four elements, three coordinates each. Node 1 is the lower end, so coord[0]
    // and coord[2] are its x and depth, and angle[4] belongs to the upper end.
    float coord[15] = {}, tens[5] = {}, angle[5] = {}, defic[5] = {};
    float astar = 0.0f, xend = 0.0f;
    int ifnode = 0, ifseg = 0, status = 99;
    // zstop is the depth to reach and tstart the start tension. With iastar 1, astar is used as
    // the start angle instead of the straight-down first guess. zstart moves the start depth from
    // 0.
    void run(float zstop, float tstart, int unit, int iastar = 0, float zstart = 0.0f) {
        const int msg[2] = {1, 20};
        const float none[1] = {0};
        const SegmentTables segs = one_segment(ISEGDA, CRSDAT, IEAPTR, EATAB, SLGTH, 4);
        const BuoyTables buoys{.BUOYI = BI, .LDBI = 2, .BUOYR = BR, .LDBR = 17, .NBUOY = 0};
        const LineCurrent current{.NCUR = 0, .ZLEV = none, .U = none, .V = none};
        CABLIN_D(segs, RSHCTL, msg, ISEGL, 1, current, 100.0f, coord, ISHCTL, buoys, tens, angle, defic, 0.0f,
                 zstart, tstart, astar, iastar, zstop, xend, ifnode, ifseg, 0, unit, status);
    }
};

TEST(Shooting, AVerticalLineExactlyAsDeepAsItIsLongPassesTheLengthCheck) {
    Shooting s;
    s.ISHCTL[5] = 1;  // one shot, accepted as it is
    CapturedUnit out;
    // Starting at 0 and stopping at -100 m makes the depth span equal the 100 m length, the
    // boundary case the length check must still let through.
    s.run(-100.0f, 5000.0f, out.unit());
    EXPECT_EQ(s.status, 0);
    // First guess straight down.
    EXPECT_NEAR(std::fabs(s.angle[4]), 3.1415927f, 1e-6f);
    EXPECT_EQ(out.text().find("TOO SHORT LINE"), std::string::npos);

    Shooting t;
    CapturedUnit out2;
    // A span one metre longer than the line fails with -1, and the message prints the values that
    // were compared.
    t.run(-101.0f, 5000.0f, out2.unit());
    EXPECT_EQ(t.status, -1);
    const std::string text = out2.text();
    EXPECT_NE(text.find("** Error in routine CABLIN_D **"), std::string::npos);
    EXPECT_NE(text.find("TOO SHORT LINE"), std::string::npos);
    EXPECT_NE(text.find("SMSLIN ="), std::string::npos);
    EXPECT_NE(text.find(" ZSTART-ZSTOP ="), std::string::npos);
}

TEST(Shooting, OneShotIsReturnedAsItLandsAndMoreShotsMeetTheDepth) {
    Shooting one;
    one.ISHCTL[5] = 1;
    one.astar = -2.0f;
    // With one shot, the given angle of -2 comes back unchanged even though the lower end misses
    // -60 m by more than a metre.
    one.run(-60.0f, 2000.0f, -1, 1);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.angle[4], -2.0f);
    EXPECT_GT(std::fabs(one.coord[2] + 60.0f), 1.0f);  // depth missed, still accepted

    Shooting many;
    many.astar = -2.0f;
    // With the default limit of 30 shots, the same start reaches -60 m within 1 cm, and xend
    // equals the lower end's x exactly.
    many.run(-60.0f, 2000.0f, -1, 1);
    EXPECT_EQ(many.status, 0);
    EXPECT_NEAR(many.coord[2], -60.0f, 0.01f);
    EXPECT_NEAR(many.xend, many.coord[0], 0.0f);
}

TEST(Shooting, WithoutCurrentTheStartAngleKeepsToTheSideOfTravel) {
    // Upwards from the anchor, 200 degrees (third quadrant) would turn back:
    // it is replaced by just below pi before the shot.
    Shooting up;
    up.ISHCTL[5] = 1;
    // Entry 7 set to 1 shoots upwards from -60 m to 0, so the start angle is stored at node 1.
    up.ISHCTL[7] = 1;
    up.astar = 200.0f * 3.1415927f / 180.0f;
    up.run(0.0f, 2000.0f, -1, 1, -60.0f);
    EXPECT_EQ(up.status, 0);
    EXPECT_EQ(up.angle[0], 3.1415918f);
    // Downwards from the fairlead, 30 degrees (first quadrant) becomes -1e-6.
    Shooting down;
    down.ISHCTL[5] = 1;
    down.astar = 30.0f * 3.1415927f / 180.0f;
    down.run(-60.0f, 2000.0f, -1, 1);
    EXPECT_EQ(down.status, 0);
    EXPECT_EQ(down.angle[4], -1e-6f);
}

TEST(Shooting, NoConvergenceWithinTheShotLimitIsReported) {
    Shooting s;
    // Two shots are too few for this start, so the solver gives up with -12 and prints the shot
    // count, the depth error and its limit.
    s.ISHCTL[5] = 2;
    s.astar = -2.0f;
    CapturedUnit out;
    s.run(-60.0f, 2000.0f, out.unit(), 1);
    EXPECT_EQ(s.status, -12);
    const std::string text = out.text();
    EXPECT_NE(text.find("LINE CONFIGURATION COULD NOT BE OBTAINED WITHIN SPECIFIED ERROR LIMIT"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("NSHOTZ = "), std::string::npos);
    EXPECT_NE(text.find("ZERR   = "), std::string::npos);
    EXPECT_NE(text.find("ZERLIM = "), std::string::npos);
}

}  // namespace

namespace {

TEST(TwoPointShooting, FromTheAnchorUpwardsMeetsBothEnds) {
    // The OC3 line without seabed shot from the anchor (the reversed try):
    // 848.67 m gives 961.530 kN at the fairlead and 787.403 kN at the anchor.
    const float w = 698.094f, wair = w / 0.916084f;
    int ISEGDA[5] = {0, 1, 20, 1, 0};
    float CRSDAT[4] = {wair, wair - w, 0.0f, 0.0f};
    int IEAPTR[2] = {1, 1};
    float EATAB[1] = {384.243e6f};
    float SLGTH[1] = {902.2f};
    int ISEGL[1] = {1};
    // Entry 7 is 1, so the shot starts at the anchor, the first point of END, and must reach the
    // fairlead at the second.
    int ISHCTL[9] = {0, 25, 1, 0, 2, 30, 0, 1, 0};
    float RSHCTL[8] = {0.0001667f, 0.0f, 0.01f, 1e-8f, 1.5707964f, 0.0f, 0.0f, 0.0f};
    int BI[2] = {0, 0};
    float BR[17] = {};
    std::vector<float> coord(63), tens(21), angle(21), defic(21);
    const int ICTL[2] = {0, 30};
    const float RCTL[3] = {0.01f, 1.0e6f, 0.0f};
    const float END[4] = {0.0f, -320.0f, 848.67f, -70.0f};
    const float none[1] = {0};
    const SegmentTables segs = one_segment(ISEGDA, CRSDAT, IEAPTR, EATAB, SLGTH, 20);
    const BuoyTables buoys{.BUOYI = BI, .LDBI = 2, .BUOYR = BR, .LDBR = 17, .NBUOY = 0};
    const LineCurrent current{.NCUR = 0, .ZLEV = none, .U = none, .V = none};
    int status = 99;
    CABFIX(segs, ICTL, RCTL, ISHCTL, RSHCTL, buoys, ISEGL, 1, current, 902.2f, coord.data(), END, tens.data(),
           angle.data(), defic.data(), 0, -1, status);
    ASSERT_EQ(status, 0);
    // Node 21 ends the 20 elements: coord[60] and coord[62] are its x and depth, and tens[20] is
    // its tension.
    EXPECT_NEAR(coord[60], 848.67f, 0.01f);
    EXPECT_NEAR(coord[62], -70.0f, 0.011f);
    EXPECT_NEAR(coord[0], 0.0f, 0.0f);
    EXPECT_NEAR(tens[20] / 1000.0f, 961.530f, 0.1f + 0.6f);
    EXPECT_NEAR(tens[0] / 1000.0f, 787.403f, 0.08f + 0.6f);
}

TEST(TwoPointShooting, BoundaryChecksAreWarned) {
    int ISEGDA[5] = {0, 1, 4, 1, 0};
    float CRSDAT[4] = {11.5f, 1.5f, 0.0f, 0.0f};
    int IEAPTR[2] = {1, 1};
    float EATAB[1] = {1.0e9f};
    float SLGTH[1] = {100.0f};
    int ISEGL[1] = {1};
    float RSHCTL[8] = {0.0001667f, 0.0f, 0.01f, 1e-8f, 1.5707964f, 0.0f, 0.0f, 0.0f};
    int BI[2] = {0, 0};
    float BR[17] = {};
    float coord[15] = {}, tens[5] = {}, angle[5] = {}, defic[5] = {};
    const int ICTL[2] = {0, 30};
    const float RCTL[3] = {0.01f, 1.0e4f, 0.0f};
    const float none[1] = {0};
    const SegmentTables segs = one_segment(ISEGDA, CRSDAT, IEAPTR, EATAB, SLGTH, 4);
    const BuoyTables buoys{.BUOYI = BI, .LDBI = 2, .BUOYR = BR, .LDBR = 17, .NBUOY = 0};
    const LineCurrent current{.NCUR = 0, .ZLEV = none, .U = none, .V = none};
    struct Case {
        float x2;
        int idir, ibtang, status;
        const char* text;
    } cases[] = {{-5.0f, -1, 0, -4, "ERROR IN HORIZONTAL BOUNDARY CODITIONS, X1 >= X2"},
                 {50.0f, 1, 2, -5, "WHEN BOTTOM CONTACT IS POSSIBLE, IBTANG=        2"}};
    for (const Case& c : cases) {
        int ISHCTL[9] = {0, 25, 1, 0, 2, 30, c.ibtang, c.idir, 0};
        const float END[4] = {0.0f, -60.0f, c.x2, 0.0f};
        CapturedUnit out;
        int status = 99;
        CABFIX(segs, ICTL, RCTL, ISHCTL, RSHCTL, buoys, ISEGL, 1, current, 100.0f, coord, END, tens, angle,
               defic, 0, out.unit(), status);
        EXPECT_EQ(status, c.status);
        const std::string text = out.text();
        // Both failures print the same warning header before their own message.
        EXPECT_NE(text.find("***** WARNING FROM ROUTINE CABFIX *****"), std::string::npos) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

}  // namespace

}  // namespace catline_errors_tests
