// The long-term result store: picking items from the menu, and the
// response and identification files, whose value records are checked
// against gfortran writing the same values through the same format.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "services/lts.hpp"
#include "support/dialogue_harness.hpp"

namespace lts_store_tests {

using namespace talvex;
using namespace dlgtest;

namespace {

// Seven values, each matched by position to a name below. 0.001 and 1.0e6 come out in exponent
// form and the others in fixed form in the expected records.
const std::vector<float> kValues{1.0f, -2.5f, 1234.5f, 0.001f, 1.0e6f, 0.0f, 12345.67f};
const std::vector<std::string> kNames{"Wind force surge, kN", "Wind force sway, kN", "Total moment roll,  kNm",
                                      "Offset, m", "Line 1 tension, kN", "Heading, deg",
                                      "Max tension, kN"};

// The saved list, its count and the chosen file names are shared state, so they are reset before
// and after each test.
class Lts : public LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_lts();
    }
    void TearDown() override {
        reset_lts();
        LineMode::TearDown();
    }
    // Appends after the entries already saved, at position count, so two calls build one list. The
    // names vector must have at least as many entries as values.
    static void save(const std::vector<float>& values, const std::vector<std::string>& names) {
        LtsSavedValues& l = lts_saved_values();
        for (std::size_t i = 0; i < values.size(); ++i) {
            l.values[static_cast<std::size_t>(l.count)] = values[i];
            l.names[static_cast<std::size_t>(l.count)] = names[i];
            ++l.count;
        }
    }
    // What gfortran writes for the values with n values per record.
    std::string oracle(int per_record, const std::vector<float>& values) {
        e2e::ScratchDir side;
        std::ostringstream in;
        in.precision(9);
        in << per_record << " " << values.size() << "\n";
        for (float v : values) in << v << "\n";
        side.write("in.txt", in.str());
        const std::string cmd = std::string("\"") + ORACLE_DIR + "/oracle_lts_record_format\" < \"" +
                                (side / "in.txt").string() + "\" > \"" + (side / "out.txt").string() + "\"";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return side.read("out.txt");
    }
    // The line is two blanks, the position right-aligned in three columns, two more blanks, and
    // the name padded to 64 characters. Position 1 gives "    1  " before the name.
    static std::string id_line(int position, const std::string& name) {
        std::string p = std::to_string(position);
        return "  " + std::string(3 - p.size(), ' ') + p + "  " + name + std::string(64 - name.size(), ' ') +
               "\n";
    }
    // rfind with start 0 can only match at the beginning, so this counts listing lines that start
    // with prefix.
    int count_lines_starting(const std::string& prefix) {
        int n = 0;
        for (const auto& l : lis_lines())
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(Lts, FirstStoreWritesTheResponseAndIdentificationFiles) {
    // Three empty answers take the defaults: RES.DAT, 5 values per record and ID_RES.DAT.
    start("\n\n\n");
    save(kValues, kNames);
    LTS_STORE(6, 31, 32);
    // The records, by hand from the G13.5 rules, and by gfortran.
    const std::string expected =
        "    1.0000      -2.5000       1234.5      0.10000E-02  0.10000E+07\n"
        "    0.0000       12346.    \n";
    // With 5 per record, the seven values fill one record of five and a second record of two.
    EXPECT_EQ(oracle(5, kValues), expected);
    // The response unit 31 is still open after the store, so it is flushed before reading.
    fio::flush_all();
    EXPECT_EQ(dir.read("RES.DAT"), expected);
    std::string id;
    for (std::size_t i = 0; i < kNames.size(); ++i) id += id_line(static_cast<int>(i + 1), kNames[i]);
    EXPECT_EQ(dir.read("ID_RES.DAT"), id);
    EXPECT_EQ(id.substr(0, 27), "    1  Wind force surge, kN");
    EXPECT_FALSE(fio::inquire_unit(32).connected);
    EXPECT_TRUE(fio::inquire_unit(31).connected);
    EXPECT_EQ(lts_saved_values().count, 0);
    EXPECT_EQ(lts_saved_values().response_name, "RES.DAT");
    EXPECT_EQ(lts_saved_values().id_name, "ID_RES.DAT");
}

TEST_F(Lts, SecondStoreAppendsItsBlockAndOnlyAsksTheIdentificationName) {
    // First store: name LT.DAT, 3 per record; second: other answers that
    // do not count, and an identification name that opens nothing.
    start("LT.DAT\n3\n\nOTHER.DAT\n\nZZZ.DAT\n");
    // The first three answers serve the first store. The second store gets OTHER.DAT, an empty
    // answer and ZZZ.DAT, yet its values still go to LT.DAT at 3 per record, and the
    // identification file keeps only the first store's names.
    save(kValues, kNames);
    LTS_STORE(6, 31, 32);
    const std::vector<float> second{-7.25f, 99999.0f, 1.0e-12f, 3.0f};
    save(second, {"a", "b", "c", "d"});
    LTS_STORE(6, 31, 32);
    fio::flush_all();
    EXPECT_EQ(dir.read("LT.DAT"), oracle(3, kValues) + oracle(3, second));
    EXPECT_FALSE(dir.exists("OTHER.DAT"));
    EXPECT_FALSE(dir.exists("ZZZ.DAT"));
    EXPECT_FALSE(dir.exists("RES.DAT"));
    std::string id;
    for (std::size_t i = 0; i < kNames.size(); ++i) id += id_line(static_cast<int>(i + 1), kNames[i]);
    EXPECT_EQ(dir.read("ID_LT.DAT"), id);
    // Both stores asked all three questions; the second with the first
    // store's answers as defaults.
    EXPECT_EQ(count_lines_starting(" Response file "), 2);
    EXPECT_EQ(count_lines_starting(" Values per record"), 2);
    EXPECT_EQ(count_lines_starting(" File for identification of stored data"), 2);
    // The defaults shown in brackets are the first store's answers.
    EXPECT_TRUE(lis_has(" Response file                        ( LT.DAT           ) : OTHER.DAT")) << lis();
    EXPECT_TRUE(lis_has(" Values per record                    (                3 ) : ")) << lis();
    EXPECT_TRUE(lis_has(" Old 1  (ID_LT.DAT" + std::string(63, ' ') + ")")) << lis();
}

TEST_F(Lts, ResponseFileThatCannotBeOpenedKeepsTheList) {
    // A directory under the response name makes the open fail.
    std::filesystem::create_directory(dir / "RESDIR");
    start("RESDIR\n\n\n\n\n");
    save(kValues, kNames);
    LTS_STORE(6, 31, 32);
    EXPECT_EQ(lts_saved_values().count, 7);
    EXPECT_FALSE(fio::inquire_unit(31).connected);
    const auto v = lis_lines();
    std::size_t at = 0;
    while (at < v.size() && v[at] != " *********** ERROR  4 in FILADM ************") ++at;
    ASSERT_LT(at, v.size()) << lis();
    std::size_t tail = at;
    while (tail < v.size() && v[tail] != " *** ERROR *** in routine LTS_STORE") ++tail;
    ASSERT_LT(tail + 1, v.size()) << lis();
    EXPECT_EQ(v[tail - 1], "");
    EXPECT_EQ(v[tail + 1], " Opening of file: RESDIR failed");
    // A later store still writes the values (to the default name).
    LTS_STORE(6, 31, 32);
    fio::flush_all();
    EXPECT_EQ(dir.read("RES.DAT"), oracle(5, kValues));
    EXPECT_EQ(lts_saved_values().count, 0);
}

// With the flag off, the call returns 0 at once; with it on but no items, there is nothing to
// offer. Neither case prints a menu or reads the scripted 1, and the list stays empty.
TEST_F(Lts, NothingToPickWhenTheFlagIsOffOrNoItems) {
    start("1\n");
    int status = -5;
    LTS_PICK_ITEMS(kValues, kNames, status);
    EXPECT_EQ(status, 0);
    LTS_SET_FLAG(-1);
    EXPECT_EQ(LTS_ACTIVE(), -1);
    status = -5;
    LTS_PICK_ITEMS({}, {}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lts_saved_values().count, 0);
    EXPECT_EQ(lis(), "");
}

TEST_F(Lts, PicksAppendTheChosenItemsUntilReturn) {
    start("3\n3\nline 1\n0\n");
    LTS_SET_FLAG(-1);
    int status = -5;
    LTS_PICK_ITEMS(kValues, kNames, status);
    EXPECT_EQ(status, 0);
    const LtsSavedValues& l = lts_saved_values();
    ASSERT_EQ(l.count, 3);
    EXPECT_EQ(l.values[0], kValues[2]);
    EXPECT_EQ(l.values[1], kValues[2]);
    EXPECT_EQ(l.values[2], kValues[4]);
    // Names are kept padded, so they are compared after trimming.
    EXPECT_EQ(rtrim(l.names[1]), kNames[2]);
    EXPECT_EQ(rtrim(l.names[2]), kNames[4]);
    EXPECT_TRUE(lis_has(" I->  PICK ONE ITEM FOR SAVING ; Return = End input"));
    EXPECT_TRUE(lis_has(" I      0 : Return"));
    EXPECT_TRUE(lis_has(" I      7 : Max tension, kN"));
}

TEST_F(Lts, MenuOffersOnlyWhatTheListHasRoomFor) {
    std::vector<float> values(27);
    std::vector<std::string> names(27);
    for (int i = 0; i < 27; ++i) {
        values[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
        names[static_cast<std::size_t>(i)] = "item " + std::to_string(i + 1);
    }
    start("0\n");
    LTS_SET_FLAG(-1);
    // 1995 of the 2000 places are taken, so the menu lists only the first five items and nothing
    // is picked.
    lts_saved_values().count = 1995;
    int status = -5;
    LTS_PICK_ITEMS(values, names, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(lis_has(" I      5 : item 5"));
    EXPECT_FALSE(lis_has(" I      6 : item 6"));
    EXPECT_EQ(lts_saved_values().count, 1995);
}

TEST_F(Lts, PickingEndsWhenTheListBecomesFull) {
    start("1\n1\n");
    LTS_SET_FLAG(-1);
    // With one place left, the menu offers only item 1. The first pick fills the list, the message
    // is printed, and picking ends without reading the second 1.
    lts_saved_values().count = 1999;
    int status = -5;
    LTS_PICK_ITEMS(kValues, kNames, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lts_saved_values().count, 2000);
    EXPECT_EQ(lts_saved_values().values[1999], kValues[0]);
    EXPECT_TRUE(lis_has(" I      1 : Wind force surge, kN"));
    EXPECT_FALSE(lis_has(" I      2 : Wind force sway, kN"));
    EXPECT_TRUE(lis_has(" ** Long-term list is full: 2000 values saved **"));
    // The second answer is left for the next question.
    std::string line(10, ' ');
    int st = 0;
    // Reading from the console-input unit shows that the unused answer is still waiting.
    KOLPRL(DLG_GET_SWITCH(SW_CON_IN), line, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(rtrim(line), "1");
    // A full list refuses the next pick call at once.
    status = 0;
    LTS_PICK_ITEMS(kValues, kNames, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(lts_saved_values().count, 2000);
}

TEST_F(Lts, AbortedPickMenuPassesItsStatusOn) {
    start("");
    // In batch mode with an empty script, the menu ends with a negative status. LTS_PICK_ITEMS
    // returns it and saves nothing.
    DLG_SET_SWITCH(SW_IBATCH, 1);
    LTS_SET_FLAG(-1);
    int status = 0;
    LTS_PICK_ITEMS(kValues, kNames, status);
    EXPECT_LT(status, 0);
    EXPECT_EQ(lts_saved_values().count, 0);
}

}  // namespace

}  // namespace lts_store_tests
