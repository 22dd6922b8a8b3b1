// ctest-labels: import_real_logs
// The WAMIT motion and drift imports on variants of the semi-submersible's
// run that real runs write: headings that leave a gap in the circle, a log in
// feet, files whose first column holds the circular frequency (WAMIT's
// output option) or a wave number, and tab-separated files.  A variant with
// the numbers of the clean run imports to the clean run's tables (the
// frequencies to 2 pi over the periods the test reads from the clean file);
// every other one is refused with the file and the headings named.  At the
// end the real program reads the mass of a two-body log through SYSTEM READ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "hydro/import/import_fixture.hpp"
#include "hydro/import/wamit_variants.hpp"
#include "hydro/readers/wamit_fixture.hpp"
#include "hydro/wamit_form.hpp"
#include "support/e2e.hpp"

namespace talvex::import_test::import_real_logs_tests {
namespace {

// The variants with the tables of the clean run beside them.
class RealLogs : public VariantImportTest {
protected:
    HydroArray<cf> clean_wfm;
    HydroArray<float> clean_fre, clean_dir, clean_cwad, clean_cwad_dir;

    void SetUp() override {
        VariantImportTest::SetUp();
        ASSERT_EQ(motions("semisub.4"), 0) << lis();
        clean_wfm = wfm, clean_fre = wfm_fre, clean_dir = wfm_dir;
        ASSERT_EQ(drift("semisub.9"), 0) << lis();
        clean_cwad = cwad, clean_cwad_dir = cwad_dir;
    }
};

std::set<double> degrees_set(double first, double last) {
    std::set<double> s;
    for (double a = first; a <= last + 1e-9; a += 10.0) s.insert(a);
    return s;
}

TEST_F(RealLogs, HeadingsThatLeaveAGapAreRefusedWithTheHeadingsFound) {
    struct Case {
        const char* name;
        std::set<double> keep, mirror;
        const char* headings;    // part of the line of headings found
        bool drift_first_not_0;  // the drift import refuses a first heading that is not 0 first
    };
    const std::vector<Case> cases = {
        {"-90 ... 90 degrees", degrees_set(0, 90), degrees_set(10, 90), " 80 90 270 280 ", false},
        {"0 ... 270 degrees", degrees_set(0, 180), degrees_set(90, 170), " 250 260 270", false},
        {"90 ... 180 degrees", degrees_set(90, 180), {}, "(deg): 90 100 ", true},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = "gap" + std::to_string(++serial);
        write_variant(stem, "4", text_of(with_headings(motion_blocks, c.keep, c.mirror, false)));
        write_variant(stem, "9", text_of(with_headings(drift_blocks, c.keep, c.mirror, true)));
        const int before = count_containing("Headings found (deg):"), why = count_containing("nor 0 to 180");
        EXPECT_EQ(motions(stem + ".4"), -1) << lis();
        EXPECT_FALSE(wfm.allocated());
        EXPECT_EQ(count_containing("Headings found (deg):"), before + 1) << lis();
        EXPECT_EQ(count_containing(c.headings), 1) << lis();
        EXPECT_EQ(drift(stem + ".9"), -1) << lis();
        EXPECT_FALSE(cwad.allocated());
        if (c.drift_first_not_0) {
            EXPECT_EQ(count_containing("Drift force coeff: First direction must be 0."), 1) << lis();
        } else {
            EXPECT_EQ(count_containing(c.headings), 2) << lis();
            EXPECT_EQ(count_containing("nor 0 to 180"), why + 2) << lis();
        }
    }
}

TEST_F(RealLogs, LogInFeetIsWarnedByTheMotionImportToo) {
    std::string log = e2e::read_file(hydro / "semisub.out");
    const std::size_t at = log.find("Gravity:     9.81000");
    ASSERT_NE(at, std::string::npos);
    log.replace(at, 20, "Gravity:    32.17400");
    write_variant("feet", "4", e2e::read_file(hydro / "semisub.4"), log);
    ASSERT_EQ(motions("feet.4"), 0) << lis();
    EXPECT_EQ(count_containing("WARNING"), 1) << lis();
    EXPECT_EQ(count_containing(" Value of      32.2     was found for the gravitational acceleration"), 1) << lis();
    EXPECT_EQ(count_containing("in file feet.out Not SI unit"), 1) << lis();
    expect_same(wfm, clean_wfm, 0.0f, "transfer functions");
}

// The file with its first column (period) written as the circular
// frequency 2 pi / T, or as `scale` times the period, in WAMIT's form.
std::string first_column(const std::string& text, bool frequency, double scale = 1.0) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        double per = 0;
        f >> per;
        out += hydro_test::wamit_e14_6(frequency ? 2.0 * PI_D / per : scale * per) + line.substr(14) + "\n";
    }
    return out;
}

TEST_F(RealLogs, FirstColumnOfCircularFrequenciesIsReadAsSuch) {
    // The periods of the clean file, read here.
    std::set<double> periods;
    for (const Block& b : motion_blocks) periods.insert(b.period);
    ASSERT_EQ(periods.size(), 29u);
    write_variant("omega", "4", first_column(e2e::read_file(hydro / "semisub.4"), true));
    write_variant("omega", "9", first_column(e2e::read_file(hydro / "semisub.9"), true));
    // The frequencies are those the files give, 2 pi / T to six digits.
    const auto expect_frequencies = [&periods](const HydroArray<float>& fre) {
        ASSERT_EQ(fre.extent(1), 29);
        int f = 0;
        for (auto it = periods.rbegin(); it != periods.rend(); ++it) {
            const double want = std::stod(hydro_test::wamit_e14_6(2.0 * PI_D / *it));
            EXPECT_NEAR(fre(++f), want, 2e-7 * want) << *it;
        }
    };
    ASSERT_EQ(motions("omega.4"), 0) << lis();
    expect_frequencies(wfm_fre);
    expect_same(wfm_dir, clean_dir, 0.0f, "directions");
    expect_same(wfm, clean_wfm, 0.0f, "transfer functions");
    ASSERT_EQ(drift("omega.9"), 0) << lis();
    expect_frequencies(cwad_fre);
    expect_same(cwad, clean_cwad, 0.0f, "drift coefficients");

    // A column that holds neither (here twice the period) is refused.
    write_variant("twice", "4", first_column(e2e::read_file(hydro / "semisub.4"), false, 2.0));
    EXPECT_EQ(motions("twice.4"), -1);
    EXPECT_EQ(count_containing("File twice.4 holds neither the periods nor the frequencies of twice.out"), 1) << lis();
    EXPECT_FALSE(wfm.allocated());
}

TEST_F(RealLogs, TabSeparatedFilesImportAsTheirOriginals) {
    for (const char* ext : {"4", "9"}) {
        std::string tabbed;
        for (const std::string& line : e2e::split_lines(e2e::read_file(hydro / ("semisub." + std::string(ext))))) {
            std::istringstream in(line);
            std::string v, out;
            while (in >> v) out += (out.empty() ? "" : "\t") + v;
            tabbed += out + "\n";
        }
        write_variant("tabs", ext, tabbed);
    }
    ASSERT_EQ(motions("tabs.4"), 0) << lis();
    expect_same(wfm_fre, clean_fre, 0.0f, "frequencies");
    expect_same(wfm, clean_wfm, 0.0f, "transfer functions");
    ASSERT_EQ(drift("tabs.9"), 0) << lis();
    expect_same(cwad, clean_cwad, 0.0f, "drift coefficients");
}

// The real program reads the mass of a log of two bodies: body 1's added
// mass, said in its listing, and carries on to an orderly end.
TEST(RealLogsRun, TwoBodyLogThroughSystemRead) {
    std::filesystem::path hydro;
    TALVEX_REQUIRE_HYDRO(hydro, "");
    std::string log = e2e::read_file(hydro / "semisub.out");
    // A second body's rows in the infinite period's table.
    const std::size_t table = log.find("     6     6   4.975603E+07");
    ASSERT_NE(table, std::string::npos);
    const std::size_t end = log.find('\n', table) + 1;
    log.insert(end, "     7     7   1.234500E+04\r\n    12    12   5.000000E+07\r\n");
    // The body data of the two: each numbered, body 2 placed 200 m ahead
    // with body 1's hydrostatics.
    const std::size_t body = log.find(" XBODY =");
    const std::size_t data_end = log.find('\n', log.find("Center of Gravity", body)) + 1;
    ASSERT_NE(body, std::string::npos);
    std::string second = log.substr(body, data_end - body);
    second.replace(second.find("XBODY =    0.0000"), 17, "XBODY =  200.0000");
    log.insert(data_end, "\r\n Body number: N=   2\r\n" + second);
    log.insert(body, " Body number: N=   1\r\n");
    e2e::ScratchDir scratch;
    e2e::RunOptions o;
    o.files["two.out"] = log;
    o.files["TALVEX.INP"] = "@ WAIT OFF\nN\n6\n\nN\nRun one\nSecond line\n1\n1\ntwo.out\n0\n99\n";
    const auto r = e2e::run_talvex(scratch, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_NE(lis.find("WAMIT log of 2 bodies: the mass data of body 1 (modes 1 to 6) are read"), std::string::npos)
        << lis;
    EXPECT_EQ(lis.find("ERROR"), std::string::npos) << lis;
    EXPECT_NE(r.file("REPORT.DAT").find("        * Vessel mass and added mass\n"), std::string::npos);
}

}  // namespace
}  // namespace talvex::import_test::import_real_logs_tests
