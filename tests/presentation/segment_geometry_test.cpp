// ctest-labels: distances
// Segment distance geometry: the plan-line tests, the vertical distance,
// the segment-to-segment distance against a brute-force minimiser in double
// precision, and the signed horizontal distance near a polyline vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "presentation/segment_geometry.hpp"

namespace segment_geometry_tests {

namespace {

using namespace talvex;

TEST(SegmentGeometry, PlanLineEdgeCases) {
    float a = 7, b = 8, c = 9;
    bool deg = false;
    LINFUN({1, 2, 0}, {1, 2, 5}, a, b, c, deg);
    EXPECT_TRUE(deg);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(c, 9);
    LINFUN({0, 0, 0}, {2, 1, 0}, a, b, c, deg);
    EXPECT_FALSE(deg);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0);
    // y = x: exact on the line; one ulp off is not.
    LINFUN({0, 0, 0}, {1, 1, 0}, a, b, c, deg);
    EXPECT_TRUE(ONLIN(a, b, c, {0.3f, 0.3f, 0}));
    EXPECT_FALSE(ONLIN(a, b, c, {0.3f, std::nextafter(0.3f, 1.0f), 0}));

    // Lens tests: ends accepted, the line beyond rejected, the lens off the line accepted.
    struct Lens {
        Vec3 p;
        bool in;
    };
    const Lens lens[] = {{{0, 0, 9}, true}, {{10, 0, -3}, true}, {{10.001f, 0, 0}, false}, {{5, 8, 0}, true}, {{5, 8.7f, 0}, false}, {{-0.001f, 0, 0}, false}};
    for (const Lens& l : lens) EXPECT_EQ(ONELXY({0, 0, 0}, {10, 0, 0}, l.p), l.in);
    EXPECT_TRUE(ONELEM({0, 0, 0}, {0, 0, 10}, {0, 0, 10}));
    EXPECT_FALSE(ONELEM({0, 0, 0}, {0, 0, 10}, {0, 0, 10.01f}));

    // PARAL on coefficient pairs of two lines.
    struct Par {
        Vec3 p1, p2, q1, q2;
        bool parallel;
    };
    const Par pars[] = {{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, true},
                        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, false},
                        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false},
                        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, false}};
    for (const Par& p : pars) {
        float a1, b1, c1, a2, b2, c2;
        LINFUN(p.p1, p.p2, a1, b1, c1, deg);
        LINFUN(p.q1, p.q2, a2, b2, c2, deg);
        const float pa[2] = {a1, a2}, pb[2] = {b1, b2};
        EXPECT_EQ(PARAL(pa, pb), p.parallel);
    }
    // COLIN with c1 = c2 = 0 is the exact parallel test.
    const float ca[2] = {1, 2}, cb[2] = {-1, -2}, c0[2] = {0, 0}, cb2[2] = {-1, -2.0001f};
    EXPECT_TRUE(COLIN(ca, cb, c0));
    EXPECT_FALSE(COLIN(ca, cb2, c0));
    const float cc[2] = {3, 6};
    EXPECT_TRUE(COLIN(ca, cb, cc));
    float x = 0, y = 0;
    const float sa[2] = {1, 1}, sb[2] = {1, -1}, sc[2] = {3, 1};
    SOTLEQ(sa, sb, sc, x, y);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 1);
}

TEST(SegmentGeometry, VerticalDistanceAboveAPoint) {
    struct Case {
        float z1;
        float z2, d;
    };
    // A vertical second segment from 2 to 5 m: the end nearer to z1, a tie the second end.
    for (const Case& c : {Case{4.0f, 5.0f, 1.0f}, Case{3.5f, 5.0f, 1.5f}}) {
        float z1 = 0, z2 = 0, d = 0;
        VERDIS({0, 0, c.z1}, {10, 0, c.z1}, {5, 0, 2}, {5, 0, 5}, {5, 0, 0}, z1, z2, d);
        EXPECT_FLOAT_EQ(z2, c.z2);
        EXPECT_FLOAT_EQ(d, c.d);
    }
    float z1 = -1, z2 = -1, d = -1;
    VERDIS({3, 3, 0}, {3, 3, 9}, {0, 0, 0}, {1, 1, 1}, {3, 3, 0}, z1, z2, d);
    EXPECT_EQ(d, -1);  // a vertical first segment sets nothing
    VERDIS({0, 0, 0}, {0, 10, 10}, {-5, 5, 3}, {5, 5, 3}, {0, 5, 0}, z1, z2, d);
    EXPECT_FLOAT_EQ(z1, 5);
    EXPECT_FLOAT_EQ(d, 2);
}

// The exact minimum in double precision: golden-section search over the
// parameter on the first segment, with the nearest point of the second.
double brute(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    auto point_seg = [&](double s) {
        double p[3], u[3], w[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = a[i] + s * (double(b[i]) - a[i]);
            u[i] = double(d[i]) - c[i];
            w[i] = p[i] - c[i];
        }
        const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
        double t = uu > 0 ? (w[0] * u[0] + w[1] * u[1] + w[2] * u[2]) / uu : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        double r = 0;
        for (int i = 0; i < 3; ++i) r += (w[i] - t * u[i]) * (w[i] - t * u[i]);
        return std::sqrt(r);
    };
    // The distance is convex in s.
    double lo = 0, hi = 1;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        (point_seg(m1) < point_seg(m2) ? hi : lo) = point_seg(m1) < point_seg(m2) ? m2 : m1;
    }
    return std::min({point_seg(0.5 * (lo + hi)), point_seg(0), point_seg(1)});
}

TEST(SegmentGeometry, SegmentDistanceAgainstBruteForce) {
    std::mt19937 gen(2024);
    std::uniform_real_distribution<float> u(-100.0f, 100.0f);
    int checked = 0;
    for (int n = 0; checked < 10000 && n < 100000; ++n) {
        const Vec3 a{u(gen), u(gen), u(gen)}, b{u(gen), u(gen), u(gen)}, c{u(gen), u(gen), u(gen)},
            d{u(gen), u(gen), u(gen)};
        const Vec3 e1 = UNIVEC(VECP12(a, b)), e2 = UNIVEC(VECP12(c, d));
        if (std::fabs(SVECPR(e1, e2)) > 0.999f) continue;
        float dist = 0;
        Vec3 x1{}, x2{};
        SEG_SEG_DISTANCE(a, b, c, d, dist, x1, x2);
        const double truth = brute(a, b, c, d);
        ASSERT_NEAR(dist, truth, 1e-3) << n;
        // The points lie on their segments and are that far apart.
        EXPECT_NEAR(std::sqrt(double(SVECPR(VECP12(x1, x2), VECP12(x1, x2)))), truth, 2e-3);
        ++checked;
    }
    EXPECT_EQ(checked, 10000);
}

TEST(SegmentGeometry, SegmentDistanceClosedForms) {
    struct Case {
        Vec3 a, b, c, d;
        float dist;
    };
    const float h = 7.5f;
    const Case cases[] = {
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, h}, {0, 1, h}, h},      // skew, perpendicular meets both
        {{0, 0, 0}, {10, 0, 0}, {2, 3, 0}, {12, 3, 0}, 3.0f},   // parallel side by side
        {{0, 0, 0}, {10, 0, 0}, {14, 0, 0}, {20, 0, 0}, 4.0f},  // collinear with a gap
        {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, 0.0f}  // crossing
    };
    for (const Case& c : cases) {
        float dist = -1;
        Vec3 x1{}, x2{};
        SEG_SEG_DISTANCE(c.a, c.b, c.c, c.d, dist, x1, x2);
        EXPECT_NEAR(dist, c.dist, 1e-5f);
        if (c.dist == 0.0f) {
            EXPECT_NEAR(x1[0], 5.0f, 1e-5f);
            EXPECT_NEAR(x1[0], x2[0], 1e-5f);
            EXPECT_NEAR(x1[1], x2[1], 1e-5f);
        }
    }
}

TEST(SegmentGeometry, SignedHorizontalDistanceNearAVertex) {
    struct Case {
        Vec3 p, a, b, c;
        int code;
        float d;
        int status;
    };
    const Case cases[] = {
        {{12, -3, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, 0, -3.0f, 0},
        {{12, 3, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, 0, 3.0f, 0},
        {{12, -2, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0, -std::sqrt(8.0f), 0},
        {{-2, 1, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1, 10000.0f, 1},
        {{25, 1, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 0}, -1, 10000.0f, 2},
    };
    for (const Case& c : cases) {
        float d = 0;
        Vec3 cl{};
        int off = 9, st = -9;
        DITOLA(c.p, c.a, c.b, c.c, c.code, d, cl, off, st);
        EXPECT_EQ(st, c.status);
        EXPECT_NEAR(d, c.d, 1e-4f);
    }
    float d = 0;
    Vec3 cl{};
    int off = 9, st = -9;
    DITOLA({12, -2, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0, d, cl, off, st);
    EXPECT_EQ(cl, (Vec3{10, 0, 0}));
    DITOLA({12, -3, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, 0, d, cl, off, st);
    EXPECT_EQ(off, 0);
    EXPECT_NEAR(cl[0], 12.0f, 1e-5f);
}

}  // namespace

}  // namespace segment_geometry_tests
