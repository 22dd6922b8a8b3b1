// ctest-labels: model_sysread
// The thruster, DP, curve and line transfer-function section readers on
// small hand-made files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "model/reader_fixture.hpp"
#include "model/sysread_readers.hpp"
#include "utility/text_words.hpp"
#include "platform/fio/format.hpp"

namespace sysread_readers_tests {

namespace {

using namespace talvex;
using talvex::test::count_of;

// Unit numbers shared by run_on and every reader call: IN carries the section file and OUT the
// capture.
constexpr int IN = 150, OUT = 151;

// Opens `text` on IN and a capture file on OUT, runs body, returns what
// was written on OUT.
std::string run_on(const std::string& text, const std::function<void()>& body) {
    // Each call gets its own scratch directory, so out.txt, which is opened with status New, does
    // not yet exist when run_on is called again in the same test.
    e2e::ScratchDir dir;
    dir.write("in.txt", text);
    EXPECT_EQ(fio::open(IN, (dir / "in.txt").string(), {.status = fio::OpenStatus::Old}), 0);
    EXPECT_EQ(fio::open(OUT, (dir / "out.txt").string(), {.status = fio::OpenStatus::New}), 0);
    // Console output is sent to OUT so the readers' messages land in the capture; it goes back to
    // unit 6 only after both files are closed, so later tests write to the usual console.
    DLG_SET_SWITCH(SW_CON_OUT, int(OUT));
    body();
    fio::close(IN);
    fio::close(OUT);
    DLG_SET_SWITCH(SW_CON_OUT, 6);
    return dir.read("out.txt");
}

// SetUp resets the thruster, ATA, curve and line-RAO stores so every test starts from their
// defaults, for example ftmax 800e3 and a control mask of 1.
class SectionReaders : public talvex::test::ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        reset_thruster_arrays();
        reset_ata_system();
        reset_curve_sets();
        reset_line_rao_data();
    }
    THRUSTER_ARRAYS& t = thruster_arrays();
    // 99 is neither 0 nor -1, so a reader that never sets status fails the checks.
    int status = 99;
    std::string text;

    // The file holds a comment line, the THRUSTER DATA header, the text line the reader keeps, the
    // count, and then the records. 12 is the thruster limit passed to RTHRUS; the count test below
    // shows that 12 are accepted and 13 refused.
    std::string rthrus(const std::string& records, int count = 1) {
        const std::string file = "comment before\n THRUSTER DATA\n The thrusters\n " +
                                 std::to_string(count) + "\n" + records;
        return run_on(file, [&] { RTHRUS(IN, OUT, 12, t, THRUSTER_SPLIT_LENGTH, text, status); });
    }
};

// ---- RTHRUS -----------------------------------------------------------------

struct ThrusterCase {
    const char* record;
    float ttpx3, tforce, ftmax;
    int ithrty, ithrdp;
};

TEST_F(SectionReaders, ThrusterRecordsOfSevenEightAndNineWords) {
    // pi is written with the same digits the reader uses, so the radians can be compared with
    // EXPECT_FLOAT_EQ.
    const float deg = 3.1415927f / 180.0f;
    // Traced for the 9-word record 1 40 30 3 4 0 1 100 2: x 40, y 30, third coordinate 3, force 4
    // kN stored as 4e3, direction 0, type 1, capacity 100 kN stored as 100e3, ithrdp 2.
    const ThrusterCase cases[] = {
        // 8 words, the eighth 1 or 2: ithrdp after the 7-word record.
        {"1 40 30 0 0 1 600 2", 0.0f, 0.0f, 600.0e3f, 1, 2},
        // 8 words otherwise: a third coordinate.
        {"1 40 30 2.0 0 0 1 600", 2.0f, 0.0f, 600.0e3f, 1, 1},
        // 7 words, defaults ithrdp 1, ttpx3 0.
        {"1 40 30 5 0 2 800", 0.0f, 5.0e3f, 800.0e3f, 2, 1},
        // 9 words.
        {"1 40 30 3 4 0 1 100 2", 3.0f, 4.0e3f, 100.0e3f, 1, 2},
        // An eighth word 2.0 is truncated to 2.
        {"1 40 30 0 0 2 700 2.0", 0.0f, 0.0f, 700.0e3f, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Each case resets the arrays because rthrus reads into the same t.
        reset_thruster_arrays();
        rthrus(std::string(c.record) + "\n");
        EXPECT_EQ(status, 0);
        ASSERT_EQ(t.nthrus, 1);
        EXPECT_FLOAT_EQ(t.ttpx1(1), 40.0f);
        EXPECT_FLOAT_EQ(t.ttpx2(1), 30.0f);
        EXPECT_FLOAT_EQ(t.ttpx3(1), c.ttpx3);
        EXPECT_FLOAT_EQ(t.tforce(1), c.tforce);
        EXPECT_FLOAT_EQ(t.ftmax(1), c.ftmax);
        EXPECT_EQ(t.ithrty(1), c.ithrty);
        EXPECT_EQ(t.ithrdp(1), c.ithrdp);
        EXPECT_FLOAT_EQ(t.tdir(1), 0.0f);
    }
    // Direction in degrees to radians with pi = 3.1415927.
    reset_thruster_arrays();
    rthrus("1 0 0 0 90 2 800\n");
    EXPECT_FLOAT_EQ(t.tdir(1), 90.0f * deg);
    EXPECT_NEAR(t.tdir(1), 1.5707963, 1e-6);
    // text holds the section's text line padded to 72 characters.
    EXPECT_EQ(text.substr(0, 13), "The thrusters");
    EXPECT_EQ(text.size(), 72u);
}

TEST_F(SectionReaders, ThrusterFailuresLeaveNoThrusters) {
    // A capacity of 2 kN in the eighth place of a record with a third
    // coordinate reads as ithrdp 2 and type 0, which is no type.
    std::string out = rthrus("1 40 30 5.0 0 0 1 2\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.nthrus, 0);
    EXPECT_EQ(count_of(out, "  Error in reading THRUSTER DATA"), 1);

    // Six words is fewer than any accepted layout; the message names the thruster number that was
    // read, 7.
    out = rthrus("7 40 30 0 0 1\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.nthrus, 0);
    EXPECT_NE(out.find("Obscure data specification for thruster number 7"), std::string::npos);
    EXPECT_NE(out.find("RTHRUS"), std::string::npos);

    // The second record is numbered 3 where 2 is expected. The good first record is dropped as
    // well, since each failure here leaves nthrus at 0.
    out = rthrus("1 40 30 0 0 1 600 2\n3 40 30 0 0 1 600 2\n", 2);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.nthrus, 0);
    EXPECT_NE(out.find("     Error in reading THRUSTER DATA. The thrusters must \n"
                       "     must be given in increasing order and begin with 1.\n"
                       "     Expected thruster number =   2  Read number =   3\n"),
              std::string::npos);

    // Too few records: end of file inside the section.
    out = rthrus("1 40 30 0 0 1 600 2\n", 2);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.nthrus, 0);

    // An @ record where a thruster is expected.
    out = rthrus("@ WAIT OFF\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.nthrus, 0);

    // With no THRUSTER DATA header before the end of the file, the reader gives its own message
    // and reads no records.
    out = run_on("LINE DATA\n1 2 3\n", [&] { RTHRUS(IN, OUT, 12, t, 70, text, status); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.nthrus, 0);
    EXPECT_EQ(out, "\n No thruster data found in file\n");
}

TEST_F(SectionReaders, ThrusterCountBeyondTheTablesIsRefusedWithoutRangeCheck) {
    // With range checking switched off, a count of 13 is still refused against the 12 thruster
    // slots.
    DLG_SET_SWITCH(SW_IRCK, 0);
    std::string records;
    for (int i = 1; i <= 13; ++i) records += std::to_string(i) + " 0 0 0 0 2 800\n";
    const std::string out = rthrus(records, 13);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.nthrus, 0);
    EXPECT_NE(out.find("Valid range of parameter"), std::string::npos);
    // Twelve are accepted.
    records.clear();
    for (int i = 1; i <= 12; ++i) records += std::to_string(i) + " 0 0 0 0 2 800\n";
    rthrus(records, 12);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t.nthrus, 12);
}

TEST_F(SectionReaders, TheExampleThrusterFile) {
    // IN is closed before it is opened on the example file; output here goes to unit 6 rather than
    // to a capture.
    fio::close(IN);
    const std::string path = std::string(TALVEX_SOURCE_DIR) + "/examples/semisub/thrusters.tvq";
    ASSERT_EQ(fio::open(IN, path, {.status = fio::OpenStatus::Old}), 0);
    RTHRUS(IN, 6, 12, t, 70, text, status);
    fio::close(IN);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(t.nthrus, 4);
    const float x[4] = {40, -40, -40, 40}, y[4] = {30, 30, -30, -30};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(t.ttpx1(i), x[i - 1]);
        EXPECT_FLOAT_EQ(t.ttpx2(i), y[i - 1]);
        EXPECT_EQ(t.ithrty(i), 1);
        EXPECT_EQ(t.ithrdp(i), 2);
        EXPECT_FLOAT_EQ(t.ftmax(i), 6.0e5f);
    }
    // rtrim removes the padding that text carries.
    EXPECT_EQ(rtrim(text), "Four azimuth thrusters");
}

// ---- READ_ATA_SECTION ---------------------------------------------------------

TEST_F(SectionReaders, AtaMatricesAreStoredRowByRecordColumnByColumn) {
    const std::string path = std::string(TALVEX_SOURCE_DIR) + "/examples/semisub/thrusters.tvq";
    ASSERT_EQ(fio::open(IN, path, {.status = fio::OpenStatus::Old}), 0);
    ATA_SYSTEM& a = ata_system();
    // ata_state and the control mask are preset so the checks show which of them the reader sets:
    // the mask comes back as 1 for all three motions.
    a.ata_state = ATA_OFF;
    t.control_mask.fill(0);
    READ_ATA_SECTION(IN, 6, text, a, t, status);
    fio::close(IN);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(a.ata_stiffness(3, 3), 2.8e8f);
    EXPECT_FLOAT_EQ(a.ata_stiffness(1, 1), 1.0e5f);
    EXPECT_FLOAT_EQ(a.ata_damping(3, 3), 4.4e9f);
    EXPECT_FLOAT_EQ(a.ata_damping(2, 2), 7.0e6f);
    EXPECT_EQ(a.ata_state, ATA_OFF);  // never touched by the reader
    EXPECT_EQ(t.control_mask(1) + t.control_mask(2) + t.control_mask(3), 3);
    EXPECT_EQ(t.heading_priority, 1);

    // An unsymmetric matrix: record i is row i; storage is column by column.
    const std::string file =
        "AUTOMATIC THRUSTER ASSISTANCE DATA\nDP\n1 2 3\n4 5 6\n7 8 9\n0 0 0\n0 0 0\n0 0 0\n"
        "10 20 90\n1 2\n5 6 7\n1 0 1\n0\n";
    // Traced layout: header, a text line, three stiffness rows, three damping rows, global
    // reference, two vessel reference words, static force, control mask and heading priority.
    // Stiffness 2 is stored as 2000 and static force 7 as 7000. The global heading 90 becomes
    // 90/57.29578 rad while the first word stays 10. The mask 1 0 1 and priority 0 are taken as
    // given.
    run_on(file, [&] { READ_ATA_SECTION(IN, OUT, text, a, t, status); });
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(a.ata_stiffness(1, 2), 2000.0f);
    EXPECT_FLOAT_EQ(a.ata_stiffness(2, 1), 4000.0f);
    EXPECT_FLOAT_EQ(a.ata_stiffness.data[1], 4000.0f);  // (2, 1) is the second stored value
    // data[3] is (1, 2), the first stored entry of column 2.
    EXPECT_FLOAT_EQ(a.ata_stiffness.data[3], 2000.0f);
    EXPECT_FLOAT_EQ(a.ata_global_ref(1), 10.0f);
    EXPECT_FLOAT_EQ(a.ata_global_ref(3), 90.0f / 57.29578f);
    EXPECT_FLOAT_EQ(a.ata_vessel_ref(2), 2.0f);
    EXPECT_FLOAT_EQ(a.ata_static_force(3), 7000.0f);
    EXPECT_EQ(t.control_mask(2), 0);
    EXPECT_EQ(t.heading_priority, 0);
}

// The file stops right after the static force, so the reader fills in the mask and priority
// defaults and prints one note for each, while status stays 0; a damping entry of 1 is stored as
// 1000.
TEST_F(SectionReaders, AtaSectionEndingAfterTheStaticForceGivesBothNotes) {
    t.control_mask.fill(0);
    t.heading_priority = 0;
    const std::string file =
        "DYNAMIC POSITIONING DATA\nDP\n1 0 0\n0 1 0\n0 0 1\n1 0 0\n0 1 0\n0 0 1\n0 0 0\n0 0\n0 0 0\n";
    const std::string out = run_on(file, [&] { READ_ATA_SECTION(IN, OUT, text, ata_system(), t, status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "\n"
              " **** DP control mask not read. \n"
              " **** Control of all motions (surge, sway and yaw) assumed.\n"
              "\n"
              "\n"
              " **** Heading priority flag not read.\n"
              " **** A value of 1.0 assumed (i.e. heading priority)\n"
              "\n");
    EXPECT_EQ(t.control_mask(1) + t.control_mask(2) + t.control_mask(3), 3);
    EXPECT_EQ(t.heading_priority, 1);
    EXPECT_FLOAT_EQ(ata_system().ata_damping(3, 3), 1000.0f);

    // A record missing inside the matrices is a failure.
    const std::string out2 = run_on("DYNAMIC POSITIONING DATA\nDP\n1 0 0\n0 1 0\n",
                                    [&] { READ_ATA_SECTION(IN, OUT, text, ata_system(), t, status); });
    // End of file inside the stiffness rows fails with one general message.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out2, "\n  Error during reading of ATA data\n\n");
    // A file that holds only another section's header also gives -1.
    run_on("THRUSTER DATA\n", [&] { READ_ATA_SECTION(IN, OUT, text, ata_system(), t, status); });
    EXPECT_EQ(status, -1);
}

// ---- READ_CURVE_SECTION -------------------------------------------------------

std::string curve_set(int n, const char* kind, int first_node, float x0 = 0.0f) {
    // Each record is node, x, 1, -2, with node counting on from first_node and x from x0, so a
    // point's place in the shared table can be read back from its x.
    std::string s = "CURVE DATA\nSet text\n" + std::to_string(n) + " " + kind + "\n";
    for (int i = 0; i < n; ++i) {
        s += std::to_string(first_node + i) + " " + std::to_string(x0 + float(i)) + " 1 -2\n";
    }
    return s;
}

// As the checks below show, set_table row s holds the point count, the kind (0 GLOBAL, 1 LOCAL),
// the first place in the shared point table and the first node. Set 2 starts at place 21, after
// the 20 points of set 1. The quoted comment and the stray record between the sets are passed
// over.
TEST_F(SectionReaders, CurveSetsShareOnePointTable) {
    CURVE_SETS& c = curve_sets();
    int nsets = -1;
    auto read = [&](const std::string& file) {
        return run_on(file, [&] { READ_CURVE_SECTION(IN, OUT, c, 10, nsets, 500, status); });
    };
    read(curve_set(20, "GLOBAL", 1) + "'comment\nskipped record\n" + curve_set(3, "LOCAL", 7, 100.0f) + "END\n");
    EXPECT_EQ(status, 0);
    ASSERT_EQ(nsets, 2);
    EXPECT_EQ(c.set_table(1, 1), 20);
    EXPECT_EQ(c.set_table(1, 2), 0);
    EXPECT_EQ(c.set_table(1, 3), 1);
    EXPECT_EQ(c.set_table(2, 1), 3);
    EXPECT_EQ(c.set_table(2, 2), 1);
    EXPECT_EQ(c.set_table(2, 3), 21);
    EXPECT_EQ(c.set_table(2, 4), 7);
    EXPECT_FLOAT_EQ(c.points(1, 21), 100.0f);
    EXPECT_FLOAT_EQ(c.points(1, 23), 102.0f);
    EXPECT_FLOAT_EQ(c.points(3, 23), -2.0f);
    EXPECT_FLOAT_EQ(c.points(1, 20), 19.0f);

    // Without END: the sets are not kept.
    std::string out = read(curve_set(2, "GLOBAL", 1));
    // A file that ends without END keeps no sets, so nsets comes back 0.
    EXPECT_EQ(nsets, 0);
    EXPECT_EQ(status, -1);
    EXPECT_NE(out.find(" No curve data found in file"), std::string::npos);

    // Kind in lower case.
    out = read(curve_set(2, "global", 1) + "END\n");
    // The kind is matched only in upper case.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(nsets, 0);
    EXPECT_NE(out.find("  Error in reading CURVE DATA"), std::string::npos);

    // Node numbers must run on from the first (range check on).
    out = read("CURVE DATA\nt\n2 GLOBAL\n5 0 0 0\n7 0 0 0\nEND\n");
    // Nodes 5 then 7 leave a gap, which is refused, and again no sets are kept.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(nsets, 0);
}

TEST_F(SectionReaders, EleventhSetKeepsTenAndTooManyPointsAreRefused) {
    CURVE_SETS& c = curve_sets();
    int nsets = -1;
    std::string file;
    for (int i = 0; i < 11; ++i) file += curve_set(2, "GLOBAL", 1);
    file += "END\n";
    std::string out = run_on(file, [&] { READ_CURVE_SECTION(IN, OUT, c, 10, nsets, 500, status); });
    // Eleven sets against a limit of 10: the eleventh is dropped with a warning and status stays
    // 0. Set 10 starts at place 19, after nine sets of two points each.
    EXPECT_EQ(nsets, 10);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("\n*****            WARNING               *****\n"
                       "***** NUMBER OF CURVE DATA EXCEED 10 *****\n"
                       "***** NO MORE CURVE DATA WILL BE READ  *****\n"),
              std::string::npos);
    EXPECT_EQ(c.set_table(10, 3), 19);

    // 501 points in all, range check off: refused before anything is stored
    // past the table.
    DLG_SET_SWITCH(SW_IRCK, 0);
    // 300 + 201 = 501 points exceed the 500 places and fail with no sets kept; 300 + 200 fills the
    // table exactly and is accepted, with set 2 starting at place 301.
    out = run_on(curve_set(300, "GLOBAL", 1) + curve_set(201, "GLOBAL", 1) + "END\n",
                 [&] { READ_CURVE_SECTION(IN, OUT, c, 10, nsets, 500, status); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(nsets, 0);
    out = run_on(curve_set(300, "GLOBAL", 1) + curve_set(200, "LOCAL", 1) + "END\n",
                 [&] { READ_CURVE_SECTION(IN, OUT, c, 10, nsets, 500, status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nsets, 2);
    EXPECT_EQ(c.set_table(2, 3), 301);
}

TEST_F(SectionReaders, CurveFileInTheWrittenLayoutReadsBack) {
    // Two sets as the curve-file writer lays them out.
    auto text72 = [](const std::string& s) {
        // A text record is a leading blank followed by the text padded to 72 columns.
        std::string t = " " + s;
        t.resize(73, ' ');
        return t + "\n";
    };
    const float pts[2][3][3] = {{{123456.7f, -37.5f, 1.23456f}, {0.001234f, 10.0f, -300.0f}, {5.5f, 6.25f, 7.125f}},
                                {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {-1e-3f, 99990.0f, 0.0f}}};
    std::string file;
    for (int s = 0; s < 2; ++s) {
        file += text72("CURVE DATA") + text72("'Text describing the curve data") +
                text72(s == 0 ? "Mooring line 5" : "Curve data") + text72("'nod       coord");
        // The count and kind are formatted as the writer does it: a blank, a 3-digit count, five
        // blanks, then the kind.
        file += fio::format("(1X,I3,5X,A)", {3, std::string_view("GLOBAL    ")}) + "\n";
        file += text72("'icnod     xnod       ynod       znod");
        // Each point is a blank, a 6-digit node, then three G10.4 fields each followed by two
        // blanks; the nodes run 3, 4, 5 in both sets.
        for (int i = 0; i < 3; ++i) {
            file += fio::format("(1X,I6,2X,3(G10.4,2X))",
                                {3 + i, pts[s][i][0], pts[s][i][1], pts[s][i][2]}) +
                    "\n";
        }
    }
    file += text72("END");
    CURVE_SETS& c = curve_sets();
    int nsets = -1;
    run_on(file, [&] { READ_CURVE_SECTION(IN, OUT, c, 10, nsets, 500, status); });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(nsets, 2);
    // Lines starting with a quote are comments, so the text kept for set 1 is the first other line
    // after the header.
    EXPECT_EQ(std::string(c.text[0].data(), 14), "Mooring line 5");
    // Set 1's first node is 3, and set 2 starts at place 4 after set 1's three points.
    EXPECT_EQ(c.set_table(1, 4), 3);
    EXPECT_EQ(c.set_table(2, 3), 4);
    // G10.4 keeps four significant digits.
    const float expect[2][3][3] = {{{123500.0f, -37.5f, 1.235f}, {0.001234f, 10.0f, -300.0f}, {5.5f, 6.25f, 7.125f}},
                                   {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {-0.001f, 99990.0f, 0.0f}}};
    // Coordinate j of point i of set s sits at place 1 + 3s + i; at four significant digits
    // 123456.7 reads back as 123500 and 1.23456 as 1.235.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_FLOAT_EQ(c.points(j + 1, 1 + 3 * s + i), expect[s][i][j]) << s << i << j;
}

// ---- READ_LINE_RAO_SECTION ----------------------------------------------------

const char* kLineRao =
    "LINE DATA\n"
    "RAO - LINE\n"
    "Line transfer functions of test\n"
    "2\n1000 2000\n"
    "1.9\n0.5\n"
    "1\n300\n"
    "3\n0.2, 0.4, 0.6\n"
    "'table\n"
    "'T1\n11 12 13 14\n"
    "'T2\n21 22\n";

TEST_F(SectionReaders, LineTransferFunctionsLandAtTheirTablePlaces) {
    LINE_RAO_DATA& r = line_rao_data();
    const std::string file = std::string(kLineRao) + "23 24\nrest\n";
    const std::string out = run_on(file, [&] { READ_LINE_RAO_SECTION(r, OUT, IN, status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(r.n1, 2);
    EXPECT_EQ(r.n2, 1);  // 1.9 truncated
    EXPECT_EQ(r.n3, 1);
    EXPECT_EQ(r.nf, 3);
    EXPECT_FLOAT_EQ(r.tensions(2), 2000.0f);
    EXPECT_FLOAT_EQ(r.frequencies(3), 0.6f);
    for (int f = 1; f <= 4; ++f) {
        EXPECT_FLOAT_EQ(r.at(1, 1, 1, f), float(10 + f));
        EXPECT_FLOAT_EQ(r.at(2, 1, 1, f), float(20 + f));
    }
    // Tension varies fastest in the table.
    EXPECT_FLOAT_EQ(r.table[1], 21.0f);
    EXPECT_EQ(std::string(r.text.data(), 31), "Line transfer functions of test");
    EXPECT_FALSE(fio::inquire_unit(IN).connected);  // the reader closes its file
}

TEST_F(SectionReaders, ShortLineTransferRecordNamesTheCombination) {
    LINE_RAO_DATA& r = line_rao_data();
    // Without the 23 24 line the second record ends after two values, so the message gives I = 4,
    // J = 1, K = 1, L = 2; status is 1 here, not -1.
    const std::string out = run_on(kLineRao, [&] { READ_LINE_RAO_SECTION(r, OUT, IN, status); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "\n    ERROR IN READING\n\n         I =    4  J =    1  K =    1  L =    2\n\n");
    // A file without the RAO - LINE section also returns 1.
    run_on("no section here\n", [&] { READ_LINE_RAO_SECTION(r, OUT, IN, status); });
    EXPECT_EQ(status, 1);
    // A count beyond its list is cut to the list's size.
    reset_line_rao_data();
    // nf 12 with only ten frequencies on the record is cut to 10, while the eleven-value record
    // after the lines skip and h still lands, its eleventh value read by at(1, 1, 1, 11).
    run_on("RAO - LINE\nt\n1\n1\n1\n1\n1\n1\n12\n1 2 3 4 5 6 7 8 9 10\nskip\nh\n1 2 3 4 5 6 7 8 9 10 11\n",
           [&] { READ_LINE_RAO_SECTION(r, OUT, IN, status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r.nf, 10);
    EXPECT_FLOAT_EQ(r.at(1, 1, 1, 11), 11.0f);
}

}  // namespace

}  // namespace sysread_readers_tests
