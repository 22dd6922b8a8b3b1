// ctest-labels: distances
// The distance searches against closed forms, the curve choice (predefined
// curves and mooring lines through a stub configuration with known nodes),
// the distance printout, and the curve data file read back by SYSTEM READ.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/shared_blocks.hpp"
#include "model/mooring_system.hpp"
#include "model/sysread_readers.hpp"
#include "model/thruster_system.hpp"
#include "platform/fio/fio.hpp"
#include "presentation/distance_calc.hpp"
#include "services/io_units.hpp"
#include "support/dialogue_harness.hpp"
#include "support/e2e.hpp"

namespace distances_tests {

namespace {

using namespace talvex;

// A point list of two curves given as points.
struct Curves {
    // Backing storage of 3 floats per point, with room for 20 points.
    std::vector<float> work;
    PointList p;
    int w1, w2;
    // The first curve fills points 0 to w1-1 and the second follows from w1. Each search call
    // passes (0, 1, w1) for the first curve and (w1, 1, w2) for the second.
    Curves(const std::vector<Vec3>& a, const std::vector<Vec3>& b)
        : work(3 * 20, 0.0f), p(work, 20), w1(int(a.size())), w2(int(b.size())) {
        for (int i = 0; i < w1; ++i) p.set(i, a[static_cast<std::size_t>(i)]);
        for (int i = 0; i < w2; ++i) p.set(w1 + i, b[static_cast<std::size_t>(i)]);
    }
};

TEST(DistanceSearch, VerticalDistances) {
    // Crossing horizontal lines 4 m apart.
    Curves c({{0, 5, 10}, {10, 5, 10}}, {{5, 0, 14}, {5, 10, 14}});
    // In plan, the lines cross at (5, 5) and their heights differ by 14 - 10 = 4. So both closest
    // points share x and y and d = 4.
    DistanceResult r = VERTICAL_DISTANCE_SEARCH(c.p, 0, 1, c.w1, c.w1, 1, c.w2);
    EXPECT_FLOAT_EQ(r.d, 4.0f);
    EXPECT_EQ(r.x1[0], r.x2[0]);
    EXPECT_EQ(r.x1[1], r.x2[1]);
    // Overlapping along an axis, and the same on the diagonal: both 3 m.
    struct Case {
        std::vector<Vec3> a, b;
        Vec3 x1, x2;
    };
    // Segments 0..10 at z 0 and 5..15 at z 3 overlap from x 5, so the expected points sit at the
    // start of the overlap, 3 m apart.
    const Case cases[] = {{{{0, 0, 0}, {10, 0, 0}}, {{5, 0, 3}, {15, 0, 3}}, {5, 0, 0}, {5, 0, 3}},
                          {{{0, 0, 0}, {10, 10, 0}}, {{5, 5, 3}, {15, 15, 3}}, {5, 5, 0}, {5, 5, 3}}};
    for (const Case& k : cases) {
        Curves d(k.a, k.b);
        r = VERTICAL_DISTANCE_SEARCH(d.p, 0, 1, d.w1, d.w1, 1, d.w2);
        EXPECT_NEAR(r.d, 3.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(r.x1[static_cast<std::size_t>(i)], k.x1[static_cast<std::size_t>(i)], 1e-4f);
            EXPECT_NEAR(r.x2[static_cast<std::size_t>(i)], k.x2[static_cast<std::size_t>(i)], 1e-4f);
        }
    }
    // Curves that do not cross in plan.
    Curves n({{0, 0, 0}, {10, 0, 0}}, {{0, 5, 0}, {10, 6, 0}});
    // One line stays at y 0 and the other runs from y 5 to y 6, so they never cross in plan. The
    // search reports d = -1.
    EXPECT_EQ(VERTICAL_DISTANCE_SEARCH(n.p, 0, 1, 2, 2, 1, 2).d, -1.0f);
}

TEST(DistanceSearch, HorizontalDistances) {
    const std::vector<Vec3> line{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    struct Case {
        Vec3 p;
        float d;
        int status;
    };
    // The distance is signed by side: (12, -3) gives -3 and (12, 3) gives +3. A point above the
    // line at (10, 0, 7) gives 0, because height is ignored. A point past the end at x 25 gives
    // status 2.
    const Case cases[] = {{{12, -3, 0}, -3.0f, 0}, {{12, 3, 0}, 3.0f, 0}, {{10, 0, 7}, 0.0f, 0}, {{25, 1, 0}, 0, 2}};
    for (const Case& k : cases) {
        Curves c({k.p, {99, 99, 0}}, line);
        const DistanceResult r = HORIZONTAL_DISTANCE_SEARCH(c.p, 0, 1, 2, 2, 1, 3);
        EXPECT_EQ(r.status, k.status) << k.p[0];
        if (k.status == 0) {
            EXPECT_NEAR(r.d, k.d, 1e-5f);
        }
    }
    // The point lies beyond the corner at (10, 0). The distance to that vertex is sqrt(2² + 2²) =
    // sqrt(8), negative on the same side as y -2.
    Curves corner({{12, -2, 0}, {0, 0, 0}}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_NEAR(HORIZONTAL_DISTANCE_SEARCH(corner.p, 0, 1, 2, 2, 1, 3).d, -std::sqrt(8.0f), 1e-4f);
}

TEST(DistanceSearch, AbsoluteDistanceKeepsTheFirstOfEqualPairs) {
    Curves c({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{5, 0, 2}, {15, 0, 2}});
    // Both segments of the first curve are 2 m from both segments of the second. e1 = e2 = 1 shows
    // that the first pair found is kept when later pairs tie.
    const DistanceResult r = DIST2L(c.p, 0, 1, 3, 3, 1, 2);
    EXPECT_FLOAT_EQ(r.d, 2.0f);
    EXPECT_EQ(r.e1, 1);
    EXPECT_EQ(r.e2, 1);
    // Zero-length segments only: nothing found.
    Curves z({{1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {5, 0, 0}});
    EXPECT_FALSE(DIST2L(z.p, 0, 1, 2, 2, 1, 2).found);
}

// Clears the shared run state before and after each test, so curve sets and mooring data set here
// do not carry into other tests.
class CurveChoiceTest : public dlgtest::LineMode {
protected:
    // Room for 40 points at 3 floats each.
    std::vector<float> work = std::vector<float>(3 * 40, 0.0f);
    void SetUp() override {
        LineMode::SetUp();
        reset_run_state();
    }
    void TearDown() override {
        reset_run_state();
        LineMode::TearDown();
    }
    // One predefined curve of five points, first node 11.
    void predefined(int kind, const std::vector<Vec3>& pts) {
        CURVE_SETS& cs = curve_sets();
        // A single curve set is declared, so the stored data is read from table row 1.
        mooring_sizes()(MS_NCURVESETS) = 1;
        // Column 1 holds the point count, column 2 the kind and column 4 the first node number
        // (11). The points are stored one-based as points(coordinate, point).
        cs.set_table(1, 1) = int(pts.size());
        cs.set_table(1, 2) = kind;
        cs.set_table(1, 3) = 1;
        cs.set_table(1, 4) = 11;
        const std::string t = "Test curve";
        std::copy(t.begin(), t.end(), cs.text[0].begin());
        // The rest of the caption is padded with blanks.
        std::fill(cs.text[0].begin() + long(t.size()), cs.text[0].end(), ' ');
        for (std::size_t i = 0; i < pts.size(); ++i)
            for (int k = 0; k < 3; ++k) cs.points(k + 1, int(i) + 1) = pts[i][static_cast<std::size_t>(k)];
    }
    // Line 5 with alfa 90 deg, fairlead (10, 0), one segmented characteristic
    // with 6 nodes; the stub puts node n at distance 20 (n - 1) along the line.
    void line5() {
        MOORING_SYSTEM& m = mooring_system();
        mooring_sizes()(MS_NLIN) = 1;
        mooring_sizes()(MS_NCHAR) = 1;
        m.line_list(1) = 5;
        m.lichar(5) = 1;
        m.intact(5) = 1;
        // 1.5707964 rad is the 90 deg direction of the line.
        m.alfa(5) = 1.5707964f;
        m.tpx1(5) = 10.0f;
        m.linpty(1) = 2;
        m.nseg(1) = 1;
        m.ifseg(1) = 1;
        m.nelsum(1) = 5;
        m.npocha(1) = 3;
        for (int p = 1; p <= 3; ++p) m.xllc(p, 1, 5) = 100.0f * float(p);
        // Stub configuration that always succeeds. Node n lies 20 (n - 1) m along the line and at
        // height 100 - 20 (n - 1), so node 6 ends at distance 100 and height 0.
        getcur_services().LINE_CONFIGURATION = [](int, float, float, int, const float*, const float*, const float*,
                                                  float* coord, float*, float*, float*, float&, float&, float&, float&,
                                                  float&, int, int& st) {
            for (int n = 1; n <= 6; ++n) {
                coord[3 * (n - 1)] = 20.0f * float(n - 1);
                coord[3 * (n - 1) + 1] = 0.0f;
                coord[3 * (n - 1) + 2] = 100.0f - 20.0f * float(n - 1);
            }
            st = 0;
        };
    }
};

TEST_F(CurveChoiceTest, LocalCurveIsTurnedAndNodesNumberedFromItsFirstNode) {
    predefined(1, {{1, 0, -5}, {2, 0, -5}, {3, 0, -5}, {4, 0, -5}, {5, 0, -5}});
    // The script picks a predefined curve, set 1, then nodes 13 to 15. That is three points
    // starting two after the first node 11.
    begin("2\n1\n13\n15\n", 1);
    PointList p(work, 40);
    int capacity = 40, st = 0;
    CurveChoice ch;
    GETCUR(false, 10.0f, 0.0f, 0.0f, 1.5707964f, p, 0, capacity, ch, 5, 6, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(ch.v, 11);
    EXPECT_EQ(ch.c, 13);
    EXPECT_EQ(ch.w, 3);
    // Taking three points lowers the free capacity from 40 to 37.
    EXPECT_EQ(capacity, 37);
    EXPECT_FLOAT_EQ(ch.d, 2.0f);  // two secants of 1 m
    // Stored (3, 0, -5) -> (10, 3, -5).
    EXPECT_NEAR(p.at(0)[0], 10.0f, 1e-5f);
    EXPECT_NEAR(p.at(0)[1], 3.0f, 1e-5f);
    EXPECT_EQ(p.at(0)[2], -5.0f);
    // Starting at 15 leaves too few nodes and is refused. The script then runs out, so status is
    // negative.
    begin("2\n1\n15\n", 1);
    capacity = 40;
    GETCUR(false, 10.0f, 0.0f, 0.0f, 1.5707964f, p, 0, capacity, ch, 5, 6, st);
    EXPECT_LT(st, 0);  // 15 refused, then the script ends
}

TEST_F(CurveChoiceTest, MooringLineNodesFromTheConfiguration) {
    line5();
    begin("1\n5\n1\n6\n", 1);
    PointList p(work, 40);
    int capacity = 40, st = 0;
    CurveChoice ch;
    GETCUR(false, 0.0f, 0.0f, 0.0f, 0.0f, p, 0, capacity, ch, 5, 6, st);
    ASSERT_EQ(st, 0) << lis();
    EXPECT_EQ(ch.text.substr(0, 14), "Mooring line 5");
    EXPECT_EQ(ch.w, 6);
    // Node 6 lies 100 m along direction 90 deg from the fairlead (10, 0).
    EXPECT_NEAR(p.at(5)[0], 10.0f, 1e-4f);
    EXPECT_NEAR(p.at(5)[1], 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.at(5)[2], 0.0f);
    // A table characteristic is not offered.
    mooring_system().linpty(1) = 1;
    begin("1\n5\n", 1);
    capacity = 40;
    GETCUR(false, 0.0f, 0.0f, 0.0f, 0.0f, p, 0, capacity, ch, 5, 6, st);
    EXPECT_LT(st, 0);
    EXPECT_TRUE(lis_has(" No mooring line can be chosen"));
}

TEST_F(CurveChoiceTest, CurveFileReadsBack) {
    line5();
    // Nodes 3..7 do not exist (6 nodes): nodes 2..6, then a second set of 1..2.
    begin("CURV.DAT\nN\n5\n2\n6\n\nY\n5\n1\n2\nCustom text\nN\n", 1);
    int st = 0;
    STCUDA(io_units().unit_vector(), 40, work, 0.0f, 0.0f, 0.0f, 0.0f, st);
    ASSERT_EQ(st, 0) << lis();
    const auto lines = e2e::split_lines(file("CURV.DAT"));
    EXPECT_EQ(lines[2], " Mooring line 5" + std::string(58, ' '));
    EXPECT_EQ(lines[4], "   5     GLOBAL    ");
    EXPECT_EQ(lines[6].substr(0, 7), "      2");
    int ends = 0;
    // The file must close with exactly one END line, whatever the number of sets.
    for (const auto& l : lines) ends += l.substr(0, 4) == " END";
    EXPECT_EQ(ends, 1);

    // The file is reopened as existing and read back through the SYSTEM READ section reader.
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    ASSERT_EQ(fio::open(33, "CURV.DAT", o), 0);
    reset_curve_sets();
    int nsets = 0;
    READ_CURVE_SECTION(33, 6, curve_sets(), MAX_CURVE_SETS, nsets, MAX_CURVE_POINTS, st);
    fio::close(33);
    ASSERT_EQ(nsets, 2);
    EXPECT_EQ(curve_sets().set_table(1, 1), 5);
    EXPECT_EQ(curve_sets().set_table(1, 4), 2);
    // Node 6 at (10, 100, 0); node 2 at (10, 20, 80), to 4 digits.
    EXPECT_NEAR(curve_sets().points(2, 5), 100.0f, 0.01f);
    EXPECT_NEAR(curve_sets().points(3, 1), 80.0f, 0.01f);

    // An abort after one set leaves a readable file of that set.
    begin("CURV2.DAT\nN\n5\n1\n6\n\nY\n", 1);
    STCUDA(io_units().unit_vector(), 40, work, 0.0f, 0.0f, 0.0f, 0.0f, st);
    EXPECT_EQ(st, -1);
    ASSERT_EQ(fio::open(33, "CURV2.DAT", o), 0);
    READ_CURVE_SECTION(33, 6, curve_sets(), MAX_CURVE_SETS, nsets, MAX_CURVE_POINTS, st);
    fio::close(33);
    EXPECT_EQ(nsets, 1);
}

// Runs the whole program on the example semisub model and a golden curve file. The scripted input
// drives the vertical and minimum distance menus and writes and rereads LINES.DAT. The expected
// lines are then checked in TALVEX.LIS.
TEST(DistancesRun, SemisubCurvesAndLineGeometry) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["CURVFI.DAT"] = e2e::read_file(std::string(TALVEX_SOURCE_DIR "/tests/presentation") + "/golden/CURVFI.DAT");
    o.files["TALVEX.INP"] = std::string("N\n3\n\nN\nRun one\nSecond line\n") +
                            "1\n7\nsemisub.tvq\n\n11\nCURVFI.DAT\n\n0\n"
                            "4\n9\n1\n2\n1\n\n\n2\n2\n\n\nN\n"
                            "9\n2\n2\n1\n\n\n2\n2\n\n\nN\n"
                            "8\nLINES.DAT\nN\n1\n\n\n\nN\n0\n"
                            "1\n11\nLINES.DAT\n\n0\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    // The menus must run their real calculations, so the "not available yet" notice must be
    // absent.
    EXPECT_EQ(lis.find("is not available yet"), std::string::npos);
    for (const char* line :
         {"         Minimum distance ............................. :   20.00 m\n",
          "         Minimum vertical distance .................... :   20.00 m\n",
          "         Global X-coordinate .......................... :   50.00 m\n",
          "         Global Z-coordinate .......................... :   30.00 m\n",
          "        Number of curves read :     1\n"}) {
        EXPECT_NE(lis.find(line), std::string::npos) << line;
    }
}

}  // namespace

}  // namespace distances_tests
