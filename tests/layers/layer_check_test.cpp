// ctest-labels: house_in_order
// The layer check of the source tree: the real tree keeps its floors, and a
// planted include that runs up (quoted, in angle brackets, relative, from a
// header of any kind), an undeclared folder or a declaration that points up
// is refused with the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e.hpp"
#include "support/scratch.hpp"

namespace layer_check_tests {

namespace {

namespace fs = std::filesystem;

e2e::RunResult run_check(const fs::path& root) {
    return e2e::run_check_tool("check_layers.py", {root.string()});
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
    const e2e::RunResult r = run_check(TALVEX_SOURCE_DIR);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("every include keeps to the declared floors"), std::string::npos) << r.out << r.err;
}

TEST(LayerCheck, PlantedTreeWithoutFaultsPasses) {
    e2e::ScratchDir dir;
    plant_tree(dir, kFolders);
    const e2e::RunResult r = run_check(dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

TEST(LayerCheck, RefusesPlantedFaultsWithFileAndLine) {
    struct Case {
        const char* what;
        const char* file;      // planted file (under the tree)
        const char* content;   // its text
        const char* folders;   // declarations (nullptr: the three floors)
        const char* expected;  // a line of the report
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
        {"include in angle brackets that runs up", "src/base/angle.cpp", "#include <vector>\n#include <top/t.cpp>\n",
         nullptr, "src/base/angle.cpp:2: includes top/t.cpp, but base does not use top"},
        {"relative include that runs up", "src/base/rel.hpp", "#pragma once\n#include \"../middle/m.cpp\"\n", nullptr,
         "src/base/rel.hpp:2: includes ../middle/m.cpp, but base does not use middle"},
        {"relative include out of the tree", "src/top/out.cpp", "#include \"../../cmake/x.hpp\"\n", nullptr,
         "src/top/out.cpp:1: includes ../../cmake/x.hpp, which is in no declared folder"},
        {"include that runs up from an included fragment", "src/middle/table.inc", "#include \"top/t.hpp\"\n",
         nullptr, "src/middle/table.inc:1: includes top/t.hpp, but middle does not use top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        plant_tree(dir, c.folders ? c.folders : kFolders);
        fs::create_directories((dir / c.file).parent_path());
        dir.write(c.file, c.content);
        const e2e::RunResult r = run_check(dir.path());
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out << r.err;
    }
}

// The real floors: the model stands below the hydrodynamic readers (their
// tables are the numerics' HydroArray), so a model file that includes a
// reader's header is an arrow back up and is refused.
TEST(LayerCheck, RealFloorsRefuseTheModelIncludingHydro) {
    struct Case {
        const char* include;
        bool refused;
    };
    const Case cases[] = {{"numerics/hydro_array.hpp", false},
                          {"hydro/readers/rao_store.hpp", true},
                          {"hydro/import/import_readers.hpp", true},
                          {"statics/inimoor.hpp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include);
        e2e::ScratchDir dir;
        fs::create_directories(dir / "cmake");
        fs::create_directories(dir / "src/model");
        dir.write("cmake/TalvexFolders.cmake",
                  e2e::read_file(fs::path(TALVEX_SOURCE_DIR) / "cmake/TalvexFolders.cmake"));
        dir.write("src/model/planted.cpp", std::string("#include \"") + c.include + "\"\n");
        const e2e::RunResult r = run_check(dir.path());
        EXPECT_EQ(r.exit_code, c.refused ? 1 : 0) << r.out << r.err;
        if (c.refused) {
            EXPECT_NE(r.out.find("src/model/planted.cpp:1: includes " + std::string(c.include)), std::string::npos)
                << r.out << r.err;
        }
    }
}

}  // namespace

}  // namespace layer_check_tests
