// ctest-labels: slender_model
// The viscous precalculation driver on a synthetic 6-degree-of-freedom grid
// and a checked-in model file (one column, one pontoon): the transfer
// functions against numpy's fixed point, the direction lists of the three
// symmetry codes, every refusal, and the motion precalculation's call.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hydro/import/slender_rao.hpp"
#include "hydro/import/slender_reference_values.hpp"
#include "hydro/import/slender_wamadm.hpp"
#include "hydro/import/wind_current_fixture.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "menus/precal_command.hpp"
#include "model/env_state.hpp"
#include "model/vessel_hydro_data.hpp"
#include "services/stats_settings.hpp"
#include "utility/math_constants.hpp"

namespace talvex::slender_wamadm_tests {
namespace {

using namespace import_test;
namespace ref = slender_reference;

// Fortran-style unit opened on output.txt in SetUp and passed as the second entry of units_, so
// that the singular-matrix message of the last test can be read back from that file.
constexpr int OUTPUT_UNIT = 44;
// The checked-in model; SetUp copies it into the scratch directory, and each refusal case copies
// it again because some cases rewrite or remove it.
const std::string FIXTURE = std::string(TALVEX_SOURCE_DIR "/tests/hydro/import") + "/fixtures/slender/wam.inp";

// The grid of slender_reference.py: 0.3 .. 1.4 rad/s by 0.1; diagonal mass,
// damping and stiffness (heave resonance 0.5 rad/s, roll and pitch 0.6);
// the excitation of a simple formula per direction.
void fill_grid(VESSEL_HYDRO_DATA& h, VESSEL_DATA_TEXTS& t, const std::vector<double>& dirs, int code) {
    // Frequencies 0.2 + 0.1 i for i = 1..12 run from 0.3 to 1.4 rad/s; index 3 is 0.5 rad/s, the
    // heave resonance the tests sample.
    const int nf = 12;
    const int nd = static_cast<int>(dirs.size());
    h.wff_fre.allocate({nf});
    for (int i = 1; i <= nf; ++i) h.wff_fre(i) = static_cast<float>(0.2 + 0.1 * i);
    h.wff_dir.allocate({nd});
    for (int d = 1; d <= nd; ++d) h.wff_dir(d) = static_cast<float>(dirs[d - 1]);
    h.wff_isympr = code;
    // Total mass per motion; smass is stored as M - A below, so that structural plus added mass
    // gives back exactly M.
    const double M[6] = {6.0e7, 6.0e7, 8.0e7, 5.5e10, 5.5e10, 6.0e10};
    const double A[6] = {1.0e7, 1.0e7, 3.0e7, 1.0e10, 1.0e10, 1.0e10};
    const double B[6] = {1.0e6, 1.0e6, 2.0e6, 1.0e9, 1.0e9, 1.0e9};
    h.smass.allocate({6, 6});
    h.amass.allocate({6, 6, nf});
    h.bdamp.allocate({6, 6, nf});
    for (int k = 1; k <= 6; ++k) {
        // Only the diagonal is set; the off-diagonal entries are left as allocate leaves them.
        h.smass(k, k) = static_cast<float>(M[k - 1] - A[k - 1]);
        for (int i = 1; i <= nf; ++i) {
            h.amass(k, k, i) = static_cast<float>(A[k - 1]);
            h.bdamp(k, k, i) = static_cast<float>(B[k - 1]);
        }
    }
    // Diagonal stiffness of heave, roll and pitch: 2.0e7 / 8.0e7 = 0.25 gives heave at 0.5 rad/s,
    // and 1.98e10 / 5.5e10 = 0.36 gives roll and pitch at 0.6 rad/s.
    t.stif = {2.0e7f, 0, 0, 0, 1.98e10f, 0, 0, 0, 1.98e10f};
    h.wff.allocate({6, nd, nf});
    for (int i = 1; i <= nf; ++i)
        for (int d = 1; d <= nd; ++d) {
            const double w = h.wff_fre(i), beta = dirs[d - 1];
            const double cb = std::cos(beta), sb = std::sin(beta);
            // Surge and pitch follow cos beta, sway and roll follow sin beta, heave does not
            // depend on direction, and yaw follows sin 2 beta with no imaginary part; the mirror
            // tests below rely on these parities.
            const std::complex<double> v[6] = {1.0e5 * w * w * cb * std::complex<double>(1, 0.3),
                                               1.0e5 * w * w * sb * std::complex<double>(1, 0.3),
                                               2.0e6 * (1 - 0.2 * w * w) * std::complex<double>(0.2, 1),
                                               5.0e6 * w * w * sb * std::complex<double>(0.5, 1),
                                               -8.0e6 * w * w * cb * std::complex<double>(0.5, 1),
                                               1.0e6 * w * w * std::sin(2 * beta)};
            for (int k = 1; k <= 6; ++k) h.wff(k, d, i) = std::complex<float>(v[k - 1]);
        }
}

// Directions in radians from 0; for example, directions(9, 45.0) gives 0, pi/4, ..., 2 pi, with
// both ends included.
std::vector<double> directions(int n, double step_deg) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(i * step_deg * M_PI / 180.0);
    return v;
}

// Pierson-Moskowitz, Hs 4 m, Tp 10 s, on 41 points from 0.3 to 1.4 rad/s.
void pm_spectrum(std::vector<float>& ws, std::vector<float>& ss) {
    // j = 0..40 gives 41 points, w = 0.3 + 1.1 j / 40, ending at exactly 1.4.
    for (int j = 0; j <= 40; ++j) {
        const double w = 0.3 + 1.1 * j / 40.0;
        ws.push_back(static_cast<float>(w));
        ss.push_back(static_cast<float>(ref::pm_density(w, 4.0, 10.0)));
    }
}

class Wamadm : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(OUTPUT_UNIT, "output.txt", o), 0);
        // Unit list passed unchanged to WAMADM; only its second entry, the output unit, is relied
        // on here.
        units_ = {5, OUTPUT_UNIT, VESSEL_UNIT, 20, -2190, 14, 15, 16, 17, 72, 6};
        pm_spectrum(wspec_, sspec_);
        // run() names the model "  wam.inp   " with blanks around it, while the refusal texts
        // below name it wam.inp.
        std::filesystem::copy_file(FIXTURE, dir.path() / "wam.inp");
        // A previous import that every failure must leave alone.
        wfm.allocate({2, 3, 6});
        // Sentinel import: these values, together with isympr = 9, are what unchanged() checks
        // after a failed call.
        wfm(2, 3, 6) = {7.0f, -7.0f};
        wfm_fre.allocate({2});
        wfm_dir.allocate({3});
        wfm_dir(3) = 1.5f;
    }
    void TearDown() override {
        fio::close(OUTPUT_UNIT);
        ImportTest::TearDown();
    }
    // Status starts at 99, so a call that never sets it cannot pass as 0 or -1.
    int run(const std::string& model = "  wam.inp   ") {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        int status = 99;
        WAMADM(wfm, wfm_fre, wfm_dir, isympr, h.wff_fre, h.wff_dir, h.wff_isympr, 0, h.smass,
               vessel_data_texts().stif, h.amass, h.bdamp, h.wff, static_cast<int>(wspec_.size()),
               wspec_.data(), sspec_.data(), model, units_, status);
        return status;
    }
    // True only while every sentinel of SetUp survives: the first two extents, the marked value,
    // both list sizes and isympr still 9.
    bool unchanged() const {
        return wfm.extent(1) == 2 && wfm.extent(2) == 3 && wfm(2, 3, 6) == std::complex<float>(7.0f, -7.0f) &&
               wfm_dir.size() == 3 && wfm_dir(3) == 1.5f && wfm_fre.size() == 2 && isympr == 9;
    }
    std::string output() { return file("output.txt"); }

public:
    // Public because the refusal cases' lambdas reach these through a Wamadm&, where protected
    // access from the derived test class would not be allowed.
    void write_model(const std::string& s) { dir.write("wam.inp", s); }
    void remove_model() { std::filesystem::remove(dir.path() / "wam.inp"); }

    HydroArray<std::complex<float>> wfm;
    HydroArray<float> wfm_fre, wfm_dir;
    int isympr = 9;
    std::vector<int> units_;
    std::vector<float> wspec_, sspec_;
};

// Compares a stored value with numpy's within 1e-3 of the larger of its own
// size and a hundredth of that motion's largest value over the directions.
void expect_reference(std::complex<float> got, int grid_direction, int k, const std::string& what) {
    double largest = 0;
    // Largest modulus of motion k over all reference directions; this sets the tolerance floor for
    // values near zero.
    for (const auto& d : ref::WAMADM_REF) largest = std::max(largest, std::hypot(d[k - 1][0], d[k - 1][1]));
    const std::complex<double> want(ref::WAMADM_REF[grid_direction - 1][k - 1][0],
                                    ref::WAMADM_REF[grid_direction - 1][k - 1][1]);
    // Example: with largest = 2.0 and |want| = 0.001, tol = 1e-3 · max(0.001, 0.02) = 2e-5.
    const double tol = 1e-3 * std::max(std::abs(want), 0.01 * largest);
    EXPECT_NEAR(std::abs(std::complex<double>(got) - want), 0.0, tol)
        << what << " grid direction " << grid_direction << " motion " << k;
}

TEST_F(Wamadm, FullCircleMatchesTheNumpyFixedPoint) {
    fill_grid(vessel_hydro_data(), vessel_data_texts(), directions(9, 45.0), 0);
    ASSERT_EQ(run(), 0) << errors() << output();
    EXPECT_EQ(isympr, 0);
    // slender_rao_last_run reports, per grid direction, whether the viscous iteration converged.
    for (int d = 0; d < 9; ++d) EXPECT_TRUE(slender_rao_last_run().converged[static_cast<std::size_t>(d)]) << d;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "rao.tst"));
    EXPECT_FALSE(std::filesystem::exists("rao.tst"));
    EXPECT_EQ(output(), "");
    ASSERT_EQ(wfm.extent(1), 12);
    ASSERT_EQ(wfm.extent(2), 9);
    ASSERT_EQ(wfm.extent(3), 6);
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(wfm_fre(i), h.wff_fre(i));
    // The turned list is the grid's own: 0 .. 2 pi by 45 degrees.
    for (int m = 1; m <= 9; ++m) EXPECT_NEAR(wfm_dir(m), h.wff_dir(m), 2e-6f) << m;
    // The value at wfm_dir(m) is the computed one of grid direction H + m
    // (m <= H + 1) or m - H (m > H + 1), unsigned.
    const int H = 4;
    const int f = 3;  // 0.5 rad/s, heave resonance
    ASSERT_NEAR(wfm_fre(f), 0.5f, 1e-6f);
    for (int m = 1; m <= 9; ++m) {
        const int source = m <= H + 1 ? H + m : m - H;
        for (int k = 1; k <= 6; ++k) expect_reference(wfm(f, m, k), source, k, "full circle");
    }
}

TEST_F(Wamadm, HalfAndQuarterCirclesAreMirrored) {
    // Half circle 0 .. 180 by 45: 9 directions, the images with the
    // port-starboard signs; its five grid directions are those of the full
    // circle.
    fill_grid(vessel_hydro_data(), vessel_data_texts(), directions(5, 45.0), 1);
    ASSERT_EQ(run(), 0) << errors();
    ASSERT_EQ(wfm_dir.size(), 9u);
    ASSERT_EQ(wfm.extent(2), 9);
    // Port-starboard signs: sway, roll and yaw change sign, and surge, heave and pitch keep it.
    const float ps[6] = {1, -1, 1, -1, 1, -1};
    for (int m = 1; m <= 9; ++m) EXPECT_NEAR(wfm_dir(m), static_cast<float>(m - 1) * PI_F / 4, 2e-6f);
    // Stored direction 5 is 180 degrees, so direction 5 + j (180 + 45 j) is the image of 5 - j;
    // exact equality holds because the images are sign copies.
    for (int f = 1; f <= 12; ++f)
        for (int j = 1; j <= 4; ++j)
            for (int k = 1; k <= 6; ++k) EXPECT_EQ(wfm(f, 5 + j, k), ps[k - 1] * wfm(f, 5 - j, k));
    // On the half circle, stored directions 1..5 are compared with reference rows 1..5 with no
    // shift.
    for (int d = 1; d <= 5; ++d)
        for (int k = 1; k <= 6; ++k) expect_reference(wfm(3, d, k), d, k, "half circle");

    // Quarter circle 0 .. 90 by 30: 13 directions by 30 degrees.
    isympr = 9;
    // Code 2 with 0, 30, 60 and 90 degrees; this is expanded to 13 directions from 0 to 360.
    fill_grid(vessel_hydro_data(), vessel_data_texts(), directions(4, 30.0), 2);
    ASSERT_EQ(run(), 0) << errors();
    ASSERT_EQ(wfm_dir.size(), 13u);
    ASSERT_EQ(wfm.extent(2), 13);
    for (int m = 1; m <= 13; ++m) EXPECT_NEAR(wfm_dir(m), static_cast<float>(m - 1) * PI_F / 6, 4e-6f);
    // Sign patterns for pi - beta (surge, pitch and yaw flip) and for pi + beta (all but heave and
    // yaw flip).
    const float fa[6] = {-1, 1, 1, 1, -1, -1};
    const float both[6] = {-1, -1, 1, -1, -1, 1};
    // Stored directions 4, 7 and 10 are 90, 180 and 270 degrees; for example, j = 3 compares 13
    // (360) with 1 (0) through the 2 pi - beta signs.
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(wfm(5, 4 + j, k), fa[k - 1] * wfm(5, 4 - j, k));    // pi - beta
            EXPECT_EQ(wfm(5, 7 + j, k), both[k - 1] * wfm(5, 1 + j, k));  // pi + beta
            EXPECT_EQ(wfm(5, 10 + j, k), ps[k - 1] * wfm(5, 4 - j, k));   // 2 pi - beta
        }
}

TEST_F(Wamadm, GridValuesEnterWithTheirPartsExchanged) {
    // An empty model, one frequency, directions 0 and 90 degrees: the
    // potential solution of a value (a, b) is that of (b, a), stored with
    // its parts exchanged back.
    write_model("0 0 0\n0.0\n");
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    fill_grid(h, vessel_data_texts(), directions(2, 90.0), 2);
    h.wff_fre.allocate({1});
    h.wff_fre(1) = 0.5f;
    // Keeps only slice 3 (0.5 rad/s) of amass and bdamp, so the tables match the single frequency
    // set just above.
    for (auto* t : {&h.amass, &h.bdamp}) {
        HydroArray<float> one;
        one.allocate({6, 6, 1});
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c) one(r, c, 1) = (*t)(r, c, 3);
        *t = std::move(one);
    }
    // A fresh table with only surge and heave of direction 1 nonzero; every other entry stays as
    // allocate leaves it.
    HydroArray<std::complex<float>> w;
    w.allocate({6, 2, 1});
    w(1, 1, 1) = {3.0e4f, -1.0e4f};
    w(3, 1, 1) = {-2.0e6f, 5.0e5f};
    h.wff = std::move(w);
    ASSERT_EQ(run(), 0) << errors();
    const struct {
        int k;
        double m, b, c;
        std::complex<double> grid;
    } cases[] = {{1, 6.0e7, 1.0e6, 0.0, {3.0e4, -1.0e4}}, {3, 8.0e7, 2.0e6, 2.0e7, {-2.0e6, 5.0e5}}};
    for (const auto& c : cases) {
        // Solves (c - w² m - i w b) x = (b, a) with w = 0.5; for heave, c - 0.25 m = 0
        // (resonance), so x = (5e5 - 2e6 i) / (-1e6 i) = 2 + 0.5 i, stored as (0.5, 2).
        const std::complex<double> solved =
            std::complex<double>(c.grid.imag(), c.grid.real()) / std::complex<double>(c.c - 0.25 * c.m, -0.5 * c.b);
        const std::complex<double> stored(solved.imag(), solved.real());
        EXPECT_NEAR(std::abs(std::complex<double>(wfm(1, 1, c.k)) - stored), 0.0, 1e-5 * std::abs(stored)) << c.k;
    }
}

TEST_F(Wamadm, RefusalsLeaveTheTransferFunctionsAlone) {
    const struct {
        const char* name;
        int dirs;
        double step;
        int code;
        std::function<void(Wamadm&)> change;
        std::string text;
    } cases[] = {
        {"even count on the full circle", 8, 360.0 / 7, 0, nullptr,
         "Viscous precalculation: directions do not fit the symmetry code"},
        {"half circle not reaching 180", 5, 40.0, 1, nullptr,
         "Viscous precalculation: directions do not fit the symmetry code"},
        {"unknown symmetry code", 5, 45.0, 3, nullptr,
         "Viscous precalculation: directions do not fit the symmetry code"},
        {"13 directions", 13, 30.0, 0, nullptr,
         "Viscous precalculation: 1 to 60 frequencies and 1 to 12 directions"},
        {"3 degrees of freedom", 9, 45.0, 0, [](Wamadm&) { vessel_hydro_data().smass.allocate({3, 3}); },
         "Viscous precalculation needs 6 degrees of freedom"},
        {"no structural mass", 9, 45.0, 0,
         [](Wamadm& t) {
             // Also removes the model; the single expected message shows that the mass check
             // refuses before the model file is opened.
             vessel_hydro_data().smass.deallocate();
             t.remove_model();
         },
         "Vessel structural mass 6DOF has not been defined"},
        {"61 frequencies", 9, 45.0, 0, [](Wamadm&) { vessel_hydro_data().wff_fre.allocate({61}); },
         "Viscous precalculation: 1 to 60 frequencies and 1 to 12 directions"},
        {"one spectrum point", 9, 45.0, 0,
         [](Wamadm& t) {
             // One point, below the two-point minimum; both vectors shrink so their lengths stay
             // equal.
             t.wspec_.resize(1);
             t.sspec_.resize(1);
         },
         "Viscous precalculation: wave spectrum needs 2 to 300 points"},
        {"grid tables of another size", 9, 45.0, 0, [](Wamadm&) { vessel_hydro_data().bdamp.allocate({6, 6, 11}); },
         "Viscous precalculation: grid tables do not match its frequencies and directions"},
        {"missing model file", 9, 45.0, 0,
         [](Wamadm& t) { t.remove_model(); },
         "Could not open slender-element model file wam.inp"},
        {"21 pontoons", 9, 45.0, 0, [](Wamadm& t) { t.write_model("21 0 0\n0.0\n"); },
         "Slender-element model: at most 20 pontoons, 16 columns and 50 cylinders"},
        {"model cut short", 9, 45.0, 0, [](Wamadm& t) { t.write_model("1 0 0\n0.0\n-18 -30 4 30\n"); },
         "Error reading slender-element model file wam.inp"},
        {"bad value in the model", 9, 45.0, 0, [](Wamadm& t) { t.write_model("0 1 0\n0.0\n1 2 -3 x 5 6\n"); },
         "Error reading slender-element model file wam.inp"},
    };
    for (const auto& c : cases) {
        // Each case starts from the full fixture, grid and spectrum again, because earlier cases
        // rewrite or remove the model, resize the tables or shrink the spectrum.
        std::filesystem::copy_file(FIXTURE, dir.path() / "wam.inp", std::filesystem::copy_options::overwrite_existing);
        fill_grid(vessel_hydro_data(), vessel_data_texts(), directions(c.dirs, c.step), c.code);
        wspec_.clear();
        sspec_.clear();
        pm_spectrum(wspec_, sspec_);
        // Applied after the defaults, so each case differs from a valid call in only this one
        // respect.
        if (c.change) c.change(*this);
        // errors() accumulates across cases; only the text added by this call is compared.
        const std::string before = errors();
        EXPECT_EQ(run(), -1) << c.name;
        EXPECT_EQ(errors().substr(before.size()), error_report("WAMADM", c.text)) << c.name;
        EXPECT_EQ(ERRFLAG_TEST(), -1) << c.name;
        EXPECT_TRUE(unchanged()) << c.name;
    }
}

TEST_F(Wamadm, SingularFrequencyFailsAndKeepsTheOldTable) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    fill_grid(h, vessel_data_texts(), directions(9, 45.0), 0);
    // Frequency 4 without mass, damping or stiffness.
    vessel_data_texts().stif = {};
    for (int k = 1; k <= 6; ++k) {
        h.amass(k, k, 4) = -h.smass(k, k);
        h.bdamp(k, k, 4) = 0.0f;
    }
    EXPECT_EQ(run(), -1);
    // The message goes to the output unit, output.txt, not to the error report.
    EXPECT_NE(output().find("     *** THE COEFFICIENT MATRIX IN CMOT IS SINGULAR ***"), std::string::npos);
    EXPECT_TRUE(unchanged());
}

// ---- the motion precalculation's call ---------------------------------------------

class PrecalSlender : public Wamadm {
protected:
    void SetUp() override {
        Wamadm::SetUp();
        reset_stats_settings();
        reset_env_state();
        reset_wave_spectrum();
        previous_ = std::filesystem::current_path();
        // Runs inside the scratch directory so that relative file names resolve there; TearDown
        // restores the previous directory before the base teardown.
        std::filesystem::current_path(dir.path());
        fill_grid(vessel_hydro_data(), vessel_data_texts(), directions(9, 45.0), 0);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        reset_stats_settings();
        reset_env_state();
        reset_wave_spectrum();
        Wamadm::TearDown();
    }
    void spectrum(int ndir) {
        // Row 1 holds direction values 0, 1, ... in columns 2.., and column 1 holds the
        // frequencies in rows 2..; each direction gets sspec / ndir, so the directions sum to the
        // single spectrum.
        SpectrumTable S(static_cast<int>(wspec_.size()) + 1, ndir + 1);
        for (int j = 1; j <= ndir; ++j) S(1, j + 1) = static_cast<float>(j - 1);
        for (std::size_t i = 0; i < wspec_.size(); ++i) {
            S(static_cast<int>(i) + 2, 1) = wspec_[i];
            for (int j = 1; j <= ndir; ++j) S(static_cast<int>(i) + 2, j + 1) = sspec_[i] / static_cast<float>(ndir);
        }
        SET_WAVESPECTRUM(S);
    }
    // PRECAL on a spectrum of ndir directions while the state is pending.
    int precal_pending(int ndir) {
        // State 1 is the pending state in which PRECAL runs the viscous precalculation.
        PRECAL_STATE() = 1;
        spectrum(ndir);
        const std::vector<float> position(6, 0.0f);
        int status = 99;
        PRECAL(position, 0, status);
        return status;
    }
    std::filesystem::path previous_;
};

TEST_F(PrecalSlender, UnidirectionalSeaStoresTheTransferFunctions) {
    EXPECT_EQ(precal_pending(1), 0);
    // A successful precalculation moves the state from 1 to 2 and marks wfm_status 2.
    EXPECT_EQ(PRECAL_STATE(), 2);
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    EXPECT_EQ(h.wfm_status, 2);
    ASSERT_EQ(h.wfm.extent(2), 9);
    // The same numbers as the driver's own test: surge at 0.5 rad/s of the
    // 0-degree direction, which is stored against 180 degrees.
    expect_reference(h.wfm(3, 5, 1), 9, 1, "precalculation");
}

TEST_F(PrecalSlender, SeveralDirectionsAreRefused) {
    // Status stays 0: the case of two directions is only warned about, the state remains pending,
    // and no table is allocated.
    EXPECT_EQ(precal_pending(2), 0);
    EXPECT_EQ(PRECAL_STATE(), 1);
    EXPECT_EQ(vessel_hydro_data().wfm_status, 0);
    EXPECT_FALSE(vessel_hydro_data().wfm.allocated());
    EXPECT_EQ(errors(),
              "\n *********** WARNING from PRECAL ************\n"
              " Calculation of viscous excitation and damping only for unidirectional sea\n \n");
}

TEST_F(PrecalSlender, OtherStatesLeaveThePrecalculationAlone) {
    // In states 0 and 2, PRECAL neither changes the state, nor allocates wfm, nor writes any error
    // text.
    for (int state : {0, 2}) {
        PRECAL_STATE() = state;
        spectrum(1);
        const std::vector<float> position(6, 0.0f);
        int status = 99;
        PRECAL(position, 0, status);
        EXPECT_EQ(PRECAL_STATE(), state);
        EXPECT_FALSE(vessel_hydro_data().wfm.allocated());
    }
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace talvex::slender_wamadm_tests
