// ctest-labels: nothing_lost_round4 real_windows desktop_whole
// The display under load and going away, each case on an Xvfb of its own
// that the test starts and ends by process id: whole runs of talvex in
// window mode whose X server is killed, or whose connection the server
// closes (as xkill does), while a long answer is typed (the run says so
// and ends with exit 1, never hangs); a pasted text of 3,000 characters
// after the window was resized to 16000 x 12000 (the window is kept
// within the screen, the memory stays small, a close request then ends
// the run); and the desktop showing only the window that was drawn in,
// once per batch of queued input.  Skipped with the reason where Xvfb or
// a tool is missing; under CI=true that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsys/desktop.hpp"
#include "support/scratch.hpp"
#include "support/xvfb.hpp"

namespace {

// The tools a case needs, "" when all are installed.
std::string lost_display_missing(const std::vector<std::string>& tools) {
    for (const auto& tool : tools)
        if (xtest::on_path(tool).empty()) return tool + " is not installed (tools/deps.sh installs it)";
    return "";
}

#define LOST_DISPLAY_NEED(...)                                       \
    do {                                                             \
        const std::string why = lost_display_missing({__VA_ARGS__}); \
        if (!why.empty()) {                                          \
            if (e2e::running_in_ci()) FAIL() << why;                 \
            GTEST_SKIP() << why;                                     \
        }                                                            \
    } while (false)

// talvex in window mode on a display of its own, in a scratch folder, its
// standard input held open (the answers come from the window).
struct LostDisplaySession {
    xtest::Xvfb x;
    e2e::ScratchDir dir;
    e2e::ScratchDir side;  // its standard output and error
    xtest::Helper run;
    Window window = 0;  // the dialogue's window "TALVEX"

    // Starts the server and the run; "" when the dialogue's window came.
    std::string start(const std::vector<std::string>& args) {
        if (!x.start()) return x.why();
        std::vector<std::string> all{TALVEX_EXE};
        all.insert(all.end(), args.begin(), args.end());
        if (!run.start(x.display(), all, {dir.path(), side / "out", side / "err"})) return "talvex did not start";
        window = x.wait_for("TALVEX", 20000);
        return window != 0 ? "" : "no window \"TALVEX\" within 20 s: " + err();
    }
    std::string out() const { return e2e::read_file(side / "out"); }
    std::string err() const { return e2e::read_file(side / "err"); }
    int xdotool(const std::string& args) const {
        const std::string command = "DISPLAY=" + x.display() + " timeout 60 xdotool " + args;
        const int rc = std::system(command.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // The run's peak of resident memory in kB (0 when it is gone).
    long peak_kb() const {
        std::ifstream status("/proc/" + std::to_string(run.pid()) + "/status");
        std::string key;
        while (status >> key) {
            long kb = 0;
            if (key == "VmHWM:" && status >> kb) return kb;
        }
        return 0;
    }
};

int lost_display_count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(LostDisplayRun, ServerKilledOrConnectionClosedWhileTypingEndsTheRunWithExit1) {
    LOST_DISPLAY_NEED("Xvfb", "xdotool");
    enum class Loss { ServerKilled,
                      ClientKilled };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Loss loss;
    };
    const std::vector<Case> cases = {
        {"pick interface, server killed", {}, Loss::ServerKilled},
        {"command interface, server killed", {"/INTERFACE=COMMAND"}, Loss::ServerKilled},
        {"pick interface, connection killed", {}, Loss::ClientKilled},
        {"command interface, connection killed", {"/INTERFACE=COMMAND"}, Loss::ClientKilled},
    };
    const std::string answer(24, 'q');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LostDisplaySession s;
        const std::string why = s.start(c.args);
        ASSERT_EQ(why, "");
        // An answer of 24 characters typed into the answer field, and more
        // typing going on while the display goes.
        ASSERT_EQ(s.xdotool("windowfocus --sync " + std::to_string(s.window) + " type --delay 5 " + answer), 0);
        xtest::Helper typing;
        ASSERT_TRUE(typing.start(s.x.display(), {"xdotool", "type", "--delay", "2", std::string(400, 'w')}));
        if (c.loss == Loss::ServerKilled) {
            s.x.stop();
        } else {
            XKillClient(s.x.connection(), s.window);
            XSync(s.x.connection(), False);
        }
        // A run still going after 30 s is taken as hung (and ended).
        const int code = s.run.wait(30000);
        EXPECT_EQ(code, 1) << (code == -1 ? "the run hung and was ended\n" : "") << s.err();
        EXPECT_EQ(lost_display_count(s.err(), "Error: The connection to the display was lost\n"), 1) << s.err();
    }
}

TEST(LostDisplayRun, HugeResizeAndPastedTextStaySmallAndACloseRequestEndsTheRun) {
    LOST_DISPLAY_NEED("Xvfb", "xdotool", "xclip");
    LostDisplaySession s;
    const std::string why = s.start({});
    ASSERT_EQ(why, "");
    Display* d = s.x.connection();
    const int screen_w = DisplayWidth(d, DefaultScreen(d)), screen_h = DisplayHeight(d, DefaultScreen(d));
    // The user makes the window 16000 x 12000 (no window manager: the
    // server does it at once); the program keeps it within the screen.
    XResizeWindow(d, s.window, 16000, 12000);
    XSync(d, False);
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(xtest::wait_until([&] {
        s.x.geometry(s.window, x, y, w, h);
        return w == screen_w && h == screen_h;
    },
                                  20000, 100))
        << "the window stays " << w << " x " << h << " on a screen of " << screen_w << " x " << screen_h;
    // 3,000 characters pasted into the answer field; once the program has
    // taken the clipboard's text, Return and the window manager's close
    // request, which wait behind the pasted characters.
    xtest::Helper clipboard;
    ASSERT_TRUE(clipboard.start(s.x.display(), {"xclip", "-quiet", "-selection", "clipboard"},
                                {{}, {}, s.side / "xclip.err"}));
    clipboard.feed(std::string(3000, 'x'));
    const Atom selection = XInternAtom(d, "CLIPBOARD", False);
    ASSERT_TRUE(xtest::wait_until([&] { return XGetSelectionOwner(d, selection) != None; }, 10000));
    // The run's peak memory, watched until it ends (the watch stops and is
    // joined when the test leaves, a failed check too).
    std::atomic<long> peak{0};
    std::jthread watch([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            peak = std::max(peak.load(), s.peak_kb());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    ASSERT_EQ(s.xdotool("windowfocus --sync " + std::to_string(s.window) + " key ctrl+v"), 0);
    const bool served = xtest::wait_until(
        [&] { return e2e::read_file(s.side / "xclip.err").find("request number 2") != std::string::npos; }, 20000);
    if (served) {
        EXPECT_EQ(s.xdotool("key Return"), 0);
        s.x.close_request(s.window);
    }
    // Generous: the whole batch is worked through long before this.
    const int code = s.run.wait(120000);
    watch.request_stop();
    watch.join();
    ASSERT_TRUE(served) << "the program never asked for the clipboard's text";
    EXPECT_EQ(code, 1) << (code == -1 ? "the run did not end within 120 s\n" : "") << s.err();
    // The pasted text was the answer (as much of it as the field holds).
    EXPECT_NE(s.out().find(" Long-term simulation ? (N) : " + std::string(100, 'x')), std::string::npos) << s.out();
    // No raster of the huge size was made: one of 8192 x 8192 pixels
    // alone would take 256 MB.  (A build with the address sanitizer, the
    // program's too, keeps far more memory of its own: the bound says
    // nothing there.)
    EXPECT_GT(peak.load(), 0);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(peak.load(), 240 * 1024) << "peak resident memory " << peak.load() << " kB";
#endif
}

// The desktop in the test's own process on an Xvfb.
class LostDisplayDesktop : public xtest::DesktopOnDisplayTest {
protected:
    // The screen's pixel (0xRRGGBB) at (px, py) of the X window xw.
    std::uint32_t shown_at(Window xw, int px, int py) {
        int x = 0, y = 0, w = 0, h = 0;
        x_.geometry(xw, x, y, w, h);
        const xtest::Shot shot = x_.screenshot(dir_.path() / "screen.xwd");
        if (shot.width == 0 || x + px >= shot.width || y + py >= shot.height) return 0xFFFFFFFFu;
        return shot.at(x + px, y + py);
    }
    e2e::ScratchDir dir_;
};

TEST_F(LostDisplayDesktop, OnlyTheWindowDrawnInIsShownAgainOncePerBatch) {
    std::string why;
    ASSERT_TRUE(winsys::desktop_use_display(why)) << why;
    // Windows colour values: blue 0xFF0000, green 0x00FF00, yellow 0x00FFFF.
    const winsys::WindowId top = winsys::desktop_create_window(0, 40, 30, 300, 200, true, "partial show");
    const winsys::WindowId child = winsys::desktop_create_window(top, 20, 20, 100, 50, true, "");
    winsys::desktop_fill_rect(top, 0, 0, 300, 200, 0xFF0000u);
    winsys::desktop_fill_rect(child, 0, 0, 100, 50, 0x00FF00u);
    winsys::desktop_flush();
    const Window xw = x_.wait_for("partial show", 20000);
    ASSERT_NE(xw, 0u);
    ASSERT_TRUE(xtest::wait_until([&] { return shown_at(xw, 250, 150) == 0x0000FFu && shown_at(xw, 50, 40) == 0x00FF00u; },
                                  20000, 100))
        << "the window was not shown";
    // The exposure of the new window is taken (it shows the whole window
    // again) before the test looks at what is sent.
    winsys::Message m;
    for (int k = 0; k < 3; ++k) {
        winsys::desktop_wait_input(200);
        while (winsys::desktop_take_message(m)) {
        }
    }
    // Another program paints a red mark on the window, outside the child.
    Display* d = x_.connection();
    GC gc = XCreateGC(d, xw, 0, nullptr);
    XSetForeground(d, gc, 0xFF0000ul);
    XFillRectangle(d, xw, gc, 200, 120, 40, 40);
    XFreeGC(d, gc);
    XSync(d, False);
    ASSERT_EQ(shown_at(xw, 220, 140), 0xFF0000u);
    // Drawn in the child while a key waits in the queue: shown only when
    // the batch has been taken.
    winsys::desktop_post_char(child, 'a');
    winsys::desktop_fill_rect(child, 0, 0, 100, 50, 0x00FFFFu);
    winsys::desktop_flush();
    EXPECT_EQ(shown_at(xw, 50, 40), 0x00FF00u) << "shown before the queued key was taken";
    int taken = 0;
    while (winsys::desktop_take_message(m)) ++taken;
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(xtest::wait_until([&] { return shown_at(xw, 50, 40) == 0xFFFF00u; }, 20000, 100))
        << "the child's new colour was never shown";
    // Only the child's part of the window was sent again: the mark stays.
    EXPECT_EQ(shown_at(xw, 220, 140), 0xFF0000u);
    EXPECT_EQ(shown_at(xw, 250, 20), 0x0000FFu);
}

}  // namespace
