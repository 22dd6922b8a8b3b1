// ctest-labels: zvf_motion
// The interface-file open and the motion reader on generated files: the
// three variants of one content, the walk over directions and frequencies,
// the body transformation, the units and the depth, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "zvf_session.hpp"

namespace zvf_motion_tests {

using namespace zvf_test;
using talvex::ZvfMessages;

namespace {

// Each test of this suite runs once for every parameter of the instantiation below, and the
// parameter is passed to open_file as the variant in which the generated file is written.
class ZvfMotion : public ZvfSession, public ::testing::WithParamInterface<std::string> {};

// Directions and frequencies ascending, as the walk must deliver them.
std::vector<Param> ascending_directions() {
    // The copy is sorted and the global table is left untouched. The expected values are then in
    // the order in which the reader walks the directions, whatever order the table lists them in.
    std::vector<Param> d(DIRECTIONS.begin(), DIRECTIONS.end());
    std::sort(d.begin(), d.end(), [](Param a, Param b) { return a.value < b.value; });
    return d;
}
// Only the frequency values are kept, without their Param wrapper, because the reader's fre array
// holds plain floats.
std::vector<float> ascending_frequencies() {
    std::vector<float> f;
    for (Param p : FREQUENCIES) f.push_back(p.value);
    std::sort(f.begin(), f.end());
    return f;
}

// One file is written in four layouts, and each must yield the same sizes, values, depth, text and
// unit lines.
TEST_P(ZvfMotion, EveryVariantGivesTheGeneratorsTable) {
    // The messages are printed on failure because open_file reports its reason only there.
    ASSERT_EQ(open_file(onebody(), GetParam()), 0) << messages();
    // Maxima 1 and 1: the sizes are learnt, the frequency check fails first.
    Motion first = read_motion(1, 1, 1);
    // Status 1 still hands back the true counts of 4 frequencies and 3 directions. A caller can
    // use them to retry with arrays that are large enough, as the next call does.
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.nfreq, 4);
    EXPECT_EQ(first.ndir, 3);
    // The frequency check fails before the direction check, so the four message lines name only
    // the frequencies. The limit shown is the maximum that was passed in, 1.
    EXPECT_EQ(first.line(1), L80("Error reading Vandu Hydrodynamic Results File in RWFMZVF. Data type WDRESREF"));
    EXPECT_EQ(first.line(2), L80("Number of frequencies on ZVF file: 4"));
    EXPECT_EQ(first.line(3), L80("Limit on frequencies array       : 1"));
    EXPECT_EQ(first.line(4), L80("Array is too small to contain all occurencies of frequencies on ZVF file."));

    // As the import driver calls it: NFREQ and NDIR + 1.
    Motion m = read_motion(1, first.nfreq, first.ndir + 1);
    // On failure, all four message lines are printed so that the reader's own explanation appears.
    ASSERT_EQ(m.status, 0) << m.line(1) << "\n"
                           << m.line(2) << "\n"
                           << m.line(3) << "\n"
                           << m.line(4);
    const auto dirs = ascending_directions();
    const auto freqs = ascending_frequencies();
    ASSERT_EQ(m.ndir, 3);
    ASSERT_EQ(m.nfreq, 4);
    // Directions are compared index by index against the ascending list, so the reader must
    // deliver them sorted and not in file order.
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(m.dir[static_cast<std::size_t>(k - 1)], dirs[static_cast<std::size_t>(k - 1)].value);
    // The fourth slot exists only because the maximum was ndir + 1. The reader must not write into
    // it.
    EXPECT_EQ(m.dir[3], 0.0f);  // the driver's extra direction stays zero
    for (int u = 1; u <= 4; ++u) EXPECT_FLOAT_EQ(m.fre[static_cast<std::size_t>(u - 1)], freqs[static_cast<std::size_t>(u - 1)]);
    for (int k = 1; k <= 3; ++k)
        for (int u = 1; u <= 4; ++u)
            for (int d = 1; d <= 6; ++d) {
                // The expected value comes from the same generator that wrote the file, for body 1
                // at this degree of freedom, direction and frequency.
                const auto want = motion(1, d, dirs[static_cast<std::size_t>(k - 1)].value, freqs[static_cast<std::size_t>(u - 1)]);
                // The real and imaginary parts are checked separately with an absolute tolerance
                // of 2e-6. The extra output names the degree of freedom, frequency index and
                // direction index that failed.
                EXPECT_NEAR(m.at(d, u, k).real(), want.real(), 2e-6f) << d << " " << u << " " << k;
                EXPECT_NEAR(m.at(d, u, k).imag(), want.imag(), 2e-6f) << d << " " << u << " " << k;
            }
    // No motion may land in the unused fourth direction for any frequency.
    for (int u = 1; u <= 4; ++u) EXPECT_EQ(m.at(1, u, 4), std::complex<float>(0, 0));
    EXPECT_FLOAT_EQ(m.depth, 300.0f);
    // The text field is 132 columns, while text_length 7 counts only "ABC DEF" and leaves out the
    // trailing blank padding.
    EXPECT_EQ(m.text.size(), 132u);
    EXPECT_EQ(m.text.substr(0, 8), "ABC DEF ");
    EXPECT_EQ(m.text_length, 7);
    // SI units: the unit report leaves line 4 blank.
    EXPECT_EQ(m.line(1), L80("Reading WGLOBEDF record of the Vandu Hydrodynamic Results File (ZVF)."));
    EXPECT_EQ(m.line(2), L80("Assumed length unit of ZVF data is meter (m)."));
    EXPECT_EQ(m.line(3), L80("Assumed mass unit of ZVF data is kilogramme (kg)."));
    // With SI units and no conversion, the fourth line must be written blank and not left as it
    // was.
    EXPECT_EQ(m.line(4), L80(""));

    // Body 2 is turned by 90 degrees of yaw: surge becomes sway, roll
    // becomes pitch, and the translation is not added to vectors.
    Motion b2 = read_motion(2, 4, 3);
    // The maxima 4 and 3 match the file exactly, which is enough for status 0.
    ASSERT_EQ(b2.status, 0);
    for (int k = 1; k <= 3; ++k)
        for (int u = 1; u <= 4; ++u)
            for (int g = 0; g < 2; ++g) {
                // beta and w select the generator's value for body 2, which the turned result is
                // compared against.
                const float beta = dirs[static_cast<std::size_t>(k - 1)].value, w = freqs[static_cast<std::size_t>(u - 1)];
                const auto x1 = motion(2, 3 * g + 1, beta, w), x2 = motion(2, 3 * g + 2, beta, w),
                           x3 = motion(2, 3 * g + 3, beta, w);
                // g = 0 checks the translations and g = 1 checks the rotations. Under a 90 degree
                // yaw the new first component is minus the old second, and the new second is the
                // old first. The third is unchanged. Comparing the modulus of the difference with
                // 1e-5 checks both parts at once.
                EXPECT_NEAR(std::abs(b2.at(3 * g + 1, u, k) - (-x2)), 0.0f, 1e-5f);
                EXPECT_NEAR(std::abs(b2.at(3 * g + 2, u, k) - x1), 0.0f, 1e-5f);
                EXPECT_NEAR(std::abs(b2.at(3 * g + 3, u, k) - x3), 0.0f, 1e-5f);
            }
}

// The four variants are the same content in different layouts. "ZVN-SWAPPED" cannot be used as a
// test name as it stands, so the name function drops its hyphen.
INSTANTIATE_TEST_SUITE_P(Variants, ZvfMotion, ::testing::Values("ZVF", "ZVU", "ZVN", "ZVN-SWAPPED"),
                         [](const auto& info) {
                             std::string s = info.param;
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so "ZVN-SWAPPED" becomes "ZVNSWAPPED".
                             s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
                             return s;
                         });

using ZvfOpen = ZvfSession;

// The file exists on disk only with a lower-case extension. Opening it with "zvf" and then "ZVF"
// must find the same file both times.
TEST_F(ZvfOpen, ExtensionIsComparedWithoutRegardToCase) {
    write_variant(onebody(), path("onebody.zvf"), "ZVF");
    ASSERT_EQ(open("onebody", "zvf"), 0) << messages();
    EXPECT_EQ(read_motion(1, 4, 3).status, 0);
    // The menu passes the extension in upper case: the unit layer finds
    // the file spelled in lower case.
    ASSERT_EQ(open("onebody", "ZVF"), 0) << messages();
    EXPECT_EQ(read_motion(1, 4, 3).status, 0);
    // A second name and a second variant make sure the case rule does not depend on the ZVF
    // layout.
    write_variant(onebody(), path("other.zvn"), "ZVN");
    ASSERT_EQ(open("other", "ZVN"), 0) << messages();
    EXPECT_EQ(read_motion(1, 4, 3).status, 0);
}

// Opening and reading must work on a scratch copy and never write to the interface file. The bytes
// on disk are compared before and after, for each of three variants.
TEST_F(ZvfOpen, InterfaceFilesAreLeftAsTheyWere) {
    for (const char* variant : {"ZVN", "ZVF", "ZVU"}) {
        const std::string ext = variant;
        write_variant(onebody(), path("keep." + ext), variant);
        const std::string before = e2e::read_file(path("keep." + ext));
        ASSERT_EQ(open("keep", ext), 0) << messages();
        EXPECT_EQ(read_motion(1, 4, 3).status, 0);
        // A second open of the same file is also made, so closing through a reopen is covered as
        // well.
        ASSERT_EQ(open("keep", ext), 0);  // closes the first opening
        // Everything closed, as at the end of the run.
        brakor::MACL02(0);
        fio::close(ZVF_UNITS_LIST[3]);
        reset_readers_state();
        // The comparison runs only after every unit is closed, so that any write-back at close
        // would show up as a difference.
        EXPECT_EQ(e2e::read_file(path("keep." + ext)), before) << variant;
    }
}

TEST_F(ZvfOpen, FailuresAreReportedWithTheirMessages) {
    // An unknown extension, missing files in two variants and an over-long name all return -1.
    // Their messages are gathered into the one log checked below.
    EXPECT_EQ(open("onebody", "ZVX"), -1);
    EXPECT_EQ(open("missing", "ZVN"), -1);
    EXPECT_EQ(open("missing", "ZVF"), -1);
    // A name longer than the unit layer takes is refused, not cut.
    EXPECT_EQ(open(std::string(300, 'n'), "ZVU"), -1);
    // A name of 150 characters is said whole, over the message lines that
    // the message library continues (" &" at a line's end, "& " at the
    // next one's start).
    const std::string deep = std::string(140, 'd');
    // This name fits the unit layer, so the open fails only because the file is missing. Its full
    // path must still appear in the messages.
    EXPECT_EQ(open(deep, "ZVN"), -1);
    // The message library continues long lines with " &" at the end and "& " at the start of the
    // next line, possibly after blanks or asterisks. Removing these joins each path back together
    // so that find can see it whole.
    const std::string m = std::regex_replace(messages(), std::regex(" &\n[ *]*& "), "");
    // Both spellings, "Results" and "Result", are searched for, and each must occur somewhere in
    // the log.
    EXPECT_NE(m.find("Result file ZVX type does not exist"), std::string::npos) << m;
    EXPECT_NE(m.find("Cannot open Results Interface File"), std::string::npos) << m;
    EXPECT_NE(m.find(path("missing.ZVN")), std::string::npos) << m;
    EXPECT_NE(m.find("Cannot open Result Interface File"), std::string::npos) << m;
    EXPECT_NE(m.find(path("missing.ZVF")), std::string::npos) << m;
    EXPECT_NE(m.find(path(deep + ".ZVN")), std::string::npos) << m;
}

// Each open must drop the data groups of the previous file, even when the same unit is used again.
TEST_F(ZvfOpen, SecondOpenReleasesTheFirstFilesGroups) {
    ZvfFile a = onebody();
    ASSERT_EQ(open_file(a, "ZVF", "first"), 0) << messages();
    EXPECT_EQ(read_motion(1, 4, 3).status, 0);
    // The second file has no W1MOTION: nothing of the first may be found.
    ZvfFile b;
    global(b, 9.80665f, 1025.0f, 0, 0);
    bodies(b);
    result_cases(b);
    // File b has global, body and result-case records but no motion records. Any motion found
    // afterwards could only come from file a.
    ASSERT_EQ(open_file(b, "ZVN", "second"), 0) << messages();
    Motion m = read_motion(1, 4, 3);
    EXPECT_NE(m.status, 0);
    // The failure names W1MOTION as empty or not found. Nothing left over from the first file may
    // satisfy the read.
    EXPECT_EQ(m.line(1), L80("Error checking Vandu Hydrodynamic Results File in RWFMZVF. Data type W1MOTION"));
    EXPECT_EQ(m.line(2), L80("Rigid body motion. Data type empty, not found or contains error."));
    // And back to a sequential file on the same unit.
    ASSERT_EQ(open_file(a, "ZVU", "third"), 0) << messages();
    EXPECT_EQ(read_motion(1, 4, 3).status, 0);
    // The scratch copies leave nothing behind in TMPDIR.
    EXPECT_TRUE(std::filesystem::is_empty(tmp()));
}

// Units: (gravity, density) -> factors, status and the four lines.
struct UnitCase {
    // g and rho are the gravity and density written into the global record, and are the only input
    // to the unit guess.
    float g, rho;
    // length and mass are the factors that ZVF_UNITS must return. Both are 1 whenever SI is
    // assumed.
    float length, mass;
    // From the cases: 0 means the units were recognised, -2 means a unit was unknown and SI was
    // assumed, and -1 means gravity or density was not positive.
    int status;
    // These are the four expected message lines. "x" marks a line that the message routine must
    // leave untouched.
    std::array<const char*, 4> lines;
};

TEST_F(ZvfOpen, UnitsAreInferredFromGravityAndDensity) {
    const char* reading = "Reading WGLOBEDF record of the Vandu Hydrodynamic Results File (ZVF).";
    const char* converted = "ZVF data converted to SI units before being used in Talvex.";
    const char* si = "SI units assumed. No conversion of ZVF data.";
    // For example, 32.174 and 1.9905 give feet and slug, with factors 0.3048 and 14.593903. The
    // values 9.81 and 1.025 give metre and tonne, with a mass factor of 1000.
    const UnitCase cases[] = {
        {9.80665f, 1025.0f, 1.0f, 1.0f, 0, {reading, "Assumed length unit of ZVF data is meter (m).", "Assumed mass unit of ZVF data is kilogramme (kg).", ""}},
        {32.174f, 1.9905f, 0.3048f, 14.593903f, 0, {reading, "Assumed length unit of ZVF data is feet (ft).", "Assumed mass unit of ZVF data is slug (slug).", converted}},
        {9.81f, 1.025f, 1.0f, 1000.0f, 0, {reading, "Assumed length unit of ZVF data is meter (m).", "Assumed mass unit of ZVF data is metric ton (tonne).", converted}},
        {32.174f, 0.028567f, 0.3048f, 1016.0469f, 0, {reading, "Assumed length unit of ZVF data is feet (ft).", "Assumed mass unit of ZVF data is UK long ton (ton).", converted}},
        {32.174f, 0.032f, 1.0f, 1.0f, -2, {reading, "Assumed length unit of ZVF data is feet (ft).", "Unknown mass unit of ZVF data.", si}},
        {5.0f, 1025.0f, 1.0f, 1.0f, -2, {reading, "Unknown length unit of ZVF data.", "Mass unit not tested.", si}},
        // The window excludes its bounds: lambda = 1.05 is no metre.
        {9.80665f / 1.05f, 1025.0f, 1.0f, 1.0f, -2, {reading, "Unknown length unit of ZVF data.", "Mass unit not tested.", si}},
        {0.0f, 1025.0f, 1.0f, 1.0f, -1, {reading, "Density of water or acceleration of gravity is non-positive.", si, "x"}},
        {9.80665f, -1.0f, 1.0f, 1.0f, -1, {reading, "Density of water or acceleration of gravity is non-positive.", si, "x"}},
    };
    // n gives each case its own file name, u0, u1 and so on, so that no case reuses the previous
    // file.
    int n = 0;
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "g " << c.g << " rho " << c.rho);
        ZvfFile f;
        global(f, c.g, c.rho, 0, 0);
        // A fresh file is opened for every case because units are determined for each open file.
        ASSERT_EQ(open_file(f, "ZVF", "u" + std::to_string(n++)), 0) << messages();
        float L = 0, M = 0;
        std::array<std::string, 2> texts{std::string(80, ' '), std::string(80, ' ')};
        // The status starts at 9 and the outputs at 0 or blanks, so each expected value must
        // really be written by the call.
        int status = 9;
        talvex::ZVF_UNITS(L, M, texts, status);
        EXPECT_EQ(status, c.status);
        EXPECT_FLOAT_EQ(L, c.length);
        EXPECT_FLOAT_EQ(M, c.mass);
        ZvfMessages lines;
        talvex::zvf_blank(lines);
        // The fourth line is seeded with "x". For the -1 cases it must survive, because only three
        // lines are written there. For every other case it must be replaced.
        lines[3] = L80("x");
        // The messages are built from the status and the two unit texts that ZVF_UNITS returned,
        // not from the file.
        talvex::ZVF_UNIT_MESSAGES(status, texts, lines);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)], L80(c.lines[static_cast<std::size_t>(k)])) << k;
        // A failed determination is not remembered: the next call reads again.
        EXPECT_EQ(talvex::zvf_reader_state().units_known, c.status == 0 || c.status == -2);
    }
    // No WGLOBDEF: status 1.
    ZvfFile none;
    // This file has only body records and no global record, so there is nothing to infer the units
    // from.
    bodies(none);
    ASSERT_EQ(open_file(none, "ZVF", "none"), 0);
    float L = 0, M = 0;
    // Unlike the loop above, the status starts at 0, so the expected 1 must be set by the call.
    std::array<std::string, 2> texts{std::string(60, ' '), std::string(60, ' ')};
    int status = 0;
    talvex::ZVF_UNITS(L, M, texts, status);
    EXPECT_EQ(status, 1);
    // Even without a global record, the factors fall back to 1.
    EXPECT_EQ(L, 1.0f);
    EXPECT_EQ(M, 1.0f);
}

// A file in feet followed by an SI file checks that the feet factor is not carried over to the
// next open.
TEST_F(ZvfOpen, UnitsAreDeterminedAnewForEveryFile) {
    ZvfFile feet = onebody();
    // The first record of onebody() is the global one. Its four words are gravity, density, depth
    // indicator and depth, as the depth test below also uses them.
    feet.records()[0].words = {32.174f, 1.9905f, 1, 984.252f};
    ASSERT_EQ(open_file(feet, "ZVF", "feet"), 0);
    Motion a = read_motion(1, 4, 3);
    EXPECT_EQ(a.status, 0);
    // 984.252 ft times 0.3048 is about 300 m, so the depth is converted with the length factor.
    EXPECT_NEAR(a.depth, 300.0f, 1e-3f);
    EXPECT_EQ(a.line(2), L80("Assumed length unit of ZVF data is feet (ft)."));
    // An SI file opened later in the run is read in metres.
    ASSERT_EQ(open_file(onebody(), "ZVF", "metres"), 0);
    Motion b = read_motion(1, 4, 3);
    EXPECT_EQ(b.line(2), L80("Assumed length unit of ZVF data is meter (m)."));
    EXPECT_FLOAT_EQ(b.depth, 300.0f);
}

TEST_F(ZvfOpen, WaterDepthByIndicatorAndUnits) {
    struct DepthCase {
        float g, rho, indicator, depth;
        float expected;
    };
    // In feet with indicator 1, 328.084 × 0.3048 gives 100 m. Indicator 0 gives 10000 and
    // indicator 3 gives 0, whatever depth is stored.
    const DepthCase cases[] = {{32.174f, 1.9905f, 1, 328.084f, 100.0f},
                               {9.80665f, 1025.0f, 0, 55.0f, 10000.0f},
                               {9.80665f, 1025.0f, 3, 55.0f, 0.0f}};
    int n = 0;
    for (const DepthCase& c : cases) {
        ZvfFile f = onebody();
        f.records()[0].words = {c.g, c.rho, c.indicator, c.depth};
        ASSERT_EQ(open_file(f, "ZVF", "d" + std::to_string(n++)), 0);
        Motion m = read_motion(1, 4, 3);
        EXPECT_EQ(m.status, 0);
        EXPECT_NEAR(m.depth, c.expected, 1e-3f);
    }
    // No WGLOBDEF: status 1 and message A, although the units are SI.
    ZvfFile f = onebody();
    // Dropping the first record removes the global record, and the ZVU variant is used this time.
    f.records().erase(f.records().begin());
    ASSERT_EQ(open_file(f, "ZVU", "noglob"), 0);
    Motion m = read_motion(1, 4, 3);
    // The motions may be read, but the missing global record still makes the status 1, with the
    // WGLOBDEF message and error flag 1.
    EXPECT_EQ(m.status, 1);
    EXPECT_EQ(m.line(1), L80("Error reading Vandu Hydrodynamic Results File in RWFMZVF. Data type WGLOBDEF"));
    EXPECT_EQ(m.line(2), L80("Reading global hydrodynamic data."));
    EXPECT_EQ(m.line(3), L80("Number of values found on record : 0"));
    EXPECT_EQ(m.line(4), L80("Vandu error flag                 : 1"));
}

// One direction, one frequency, one motion record of body 1.
ZvfFile single_case(float g, float rho, std::vector<float> motion_words, int extra_real_record = 0) {
    // The file has one direction, 0, and one frequency, 0.5. When extra_real_record is set, a
    // second case with frequency 0.7 is added, written with the last wdresref argument false, and
    // its motion record carries only real values.
    ZvfFile f;
    global(f, g, rho, 0, 0);
    bodies(f);
    f.add("WDRESREF", 1, wdresref(1, {1, 0.0f}, {1, 0.5f}, true));
    if (extra_real_record) f.add("WDRESREF", 1, wdresref(2, {1, 0.0f}, {2, 0.7f}, false));
    std::vector<float> w{2, 1};
    w.insert(w.end(), motion_words.begin(), motion_words.end());
    f.add("W1MOTION", 2, w);
    if (extra_real_record) f.add("W1MOTION", 2, {2, 2, 0, 1, 2, 3, 4, 5, 6});
    return f;
}

// In feet, translations stay as they are but rotations are divided by the length factor.
TEST_F(ZvfOpen, RotationsAreDividedByTheLengthFactor) {
    ZvfFile f = single_case(32.174f, 1.9905f, {1, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0});
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    Motion m = read_motion(1, 1, 1);
    ASSERT_EQ(m.status, 0);
    EXPECT_EQ(m.at(1, 1, 1), std::complex<float>(1, 0));
    // A roll of 2 per unit amplitude becomes 2 / 0.3048 = 6.5616798.
    EXPECT_NEAR(m.at(4, 1, 1).real(), 6.5616798f, 1e-5f);
    for (int d : {2, 3, 5, 6}) EXPECT_EQ(m.at(d, 1, 1), std::complex<float>(0, 0));
    // The fourth unit line reports that a conversion took place.
    EXPECT_EQ(m.line(4), L80("ZVF data converted to SI units before being used in Talvex."));
}

TEST_F(ZvfOpen, RealOnlyRecordsAreReadToTheEndThenReported) {
    // The first case carries complex values. The extra second case carries real values 1 to 6
    // only.
    ZvfFile f = single_case(9.80665f, 1025.0f, {1, 1, 0.5f, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}, 1);
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    // A frequency maximum of 2 leaves room for both cases, so the failure can come only from the
    // real-only record.
    Motion m = read_motion(1, 2, 1);
    // Status 112 is returned only after the whole walk has finished. The first case keeps 1 +
    // 0.5i, and the second case's reals are still stored.
    EXPECT_EQ(m.status, 112);
    EXPECT_EQ(m.at(1, 1, 1), std::complex<float>(1, 0.5f));
    // Each real-only value is stored with a zero imaginary part.
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(m.at(d, 2, 1), std::complex<float>(static_cast<float>(d), 0)) << d;
    // This file has no identification text. The length of 4 matches what the text test below
    // expects for an empty or short text.
    EXPECT_EQ(m.text_length, 4);
    EXPECT_EQ(m.line(1), L80("Reading Vandu Hydrodynamic Results File in RWFMZVF. Data type W1MOTION"));
    EXPECT_EQ(m.line(2), L80("Complex components of the wave motions are not contained on the ZVF file."));
    EXPECT_EQ(m.line(3), L80("Error flag: 112"));
}

TEST_F(ZvfOpen, UnknownBodyEndsWith113) {
    ASSERT_EQ(open_file(onebody(), "ZVF"), 0);
    // Body 3 has no body-connection entry, so the reader stops with 113 and names the missing body
    // number.
    Motion m = read_motion(3, 4, 3);
    EXPECT_EQ(m.status, 113);
    EXPECT_EQ(m.line(1), L80("Error reading Vandu Hydrodynamic Results File in RWFMZVF. Data type WBODCON"));
    EXPECT_EQ(m.line(2), L80("Body identification number 3 is not found on ZVF file"));
}

TEST_F(ZvfOpen, MissingBodyRecordEndsTheReader) {
    ZvfFile f = onebody();
    auto& r = f.records();
    // Only the WBODY record whose first word is 2 is removed. The message then names body 1 with
    // internal reference 2, so the reader looks that record up by the reference.
    r.erase(std::remove_if(r.begin(), r.end(), [](const Record& x) { return x.group == "WBODY   " && x.words[0] == 2; }),
            r.end());
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    Motion m = read_motion(1, 4, 3);
    EXPECT_GT(m.status, 0);
    EXPECT_EQ(m.line(1), L80("Error reading Vandu Hydrodynamic Results File in RWFMZVF. Data type WBODY"));
    EXPECT_EQ(m.line(2), L80("Body identification number: 1. Internal reference number: 2"));
}

// ---- lists ---------------------------------------------------------------

TEST_F(ZvfOpen, DistinctDirectionsAndFrequencies) {
    // The three cases carry directions 0, 1.5708 and 0 again, and frequencies 0.1, 0.2 and 0.3.
    // The repeated direction must be counted once.
    ZvfFile f;
    f.add("WDRESREF", 1, wdresref(1, {1, 0.0f}, {1, 0.1f}, true));
    f.add("WDRESREF", 1, wdresref(2, {2, 1.5708f}, {2, 0.2f}, false));
    f.add("WDRESREF", 1, wdresref(3, {1, 0.0f}, {3, 0.3f}, true));
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    std::vector<int> idx(5, 0);
    std::vector<float> val(5, 0);
    int found = 0, status = 9;
    // The maximum of 5 leaves room, so status 0 is returned with two distinct directions, indices
    // 1 and 2, and direction 2 holds value 1.5708.
    talvex::READ_ZVF_HEADFREQ("HEAD", 5, found, idx, val, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[1], 2);
    EXPECT_EQ(val[1], 1.5708f);
    // Only one slot is allowed for three frequencies. Status 1 still returns the full count of 3,
    // and the first slot is filled with 0.1.
    talvex::READ_ZVF_HEADFREQ("FREQ", 1, found, idx, val, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(val[0], 0.1f);
}

// Two hundred fifty directions exactly fill arrays of 250. With a maximum of 10, the status is 1
// and all 250 are still counted.
TEST_F(ZvfOpen, ManyDirectionsAreAllCounted) {
    ZvfFile f;
    for (int i = 1; i <= 250; ++i)
        f.add("WDRESREF", 1, wdresref(i, {i, 0.01f * static_cast<float>(i)}, {1, 0.5f}, true));
    ASSERT_EQ(open_file(f, "ZVN"), 0);
    std::vector<int> idx(250, 0);
    std::vector<float> val(250, 0);
    int found = 0, status = 9;
    talvex::READ_ZVF_HEADFREQ("HEAD", 250, found, idx, val, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found, 250);
    EXPECT_EQ(idx[249], 250);
    talvex::READ_ZVF_HEADFREQ("HEAD", 10, found, idx, val, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(found, 250);
}

// found starts at 7 and must be reset to 0 when there are no result cases. The status is 0,
// because an empty list is not an error.
TEST_F(ZvfOpen, NoResultCasesGiveEmptyLists) {
    ZvfFile f;
    bodies(f);
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    std::vector<int> idx(3, 0);
    std::vector<float> val(3, 0);
    int found = 7, status = 9;
    talvex::READ_ZVF_HEADFREQ("HEAD", 3, found, idx, val, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found, 0);
}

TEST_F(ZvfOpen, ResultCasesOfOneDirection) {
    ZvfFile f;
    // Cases 7 and 8 both hold direction 2, one with its direction triple first and the other with
    // it second. The paired values 0.5 and 0.8 come back in other.
    f.add("WDRESREF", 1, {7, 1, 2, 1, 2, 1.5708f, 2, 1, 0.5f});
    f.add("WDRESREF", 1, {8, 1, 2, 2, 2, 0.8f, 1, 2, 1.5708f});
    // Not of the accepted form: word 3 not 1, word 4 not 2.
    f.add("WDRESREF", 1, {9, 2, 2, 1, 2, 1.5708f, 2, 1, 0.9f});
    f.add("WDRESREF", 1, {10, 1, 3, 1, 2, 1.5708f, 2, 1, 0.9f, 3, 1, 1});
    ASSERT_EQ(open_file(f, "ZVF"), 0);
    std::vector<int> cases(4, 0);
    std::vector<float> other(4, 0);
    int found = 0, status = 9;
    // Only cases 7 and 8 match, in file order.
    talvex::GW1REF("HEAD", 2, 4, found, cases, other, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(found, 2);
    EXPECT_EQ(cases[0], 7);
    EXPECT_EQ(cases[1], 8);
    EXPECT_EQ(other[0], 0.5f);
    EXPECT_EQ(other[1], 0.8f);
    found = 5;
    // Two matches with a maximum of 1 give status 1, and found keeps its previous value of 5.
    talvex::GW1REF("HEAD", 2, 1, found, cases, other, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(found, 5);
    // A direction paired with a second direction: -1.
    ZvfFile bad;
    // Both triples of this record are directions, so the record is malformed and the status is -1.
    bad.add("WDRESREF", 1, {1, 1, 2, 1, 2, 1.5708f, 1, 1, 0.5f});
    ASSERT_EQ(open_file(bad, "ZVF", "bad"), 0);
    talvex::GW1REF("HEAD", 2, 4, found, cases, other, status);
    EXPECT_EQ(status, -1);
}

// The index is built once and must answer every lookup exactly as the GW1REF scan does, on both
// the reference file and the odd one.
TEST_F(ZvfOpen, CaseIndexFindsWhatTheScanFinds) {
    // The reference file, and one whose records pair a direction with a
    // second direction, in both triple orders, or repeat a result case.
    ZvfFile odd = onebody();
    odd.add("WDRESREF", 1, {20, 1, 2, 1, 3, 0.3f, 1, 2, 0.7f});
    odd.add("WDRESREF", 1, {21, 1, 2, 2, 5, 0.3f, 1, 5, 0.7f});
    odd.add("WDRESREF", 1, {22, 1, 2, 1, 6, 0.3f, 1, 6, 0.7f});
    odd.add("WDRESREF", 1, {23, 1, 2, 1, 7, 0.3f, 2, 6, 0.7f});
    int n = 0;
    // Two files in two variants each give four opens. n keeps the file names distinct.
    for (const ZvfFile& f : {onebody(), odd})
        for (const char* variant : {"ZVF", "ZVN"}) {
            ASSERT_EQ(open_file(f, variant, "i" + std::to_string(n++)), 0);
            talvex::ZvfCaseIndex index;
            index.build();
            // The indices include -1, 0 and 99, which match nothing, and the maxima include 0, so
            // the edge answers are compared as well.
            for (int i : {-1, 0, 1, 2, 3, 5, 6, 7, 99})
                for (int maximum : {0, 1, 3, 4, 10}) {
                    SCOPED_TRACE(::testing::Message() << variant << " index " << i << " maximum " << maximum);
                    std::vector<int> c1(10, -5), c2(10, -5);
                    std::vector<float> v1(10, -5), v2(10, -5);
                    // Both sides start from the same seeded values, so slots that either routine
                    // leaves untouched must also agree.
                    int f1 = 77, f2 = 77, s1 = 9, s2 = 9;
                    talvex::GW1REF("HEAD", i, maximum, f1, c1, v1, s1);
                    index.lookup(i, maximum, f2, c2, v2, s2);
                    EXPECT_EQ(s1, s2);
                    EXPECT_EQ(f1, f2);
                    EXPECT_EQ(c1, c2);
                    EXPECT_EQ(v1, v2);
                }
        }
}

// ---- identification text ---------------------------------------------------

TEST_F(ZvfOpen, IdentificationTextJoinsAndCutsItsLines) {
    struct TextCase {
        std::vector<std::string> lines;
        std::string text;
        int length;
    };
    // The 75- and 60-character lines push the joined text past its 71-character cut.
    const std::string l75(75, 'a');
    const std::string l60(60, 'b');
    // Lines are joined with one blank, and an empty line still adds its blank, as in "ABC  DEF".
    // The result is cut at 71 characters, so "XYZ" is lost and only "1234567890" survives. The
    // length is never below 4, as with "" and "AB".
    const TextCase cases[] = {
        {{""}, "", 4},
        {{"AB"}, "AB", 4},
        {{l75, "XYZ"}, std::string(71, 'a'), 71},
        {{l60, "1234567890123"}, l60 + " 1234567890", 71},
        {{"ABC", "", "DEF"}, "ABC  DEF", 8},
    };
    int n = 0;
    for (const TextCase& c : cases) {
        ZvfFile f;
        f.text(c.lines);
        ASSERT_EQ(open_file(f, "ZVF", "t" + std::to_string(n++)), 0);
        // The buffer is seeded with '?'. The expected text padded to 72 columns shows that every
        // column is overwritten.
        std::string text(72, '?');
        int length = 0, status = 9;
        ZvfMessages msg;
        talvex::zvf_ident_text("RMASZVF", text, length, msg, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(text, ZvfFile::pad(c.text, 72));
        EXPECT_EQ(length, c.length);
    }
}

}  // namespace

}  // namespace zvf_motion_tests
