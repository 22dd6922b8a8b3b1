// ctest-labels: last_mile real_windows desktop_whole command_layout
// The pause after a screen plot on a real display (an Xvfb the test starts
// itself): the semi-submersible's horizontal projection drawn on the
// screen with the pick interface and with the command interface.  The pick
// interface offers the pause's answer CONTINUE in its pick window; the
// command interface, which has no pick window, shows the same text in the
// answer field.  The plot's graphics window leaves the pick window its
// width, and takes the whole width of the dialogue's window without it.
// Skipped with a message where Xvfb, xdotool or xwd are missing; under
// CI=true that fails.
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/e2e.hpp"
#include "support/xvfb.hpp"

namespace command_pause_run_tests {

namespace {

namespace fs = std::filesystem;

// Read the system, initialise, to the PRINT/DRAW/STORE menu; the
// horizontal projection of all lines with the default vessel and ranges on
// the screen (code 72): the pause after it waits.
const std::string TO_THE_PAUSE =
    "N\n3\n\nN\nRun one\nSecond line\n1\n7\nsemisub.tvq\n\n0\n4\n"
    "4\nA\n\n\n\n\n\n\nY\n\n";
// Return at the pause, no plot file, no new ranges, and the end.
const std::string AFTER_THE_PAUSE = "\nN\nN\n0\n99\n";

constexpr std::uint32_t WHITE = 0xFFFFFFu;
constexpr std::uint32_t BLACK = 0x000000u;

// The shaded edges of the dialogue's bevels: a mid grey.
bool shaded(std::uint32_t p) {
    const std::uint32_t r = p >> 16, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
    return r == g && g == b && r >= 0x70u && r <= 0x90u;
}

// A rectangle of the screen, x0 <= x < x1, y0 <= y < y1.
struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The black (text) pixels of an area, cut to their bounding box, as rows
// of '#' and '.'; empty when there are none.
std::vector<std::string> text_in(const xtest::Shot& shot, const Area& a) {
    Area box{a.x1, a.y1, a.x0, a.y0};
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x)
            if (shot.at(x, y) == BLACK) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    std::vector<std::string> rows;
    if (box.empty()) return rows;
    for (int y = box.y0; y < box.y1; ++y) {
        std::string row;
        for (int x = box.x0; x < box.x1; ++x) row += shot.at(x, y) == BLACK ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

double inked(const std::vector<std::string>& rows) {
    double n = 0;
    for (const std::string& r : rows) n += static_cast<double>(std::count(r.begin(), r.end(), '#'));
    return n;
}

std::string picture(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& r : rows) s += r + "\n";
    return s;
}

// The input window at the bottom of the dialogue's window (x, y, width,
// height on the screen): from the answer field's shaded top edge, the
// first shaded pixel above the window's bottom near its right edge, down;
// without the few black columns at the window's sides.
Area input_window(const xtest::Shot& shot, int x, int y, int width, int height) {
    const int column = x + width - 10;
    for (int row = y + height - 1; row > y + height / 2; --row)
        if (shaded(shot.at(column, row))) return {x + 5, row, x + width - 5, y + height};
    return {};
}

// The first answer of the pick window: the raised cell crossed by the
// column 60 pixels left of the window's right edge (its white top edge,
// down to its shaded bottom edge).  Empty while no answer is shown.
Area first_pick_cell(const xtest::Shot& shot, int x, int y, int width, int height) {
    const int column = x + width - 60;
    for (int top = y + 1; top < y + height / 2; ++top) {
        if (shot.at(column, top) != WHITE || shot.at(column, top - 1) == WHITE) continue;
        int bottom = top + 1;
        while (bottom < y + height / 2 && !shaded(shot.at(column, bottom))) ++bottom;
        int left = column, right = column;
        while (left > x && shot.at(left - 1, top) == WHITE) --left;
        while (right + 1 < x + width && shot.at(right + 1, top) == WHITE) ++right;
        return {left, top, right + 1, bottom};
    }
    return {};
}

// The page of a screen plot: its topmost frame line (the title box's upper
// edge), a white line across at least a fifth of the window with the plot
// area's black at both ends.  Empty while no page is drawn.
Area page_top(const xtest::Shot& shot, int x, int y, int width, int height) {
    for (int row = y; row < y + height / 2; ++row)
        for (int col = x + 1; col < x + width; ++col) {
            if (shot.at(col, row) != WHITE || shot.at(col - 1, row) != BLACK) continue;
            int end = col;
            while (end + 1 < x + width && shot.at(end + 1, row) == WHITE) ++end;
            if (end + 1 < x + width && shot.at(end + 1, row) == BLACK && end + 1 - col >= width / 5)
                return {col, row, end + 1, row + 1};
            col = end;
        }
    return {};
}

// What one run showed at its pause.
struct Pause {
    bool ended = false;                   // the run went on after the pause and ended with 0
    int x = 0, width = 0;                 // the dialogue's window on the screen
    Area page;                            // the page's top line
    Area cell;                            // the pick window's first answer
    std::vector<std::string> field_text;  // the text of the input window
    std::vector<std::string> pick_text;   // the text of the pick window's first answer
    std::string why;                      // what went wrong, for the failure message
};

class CommandPause : public xtest::DisplayTest {
protected:
    void SetUp() override {
        xtest::DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir_.write("semisub.tvq", e2e::example("semisub/semisub.tvq"));
    }
    int xdotool(const std::string& args) {
        const std::string command = "DISPLAY=" + x_.display() + " timeout 60 xdotool " + args;
        const int rc = std::system(command.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs talvex with the interface to the pause after the screen plot,
    // takes what the screen shows there once it shows the page and the
    // pause's answer (in the pick window with picks, else in the answer
    // field), then answers the pause and ends the run.  The program is
    // ended by its process id when it does not end by itself.
    Pause run_to_the_pause(const std::string& interface, bool picks) {
        Pause p;
        const fs::path out = side_.path() / (interface + ".out");
        const fs::path err = side_.path() / (interface + ".err");
        xtest::Helper talvex;
        if (!talvex.start(x_.display(), {TALVEX_EXE, "/INTERFACE=" + interface}, {dir_.path(), out, err})) {
            p.why = "talvex could not be started";
            return p;
        }
        const Window shown = x_.wait_for("TALVEX", 20000);
        if (shown == 0) {
            p.why = "no dialogue window: " + slurp(out) + slurp(err);
            return p;
        }
        int x = 0, y = 0, width = 0, height = 0;
        x_.geometry(shown, x, y, width, height);
        p.x = x;
        p.width = width;
        if (xdotool("windowfocus --sync " + std::to_string(shown) + " type --delay 5 '" + TO_THE_PAUSE + "'") !=
            0) {
            p.why = "xdotool could not type the answers";
            return p;
        }
        // The pause is shown once the read has drawn its answer; the last
        // screenshot is taken as it stands when that does not come.
        xtest::Shot shot;
        xtest::wait_until(
            [&] {
                shot = x_.screenshot(side_.path() / "screen.xwd");
                if (shot.width == 0) return false;
                p.page = page_top(shot, x, y, width, height);
                const Area field = input_window(shot, x, y, width, height);
                p.field_text = field.empty() ? std::vector<std::string>{} : text_in(shot, field);
                p.cell = first_pick_cell(shot, x, y, width, height);
                p.pick_text = p.cell.empty() ? std::vector<std::string>{} : text_in(shot, p.cell);
                return !p.page.empty() && !(picks ? p.pick_text : p.field_text).empty();
            },
            30000, 200);
        if (xdotool("windowfocus --sync " + std::to_string(shown) + " type --delay 5 '" + AFTER_THE_PAUSE + "'") !=
            0) {
            p.why = "xdotool could not answer the pause";
            return p;
        }
        const int code = talvex.wait(20000);
        p.ended = code == 0;
        if (!p.ended) p.why = "exit code " + std::to_string(code) + ": " + slurp(out) + slurp(err);
        return p;
    }

    e2e::ScratchDir dir_;
    e2e::ScratchDir side_;
};

// The width of the graphics window that a page stands on: an upright page
// of width PW starts 0.75 (FW - PW) from the graphics window's left edge,
// which is the dialogue window's.
double graphics_width(const Pause& p) {
    const double pw = p.page.x1 - p.page.x0;
    return (p.page.x0 - p.x) / 0.75 + pw;
}

TEST_F(CommandPause, PauseAfterAScreenPlotShowsItsAnswerAndThePageStandsOnTheGraphicsWindow) {
    const Pause pick = run_to_the_pause("PICK", true);
    ASSERT_TRUE(pick.ended) << pick.why;
    ASSERT_FALSE(pick.page.empty()) << "no page on the screen with the pick interface";
    ASSERT_FALSE(pick.pick_text.empty()) << "no answer in the pick window at the pause";
    EXPECT_TRUE(pick.field_text.empty()) << "the pause has no prompt line:\n"
                                         << picture(pick.field_text);

    const Pause command = run_to_the_pause("COMMAND", false);
    ASSERT_TRUE(command.ended) << command.why;
    ASSERT_FALSE(command.page.empty()) << "no page on the screen with the command interface";
    EXPECT_TRUE(command.pick_text.empty()) << "a pick window in the command interface";
    // The page on the graphics window: of one size and height in both, the
    // graphics window left of the pick window with picks, and the whole
    // width of the dialogue's window without them (a pixel of the page's
    // edges either way, a third more in the width worked back from them).
    EXPECT_EQ(command.page.x1 - command.page.x0, pick.page.x1 - pick.page.x0);
    EXPECT_EQ(command.page.y0, pick.page.y0);
    EXPECT_NEAR(graphics_width(command), command.width, 3.0);
    EXPECT_LT(graphics_width(pick), pick.width - 100.0);
    EXPECT_LE(pick.page.x1, pick.cell.x0);
    EXPECT_NEAR(graphics_width(pick), pick.cell.x0 - pick.x, 12.0) << "the pick list beside the graphics window";
    // The input window shows the answer the pick window offers: the same
    // word in the same letters (a glyph may sit a pixel further or nearer,
    // as the word starts at another fraction of a pixel).
    ASSERT_FALSE(command.field_text.empty()) << "no prompt at the pause";
    EXPECT_EQ(command.field_text.size(), pick.pick_text.size())
        << picture(command.field_text) << "against\n"
        << picture(pick.pick_text);
    EXPECT_NEAR(command.field_text.front().size(), pick.pick_text.front().size(), 2.0)
        << picture(command.field_text) << "against\n"
        << picture(pick.pick_text);
    EXPECT_NEAR(inked(command.field_text), inked(pick.pick_text), 0.05 * inked(pick.pick_text));
}

}  // namespace

}  // namespace command_pause_run_tests
