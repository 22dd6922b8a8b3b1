// ctest-labels: names_whole
// Typed file names are taken whole wherever one is typed, in whole runs of
// talvex: each place that takes a name (the report file, a read and an
// exported mooring-system file, the TARNO export, the long-term response
// file, the wave spectrum file, @ CREATE, @ MSG_F, @ DO and @ LIST) is
// given a name at its limit, one character past it and of 120 characters,
// relative, absolute through /proc/self/cwd (the run's own folder, so that
// the name cut at the limit lands in it too) and absolute from the root
// (whose cut lands above the run's folder).  A name at its limit works as
// before; a longer one is refused with a line that names it whole, the
// question is asked again where it asks again, and afterwards the run's
// folder holds exactly the files it should: nothing under a cut name, no
// file read or macro replayed from one.  A subset runs again in the
// terminal dialogue (answers on standard input, no display) and in the
// dialogue's window on an Xvfb of the test's own, with the answers typed.
// The interface file's extension (three characters), a TMPDIR longer than
// the environment reader keeps and the report's name with ".bak" at the
// run's end are whole as well.  Without Xvfb and xdotool the window test
// is skipped with the reason (failed under CI=true).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e.hpp"
#include "support/xvfb.hpp"

namespace names_whole_runs_tests {

namespace {

namespace fs = std::filesystem;

// Pauses off, no long-term run, 3 degrees of freedom, REPORT.DAT, no
// appending, two run lines: the run stands at the SYSTEM menu.
const std::string kStart = "@ WAIT OFF\nN\n3\n\nN\nRun one\nRun two\n";
const std::string kCwd = "/proc/self/cwd/";

enum class Way { Relative,
                 ThroughCwd,
                 Absolute };

const char* way_text(Way w) {
    return w == Way::Relative ? "relative" : w == Way::ThroughCwd ? "absolute through /proc/self/cwd"
                                                                  : "absolute";
}

// A typed name of n characters for a file in the run's folder "d" (of the
// run's folder itself where the prefix leaves no room).  From the root, the
// run's folder may make the name longer than n: it is still longer than
// the limit it is given for.
std::string typed_name(Way way, std::size_t n, const fs::path& run) {
    std::string prefix = way == Way::Relative     ? "d/"
                         : way == Way::ThroughCwd ? kCwd + "d/"
                                                  : run.string() + "/d/";
    if (way == Way::ThroughCwd && n < prefix.size() + 2) prefix = kCwd;
    return prefix + std::string(n > prefix.size() ? n - prefix.size() : 1, 'n');
}

// Where a typed name lies in the run's folder; "" when it lies outside.
std::string in_run(const std::string& name, const fs::path& run) {
    if (name.rfind(kCwd, 0) == 0) return name.substr(kCwd.size());
    const std::string root = run.string() + "/";
    if (name.rfind(root, 0) == 0) return name.substr(root.size());
    if (!name.empty() && name[0] == '/') return "";
    return name;
}

// The file-name part upper-cased, as the macro commands take it.
std::string upper_file_part(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    std::string s = name;
    for (std::size_t k = slash == std::string::npos ? 0 : slash + 1; k < s.size(); ++k)
        s[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
    return s;
}

// Every file below the run's folder, by its path in it, but the answers
// and the transcript.
std::set<std::string> files_in(const fs::path& run) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(run))
        if (!e.is_directory()) files.insert(fs::relative(e.path(), run).string());
    files.erase("TALVEX.INP");
    files.erase("TALVEX.LIS");
    return files;
}

std::string refusal(std::size_t limit, const std::string& name) {
    return " ** File name longer than " + std::to_string(limit) + " characters, not accepted: " + name;
}

// A numerical wave spectrum in Hz with two directions.
std::string numspec() {
    std::ostringstream s;
    s << "2.0 0.0 90.0\n";
    for (int i = 1; i <= 20; ++i) s << 0.02 * i << " " << 0.5 + 0.01 * i << " " << 0.5 + 0.01 * i << "\n";
    return s.str();
}

// The semi-submersible's mooring system, its text naming where it was read.
std::string tagged_mooring(const std::string& tag) {
    std::string text = e2e::example("semisub/semisub.tvq");
    const std::string line = "Semi-submersible, 8 chain-wire-chain lines, 300 m water depth";
    text.replace(text.find(line), line.size(), "Mooring read from the " + tag + " name");
    return text;
}

// A place that takes a typed file name.
struct Place {
    const char* what;
    std::size_t limit;
    // The run's answers, the name among them; after a refusal the run
    // answers the question again where it asks again.
    std::function<std::string(const std::string& name, bool refused)> answers;
    // The file a name (its path in the run's folder) makes or reads.
    std::function<std::string(const std::string& name)> file_of;
    // Reading places: what the file holds (tag "whole" or "cut"), and
    // whether the run read or replayed the file of that tag.
    std::function<std::string(const std::string& tag)> contents;
    std::function<bool(const e2e::RunResult&, const std::string& tag)> read;
    // The files the run makes besides its transcript (the file of a name
    // accepted not among them), by whether the name was accepted.
    std::function<std::set<std::string>(bool accepted)> made;
    // Files the run needs.
    std::map<std::string, std::string> fixtures;

    bool reads() const { return static_cast<bool>(contents); }
};

std::string same(const std::string& name) { return name; }
std::string macro_file(const std::string& name) { return upper_file_part(name) + ".MAC"; }

bool line_in(const std::string& transcript, const std::string& text) {
    return e2e::contains(transcript, "\n" + text + "\n");
}

const std::vector<Place>& places() {
    static const std::vector<Place> list = {
        {"the report file name",
         70,
         [](const std::string& n, bool refused) {
             return "@ WAIT OFF\nN\n3\n" + n + "\n" + (refused ? "\n" : "") + "N\nRun one\nRun two\n99\n";
         },
         same,
         {},
         {},
         [](bool accepted) { return accepted ? std::set<std::string>{} : std::set<std::string>{"REPORT.DAT"}; },
         {}},
        {"the mooring-system file read",
         70,
         [](const std::string& n, bool refused) {
             return kStart + "1\n7\n" + n + "\n" + (refused ? "\n" : "") + "0\n99\n";
         },
         same,
         tagged_mooring,
         [](const e2e::RunResult& r, const std::string& tag) {
             return e2e::contains(r.file("REPORT.DAT"), "Mooring read from the " + tag + " name");
         },
         [](bool) { return std::set<std::string>{"REPORT.DAT"}; },
         {}},
        {"the mooring-system file written",
         70,
         [](const std::string& n, bool refused) {
             return kStart + "1\n7\nsemisub.tvq\n0\n4\n6\n" + n + "\n" + (refused ? "\n" : "") + "N\nMy text\n0\n99\n";
         },
         same,
         {},
         {},
         [](bool accepted) {
             std::set<std::string> f{"REPORT.DAT", "semisub.tvq"};
             if (!accepted) f.insert("new_moor.tvq");
             return f;
         },
         {{"semisub.tvq", e2e::example("semisub/semisub.tvq")}}},
        {"the TARNO file",
         16,
         [](const std::string& n, bool refused) {
             return "@ WAIT OFF\nN\n6\n\nN\nRun one\nRun two\n1\n6\nbarge6.tzo\n\n0\n4\n11\n" + n + "\n" +
                    (refused ? "ok.tzo\n" : "") + "0\n99\n";
         },
         same,
         {},
         {},
         [](bool accepted) {
             std::set<std::string> f{"REPORT.DAT", "barge6.tzo"};
             if (!accepted) f.insert("ok.tzo");
             return f;
         },
         {{"barge6.tzo", e2e::read_file(std::string(TALVEX_SOURCE_DIR) + "/tests/presentation/fixtures/barge6.tzo")}}},
        {"the long-term response file",
         16,
         [](const std::string& n, bool refused) {
             return "@ WAIT OFF\nY\n3\n\nN\nRun one\nRun two\n1\n13\n" + n + "\n" + (refused ? "r.dat\n" : "") +
                    "\nid.dat\n0\n99\n";
         },
         same,
         {},
         {},
         [](bool accepted) {
             std::set<std::string> f{"REPORT.DAT", "id.dat"};
             if (!accepted) f.insert("r.dat");
             return f;
         },
         {}},
        {"the wave spectrum file",
         50,
         [](const std::string& n, bool refused) {
             return kStart + "2\n3\nNUM\n" + n + "\n" + (refused ? "\n" : "") + "0\nN\n99\n";
         },
         same,
         [](const std::string&) { return numspec(); },
         [](const e2e::RunResult& r, const std::string&) {
             return e2e::contains(r.file("REPORT.DAT"), "Wave spectrum read from file");
         },
         [](bool) { return std::set<std::string>{"REPORT.DAT"}; },
         {}},
        {"@ CREATE",
         50,
         [](const std::string& n, bool) { return kStart + "@ CREATE " + n + "\n@ CLOSE\n99\n"; },
         macro_file,
         {},
         {},
         [](bool) { return std::set<std::string>{"REPORT.DAT"}; },
         {}},
        {"@ MSG_F",
         50,
         [](const std::string& n, bool) {
             return kStart + "@ MSG_F " + n + "\n@ MSG into the message file\n@ MSG_F CLOSE\n99\n";
         },
         upper_file_part,
         {},
         {},
         [](bool) { return std::set<std::string>{"REPORT.DAT"}; },
         {}},
        {"@ DO",
         50,
         [](const std::string& n, bool) { return kStart + "@ DO " + n + "\n99\n"; },
         macro_file,
         [](const std::string& tag) { return " @ MSG replayed the " + tag + " macro\n"; },
         [](const e2e::RunResult& r, const std::string& tag) {
             // The message goes to the report file, the result unit.
             return line_in(r.file("REPORT.DAT"), " replayed the " + tag + " macro");
         },
         [](bool) { return std::set<std::string>{"REPORT.DAT"}; },
         {}},
        {"@ LIST",
         50,
         [](const std::string& n, bool) { return kStart + "@ LIST " + n + "\n99\n"; },
         macro_file,
         [](const std::string& tag) { return "listed from the " + tag + " file\n"; },
         [](const e2e::RunResult& r, const std::string& tag) {
             return line_in(r.file("TALVEX.LIS"), " listed from the " + tag + " file");
         },
         [](bool) { return std::set<std::string>{"REPORT.DAT"}; },
         {}},
    };
    return list;
}

// How a run takes its answers.
enum class Dialogue { Line,
                      Terminal };

struct Case {
    Way way;
    std::size_t length;  // of the typed name; 0: the place's limit
    int over;            // characters past the limit (when length is 0)
};

// One case of a place in a run's folder: the folder made ready for it (the
// place's fixtures, and for a reading place the file of the name and one
// where its cut would read), what the run answers and the files the
// folder must hold after the run.
struct Prepared {
    std::string name;
    bool refused = false;
    std::string cut;       // the name cut at the limit
    std::string cut_file;  // the file of the cut in the run's folder; "" when it lies outside
    std::string answers;
    std::set<std::string> expected;
};

Prepared prepare(const Place& p, const Case& c, const e2e::ScratchDir& dir) {
    Prepared k;
    fs::create_directory(dir / "d");
    const std::size_t n = c.length != 0 ? c.length : p.limit + static_cast<std::size_t>(c.over);
    k.name = typed_name(c.way, n, dir.path());
    k.refused = k.name.size() > p.limit;
    k.cut = k.name.substr(0, std::min(k.name.size(), p.limit));
    k.answers = p.answers(k.name, k.refused);
    k.expected = p.made(!k.refused);
    for (const auto& [file, text] : p.fixtures) dir.write(file, text);
    const std::string whole_file = in_run(k.name, dir.path()).empty() ? "" : p.file_of(in_run(k.name, dir.path()));
    if (k.refused && !in_run(k.cut, dir.path()).empty()) k.cut_file = p.file_of(in_run(k.cut, dir.path()));
    if (p.reads()) {
        dir.write(whole_file, p.contents("whole"));
        k.expected.insert(whole_file);
        if (!k.cut_file.empty()) {
            dir.write(k.cut_file, p.contents("cut"));
            k.expected.insert(k.cut_file);
        }
    } else if (!k.refused) {
        k.expected.insert(whole_file);
    }
    return k;
}

// What a run said (its transcript) and left: the refusal line, the files
// of the run's folder, the file read.
void check_after(const Place& p, const Prepared& k, const std::string& said, const e2e::RunResult& r) {
    EXPECT_EQ(line_in(said, refusal(p.limit, k.name)), k.refused) << said;
    EXPECT_EQ(files_in(r.dir), k.expected) << said;
    if (p.reads()) {
        EXPECT_EQ(p.read(r, "whole"), !k.refused) << said;
        if (!k.cut_file.empty()) {
            EXPECT_FALSE(p.read(r, "cut")) << said;
        }
    }
}

std::string trace(const Place& p, const Case& c, const Prepared& k) {
    return std::string(p.what) + ", " + way_text(c.way) + ", " + std::to_string(k.name.size()) +
           " characters: " + k.name;
}

// Runs one case of a place in line mode or the terminal dialogue and
// checks what the run did; a name from the root is checked to make no file
// under its cut above the run's folder.
void check(const Place& p, const Case& c, Dialogue d) {
    e2e::ScratchDir dir;
    const Prepared k = prepare(p, c, dir);
    SCOPED_TRACE(trace(p, c, k));
    const bool cut_outside = k.refused && in_run(k.cut, dir.path()).empty();
    std::error_code ec;
    const bool cut_was_there = cut_outside && fs::exists(fs::symlink_status(k.cut, ec));

    e2e::RunOptions o;
    if (d == Dialogue::Line) {
        o.files["TALVEX.INP"] = k.answers;
    } else {
        o.args = {};
        o.stdin_text = k.answers;
    }
    const e2e::RunResult r = e2e::run_talvex(dir, o);
    if (cut_outside && !cut_was_there && fs::exists(fs::symlink_status(k.cut, ec))) {
        fs::remove(k.cut, ec);
        ADD_FAILURE() << "a file was made under the cut name " << k.cut;
    }
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    check_after(p, k, d == Dialogue::Line ? r.file("TALVEX.LIS") : r.out, r);
}

// At the limit, one past it and 120 characters; relative, through
// /proc/self/cwd and (past the limit only) from the root.
const Case kCases[] = {
    {Way::Relative, 0, 0},
    {Way::ThroughCwd, 0, 0},
    {Way::Relative, 0, 1},
    {Way::ThroughCwd, 0, 1},
    {Way::Absolute, 0, 1},
    {Way::Relative, 120, 0},
    {Way::ThroughCwd, 120, 0},
    {Way::Absolute, 120, 0},
};

void check_place(std::size_t k) {
    for (const Case& c : kCases) check(places()[k], c, Dialogue::Line);
}

TEST(NamesWholeRuns, ReportFileName) { check_place(0); }
TEST(NamesWholeRuns, MooringSystemFileRead) { check_place(1); }
TEST(NamesWholeRuns, MooringSystemFileWritten) { check_place(2); }
TEST(NamesWholeRuns, TarnoFile) { check_place(3); }
TEST(NamesWholeRuns, LongTermResponseFile) { check_place(4); }
TEST(NamesWholeRuns, WaveSpectrumFile) { check_place(5); }
TEST(NamesWholeRuns, MacroFileCreated) { check_place(6); }
TEST(NamesWholeRuns, MessageFile) { check_place(7); }
TEST(NamesWholeRuns, MacroFileReplayed) { check_place(8); }
TEST(NamesWholeRuns, MacroFileListed) { check_place(9); }

// The terminal dialogue: answers on standard input, no display.
TEST(NamesWholeRuns, TerminalDialogue) {
    for (std::size_t k : {0u, 3u, 5u, 6u, 8u}) {
        check(places()[k], {Way::Relative, 0, 0}, Dialogue::Terminal);
        check(places()[k], {Way::ThroughCwd, 0, 1}, Dialogue::Terminal);
        check(places()[k], {Way::Relative, 120, 0}, Dialogue::Terminal);
    }
}

// A formatted interface file: the global record, one body and one motion
// record, as the file's layout has them (the group name in 8 columns, four
// values of 16 columns a line, the first value of a record its length in
// words).  It has no mass data: reading the mass from it says so.
const std::string kInterfaceFile =
    "WGLOBDEF  5.00000000E+00  9.80665000E+00  1.02500000E+03  1.00000000E+00\n"
    "          3.00000000E+02\n"
    "WBODCON   3.00000000E+00  1.00000000E+00  1.00000000E+00\n"
    "W1MOTION  1.60000000E+01  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
    "          5.00000000E-01  5.00000000E-01  5.00000000E-01  5.00000000E-01\n"
    "          5.00000000E-01  5.00000000E-01  5.00000000E-01  5.00000000E-01\n"
    "          5.00000000E-01  5.00000000E-01  5.00000000E-01  5.00000000E-01\n"
    "IEND" +
    std::string(68, ' ') + "\n";

// MASS from an interface file: the file is opened under its name up to the
// first full stop and the three characters of its extension.  A name with
// more after them is refused whole instead of reading vessel.zvf; the name
// with its three characters reads the file (and finds no mass data).
TEST(NamesWholeRuns, InterfaceFileExtension) {
    struct Ext {
        std::string name;
        bool refused;
    };
    const Ext names[] = {{"vessel.zvf", false},
                         {kCwd + "vessel.zvf", false},
                         {"vessel.zvfx", true},
                         {"vessel.zvf.old", true},
                         {kCwd + "vessel.zvf.old", true},
                         {"vessel.zvf." + std::string(59, 'o'), true}};
    for (const Ext& e : names) {
        SCOPED_TRACE(e.name);
        e2e::ScratchDir dir;
        dir.write("vessel.zvf", kInterfaceFile);
        // The file the name names is there too: only its name is refused.
        if (e.refused) dir.write(in_run(e.name, dir.path()), kInterfaceFile);
        e2e::RunOptions o;
        o.files["TALVEX.INP"] = kStart + "1\n1\n" + e.name + "\n" + (e.refused ? "" : "\n") + "0\n99\n";
        const auto r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_EQ(line_in(lis, " ** File name extension longer than 3 characters, not accepted: " + e.name), e.refused)
            << lis;
        // The mass reader ran on the file only where the name was taken.
        EXPECT_EQ(e2e::contains(lis, "RMASZVF"), !e.refused) << lis;
        EXPECT_EQ(e2e::contains(lis, "Body number"), !e.refused) << lis;
    }
}

// A TMPDIR longer than the environment reader keeps (255 characters) is
// taken whole: the record library, which cannot make its scratch copy of
// an interface file under so long a name, names the folder as TMPDIR
// gives it, never a folder of its first 255 characters.
TEST(NamesWholeRuns, LongTmpdirIsNamedWhole) {
    e2e::ScratchDir dir;
    dir.write("vessel.zvf", kInterfaceFile);
    const fs::path tmpdir = dir.path() / std::string(150, 't') / std::string(150, 'u');
    fs::create_directories(tmpdir);
    ASSERT_GT(tmpdir.string().size(), 255u);
    e2e::RunOptions o;
    o.files["TALVEX.INP"] = kStart + "1\n1\nvessel.zvf\n\n0\n99\n";
    o.env["TMPDIR"] = tmpdir.string();
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_TRUE(e2e::contains(r.err, "No scratch file for the interface-file copy can be made in the folder " +
                                         tmpdir.string() + " (TMPDIR): "))
        << r.err;
    EXPECT_TRUE(fs::is_empty(tmpdir));
}

// A run held at its system menu while a second run in its folder makes its
// report (a name of 70 characters) anew: the held run's report is kept as
// name + ".bak", 74 characters, which its end names whole.
TEST(NamesWholeRuns, ReportKeptAsBakIsNamedWhole) {
    ::signal(SIGPIPE, SIG_IGN);  // a run that ended early must not end the test with it
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    e2e::ScratchDir dir, side;
    fs::create_directory(dir / "d");
    const std::string report = typed_name(Way::Relative, 70, dir.path());
    const std::string opening = "@ WAIT OFF\nN\n3\n" + report + "\nN\nRun one\nRun two\n";
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    e2e::BackgroundRun first(dir.path(), {TALVEX_EXE}, e2e::run_environment(dir.path()),
                             {fds[0], (side / "out1").string(), -1, (side / "err1").string()});
    ::close(fds[0]);
    const bool sent = ::write(fds[1], opening.data(), opening.size()) == static_cast<ssize_t>(opening.size());
    bool at_menu = false;
    while (sent && !at_menu && std::chrono::steady_clock::now() < deadline) {
        at_menu = e2e::contains(side.read("out1"), "1 : READ SYSTEM");
        if (!at_menu) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (at_menu) {
        e2e::RunOptions o;
        o.files["TALVEX.INP"] = opening + "99\n";
        const auto second = e2e::run_talvex(dir, o);
        EXPECT_EQ(second.exit_code, 0) << second.err;
        [[maybe_unused]] const auto n = ::write(fds[1], "99\n", 3);
    }
    ::close(fds[1]);
    EXPECT_EQ(first.wait(deadline), 0) << side.read("err1");
    ASSERT_TRUE(at_menu) << side.read("out1") << side.read("err1");
    EXPECT_TRUE(e2e::contains(side.read("out1"), "Report written to file:\n         " + report + ".bak\n"))
        << side.read("out1");
    EXPECT_TRUE(dir.exists(report + ".bak"));
}

// The dialogue's window on a real display (an Xvfb of the test's own): the
// answers typed in it, the transcript on standard output.
class NamesWholeWindow : public xtest::DisplayTest {
protected:
    // Runs a case of a place with the answers typed in the window and
    // checks the transcript and the run's folder.
    void check_typed(const Place& p, const Case& c) {
        e2e::ScratchDir dir, side;
        const Prepared k = prepare(p, c, dir);
        SCOPED_TRACE(trace(p, c, k));
        const fs::path out = side / "talvex.out", err = side / "talvex.err";
        xtest::Helper talvex;
        ASSERT_TRUE(talvex.start(x_.display(), {TALVEX_EXE}, {dir.path(), out, err}));
        const Window shown = x_.wait_for("TALVEX", 20000);
        ASSERT_NE(shown, 0u) << e2e::read_file(out) << e2e::read_file(err);
        const std::string command = "DISPLAY=" + x_.display() + " timeout 120 xdotool windowfocus --sync " +
                                    std::to_string(shown) + " type --delay 5 '" + k.answers + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(talvex.wait(60000), 0) << e2e::read_file(err);
        e2e::RunResult r;
        r.dir = dir.path();
        check_after(p, k, e2e::read_file(out), r);
    }
};

TEST_F(NamesWholeWindow, TypedNamesAreWholeInTheWindow) {
    check_typed(places()[3], {Way::Relative, 0, 0});
    check_typed(places()[3], {Way::Relative, 120, 0});
    check_typed(places()[5], {Way::ThroughCwd, 0, 1});
    check_typed(places()[8], {Way::Relative, 0, 1});
}

}  // namespace

}  // namespace names_whole_runs_tests
