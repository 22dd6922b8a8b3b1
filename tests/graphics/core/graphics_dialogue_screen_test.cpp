// ctest-labels: graphics_dialogue
// The screen dialogue on a fake screen driver: start-up, layout, history,
// the read loop, the closing of the window and the @-commands.  The
// expected pixel layouts are worked by hand from the layout rules for a
// 1000 x 700 window of 0.3 mm pixels (base height 5.3 mm = 17.67 pixels,
// so h = 17 and w = 8).
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/screen_dialogue_fixture.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace kvgl::testing::graphics_dialogue_screen_tests {
namespace {

// A dialogue window that records the prompts and answers from a queue;
// with no answer left it is closed.
class RecordingWindow : public DialogueWindow {
public:
    // Each echo call adds a (mode, text) pair, in the order the calls arrive.
    std::vector<std::pair<int, std::string>> echoed;
    std::vector<std::string> answers;
    int reads = 0;
    void init(std::string_view, std::string_view, float, int, int, int) override {}
    void echo(int mode, std::string_view text) override { echoed.emplace_back(mode, std::string(text)); }
    // The offered items are ignored. Once the answers run out it returns 1, which the end-of-input
    // test expects the dialogue to treat as the window being closed.
    int read(std::string& line, std::span<const std::string>) override {
        if (static_cast<std::size_t>(reads) >= answers.size()) return 1;
        line = answers[static_cast<std::size_t>(reads++)];
        return 0;
    }
};

// A window event of the read loop.
InputEvent window_event(int cls, int window) { return InputEvent{1, {0, cls, 0, 0}, {}, window}; }

// FakeScreenKernel supplies the screen and rec drivers that every test below inspects.
class ScreenDialogueTest : public FakeScreenKernel {
protected:
    // The dialogue as the program starts it, then the screen opened by a
    // plot and, unless graphics_on, closed again by its end.
    void open_screen(float aspect = -10.0f, bool graphics_on = false, bool init = true) {
        // Passing init as false lets a test that has already started the dialogue, and echoed
        // lines into it, open the screen without starting again.
        if (init) INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", aspect, 8, 20, 0);
        // The screen driver has to be installed before graphics mode turns on, because the
        // dialogue opens the screen only at that moment.
        screen.install(57);
        int changed = -1;
        SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
        ASSERT_TRUE(screen_dialogue_open());
        // Turning graphics off again leaves the screen open without a graphics window, which is
        // the layout most tests use.
        if (!graphics_on) SET_GRAPHICS_MODE("GRAPHICS", "OFF", 0, 0, changed);
    }
    int count_lines(const std::string& prefix) const {
        return static_cast<int>(lines_starting(screen.lines(), prefix).size());
    }
    // Counts the text draws, which the recording driver writes as INSTR 7/ lines.
    int texts() const { return count_lines("INSTR 7/"); }
};

using Placed = FakeScreen::Placed;

TEST_F(ScreenDialogueTest, StartUpOpensTheScreenOnlyForAPlot) {
    screen.install(57);
    INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    // Starting the dialogue on its own draws nothing on either driver.
    EXPECT_TRUE(screen.lines().empty());
    EXPECT_TRUE(rec.lines().empty());
    EXPECT_FALSE(screen_dialogue_open());

    int changed = -1;
    SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
    EXPECT_EQ(changed, 1);
    ASSERT_TRUE(screen_dialogue_open());
    EXPECT_EQ(screen.lines().front(), "OPEN");
    EXPECT_EQ(screen.tool_data.front(), "911: 1");
    // Windows 2 to 8 must each receive exactly one INSTR 2/0 instruction when the screen opens.
    for (int n = 2; n <= 8; ++n) EXPECT_EQ(count_lines("INSTR 2/0 n" + std::to_string(n) + ":"), 1) << n;
    EXPECT_GT(graphics_input_state().win_graphics, 0);
    EXPECT_EQ(screen.placed.count(8), 1u);
    EXPECT_EQ(graphics_input_state().text_mode, 0);

    // Once open, the screen stays open: a second "ON" opens nothing.
    screen.clear();
    SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
    // The mode is already on, so changed reports 0 and no second OPEN is issued.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(count_lines("OPEN"), 0);
}

// With no screen driver installed, turning graphics on only flips the stored aspect from -10 to
// 10, and nothing is drawn.
TEST_F(ScreenDialogueTest, WithoutAScreenDriverOnlyTheSignChanges) {
    INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    int changed = -1;
    SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
    EXPECT_EQ(changed, 1);
    EXPECT_FLOAT_EQ(graphics_input_state().graphics_aspect, 10.0f);
    EXPECT_FALSE(screen_dialogue_open());
    EXPECT_TRUE(rec.lines().empty());
    SET_GRAPHICS_MODE("COMMANDS", "OFF", 0, 0, changed);
    EXPECT_EQ(changed, 1);
    // COMMANDS OFF keeps the pick width 20 but makes it negative; a second OFF then reports no
    // change.
    EXPECT_EQ(graphics_input_state().pick_width, -20);
    SET_GRAPHICS_MODE("COMMANDS", "OFF", 0, 0, changed);
    EXPECT_EQ(changed, 0);
}

TEST_F(ScreenDialogueTest, LayoutOfTheWindows) {
    struct Case {
        const char* name;
        float aspect;
        bool graphics_on;
        float width, height;
        std::map<int, Placed> expected;  // the windows checked
        bool graphics_shown;
    };
    const std::vector<Case> cases{
        {"graphics off", -10.0f, false, 1000, 700, {{2, {1000, 32, 0, 0}}, {3, {1000, 32, 0, 32}}, {4, {16, 635, 806, 64}}, {5, {806, 635, 0, 64}}, {6, {16, 635, 984, 64}}, {7, {162, 635, 822, 64}}}, false},
        {"graphics on, aspect 10", -10.0f, true, 1000, 700, {{4, {16, 142, 984, 64}}, {5, {984, 142, 0, 64}}, {6, {16, 493, 984, 206}}, {7, {162, 493, 822, 206}}, {8, {822, 493, 0, 206}}}, true},
        {"aspect 1.5", -1.5f, true, 1000, 700, {{7, {243, 493, 740, 206}}, {8, {740, 493, 0, 206}}}, true},
        {"300 x 200 window", -10.0f, true, 300, 200, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        talvex::reset_run_state();
        rec.install();
        KVGL();
        screen.set_area(c.width, c.height);
        screen.placed.clear();
        open_screen(c.aspect, c.graphics_on);
        // The comma expression is governed entirely by the if. When graphics are off, the
        // placements made while opening are discarded and the layout is redone, so only the layout
        // without graphics is checked.
        if (!c.graphics_on) screen.placed.clear(), LAYOUT_DIALOGUE_WINDOWS();
        // In the graphics-off case the history is 1000 - 16 - 178 = 806 pixels wide. The input
        // windows 2 and 3 are each 32 pixels high, at y = 0 and y = 32.
        for (const auto& [n, p] : c.expected) EXPECT_EQ(screen.placed[n], p) << "window " << n;
        EXPECT_EQ(graphics_input_state().win_graphics > 0, c.graphics_shown);
        if (!c.graphics_shown) {
            EXPECT_EQ(screen.placed.count(8), 0u);
        }
        // The character cell stays 17 x 8 for every window size, including 300 x 200. In that case
        // nothing larger is placed, because no graphics window is shown.
        EXPECT_FLOAT_EQ(graphics_input_state().dlg_char_height, 17.0f);
        EXPECT_FLOAT_EQ(graphics_input_state().dlg_char_width, 8.0f);
        if (std::string(c.name) == "graphics off") {
            // The 635-pixel history shows 36 lines, a figure the history test below also relies
            // on.
            EXPECT_EQ(graphics_input_state().visible_lines, 36);
        }
    }
}

TEST_F(ScreenDialogueTest, HistoryRingAndScrollLimits) {
    INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    // Before the screen opens the history is kept all the same.
    RecordingWindow sink;
    set_dialogue_window(&sink);
    for (int k = 1; k <= 1001; ++k) GRAPHICS_ECHO_LINE(0, 0, "line " + std::to_string(k));
    const HISTORY_STORE& hs = history_store();
    EXPECT_EQ(hs.stored, 1000);
    EXPECT_EQ(hs.newest, 1);
    EXPECT_TRUE(hs.wrapped);
    EXPECT_EQ(hs.lines[0], "line 1001");
    EXPECT_EQ(hs.lines[1], "line 2");

    open_screen(-10.0f, false, false);
    // The first layout drew the lines echoed before the screen opened.
    bool drawn = false;
    for (const std::string& l : screen.lines()) drawn = drawn || l.find("\"line 1001\"") != std::string::npos;
    EXPECT_TRUE(drawn);

    ASSERT_EQ(graphics_input_state().visible_lines, 36);
    // In mode 1 the second argument scrolls by that many lines, clamped to the history. -2000
    // stops at 36 - 1000 = -964, the top, and 5000 stops at 0, the bottom.
    GRAPHICS_ECHO_LINE(1, -2000, "");
    EXPECT_EQ(history_store().offset, 36 - 1000);
    GRAPHICS_ECHO_LINE(1, 5000, "");
    EXPECT_EQ(history_store().offset, 0);

    // One line up and one line down: the contents move by one line height
    // and only the line that came into view is drawn.
    GRAPHICS_ECHO_LINE(1, -5, "");
    // Scrolling one line writes tool 912 with window 5, the history, and one line height of 17.
    // The sign is -17 for count 1 and +17 for count -1.
    for (const auto& [count, data] : std::vector<std::pair<int, std::string>>{{1, "912: 5 -17"}, {-1, "912: 5 17"}}) {
        screen.clear();
        screen.tool_data.clear();
        GRAPHICS_ECHO_LINE(1, count, "");
        EXPECT_EQ(screen.tool_data, std::vector<std::string>{data});
        // Only the single line that scrolled into view is drawn.
        EXPECT_EQ(texts(), 1) << data;
    }
}

TEST_F(ScreenDialogueTest, AppendedLinesAreDrawnInBatches) {
    open_screen();
    RecordingWindow sink;
    set_dialogue_window(&sink);
    screen.clear();
    for (int k = 1; k <= 34; ++k) GRAPHICS_ECHO_LINE(0, 0, "batch " + std::to_string(k));
    // Appended lines are held back until 35 of them are undrawn; the 35th then redraws the whole
    // window and resets undrawn to 0.
    EXPECT_TRUE(screen.lines().empty()) << "nothing drawn before 35 lines are undrawn";
    GRAPHICS_ECHO_LINE(0, 0, "batch 35");
    EXPECT_EQ(texts(), 35) << "the whole window drawn again";
    EXPECT_EQ(history_store().undrawn, 0);

    // A prompt answered "3" enters the history as one line.
    sink.answers = {"3"};
    // Mode -1 echoes a prompt. The answer "3" is padded with blanks to fill the 4-character
    // buffer, and the history stores the prompt and the answer joined by one blank.
    GRAPHICS_ECHO_LINE(-1, 0, "Give number :");
    std::string answer(4, ' ');
    int status = -1;
    GRAPHICS_READ_LINE(answer, " ", {}, 0, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(answer, "3   ");
    const HISTORY_STORE& hs = history_store();
    EXPECT_EQ(hs.lines[static_cast<std::size_t>(hs.newest - 1)], "Give number : 3");
    EXPECT_EQ(hs.lines[static_cast<std::size_t>(hs.newest - 2)], "batch 35");
}

// The read loop runs here with the screen open and graphics off, drawing its events from
// screen.input_events.
class ReadLoopTest : public ScreenDialogueTest {
protected:
    void SetUp() override {
        ScreenDialogueTest::SetUp();
        open_screen();
        set_dialogue_window(&loop);
    }
    std::string read(const std::vector<std::string>& items, std::vector<InputEvent> events) {
        for (auto& e : events) screen.input_events.push_back(e);
        // The buffer is longer than the 132-character limit, so any cut comes from the dialogue
        // and not from the buffer.
        std::string answer(140, ' ');
        int status = -1;
        GRAPHICS_READ_LINE(answer, " ", items, static_cast<int>(items.size()), 0, status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(screen.input_events.empty()) << "every event read";
        while (!answer.empty() && answer.back() == ' ') answer.pop_back();
        return answer;
    }
    ScreenDialogue loop;
};

TEST_F(ReadLoopTest, KeysBuildTheAnswer) {
    // Key 8 deletes the last character, key 127 on an empty line has no effect, and key 13 ends
    // the answer.
    EXPECT_EQ(read({}, {key('A'), key('B'), key(8), key('C'), key(13)}), "AC");
    EXPECT_EQ(read({}, {key(127), key('X'), key(13)}), "X");
    // Released buttons and events of classes 3 to 5 are ignored.
    EXPECT_EQ(read({}, {key('Y', 3), key('Y', 4), key('Y', 5), InputEvent{1, {1, 1, 0, 1}, {}, 7}, key('Z'), key(13)}),
              "Z");
    // Of 133 typed characters only 132 are kept.
    std::vector<InputEvent> long_line(133, key('Q'));
    long_line.push_back(key(13));
    EXPECT_EQ(read({}, long_line), std::string(132, 'Q'));
    // With no items the pick window says so.
    bool keyboard = false;
    for (const std::string& l : screen.lines()) keyboard = keyboard || l.find("<keyboard>") != std::string::npos;
    EXPECT_TRUE(keyboard);
}

// A pick ends the read without Return, and the trailing blank of "BETA " is trimmed by the read
// helper.
TEST_F(ReadLoopTest, PickingAnItemAndPagingThePickList) {
    // Window 7 is 635 pixels high: row = trunc((635 - 5 - 600) / 23) + 1 = 2.
    EXPECT_EQ(read({"ALPHA", "BETA ", "GAMMA"}, {button(7, 600.0f)}), "BETA");
    // Below the rows nothing is picked.
    EXPECT_EQ(read({"ALPHA", "BETA", "GAMMA"}, {button(7, 100.0f), key(13)}), "");

    std::vector<std::string> many;
    for (int k = 1; k <= 100; ++k) many.push_back("ITEM" + std::to_string(k));
    // Bar of 635 pixels: arrows end at 13 and 622, one step 6.09, thumb
    // 27 steps; below the lower arrow +1, below the thumb +26.
    read(many, {button(6, 5.0f), key(13)});
    // One click at y = 5, below the lower arrow, steps the offset by 1. A click at y = 100, below
    // the thumb, pages by 26, so the second read gives 1 + 26 = 27.
    EXPECT_EQ(read_line_store().pick_rows, 27);
    EXPECT_EQ(read_line_store().pick_offset, 1);
    read(many, {button(6, 5.0f), button(6, 100.0f), key(13)});
    EXPECT_EQ(read_line_store().pick_offset, 27);
    read(many, {button(6, 100.0f), button(6, 100.0f), button(6, 100.0f), button(6, 5.0f), key(13)});
    // From 27, two pages reach 79 and are capped at 100 - 27 = 73. Neither the third page nor the
    // final +1 moves past it.
    EXPECT_EQ(read_line_store().pick_offset, 73) << "never past the last page";
    // A pick on the paged list picks the item shown in that row.
    EXPECT_EQ(read(many, {button(6, 5.0f), button(7, 600.0f)}), "ITEM3");
}

TEST_F(ReadLoopTest, WindowEvents) {
    screen.clear();
    read({}, {window_event(11, 1), key(13)});
    // Class 11 issues INSTR 2/8 resizes for every window. The counts taken after a plain read are
    // the baseline for the two class 12 cases that follow.
    EXPECT_GT(count_lines("INSTR 2/8"), 0) << "class 11 lays the windows out again";
    screen.clear();
    read({"A", "B"}, {key(13)});
    const int pick = count_lines("INSTR 2/3 n7"), history = count_lines("INSTR 2/3 n5");
    screen.clear();
    read({"A", "B"}, {window_event(12, 5), key(13)});
    EXPECT_EQ(count_lines("INSTR 2/8"), 0);
    EXPECT_EQ(count_lines("INSTR 2/3 n7"), pick) << "the pick window is not drawn again";
    EXPECT_GT(count_lines("INSTR 2/3 n5"), history) << "the history is drawn again";
    screen.clear();
    read({"A", "B"}, {window_event(12, 7), key(13)});
    EXPECT_GT(count_lines("INSTR 2/3 n7"), pick) << "class 12 on the pick window draws it again";
}

TEST_F(ReadLoopTest, ClosingTheWindowClosesEveryWorkstationFirst) {
    NITDEV(1);  // the recording driver stands for a plot file
    SELDEV(72);
    screen.clear();
    rec.clear();
    screen.input_events.push_back(window_event(13, 1));
    std::string answer(10, ' ');
    int status = -1;
    // A class 13 event on window 1 must end the run and set status 1.
    EXPECT_TRUE(ends_run([&] { GRAPHICS_READ_LINE(answer, " ", {}, 0, 0, status); }));
    // Each driver must receive the INSTR 8/4 n255 instruction and, after it, CLOSE.
    for (const auto* d : {static_cast<RecordingDriver*>(&screen), &rec}) {
        const auto& l = d->lines();
        const auto clear = std::find(l.begin(), l.end(), "INSTR 8/4 n255");
        ASSERT_NE(clear, l.end());
        EXPECT_NE(std::find(clear, l.end(), "CLOSE"), l.end());
    }
    EXPECT_EQ(status, 1);
}

TEST_F(ScreenDialogueTest, EndOfInputClosesEveryWorkstationFirst) {
    INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    NITDEV(1);
    rec.clear();
    // With no answers queued, the first read returns 1, and that must close every workstation just
    // as the window event does.
    RecordingWindow ended;  // no answers: the window is closed
    set_dialogue_window(&ended);
    std::string answer(10, ' ');
    int status = -1;
    EXPECT_TRUE(ends_run([&] { GRAPHICS_READ_LINE(answer, " ", {}, 0, 0, status); }));
    const auto& l = rec.lines();
    const auto clear = std::find(l.begin(), l.end(), "INSTR 8/4 n255");
    ASSERT_NE(clear, l.end());
    EXPECT_NE(std::find(clear, l.end(), "CLOSE"), l.end());
}

TEST_F(ScreenDialogueTest, DialogueCommands) {
    struct Case {
        const char* line;
        int result;
    };
    // The cases run in order and share state. @PICK SIZE 0 returns 1 and keeps the width of 30 set
    // earlier, and the lowercase form returns 1 where the uppercase one returns 2.
    const std::vector<Case> cases{{"@PICK SIZE 30", 2}, {"@pick size 30", 1}, {"@CSIZE 0", 1}, {"@CSIZE 1.5", 2}, {"@CFONT x", 1}, {"@GRAPHICS OFF", 1}, {"@ WAIT OFF", 0}, {"@PICK SIZE 0", 1}, {"@CFONT 3", 2}};
    // The same table runs once on the terminal and once with the screen open, and the expected
    // results are the same both times.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "screen open" : "terminal");
        talvex::reset_run_state();
        rec.install();
        KVGL();
        if (open) {
            open_screen();
        } else {
            INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
        }
        // base is read before the cases so that the @CSIZE 1.5 check is relative to the starting
        // height.
        const float base = graphics_input_state().dlg_base_height;
        for (const Case& c : cases) {
            screen.clear();
            int result = -1;
            GRAPHICS_DIALOGUE_COMMAND(c.line, 132, result);
            EXPECT_EQ(result, c.result) << c.line;
            if (std::string(c.line) == "@PICK SIZE 30") {
                EXPECT_EQ(graphics_input_state().pick_width, 30);
            }
            if (std::string(c.line) == "@CSIZE 1.5") {
                EXPECT_FLOAT_EQ(graphics_input_state().dlg_base_height, base * 1.5f);
            }
        }
        // @CFONT x returned 1 and left the font unchanged; @CFONT 3 set it.
        EXPECT_EQ(graphics_input_state().dialogue_font, 3);
        EXPECT_FALSE(!open && screen_dialogue_open()) << "the terminal form opens nothing";

        // In the reader, results 1 and 2 never reach the caller: the
        // question is asked again.
        RecordingWindow w;
        // Each @PICK OFF returns 1 and the prompt is asked again. "@ WAIT OFF" returns 0 and is
        // therefore handed back as the answer, padded to 12 characters.
        w.answers = {"@PICK OFF", "@PICK OFF", "@ WAIT OFF"};
        set_dialogue_window(&w);
        GRAPHICS_ECHO_LINE(-1, 0, " Next :");
        std::string answer(12, ' ');
        int status = -1;
        screen.clear();
        GRAPHICS_READ_LINE(answer, " ", {}, 0, 0, status);
        EXPECT_EQ(answer, "@ WAIT OFF  ");
        EXPECT_EQ(w.reads, 3);
        EXPECT_EQ(std::count(w.echoed.begin(), w.echoed.end(), std::pair<int, std::string>{-1, " Next :"}), 3);
        // The width of 30 from the table is kept, and @PICK OFF makes it negative.
        EXPECT_EQ(graphics_input_state().pick_width, -30);
        if (open) {
            // With the screen open, hiding the pick list lays the windows out again and issues
            // INSTR 2/4 for window 7.
            EXPECT_GT(count_lines("INSTR 2/4 n7"), 0) << "the pick window hidden by the new layout";
        }
        // The pointer is cleared so the dialogue does not keep a reference to w, which goes out of
        // scope at the end of the iteration.
        set_dialogue_window(nullptr);
    }
}

}  // namespace
}  // namespace kvgl::testing::graphics_dialogue_screen_tests
