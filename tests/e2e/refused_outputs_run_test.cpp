// ctest-labels: nothing_lost_round5
// Results whose file cannot be written, through the real program: the
// mooring system written to a file, the TARNO export and the restoring-force
// curves.  A named pipe or a socket at the name is refused without being
// waited on; an earlier file whose ".bak" copy cannot be made (a folder at
// the ".bak" name, a file-size limit, a full file system) stays as it was;
// a missing or read-only folder refuses the file.  Each such file is named
// on standard error, the run goes on to its end and ends with exit code 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace refused_outputs_run_tests {

namespace {

namespace fs = std::filesystem;

// Pauses off, no long-term run, 3 degrees of freedom, REPORT.DAT, no
// appending, two run lines.
const std::string kStart = "@ WAIT OFF\nN\n3\n\nN\nRun one\nRun two\n";

std::string test_fixture(const std::string& relative) {
    return e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/" + relative);
}

// One of the outputs written over in place: the input it is made from and
// the script that writes it under a name (the restoring-force curves have
// their own name).
struct OutputWriter {
    const char* what;
    std::string input;
    std::string fixture;
    std::string (*script)(const std::string& name);
    bool named = true;  // the name is the user's answer
};

// READ SYSTEM of the mooring system, then PRINT/DRAW/STORE, MOORING SYSTEM
// TO FILE under name, not appended (a refused file asks for no text).
std::string mooring_to_file_script(const std::string& name) {
    return kStart + "1\n7\nmoor.tvq\n\n0\n4\n6\n" + name + "\nN\n0\n99\n";
}

// READ SYSTEM, ALL DATA from the barge, then WRITE DATA TO TARNO FILE.
std::string export_script(const std::string& name) {
    return kStart + "1\n6\nbarge3.tzo\n\n0\n4\n11\n" + name + "\n0\n99\n";
}

// READ SYSTEM of four lines, then the restoring force with its curves to
// restor.npl and ten_res.npl.
std::string restoring_script(const std::string&) {
    return kStart + "1\n7\nmooring_four_lines.txt\n\n\n\n\n\n0\n@ FILE 5\n@ RESULT 0\n7\n1\nN\n0\n10\nY\nN\nN\n99\n";
}

const OutputWriter kMooringToFile{"mooring system to file", "moor.tvq",
                                  "presentation/fixtures/three_line_catenary.tvq", mooring_to_file_script};
const OutputWriter kExport{"TARNO export", "barge3.tzo", "presentation/fixtures/barge3.tzo", export_script};
const OutputWriter kRestoring{"restoring-force curves", "mooring_four_lines.txt", "loads/mooring_four_lines.txt",
                              restoring_script, false};

// A run with a bound well beyond its few seconds: a run still going then
// waits on something (a pipe) and is ended by its process id.
e2e::RunResult run_writer(const e2e::ScratchDir& dir, const OutputWriter& w, const std::string& name) {
    e2e::RunOptions o;
    o.files[w.input] = test_fixture(w.fixture);
    o.files["TALVEX.INP"] = w.script(name);
    o.timeout_seconds = 60;
    return e2e::run_talvex(dir, o);
}

// The file was refused where the user looks, and the run went on to its
// end and ended as a failure.
void expect_refused(const e2e::RunResult& r, const std::string& name) {
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(e2e::contains(r.err, "Error: Writing " + name + " failed: ")) << r.err;
    EXPECT_TRUE(e2e::contains(r.file("TALVEX.LIS"), "Select option : 99")) << r.file("TALVEX.LIS");
}

// The names in the folder that hold a temporary copy.
std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".tmp") names.push_back(e.path().filename().string());
    return names;
}

TEST(RefusedOutputs, APipeOrASocketAtTheNameIsRefusedWithoutWaiting) {
    struct Case {
        const OutputWriter& writer;
        std::string name;
        bool pipe;  // else a socket
    };
    const std::vector<Case> cases{
        {kMooringToFile, "copy.tvq", true},
        {kExport, "out.tzo", true},
        {kRestoring, "restor.npl", true},
        {kExport, "out.tzo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.writer.what) + (c.pipe ? ", named pipe" : ", socket"));
        e2e::ScratchDir dir;
        const fs::path at = dir / c.name;
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
        } else {
            ASSERT_TRUE(e2e::bind_socket_at(at));
        }
        const e2e::RunResult r = run_writer(dir, c.writer, c.name);
        ASSERT_FALSE(r.timed_out) << "the run waited on " << c.name;
        expect_refused(r, c.name);
        EXPECT_TRUE(e2e::contains(r.err, "Error: " + c.name + " is " + (c.pipe ? "a named pipe" : "a socket") +
                                             ", not a file"))
            << r.err;
        struct stat st {};
        ASSERT_EQ(::lstat(at.c_str(), &st), 0);
        EXPECT_TRUE(c.pipe ? S_ISFIFO(st.st_mode) : S_ISSOCK(st.st_mode));
        EXPECT_FALSE(fs::exists(dir / (c.name + ".bak")));
    }
}

TEST(RefusedOutputs, AFolderAtTheBakNameKeepsTheEarlierFile) {
    for (const auto& [writer, name] : std::vector<std::pair<OutputWriter, std::string>>{
             {kMooringToFile, "copy.tvq"}, {kExport, "out.tzo"}, {kRestoring, "restor.npl"}}) {
        SCOPED_TRACE(writer.what);
        e2e::ScratchDir dir;
        const std::string earlier = "the earlier " + name + "\n";
        dir.write(name, earlier);
        fs::create_directory(dir / (name + ".bak"));
        const e2e::RunResult r = run_writer(dir, writer, name);
        ASSERT_FALSE(r.timed_out);
        expect_refused(r, name);
        EXPECT_TRUE(e2e::contains(r.err, "Error: The backup copy " + name + ".bak cannot be made (Is a directory)"))
            << r.err;
        EXPECT_EQ(dir.read(name), earlier);
        EXPECT_TRUE(fs::is_directory(dir / (name + ".bak")));
        EXPECT_TRUE(temporaries(dir.path()).empty());
    }
}

TEST(RefusedOutputs, ABakCopyWithoutRoomKeepsTheEarlierFile) {
    // An earlier export of 4 MB: its copy does not fit under a file-size
    // limit of 1 or 2 MB (the shell's blocks are 512 or 1024 bytes), which
    // the print and report files of the run stay far below.
    const std::string earlier(4 << 20, 'e');
    {
        SCOPED_TRACE("file-size limit");
        e2e::ScratchDir dir;
        dir.write("barge3.tzo", test_fixture("presentation/fixtures/barge3.tzo"));
        dir.write("TALVEX.INP", export_script("out.tzo"));
        dir.write("out.tzo", earlier);
        const e2e::RunResult r =
            e2e::run_program(dir, {"/bin/sh", "-c", "ulimit -f 2048; exec \"$0\" -L", TALVEX_EXE}, {}, "", 60);
        ASSERT_FALSE(r.timed_out);
        expect_refused(r, "out.tzo");
        EXPECT_TRUE(e2e::contains(r.err, "Error: The backup copy out.tzo.bak cannot be made (File too large)"))
            << r.err;
        EXPECT_TRUE(dir.read("out.tzo") == earlier);
        EXPECT_FALSE(dir.exists("out.tzo.bak"));
        EXPECT_TRUE(temporaries(dir.path()).empty());
    }
    {
        SCOPED_TRACE("full file system");
        // 200 kB of an earlier export on a file system of 256 kB.
        e2e::ScratchDir dir;
        const e2e::SmallFileSystem small(dir / "small", "256k");
        if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here; the file-size limit stands for it";
        const std::string smaller(200 << 10, 'e');
        dir.write("small/out.tzo", smaller);
        const e2e::RunResult r = run_writer(dir, kExport, "small/out.tzo");
        ASSERT_FALSE(r.timed_out);
        expect_refused(r, "small/out.tzo");
        EXPECT_TRUE(e2e::contains(
            r.err, "Error: The backup copy small/out.tzo.bak cannot be made (No space left on device)"))
            << r.err;
        EXPECT_TRUE(dir.read("small/out.tzo") == smaller);
        EXPECT_FALSE(dir.exists("small/out.tzo.bak"));
        EXPECT_TRUE(temporaries(dir / "small").empty());
    }
}

TEST(RefusedOutputs, AMissingOrReadOnlyFolderRefusesTheFile) {
    // The missing folder first: a test that may not mount skips only the
    // read-only cases.
    for (const bool read_only : {false, true}) {
        for (const OutputWriter& writer : {kMooringToFile, kExport}) {
            SCOPED_TRACE(std::string(writer.what) + (read_only ? ", read-only folder" : ", missing folder"));
            e2e::ScratchDir dir;
            const std::string name = std::string(read_only ? "ro" : "nodir") + "/res.out";
            std::optional<e2e::SmallFileSystem> mounted;
            if (read_only) {
                // Root writes into any folder: a read-only file system
                // stands for one it may not write.
                if (::geteuid() == 0) {
                    mounted.emplace(dir / "ro", "64k", true);
                    if (!mounted->mounted()) GTEST_SKIP() << "no read-only tmpfs can be mounted here";
                } else {
                    fs::create_directory(dir / "ro");
                    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                }
            }
            const e2e::RunResult r = run_writer(dir, writer, name);
            ASSERT_FALSE(r.timed_out);
            expect_refused(r, name);
            EXPECT_FALSE(fs::exists(dir / name));
            if (read_only && !mounted) fs::permissions(dir / "ro", fs::perms::owner_all);
        }
    }
}

}  // namespace

}  // namespace refused_outputs_run_tests
