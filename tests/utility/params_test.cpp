/*
 * Checks the run's parameter store, the held program name, the configuration lookups, the batch
 * decision and the thread count. PARAM_STORE PUT writes a name-value pair into a shared table, and
 * GET copies a value into a caller string, padded or cut to that string's length. The fixture
 * resets all run state before and after each test so that stored entries, the held name and the
 * once-per-run batch decision do not carry over. The batch tests feed option text through the
 * argument parser and then ask RUN_MODE_BATCH, resetting options and parameters between cases.
 */
#include "app/shared_blocks.hpp"
#include "utility/params.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "shell/options.hpp"
#include "utility/fixed_text.hpp"

namespace params_tests {

using talvex::padded;

namespace {

class ParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the parameter table and other run-wide state, so the count checks start from
        // zero.
        talvex::reset_run_state();
    }
    void TearDown() override {
        talvex::reset_run_state();
    }
    // Pre-filling with '?' shows what GET writes. A hit gives the value padded with blanks or cut
    // to the string's length, and a miss blanks the whole string.
    static std::string get(const std::string& name, std::size_t length = 90) {
        std::string v(length, '?');
        talvex::PARAM_STORE("GET", name, v);
        return v;
    }
};

TEST_F(ParamsTest, PutAndGet) {
    talvex::PARAM_STORE("PUT", "OUTNAME", "TALVEX.LIS");
    EXPECT_EQ(get("OUTNAME", 20), padded("TALVEX.LIS", 20));
    // Trailing blanks of the name are ignored in the lookup, and the value is cut to the four
    // characters asked for.
    EXPECT_EQ(get("OUTNAME   ", 4), "TALV");              // trailing blanks of the name ignored; cut
    // Names are compared exactly, so a lower-case name is a miss and comes back all blanks.
    EXPECT_EQ(get("outname", 20), std::string(20, ' '));  // names are case-sensitive
    EXPECT_EQ(get("NEVER", 7), std::string(7, ' '));
    // Trailing blanks of the operation are ignored, and PUT on an existing name replaces its
    // value.
    talvex::PARAM_STORE("PUT  ", "OUTNAME", "NOOPEN");  // an existing name is replaced
    EXPECT_EQ(get("OUTNAME", 10), padded("NOOPEN", 10));
    std::string v = "unchanged";
    // Operations are case-sensitive. "put" and an unknown word leave both the argument and the
    // table as they were.
    talvex::PARAM_STORE("put", "OUTNAME", v);  // unknown operation: nothing
    talvex::PARAM_STORE("SET", "OUTNAME", v);
    EXPECT_EQ(v, "unchanged");
    EXPECT_EQ(get("OUTNAME", 10), padded("NOOPEN", 10));
    // Replacing a value adds no entry, so the table still holds one name.
    EXPECT_EQ(talvex::param_table().count, 1);
}

TEST_F(ParamsTest, LongNamesAndValuesAreCutToNinety) {
    const std::string name(100, 'N');
    // Names and values are both cut to 90 characters when stored.
    talvex::PARAM_STORE("PUT", name, std::string(120, 'v'));
    EXPECT_EQ(get(name, 120), padded(std::string(90, 'v'), 120));
    // A lookup with the first 90 characters of the name finds the entry, because the stored name
    // is the cut one.
    EXPECT_EQ(get(name.substr(0, 90), 10), std::string(10, 'v'));  // same name after the cut
}

TEST_F(ParamsTest, FullTableIgnoresNewNamesButStillReplaces) {
    // Fills the table to PARAM_MAX_ENTRIES, which the count check shows is 100.
    for (int i = 0; i < talvex::PARAM_MAX_ENTRIES; ++i) {
        talvex::PARAM_STORE("PUT", "KEY" + std::to_string(i), "V" + std::to_string(i));
    }
    EXPECT_EQ(talvex::param_table().count, 100);
    // When the table is full, a new name is dropped with no error, and a GET for it returns
    // blanks.
    talvex::PARAM_STORE("PUT", "KEY100", "NEW");
    EXPECT_EQ(talvex::param_table().count, 100);
    EXPECT_EQ(get("KEY100", 5), "     ");
    // An existing name can still be replaced when the table is full.
    talvex::PARAM_STORE("PUT", "KEY57", "REPLACED");
    EXPECT_EQ(get("KEY57", 8), "REPLACED");
    EXPECT_EQ(get("KEY99", 3), "V99");
}

TEST_F(ParamsTest, ProgramNameHold) {
    std::string name(20, '?');
    // Before any PUT, the held name reads as all blanks.
    talvex::PROGRAM_NAME_HOLD("GET", name);
    EXPECT_EQ(name, std::string(20, ' '));
    talvex::PROGRAM_NAME_HOLD("PUT", "TALVEX");
    // A blank or empty name does not overwrite the held one.
    talvex::PROGRAM_NAME_HOLD("put", "   ");  // a blank name keeps the old one
    talvex::PROGRAM_NAME_HOLD("PUT", "");
    std::string out(8, '?');
    talvex::PROGRAM_NAME_HOLD("GET", out);
    // The held name is padded to the caller's length.
    EXPECT_EQ(out, "TALVEX  ");
    // "p" stores the name and "X" reads it back, so this call does not insist on the exact words
    // PUT and GET. The name is kept to 20 characters.
    talvex::PROGRAM_NAME_HOLD("p", "A_NAME_LONGER_THAN_TWENTY");
    std::string out2(25, '?');
    talvex::PROGRAM_NAME_HOLD("X", out2);
    EXPECT_EQ(out2, padded("A_NAME_LONGER_THAN_T", 25));
}

TEST_F(ParamsTest, ConfigurationIsEmpty) {
    std::vector<std::string> values(5, std::string(10, '?'));
    int count = -1;
    // With no configuration, the count is 0 and each value asked for becomes "," padded with
    // blanks. Only the first max entries of the vector are written.
    talvex::CONFIG_LOOKUP("GET", "INSTALLATION", values, 1, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(values[0], padded(",", 10));
    EXPECT_EQ(values[1], std::string(10, '?'));  // only max values are set
    // With max 5, all five values are set to the same padded ",".
    talvex::CONFIG_LOOKUP("GET-TAIL", "LOCAL-ADDRESSES", values, 5, count);
    for (const auto& v : values) EXPECT_EQ(v, padded(",", 10));
    EXPECT_FALSE(talvex::LETTER_CASE());
    int size = -1;
    // The memory-size setting for any name reads 0.
    talvex::MEMORY_SIZE_SETTING("DHSBUF  ", size);
    EXPECT_EQ(size, 0);
}

TEST_F(ParamsTest, BatchDecisionByOptions) {
    struct Case {
        const char* text;
        bool batch;
    };
    // Batch comes from -L, INTERFACE=line in any case, RUN-MODE=batch, or BATCH=ON. RUN-MODE must
    // be the whole word, so BATCHES does not count.
    const Case cases[] = {
        {"/INTERFACE=PICK", false},
        {"-L", true},
        {"/INTERFACE=line", true},
        {"/RUN-MODE=batch", true},
        {"/RUN-MODE=BATCHES", false},
        {"/BATCH=ON", true},
        {"/BATCH=OFF", false},
        {"/INTERFACE=WINDOWS", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Options and parameters are reset for each case because the batch decision, once made, is
        // kept for the rest of the run.
        talvex::reset_options();
        talvex::reset_params();
        // The captured standard output is discarded; it only keeps the parser's output out of the
        // test log.
        testing::internal::CaptureStdout();
        talvex::parse_arg_string(c.text);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(talvex::RUN_MODE_BATCH(), c.batch) << c.text;
    }
}

TEST_F(ParamsTest, BatchParameterAndDecisionKeptForTheRun) {
    // The BATCH parameter set to ON is enough for batch, with no option given.
    talvex::PARAM_STORE("PUT", "BATCH", "ON");
    EXPECT_TRUE(talvex::RUN_MODE_BATCH());
    talvex::reset_params();

    testing::internal::CaptureStdout();
    // -L at the end of the argument string decides batch even though INTERFACE=PICK comes earlier
    // in the same string.
    talvex::parse_arguments("TALVEX", 2, {"TALVEX", "/NOHEADER /INTERFACE=PICK /NAME=TALVEX -L"});
    EXPECT_TRUE(talvex::RUN_MODE_BATCH());
    // The options change later: the decision stays.
    talvex::parse_arg_string("/INTERFACE=PICK");
    testing::internal::GetCapturedStdout();
    // A later INTERFACE=PICK does not undo the decision already taken for this run.
    EXPECT_TRUE(talvex::RUN_MODE_BATCH());
}

}  // namespace

// TALVEX_THREADS when it is a whole positive number, else the machine's
// cores (at least one).
TEST(ThreadsWanted, PositiveSettingElseTheMachine) {
    // hardware_concurrency may return 0, so the expected fallback is raised to at least one core.
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const char* kept = std::getenv("TALVEX_THREADS");
    // Keeps the caller's setting as a copy, because the next setenv may change the storage that
    // getenv returned.
    const std::string saved = kept != nullptr ? kept : "";
    struct Case {
        const char* value;
        int expected;
    };
    // Zero, negative values, trailing letters, an empty value and a number too large for int all
    // fall back to the machine's core count.
    for (const Case& c : {Case{"3", 3}, Case{"1", 1}, Case{"0", machine}, Case{"-2", machine}, Case{"4x", machine},
                          Case{"", machine}, Case{"99999999999", machine}}) {
        setenv("TALVEX_THREADS", c.value, 1);
        EXPECT_EQ(talvex::THREADS_WANTED(), c.expected) << '"' << c.value << '"';
    }
    unsetenv("TALVEX_THREADS");
    EXPECT_EQ(talvex::THREADS_WANTED(), machine);
    // Puts back the environment the test started with.
    if (kept != nullptr) setenv("TALVEX_THREADS", saved.c_str(), 1);
}

}  // namespace params_tests
