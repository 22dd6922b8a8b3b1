// ctest-labels: house_in_order
// The check of routines that a header declares and nothing calls: the real
// tree has none that is not marked an entry point; in a planted tree a
// routine named nowhere but in its declaration and definition is refused
// with its header's file and line, while one called from another file, from
// its own file, through a table of routines or only by a test, and one
// marked an entry point, pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace unused_check_tests {

namespace {

namespace fs = std::filesystem;

e2e::RunResult run_unused_check(const fs::path& root) {
    return e2e::run_check_tool("check_unused.py", {root.string()});
}

// A header of five routines, their definitions, and the files that call
// them; `extra` is planted into the header after them.
void plant_unused_tree(const e2e::ScratchDir& dir, const std::string& extra) {
    fs::create_directories(dir / "src/base");
    fs::create_directories(dir / "src/top");
    fs::create_directories(dir / "tests/base");
    dir.write("src/base/tools.hpp",
              "// Tools of the base floor.\n"
              "#pragma once\n"
              "#include <functional>\n"
              "namespace talvex {\n"
              "int called_elsewhere(int n);\n"
              "int called_inside(int n);\n"
              "double in_a_table(double x,\n"
              "                  double y);\n"
              "void only_a_test_calls();\n"
              "// An entry point of the base library: its users call it, the program\n"
              "// does not.\n"
              "int kept_for_users(const char* text);\n"
              "\n" +
                  extra +
                  "struct Table {\n"
                  "    std::function<double(double, double)> in_a_table;\n"
                  "};\n"
                  "}  // namespace talvex\n");
    dir.write("src/base/tools.cpp",
              "#include \"base/tools.hpp\"\n"
              "namespace talvex {\n"
              "int called_inside(int n) { return n + 1; }\n"
              "int called_elsewhere(int n) { return called_inside(n) * 2; }\n"
              "double in_a_table(double x, double y) { return x * y; }\n"
              "void only_a_test_calls() {}\n"
              "int kept_for_users(const char* text) { return text[0]; }\n"
              "}  // namespace talvex\n");
    dir.write("src/top/use.cpp",
              "#include \"base/tools.hpp\"\n"
              "namespace talvex {\n"
              "// \"called_elsewhere\" in a comment or a text is no call: the code below is.\n"
              "int twice(int n) { return called_elsewhere(n); }\n"
              "Table table() { return Table{in_a_table}; }\n"
              "}  // namespace talvex\n");
    dir.write("tests/base/tools_test.cpp", "#include \"base/tools.hpp\"\nvoid run() { talvex::only_a_test_calls(); }\n");
}

TEST(UnusedCheck, RealTreeHasNoUncalledRoutine) {
    const e2e::RunResult r = run_unused_check(TALVEX_SOURCE_DIR);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("every routine declared in a header has a caller"), std::string::npos) << r.out << r.err;
}

TEST(UnusedCheck, PlantedTreeWithoutUncalledRoutinesPasses) {
    e2e::ScratchDir dir;
    plant_unused_tree(dir, "");
    const e2e::RunResult r = run_unused_check(dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

TEST(UnusedCheck, RefusesAPlantedUncalledRoutineWithFileAndLine) {
    struct Case {
        const char* what;
        const char* declaration;  // planted after the five routines (line 14 on)
        const char* definition;   // planted into tools.cpp (may be empty)
        const char* expected;
    };
    const Case cases[] = {
        {"declared and defined, called nowhere", "int never_called(int n);\n",
         "namespace talvex { int never_called(int n) { return n; } }\n",
         "src/base/tools.hpp:14: never_called is declared but nothing calls it"},
        {"declared only", "\nstd::string\nname_of_nothing(int code);\n", "",
         "src/base/tools.hpp:16: name_of_nothing is declared but nothing calls it"},
        {"named only in a comment and a text", "bool spoken_of(int n);  // spoken_of(1) is no call\n",
         "namespace talvex { const char* t = \"spoken_of(2)\"; }\n",
         "src/base/tools.hpp:14: spoken_of is declared but nothing calls it"},
        {"an inline definition in the header", "inline int inline_unused() { return 3; }\n", "",
         "src/base/tools.hpp:14: inline_unused is declared but nothing calls it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        plant_unused_tree(dir, c.declaration);
        if (*c.definition) dir.write("src/base/more.cpp", std::string("#include \"base/tools.hpp\"\n") + c.definition);
        const e2e::RunResult r = run_unused_check(dir.path());
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find("1 routine(s) declared and never called"), std::string::npos) << r.out << r.err;
    }
}

}  // namespace

}  // namespace unused_check_tests
