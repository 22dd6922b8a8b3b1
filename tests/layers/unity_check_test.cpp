// ctest-labels: house_in_order
// The unity check of the source and test trees: each folder's files compile
// as one unit, so the batches by size may fall as they will.  A helper with
// an ordinary new name planted in one menu file leaves the folder whole; the
// same helper planted in a second file of the folder is refused, with the
// redefinition named, in the sources and in the tests alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace unity_check_tests {

namespace {

e2e::RunResult run_unity_check(const std::vector<std::string>& arguments) {
    std::vector<std::string> args{"--jobs", "1"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return e2e::run_check_tool("check_unity.py", args);
}

const std::string kHelper =
    "namespace talvex { namespace { [[maybe_unused]] int heading_width() { return 67; } } }";

std::string plant(const std::string& file) { return file + ":" + kHelper; }

TEST(UnityCheck, NewHelperInOneMenuFileLeavesTheFolderWhole) {
    const e2e::RunResult r = run_unity_check({"--plant", plant("menus/print_menu.cpp"), "menus"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    // src/menus and tests/menus
    EXPECT_NE(r.out.find("2 folders compile as one unit each"), std::string::npos) << r.out << r.err;
}

// The test files of a folder share their unity batches as the sources do.
TEST(UnityCheck, SameHelperInTwoTestFilesOfAFolderIsRefused) {
    const e2e::RunResult r = run_unity_check({"--plant", plant("tests/menus/equilibrium_command_test.cpp"), "--plant",
                                              plant("tests/menus/mooring_app_test.cpp"), "menus"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("tests/menus: its files do not compile as one unit"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("src/menus:"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("heading_width"), std::string::npos) << r.out << r.err;
}

TEST(UnityCheck, SameHelperInTwoFilesOfAFolderIsRefused) {
    const e2e::RunResult r = run_unity_check(
        {"--plant", plant("menus/print_menu.cpp"), "--plant", plant("menus/restoring_curves.cpp"), "menus"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("src/menus: its files do not compile as one unit"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("heading_width"), std::string::npos) << r.out << r.err;
}

}  // namespace

namespace {

// Two file-local overloads of one name in two files of a folder compile
// apart, but together a call between them is ambiguous, which the compiler
// only warns about: the check refuses it all the same.
TEST(UnityCheck, AmbiguousOverloadsInTwoFilesAreRefused) {
    const std::string first =
        "records/dhs/unit_open.cpp:namespace brakor { namespace { [[maybe_unused]] int field_error(int code, "
        "const char* text, int value) { return code + value + text[0]; } } }";
    const std::string second =
        "records/dhs/unit_transfer.cpp:#include <string>\n"
        "namespace brakor { namespace { [[maybe_unused]] int field_error(bool write, const std::string& text, "
        "bool walk = true) { return write + walk + static_cast<int>(text.size()); }\n"
        "[[maybe_unused]] int first_field() { return field_error(true, \"zero words\", false); } } }";
    const e2e::RunResult alone = run_unity_check({"--plant", second, "records/dhs"});
    EXPECT_EQ(alone.exit_code, 0) << alone.out << alone.err;
    const e2e::RunResult r = run_unity_check({"--plant", first, "--plant", second, "records/dhs"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("src/records/dhs: its files do not compile as one unit"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("ambiguous"), std::string::npos) << r.out << r.err;
}

}  // namespace

}  // namespace unity_check_tests
