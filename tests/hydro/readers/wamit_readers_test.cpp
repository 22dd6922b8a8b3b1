// ctest-labels: wamit_readers
// The WAMIT log header and numeric readers on the public semi-submersible
// run, checked against the run's own log, its long-wave limits and hand
// calculation, and on small files that show each edge of the format.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/readers/wamit.hpp"
#include "hydro/readers/wamit_fixture.hpp"

namespace talvex::wamit_readers_tests {
namespace {

using namespace wamit_test;

// Gravity and density given to the drift readers; with length scale 1 a drift force is the file's
// modulus times G*RHO = 10055.25.
constexpr float G = 9.81f, RHO = 1025.0f;

// ---- WAMPAR -----------------------------------------------------------------

TEST_F(WamitTest, WamparReadsTheSemisubLog) {
    std::filesystem::path log;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    open(LOG_UNIT, log);
    // depth starts at 123 so that the 1.0e6 read for the run's infinite depth is seen to be
    // written.
    float g = 0, l = 0, depth = 123.0f, rho = 0;
    int ierr = 7;
    WAMPAR(LOG_UNIT, g, l, depth, rho, MSG_UNIT, ierr);
    EXPECT_EQ(ierr, 7);  // unchanged on success
    EXPECT_FLOAT_EQ(g, 9.81f);
    EXPECT_FLOAT_EQ(l, 1.0f);
    EXPECT_FLOAT_EQ(depth, 1.0e6f);  // "infinite"
    EXPECT_FLOAT_EQ(rho, 1025.0f);
    EXPECT_TRUE(messages().empty());
}

// The expected values -1 for g, l and rho and -5 for depth are the loop's starting values, so they
// mean the parameter was left unset.
struct ParCase {
    const char* name;
    std::string log;
    int ierr;
    float g, l, depth, rho;
    std::vector<std::string> lines;  // messages, trailing blanks dropped
};

TEST_F(WamitTest, WamparEdgeTable) {
    // Three lines stand in front of the parameter lines and the end-of-file reports count them, so
    // a log cut after the gravity line reports 4 lines read and one without it reports 3.
    const std::string head = " POTEN run\n   10.0000\n\n";
    // Every refusal lists its own lines, then these closing lines, then the log name added in the
    // loop.
    const std::vector<std::string> closing = {"", "", "   ***  Error return from routine WAMPAR  ***"};
    auto with_closing = [&](std::vector<std::string> v) {
        v.insert(v.end(), closing.begin(), closing.end());
        return v;
    };
    // Densities below 100 are taken as t/m3 and multiplied by 1000, so 1.025 gives 1025 and 99.9
    // gives 99900, while 100 stays. A depth given as a word such as deep or zero leaves depth
    // unset without error. Reading stops at the first bad parameter, so the parameters before it
    // keep their read values.
    const std::vector<ParCase> cases = {
        {"t/m3 density, word depth", head + " Gravity:   9.80665    Length scale:   2.0\n Water depth:  deep   Water density:  1.025\n", 0, 9.80665f, 2.0f, -5.0f, 1025.0f, {}},
        {"99.9 taken in t/m3", head + " Gravity: 9.81 Length scale: 1.0\n Water depth: 300.0  Water density: 99.9\n", 0, 9.81f, 1.0f, 300.0f, 99900.0f, {}},
        {"100 stays", head + " Gravity: 9.81 Length scale: 1.0\n Water depth: 300.0  Water density: 100\n", 0, 9.81f, 1.0f, 300.0f, 100.0f, {}},
        {"zero is a word", head + " Gravity: 9.81 Length scale: 1.0\n Water depth: zero  Water density: 1025\n", 0, 9.81f, 1.0f, -5.0f, 1025.0f, {}},
        {"blank gravity is refused", head + " Gravity:      \n Water depth: 50  Water density: 1025\n", -1, -1.0f,
         -1.0f, -5.0f, -1.0f, with_closing({"   ***  Error in reading parameter GRAV"})},
        {"no water density: left as it was", head + " Gravity: 9.81 Length scale: 1.0\n Water depth: 300.0\n", 0, 9.81f, 1.0f, 300.0f, -1.0f, {}},
        {"bad length scale", head + " Gravity: 9.81 Length scale: x2\n Water depth: 300.0  Water density: 1025\n", -1,
         9.81f, -1.0f, -5.0f, -1.0f, with_closing({"   ***  Error in reading parameter RLPP"})},
        {"bad gravity", head + " Gravity: nine  Length scale: 1\n", -1, -1.0f, -1.0f, -5.0f, -1.0f,
         with_closing({"   ***  Error in reading parameter GRAV"})},
        {"blank density", head + " Gravity: 9.81 Length scale: 1\n Water depth: 20  Water density:   \n", -1, 9.81f,
         1.0f, 20.0f, -1.0f, with_closing({"   ***  Error in reading parameter RHOW"})},
        {"bad density", head + " Gravity: 9.81 Length scale: 1\n Water density: heavy\n", -1, 9.81f, 1.0f, -5.0f,
         -1.0f, with_closing({"   ***  Error in reading parameter RHOW"})},
        {"end of file", head + " Gravity: 9.81 Length scale: 1\n", -1, 9.81f, 1.0f, -5.0f, -1.0f,
         with_closing({"", "", "   End of file reached", "        4 lines read"})},
        {"no gravity line", head, -1, -1.0f, -1.0f, -5.0f, -1.0f,
         with_closing({"", "", "   End of file reached", "        3 lines read"})},
    };
    int k = 0;
    for (const ParCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_all();
        // Clearing this makes open() call open_messages, which removes and reopens messages.txt so
        // each case sees only its own messages.
        messages_open_ = false;
        const std::string name = "log" + std::to_string(++k) + ".out";
        open_text(LOG_UNIT, name, c.log);
        float g = -1, l = -1, depth = -5, rho = -1;
        int ierr = 0;
        WAMPAR(LOG_UNIT, g, l, depth, rho, MSG_UNIT, ierr);
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_FLOAT_EQ(g, c.g);
        EXPECT_FLOAT_EQ(l, c.l);
        EXPECT_FLOAT_EQ(depth, c.depth);
        EXPECT_FLOAT_EQ(rho, c.rho);
        // Every refusal ends with the name of the log.
        std::vector<std::string> lines = c.lines;
        // Successful cases expect no message at all, so the name is added only where lines are
        // expected.
        if (!lines.empty()) lines.push_back("   ***  WAMIT log: " + (dir_ / name).string());
        EXPECT_EQ(messages(), lines);
    }
}

// Values that are read but are zero or negative are refused: gravity, length scale, depth and
// density each give one message form naming the value and the log.
TEST_F(WamitTest, WamparRefusesImpossibleValuesNamingThemAndTheLog) {
    const std::string head = " POTEN run\n   10.0000\n\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" Gravity: 0.0 Length scale: 1.0\n Water depth: 300.0  Water density: 1025\n", "Gravity of 0"},
        {" Gravity: 9.81 Length scale: 0.0\n Water depth: 300.0  Water density: 1025\n", "Length scale of 0"},
        {" Gravity: 9.81 Length scale: -2\n Water depth: 300.0  Water density: 1025\n", "Length scale of -2"},
        {" Gravity: 9.81 Length scale: 1.0\n Water depth: -40.0  Water density: 1025\n", "Water depth of -40"},
        {" Gravity: 9.81 Length scale: 1.0\n Water depth: 0  Water density: 1025\n", "Water depth of 0"},
        {" Gravity: 9.81 Length scale: 1.0\n Water depth: 300.0  Water density: 0.0\n", "Water density of 0"},
        {" Gravity: 9.81 Length scale: 1.0\n Water depth: 300.0  Water density: -1.025\n", "Water density of -1.025"},
    };
    int k = 0;
    for (const auto& [log, what] : cases) {
        SCOPED_TRACE(what);
        reset_all();
        messages_open_ = false;
        const std::string name = "impossible" + std::to_string(++k) + ".out";
        open_text(LOG_UNIT, name, head + log);
        float g = -1, l = -1, depth = -5, rho = -1;
        int ierr = 0;
        WAMPAR(LOG_UNIT, g, l, depth, rho, MSG_UNIT, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(rho, -1.0f);  // never set from an impossible line
        EXPECT_EQ(messages(), (std::vector<std::string>{"   ***  " + what + " in WAMIT log " + (dir_ / name).string() +
                                                            " is impossible (it must be above 0)",
                                                        "", "", "   ***  Error return from routine WAMPAR  ***"}));
    }
}

TEST_F(WamitTest, WamparReadsALogOfAnyLength) {
    std::string log;
    // Ten thousand filler lines in front of the parameters show they are found however far into
    // the log they stand.
    for (int k = 0; k < 10000; ++k) log += " filler\n";
    log += " Gravity: 9.81 Length scale: 2\n Water depth: 150.0   Water density: 1025\n";
    open_text(LOG_UNIT, "long.out", log);
    float g = -1, l = -1, depth = 0, rho = -1;
    int ierr = 0;
    WAMPAR(LOG_UNIT, g, l, depth, rho, MSG_UNIT, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(g, 9.81f);
    EXPECT_FLOAT_EQ(l, 2.0f);
    EXPECT_FLOAT_EQ(depth, 150.0f);
    EXPECT_FLOAT_EQ(rho, 1025.0f);
    EXPECT_TRUE(messages().empty()) << message_text();
}

// ---- numeric readers on the semisub run -------------------------------------

using SemisubTest = WamitTest;

// A macro rather than a function, so that the path variable it declares lives in the test body,
// where TALVEX_REQUIRE_HYDRO fills it.
#define REQUIRE(name, var)     \
    std::filesystem::path var; \
    TALVEX_REQUIRE_HYDRO(var, (name))

TEST_F(SemisubTest, ScanCountsThePeriodsHeadingsAndBlocks) {
    REQUIRE("semisub.9", drift_file);
    REQUIRE("semisub.4", motion_file);
    open(NUMERIC_UNIT, drift_file);
    DriftTables d;
    // A scan call with the three table arguments empty. It returns the title, the counts, the
    // records per period and heading (block) and the order of periods and headings in the file.
    READ_WAMIT_DRIFT(NUMERIC_UNIT, MSG_UNIT, 1, 1.0f, G, RHO, d.title_flag, d.periods, d.headings, d.block,
                     d.period_order, d.heading_order, 6, {}, {}, {}, d.title, d.status);
    EXPECT_EQ(d.status, 0);
    // The file has no title line, so title_flag is 0 and the 132-character title holds a default
    // identifier line.
    EXPECT_EQ(d.title_flag, 0);
    EXPECT_EQ(e2e::split_lines(d.title, true)[0], " Identifier : Drift force coeff. from WAMIT file");
    EXPECT_EQ(d.title.size(), 132u);
    EXPECT_EQ(d.periods, 29);
    EXPECT_EQ(d.headings, 19);
    EXPECT_EQ(d.block, 9);         // modes 1-6 and -4, -5, -6
    EXPECT_EQ(d.period_order, 0);  // periods increase through the file
    // 1 means headings increase through the file; the phase test below, whose headings run 90 then
    // 0, gives 0.
    EXPECT_EQ(d.heading_order, 1);
    // Every line of the drift file is one record: 29 periods x 19 headings x 9 modes = 4959 lines.
    EXPECT_EQ(static_cast<std::size_t>(d.periods * d.headings * d.block), semisub_lines(drift_file).size());

    open(NUMERIC_UNIT + 1, motion_file);
    RaoTables r;
    READ_WAMIT_RAO(NUMERIC_UNIT + 1, MSG_UNIT, 1, 1.0f, r.title_flag, r.periods, r.headings, r.period_order,
                   r.heading_order, {}, {}, {}, r.title, r.status);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.title_flag, 0);
    EXPECT_EQ(e2e::split_lines(r.title, true)[0], " Identifier : Motion transfer functions");
    EXPECT_EQ(r.periods, 29);
    EXPECT_EQ(r.headings, 19);
    EXPECT_EQ(r.period_order, 0);
    EXPECT_EQ(r.heading_order, 1);
    // The motion file has six records per period and heading: 29 x 19 x 6 = 3306 lines.
    EXPECT_EQ(static_cast<std::size_t>(r.periods * r.headings * 6), semisub_lines(motion_file).size());
    EXPECT_TRUE(messages().empty());
}

// The moduli of a table of the log after its heading line: rows "I value ...".
std::vector<double> log_table(const std::vector<std::string>& lines, const std::string& heading, int occurrence) {
    std::vector<double> v;
    int seen = 0;
    // The function finds the occurrence-th line containing the heading. From the lines after it,
    // it keeps the second number of each row whose first integer is the next place from 1 to 6,
    // passing over all other lines. With fewer than six such rows the search runs on to the end of
    // the file, and callers check the size.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].find(heading) == std::string::npos || ++seen != occurrence) continue;
        for (std::size_t j = k + 1; j < lines.size() && v.size() < 6; ++j) {
            std::istringstream in(lines[j]);
            int i = 0;
            double m = 0;
            // A row such as " 3 0.1234" is taken only when two values are already held, so the
            // values come out in place order.
            if (in >> i >> m && i == static_cast<int>(v.size()) + 1) v.push_back(m);
        }
        break;
    }
    return v;
}

// DriftTables::at takes heading, period and mode in that order, while RaoTables::at takes mode,
// period and heading.
TEST_F(SemisubTest, DriftTableMatchesHandCalculationAndTheLog) {
    REQUIRE("semisub.9", drift_file);
    REQUIRE("semisub.out", log_file);
    open(NUMERIC_UNIT, drift_file);
    const DriftTables d = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, G, RHO, 6);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.periods, 29);
    // Frequencies ascending from 100 s to 4.5 s.
    EXPECT_FLOAT_EQ(d.fre.front(), 0.062831856f);
    EXPECT_FLOAT_EQ(d.fre.back(), 1.3962635f);
    for (std::size_t k = 1; k < d.fre.size(); ++k) EXPECT_LT(d.fre[k - 1], d.fre[k]);
    // Headings 0 ... 180 degrees in 10-degree steps; the extent untouched.
    for (int h = 0; h < 19; ++h) EXPECT_NEAR(d.dir[static_cast<std::size_t>(h)], h * 10 * 0.017453292f, 1e-6) << h;
    EXPECT_EQ(d.dir[19], -99.0f);
    // 4.5 s is the last period index.
    EXPECT_NEAR(d.at(1, 29, 1), 13.09227 * 9.81 * 1025, 0.05);
    // The phase sets the sign of the stored value: a phase beyond plus or minus 90 degrees makes
    // it negative, as the phase test below shows.
    EXPECT_NEAR(d.at(1, 29, 6), -5.7372508, 5e-6);  // phase -179.99
    EXPECT_NEAR(d.at(2, 29, 4), -305083.31, 0.2);   // 10 degrees, phase 180
    // Against the log's pressure-integration table of 4.5 s, 0 degrees.
    const std::vector<double> log = log_table(semisub_lines(log_file),
                                              "SURGE, SWAY, HEAVE, ROLL, PITCH & YAW DRIFT FORCES (Pressure Integration)", 1);
    ASSERT_EQ(log.size(), 6u);
    // The log gives pressure-integration moduli per g*rho, so the reader's values are divided
    // back. The 1e-12 keeps the tolerance above zero where a log value is 0.
    for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(std::fabs(d.at(1, 29, k)) / (9.81 * 1025), log[static_cast<std::size_t>(k - 1)],
                    1e-5 * log[static_cast<std::size_t>(k - 1)] + 1e-12)
            << k;
    EXPECT_LT(d.at(1, 29, 6), 0.0f);  // phase -180

    // Three degrees of freedom: place 3 holds the yaw.
    open(NUMERIC_UNIT + 1, drift_file);
    const DriftTables d3 = read_drift(NUMERIC_UNIT + 1, MSG_UNIT, 1.0f, G, RHO, 3);
    ASSERT_EQ(d3.status, 0);
    // The test samples periods 1, 8, 15, 22 and 29 and headings 1, 7, 13 and 19. At these points
    // the three-place table equals the six-place one for surge and sway, and its place 3 equals
    // place 6.
    for (int p = 1; p <= 29; p += 7)
        for (int h = 1; h <= 19; h += 6) {
            EXPECT_EQ(d3.at(h, p, 1), d.at(h, p, 1));
            EXPECT_EQ(d3.at(h, p, 2), d.at(h, p, 2));
            EXPECT_EQ(d3.at(h, p, 3), d.at(h, p, 6));
        }
    EXPECT_TRUE(messages().empty());
}

TEST_F(SemisubTest, MotionTableMatchesTheFileTheLogAndTheLongWaveLimit) {
    REQUIRE("semisub.4", motion_file);
    REQUIRE("semisub.out", log_file);
    open(NUMERIC_UNIT, motion_file);
    const RaoTables r = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
    ASSERT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.fre.front(), 0.062831856f);
    EXPECT_EQ(r.dir[19], -99.0f);
    // 100 s is period index 1; 90 degrees is heading 10.
    EXPECT_FLOAT_EQ(r.at(3, 1, 1).real(), 1.000189f);
    EXPECT_FLOAT_EQ(r.at(3, 1, 1).imag(), 2.848417e-09f);
    EXPECT_FLOAT_EQ(r.at(5, 1, 1).real(), -2.614597e-12f);
    EXPECT_FLOAT_EQ(r.at(5, 1, 1).imag(), 4.170105e-04f);
    EXPECT_FLOAT_EQ(r.at(2, 1, 10).real(), 1.471661e-04f);
    EXPECT_FLOAT_EQ(r.at(2, 1, 10).imag(), -9.918419e-01f);
    // |RAO| at 0 degrees against the log: surge, heave, pitch.
    const auto lines = semisub_lines(log_file);
    // The log lists its RAO tables from 4.5 s to 100 s, so its first table matches period index 29
    // and its 29th table matches index 1.
    const std::vector<double> short_wave = log_table(lines, "RESPONSE AMPLITUDE OPERATORS", 1);
    ASSERT_EQ(short_wave.size(), 6u);
    const std::vector<double> long_wave = log_table(lines, "RESPONSE AMPLITUDE OPERATORS", 29);
    ASSERT_EQ(long_wave.size(), 6u);
    for (int k : {1, 3, 5}) {
        const double s = short_wave[static_cast<std::size_t>(k - 1)], l = long_wave[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(std::abs(r.at(k, 29, 1)), s, 2e-5 * s) << k;
        EXPECT_NEAR(std::abs(r.at(k, 1, 1)), l, 2e-5 * l) << k;
    }
    // Long waves: the vessel follows the surface.
    EXPECT_NEAR(std::abs(r.at(3, 1, 1)), 1.0, 0.01);
    EXPECT_NEAR(std::abs(r.at(2, 1, 10)), 1.0, 0.01);
    EXPECT_NEAR(std::abs(r.at(1, 1, 1)), 1.0, 0.01);
    // In deep water the wave number is omega^2/g, so in long waves a pitch RAO per metre of
    // amplitude tends to the wave slope: (2 pi / 100)^2 / 9.81 = 4.0243e-4 rad/m.
    const double slope = 0.062831856 * 0.062831856 / 9.81;  // wave slope per metre, omega^2/g
    EXPECT_NEAR(slope, 4.0243e-4, 1e-7);
    EXPECT_NEAR(std::abs(r.at(5, 1, 1)), slope, 0.05 * slope);
}

// ---- variants of the semisub files ------------------------------------------

TEST_F(SemisubTest, VariantsOfTheRealFiles) {
    REQUIRE("semisub.9", drift_file);
    REQUIRE("semisub.4", motion_file);
    const auto drift = semisub_lines(drift_file);
    const auto motion = semisub_lines(motion_file);
    open(NUMERIC_UNIT, drift_file);
    const DriftTables base_d = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, G, RHO, 6);
    open(NUMERIC_UNIT, motion_file);
    const RaoTables base_r = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
    ASSERT_EQ(base_d.status, 0);
    ASSERT_EQ(base_r.status, 0);
    int serial = 0;
    // Each variant gets a fresh message file and its own numbered scratch file on NUMERIC_UNIT;
    // serial lets the expected messages rebuild that file's path.
    auto fresh = [&](const std::vector<std::string>& lines) {
        clear_messages();
        open_text(NUMERIC_UNIT, "variant" + std::to_string(++serial), join_lines(lines));
    };

    {  // a title line in front of the motion file
        SCOPED_TRACE("title");
        std::vector<std::string> v = motion;
        // A leading text line is taken as the title, so title_flag is 1 and the tables match those
        // read without it.
        v.insert(v.begin(), " semisub motions, run of 15 May");
        fresh(v);
        const RaoTables r = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.title_flag, 1);
        EXPECT_EQ(e2e::split_lines(r.title, true)[0], " semisub motions, run of 15 May");
        EXPECT_EQ(r.motion, base_r.motion);
    }
    {  // a second body: every block repeated as modes 7-12
        SCOPED_TRACE("two bodies");
        std::vector<std::string> v;
        // The motion file comes in groups of six lines, one group per period and heading. Each
        // group is copied with its modes raised by 6, and those records are ignored with one
        // warning, which leaves the tables unchanged.
        for (std::size_t k = 0; k < motion.size(); k += 6) {
            for (std::size_t j = k; j < k + 6; ++j) v.push_back(motion[j]);
            for (std::size_t j = k; j < k + 6; ++j) {
                std::istringstream in(motion[j]);
                std::string per, beta, rest;
                int mode = 0;
                in >> per >> beta >> mode;
                std::getline(in, rest);
                v.push_back(" " + per + " " + beta + " " + std::to_string(mode + 6) + rest);
            }
        }
        fresh(v);
        const RaoTables r = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.periods, 29);
        EXPECT_EQ(r.headings, 19);
        EXPECT_EQ(r.motion, base_r.motion);
        EXPECT_EQ(messages(), std::vector<std::string>{"     WARNING: records of modes outside 1 to 6 ignored"});
    }
    {  // one extra record of a new period: a file cut after it, refused
        SCOPED_TRACE("extra record");
        std::vector<std::string> v = drift;
        // The file's last complete period is 100 s. One record of 110 s cannot fill its 19
        // headings x 9 modes, so the file is refused as cut inside that period.
        v.push_back("  0.110000E+03  0.000000E+00  0.000000E+00     1  1.0E+00  0.0  1.0E+00  0.0");
        fresh(v);
        const DriftTables d = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, G, RHO, 6);
        EXPECT_EQ(d.status, -1);
        EXPECT_EQ(messages(), (std::vector<std::string>{
                                  "     WAMIT file NOT read sucsessfully",
                                  "     File " + (dir_ / ("variant" + std::to_string(serial))).string() +
                                      " ends inside the records of period 0.110000E+03 s; the last complete period is 0.100000E+03 s"}));
    }
    {  // zero-period records in front: skipped with one warning
        SCOPED_TRACE("zero period");
        std::vector<std::string> v;
        // A block of nine zero-period records (modes 1 to 6 and -4 to -6) is put in front of the
        // file. It is skipped, and the tables and frequencies match the base read.
        for (int m : {1, 2, 3, 4, 5, 6, -4, -5, -6})
            v.push_back("  0.000000E+00  0.000000E+00  0.000000E+00  " + std::to_string(m) + "  1.0E+00  0.0");
        v.insert(v.end(), drift.begin(), drift.end());
        fresh(v);
        const DriftTables d = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, G, RHO, 6);
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.title_flag, 0);
        EXPECT_EQ(d.periods, 29);
        EXPECT_EQ(d.headings, 19);
        EXPECT_EQ(d.drift, base_d.drift);
        EXPECT_EQ(d.fre, base_d.fre);
        // The read pass takes the file as the scan read it: one warning.
        EXPECT_EQ(messages(), std::vector<std::string>{"     WARNING: records with zero or infinite period ignored"});
    }
    struct Refused {
        const char* name;
        const std::vector<std::string>* lines;
        std::size_t cut;
        bool is_drift;
    };
    for (const Refused& c : {Refused{"drift without its last two lines", &drift, 2, true},
                             Refused{"motion without its last line", &motion, 1, false}}) {
        SCOPED_TRACE(c.name);
        // Dropping the last lines leaves the 100-s period short of records, so the message names
        // 50 s, the period before it, as the last complete one.
        std::vector<std::string> v(c.lines->begin(), c.lines->end() - static_cast<long>(c.cut));
        fresh(v);
        int status = 0;
        if (c.is_drift)
            status = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, G, RHO, 6).status;
        else
            status = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f).status;
        EXPECT_EQ(status, -1);
        EXPECT_EQ(messages(), (std::vector<std::string>{
                                  "     WAMIT file NOT read sucsessfully",
                                  "     File " + (dir_ / ("variant" + std::to_string(serial))).string() +
                                      " ends inside the records of period 0.100000E+03 s; the last complete period is 0.500000E+02 s"}));
    }
}

// ---- small drift files: the format's edges -----------------------------------

std::string drift_record(double per, double beta, int mode, double mod, double pha) {
    // The heading fills both heading columns of the record, which is followed by mode, modulus and
    // phase.
    char b[160];
    std::snprintf(b, sizeof b, " %g %g %g %d %g %g", per, beta, beta, mode, mod, pha);
    return b;
}

// Periods in the given order, headings 0 and 90, modes 1, 2 and 6; the
// modulus encodes where the record belongs: 100 x period + heading/10 + mode/100.
std::string small_drift(const std::vector<double>& periods, bool title) {
    // For example, period 10 s, heading 90 and mode 6 give 1000 + 9 + 0.06 = 1009.06, so each
    // value read back names its place.
    std::string s = title ? " drift of a small test body\n" : "";
    for (double p : periods)
        for (double b : {0.0, 90.0})
            for (int m : {1, 2, 6}) s += drift_record(p, b, m, 100 * p + b / 10 + m / 100.0, 0.0) + "\n";
    return s;
}

TEST_F(WamitTest, SmallDriftFilesInEitherPeriodOrder) {
    for (const bool decreasing : {true, false}) {
        SCOPED_TRACE(decreasing ? "periods 10, 5" : "periods 5, 10");
        reset_all();
        messages_open_ = false;
        open_text(NUMERIC_UNIT, decreasing ? "dec.9" : "inc.9",
                  small_drift(decreasing ? std::vector<double>{10, 5} : std::vector<double>{5, 10}, true));
        // The call uses length scale 2, gravity 10, density 1000 and three degrees of freedom, so
        // modes 1, 2 and 6 fill places 1, 2 and 3.
        const DriftTables d = read_drift(NUMERIC_UNIT, MSG_UNIT, 2.0f, 10.0f, 1000.0f, 3);
        ASSERT_EQ(d.status, 0);
        EXPECT_EQ(d.title_flag, 1);
        EXPECT_EQ(e2e::split_lines(d.title, true)[0], " drift of a small test body");
        EXPECT_EQ(d.block, 3);
        EXPECT_EQ(d.periods, 2);
        EXPECT_EQ(d.headings, 2);
        EXPECT_EQ(d.period_order, decreasing ? 1 : 0);
        EXPECT_EQ(d.heading_order, 1);
        // Whichever order the file gives, frequencies are stored ascending, 2 pi/10 then 2 pi/5,
        // so period index 1 is 10 s in both orders.
        EXPECT_FLOAT_EQ(d.fre[0], 0.62831855f);
        EXPECT_FLOAT_EQ(d.fre[1], 1.2566371f);
        EXPECT_FLOAT_EQ(d.dir[1], 1.5707963f);
        // g rho L = 20000 for forces, L^2 g rho = 40000 for the yaw moment.
        EXPECT_FLOAT_EQ(d.at(1, 1, 1), (1000 + 0.01f) * 20000.0f);      // 10 s, 0 deg, surge
        EXPECT_FLOAT_EQ(d.at(2, 2, 2), (500 + 9 + 0.02f) * 20000.0f);   // 5 s, 90 deg, sway
        EXPECT_FLOAT_EQ(d.at(2, 1, 3), (1000 + 9 + 0.06f) * 40000.0f);  // 10 s, 90 deg, yaw
    }
}

TEST_F(WamitTest, PhaseSignsHeadingOrderAndModesWithoutPlace) {
    // One period, headings 90 then 0 (decreasing), phases across the 90-degree limits.
    std::string s;
    // Each pair holds a phase and the sign it gives the modulus of 1: 90 and -90 keep it positive,
    // while 90.5 and -180 make it negative.
    const std::vector<std::pair<double, float>> phases = {{90.0, 1.0f}, {90.5, -1.0f}, {-180.0, -1.0f}, {-90.0, 1.0f}};
    for (double b : {90.0, 0.0}) {
        int m = 1;
        for (const auto& [pha, sign] : phases) s += drift_record(8, b, m++, 1.0, pha) + "\n";
        s += drift_record(8, b, 0, 1.0, 0) + "\n";   // no place
        s += drift_record(8, b, 9, 1.0, 0) + "\n";   // a second body
        s += drift_record(8, b, -5, 1.0, 0) + "\n";  // not used
    }
    open_text(NUMERIC_UNIT, "phases.9", s);
    const DriftTables d = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, 1.0f, 1.0f, 6);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.title_flag, 0);
    // Seven records per period and heading, of modes 1 to 4, 0, 9 and -5. The file draws a single
    // warning, and place 5, which no record gives, stays 0.
    EXPECT_EQ(d.block, 7);
    EXPECT_EQ(d.periods, 1);
    EXPECT_EQ(d.headings, 2);
    // 0 because the file gives heading 90 before 0; the directions are still stored ascending.
    EXPECT_EQ(d.heading_order, 0);
    EXPECT_FLOAT_EQ(d.dir[0], 0.0f);
    EXPECT_FLOAT_EQ(d.dir[1], 1.5707963f);
    for (int h = 1; h <= 2; ++h)
        for (int m = 1; m <= 4; ++m) EXPECT_EQ(d.at(h, 1, m), phases[static_cast<std::size_t>(m - 1)].second) << m;
    EXPECT_EQ(d.at(1, 1, 5), 0.0f);
    EXPECT_EQ(messages(), std::vector<std::string>{"     WARNING: records of modes outside 1 to 6 ignored"});
}

TEST_F(WamitTest, OddFilesAndTheirMessages) {
    struct Case {
        const char* name;
        std::string text;
        bool drift;
        int status, periods, headings;
        std::vector<std::string> lines;
    };
    std::string long_block;
    for (int k = 0; k < WAMIT_MAX_BLOCK + 1; ++k) long_block += drift_record(5, 0, 1, 1, 0) + "\n";
    long_block += drift_record(6, 0, 1, 1, 0) + "\n";
    // A file without records is refused with its line count, and a record may run over two lines.
    // A lone number in front is taken as a title, while a word, inf or NUL inside a field is
    // refused with its line number. The first record's value count binds every other line. A
    // period with fewer headings than the first is reported as where the file ends.
    const std::vector<Case> cases = {
        {"empty drift file", "", true, -1, 0, 0, {"     WAMIT file NOT read sucsessfully", "         0 lines found in file"}},
        {"title only", " only a title\n", false, -1, 0, 0, {"     WAMIT file NOT read sucsessfully", "         1 lines found in file"}},
        {"one drift block", drift_record(5, 0, 1, 1, 0) + "\n" + drift_record(5, 0, 2, 1, 0) + "\n", true, 0, 1, 1, {}},
        {"one motion block", " 5 0 1 1 0 0.5 0.25\n 5 0 3 1 0 0.5 0.25\n", false, 0, 1, 1, {}},
        {"record over two lines", " 5 0 1 1 0\n 0.5 0.25\n 5 0 3 1 0 0.5 0.25\n", false, 0, 1, 1, {}},
        {"one word is a title", "   12.5\n 5 0 1 1 0 0.5 0.25\n", false, 0, 1, 1, {}},
        {"a word in a record", " 5 0 1 1 0 0.5 0.25\n 5 0 x 1 0 0.5 0.25\n", false, -1, 0, 0, {"     Error reading line    2 from file @"}},
        {"infinity is a word", " 5 0 1 1 0 0.5 0.25\n 5 0 2 1 0 inf 0.25\n", false, -1, 0, 0, {"     Error reading line    2 from file @"}},
        {"NUL inside a field", std::string(" 5 0 1 1 0 0.5 0.25\n 5 0 2 1 0 0.5 0.2") + '\0' + "5\n", false, -1, 0, 0, {"     Error reading line    2 from file @"}},
        {"a value too few", " 5 0 1 1 0 0.5 0.25\n 5 0 2 1 0.5 0.25\n 5 0 3 1 0 0.5 0.25\n", false, -1, 0, 0, {"     WAMIT file NOT read sucsessfully", "     Line 2 of file @ has 6 values where its records have 7 (line 1)"}},
        {"a value too many", " 5 0 1 1 0 0.5 0.25\n 5 0 2 1 0 0.5 0.25 7\n", false, -1, 0, 0, {"     WAMIT file NOT read sucsessfully", "     Line 2 of file @ has 8 values where its records have 7 (line 1)"}},
        {"block above 1000 records", long_block, true, -1, 0, 0, {"     WAMIT file NOT read sucsessfully", "     Records of period 5 s, heading 0 deg, mode 1 given twice in file @ (lines 1 and 2)"}},
        {"periods with unequal heading counts",
         drift_record(5, 0, 1, 1, 0) + "\n" + drift_record(5, 10, 1, 1, 0) + "\n" + drift_record(6, 0, 1, 1, 0) + "\n",
         true,
         -1,
         0,
         0,
         {"     WAMIT file NOT read sucsessfully",
          "     File @ ends inside the records of period 6 s; the last complete period is 5 s"}},
        {"a heading missing inside the file",
         drift_record(5, 0, 1, 1, 0) + "\n" + drift_record(5, 10, 1, 1, 0) + "\n" + drift_record(6, 0, 1, 1, 0) + "\n" +
             drift_record(7, 0, 1, 1, 0) + "\n" + drift_record(7, 10, 1, 1, 0) + "\n",
         true,
         -1,
         0,
         0,
         {"     WAMIT file NOT read sucsessfully", "     No record of period 6 s, heading 10 deg, mode 1 in file @"}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_all();
        messages_open_ = false;
        open_text(NUMERIC_UNIT, "odd" + std::to_string(++k), c.text);
        // Both result types convert to ScanCounts, so one variable holds the status, the counts
        // and the read flag they share.
        ScanCounts s;
        if (c.drift)
            s = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, G, RHO, 6);
        else
            s = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
        EXPECT_EQ(s.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(s.periods, c.periods);
            EXPECT_EQ(s.headings, c.headings);
            EXPECT_TRUE(s.read);
        }
        std::vector<std::string> want = c.lines;
        for (auto& w : want) {  // @ stands for the file; the counts are written in 5 columns
            if (const std::size_t at = w.find('@'); at != std::string::npos)
                w.replace(at, 1, (dir_ / ("odd" + std::to_string(k))).string());
            // The count is rewritten right-aligned in five columns after five blanks, with the
            // file name after it, so 0 becomes nine blanks and 0.
            if (w.find("lines found") != std::string::npos) {
                std::istringstream in(w);
                long n = 0;
                in >> n;
                char b[16];
                std::snprintf(b, sizeof b, "%5ld", n);
                w = "     " + std::string(b) + " lines found in file " + (dir_ / ("odd" + std::to_string(k))).string();
            }
        }
        EXPECT_EQ(messages(), want);
    }
}

TEST_F(WamitTest, OneMotionBlockIsReadWithItsTitleAndScale) {
    // Length scale 2 halves only mode 4, so 0.5 + 0.25i becomes 0.25 + 0.125i, while modes 1 and 3
    // keep their values.
    open_text(NUMERIC_UNIT, "one.4", " 5 0 1 1 0 0.5 0.25\n 5 0 4 1 0 0.5 0.25\n 5 0 3 1 0 2.0 -1.0\n");
    const RaoTables r = read_rao(NUMERIC_UNIT, MSG_UNIT, 2.0f);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.at(1, 1, 1), std::complex<float>(0.5f, 0.25f));
    EXPECT_EQ(r.at(4, 1, 1), std::complex<float>(0.25f, 0.125f));  // rotations divided by L
    EXPECT_EQ(r.at(3, 1, 1), std::complex<float>(2.0f, -1.0f));
    // The single period of 5 s gives frequency 2 pi / 5, and the single heading leaves dir[1] at
    // -99.
    EXPECT_FLOAT_EQ(r.fre[0], 6.2831855f / 5.0f);
    EXPECT_EQ(r.dir[0], 0.0f);
    EXPECT_EQ(r.dir[1], -99.0f);
}

}  // namespace
}  // namespace talvex::wamit_readers_tests
