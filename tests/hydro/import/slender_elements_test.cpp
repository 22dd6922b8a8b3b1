// ctest-labels: slender_model
// Element hydrodynamics of the slender-element model: the interpolation and
// the RMS integral against hand values, a single column's drag
// linearisation against the closed form, and the geometric properties of
// pontoons, columns and cylinders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "hydro/import/slender_elements.hpp"
#include "support/captured.hpp"

namespace talvex::slender_elements_tests {
namespace {

// PI is passed to the element routines as their π. RHO is the density used in the closed forms
// below.
constexpr float PI = 3.1415927f;
constexpr float RHO = 1025.0f;

// ---- LININ and RESPONSE_RMS ------------------------------------------------

TEST(SlenderLinin, InterpolatesAndExtrapolatesLinearly) {
    // Slope 10 on [1, 2] and -10 on [2, 4]. Points outside the table follow the end segments: 0
    // gives 0 and 5 gives -10. At 3, halfway between 20 and 0, the result is 10.
    const float x[] = {1.0f, 2.0f, 4.0f};
    const float y[] = {10.0f, 20.0f, 0.0f};
    const float xnew[] = {0.0f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f};
    const float expected[] = {0.0f, 10.0f, 15.0f, 20.0f, 10.0f, 0.0f, -10.0f};
    float ynew[7] = {};
    ASSERT_TRUE(LININ(3, x, y, 7, xnew, ynew));
    for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(ynew[k], expected[k]) << "xnew " << xnew[k];
    // A single value may lie anywhere.
    const float v = 3.5f;
    float one = 0.0f;
    // 3.5 lies on the last segment: 20 - 10·1.5 = 5.
    ASSERT_TRUE(LININ(3, x, y, 1, &v, &one));
    EXPECT_FLOAT_EQ(one, 5.0f);
}

TEST(SlenderLinin, ErrorsAreWrittenOnUnit6AndGiveNoRmsValue) {
    const float good_x[] = {0.5f, 0.7f, 1.0f};
    const float ones[] = {1.0f, 1.0f, 1.0f};
    const float ws[] = {0.5f, 1.0f};
    const float ss[] = {2.0f, 2.0f};
    float sigma = -1.0f;
    // Baseline: modulus 1 on spectrum 2 over [0.5, 1.0] gives sqrt(2·1·0.5) = 1.
    RESPONSE_RMS(3, ones, good_x, 2, ss, ws, sigma);
    EXPECT_FLOAT_EQ(sigma, 1.0f);

    // A repeated 0.7 in the table, and spectrum frequencies that fall from 0.9 to 0.6.
    const float flat_x[] = {0.5f, 0.7f, 0.7f};
    const float bad_w[] = {0.9f, 0.6f};
    const struct {
        const char* name;
        int n;
        const float* x;
        const float* w;
        std::string text;
    } cases[] = {
        {"one point", 1, good_x, ws, "          *** ERROR IN LININ *** N1=   1\n"},
        {"table not increasing", 3, flat_x, ws,
         "          *** ERROR IN LININ *** \nARGUMENTS NOT IN INCREASING ORDER  2  3 0.700 0.700 0.000\n"},
        {"spectrum not increasing", 3, good_x, bad_w,
         "          *** ERROR IN LININ *** \nARGUMENTS NOT IN INCREASING ORDER  1  2 0.900 0.600-0.300\n"},
    };
    // Each bad input writes LININ's lines on unit 6 and leaves sigma at 0, not at the -1 set
    // before.
    for (const auto& c : cases) {
        sigma = -1.0f;
        const std::string out = e2e::captured([&] { RESPONSE_RMS(c.n, ones, c.x, 2, ss, c.w, sigma); }, 6);
        EXPECT_EQ(out, c.text) << c.name;
        EXPECT_EQ(sigma, 0.0f) << c.name;
    }
}

TEST(SlenderResponseRms, RectangularSpectrumAndExtrapolation) {
    // Modulus 1 on a rectangular spectrum S0 over [w1, w2]: sqrt(S0 (w2 - w1)).
    const float grid[] = {0.2f, 0.6f, 1.4f, 2.0f};
    const float ones[] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> ws, ss;
    // 21 points from 0.5 to 1.3 by 0.04 span 0.8, and the trapezoid is exact for a constant 3.
    for (int j = 0; j <= 20; ++j) {
        ws.push_back(0.5f + 0.04f * static_cast<float>(j));
        ss.push_back(3.0f);
    }
    float sigma = 0.0f;
    RESPONSE_RMS(4, ones, grid, 21, ss.data(), ws.data(), sigma);
    EXPECT_NEAR(sigma, std::sqrt(3.0 * 0.8), 1e-5);

    // A modulus 2w - 1 given on [0.5, 1.0] and extrapolated to 0.2 (-0.6,
    // squared as it is) and 1.5 (2.0): sqrt(0.5 (0.36 + 4.0) 1.3).
    const float x[] = {0.5f, 0.7f, 1.0f};
    const float y[] = {0.0f, 0.4f, 1.0f};
    const float w2[] = {0.2f, 1.5f};
    const float s2[] = {1.0f, 1.0f};
    // With only the two end points, the trapezoid is 0.5·((-0.6)² + 2.0²)·(1.5 - 0.2).
    RESPONSE_RMS(3, y, x, 2, s2, w2, sigma);
    EXPECT_NEAR(sigma, std::sqrt(0.5 * (0.36 + 4.0) * 1.3), 1e-5);

    // Fewer than two spectrum points: 0, without interpolation.
    RESPONSE_RMS(3, y, x, 1, s2, w2, sigma);
    // Set to 0 with one spectrum point, although sigma held the previous result.
    EXPECT_EQ(sigma, 0.0f);
}

// ---- element loads -------------------------------------------------------------

struct Loads {
    // Output of one element: complex force per frequency and degree of freedom, and a 6×6 real
    // damping matrix per frequency.
    ElementForce force;
    ElementDamping damp;
};

// Wave frequencies with their deep-water wave numbers k = ω²/g, plus a spectrum on its own
// frequency grid (wspec, sspec).
struct Sea {
    std::vector<float> omega, wavek, wspec, sspec;
    explicit Sea(std::vector<float> w, std::vector<float> ws, std::vector<float> ss)
        : omega(std::move(w)), wspec(std::move(ws)), sspec(std::move(ss)) {
        for (float v : omega) wavek.push_back(v * v / 9.81f);
    }
    int nfre() const { return static_cast<int>(omega.size()); }
    int nspec() const { return static_cast<int>(wspec.size()); }
};

// A broad sea on six frequencies.
Sea broad_sea() {
    // A Gaussian spectrum with peak 2 at 0.8 rad/s, sampled at 12 points from 0.35 to 1.45.
    std::vector<float> ws, ss;
    for (int j = 0; j < 12; ++j) {
        const float w = 0.35f + 0.1f * static_cast<float>(j);
        ws.push_back(w);
        ss.push_back(2.0f * std::exp(-8.0f * (w - 0.8f) * (w - 0.8f)));
    }
    return Sea({0.3f, 0.5f, 0.7f, 0.9f, 1.2f, 1.5f}, ws, ss);
}

// Motions of direction 1 that move every point of the vessel.
std::unique_ptr<SlenderRaoTable> moving_vessel(int nfre) {
    // Only direction 1 is filled. The real part grows with the degree of freedom and falls with
    // the frequency. The imaginary part is 0.3 for translations and 0.004 for rotations, less 0.01
    // per frequency index.
    auto rao = std::make_unique<SlenderRaoTable>();
    for (int f = 1; f <= nfre; ++f)
        for (int k = 1; k <= 6; ++k)
            (*rao)(f, 1, k) = {0.1f * static_cast<float>(k) / static_cast<float>(f),
                               (k <= 3 ? 0.3f : 0.004f) - 0.01f * static_cast<float>(f)};
    return rao;
}

// Runs SLCYLD for one cylinder between two ends, with drag term dcd and heading beta. trace and
// unit choose the trace level and the output unit.
std::unique_ptr<Loads> cylinder(float x1, float y1, float z1, float x2, float y2, float z2, float dcd,
                                float beta, const Sea& sea, const SlenderRaoTable& rao, int trace = 0,
                                int unit = 6) {
    auto out = std::make_unique<Loads>();
    SLCYLD(x1, y1, z1, x2, y2, z2, 0.0f, dcd, 1.0f, beta, sea.omega.data(), sea.nfre(), PI, 9.81f, RHO, trace,
           unit, 1, sea.wavek.data(), SLENDER_SEGMENTS, rao, sea.nspec(), sea.sspec.data(), sea.wspec.data(),
           out->force, out->damp);
    return out;
}

// Both ends sit at depth z. The four coefficients are passed to SLPOND as fv2, fh2, fh1, fv1, so
// callers switch the vertical drag with fv1 (10 or 0 below).
std::unique_ptr<Loads> pontoon(float x1, float y1, float x2, float y2, float z, float zref, float fh1, float fh2,
                               float fv1, float fv2, float beta, const Sea& sea, const SlenderRaoTable& rao) {
    auto out = std::make_unique<Loads>();
    SLPOND(x1, y1, z, x2, y2, z, zref, fv2, fh2, fh1, fv1, beta, sea.omega.data(), PI, 9.81f, RHO, 0, 6, 1,
           sea.nfre(), sea.wavek.data(), SLENDER_SEGMENTS, rao, sea.nspec(), sea.sspec.data(), sea.wspec.data(),
           out->force, out->damp);
    return out;
}

// Largest magnitude over all forces and damping entries for frequencies 1 to nfre.
float largest(const Loads& l, int nfre) {
    float m = 0.0f;
    for (int f = 1; f <= nfre; ++f)
        for (int r = 1; r <= 6; ++r) {
            m = std::max(m, std::abs(l.force(f, r)));
            for (int c = 1; c <= 6; ++c) m = std::max(m, std::fabs(l.damp(f, r, c)));
        }
    return m;
}

// The tolerance is relative to the largest entry of either result, so near-zero entries are not
// held to their own relative error.
void expect_same(const Loads& a, const Loads& b, int nfre, double rel, const char* what) {
    const double scale = std::max(largest(a, nfre), largest(b, nfre));
    for (int f = 1; f <= nfre; ++f)
        for (int r = 1; r <= 6; ++r) {
            EXPECT_NEAR(std::abs(a.force(f, r) - b.force(f, r)), 0.0, rel * scale) << what << " f " << f << " k " << r;
            for (int c = 1; c <= 6; ++c)
                EXPECT_NEAR(a.damp(f, r, c), b.damp(f, r, c), rel * scale) << what << " damping " << r << c;
        }
}

bool all_zero(const Loads& l, int nfre) { return largest(l, nfre) == 0.0f; }

// A fixed vertical column at the origin, D cd = 10, z = -20 to 0, on a very
// narrow spectrum around 0.8 rad/s: every segment's sigma is that of its own
// velocity amplitude, so the loads have closed forms.
TEST(SlenderElements, SingleColumnDragLinearisationMatchesTheClosedForm) {
    // The spectrum is 1 at 0.7992 and 0.8008, a width of 0.0016. The middle wave frequency 0.8 is
    // index 2.
    const Sea sea({0.7992f, 0.8f, 0.8008f}, {0.7992f, 0.8008f}, {1.0f, 1.0f});
    // No vessel motion, so the relative velocity is the wave velocity alone.
    const SlenderRaoTable still{};
    const auto l = cylinder(0, 0, -20, 0, 0, 0, 10.0f, 0.0f, sea, still);

    // Truth in double: sigma_j from the trapezoid over the two spectrum
    // points, B_j = D cd sigma_j rho ds sqrt(2/pi), F = sum B_j i A_j(0.8).
    auto amp = [](double w, double z) { return w * std::exp(w * w / 9.81 * z); };
    double fx = 0, b11 = 0, b55 = 0, b15 = 0;
    // The reference splits the 20 m into ten 2 m segments taken at their midpoints, -19 to -1.
    for (int j = 0; j < 10; ++j) {
        const double z = -20.0 + (j + 0.5) * 2.0;
        const double sig =
            std::sqrt(0.5 * (std::pow(amp(0.7992, z), 2) + std::pow(amp(0.8008, z), 2)) * 0.0016);
        // The 2.0 is the segment length ds.
        const double B = 10.0 * sig * 1025.0 * 2.0 * std::sqrt(2.0 / M_PI);
        fx += B * amp(0.8, z);
        b11 += B;
        b15 += B * z;
        b55 += B * z * z;
    }
    const std::complex<float> F = l->force(2, 1);
    // The force is purely imaginary: the linearised drag is in phase with the wave velocity.
    EXPECT_NEAR(F.real(), 0.0, 1e-6 * fx);
    EXPECT_NEAR(F.imag(), 1482.33, 1e-4 * 1482.33);
    EXPECT_NEAR(F.imag(), fx, 1e-5 * fx);
    // A vertical column in waves along x has loads only in surge (1) and pitch (5).
    for (int k = 2; k <= 6; ++k)
        if (k != 5) {
            EXPECT_EQ(std::abs(l->force(2, k)), 0.0f) << "k " << k;
        }
    // Pitch moment about the origin: z F_x.
    EXPECT_LT(l->force(2, 5).imag(), 0.0f);

    // The damping is the same at all three frequencies because each sigma comes from the whole
    // spectrum.
    for (int f = 1; f <= 3; ++f) {
        EXPECT_NEAR(l->damp(f, 1, 1), 2921.37, 1e-5 * 2921.37);
        EXPECT_NEAR(l->damp(f, 1, 1), b11, 1e-5 * b11);
        EXPECT_NEAR(l->damp(f, 5, 5), 271262.7, 1e-5 * 271262.7);
        EXPECT_NEAR(l->damp(f, 5, 5), b55, 1e-5 * b55);
        EXPECT_NEAR(l->damp(f, 1, 5), b15, 1e-5 * std::fabs(b15));
        // The heave row and column vanish for a vertical column, and the matrix is symmetric.
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(l->damp(f, 3, i), 0.0f);
            EXPECT_EQ(l->damp(f, i, 3), 0.0f);
            for (int j = 1; j <= 6; ++j)
                EXPECT_NEAR(l->damp(f, i, j), l->damp(f, j, i), 1e-5 * b55) << i << " " << j;
        }
    }
}

// A pontoon along x, with waves along x (beta 0): no surge force or surge damping row. The
// vertical drag still gives a heave force.
TEST(SlenderElements, PontoonAlongTheWavesHasNoAxialForce) {
    const Sea sea = broad_sea();
    const auto rao = moving_vessel(sea.nfre());
    const auto l = pontoon(-30, 4, 30, 4, -18, -5, 6, 2, 10, 2, 0.0f, sea, *rao);
    for (int f = 1; f <= sea.nfre(); ++f) {
        EXPECT_EQ(std::abs(l->force(f, 1)), 0.0f);
        EXPECT_GT(std::abs(l->force(f, 3)), 0.0f);
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(l->damp(f, 1, c), 0.0f);
    }
}

// fv1 = 0 removes every vertical term, while the horizontal forces, yaw and horizontal damping
// stay bit for bit the same.
TEST(SlenderElements, PontoonWithoutVerticalDragHasNoVerticalTerms) {
    const Sea sea = broad_sea();
    const auto rao = moving_vessel(sea.nfre());
    const auto with = pontoon(-30, 4, 25, -10, -18, -5, 6, 2, 10, 2, 0.6f, sea, *rao);
    const auto without = pontoon(-30, 4, 25, -10, -18, -5, 6, 2, 0, 2, 0.6f, sea, *rao);
    for (int f = 1; f <= sea.nfre(); ++f) {
        EXPECT_EQ(std::abs(without->force(f, 3)), 0.0f);
        for (int k = 1; k <= 2; ++k) EXPECT_EQ(without->force(f, k), with->force(f, k));
        EXPECT_EQ(without->force(f, 6), with->force(f, 6));
        for (int c = 1; c <= 6; ++c) {
            EXPECT_EQ(without->damp(f, 3, c), 0.0f);
            EXPECT_EQ(without->damp(f, c, 3), 0.0f);
        }
        EXPECT_EQ(without->damp(f, 1, 1), with->damp(f, 1, 1));
        EXPECT_EQ(without->damp(f, 2, 2), with->damp(f, 2, 2));
        EXPECT_GT(with->damp(f, 3, 3), 0.0f);
    }
}

TEST(SlenderElements, CylinderGeometry) {
    const Sea sea = broad_sea();
    const int n = sea.nfre();
    const auto rao = moving_vessel(n);
    // Either end first.
    const auto a = cylinder(3, -2, -25, 14, 6, -4, 4.0f, 0.9f, sea, *rao);
    const auto b = cylinder(14, 6, -4, 3, -2, -25, 4.0f, 0.9f, sea, *rao);
    EXPECT_FALSE(all_zero(*a, n));
    expect_same(*a, *b, n, 1e-5, "ends exchanged");
    // The part above the water does not count: a column to +10 is the
    // column to 0, and an inclined cylinder is cut where it crosses z = 0.
    const auto tall = cylinder(5, 1, -20, 5, 1, 10, 8.0f, 0.4f, sea, *rao);
    const auto wet = cylinder(5, 1, -20, 5, 1, 0, 8.0f, 0.4f, sea, *rao);
    expect_same(*tall, *wet, n, 1e-6, "column cut at the water line");
    // The slant line from (0,0,-20) to (30,0,10) crosses z = 0 at x = 20, where slant_wet ends.
    const auto slant = cylinder(0, 0, -20, 30, 0, 10, 8.0f, 0.4f, sea, *rao);
    const auto slant_wet = cylinder(0, 0, -20, 20, 0, 0, 8.0f, 0.4f, sea, *rao);
    expect_same(*slant, slant_wet.operator*(), n, 1e-5, "cylinder cut at the water line");
    // Nothing below the water, no wave, or no length: no loads and no NaN.
    EXPECT_TRUE(all_zero(*cylinder(5, 1, 0, 5, 1, 5, 8.0f, 0.4f, sea, *rao), n));
    // A zero spectrum gives sigma 0 and so no linearised drag.
    const Sea calm({0.3f, 0.5f, 0.7f}, {0.3f, 0.7f}, {0.0f, 0.0f});
    EXPECT_TRUE(all_zero(*cylinder(5, 1, -20, 5, 1, 0, 8.0f, 0.4f, calm, *rao), 3));
    // A zero-length column; the next line checks a zero-length pontoon.
    EXPECT_TRUE(all_zero(*cylinder(5, 1, -20, 5, 1, -20, 8.0f, 0.4f, sea, *rao), n));
    EXPECT_TRUE(all_zero(*pontoon(3, 3, 3, 3, -10, 0, 6, 2, 10, 2, 0.0f, sea, *rao), n));
}

TEST(SlenderElements, ResultsAreClearedAtEntry) {
    const Sea sea = broad_sea();
    const SlenderRaoTable still{};
    Loads l;
    // Filled with 5s, so the check below shows whether the routine cleared the outputs before
    // adding anything.
    l.force.v.fill({5.0f, 5.0f});
    l.damp.v.fill(5.0f);
    // A column from z = 0 to 5 is entirely dry, so after clearing nothing is added.
    float z1 = 0.0f, z2 = 5.0f, x = 0.0f, y = 0.0f, x2 = 0.0f, y2 = 0.0f;
    SLCYLD(x, y, z1, x2, y2, z2, 0.0f, 1.0f, 1.0f, 0.0f, sea.omega.data(), sea.nfre(), PI, 9.81f, RHO, 0, 6, 1,
           sea.wavek.data(), SLENDER_SEGMENTS, still, sea.nspec(), sea.sspec.data(), sea.wspec.data(), l.force,
           l.damp);
    EXPECT_TRUE(all_zero(l, sea.nfre()));
    // Entries for frequency nfre + 1 keep the fill, so clearing covers frequencies 1 to nfre only.
    EXPECT_EQ(l.force(sea.nfre() + 1, 1), std::complex<float>(5.0f, 5.0f));  // beyond nfre untouched
}

// At trace level 10 SLCYLD writes its enter and leave lines, each after 100 blanks; at level 9 it
// writes nothing.
TEST(SlenderElements, TraceLinesFromLevel10) {
    const Sea sea = broad_sea();
    const SlenderRaoTable still{};
    const std::string blanks(100, ' ');
    EXPECT_EQ(e2e::captured([&](int u) { cylinder(0, 0, -5, 0, 0, 0, 1.0f, 0.0f, sea, still, 10, u); }),
              "\n\n" + blanks + "ENTER SLCYLD\n" + blanks + "LEAVE SLCYLD\n");
    EXPECT_EQ(e2e::captured([&](int u) { cylinder(0, 0, -5, 0, 0, 0, 1.0f, 0.0f, sea, still, 9, u); }), "");
}

}  // namespace
}  // namespace talvex::slender_elements_tests
