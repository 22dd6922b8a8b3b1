// ctest-labels: linedyn_fd_blocks
// The vessel's motion at the line: interpolation over frequency and
// direction by hand values, the exchanged parts, the order failures with
// their records, and the rigid-body motion at the connected node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "linedyn/fd_vessel_motion.hpp"
#include "support/captured.hpp"

namespace talvex::fd_vessel_motion_tests {
namespace {

using e2e::captured;

const std::string kDlintTable =
    "\n   *** ERROR RETURN FROM ROUTINE - DLINT  - ***\n   *** AT OR NEAR LABEL 1011, IERR =   -1   ***\n\n"
    "       ARGUMENTS NOT IN INCREASING ORDER\n";

TEST(Dlint, InterpolatesExtrapolatesAndChecksTheOrder) {
    const std::vector<float> x = {0.2f, 0.4f};
    const std::vector<double> y = {1.0, 3.0}, xi = {0.1, 0.3, 0.5};
    std::vector<double> yi(3, -9.0);
    int check = 0, status = 9;
    DLINT(y, yi, x, xi, 2, 3, check, -1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(check, 1);
    // y = 1 + 10 (x - 0.2): below, inside and above the table.
    const double want[] = {0.0, 2.0, 4.0};
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(yi[static_cast<std::size_t>(j)], want[j], 1e-6) << j;
    // At the last abscissa exactly the last value.
    const std::vector<double> at_end = {static_cast<double>(0.4f)};
    check = 0;
    DLINT(y, yi, x, at_end, 2, 1, check, -1, status);
    EXPECT_EQ(yi[0], 3.0);

    // One table point fills every target and leaves the flag unset.
    check = 0;
    DLINT(y, yi, std::span<const float>(x).first(1), xi, 1, 3, check, -1, status);
    EXPECT_EQ(yi, (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_EQ(check, 0);

    struct Case {
        std::vector<float> x;
        std::vector<double> xi;
        int label;
    };
    const Case cases[] = {{{0.2f, 0.2f, 0.4f}, {0.1, 0.3}, 1011},
                          {{0.4f, 0.2f, 0.6f}, {0.1, 0.3}, 1011},
                          {{0.2f, 0.4f, 0.6f}, {0.3, 0.3}, 1012},
                          {{0.2f, 0.4f, 0.6f}, {0.5, 0.1}, 1012}};
    for (const Case& c : cases) {
        const std::vector<double> yt(c.x.size(), 1.0);
        std::vector<double> out(c.xi.size(), -9.0);
        check = 0;
        const std::string text = captured([&](int u) {
            DLINT(yt, out, c.x, c.xi, static_cast<int>(c.x.size()), static_cast<int>(c.xi.size()), check, u, status);
        });
        EXPECT_EQ(status, -1);
        EXPECT_EQ(check, 0);
        EXPECT_EQ(out, (std::vector<double>{-9.0, -9.0}));
        std::string want_text = kDlintTable;
        if (c.label == 1012) want_text.replace(want_text.find("1011"), 4, "1012");
        EXPECT_EQ(text, want_text);
    }
    // A single target needs no order check.
    check = 0;
    const std::vector<float> x3 = {0.2f, 0.4f, 0.6f};
    const std::vector<double> y3 = {0.0, 1.0, 4.0}, one = {0.5};
    DLINT(y3, yi, x3, one, 3, 1, check, -1, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(yi[0], 2.5, 1e-6);
}

// Vessel values (2, NRD, NRF, 6): z = (re, im) chosen per direction,
// frequency and degree of freedom.
double vre(int g, int r, int m) { return 0.1 * g + 0.5 * r + m; }
double vim(int g, int r, int m) { return -0.2 * g + 0.3 * r * r - m; }

std::vector<float> vessel_values(int NRD, int NRF) {
    std::vector<float> v(static_cast<std::size_t>(2 * NRD * NRF * 6));
    for (int m = 1; m <= 6; ++m)
        for (int r = 1; r <= NRF; ++r)
            for (int g = 1; g <= NRD; ++g) {
                const std::size_t o = static_cast<std::size_t>(2 * ((g - 1) + NRD * ((r - 1) + NRF * (m - 1))));
                v[o] = static_cast<float>(vre(g, r, m));
                v[o + 1] = static_cast<float>(vim(g, r, m));
            }
    return v;
}

TEST(Tranom, InterpolatesOntoTheAnalysisFrequenciesWithThePartsExchanged) {
    const int NRD = 2, NFREQ = 3;
    const std::vector<double> omega = {0.1, 0.3, 0.5};
    for (int NRF : {2, 1}) {
        const std::vector<float> freqs = NRF == 2 ? std::vector<float>{0.2f, 0.4f} : std::vector<float>{0.3f};
        const std::vector<float> vals = vessel_values(NRD, NRF);
        std::vector<double> out(static_cast<std::size_t>(2 * NRD * NFREQ * 6)), work(2 * (NFREQ + NRF));
        int status = 9;
        TRANOM(0, NRD, NRF, NFREQ, freqs, omega, vals, out, work, static_cast<int>(work.size()), -1, status);
        ASSERT_EQ(status, 0);
        for (int m = 1; m <= 6; ++m)
            for (int f = 1; f <= NFREQ; ++f)
                for (int g = 1; g <= NRD; ++g) {
                    // Linear in the frequency index r between r = 1 at 0.2 and r = 2 at
                    // 0.4, and held at the end values outside (0.1 and 0.5).
                    const double r =
                        NRF == 1 ? 1.0 : std::clamp(1.0 + (omega[static_cast<std::size_t>(f - 1)] - 0.2) / 0.2, 1.0, 2.0);
                    const double re = NRF == 1 ? vre(g, 1, m) : vre(g, 1, m) + (r - 1) * (vre(g, 2, m) - vre(g, 1, m));
                    const double im = NRF == 1 ? vim(g, 1, m) : vim(g, 1, m) + (r - 1) * (vim(g, 2, m) - vim(g, 1, m));
                    const std::size_t o = static_cast<std::size_t>(2 * ((g - 1) + NRD * ((f - 1) + NFREQ * (m - 1))));
                    // z leaves as i conj(z): (Im z, Re z).
                    EXPECT_NEAR(out[o], im, 2e-6) << NRF << ' ' << g << ' ' << f << ' ' << m;
                    EXPECT_NEAR(out[o + 1], re, 2e-6) << NRF << ' ' << g << ' ' << f << ' ' << m;
                }
    }
    // A repeated vessel frequency: DLINT's record, then TRANOM's with 1001.
    const std::vector<float> freqs = {0.2f, 0.2f};
    const std::vector<float> vals = vessel_values(NRD, 2);
    std::vector<double> out(static_cast<std::size_t>(2 * NRD * NFREQ * 6)), work(10);
    int status = 9;
    const std::string text = captured([&](int u) {
        TRANOM(0, NRD, 2, NFREQ, freqs, omega, vals, out, work, 10, u, status);
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(text, kDlintTable +
                        "\n   *** ERROR RETURN FROM ROUTINE - TRANOM - ***\n   *** AT OR NEAR LABEL 1001, IERR =   -1   ***\n\n");
}

// Three nodes of three degrees of freedom; the anchor's are constraints
// 1-3, the last node's (connected to vessel 1) constraints 4-6.
struct Nodes {
    std::vector<int> start = {1, 4, 7, 10};
    std::vector<int> eq = {-1, -2, -3, 1, 2, 3, -4, -5, -6};
    std::vector<int> marks = {0, 0, 1};
    std::vector<double> coords = {0, 0, -100, 50, 0, -50, 140, 50, 0};
    std::vector<double> offset = {100, 50, 0, 0, 0, 0};
};

// The motion (2, NWDIR = 1, NFREQ = 1, 6) with real parts q and imaginary
// parts 2 q.
std::vector<double> motion(const std::vector<double>& q) {
    std::vector<double> r(12);
    for (std::size_t m = 0; m < 6; ++m) {
        r[2 * m] = q[m];
        r[2 * m + 1] = 2.0 * q[m];
    }
    return r;
}

TEST(Crepma, RigidBodyMotionAboutTheVesselReferencePoint) {
    struct Case {
        std::vector<double> node, q, want;  // want: x, y, z of the connected node (real parts)
    };
    const Case cases[] = {
        {{100, 50, 0}, {1.5, -2.0, 0.5, 0.3, 0.2, 0.1}, {1.5, -2.0, 0.5}},  // zero lever arm: the translations
        {{100, 50, 1}, {0, 0, 0, 1, 0, 0}, {0, -1, 0}},                     // r = (0, 0, 1), theta1 = 1
        {{140, 50, 0}, {0, 0, 0, 0, 0, 1}, {0, 40, 0}},                     // arm from the reference point: 40
        {{103, 54, 7}, {1, 2, 3, 0.1, 0.2, 0.3}, {1 + 0.2 * 7 - 0.3 * 4, 2 + 0.3 * 3 - 0.1 * 7, 3 + 0.1 * 4 - 0.2 * 3}},
    };
    for (const Case& c : cases) {
        Nodes n;
        for (int k = 0; k < 3; ++k) n.coords[static_cast<std::size_t>(6 + k)] = c.node[static_cast<std::size_t>(k)];
        const std::vector<double> rp = motion(c.q);
        std::vector<double> pm(2 * 6, 9.0);
        int status = 9;
        CREPMA(0, 2, 1, 6, 3, n.eq, n.start, n.marks, n.coords, rp, pm, n.offset, 0, -1, status);
        ASSERT_EQ(status, 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(pm[static_cast<std::size_t>(2 * k)], 0.0);  // the anchor's constraints
            EXPECT_EQ(pm[static_cast<std::size_t>(2 * k + 1)], 0.0);
            EXPECT_NEAR(pm[static_cast<std::size_t>(2 * (3 + k))], c.want[static_cast<std::size_t>(k)], 1e-12);
            EXPECT_NEAR(pm[static_cast<std::size_t>(2 * (3 + k) + 1)], 2.0 * c.want[static_cast<std::size_t>(k)], 1e-12);
        }
    }
    // Seven degrees of freedom at the connected node.
    Nodes n;
    n.start = {1, 4, 7, 14};
    n.eq.resize(13, 0);
    std::vector<double> pm(12), rp = motion({1, 1, 1, 0, 0, 0});
    int status = 9;
    const std::string text = captured([&](int u) {
        CREPMA(0, 2, 1, 6, 3, n.eq, n.start, n.marks, n.coords, rp, pm, n.offset, 0, u, status);
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(text,
              "\n *** Too many dofs at intermediate node     3\n"
              "\n   *** ERROR RETURN FROM ROUTINE - CREPMA - ***\n   *** AT OR NEAR LABEL 1000, IERR =   -1   ***\n\n");
}

TEST(Tradir, ShiftsTheWaveDirectionInterpolatesAndMovesTheNode) {
    // Vessel directions 1, 4, 7 rad; RAO_AT_FREQS (2, 3, NFREQ = 2, 6) with
    // value (a, b) = (g + 10 f + 100 m, -g) per direction g.
    const int NRD = 3, NFREQ = 2, NWDIR = 1;
    const std::vector<float> dirs = {1.0f, 4.0f, 7.0f};
    std::vector<double> at(static_cast<std::size_t>(2 * NRD * NFREQ * 6));
    for (int m = 1; m <= 6; ++m)
        for (int f = 1; f <= NFREQ; ++f)
            for (int g = 1; g <= NRD; ++g) {
                const std::size_t o = static_cast<std::size_t>(2 * ((g - 1) + NRD * ((f - 1) + NFREQ * (m - 1))));
                at[o] = g + 10.0 * f + 100.0 * m;
                at[o + 1] = -g;
            }
    Nodes n;
    n.coords[6] = 100;  // zero lever arm: the node takes the translations
    n.coords[7] = 50;
    n.coords[8] = 0;
    std::vector<double> wave = {0.5}, rp(static_cast<std::size_t>(2 * NWDIR * NFREQ * 6)), work(8),
                        pm(static_cast<std::size_t>(2 * NWDIR * 6 * NFREQ));
    const std::vector<int> counts = {NRD, 5};
    int status = 9;
    TRADIR(0, 1, NWDIR, NFREQ, 6, 3, n.eq, n.start, n.marks, counts, n.offset, 0, dirs, wave, n.coords, at, rp, work,
           pm, static_cast<int>(work.size()), -1, status);
    ASSERT_EQ(status, 0);
    const double shifted = 0.5 + static_cast<double>(6.2831855f);  // 2 pi in single precision
    EXPECT_EQ(wave[0], shifted);
    const double g = 2.0 + (shifted - 4.0) / 3.0;  // position among the vessel directions
    for (int m = 1; m <= 6; ++m)
        for (int f = 1; f <= NFREQ; ++f) {
            const std::size_t o = static_cast<std::size_t>(2 * ((f - 1) + NFREQ * (m - 1)));
            EXPECT_NEAR(rp[o], g + 10.0 * f + 100.0 * m, 1e-9);
            EXPECT_NEAR(rp[o + 1], -g, 1e-9);
            if (m <= 3) {
                const std::size_t c = static_cast<std::size_t>(2 * ((3 + m - 1) + 6 * (f - 1)));
                EXPECT_EQ(pm[c], rp[o]);
                EXPECT_EQ(pm[c + 1], rp[o + 1]);
            }
        }
    // A failure of CREPMA is reported under TRADIR with the last label.
    n.start = {1, 4, 7, 14};
    n.eq.resize(13, 0);
    wave = {0.5};
    const std::string text = captured([&](int u) {
        TRADIR(0, 1, NWDIR, NFREQ, 6, 3, n.eq, n.start, n.marks, counts, n.offset, 0, dirs, wave, n.coords, at, rp,
               work, pm, static_cast<int>(work.size()), u, status);
    });
    EXPECT_EQ(status, -1);
    EXPECT_NE(text.find("CREPMA"), std::string::npos);
    EXPECT_NE(text.find("   *** ERROR RETURN FROM ROUTINE - TRADIR - ***\n   *** AT OR NEAR LABEL 2006, IERR =   -1"),
              std::string::npos);
}

}  // namespace
}  // namespace talvex::fd_vessel_motion_tests
