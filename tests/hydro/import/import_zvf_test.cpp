// ctest-labels: import_mass_motion_drift
// The imports on generated interface files read by the real readers: the
// symmetric vessel written over the full circle, the half and the quarter
// (and over 0 .. 270 degrees, completed with 360) stores one motion table;
// the identification text and the depth come from the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "hydro/import/import_fixture.hpp"
#include "hydro/import/rmass.hpp"
#include "hydro/import/rwacof.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "hydro/readers/zvf_session.hpp"

namespace talvex::import_test::import_zvf_tests {
namespace {

using zvf_test::ZvfFile;

// The symmetric vessel as body 1 (internal reference 1, identity) of an
// interface file: headings (degrees) x frequencies of complex W1MOTION
// records, mean drift (W2MDRIFT) and wave-drift damping (W2WDDMAT, stored
// as the reader expects it: columns 1 and 2 per (w/g), column 3 per 1/w),
// depth 300 m, SI units.
ZvfFile symmetric_file(const std::vector<double>& headings, const std::vector<double>& fre) {
    ZvfFile f;
    zvf_test::global(f, 9.80665f, 1025.0f, 1, 300);
    f.add("WBODCON", 1, {1, 1});
    f.add("WBODY", 1, zvf_test::wbody(1, {0, 0, 0}, zvf_test::identity_transform()));
    int r = 0;
    for (std::size_t i = 0; i < headings.size(); ++i)
        for (std::size_t j = 0; j < fre.size(); ++j) {
            ++r;
            const zvf_test::Param h{static_cast<int>(i) + 1, static_cast<float>(rad(headings[i]))};
            const zvf_test::Param w{static_cast<int>(j) + 1, static_cast<float>(fre[j])};
            f.add("WDRESREF", 1, zvf_test::wdresref(r, h, w, (i + j) % 2 == 0));
            std::vector<float> words{1, static_cast<float>(r), 1};
            for (int d = 1; d <= 6; ++d) {
                const std::complex<double> v = g_motion(fre[j]) * h6(d, rad(headings[i]));
                words.push_back(static_cast<float>(v.real()));
                words.push_back(static_cast<float>(v.imag()));
            }
            f.add("W1MOTION", 2, words);
            const double b = rad(headings[i]), om = fre[j];
            std::vector<float> drift;
            for (int d = 1; d <= 6; ++d) drift.push_back(static_cast<float>(g_drift(om) * h6(d, b)));
            f.add("W2MDRIFT", 2, zvf_test::per_case(1, r, drift));
            std::vector<float> damping;
            for (int c = 1; c <= 3; ++c)
                for (int row : {1, 2, 6}) {
                    const double v = g_damping(om) * h6(row, b) * u3(c, b);
                    damping.push_back(static_cast<float>(c < 3 ? v / (om / 9.80665) : v * om));
                }
            f.add("W2WDDMAT", 2, zvf_test::per_case(1, r, damping));
        }
    f.text({"Symmetric ZVF vessel"});
    return f;
}

class ZvfImport : public ImportDriverTest {
protected:
    void SetUp() override {
        ImportDriverTest::SetUp();
        zvf_test::reset_readers_state();
        std::filesystem::create_directory(dir.path() / "tmp");
        setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
        reset_file_names();
    }
    void TearDown() override {
        brakor::dhs_control().IERR = 0;
        brakor::MACL02(0);
        fio::close(zvf_test::ZVF_UNITS_LIST[3]);
        zvf_test::reset_readers_state();
        unsetenv("TMPDIR");
        reset_file_names();
        ImportDriverTest::TearDown();
    }
    // Writes the file and opens it as the SYSTEM READ menu does.
    int open(const ZvfFile& f, const std::string& variant) {
        const std::string ext = variant.substr(0, 3);
        zvf_test::write_variant(f, (dir.path() / ("vessel." + ext)).string(), variant);
        int status = 0;
        WZVFIN(6, zvf_test::ZVF_UNITS_LIST, std::string(72, ' '), (dir.path() / "vessel").string(), ext, status);
        return status;
    }
};

TEST_F(ZvfImport, MotionsOfEveryCoverageAndVariantStoreOneTable) {
    const std::vector<double> fre{0.3, 0.6, 1.1};
    struct Case {
        std::vector<double> headings;
        const char* variant;
    };
    const Case cases[] = {
        {degrees(0, 360, 90), "ZVF"},
        {degrees(0, 180, 90), "ZVF"},
        {degrees(0, 90, 90), "ZVU"},
        {degrees(0, 270, 90), "ZVN"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.variant) + " to " + std::to_string(c.headings.back());
        dialogue();
        ASSERT_EQ(open(symmetric_file(c.headings, fre), c.variant), 0) << what;
        int status = 99;
        RWFMTRA("vessel." + std::string(c.variant), FILE_TYPE_ZVF, wfm, wfm_fre, wfm_dir, wfm_id, isympr, depth, 10,
                6, status);
        ASSERT_EQ(status, 0) << what << "\n"
                             << lis();
        EXPECT_EQ(depth, 300.0f);
        EXPECT_EQ(vessel_text(wfm_id), "Symmetric ZVF vessel") << what;
        ASSERT_EQ(wfm_fre.extent(1), 3);
        ASSERT_EQ(wfm_dir.extent(1), 5) << what;
        for (int i = 1; i <= 5; ++i) {
            const double beta = rad(90.0 * (i - 1));
            EXPECT_NEAR(wfm_dir(i), beta, 2e-6) << what;
            for (int f = 1; f <= 3; ++f)
                for (int d = 1; d <= 6; ++d) {
                    // The file's heading h is the vessel's direction 2 pi - h.
                    constexpr int s[6] = {-1, 1, 1, -1, 1, 1};
                    const std::complex<double> e = double(s[d - 1]) * g_motion(fre[std::size_t(f - 1)]) * h6(d, 2 * PI_D - beta);
                    EXPECT_NEAR(std::abs(std::complex<double>(wfm(f, i, d)) - e), 0.0, 1e-5)
                        << what << " f" << f << " dir " << i << " dof " << d;
                }
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ZvfImport, DriftAndDampingOfTheHalfAndFullCircleStoreOneTable) {
    const std::vector<double> fre{0.3, 0.6, 1.1};
    for (const std::vector<double>& headings : {degrees(0, 180, 90), degrees(0, 360, 90)}) {
        dialogue();
        ASSERT_EQ(open(symmetric_file(headings, fre), "ZVF"), 0);
        int status = 99;
        RWACOF("vessel.ZVF", FILE_TYPE_ZVF, true, cwad, cwad_dir, cwad_fre, wddc, wddc_status, cwad_id, units, status);
        ASSERT_EQ(status, 0) << lis();
        EXPECT_EQ(wddc_status, 1);
        EXPECT_EQ(vessel_text(cwad_id), "Symmetric ZVF vessel");
        ASSERT_EQ(cwad_dir.extent(1), 5);
        for (int i = 1; i <= 5; ++i) {
            // The file's heading h is the vessel's direction 2 pi - h; the
            // axis change turns sway, heave, pitch, yaw and the sway and
            // yaw-rate velocities.
            const double beta = rad(90.0 * (i - 1)), b = 2 * PI_D - beta;
            constexpr int s6[6] = {1, -1, -1, 1, -1, -1};
            constexpr int v[3] = {1, -1, -1};
            for (int f = 1; f <= 3; ++f) {
                const double om = fre[std::size_t(f - 1)];
                for (int d = 1; d <= 6; ++d) {
                    EXPECT_NEAR(cwad(f, i, d), s6[d - 1] * g_drift(om) * h6(d, b), 2e-5) << f << " " << i << " " << d;
                    for (int k = 1; k <= 3; ++k) {
                        const bool row = d == 1 || d == 2 || d == 6;
                        const double e = row ? s6[d - 1] * v[k - 1] * g_damping(om) * h6(d, b) * u3(k, b) : 0.0;
                        EXPECT_NEAR(wddc(f, i, d, k), e, 2e-5) << f << " " << i << " " << d << " " << k;
                    }
                }
            }
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ZvfImport, MassMatricesOfABody) {
    // Structural mass 10p + q, added mass 1000 + 10p + q at the lowest
    // frequency (result case 2, 0.2 rad/s) and 5000 at the other, restoring
    // 100p + q.
    dialogue();
    ZvfFile f = symmetric_file({0.0}, {0.5, 0.2});
    f.add("W1MATRIX", 1, zvf_test::w1matrix(1, 1, 1, 0, 11, [](int p, int q) { return float(10 * p + q); }));
    f.add("W1MATRIX", 1, zvf_test::w1matrix(2, 1, 1, 2, 12, [](int p, int q) { return float(1000 + 10 * p + q); }));
    f.add("W1MATRIX", 1, zvf_test::w1matrix(3, 1, 1, 1, 12, [](int, int) { return 5000.0f; }));
    f.add("W1MATRIX", 1, zvf_test::w1matrix(4, 1, 1, 0, 31, [](int p, int q) { return float(100 * p + q); }));
    ASSERT_EQ(open(f, "ZVF"), 0);
    HydroArray<float> mass, smass;
    std::array<float, 3> mass_r{9, 9, 9};
    std::array<float, 9> stif{};
    std::array<float, 2> stif_r{9, 9};
    VesselText mass_id{}, stif_id{};
    int status = 99;
    RMASS(FILE_TYPE_ZVF, 10, true, mass, smass, mass_r, stif, stif_r, mass_id, stif_id, 6, status);
    ASSERT_EQ(status, 0) << lis();
    EXPECT_EQ(smass(2, 6), 26.0f);
    EXPECT_EQ(smass(1, 3), -13.0f);
    EXPECT_EQ(smass(4, 4), 44.0f);
    EXPECT_EQ(mass(2, 6), 1052.0f);
    EXPECT_EQ(mass(1, 3), -1026.0f);
    EXPECT_EQ(stif, (std::array<float, 9>{303, -403, 503, -304, 404, -504, 305, -405, 505}));
    EXPECT_EQ(vessel_text(mass_id), "Symmetric ZVF vessel");
    EXPECT_EQ(mass_r, (std::array<float, 3>{0, 0, 0}));

    // Three degrees of freedom: surge, sway and yaw of the six.
    RMASS(FILE_TYPE_ZVF, 10, false, mass, smass, mass_r, stif, stif_r, mass_id, stif_id, 6, status);
    ASSERT_EQ(status, 0) << lis();
    EXPECT_EQ(smass(1, 2), -12.0f);
    EXPECT_EQ(smass(1, 3), -16.0f);
    EXPECT_EQ(smass(2, 3), 26.0f);
    EXPECT_EQ(stif, (std::array<float, 9>{}));
}

TEST_F(ZvfImport, BodyNotOnTheFileFailsWithTheReadersLines) {
    dialogue("2\n");
    ASSERT_EQ(open(symmetric_file(degrees(0, 180, 90), {0.5}), "ZVF"), 0);
    int status = 0;
    RWFMTRA("vessel.ZVF", FILE_TYPE_ZVF, wfm, wfm_fre, wfm_dir, wfm_id, isympr, depth, 10, 6, status);
    EXPECT_EQ(status, 113);
    EXPECT_EQ(count_containing("is not found on ZVF file"), 1) << lis();
    EXPECT_FALSE(wfm.allocated());
}

}  // namespace
}  // namespace talvex::import_test::import_zvf_tests
