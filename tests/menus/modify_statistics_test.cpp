// ctest-labels: model_vessel_editors
// Scripted runs of the statistical parameters menu and the wave-drift
// damping options in line mode.
#include <cmath>

#include "modify_fixture.hpp"

namespace modify_statistics_tests {

using namespace modtest;

namespace {

constexpr double PI = 3.14159265358979323846;

// ---- statistics -------------------------------------------------------------
TEST_F(VesselEditors, StatisticsDurationInMinutes) {
    // The script picks item 1, answers 180 minutes and returns with 0. The duration is kept in
    // seconds (180 × 60 = 10800), and the prompt's default shows the old 600 s as 10.0000 min.
    begin("1\n180\n0\n");
    duration = 600.0f;
    run_stats();
    EXPECT_EQ(duration, 10800.0f);
    const auto p = prompts("Duration short-term stat. (min)");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].find("10.0000"), std::string::npos) << p[0];
}

TEST_F(VesselEditors, StatisticsEntryBlockAndQuantileForms) {
    // The script picks item 6, then item 4, then returns with 0. Afterwards the kind of extreme
    // has moved from the quantile form (2) to expected maxima (0).
    begin("6\n4\n0\n");
    // Kind 2 together with quantile 0.95 makes the listing report maxima based on the quantile.
    EXTREME_KIND() = 2;
    stats_settings().QUANTILE = 0.95f;
    run_stats();
    const std::vector<std::string> entry{
        " ", " ", " As default TALVEX assumes NON-Rayleigh distr. LF MOTIONS",
        " At present, NON-Rayleigh distr. LF MOTIONS are calculated", " ",
        " As default TALVEX assumes NON-Rayleigh distr. WF TENSIONS",
        " At present, NON-Rayleigh distr. WF TENSIONS are calculated", " ",
        " TALVEX may calculate EXPECTED maxima (default),", " MOST PROBABLE or MAXIMA based on QUANTILES.",
        // F5.1 of the single-precision 0.95 (0.9499999...)
        " Present quantile value:  0.9"};
    const auto v = lis_lines();
    ASSERT_GE(v.size(), entry.size());
    // Only the first entry.size() lines of the listing must match exactly; later lines are
    // searched for one by one.
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + static_cast<long>(entry.size())), entry);
    // The expected text has no blank between "the" and the value, so the number's field must abut
    // the word.
    EXPECT_GE(find_line(" MAXIMA will be based on the0.950 quantile"), 0) << lis();
    EXPECT_GE(find_line(" Expected maxima will be calculated"), 0);
    EXPECT_EQ(EXTREME_KIND(), 0);
    EXPECT_GE(find_line(" I->  SET STATISTICAL PARAMETERS"), 0);
    EXPECT_GE(find_line(" I      1 : DURATION;   Short term statistics"), 0);
    EXPECT_GE(find_line(" I      7 : Value of QUANTILE"), 0);
}

TEST_F(VesselEditors, StatisticsRayleighChoicesAndQuantile) {
    // RAYLEIGH_LF 5 is offered as Yes and replaced by the answer; the
    // quantile item leaves the kind of extreme alone.
    begin("2\n\n3\ny\n7\n0.99\n5\n0\n");
    RAYLEIGH_LF() = 5;
    run_stats();
    // The empty answer to item 2 takes the offered Y, which is stored as 1.
    EXPECT_EQ(RAYLEIGH_LF(), 1);
    EXPECT_EQ(RAYLEIGH_WF(), 1);
    EXPECT_FLOAT_EQ(stats_settings().QUANTILE, 0.99f);
    // Item 5 chooses most probable maxima, stored as 1; item 7 earlier in the script changed only
    // the quantile.
    EXPECT_EQ(EXTREME_KIND(), 1);
    EXPECT_EQ(prompts("Assume Rayleigh-distributed peaks ? (Y)").size(), 1u) << lis();
    EXPECT_EQ(prompts("Assume Rayleigh-distributed WF tension peaks? (N)").size(), 1u) << lis();
    EXPECT_GE(find_line(" Most probable maxima will be calculated"), 0);
    EXPECT_GE(find_line(" Calculation of maximum LF offset can be based on the"), 0);
    EXPECT_GE(find_line(" Rayleigh-based extremes are calculated."), 0);
}

// ---- wave-drift damping -------------------------------------------------------
// A drift table of two frequencies and three directions over the circle.
void put_drift() {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // The table is indexed (frequency, direction, degree of freedom) from 1: 2 × 3 × 3 entries.
    h.cwad.allocate({2, 3, 3});
    h.cwad_fre.allocate({2});
    h.cwad_dir.allocate({3});
    h.cwad_fre(1) = 0.5f;
    h.cwad_fre(2) = 1.0f;
    h.cwad_dir(1) = 0.0f;
    h.cwad_dir(2) = static_cast<float>(PI);
    // The third direction, 2π, repeats the first direction so the table wraps round the circle.
    h.cwad_dir(3) = static_cast<float>(2 * PI);
    // surge F = 1000 w (i), sway 0, yaw 0
    for (int j = 1; j <= 3; ++j) {
        // Only the surge column is filled: 500 at ω 0.5 and 1000 at ω 1.0. Sway and yaw stay at
        // zero.
        h.cwad(1, j, 1) = 500.0f;
        h.cwad(2, j, 1) = 1000.0f;
    }
    // The status marks the drift table as present. Without put_drift the estimate option reports
    // that the coefficients must exist and asks no length.
    h.cwad_status = 1;
}

TEST_F(VesselEditors, WddcTurnOffWithoutTable) {
    begin("1\n");
    vessel_hydro_data().wddc_status = 2;
    // Status starts at 5 so the test can see that the call overwrites it with 0.
    int status = 5;
    MODWDDMP(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(vessel_hydro_data().wddc_status, 0);
    EXPECT_FALSE(vessel_hydro_data().wddc.allocated());
    // Option 1 writes exactly this three-line block to the report and frees the damping table.
    EXPECT_EQ(report_lines(), (std::vector<std::string>{"", "        Wave-drift damping turned off", ""}));
    EXPECT_GE(find_line("      Wave-drift damping coefficients do not exist"), 0) << lis();
    EXPECT_GE(find_line(" I->  Wave-drift damping"), 0);
    EXPECT_GE(find_line(" I      2 : Estimate damping coefficients from wave-drift coefficients?"), 0);
}

TEST_F(VesselEditors, WddcEstimateWithoutDriftData) {
    begin("2\n");
    int status = 5;
    MODWDDMP(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(vessel_hydro_data().wddc_status, 0);
    EXPECT_FALSE(vessel_hydro_data().wddc.allocated());
    // With no drift table, option 2 stops before asking for a length and leaves the damping table
    // unallocated.
    EXPECT_GE(count_containing("Wave-drift coefficients must exist"), 1) << lis();
    EXPECT_EQ(prompts("Characteristic length to use in calculation").size(), 0u);
}

TEST_F(VesselEditors, WddcEstimateListedAtFileLevelFive) {
    // The second call offers the first answer (2) as its default.
    begin("2\n80\n\n\n");
    put_drift();
    // File level 5 is at least 3, so CALC_WDDC also writes its own coefficient table to the
    // report.
    dlg_switches()[SW_IFILE] = 5;
    int status = 5;
    MODWDDMP(status);
    EXPECT_EQ(status, 0);
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    EXPECT_EQ(h.wddc_status, 1);
    EXPECT_EQ(h.wddc_length, 80.0f);
    ASSERT_TRUE(h.wddc.allocated());
    // Surge at 0 deg, w 0.5: DW = 500/0.5 = 1000, P = 2000 + 500 = 2500,
    // coefficient 0.5/9.81*2500.  At pi: cos = -1.
    EXPECT_NEAR(h.wddc(1, 1, 1, 1), 127.42099898063201, 1e-4);
    // At ω 1.0 the same steps give P = 5000. The factor is 1.0/9.81, and cos π = −1 turns the
    // sign.
    EXPECT_NEAR(h.wddc(2, 2, 1, 1), -1.0 / 9.81 * 5000.0, 1e-3);
    EXPECT_GE(find_line("        Wave-drift damping coefficients calculated using Aranha's method"), 0) << lis();
    EXPECT_GE(prompts("Characteristic length to use in calculation").size(), 1u);

    const auto r = report_lines();
    // CALC_WDDC's own listing (file level 3 and up) comes first, then the
    // message, then this menu's listing.
    int at = -1;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i] == "  ============= Wavedrift damping coefficients =============================") at = static_cast<int>(i);
    ASSERT_GE(at, 0) << file("REPORT.DAT");
    const auto a = static_cast<std::size_t>(at);
    // After the title come a blank line, the column header and then 2 × 3 × 3 = 18 rows, and the
    // table ends the report.
    ASSERT_EQ(r.size(), a + 3 + 2 * 3 * 3);
    // The method message stands two lines above the title.
    EXPECT_EQ(r[a - 2], "        Wave-drift damping coefficients calculated using Aranha's method");
    EXPECT_EQ(r[a + 1], "");
    EXPECT_EQ(r[a + 2], "  IFRE IDIR IDOF   Freq    Dir         COEFF(IFRE,IDIR,IDOF,1:3)");
    // 3I5, F8.4, F8.2, 3E14.5 with IDOF innermost.
    EXPECT_EQ(r[a + 3], "    1    1    1  0.5000    0.00   0.12742E+03   0.00000E+00   0.00000E+00");
    EXPECT_EQ(r[a + 4], "    1    1    2  0.5000    0.00   0.00000E+00   0.00000E+00   0.00000E+00");
    // IDOF runs innermost, so a+3 to a+5 hold direction 1 and a+6 is direction 2, surge, printed
    // as 3.14. Only the text up to the first coefficient is compared.
    EXPECT_EQ(r[a + 6].substr(0, 45), "    1    2    1  0.5000    3.14  -0.12742E+03");
    // Row a+12 follows the 9 rows of frequency 1. It gives 5000/9.81 = 509.68, printed as
    // 0.50968E+03.
    EXPECT_EQ(r[a + 3 + 9], "    2    1    1  1.0000    0.00   0.50968E+03   0.00000E+00   0.00000E+00");

    // Second use: the default is the first answer, 2.
    int status2 = 5;
    MODWDDMP(status2);
    EXPECT_EQ(status2, 0);
    // Exactly one match: only the second call's prompt shows 2 as its default.
    EXPECT_EQ(count_containing("Select option (  2 )"), 1) << lis();
    EXPECT_GE(find_line("      Wave-drift damping coefficients exist"), 0);
}

TEST_F(VesselEditors, WddcInteractionRates) {
    // Item 3 reads both rates, surge then sway, from one input line.
    begin("3\n0.05 -0.125\n");
    int status = 5;
    MODWDDMP(status);
    EXPECT_EQ(status, 0);
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    EXPECT_EQ(h.wddc_extra, 1);
    EXPECT_FLOAT_EQ(h.wddc_rate[0], 0.05f);
    EXPECT_FLOAT_EQ(h.wddc_rate[1], -0.125f);
    // Each rate is printed with four decimals in 1/(m/s).
    EXPECT_EQ(report_lines(),
              (std::vector<std::string>{"", "         Additional wavedrift/current interaction coefficients:", "",
                                        "         Surge:       0.0500 1/(m/s)         Sway :      -0.1250 1/(m/s)"}));
    EXPECT_GE(find_line("      Additional wavedrift/current interaction coefficients exist"), 0);
}

TEST_F(VesselEditors, WddcAbortedMenuAndReturn) {
    // Return: nothing done; an aborted menu in batch passes its status.
    begin("0\n");
    vessel_hydro_data().wddc_status = 1;
    int status = 5;
    MODWDDMP(status);
    EXPECT_EQ(status, 0);
    // Answer 0 returns at once with status 0 and leaves the damping status at 1.
    EXPECT_EQ(vessel_hydro_data().wddc_status, 1);
    dlg_switches()[SW_IBATCH] = 1;
    // In batch the script is now exhausted, so the menu aborts and its negative status is passed
    // back through status.
    MODWDDMP(status);
    EXPECT_LT(status, 0);
    EXPECT_EQ(vessel_hydro_data().wddc_status, 1);
    // Neither call writes anything to the report.
    EXPECT_EQ(report_lines().size(), 0u);
}

}  // namespace

}  // namespace modify_statistics_tests
