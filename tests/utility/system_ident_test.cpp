/*
 * Checks the functions that identify the computer, user, system and clock. The fixture installs
 * winsys query lambdas that read its own fields on every call, so a test changes the answers just
 * by assigning a field. Several results are gathered once and kept for the run. reset_system_ident
 * clears them, both after the queries are installed and between cases, and without it a later case
 * would see the first answer. Date conversion and the calendar-form text are checked on their own
 * against fixed strings and strftime.
 */
#include "app/shared_blocks.hpp"
#include "utility/system_ident.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/winsys/winsys.hpp"
#include "utility/fixed_text.hpp"

namespace system_ident_tests {

namespace {

using talvex::padded;

// A computer of the test's choice with a clock that the test moves.
class IdentTest : public ::testing::Test {
protected:
    // The lambdas capture this, so a changed field is seen by the next query that is not already
    // cached.
    std::string host = "HOST1";
    std::string machine = "x86_64";
    std::string release = "6.1.0-13-amd64";
    std::optional<std::string> user = std::string("alice");
    std::vector<winsys::HardwareAddress> adapters;
    long pid = 123456;
    // With no adapters, the machine number falls back to the clock's year and month, 202612 here.
    std::tm now = winsys::make_time(2026, 12, 12, 9, 5, 3);
    std::map<std::string, std::string> env;

    void SetUp() override {
        winsys::Queries q;
        q.computer_name = [this] { return std::optional<std::string>(host); };
        q.machine = [this] { return machine; };
        q.release = [this] { return release; };
        q.user_name = [this] { return user; };
        q.adapter_addresses = [this] { return adapters; };
        q.process_id = [this] { return pid; };
        q.local_time = [this] { return now; };
        // A name absent from the map is reported as not set (nullopt), as opposed to set to an
        // empty value.
        q.environment = [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        winsys::set_queries(q);
        // Installing new queries does not clear values already gathered, so the cache is reset
        // afterward.
        talvex::reset_system_ident();
    }
    void TearDown() override {
        talvex::reset_run_state();
    }
};

TEST_F(IdentTest, MachineNumberFromAnAdapterAddress) {
    // Bytes 0 and 1 of the address play no part, and byte 3 gives the top seven bits.
    adapters = {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
    int number = -1;
    talvex::MACHINE_NUMBER(number);
    // (0x3C and 127) * 2^24 + 0x2B * 2^16 + 0x5E * 2^8 + 0x4D
    EXPECT_EQ(number, 1009475149);
    // The top bit of b3 is dropped, so the number is never negative.
    EXPECT_EQ(talvex::adapter_machine_value({0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 0x7FFFFFFF);
}

TEST_F(IdentTest, MachineNumberRulesOverSeveralAdapters) {
    struct Case {
        std::vector<winsys::HardwareAddress> adapters;
        int expected;
    };
    const winsys::HardwareAddress a1{0, 0, 0, 0, 0, 1};       // value 1 * 2^8 = 256
    const winsys::HardwareAddress a2{0, 0, 0, 0, 2, 0};       // value 2
    const winsys::HardwareAddress zero{9, 9, 0, 0x80, 0, 0};  // b0, b1 and the top bit of b3 only: 0
    // The rule the cases trace: use the last adapter's value if it is non-zero, else the first
    // non-zero value in order, else the clock's year and month. For {zero, a1, a2, zero}, the last
    // gives 0, so a1 = 256 wins over the later a2 = 2.
    const Case cases[] = {
        {{a1, a2}, 2},          // the last adapter wins
        {{a1, zero}, 256},      // the last gives 0: the first non-zero
        {{zero, a2, a1}, 256},  // the last again
        {{zero, a1, a2, zero}, 256},
        {{zero}, 202612},  // nothing usable: yyyymm of today
        {{}, 202612},      // no adapter at all
    };
    for (const auto& c : cases) {
        // The number is kept once made, so each case starts with a cleared cache.
        talvex::reset_system_ident();
        adapters = c.adapters;
        int number = 0;
        talvex::MACHINE_NUMBER(number);
        EXPECT_EQ(number, c.expected) << "with " << c.adapters.size() << " adapters";
    }
}

TEST_F(IdentTest, MachineNumberIsMadeOncePerRun) {
    int first = 0;
    talvex::MACHINE_NUMBER(first);
    EXPECT_EQ(first, 202612);
    // A new date and a usable adapter after the first call do not change the number kept for the
    // run.
    now = winsys::make_time(2027, 1, 2);
    adapters = {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
    int second = 0;
    talvex::MACHINE_NUMBER(second);
    EXPECT_EQ(second, 202612);
}

TEST_F(IdentTest, SystemIdentGathersOnceAndKeepsItsValues) {
    std::string inst(50, '?'), type(50, '?'), os(50, '?');
    int number = 0;
    bool letter_case = true;
    talvex::SYSTEM_IDENT(inst, type, os, number, letter_case);
    // Installation is ", " and the host name. Processor type 8664 comes from x86_64, and the
    // system text comes from the release. Letter case reads as false.
    EXPECT_EQ(inst, padded(", HOST1", 50));
    EXPECT_EQ(type, padded("8664", 50));
    EXPECT_EQ(os, padded("Linux 6.1 [0]", 50));
    EXPECT_EQ(number, 202612);
    EXPECT_FALSE(letter_case);

    // A later day, another host name and release: the same answers.
    now = winsys::make_time(2027, 3, 1);
    host = "OTHER";
    release = "7.0.1";
    std::string inst2(50, ' '), type2(50, ' '), os2(50, ' ');
    int number2 = 0;
    bool lc2 = true;
    talvex::SYSTEM_IDENT(inst2, type2, os2, number2, lc2);
    EXPECT_EQ(inst2, inst);
    EXPECT_EQ(type2, type);
    EXPECT_EQ(os2, os);
    EXPECT_EQ(number2, number);
}

TEST_F(IdentTest, LongComputerNameIsCutToFiftyAndToTheInstallationField) {
    host = std::string(60, 'H');
    std::string name(80, ' ');
    talvex::COMPUTER_NAME(name);
    // The computer name is cut to 50 characters and padded to the caller's length.
    EXPECT_EQ(name, padded(std::string(50, 'H'), 80));
    std::string inst(50, ' '), type(50, ' '), os(50, ' ');
    int number = 0;
    bool lc = false;
    talvex::SYSTEM_IDENT(inst, type, os, number, lc);
    // The installation field is 50 wide, and ", " takes two of it, leaving 48 letters of the name.
    EXPECT_EQ(inst, ", " + std::string(48, 'H'));
}

TEST_F(IdentTest, FailedQueriesGiveBlankTexts) {
    winsys::Queries q = winsys::queries();
    // Queries that return no value give all-blank texts, with no error.
    q.computer_name = [] { return std::optional<std::string>(); };
    q.user_name = [] { return std::optional<std::string>(); };
    // aarch64 is not among the known machine names, so the processor type is blank as well.
    q.machine = [] { return std::string("aarch64"); };
    winsys::set_queries(q);
    std::string name(80, '?'), user(20, '?'), type(80, '?'), account(80, '?');
    talvex::COMPUTER_NAME(name);
    talvex::USER_NAME(user);
    talvex::PROCESSOR_TYPE(type);
    talvex::ACCOUNT_NAME(account);
    EXPECT_EQ(name, std::string(80, ' '));
    EXPECT_EQ(user, std::string(20, ' '));
    EXPECT_EQ(type, std::string(80, ' '));
    EXPECT_EQ(account, std::string(80, ' '));
}

TEST_F(IdentTest, ProcessorTypeAndSystemTextForms) {
    struct Case {
        const char* machine;
        const char* type;
    };
    // Each known machine name maps to a fixed type; i686 gives "586". An unknown name gives
    // blanks.
    for (const Case& c : {Case{"x86_64", "8664"}, Case{"i386", "386"}, Case{"i486", "486"},
                          Case{"i686", "586"}, Case{"ia64", "2200"}, Case{"riscv64", ""}}) {
        talvex::reset_system_ident();
        machine = c.machine;
        std::string text(10, '?');
        talvex::PROCESSOR_TYPE(text);
        EXPECT_EQ(text, padded(c.type, 10)) << c.machine;
    }
    struct Rel {
        const char* release;
        const char* text;
    };
    // The release gives the major and minor numbers and the third number in brackets. A missing
    // part counts as 0: "4.19" gives [0], and an empty release gives "Linux 0.0 [0]".
    for (const Rel& r : {Rel{"6.1.0-13-amd64", "Linux 6.1 [0]"}, Rel{"5.15.133.1-microsoft", "Linux 5.15 [133]"},
                         Rel{"4.19", "Linux 4.19 [0]"}, Rel{"", "Linux 0.0 [0]"}}) {
        talvex::reset_system_ident();
        release = r.release;
        std::string text(30, '?');
        talvex::OS_VERSION_TEXT(text);
        EXPECT_EQ(text, padded(r.text, 30)) << r.release;
    }
}

TEST_F(IdentTest, UserNameIsKeptInTwentyCharacters) {
    user = std::string("a_very_long_user_name_beyond_twenty");
    std::string text(30, '?');
    talvex::USER_NAME(text);
    // The user name is kept to 20 characters, then padded to the caller's length.
    EXPECT_EQ(text, padded("a_very_long_user_nam", 30));
}

TEST_F(IdentTest, EnvironmentVariables) {
    std::string value(20, '?');
    talvex::GET_ENV_VAR("TMPDIR", value);
    EXPECT_EQ(value, std::string(20, ' '));  // not set

    env["TMPDIR"] = "/scratch/run";
    // Trailing blanks of the name are dropped before lookup, and the value is padded to the
    // output.
    talvex::GET_ENV_VAR("TMPDIR   ", value);  // trailing blanks of the name are dropped
    EXPECT_EQ(value, padded("/scratch/run", 20));

    env["LONG"] = std::string(300, 'v');
    std::string big(300, ' ');
    talvex::GET_ENV_VAR("LONG", big);
    // Values are cut to 255 characters even when the output is longer. A shorter output is then
    // filled with no padding.
    EXPECT_EQ(big, padded(std::string(255, 'v'), 300));  // at most 255 characters
    std::string small(5, ' ');
    talvex::GET_ENV_VAR("LONG", small);
    EXPECT_EQ(small, "vvvvv");

    const std::string name80(80, 'N');
    env[name80] = "x";
    // An 80-character name finds nothing even though the environment holds it, while a
    // 79-character name is looked up.
    talvex::GET_ENV_VAR(name80, value);
    EXPECT_EQ(value, std::string(20, ' '));
    env[name80.substr(0, 79)] = "y";
    talvex::GET_ENV_VAR(name80.substr(0, 79), value);
    EXPECT_EQ(value, padded("y", 20));
}

TEST_F(IdentTest, TodayAndTimeTextsFromTheInjectedClock) {
    std::string text(15, '?');
    talvex::TODAY_TEXT(text);
    // Date texts use DD-MMM-YYYY with an upper-case month, and YYYYMMDD for digits. Unlike the
    // machine number, each call reads the clock again.
    EXPECT_EQ(text, padded("12-DEC-2026", 15));
    std::string digits(8, '?');
    talvex::TODAY_DIGITS(digits);
    EXPECT_EQ(digits, "20261212");
    std::string time(8, '?');
    talvex::TIME_TEXT(time);
    EXPECT_EQ(time, "09:05:03");

    now = winsys::make_time(2027, 1, 5, 23, 59, 59);
    talvex::TODAY_TEXT(text);
    EXPECT_EQ(text, padded("05-JAN-2027", 15));
    talvex::TIME_TEXT(time);
    EXPECT_EQ(time, "23:59:59");
}

TEST_F(IdentTest, TodayTextConvertsBackToTodayDigits) {
    // Through every month of a year: the text form converted back equals the
    // digits form of the same day.
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in every month, so each month's abbreviation is checked both ways.
        now = winsys::make_time(2031, month, 28);
        std::string text(11, ' '), digits(8, ' '), back(8, ' ');
        talvex::TODAY_TEXT(text);
        talvex::TODAY_DIGITS(digits);
        // Text to digits must give back TODAY_DIGITS, and digits to text must give back
        // TODAY_TEXT.
        talvex::CONVERT_DATE(text, back);
        EXPECT_EQ(back, digits) << text;
        std::string again(11, ' ');
        talvex::CONVERT_DATE(digits, again);
        EXPECT_EQ(again, text);
    }
}

TEST(ConvertDate, FormsAndLimits) {
    struct Case {
        const char* date;
        std::size_t result_length;
        const char* expected;  // nullptr: result unchanged
    };
    // Eight digits become DD-MMM-YYYY and need 11 characters. Six digits become DD-MMM-YY and need
    // 9. The 11- and 9-character texts go back to 8 and 6 digits. A result too short, a length
    // matching no form, lower-case month letters or an invalid month leave the result untouched.
    const Case cases[] = {
        {"20261212", 11, "12-DEC-2026"},
        {"20260105", 12, "05-JAN-2026 "},
        {"20261212", 10, nullptr},  // result too short for DD-MMM-YYYY
        {"261212", 9, "12-DEC-26"},
        {"261212", 8, nullptr},
        {"12-DEC-2026", 8, "20261212"},
        {"12-DEC-2026", 7, nullptr},
        {" 5-MAR-2026", 8, "20260305"},  // a day with a leading blank gets "0"
        {"05-MAR-26", 6, "260305"},
        {"05-MAR-26", 5, nullptr},
        {"12-DEC-2026 09:00", 8, "20261212"},  // only the first word counts
        {"2026121", 11, nullptr},              // length 7: no form
        {"12-Dec-2026", 8, nullptr},           // month letters must be upper case
        {"20261312", 11, nullptr},             // no 13th month
        {"", 11, nullptr},
    };
    for (const auto& c : cases) {
        // Filling the result with '#' shows whether the call wrote anything at all.
        std::string result(c.result_length, '#');
        talvex::CONVERT_DATE(c.date, result);
        if (c.expected == nullptr) {
            EXPECT_EQ(result, std::string(c.result_length, '#')) << c.date;
        } else {
            EXPECT_EQ(result, c.expected) << c.date;
        }
    }
    // The result may be the date's own text.
    std::string same = "20261212   ";
    // The date and the result may be the same string. Only the first word counts, so the trailing
    // blanks do no harm.
    talvex::CONVERT_DATE(same, same);
    EXPECT_EQ(same, "12-DEC-2026");
}

TEST_F(IdentTest, DateTimeTextMatchesTheCalendarForm) {
    now = winsys::make_time(2026, 12, 5, 7, 8, 9);
    // Independent truth: the C library's calendar form of the same time.
    char buf[64];
    // strftime on the same std::tm gives an independent expected text for kind 5.
    std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &now);
    const std::string full(buf);
    ASSERT_EQ(full, "Sat Dec  5 07:08:09 2026");
    struct Case {
        int kind;
        std::string text;
    };
    // Kind 3 is the date part of the calendar form, kind 4 the time part, and kind 5 the whole
    // form.
    for (const Case& c : {Case{3, "Sat Dec  5 2026"}, Case{4, "07:08:09"}, Case{5, full}}) {
        std::int32_t chars[24];
        // Pre-filling with -1 shows a wrong length through the characters compared.
        for (auto& w : chars) w = -1;
        int length = -1;
        talvex::date_time_text(c.kind, chars, length);
        ASSERT_EQ(length, static_cast<int>(c.text.size())) << c.kind;
        std::string got;
        for (int i = 0; i < length; ++i) got += static_cast<char>(chars[i]);
        EXPECT_EQ(got, c.text);
    }
    std::int32_t chars[24];
    int length = -1;
    // Kind 2 gives no characters.
    talvex::date_time_text(2, chars, length);
    EXPECT_EQ(length, 0);
}

TEST_F(IdentTest, ProcessIdIsMaskedTo31Bits) {
    // Only the low 31 bits are kept, so 0x80000000 + 77 gives 77 and the result is never negative.
    pid = 0x80000000L + 77;
    EXPECT_EQ(talvex::process_id(), 77);
    pid = 123456;
    EXPECT_EQ(talvex::process_id(), 123456);
}

}  // namespace

}  // namespace system_ident_tests
