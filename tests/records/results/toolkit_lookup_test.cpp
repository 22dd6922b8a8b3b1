// ctest-labels: results_core
// The toolkit's slot table and opening, the number-model report, the
// catalogue of predefined data groups, the two lookups and the status table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/fio/fio.hpp"
#include "results_fixture.hpp"

namespace toolkit_lookup_tests {

using namespace brakor;
using results_test::ResultsTest;

namespace {

std::string slot_description(int k) { return toolkit_file_slots().description[static_cast<std::size_t>(k)]; }
int slot_state(int k) { return toolkit_file_slots().state[static_cast<std::size_t>(k)]; }
// Descriptions are stored blank-padded; only trailing blanks are removed.
std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST_F(ResultsTest, ToolkitTurnsTenCdArraysIntoThirtyAndKeepsItsOwnSlots) {
    // Ten CD arrays are raised to 30, as the status and NCDA show.
    int ncda = 10, status = 99;
    const int cd[2] = {30, 31};
    const int units[2] = {21, -22};
    ZVFTOL(msg_.unit(), out_.unit(), ncda, cd, 2, units, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ncda, 30);
    EXPECT_EQ(dhs_control().NCDA, 30);
    for (int k = 1; k <= 30; ++k) {
        // Slots 7 to 10 are kept for the toolkit; the other 26 of the first 30 are free to lend.
        const bool kept = k >= 7 && k <= 10;
        EXPECT_EQ(slot_state(k), kept ? SLOT_KEPT : SLOT_FREE) << k;
        EXPECT_EQ(trim(slot_description(k)), kept ? "INTERNAL ZVFTOOL ARRAY" : "FREE") << k;
    }
    // Slots past the 30 CD arrays are not opened.
    for (int k = 31; k <= 99; ++k) EXPECT_EQ(trim(slot_description(k)), "NOT OPENED") << k;
    // The MD-file table keeps the absolute units.
    EXPECT_EQ(toolkit_file_slots().NMD, 2);
    // Unit -22 is kept as 22.
    EXPECT_EQ(toolkit_file_slots().unit[2], 22);
    EXPECT_EQ(TOOLKIT_OPEN_COUNT(), 1);
    EXPECT_NE(messages().find("Zvftool    version 8.3-10   19-MAR-2019"), std::string::npos) << messages();
}

TEST_F(ResultsTest, ToolkitWithSixtyCdArraysLendsOnlyTheFreeOnes) {
    ASSERT_EQ(open_toolkit(60), 0);
    for (int k = 1; k <= 99; ++k) {
        std::string want = "NOT OPENED";
        // With 60 arrays: 1 to 9 and 51 to 60 free, 11 to 44 used by BRAKOR, 10 and 45 to 50 kept
        // by the toolkit.
        if (k <= 9 || (k >= 51 && k <= 60)) want = "FREE";
        if (k >= 11 && k <= 44) want = "INTERNAL BRAKOR ARRAY";
        if (k == 10 || (k >= 45 && k <= 50)) want = "INTERNAL ZVFTOOL ARRAY";
        EXPECT_EQ(trim(slot_description(k)), want) << k;
    }
}

TEST_F(ResultsTest, ToolkitRefusesTooManyMdFilesAndAFailedStart) {
    int ncda = 30, status = 0;
    const int cd[2] = {30, 31};
    std::vector<int> units(100, 0);
    // 100 MD-files exceed the maximum of 99 and give -1, yet the open is counted.
    ZVFTOL(msg_.unit(), out_.unit(), ncda, cd, 100, units, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(TOOLKIT_OPEN_COUNT(), 1);
    // The mode word is even, but the refused open was counted: nothing more is set up.
    TOOLKIT_SET_MODE(1);
    ZVFTOL(msg_.unit(), out_.unit(), ncda, cd, 26, units, status);
    EXPECT_EQ(status, -3);
    EXPECT_EQ(TOOLKIT_OPEN_COUNT(), 2);
    const std::string m = messages();
    EXPECT_NE(m.find("*****   TOO MANY MD-FILES SPECIFIED     *****"), std::string::npos) << m;
    EXPECT_NE(m.find("NMD=     100, MAX=    99"), std::string::npos) << m;
    EXPECT_NE(m.find("*****    CANNOT INITIATE I/O SYSTEM     *****"), std::string::npos) << m;
    EXPECT_NE(m.find("*****        (  BRAKOR/DHS  )           *****"), std::string::npos) << m;
    EXPECT_NE(m.find("ERROR RETURN FROM ZVFTOL, ERROR FLAG =     -3"), std::string::npos) << m;
}

TEST_F(ResultsTest, SecondOpenWithEvenModeWordDoesNothing) {
    ASSERT_EQ(open_toolkit(30), 0);
    int lent = 0, st = 0;
    // A slot is lent first, to check that the second open leaves it alone.
    TOOLKIT_SLOT_ALLOCATE("PTAB73", "POINTER TABLE W1MOTION", lent, st);
    ASSERT_EQ(st, 0);
    int ncda = 60, status = 5;
    const int cd[2] = {30, 31};
    const int units[1] = {21};
    // The toolkit is already open, so the call changes nothing: status stays 5, NCDA stays 30 and
    // the count stays 1.
    ZVFTOL(msg_.unit(), out_.unit(), ncda, cd, 1, units, status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(TOOLKIT_OPEN_COUNT(), 1);
    EXPECT_EQ(slot_state(lent), SLOT_LENT);
    EXPECT_EQ(dhs_control().NCDA, 30);
}

TEST_F(ResultsTest, SlotsAreLentReleasedAndFound) {
    ASSERT_EQ(open_toolkit(30), 0);
    int a = 0, b = 0, st = 0;
    TOOLKIT_SLOT_ALLOCATE("PTAB73", "POINTER TABLE W1MOTION", a, st);
    // Allocation takes the lowest free slot: 1, then 2.
    EXPECT_EQ(a, 1);
    TOOLKIT_SLOT_ALLOCATE("OTHER", "SOMETHING", b, st);
    EXPECT_EQ(b, 2);
    // Found by the start of its description, whole description returned.
    std::string d = "POINTER TABLE";
    int slot = 0;
    // A prefix of the description finds slot 1 and d is overwritten with the full text padded to
    // 50.
    TOOLKIT_SLOT_FIND("PTAB73", d, slot, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(d, padded("POINTER TABLE W1MOTION", 50));
    d = "POINTER TABLE";
    slot = 0;
    TOOLKIT_SLOT_FIND("OTHER", d, slot, st);
    // The search is also by owner, so owner OTHER does not find PTAB73's table and answers 1.
    EXPECT_EQ(st, 1);
    // Release of -1 frees lent slots only.
    TOOLKIT_SLOT_RELEASE(-1, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(slot_state(1), SLOT_FREE);
    EXPECT_EQ(slot_state(2), SLOT_FREE);
    EXPECT_EQ(slot_state(7), SLOT_KEPT);
    EXPECT_EQ(slot_state(31), SLOT_NOT_OPENED);
    struct Case {
        int slot, status;
    };
    // 0 and 100 are out of range (-1), 10 is kept (-2), and 3 is already free (1).
    for (const Case& c : {Case{0, -1}, Case{100, -1}, Case{10, -2}, Case{3, 1}}) {
        TOOLKIT_SLOT_RELEASE(c.slot, st);
        EXPECT_EQ(st, c.status) << c.slot;
    }
    // With no free slot the allocation fails and leaves the slot argument.
    for (int k = 1; k <= 99; ++k) toolkit_file_slots().state[static_cast<std::size_t>(k)] = SLOT_KEPT;
    int none = 77;
    TOOLKIT_SLOT_ALLOCATE("PTAB73", "X", none, st);
    EXPECT_EQ(st, -1);
    // The slot argument keeps its old value 77 when allocation fails.
    EXPECT_EQ(none, 77);
}

TEST(ResultsToolkit, IdentificationTextsAreCutOrPadded) {
    // Each field is filled to the length of the string passed in: cut if longer, blank-padded if
    // shorter.
    std::string id(7, ' '), title(30, ' '), version(10, ' '), s1(3, 'x'), s2(2, 'y'), date(11, ' ');
    TOOLKIT_VERSION_IDENT(id, title, version, s1, s2, date);
    EXPECT_EQ(id, "ZVFTOOL");
    EXPECT_EQ(title, "Vandu Interface File Toolkit  ");
    EXPECT_EQ(version, "8.3-10    ");
    // s1 and s2 are blanked whatever they held.
    EXPECT_EQ(s1, "   ");
    EXPECT_EQ(s2, "  ");
    EXPECT_EQ(date, "19-MAR-2019");
}

TEST(ResultsToolkit, NumberModelReportShowsTheSinglePrecisionLimitAndTheWrappedValue) {
    const std::string text = e2e::captured([](int unit) { NUMERIC_MODEL_REPORT(unit); });
    // 2^24 = 16777216 is the largest integer a single-precision real holds exactly.
    EXPECT_NE(text.find("     Accurate int(real):   16777216"), std::string::npos) << text;
    // 9 * 10^9 wraps in 32 bits: 9,000,000,000 - 2 x 4,294,967,296 = 410,065,408.
    EXPECT_NE(text.find("     VALUE 9*10** 9 :           410065408"), std::string::npos) << text;
    EXPECT_NE(text.find("     VALUE 9*10** 8 :           900000000"), std::string::npos) << text;
    EXPECT_NE(text.find("     DIGITS(x)       :         24"), std::string::npos) << text;
    // 2^-23 is about 0.11921E-06, the single-precision epsilon.
    EXPECT_NE(text.find("     EPSILON(xd)     :   0.11921E-06"), std::string::npos) << text;
    EXPECT_NE(text.find("     HUGE(id)        :           2147483647"), std::string::npos) << text;
}

TEST(ResultsCatalogue, HoldsTheNamesInSlotOrderWithBlanks) {
    const auto& cat = DATA_GROUP_CATALOGUE();
    std::set<std::string> names;
    int blanks = 0;
    for (const auto& s : cat) {
        if (std::string(s.name) == "        ") {
            ++blanks;
            EXPECT_EQ(s.code, 0);
        } else {
            EXPECT_TRUE(names.insert(s.name).second) << s.name;
        }
    }
    // 154 distinct names and 46 blank slots make 200 slots, indexed 0 to 199.
    EXPECT_EQ(names.size(), 154U);
    EXPECT_EQ(blanks, 46);
    EXPECT_STREQ(cat[0].name, "IDENT   ");
    EXPECT_EQ(cat[0].code, 20);
    EXPECT_STREQ(cat[43].name, "        ");
    EXPECT_STREQ(cat[44].name, "BEUVLO  ");
    EXPECT_STREQ(cat[199].name, "RDSOIDSP");
    EXPECT_EQ(cat[199].code, 1);
}

class Lookup : public ResultsTest {
protected:
    // A group record g on file f with code.
    void define(int g, const std::string& name, int file, int code) {
        auto& t = result_file_table();
        const int IND = group_index(g);
        t.group_name(IND) = padded(name, 8);
        t.G(IND, IFTAB) = file;
        t.G(IND, NRTAB) = code;
        t.NGROUP = std::max(t.NGROUP, g);
    }
    // Puts the input file in slot 1 and the output file in slot 2, both of kind BRAKOR.
    void slots(int in_file, int out_file) {
        auto& t = result_file_table();
        t.number[1] = in_file;
        t.kind[1] = padded("BRAKOR", 11);
        t.number[2] = out_file;
        t.kind[2] = padded("BRAKOR", 11);
        t.input_slot = 1;
        t.output_slot = 2;
    }
};

TEST_F(Lookup, AnswersByFileCatalogueAndCode) {
    struct Case {
        const char* name;
        bool write;
        int IND, NREF, ITYPE, IERR;
    };
    // With no file selected.
    int IND = 9, NREF = 9, ITYPE = 9, IERR = 9;
    // With no file selected, the catalogue still gives W1MOTION's NREF, and IERR 7309 reports it
    // was not found on a file.
    DATA_GROUP_LOOKUP("W1MOTION", IND, NREF, ITYPE, IERR);
    EXPECT_EQ(IND, 0);
    EXPECT_EQ(NREF, 2);
    EXPECT_EQ(ITYPE, 0);
    EXPECT_EQ(IERR, 7309);

    slots(1, 2);
    define(1, "W1MOTION", 1, 2);
    define(2, "W1MOTION", 2, 22);
    define(3, "ABCDEFGH", 1, 231);
    define(5, "ONLYOUT", 2, 3);
    // The code's units digit gives NREF and its tens digit ITYPE: 22 gives 2 and 2, and 231 gives
    // 1 and 3.
    const Case cases[] = {
        {"W1MOTION", false, group_index(1), 2, 0, 0},
        {"W1MOTION", true, group_index(2), 2, 2, 0},
        {"ABCDEFGH", false, group_index(3), 1, 3, 0},  // code 231: hundreds not returned
        {"ABCDEFGH", true, 0, 1, 3, 7309},             // only on the input: its code
        {"ONLYOUT", false, group_index(5), 3, 0, 0},   // input first, then output
        {"NOSUCHGR", false, 0, 0, 0, 7331},
        {"NOSUCHGR", true, 0, 0, 0, 7331},
        {"        ", false, 0, 0, 0, 7331},
        {"TDNODE", true, 0, 1, 4, 7309},
    };
    for (const Case& c : cases) {
        IND = NREF = ITYPE = IERR = -5;
        if (c.write)
            DATA_GROUP_LOOKUP_W(c.name, IND, NREF, ITYPE, IERR);
        else
            DATA_GROUP_LOOKUP(c.name, IND, NREF, ITYPE, IERR);
        EXPECT_EQ(IND, c.IND) << c.name << c.write;
        EXPECT_EQ(NREF, c.NREF) << c.name << c.write;
        EXPECT_EQ(ITYPE, c.ITYPE) << c.name << c.write;
        EXPECT_EQ(IERR, c.IERR) << c.name << c.write;
    }
    // A free record never matches, even with the name of a group.
    auto& t = result_file_table();
    // A blank name frees record 1.
    t.group_name(group_index(1)) = std::string(8, ' ');
    // Resetting read_cache makes the lookup search again instead of reusing record 1.
    t.read_cache = 0;
    DATA_GROUP_LOOKUP("W1MOTION", IND, NREF, ITYPE, IERR);
    EXPECT_EQ(IND, group_index(2));  // the output file's group
}

TEST_F(Lookup, TraceLinesAndTheBlankNameLine) {
    slots(1, 2);
    define(1, "W1MOTION", 1, 2);
    auto& t = result_file_table();
    int IND, NREF, ITYPE, IERR;
    // At trace 3 only the blank-name line is printed; trace 4 adds a line for each lookup.
    t.trace = 3;
    DATA_GROUP_LOOKUP("W1MOTION", IND, NREF, ITYPE, IERR);
    DATA_GROUP_LOOKUP_W("        ", IND, NREF, ITYPE, IERR);
    t.trace = 4;
    DATA_GROUP_LOOKUP("W1MOTION", IND, NREF, ITYPE, IERR);
    DATA_GROUP_LOOKUP("AMDMASS", IND, NREF, ITYPE, IERR);
    DATA_GROUP_LOOKUP("ZZZZZZZZ", IND, NREF, ITYPE, IERR);
    const std::string p = printed();
    EXPECT_EQ(p,
              "     Data group name is blank, IDGR:         \n"
              "     Pointer table, IDGR: W1MOTION  IND:   1  NREF: 2  IREC: 0\n"
              "     Predefined data group, IDGR: AMDMASS   NREF: 3  IREC: 0\n"
              "     Unknown data group type, IDGR: ZZZZZZZZ\n");
}

TEST(ResultsStatus, TableHoldsEachCodeOnce) {
    std::set<int> codes;
    // Each code may appear only once in the status table.
    for (const auto& s : result_status_table()) EXPECT_TRUE(codes.insert(s.code).second) << s.code;
    EXPECT_EQ(result_status_text(7341), "MD-file holds no results");
    EXPECT_EQ(result_status_text(-7346).substr(0, 27), "superelement data not found");
    // An unknown code gives an empty text.
    EXPECT_EQ(result_status_text(1234), "");
    const std::string line = e2e::captured([](int unit) {
        // The error line goes to the unit in dhs_control().IW, here the captured one.
        dhs_control().IW = unit;
        result_error_line("GRES73", -7306);
    });
    EXPECT_EQ(line, " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7306\n");
}

}  // namespace

}  // namespace toolkit_lookup_tests
