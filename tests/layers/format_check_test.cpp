// ctest-labels: house_in_order
// The house-style check of tools/test.sh: the real tree passes; a planted
// file that is off the style is named and fails the check, while a file in
// the style passes; a style file the formatter cannot read fails the check
// instead of passing every file unread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace format_check_tests {

namespace {

e2e::RunResult run_format_check(const std::vector<std::string>& files) {
    std::vector<std::string> argv{e2e::on_path("bash"), std::string(TALVEX_SOURCE_DIR) + "/tools/format.sh", "--check"};
    argv.insert(argv.end(), files.begin(), files.end());
    const e2e::ScratchDir dir;
    return e2e::run_program(dir, argv, {}, "", 600);
}

// A folder holding the tree's style file and the given source files.
void plant(const e2e::ScratchDir& dir, const std::string& style, const std::string& name, const std::string& text) {
    dir.write(".clang-format", style);
    dir.write(name, text);
}

TEST(FormatCheck, RealTreeIsInTheHouseStyle) {
    const e2e::RunResult r = run_format_check({});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("in the house style"), std::string::npos) << r.out << r.err;
}

TEST(FormatCheck, FileOffTheStyleIsNamedAndFails) {
    const std::string style = e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/.clang-format");
    ASSERT_FALSE(style.empty());
    e2e::ScratchDir dir;
    // In the style: passes.
    plant(dir, style, "tidy.cpp", "int twice(int n) { return 2 * n; }\n");
    e2e::RunResult r = run_format_check({(dir / "tidy.cpp").string()});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    // Two blanks where the style has one, and a two-space indentation.
    dir.write("untidy.cpp", "int  twice(int n) {\n  return 2 * n;\n}\n");
    r = run_format_check({(dir / "tidy.cpp").string(), (dir / "untidy.cpp").string()});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("untidy.cpp"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("/tidy.cpp"), std::string::npos) << "a tidy file was named: " << r.out;
}

TEST(FormatCheck, UnreadableStyleFileFailsTheCheck) {
    e2e::ScratchDir dir;
    plant(dir, "BasedOnStyle: Google\nIndentWidth: [\n", "tidy.cpp", "int twice(int n) { return 2 * n; }\n");
    const e2e::RunResult r = run_format_check({(dir / "tidy.cpp").string()});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("The formatter failed"), std::string::npos) << r.out << r.err;
}

}  // namespace

}  // namespace format_check_tests
