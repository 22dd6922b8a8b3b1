// ctest-labels: statics-elements
// Segment integration and segment tables against closed forms: gravity
// segments in one piece and element by element, a segment crossing the
// surface, a weightless line in a uniform current, and the stiff segment.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statics/catenary_truth.hpp"
#include "statics/segment_integration.hpp"
#include "statics/segment_tables.hpp"
#include "support/captured.hpp"

namespace catenary_segments_tests {

using namespace talvex;
using catenary_truth::along;
using e2e::CapturedUnit;

namespace {

// Every node array starts filled with this marker, so any entry still equal to it after a call was
// never written by the routine under test.
constexpr float SENTINEL = 123.0f;

// Node arrays of one segment, nodes 1..nsel+1, filled with a sentinel.
struct Seg {
    // A segment of nsel elements has nsel+1 nodes; coord interleaves x, y and z per node, so it
    // holds 3*(nsel+1) floats, all starting at the marker.
    explicit Seg(int nsel) : n(nsel), coord(3 * (nsel + 1), SENTINEL), tens(nsel + 1, SENTINEL), ang(nsel + 1, SENTINEL) {}
    int n;
    std::vector<float> coord, tens, ang;
    // Node indices are 1-based, as in the routines' node numbering: node i's x sits at
    // coord[3*(i-1)], so node 2's x is coord[3].
    float& x(int i) { return coord[3 * (i - 1)]; }
    float& y(int i) { return coord[3 * (i - 1) + 1]; }
    float& z(int i) { return coord[3 * (i - 1) + 2]; }
    // Sets the known state of one node; y is left at the marker unless a test sets it. The angle
    // defaults to the marker because GRVSEG and CURSEG take the start direction as phi0, while
    // CONSEG reads it from ang and so its tests pass a0.
    void start(int node, float x0, float z0, float t0, float a0 = SENTINEL) {
        x(node) = x0;
        z(node) = z0;
        tens[node - 1] = t0;
        ang[node - 1] = a0;
    }
};

// Status starts at 99, so a call that never writes it fails every status check.
struct GravityRun {
    float phiend = 0, slen = 0;
    int status = 99;
};

// idir 1 integrates from node 1 towards the last node, and -1 from the last node back to node 1.
// Tests pass unit -1 when they do not capture printed output.
GravityRun grvseg(Seg& g, const float* segdat, float ea, float sseg, float phi0, int idir,
                  float zsurf = 0.0f, int unit = -1) {
    GravityRun r;
    GRVSEG(segdat, 1, ea, nullptr, nullptr, sseg, g.n, zsurf, phi0, idir, g.coord.data(),
           g.tens.data(), g.ang.data(), r.phiend, r.slen, unit, r.status);
    return r;
}

// ifail and status start at values the routine is not expected to leave, so an output it never
// writes shows up in the checks.
struct CurrentRun {
    float phiend = 0, slen = 0;
    int ifail = -5, status = 99;
};

// In these tests itype 1 selects the arc element and 2 the catenary element, and noint is the
// number of evaluations per element. The wrapper keeps the surface at 0 and fixes the remaining
// flags as shown.
CurrentRun curseg(Seg& g, const float* segdat, float ea, float sseg, int ncur, const float* zl,
                  const float* u, const float* v, float phi0, int noint, int itype, float tol,
                  int unit = -1) {
    CurrentRun r;
    CURSEG(segdat, 1, ea, nullptr, nullptr, sseg, g.n, 0.0f, ncur, zl, u, v, phi0, 1, noint, 0,
           itype, 0, tol, 1, g.coord.data(), g.tens.data(), g.ang.data(), r.phiend, r.slen,
           r.ifail, 0, unit, r.status);
    return r;
}

}  // namespace

// The end node comes from the closed-form catenary. GRVSEG writes only the two end nodes and marks
// the node before the last with tension -10; CONSEG then places the interior nodes.
TEST(Grvseg, SubmergedSegmentInOnePieceAndItsInteriorNodes) {
    const float segdat[] = {1200.0f, 200.0f, 0.0f, 0.0f};  // 1000 N/m in water
    const float EA = 1e9f, S = 300.0f, T = 2e5f, phi = 0.6f;
    Seg g(3);
    g.start(1, 10.0f, -500.0f, T);
    const GravityRun r = grvseg(g, segdat, EA, S, phi, 1);
    EXPECT_EQ(r.status, 0);
    // phi is measured from the vertical, so sin gives the horizontal and cos the vertical force
    // component: T = 2e5 and phi = 0.6 give about 112928 N and 165067 N.
    const auto end = along(T * std::sin(double(phi)), T * std::cos(double(phi)), 1000.0, EA, S);
    // Position tolerances scale with the length: 1e-5 * 300 m is 3 mm.
    EXPECT_NEAR(g.x(4), 10.0 + end.x, 1e-5 * S);
    EXPECT_NEAR(g.z(4), -500.0 + end.z, 1e-5 * S);
    EXPECT_NEAR(g.tens[3], end.t, 1e-5 * end.t);
    EXPECT_NEAR(g.ang[3], end.phi, 1e-5);
    EXPECT_NEAR(r.phiend, end.phi, 1e-5);
    EXPECT_NEAR(r.slen, end.stretched, 1e-5 * S);
    EXPECT_FLOAT_EQ(g.ang[0], phi);
    EXPECT_EQ(g.tens[2], -10.0f);    // node before the last marked
    EXPECT_EQ(g.tens[1], SENTINEL);  // interior untouched
    EXPECT_EQ(g.x(2), SENTINEL);

    // The interior nodes, each straight from the known first node.
    int ierr = 5;
    // Weight 1000 N/m, one stiffness value, 3 elements, walking from node 1. The loop checks nodes
    // 2 and 3 against the closed form at arc lengths S/3 = 100 m and 200 m.
    CONSEG(1000.0f, 1, &EA, S, 3, g.coord.data(), g.tens.data(), g.ang.data(), 1, -1, ierr);
    EXPECT_EQ(ierr, 0);
    for (int k = 1; k <= 2; ++k) {
        const auto p = along(T * std::sin(double(phi)), T * std::cos(double(phi)), 1000.0, EA,
                             k * S / 3.0);
        EXPECT_NEAR(g.x(k + 1), 10.0 + p.x, 1e-5 * S) << k;
        EXPECT_NEAR(g.z(k + 1), -500.0 + p.z, 1e-5 * S) << k;
        EXPECT_NEAR(g.tens[k], p.t, 1e-5 * p.t) << k;
        EXPECT_NEAR(g.ang[k], p.phi, 1e-5) << k;
    }
}

// The start node is node 4, and phi = pi + 0.4 has a negative cosine, so the line heads down. The
// mark therefore lands on node 2 (tens[1]).
TEST(Grvseg, DryDownwardTraversalMarksNodeTwo) {
    const float segdat[] = {800.0f, 100.0f, 0.0f, 0.0f};
    const float EA = 2e9f, S = 90.0f, T = 1e5f, phi = 3.1415927f + 0.4f;  // travelling down
    Seg g(3);
    g.start(4, 0.0f, 200.0f, T);
    // y(1) is preset to 7 to check that the downward run leaves node 1's y coordinate as it was.
    g.y(1) = 7.0f;
    const GravityRun r = grvseg(g, segdat, EA, S, phi, -1);
    EXPECT_EQ(r.status, 0);
    const auto end = along(T * std::sin(double(phi)), T * std::cos(double(phi)), 800.0, EA, S);
    EXPECT_NEAR(g.x(1), end.x, 1e-5 * S);
    EXPECT_NEAR(g.z(1), 200.0 + end.z, 1e-5 * S);
    EXPECT_EQ(g.tens[1], -10.0f);
    EXPECT_EQ(g.y(1), 7.0f);
    int ierr = 5;
    // With idir -1, CONSEG places nodes from node 4 downwards, so node 3 lies at arc length S/3
    // from node 4.
    CONSEG(800.0f, 1, &EA, S, 3, g.coord.data(), g.tens.data(), g.ang.data(), -1, -1, ierr);
    const auto mid = along(T * std::sin(double(phi)), T * std::cos(double(phi)), 800.0, EA, S / 3);
    EXPECT_NEAR(g.z(3), 200.0 + mid.z, 1e-5 * S);
    EXPECT_NEAR(g.z(1), 200.0 + end.z, 1e-5 * S);  // the end nodes stay as they were
}

// CURSEG with no current levels and 30 catenary elements must reach the same end state as GRVSEG
// in one element.
TEST(Grvseg, OnePieceEqualsElementByElementIntegration) {
    const float segdat[] = {1200.0f, 200.0f, 0.0f, 0.0f};
    const float EA = 1e9f, S = 300.0f, T = 2e5f, phi = 0.6f;
    Seg one(1), many(30);
    one.start(1, 0.0f, -500.0f, T);
    many.start(1, 0.0f, -500.0f, T);
    grvseg(one, segdat, EA, S, phi, 1);
    // ncur 0 with null level arrays means no current, so only the weight acts.
    const CurrentRun r = curseg(many, segdat, EA, S, 0, nullptr, nullptr, nullptr, phi, 1, 2, 1e-6f);
    EXPECT_EQ(r.status, 0);
    EXPECT_NEAR(many.x(31), one.x(2), 1e-5 * S);
    EXPECT_NEAR(many.z(31), one.z(2), 1e-5 * S);
    EXPECT_NEAR(many.tens[30], one.tens[1], 1e-5 * one.tens[1]);
    EXPECT_NEAR(r.phiend, one.ang[1], 1e-5);
}

// Reference: the wet catenary (500 N/m) is followed up to the surface, then the dry one (800 N/m)
// for the rest. Doubling the element count must shrink the end error by at least a quarter each
// time.
TEST(Grvseg, SegmentCrossingTheSurfaceConvergesToTheTwoWeightCatenary) {
    const float segdat[] = {800.0f, 300.0f, 0.0f, 0.0f};  // 500 N/m in water, 800 in air
    const double EA = 1e10, S = 150.0, T = 5e4, phi = 0.4, z0 = -60.0;
    const double hc = T * std::sin(phi), vb = T * std::cos(phi);
    // Arc length at which the wet catenary reaches the surface.
    double lo = 0.0, hi = S;
    // Bisection on arc length: if the wet curve is still below the surface at mid, the crossing
    // lies beyond mid, so lo moves up. Two hundred halvings of 150 m reach double resolution well
    // before the loop ends.
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (z0 + along(hc, vb, 500.0, EA, mid).z < 0.0 ? lo : hi) = mid;
    }
    const double sw = 0.5 * (lo + hi);
    const auto wet = along(hc, vb, 500.0, EA, sw);
    // The dry part keeps the horizontal force hc, and its vertical component carries the wet
    // weight already passed, 500 * sw.
    const auto dry = along(hc, vb + 500.0 * sw, 800.0, EA, S - sw);
    const double xe = wet.x + dry.x, ze = z0 + wet.z + dry.z;

    // A huge start value lets the first element count pass the shrink check.
    double previous = 1e9;
    for (int n : {20, 40, 80, 160}) {
        Seg g(n);
        g.start(1, 0.0f, float(z0), float(T));
        g.y(1) = 7.0f;
        const GravityRun r = grvseg(g, segdat, float(EA), float(S), float(phi), 1);
        ASSERT_EQ(r.status, 0);
        const double err = std::hypot(g.x(n + 1) - xe, g.z(n + 1) - ze);
        // The error must drop to at most 0.75 of the previous one with each doubling of n.
        EXPECT_LT(err, 0.75 * previous) << n;
        previous = err;
        // Every node the routine writes gets y = 0, while node 1's preset 7 stays, so the start
        // node's y is never overwritten.
        for (int i = 2; i <= n + 1; ++i) ASSERT_EQ(g.y(i), 0.0f);
        EXPECT_EQ(g.y(1), 7.0f);
        // tens[n] is the last node, node n+1; its tension must match the dry catenary's end within
        // 0.1 %.
        EXPECT_NEAR(g.tens[n], dry.t, 1e-3 * dry.t);
    }
    EXPECT_LT(previous, 0.02);
}

// A zero length, a zero start tension and a negative EA must each give status -1 and a printed
// error block that includes the T1 field.
TEST(Grvseg, ImpossibleInput) {
    const float segdat[] = {1.0f, 0.0f, 0.0f, 0.0f};
    for (auto [S, T, EA] : {std::tuple{0.0f, 1e4f, 1e8f}, std::tuple{10.0f, 0.0f, 1e8f},
                            std::tuple{10.0f, 1e4f, -1.0f}}) {
        Seg g(2);
        g.start(1, 0.0f, -50.0f, T);
        CapturedUnit out;
        const GravityRun r = grvseg(g, segdat, EA, S, 0.0f, 1, 0.0f, out.unit());
        EXPECT_EQ(r.status, -1);
        const std::string text = out.text();
        // rfind with position 0 returns 0 only when the text begins with the given string, so this
        // checks the prefix.
        EXPECT_EQ(text.rfind("\n     ** Error in routine GRVSEG **\n     IMPOSSIBLE INPUT DATA :\n", 0), 0u);
        EXPECT_NE(text.find("T1     = "), std::string::npos);
    }
}

namespace {

// A weightless line with normal drag only in a uniform current keeps its
// tension and hangs as a catenary along the flow: tan(phi) = -s/a with
// a = T / (cn U^2).
struct DragTruth {
    // a = T / (cn U^2) = 10000 / 61.5, about 162.6 m, for U = 1 m/s.
    double a = 10000.0 / 61.5;
    // At s = 100, s/a = 0.615: sqrt(1 + 0.378) - 1 = 0.174, times 162.6 gives x = -28.289.
    // asinh(0.615) = 0.5816 gives z = -105.424.
    double x(double s) const { return -a * (std::sqrt(1.0 + (s / a) * (s / a)) - 1.0); }
    double z(double s) const { return -200.0 + a * std::asinh(s / a); }
    double phi(double s) const { return -std::atan(s / a); }
};

// The zero weights and EA 1e12 make the line weightless and practically inextensible. It starts at
// depth 200 m pointing straight up (phi0 0) with 10000 N. The result is the end node's distance
// from the closed form; phiend and the tensions are returned only when pointers are given.
double drag_segment_error(int n, int noint, int itype, float tol, float* phiend = nullptr,
                          std::vector<float>* tens = nullptr) {
    const float segdat[] = {0.0f, 0.0f, 61.5f, 0.0f};  // cn = 512.5 * 0.1 * 1.2
    const float zl[] = {0.0f}, u[] = {1.0f}, v[] = {0.0f};
    Seg g(n);
    g.start(1, 0.0f, -200.0f, 10000.0f);
    const CurrentRun r = curseg(g, segdat, 1e12f, 100.0f, 1, zl, u, v, 0.0f, noint, itype, tol);
    EXPECT_EQ(r.status, 0);
    if (phiend) *phiend = r.phiend;
    if (tens) *tens = g.tens;
    const DragTruth t;
    return std::hypot(g.x(n + 1) - t.x(100.0), g.z(n + 1) - t.z(100.0));
}

}  // namespace

// Checks the closed form's numbers first. Then 20 evaluations per element at a tight tolerance
// must land within 2 mm for both element types. The tension must stay at 10000 N, since the line
// has no weight and the drag is normal only.
TEST(Curseg, WeightlessLineInUniformCurrent) {
    const DragTruth t;
    EXPECT_NEAR(t.x(100.0), -28.289, 1e-3);
    EXPECT_NEAR(t.z(100.0), -105.424, 1e-3);
    EXPECT_NEAR(t.phi(100.0), -0.55138, 1e-5);
    for (int itype : {2, 1}) {
        SCOPED_TRACE(itype);
        float phiend = 0.0f;
        std::vector<float> tens;
        EXPECT_LT(drag_segment_error(100, 20, itype, 1e-8f, &phiend, &tens), 2e-3);
        EXPECT_NEAR(phiend, t.phi(100.0), 1e-4);
        for (float tn : tens) EXPECT_NEAR(tn, 10000.0, 1.0);
    }
    // One element evaluation per element, as the line statics runs it: the
    // first-order error halves with the element count.
    const double e100 = drag_segment_error(100, 1, 2, 1e-8f);
    const double e200 = drag_segment_error(200, 1, 2, 1e-8f);
    EXPECT_GT(e100, 5e-3);
    EXPECT_LT(e100, 2e-2);
    // A ratio near 0.5 means the error is first order in the element length.
    EXPECT_NEAR(e200 / e100, 0.5, 0.08);
}

// Both element types run with the same data, so their end points must approach each other, the gap
// at least halving with each doubling of n.
TEST(Curseg, ArcAndCatenaryElementsConvergeToEachOther) {
    // A practically inextensible line: the arc element takes the drag per
    // stretched metre, the catenary element per unstretched metre, so only
    // the discretisation differs.
    const float segdat[] = {900.0f, 250.0f, 200.0f, 20.0f};
    const float zl[] = {0.0f, -300.0f}, u[] = {1.2f, 0.3f}, v[] = {0.2f, 0.0f};
    double previous = 1e9;
    for (int n : {10, 20, 40, 80}) {
        Seg a(n), b(n);
        a.start(1, 0.0f, -250.0f, 3e5f);
        b.start(1, 0.0f, -250.0f, 3e5f);
        float pe1 = 0, sl1 = 0, pe2 = 0, sl2 = 0;
        int f1 = 0, f2 = 0, s1 = 9, s2 = 9;
        // The two calls differ only in itype: 1 here and 2 below.
        CURSEG(segdat, 1, 1e12f, nullptr, nullptr, 200.0f, n, 0.0f, 2, zl, u, v, 0.5f, 1, 20, 0, 1,
               0, 1e-7f, 1, a.coord.data(), a.tens.data(), a.ang.data(), pe1, sl1, f1, 0, -1, s1);
        CURSEG(segdat, 1, 1e12f, nullptr, nullptr, 200.0f, n, 0.0f, 2, zl, u, v, 0.5f, 1, 20, 0, 2,
               0, 1e-7f, 1, b.coord.data(), b.tens.data(), b.ang.data(), pe2, sl2, f2, 0, -1, s2);
        ASSERT_EQ(s1, 0);
        ASSERT_EQ(s2, 0);
        const double diff = std::hypot(a.x(n + 1) - b.x(n + 1), a.z(n + 1) - b.z(n + 1));
        EXPECT_LE(diff, 0.5 * previous) << n << " " << diff;
        previous = diff;
    }
}

// The start node is 100 m above the surface at 0, so the whole segment is dry. The result must
// match the 700 N/m catenary in air even though a 3 m/s current is given.
TEST(Curseg, DrySegmentIsACatenaryInAirAndCurrentIsIgnored) {
    const float segdat[] = {700.0f, 150.0f, 300.0f, 30.0f};
    const float zl[] = {0.0f}, u[] = {3.0f}, v[] = {1.0f};
    const float EA = 8e8f, S = 60.0f, T = 4e4f, phi = 0.9f;
    Seg g(6);
    g.start(1, 5.0f, 100.0f, T);
    // Three evaluations per element with the catenary element.
    const CurrentRun r = curseg(g, segdat, EA, S, 1, zl, u, v, phi, 3, 2, 1e-6f);
    EXPECT_EQ(r.status, 0);
    const auto end = along(T * std::sin(double(phi)), T * std::cos(double(phi)), 700.0, EA, S);
    EXPECT_NEAR(g.x(7), 5.0 + end.x, 1e-5 * S);
    EXPECT_NEAR(g.z(7), 100.0 + end.z, 1e-5 * S);
    EXPECT_NEAR(r.slen, end.stretched, 1e-5 * S);
    EXPECT_NEAR(g.ang[6], end.phi, 1e-5);
}

// A zero EA gives status -2 with ifail left at 0.
TEST(Curseg, ImpossibleInputAndElementFailure) {
    const float segdat[] = {700.0f, 150.0f, 300.0f, 30.0f};
    {
        Seg g(2);
        g.start(1, 0.0f, -100.0f, 1e4f);
        CapturedUnit out;
        const CurrentRun r = curseg(g, segdat, 0.0f, 10.0f, 0, nullptr, nullptr, nullptr, 0.0f, 1, 2,
                                    1e-6f, out.unit());
        EXPECT_EQ(r.status, -2);
        EXPECT_EQ(r.ifail, 0);
        const std::string text = out.text();
        EXPECT_EQ(text.rfind("\n     ** Error in routine CURSEG **\n\n\n     IMPOSSIBLE INPUT DATA :\n\n     SSEG   = ", 0), 0u);
    }
    {  // a slack line sinking under its weight: the arc element fails with -10 at node 3
        // Weight in water is 700 - 150 = 550 N/m, and 8 m over 4 elements is 2 m each, so the
        // tension goes 2500, 1400, 300. The next element would give -800 N, and the failure is
        // reported at node 3.
        Seg g(4);
        g.start(1, 0.0f, -100.0f, 2500.0f);
        CapturedUnit out;
        const float up = 3.1415927f;  // travelling down: the tension drops by 1100 N per element
        CurrentRun r;
        CURSEG(segdat, 1, 1e8f, nullptr, nullptr, 8.0f, 4, 0.0f, 0, nullptr, nullptr, nullptr, up, 1,
               3, 0, 1, 0, 1e-6f, 1, g.coord.data(), g.tens.data(), g.ang.data(), r.phiend, r.slen,
               r.ifail, 0, out.unit(), r.status);
        EXPECT_EQ(r.status, -10);
        EXPECT_EQ(r.ifail, 3);
        EXPECT_EQ(out.text(), "");  // passed up quietly without the print switch
    }
}

namespace {

// Status starts at 77; a successful RIGEL2 call leaves it there, as the first test shows.
struct StiffRun {
    float alfco = 0, phiend = 0, width = 0;
    int neval = 0, status = 77;
};

}  // namespace

// The bar's direction must balance moments about the first node: T1 sin(A - alpha) = (S/2) wb
// sin(alpha), with half the 30000 N weight acting at mid-length.
TEST(Rigel2, DirectionSatisfiesMomentEquilibriumWithoutCurrent) {
    const float segdat[] = {2000.0f, 500.0f, 100.0f, 10.0f};  // wb = 1500 N/m
    const float T1 = 1e5f, A = 0.3f, S = 20.0f, ALIM = 0.0001667f;
    Seg g(4);
    g.start(1, 3.0f, -40.0f, T1);
    StiffRun r;
    RIGEL2(segdat, g.coord.data(), g.tens.data(), A, S, ALIM, 50, 0, 4, nullptr, nullptr, nullptr,
           1, r.alfco, r.phiend, r.neval, r.width, 1, -1, r.status);
    EXPECT_EQ(r.status, 77);
    // T1 sin(A - alpha) = (S/2) wb sin(alpha), solved by bisection in double.
    double lo = -1.0, hi = 1.0;
    // f(-1) > 0 and f(1) < 0, so the root is bracketed in [-1, 1] and the bisection keeps it.
    auto f = [&](double al) { return T1 * std::sin(A - al) - 0.5 * S * 1500.0 * std::sin(al); };
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) > 0.0 ? lo : hi) = mid;
    }
    const double alpha = 0.5 * (lo + hi);
    // The result must lie within ALIM of the root found in double precision.
    EXPECT_NEAR(r.alfco, alpha, ALIM);
    EXPECT_LE(r.neval, 50);
    // Straight nodes, the hand tensions of the stiff bar.
    const double ft = -S * 1500.0 * std::cos(alpha), fn = S * 1500.0 * std::sin(alpha);
    const double beta = std::asin(0.5 * fn / T1);
    // The four elements are 20 / 4 = 5 m each, so the nodes lie on a straight line in direction
    // alpha.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(g.x(k + 1), 3.0 + k * 5.0 * std::sin(alpha), 5e-3) << k;
        EXPECT_NEAR(g.z(k + 1), -40.0 + k * 5.0 * std::cos(alpha), 5e-3) << k;
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(g.tens[k], T1 * std::cos(beta) - k * ft / 4.0, 2.0) << k;
    const double ta = T1 * std::cos(beta) - ft;
    // At the far end the axial force ta combines with the other half of the normal weight, which
    // also sets the end direction below.
    EXPECT_NEAR(g.tens[4], std::hypot(0.5 * fn, ta), 2.0);
    EXPECT_NEAR(r.phiend, alpha - std::atan2(0.5 * fn, ta), 2e-4);
    EXPECT_EQ(g.ang[1], SENTINEL);  // directions are the caller's business
}

TEST(Rigel2, OneSignedMomentFailsAfter36SearchSteps) {
    // No tension and no weight; the current at the far end follows the
    // segment's direction, so the drag moment never changes sign.
    const float segdat[] = {0.0f, 0.0f, 100.0f, 0.0f};
    const float zl[] = {-100.0f, -50.0f, 0.0f}, u[] = {-1.0f, 0.0f, 1.0f}, v[] = {0.0f, 0.0f, 0.0f};
    Seg g(2);
    g.start(1, 0.0f, -50.0f, 0.0f);
    StiffRun r;
    // alfco is preset to 0.05 before this call, unlike the first test, which leaves it at 0.
    r.alfco = 0.05f;
    CapturedUnit out;
    RIGEL2(segdat, g.coord.data(), g.tens.data(), 0.0f, 50.0f, 0.0001667f, 100, 3, 2, u, v, zl, 1,
           r.alfco, r.phiend, r.neval, r.width, 1, out.unit(), r.status);
    // The search fails with -10 after 37 evaluations, prints the error block, and leaves the nodes
    // untouched.
    EXPECT_EQ(r.status, -10);
    EXPECT_EQ(r.neval, 37);
    const std::string text = out.text();
    EXPECT_EQ(text.rfind("\n     ** Error in routine RIGEL2 **\n"
                         "      TOO LOW TENSION IN STIFF ELEMENT,NO EQULIBRIUM\n      POSITION FOUND\n",
                         0),
              0u);
    EXPECT_EQ(g.x(2), SENTINEL);
}

// Four evaluations cannot narrow the bracket to 1e-9, so the call ends with status 1 and a warning
// that names the MAXINT limit.
TEST(Rigel2, EvaluationLimitInTheBracketWarns) {
    const float segdat[] = {2000.0f, 500.0f, 0.0f, 0.0f};
    Seg g(2);
    g.start(1, 0.0f, -40.0f, 1e5f);
    StiffRun r;
    CapturedUnit out;
    RIGEL2(segdat, g.coord.data(), g.tens.data(), 0.3f, 20.0f, 1e-9f, 4, 0, 2, nullptr, nullptr,
           nullptr, 1, r.alfco, r.phiend, r.neval, r.width, 0, out.unit(), r.status);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.neval, 4);
    EXPECT_EQ(g.x(2), SENTINEL);  // nodes unchanged
    const std::string text = out.text();
    EXPECT_NE(text.find("     ** Warning from routine RIGEL2 **\n"
                        "     NO EQULIBRIUM POSITION FOUND WITHIN SPECIFIED\n"),
              std::string::npos);
    EXPECT_NE(text.find("Max no of iterations MAXINT = "), std::string::npos);
}

namespace {

// Two segments: a flexible one of 3 elements and a rigid one of 2.
struct LineTables {
    // Five entries per segment (LDSEG 5). Entry 1 is the element type, entries 2 and 3 the first
    // and last element, and entry 4 the cross-section row. Segment 1 is type 2 with elements 1..3;
    // segment 2 is type 1 with elements 4..5.
    std::vector<int> isegda{2, 1, 3, 1, 0, 1, 4, 5, 2, 0};
    std::vector<float> crsdat{1200.0f, 200.0f, 10.0f, 1.0f, 900.0f, 100.0f, 5.0f, 0.5f};
    std::vector<int> ieaptr{1, 1, 2, 3};
    // Entry 1 is a single EA. Entries 2..7 are a three-point table, tensions first and strains
    // after; CABDAT gives segment 2 ipeaf 2, nea 3 and ipelo 5, where its strains begin.
    std::vector<float> eatab{1e9f, 1e5f, 2e5f, 3e5f, 0.001f, 0.002f, 0.003f};
    std::vector<float> slgth{300.0f, 20.0f};
    // The view points into the vectors, so it is valid only while this object lives and its
    // vectors are not resized.
    SegmentTables view() const {
        return {.ISEGDA = isegda.data(),
                .LDSEG = 5,
                .CRSDAT = crsdat.data(),
                .LDCRS = 4,
                .IEAPTR = ieaptr.data(),
                .EATAB = eatab.data(),
                .NEATAB = static_cast<int>(eatab.size()),
                .SLGTH = slgth.data(),
                .NSEG = 2,
                .NCRS = 2,
                .NEL = 5};
    }
};

}  // namespace

TEST(Cabdat, SegmentDataAndImpossibleInput) {
    LineTables t;
    int iel1 = -7, iel2 = -7, nea = -7, nsel = -7, ieltyp = -7, ipeaf = -7, ipelo = -7, ibuoy = -7;
    int ierr = 9;
    float sseg = -7.0f, segdat[4] = {-7, -7, -7, -7};
    // The lambda passes a fresh view, so the table edits below take effect in later calls.
    auto call = [&](int iseg, int unit) {
        CABDAT(t.view(), iseg, iel1, iel2, nea, nsel, sseg, segdat, ieltyp, ipeaf, ipelo, ibuoy, ierr, unit);
    };
    call(2, -1);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ieltyp, 1);
    EXPECT_EQ(iel1, 4);
    EXPECT_EQ(iel2, 5);
    // nsel = iel2 - iel1 + 1 = 5 - 4 + 1 = 2.
    EXPECT_EQ(nsel, 2);
    EXPECT_EQ(ipeaf, 2);
    EXPECT_EQ(nea, 3);
    EXPECT_EQ(ipelo, 5);
    EXPECT_EQ(sseg, 20.0f);
    EXPECT_EQ(segdat[1], 100.0f);

    // Outputs are reset to -7 so the error cases show which ones get written.
    iel1 = iel2 = nea = nsel = ieltyp = ipeaf = ipelo = ibuoy = -7;
    sseg = -7.0f;
    {
        CapturedUnit out;
        call(0, out.unit());
        // A segment number of 0 is rejected before any output is written.
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(iel1, -7);
        EXPECT_EQ(nsel, -7);
        EXPECT_EQ(sseg, -7.0f);
        EXPECT_EQ(out.text(),
                  "\n     ** Error in routine CABDAT **\n\n"
                  "     IMPOSSIBLE INPUT PARAMETER , ISEG =        0\n");
    }
    {
        t.isegda[3] = 3;  // cross-section beyond NCRS
        CapturedUnit out;
        call(1, out.unit());
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(iel1, -7);
        EXPECT_NE(out.text().find("IMPOSSIBLE INPUT PARAMETER , ICRSMT =        3"), std::string::npos);
        // Restores cross-section 1 so the next case reaches the length check.
        t.isegda[3] = 1;
    }
    {
        t.slgth[0] = 0.0f;
        CapturedUnit out;
        call(1, out.unit());
        EXPECT_EQ(ierr, -1);
        // A zero length still sets the segment outputs before the error is raised.
        EXPECT_EQ(iel1, 1);  // set all the same
        EXPECT_EQ(nsel, 3);
        EXPECT_EQ(sseg, 0.0f);
        const std::string text = out.text();
        EXPECT_NE(text.find("     ONE OR MORE IMPOSSIBLE SYSTEM DATA\n      ISEG      =        1\n"),
                  std::string::npos);
        EXPECT_NE(text.find("      IPELO     =        1\n"), std::string::npos);
    }
}

// GRVSEG first writes node 4 and marks node 3. GRVPOS then fills segment 1's interior along its
// catenary and must leave rigid segment 2 alone.
TEST(Grvpos, FillsMarkedFlexibleSegmentsOnTheirCatenary) {
    LineTables t;
    const float T = 2e5f, phi = 0.6f;
    Seg line(5);  // nodes 1..4 flexible segment, 4..6 rigid segment
    line.start(1, 0.0f, -500.0f, T);
    {  // segment 1 in one piece
        float phiend = 0.0f, slen = 0.0f;
        int status = 9;
        GRVSEG(t.crsdat.data(), 1, 1e9f, nullptr, nullptr, 300.0f, 3, 0.0f, phi, 1,
               line.coord.data(), line.tens.data(), line.ang.data(), phiend, slen, -1, status);
        ASSERT_EQ(status, 0);
    }
    ASSERT_EQ(line.tens[2], -10.0f);
    // tens[4] is node 5, the interior node of the rigid segment; resetting it makes any write
    // visible.
    line.tens[4] = SENTINEL;  // rigid segment's interior stays alone
    const int list[] = {1, 2};
    int ierr = 9;
    GRVPOS(t.view(), list, 2, line.coord.data(), line.tens.data(), line.ang.data(), 1, 0.0f, -1, ierr);
    EXPECT_EQ(ierr, 0);
    for (int k = 1; k <= 2; ++k) {
        // Segment 1's 300 m over 3 elements puts the interior nodes at 100 m and 200 m along the
        // line.
        const auto p = along(T * std::sin(double(phi)), T * std::cos(double(phi)), 1000.0, 1e9, k * 100.0);
        EXPECT_NEAR(line.z(k + 1), -500.0 + p.z, 3e-3) << k;
        EXPECT_NEAR(line.tens[k], p.t, 1e-5 * p.t) << k;
    }
    EXPECT_EQ(line.tens[4], SENTINEL);

    // A failing segment ends the pass with the routine's own line.
    const int bad[] = {3};
    CapturedUnit out;
    GRVPOS(t.view(), bad, 1, line.coord.data(), line.tens.data(), line.ang.data(), 1, 0.0f, out.unit(), ierr);
    EXPECT_EQ(ierr, -1);
    const std::string text = out.text();
    const std::string tail = "\n     ** Error in routine GRVPOS **\n";
    ASSERT_GE(text.size(), tail.size());
    // The routine's own error line must end the printed text.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// With zero weight the nodes lie on a straight line, 10 m elements stretched by T/EA = 0.005 to
// 10.05 m each. Node 5, the far end, is not written.
TEST(Conseg, WeightlessSegmentAndTabulatedStiffness) {
    {  // straight, equally spaced by the stretched element length
        Seg g(4);
        g.start(1, 0.0f, -100.0f, 5e5f, 0.6435011f);  // direction with sin 0.6, cos 0.8
        const float EA = 1e8f;
        int ierr = 9;
        CONSEG(0.0f, 1, &EA, 40.0f, 4, g.coord.data(), g.tens.data(), g.ang.data(), 1, -1, ierr);
        EXPECT_EQ(ierr, 0);
        for (int k = 1; k <= 3; ++k) {
            const double d = k * 10.0 * (1.0 + 5e5 / 1e8);
            EXPECT_NEAR(g.x(k + 1), 0.6 * d, 1e-4);
            EXPECT_NEAR(g.z(k + 1), -100.0 + 0.8 * d, 1e-4);
        }
        EXPECT_EQ(g.x(5), SENTINEL);
    }
    {  // zero start tension: the secant stiffness of the last table point
        // (3e5 N at strain 0.003 gives 1e8 N)
        const float table[] = {1e5f, 2e5f, 3e5f, 0.001f, 0.002f, 0.003f};
        Seg g(2), ref(2);
        // Zero tension at node 3, heading down and walking towards node 1, with weight -500 N/m.
        // The table result must equal the single EA of 1e8.
        g.start(3, 0.0f, 0.0f, 0.0f, 3.1415927f);
        ref.start(3, 0.0f, 0.0f, 0.0f, 3.1415927f);
        const float ea = 1e8f;
        int e1 = 9, e2 = 9;
        CONSEG(-500.0f, 3, table, 30.0f, 2, g.coord.data(), g.tens.data(), g.ang.data(), -1, -1, e1);
        CONSEG(-500.0f, 1, &ea, 30.0f, 2, ref.coord.data(), ref.tens.data(), ref.ang.data(), -1, -1, e2);
        EXPECT_EQ(e1, 0);
        EXPECT_FLOAT_EQ(g.z(2), ref.z(2));
        EXPECT_FLOAT_EQ(g.tens[1], ref.tens[1]);
        EXPECT_EQ(g.x(1), SENTINEL);
    }
    {  // one element: nothing to place
        // A single element has no interior node, so the call succeeds and changes nothing.
        Seg g(1);
        g.start(1, 0.0f, 0.0f, 1e4f, 0.0f);
        const float EA = 1e8f;
        int ierr = 9;
        CONSEG(100.0f, 1, &EA, 10.0f, 1, g.coord.data(), g.tens.data(), g.ang.data(), 1, -1, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(g.x(2), SENTINEL);
    }
    {
        // EA 0 is rejected with -1 and an error block, and no node is written.
        Seg g(2);
        g.start(1, 0.0f, 0.0f, 1e4f, 0.0f);
        const float EA = 0.0f;
        int ierr = 9;
        CapturedUnit out;
        CONSEG(100.0f, 1, &EA, 10.0f, 2, g.coord.data(), g.tens.data(), g.ang.data(), 1, out.unit(), ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(out.text().rfind("\n     ** Error in routine CONSEG **\n     IMPOSSIBLE INPUT DATA :\n", 0), 0u);
        EXPECT_EQ(g.x(2), SENTINEL);
    }
}

TEST(SegmentAngles, QuadrantAndDegrees) {
    const struct {
        float a;
        int q;
    } cases[] = {{-0.1f, 4}, {3.1415927f, 3}, {6.2831855f, 1}, {0.0f, 1}, {2.0f, 2}, {4.0f, 3}, {5.0f, 4}};
    for (const auto& c : cases) EXPECT_EQ(IQUAD(c.a), c.q) << c.a;
    // One radian is 180/pi, which is about 57.29578 degrees.
    EXPECT_FLOAT_EQ(RAD_TO_DEG(1.0f), 57.29578f);
}

}  // namespace catenary_segments_tests
