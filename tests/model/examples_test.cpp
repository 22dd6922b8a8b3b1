// ctest-labels: model_reader
// The shipped example systems read cleanly; their SI values are checked
// against hand conversions, and their whole model states against checked-in
// dumps whose values were checked by hand the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/model_dump.hpp"
#include "model/reader_fixture.hpp"

namespace talvex::test::examples_tests {
namespace {

const std::string kSemisub = std::string(TALVEX_SOURCE_DIR) + "/examples/semisub/semisub.tvq";
const std::string kSpar = std::string(TALVEX_SOURCE_DIR) + "/examples/spar/spar.tvq";

// Relative tolerance 1e-6 on single-precision values.
#define EXPECT_REL(actual, expected)                                                   \
    EXPECT_NEAR((actual), (expected), 1e-6 * std::fabs(static_cast<double>(expected))) \
        << #actual

TEST_F(ReaderTest, SemisubmersibleHandValues) {
    ReadResult r = read_system("", kSemisub);
    ASSERT_EQ(r.status, 0) << r.out;
    // Only the separators before the 8 line groups and the characteristic
    // group are passed over.
    EXPECT_EQ(r.out, " \n    9 lines on the file are not mooring data  - skipped\n \n");
    EXPECT_EQ(r.text.substr(0, 63), "Semi-submersible, 8 chain-wire-chain lines, 300 m water depth  ");
    EXPECT_EQ(r.x1, 0.0f);
    EXPECT_EQ(r.heading, 0.0f);
    MOORING_SIZES& sz = mooring_sizes();
    EXPECT_EQ(sz(MS_NLIN), 8);
    EXPECT_EQ(sz(MS_NCHAR), 1);
    EXPECT_EQ(sz(MS_NBUOY), 0);
    EXPECT_EQ(sz(MS_SEGUSED), 3);
    EXPECT_EQ(sz(MS_MAXNELSUM), 90);  // 40 + 40 + 10 elements
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_REL(m.alfa(1), 0.6981317);  // 40 / 57.29578
    EXPECT_REL(m.tens(1), 1.2e6);      // 1200 kN
    EXPECT_REL(m.brklin(1), 5.866e6);  // brkstr of the last segment, 5866 kN
    EXPECT_REL(m.alfa(5), -2.443461);  // -140 / 57.29578
    EXPECT_EQ(m.tpx1(3), -37.5f);
    EXPECT_REL(m.emod(1), 5.437e10);  // 5.437E7 kN/m2
    EXPECT_REL(m.uwiw(1), 1198.0);    // 1.198 kN/m
    EXPECT_REL(m.tmax(1), 5.0e6);
    EXPECT_EQ(m.nvl(1), 2);
    EXPECT_EQ(m.npocha(1), 30);
    EXPECT_EQ(m.chamod(1), 1);
    EXPECT_REL(m.x3ganc(1), 300.0);
    // The chain's axial stiffness: emod * emfact * pi/4 * dia^2 = 6.03E8 N.
    const double ea = double(m.emod(1)) * m.emfact(1) * 3.14159265358979 / 4.0 * m.dia(1) * m.dia(1);
    EXPECT_NEAR(ea, 6.03e8, 0.005e8);
    for (int l = 1; l <= 8; ++l) {
        EXPECT_EQ(m.line_list(l), l);
        EXPECT_EQ(m.inireq(l), 1);
        EXPECT_EQ(m.tabok(l), 0);
    }
}

TEST_F(ReaderTest, SparHandValues) {
    ReadResult r = read_system("", kSpar);
    ASSERT_EQ(r.status, 0) << r.out;
    MOORING_SIZES& sz = mooring_sizes();
    EXPECT_EQ(sz(MS_NLIN), 9);
    EXPECT_EQ(sz(MS_NCHAR), 1);
    EXPECT_EQ(sz(MS_NBUOY), 1);
    EXPECT_EQ(sz(MS_MAXNELSUM), 90);
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(m.inilin(9), 2);
    EXPECT_REL(m.alfa(9), -2.007129);  // -115 / 57.29578
    EXPECT_REL(m.xhor(9), 2100.0);
    EXPECT_REL(m.x1ganc(1), 2111.93);
    EXPECT_REL(m.x2ganc(6), 1736.60);
    // Slot 2, the polyester: stresses in N/m2 in fields 10..14, strains 15..19.
    const double stresses[] = {0.0, 3.8197e7, 1.14592e8, 1.90986e8, 3.81972e8};
    const double strains[] = {0.0, 0.010, 0.025, 0.038, 0.065};
    EXPECT_EQ(m.nea(2), 5);
    EXPECT_EQ(m.ibuoy(2), 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_REL(m.seg_real(2, 10 + i), stresses[i]);
        EXPECT_REL(m.seg_real(2, 15 + i), strains[i]);
    }
    // 12000 kN on pi/4 * 0.2^2 m2 is the last stress point.
    EXPECT_NEAR(m.stress(2, 5) * 3.14159265 / 4.0 * 0.04, 12.0e6, 0.001e6);
    // Buoy 1: zbuoy, fbuoy (250 kN up), cdh, cdv, bmass (15 t), cmh, cmv.
    const double buoy[] = {0.0, 2.5e5, 2000.0, 2000.0, 15000.0, 1.0, 1.0};
    EXPECT_EQ(m.nfz(1), 1);
    for (int f = 1; f <= 7; ++f) EXPECT_REL(m.buoy_real(1, f), buoy[f - 1]);
    for (int l = 1; l <= 9; ++l) {
        EXPECT_REL(m.brklin(l), 1.3573e7);
        EXPECT_EQ(m.inireq(l), 1);
        EXPECT_EQ(m.tabok(l), 0);
    }
}

// Compares the model dump after reading `file` with the golden dump;
// TALVEX_WRITE_GOLDEN=1 writes it instead (to be checked by hand).
void compare_with_golden(const std::string& file, const std::string& golden) {
    ReadResult r = read_system("", file);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string dump = model_dump();
    const std::string path = std::string(TALVEX_SOURCE_DIR "/tests/model") + "/golden/" + golden;
    if (std::getenv("TALVEX_WRITE_GOLDEN")) {
        std::ofstream(path) << dump;
        GTEST_SKIP() << "golden dump written: " << path;
    }
    EXPECT_EQ(dump, e2e::read_file(path));
}

TEST_F(ReaderTest, SemisubmersibleGoldenDump) { compare_with_golden(kSemisub, "semisub.dump"); }
TEST_F(ReaderTest, SparGoldenDump) { compare_with_golden(kSpar, "spar.dump"); }

}  // namespace
}  // namespace talvex::test::examples_tests
