// ctest-labels: vessel_export shipped_analysis scratch_folder
// The TARNO vessel data export: golden files of both variants written by
// gfortran, the index heap sort, the closed circle of
// directions, closed-form values of the records, the record split and
// titles of both variants, every numeric record read list-directed by
// gfortran, the abort and failure paths, and the round trip through the
// system's own vessel-file import.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/shared_blocks.hpp"
#include "dialogue/dlg_switches.hpp"
#include "menus/sysread_menu.hpp"
#include "services/io_units.hpp"
#include "model/vessel_hydro_data.hpp"
#include "platform/fio/fio.hpp"
#include "model/vessel_texts_dump.hpp"
#include "presentation/vessel_export.hpp"
#include "services/tvqerr.hpp"
#include "support/dialogue_harness.hpp"
#include "support/e2e.hpp"
#include "support/oracle.hpp"

namespace vessel_export_tests {

namespace {

using namespace talvex;

// Converts degrees to radians with pi rounded to float, so rad(90) is about 1.5707964, the value
// the other test writes by hand for a quarter turn.
float rad(float deg) { return deg * 3.1415927f / 180.0f; }

// Runs the helper program named "tarno_records_oracle" on one file and returns its output; the
// path is passed inside double quotes.
std::string run_oracle(const std::string& file) { return e2e::oracle_output("tarno_records_oracle", "\"" + file + "\""); }

// INDEX_HEAPSORT fills a 1-based index so that values[idx[0]-1], values[idx[1]-1], … ascend, and
// it leaves the values themselves as they were.
TEST(IndexHeapsort, OrdersAndTies) {
    struct Case {
        std::vector<float> values;
        std::vector<int> index;
    };
    // For {3, 1, 2}, the smallest value 1 is at position 2, then 2 at position 3, then 3 at
    // position 1, giving {2, 3, 1}; the all-equal case pins the order the heap sort gives to ties,
    // {2, 3, 1}.
    const Case cases[] = {{{3, 1, 2}, {2, 3, 1}}, {{1, 1, 1}, {2, 3, 1}}, {{5}, {1}}, {{2, 1}, {2, 1}}};
    for (const Case& c : cases) {
        // Each slot is pre-filled with -7, so any slot the sort leaves unwritten shows up as a
        // mismatch.
        std::vector<int> idx(c.values.size(), -7);
        INDEX_HEAPSORT(static_cast<int>(c.values.size()), c.values, idx);
        EXPECT_EQ(idx, c.index);
    }
    // With a count of zero the sort must write nothing, so the single -7 has to survive.
    std::vector<int> untouched{-7};
    INDEX_HEAPSORT(0, std::vector<float>{}, untouched);
    EXPECT_EQ(untouched[0], -7);

    // The fixed seed makes the random cases the same on every run.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-100.0f, 100.0f);
    for (int n : {2, 7, 64, 1000}) {
        std::vector<float> v(static_cast<std::size_t>(n));
        // Flooring to whole numbers draws from only 200 values, so the 1000-value case is sure to
        // hold many ties.
        for (float& x : v) x = std::floor(u(gen));  // ties included
        const std::vector<float> copy = v;
        std::vector<int> idx(v.size());
        INDEX_HEAPSORT(n, v, idx);
        EXPECT_EQ(v, copy);
        // A sorted copy of the index must read 1..n, so each position appears exactly once.
        std::vector<int> sorted = idx;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
        // Neighbouring entries of the index must point at non-decreasing values; ties may come in
        // any order here.
        for (int i = 1; i < n; ++i)
            EXPECT_LE(v[static_cast<std::size_t>(idx[static_cast<std::size_t>(i - 1)] - 1)],
                      v[static_cast<std::size_t>(idx[static_cast<std::size_t>(i)] - 1)]);
    }
}

// Clears the run state both before and after each test, so vessel data, texts and dialogue state
// from one test never reach the next.
class VesselExport : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_run_state();
    }
    void TearDown() override {
        reset_run_state();
        LineMode::TearDown();
    }
    // A synthetic vessel: mass, current with both dampings, wind,
    // transfer functions over nf frequencies, drift with damping; stored
    // directions 0, 90, 180, 270, 360 degrees.
    void vessel(bool six, int nf = 2) {
        // DOF6 is -1 for the six-degree-of-freedom variant and 0 for three; n is the matching size
        // of the mass and damping tables.
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        h.DOF6 = six ? -1 : 0;
        const int n = six ? 6 : 3;
        h.mass_status = h.ccur_status = h.cwin_status = h.cwad_status = 1;
        h.wfm_status = 2;
        h.wddc_status = 1;
        h.wddc_length = 80.0f;
        h.smass.allocate({n, n});
        h.mass.allocate({n, n});
        h.cdmpl.allocate({n, n});
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // Every entry is distinct and encodes its row and column, so a transposed or
                // shifted value shows: smass(2, 3) = 2000003.
                h.smass(i, j) = 1.0e6f * float(i) + float(j);
                h.mass(i, j) = 1.5e6f * float(i) + float(j);
                h.cdmpl(i, j) = float(10 * i + j);
            }
        h.cdmpq.allocate({n});
        for (int i = 1; i <= n; ++i) h.cdmpq(i) = 100.0f * float(i);
        // The current tables hold two directions, 0 and 90 degrees, one row per direction.
        h.ccurq.allocate({2, n});
        h.ccurl.allocate({2, n});
        h.ccurq_dir.allocate({2});
        h.ccurl_dir.allocate({2});
        for (int k = 1; k <= 2; ++k) {
            h.ccurq_dir(k) = h.ccurl_dir(k) = rad(90.0f * float(k - 1));
            for (int j = 1; j <= n; ++j) {
                h.ccurq(k, j) = float(1000 * k + j);
                h.ccurl(k, j) = float(2000 * k + j);
            }
        }
        h.cwin_dir.allocate({5});
        h.wfm_dir.allocate({5});
        h.cwad_dir.allocate({5});
        h.cwin.allocate({5, n});
        for (int k = 1; k <= 5; ++k) {
            // Wind, transfer functions and drift share five stored directions, 0 to 360 degrees in
            // steps of 90; the fifth repeats the first place on the circle.
            h.cwin_dir(k) = h.wfm_dir(k) = h.cwad_dir(k) = rad(90.0f * float(k - 1));
            for (int j = 1; j <= n; ++j) h.cwin(k, j) = float(10 * k + j);
        }
        h.wfm_fre.allocate({nf});
        // The transfer functions always have six columns, even in the three-degree-of-freedom
        // variant; entry (t, k, j) is the complex number k + j·i.
        h.wfm.allocate({nf, 5, 6});
        for (int t = 1; t <= nf; ++t) {
            h.wfm_fre(t) = 0.1f * float(t);
            for (int k = 1; k <= 5; ++k)
                for (int j = 1; j <= 6; ++j) h.wfm(t, k, j) = {float(k), float(j)};
        }
        // 3 + 4i has amplitude 5 and phase atan2(4, 3) = 53.130 degrees, the closed form checked
        // later.
        h.wfm(1, 1, 1) = {3.0f, 4.0f};
        h.wfm_fre(1) = 1.0f;  // deep water at 1000 m: kappa = 1 / 9.81
        // A fourth-column value of i has amplitude 1 and phase 90 degrees. With kappa = 1 / 9.81
        // it is expected to be written as 9.81.
        h.wfm(1, 1, 4) = {0.0f, 1.0f};
        h.cwad_fre.allocate({2});
        h.cwad.allocate({2, 5, n});
        h.wddc.allocate({2, 5, n, 3});
        for (int t = 1; t <= 2; ++t) {
            h.cwad_fre(t) = 0.2f * float(t);
            for (int k = 1; k <= 5; ++k)
                for (int j = 1; j <= n; ++j) {
                    // The drift value encodes direction, frequency and column; cwad(2, 3, 1) = 300
                    // + 20 + 1 = 321.
                    h.cwad(t, k, j) = float(100 * k + 10 * t + j);
                    // The damping has a fourth index l from 1 to 3; each (t, k, j, l) gets its own
                    // value.
                    for (int l = 1; l <= 3; ++l) h.wddc(t, k, j, l) = float(k + t + 10 * j + 100 * l);
                }
        }
        VESSEL_DATA_TEXTS& x = vessel_data_texts();
        set_vessel_text(x.mass_id, "Mass of the test vessel");
        set_vessel_text(x.ccurd_id, "Current of the test vessel");
        set_vessel_text(x.wfm_id, "Motions of the test vessel");
        set_vessel_text(x.cwad_id, "Drift of the test vessel");
        set_vessel_text(x.cwin_id, "Wind of the test vessel");
        // The nine stiffness values are 1 to 9. The six-DOF test expects the row "1 4 7", so a
        // written row takes every third value.
        x.stif = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        wfm_depth() = 1000.0f;
    }
    // The first line of script answers the file-name question. The variant picks the six- or
    // three-DOF export, and flush_all runs before the file is read so that every record is already
    // on disk.
    std::vector<std::string> run(const std::string& script, bool six) {
        begin(script, 1);
        if (six) {
            EXPORT_TARNO_MASS();
        } else {
            EXPORT_TARNO_DAMPING();
        }
        fio::flush_all();
        return e2e::split_lines(file("out.tzo"));
    }
    // Returns the first line whose first five characters equal id. An empty string means the
    // record is absent, and the tests rely on that.
    static std::string record(const std::vector<std::string>& lines, const std::string& id) {
        for (const auto& l : lines)
            if (l.compare(0, 5, id) == 0) return l;
        return "";
    }
    // Splits on spaces only and drops empty runs. The space appended to s makes the last word get
    // pushed too.
    static std::vector<std::string> words(const std::string& s) {
        std::vector<std::string> w;
        std::string cur;
        for (char c : s + " ") {
            if (c == ' ') {
                if (!cur.empty()) w.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        return w;
    }
};

TEST_F(VesselExport, GoldenFilesOfBothVariants) {
    // Expected files written by gfortran with the record formats; 2 and 12
    // frequencies (the second splits the frequency list over 3 records).
    for (bool six : {false, true})
        for (int nf : {2, 12}) {
            // The trace names the variant and frequency count, so a failure tells which of the
            // four runs broke.
            SCOPED_TRACE(std::string(six ? "6" : "3") + " DOF, " + std::to_string(nf) + " frequencies");
            // Each pass starts from a cleared state, because vessel() does not clear tables left
            // by the previous pass.
            reset_run_state();
            vessel(six, nf);
            run("out.tzo\n", six);
            // Named relative to the test's folder, where the oracle runs: its
            // name field takes 64 characters, however long the folder's path.
            e2e::oracle_output("tarno_golden_oracle",
                               std::string(six ? "6" : "3") + " " + std::to_string(nf) + " expected.tzo");
            // The size check keeps two empty or truncated files from passing the equality below.
            ASSERT_GT(file("expected.tzo").size(), 2000u);
            EXPECT_EQ(file("out.tzo"), file("expected.tzo"));
        }
}

TEST_F(VesselExport, ClosedCircleOfWindDirections) {
    vessel(false);
    const auto lines = run("out.tzo\n", false);
    // Stored 0, 90, 180, 270 (360 closes) turned by 180: written 0, 90, 180,
    // 270, 360 with the rows of stored 180, 270, 0, 90, 180.
    const float dirs[5] = {0, 90, 180, 270, 360};
    // After turning by 180 degrees, written row k holds the stored row from[k]. Written 0 comes
    // from stored 180, which is index 3.
    const int from[5] = {3, 4, 1, 2, 3};
    // The count record is the five-character id followed by the count 5 right-aligned in a
    // ten-character field.
    EXPECT_EQ(record(lines, "24100"), "24100" + std::string(9, ' ') + "5");
    for (int k = 1; k <= 5; ++k) {
        // Records 24101 to 24105 each hold the id, the direction and one value per degree of
        // freedom. The first value is cwin(k, 1) = 10k + 1 of the row it came from.
        const auto w = words(record(lines, std::to_string(24100 + k)));
        ASSERT_EQ(w.size(), 5u) << k;
        EXPECT_FLOAT_EQ(std::stof(w[1]), dirs[k - 1]);
        EXPECT_FLOAT_EQ(std::stof(w[2]), float(10 * from[k - 1] + 1));
    }
    // Twelve or more turned directions near 0.
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // Four stored directions without a closing 360 replace the five used above; the other tables
    // keep their values.
    h.cwin_dir.allocate({4});
    h.cwin.allocate({4, 3});
    h.cwin_dir(1) = rad(-179.95f);  // 0.05 -> 0
    h.cwin_dir(2) = rad(179.85f);   // 359.85 stays
    h.cwin_dir(3) = rad(179.95f);   // 359.95 -> -0.05 -> 0
    h.cwin_dir(4) = rad(180.05f);
    const auto l2 = run("out.tzo\n", false);
    std::vector<float> written;
    // Word 1 of each of the first four records is the written direction.
    for (int k = 1; k <= 4; ++k) written.push_back(std::stof(words(record(l2, std::to_string(24100 + k)))[1]));
    EXPECT_EQ(written, (std::vector<float>{0.0f, 0.0f, 359.85f, 360.0f}));
}

TEST_F(VesselExport, ClosedFormValuesAndRecordSplit) {
    vessel(false, 12);
    // This first run keeps the file before the edit below, so its frequency-split records are
    // checked unchanged.
    const auto lines = run("out.tzo\n", false);
    // The first transfer function record is stored 180 degrees (index 3),
    // so put the closed forms there.
    vessel_hydro_data().wfm(1, 3, 1) = {3.0f, 4.0f};
    vessel_hydro_data().wfm(1, 3, 4) = {0.0f, 1.0f};
    const auto l2 = run("out.tzo\n", false);
    // Amplitude 5 is written in E format and the phase 53.130 in fixed format, from 3 + 4i.
    EXPECT_EQ(record(l2, "31101"), "31101 0.50000E+01      53.130");
    EXPECT_EQ(record(l2, "31401"), "31401 0.98100E+01      90.000");
    // Twelve frequencies split five per record: 5 + 5 + 2. That gives id plus 5, id plus 5, id
    // plus 2 words, and no fourth record.
    EXPECT_EQ(words(record(lines, "30101")).size(), 6u);
    EXPECT_EQ(words(record(lines, "30102")).size(), 6u);
    EXPECT_EQ(words(record(lines, "30103")).size(), 3u);
    EXPECT_EQ(record(lines, "30104"), "");
    // Five directions, then a 0 in the next ten-character field.
    EXPECT_EQ(record(lines, "30200"), "30200" + std::string(9, ' ') + "5" + std::string(9, ' ') + "0");
    // The water depth of 1000 m, as set by wfm_depth() in vessel().
    EXPECT_EQ(record(lines, "30300"), "30300  0.10000E+04");
    // Two drift frequencies, five directions and the DAMPCOEFF keyword, with no characteristic
    // length in this variant.
    EXPECT_EQ(record(lines, "40100"), "40100" + std::string(9, ' ') + "2" + std::string(9, ' ') + "5   DAMPCOEFF");
    EXPECT_NE(record(lines, "42101"), "");
    // Three-degree-of-freedom titles are trimmed; no stiffness block.
    EXPECT_EQ(lines[0], "11000  Mass of the test vessel");
    EXPECT_EQ(record(lines, "12000"), "");
}

TEST_F(VesselExport, SixDegreesOfFreedomTitlesStiffnessAndDrift) {
    vessel(true);
    const auto lines = run("out.tzo\n", true);
    ASSERT_FALSE(lines.empty());
    // The six-DOF title record is padded out to 139 characters.
    EXPECT_EQ(lines[0].size(), 139u);
    // The stiffness title is padded to the same width: 5 + 2 + 21 + 111 = 139.
    EXPECT_EQ(record(lines, "12000"), "12000  Hydrostatic stiffness" + std::string(111, ' '));
    EXPECT_EQ(record(lines, "12101"), "12101   1.0000       4.0000       7.0000    ");
    // The damping keyword with the characteristic length, and the damping
    // records: six rows of three velocity components.
    EXPECT_EQ(record(lines, "40100"),
              "40100" + std::string(9, ' ') + "2" + std::string(9, ' ') + "5 DAMPCOEFF   80.0");
    // 19 words: the id plus six rows of three velocity components.
    EXPECT_EQ(words(record(lines, "42101")).size(), 19u);
    // With the drift damping switched off, the keyword record writes the length as 0.0 and the
    // 42101 records disappear.
    vessel_hydro_data().wddc_status = 0;
    const auto without = run("out.tzo\n", true);
    EXPECT_EQ(record(without, "40100"),
              "40100" + std::string(9, ' ') + "2" + std::string(9, ' ') + "5" + std::string(14, ' ') + "0.0");
    EXPECT_EQ(record(without, "42101"), "");
    // Restores the damping status, so later runs in this test write the damping again.
    vessel_hydro_data().wddc_status = 1;
    // The id plus six mass columns.
    EXPECT_EQ(words(record(lines, "11101")).size(), 7u);
    EXPECT_EQ(words(record(lines, "23500")).size(), 4u);
    // Zero in G13.5.
    vessel_hydro_data().cdmpq(1) = 0.0f;
    // Zero in G13.5 is written as 0.0000 followed by four blanks of padding.
    EXPECT_EQ(record(run("out.tzo\n", true), "23501"), "23501   0.0000    ");
}

TEST_F(VesselExport, EveryNumericRecordReadsListDirected) {
    for (bool six : {false, true}) {
        reset_run_state();
        vessel(six, 12);
        const auto lines = run("out.tzo\n", six);
        // The oracle reads every numeric record of the file just written.
        const std::string out = run_oracle((dir / "out.tzo").string());
        // The oracle prints BAD for a record it cannot read and a RECORDS line when it finishes.
        // The lines check keeps a near-empty file from passing.
        EXPECT_EQ(out.find("BAD"), std::string::npos) << out;
        EXPECT_NE(out.find("RECORDS "), std::string::npos);
        EXPECT_GT(lines.size(), 400u);
    }
}

TEST_F(VesselExport, WindWithoutCurrentCarriesItsTitleRecord) {
    vessel(false);
    // Without current, the wind title must start the 20000 block, and no current records are
    // written.
    vessel_hydro_data().ccur_status = 0;
    const auto lines = run("out.tzo\n", false);
    EXPECT_EQ(record(lines, "20000"), "20000  Wind of the test vessel");
    EXPECT_EQ(record(lines, "23100"), "");
}

TEST_F(VesselExport, AbortOpenErrorAndFullDevice) {
    vessel(false);
    dir.write("out.tzo", "keep\n");
    // An empty answer to the name question aborts the export, and the existing file keeps its
    // contents.
    run("", false);  // aborted name question
    EXPECT_EQ(file("out.tzo"), "keep\n");

    // An existing longer file is written over and ends after the last record.
    run("fresh.tzo\n", false);
    // A 200000-character file is replaced by the export, and the result must equal a fresh file,
    // so nothing of the old tail remains.
    dir.write("out.tzo", std::string(200000, 'x') + "\n");
    run("out.tzo\n", false);
    EXPECT_EQ(file("out.tzo"), file("fresh.tzo"));

    // A directory of that name cannot be opened as a file. The error flag is cleared first, so the
    // -1 comes from this export.
    std::filesystem::create_directory(dir / "sub");
    ERRFLAG_CLEAR();
    run("sub\n", false);
    EXPECT_EQ(ERRFLAG_TEST(), -1);
    EXPECT_GT(count_containing("Cannot open TARNO file sub"), 0);

    // /dev/full can be opened but every write fails, which drives the write-error path; where the
    // device does not exist the check is skipped.
    if (std::filesystem::exists("/dev/full")) {
        ERRFLAG_CLEAR();
        run("/dev/full\n", false);
        EXPECT_EQ(ERRFLAG_TEST(), -1);
        EXPECT_GT(count_containing("Error writing TARNO file /dev/full"), 0);
    }
}

// ---- round trip through the vessel-file import ----------------------------------

class VesselExportRoundTrip : public VesselExport {
protected:
    // Gives the element count of a table as an int, for the 1-based loops below.
    static int sz(const HydroArray<float>& a) { return static_cast<int>(a.size()); }
    // The stored circle closes at 360 degrees with the data of 0 degrees,
    // as every import leaves it; current over half a circle (0, 90, 180),
    // as the current import requires.
    void close_circle() {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        const int n = h.ndof();
        // Quadratic current gets 1000k + 10j and linear current twice that, over three directions.
        for (auto* c : {&h.ccurq, &h.ccurl}) {
            c->allocate({3, n});
            for (int k = 1; k <= 3; ++k)
                for (int j = 1; j <= n; ++j) (*c)(k, j) = float(1000 * k + 10 * j) * (c == &h.ccurq ? 1.0f : 2.0f);
        }
        // vessel() set the first frequency to 1.0, above the second at 0.2; 0.1 puts the list back
        // in ascending order.
        h.wfm_fre(1) = 0.1f;  // ascending, as the import requires
        for (auto* d : {&h.ccurq_dir, &h.ccurl_dir}) {
            d->allocate({3});
            for (int k = 1; k <= 3; ++k) (*d)(k) = rad(90.0f * float(k - 1));
        }
        // Row 5, the 360-degree direction, is copied from row 1 at 0 degrees for wind, transfer
        // functions, drift and its damping.
        for (int j = 1; j <= n; ++j) h.cwin(5, j) = h.cwin(1, j);
        for (int t = 1; t <= sz(h.wfm_fre); ++t)
            for (int j = 1; j <= 6; ++j) h.wfm(t, 5, j) = h.wfm(t, 1, j);
        for (int t = 1; t <= sz(h.cwad_fre); ++t)
            for (int j = 1; j <= n; ++j) {
                h.cwad(t, 5, j) = h.cwad(t, 1, j);
                for (int l = 1; l <= 3; ++l) h.wddc(t, 5, j, l) = h.wddc(t, 1, j, l);
            }
    }
    // Clears the vessel data (the run's degrees of freedom stay) and reads
    // it through the SYSTEM READ menu: `answers` choose the items (ALL DATA
    // or one) and answer their questions.
    void read_back(const std::string& answers, bool six) {
        // Both the tables and the texts are cleared, so every value checked afterwards was read
        // back from the file.
        reset_vessel_hydro_data();
        reset_vessel_data_texts();
        vessel_hydro_data().DOF6 = six ? -1 : 0;
        // A final "0" answer ends the menu after the chosen items.
        begin(answers + "0\n", 1);
        dlg_switches()[SW_IWAIT] = 0;
        std::array<float, 6> position{};
        // The 99 makes sure the test fails if REASYS never sets the status.
        int status = 99;
        REASYS(io_units().unit_vector(), position, status);
        EXPECT_EQ(status, 0) << lis();
    }
    // Exports and reads the file back; the vessel data as they were.
    VESSEL_HYDRO_DATA export_and_import(bool six, const std::string& answers) {
        // The copy is taken before the export, because read_back clears the vessel data.
        const VESSEL_HYDRO_DATA before = vessel_hydro_data();
        run("out.tzo\n", six);
        read_back(answers, six);
        return before;
    }
    static void near(float a, float b, const std::string& what) {
        // The tolerance is relative, 5e-5 of the larger magnitude; a value of 1.5e6 may differ by
        // 75. The 1e-20 lets two zeros pass.
        EXPECT_NEAR(a, b, 5.0e-5f * std::max(std::fabs(a), std::fabs(b)) + 1.0e-20f) << what;
    }
    // Position (1-based) of the direction equal to `dir` modulo 360 degrees.
    static int same_direction(const HydroArray<float>& dirs, float dir) {
        for (int k = 1; k <= sz(dirs); ++k) {
            const float d = std::remainder(dirs(k) - dir, 2.0f * 3.1415927f);
            if (std::fabs(d) < 1.0e-4f) return k;
        }
        return 0;
    }
    // Every stored table of `before` equals the one read back.
    void expect_same(const VESSEL_HYDRO_DATA& b, bool wind_only = false) {
        const VESSEL_HYDRO_DATA& a = vessel_hydro_data();
        const int n = b.ndof();
        EXPECT_EQ(a.cwin_status, b.cwin_status);
        for (int k = 1; k <= sz(b.cwin_dir); ++k) {
            const int ka = same_direction(a.cwin_dir, b.cwin_dir(k));
            ASSERT_GT(ka, 0) << "wind direction " << k;
            for (int j = 1; j <= n; ++j) near(a.cwin(ka, j), b.cwin(k, j), "wind");
        }
        if (wind_only) {
            // In the wind-only case every other table's status must read back as zero.
            EXPECT_EQ(a.mass_status + a.ccur_status + a.cwad_status + a.wfm_status, 0);
            return;
        }
        EXPECT_EQ(a.mass_status, 1);
        EXPECT_EQ(a.ccur_status, 1);
        EXPECT_EQ(a.wfm_status, 2);
        EXPECT_EQ(a.cwad_status, 1);
        for (int i = 1; i <= n; ++i) {
            near(a.cdmpq(i), b.cdmpq(i), "quadratic damping");
            for (int j = 1; j <= n; ++j) {
                near(a.smass(i, j), b.smass(i, j), "structural mass");
                near(a.mass(i, j), b.mass(i, j), "total mass");
                near(a.cdmpl(i, j), b.cdmpl(i, j), "linear damping");
            }
        }
        for (int k = 1; k <= sz(b.ccurq_dir); ++k) {
            const int kq = same_direction(a.ccurq_dir, b.ccurq_dir(k));
            const int kl = same_direction(a.ccurl_dir, b.ccurl_dir(k));
            // The product is positive only when both current tables hold the direction.
            ASSERT_GT(kq * kl, 0) << "current direction " << k;
            for (int j = 1; j <= n; ++j) {
                near(a.ccurq(kq, j), b.ccurq(k, j), "quadratic current");
                near(a.ccurl(kl, j), b.ccurl(k, j), "linear current");
            }
        }
        ASSERT_EQ(a.wfm_fre.size(), b.wfm_fre.size());
        for (int t = 1; t <= sz(b.wfm_fre); ++t) near(a.wfm_fre(t), b.wfm_fre(t), "frequency");
        for (int k = 1; k <= sz(b.wfm_dir); ++k) {
            const int ka = same_direction(a.wfm_dir, b.wfm_dir(k));
            ASSERT_GT(ka, 0) << "transfer-function direction " << k;
            for (int t = 1; t <= sz(b.wfm_fre); ++t)
                for (int j = 1; j <= 6; ++j) {
                    // Amplitudes are compared relatively. Phases are compared in degrees to within
                    // 1e-3, and only when the amplitude is not zero, since a zero has no phase.
                    const std::complex<float> x = a.wfm(t, ka, j), y = b.wfm(t, k, j);
                    near(std::abs(x), std::abs(y), "transfer-function amplitude");
                    if (std::abs(y) > 0.0f) {
                        EXPECT_NEAR(std::remainder(std::arg(x) - std::arg(y), 2.0f * 3.1415927f) * 57.29578f,
                                    0.0f, 1.0e-3f)
                            << "phase " << t << " " << k << " " << j;
                    }
                }
        }
        ASSERT_EQ(a.cwad_fre.size(), b.cwad_fre.size());
        for (int t = 1; t <= sz(b.cwad_fre); ++t) near(a.cwad_fre(t), b.cwad_fre(t), "drift frequency");
        for (int k = 1; k <= sz(b.cwad_dir); ++k) {
            const int ka = same_direction(a.cwad_dir, b.cwad_dir(k));
            ASSERT_GT(ka, 0) << "drift direction " << k;
            for (int t = 1; t <= sz(b.cwad_fre); ++t)
                for (int j = 1; j <= n; ++j) {
                    near(a.cwad(t, ka, j), b.cwad(t, k, j), "drift");
                    // The damping values are compared only when b held damping.
                    for (int l = 1; l <= 3 && b.wddc_status == 1; ++l)
                        near(a.wddc(t, ka, j, l), b.wddc(t, k, j, l), "drift damping");
                }
        }
        // The wave-drift damping comes back with the drift, in both variants,
        // or stays absent.
        EXPECT_EQ(a.wddc_status, b.wddc_status);
        if (b.wddc_status == 1) {
            // The damping read back must have n columns and three velocity components.
            ASSERT_EQ(a.wddc.extent(3), n);
            ASSERT_EQ(a.wddc.extent(4), 3);
        }
    }
};

// Every table in 3 and in 6 degrees of freedom, with the wave-drift damping
// (every row and velocity component distinct) and without it.
TEST_F(VesselExportRoundTrip, ThreeAndSixDegreesOfFreedomWithAndWithoutDamping) {
    for (bool six : {false, true})
        for (bool damping : {true, false}) {
            SCOPED_TRACE(std::string(six ? "6" : "3") + " DOF, " + (damping ? "with" : "without") +
                         " damping");
            reset_run_state();
            vessel(six, 12);
            close_circle();
            // The damping is switched off after close_circle, so that case exports drift alone.
            if (!damping) vessel_hydro_data().wddc_status = 0;
            // The texts are copied before the import clears them; the six-DOF pass compares the
            // stiffness values.
            const VESSEL_DATA_TEXTS texts = vessel_data_texts();
            // Item 6 with the file name reads every table back; the trailing empty line answers
            // its last question.
            const VESSEL_HYDRO_DATA before = export_and_import(six, "6\nout.tzo\n\n");
            expect_same(before);
            if (six) {
                EXPECT_EQ(vessel_data_texts().stif, texts.stif);
            }
            // The import says so in the report.
            const std::string report = file("REPORT.DAT");
            // rfind takes the last of each message, so lines from earlier passes in REPORT.DAT do
            // not decide this pass.
            const auto found = report.rfind("Wave-drift damping coefficients found");
            const auto none = report.rfind("No wave-drift damping coefficients found");
            EXPECT_TRUE(damping ? found != std::string::npos && (none == std::string::npos || found > none)
                                : none != std::string::npos && (found == std::string::npos || none > found))
                << report;
        }
}

TEST_F(VesselExportRoundTrip, WindOnly) {
    vessel(false);
    close_circle();
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.mass_status = h.ccur_status = h.cwad_status = h.wfm_status = h.wddc_status = 0;
    // Item 3 reads the wind table only, so expect_same runs in wind-only mode.
    const VESSEL_HYDRO_DATA before = export_and_import(false, "3\nout.tzo\n");
    expect_same(before, true);
}

// The checked-in barge read with ALL DATA, exported and read again: the
// vessel data dump (codes 1 to 6) is the same before and after, and a
// second export writes the same file as the first.
class VesselExportFixture : public VesselExportRoundTrip {
protected:
    std::string dump() {
        // Unit 6 is opened on dump.txt, and the dump codes 1 to 6 are written there, each through
        // a local copy of the code.
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(6, "dump.txt", o);
        for (int code = 1; code <= 6; ++code) {
            int c = code;
            DUMP_VESSEL_DAT(c);
        }
        fio::close(6);
        return file("dump.txt");
    }
    // Word by word; numbers within 5 significant digits of the larger or
    // one unit of the last printed decimal.
    static void expect_same_dump(const std::string& a, const std::string& b) {
        const auto la = e2e::split_lines(a), lb = e2e::split_lines(b);
        ASSERT_EQ(la.size(), lb.size());
        for (std::size_t i = 0; i < la.size(); ++i) {
            const auto wa = words(la[i]), wb = words(lb[i]);
            ASSERT_EQ(wa.size(), wb.size()) << la[i] << " | " << lb[i];
            for (std::size_t k = 0; k < wa.size(); ++k) {
                char* ea = nullptr;
                char* eb = nullptr;
                const double x = std::strtod(wa[k].c_str(), &ea), y = std::strtod(wb[k].c_str(), &eb);
                // A word that is not wholly a number is compared as text.
                if (*ea != '\0' || *eb != '\0' || ea == wa[k].c_str()) {
                    EXPECT_EQ(wa[k], wb[k]) << la[i];
                } else {
                    // A table value rounded to 5 digits may print one unit
                    // apart in the dump's last decimal.
                    const std::size_t dot = wa[k].find('.');
                    // Decimal places are counted only for fixed notation; "12.34" has 2, so one
                    // unit is 0.01001, while exponent forms get no unit allowance.
                    const std::size_t places = dot == std::string::npos || wa[k].find_first_of("eE") != std::string::npos
                                                   ? 0
                                                   : wa[k].size() - dot - 1;
                    const double unit = places > 0 ? std::pow(10.0, -double(places)) * 1.001 : 0.0;
                    // The larger of the relative and last-decimal allowances applies, plus 1e-6
                    // for values near zero.
                    EXPECT_NEAR(x, y, std::max(5.0e-5 * std::max(std::fabs(x), std::fabs(y)), unit) + 1.0e-6)
                        << la[i] << " | " << lb[i];
                }
            }
        }
    }
    void round_trip(const std::string& fixture, bool six) {
        // The fixture is copied from the source tree into the test's folder, where the import
        // looks for it.
        std::filesystem::copy_file(std::string(TALVEX_SOURCE_DIR) + "/tests/presentation/fixtures/" + fixture,
                                   dir / fixture);
        read_back("6\n" + fixture + "\n\n", six);
        const std::string before = dump();
        // The barge's title in the dump shows the fixture was actually read.
        EXPECT_NE(before.find("Barge 120 m drift"), std::string::npos) << before;
        run("out.tzo\n", six);
        read_back("6\nout.tzo\n\n", six);
        expect_same_dump(before, dump());
        const std::string first = file("out.tzo");
        // The first export is moved aside, and a second export from the re-read data must match it
        // byte for byte.
        std::filesystem::rename(dir / "out.tzo", dir / "first.tzo");
        run("out.tzo\n", six);
        EXPECT_EQ(file("out.tzo"), first);
    }
};

// 3 and 6 degrees of freedom each use their own fixture, with the variant's export and import.
TEST_F(VesselExportFixture, ThreeDegreesOfFreedom) { round_trip("barge3.tzo", false); }
TEST_F(VesselExportFixture, SixDegreesOfFreedom) { round_trip("barge6.tzo", true); }

}  // namespace

}  // namespace vessel_export_tests
