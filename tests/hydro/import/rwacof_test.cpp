// ctest-labels: import_mass_motion_drift
// The wave-drift coefficient import on hand-made reader tables: the mirror
// symmetry of a vessel symmetric in both planes for drift and damping (every
// coverage stores the same tables), the TARNO turn, the heading checks, the
// WAMIT gravity warning and the failures, which leave no drift table.
#include <gtest/gtest.h>

#include <cmath>

#include "hydro/import/import_fixture.hpp"
#include "hydro/import/rwacof.hpp"
#include "numerics/hydro_array.hpp"

namespace talvex::import_test::rwacof_tests {
namespace {

// Each run reinstalls the hand-made readers from the current data and calls, so a test sets data
// before calling run. The status starts at 99, so a case where RWACOF never writes it fails the
// status check.
class Rwacof : public ImportDriverTest {
protected:
    bool dof6 = true;
    int run(int code, const std::string& file = "vessel.dat") {
        install_readers(data, calls);
        int status = 99;
        RWACOF(file, code, dof6, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, units, status);
        return status;
    }
    // These are the three tables a failed or aborted import must leave unallocated. cwad_fre and
    // wddc_status are checked separately, where a test needs them.
    void expect_unallocated(const std::string& what) {
        EXPECT_FALSE(cwad.allocated()) << what;
        EXPECT_FALSE(cwad_dir.allocated()) << what;
        EXPECT_FALSE(wddc.allocated()) << what;
    }
};

// The stored tables of a ZVF or WAMIT import of the symmetric vessel: the
// file's heading h is the vessel's direction 2 pi - h; the axis change turns
// sway, heave, pitch and yaw (3 DOF: sway and yaw) and the sway and yaw-rate
// velocities.
double drift_expected(bool dof6, int d, double w, double beta) {
    // These are the per-degree-of-freedom signs of the axis change: surge and roll keep their
    // sign, and the others flip. With 3 DOF the order is surge, sway, yaw. The stored direction
    // beta reads the file at 2 pi - beta, so a stored 30 deg comes from the file's 330 deg.
    constexpr int s6[6] = {1, -1, -1, 1, -1, -1};
    constexpr int s3[3] = {1, -1, -1};
    return (dof6 ? s6[d - 1] : s3[d - 1]) * g_drift(w) * h_dof(dof6, d, 2 * PI_D - beta);
}
double damping_expected(bool dof6, int d, int k, double w, double beta) {
    // These are the signs of the surge, sway and yaw-rate velocities. Dividing drift_expected by
    // g_drift keeps only its DOF sign and heading shape. That shape is then scaled by the velocity
    // sign, the damping factor of the frequency and u3 at the file's heading.
    constexpr int v[3] = {1, -1, -1};
    const double b = 2 * PI_D - beta;
    return drift_expected(dof6, d, w, beta) / g_drift(w) * v[k - 1] * g_damping(w) * u3(k, b);
}

// Every coverage must be completed to the 13 directions 0, 30, ..., 360 deg with the same values.
// The WAMIT cases give no damping, so wddc must hold zeros and wddc_status must be 0.
TEST_F(Rwacof, EveryCoverageStoresTheSameDriftAndDamping) {
    struct Case {
        int code;
        std::vector<double> headings;
        bool dof6, damping;
        const char* what;
    };
    const Case cases[] = {
        {FILE_TYPE_ZVF, degrees(0, 360, 30), true, true, "ZVF full, 6 DOF"},
        {FILE_TYPE_ZVF, degrees(0, 180, 30), true, true, "ZVF half, 6 DOF"},
        {FILE_TYPE_ZVF, degrees(0, 90, 30), true, true, "ZVF quarter, 6 DOF"},
        {FILE_TYPE_ZVF, degrees(0, 330, 30), true, true, "ZVF full without 360, 6 DOF"},
        {FILE_TYPE_ZVF, degrees(0, 360, 30), false, true, "ZVF full, 3 DOF"},
        {FILE_TYPE_ZVF, degrees(0, 180, 30), false, true, "ZVF half, 3 DOF"},
        {FILE_TYPE_ZVF, degrees(0, 90, 30), false, true, "ZVF quarter, 3 DOF"},
        {FILE_TYPE_WAMIT, degrees(0, 360, 30), true, false, "WAMIT full, 6 DOF"},
        {FILE_TYPE_WAMIT, degrees(0, 180, 30), true, false, "WAMIT half, 6 DOF"},
        {FILE_TYPE_WAMIT, degrees(0, 90, 30), false, false, "WAMIT quarter, 3 DOF"},
    };
    for (const Case& c : cases) {
        dialogue();
        dof6 = c.dof6;
        data.headings_deg = c.headings;
        data.damping = c.damping;
        ASSERT_EQ(run(c.code, wamit_file("hull.9")), 0) << c.what << "\n"
                                                        << lis();
        const int n = c.dof6 ? 6 : 3;
        EXPECT_EQ(wddc_status, c.damping ? 1 : 0) << c.what;
        // A ZVF import stores the reader's title as identifier, and a WAMIT import stores a fixed
        // identifier line.
        EXPECT_EQ(vessel_text(cwad_id), c.code == FILE_TYPE_ZVF ? "Symmetric test vessel"
                                                                : " Identifier : Drift force coeff. from WAMIT file");
        ASSERT_EQ(cwad_dir.extent(1), 13) << c.what;
        ASSERT_EQ(cwad.extent(3), n);
        ASSERT_EQ(wddc.extent(2), 13);
        // Stored direction i lies at 30 (i - 1) deg, so i = 13 is 360 deg.
        for (int i = 1; i <= 13; ++i) {
            const double beta = rad(30.0 * (i - 1));
            EXPECT_NEAR(cwad_dir(i), beta, 2e-6) << c.what;
            for (int f = 1; f <= 3; ++f)
                for (int d = 1; d <= n; ++d) {
                    EXPECT_NEAR(cwad(f, i, d), drift_expected(c.dof6, d, cwad_fre(f), beta), 1e-5)
                        << c.what << " f" << f << " dir " << i << " dof " << d;
                    for (int k = 1; k <= 3; ++k)
                        EXPECT_NEAR(wddc(f, i, d, k), c.damping ? damping_expected(c.dof6, d, k, cwad_fre(f), beta) : 0.0,
                                    1e-5)
                            << c.what << " f" << f << " dir " << i << " dof " << d << " k" << k;
                }
        }
        // Tearing down and setting up again gives each case a fresh fixture, with no tables or
        // listing left from the case before.
        TearDown();
        SetUp();
    }
}

TEST_F(Rwacof, NumberOfStoredDirectionsAndTheTarnoTurn) {
    struct Case {
        std::vector<double> headings;
        int nd;
    };
    // Three file headings of 0..90 by 45 become 9 stored directions (0..360 by 45), and 0..90 by
    // 15 becomes 25. The 0..330 coverage gets 360 added, giving 13. In each case the last stored
    // direction is 2 pi.
    for (const Case& c : {Case{degrees(0, 90, 45), 9}, Case{degrees(0, 180, 30), 13}, Case{degrees(0, 90, 15), 25},
                          Case{degrees(0, 330, 30), 13}}) {
        dialogue();
        data.headings_deg = c.headings;
        ASSERT_EQ(run(FILE_TYPE_ZVF), 0);
        EXPECT_EQ(cwad_dir.extent(1), c.nd);
        EXPECT_NEAR(cwad_dir(c.nd), 2 * PI_D, 2e-6);
        TearDown();
        SetUp();
    }
    // TARNO 0, 90, 180, 270, 360: the file's 180, 270, 0, 90 and 180, unsigned.
    dialogue();
    ImportReaders& r = import_readers();
    // This TARNO reader gives five directions (0, 90, 180, 270, 360 deg) at one frequency. It
    // writes 100 i + d for drift and 1000 i + 10 d + k for damping, so each stored cell shows
    // which file direction it came from.
    r.RWCTZO = [](int, bool, HydroArray<float>& drift, HydroArray<float>& dirs, HydroArray<float>& fre,
                  HydroArray<float>& damping, int& damping_status, std::string& title, int, int& st) {
        drift.allocate({1, 5, 6});
        dirs.allocate({5});
        fre.allocate({1});
        damping.allocate({1, 5, 6, 3});
        fre(1) = 0.4f;
        for (int i = 1; i <= 5; ++i) {
            dirs(i) = static_cast<float>(rad(90.0 * (i - 1)));
            for (int d = 1; d <= 6; ++d) {
                drift(1, i, d) = static_cast<float>(100 * i + d);
                for (int k = 1; k <= 3; ++k) damping(1, i, d, k) = static_cast<float>(1000 * i + 10 * d + k);
            }
        }
        damping_status = 1;
        title = "TARNO drift";
        st = 0;
    };
    int status = 99;
    RWACOF("vessel.dat", FILE_TYPE_TARNO, true, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, units, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(wddc_status, 1);
    EXPECT_EQ(vessel_text(cwad_id), "TARNO drift");
    // TARNO directions are those the waves come from, so each stored direction takes the file's
    // direction plus 180 deg. Stored 0 takes file 180 (index 3) and stored 90 takes file 270 (4).
    // Stored 180 takes 0 (1), 270 takes 90 (2), and 360 takes 180 again (3).
    const int from[5] = {3, 4, 1, 2, 3};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(cwad_dir(i), rad(90.0 * (i - 1)), 2e-6);
        for (int d = 1; d <= 6; ++d) {
            EXPECT_EQ(cwad(1, i, d), static_cast<float>(100 * from[i - 1] + d)) << i << " " << d;
            EXPECT_EQ(wddc(1, i, d, 2), static_cast<float>(1000 * from[i - 1] + 10 * d + 2)) << i << " " << d;
        }
    }
    // Without 180 degrees: error 2 and no tables.
    r.RWCTZO = [](int, bool, HydroArray<float>& drift, HydroArray<float>& dirs, HydroArray<float>& fre,
                  HydroArray<float>& damping, int& damping_status, std::string&, int, int& st) {
        drift.allocate({1, 4, 6});
        dirs.allocate({4});
        fre.allocate({1});
        damping.deallocate();
        for (int i = 1; i <= 4; ++i) dirs(i) = static_cast<float>(rad(std::vector<double>{0, 90, 270, 360}[std::size_t(i - 1)]));
        damping_status = 0;
        st = 0;
    };
    RWACOF("vessel.dat", FILE_TYPE_TARNO, true, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, units, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("Wave drift coefficients not given for 180 deg direction"), 1);
    expect_unallocated("TARNO without 180");
}

// A first heading of 0.5e-4 rad passes as 0, but 2e-4 is rejected. A last heading 0.5e-4 short of
// pi passes as 180 deg. A reader status of -7 comes back unchanged, while 113 gives -1. Both
// reader failures list the reader's lines.
TEST_F(Rwacof, HeadingChecksAndFailuresLeaveNoTable) {
    struct Case {
        std::vector<double> radians;
        int reading_status;
        int status;
        const char* line;  // nullptr: success
    };
    const Case cases[] = {
        {{0.5e-4, PI_D / 2, PI_D}, 0, 0, nullptr},
        {{0.0, PI_D / 2, PI_D - 0.5e-4}, 0, 0, nullptr},
        {{2e-4, PI_D / 2, PI_D}, 0, -1, "Drift force coeff: First direction must be 0."},
        {{0.0, rad(85), rad(170)}, 0, -1, "Wave drift coefficients not given for 180 deg direction"},
        {{0.0}, 0, -1, "Wave drift coefficients not given for 180 deg direction"},
        {{}, 0, -1, "Wave drift coefficients not given for 180 deg direction"},
        {{0.0, PI_D}, -7, -7, "Damping line 1"},
        {{0.0, PI_D}, 113, -1, "Damping line 1"},
    };
    for (const Case& c : cases) {
        dialogue();
        // Setting 5 beforehand shows whether a failed import overwrites wddc_status.
        wddc_status = 5;
        data.headings_rad = c.radians;
        // For the empty case the degree list is cleared as well, so the reader gets no headings of
        // either list.
        if (c.radians.empty()) data.headings_deg.clear();
        data.reading_status = c.reading_status;
        EXPECT_EQ(run(FILE_TYPE_ZVF), c.status) << (c.line ? c.line : "ok");
        if (c.line) {
            EXPECT_GE(count_containing(c.line), 1) << lis();
            expect_unallocated(c.line);
            EXPECT_EQ(wddc_status, 5);  // the earlier value stays
        } else {
            // Three headings up to 180 deg are completed to 0, 90, 180, 270 and 360. The first is
            // kept as read (0.5e-4), not set to 0, which the 1e-4 tolerance allows.
            EXPECT_EQ(cwad_dir.extent(1), 5);
            EXPECT_NEAR(cwad_dir(1), 0.0f, 1e-4);  // kept as read
            EXPECT_NEAR(cwad_dir(5), 2 * PI_D, 1e-4);
        }
        TearDown();
        SetUp();
    }
}

// Empty dialogue input aborts the body question, so status is negative, the ZVF reader is never
// called and no table is made.
TEST_F(Rwacof, AbortedBodyQuestionMakesNoReaderCall) {
    dialogue("");
    data.headings_deg = degrees(0, 180, 30);
    EXPECT_LT(run(FILE_TYPE_ZVF), 0);
    EXPECT_EQ(calls.zvf, 0);
    expect_unallocated("abort");
}

// A damping indicator of -1 gives damping the import cannot use. Its lines are listed, wddc_status
// becomes 0 and wddc holds only zeros, but drift is still imported.
TEST_F(Rwacof, UnusableDampingIsShownAndTheImportSucceeds) {
    dialogue();
    data.headings_deg = degrees(0, 180, 90);
    data.damping = true;
    data.damping_indicator = -1;
    ASSERT_EQ(run(FILE_TYPE_ZVF), 0);
    EXPECT_EQ(wddc_status, 0);
    EXPECT_TRUE(lis_has(" Damping line 1"));
    for (std::size_t n = 0; n < wddc.size(); ++n) ASSERT_EQ(wddc.data()[n], 0.0f);
}

// When the reader gives zero heave, roll and pitch drift, the two warning lines go once to the
// listing. They also go to REPORT.DAT indented by eight spaces, with one empty line before and two
// after. DOFs 3..5 stay zero in every stored direction.
TEST_F(Rwacof, HorizontalDriftOnlyWarnsOnScreenAndReport) {
    dialogue();
    data.headings_deg = degrees(0, 180, 90);
    data.zero_hrp = true;
    ASSERT_EQ(run(FILE_TYPE_ZVF), 0);
    const std::string first = " Warning: Wave-drift coefficients are not available for";
    const std::string second = "          heave, roll and pitch";
    EXPECT_EQ(count_containing(first), 1) << lis();
    EXPECT_EQ(count_containing(second), 1);
    const std::string eight(8, ' ');
    EXPECT_EQ(file("REPORT.DAT"), "\n" + eight + first + "\n" + eight + second + "\n\n\n");
    for (int i = 1; i <= 3; ++i)
        for (int d = 3; d <= 5; ++d) EXPECT_EQ(cwad(1, i, d), 0.0f);
}

// A gravity of 32.174 from the log's parameters gives a warning that shows the value to one
// decimal and names hull.out, derived from hull.9, and the import still succeeds. For ship.9 there
// is no ship.out, so the parameters cannot be read, the status is -1 and the tables are released.
TEST_F(Rwacof, WamitGravityWarningAndMissingLog) {
    dialogue();
    data.headings_deg = degrees(0, 180, 90);
    install_readers(data, calls, 0, 32.174f);
    wamit_file();
    int status = 99;
    import_readers().WAMPAR = [](int, float& g, float& l, float& d, float& rho, int, int& st) {
        g = 32.174f;
        l = 1.0f;
        d = 100.0f;
        rho = 1.99f;
        st = 0;
    };
    RWACOF("hull.9", FILE_TYPE_WAMIT, true, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, units, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(wddc_status, 0);
    EXPECT_EQ(count_containing(" Value of      32.2     was found for the gravitational acceleration"), 1) << lis();
    EXPECT_EQ(count_containing("in file hull.out Not SI unit"), 1);
    EXPECT_EQ(cwad_dir.extent(1), 5);

    RWACOF("ship.9", FILE_TYPE_WAMIT, true, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, units, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("Error in reading Wamit parameters from file ship.out"), 1);
    expect_unallocated("no log");
}

}  // namespace
}  // namespace talvex::import_test::rwacof_tests
