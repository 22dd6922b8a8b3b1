// ctest-labels: model_reader
// The field parser: separators, defaults, ranges and the fixed-table guard,
// decoding errors and their report.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/dlg_switches.hpp"
#include "model/reader_fixture.hpp"
#include "model/system_reader.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace talvex::parse_tests {
namespace {

struct Parsed {
    int status = 0;
    ParseWork work;
    std::string out;
};

// Fields: 1 I (default 7, range 1..100), 2 R (default 2.5, range -10..10),
// 3 C, 4 R (default 0, range 0..1000, guarded) unless `guard4` is false.
Parsed parse(const std::string& record, int n, int irck = 1, bool guard4 = true, int inderr = 12) {
    test::reset_dialogue_switches();
    DLG_SET_SWITCH(SW_IRCK, irck);
    e2e::ScratchDir dir;
    const int out = 160;
    EXPECT_EQ(fio::open(out, (dir / "out.txt").string(), {.status = fio::OpenStatus::New}), 0);
    Parsed p;
    p.work.set_int(1, 7, 1.0f, 100.0f);
    p.work.set_real(2, 2.5f, -10.0f, 10.0f);
    p.work.set_text(3);
    p.work.texts[2] = "default";
    p.work.set_real(4, 0.5f, 0.0f, 1000.0f, guard4);
    PARSE_DATA_RECORD(record, inderr, out, n, p.work, p.status);
    fio::close(out);
    p.out = dir.read("out.txt");
    test::reset_dialogue_switches();
    return p;
}

TEST(ParseDataRecord, FieldsDefaultsAndSeparators) {
    struct Case {
        const char* record;
        int n;
        int i1;
        float r2;
        const char* c3;
        float r4;
    } cases[] = {
        {"3 4.5 ABC 12", 4, 3, 4.5f, "ABC             ", 12.0f},
        {"  3,4.5 , ABC,12", 4, 3, 4.5f, "ABC             ", 12.0f},  // blanks and commas
        {"/ / / /", 4, 7, 2.5f, "default", 0.5f},                     // "/" keeps every default
        {"3", 4, 3, 2.5f, "default", 0.5f},                           // missing trailing fields
        {"3,,XYZ", 4, 3, 2.5f, "XYZ             ", 0.5f},             // empty field keeps default
        {"1E1 -1.5E0 A 1E2", 4, 10, -1.5f, "A               ", 100.0f},
        {"3 4.5 VERYLONGTEXTFIELD12345 1", 4, 3, 4.5f, "VERYLONGTEXTFIEL", 1.0f},
        {"3 4.5 A 1 9 9 9 9 9 9 9 9 9", 4, 3, 4.5f, "A               ", 1.0f},  // 13 fields
        {"3 4.5 A 1 junk", 2, 3, 4.5f, "default", 0.5f},                        // only n fields are looked at
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.record, c.n);
        EXPECT_EQ(p.status, 0) << c.record;
        EXPECT_EQ(p.work.ival(1), c.i1) << c.record;
        EXPECT_EQ(p.work.rval(2), c.r2) << c.record;
        EXPECT_EQ(p.work.texts[2], c.c3) << c.record;
        EXPECT_EQ(p.work.rval(4), c.r4) << c.record;
        EXPECT_EQ(p.out, "") << c.record;
        // Only the array of the field's type is written.
        EXPECT_EQ(p.work.rval(1), 0.0f) << c.record;
        EXPECT_EQ(p.work.ival(2), 0) << c.record;
    }
}

TEST(ParseDataRecord, TextBeyondColumn80IsIgnored) {
    std::string rec = "3 4.5 A";
    rec.resize(79, ' ');
    rec += "5";   // column 80: field 4
    rec += "xx";  // columns 81.. are not parsed
    Parsed p = parse(rec, 4);
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.work.rval(4), 5.0f);
}

TEST(ParseDataRecord, RangeWarningOnlyWithRangeCheckOn) {
    // Field 2 (plausibility range -10..10) given 50.
    Parsed on = parse("3 50 A 1", 4, 1);
    EXPECT_EQ(on.status, -1);
    EXPECT_EQ(on.work.ival(1), 7) << "nothing of a bad record is stored";
    EXPECT_EQ(on.work.rval(2), 2.5f);
    EXPECT_NE(on.out.find(" ** WARNING ** \n Valid range of parameter  2 is ( -10 , 10 )\n"),
              std::string::npos)
        << on.out;
    EXPECT_NE(on.out.find("\n  *** Error in decoding. INDERR =    12 ***\n\n"
                          "      The string looks like this :\n 3 50 A 1\n\n"),
              std::string::npos)
        << on.out;

    Parsed off = parse("3 50 A 1", 4, 0);
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(off.work.rval(2), 50.0f);
    EXPECT_EQ(off.out, "");
}

TEST(ParseDataRecord, GuardedFieldIsCheckedWhateverTheSwitch) {
    // Field 4 (0..1000) sizes a table: refused with IRCK 0 as well.
    Parsed p = parse("3 1 A 2000", 4, 0);
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.work.ival(1), 7);
    EXPECT_NE(p.out.find(" Valid range of parameter  4 is ( 0 , 1000 )"), std::string::npos) << p.out;

    // ... also when the field keeps a default that is outside its range.
    test::reset_dialogue_switches();
    e2e::ScratchDir dir;
    ASSERT_EQ(fio::open(161, (dir / "o.txt").string(), {.status = fio::OpenStatus::New}), 0);
    DLG_SET_SWITCH(SW_IRCK, 0);
    ParseWork w;
    w.set_int(1, -1, 1.0f, 100.0f, true);
    int st = 0;
    PARSE_DATA_RECORD("/", 1, 161, 1, w, st);
    EXPECT_EQ(st, -1);
    st = 0;
    PARSE_DATA_RECORD("0 1", 1, 161, 2, w, st);  // a short record: field 1 given 0
    EXPECT_EQ(st, -1);
    fio::close(161);
    test::reset_dialogue_switches();

    // Not guarded: the same value passes with IRCK 0.
    EXPECT_EQ(parse("3 1 A 2000", 4, 0, false).status, 0);
}

TEST(ParseDataRecord, DecodingFailures) {
    struct Case {
        const char* record;
        const char* why;
    } cases[] = {
        {"3 abc A 1", "a word that is no number"},
        {"3.x 1 A 1", "trailing garbage"},
        {"3E10 1 A 1", "an integer beyond 32 bits"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.record, 4, 0, true, 123456);
        EXPECT_EQ(p.status, -1) << c.why;
        EXPECT_NE(p.out.find("  *** Error in decoding. INDERR =123456 ***"), std::string::npos) << c.why;
        EXPECT_EQ(p.out.find("WARNING"), std::string::npos) << c.why;
        EXPECT_EQ(p.work.ival(1), 7) << c.why;
    }
    // A large integer within 32 bits is decoded, so a range check sees it.
    Parsed big = parse("40000 1 A 1", 4, 1);
    EXPECT_EQ(big.status, -1);
    EXPECT_NE(big.out.find(" Valid range of parameter  1 is ( 1 , 100 )"), std::string::npos);
}

TEST(ParseDataRecord, RecordsThatHoldNoData) {
    for (const char* rec : {"", "    ", "'comment", "@ RANGE OFF"}) {
        Parsed p = parse(rec, 4);
        EXPECT_EQ(p.status, 1) << "'" << rec << "'";
        EXPECT_EQ(p.work.ival(1), 7);
        EXPECT_EQ(p.out, "");
    }
    // Where data must stand, such a record is a decoding error.
    e2e::ScratchDir dir;
    ASSERT_EQ(fio::open(162, (dir / "o.txt").string(), {.status = fio::OpenStatus::New}), 0);
    ParseWork w;
    w.set_int(1, 5, 1.0f, 10.0f);
    int st = 0;
    PARSE_DATA_FIELDS("@ HELP", 3, 162, 1, w, st);
    fio::close(162);
    EXPECT_EQ(st, -1);
    EXPECT_NE(dir.read("o.txt").find("  *** Error in decoding. INDERR =     3 ***"), std::string::npos);
}

}  // namespace
}  // namespace talvex::parse_tests
