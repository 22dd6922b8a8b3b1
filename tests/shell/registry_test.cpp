/*
 * Tests the routine registry, which stores std::function routines under names, finds them with or
 * without regard to case, and gives them back typed through routine_as, which yields nullptr when
 * the requested signature differs from the stored one. The registry is global, so each test resets
 * it before and after.
 */
#include "shell/registry.hpp"

#include <gtest/gtest.h>

#include <string>

namespace registry_tests {

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { talvex::reset_registry(); }
    void TearDown() override { talvex::reset_registry(); }
};

TEST_F(RegistryTest, CaseFreeLookupAndReplacement) {
    int status = -1;
    // Trailing blanks are trimmed from the name, so the entry is stored as "AppMain".
    talvex::register_routine(std::function<int()>([] { return 1; }), "AppMain   ", status);
    EXPECT_EQ(status, 0);
    talvex::Routine r;
    talvex::find_routine("APPMAIN", r, status);
    ASSERT_EQ(status, 0);
    ASSERT_NE(talvex::routine_as<int()>(r), nullptr);
    EXPECT_EQ((*talvex::routine_as<int()>(r))(), 1);
    EXPECT_EQ(talvex::routine_as<void()>(r), nullptr);  // another signature

    // Registering the name again (in lower case) replaces the routine of the same entry.
    talvex::register_routine(std::function<int()>([] { return 2; }), "appmain", status);
    talvex::find_routine("AppMain", r, status);
    EXPECT_EQ((*talvex::routine_as<int()>(r))(), 2);
    // Replacing keeps the spelling of the first registration.
    EXPECT_EQ(talvex::registry_find("APPMAIN")->name, "AppMain");

    talvex::find_routine("Missing", r, status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(r.has_value());
}

TEST_F(RegistryTest, EmptyAndBlankNames) {
    int status = -1;
    // An empty name is refused with status 1.
    talvex::register_routine(std::function<int()>([] { return 3; }), "", status);
    EXPECT_EQ(status, 1);
    // A name of only blanks is accepted and kept as a single blank, which " " then finds.
    talvex::register_routine(std::function<int()>([] { return 4; }), "    ", status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(talvex::registry_find(" "), nullptr);
    EXPECT_EQ(talvex::registry_add(std::function<int()>(), "", 1), 1);
}

TEST_F(RegistryTest, ExactEntriesAndTheNinetyFiveCharacterLimit) {
    EXPECT_EQ(talvex::registry_add(std::function<int()>([] { return 5; }), "Exact", 0), 0);
    // Case flag 0 makes the entry match only its exact spelling.
    EXPECT_EQ(talvex::registry_find("EXACT"), nullptr);  // case flag 0: exact only
    EXPECT_NE(talvex::registry_find("Exact"), nullptr);

    const std::string long_a = std::string(95, 'a') + "one";
    const std::string long_b = std::string(95, 'A') + "two";
    talvex::registry_add(std::function<int()>([] { return 6; }), long_a, 1);
    // Case-free comparison looks at the first 95 characters only.
    const auto* e = talvex::registry_find(long_b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, long_a);
    EXPECT_EQ(talvex::registry_lookup("nothing"), nullptr);
}

}  // namespace

}  // namespace registry_tests
