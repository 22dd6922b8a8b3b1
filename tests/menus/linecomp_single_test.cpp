// ctest-labels: statics-single-line
// COMPUTATION OF LINE DATA and the characteristic printout: the result
// blocks written from fixed values, and the command driven in line mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "support/dialogue_harness.hpp"
#include "dialogue/dlg_switches.hpp"
#include "statics/fem_fixture.hpp"
#include "statics/linecomp_fixture.hpp"
#include "statics/characteristic_tables.hpp"
#include "menus/linecomp_single.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"
#include "app/graphics_driver_table.hpp"

namespace linecomp_single_tests {

namespace {

using namespace talvex;
using namespace linecomp_test;

class SingleLine : public dlgtest::LineMode {
protected:
    // Starts the scripted dialogue, clears the I/O unit table and the LTS state, then opens unit
    // 20 on REPORT.DAT with Unknown status. The open comes after the resets so unit 20 is the last
    // thing set up. Tests close unit 20 before reading the file back.
    void start_with_report(const std::string& script) {
        start(script);
        reset_io_units();
        reset_lts();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(20, "REPORT.DAT", o);
    }
    std::vector<std::string> lines_of(const std::string& text) {
        return e2e::split_lines(text);
    }
    // Linear search for an exact match at or after from, returning its index or -1. Callers
    // ASSERT_GE the result before using it as an index, so a missing line stops the test instead
    // of reading out of range.
    int find(const std::vector<std::string>& v, const std::string& s, int from = 0) {
        for (int i = from; i < static_cast<int>(v.size()); ++i)
            if (v[static_cast<std::size_t>(i)] == s) return i;
        return -1;
    }
    static int count_of(const std::string& text, const std::string& what) {
        int n = 0;
        // Each search restarts one character past the last hit, so overlapping occurrences are
        // counted too. A text without the pattern gives 0.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // The value after the colon of the first line starting with prefix.
    float value_after(const std::vector<std::string>& v, const std::string& prefix) {
        // rfind at position 0 is a starts-with test. stof skips the leading blanks and stops at
        // the unit, so "     791.61 kN" gives 791.61.
        for (const auto& l : v)
            if (l.rfind(prefix, 0) == 0) return std::stof(l.substr(prefix.size()));
        // A missing line is a non-fatal failure. The returned -1 then also fails the caller's
        // EXPECT_NEAR, so the test reports both.
        ADD_FAILURE() << "no line " << prefix;
        return -1.0f;
    }
};

// Nine-space left margin carried by every line of the printed result blocks.
const std::string I9(9, ' ');

// ---------------------------------------------------------- fixed blocks --

TEST(LineDataBlock, CatBlockWithBuoyAndPlainConnections) {
    // Inputs are in newtons, metres and radians, and the block prints kN and degrees: 791612 N
    // gives 791.61 kN, and 0.9 rad × 180/π gives 51.57 deg. linpty 2 gives the CAT heading.
    LineDataBlock b;
    b.line = 3;
    b.linpty = 2;
    b.tension = 791612.0f;
    b.horizontal = 662020.0f;
    b.vertical = 434020.0f;
    b.anchor_tension = 661500.0f;
    b.distance = 1040.0f;
    b.bottom_length = 12.5f;
    b.suspended = 1090.25f;
    b.xp = 1027.5f;
    b.zp = 285.0f;
    b.angle = 0.9f;
    // Each connection is {segment, flag, two tensions}. With the flag false, one line with the
    // first tension is printed for segments 1 and 2. With it true, the joint to the next segment
    // is split into a segment 2 line and a segment 3 line, carrying the two tensions in that
    // order.
    b.connections = {{1, false, 700120.0f, 0.0f}, {2, true, 760370.0f, 732720.0f}};
    // Everything written on unit 41 during the lambda comes back as one string. The whole-text
    // comparison below therefore checks every blank line and column, including the doubled spaces
    // in two labels.
    const std::string text = e2e::captured([&] { WRITE_LINE_DATA_BLOCK(41, b); }, 41);
    const std::string expected =
        "\n\n\n\n" + I9 + "* COMPUTATION OF LINE DATA (CAT - analysis) *\n" + I9 + std::string(45, '-') + "\n\n" +
        I9 + "Line number .................................. :      3\n" +
        I9 + "Line tension ................................. :     791.61 kN\n" +
        I9 + "Horizontal component of tension  ............. :     662.02 kN\n" +
        I9 + "Vertical component of tension ................ :     434.02 kN\n" +
        I9 + "Tension at anchor ............................ :     661.50 kN\n" +
        I9 + "Horizontal distance to anchor ................ :    1040.00 m\n" +
        I9 + "Length on seabed ............................. :      12.50 m\n" +
        I9 + "Suspended length ............................. :    1090.25 m\n" +
        I9 + "Horizontal projection of suspended length..... :    1027.50 m\n" +
        I9 + "Vertical projection of suspended length....... :     285.00 m\n" +
        I9 + "Angle at upper end from vertical ............. :      51.57 deg\n" +
        I9 + "Tension at connection between segments  1 and 2:    700.12 kN\n" +
        I9 + "Tension at connection between segments 2 and 3 :\n" +
        I9 + std::string(35, ' ') + "- segment 2 :     760.37 kN\n" +
        I9 + std::string(35, ' ') + "- segment 3 :     732.72 kN\n";
    EXPECT_EQ(text, expected);
}

TEST(LineDataBlock, FemBlockPutsTheNodeTensionAboveTheBuoyAndAddsTheNote) {
    // linpty 3 selects the FEM heading. That block drops the horizontal projection line, relabels
    // the seabed and suspended lengths with the *) mark and ends with the accuracy note. Here 0.5
    // rad prints as 28.65 deg.
    LineDataBlock b;
    b.line = 12;
    b.linpty = 3;
    b.tension = 1000000.0f;
    b.horizontal = 800000.0f;
    b.vertical = 600000.0f;
    b.anchor_tension = 750000.0f;
    b.distance = 850.0f;
    b.bottom_length = 100.0f;
    b.suspended = 802.2f;
    b.xp = 750.0f;
    b.zp = 250.0f;
    b.angle = 0.5f;
    // Unlike the CAT block, this flagged connection prints the fourth field (760.37) on the
    // segment 1 line and the third (732.72) on the segment 2 line.
    b.connections = {{1, true, 732720.0f, 760370.0f}};
    const std::string text = e2e::captured([&] { WRITE_LINE_DATA_BLOCK(42, b); }, 42);
    const std::string expected =
        "\n\n\n\n" + I9 + "* COMPUTATION OF LINE DATA (FEM - analysis) *\n" + I9 + std::string(45, '-') + "\n\n" +
        I9 + "Line number .................................. :     12\n" +
        I9 + "Line tension ................................. :    1000.00 kN\n" +
        I9 + "Horizontal component of tension .............. :     800.00 kN\n" +
        I9 + "Vertical component of tension ................ :     600.00 kN\n" +
        I9 + "Tension at anchor ............................ :     750.00 kN\n" +
        I9 + "Horizontal distance to anchor ................ :     850.00 m\n" +
        I9 + "Line length from anchor to first lift-off .... :     100.00 m *)\n" +
        I9 + "Suspended length from fairl. to first touchdown:     802.20 m *)\n" +
        I9 + "Vertical projection of suspended length ...... :     250.00 m\n" +
        I9 + "Angle from vertical at upper end ............. :      28.65 deg\n" +
        I9 + "Tension at connection between segments 1 and 2 :\n" +
        I9 + std::string(35, ' ') + "- segment 1 :     760.37 kN\n" +
        I9 + std::string(35, ' ') + "- segment 2 :     732.72 kN\n" + "\n" +
        I9 + "* Accuracy is within the length of the element where \n" +
        I9 + "  touchdown or lift-off occurs\n";
    EXPECT_EQ(text, expected);
}

TEST(LineDataBlock, SaveListNamesAndSegmentCap) {
    LineDataBlock b;
    b.line = 7;
    b.tension = 2000.0f;
    b.angle = 3.1415927f / 2.0f;
    std::vector<float> values;
    std::vector<std::string> names;
    // Ten line values come first, then one AXFCAT entry per segment, so three segment tensions
    // give 13 names. Values are scaled: 2000 → 2.0 kN, π/2 → 90 deg, and the third segment's 5000
    // → 5.0 at index 12.
    LINE_DATA_SAVE_LIST(b, std::vector<float>{1000.0f, 3000.0f, 5000.0f}, values, names);
    const std::vector<std::string> want{" Line 7 TENSION, kN", " Line 7 HTENS0, kN", " Line 7 VTENS0, kN",
                                        " Line 7 TENSA0, kN", " Line 7 DIST.ANCH.", " Line 7 BTM.LGTH. ",
                                        " Line 7 SUSPL ", " Line 7 XCHORD ", " Line 7 ZCHORD ",
                                        " Line 7 CATANG, deg", " Line 7 Seg 1 AXFCAT, kN ",
                                        " Line 7 Seg 2 AXFCAT, kN ", " Line 7 Seg 3 AXFCAT, kN "};
    ASSERT_EQ(names.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Every name is padded with blanks to exactly 64 characters.
        EXPECT_EQ(names[i].size(), 64u);
        EXPECT_EQ(names[i].substr(0, want[i].size()), want[i]);
        EXPECT_EQ(names[i].find_first_not_of(' ', want[i].size()), std::string::npos);
    }
    EXPECT_FLOAT_EQ(values[0], 2.0f);
    EXPECT_NEAR(values[9], 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(values[12], 5.0f);
    // 95 segments: the list stops at 100 values.
    LINE_DATA_SAVE_LIST(b, std::vector<float>(95, 1.0f), values, names);
    EXPECT_EQ(values.size(), 100u);
    EXPECT_EQ(names.back().substr(0, 25), " Line 7 Seg90 AXFCAT, kN ");
}

TEST(CharacteristicPlot, TitleAndCaptions) {
    // 285.04 m is printed with one decimal as 285.0. With 1 instead of 2 as the second argument,
    // the water-depth caption is blank.
    const CharacteristicPlotTexts t = characteristic_plot_texts(4, 2, 285.04f);
    EXPECT_EQ(t.title, std::string(14, ' ') + "LINE CHARACTERISTIC" + std::string(17, ' '));
    // Each caption is padded to 62 characters and ends with "*.".
    auto line = [](const std::string& s) { return s + std::string(62 - s.size(), ' ') + "*."; };
    EXPECT_EQ(t.caption[0], line("    Tension/displacement characteristics of line no.  4"));
    EXPECT_EQ(t.caption[1], line(""));
    EXPECT_EQ(t.caption[2], line("    Total and horizontal tension  (solid and dashed line)"));
    EXPECT_EQ(t.caption[3], line("    Net water depth   285.0 m"));
    EXPECT_EQ(characteristic_plot_texts(4, 1, 285.0f).caption[3], line(""));
}

// ------------------------------------------------- characteristic print --

TEST_F(SingleLine, CharacteristicPrintPausesOnTheScreenOnly) {
    // The two blank answers are taken by the two screen pauses of the 40-row table.
    start_with_report("\n\nY\n");
    const int n = 40;
    std::vector<float> x(n), t(n), tx(n), ty(n, 0.0f), tz(n), s(n), ta(n);
    for (int j = 0; j < n; ++j) {
        // At j = 39 the last row reads 839 m, 890.0 kN total, 790.0 kN horizontal and 719.5 m
        // suspended. The first row shows 500000 N as 500.0 kN.
        x[static_cast<std::size_t>(j)] = 800.0f + static_cast<float>(j);
        t[static_cast<std::size_t>(j)] = 500000.0f + 10000.0f * static_cast<float>(j);
        tx[static_cast<std::size_t>(j)] = 400000.0f + 10000.0f * static_cast<float>(j);
        tz[static_cast<std::size_t>(j)] = 300000.0f;
        s[static_cast<std::size_t>(j)] = 700.0f + 0.5f * static_cast<float>(j);
        ta[static_cast<std::size_t>(j)] = 350000.0f;
    }
    PRINT_CHARACTERISTIC(9, tx, ty, tz, s, t, ta, x, io_units().unit_vector(), n);
    fio::close(20);
    const std::vector<std::string> header{"",
                                          "",
                                          "",
                                          "",
                                          I9 + "* LINE CHARACTERISTICS OF LINE NUMBER:   9 *",
                                          I9 + std::string(48, '-'),
                                          "",
                                          "    Distance    Tension    H.tens_X  H.tens_Y   Vert. tens   Suspl    Ten.anch",
                                          "      (m)         (kN)        (kN)      (kN)       (kN)       (m)       (kN)",
                                          ""};
    const std::string row1 = "     800.00       500.0      400.0        0.0      300.0       700.0     350.0";
    const auto rep = lines_of(file("REPORT.DAT"));
    // The report holds exactly the header and the 40 rows, so no pause line reaches the file.
    ASSERT_EQ(rep.size(), header.size() + 40u);
    for (std::size_t i = 0; i < header.size(); ++i) EXPECT_EQ(rep[i], header[i]) << i;
    EXPECT_EQ(rep[header.size()], row1);
    EXPECT_EQ(rep.back(), "     839.00       890.0      790.0        0.0      300.0       719.5     350.0");
    const auto l = lis_lines();
    const int first = find(l, row1);
    ASSERT_GE(first, 0) << lis();
    // Pauses before rows 15 and 30 and nowhere else.
    std::vector<int> pauses;
    for (int i = first; i < static_cast<int>(l.size()); ++i)
        if (l[static_cast<std::size_t>(i)].rfind(" Press <return> to continue", 0) == 0) pauses.push_back(i);
    ASSERT_EQ(pauses.size(), 2u) << lis();
    // Rows 1–14 fill first to first+13. The second pause sits at first+30 rather than first+29
    // because the first pause takes a listing line of its own.
    EXPECT_EQ(pauses[0], first + 14);
    EXPECT_EQ(pauses[1], first + 30);
}

// ------------------------------------------------------ COLIDA in line mode --

std::vector<float> none(30, 0.0f);

// The default type 2 gives the catenary (CAT) block. The FEM test builds type 3 instead.
void s3_buoy_line(int type = 2) {
    build(type, s3(1, 3, 1), 300.0f, 15.0f, 1, 1040.0f, 800.0e3f);
    set_buoy(1, 60.0e3f);
}

TEST_F(SingleLine, S3WithBuoyShowsOneAndThreeConnectionLines) {
    start_with_report("2\n1040\nN\nN\nN\nN\n0\n");
    s3_buoy_line();
    int ierr = 99;
    const float pos[6] = {0, 0, 0, 0, 0, 0};
    // ierr starts at 99, so the expectation shows COLIDA wrote 0 into it.
    COLIDA(1, 0, none.data(), none.data(), none.data(), 800.0e3f, 1040.0f, pos, ierr);
    EXPECT_EQ(ierr, 0);
    const auto l = lis_lines();
    const int head = find(l, I9 + "* COMPUTATION OF LINE DATA (CAT - analysis) *");
    ASSERT_GE(head, 0) << lis();
    // The 0.3 kN tolerance lets the computed catenary differ slightly from the hand values used in
    // the fixed CAT block.
    EXPECT_NEAR(value_after(l, I9 + "Line tension ................................. :"), 791.61f, 0.3f);
    EXPECT_NEAR(value_after(l, I9 + "Horizontal component of tension  ............. :"), 662.02f, 0.3f);
    // Hand calculation from the fairlead forces (662.02, 434.02 kN): less the
    // upper chain (120 kN), plus the buoy (60 kN), less the wire (150 kN).
    EXPECT_NEAR(value_after(l, I9 + "Tension at connection between segments  1 and 2:"), 698.90f, 0.3f);
    const int c23 = find(l, I9 + "Tension at connection between segments 2 and 3 :");
    ASSERT_GE(c23, 0) << lis();
    const std::string seg2 = I9 + std::string(35, ' ') + "- segment 2 :";
    const std::string seg3 = I9 + std::string(35, ' ') + "- segment 3 :";
    // Both segment lines must follow the joint heading directly and in order before their values
    // are parsed.
    ASSERT_EQ(l[static_cast<std::size_t>(c23 + 1)].substr(0, seg2.size()), seg2);
    ASSERT_EQ(l[static_cast<std::size_t>(c23 + 2)].substr(0, seg3.size()), seg3);
    EXPECT_NEAR(std::stof(l[static_cast<std::size_t>(c23 + 1)].substr(seg2.size())), 760.37f, 0.3f);
    EXPECT_NEAR(std::stof(l[static_cast<std::size_t>(c23 + 2)].substr(seg3.size())), 732.72f, 0.3f);
    // Nothing on the report file without "Results to file ?".
    fio::close(20);
    EXPECT_EQ(file("REPORT.DAT"), "");
}

TEST_F(SingleLine, LongTermModeOffersTheLineAndSegmentValues) {
    start_with_report("2\n1040\nN\n0\nN\nN\nN\n0\n");
    // With the long-term flag at -1, the run shows the save menu with the names built as in
    // LINE_DATA_SAVE_LIST.
    LTS_SET_FLAG(-1);
    s3_buoy_line();
    int ierr = 99;
    const float pos[3] = {0, 0, 0};
    COLIDA(1, 0, none.data(), none.data(), none.data(), 800.0e3f, 1040.0f, pos, ierr);
    EXPECT_EQ(ierr, 0);
    const std::string text = lis();
    EXPECT_NE(text.find("PICK ONE ITEM FOR SAVING"), std::string::npos) << text;
    for (const char* name : {" Line 1 TENSION, kN", " Line 1 HTENS0, kN", " Line 1 CATANG, deg",
                             " Line 1 Seg 1 AXFCAT, kN", " Line 1 Seg 3 AXFCAT, kN"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // The line has three segments, so no Seg 4 entry may appear.
    EXPECT_EQ(text.find(" Line 1 Seg 4"), std::string::npos);
}

TEST_F(SingleLine, ResultLevelZeroShowsNothingButTheReportGetsTheBlock) {
    // The third answer is Y where the other runs answer N to "Results to file ?". The report
    // therefore gets the block even though result level 0 keeps it off the screen.
    start_with_report("2\n1040\nY\nN\nN\nN\n0\n");
    int zero = 0;
    DLG_SET_SWITCH(SW_IRESU, zero);
    s3_buoy_line();
    int ierr = 99;
    const float pos[6] = {0, 0, 0, 0, 0, 0};
    COLIDA(1, 0, none.data(), none.data(), none.data(), 800.0e3f, 1040.0f, pos, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(lis().find("COMPUTATION OF LINE DATA (CAT"), std::string::npos) << lis();
    EXPECT_NE(lis().find("Results to file ?"), std::string::npos);
    fio::close(20);
    const auto rep = lines_of(file("REPORT.DAT"));
    EXPECT_GE(find(rep, I9 + "* COMPUTATION OF LINE DATA (CAT - analysis) *"), 0);
    EXPECT_GE(find(rep, I9 + "Tension at connection between segments 2 and 3 :"), 0);
}

TEST_F(SingleLine, BoundsOfTheTensionAndTheDistanceAreEnforced) {
    // Tension mode: the characteristic's tension at zero distance (300 kN)
    // is the lower bound; distance mode: 0.01 m.
    // The screen plot goes to a plot file (code 190) with the default
    // width and equal scaling.
    start_with_report("1\n200\n900\nN\nN\nN\nN\n2\n0.005\n1040\nN\nN\nY\n190\n\n\n\nN\n0\n");
    install_graphics_drivers();
    s3_buoy_line();
    mooring_system().npocha(1) = 3;
    const float zl[1] = {285.0f};
    // One water level at 285 m with three points. The tension of 300 kN at distance 0 becomes the
    // tension-mode lower bound.
    const float xl[3] = {0.0f, 900.0f, 1100.0f}, ten[3] = {300e3f, 600e3f, 1200e3f},
                tx[3] = {0.0f, 500e3f, 1000e3f};
    set_characteristic(1, CharLevelsIn(zl, 1), CharTableIn(xl, 3, 1), CharTableIn(ten, 3, 1),
                       CharTableIn(tx, 3, 1), CharTableIn(tx, 3, 1), CharTableIn(tx, 3, 1),
                       CharTableIn(tx, 3, 1), CharTableIn(xl, 3, 1));
    int ierr = 99;
    const float pos[6] = {0, 0, 0, 0, 0, 0};
    COLIDA(1, 0, none.data(), none.data(), none.data(), 800.0e3f, 1040.0f, pos, ierr);
    EXPECT_EQ(ierr, 0);
    const std::string text = lis();
    std::size_t at = 0;
    int refused = 0;
    while ((at = text.find("Valid range of parameter", at)) != std::string::npos) {
        ++refused;
        ++at;
    }
    EXPECT_EQ(refused, 2) << text;
    const auto l = lis_lines();
    // value_after reads the first block printed, the tension-mode one, so it shows the accepted
    // 900 kN.
    EXPECT_NEAR(value_after(l, I9 + "Line tension ................................. :"), 900.0f, 0.5f);
    // The screen plot asked for its device, width and scaling, and drew.
    EXPECT_EQ(count_of(text, "Plotting device (Negative value gives portrait page)"), 1) << text;
    EXPECT_EQ(count_of(text, "Xmax on plot (m)"), 1) << text;
    EXPECT_EQ(count_of(text, "Equal scaling of axes?"), 1) << text;
    EXPECT_TRUE(dir.exists("tvq000.eps"));
}

TEST_F(SingleLine, FiniteElementLineGivesTheFemBlockWithTheBuoyConnection) {
    start_with_report("2\n1040\nN\nN\nN\nN\n0\n");
    // Type 3 with s3(5, 3, 1) gives the finite element line. Its values are compared within 1 % of
    // the catenary results because accuracy depends on the element length.
    build(3, s3(5, 3, 1), 300.0f, 15.0f, 1, 1040.0f, 800.0e3f);
    set_buoy(1, 60.0e3f);
    int ierr = 99;
    const float pos[6] = {0, 0, 0, 0, 0, 0};
    COLIDA(1, 0, none.data(), none.data(), none.data(), 800.0e3f, 1040.0f, pos, ierr);
    EXPECT_EQ(ierr, 0);
    const auto l = lis_lines();
    ASSERT_GE(find(l, I9 + "* COMPUTATION OF LINE DATA (FEM - analysis) *"), 0) << lis();
    EXPECT_NEAR(value_after(l, I9 + "Line tension ................................. :"), 791.61f, 0.01f * 791.61f);
    EXPECT_NEAR(value_after(l, I9 + "Horizontal distance to anchor ................ :"), 1040.0f, 0.01f);
    const int c23 = find(l, I9 + "Tension at connection between segments 2 and 3 :");
    ASSERT_GE(c23, 0) << lis();
    const std::string seg2 = I9 + std::string(35, ' ') + "- segment 2 :";
    const std::string seg3 = I9 + std::string(35, ' ') + "- segment 3 :";
    EXPECT_NEAR(std::stof(l[static_cast<std::size_t>(c23 + 1)].substr(seg2.size())), 760.37f, 0.01f * 760.37f);
    EXPECT_NEAR(std::stof(l[static_cast<std::size_t>(c23 + 2)].substr(seg3.size())), 732.72f, 0.01f * 732.72f);
    // The last line of the FEM accuracy note must be present.
    EXPECT_GE(find(l, I9 + "  touchdown or lift-off occurs"), 0);
}

}  // namespace

}  // namespace linecomp_single_tests
