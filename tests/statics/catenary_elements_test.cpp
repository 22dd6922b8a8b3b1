// ctest-labels: statics-elements
// Cable elements against the closed-form elastic catenary, the published
// OC3-Hywind mooring line, and the small angle helpers.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statics/catenary_elements.hpp"
#include "statics/catenary_truth.hpp"
#include "support/captured.hpp"

namespace catenary_elements_tests {

using namespace talvex;

namespace {

// Holds the seven outputs MLOCAB writes through references, each starting at zero.
struct Out {
    float t1 = 0, t2 = 0, h2 = 0, v2 = 0, dx = 0, dz = 0, slen = 0;
};

// Passes the end force (H, V1), weight W, unstretched length S and stiffness EA in MLOCAB's order,
// with T1 first among the outputs, and returns them bundled so each test compares fields by name.
Out mlocab(float H, float V1, float W, float S, float EA) {
    Out o;
    MLOCAB(o.t1, H, V1, W, S, EA, o.t2, o.h2, o.v2, o.dx, o.dz, o.slen);
    return o;
}

// MLOCAB's end-1 force (H, V1) is minus the tension along the direction of
// travel: Hc = -H, Vb = -V1.
catenary_truth::State truth(float H, float V1, float W, float S, float EA) {
    return catenary_truth::along(-double(H), -double(V1), W, EA, S);
}

// Positions are judged against the largest of |x|, |z| and S, so a run or rise near zero still
// gets a length-sized tolerance. T1 must equal the resultant of the given end force, and end 2
// must balance the element: H reversed, and vertical W S - V1. For example W = 100, S = 50, V1 =
// -5e4 gives 5e3 + 5e4 = 5.5e4.
void expect_matches_truth(const Out& o, float H, float V1, float W, float S, float EA, double tol) {
    const auto t = truth(H, V1, W, S, EA);
    const double scale = std::max({std::fabs(t.x), std::fabs(t.z), double(S)});
    EXPECT_NEAR(o.dx, t.x, tol * scale);
    EXPECT_NEAR(o.dz, t.z, tol * scale);
    EXPECT_NEAR(o.slen, t.stretched, tol * S);
    EXPECT_NEAR(o.t1, std::hypot(double(H), double(V1)), tol * t.t);
    EXPECT_NEAR(o.t2, t.t, tol * t.t);
    EXPECT_FLOAT_EQ(o.h2, -H);
    EXPECT_NEAR(o.v2, W * S - V1, 1e-6 * t.t);
}

}  // namespace

// Covers both signs of H and V1, zero V1, short to long elements and light to heavy weight: 4 × 5
// × 3 × 2 = 120 cases, each held to 1e-5 of the closed form.
TEST(Mlocab, GridAgainstClosedForm) {
    const float EA = 5e8f;
    for (float H : {-2e5f, -3e4f, 3e4f, 2e5f})
        for (float V1 : {-4e5f, -5e4f, 0.0f, 5e4f, 3e5f})
            for (float S : {5.0f, 50.0f, 400.0f})
                for (float W : {100.0f, 1500.0f}) {
                    SCOPED_TRACE(testing::Message() << "H " << H << " V1 " << V1 << " S " << S
                                                    << " W " << W);
                    expect_matches_truth(mlocab(H, V1, W, S, EA), H, V1, W, S, EA, 1e-5);
                }
}

// With zero vertical force at the touchdown, t1 is |H| and v2 is W S alone: 698.094 × 767.4145 ≈
// 535727.5.
TEST(Mlocab, Oc3HywindSuspendedLine) {
    // Suspended part of the OC3-Hywind line from its touchdown point.
    const Out o = mlocab(-736938.3f, 0.0f, 698.094f, 767.4145f, 384.243e6f);
    EXPECT_NEAR(o.t1, 736938.3, 0.5);
    EXPECT_NEAR(o.t2, 911088.4, 0.5);
    EXPECT_NEAR(o.v2, 535727.5, 0.5);
    EXPECT_NEAR(o.dx, 713.626, 2e-3);
    EXPECT_NEAR(o.dz, 250.000, 2e-3);
    EXPECT_NEAR(o.slen, 769.007, 2e-3);
}

// A negative weight with both end forces reversed gives the heavy element's tensions and stretched
// length, with run and rise negated. v2 still follows W S - V1, here -48000 - V1.
TEST(Mlocab, BuoyantElementIsTheTurnedElement) {
    for (auto [H, V1] : {std::pair{-3e4f, -5e4f}, std::pair{2e5f, 1e4f}, std::pair{-1e4f, 2e5f}}) {
        const Out b = mlocab(H, V1, -800.0f, 60.0f, 1e9f);
        const Out t = mlocab(-H, -V1, 800.0f, 60.0f, 1e9f);
        EXPECT_FLOAT_EQ(b.t1, t.t1);
        EXPECT_FLOAT_EQ(b.t2, t.t2);
        EXPECT_FLOAT_EQ(b.slen, t.slen);
        EXPECT_FLOAT_EQ(b.dx, -t.dx);
        EXPECT_FLOAT_EQ(b.dz, -t.dz);
        EXPECT_FLOAT_EQ(b.h2, -H);
        EXPECT_FLOAT_EQ(b.v2, -800.0f * 60.0f - V1);
    }
}

// With no weight the element lies along its end force. T1 = hypot(3e5, 4e5) = 5e5, giving
// direction cosines 0.6 and 0.8, and a stretched length of S (1 + T1/EA) = 100.5.
TEST(Mlocab, WeightlessElementIsStraight) {
    const float H = -3e5f, V1 = -4e5f, S = 100.0f, EA = 1e8f;  // T1 = 5e5
    const Out o = mlocab(H, V1, 0.0f, S, EA);
    const double len = S * (1.0 + 5e5 / EA);
    EXPECT_NEAR(o.slen, len, 1e-5 * len);
    EXPECT_NEAR(o.dx, 0.6 * len, 1e-5 * len);
    EXPECT_NEAR(o.dz, 0.8 * len, 1e-5 * len);
    EXPECT_FLOAT_EQ(o.t2, 5e5f);
}

TEST(Mlocab, StraightAndCatenaryBranchesMeetAtTheThreshold) {
    // r = W S / (T1 + T2) just below and just above 1e-4 on a steep element.
    const float H = -2e4f, V1 = -1e5f, S = 10.0f, EA = 1e9f;
    const float T = std::hypot(H, V1);
    // W0 puts W S / (2 T) exactly at 1e-4. Here T ≈ 101980, so W0 ≈ 2.04, and the factors 0.999
    // and 1.001 land just either side of it.
    const float W0 = 2.0f * T * 1e-4f / S;
    for (float f : {0.999f, 1.001f}) {
        SCOPED_TRACE(f);
        const float W = W0 * f;
        const Out o = mlocab(H, V1, W, S, EA);
        const auto t = truth(H, V1, W, S, EA);
        EXPECT_NEAR(o.dx, t.x, 1e-5 * S);
        EXPECT_NEAR(o.dz, t.z, 1e-5 * S);
        EXPECT_NEAR(o.slen, t.stretched, 1e-5 * S);
        EXPECT_NEAR(o.t2, t.t, 1e-5 * t.t);
    }
    const Out below = mlocab(H, V1, W0 * 0.999f, S, EA);
    const Out above = mlocab(H, V1, W0 * 1.001f, S, EA);
    // Besides each side matching the truth, the two sides must agree with each other, so changing
    // formula at the threshold makes no jump above 1e-5 S.
    EXPECT_NEAR(below.dx, above.dx, 1e-5 * S);
    EXPECT_NEAR(below.dz, above.dz, 1e-5 * S);
}

TEST(Mlocab, SteepDownwardElementUsesTheStableLogarithm) {
    // The rest of the line pulls end 1 upward and the element keeps running
    // down: V1/T1 >= 0.9 and (W S - V1)/T2 <= -0.9.
    const float H = -500.0f, V1 = 2e5f, W = 300.0f, S = 40.0f, EA = 2e9f;
    const Out o = mlocab(H, V1, W, S, EA);
    ASSERT_TRUE(std::isfinite(o.dx) && std::isfinite(o.dz));
    // The logarithm of the other form, evaluated in double.
    const double t1 = std::hypot(double(H), double(V1));
    const double wt = double(W) * S;
    const double t2 = std::hypot(double(H), wt - V1);
    // The run integral is written as a logarithm of a ratio and evaluated in double. Here t1 - V1
    // is about H²/(2 V1) = 0.625, and double keeps enough digits of it.
    const double g = std::log((wt - V1 + t2) / (t1 - V1));
    // The run is the catenary part plus the elastic part, scaled by -H because H is minus the
    // tension's horizontal component.
    const double dx = -double(H) * (g / W + S / double(EA));
    EXPECT_NEAR(o.dx, dx, 1e-4 * std::fabs(dx));
    expect_matches_truth(o, H, V1, W, S, EA, 1e-5);
}

// The weight reaches CABEL2 as components along the angle Z, -w cos Z and w sin Z. Z equal to phi
// or 0.05 off it checks that the load is resolved against Z. The reference splits T as T sin phi
// horizontally and T cos phi vertically, so phi is measured from the vertical.
TEST(Cabel2, PureGravityEqualsTheCatenaryFromTheStartState) {
    const float w = 900.0f, S = 25.0f, EA = 6e8f;
    for (float phi : {0.3f, 1.2f, 2.0f, -0.7f})
        for (float T : {2e4f, 3e5f})
            for (float Z : {phi, phi + 0.05f}) {
                SCOPED_TRACE(testing::Message() << phi << " " << T << " " << Z);
                float chord, chdir, phi2, t2, slen;
                CABEL2(phi, T, S, -w * std::cos(Z), w * std::sin(Z), Z, EA, chord, chdir, phi2, t2,
                       slen);
                const auto t = catenary_truth::along(T * std::sin(double(phi)),
                                                     T * std::cos(double(phi)), w, EA, S);
                EXPECT_NEAR(chord, std::hypot(t.x, t.z), 1e-5 * S);
                EXPECT_NEAR(chdir, std::atan2(t.x, t.z), 2e-5);
                EXPECT_NEAR(phi2, t.phi, 2e-5);
                EXPECT_NEAR(t2, t.t, 1e-5 * t.t);
                EXPECT_NEAR(slen, t.stretched, 1e-5 * S);
            }
}

TEST(Cabel1, FailuresAndTheirListings) {
    float chord = -1, chdir = -1, phi2 = -1, t2 = 77.0f, slen = -1;
    int status = 5;
    {  // the tangential load takes the whole tension
        e2e::CapturedUnit out;
        // QT 100 over S 10 removes 1000 from T1 = 1000, leaving T2 = 0. The call ends with status
        // -10 and the listing.
        CABEL1(0.2f, 1000.0f, 10.0f, 100.0f, 0.0f, 0.0f, 1e8f, 1, chord, chdir, phi2, t2, slen, 1,
               out.unit(), status);
        EXPECT_EQ(status, -10);
        EXPECT_EQ(out.text(),
                  "\n     ** Error in routine CABEL1 **\n     TOO LOW TENSION \n\n"
                  "     T1    = 0.1000E+04\n     T2    = 0.0000E+00\n"
                  "     S     = 0.1000E+02\n     QT    = 0.1000E+03\n");
    }
    {  // zero tension: the T2 line shows what T2 held
        e2e::CapturedUnit out;
        t2 = 77.0f;
        // A zero T1 fails with the same code, but t2 keeps its 77, and print switch 0 writes
        // nothing.
        CABEL1(0.2f, 0.0f, 10.0f, 1.0f, 0.0f, 0.0f, 1e8f, 1, chord, chdir, phi2, t2, slen, 0,
               out.unit(), status);
        EXPECT_EQ(status, -10);
        EXPECT_EQ(t2, 77.0f);
        EXPECT_EQ(out.text(), "");  // print switch 0
    }
    {  // FN/2 above T2 but not above T1: chord and stretched length written first
        e2e::CapturedUnit out;
        status = 5;
        chord = slen = -1.0f;
        // T2 = 1000 - 60 × 10 = 400, and the listed SINALF matches FN S / (2 T2) = 1500 / 800 =
        // 1.875. Failure -11 is set after chord and slen are written, so both hold computed
        // values.
        CABEL1(0.2f, 1000.0f, 10.0f, 60.0f, 150.0f, 0.0f, 1e8f, 1, chord, chdir, phi2, t2, slen, 1,
               out.unit(), status);
        EXPECT_EQ(status, -11);
        EXPECT_FLOAT_EQ(t2, 400.0f);
        EXPECT_GT(chord, 0.0f);
        EXPECT_GT(slen, 10.0f);
        const std::string text = out.text();
        EXPECT_EQ(text.rfind("\n     ** Error in routine CABEL1 **\n"
                             "     ELEMENT DEFORMATION LIMIT EXEEDED\n\n     T1    = 0.1000E+04\n",
                             0),
                  0u);
        EXPECT_NE(text.find("     SINALF= 0.1875E+01\n"), std::string::npos);
    }
    {  // success leaves the status alone; a small k takes the series chord
        status = 5;
        // k = FN S / (2 T) = 100 / 2e6 = 5e-5 is small. The chord is then S (1 + T/EA) times 1 -
        // k²/6, and the end turns by twice the chord's angle.
        CABEL1(0.0f, 1e6f, 10.0f, 0.0f, 10.0f, 0.0f, 1e12f, 1, chord, chdir, phi2, t2, slen, 1, -1,
               status);
        EXPECT_EQ(status, 5);
        const double k = 0.5 * 100.0 / 1e6;
        EXPECT_NEAR(chord, 10.0 * (1.0 + 1e-6) * (1.0 - k * k / 6.0), 1e-6);
        EXPECT_NEAR(chdir, -std::asin(k), 1e-6);
        EXPECT_NEAR(phi2, -2.0 * std::asin(k), 1e-6);
    }
}

TEST(SmallAngleRoutines, EdgeCases) {
    // Differences are wrapped by a whole turn: 3 - (-3) = 6 becomes 6 - 2π, about -0.283, while
    // 0.5 - 0.2 needs no wrap.
    EXPECT_NEAR(ANGDIF(3.0f, -3.0f), 6.0 - 2.0 * M_PI, 1e-6);
    EXPECT_NEAR(ANGDIF(-3.0f, 3.0f), 2.0 * M_PI - 6.0, 1e-6);
    EXPECT_NEAR(ANGDIF(0.5f, 0.2f), 0.3, 1e-7);
    float a = -3.0f, b = 3.0f;
    // A lying more than π from b is moved by 2π towards it, -3 to about 3.2832; b and already
    // close pairs are left unchanged.
    ANGESI(a, b);
    EXPECT_FLOAT_EQ(a, 3.2831855f);
    EXPECT_FLOAT_EQ(b, 3.0f);
    a = 0.0f;
    b = -1.0f;
    ANGESI(a, b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, -1.0f);
    float x2, z2;
    // The offset (0, 7) added to (4, -10) gives (4, -3).
    ELCOOR(4.0f, -10.0f, 0.0f, 7.0f, x2, z2);
    EXPECT_FLOAT_EQ(x2, 4.0f);
    EXPECT_FLOAT_EQ(z2, -3.0f);
    float u[2], v[2] = {2.0f, 3.0f};
    // ANGUV2 gives the unit vector at the angle, and DOTPR2 its two-component dot product with v.
    ANGUV2(0.5f, u);
    EXPECT_FLOAT_EQ(u[0], std::cos(0.5f));
    EXPECT_FLOAT_EQ(u[1], std::sin(0.5f));
    EXPECT_FLOAT_EQ(DOTPR2(u, v), 2.0f * std::cos(0.5f) + 3.0f * std::sin(0.5f));
}

}  // namespace catenary_elements_tests
