// ctest-labels: model_reader
// The mooring-system file reader on small fixture files: group matching,
// missing and repeated groups, tables, stress-strain points, buoys,
// breaking loads and the fixed-table guards.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/dlg_switches.hpp"
#include "model/reader_fixture.hpp"

namespace talvex::test::reader_tests {
namespace {

// The closing record every fixture appends; the "no END" case in the group table leaves it out to
// show that the reader then fails.
const std::string kEnd = "END\n";

std::string minimal_system() { return vessel_group() + line_group(1, 1) + seg_char_group(1) + kEnd; }

// Each expectation is a value worked by hand from the fixture text, including the unit conversions
// the reader applies.
TEST_F(ReaderTest, MinimalSystemReadsWithHandValues) {
    ReadResult r = read_system(minimal_system());
    // ASSERT rather than EXPECT, so that a failed read stops before the store is inspected; the
    // captured output is printed with the failure.
    ASSERT_EQ(r.status, 0) << r.out;
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(mooring_sizes()(MS_NLIN), 1);
    EXPECT_EQ(mooring_sizes()(MS_NCHAR), 1);
    EXPECT_EQ(mooring_sizes()(MS_NBUOY), 0);
    EXPECT_EQ(mooring_sizes()(MS_SEGUSED), 1);
    // The single segment gives nel = 10, the third field of "1 0 10 0 500 1 3000 2", so the
    // element sum is 10.
    EXPECT_EQ(mooring_sizes()(MS_MAXNELSUM), 10);
    EXPECT_EQ(m.line_list(1), 1);
    // 45 degrees becomes radians through 57.29578 degrees per radian.
    EXPECT_FLOAT_EQ(m.alfa(1), 45.0f / 57.29578f);
    // The state record gives 1000 kN, stored as 1000 * 1000 N.
    EXPECT_FLOAT_EQ(m.tens(1), 1.0e6f);
    EXPECT_EQ(m.tpx1(1), 10.0f);
    EXPECT_EQ(m.inireq(1), 1);
    EXPECT_EQ(m.tabok(1), 0);
    EXPECT_EQ(m.chamod(1), 1);
    EXPECT_EQ(m.npocha(1), 20);
    EXPECT_EQ(m.nvl(1), 1);  // two fields on record 2: one level
    // tmax is 5000 kN on the "0 10 100 5000 1" record, stored in N.
    EXPECT_FLOAT_EQ(m.tmax(1), 5.0e6f);
    EXPECT_FLOAT_EQ(m.emod(1), 1.0e11f);  // kN/m2 to N/m2
    // uwiw is 1 on the property record, scaled by 1000 like the other kN values.
    EXPECT_FLOAT_EQ(m.uwiw(1), 1000.0f);
    // brkstr is the 3000 kN on the segment record; brklin has no line value and takes the same
    // 3.0e6 N.
    EXPECT_FLOAT_EQ(m.brkstr(1), 3.0e6f);
    EXPECT_FLOAT_EQ(m.brklin(1), 3.0e6f);
    // The title record is kept and padded with blanks to 72 characters.
    EXPECT_EQ(r.text.substr(0, 11), "Test system");
    EXPECT_EQ(r.text.size(), 72u);
    // A clean read writes nothing at all on the output unit.
    EXPECT_EQ(r.out, "");
}

// The table checks only the sign of the status, a substring of the output and how many lines,
// characteristics and buoys were stored by the time the read stopped. An empty message always
// matches.
TEST_F(ReaderTest, GroupFilesTable) {
    struct Case {
        const char* name;
        std::string file;
        int status;           // expected sign: 0 or -1
        std::string message;  // must appear in the output
        int nlin, nchar, nbuoy;
    } cases[] = {
        {"only END", kEnd, -1, "", 0, 0, 0},
        {"no END", vessel_group() + line_group(1, 1) + seg_char_group(1), -1,
         " A line containing \"END\" should mark end of input data", 1, 1, 0},
        {"second VESSEL POSITION", vessel_group() + vessel_group() + kEnd, -1,
         " The following data group identifier has been given more than once\n VESSEL POSITION\n", 0, 0, 0},
        {"line given twice", vessel_group() + line_group(3, 1) + line_group(3, 1) + kEnd, -1,
         "     LINE NUMBER =    3 GIVEN MORE THAN ONCE\n\n  Error in reading LINE DATA\n  IGROUP =     2\n", 1, 0, 0},
        {"heading line with trailing words is no keyword",
         vessel_group() + "LINE DATA line 3\n" + line_group(1, 1) + seg_char_group(1) + kEnd, 0,
         " \n    1 lines on the file are not mooring data  - skipped\n \n", 1, 1, 0},
        {"line on a missing characteristic",
         vessel_group() + line_group(1, 4) + seg_char_group(1) + kEnd, -1,
         " ** Line  1 is using line characteristics  4\n     Data for this characteristics has not been read\n", 1, 1, 0},
        {"segment on a missing buoy",
         vessel_group() + line_group(1, 1) + seg_char_group(1, "1 0 10 2 500 1 3000 2") + kEnd, -1,
         " ** Line segment  1 is using buoy number   2\n     Data for this buoy has not been read\n", 1, 1, 0},
        {"characteristic numbers out of order",
         vessel_group() + line_group(1, 1) + seg_char_group(2) + kEnd, -1,
         " Expected number =  1  Read number =  2", 1, 1, 0},
        {"buoy numbers out of order",
         vessel_group() + line_group(1, 1) + seg_char_group(1) + "BUOY DATA\n2 1 1\n0 10\n1 1\n" + kEnd, -1,
         " Expected buoy number =  1  Read number =  2", 1, 1, 1},
    };
    // Each case clears the store itself, because SetUp runs only once for the whole loop.
    for (Case& c : cases) {
        reset_model_store();
        ReadResult r = read_system(c.file);
        if (c.status == 0)
            EXPECT_EQ(r.status, 0) << c.name << "\n"
                                   << r.out;
        else
            EXPECT_LT(r.status, 0) << c.name << "\n"
                                   << r.out;
        // find of an empty message returns 0, so the "only END" case checks the status and counts
        // only.
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n"
                                                            << r.out;
        // The counts show what was kept before the failure. For example, "line given twice" keeps
        // one line and "buoy numbers out of order" still records one buoy.
        EXPECT_EQ(mooring_sizes()(MS_NLIN), c.nlin) << c.name;
        EXPECT_EQ(mooring_sizes()(MS_NCHAR), c.nchar) << c.name;
        EXPECT_EQ(mooring_sizes()(MS_NBUOY), c.nbuoy) << c.name;
    }
}

// With only END, each missing mandatory group gets its own heading, in the order vessel position,
// line data, characteristics. The whole output is compared exactly.
TEST_F(ReaderTest, OnlyEndReportsTheThreeMandatoryGroups) {
    ReadResult r = read_system(kEnd);
    EXPECT_EQ(r.status, -1);
    const std::string head = "\n The following mandatory data group has not been read\n";
    EXPECT_EQ(r.out, head + " VESSEL POSITION\n" + head + " LINE DATA\n" + head + " LINE CHARACTERISTICS\n");
}

// The writer's title, "LINE CHARACTERISTIC DATA", must select the characteristics group while five
// identification words are compared (SW_NWCK 5 from the fixture).
TEST_F(ReaderTest, CharacteristicTitleOfTheWriterSelectsCharacteristics) {
    std::string file = minimal_system();
    // 20 is the length of "LINE CHARACTERISTICS", so the whole keyword is replaced.
    file.replace(file.find("LINE CHARACTERISTICS"), 20, "LINE CHARACTERISTIC DATA");
    ReadResult r = read_system(file);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(mooring_sizes()(MS_NCHAR), 1);

    // Comparing one word only, both LINE keywords match.
    reset_model_store();
    // TearDown restores SW_NWCK to 5, so the change stays inside this test.
    DLG_SET_SWITCH(SW_NWCK, 1);
    r = read_system(file);
    // With one word compared, "LINE" matches both LINE keywords, and the read fails instead of
    // picking one.
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find(" Identifier is not unique.  Text read from file :\n LINE DATA\n"),
              std::string::npos)
        << r.out;
}

// Record "1 3 2" is linpty 1, three points and two levels, so each row block is given twice. Rows
// carry xllc, tenslc, txlc, tylc, tzlc, susplc and tenalc. The 5-field form leaves out tylc and
// tzlc.
TEST_F(ReaderTest, TabulatedCharacteristics) {
    const std::string rows7 =
        "100 10 9 1 2 900 8\n"
        "200 20 / 2 3 950 16\n"  // "/" repeats the value of the row before
        "300 40 38 3 4 1000 35\n";
    const std::string rows5 = "100 10 9 900 8\n200 20 19 950 16\n300 40 38 1000 35\n";
    // Both row widths must store the same table apart from the omitted columns.
    for (int cols : {7, 5}) {
        reset_model_store();
        // Lines 4 and 2 use characteristic 1: the table goes under line 2.
        // Their pretensions (30 kN) are within the table's 40 kN.
        std::string file = vessel_group() + line_group(4, 1, "0 0 2500", "45 30 0") +
                           line_group(2, 1, "10 0", "45 30 0") +
                           "LINE CHARACTERISTICS\n1\n1 3 2\n" + (cols == 7 ? rows7 + rows7 : rows5 + rows5) + kEnd;
        ReadResult r = read_system(file);
        ASSERT_EQ(r.status, 0) << cols << "\n"
                               << r.out;
        MOORING_SYSTEM& m = mooring_system();
        EXPECT_FLOAT_EQ(m.xllc(2, 1, 2), 200.0f);
        // Row 3 of level 2 gives 40 kN, stored as 40e3 N.
        EXPECT_FLOAT_EQ(m.tenslc(3, 2, 2), 40.0e3f);
        // In the 7-field rows, "/" on row 2 repeats the 9 of row 1. The 5-field rows give 19.
        EXPECT_FLOAT_EQ(m.txlc(2, 1, 2), cols == 7 ? 9.0e3f : 19.0e3f);
        // The 5-field form stores no transverse or vertical components, so they read 0.
        EXPECT_FLOAT_EQ(m.tylc(3, 1, 2), cols == 7 ? 3.0e3f : 0.0f);
        EXPECT_FLOAT_EQ(m.tzlc(3, 1, 2), cols == 7 ? 4.0e3f : 0.0f);
        EXPECT_FLOAT_EQ(m.susplc(3, 1, 2), 1000.0f);
        EXPECT_FLOAT_EQ(m.tenalc(3, 1, 2), 35.0e3f);
        EXPECT_EQ(m.xllc(1, 1, 4), 0.0f) << "only under the lowest line number";
        // tabok marks only the line that holds the table.
        EXPECT_EQ(m.tabok(2), 1);
        EXPECT_EQ(m.tabok(4), 0);
        EXPECT_EQ(m.nvl(1), 1) << "a direct table is left with one level";
        EXPECT_EQ(m.chamod(1), 0);
        EXPECT_EQ(m.nseg(1), 1);
        EXPECT_EQ(m.ifseg(1), 1);
        // The tabulated characteristic still takes one segment slot.
        EXPECT_EQ(mooring_sizes()(MS_SEGUSED), 1);
        // Line 4 gave 2500 kN, but the table goes under line 2, which gave
        // none: the highest tension of the last points, 40 kN.
        EXPECT_FLOAT_EQ(m.brkstr(1), 40.0e3f);
        // Both lines on the characteristic get the completed breaking load.
        EXPECT_FLOAT_EQ(m.brklin(2), 40.0e3f);
        EXPECT_FLOAT_EQ(m.brklin(4), 40.0e3f);
        EXPECT_NE(r.out.find(" ********** WARNING  1 from READ_CHAR_SECTION ************\n"
                             "  Break load not given for line   2\n"
                             "  Break load set equal to highest tension occurring in characteristic\n"),
                  std::string::npos)
            << r.out;
    }
    // A row of 6 fields is refused.
    reset_model_store();
    // Six fields is neither accepted width, and the row is echoed in the message.
    ReadResult r = read_system(vessel_group() + line_group(1, 1) +
                               "LINE CHARACTERISTICS\n1\n1 3\n1 2 3 4 5 6\n" + kEnd);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("  Mooring line characteristic  1:\n"
                         "  Number of items on each line on file must be 5 or 7.  Line read:\n"
                         " 1 2 3 4 5 6\n"),
              std::string::npos)
        << r.out;
}

// The characteristic comes before any line uses it. Its three table rows cannot be placed, so they
// are skipped as non-mooring data and the read still returns 0.
TEST_F(ReaderTest, TabulatedCharacteristicBeforeItsLine) {
    std::string file = vessel_group() + "LINE CHARACTERISTICS\n1\n1 3\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n" +
                       line_group(1, 1) + kEnd;
    ReadResult r = read_system(file);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" No line number associated with characteristic number   1\n"
                         " (LINE DATA must be given before CHARACTERISTIC DATA)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("   3 lines on the file are not mooring data  - skipped"), std::string::npos) << r.out;
    // The skipped table takes no segment slot.
    EXPECT_EQ(mooring_sizes()(MS_SEGUSED), 0);
}

// nea = 3 on the segment record makes the reader take three "stress strain" records after the
// property record.
TEST_F(ReaderTest, StressStrainPointsArePacked) {
    std::string file = vessel_group() + line_group(1, 1) +
                       seg_char_group(1, "1 0 10 0 500 3 3000 2",
                                      "1 0.1 1e8 1 1 0.87 1 0.1\n0 0\n100 0.01\n250 0.02") +
                       kEnd;
    ReadResult r = read_system(file);
    ASSERT_EQ(r.status, 0) << r.out;
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(m.nea(1), 3);
    // Stresses go in segment reals 10 to 12 and strains in 13 to 15. The stresses are kN/m2 times
    // 1000, so 100 becomes 1e5 and 250 becomes 2.5e5.
    EXPECT_EQ(m.seg_real(1, 10), 0.0f);
    EXPECT_FLOAT_EQ(m.seg_real(1, 11), 1.0e5f);  // kN/m2 to N/m2
    EXPECT_FLOAT_EQ(m.seg_real(1, 12), 2.5e5f);
    EXPECT_FLOAT_EQ(m.seg_real(1, 13), 0.0f);
    EXPECT_FLOAT_EQ(m.seg_real(1, 14), 0.01f);
    EXPECT_FLOAT_EQ(m.seg_real(1, 15), 0.02f);

    // Each bad point list must stop the read with its own message, followed by the group's error
    // block.
    const struct {
        const char* points;
        const char* message;
    } bad[] = {
        {"0 0\n100 0.01\n100 0.02", "\n  The stress values must be given in increasing order\n"},
        {"0 0\n100\n200 0.02", "\n  Single stress specified.\n  Both stress and strain must be given.\n"},
    };
    for (const auto& b : bad) {
        reset_model_store();
        r = read_system(vessel_group() + line_group(1, 1) +
                        seg_char_group(1, "1 0 10 0 500 3 3000 2",
                                       std::string("1 0.1 1e8 1 1 0.87 1 0.1\n") + b.points) +
                        kEnd);
        EXPECT_EQ(r.status, -1);
        // The group error block follows the specific message, naming the characteristic that was
        // being read.
        EXPECT_NE(r.out.find(std::string(b.message) + "\n  Error in reading LINE CHARACTERISTIC DATA\n  ILCHAR =     1\n"),
                  std::string::npos)
            << r.out;
    }
}

// The segment record carries iseg, ieltyp, nel, ibuoy and sleng, with nea, brkstr and istrain
// optional. How many are given decides defaults and warnings.
TEST_F(ReaderTest, SegmentRecordFieldCounts) {
    // 5 fields: no breaking load, no warning.
    ReadResult r = read_system(vessel_group() + line_group(1, 1) + seg_char_group(1, "1 0 10 0 500") + kEnd);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("WARNING"), std::string::npos);
    // With only five fields, nea defaults to 1, istrain to 2 and brkstr to 0, and no warning is
    // written.
    EXPECT_EQ(mooring_system().nea(1), 1);
    EXPECT_EQ(mooring_system().istrain(1), 2);
    EXPECT_EQ(mooring_system().brkstr(1), 0.0f);

    // 6 fields: the breaking-load warning.
    reset_model_store();
    // Giving nea but stopping before brkstr brings the breaking-load warning, while the read still
    // succeeds.
    r = read_system(vessel_group() + line_group(1, 1) + seg_char_group(1, "1 0 10 0 500 1") + kEnd);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\n  * WARNING *\n    Breaking load is not given for\n"
                         "    line characteristic  1 segment number  1\n"),
              std::string::npos)
        << r.out;

    // 9 fields fail.
    reset_model_store();
    // A ninth field is refused.
    r = read_system(vessel_group() + line_group(1, 1) + seg_char_group(1, "1 0 10 0 500 1 3000 2 9") + kEnd);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("  Error in reading LINE CHARACTERISTIC DATA"), std::string::npos);

    // watfac 0 fails.
    reset_model_store();
    // watfac is the sixth field of the property record.
    r = read_system(vessel_group() + line_group(1, 1) + seg_char_group(1, "1 0 10 0 500 1 3000 2", "1 0.1 1e8 1 1 0 1 0.1") + kEnd);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("     WATFAC is equal to zero, must be less than or greater than zero\n"), std::string::npos);

    // Stress-strain points are refused for finite elements.
    reset_model_store();
    // linpty 3 with nea 2 is refused on the segment record itself, so no property record is given.
    r = read_system(vessel_group() + line_group(1, 1) +
                    "LINE CHARACTERISTICS\n1\n3 20\n1 0 0\n0 10 100 5000 1\n1 0 10 0 500 2 3000 2\n" + kEnd);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find(" ERROR: Stress-strain characteristic not allowed when finite elements method is used.\n"
                         "        (LINPTY =   3.  NEA =  2).\n"),
              std::string::npos)
        << r.out;
}

// Record "1 6 1" is buoy 1 with six force points. The points are z = i and force = 10 i kN. The
// last record is cdh, cdv, bmass, cmh and cmv.
TEST_F(ReaderTest, BuoyForcePoints) {
    std::string six = "BUOY DATA\n1 6 1\n";
    for (int i = 1; i <= 6; ++i) six += std::to_string(i) + " " + std::to_string(10 * i) + "\n";
    six += "2 3 4 1 1\n";
    // Cut the trailing "END\n" (4 characters) so the buoy group lands before END.
    ReadResult r = read_system(minimal_system().substr(0, minimal_system().size() - 4) + six + kEnd);
    ASSERT_EQ(r.status, 0) << r.out;
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_EQ(m.nfz(1), 6);
    // The six z values fill buoy reals 1 to 6. Forces follow from 7, so slot 7 is 10 kN in N. Then
    // come cdh (13), cdv (14), bmass (15), cmh (16) and cmv (17).
    EXPECT_EQ(m.buoy_real(1, 6), 6.0f);
    EXPECT_FLOAT_EQ(m.buoy_real(1, 7), 10.0e3f);
    EXPECT_FLOAT_EQ(m.buoy_real(1, 13), 2.0e3f);  // cdh
    EXPECT_FLOAT_EQ(m.buoy_real(1, 15), 4.0e3f);  // bmass, tonnes to kg
    EXPECT_FLOAT_EQ(m.buoy_real(1, 17), 1.0f);

    // Two drag values leave the mass and added-mass coefficients 0.
    reset_model_store();
    // Buoy 1 has one point at z 0 with force -50 kN, and only the drag pair "2 3".
    r = read_system(vessel_group() + line_group(1, 1) + seg_char_group(1) + "BUOY DATA\n1 1 1\n0 -50\n2 3\n" + kEnd);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FLOAT_EQ(m.fbuoy(1, 1), -50.0e3f);  // a clump weight pulls down
    EXPECT_FLOAT_EQ(m.cdv(1), 3.0e3f);
    EXPECT_EQ(m.bmass(1), 0.0f);

    // Seven points: refused before anything is stored.
    reset_model_store();
    // The count record alone is enough for the refusal; no points are given.
    r = read_system(vessel_group() + line_group(1, 1) + seg_char_group(1) + "BUOY DATA\n1 7 1\n" + kEnd);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("\n  Error in reading BUOY DATA\n  Too many points in force characteristic:  7\n  Maximum is  6\n"),
              std::string::npos)
        << r.out;
    // nfz stays 0, since nothing of the buoy was stored.
    EXPECT_EQ(m.nfz(1), 0);

    // Three drag values are neither form.
    reset_model_store();
    // Three values on the last record match neither the 2-value nor the 5-value form.
    r = read_system(vessel_group() + line_group(1, 1) + seg_char_group(1) + "BUOY DATA\n1 1 1\n0 10\n2 3 4\n" + kEnd);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("  Error reading BUOY DATA\n  IGROUP =     1\n"), std::string::npos) << r.out;
}

// A breaking load can come from the fairlead record's third field or from the segment's brkstr,
// both in kN. After the read, brklin and brkstr are filled in N from whichever applies.
TEST_F(ReaderTest, BreakingLoadCompletion) {
    struct Case {
        const char* name;
        const char* fairlead;  // with or without a line breaking load (kN)
        const char* seg_a;     // segment record with or without brkstr (kN)
        float brklin;          // expected after the read, N
        float brkstr;
    } cases[] = {
        {"line value fills a characteristic without one", "10 0 2500", "1 0 10 0 500 1", 2.5e6f, 2.5e6f},
        {"characteristic value overrules the line", "10 0 2500", "1 0 10 0 500 1 3000 2", 3.0e6f, 3.0e6f},
        {"line without a value takes the characteristic's", "10 0", "1 0 10 0 500 1 3000 2", 3.0e6f, 3.0e6f},
    };
    for (const Case& c : cases) {
        reset_model_store();
        ReadResult r = read_system(vessel_group() + line_group(1, 1, c.fairlead) + seg_char_group(1, c.seg_a) + kEnd);
        EXPECT_EQ(r.status, 0) << c.name << "\n"
                               << r.out;
        EXPECT_FLOAT_EQ(mooring_system().brklin(1), c.brklin) << c.name;
        EXPECT_FLOAT_EQ(mooring_system().brkstr(1), c.brkstr) << c.name;
    }
    // A breaking load on the line record is warned about.
    reset_model_store();
    // The warning is checked on its own; the table above covers the values.
    ReadResult r = read_system(vessel_group() + line_group(7, 1, "10 0 2500") + seg_char_group(1) + kEnd);
    EXPECT_NE(r.out.find("\n  * WARNING *\n  Breaking load is given for line  7\n"
                         "  Breaking load should be given with line  characteristic data\n"),
              std::string::npos)
        << r.out;
}

// inilin chooses the state record. Mode 1 is alfa, tens and xwinch; mode 2 is alfa, xhor and
// xwinch; mode 3 is x1ganc, x2ganc and xwinch. "/" or a missing field takes the default.
TEST_F(ReaderTest, InitialStateRecordByMode) {
    std::string file = vessel_group() + line_group(1, 1, "10 0", "30 / 5", 2) +
                       line_group(2, 1, "10 0", "-500 /", 3) + line_group(3, 1, "10 0", "/ / /", 1) +
                       seg_char_group(1) + kEnd;
    ReadResult r = read_system(file);
    ASSERT_EQ(r.status, 0) << r.out;
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_FLOAT_EQ(m.alfa(1), 30.0f / 57.29578f);
    // The "/" for xhor gives the default 881.8.
    EXPECT_FLOAT_EQ(m.xhor(1), 881.8f);  // default horizontal distance
    EXPECT_FLOAT_EQ(m.xwinch(1), 5.0f);
    // Mode 2 gives no pretension, so tens stays 0.
    EXPECT_EQ(m.tens(1), 0.0f);
    EXPECT_FLOAT_EQ(m.x1ganc(2), -500.0f);
    EXPECT_FLOAT_EQ(m.x2ganc(2), 881.8f);
    // All three fields "/" in mode 1 give the default pretension: 800 kN as 800e3 N.
    EXPECT_FLOAT_EQ(m.tens(3), 800.0e3f);  // default pretension 800 kN
}

TEST_F(ReaderTest, PositionGroup) {
    // The title's runs of blanks collapse to one, and leading and trailing blanks are dropped.
    ReadResult r = read_system("VESSEL POSITION\n  Two   blanks  \n1.5 -2 3 90\n" + line_group(1, 1) + seg_char_group(1) + kEnd);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.x1, 1.5f);
    EXPECT_EQ(r.x2, -2.0f);
    EXPECT_EQ(r.x3, 3.0f);
    // The heading is read in degrees and stored in radians: 90 * pi/180.
    EXPECT_FLOAT_EQ(r.heading, 90.0f * 0.017453292f);
    // "Two blanks" is 10 characters, padded with 62 blanks to 72.
    EXPECT_EQ(r.text, "Two blanks" + std::string(62, ' '));

    reset_model_store();
    // A non-numeric x2 field fails the position record, and X1VES is reported as 0.
    r = read_system("VESSEL POSITION\ntext\n1 2 x 4\n" + kEnd);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("\n     Error in reading VESSEL POSITION DATA\n     X1VES =  0 (m)\n"), std::string::npos) << r.out;
}

// The guards of the fixed tables: each case fails cleanly with a message,
// whatever the range-check switch says, and writes nothing out of bounds
// (the tests also run under the address and undefined-behaviour sanitizers).
TEST_F(ReaderTest, FixedTablesAreGuarded) {
    std::string lines101;
    for (int l = 1; l <= 100; ++l) lines101 += line_group(l, 1);
    lines101 += line_group(100, 1);  // a 101st group
    // Each characteristic uses 2 20 and 20 segments of 5-field records ("j 0 1 0 10": nel 1, sleng
    // 10), so ten of them take exactly 200 slots.
    std::string full_slots;          // ten characteristics of 20 segments fill the 200 slots
    for (int c = 1; c <= 10; ++c) {
        full_slots += "LINE CHARACTERISTICS\n" + std::to_string(c) + "\n2 20\n20 0 0\n0 10 100 5000 1\n";
        for (int j = 1; j <= 20; ++j) full_slots += std::to_string(j) + " 0 1 0 10\n";
        for (int j = 1; j <= 20; ++j) full_slots += std::to_string(j) + " 0.1 1e8 1 1 0.87 1 0.1\n";
    }
    struct Case {
        const char* name;
        std::string file;
        std::string message;
    } cases[] = {
        {"101 LINE DATA groups", vessel_group() + lines101 + seg_char_group(1) + kEnd,
         "  Too many groups of this kind. Maximum is 100"},
        {"line 150", vessel_group() + line_group(150, 1) + kEnd, " Valid range of parameter  1 is ( 1 , 100 )"},
        {"line 40000", vessel_group() + line_group(40000, 1) + kEnd, " Valid range of parameter  1 is ( 1 , 100 )"},
        {"lichar /", vessel_group() + "LINE DATA\n1 / 1 0 1\n10 0\n45 1000 0\n" + kEnd,
         " Valid range of parameter  2 is ( 1 , 100 )"},
        {"lichar 0", vessel_group() + line_group(1, 0) + kEnd, " Valid range of parameter  2 is ( 1 , 100 )"},
        {"ilchar /", vessel_group() + "LINE CHARACTERISTICS\n/\n2 20\n" + kEnd,
         " Valid range of parameter  1 is ( 1 , 100 )"},
        {"npocha 41", vessel_group() + "LINE CHARACTERISTICS\n1\n2 41\n" + kEnd,
         " Valid range of parameter  2 is ( 3 , 40 )"},
        {"nvl 3", vessel_group() + "LINE CHARACTERISTICS\n1\n2 20 3\n" + kEnd,
         " Valid range of parameter  3 is ( 1 , 2 )"},
        {"nseg 21", vessel_group() + "LINE CHARACTERISTICS\n1\n2 20\n21 0 0\n" + kEnd,
         " Valid range of parameter  1 is ( 1 , 20 )"},
        {"201 segment slots", vessel_group() + full_slots + seg_char_group(11) + kEnd,
         " Valid range of parameter  1 is ( 1 , 0 )"},
        {"nea 11", vessel_group() + seg_char_group(1, "1 0 10 0 500 11 3000 2") + kEnd,
         " nea of segment 1 of line characteristic 1 is 11: valid range 1 to 10"},
        {"nel 0", vessel_group() + seg_char_group(1, "1 0 0 0 500") + kEnd,
         " nel (number of elements) of segment 1 of line characteristic 1 is 0: valid range 1 to 1000"},
        {"sleng 0", vessel_group() + seg_char_group(1, "1 0 10 0 0") + kEnd,
         " sleng (segment length) of segment 1 of line characteristic 1 is 0: valid range above 0 to 100000"},
        {"segment buoy 21", vessel_group() + seg_char_group(1, "1 0 10 21 500") + kEnd,
         " ibuoy of segment 1 of line characteristic 1 is 21: valid range 0 to 20"},
        {"buoy 21", vessel_group() + "BUOY DATA\n21 1 1\n" + kEnd, " Valid range of parameter  1 is ( 1 , 20 )"},
        {"nfz /", vessel_group() + "BUOY DATA\n1 / 1\n" + kEnd, " Valid range of parameter  2 is ( 1 , 7 )"},
        {"read stopped by '@'", vessel_group() + "LINE DATA\n@ RANGE OFF\n" + kEnd, "  *** Error in decoding. INDERR =     1 ***"},
    };
    // Every case runs with range checking on and off, and must fail the same way both times.
    for (int irck : {1, 0}) {
        for (Case& c : cases) {
            reset_model_store();
            // The switch is set after the reset, and TearDown restores 1.
            DLG_SET_SWITCH(SW_IRCK, irck);
            ReadResult r = read_system(c.file);
            EXPECT_EQ(r.status, -1) << c.name << " IRCK " << irck << "\n"
                                    << r.out;
            EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << " IRCK " << irck << "\n"
                                                                << r.out;
            // The counts never pass the table sizes, whatever the case.
            EXPECT_LE(mooring_sizes()(MS_NLIN), 100) << c.name;
            EXPECT_LE(mooring_sizes()(MS_SEGUSED), 200) << c.name;
        }
    }
}

// Comment records (starting with '), blank records, leading blanks, repeated blanks inside
// keywords, and commas as field separators must all read like the plain fixture. The comments are
// not reported as skipped lines.
TEST_F(ReaderTest, RecordsAreSqueezedAndCommentsSkipped) {
    std::string file = "' a comment first\n\n   VESSEL    POSITION\n 'x\n  text\n0,0 0 ,0\n" + line_group(1, 1) +
                       "  '  comment inside a group\n" + seg_char_group(1) + "'End of data\n   END\n";
    ReadResult r = read_system(file);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST_F(ReaderTest, ReadErrorIsAFailureNotData) {
    // Unit 190 is not connected: every read returns a positive status.
    e2e::ScratchDir dir;
    const int out = 171;
    ASSERT_EQ(fio::open(out, (dir / "o.txt").string(), {.status = fio::OpenStatus::New}), 0);
    // The caller's variables are passed directly, with no fixture around the call.
    float x1 = 0, x2 = 0, x3 = 0, head = 0;
    std::string text;
    int status = 0;
    READ_SYSTEM_FILE(190, out, x1, x2, x3, head, text, status);
    fio::close(out);
    EXPECT_EQ(status, -1);
    EXPECT_NE(dir.read("o.txt").find(" Error in reading the mooring system file. IOSTAT ="), std::string::npos);
    // A failed read stores no line.
    EXPECT_EQ(mooring_sizes()(MS_NLIN), 0);
}

// RECHCK on a store set up by hand.
TEST_F(ReaderTest, ReferenceCheck) {
    e2e::ScratchDir dir;
    const int out = 170;
    ASSERT_EQ(fio::open(out, (dir / "o.txt").string(), {.status = fio::OpenStatus::New}), 0);
    MOORING_SYSTEM& m = mooring_system();
    for (int i = 1; i <= 3; ++i) {
        m.line_list(i) = i + 10;
        m.lichar(i + 10) = 4;
    }
    m.line_list(4) = 20;
    m.lichar(20) = 0;  // a characteristic 0 is a broken reference too
    // ibuoy 0 on segment 1 means no buoy, so it is not reported.
    m.ibuoy(1) = 0;
    m.ibuoy(2) = 2;  // slot 2 is above NUSED: not checked
    // Starting from 5 shows that RECHCK writes the status rather than leaving it.
    int status = 5;
    RECHCK(out, 4, 100, 3, 1, 1, status);
    fio::close(out);
    EXPECT_EQ(status, -1);
    const std::string o = dir.read("o.txt");
    // One message per broken line, in list order, and nothing about the buoys.
    EXPECT_EQ(o,
              "\n ** Line 11 is using line characteristics  4\n     Data for this characteristics has not been read\n"
              "\n ** Line 12 is using line characteristics  4\n     Data for this characteristics has not been read\n"
              "\n ** Line 13 is using line characteristics  4\n     Data for this characteristics has not been read\n"
              "\n ** Line 20 is using line characteristics  0\n     Data for this characteristics has not been read\n");

    status = 5;
    // With zero counts nothing is checked, and the status becomes 0.
    RECHCK(6, 0, 100, 0, 0, 0, status);
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace talvex::test::reader_tests
