// ctest-labels: model_env
// The environment file reader on the three kinds of file, with hand-checked
// conversions, and how it ends.
#include <cmath>
#include <optional>
#include <sstream>

#include "model/env_fixture.hpp"

namespace env_file_reader_tests {

using namespace envtest;

namespace {

// Drives REAENV through the fixture's scripted console and an environment file opened on one fixed
// unit, then checks what each call leaves behind: the environment parameters, the stored spectra,
// the long-term saved values, the listing and whether the unit is still connected. The Reaenv
// helpers open either a bundled example or text written to ENV.DAT, make one call while catching
// StopRun so that a call which ends the run yields its exit code, and read values back through
// GET_ENVIRONMENT. Successive calls on an open unit consume successive records, so the order of
// calls inside a test matters. A test that starts over resets the environment and fio state before
// it begins a new dialogue. Position and storm files are generated in code so that the expected
// converted and resampled spectra can be worked out by hand.
constexpr int kUnit = 16;
// Degrees to radians; for example, a record direction of 400 is expected back as 40 * kDeg.
const double kDeg = kPi / 180;

// Each helper works on the unit kUnit, and so on whatever file the test opened last.
class Reaenv : public EnvDialogue {
protected:
    // Opens the file on the unit.
    void open_file(const std::filesystem::path& file) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        // A status of 0 from fio::open means the unit is connected; the path is streamed into the
        // failure message.
        ASSERT_EQ(fio::open(kUnit, file.string(), o), 0) << file;
    }
    void open_text(const std::string& contents) {
        // Every call rewrites the same ENV.DAT in the fixture directory, so opening text a second
        // time replaces the earlier contents.
        dir.write("ENV.DAT", contents);
        open_file(dir.path() / "ENV.DAT");
    }
    // One call; the exit code when it ended the run.
    std::optional<int> call(int& status, int& unchanged) {
        try {
            // REAENV writes both status and unchanged by reference; the tests preset them to
            // values it must overwrite.
            REAENV(kUnit, 1, unchanged, status);
        } catch (const StopRun& s) {
            // StopRun stands for the end of the run; its code is the exit code, 0 after a clean
            // end of file and 1 for a bad record in batch mode.
            return s.code();
        }
        return std::nullopt;
    }
    std::optional<int> call(int& status) {
        // The unchanged flag starts at 1 and is thrown away when the caller does not need it.
        int u = 1;
        return call(status, u);
    }
    EnvParameters params(int* type = nullptr, float* dir = nullptr) {
        EnvParameters p{};
        // Callers that want the spectrum type or the wave direction pass their addresses; params()
        // passes null for both by default.
        GET_ENVIRONMENT(type, p, nullptr, dir);
        return p;
    }
    static std::filesystem::path example(const std::string& name) {
        // TALVEX_SOURCE_DIR is a string literal joined at compile time with "/examples".
        return std::filesystem::path(TALVEX_SOURCE_DIR "/examples") / name / "ENV.DAT";
    }
};

// Three calls on one file: a record, then a scripted current-profile line, then the end of the
// file, which ends the run with code 0 after reporting two records.
TEST_F(Reaenv, SemisubRecordThenScriptedCurrentProfileThenCleanEnd) {
    begin("2\n");
    open_file(example("semisub"));
    // The level and macro switches are saved so the test can check that the scripted line leaves
    // them as they were.
    const int lvl = DLG_GET_SWITCH(SW_LEVEL), mi = DLG_GET_SWITCH(SW_MACRO_IN),
              mo = DLG_GET_SWITCH(SW_MACRO_OUT);
    // Sentinels 9 and 1: expecting 0 afterwards proves that REAENV wrote both values.
    int status = 9, unchanged = 1;
    EXPECT_FALSE(call(status, unchanged));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(unchanged, 0);
    int type = 0;
    float wdir = 0;
    const EnvParameters p = params(&type, &wdir);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(p.Hs(), 6.0f);
    EXPECT_EQ(p.Tp(), 11.0f);
    EXPECT_NEAR(p.gamma(), 1.79617f, 1e-4f);
    EXPECT_EQ(wind_params().mean_speed, 25.0f);
    // 1.2217305 rad is 70 degrees; wind, wave and current directions all carry that value after
    // this record.
    EXPECT_NEAR(wind_params().direction, 1.2217305, 1e-6);
    EXPECT_NEAR(wdir, 1.2217305, 1e-6);
    EXPECT_EQ(current_profile().current_speed, 0.8f);
    EXPECT_NEAR(current_profile().current_direction, 1.2217305, 1e-6);
    EXPECT_GE(find_line(" I->  SPECTRUM TYPE"), 0);
    EXPECT_GE(find_line(" I      3 : Double-peaked Spectrum"), 0);

    // The second call runs the scripted line; all three profile levels share the record's current
    // direction.
    EXPECT_FALSE(call(status));
    EXPECT_EQ(status, 0);
    const CurrentProfile& c = current_profile();
    EXPECT_EQ(c.NLCUR, 3);
    EXPECT_EQ(c.ZLEV[0], 0.0f);
    EXPECT_EQ(c.ZLEV[1], 100.0f);
    EXPECT_EQ(c.ZLEV[2], 290.0f);
    EXPECT_EQ(c.CURVEL[0], 0.8f);
    EXPECT_EQ(c.CURVEL[1], 0.5f);
    EXPECT_EQ(c.CURVEL[2], 0.2f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.CURDIR[static_cast<std::size_t>(i)], 1.2217305, 1e-6);
    EXPECT_EQ(c.profile_changed, 1);
    EXPECT_EQ(DLG_GET_SWITCH(SW_LEVEL), lvl);
    EXPECT_EQ(DLG_GET_SWITCH(SW_MACRO_IN), mi);
    EXPECT_EQ(DLG_GET_SWITCH(SW_MACRO_OUT), mo);

    // At end of file the listing holds the record count and the termination lines even though the
    // exit code is 0, and the unit is closed.
    const auto end = call(status);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, 0);
    EXPECT_GE(find_line("              2 records read from file unit  16"), 0) << lis();
    EXPECT_GE(find_line("     *** Error when reading from file containing environment data"), 0);
    EXPECT_GE(find_line("     Program terminated in routine ** REAENV **"), 0);
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
}

// Two spar records give different gammas, the second exactly 1.0; the example is then read again
// in long-term mode and one item is picked.
TEST_F(Reaenv, SparRecordsGammaClampedAndPm2) {
    begin("2\n2\n");
    open_file(example("spar"));
    int status = 0;
    EXPECT_FALSE(call(status));
    float wdir = 0;
    EXPECT_NEAR(params(nullptr, &wdir).gamma(), 3.01117f, 1e-4f);
    // 5.2359878 rad is 300 degrees.
    EXPECT_NEAR(wdir, 5.2359878, 1e-6);
    EXPECT_NEAR(wind_params().direction, 5.2359878, 1e-6);
    EXPECT_FALSE(call(status));
    EXPECT_EQ(params().gamma(), 1.0f);

    // The environment and file I/O are reset so that the second open of the same example starts
    // again at its first record.
    reset_environment();
    fio::reset();
    begin("1\n9\n0\n");
    open_file(example("spar"));
    // The -1 flag switches on long-term mode, where console answers pick which record items are
    // saved.
    LTS_SET_FLAG(-1);
    EXPECT_FALSE(call(status));
    int type = 0;
    // The saved value is the file's 14 while Tz is 14 / 1.408, so the saved item keeps the value
    // as read and only Tz is converted.
    EXPECT_NEAR(params(&type).Tz(), 14.0f / 1.408f, 1e-5f);
    EXPECT_EQ(type, 2);
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 1);
    EXPECT_EQ(rtrim(lts.names[0]), "Zero crossing period (s)");
    EXPECT_EQ(lts.values[0], 14.0f);
    EXPECT_GE(count_containing(" 7 : Wind propagation direction from global X1 dir. (deg)"), 1);
    EXPECT_GE(count_containing("12 : Current propagation direction from global X1 dir. (deg)"), 1);
}

// Directions are checked on two records, one with negative and over-range angles, followed by a
// scripted wind line; the leading line starting with a quote is skipped.
TEST_F(Reaenv, RecordDirectionsAndScriptedIsoWind) {
    begin("2\n2\n");
    open_text(
        "' a comment first\n"
        "0 0 0 0 0 10 270 4 8 180 0.5 90\n"
        "0 0 0 0 0 10 -90 4 8 400 0.5 -90\n"
        "0 0 0 0 0 WI I 12 10 0\n");
    int status = 0;
    EXPECT_FALSE(call(status));
    float wdir = 0;
    int type = 0;
    EnvParameters p = params(&type, &wdir);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(wind_params().mean_speed, 10.0f);
    // 270 degrees comes back as 3 pi / 2, so wind directions are stored as given and not reversed;
    // the second record's -90 gives the same value.
    EXPECT_NEAR(wind_params().direction, 3 * kPi / 2, 1e-6);
    EXPECT_EQ(p.Hs(), 4.0f);
    EXPECT_EQ(p.Tp(), 8.0f);
    EXPECT_NEAR(p.gamma(), 3.158f, 1e-3f);
    EXPECT_NEAR(wdir, kPi, 1e-6);
    EXPECT_EQ(current_profile().current_speed, 0.5f);
    EXPECT_NEAR(current_profile().current_direction, kPi / 2, 1e-6);

    EXPECT_FALSE(call(status));
    p = params(nullptr, &wdir);
    EXPECT_NEAR(wind_params().direction, 3 * kPi / 2, 1e-6);
    // The wave direction of 400 wraps to 40 degrees, and the current's -90 to 3 pi / 2.
    EXPECT_NEAR(wdir, 40 * kDeg, 1e-6);
    EXPECT_NEAR(current_profile().current_direction, 3 * kPi / 2, 1e-6);

    // The direction is preset to a nonzero value so that the scripted line's 0 is seen as actually
    // written.
    wind_params().direction = 1.0f;
    EXPECT_FALSE(call(status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(wind_params().spectrum_type, 'I');
    EXPECT_EQ(wind_params().mean_speed, 12.0f);
    EXPECT_EQ(wind_params().reference_height, 10.0f);
    EXPECT_EQ(wind_params().direction, 0.0f);
}

TEST_F(Reaenv, ScriptedLinePicksAreAnsweredAtTheConsole) {
    // Console: no pick of the times, then the current speed; the rest of
    // the answers come from the scripted line.
    begin("0\n1\n0\n");
    // The keyword CU follows five leading fields and is followed by the speed and direction; no
    // profile levels result, so NLCUR stays 0.
    open_text("0 0 0 0 7 CU 0.5 90 0\n");
    LTS_SET_FLAG(-1);
    int status = 9;
    EXPECT_FALSE(call(status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(current_profile().current_speed, 0.5f);
    EXPECT_NEAR(current_profile().current_direction, kPi / 2, 1e-6);
    EXPECT_EQ(current_profile().NLCUR, 0);
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 1);
    EXPECT_EQ(rtrim(lts.names[0]), "CURRENT SPEED");
    EXPECT_EQ(lts.values[0], 0.5f);
    EXPECT_GE(count_containing(" 5 : TIME5 on ENVFIL"), 1);
    EXPECT_EQ(DLG_GET_SWITCH(SW_LEVEL), 0);
    EXPECT_EQ(DLG_GET_SWITCH(SW_MACRO_IN), 0);
}

// With the level switch set to 3, the scripted line is refused with status -1 and the wind values
// stay at zero.
TEST_F(Reaenv, ScriptedLineAtTheHighestMacroLevelIsRefused) {
    begin("");
    open_text("0 0 0 0 0 WI I 12 10 0\n");
    dlg_switches()[SW_LEVEL] = 3;
    int status = 0;
    EXPECT_FALSE(call(status));
    EXPECT_EQ(status, -1);
    EXPECT_GE(count_containing("Scripted line needs a free macro level"), 1);
    EXPECT_EQ(wind_params().mean_speed, 0.0f);
}

TEST_F(Reaenv, MalformedRecordEndsBatchRunOrReturnsInteractively) {
    // The ninth field is "x", so the record cannot be read as numbers.
    const std::string bad = "0 0 0 0 0 10 270 4 x 180 0.5 90\n";
    begin("2\n");
    open_text(bad);
    int status = 0;
    // Interactively the call returns with status -1, closes the unit and prints the read-error
    // line.
    EXPECT_FALSE(call(status));
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
    EXPECT_GE(find_line("     *** Error when reading from file containing environment data"), 0);

    reset_environment();
    fio::reset();
    // With 1 as the second argument to begin, the same bad record ends the run with exit code 1
    // instead of returning.
    begin("2\n", 1);
    open_text(bad);
    const auto end = call(status);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, 1);

    // A record cut short by the end of the file is no clean end either.
    reset_environment();
    fio::reset();
    begin("2\n", 1);
    open_text("0 0 0 0 0 10 270\n");
    const auto cut = call(status);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, 1);
}

// ---- position kind ---------------------------------------------------------
// One block: JONSWAP Hs 4 Tp 8 with cos^2 spreading on 12 directions
// (coming from), 40 frequencies up to 0.5 Hz, densities per Hz and rad.
std::string position_block(double& m0, const std::string& year, double wind_from) {
    // g = e^1.15 is the peak factor, and the JONSWAP alpha is computed for Hs 4 and Tp 8 with it.
    const double g = std::exp(1.15), a = JONSWAP_ALPHA(4, 8, static_cast<float>(g));
    std::ostringstream s;
    s << year << "\n";
    // The fields after Wind dir are read as wind speed 15, then a current of 0.5 at 45 degrees;
    // the test checks these as the stored wind speed and current direction.
    s << "  Wind dir : " << wind_from << " 15.0 x x 0.5 45 x x x\n";
    s << "fr / dir";
    for (int j = 0; j < 12; ++j) s << " " << j * 30;
    s << "\n";
    m0 = 0;
    double prev = 0, prevf = 0;
    for (int i = 1; i <= 40; ++i) {
        // Frequencies run from 0.0125 Hz up to 0.5 Hz in 40 equal steps.
        const double f = 0.5 * i / 40;
        s << f;
        double sum = 0;
        for (int j = 0; j < 12; ++j) {
            const double c = std::cos(j * 30 * kDeg);
            // Multiplying by 2 pi turns a density per rad/s into one per Hz; the factor 2 / pi
            // cos^2 spreads it over directions within 90 degrees of 0 and is 0 elsewhere.
            const double sf = jonswap_density(2 * kPi * f, 4, 8, g, a) * 2 * kPi *
                              (c > 0 ? 2 / kPi * c * c : 0.0);
            s << " " << sf;
            // Summing over the 30-degree bins in radians gives the density integrated over
            // direction at this frequency.
            sum += sf * 30 * kDeg;
        }
        s << "\n";
        // m0 is the trapezoid integral over frequency, starting at the first frequency written.
        if (i > 1) m0 += 0.5 * (sum + prev) * (f - prevf);
        prev = sum;
        prevf = f;
    }
    return s.str();
}

// Two position blocks: the first call converts the first block, the second call reaches the end of
// the file and closes the unit, and a third call only closes.
TEST_F(Reaenv, PositionBlocksAreConvertedResampledAndTheFileEnds) {
    double m0 = 0, m0b = 0;
    const std::string b1 = position_block(m0, "Year : 2024 1 15 6", 270);
    const std::string b2 = position_block(m0b, "' comment\nyear: 2024 1 15 12", 90);
    // The console answers pick the long-term items; the saved names below show what was picked.
    begin("5\n7\n0\n4\n0\n");
    open_text("POSITION 60N 3E\n" + b1 + b2);
    LTS_SET_FLAG(-1);
    int status = 0, unchanged = 1;
    EXPECT_FALSE(call(status, unchanged));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(unchanged, 0);
    int type = 0;
    params(&type);
    EXPECT_EQ(type, 4);
    EXPECT_NEAR(wind_params().direction, kPi / 2, 1e-6);  // from 270: towards 90
    EXPECT_EQ(wind_params().mean_speed, 15.0f);
    EXPECT_EQ(wind_params().spectrum_type, 'I');
    EXPECT_EQ(wind_params().reference_height, 10.0f);
    EXPECT_NEAR(current_profile().current_direction, 45 * kDeg, 1e-6);
    const auto S = stored_spectrum();
    // The stored matrix is 1-based: row 1 holds directions and column 1 angular frequencies, so
    // 101 x 13 means 100 frequencies by 12 directions.
    ASSERT_EQ(S.rows, 101);
    ASSERT_EQ(S.cols, 13);
    // The first frequency step is 2 pi times 0.5 Hz divided by 100.
    EXPECT_NEAR(S(2, 1), 0.5 * 2 * kPi / 100, 1e-6);
    EXPECT_NEAR(S(1, 2), kPi, 1e-6);  // from 0: towards 180
    EXPECT_NEAR(S(1, 8), 0.0, 1e-6);  // from 180: towards 0
    double m = 0;
    // The same trapezoid rule as in position_block, over the resampled frequencies; staying within
    // 1% of m0 shows that the resampling keeps the variance.
    for (int i = 2; i < S.rows; ++i) {
        double a = 0, b = 0;
        for (int j = 2; j <= S.cols; ++j) {
            a += S(i, j) * 30 * kDeg;
            b += S(i + 1, j) * 30 * kDeg;
        }
        m += 0.5 * (a + b) * (S(i + 1, 1) - S(i, 1));
    }
    EXPECT_NEAR(m, m0, 0.01 * m0);
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 2);
    EXPECT_EQ(rtrim(lts.names[0]), "TIME5 (dummy)");
    EXPECT_EQ(rtrim(lts.names[1]), "Wind propagation direction (deg)");
    EXPECT_NEAR(lts.values[1], 90.0f, 1e-3f);

    EXPECT_FALSE(call(status));  // the second block reaches the end
    EXPECT_NEAR(wind_params().direction, 3 * kPi / 2, 1e-6);
    // The second block adds its own time item; the value 12 is the fourth field of its year line.
    ASSERT_EQ(lts.count, 3);
    EXPECT_EQ(rtrim(lts.names[2]), "TIME4 on ENVFIL");
    EXPECT_EQ(lts.values[2], 12.0f);
    EXPECT_FALSE(fio::inquire_unit(kUnit).connected);
    EXPECT_FALSE(call(status));  // exhausted: only closes
    EXPECT_EQ(status, 0);
    // Two spectra are stored, one for each block.
    EXPECT_EQ(stored_spectrum_count(), 2);
}

// Each malformed block is read from a fresh state and must give status -1, its message and no
// stored spectrum.
TEST_F(Reaenv, PositionBlockErrors) {
    struct Case {
        const char* what;
        std::string block;
        const char* message;
    };
    std::string many = "Year: 1 2 3 4\nWind dir: 0 1\nfr / dir";
    // Thirty-seven direction columns, one more than the storm test reads without error.
    for (int j = 0; j < 37; ++j) many += " " + std::to_string(j);
    many += "\n0.1";
    for (int j = 0; j < 37; ++j) many += " 1";
    many += "\n";
    // Each heading is present but is pushed down by other or blank lines, so the reader needs it
    // at the next line rather than searching further.
    const std::vector<Case> cases{
        {"no Year", "x\ny\nYear: 1 2 3 4\n", "'Year' not found in input file"},
        {"no Wind dir", "Year: 1 2 3 4\n\n\nWind dir: 0 1\n", "'Wind dir' not found in input file"},
        {"no fr / dir", "Year: 1 2 3 4\nWind dir: 0 1\n\nfr / dir 0\n",
         "'fr / dir' not found in input file"},
        {"37 directions", many, "Too many directions or frequencies in spectrum block"},
    };
    for (const auto& c : cases) {
        reset_environment();
        fio::reset();
        begin("");
        open_text("POSITION\n" + c.block);
        int status = 0;
        EXPECT_FALSE(call(status)) << c.what;
        EXPECT_EQ(status, -1) << c.what;
        EXPECT_GE(count_containing(c.message), 1) << c.what << "\n"
                                                  << lis();
        EXPECT_EQ(stored_spectrum_count(), 0) << c.what;
    }
}

// ---- storm kind -------------------------------------------------------------
// A record whose densities rise linearly with the frequency (c_j f per Hz),
// so that the resampled values can be checked by hand.  Written with 17
// digits, so that the frequency lines run past 400 characters.
std::string storm_record(double wind_from, double speed) {
    std::ostringstream s;
    // Seventeen digits make every frequency line longer than 400 characters, which checks that
    // long lines are read whole.
    s.precision(17);
    // The header is followed by a direction row that starts with 0 and lists 36 directions from 0
    // to 350 degrees; 36 frequency rows from 0.01 to 0.36 Hz follow, with density j * f in
    // direction column j.
    s << "5.0 60.0\n2024 1 1 0\n2024 1 1 6\n6\n0.5 90\n"
      << speed << " " << wind_from << "\n";
    s << "0";
    for (int j = 0; j < 36; ++j) s << " " << j * 10;
    s << "\n";
    for (int i = 1; i <= 36; ++i) {
        const double f = 0.01 * i;
        s << f;
        for (int j = 1; j <= 36; ++j) s << " " << j * f;
        s << "\n";
    }
    return s.str();
}

// A storm file holding two records; the second call converts the second record and the third ends
// the run with code 0.
TEST_F(Reaenv, StormRecordsByHand) {
    begin("");
    open_text("STORM\n' two records\n" + storm_record(270, 20) + storm_record(45, 8));
    int status = 0;
    {
        std::istringstream in(storm_record(270, 20));
        std::size_t longest = 0;
        for (std::string l; std::getline(in, l);) longest = std::max(longest, l.size());
        EXPECT_GT(longest, 400u);  // lines of numbers are read whole
    }
    EXPECT_FALSE(call(status));
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(wind_params().direction, kPi / 2, 1e-6);  // 270 + 180
    EXPECT_EQ(wind_params().mean_speed, 20.0f);
    EXPECT_NEAR(current_profile().current_direction, kPi / 2, 1e-6);
    const auto S = stored_spectrum();
    ASSERT_EQ(S.rows, 101);
    ASSERT_EQ(S.cols, 37);
    // The highest file frequency is 0.36 Hz, so the resampled angular step is 0.36 * 2 pi / 100.
    const double dw = 0.36 * 2 * kPi / 100;
    EXPECT_NEAR(S(2, 1), dw, 1e-6);
    // Column 12 holds the file's eleventh direction, 100 degrees, with no reversal.
    EXPECT_NEAR(S(1, 12), 100 * kDeg, 1e-6);
    // w = 50 dw lies between file frequencies: density j * 0.18 / 36.
    EXPECT_NEAR(S(51, 1), 50 * dw, 1e-5);
    EXPECT_NEAR(S(51, 2), 1 * 0.18 / 36, 1e-6);
    EXPECT_NEAR(S(51, 37), 36 * 0.18 / 36, 1e-5);
    EXPECT_NEAR(S(101, 37), 36 * 0.36 / 36, 1e-5);

    EXPECT_FALSE(call(status));
    EXPECT_NEAR(wind_params().direction, 225 * kDeg, 1e-6);
    const auto end = call(status);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, 0);
    EXPECT_GE(find_line("              2 records read from file unit  16"), 0);
}

// The line after STORM holds words where numbers are expected, so in batch mode the run ends with
// code 1.
TEST_F(Reaenv, StormFirstLineUnreadableIsReported) {
    begin("", 1);
    open_text("STORM\nlon lat\n");
    int status = 0;
    const auto end = call(status);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, 1);
    EXPECT_GE(find_line("     *** Error when reading from file containing environment data"), 0);
}

}  // namespace

}  // namespace env_file_reader_tests
