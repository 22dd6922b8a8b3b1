// ctest-labels: import_wind_current
// Whole runs through the SYSTEM READ menu: the current, damping and wind
// coefficients of a small TARNO vessel file reach the report; a file whose
// wind identifiers skip one is refused with the driver's lines while the
// run goes on.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.hpp"

namespace wind_current_import_tests {

namespace {

const std::string kImportScript =
    "@ WAIT OFF\nN\n3\n\nN\nRun one\nSecond line\n"
    "1\n2\nvessel.tzo\nN\n3\nvessel.tzo\n0\n99\n";

std::string fixture() {
    return e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/hydro/import/fixtures/vessel.tzo");
}

// The line after the first occurrence of `heading` and the one after it.
std::string lines_after(const std::string& text, const std::string& heading) {
    const auto at = text.find(heading);
    if (at == std::string::npos) return "";
    const auto start = text.find('\n', at) + 1;
    const auto second = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', second) - start);
}

TEST(WindCurrentImportRun, CurrentAndWindReachTheReport) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["vessel.tzo"] = fixture();
    ASSERT_FALSE(o.files["vessel.tzo"].empty());
    o.files["TALVEX.INP"] = kImportScript;
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string report = r.file("REPORT.DAT");
    EXPECT_EQ(lines_after(report, "        * Current force coefficients"),
              "        Text : \n         Test barge current and damping")
        << report;
    EXPECT_EQ(lines_after(report, "        * Wind force coefficients"),
              "        Text : \n         Test barge 100 m, half circle")
        << report;
    EXPECT_EQ(r.file("TALVEX.LIS").find("is not available yet"), std::string::npos);
}

TEST(WindCurrentImportRun, SkippedWindIdentifierIsRefusedAndTheRunGoesOn) {
    std::string vessel = fixture();
    const auto at = vessel.find("24103 180");
    ASSERT_NE(at, std::string::npos);
    vessel.replace(at, 5, "24104");
    vessel.replace(vessel.find("24100 3"), 7, "24100 3");
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["vessel.tzo"] = vessel;
    o.files["TALVEX.INP"] = kImportScript;
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    for (const char* line :
         {"   ERROR READING WIND FORCE COEFFICIENTS FROM\n   INPUT FILE  ( UNIT = ", "   IDENTIFIER =  24104\n",
          "   WANTED IDENTIFIER =24103\n", "   ***  ERROR RETURN FROM RWINCO  ***\n",
          "Wind force coefficients have not been read"})
        EXPECT_NE(lis.find(line), std::string::npos) << line;
    const std::string report = r.file("REPORT.DAT");
    EXPECT_NE(report.find("* Current force coefficients"), std::string::npos);
    EXPECT_EQ(report.find("* Wind force coefficients"), std::string::npos);
}

}  // namespace

}  // namespace wind_current_import_tests
