// ctest-labels: vessel_export shipped_analysis
// Whole runs of talvex in line mode: the checked-in barge is read with ALL
// DATA, written with WRITE DATA TO TARNO FILE as out.tzo, and out.tzo is
// read with ALL DATA again, in 3 and in 6 degrees of freedom.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.hpp"

namespace vessel_export_run_tests {

namespace {

TEST(VesselExportRun, ReadWriteAndReadAgain) {
    struct Case {
        const char* fixture;
        const char* dof;
        const char* sixth_record;  // the record after the 11000 block's rows
    };
    const Case cases[] = {{"barge3.tzo", "3", "11203"}, {"barge6.tzo", "6", "11206"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        e2e::ScratchDir dir;
        e2e::RunOptions o;
        o.files[c.fixture] =
            e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/presentation/fixtures/" + c.fixture);
        o.files["TALVEX.INP"] = std::string("@ WAIT OFF\nN\n") + c.dof + "\n\nN\nRun one\nSecond line\n" +
                                "1\n6\n" + c.fixture + "\n\n0\n" +  // SYSTEM READ, ALL DATA
                                "4\n11\nout.tzo\n0\n" +             // PRINT/DRAW/STORE, TARNO file
                                "1\n6\nout.tzo\n\n0\n99\n";         // ALL DATA from out.tzo
        const auto r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string tzo = r.file("out.tzo");
        EXPECT_EQ(tzo.rfind("11000  Barge 120 m mass", 0), 0u) << tzo;
        EXPECT_NE(tzo.find(std::string("\n") + c.sixth_record), std::string::npos);
        const std::string report = r.file("REPORT.DAT");
        for (const char* block : {"        * Vessel mass and added mass\n", "        * Current force coefficients\n",
                                  "        * Wind force coefficients\n", "        * WF-motion transfer functions\n",
                                  "        * Wave drift force coefficients\n"})
            EXPECT_EQ(e2e::count_of(report, block), 2u) << block << report;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_EQ(lis.find("ERROR"), std::string::npos) << lis;
        EXPECT_EQ(lis.find("have not been read"), std::string::npos);
    }
}

}  // namespace

}  // namespace vessel_export_run_tests
