// ctest-labels: nothing_lost_round4
// A scratch folder that cannot take the copy of an interface file is said
// at once on standard error, with its cause and the folder, and TMPDIR
// named when the folder came from there: a folder that does not exist, a
// file-size limit (with and without TMPDIR), and a full file system (a
// small tmpfs, where the test may mount one).
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/e2e.hpp"

namespace scratch_folder_run_tests {

namespace {

// A formatted interface file whose copy needs far more room than the
// limits below (the record library writes about 1 MB for it): the global
// record, one body and n motion records, as the file's layout has them
// (the group name in 8 columns, four values of 16 columns per line, the
// first value of a record its length in words).
std::string scratch_zvf_file(int n) {
    std::string text;
    auto record = [&text](const char* group, std::initializer_list<double> words) {
        std::string name = group;
        name.resize(8, ' ');
        std::vector<double> all{static_cast<double>(words.size() + 1)};
        all.insert(all.end(), words);
        char field[32];
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (k % 4 == 0) text += k == 0 ? name : std::string(8, ' ');
            std::snprintf(field, sizeof field, "%16.8E", all[k]);
            text += field;
            if (k % 4 == 3 || k + 1 == all.size()) text += '\n';
        }
    };
    record("WGLOBDEF", {9.80665, 1025.0, 1, 300});
    record("WBODCON", {1, 1});
    for (int r = 1; r <= n; ++r)
        record("W1MOTION", {1, static_cast<double>(r), 1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    text += "IEND    " + std::string(4 * 16, ' ') + "\n";
    return text;
}

// Start questions, then SYSTEM, READ SYSTEM, MASS from the interface file
// (default body), back out and Terminate.
const std::string kScratchScript = "@ WAIT OFF\nN\n3\n\nN\nRun one\nRun two\n1\n1\nvessel.zvf\n\n0\n99\n99\n";

struct ScratchCase {
    const char* what;
    std::string shell;   // before the program is started by sh -c
    std::string folder;  // relative to the run's folder, "" for the folder itself
    std::string tag;     // what follows the folder
    std::string reason;
    bool during_copy;  // the copy itself failed (not the start of the library)
};

class ScratchFolder : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    void SetUp() override {
        dir.write("vessel.zvf", scratch_zvf_file(40000));
        dir.write("TALVEX.INP", kScratchScript);
        std::filesystem::create_directory(dir / "tmp");
    }
    // Runs the case; the file-size limit is set in the child, where SIGXFSZ
    // is ignored so that a write past it fails as on a full disk.
    e2e::RunResult run(const ScratchCase& c) {
        return e2e::run_program(dir, {"/bin/sh", "-c", c.shell + "trap '' XFSZ; exec \"$0\" -L", TALVEX_EXE}, {}, "",
                                120);
    }
    void check(const ScratchCase& c) {
        SCOPED_TRACE(c.what);
        const e2e::RunResult r = run(c);
        ASSERT_FALSE(r.timed_out);
        // The working folder as the program sees it (links resolved).
        const std::string folder =
            c.folder.empty() ? std::filesystem::canonical(dir.path()).string() : (dir / c.folder).string();
        const std::string made = c.during_copy ? "The scratch file of the interface-file copy cannot be written in "
                                               : "No scratch file for the interface-file copy can be made in ";
        // The first line on standard error, whatever a full disk does to
        // the other files of the run afterwards.
        const std::string first = r.err.substr(0, r.err.find('\n') + 1);
        EXPECT_EQ(first, "Error: " + made + "the folder " + folder + c.tag + ": " + c.reason + "\n") << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        // The library's own report stands in the print file, and the run
        // went on to its end.
        EXPECT_EQ(lis.find("** Cannot transfer global Result data") != std::string::npos, c.during_copy);
        EXPECT_NE(lis.find("Select option : 99"), std::string::npos);
    }
};

TEST_F(ScratchFolder, MissingOrLimitedFolderIsSaidOnStandardError) {
    const ScratchCase cases[] = {
        {"TMPDIR names no folder", "export TMPDIR=\"$PWD/missing\"; ", "missing", " (TMPDIR)",
         "No such file or directory", false},
        {"file-size limit in TMPDIR", "export TMPDIR=\"$PWD/tmp\"; ulimit -f 1024; ", "tmp", " (TMPDIR)",
         "File too large", true},
        {"file-size limit without TMPDIR", "unset TMPDIR; ulimit -f 1024; ", "", " (TMPDIR is not set)",
         "File too large", true},
    };
    for (const ScratchCase& c : cases) check(c);
}

TEST_F(ScratchFolder, FullFileSystemIsSaidOnStandardError) {
    // A real full file system: a tmpfs of 512 KB, where this test may mount
    // one (as root with the right to mount); unmounted by its path at the end.
    const std::filesystem::path small = dir / "small";
    std::filesystem::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here; the file-size limit stands for the full disk";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small.string()};
    check({"full tmpfs", "export TMPDIR=\"$PWD/small\"; ", "small", " (TMPDIR)", "No space left on device", true});
}

}  // namespace

}  // namespace scratch_folder_run_tests
