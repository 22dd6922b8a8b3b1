// ctest-labels: house_in_order last_mile
// The unity check of the source and test trees: each folder's files compile
// as one unit, so the batches by size may fall as they will.  A helper with
// an ordinary new name planted in one menu file leaves the folder whole; the
// same helper planted in a second file of the folder is refused, with the
// redefinition named, in the sources and in the tests alike.  Two file-local
// functions of one name in two files are refused whatever their parameters;
// overloads within one file, and helpers in a test file's own namespace,
// are not.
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

// A planted helper: file-local function `name` of namespace `ns` taking
// `parameters` (after a template head `head`, if any), kept from the
// unused-function warning.
std::string helper(const std::string& file, const std::string& ns, const std::string& local,
                   const std::string& name, const std::string& parameters, const std::string& head = "") {
    const std::string open = local == "static" ? "" : "namespace { ";
    const std::string close = local == "static" ? "" : "} ";
    const std::string specifier = local == "static" ? "[[maybe_unused]] static " : "[[maybe_unused]] ";
    return file + ":#include <cstddef>\n#include <string>\nnamespace " + ns + " { " + open + head + specifier +
           "std::string " + name + "(" + parameters + ") { return s; } " + close + "}";
}

// Two helpers that compile together without a warning, one cutting at a
// size_t width and one only padding to an int width, are the clash that a
// call with the other file's width type would silently cross.
TEST(UnityCheck, SameNameWithOtherParametersInTwoFilesIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> plants;
        bool refused;
    };
    const std::string a = "menus/print_menu.cpp", b = "menus/restoring_curves.cpp";
    const std::vector<Case> cases = {
        {"anonymous namespace in both files",
         {helper(a, "talvex", "anonymous", "fitted_label", "std::string s, std::size_t"),
          helper(b, "talvex", "anonymous", "fitted_label", "std::string s, int, char")},
         true},
        {"static in one file, anonymous namespace in the other",
         {helper(a, "talvex", "static", "fitted_label", "std::string s, std::size_t"),
          helper(b, "talvex", "anonymous", "fitted_label", "std::string s, double")},
         true},
        {"a function template in one file",
         {helper(a, "talvex", "anonymous", "fitted_label", "std::string s, std::size_t"),
          helper(b, "talvex", "anonymous", "fitted_label", "std::string s, Width", "template <class Width> ")},
         true},
        {"two overloads in one file",
         {helper(a, "talvex", "anonymous", "fitted_label", "std::string s, std::size_t"),
          helper(a, "talvex", "anonymous", "fitted_label", "std::string s, int, char")},
         false},
        {"one name in two namespaces of their own",
         {helper(a, "talvex::print_layout", "anonymous", "fitted_label", "std::string s, std::size_t"),
          helper(b, "talvex::curve_layout", "anonymous", "fitted_label", "std::string s, int, char")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args;
        for (const std::string& p : c.plants) args.insert(args.end(), {"--plant", p});
        args.push_back("menus");
        const e2e::RunResult r = run_unity_check(args);
        if (!c.refused) {
            EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
            continue;
        }
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        EXPECT_NE(r.out.find("src/menus: its files define file-local functions of one name"), std::string::npos)
            << r.out << r.err;
        // The unit compiles: the name and both files are what is reported.
        EXPECT_EQ(r.out.find("do not compile as one unit"), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find("talvex::fitted_label defined in src/menus/print_menu.cpp:"), std::string::npos)
            << r.out << r.err;
        EXPECT_NE(r.out.find(" and src/menus/restoring_curves.cpp:"), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find("tests/menus:"), std::string::npos) << r.out << r.err;
    }
}

// In a test folder every file keeps its helpers in its own namespace; the
// same name there is refused only when two files put it in one namespace.
TEST(UnityCheck, SameNameInTwoTestFilesIsRefusedOnlyInOneNamespace) {
    const std::string a = "tests/menus/equilibrium_command_test.cpp", b = "tests/menus/mooring_app_test.cpp";
    const e2e::RunResult own = run_unity_check(
        {"--plant", helper(a, "equilibrium_command_tests", "anonymous", "fitted_label", "std::string s, std::size_t"),
         "--plant", helper(b, "mooring_app_tests", "anonymous", "fitted_label", "std::string s, int, char"), "menus"});
    EXPECT_EQ(own.exit_code, 0) << own.out << own.err;
    const e2e::RunResult shared = run_unity_check(
        {"--plant", helper(a, "menus_tests", "anonymous", "fitted_label", "std::string s, std::size_t"), "--plant",
         helper(b, "menus_tests", "static", "fitted_label", "std::string s, int, char"), "menus"});
    EXPECT_EQ(shared.exit_code, 1) << shared.out << shared.err;
    EXPECT_NE(shared.out.find("tests/menus: its files define file-local functions of one name"), std::string::npos)
        << shared.out << shared.err;
    EXPECT_NE(shared.out.find("menus_tests::fitted_label defined in tests/menus/equilibrium_command_test.cpp:"),
              std::string::npos)
        << shared.out << shared.err;
}

}  // namespace

}  // namespace unity_check_tests
