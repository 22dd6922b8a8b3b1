/*
 * Starts programs as child processes with posix_spawn in a scratch directory and collects their
 * exit code, output and files. run_program is the common path, and run_talvex, run_script,
 * run_check_tool and ghostscript all go through it. It builds the environment from run_environment
 * plus the caller's entries, feeds standard input from a file, and sends output and error to files
 * in a separate scratch directory. It then waits on a BackgroundRun until a deadline.
 * BackgroundRun polls every 5 ms and clears its process id once the child is reaped, so its
 * destructor kills only a child not yet reaped.
 */
#include "support/e2e.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace e2e {

bool RunResult::has(const std::string& name) const { return std::filesystem::exists(dir / name); }

std::string RunResult::file(const std::string& name) const { return read_file(dir / name); }

// Lists every entry, subdirectories included, in the directory iterator's unspecified order;
// throws when dir does not exist.
std::vector<std::string> RunResult::files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

RunResult run_talvex(const ScratchDir& scratch, const RunOptions& options) {
    for (const auto& [name, contents] : options.files) scratch.write(name, contents);
    std::vector<std::string> argv{TALVEX_EXE};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    return run_program(scratch, argv, options.env, options.stdin_text, options.timeout_seconds);
}

RunResult run_program(const ScratchDir& dir, const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env, const std::string& stdin_text,
                      int timeout_seconds) {
    // Standard streams go through files in a side directory so that a chatty
    // program can never block on a full pipe, and the run's own directory
    // holds only what the program wrote.
    ScratchDir side;
    side.write("stdin", stdin_text);
    const auto in = side / "stdin", out = side / "stdout", err = side / "stderr";

    // Everything the child needs is made here, before it starts: the test
    // may have threads (a print server of its own, a program's wait) that
    // hold the allocator's lock, and a forked child that allocated before
    // its exec could wait for that lock for ever.  The background run's
    // child only changes folder, opens the three files and runs the program.
    std::vector<std::string> environment = run_environment(dir.path());
    // Drops inherited entries whose name the caller sets, so each name appears once and the
    // caller's value wins: env {"TMPDIR", "/x"} removes the TMPDIR entry run_environment put
    // first, and TMPDIR=/x is appended below.
    std::erase_if(environment, [&](const std::string& entry) {
        const std::size_t eq = entry.find('=');
        return env.count(entry.substr(0, eq)) != 0;
    });
    for (const auto& [k, v] : env) environment.push_back(k + "=" + v);
    // Opened with O_CLOEXEC in the parent; the spawn duplicates it onto descriptor 0 of the child,
    // so the parent's copy is closed right after the start.
    const int answers = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    if (answers < 0) throw std::runtime_error("cannot read " + in.string());
    BackgroundRun run(dir.path(), argv, std::move(environment), {answers, out.string(), -1, err.string()});
    ::close(answers);

    RunResult result;
    result.dir = dir.path();
    if (!run.started()) {
        // As a shell says of a program it cannot run.
        result.exit_code = 127;
        result.err = "cannot run " + (argv.empty() ? std::string("(no program)") : argv[0]) + ": " +
                     std::strerror(run.start_error()) + "\n";
        return result;
    }
    // wait returns -1 only after killing the child at the deadline; the result then reports 128 +
    // SIGKILL, 137 on Linux, as a shell would.
    result.exit_code = run.wait(std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds));
    if (result.exit_code < 0) {
        // Killed at the deadline.
        result.timed_out = true;
        result.exit_code = 128 + SIGKILL;
    }
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
}

SmallFileSystem::SmallFileSystem(const std::filesystem::path& folder, const std::string& size, bool read_only)
    : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const unsigned long flags = MS_NOSUID | MS_NODEV | (read_only ? MS_RDONLY : 0);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", flags, ("size=" + size).c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // A lazy detach, so a file still open below the folder does not make the unmount fail.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

// Opening fails on a read-only mount, and then nothing is written. Whole 4096-byte blocks go first
// until a write returns 0 or -1, then single bytes fill what is left.
void SmallFileSystem::fill() const {
    const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last bytes that fit, so that not even one more byte does.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

std::vector<char*> exec_list(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& s : strings) list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

std::vector<std::string> run_environment(const std::filesystem::path& dir) {
    // TMPDIR comes first; rfind(..., 0) == 0 is a prefix test, so the inherited TMPDIR and DISPLAY
    // entries are left out and every other entry is copied.
    std::vector<std::string> env{"TMPDIR=" + dir.string()};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0) env.push_back(entry);
    }
    return env;
}

std::string example(const std::string& relative_path) {
    return read_file(std::filesystem::path(TALVEX_SOURCE_DIR) / "examples" / relative_path);
}

bool bounding_box(const std::string& line, std::array<double, 4>& box) {
    // In the scanf format each %% matches one literal %, so %%%% matches the line's %%; true only
    // when all four numbers were read, though box may be partly written otherwise.
    return std::sscanf(line.c_str(), "%%%%BoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) == 4;
}

RunResult run_check_tool(const std::string& script, const std::vector<std::string>& args, int timeout_seconds) {
    // When python3 is not on PATH, argv[0] is empty, the spawn fails and the result reports exit
    // code 127 with a cannot-run message.
    std::vector<std::string> argv{on_path("python3"), std::string(TALVEX_SOURCE_DIR) + "/tools/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    const ScratchDir dir;
    return run_program(dir, argv, {}, "", timeout_seconds);
}

std::string on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    // Splits PATH at each colon; from <= size lets the last field be checked, and empty fields are
    // skipped: "/a::/b" tries /a/program, then /b/program.
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        const std::string dir = dirs.substr(from, to - from);
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        from = to + 1;
    }
    return "";
}

bool running_in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

Ghostscript ghostscript(const ScratchDir& dir, const std::string& name, int dpi) {
    Ghostscript g;
    const std::string gs = on_path("gs");
    if (gs.empty()) return g;
    g.available = true;
    const std::vector<std::string> common{gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};
    auto with = [&](std::initializer_list<std::string> more) {
        std::vector<std::string> argv = common;
        argv.insert(argv.end(), more);
        argv.push_back(name);
        return run_program(dir, argv, {}, "", 60);
    };
    // The bbox device writes its findings on standard error; the last matching line sets drawn.
    const RunResult bbox = with({"-sDEVICE=bbox"});
    for (const std::string& line : split_lines(bbox.err))
        if (bounding_box(line, g.drawn)) g.box_found = true;
    // The image takes the first six characters of name: "PLOT01.PS" gives PLOT01.png, while a
    // shorter name such as "a.ps" is kept whole, giving a.ps.png.
    const RunResult png = with({"-sDEVICE=png16m", "-r" + std::to_string(dpi),
                                "-sOutputFile=" + name.substr(0, 6) + ".png"});
    g.messages = bbox.out + bbox.err + png.out + png.err;
    g.rendered = bbox.exit_code == 0 && png.exit_code == 0 && g.messages.find("Error") == std::string::npos &&
                 std::filesystem::exists(dir.path() / (name.substr(0, 6) + ".png"));
    return g;
}

RunResult run_script(const ScratchDir& scratch, const std::string& script,
                     std::map<std::string, std::string> files) {
    RunOptions o;
    o.files = std::move(files);
    o.files["TALVEX.INP"] = script;
    return run_talvex(scratch, o);
}

std::string appending_statics_script() {
    const std::string script = example("semisub/STATICS.INP");
    // The seven characters of the first four answers; only the fourth, N, becomes Y, and the rest
    // of the example follows unchanged. A different beginning throws instead of running other
    // answers.
    const std::string plain = "N\n3\n\nN\n";
    if (script.rfind(plain, 0) != 0) throw std::runtime_error("STATICS.INP does not start as it did");
    return "N\n3\n\nY\n" + script.substr(plain.size());
}

BackgroundRun::BackgroundRun(const std::filesystem::path& dir, std::vector<std::string> argv,
                             std::vector<std::string> env, const Streams& s) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (s.answers >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.answers, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (s.out >= 0)
        posix_spawn_file_actions_adddup2(&actions, s.out, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, s.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, s.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char*> args = exec_list(argv);
    const std::vector<char*> envp = exec_list(env);
    // posix_spawn, unlike posix_spawnp, does not search PATH, so argv[0] must be a path; an empty
    // argv gives EINVAL without starting anything, and pid_ is -1 after any failure.
    start_error_ = argv.empty() ? EINVAL : posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    if (start_error_ != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundRun::~BackgroundRun() {
    // Kills and then reaps, so a child still held here leaves no zombie behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool BackgroundRun::stopped(std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        // WUNTRACED also reports a stop. An exit reaps the child here and clears pid_, so a later
        // wait returns -1; at the deadline pid_ stays set for wait or the destructor.
        const pid_t got = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
        if (got == pid_ && WIFSTOPPED(status)) return true;
        if (got == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void BackgroundRun::resume() const {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

int BackgroundRun::wait(std::chrono::steady_clock::time_point deadline, long long& bytes_read) {
    bytes_read = -1;
    if (pid_ <= 0) return -1;
    // Waited for without reaping it: its counts stay readable until then.
    siginfo_t info{};
    // WNOWAIT leaves the ended child unreaped so /proc/<pid>/io still exists; past the deadline
    // wait(deadline) kills it and bytes_read stays -1.
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0) {
        if (std::chrono::steady_clock::now() > deadline) return wait(deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") bytes_read = value;
    return wait(deadline);
}

int BackgroundRun::wait(std::chrono::steady_clock::time_point deadline) {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        // Polls every 5 ms; past the deadline the child is killed and reaped, and -1 is returned.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    // A normal exit gives its code; a death by signal gives 128 plus the signal, e.g. SIGSEGV (11)
    // gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace e2e
