// A private X server for tests: Xvfb on a display number it picks itself
// (-displayfd), started by the test, every wait bounded, ended by process
// id; a window manager (openbox) on it where a test needs one, and helper
// programs (xdotool, xclip) on it, ended by process id as well.  Also the
// small X helpers the tests need: a window found by its title (top-level,
// or a client window under a window manager's frame), its ICCCM state, a
// screenshot of the root window through xwd, and the window manager's
// close request.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/shared_blocks.hpp"
#include "support/e2e.hpp"

extern char** environ;

namespace xtest {

using e2e::on_path;

// Checks every step_ms until ready() or the time is out.
inline bool wait_until(const std::function<bool()>& ready, int timeout_ms, int step_ms = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (true) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
    }
}

// Ends a process by its id: SIGTERM, a bounded wait, then SIGKILL.
inline void end_process(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    if (wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 3000)) return;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// Where a helper program runs and where its output goes: the test's own
// folder and dropped output unless named.
struct HelperPlace {
    std::filesystem::path dir;  // working directory
    std::filesystem::path out;  // standard output
    std::filesystem::path err;  // standard error
};

// A program of the test's own, started in the background on the display
// (standard input from a pipe the test may write and close, output
// dropped or kept in files) and ended by its process id.
class Helper {
public:
    Helper() = default;
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    ~Helper() { stop(); }
    bool start(const std::string& display, std::vector<std::string> args, const HelperPlace& place = {}) {
        const std::string exe = on_path(args.front());
        if (exe.empty()) return false;
        args.front() = exe;
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> env = {"DISPLAY=" + display};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> argv = e2e::exec_list(args), envp = e2e::exec_list(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        const std::string out = place.out.empty() ? "/dev/null" : place.out.string();
        const std::string err = place.err.empty() ? "/dev/null" : place.err.string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!place.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, place.dir.c_str());
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        in_ = fds[1];
        if (rc != 0) {
            pid_ = -1;
            close(in_);
            in_ = -1;
        }
        return rc == 0;
    }
    // Writes text on its standard input and closes it.
    void feed(const std::string& text) {
        if (in_ < 0) return;
        [[maybe_unused]] const auto n = write(in_, text.data(), text.size());
        close(in_);
        in_ = -1;
    }
    // Waits (bounded) for the program's own end; its exit status, -1 when
    // it had to be ended.
    int wait(int timeout_ms) {
        int status = 0;
        if (pid_ > 0 && wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout_ms)) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        stop();
        return -1;
    }
    void stop() {
        if (in_ >= 0) close(in_);
        in_ = -1;
        end_process(pid_);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
};

struct Shot;

class Xvfb {
public:
    // Starts the server (1280 x 1024, 24 bits, 96 dpi); why() says what
    // failed.
    bool start() {
        const std::string exe = on_path("Xvfb");
        if (exe.empty()) {
            why_ = "Xvfb is not installed (Debian package xvfb)";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why_ = "no pipe";
            return false;
        }
        const std::string fd = std::to_string(fds[1]);
        // 96 dots per inch: the 339 mm wide screen of the virtual desktop,
        // so that both lay their windows out alike.
        std::vector<std::string> args = {exe, "-displayfd", fd, "-screen", "0", "1280x1024x24",
                                         "-dpi", "96", "-nolisten", "tcp"};
        std::vector<char*> argv = e2e::exec_list(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = -1;
            why_ = "Xvfb could not be started";
            return false;
        }
        // The server writes its display number when it is ready.
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (number.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{fds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            why_ = "Xvfb did not start within 15 s";
            stop();
            return false;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
        connection_ = XOpenDisplay(display_.c_str());
        if (!connection_) {
            why_ = "Xvfb's display " + display_ + " does not answer";
            stop();
            return false;
        }
        return true;
    }
    // Starts the server when it and the tools are installed: "" then, or
    // what is missing or failed.
    std::string start_with(const std::vector<std::string>& tools) {
        for (const auto& tool : tools)
            if (on_path(tool).empty()) return tool + " is not installed (tools/deps.sh installs it)";
        return start() ? "" : why_;
    }
    ~Xvfb() { stop(); }

    void stop() {
        window_manager_.stop();
        if (connection_) XCloseDisplay(connection_);
        connection_ = nullptr;
        end_process(pid_);
        pid_ = -1;
    }

    // Starts openbox on the display and waits (at most 15 s) until it
    // manages the screen; why() says what failed.
    bool start_window_manager() {
        if (!window_manager_.start(display_, {"openbox", "--sm-disable"})) {
            why_ = "openbox is not installed (Debian package openbox)";
            return false;
        }
        const Atom check = XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False);
        const bool up = wait_until([&] {
            Atom type = None;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            const bool found = XGetWindowProperty(connection_, DefaultRootWindow(connection_), check, 0, 1, False,
                                                  XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
                               n == 1;
            if (data) XFree(data);
            return found;
        },
                                   15000, 50);
        if (!up) {
            why_ = "openbox did not take the screen within 15 s";
            return false;
        }
        // Managing: a window mapped now is taken by it (given its state).  A
        // window mapped while it is still starting may be passed over, so a
        // new one is tried every second.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        bool managing = false;
        while (!managing && std::chrono::steady_clock::now() < end) {
            const Window probe =
                XCreateSimpleWindow(connection_, DefaultRootWindow(connection_), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(connection_, probe);
            XFlush(connection_);
            managing = wait_until([&] { return wm_state(probe) != 0; }, 1000, 50);
            XDestroyWindow(connection_, probe);
            XFlush(connection_);
        }
        if (!managing) why_ = "openbox did not manage a new window within 15 s";
        return managing;
    }

    // A client window titled title anywhere in the tree (mapped or not, in
    // a window manager's frame or not); 0 when there is none.
    Window find_client(const std::string& title) const { return search(DefaultRootWindow(connection_), title); }
    // Its ICCCM state (WM_STATE, set by the window manager): 1 normal,
    // 3 iconic, 0 withdrawn or not managed.
    long wm_state(Window w) const {
        const Atom state = XInternAtom(connection_, "WM_STATE", False);
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        long value = 0;
        if (XGetWindowProperty(connection_, w, state, 0, 2, False, state, &type, &format, &n, &after, &data) ==
                Success &&
            data && n >= 1)
            value = reinterpret_cast<long*>(data)[0];
        if (data) XFree(data);
        return value;
    }

    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }
    Display* connection() const { return connection_; }

    // A screenshot of the whole screen through xwd, kept in file; empty
    // when xwd failed.
    Shot screenshot(const std::filesystem::path& file) const;
    // xdotool with its arguments (one shell word list) on the display,
    // ended after timeout_s seconds; its exit status (-1 when it did not
    // end by itself).
    int xdotool(const std::string& args, int timeout_s = 60) const {
        const std::string command = "DISPLAY=" + display_ + " timeout " + std::to_string(timeout_s) + " xdotool " + args;
        const int rc = std::system(command.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    // The viewable top-level window titled title, 0 when there is none (or
    // the server was ended).
    Window find(const std::string& title) const {
        if (!connection_) return 0;
        Window root = DefaultRootWindow(connection_), parent = 0, *children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (!XQueryTree(connection_, root, &root, &parent, &children, &n)) return 0;
        for (unsigned int i = 0; i < n && found == 0; ++i) {
            char* name = nullptr;
            XWindowAttributes a{};
            if (XFetchName(connection_, children[i], &name) && name) {
                if (title == name && XGetWindowAttributes(connection_, children[i], &a) &&
                    a.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    }
    Window wait_for(const std::string& title, int timeout_ms) const {
        Window w = 0;
        wait_until([&] { return (w = find(title)) != 0; }, timeout_ms);
        return w;
    }
    // The window's client area on the screen.
    void geometry(Window w, int& x, int& y, int& width, int& height) const {
        XWindowAttributes a{};
        XGetWindowAttributes(connection_, w, &a);
        Window child = 0;
        XTranslateCoordinates(connection_, w, DefaultRootWindow(connection_), 0, 0, &x, &y, &child);
        width = a.width;
        height = a.height;
    }
    // What a window manager sends when the user closes the window (nothing
    // once the server was ended).
    void close_request(Window w) const {
        if (!connection_ || w == 0) return;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(connection_, w, False, NoEventMask, &e);
        XFlush(connection_);
    }

private:
    Window search(Window w, const std::string& title) const {
        char* name = nullptr;
        if (XFetchName(connection_, w, &name) && name) {
            const bool same = title == name;
            XFree(name);
            if (same) return w;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(connection_, w, &root, &parent, &children, &n))
            for (unsigned int i = 0; i < n && found == 0; ++i) found = search(children[i], title);
        if (children) XFree(children);
        return found;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string why_;
    Display* connection_ = nullptr;
    Helper window_manager_;
};

// A screenshot as 0xRRGGBB pixels.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a ZPixmap XWD file of 24 or 32 bits per pixel (what xwd writes for
// a true-colour screen); false for anything else.
inline bool read_xwd(const std::filesystem::path& file, Shot& shot) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](int i) -> std::uint32_t {
        const std::size_t k = static_cast<std::size_t>(i) * 4;
        return k + 4 > b.size() ? 0u
                                : (std::uint32_t{b[k]} << 24) | (std::uint32_t{b[k + 1]} << 16) |
                                      (std::uint32_t{b[k + 2]} << 8) | b[k + 3];
    };
    const std::uint32_t header = field(0), format = field(2), width = field(4), height = field(5);
    const std::uint32_t byte_order = field(7), bpp = field(11), line = field(12);
    const std::uint32_t red = field(14), green = field(15), blue = field(16), ncolours = field(19);
    if (format != 2 || (bpp != 32 && bpp != 24) || width == 0 || height == 0) return false;
    const std::size_t start = header + static_cast<std::size_t>(ncolours) * 12;
    if (b.size() < start + static_cast<std::size_t>(line) * height) return false;
    auto channel = [](std::uint32_t v, std::uint32_t mask) {
        while (mask && !(mask & 1u)) mask >>= 1, v >>= 1;
        return v & mask & 0xFFu;
    };
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    const std::size_t step = bpp / 8;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = &b[start + static_cast<std::size_t>(y) * line + x * step];
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < step; ++k)
                v |= std::uint32_t{p[k]} << (byte_order == 0 ? 8 * k : 8 * (step - 1 - k));
            shot.pixels[static_cast<std::size_t>(y) * width + x] =
                (channel(v, red) << 16) | (channel(v, green) << 8) | channel(v, blue);
        }
    return true;
}

inline Shot Xvfb::screenshot(const std::filesystem::path& file) const {
    const std::string command = "timeout 10 xwd -root -silent -display " + display_ + " > '" + file.string() + "'";
    Shot shot;
    if (std::system(command.c_str()) != 0 || !read_xwd(file, shot)) shot = Shot{};
    return shot;
}

// A wait of the program's own (a modal message box, an input request) run
// on a thread of the test while the test acts as the user on the display.
// When the test leaves the guard's scope with the wait still going (a check
// failed), the guard ends the wait: first as the user would (the release
// given, such as the box's close request or a key), and when that has not
// ended it within 10 s, by ending the X server, whose loss ends every wait
// of the program.  So a failed check never leaves the test blocked behind
// the thread.  A wait that outlives even its server is a fault the test
// cannot end otherwise: the test process is ended then, with a message.
template <typename T>
class ProgramWait {
public:
    ProgramWait(Xvfb& x, std::function<T()> wait, std::function<void()> release = {})
        : x_(x), release_(std::move(release)), future_(std::async(std::launch::async, std::move(wait))) {}
    ProgramWait(const ProgramWait&) = delete;
    ProgramWait& operator=(const ProgramWait&) = delete;
    ~ProgramWait() { end(); }

    // True when the wait has ended, waiting at most timeout_ms for it.
    bool ended_within(int timeout_ms) {
        return future_.valid() &&
               future_.wait_for(std::chrono::milliseconds(timeout_ms)) == std::future_status::ready;
    }
    // The wait's result, once ended_within() said true.
    T result() { return future_.get(); }

    // Ends the wait if it still goes, and waits for its thread.
    void end() {
        if (!future_.valid()) return;
        if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            if (release_) release_();
            if (future_.wait_for(std::chrono::seconds(10)) != std::future_status::ready) x_.stop();
            if (future_.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
                std::fprintf(stderr, "The program's wait did not end when its X server went: the test ends here\n");
                std::fflush(nullptr);
                std::_Exit(1);
            }
        }
        future_.wait();
    }

private:
    Xvfb& x_;
    std::function<void()> release_;
    std::future<T> future_;
};

// A test on its own Xvfb with xdotool and xwd at hand: skipped with the
// reason where they are missing, failed under CI=true.  A derived SetUp
// goes on only when IsSkipped() and HasFatalFailure() are false.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = x_.start_with({"xdotool", "xwd"});
        if (why.empty()) return;
        if (e2e::running_in_ci()) GTEST_FAIL() << why;
        GTEST_SKIP() << why;
    }
    Xvfb x_;
};

// A test of the program's own desktop on its own Xvfb: DISPLAY names that
// server, and the run state is fresh before and after each test.
class DesktopOnDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        talvex::reset_run_state();
        setenv("DISPLAY", x_.display().c_str(), 1);
    }
    void TearDown() override {
        talvex::reset_run_state();
        unsetenv("DISPLAY");
    }
};

}  // namespace xtest
