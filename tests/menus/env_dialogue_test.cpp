// ctest-labels: model_env
// Scripted runs of the environment dialogue in line mode: what it asks,
// shows and stores.
#include <cmath>
#include <fstream>
#include <sstream>

#include "model/env_fixture.hpp"

namespace env_dialogue_tests {

using namespace envtest;

namespace {

// The fixture adds readers for what the environment dialogue stored: the parameter block through
// GET_ENVIRONMENT and the change counter.
class Enviro : public EnvDialogue {
protected:
    EnvParameters params(int* type = nullptr, int* cos_power = nullptr, float* dir = nullptr) {
        EnvParameters p{};
        GET_ENVIRONMENT(type, p, cos_power, dir);
        return p;
    }
    int changes() {
        int c = 0;
        GET_ENV_CHANGE_COUNT(c);
        return c;
    }
};

TEST_F(Enviro, ReturnAtOnceChangesNothing) {
    // Each of the two ENVIRO calls takes one answer, the empty line and then 0, and both return to
    // the caller without changing anything.
    begin("\n0\n");
    int unchanged = 1;
    EXPECT_EQ(enviro(unchanged), 0);
    EXPECT_EQ(enviro(unchanged), 0);
    EXPECT_EQ(unchanged, 1);
    EXPECT_EQ(changes(), 0);
    const auto v = lis_lines();
    const std::vector<std::string> head{
        " ", " ", " SYSTEM.MODIFY.ENVIRONMENTAL CONDITIONS                  TALVEX", " ",
        "   NOTE !  Propagation directions", "   ( 0 deg. towards North)",
        "   (90 deg. towards East)"};
    ASSERT_GE(v.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 7), head);
    EXPECT_GE(find_line(" I->  DEFINE/MODIFY ENVIRONMENT"), 0);
    EXPECT_GE(find_line(" I      0 : Return"), 0);
    EXPECT_GE(find_line(" I      4 : Swell"), 0);
}

TEST_F(Enviro, WindHarrisWithSummaryAndStoredValues) {
    // The answers give Harris, speed 20, height 25, direction -90 degrees (stored as -pi/2 rad),
    // scale 1500 and drag 0.003, and the final 0 leaves the menu. The summary shows the values
    // held before the questions: 0 m/s, 10 m, 0 deg, 1200 m and 0.0025.
    begin("wind\nharris\n20\n25\n-90\n1500\n0.003\n0\n");
    int unchanged = 1;
    EXPECT_EQ(enviro(unchanged), 0);
    EXPECT_EQ(unchanged, 0);
    const WindParams& w = wind_params();
    EXPECT_EQ(w.spectrum_type, 'H');
    EXPECT_EQ(w.mean_speed, 20.0f);
    EXPECT_EQ(w.reference_height, 25.0f);
    EXPECT_NEAR(w.direction, -kPi / 2, 1e-6);
    EXPECT_EQ(w.scale_length, 1500.0f);
    EXPECT_EQ(w.surface_drag, 0.003f);
    // The summary shown before the questions.
    const int s = find_line(" WIND:  Spectrum type........... : Harris");
    ASSERT_GE(s, 0);
    const auto v = lis_lines();
    EXPECT_EQ(v[static_cast<std::size_t>(s + 1)], "        Mean speed ............. :    0.00 m/s");
    EXPECT_EQ(v[static_cast<std::size_t>(s + 2)], "        Heightion .............. :    10.0 m");
    EXPECT_EQ(v[static_cast<std::size_t>(s + 3)], "        Direction .............. :    0.00 deg.");
    EXPECT_EQ(v[static_cast<std::size_t>(s + 4)], "        Scale length ........... :   1200. m");
    EXPECT_EQ(v[static_cast<std::size_t>(s + 5)], "        Surface drag coefficient :  0.0025");
    EXPECT_GE(find_line(" Spectrum types:  D = Davenport"), 0);
    EXPECT_GE(find_line("                  A = API"), 0);
}

TEST_F(Enviro, WindTypeLettersAndError) {
    // x is refused and offered again as the default; n is stored as I;
    // API asks the frequency parameter.
    begin("1\nx\nn\n10\n10\n\n1\na\n\n\n400\n\n0.05\n0\n");
    const int nwck = DLG_GET_SWITCH(SW_NWCK);
    EXPECT_EQ(enviro(), 0);
    EXPECT_EQ(DLG_GET_SWITCH(SW_NWCK), nwck);
    EXPECT_EQ(count_containing(" *** ERROR ***"), 1);
    EXPECT_GE(find_line(" Choose type (D, H, I or A)           ( X                ) : n"), 0);
    const WindParams& w = wind_params();
    EXPECT_EQ(w.spectrum_type, 'A');
    EXPECT_EQ(w.frequency_factor, 0.05f);
    EXPECT_EQ(w.direction, 0.0f);  // 400 is outside the range and was asked again
    // The ISO summary has four lines; the API one five.
    EXPECT_GE(find_line(" WIND:  Spectrum type........... : ISO"), 0);
    EXPECT_GE(count_containing("Frequency parameter"), 1);
}

TEST_F(Enviro, IsoHeightLowerLimit) {
    // At 10 m/s the limit is 1.1 * 0.03939 = 0.0433 m: 0.04 is refused.
    begin("1\nI\n10\n0.04\n0.05\n30\n0\n");
    EXPECT_EQ(enviro(), 0);
    EXPECT_EQ(wind_params().reference_height, 0.05f);
    EXPECT_NEAR(wind_params().direction, 30 * kPi / 180, 1e-6);
    EXPECT_GE(count_containing("Valid range of parameter"), 1);
}

TEST_F(Enviro, CurrentProfileDefaultsAndLevels) {
    // Current speed 0.8 and direction 70 degrees with three levels. Each "/ / /" keeps the offered
    // triple, so the stored depths are the 0, 100 and 200 m offered for the all-zero levels.
    begin("2\n0.8\n70\n3\n/ / /\n/ / /\n/ / /\n0\n");
    int unchanged = 1;
    EXPECT_EQ(enviro(unchanged), 0);
    const CurrentProfile& c = current_profile();
    EXPECT_EQ(c.current_speed, 0.8f);
    EXPECT_NEAR(c.current_direction, 70 * kPi / 180, 1e-6);
    EXPECT_EQ(c.NLCUR, 3);
    EXPECT_EQ(c.profile_changed, 1);
    // All-zero levels offer 0, 100 and 200 m; the defaults are taken.
    EXPECT_EQ(c.ZLEV[0], 0.0f);
    EXPECT_EQ(c.ZLEV[1], 100.0f);
    EXPECT_EQ(c.ZLEV[2], 200.0f);
    EXPECT_EQ(count_containing(" ZLEV, CURVEL, CURDIR at depth 3      : / / /"), 1);
    EXPECT_GE(find_line(" CURRENT    Speed     :   0.00 m/s"), 0);
    EXPECT_GE(find_line(" ZLEV is water depth (pos. downwards)"), 0);
    EXPECT_GE(find_line("                      50.      0.       0."), 0);
    EXPECT_EQ(unchanged, 0);
}

TEST_F(Enviro, CurrentTwoLevelsAndRepeatedCount) {
    // The first pass gives level 1 as depth 0, speed 1, direction 0, and keeps the offered level
    // 2. The second pass asks for two levels again and keeps both, which leaves the values the
    // first pass produced.
    begin("2\n\n\n2\n0 1 0\n/ / /\n2\n\n\n2\n/ / /\n/ / /\n0\n");
    EXPECT_EQ(enviro(), 0);
    const CurrentProfile& c = current_profile();
    EXPECT_EQ(c.NLCUR, 2);
    EXPECT_EQ(c.ZLEV[1], 1000.0f);  // +1000 with two levels
    EXPECT_EQ(c.CURVEL[1], 1.0f);   // the level above
    EXPECT_EQ(c.profile_changed, 1);
}

TEST_F(Enviro, CurrentLevelsGivenAsTriplesAndNlcurGuard) {
    // With the range check off 40 would pass the question; the profile
    // holds 30 levels.
    begin("2\n\n\n40\n1\n5 0.3 -90\n0\n");
    // The range check is switched off directly, so 40 reaches the level-count guard. The guard
    // refuses it once, the count 1 is then accepted, and its triple 5, 0.3, -90 is stored with the
    // direction in radians.
    dlg_switches()[SW_IRCK] = 0;
    EXPECT_EQ(enviro(), 0);
    const CurrentProfile& c = current_profile();
    EXPECT_EQ(c.NLCUR, 1);
    EXPECT_EQ(c.ZLEV[0], 5.0f);
    EXPECT_EQ(c.CURVEL[0], 0.3f);
    EXPECT_NEAR(c.CURDIR[0], -kPi / 2, 1e-6);
    EXPECT_EQ(count_containing("NLCUR must be 0 to 30"), 1);
    EXPECT_EQ(count_containing("ZLEV is water depth"), 0);  // no help for one level
}

TEST_F(Enviro, JonswapOffersGammaAndDerivesAlpha) {
    // Hs 4 and Tp 8 are entered, the four empty answers keep beta, gamma and the others, then
    // direction 180 and cos power 2 are given. The offered gamma 3.15819 is e^1.15, and alpha
    // comes out near 0.013238. The summary shows the values held before: Hs 0 and Tp 5.
    begin("wave\njonswap\n4\n8\n\n\n\n\n180\n2\n0\n");
    int unchanged = 1;
    EXPECT_EQ(enviro(unchanged), 0);
    int type = 0, cp = 0;
    float dir = 0;
    const EnvParameters p = params(&type, &cp, &dir);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(p.Hs(), 4.0f);
    EXPECT_EQ(p.Tp(), 8.0f);
    EXPECT_EQ(p.beta(), 1.25f);
    EXPECT_NEAR(p.gamma(), 3.1582f, 1e-4f);
    EXPECT_NEAR(p.alpha(), 0.013238f, 2e-6f);
    EXPECT_EQ(cp, 2);
    EXPECT_NEAR(dir, kPi, 1e-6);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(unchanged, 0);
    EXPECT_GE(find_line(" WAVE    : JONSWAP SPECTRUM"), 0);
    EXPECT_GE(find_line(" HS    =    0.00 m   (Significant wave height)"), 0);
    EXPECT_GE(find_line(" TP    =  5.000 s     (Peak period)"), 0);
    EXPECT_GE(find_line("           Short-crested representation : COS^( 0)"), 0);
    EXPECT_GE(count_containing(" Gamma                                (      3.15819     ) :"), 1);
    EXPECT_GE(find_line(" Short-crested representation (COS^ 0)"), 0);
    EXPECT_GE(find_line("      0 => Long crested waves"), 0);
}

TEST_F(Enviro, WaveTypeMatchingAndPm1) {
    // "PM" matches nothing and is asked again; PM-1 derives Tz.
    begin("3\nPM\npm-1\n4\n45\n\n0\n");
    EXPECT_EQ(enviro(), 0);
    int type = 0;
    float dir = 0;
    const EnvParameters p = params(&type, nullptr, &dir);
    EXPECT_EQ(type, 1);
    EXPECT_NEAR(p.Tz(), 7.1023f, 1e-4f);
    EXPECT_NEAR(dir, kPi / 4, 1e-6);
    EXPECT_EQ(count_containing("Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)"), 2);
}

TEST_F(Enviro, JonswapPeakPeriodZeroIsReplaced) {
    // A peak period of 0 is replaced by 5 s with a warning, which keeps the derived alpha finite.
    begin("3\nJO\n4\n0\n\n\n\n\n\n\n0\n");
    EXPECT_EQ(enviro(), 0);
    const EnvParameters p = params();
    EXPECT_EQ(p.Tp(), 5.0f);
    EXPECT_FALSE(std::isnan(p.alpha()));
    EXPECT_GE(find_line(" ** WARNING ** Peak period below 0.01 s, 5 s used"), 0);
}

TEST_F(Enviro, OchiHubbleKeepsItsParametersWhenLeft) {
    // The first pass sets up Ochi-Hubble, including lambda2 6, a second height of 1.5, a second
    // period of 12 and a second direction of 60 degrees. The second pass switches to DPS with Hs 5
    // and Tp 10. Type becomes 5, yet the Ochi-Hubble-only fields keep the first pass's values.
    begin("3\nOH\n3\n9\n2\n30\n1.5\n12\n\n60\n\n3\nDPS\n5\n10\n0\n\n0\n");
    EXPECT_EQ(enviro(), 0);
    int type = 0;
    float dir = 0;
    const EnvParameters p = params(&type, nullptr, &dir);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(p.Hs(), 5.0f);
    EXPECT_EQ(p.Tp(), 10.0f);
    EXPECT_EQ(p.lambda1(), 2.0f);
    EXPECT_EQ(p.Hs2(), 1.5f);
    EXPECT_EQ(p.Tp2(), 12.0f);
    EXPECT_EQ(p.lambda2(), 6.0f);
    EXPECT_NEAR(p.direction2(), kPi / 3, 1e-6);
    EXPECT_GE(find_line(" WAVE    : OH (Ochi-Hubble Spectrum)"), 0);
}

TEST_F(Enviro, SwellDefaultsAndDeviationMend) {
    // The first pass sets swell height 2, period 12 and direction 90, with the offered deviation
    // 1.2 kept. The second pass sets period 1 and deviation 5, which is not below the period, so a
    // warning is printed and 0.1 is stored.
    begin("4\n2\n12\n\n90\n4\n2\n1\n5\n\n0\n");
    EXPECT_EQ(enviro(), 0);
    int type = 0;
    EnvParameters p{};
    float sh = 0, stp = 0, ssd = 0, sdir = 0;
    GET_ENVIRONMENT(&type, p, nullptr, nullptr, &sh, &stp, &ssd, &sdir);
    // Second pass: deviation 5 s with a 1 s peak period is replaced.
    EXPECT_EQ(sh, 2.0f);
    EXPECT_EQ(stp, 1.0f);
    EXPECT_NEAR(ssd, 0.1f, 1e-7f);
    EXPECT_NEAR(sdir, kPi / 2, 1e-6);
    EXPECT_GE(count_containing(" Standard dev. in period (s)          (      1.20000     ) :"), 1);
    EXPECT_GE(find_line(" ** WARNING ** Standard deviation must be below the peak period"), 0);
    EXPECT_GE(find_line(" SWELL  : Gauss distribution in frequency-domain"), 0);
    EXPECT_GE(find_line(" TPS   =   12.00 s   (Peak period)"), 0);
}

TEST_F(Enviro, LongTermPicksAndFullList) {
    // Wind: pick the speed and the direction; current: pick the direction.
    begin("1\nh\n12\n\n\n1\n3\n0\n\n\n2\n0.5\n\n0\n2\n0\n0\n");
    // Flag -1 makes each question offer the long-term pick list. The wind speed, wind direction
    // and current direction are saved, in that order, and the wind speed keeps its value 12.
    LTS_SET_FLAG(-1);
    EXPECT_EQ(enviro(), 0);
    const LtsSavedValues& lts = lts_saved_values();
    ASSERT_EQ(lts.count, 3);
    EXPECT_EQ(rtrim(lts.names[0]), "MEAN WIND SPEED");
    EXPECT_EQ(lts.values[0], 12.0f);
    EXPECT_EQ(rtrim(lts.names[1]), "WIND DIR");
    EXPECT_EQ(rtrim(lts.names[2]), "CURRENT DIR");
    EXPECT_GE(count_containing(" 2 : REF HEIGHT"), 1);
    EXPECT_GE(count_containing(" 1 : CURRENT SPEED"), 1);
    // A full list ends ENVIRO with error 11.
    fio::reset();
    begin("2\n0.7\n\n0\n0\n");
    LTS_SET_FLAG(-1);
    // The list is pre-filled to its maximum, so the next pick overflows and ENVIRO returns -1.
    lts_saved_values().count = LTS_MAX_VALUES;
    EXPECT_EQ(enviro(), -1);
    EXPECT_GE(count_containing("Number of values to be saved is exceeded"), 1);
}

// ---- numerical spectrum -------------------------------------------------------
// JONSWAP Hs 4, Tp 8 with cos^2 spreading on 12 directions, 40
// frequencies up to 0.5 Hz, in Hz (flag 2).  Returns m0 of the file.
double write_numspec(const std::filesystem::path& file, int nfre = 40, int ndir = 12,
                     double last_hz = 0.5) {
    // Gamma is e^1.15, the same value the dialogue offers as its JONSWAP default, and alpha
    // follows from Hs 4, Tp 8 and that gamma.
    const double g = std::exp(1.15), a = JONSWAP_ALPHA(4, 8, static_cast<float>(g));
    std::ostringstream s;
    // The file is a quoted title line, then a header of flag 2.0 followed by the direction angles,
    // then one row per frequency in Hz with a density for each direction.
    s << "' numerical spectrum, JONSWAP Hs 4 Tp 8\n";
    s << "2.0";
    const double dth = 360.0 / ndir;
    for (int j = 0; j < ndir; ++j) s << " " << j * dth;
    s << "\n";
    double m0 = 0, prev = 0, prevf = 0;
    for (int i = 1; i <= nfre; ++i) {
        // The frequencies run from last_hz/nfre up to last_hz; with the defaults that is 0.0125 to
        // 0.5 Hz in steps of 0.0125.
        const double f = last_hz * i / nfre;
        const double w = 2 * kPi * f;
        s << f;
        double sum = 0;
        for (int j = 0; j < ndir; ++j) {
            const double th = j * dth * kPi / 180;
            const double c = std::cos(th);
            // The factor 2/pi times cos^2 integrates to 1 over the half-plane where cos is
            // positive and is zero elsewhere, so the spreading keeps the total energy.
            const double spread = c > 0 ? 2 / kPi * c * c : 0.0;
            // The density per rad/s is multiplied by 2 pi to give a density per Hz, matching flag
            // 2.
            const double sf = jonswap_density(w, 4, 8, g, a) * 2 * kPi * spread;  // per Hz and rad
            s << " " << sf;
            sum += sf * dth * kPi / 180;
        }
        s << "\n";
        // The trapezoid rule starts at the first listed frequency, so nothing is counted between 0
        // Hz and that frequency.
        if (i > 1) m0 += 0.5 * (sum + prev) * (f - prevf);
        prev = sum;
        prevf = f;
    }
    std::ofstream(file) << s.str();
    return m0;
}

TEST_F(Enviro, NumericalSpectrumIsReadConvertedAndResampled) {
    const double m0_file = write_numspec(dir.path() / "numspec.dat");
    // The empty answer takes the default file numspec.dat.
    begin("3\nNUM\n\n0\n");
    EXPECT_EQ(enviro(), 0);
    int type = 0, cp = -1;
    float d = -1, sh = -1, stp = -1;
    EnvParameters p{};
    GET_ENVIRONMENT(&type, p, &cp, &d, &sh, &stp);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(p.directions(), 12.0f);
    EXPECT_EQ(p.frequencies(), 40.0f);
    EXPECT_EQ(cp, 0);
    EXPECT_EQ(sh, 0.0f);
    EXPECT_EQ(stp, 0.0f);
    ASSERT_EQ(stored_spectrum_count(), 1);
    const auto S = stored_spectrum();
    // The stored table has a header row and column. Column 1 holds omega, with row i at (i-1)
    // pi/100, so the last row is pi rad/s, the file's 0.5 Hz. Each later column is a direction in
    // 30-degree steps, stored in radians.
    ASSERT_EQ(S.rows, 101);
    ASSERT_EQ(S.cols, 13);
    EXPECT_NEAR(S(101, 1), kPi, 1e-5);
    EXPECT_NEAR(S(2, 1), kPi / 100, 1e-6);
    EXPECT_NEAR(S(1, 3), 30 * kPi / 180, 1e-6);
    // m0 of the stored table: trapezoid over omega (from the first
    // resampled frequency), sum over directions times dtheta.
    double m0 = 0;
    const double dth = 2 * kPi / 12;
    // Each row is paired with the next one, so the loop stops one row before the end; this matches
    // the file's m0 within 1 percent.
    for (int i = 2; i < S.rows; ++i) {
        double a = 0, b = 0;
        for (int j = 2; j <= S.cols; ++j) {
            a += S(i, j) * dth;
            b += S(i + 1, j) * dth;
        }
        m0 += 0.5 * (a + b) * (S(i + 1, 1) - S(i, 1));
    }
    EXPECT_NEAR(m0, m0_file, 0.01 * m0_file);
    EXPECT_NE(file("REPORT.DAT").find("         Wave spectrum read from file: numspec.dat"),
              std::string::npos);
}

TEST_F(Enviro, NumericalSpectrumRefusals) {
    struct Case {
        const char* what;
        std::string contents;
        const char* message;
        int status;
    };
    // rows502 is a header and 501 data rows, 502 lines in all. cols74 is the flag and 73
    // directions, 74 columns in all.
    std::string rows502 = "2 0 90\n", cols74 = "2";
    for (int i = 1; i <= 501; ++i) rows502 += std::to_string(0.001 * i) + " 1 1\n";
    for (int j = 0; j < 73; ++j) cols74 += " " + std::to_string(j);
    cols74 += "\n0.1";
    for (int j = 0; j < 73; ++j) cols74 += " 1";
    cols74 += "\n0.2";
    for (int j = 0; j < 73; ++j) cols74 += " 1";
    cols74 += "\n";
    const std::vector<Case> cases{
        {"502 rows", rows502, "Numeric spectrum has too many rows:          502", -1},
        {"74 columns", cols74, "Numeric spectrum has too many columns:           74", -1},
        {"no data rows", "' nothing\nhead only\n", "*** ERROR when reading wave spectrum", 0},
        {"last frequency 0", "2 0 90\n0 1 1\n0 1 1\n0 1 1\n",
         "*** ERROR when reading wave spectrum", 0},
    };
    // Each case restarts from a reset environment. Read errors leave status 0 while the size
    // limits give -1; either way the wave type stays at its reset value 3, no change is counted
    // and nothing is stored.
    for (const auto& c : cases) {
        reset_environment();
        fio::reset();
        dir.write("spec.dat", c.contents);
        begin("3\nNUM\nspec.dat\n0\n");
        EXPECT_EQ(enviro(), c.status) << c.what;
        int type = 0;
        EnvParameters p{};
        GET_ENVIRONMENT(&type, p);
        EXPECT_EQ(type, 3) << c.what;
        EXPECT_EQ(changes(), 0) << c.what;
        EXPECT_EQ(stored_spectrum_count(), 0) << c.what;
        EXPECT_GE(count_containing(c.message), 1) << c.what << "\n"
                                                  << lis();
    }
    // Frequencies without a direction column are read, but the spectrum
    // store refuses the table: nothing is stored and the dialogue goes on.
    reset_environment();
    fio::reset();
    dir.write("spec.dat", "2\n0.1\n0.2\n");
    begin("3\nNUM\nspec.dat\n0\n");
    EXPECT_EQ(enviro(), 0);
    EXPECT_EQ(stored_spectrum_count(), 0);
    EXPECT_GE(count_containing("Wave spectrum must be given for at least one wave direction"), 1) << lis();
}

// ---- ends of input in batch mode -----------------------------------------------
dlgtest::ScenarioRegistration batch_wind("env_batch_wind", [](const std::vector<std::string>&) {
    reset_environment();
    dlgtest::start_dialogue(true);
    dlg_switches()[SW_IBATCH] = 1;
    int u = 1, st = 0;
    ENVIRO(u, {0, 0, 0, 0}, st);
    if (wind_params().spectrum_type != 'H') RUN_STOP(3);
    RUN_STOP(st < 0 ? 7 : 8);
});
// The same pattern for the wave item: it exits with 3 if any change was counted.
dlgtest::ScenarioRegistration batch_wave("env_batch_wave", [](const std::vector<std::string>&) {
    reset_environment();
    dlgtest::start_dialogue(true);
    dlg_switches()[SW_IBATCH] = 1;
    int u = 1, st = 0;
    ENVIRO(u, {0, 0, 0, 0}, st);
    int c = 0;
    GET_ENV_CHANGE_COUNT(c);
    if (c != 0) RUN_STOP(3);
    RUN_STOP(st < 0 ? 7 : 8);
});

TEST(EnviroBatch, EndOfInputEndsTheItem) {
    struct Case {
        const char* scenario;
        const char* script;
    };
    // Each script ends in the middle of an item: after a refused wind letter, after a refused wave
    // type, or after the first Ochi-Hubble value. Exit code 7 shows that ENVIRO ended with a
    // negative status and nothing changed.
    for (const Case c : {Case{"env_batch_wind", "1\nx\n"}, Case{"env_batch_wave", "3\nPM\n"},
                         Case{"env_batch_wave", "3\nOH\n3\n"}}) {
        e2e::ScratchDir d;
        d.write("TALVEX.INP", c.script);
        const auto r = dlgtest::run_child(d, c.scenario, "-L", "", 10);
        EXPECT_FALSE(r.timed_out) << c.scenario << " " << c.script;
        EXPECT_EQ(r.exit_code, 7) << c.scenario << " " << c.script << r.out << r.err;
    }
}

}  // namespace

namespace {

// The numerical spectrum from the default file, then the printout on the
// report file, as the SYSTEM menu runs them.
TEST_F(Enviro, NumericalSpectrumPrintedOnTheReport) {
    write_numspec(dir.path() / "numspec.dat");
    // Wave is matched regardless of case, and the empty answer takes the default file.
    // PRINT_ENVIRONMENT then writes the numeric-spectrum block with 12 directions and 40
    // frequencies, which is found in REPORT.DAT.
    begin("Wave\nNUM\n\n\n");
    EXPECT_EQ(enviro(), 0);
    PRINT_ENVIRONMENT(20, 0);
    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("\n         WAVE           NUMERIC SPECTRUM\n"
                          "                        Number of directions .............. :      12\n"
                          "                        Number of frequencies  .............:      40\n"),
              std::string::npos)
        << report;
}

}  // namespace

}  // namespace env_dialogue_tests
