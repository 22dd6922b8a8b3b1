/*
 * Checks the program identification routine and the app registration. PROGRAM_IDENT fills each
 * text field to the length the caller gave it, cutting values that are too long and padding short
 * ones with blanks. REGISTER_APP registers that routine as the first numbered version routine next
 * to the main routine, so a later REGISTER_VERSION takes the next number.
 */
#include "app/registry_app.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shell/registry.hpp"
#include "utility/fixed_text.hpp"
#include "utility/system_ident.hpp"
#include "utility/text_utils.hpp"

namespace register_app_tests {

using talvex::padded;

namespace {

TEST(ProgramIdent, FieldsOfTheCallersLength) {
    // These are full-length fields: the 160-character description holds the padded title in its
    // first 80 characters and a credit line after them.
    std::string name(6, '?'), desc(160, '?'), version(10, '?'), t4(10, '?'), t5(80, '?'), date(11, '?');
    talvex::PROGRAM_IDENT(name, desc, version, t4, t5, date);
    EXPECT_EQ(name, "TALVEX");
    EXPECT_EQ(desc.substr(0, 80), padded("Mooring Analysis", 80));
    const std::string credit(talvex::trimmed(desc.substr(80)));
    EXPECT_FALSE(credit.empty());  // a credit line from character 81
    // The trimmed credit holds no run of two blanks.
    EXPECT_EQ(credit.find("  "), std::string::npos);
    EXPECT_EQ(version, padded("D6.3-10", 10));
    EXPECT_EQ(t4, std::string(10, ' '));
    EXPECT_EQ(t5, std::string(80, ' '));
    EXPECT_EQ(date, "21-OCT-2019");
    // The build date converts like every DD-MMM-YYYY date.
    std::string digits(8, ' ');
    // A DD-MMM-YYYY date becomes the eight digits YYYYMMDD.
    talvex::CONVERT_DATE(date, digits);
    EXPECT_EQ(digits, "20191021");

    // Shorter fields are cut: a 3-character name keeps the first three letters, and an
    // 80-character description drops the credit. A 14-character date field is padded with three
    // blanks.
    std::string short_desc(80, '?'), short_name(3, '?'), long_date(14, '?');
    talvex::PROGRAM_IDENT(short_name, short_desc, version, t4, t5, long_date);
    EXPECT_EQ(short_desc, padded("Mooring Analysis", 80));  // no credit in 80 characters
    EXPECT_EQ(short_name, "TAL");
    EXPECT_EQ(long_date, "21-OCT-2019   ");
}

TEST(RegisterApp, IdentificationIsVersionZeroAndMainIsAppMain) {
    // Both the registry and the version counter start from zero, so the identification routine
    // gets number 0. They are reset again at the end so later tests start empty.
    talvex::reset_registry();
    talvex::reset_version_counter();
    talvex::REGISTER_APP();
    const auto* v0 = talvex::registry_find("VERSION_0");
    ASSERT_NE(v0, nullptr);
    const auto* ident = talvex::routine_as<void(std::string&, std::string&, std::string&, std::string&,
                                                std::string&, std::string&)>(v0->routine);
    ASSERT_NE(ident, nullptr);
    // The name and version fields are exactly as long as their values, 6 and 7 characters.
    std::string name(6, ' '), d(16, ' '), v(7, ' '), t4(1, ' '), t5(1, ' '), date(11, ' ');
    (*ident)(name, d, v, t4, t5, date);
    EXPECT_EQ(name, "TALVEX");
    EXPECT_EQ(v, "D6.3-10");
    // The mixed-case lookup must also succeed, so main stays null unless the registry matches
    // names without regard to case.
    const auto* main = talvex::registry_find("Version_0") ? talvex::registry_find("APPMAIN") : nullptr;
    ASSERT_NE(main, nullptr);
    ASSERT_NE(talvex::routine_as<int()>(main->routine), nullptr);
    // The next version routine would be VERSION_1.
    EXPECT_EQ(talvex::REGISTER_VERSION(std::function<int()>([] { return 0; })), 0);
    EXPECT_NE(talvex::registry_find("VERSION_1"), nullptr);
    talvex::reset_registry();
    talvex::reset_version_counter();
}

}  // namespace

}  // namespace register_app_tests
