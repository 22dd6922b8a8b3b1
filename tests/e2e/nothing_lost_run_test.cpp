// ctest-labels: fuzz_reach
// Whole runs in a scratch folder for the paths where work was lost or a run
// never ended: the vessel-file export named after the running script, over
// an earlier file or with nothing to export; a vessel file that is an
// endless stream; and a run folder on a full file system.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e.hpp"

namespace nothing_lost_run_tests {

namespace {

// Pauses off, no long-term run, 3 degrees of freedom, REPORT.DAT, no
// appending, two run lines.
const std::string kNoPauseStart = "@ WAIT OFF\nN\n3\n\nN\nRun one\nRun two\n";
const std::string kBarge = "barge3.tzo";

std::string barge() {
    return e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/presentation/fixtures/" + kBarge);
}

// ---- the vessel-file export ------------------------------------------------------

// SYSTEM READ, ALL DATA from the barge; then PRINT/DRAW/STORE, WRITE DATA TO
// TARNO FILE under name.
std::string export_script(const std::string& name) {
    return kNoPauseStart + "1\n6\n" + kBarge + "\n\n0\n4\n11\n" + name + "\n0\n99\n";
}

TEST(NothingLost, ExportNeverWritesTheRunningScript) {
    e2e::ScratchDir dir;
    const std::string script = export_script("TALVEX.INP");
    const auto r = e2e::run_script(dir, script, {{kBarge, barge()}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("TALVEX.INP"), script);  // the script is whole and was read to its end
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_TRUE(e2e::contains(lis, "File is in use by the program and cannot be written : TALVEX.INP")) << lis;
    EXPECT_TRUE(e2e::contains(lis, "Terminate")) << lis;
    EXPECT_FALSE(r.has("TALVEX.INP.bak"));
}

TEST(NothingLost, ExportKeepsTheEarlierFile) {
    e2e::ScratchDir dir;
    const auto r = e2e::run_script(dir, export_script("out.tzo"), {{kBarge, barge()}, {"out.tzo", "an earlier export\n"}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("out.tzo.bak"), "an earlier export\n");
    EXPECT_EQ(r.file("out.tzo").rfind("11000", 0), 0u) << r.file("out.tzo");
}

TEST(NothingLost, ExportWithoutVesselDataIsRefused) {
    e2e::ScratchDir dir;
    // No name is asked: the menu's next answer is its own.
    const auto r = e2e::run_script(dir, kNoPauseStart + "4\n11\n0\n99\n", {{"ENV.DAT", "the environment\n"}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_TRUE(e2e::contains(lis, "No vessel data have been read: nothing to write to a TARNO file")) << lis;
    EXPECT_FALSE(e2e::contains(lis, "Name of TARNO file"));
    EXPECT_EQ(r.file("ENV.DAT"), "the environment\n");
    EXPECT_FALSE(r.has("tzofil.tzo"));
}

// ---- a vessel file that never ends -------------------------------------------------

TEST(NothingLost, EndlessVesselFileIsRefused) {
    struct Case {
        const char* what;
        std::string name;
        const char* message;
    };
    e2e::ScratchDir dir;
    // 64 MiB of random bytes (1 MiB of random bytes repeated; a sparse file
    // would read as zeros).  Read record by record to its end, it would take
    // the run far past its time limit; the reader stops at the first record.
    {
        std::mt19937 gen(103);
        std::string block(1 << 20, '\0');
        for (char& c : block) c = static_cast<char>(gen());
        std::ofstream big(dir / "random.tzo", std::ios::binary);
        for (int i = 0; i < 64; ++i) big.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ASSERT_EQ(::mkfifo((dir / "pipe.tzo").c_str(), 0600), 0);
    // The pipe cannot be rewound, so it is refused when it is opened.
    const Case cases[] = {{"device", "/dev/zero", "ERROR RETURN FROM RMATZO"},
                          {"pipe", "pipe.tzo", "Error opening file"},
                          {"random bytes", "random.tzo", "ERROR RETURN FROM RMATZO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pipe is fed zeros until its reader goes away.
        std::atomic<bool> feeding{c.name == "pipe.tzo"};
        std::thread feeder;
        if (feeding) {
            feeder = std::thread([&] {
                ::signal(SIGPIPE, SIG_IGN);
                const int fd = ::open((dir / "pipe.tzo").c_str(), O_WRONLY);
                if (fd < 0) return;
                const std::string zeros(1 << 16, '\0');
                while (feeding && ::write(fd, zeros.data(), zeros.size()) > 0) {
                }
                ::close(fd);
            });
        }
        // MASS, then the mooring-system menu is left and the run ends.
        const auto r = e2e::run_script(dir, kNoPauseStart + "1\n1\n" + c.name + "\n\n0\n99\n");
        feeding = false;
        if (feeder.joinable()) {
            // A reader that never came leaves the writer waiting in open().
            const int fd = ::open((dir / "pipe.tzo").c_str(), O_RDONLY | O_NONBLOCK);
            feeder.join();
            if (fd >= 0) ::close(fd);
        }
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_TRUE(e2e::contains(lis, c.message)) << lis.substr(0, 6000);
        EXPECT_TRUE(e2e::contains(lis, "Terminate")) << lis.substr(0, 6000);
    }
}

// ---- a full file system ----------------------------------------------------------------

// Runs script in a folder on a tmpfs of 512 KB that the script's own files
// and a filler leave full, in a private mount namespace (unmounted with it);
// what the run left is copied back into dir/out.
e2e::RunResult run_on_full_disk(const e2e::ScratchDir& dir, const std::string& script,
                                const std::map<std::string, std::string>& files) {
    std::filesystem::create_directories(dir / "in");
    std::filesystem::create_directories(dir / "full");
    std::filesystem::create_directories(dir / "out");
    dir.write("in/TALVEX.INP", script);
    for (const auto& [name, text] : files) dir.write("in/" + name, text);
    const std::string full = (dir / "full").string();
    const std::string shell =
        "mount -t tmpfs -o size=512k tmpfs '" + full + "' || exit 97; cp in/* '" + full + "'/ && cd '" + full +
        "' && { dd if=/dev/zero of=filler bs=4k >/dev/null 2>&1; '" + TALVEX_EXE +
        "' -L; rc=$?; rm -f filler; cp * ../out/; exit $rc; }";
    return e2e::run_program(dir, {"/usr/bin/unshare", "-m", "/bin/sh", "-c", shell}, {}, "", 60);
}

TEST(NothingLost, FullDiskIsSaidAndEndsTheRunAsAFailure) {
    if (::geteuid() != 0) GTEST_SKIP() << "a tmpfs can only be mounted by root: full-disk runs not tested";
    struct Case {
        const char* what;
        std::string script;
    };
    const std::string semisub = e2e::example("semisub/semisub.tvq");
    const Case cases[] = {
        {"static force", e2e::example("semisub/TALVEX.INP")},
        {"plot", "N\n3\n\nN\nSemi-submersible\nPlot\n1\n7\nsemisub.tvq\n\n0\n6\n\n\n1\n1\nN\nN\nY\n\n0\n99\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        const auto r = run_on_full_disk(dir, c.script, {{"semisub.tvq", semisub}});
        ASSERT_FALSE(r.timed_out);
        if (r.exit_code == 97) GTEST_SKIP() << "no tmpfs mount possible here: " << r.err;
        EXPECT_EQ(r.exit_code, 1) << r.err;
        // Each lost file is said once, by name, where it is not lost too.
        EXPECT_EQ(e2e::count_of(r.err, "Error: Writing TALVEX.LIS failed: 608:NO SPACE LEFT ON DEVICE"), 1u) << r.err;
        EXPECT_EQ(e2e::count_of(r.err, "Error: Writing REPORT.DAT failed:"), 1u) << r.err;
        // Nothing the run read was lost.
        EXPECT_EQ(dir.read("out/TALVEX.INP"), c.script);
        EXPECT_EQ(dir.read("out/semisub.tvq"), semisub);
    }
}

}  // namespace

}  // namespace nothing_lost_run_tests
