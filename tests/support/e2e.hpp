// Runs the built talvex program in a fresh scratch directory and collects
// what it wrote: the test helper of every end-to-end test.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace e2e {

struct RunResult {
    int exit_code = -1;         // the process's exit status (128 + signal when killed)
    bool timed_out = false;     // killed because it ran past the time limit
    std::string out;            // standard output
    std::string err;            // standard error
    std::filesystem::path dir;  // the scratch directory (kept while the ScratchDir lives)

    bool has(const std::string& name) const;
    // The contents of a file the run left in its directory ("" when missing).
    std::string file(const std::string& name) const;
    // The names of all files in the directory after the run.
    std::vector<std::string> files() const;
};

struct RunOptions {
    std::vector<std::string> args{"-L"};       // line mode by default
    std::map<std::string, std::string> files;  // name -> contents, written before the run
    std::string stdin_text;                    // fed on standard input (then end of file)
    int timeout_seconds = 60;
    std::map<std::string, std::string> env;  // extra environment (TMPDIR is the scratch dir)
};

// Runs talvex in scratch.path() (scratch must outlive the result's use).
RunResult run_talvex(const ScratchDir& scratch, const RunOptions& options);

// Runs talvex in line mode with script as TALVEX.INP beside files (name ->
// contents), with the default time limit.
RunResult run_script(const ScratchDir& scratch, const std::string& script,
                     std::map<std::string, std::string> files = {});

// Runs the program argv[0] with the arguments that follow it in dir, the
// way run_talvex runs talvex: stdin_text on standard input, TMPDIR set to
// dir and env added to the environment, killed after timeout_seconds.
RunResult run_program(const ScratchDir& dir, const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env, const std::string& stdin_text,
                      int timeout_seconds);

// The list that execve and posix_spawn take: the characters of each string,
// then a null pointer.  The strings must outlive the list.
std::vector<char*> exec_list(std::vector<std::string>& strings);

// Where a background run's standard input comes from and its standard
// output and error go.
struct Streams {
    int answers = -1;      // a descriptor for standard input; /dev/null when -1
    std::string out_path;  // standard output to this file (made or cut) ...
    int out = -1;          // ... or to this descriptor
    std::string err_path;  // standard error
};

// A program (argv[0], with the arguments that follow) started in dir with
// the environment env ("NAME=value" entries) and the streams s, without
// waiting for it: a run that a test holds while others go on.  It is
// started by posix_spawn, so that nothing runs between fork and exec in a
// test with threads, and killed by its process id when the object goes
// before the program has ended.
class BackgroundRun {
public:
    BackgroundRun(const std::filesystem::path& dir, std::vector<std::string> argv, std::vector<std::string> env,
                  const Streams& s);
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    bool started() const { return pid_ > 0; }
    // Why the program could not be started (an errno value); 0 once it was.
    int start_error() const { return start_error_; }
    // Waits until the program has stopped itself (SIGSTOP): false when it
    // ended instead or the deadline passed.
    bool stopped(std::chrono::steady_clock::time_point deadline);
    // Lets a stopped program go on.
    void resume() const;
    // The exit code (128 + the signal that ended it), or -1 after killing
    // the program at the deadline (which only keeps a broken run from
    // holding the test).
    int wait(std::chrono::steady_clock::time_point deadline);
    // The same, and the bytes the program read in its life (its kernel's
    // count of read(2) and pread(2) bytes, "rchar"), taken after its end
    // and before it is reaped; -1 when they could not be had.
    int wait(std::chrono::steady_clock::time_point deadline, long long& bytes_read);

private:
    pid_t pid_ = -1;
    int start_error_ = 0;
};

// The semi-submersible's static mooring force (examples/semisub/
// STATICS.INP) answered so that the run appends to the report file that
// is there ("Y" where the script makes it anew).
std::string appending_statics_script();

// The environment of a run a test starts on its own (a run it holds
// while others go on): the test's own, with TMPDIR set to dir and no
// DISPLAY, as run_program gives it; "NAME=value" entries.
std::vector<std::string> run_environment(const std::filesystem::path& dir);

// Runs the check tools/<script> of the source tree (a Python script) with
// its arguments in a scratch directory of its own, the way run_program runs
// a program: its report on out (err holds what Python itself said), its
// verdict in exit_code.
RunResult run_check_tool(const std::string& script, const std::vector<std::string>& args,
                         int timeout_seconds = 600);

// A small tmpfs mounted at a folder while the object lives, for a run to
// meet a full or read-only file system; unmounted again by its path.  It
// can be mounted only by root with the right to mount: mounted() says
// whether it was, and a test without it skips.
class SmallFileSystem {
public:
    // The folder is made when missing; size is tmpfs's ("4k", "256k").
    SmallFileSystem(const std::filesystem::path& folder, const std::string& size, bool read_only = false);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    // Fills the file system with one file until it has no room left.
    void fill() const;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// Contents of a shipped file below examples/.
std::string example(const std::string& relative_path);

// The full path of a program on PATH, "" when it is not installed.
std::string on_path(const std::string& program);
inline bool installed(const std::string& program) { return !on_path(program).empty(); }
// True under CI (CI=true): a test that cannot run here fails instead of
// being skipped.
bool running_in_ci();

// The four numbers of a "%%BoundingBox: a b c d" line (as ghostscript's
// bbox device writes them); false when the line is not one.
bool bounding_box(const std::string& line, std::array<double, 4>& box);

// Ghostscript's view of a PostScript file in dir: the box its bbox device
// finds drawn, and a render to <first six characters of name>.png at dpi.
struct Ghostscript {
    bool available = false;  // gs found on the path
    bool box_found = false;
    std::array<double, 4> drawn{};
    bool rendered = false;  // both runs ended with 0 and no "Error" message
    std::string messages;   // what gs said, for failure output
    // The drawn box lies on the A4 sheet (595 x 842 points).
    bool inside_a4() const {
        return drawn[0] >= 0.0 && drawn[1] >= 0.0 && drawn[2] <= 595.0 && drawn[3] <= 842.0;
    }
};
Ghostscript ghostscript(const ScratchDir& dir, const std::string& name, int dpi = 75);

}  // namespace e2e
