// ctest-labels: motions_tension_mends
// The motion and tension commands of the real program on a vessel that
// lacks, in turn, its transfer functions, drift coefficients, mass, waves
// and damping: each says what is missing, the command ends and the run goes
// on to its next answer.  A calm sea gives zero WF tension by every method,
// and an answer file that runs out ends the run at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace motions_tension_mends_run_tests {

namespace {

std::string fixture(const char* name) {
    return e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/presentation/fixtures/" + name);
}

// Answers of the SYSTEM READ menu for the parts of the barge read.
const std::string MASS = "1\nbarge3.tzo\n";
const std::string CURRENT = "2\nbarge3.tzo\nN\n";  // no strip model
const std::string TRANSFER = "4\nbarge3.tzo\n";
const std::string DRIFT = "5\nbarge3.tzo\n";
const std::string ALL_PARTS = MASS + CURRENT + TRANSFER + DRIFT;

// A JONSWAP sea of the given height, Tp = 10 s, the other answers default.
std::string waves(const char* hs) { return std::string("2\n3\nJO\n") + hs + "\n10\n\n\n\n\n\n\n0\nN\n"; }

const std::string START = "@ WAIT OFF\nN\n3\n\nN\nRun\nTwo\n1\n7\nthree_line_catenary.tvq\n";
// MOORING SYSTEM COMPUTATION (the external forces not to file), MAXIMUM
// LINE TENSIONS of all lines.
const std::string MAXIMUM = "7\nN\n6\n1\n";
// VESSEL RESPONSE COMPUTATION, VESSEL MOTION.
const std::string MOTION = "5\n1\n";

struct Outcome {
    bool timed_out = false;
    int exit_code = -1;
    std::string err, lis;
};

// The barge and the three-line mooring in a scratch directory.
Outcome run(const std::string& answers) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["barge3.tzo"] = fixture("barge3.tzo");
    o.files["three_line_catenary.tvq"] = fixture("three_line_catenary.tvq");
    o.files["TALVEX.INP"] = answers;
    const e2e::RunResult r = e2e::run_talvex(dir, o);
    return {r.timed_out, r.exit_code, r.err, r.file("TALVEX.LIS")};
}

TEST(MotionsTensionMendsRun, EachMissingPartIsNamedAndTheRunGoesOn) {
    struct Case {
        const char* what;
        std::string parts;        // SYSTEM READ answers
        std::string environment;  // DEFINE ENVIRONMENT answers
        std::string command;      // from the SYSTEM menu to the command's end
        std::vector<std::string> said;
    };
    const std::string sea = waves("4");
    const std::vector<Case> cases{
        {"tension, WF, no transfer functions", MASS + CURRENT + DRIFT, sea, MAXIMUM + "1\n", {"WARNING  8 from MAXTEN", "No WF transfer functions have been read: read the vessel's motion", "transfer functions (SYSTEM READ) first"}},
        {"tension, LF, no drift coefficients", MASS + CURRENT + TRANSFER, sea, MAXIMUM + "2\n", {"WARNING  7 from MAXTEN", "No wave-drift coefficients: LF motion cannot be included"}},
        {"tension, LF, no mass", CURRENT + TRANSFER + DRIFT, sea, MAXIMUM + "2\n", {"WARNING 10 from MAXTEN", "No vessel mass has been read: read the vessel's mass (SYSTEM READ, MASS) first", "LF motion cannot be included"}},
        {"tension, WF, calm sea", ALL_PARTS, "", MAXIMUM + "1\n1\nN\nN\nN\nN\nN\n", {"WARNING  9 from MAXTEN", "No sea state: no waves or swell are defined, so the WF motion is zero;"}},
        {"motion, WF, no transfer functions", MASS + CURRENT + DRIFT, sea, MOTION + "1\n1\n0\n0\n", {"WARNING 21 from MOTION", "No transfer functions read - Motion calculation impossible"}},
        {"motion, LF, no mass", CURRENT + TRANSFER + DRIFT, sea, MOTION + "2\n1\n0\n0\n", {"ERROR  5 in LFSTAT", "No vessel mass has been read: read the vessel's mass (SYSTEM READ, MASS) first", "WARNING 41 from MOTION"}},
        {"motion, WF, calm sea", ALL_PARTS, "", MOTION + "1\n1\n0\nN\n0\n0\n", {"WARNING 22 from MOTION", "No sea state: no waves or swell are defined, so the WF motion is zero;", "define them with SYSTEM, DEFINE ENVIRONMENT"}},
        {"motion, LF, hardly any damping", MASS + TRANSFER + DRIFT, sea, MOTION + "2\n1\nN\nN\nN\n0\n0\n", {"WARNING  6 from LFSTAT", "LF damping of the SURGE mode:", "floor used:  0.10E-03", "its LF variance is computed with the floor and is underestimated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The next answer after the command: Terminate from the menu it
        // returned to.
        const Outcome r = run(START + c.parts + "0\n" + c.environment + c.command + "99\n");
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err << r.lis;
        const std::string& lis = r.lis;
        for (const std::string& line : c.said) EXPECT_NE(lis.find(line), std::string::npos) << line << "\n"
                                                                                            << lis;
        EXPECT_EQ(lis.find("Error:"), std::string::npos);
        EXPECT_EQ(r.err.find("Error:"), std::string::npos) << r.err;
        const auto last = lis.rfind("Select option : 99");
        ASSERT_NE(last, std::string::npos) << lis;
        EXPECT_GT(last, lis.find(c.said.front()));
        EXPECT_NE(lis.find("T E R M I N A T E D", last), std::string::npos);
    }
}

// Hs = 0: no sea, no WF tension, by each of the three methods; the element
// method gives it without a solver error and without a failed line.
TEST(MotionsTensionMendsRun, CalmSeaGivesZeroWfTensionByEveryMethod) {
    for (const char* method : {"1", "2", "3"}) {
        SCOPED_TRACE(method);
        const std::string dynamic = std::string(method) == "1" ? "" : "N\n";  // transfer function to file
        const Outcome r = run(START + ALL_PARTS + "0\n" + waves("0") + MAXIMUM + "1\n" + method + "\n" +
                              dynamic + "N\nN\nN\nN\nN\n99\n");
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string& lis = r.lis;
        const auto table = lis.find("* MAXIMUM LINE TENSIONS. WF MOTION *");
        ASSERT_NE(table, std::string::npos) << lis;
        // Static 980.1 kN, StD WF and Max WF zero, the total the static.
        for (const char* row : {"   1    980.1      0.0      0.0    980.1", "   2    980.1      0.0      0.0    980.1",
                                "   3    980.1      0.0      0.0    980.1"})
            EXPECT_NE(lis.find(row, table), std::string::npos) << row << "\n"
                                                               << lis.substr(table, 800);
        EXPECT_EQ(lis.find("Computation failed"), std::string::npos);
        EXPECT_EQ(lis.find("ERROR IN SUBROUTINE"), std::string::npos);
        EXPECT_EQ(lis.find("Error return"), std::string::npos);
        EXPECT_EQ(e2e::count_of(lis, "No sea state: no waves or swell are defined"), 1);
        if (std::string(method) == "3") {
            // What the element method's answer depends on, stated with it:
            // 40 elements, 0.05 s, and the seabed springs of the chain
            // (0.966441 kN/m submerged over half of 0.0766 m: 25.23 kN/m
            // per m, 1 % of it along the seabed).
            const auto note = lis.find("  WF tensions calculated using element model\n", table);
            ASSERT_NE(note, std::string::npos) << lis.substr(table);
            EXPECT_NE(lis.find("\n  Stiffness-proportional damping 0.050 s\n", note), std::string::npos);
            for (const char* line : {"  Line   1:   40 elements, seabed springs    25.23 kN/m/m normal,   0.252 kN/m/m along",
                                     "  Line   3:   40 elements, seabed springs    25.23 kN/m/m normal,   0.252 kN/m/m along"})
                EXPECT_NE(lis.find(line, note), std::string::npos) << line << "\n"
                                                                   << lis.substr(note, 600);
        }
    }
}

// The element method on a short-crested sea (cos^2 spreading): refused once
// for the command, not once for each of the three lines; the command ends
// and the run goes on to its next answer.
TEST(MotionsTensionMendsRun, ElementMethodRefusesASpreadSeaOnceForTheCommand) {
    // The last empty answer of the wave dialogue keeps the cos power 0.
    std::string spread = waves("4");
    const std::string long_crested = "\n\n0\nN\n";
    ASSERT_EQ(spread.substr(spread.size() - long_crested.size()), long_crested);
    spread.replace(spread.size() - long_crested.size(), long_crested.size(), "\n2\n0\nN\n");
    // WF motion, the element method, no transfer function to file, no
    // segment results; then Terminate from the menu.
    const Outcome r = run(START + ALL_PARTS + "0\n" + spread + MAXIMUM + "1\n3\nN\nN\n99\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err << r.lis;
    const std::string all = r.lis + r.err;
    EXPECT_EQ(e2e::count_of(all, "Only unidir. wave allowed with FEM line dynamics"), 1) << all;
    EXPECT_EQ(e2e::count_of(all, "Calculation of dynamic line tension failed"), 0) << all;
    EXPECT_EQ(e2e::count_of(all, "computing dynamic tension for Line"), 0) << all;
    const auto last = r.lis.rfind("Select option : 99");
    ASSERT_NE(last, std::string::npos) << r.lis;
    EXPECT_GT(last, r.lis.find("Only unidir."));
    EXPECT_NE(r.lis.find("T E R M I N A T E D", last), std::string::npos);
}

// A segment record out of range names its field, segment and
// characteristic; the read fails and the run goes on.
TEST(MotionsTensionMendsRun, ReadErrorsNameTheField) {
    const std::string system = fixture("three_line_catenary.tvq");
    struct Case {
        const char* from;
        const char* to;
        const char* said;
    };
    const Case cases[] = {
        {"0.5400000E+08", "0.0",
         " emod (modulus of elasticity) of segment 1 of line characteristic 1 is 0: valid range 1E-12 to 1E+30"},
        {"     40      0   835.50", "      0      0   835.50",
         " nel (number of elements) of segment 1 of line characteristic 1 is 0: valid range 1 to"},
        {"   835.50", "     0.0", " sleng (segment length) of segment 1 of line characteristic 1 is 0: valid range above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::string bad = system;
        const auto at = bad.find(c.from);
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, std::string(c.from).size(), c.to);
        e2e::ScratchDir dir;
        e2e::RunOptions o;
        o.files["bad.tvq"] = bad;
        o.files["TALVEX.INP"] = "@ WAIT OFF\nN\n3\n\nN\nRun\nTwo\n1\n7\nbad.tvq\n0\n99\n";
        const e2e::RunResult r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_NE(lis.find(c.said), std::string::npos) << lis;
        EXPECT_EQ(lis.find("Valid range of parameter"), std::string::npos);
        EXPECT_NE(lis.find("T E R M I N A T E D"), std::string::npos);
    }
}

// The answer file ends inside a dialogue: the question stands once, one
// line says why the run ends, and the run ends with exit code 1.
TEST(MotionsTensionMendsRun, AnExhaustedAnswerFileEndsTheRunAtOnce) {
    const Outcome r = run(START + MASS + "0\n2\n3\nJO\n4\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Error: End of the answer file TALVEX.INP: the run stops\n");
    const std::string& lis = r.lis;
    EXPECT_EQ(e2e::count_of(lis, "Peak period (s)"), 1) << lis;
    const std::string tail =
        " Peak period (s)                      (      5.00000     ) : \n"
        " End of the answer file TALVEX.INP: the run stops\n";
    ASSERT_GE(lis.size(), tail.size());
    EXPECT_EQ(lis.substr(lis.size() - tail.size()), tail) << lis.substr(lis.size() - 400);
}

}  // namespace

}  // namespace motions_tension_mends_run_tests
