// ctest-labels: import_mass_motion_drift
// The imports on generated interface files read by the real readers: the
// symmetric vessel written over the full circle, the half and the quarter
// (and over 0 .. 270 degrees, completed with 360) stores one motion table;
// the identification text and the depth come from the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "hydro/import/import_fixture.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "hydro/readers/zvf_session.hpp"

namespace talvex::import_test {
namespace {

using zvf_test::ZvfFile;

// The symmetric vessel as body 1 (internal reference 1, identity) of an
// interface file: headings (degrees) x frequencies of complex W1MOTION
// records, depth 300 m, SI units.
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
        {degrees(0, 360, 90), "ZVF"}, {degrees(0, 180, 90), "ZVF"}, {degrees(0, 90, 90), "ZVU"},
        {degrees(0, 270, 90), "ZVN"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.variant) + " to " + std::to_string(c.headings.back());
        dialogue();
        ASSERT_EQ(open(symmetric_file(c.headings, fre), c.variant), 0) << what;
        int status = 99;
        RWFMTRA("vessel." + std::string(c.variant), FILE_TYPE_ZVF, wfm, wfm_fre, wfm_dir, wfm_id, isympr, depth, 10,
                6, status);
        ASSERT_EQ(status, 0) << what << "\n" << lis();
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
}  // namespace talvex::import_test
