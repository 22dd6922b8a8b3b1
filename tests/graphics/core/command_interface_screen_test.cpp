// ctest-labels: last_mile graphics_dialogue command_layout
// The command interface (the dialogue without its pick list) on a fake
// screen driver of 1000 x 700 pixels of 0.3 mm, so h = 17 and w = 8: the
// pick list takes (20 + 1.5) x 8 + 6 = 178 pixels of the width when it is
// shown, and nothing without it, so that a plot's graphics window then
// spans the whole width; a question without a prompt of its own (the pause
// after a screen plot) shows the answer it offers in the input window, and
// a click where the pick list would be picks nothing.
#include <map>
#include <string>
#include <vector>

#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/screen_dialogue_fixture.hpp"

namespace kvgl::testing::command_interface_screen_tests {
namespace {

using Placed = FakeScreen::Placed;

class CommandInterface : public FakeScreenKernel {
protected:
    // The dialogue as the program starts it in the interface, then a plot
    // on the screen (the graphics window on).
    void start(bool picks) {
        INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
        int changed = 0;
        if (!picks) SET_GRAPHICS_MODE("COMMANDS", "OFF", 0, 0, changed);
        screen.install(57);
        SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
        ASSERT_TRUE(screen_dialogue_open());
    }
    // Reads one answer with the items offered, the events queued.
    std::string read(const std::vector<std::string>& items, const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) screen.input_events.push_back(e);
        std::string answer(20, ' ');
        int status = -1;
        GRAPHICS_READ_LINE(answer, " ", items, static_cast<int>(items.size()), 0, status);
        EXPECT_EQ(status, 0);
        while (!answer.empty() && answer.back() == ' ') answer.pop_back();
        return answer;
    }
    // The texts drawn since the last clear.
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (const std::string& l : screen.lines())
            if (l.rfind("INSTR 7/", 0) == 0 && l.find(": \"") != std::string::npos)
                found.push_back(l.substr(l.find(": \"") + 3, l.size() - l.find(": \"") - 4));
        return found;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        for (const std::string& t : texts)
            if (t == text) return true;
        return false;
    }

    ScreenDialogue loop;
};

// The windows as (width, height, x, y) in pixels, worked out by hand from
// the layout: W = 1000, H = 700, h = 17, w = 8, bar width S = 2w = 16.
// The input line and its strip take 3.8h = 64.6 at the bottom and the
// history wants 8h + 6 = 142 above them.  With the graphics window on (its
// aspect 10: all the free area) it is FW = W - P wide, P the pick list's
// 178 or 0, and FH = H - 142 - 64.6 = 493.4 high, at y = H - FH = 206.6;
// the history and its bar run under it to W - S = 984.  With the graphics
// window off the history takes the height, 700 - 64.6 = 635.4, and the
// width left of the pick list and the bars: 1000 - 16 - 178 = 806 with the
// pick list, 984 without it.
TEST_F(CommandInterface, PlotAreaTakesTheWidthThePickListLeaves) {
    struct Case {
        const char* name;
        bool picks;
        std::map<int, Placed> with_plot;  // the windows checked while the plot is shown
        std::map<int, Placed> after;      // and once it is gone
    };
    const Case cases[] = {
        {"pick list",
         true,
         {{8, {822, 493, 0, 206}}, {7, {162, 493, 822, 206}}, {6, {16, 493, 984, 206}}, {5, {984, 142, 0, 64}}},
         {{7, {162, 635, 822, 64}}, {5, {806, 635, 0, 64}}}},
        {"no pick list", false, {{8, {1000, 493, 0, 206}}, {5, {984, 142, 0, 64}}}, {{5, {984, 635, 0, 64}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        talvex::reset_run_state();
        rec.install();
        KVGL();
        screen.set_area(1000.0f, 700.0f);
        screen.placed.clear();
        start(c.picks);
        for (const auto& [n, p] : c.with_plot) EXPECT_EQ(screen.placed[n], p) << "window " << n;
        if (!c.picks) {
            EXPECT_EQ(screen.placed.count(6), 0u) << "no pick bar";
            EXPECT_EQ(screen.placed.count(7), 0u) << "no pick window beside the plot";
        }
        screen.placed.clear();
        int changed = 0;
        SET_GRAPHICS_MODE("GRAPHICS", "OFF", 0, 0, changed);
        for (const auto& [n, p] : c.after) EXPECT_EQ(screen.placed[n], p) << "window " << n;
        if (!c.picks) {
            EXPECT_EQ(screen.placed.count(7), 0u) << "no pick window beside the history";
        }
    }
}

TEST_F(CommandInterface, PauseShowsItsAnswerWhereNoPickListOffersIt) {
    start(false);
    set_dialogue_window(&loop);
    screen.clear();
    // A click where the pick list would be picks nothing; Return answers.
    const InputEvent click = button(7, 600.0f), enter = key(13);
    EXPECT_EQ(read({"CONTINUE"}, {click, enter}), "");
    EXPECT_TRUE(has(texts(), " CONTINUE"));
    // A question with its own prompt shows only that.
    screen.clear();
    GRAPHICS_ECHO_LINE(-1, 0, " Select option :");
    EXPECT_EQ(read({"YES", "NO"}, {enter}), "");
    EXPECT_TRUE(has(texts(), " Select option :"));
    EXPECT_FALSE(has(texts(), " YES / NO"));

    // With the pick list the pause offers its answer there only.
    int changed = 0;
    SET_GRAPHICS_MODE("COMMANDS", "ON", 0, 0, changed);
    ASSERT_EQ(changed, 1);
    screen.clear();
    EXPECT_EQ(read({"CONTINUE"}, {enter}), "");
    EXPECT_TRUE(has(texts(), "CONTINUE"));
    EXPECT_FALSE(has(texts(), " CONTINUE"));
}

}  // namespace
}  // namespace kvgl::testing::command_interface_screen_tests
