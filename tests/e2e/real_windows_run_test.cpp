// ctest-labels: real_windows desktop_whole
// Whole runs of talvex in window mode drawing the semi-submersible's
// horizontal projection on the screen: without a display (one PNG file of
// each complete plot, said once), and on an Xvfb display that the test
// starts itself (the plot on the screen where the PNG file has it, the
// dialogue in its own window answered by click and keyboard, without its
// pick window in the command interface, its history scrolled by the wheel
// and the page keys, the window manager's close request ending the run).
// The display tests skip with a message where Xvfb, xdotool or xwd are
// missing; under CI=true that fails.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/e2e.hpp"
#include "support/xvfb.hpp"

namespace real_windows_run_tests {

namespace {

namespace fs = std::filesystem;

// Read the system, initialise, to the PRINT/DRAW/STORE menu.
const std::string SETUP = "N\n3\n\nN\nRun one\nSecond line\n1\n7\nsemisub.tvq\n\n0\n4\n";
// Horizontal projection, all lines, default vessel and ranges, on the
// screen (code 72) ...
const std::string PLOT = "4\nA\n\n\n\n\n\n\nY\n\n";
// ... the pause after it, no plot file, no new ranges.
const std::string AFTER_PLOT = "\nN\nN\n";
const std::string END = "0\n99\n";

void copy_example(const e2e::ScratchDir& dir) {
    for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"})
        dir.write(f, e2e::example(std::string("semisub/") + f));
}

std::vector<std::string> pngs(const e2e::RunResult& r) {
    std::vector<std::string> names;
    for (const auto& f : r.files())
        if (f.size() > 4 && f.substr(f.size() - 4) == ".png") names.push_back(f);
    std::sort(names.begin(), names.end());
    return names;
}

// A PNG file as 0xRRGGBB pixels (libpng, not the program's own code).
bool read_png(const fs::path& file, xtest::Shot& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return false;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    return true;
}

TEST(RealWindowsRun, WithoutADisplayEachPlotIsOnePngFileSaidOnce) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;  // the PNG files of two plots
    };
    const std::vector<Case> cases = {
        {{}, {"tvq_screen_08_001.png", "tvq_screen_08_002.png"}},
        // Every frame: the plot's pictures one by one, so more files, the
        // last of each plot its complete picture.
        {{"/SCREEN-FRAMES=ALL"}, {}},
    };
    std::vector<std::string> complete;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "default" : c.args[0]);
        e2e::ScratchDir dir;
        copy_example(dir);
        e2e::RunOptions o;
        o.args = c.args;
        o.stdin_text = SETUP + PLOT + AFTER_PLOT + PLOT + AFTER_PLOT + END;
        const auto r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string said = "Information: No display: screen plots are saved as PNG files in " +
                                 dir.path().string() + ", the first as ";
        EXPECT_EQ(e2e::count_of(r.err, said), 1) << r.err;
        EXPECT_EQ(e2e::count_of(r.err, "Information: No display"), 1) << r.err;
        const auto files = pngs(r);
        if (!c.files.empty()) {
            EXPECT_EQ(files, c.files);
            EXPECT_NE(r.err.find(said + "tvq_screen_08_001.png"), std::string::npos) << r.err;
            complete = files;
        } else {
            EXPECT_GT(files.size(), 2u);
        }
        // The complete picture: the plot's frame with the title line and
        // the lines inside it, far more than a partial picture holds.
        xtest::Shot first;
        ASSERT_TRUE(read_png(dir.path() / files.front(), first));
        EXPECT_EQ(first.width, 924);
        const auto ink = std::count_if(first.pixels.begin(), first.pixels.end(), [](std::uint32_t p) { return p != 0; });
        if (!c.files.empty()) {
            EXPECT_GT(ink, 5000) << files.front();
        }
    }
}

// A run of talvex whose standard input stays open: the test answers as it
// goes.
class Session {
public:
    // Runs talvex in dir; its output goes to files in side.
    bool start(const e2e::ScratchDir& dir, const fs::path& side, const std::vector<std::string>& args,
               const std::string& display) {
        out_ = side / "talvex.out";
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> all = {TALVEX_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_s;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("TMPDIR=", 0) != 0)
                env_s.emplace_back(*e);
        env_s.push_back("DISPLAY=" + display);
        env_s.push_back("TMPDIR=" + dir.path().string());
        std::vector<char*> envp;
        for (auto& e : env_s) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        posix_spawn_file_actions_adddup2(&a, fds[0], 0);
        posix_spawn_file_actions_addclose(&a, fds[1]);
        posix_spawn_file_actions_addopen(&a, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&a, 2, (out_.string() + "2").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&a, dir.path().c_str());
        const int rc = posix_spawn(&pid_, TALVEX_EXE, &a, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&a);
        close(fds[0]);
        in_ = fds[1];
        return rc == 0;
    }
    ~Session() {
        if (in_ >= 0) close(in_);
        if (pid_ > 0) xtest::end_process(pid_);
    }
    void send(const std::string& text) {
        if (in_ >= 0 && !text.empty()) {
            [[maybe_unused]] const auto n = write(in_, text.data(), text.size());
        }
    }
    // Closes standard input and waits for the end (bounded); the exit code,
    // -1 when it had to be killed.
    int finish(int timeout_ms) {
        if (in_ >= 0) close(in_);
        in_ = -1;
        int status = 0;
        const bool ended = xtest::wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout_ms);
        if (!ended) {
            xtest::end_process(pid_);
            pid_ = -1;
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out() const { return slurp(out_); }
    std::string err() const { return slurp(out_.string() + "2"); }

private:
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    pid_t pid_ = -1;
    int in_ = -1;
    fs::path out_;
};

class RealWindowsDisplay : public xtest::DisplayTest {
protected:
    void SetUp() override {
        xtest::DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        copy_example(dir_);
    }

    xtest::Shot screenshot() { return x_.screenshot(side_.path() / "screen.xwd"); }
    int xdotool(const std::string& args) {
        const std::string command = "DISPLAY=" + x_.display() + " timeout 60 xdotool " + args;
        const int rc = std::system(command.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Starts talvex with args on the display: its dialogue's window (0 when
    // it did not come), whose place goes to wx_, wy_, ww_, wh_.
    Window start_dialogue(Session& run, const std::vector<std::string>& args) {
        if (!run.start(dir_, side_.path(), args, x_.display())) return 0;
        const Window shown = x_.wait_for("TALVEX", 20000);
        if (shown != 0) x_.geometry(shown, wx_, wy_, ww_, wh_);
        return shown;
    }
    // Types the answers (one a line; a new line types Return) in the
    // dialogue's window w.
    int type(Window w, const std::string& answers) {
        return xdotool("windowfocus --sync " + std::to_string(w) + " type --delay 5 '" + answers + "'");
    }

    e2e::ScratchDir dir_;
    e2e::ScratchDir side_;
    int wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
};

// Where the lit pixels of picture (its frame, lines and texts on black)
// all lie on the shot with the same colours, the picture's top-left corner
// inside the area (ax, ay, aw, ah); false when nowhere.  The picture's
// black is not compared: the dialogue's panels cover parts of it.
bool locate(const xtest::Shot& shot, const xtest::Shot& picture, int ax, int ay, int aw, int ah, int& px, int& py) {
    if (shot.width == 0 || picture.width == 0) return false;
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) != 0) lit.emplace_back(x, y);
    if (lit.empty()) return false;
    // Every 50th lit pixel finds the candidates quickly; all are checked.
    std::vector<std::pair<int, int>> probes;
    for (std::size_t k = 0; k < lit.size(); k += 50) probes.push_back(lit[k]);
    auto same = [&](int ox, int oy, const std::vector<std::pair<int, int>>& points) {
        return std::all_of(points.begin(), points.end(), [&](const auto& p) {
            const int x = ox + p.first, y = oy + p.second;
            return x >= 0 && y >= 0 && x < shot.width && y < shot.height &&
                   shot.at(x, y) == picture.at(p.first, p.second);
        });
    };
    for (int oy = ay; oy < ay + ah; ++oy)
        for (int ox = ax; ox < ax + aw; ++ox)
            if (same(ox, oy, probes) && same(ox, oy, lit)) {
                px = ox;
                py = oy;
                return true;
            }
    return false;
}

TEST_F(RealWindowsDisplay, PlotOnTheScreenIsThePictureOfTheVirtualDesktop) {
    // The same run without a display gives the PNG file to compare with.
    e2e::ScratchDir headless;
    copy_example(headless);
    e2e::RunOptions o;
    o.args = {"/INTERFACE=COMMAND"};
    o.stdin_text = SETUP + PLOT + AFTER_PLOT + END;
    const auto r = e2e::run_talvex(headless, o);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    xtest::Shot snapshot;
    ASSERT_TRUE(read_png(headless.path() / "tvq_screen_08_001.png", snapshot));

    // On the display: the dialogue's window "TALVEX" takes the typed
    // answers, the plot is drawn in it and waits for Return there.
    Session run;
    const Window shown = start_dialogue(run, {"/INTERFACE=COMMAND"});
    ASSERT_NE(shown, 0u) << run.out() << run.err();
    ASSERT_EQ(type(shown, SETUP + PLOT), 0);
    const int wx = wx_, wy = wy_, ww = ww_, wh = wh_;
    int px = -1, py = -1;
    const bool found = xtest::wait_until([&] { return locate(screenshot(), snapshot, wx, wy, ww, wh, px, py); },
                                         20000, 200);
    EXPECT_TRUE(found) << "the plot on the screen differs from tvq_screen_08_001.png";
    // The plot window lies at the top-left corner of the dialogue's window.
    EXPECT_LE(std::abs(px - wx) + std::abs(py - wy), 4) << px << "," << py << " window at " << wx << "," << wy;
    ASSERT_EQ(type(shown, AFTER_PLOT + END), 0);
    EXPECT_EQ(run.finish(20000), 0) << run.err();
    // Nothing was kept as a file: the plot was seen.
    EXPECT_TRUE(std::none_of(fs::directory_iterator(dir_.path()), fs::directory_iterator(),
                             [](const fs::directory_entry& e) { return e.path().extension() == ".png"; }));
}

// The top of the second answer of the pick window: the pick window's
// answers are cells with a white top edge, in the window's right part; the
// column 60 pixels left of the window's right edge crosses them.  -1 while
// they are not shown.
int second_pick_row(const xtest::Shot& shot, int wx, int wy, int ww, int wh) {
    if (shot.width == 0) return -1;
    const int x = wx + ww - 60;
    int tops = 0;
    for (int y = wy + 1; y < wy + wh / 2; ++y) {
        const bool edge = shot.at(x, y) == 0xFFFFFFu && shot.at(x, y - 1) != 0xFFFFFFu;
        if (edge && ++tops == 2) return y - wy;
    }
    return -1;
}

TEST_F(RealWindowsDisplay, DialogueWindowAnswersByClickAndKeyboardAndEndsWhenClosed) {
    Session run;
    const Window shown = start_dialogue(run, {});
    ASSERT_NE(shown, 0u) << run.out() << run.err();
    const int wx = wx_, wy = wy_, ww = ww_, wh = wh_;
    // "Long-term simulation ? (N)" offers YES and NO: a click on NO.
    int row = -1;
    ASSERT_TRUE(xtest::wait_until([&] { return (row = second_pick_row(screenshot(), wx, wy, ww, wh)) > 0; },
                                  20000, 100))
        << "no pick window";
    ASSERT_EQ(xdotool("mousemove --window " + std::to_string(shown) + " " + std::to_string(ww - 60) + " " +
                      std::to_string(row + 8) + " click 1"),
              0);
    EXPECT_TRUE(xtest::wait_until(
        [&] { return run.out().find(" Long-term simulation ? (N) : NO\n") != std::string::npos; }, 10000))
        << run.out();
    // The number of degrees of freedom typed in the answer field.
    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(shown) + " key 6 Return"), 0);
    EXPECT_TRUE(xtest::wait_until([&] { return run.out().find(") : 6\n") != std::string::npos; }, 10000))
        << run.out();
    // The window manager's close request ends the run as a closed window.
    x_.close_request(shown);
    EXPECT_EQ(run.finish(20000), 1) << run.out() << run.err();
    EXPECT_EQ(x_.find("TALVEX"), 0u);
}

// The command interface: the dialogue's window without its pick window;
// the answers are typed.
TEST_F(RealWindowsDisplay, CommandInterfaceShowsTheDialogueWindowWithoutPicks) {
    Session run;
    const Window shown = start_dialogue(run, {"/INTERFACE=COMMAND"});
    ASSERT_NE(shown, 0u) << run.out() << run.err();
    const int wx = wx_, wy = wy_, ww = ww_, wh = wh_;
    ASSERT_EQ(type(shown, "N\n6\n"), 0);
    EXPECT_TRUE(xtest::wait_until([&] { return run.out().find(" Long-term simulation ? (N) : N\n") != std::string::npos; },
                                  20000))
        << run.out();
    EXPECT_TRUE(xtest::wait_until([&] { return run.out().find(") : 6\n") != std::string::npos; }, 20000)) << run.out();
    // The yes/no question offered no pick window.
    EXPECT_EQ(second_pick_row(screenshot(), wx, wy, ww, wh), -1);
    x_.close_request(shown);
    EXPECT_EQ(run.finish(20000), 1) << run.out() << run.err();
}

// The history scrolls with the mouse wheel over it and with Page Up and
// Page Down, and comes back to its last lines.
TEST_F(RealWindowsDisplay, WheelAndPageKeysScrollTheHistory) {
    Session run;
    const Window shown = start_dialogue(run, {"/INTERFACE=COMMAND"});
    ASSERT_NE(shown, 0u) << run.out() << run.err();
    const int wx = wx_, wy = wy_, ww = ww_, wh = wh_;
    // Read the system: far more lines than the history shows.
    ASSERT_EQ(type(shown, SETUP), 0);
    ASSERT_TRUE(xtest::wait_until([&] { return run.out().find("PRINT/DRAW/STORE") != std::string::npos; }, 60000))
        << run.out();
    // The history: the window's upper part, left of its scroll bar.
    auto history = [&] {
        const xtest::Shot shot = screenshot();
        std::vector<std::uint32_t> area;
        for (int y = wy + 10; y < wy + wh - 120 && shot.width > 0; ++y)
            for (int x = wx + 10; x < wx + ww - 60; ++x) area.push_back(shot.at(x, y));
        return area;
    };
    // The last lines once drawn: the same over three looks a half second
    // apart (a busy machine may pause the drawing between two quick looks).
    std::vector<std::uint32_t> last, before;
    ASSERT_TRUE(xtest::wait_until([&] {
        const auto a = history();
        const bool steady = !a.empty() && a == last && a == before;
        before = last;
        last = a;
        return steady;
    },
                                  30000, 500));
    const std::string over = "mousemove --window " + std::to_string(shown) + " 100 100";
    struct Step {
        std::string back, forth;
    };
    for (const Step& step : {Step{over + " click 4 click 4 click 4", over + " click 5 click 5 click 5"},
                             Step{over + " key Prior", over + " key Next"}}) {
        SCOPED_TRACE(step.back);
        ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(shown) + " " + step.back), 0);
        EXPECT_TRUE(xtest::wait_until([&] { return history() != last; }, 15000, 200)) << "the history did not move";
        ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(shown) + " " + step.forth), 0);
        EXPECT_TRUE(xtest::wait_until([&] { return history() == last; }, 15000, 200))
            << "the history did not come back to its last lines";
    }
    x_.close_request(shown);
    EXPECT_EQ(run.finish(20000), 1) << run.out() << run.err();
}

}  // namespace

}  // namespace real_windows_run_tests
