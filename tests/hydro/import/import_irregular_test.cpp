// ctest-labels: import_irregular
// The WAMIT imports on irregular variants of the semi-submersible's run,
// built here from the files in the tree: periods and headings in other
// orders, headings -180 ... 180, blocks missing, doubled or cut, records
// short of a value, and logs with values missing or impossible.  A variant
// that holds the same numbers must import to the same tables as the clean
// file; every other one is refused with a message that says where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "hydro/import/import_conventions.hpp"
#include "hydro/import/import_fixture.hpp"
#include "hydro/import/rwacof.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "hydro/import/wamit_variants.hpp"
#include "hydro/readers/wamit_fixture.hpp"
#include "support/e2e.hpp"

namespace talvex::import_test::import_irregular_tests {
namespace {

using Irregular = VariantImportTest;

TEST_F(Irregular, VariantsWithTheSameNumbersImportAsTheCleanRun) {
    ASSERT_EQ(motions("semisub.4"), 0) << lis();
    // The fixture's tables are refilled by each import, so the clean run's results are copied here
    // before any variant is read; every later comparison is against these copies.
    const HydroArray<cf> clean_wfm = wfm;
    const HydroArray<float> clean_fre = wfm_fre, clean_dir = wfm_dir;
    ASSERT_EQ(drift("semisub.9"), 0) << lis();
    const HydroArray<float> clean_cwad = cwad, clean_cwad_fre = cwad_fre, clean_cwad_dir = cwad_dir;

    using Change = std::function<std::vector<Block>(std::vector<Block>, bool)>;
    // One rewrite of the clean blocks; the same change is applied to the motion and the drift
    // files, and the bool tells it which of the two it is given.
    struct Variant {
        const char* name;
        Change change;
        float tol;  // of the largest value: 0 for the same numbers in another order
    };
    const std::vector<Variant> variants = {
        {"periods decreasing",
         [](std::vector<Block> b, bool) {
             // The stable sort keeps the blocks of one period in their heading order, so only the
             // order of the periods changes.
             std::stable_sort(b.begin(), b.end(), [](const Block& x, const Block& y) { return x.period > y.period; });
             return b;
         },
         0.0f},
        {"periods 5.2 and 10.5 s appended at the end, as a refinement run",
         [](std::vector<Block> b, bool) {
             // The blocks of 5.2 s and 10.5 s go to the end in their own order, and the rest keep
             // theirs.
             std::stable_partition(b.begin(), b.end(),
                                   [](const Block& x) { return x.period != 5.2 && x.period != 10.5; });
             return b;
         },
         0.0f},
        {"headings decreasing in every period",
         [](std::vector<Block> b, bool) {
             // Each period holds 19 heading blocks (0 to 180 in steps of 10), so each run of 19 is
             // reversed in place; the list's size must be a multiple of 19.
             for (std::size_t k = 0; k < b.size(); k += 19) std::reverse(b.begin() + long(k), b.begin() + long(k) + 19);
             return b;
         },
         0.0f},
        {"the 90-degree block of 8 s moved to the end of the file",
         [](std::vector<Block> b, bool) {
             // The 8 s, 90-degree block must exist in the clean lists, or the dereference below
             // has nothing to read.
             auto it = std::find_if(b.begin(), b.end(), [](const Block& x) { return x.period == 8.0 && x.heading == 90.0; });
             // The block is copied before the erase, which invalidates `it`.
             const Block moved = *it;
             b.erase(it);
             b.push_back(moved);
             return b;
         },
         0.0f},
        {"headings -180 ... 180, the port side written out",
         [](std::vector<Block> b, bool is_drift) {
             std::vector<Block> out;
             for (std::size_t k = 0; k < b.size(); k += 19) {
                 // `j` is unsigned, so the loop stops at 1 rather than testing `j >= 0`, which
                 // would never fail; heading 0 is not mirrored, while 180 appears both as -180 and
                 // as 180.
                 for (std::size_t j = 18; j >= 1; --j) out.push_back(mirrored(b[k + j], is_drift));  // -180 ... -10
                 for (std::size_t j = 0; j < 19; ++j) out.push_back(b[k + j]);
             }
             return out;
         },
         // The full-circle path computes the directions as 360 - heading
         // and takes the signs of the whole circle: the antisymmetric
         // modes at 0 and 180 degrees (WAMIT's noise, 4e-6 of the largest
         // value) change sign.
         1e-5f},
    };
    // Each variant gets its own stem (variant1, variant2, ...) so no file written for one is read
    // for another.
    int serial = 0;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const std::string stem = "variant" + std::to_string(++serial);
        write_variant(stem, "4", text_of(v.change(motion_blocks, false)));
        write_variant(stem, "9", text_of(v.change(drift_blocks, true)));
        ASSERT_EQ(motions(stem + ".4"), 0) << lis();
        // The frequencies are always compared exactly, and only directions and values use the
        // variant's tolerance.
        expect_same(wfm_fre, clean_fre, 0.0f, "frequencies");
        expect_same(wfm_dir, clean_dir, v.tol, "directions");
        expect_same(wfm, clean_wfm, v.tol, "transfer functions");
        ASSERT_EQ(drift(stem + ".9"), 0) << lis();
        expect_same(cwad_fre, clean_cwad_fre, 0.0f, "drift frequencies");
        expect_same(cwad_dir, clean_cwad_dir, v.tol, "drift directions");
        expect_same(cwad, clean_cwad, v.tol, "drift coefficients");
    }
    // No import in this test may leave data unread.
    EXPECT_EQ(count_containing("NOT read"), 0) << lis();
}

TEST_F(Irregular, DamagedFilesAreRefusedWithThePlaceNamed) {
    // The records of one block by period and heading.
    const auto where = [](auto& b, double per, double beta) {
        // Finds a block by exact period and heading and returns end() when there is none.
        return std::find_if(b.begin(), b.end(), [&](const Block& x) { return x.period == per && x.heading == beta; });
    };
    // The first line of a block in the file (1-based).
    const auto line_of = [](const auto& b, auto at) {
        long n = 1;
        for (auto it = b.begin(); it != at; ++it) n += static_cast<long>(it->lines.size());
        return n;
    };
    struct Case {
        const char* name;
        std::function<std::string(std::vector<Block>, bool)> change;
        std::function<std::string(const std::string& file, bool drift)> message;
    };
    const std::vector<Case> cases = {
        {"the 90-degree block of 10 s missing, that of 12 s doubled",
         [&](std::vector<Block> b, bool) {
             b.erase(where(b, 10.0, 90.0));
             // Both `where` calls run before the insert, so the copy goes directly before the
             // original and the file holds two adjacent 12 s, 90-degree blocks.
             b.insert(where(b, 12.0, 90.0), *where(b, 12.0, 90.0));
             return text_of(b);
         },
         [&](const std::string& file, bool is_drift) {
             // The expected line numbers are taken from the same list the damaged file has, with
             // the 10 s block removed, so they match the file that is read.
             std::vector<Block> b = is_drift ? drift_blocks : motion_blocks;
             b.erase(where(b, 10.0, 90.0));
             // Mode 1 leads every block of both files.
             const long first = line_of(b, where(b, 12.0, 90.0)), second = first + (is_drift ? 9 : 6);
             return "Records of period 0.120000E+02 s, heading 90 deg, mode 1 given twice in file " + file + " (lines " +
                    std::to_string(first) + " and " + std::to_string(second) + ")";
         }},
        {"the 90-degree block of 10 s missing",
         [&](std::vector<Block> b, bool) {
             b.erase(where(b, 10.0, 90.0));
             return text_of(b);
         },
         [](const std::string& file, bool is_drift) {
             // The drift file's first missing record is expected to name mode -6, the motion
             // file's mode 1.
             return "No record of period 0.100000E+02 s, heading 90 deg, mode " + std::string(is_drift ? "-6" : "1") +
                    " in file " + file;
         }},
        {"cut inside the first block of 5.2 s",
         [&](std::vector<Block> b, bool) {
             auto at = where(b, 5.2, 0.0);
             // Three lines of the 0-degree block of 5.2 s are kept and every later block is
             // dropped, so 5.0 s is the last complete period.
             at->lines.resize(3);
             b.erase(at + 1, b.end());
             return text_of(b);
         },
         [](const std::string& file, bool) {
             return "File " + file + " ends inside the records of period 0.520000E+01 s; the last complete period is 0.500000E+01 s";
         }},
        {"cut inside a record of the 20-degree block of 4.8 s",
         [&](std::vector<Block> b, bool) {
             auto at = where(b, 4.8, 20.0);
             // Two lines are kept and the second is cut to 30 characters, so the file ends partway
             // through a record.
             at->lines.resize(2);
             at->lines.back().resize(30);
             b.erase(at + 1, b.end());
             return text_of(b);
         },
         [&](const std::string& file, bool is_drift) {
             // The clean lists give the right line number here, since the damage only removes
             // lines after the block.
             const std::vector<Block>& b = is_drift ? drift_blocks : motion_blocks;
             return "File " + file + " ends inside the record of line " +
                    std::to_string(line_of(b, where(b, 4.8, 20.0)) + 1) + "; the last complete period is 0.450000E+01 s";
         }},
        {"one record of 10 s short of its modulus",
         [&](std::vector<Block> b, bool is_drift) {
             // The second line of the 10 s, 40-degree block is the one made short.
             std::string& line = where(b, 10.0, 40.0)->lines[1];
             const std::size_t cut = is_drift ? 48 : 34;  // the field after the mode
             // Fourteen characters are removed from the field after the mode, leaving one value
             // fewer: 6 where the motion records have 7, 7 where the drift records have 8.
             line.erase(cut, 14);
             return text_of(b);
         },
         [&](const std::string& file, bool is_drift) {
             const std::vector<Block>& b = is_drift ? drift_blocks : motion_blocks;
             const int n = is_drift ? 8 : 7;
             return "Line " + std::to_string(line_of(b, where(b, 10.0, 40.0)) + 1) + " of file " + file + " has " +
                    std::to_string(n - 1) + " values where its records have " + std::to_string(n) + " (line 1)";
         }},
        {"NUL bytes inside a field",
         [&](std::vector<Block> b, bool) {
             std::string& line = where(b, 10.0, 40.0)->lines[1];
             // Two NUL bytes are written into the line at positions 20 and 21, and the line keeps
             // its length.
             line[20] = '\0';
             line[21] = '\0';
             return text_of(b);
         },
         [&](const std::string& file, bool is_drift) {
             const std::vector<Block>& b = is_drift ? drift_blocks : motion_blocks;
             char n[24];
             std::snprintf(n, sizeof n, "%5ld", line_of(b, where(b, 10.0, 40.0)) + 1);
             return std::string("Error reading line") + n + " from file " + file;
         }},
    };
    int serial = 0;
    for (const Case& c : cases) {
        // Every case damages both the motion and the drift file, each under its own stem.
        for (const bool is_drift : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (is_drift ? " (drift)" : " (motions)"));
            const std::string stem = "damaged" + std::to_string(++serial);
            const std::string name = stem + (is_drift ? ".9" : ".4");
            write_variant(stem, is_drift ? "9" : "4", c.change(is_drift ? drift_blocks : motion_blocks, is_drift));
            const int status = is_drift ? drift(name) : motions(name);
            // A negative status is the import's refusal.
            EXPECT_LT(status, 0);
            // The message is looked for as a listing line that begins with five spaces.
            const std::string want = "     " + c.message(path_of(name), is_drift);
            EXPECT_TRUE(lis_has(want)) << want << "\n"
                                       << lis();
            // A refused import must leave the table it would fill unallocated.
            EXPECT_FALSE(is_drift ? cwad.allocated() : wfm.allocated());
        }
    }
}

// SYSTEM READ of the motions, the drift and the mass from a WAMIT run, the
// TARNO file written (out.tzo), and read back.
e2e::RunResult read_write_read(const e2e::ScratchDir& scratch, const std::string& stem, const std::string& motion,
                               const std::string& drift, const std::string& log) {
    // The run's three files are put in the scratch directory under one stem, next to the answers
    // the program reads.
    e2e::RunOptions o;
    o.files[stem + ".4"] = motion;
    o.files[stem + ".9"] = drift;
    o.files[stem + ".out"] = log;
    // Each number before a file name chooses what is read from that file, following the function's
    // comment: the motions from .4, the drift from .9 and the mass from .out, then the export to
    // out.tzo, then the same three read back from it.
    o.files["TALVEX.INP"] =
        "@ WAIT OFF\nN\n6\n\nN\nRun one\nSecond line\n"
        "1\n4\n" +
        stem + ".4\n5\n" + stem + ".9\n1\n" + stem +
        ".out\n0\n"
        "4\n11\nout.tzo\n0\n"
        "1\n4\nout.tzo\n5\nout.tzo\n1\nout.tzo\n0\n99\n";
    return e2e::run_talvex(scratch, o);
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search restarts one character after each match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(Irregular, TheProgramReadsBackItsExportOfEveryAcceptedVariant) {
    const std::string log = e2e::read_file(hydro / "semisub.out");
    struct Variant {
        const char* name;
        std::vector<Block> motion, drift;
        bool same_numbers;  // the export is that of the clean run, byte for byte
    };
    std::vector<Variant> variants;
    // The clean run is first, so its export becomes the reference for the later variants.
    variants.push_back({"clean", motion_blocks, drift_blocks, true});
    const auto by_period = [](std::vector<Block> b) {
        std::stable_sort(b.begin(), b.end(), [](const Block& x, const Block& y) { return x.period > y.period; });
        return b;
    };
    variants.push_back({"periods decreasing", by_period(motion_blocks), by_period(drift_blocks), true});
    const auto refined = [](std::vector<Block> b) {
        std::stable_partition(b.begin(), b.end(), [](const Block& x) { return x.period != 5.2 && x.period != 10.5; });
        return b;
    };
    variants.push_back({"periods appended", refined(motion_blocks), refined(drift_blocks), true});
    const auto reversed = [](std::vector<Block> b) {
        for (std::size_t k = 0; k < b.size(); k += 19) std::reverse(b.begin() + long(k), b.begin() + long(k) + 19);
        return b;
    };
    variants.push_back({"headings decreasing", reversed(motion_blocks), reversed(drift_blocks), true});
    const auto circle = [](const std::vector<Block>& b, bool is_drift) {
        std::vector<Block> out;
        for (std::size_t k = 0; k < b.size(); k += 19) {
            for (std::size_t j = 18; j >= 1; --j) out.push_back(mirrored(b[k + j], is_drift));
            for (std::size_t j = 0; j < 19; ++j) out.push_back(b[k + j]);
        }
        return out;
    };
    // The full-circle variant changes the signs of the antisymmetric modes, so its export is only
    // checked for a clean run, not compared byte for byte.
    variants.push_back({"headings -180 ... 180", circle(motion_blocks, false), circle(drift_blocks, true), false});
    std::string clean_export;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        e2e::ScratchDir scratch;
        const auto r = read_write_read(scratch, "run", text_of(v.motion), text_of(v.drift), log);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string report = r.file("REPORT.DAT");
        // Each block title is expected twice, once for the WAMIT read and once for the read of
        // out.tzo.
        for (const char* block : {"        * Vessel mass and added mass\n", "        * WF-motion transfer functions\n",
                                  "        * Wave drift force coefficients\n"})
            EXPECT_EQ(occurrences(report, block), 2u) << block << report;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_EQ(occurrences(lis, "ERROR"), 0u) << lis;
        EXPECT_EQ(occurrences(lis, "have not been read"), 0u) << lis;
        const std::string tzo = r.file("out.tzo");
        // The first variant's export, the clean one, is stored; later variants with the same
        // numbers must match it exactly.
        if (clean_export.empty()) {
            clean_export = tzo;
        } else if (v.same_numbers) {
            EXPECT_EQ(tzo, clean_export);
        }
    }
}

TEST_F(Irregular, ExportAfterAFailedMassImportKeepsAShallowDepthAndWritesNoStiffness) {
    std::string log = e2e::read_file(hydro / "semisub.out");
    // No period list: the mass reader refuses the log, the motions are read.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{" POTEN run", " P0TEN run"},
                                   {"Water depth:        infinite", "Water depth:             0.5"}}) {
        // The assertion makes a log that lacks the text fail the test instead of running
        // unchanged.
        const std::size_t at = log.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        log.replace(at, from.size(), to);
    }
    e2e::ScratchDir scratch;
    const auto r = read_write_read(scratch, "run", e2e::read_file(hydro / "semisub.4"),
                                   e2e::read_file(hydro / "semisub.9"), log);
    ASSERT_FALSE(r.timed_out);
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_NE(lis.find("Error in reading mass data from WAMIT file"), std::string::npos) << lis;
    const std::string tzo = r.file("out.tzo");
    // The export must begin with the 30000 block, with nothing written before it.
    EXPECT_EQ(tzo.rfind("30000", 0), 0u) << tzo;  // no mass and no stiffness block before the transfer functions
    // No line of the export may begin with 12000.
    EXPECT_EQ(tzo.find("\n12000"), std::string::npos) << tzo;
    const std::size_t depth = tzo.find("\n30300");
    ASSERT_NE(depth, std::string::npos);
    // Only the line that begins with 30300 is searched, and it must carry the 0.5 m depth given in
    // the log.
    EXPECT_NE(tzo.substr(depth + 1, tzo.find('\n', depth + 1) - depth - 1).find(" 0.50000"), std::string::npos) << tzo;
}

TEST_F(Irregular, LogsWithValuesMissingOrImpossible) {
    ASSERT_EQ(motions("semisub.4"), 0) << lis();
    const HydroArray<cf> clean_wfm = wfm;
    ASSERT_EQ(drift("semisub.9"), 0) << lis();
    const HydroArray<float> clean_cwad = cwad;
    const std::string log = e2e::read_file(hydro / "semisub.out");
    // The log with one text replaced by another of the same length.
    const auto changed = [&](const std::string& from, const std::string& to) { return replaced(log, from, to); };
    const std::string motion_text = e2e::read_file(hydro / "semisub.4"), drift_text = e2e::read_file(hydro / "semisub.9");
    struct Case {
        const char* name;
        std::string from, to;
        const char* refusal;  // the start of the message line, or none: accepted
    };
    const std::vector<Case> cases = {
        {"length scale 0", "Length scale:        1.00000", "Length scale:        0.00000", "Length scale of 0"},
        {"water density 0", "Water density:     1025.00000", "Water density:        0.00000", "Water density of 0"},
        {"negative depth", "Water depth:        infinite", "Water depth:           -50.0", "Water depth of -50"},
        {"gravity 0", "Gravity:     9.81000", "Gravity:     0.00000", "Gravity of 0"},
        {"no water density", "Water density:     1025.00000", "                             ", nullptr},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = "log" + std::to_string(++serial);
        // The variant's log is written beside each data file under the same stem, so both imports
        // read the changed log.
        write_variant(stem, "4", motion_text, changed(c.from, c.to));
        write_variant(stem, "9", drift_text, changed(c.from, c.to));
        const int motion_status = motions(stem + ".4");
        const int drift_status = drift(stem + ".9");
        if (c.refusal) {
            EXPECT_LT(motion_status, 0);
            // The drift import is only required to return a nonzero status, while the motion
            // import must return a negative one.
            EXPECT_NE(drift_status, 0);
            // Both imports read the same log, so each refusal message is expected twice.
            EXPECT_EQ(count_containing("   ***  " + std::string(c.refusal) + " in WAMIT log "), 2) << lis();
            EXPECT_EQ(count_containing(stem + ".out is impossible (it must be above 0)"), 2);
            EXPECT_FALSE(wfm.allocated());
            EXPECT_FALSE(cwad.allocated());
            continue;
        }
        // The motions need no density; the drift takes sea water and says so.
        ASSERT_EQ(motion_status, 0) << lis();
        expect_same(wfm, clean_wfm, 0.0f, "transfer functions");
        ASSERT_EQ(drift_status, 0) << lis();
        expect_same(cwad, clean_cwad, 0.0f, "drift coefficients");
        // Only the drift import reports the missing density, so the message appears once.
        EXPECT_EQ(count_containing("Water density not given in file " + stem + ".out"), 1) << lis();
        EXPECT_EQ(count_containing("1025 kg/m3 taken for the drift coefficients"), 1);
    }
}

}  // namespace
}  // namespace talvex::import_test::import_irregular_tests
