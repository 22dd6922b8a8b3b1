// ctest-labels: import_mass_motion_drift
// The motion transfer-function import on hand-made reader tables: the
// mirror symmetry of a vessel symmetric in both planes (every coverage of
// every source stores the same table), the direction mappings of the
// examples, the wave-number scaling of TARNO rotations against the
// dispersion relation, and the failures.
#include <gtest/gtest.h>

#include <cmath>

#include "hydro/import/import_dialogue.hpp"
#include "hydro/import/import_fixture.hpp"
#include "hydro/import/rwfmtra.hpp"

namespace talvex::import_test::rwfmtra_tests {
namespace {

// Each run reinstalls the readers, with tarno_isympr as the symmetry code the TARNO reader
// reports. The status starts at 99 so an unwritten status shows.
class Rwfmtra : public ImportDriverTest {
protected:
    int run(int code, const std::string& file = "vessel.dat") {
        install_readers(data, calls, tarno_isympr);
        int status = 99;
        RWFMTRA(file, code, wfm, wfm_fre, wfm_dir, wfm_id, isympr, depth, 10, 6, status);
        return status;
    }
    // The TARNO symmetry code the reader reports. The tests use 0 with 0..360 deg, 1 with 0..180
    // deg and 2 with 0..90 deg headings.
    int tarno_isympr = 0;
};

// Wave number of the dispersion relation w^2 = g k tanh(k h), by bisection in
// double precision.
double wave_number(double w, double h) {
    // This solves k tanh(k h) = w^2 / g, whose left side rises from 0 with k. At hi = 10 target +
    // 1/h we have k h >= 1, so tanh >= 0.76 and the left side is at least 7.6 target, which
    // brackets the root. 200 halvings reach double precision. In deep water k tends to w^2 / g,
    // for example 0.25 / 9.81 at w = 0.5.
    const double target = w * w / 9.81;
    double lo = 0.0, hi = 10.0 * target + 1.0 / h;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid * std::tanh(mid * h) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The stored table after a ZVF or WAMIT import of the symmetric vessel: the
// file's heading h is the vessel's direction 2 pi - h, in the vessel's axes.
std::complex<double> zvf_expected(int d, double w, double beta) {
    // These are the per-DOF signs of the axis change for motions: surge and roll flip, and the
    // other four keep their sign.
    constexpr int s[6] = {-1, 1, 1, -1, 1, 1};
    return static_cast<double>(s[d - 1]) * g_motion(w) * h6(d, 2 * PI_D - beta);
}

// Checks 13 stored directions 0..360 deg by 30 against the expected function, for every frequency
// and all six DOFs. Real and imaginary parts are checked separately, each within 4e-6.
void expect_table(const HydroArray<cf>& wfm, const HydroArray<float>& fre, const HydroArray<float>& dir,
                  const std::function<std::complex<double>(int, double, double)>& expected, const std::string& what) {
    ASSERT_EQ(dir.extent(1), 13) << what;
    for (int i = 1; i <= 13; ++i) {
        EXPECT_NEAR(dir(i), rad(30.0 * (i - 1)), 2e-6) << what << " direction " << i;
        for (int f = 1; f <= fre.extent(1); ++f)
            for (int d = 1; d <= 6; ++d) {
                const std::complex<double> e = expected(d, fre(f), rad(30.0 * (i - 1)));
                EXPECT_NEAR(wfm(f, i, d).real(), e.real(), 1e-6 * 4) << what << " " << f << " " << i << " " << d;
                EXPECT_NEAR(wfm(f, i, d).imag(), e.imag(), 1e-6 * 4) << what << " " << f << " " << i << " " << d;
            }
    }
}

// ZVF and WAMIT, each with full, half, quarter or 0..330 coverage, must all store the same
// full-circle table. isympr is then 0, and depth and identifier come from the reader.
TEST_F(Rwfmtra, ZvfAndWamitStoreTheSameTableFromEveryCoverage) {
    struct Case {
        int code;
        std::vector<double> headings;
        const char* what;
    };
    const Case cases[] = {
        {FILE_TYPE_ZVF, degrees(0, 360, 30), "ZVF full circle"},
        {FILE_TYPE_ZVF, degrees(0, 180, 30), "ZVF half circle"},
        {FILE_TYPE_ZVF, degrees(0, 90, 30), "ZVF quarter circle"},
        {FILE_TYPE_ZVF, degrees(0, 330, 30), "ZVF full circle without 360"},
        {FILE_TYPE_WAMIT, degrees(0, 360, 30), "WAMIT full circle"},
        {FILE_TYPE_WAMIT, degrees(0, 180, 30), "WAMIT half circle"},
        {FILE_TYPE_WAMIT, degrees(0, 90, 30), "WAMIT quarter circle"},
    };
    for (const Case& c : cases) {
        dialogue();
        data.headings_deg = c.headings;
        ASSERT_EQ(run(c.code, wamit_file()), 0) << c.what;
        EXPECT_EQ(isympr, 0) << c.what;
        EXPECT_EQ(depth, 250.0f) << c.what;
        EXPECT_EQ(vessel_text(wfm_id), "Symmetric test vessel") << c.what;
        ASSERT_EQ(wfm_fre.extent(1), 3);
        EXPECT_FLOAT_EQ(wfm_fre(2), 0.6f);
        expect_table(wfm, wfm_fre, wfm_dir, zvf_expected, c.what);
        TearDown();
        SetUp();
    }
}

TEST_F(Rwfmtra, TarnoCodesZeroOneAndTwoStoreTheSameTable) {
    // TARNO directions are those the waves come from: the vessel's
    // direction b holds the file's b + pi; rotations are made per wave
    // amplitude with the wave number of the depth.
    const auto expected = [](int d, double w, double beta) {
        // Only the rotations (DOFs 4..6) are multiplied by the wave number of 250 m depth.
        // Translations are per wave amplitude as read.
        const double k = d >= 4 ? wave_number(w, 250.0) : 1.0;
        return k * g_motion(w) * h6(d, beta + PI_D);
    };
    struct Case {
        int code;
        std::vector<double> headings;
    };
    const Case cases[] = {{0, degrees(0, 360, 30)}, {1, degrees(0, 180, 30)}, {2, degrees(0, 90, 30)}};
    for (const Case& c : cases) {
        dialogue();
        data.headings_deg = c.headings;
        tarno_isympr = c.code;
        ASSERT_EQ(run(FILE_TYPE_TARNO), 0) << c.code;
        EXPECT_EQ(isympr, 0);
        EXPECT_EQ(calls.tarno, 1);
        expect_table(wfm, wfm_fre, wfm_dir, expected, "TARNO code " + std::to_string(c.code));
        TearDown();
        SetUp();
        // The reader call counts are cleared, so each case sees exactly one TARNO call.
        calls = {};
    }
}

// Values 100 i + d at file direction i (real parts), one frequency.
std::function<double(int, int, int)> marked() {
    return [](int d, int, int i) { return 100.0 * i + d; };
}

TEST_F(Rwfmtra, DirectionMappingsOfTheExamples) {
    struct Case {
        int code, tarno_code;
        std::vector<double> headings;
        std::vector<int> from;   // file direction stored at stored direction 1, 2, ...
        std::vector<int> signs;  // per degree of freedom
    };
    // ZVF stored direction beta reads the file at 2 pi - beta, hence 5, 4, 3, 2, 1 with the ZVF
    // signs. TARNO code 0 adds 180 deg, so stored 180 reads the file's 360 and stored 360 reads
    // its 180. The TARNO half case flips sway, roll and yaw.
    const Case cases[] = {
        // ZVF 0, 90, ..., 360: the file's 360, 270, 180, 90, 0.
        {FILE_TYPE_ZVF, 0, degrees(0, 360, 90), {5, 4, 3, 2, 1}, {-1, 1, 1, -1, 1, 1}},
        // TARNO code 0: the file's 180, 270, 360, 90, 180, unsigned.
        {FILE_TYPE_TARNO, 0, degrees(0, 360, 90), {3, 4, 5, 2, 3}, {1, 1, 1, 1, 1, 1}},
        // TARNO half 0 .. 180 by 45: the file's 180, 135, 90, 45, 0 before the completion.
        {FILE_TYPE_TARNO, 1, degrees(0, 180, 45), {5, 4, 3, 2, 1}, {1, -1, 1, -1, 1, -1}},
    };
    for (const Case& c : cases) {
        dialogue();
        data.headings_deg = c.headings;
        // At frequency 0 the rotations are not scaled by the wave number, so stored values can be
        // compared exactly.
        data.fre = {0.0};  // no wave-number scaling at frequency 0
        data.value = marked();
        tarno_isympr = c.tarno_code;
        ASSERT_EQ(run(c.code), 0);
        for (std::size_t i = 0; i < c.from.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            // The stored step equals the file's step, headings[1], because the first heading is 0.
            EXPECT_NEAR(wfm_dir(at), rad(c.headings[1] * static_cast<double>(i)), 2e-6);
            for (int d = 1; d <= 6; ++d)
                EXPECT_EQ(wfm(1, at, d).real(), static_cast<float>(c.signs[std::size_t(d - 1)] * (100 * c.from[i] + d)))
                    << c.code << "/" << c.tarno_code << " direction " << at << " dof " << d;
        }
        TearDown();
        SetUp();
    }
}

// Half, quarter and 0..330 coverages with a 30 deg step all give 13 stored directions. 15 deg
// gives 25 and 45 deg gives 9, and the table's second extent matches in each case.
TEST_F(Rwfmtra, NumberOfStoredDirections) {
    struct Case {
        std::vector<double> headings;
        int nd;
    };
    const Case cases[] = {{degrees(0, 180, 30), 13}, {degrees(0, 90, 30), 13}, {degrees(0, 90, 15), 25}, {degrees(0, 330, 30), 13}, {degrees(0, 90, 45), 9}};
    for (const Case& c : cases) {
        dialogue();
        data.headings_deg = c.headings;
        ASSERT_EQ(run(FILE_TYPE_ZVF), 0);
        EXPECT_EQ(wfm_dir.extent(1), c.nd);
        EXPECT_EQ(wfm.extent(2), c.nd);
        EXPECT_NEAR(wfm_dir(c.nd), 2 * PI_D, 2e-6);
        TearDown();
        SetUp();
    }
}

// A last heading 0.5e-5 short of pi counts as 180 deg, but 2e-5 short does not. Headings up to 60
// deg, only 0, or none also fail. The listing shows the largest angle with eight decimals (0 when
// none), the error header appears once and no table is kept.
TEST_F(Rwfmtra, CoverageToleranceAndHeadingsThatCoverNothing) {
    struct Case {
        std::vector<double> radians;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {{0.0, PI_D / 2, PI_D - 0.5e-5}, 0, nullptr},
        {{0.0, PI_D / 2, PI_D - 2e-5}, -1, "  Largest direction angle of transfer functions is   3.14157271"},
        {{0.0, rad(30), rad(60)}, -1, "  Largest direction angle of transfer functions is   1.04719758"},
        {{0.0}, -1, "  Largest direction angle of transfer functions is   0.00000000"},
        {{}, -1, "  Largest direction angle of transfer functions is   0.00000000"},
    };
    for (const Case& c : cases) {
        dialogue();
        data.headings_rad = c.radians;
        if (c.radians.empty()) data.headings_deg.clear();
        const int st = run(FILE_TYPE_ZVF);
        EXPECT_EQ(st, c.status) << c.radians.size();
        if (c.line) {
            EXPECT_TRUE(lis_has(c.line)) << lis();
            EXPECT_EQ(count_containing("*********** ERROR  2 in RWFMTRA ************"), 1);
            EXPECT_FALSE(wfm.allocated());
            EXPECT_FALSE(wfm_dir.allocated());
        } else {
            // 0, 90 and nearly 180 deg are completed to 5 stored directions.
            EXPECT_EQ(wfm_dir.extent(1), 5);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Rwfmtra, AbortedBodyQuestionMakesNoReaderCall) {
    dialogue("");
    data.headings_deg = degrees(0, 180, 30);
    EXPECT_LT(run(FILE_TYPE_ZVF), 0);
    EXPECT_EQ(calls.zvf, 0);
    EXPECT_FALSE(wfm_fre.allocated());
}

// A reader status of 112 comes back unchanged after two ZVF reader calls, and the four reader
// lines are listed. The frequency table is allocated while the motion table is not.
TEST_F(Rwfmtra, ReaderFailureShowsItsLinesAndPassesItsStatusBack) {
    dialogue();
    data.headings_deg = degrees(0, 180, 30);
    data.reading_status = 112;
    EXPECT_EQ(run(FILE_TYPE_ZVF), 112);
    EXPECT_EQ(calls.zvf, 2);
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(lis_has(" Reader line " + std::to_string(n))) << lis();
    EXPECT_FALSE(wfm.allocated());
    EXPECT_TRUE(wfm_fre.allocated());
}

// The file name part, after any slash, is cut at its first point and "out" is put after the point,
// with trailing blanks dropped. Points in directories do not count, so "runs/v1.2/hull.4" gives
// "runs/v1.2/hull.out". A name with no point is replaced whole: "hull" gives "out".
TEST(WamitLogName, FileNamePartUpToItsFirstPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"hull.4", "hull.out"},
        {"ship.9   ", "ship.out"},
        {"runs/v1.2/hull.4", "runs/v1.2/hull.out"},
        {"runs/hull", "runs/out"},
        {"hull", "out"},
        {"a.b.8", "a.out"},
    };
    for (const auto& [file, log] : cases) EXPECT_EQ(wamit_log_name(file), log) << file;
}

// Without ship.out the import fails with -1 before any parameter read, and the message names the
// log. Once the log exists, the same call succeeds and reads the parameters once.
TEST_F(Rwfmtra, WamitLogNameAndItsAbsence) {
    dialogue();
    data.headings_deg = degrees(0, 180, 30);
    EXPECT_EQ(run(FILE_TYPE_WAMIT, "ship.4"), -1);
    EXPECT_EQ(calls.wampar, 0);
    EXPECT_EQ(count_containing("Could not open Wamit file ship.out"), 1);  // the log is named
    dir.write("ship.out", "log\n");
    EXPECT_EQ(run(FILE_TYPE_WAMIT, "ship.4"), 0);
    EXPECT_EQ(calls.wampar, 1);
}

// Rotations are scaled by k at w = 0.5 and 50 m depth. A depth of 1e6 needs the deep-water k =
// 0.25 / 9.81, about 0.0255. At w = 0 the value is left unscaled (k = 1). Tolerances are relative,
// 1e-6 of each value.
TEST_F(Rwfmtra, TarnoRotationsScaledByTheWaveNumber) {
    struct Case {
        float depth;
        double w;
        double k;
    };
    const Case cases[] = {
        {50.0f, 0.5, wave_number(0.5, 50.0)},  // finite depth
        {1.0e6f, 0.5, 0.25 / 9.81},            // no record 30300: deep water
        {50.0f, 0.0, 1.0},                     // frequency 0 is not scaled
    };
    for (const Case& c : cases) {
        dialogue();
        data.headings_deg = degrees(0, 360, 90);
        data.fre = {c.w};
        data.depth = c.depth;
        data.value = [](int d, int, int) { return 10.0 * d; };
        ASSERT_EQ(run(FILE_TYPE_TARNO), 0);
        for (int d = 1; d <= 6; ++d)
            EXPECT_NEAR(wfm(1, 1, d).real(), 10.0 * d * (d >= 4 ? c.k : 1.0), 1e-6 * 10.0 * d) << c.depth << " " << d;
        TearDown();
        SetUp();
    }
    // A symmetry code the import does not know: stored as read, rotations scaled.
    dialogue();
    // Code 3 is not a known symmetry. The three headings 0, 45 and 100 deg are stored as read,
    // with no completion and isympr 0. Direction 3, DOF 2 stays 10 * 2 + 3 = 23, and DOF 4 becomes
    // 43 times k.
    data.headings_deg = {0.0, 45.0, 100.0};
    data.fre = {0.5};
    data.depth = 50.0f;
    data.value = [](int d, int, int i) { return 10.0 * d + i; };
    tarno_isympr = 3;
    ASSERT_EQ(run(FILE_TYPE_TARNO), 0);
    EXPECT_EQ(isympr, 0);
    ASSERT_EQ(wfm_dir.extent(1), 3);
    EXPECT_NEAR(wfm_dir(3), rad(100.0), 1e-6);
    EXPECT_FLOAT_EQ(wfm(1, 3, 2).real(), 23.0f);
    EXPECT_NEAR(wfm(1, 3, 4).real(), 43.0 * wave_number(0.5, 50.0), 1e-6 * 43.0);
}

// Each TARNO check fails with -1 and lists its message once, with the routine named once in the
// listing. The checks are a first direction of 10 deg, a last of 270 deg with code 0, no 180 deg,
// and a depth of 0.
TEST_F(Rwfmtra, TarnoFailures) {
    struct Case {
        std::vector<double> headings;
        int code;
        float depth;
        int number;
        const char* line;
    };
    const Case cases[] = {
        {degrees(10, 360, 50), 0, 100.0f, 3, "Wave-to-motion transfer function: First direction must be 0."},
        {degrees(10, 180, 10), 1, 100.0f, 3, "Wave-to-motion transfer function: First direction must be 0."},
        {degrees(0, 270, 90), 0, 100.0f, 4, "Wave-to-motion transfer function: Last direction must be 360."},
        {{0, 90, 200, 270, 360}, 0, 100.0f, 5, "Wave-to-motion transfer function: Direction 180 deg is missing."},
        {degrees(0, 360, 90), 0, 0.0f, 7, "Wave-to-motion transfer function: Water depth must be positive."},
    };
    for (const Case& c : cases) {
        dialogue();
        data.headings_deg = c.headings;
        data.depth = c.depth;
        tarno_isympr = c.code;
        EXPECT_EQ(run(FILE_TYPE_TARNO), -1) << c.line;
        EXPECT_EQ(count_containing(c.line), 1) << lis();
        EXPECT_EQ(count_containing("RWFMTRA"), 1) << c.line;
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace talvex::import_test::rwfmtra_tests
