// The layer check of the source tree: the real tree keeps its floors, and a
// planted include that runs up, an undeclared folder or a declaration that
// points up is refused with the file and line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/scratch.hpp"

namespace {

namespace fs = std::filesystem;

struct CheckResult {
    int code = -1;
    std::string out;
};

CheckResult run_check(const fs::path& root) {
    const std::string command = "python3 \"" + std::string(TALVEX_SOURCE_DIR) + "/tools/check_layers.py\" \"" +
                                root.string() + "\" 2>&1";
    CheckResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) r.out += buffer.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A small tree of three floors: base below middle below top.
const char* const kFolders =
    "# Floors of the planted tree.\n"
    "talvex_folder(base)\n"
    "talvex_folder(middle USES base)\n"
    "talvex_folder(top\n"
    "  USES middle base)\n";

void plant_tree(const e2e::ScratchDir& dir, const std::string& folders) {
    fs::create_directories(dir / "cmake");
    fs::create_directories(dir / "src/base");
    fs::create_directories(dir / "src/middle");
    fs::create_directories(dir / "src/top");
    dir.write("cmake/TalvexFolders.cmake", folders);
    dir.write("src/base/a.hpp", "#pragma once\n#include <vector>\n");
    dir.write("src/base/a.cpp", "#include \"base/a.hpp\"\n#include \"a.hpp\"\n");
    dir.write("src/middle/m.cpp", "#include \"base/a.hpp\"\n");
    dir.write("src/top/t.cpp", "#include \"middle/m.hpp\"\n#include \"base/a.hpp\"\n");
}

TEST(LayerCheck, RealTreeKeepsItsFloors) {
    const CheckResult r = run_check(TALVEX_SOURCE_DIR);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("every include keeps to the declared floors"), std::string::npos) << r.out;
}

TEST(LayerCheck, PlantedTreeWithoutFaultsPasses) {
    e2e::ScratchDir dir;
    plant_tree(dir, kFolders);
    const CheckResult r = run_check(dir.path());
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(LayerCheck, RefusesPlantedFaultsWithFileAndLine) {
    struct Case {
        const char* what;
        const char* file;     // planted file (under the tree)
        const char* content;  // its text
        const char* folders;  // declarations (nullptr: the three floors)
        const char* expected; // a line of the report
    };
    const Case cases[] = {
        {"include that runs up", "src/base/up.cpp", "// one line first\n#include \"middle/m.hpp\"\n", nullptr,
         "src/base/up.cpp:2: includes middle/m.hpp, but base does not use middle"},
        {"sideways include not declared", "src/middle/skip.cpp", "#include \"top/t.hpp\"\n", nullptr,
         "src/middle/skip.cpp:1: includes top/t.hpp, but middle does not use top"},
        {"include of an undeclared folder", "src/top/odd.cpp", "\n\n#include \"nowhere/x.hpp\"\n", nullptr,
         "src/top/odd.cpp:3: includes nowhere/x.hpp, which is in no declared folder"},
        {"source in an undeclared folder", "src/stray/s.cpp", "#include \"base/a.hpp\"\n", nullptr,
         "src/stray/s.cpp: folder 'stray' is not declared"},
        {"declaration that points up", "src/base/b.cpp", "\n",
         "talvex_folder(base USES middle)\ntalvex_folder(middle USES base)\ntalvex_folder(top USES middle base)\n",
         "base uses middle, which is not declared below it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        plant_tree(dir, c.folders ? c.folders : kFolders);
        fs::create_directories((dir / c.file).parent_path());
        dir.write(c.file, c.content);
        const CheckResult r = run_check(dir.path());
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
}

}  // namespace
