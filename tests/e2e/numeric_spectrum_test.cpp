// ctest-labels: spectra model_env
// A numerical wave spectrum defined through the SYSTEM menu of the real
// program in line mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/e2e.hpp"

namespace numeric_spectrum_tests {

namespace {

constexpr const char* kMessage = "Wave spectrum must be given for at least one wave direction";

// Start questions, SYSTEM 2 (DEFINE ENVIRONMENT), wave item with NUM and the
// default file name, leave the environment menu, no printout, Terminate.
const char* kScript = "N\n3\n\nN\nRun one\nSecond line\n2\n3\nNUM\n\n0\nN\n99\n";

// A column file in Hz (flag 2 in the corner) with the given direction columns.
std::string numspec(int ndir) {
    std::ostringstream s;
    s << "2.0";
    for (int j = 0; j < ndir; ++j) s << " " << j * 90.0;
    s << "\n";
    for (int i = 1; i <= 20; ++i) {
        s << 0.02 * i;
        for (int j = 0; j < ndir; ++j) s << " " << 0.5 + 0.01 * i;
        s << "\n";
    }
    return s.str();
}

TEST(NumericSpectrumRun, FrequenciesOnlyIsRefusedAndTheRunGoesOn) {
    struct Case {
        int ndir;
        bool refused;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        e2e::ScratchDir dir;
        e2e::RunOptions o;
        o.files["TALVEX.INP"] = kScript;
        o.files["numspec.dat"] = numspec(c.ndir);
        auto r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << "directions " << c.ndir << "\n"
                                  << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_EQ(lis.find(kMessage) != std::string::npos, c.refused) << "directions " << c.ndir;
        EXPECT_NE(lis.find("T E R M I N A T E D"), std::string::npos);
        EXPECT_NE(r.file("REPORT.DAT").find("Wave spectrum read from file: numspec.dat"), std::string::npos);
    }
}

// A 12-direction, 40-frequency spectrum printed on the report file.
TEST(NumericSpectrumRun, PrintedOnTheReportFile) {
    std::ostringstream s;
    s << "' generated\n2.0";
    for (int j = 0; j < 12; ++j) s << " " << j * 30.0;
    s << "\n";
    for (int i = 1; i <= 40; ++i) {
        s << 0.0125 * i;
        for (int j = 0; j < 12; ++j) s << " " << (j < 6 ? 0.1 : 0.0);
        s << "\n";
    }
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = "N\n3\n\nN\nRun one\nSecond line\n2\n3\nNUM\n\n0\nY\n99\n";
    o.files["numspec.dat"] = s.str();
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string report = r.file("REPORT.DAT");
    EXPECT_NE(report.find("WAVE           NUMERIC SPECTRUM"), std::string::npos) << report;
    EXPECT_NE(report.find("Number of directions .............. :      12"), std::string::npos) << report;
    EXPECT_NE(report.find("Number of frequencies  .............:      40"), std::string::npos) << report;
}

}  // namespace

}  // namespace numeric_spectrum_tests
