// ctest-labels: house_in_order
// The unity check of the source tree: each folder's files compile as one
// unit, so the batches by size may fall as they will.  A helper with an
// ordinary new name planted in one menu file leaves the folder whole; the
// same helper planted in a second file of the folder is refused, with the
// redefinition named.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct CheckResult {
    int code = -1;
    std::string out;
};

CheckResult run_check(const std::string& arguments) {
    const std::string command =
        "python3 \"" + std::string(TALVEX_SOURCE_DIR) + "/tools/check_unity.py\" --jobs 1 " + arguments + " 2>&1";
    CheckResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) r.out += buffer.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kHelper =
    "namespace talvex { namespace { [[maybe_unused]] int heading_width() { return 67; } } }";

std::string plant(const std::string& file) { return "--plant '" + file + ":" + kHelper + "'"; }

TEST(UnityCheck, NewHelperInOneMenuFileLeavesTheFolderWhole) {
    const CheckResult r = run_check(plant("menus/print_menu.cpp") + " menus");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("1 folders compile as one unit each"), std::string::npos) << r.out;
}

TEST(UnityCheck, SameHelperInTwoFilesOfAFolderIsRefused) {
    const CheckResult r =
        run_check(plant("menus/print_menu.cpp") + " " + plant("menus/restoring_curves.cpp") + " menus");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("src/menus: its files do not compile as one unit"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("heading_width"), std::string::npos) << r.out;
}

}  // namespace
