// ctest-labels: wf_motion
// WF motion statistics at a point: the statistics settings word of the line
// transfer functions, table interpolation, the point and direction forms of
// the transfer functions, and WFSTAT on small seas with hand-calculated
// moments and closed-form Rayleigh extremes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "menus/modify_statistics.hpp"
#include "menus/sysread_menu.hpp"
#include "model/env_state.hpp"
#include "model/line_rao_data.hpp"
#include "model/mooring_system.hpp"
#include "motions/rao_interp.hpp"
#include "motions/wf_stats.hpp"
#include "platform/fio/fio.hpp"
#include "services/io_units.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "support/captured.hpp"
#include "support/dialogue_harness.hpp"
#include "utility/math_constants.hpp"

namespace wf_motion_tests {

namespace {

using namespace talvex;
using cf = std::complex<float>;
using Table = HydroArray<cf>;

// ---- fixtures ---------------------------------------------------------------

// Transfer functions at the frequencies fre and directions dir, all zero.
struct Rao {
    // The table H is indexed (frequency, direction, component) from 1, with fre and dir as its
    // first two axes and six components in the third: 1 to 3 are the translations and 4 to 6 roll,
    // pitch and yaw, as the point cases below use them.
    std::vector<float> fre, dir;
    Table H;
    Rao(std::vector<float> f, std::vector<float> d) : fre(std::move(f)), dir(std::move(d)) {
        H.allocate({static_cast<int>(fre.size()), static_cast<int>(dir.size()), 6});
    }
    // Component c set to h at every frequency and direction.
    void set(int c, cf h) {
        // Both loops run over the allocated extents, so set() writes the same value at every
        // frequency and direction of one component.
        for (int i = 1; i <= H.extent(1); ++i)
            for (int d = 1; d <= H.extent(2); ++d) H(i, d, c) = h;
    }
};

// Five directions that close the circle, 0 and 2 pi both included; the direction test below puts
// values at the first two (0 and pi/2) and reads half-way at pi/4.
const std::vector<float> kCircle{0.0f, HALF_PI_F, PI_F, 1.5f * PI_F, TWO_PI_F};

// A directional sea S(frequency, direction).
struct Sea {
    // S holds frequency fastest: entry (i, j) sits at i + j * nf from 0, which matches view() with
    // rows = frequencies and columns = directions. The constructor fills every entry with the one
    // density.
    std::vector<float> fre, dir, S;
    Sea(std::vector<float> f, std::vector<float> d, float density)
        : fre(std::move(f)), dir(std::move(d)), S(fre.size() * dir.size(), density) {}
    StridedView2<const float> view() const {
        return StridedView2<const float>(S.data(), static_cast<std::ptrdiff_t>(fre.size()),
                                         static_cast<std::ptrdiff_t>(dir.size()));
    }
};

// S = 1 m^2 s/rad at 1 and 2 rad/s, one direction.
Sea two_frequency_sea() { return Sea({1.0f, 2.0f}, {0.0f}, 1.0f); }

// Five statistics for each of the six outputs, index 0 for component 1; resp holds one column of
// nsf values per component, so component k at frequency f is resp[k * nsf + f].
struct Stats {
    std::array<float, 6> sd{}, sig{}, ext{}, tz{}, width{};
    std::vector<float> resp;
    int status = 99;
};

// The defaults ask for all six components of displacement at the origin, with no heading or
// angles, over 10800 s; power 4 multiplies RESP by omega^4, as ConstantHeaveOnTheTwoFrequencySea
// checks.
struct Call {
    int ndof = 6;
    int power = 0;
    float heading = 0.0f;
    std::array<float, 3> point{0.0f, 0.0f, 0.0f};
    float angle = 0.0f, elevation = 0.0f;
    float duration = 10800.0f;
};

// The second entry of the unit vector is where WFSTAT writes its reports, so a captured unit can
// be passed for the failure test.
Stats wfstat(const Rao& r, const Sea& s, const Call& c = {}, int unit = 6) {
    Stats out;
    const auto nsf = static_cast<std::ptrdiff_t>(s.fre.size());
    // resp starts at -1 so that an entry WFSTAT does not write can be told apart from a computed
    // zero.
    out.resp.assign(static_cast<std::size_t>(nsf) * 6, -1.0f);
    std::array<int, UNIT_VECTOR_LENGTH> units{5, unit, 10, 20, 0, 14, 15, 16, 17, 72, 6};
    WFSTAT(units, c.ndof, c.power, c.heading, r.H, r.fre, r.dir, s.view(), s.fre, s.dir, c.duration, c.point,
           c.angle, c.elevation, out.sd.data(), out.sig.data(), out.ext.data(), out.tz.data(), out.width.data(),
           StridedView2<float>(out.resp.data(), nsf, 6), out.status);
    return out;
}

class WfMotion : public ::testing::Test {
protected:
    // EXTREME_KIND is written by ExtremeKindsFromTheSettings, so resetting the statistics settings
    // on both sides keeps a chosen kind from reaching the next test.
    void SetUp() override {
        reset_stats_settings();
        ERRFLAG_CLEAR();
    }
    void TearDown() override {
        reset_stats_settings();
        ERRFLAG_CLEAR();
    }
};

// ---- INTLIN -----------------------------------------------------------------

TEST(Intlin, CasesOfTheTable) {
    struct Case {
        const char* what;
        std::vector<float> x, y, xi;
        int flag;
        int status;
        std::vector<float> yi;  // expected (for a failure: the untouched values)
        const char* message;    // a line the report must hold ("" none)
    };
    // Slopes 10 then -10: query 1.5 gives 15, query 3 gives 20 - 10 = 10; flag 1 continues the end
    // segments, so 0 gives 10 - 10 = 0, 0.5 gives 5 and 5 gives 0 - 10 = -10, while flag 0 holds
    // 10 and 0.
    const std::vector<float> X{1.0f, 2.0f, 4.0f}, Y{10.0f, 20.0f, 0.0f};
    // Equal abscissae are taken inside the table, where the later point wins (2 gives 5), and with
    // flag 0 at the lower end, but extrapolating from a zero-width end segment fails; a single
    // point or decreasing abscissae or queries always fail.
    const Case cases[] = {
        {"no query", X, Y, {}, 0, 0, {}, ""},
        {"below, held", X, Y, {0.0f, 0.5f}, 0, 0, {10.0f, 10.0f}, ""},
        {"below, extrapolated", X, Y, {0.0f, 0.5f}, 1, 0, {0.0f, 5.0f}, ""},
        {"above, held", X, Y, {5.0f}, 0, 0, {0.0f}, ""},
        {"above, extrapolated", X, Y, {5.0f}, 1, 0, {-10.0f}, ""},
        {"inside and at the last point", X, Y, {1.5f, 3.0f, 4.0f}, 0, 0, {15.0f, 10.0f, 0.0f}, ""},
        {"repeated queries", X, Y, {3.0f, 3.0f, 3.0f}, 0, 0, {10.0f, 10.0f, 10.0f}, ""},
        {"equal neighbours inside", {1.0f, 2.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 5.0f, 6.0f}, {2.0f, 2.5f}, 1, 0, {5.0f, 5.5f}, ""},
        {"equal end pair, held", {1.0f, 1.0f, 2.0f}, {3.0f, 4.0f, 6.0f}, {0.5f, 1.0f, 1.5f}, 0, 0, {3.0f, 4.0f, 5.0f}, ""},
        {"one point", {1.0f}, {1.0f}, {1.0f}, 0, -1, {-7.0f}, "Number of arguments in array :  1"},
        {"decreasing abscissae", {1.0f, 3.0f, 2.0f}, Y, {1.5f}, 0, -1, {-7.0f}, "Arguments not in increasing order"},
        {"decreasing queries", X, Y, {2.0f, 1.5f}, 0, -1, {-7.0f, -7.0f}, "Arguments not in increasing order"},
        {"equal end pair, extrapolated", {1.0f, 1.0f, 2.0f}, {3.0f, 4.0f, 6.0f}, {0.5f}, 1, -1, {-7.0f}, "Arguments not in increasing order"},
    };
    for (const Case& c : cases) {
        // The output starts at -7 so a failing case can show that nothing was written.
        std::vector<float> yi(c.xi.size(), -7.0f);
        int status = 99;
        const std::string out = e2e::captured([&](int unit) {
            INTLIN(unit, static_cast<int>(c.x.size()), c.x, c.y, static_cast<int>(c.xi.size()), c.xi, yi, c.flag,
                   status);
        });
        EXPECT_EQ(status, c.status) << c.what;
        ASSERT_EQ(yi.size(), c.yi.size()) << c.what;
        for (std::size_t k = 0; k < yi.size(); ++k) EXPECT_FLOAT_EQ(yi[k], c.yi[k]) << c.what << " " << k;
        // An empty message means the call must print nothing; otherwise the report must carry both
        // the message and the routine name.
        if (*c.message != '\0') {
            EXPECT_NE(out.find(c.message), std::string::npos) << c.what << "\n"
                                                              << out;
            EXPECT_NE(out.find("INTLIN"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(out, "") << c.what;
        }
    }
}

// ---- point and direction ----------------------------------------------------

TEST(RaoPoint, RigidBodyTranslationsAtHandPoints) {
    struct Case {
        const char* what;
        int rotation;  // component set to value
        cf value;
        std::array<float, 3> point;
        int component;  // translation that changes
        cf added;
    };
    // The added term is the rotation crossed with the point: pitch 0.01i at z = -10 gives surge
    // 0.01i * -10 = -0.1i; yaw 0.02 at x = 50 gives sway 1.0; roll 0.01 at y = 5 gives heave 0.05.
    const Case cases[] = {
        {"pitch below the origin", 5, cf(0.0f, 0.01f), {0.0f, 0.0f, -10.0f}, 1, cf(0.0f, -0.1f)},
        {"yaw forward", 6, cf(0.02f, 0.0f), {50.0f, 0.0f, 0.0f}, 2, cf(1.0f, 0.0f)},
        {"roll to starboard", 4, cf(0.01f, 0.0f), {0.0f, 5.0f, 0.0f}, 3, cf(0.05f, 0.0f)},
    };
    for (const Case& c : cases) {
        Rao r({0.5f, 1.0f}, {0.0f, TWO_PI_F});
        r.set(1, cf(1.0f, 2.0f));
        r.set(2, cf(3.0f, 4.0f));
        r.set(3, cf(5.0f, 6.0f));
        r.set(c.rotation, c.value);
        const Table before = r.H;
        TRANSLATE_RAO_TO_POINT(c.point, r.H);
        for (int k = 1; k <= 6; ++k) {
            // Only frequency 2, direction 1 is compared; every other component must equal its
            // value before the move.
            const cf expected = before(2, 1, k) + (k == c.component ? c.added : cf(0.0f, 0.0f));
            EXPECT_NEAR(r.H(2, 1, k).real(), expected.real(), 1e-6f) << c.what << " " << k;
            EXPECT_NEAR(r.H(2, 1, k).imag(), expected.imag(), 1e-6f) << c.what << " " << k;
        }
    }
    // The origin leaves every bit in place.
    Rao r({0.5f, 1.0f, 1.5f}, kCircle);
    for (int k = 1; k <= 6; ++k) r.set(k, cf(0.1f * k, -0.3f * k));
    const Table before = r.H;
    TRANSLATE_RAO_TO_POINT({0.0f, 0.0f, 0.0f}, r.H);
    // memcmp asks for bit-for-bit equality, not just equality within a tolerance.
    EXPECT_EQ(std::memcmp(before.data(), r.H.data(), before.size() * sizeof(cf)), 0);
}

TEST(RaoDirection, ProjectionOnUnitDirections) {
    const cf h1(1.0f, 2.0f), h2(-3.0f, 0.5f), h3(0.25f, -4.0f);
    struct Case {
        const char* what;
        float a, e;
        cf expected;
    };
    // The unit direction is (cos e cos a, cos e sin a, -sin e), so elevation pi/2 gives -h3 and a
    // = pi/4 gives (h1 + h2)/sqrt 2; the result replaces component 1 while components 2 and 3 keep
    // their values.
    const Case cases[] = {
        {"along x1", 0.0f, 0.0f, h1},
        {"along x2", HALF_PI_F, 0.0f, h2},
        {"upwards", 0.0f, HALF_PI_F, -h3},
        {"half-way between x1 and x2", 0.25f * PI_F, 0.0f, (h1 + h2) / std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        Rao r({1.0f, 2.0f}, {0.0f, TWO_PI_F});
        r.set(1, h1);
        r.set(2, h2);
        r.set(3, h3);
        PROJECT_RAO_ON_DIRECTION(c.a, c.e, r.H);
        EXPECT_NEAR(r.H(1, 2, 1).real(), c.expected.real(), 1e-6f) << c.what;
        EXPECT_NEAR(r.H(1, 2, 1).imag(), c.expected.imag(), 1e-6f) << c.what;
        EXPECT_EQ(r.H(1, 2, 2), h2) << c.what;
        EXPECT_EQ(r.H(1, 2, 3), h3) << c.what;
    }
}

// ---- WFSTAT on the two-frequency sea ------------------------------------------
// RESP = A^2 S at omega 1 and 2: m0 = (R1 + R2)/2, m2 = (R1 + 4 R2)/2,
// m4 = (R1 + 16 R2)/2 by the trapezoidal rule.

TEST_F(WfMotion, ConstantHeaveOnTheTwoFrequencySea) {
    // Heave 2 gives RESP = 4 at both frequencies: m0 = 4, so sd 2 and significant 4; m2 = 10, so
    // Tz = 2 pi sqrt(0.4); m4 = 34, so width = 1 - m2^2 / (m0 m4) = 1 - 100/136.
    Rao r({0.5f, 3.0f}, kCircle);
    r.set(3, cf(2.0f, 0.0f));
    const Sea sea = two_frequency_sea();
    const Stats s = wfstat(r, sea);
    ASSERT_EQ(s.status, 0);
    EXPECT_NEAR(s.sd[2], 2.0f, 1e-6f);
    EXPECT_NEAR(s.sig[2], 4.0f, 1e-5f);
    EXPECT_NEAR(s.tz[2], 2.0 * M_PI * std::sqrt(0.4), 1e-4);
    EXPECT_NEAR(s.width[2], 1.0 - 100.0 / 136.0, 1e-6);
    // Expected largest maximum: N = T / Tz, sqrt(2 m0)(sqrt(ln N) + 0.2886/sqrt(ln N)).
    const double L = std::log(10800.0 / (2.0 * M_PI * std::sqrt(0.4)));
    EXPECT_NEAR(s.ext[2], std::sqrt(8.0) * (std::sqrt(L) + 0.2886 / std::sqrt(L)), 2e-4);
    EXPECT_NEAR(s.ext[2], 8.2439, 2e-4);
    // Component 3 is column 2 of resp, which starts at 2 * nsf = 4.
    EXPECT_FLOAT_EQ(s.resp[2 * 2 + 0], 4.0f);
    EXPECT_FLOAT_EQ(s.resp[2 * 2 + 1], 4.0f);
    for (int k : {0, 1, 3, 4, 5}) {
        EXPECT_EQ(s.sd[k], 0.0f) << k;
        EXPECT_EQ(s.sig[k], 0.0f) << k;
        EXPECT_EQ(s.ext[k], 0.0f) << k;
        EXPECT_EQ(s.tz[k], 0.0f) << k;
        EXPECT_EQ(s.width[k], 0.0f) << k;
        EXPECT_EQ(s.resp[2 * k], 0.0f) << k;
    }

    // The same sea in two directions of half the density: the directions
    // are summed unweighted.
    const Sea split({1.0f, 2.0f}, {0.0f, 0.3f}, 0.5f);
    // Two directions of density 0.5 add up to the one direction of density 1, so every statistic
    // must come out equal.
    const Stats t = wfstat(r, split);
    EXPECT_EQ(t.sd, s.sd);
    EXPECT_EQ(t.ext, s.ext);
    EXPECT_EQ(t.tz, s.tz);

    // Power 4: RESP = 4 omega^4 S, m0 = (4 + 64)/2 = 34.
    Call c;
    c.power = 4;
    const Stats a = wfstat(r, sea, c);
    EXPECT_NEAR(a.sd[2], std::sqrt(34.0), 1e-5);
    EXPECT_FLOAT_EQ(a.resp[2 * 2 + 1], 64.0f);
}

TEST_F(WfMotion, ExtremeKindsFromTheSettings) {
    Rao r({0.5f, 3.0f}, kCircle);
    // Modulus 1 makes RESP equal S, so m0 = 1 and m2 = (1 + 4)/2 = 2.5.
    r.set(1, cf(0.6f, 0.8f));  // modulus 1
    const Sea sea = two_frequency_sea();
    // m0 = 1, m2 = 2.5: Tz = 2 pi sqrt(0.4), N = 10800 / Tz.
    const double tz = 2.0 * M_PI * std::sqrt(0.4), N = 10800.0 / tz, L = std::log(N);
    const double q = 0.9;
    const double truth[3] = {std::sqrt(2.0) * (std::sqrt(L) + 0.2886 / std::sqrt(L)), std::sqrt(2.0 * L),
                             std::sqrt(-2.0 * std::log(1.0 - std::pow(q, 1.0 / N)))};
    const double quoted[3] = {4.1220, 3.9768, 4.5073};
    for (int kind = 0; kind <= 2; ++kind) {
        EXTREME_KIND() = kind;
        const Stats s = wfstat(r, sea);
        ASSERT_EQ(s.status, 0);
        EXPECT_NEAR(s.ext[0], truth[kind], 2e-4) << kind;
        EXPECT_NEAR(s.ext[0], quoted[kind], 2e-4) << kind;
        EXPECT_NEAR(s.tz[0], tz, 1e-4) << kind;
    }
}

TEST_F(WfMotion, DirectionsInterpolateTheModuli) {
    Rao r({0.5f, 3.0f}, kCircle);
    for (int i = 1; i <= 2; ++i) {
        r.H(i, 1, 1) = cf(1.0f, 0.0f);
        r.H(i, 2, 1) = cf(0.0f, 3.0f);
    }
    // Half-way between 1 and |3i|: amplitude 2, RESP 4 S (a complex mean
    // would give |0.5 + 1.5i| = 1.58).
    const Sea quarter({1.0f, 2.0f}, {0.25f * PI_F}, 1.0f);
    const Stats s = wfstat(r, quarter);
    ASSERT_EQ(s.status, 0);
    EXPECT_NEAR(s.resp[0], 4.0f, 1e-5f);
    EXPECT_NEAR(s.sd[0], 2.0f, 1e-5f);
    // The heading turns the sea into the vessel's axes.
    Call c;
    // The sea comes from 0 and the heading is -pi/4, so in vessel axes the sea is at 0 - (-pi/4) =
    // pi/4, the same half-way direction as above.
    c.heading = -0.25f * PI_F;
    const Stats t = wfstat(r, two_frequency_sea(), c);
    EXPECT_NEAR(t.resp[0], 4.0f, 1e-5f);
    EXPECT_NEAR(t.sd[0], 2.0f, 1e-5f);

    // Frequencies beyond the table take its end amplitudes.
    Rao g({1.0f, 2.0f}, kCircle);
    for (int d = 1; d <= 5; ++d) {
        g.H(1, d, 1) = cf(1.0f, 0.0f);
        g.H(2, d, 1) = cf(3.0f, 0.0f);
    }
    // 0.5 lies below the table and takes amplitude 1 (RESP 1), 1.5 lies half-way and takes 2 (RESP
    // 4), 3.0 lies above and takes 3 (RESP 9).
    const Sea wide({0.5f, 1.5f, 3.0f}, {0.0f}, 1.0f);
    const Stats w = wfstat(g, wide);
    EXPECT_FLOAT_EQ(w.resp[0], 1.0f);
    EXPECT_FLOAT_EQ(w.resp[1], 4.0f);
    EXPECT_FLOAT_EQ(w.resp[2], 9.0f);
}

// Transfer functions with every component different and direction-dependent.
Rao busy_rao() {
    Rao r({0.4f, 0.8f, 1.2f, 2.0f}, kCircle);
    for (int i = 1; i <= 4; ++i)
        for (int d = 1; d <= 5; ++d)
            for (int k = 1; k <= 6; ++k)
                r.H(i, d, k) = cf(0.1f * k + 0.05f * i - 0.02f * d, 0.03f * (k - 3) * i + 0.01f * d);
    return r;
}

TEST_F(WfMotion, PointAndDirection) {
    const Rao r = busy_rao();
    const Sea sea({0.3f, 0.7f, 1.1f, 1.6f, 2.5f}, {0.2f, 1.9f}, 0.8f);
    const std::array<float, 3> p{12.0f, -7.0f, 4.0f};

    Call three;
    three.ndof = 3;
    three.point = p;
    const Stats at3 = wfstat(r, sea, three);
    Call one = three;
    one.ndof = 1;
    // One component projected at angle pi/2 and elevation 0 is the sway at the point, so it must
    // match component 2 of the three-component run.
    one.angle = HALF_PI_F;
    const Stats along = wfstat(r, sea, one);
    ASSERT_EQ(at3.status, 0);
    ASSERT_EQ(along.status, 0);
    EXPECT_NEAR(along.sd[0], at3.sd[1], 1e-6f * at3.sd[1]);
    EXPECT_NEAR(along.ext[0], at3.ext[1], 1e-6f * at3.ext[1]);
    EXPECT_GT(at3.sd[1], 0.0f);

    // The translation to the point is really applied: the hand formula of
    // the sway at the point, direction by direction, gives its spectrum.
    Rao moved = r;
    TRANSLATE_RAO_TO_POINT(p, moved.H);
    Call origin3;
    origin3.ndof = 3;
    // Exact equality shows that WFSTAT with a point gives the same spectrum as translating the
    // table first and asking at the origin.
    const Stats ref = wfstat(moved, sea, origin3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ref.sd[k], at3.sd[k]) << k;

    // Six components ignore the point and the angles.
    const Stats plain = wfstat(r, sea);
    Call six;
    six.point = p;
    six.angle = 0.7f;
    six.elevation = 0.2f;
    // With six components the point and both angles are ignored, so every output equals the plain
    // run.
    const Stats pointed = wfstat(r, sea, six);
    EXPECT_EQ(pointed.sd, plain.sd);
    EXPECT_EQ(pointed.ext, plain.ext);
    EXPECT_EQ(pointed.resp, plain.resp);

    // Three components at the origin with zero angles are the origin's.
    const Stats o3 = wfstat(r, sea, origin3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(o3.sd[k], plain.sd[k]) << k;
        EXPECT_EQ(o3.ext[k], plain.ext[k]) << k;
    }
}

TEST_F(WfMotion, FailureReportsAndTheTableStaysAsItWas) {
    // A one-frequency table makes the frequency interpolation fail; its report must come before
    // WFSTAT's warning, the status is -1 and the table keeps every bit.
    Rao one({1.0f}, kCircle);
    one.set(1, cf(1.0f, 1.0f));
    const Table before = one.H;
    Stats s;
    Call c;
    c.ndof = 3;
    c.point = {5.0f, 1.0f, -2.0f};
    const std::string out = e2e::captured([&](int unit) { s = wfstat(one, two_frequency_sea(), c, unit); });
    EXPECT_EQ(s.status, -1);
    const auto intlin = out.find("Number of arguments in array :  1");
    const auto warning = out.find("Occured when interpolating on transfer function, IDOF: 1");
    ASSERT_NE(intlin, std::string::npos) << out;
    ASSERT_NE(warning, std::string::npos) << out;
    EXPECT_LT(intlin, warning);
    EXPECT_NE(out.find("WFSTAT"), std::string::npos);
    EXPECT_EQ(std::memcmp(before.data(), one.H.data(), before.size() * sizeof(cf)), 0);

    // A successful call with a point and both angles changes nothing either.
    const Rao r = busy_rao();
    const Table kept = r.H;
    Call d;
    d.ndof = 1;
    d.point = {30.0f, -4.0f, 8.0f};
    d.angle = 0.4f;
    d.elevation = -0.3f;
    const Stats ok = wfstat(r, Sea({0.5f, 1.0f, 1.5f}, {0.0f, 2.0f}, 1.0f), d);
    EXPECT_EQ(ok.status, 0);
    // Even a successful call with a point and both angles leaves the caller's table as it was.
    EXPECT_EQ(std::memcmp(kept.data(), r.H.data(), kept.size() * sizeof(cf)), 0);
}

// A unit heave transfer function on the JONSWAP sea of the run (Hs 5 m,
// Tp 10 s, gamma 3.3, long-crested): the heave variance is the table's m0,
// 0.9983 Hs^2/16, so the significant amplitude 2 sqrt(m0) is 2.4979 m.
TEST_F(WfMotion, UnitHeaveOnTheJonswapSeaOfTheRun) {
    reset_env_state();
    reset_wave_spectrum();
    EnvParameters p{5.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 0, 0.0f);
    const WaveSpectrumView v = GET_WAVESPECTRUM();
    ASSERT_GE(v.rows, 3);
    ASSERT_GE(v.cols, 2);
    const int nf = v.rows - 1, nd = v.cols - 1;
    // The stored spectrum has directions in row 1 and frequencies in column 1, the layout set_sea
    // builds; it is copied frequency fastest into the Sea.
    Sea sea(std::vector<float>(static_cast<std::size_t>(nf)), std::vector<float>(static_cast<std::size_t>(nd)), 0.0f);
    for (int i = 1; i <= nf; ++i) sea.fre[static_cast<std::size_t>(i - 1)] = v(i + 1, 1);
    for (int j = 1; j <= nd; ++j) sea.dir[static_cast<std::size_t>(j - 1)] = v(1, j + 1);
    for (int j = 1; j <= nd; ++j)
        for (int i = 1; i <= nf; ++i)
            sea.S[static_cast<std::size_t>(i - 1 + (j - 1) * nf)] = v(i + 1, j + 1);
    // A modulus-1 heave over 0 to 50 rad/s covers every frequency of the spectrum, so RESP equals
    // the sea density and sigma^2 is its m0.
    Rao r({0.0f, 50.0f}, kCircle);
    r.set(3, cf(0.0f, 1.0f));
    const Stats s = wfstat(r, sea);
    ASSERT_EQ(s.status, 0);
    // 0.9983 * 25 / 16 = 1.5598, whose 2 sqrt is 2.4979 m.
    const double m0 = 0.9983 * 25.0 / 16.0;
    EXPECT_NEAR(s.sig[2] / (2.0 * std::sqrt(m0)), 1.0, 5e-4);
    EXPECT_NEAR(2.0 * s.sig[2], 4.9957, 0.0025);  // 4 sqrt(m0), the significant double amplitude
    // The run's environment and stored spectrum are cleared again so the JONSWAP sea does not
    // reach later tests.
    reset_env_state();
    reset_wave_spectrum();
}

// ---- the settings shared with the dialogue --------------------------------------

class SettingsDialogue : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_stats_settings();
        reset_io_units();
        reset_line_rao_data();
        reset_reasys_state();
    }
    void TearDown() override {
        reset_stats_settings();
        reset_io_units();
        reset_line_rao_data();
        reset_reasys_state();
        LineMode::TearDown();
    }
};

TEST_F(SettingsDialogue, MostProbableMaximaChosenInTheEditorReachWfstat) {
    // The answers 5 then 0 must leave EXTREME_KIND at 1, the most probable maximum, which for m0 =
    // 1 gives sqrt(2 ln N) = 3.9768.
    begin("5\n0\n");
    float duration = 10800.0f;
    SET_STATISTICS_MENU(stats_settings().word, stats_settings().QUANTILE, duration);
    EXPECT_EQ(EXTREME_KIND(), 1);
    Rao r({0.5f, 3.0f}, kCircle);
    r.set(1, cf(1.0f, 0.0f));
    const Stats s = wfstat(r, two_frequency_sea());
    ASSERT_EQ(s.status, 0);
    EXPECT_NEAR(s.ext[0], 3.9768, 2e-4);
}

TEST_F(SettingsDialogue, LineTransferFunctionsReadWithTheSystemSetTheirWord) {
    // A file with line data and a line transfer table; reading it through the system-read menu (8,
    // the file name, 0 to leave) must set LINE_RAO_PRESENT to 1.
    dir.write("lines.tvq",
              "LINE DATA\nRAO - LINE\nLine transfer functions of test\n2\n1000 2000\n1.9\n0.5\n1\n300\n"
              "3\n0.2, 0.4, 0.6\n'table\n'T1\n11 12 13 14\n'T2\n21 22\n23 24\n");
    dir.write("empty.tvq", "nothing here\n");
    begin("8\nlines.tvq\n0\n");
    dlg_switches()[SW_IWAIT] = 0;
    std::array<float, 6> position{};
    int status = 99;
    REASYS(io_units().unit_vector(), position, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(LINE_RAO_PRESENT(), 1) << lis();

    // Reading a file without line data afterwards must bring the flag back to 0, so it follows the
    // last file read instead of staying set.
    begin("8\nempty.tvq\n0\n");
    dlg_switches()[SW_IWAIT] = 0;
    REASYS(io_units().unit_vector(), position, status);
    EXPECT_EQ(LINE_RAO_PRESENT(), 0) << lis();
}

}  // namespace

}  // namespace wf_motion_tests
