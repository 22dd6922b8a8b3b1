// ctest-labels: nothing_lost_round5
// Runs whose scratch folder (TMPDIR) is missing, read-only or full: the
// scripted line of the shipped environment file is applied all the same
// (its answers need no scratch file), and a run whose interface-file copy
// finds no scratch folder says so on standard error and ends with exit
// code 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/e2e.hpp"

namespace bad_scratch_folder_run_tests {

namespace {

namespace fs = std::filesystem;

// Long-term run, 3 DOF, REPORT.DAT, two run lines; READ SYSTEM of the
// semi-submersible's mooring system, then both records of ENV.DAT (the
// second is the scripted three-level current profile), nothing saved.
const std::string kEnvironmentScript =
    "Y\n3\n\nN\nRun one\nSecond line\n1\n7\nsemisub.tvq\n\n12\nENV.DAT\n\n0\n12\n\n0\n0\n0\n99\n";

// The scripted line was applied (three current levels), the file was not
// blamed, nothing was said on standard error, and the run ended in order.
void expect_scripted_line_applied(const e2e::RunResult& r) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_TRUE(e2e::contains(lis, "Number of current depths, NLCUR:     (                0 ) > 3")) << lis;
    EXPECT_FALSE(e2e::contains(lis, "in record No.")) << lis;
    EXPECT_TRUE(e2e::contains(lis, "Select option : 99")) << lis;
}

e2e::RunResult run_environment(const e2e::ScratchDir& dir, const fs::path& tmpdir) {
    e2e::RunOptions o;
    for (const char* f : {"semisub.tvq", "ENV.DAT"}) o.files[f] = e2e::example(std::string("semisub/") + f);
    o.files["TALVEX.INP"] = kEnvironmentScript;
    o.env["TMPDIR"] = tmpdir.string();
    return e2e::run_talvex(dir, o);
}

TEST(BadScratchFolder, ScriptedEnvironmentLineWithAMissingScratchFolder) {
    e2e::ScratchDir dir;
    const e2e::RunResult r = run_environment(dir, dir / "missing");
    ASSERT_FALSE(r.timed_out);
    expect_scripted_line_applied(r);
}

TEST(BadScratchFolder, ScriptedEnvironmentLineWithAReadOnlyOrFullScratchFolder) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full scratch folder" : "read-only scratch folder");
        e2e::ScratchDir dir;
        const fs::path tmp = dir / "tmp";
        std::optional<e2e::SmallFileSystem> small;
        if (full || ::geteuid() == 0) {
            // Root writes into any folder: a read-only file system stands
            // for one it may not write.
            small.emplace(tmp, "4k", !full);
            if (!small->mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
            if (full) small->fill();
        } else {
            fs::create_directory(tmp);
            fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_exec);
        }
        const e2e::RunResult r = run_environment(dir, tmp);
        if (!small) fs::permissions(tmp, fs::perms::owner_all);
        ASSERT_FALSE(r.timed_out);
        expect_scripted_line_applied(r);
    }
}

TEST(BadScratchFolder, NoScratchFolderForTheInterfaceFileCopyEndsWithExitCode1) {
    // READ SYSTEM, MASS from the interface file (default body), back out
    // and Terminate: the copy's scratch file cannot be made in TMPDIR.
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["vessel.zvf"] = "IEND\n";
    o.files["TALVEX.INP"] = "@ WAIT OFF\nN\n3\n\nN\nRun one\nRun two\n1\n1\nvessel.zvf\n\n0\n99\n99\n";
    o.env["TMPDIR"] = (dir / "missing").string();
    const e2e::RunResult r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.err.rfind("Error: No scratch file for the interface-file copy can be made in the folder " +
                              (dir / "missing").string() + " (TMPDIR): No such file or directory\n",
                          0),
              0u)
        << r.err;
    EXPECT_TRUE(e2e::contains(r.file("TALVEX.LIS"), "Select option : 99")) << r.file("TALVEX.LIS");
}

}  // namespace

}  // namespace bad_scratch_folder_run_tests
