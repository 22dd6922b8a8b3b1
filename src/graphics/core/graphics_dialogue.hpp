// The dialogue window of the graphics library.
//
// The dialogue shows its lines with GRAPHICS_ECHO_LINE, leaves a prompt
// pending with mode -1 and reads the answer with GRAPHICS_READ_LINE.  On
// Linux the window the user talks to is the terminal: lines go to standard
// output, answers come from standard input, and the end of standard input
// closes the window (the run ends with exit code 1).  The terminal and the
// screen's own read loop are two forms of one small interface,
// DialogueWindow, so that tests can record the calls and feed answers.
//
// Beside the terminal the routine keeps the state of the screen dialogue:
// the GRAPHICS and COMMANDS switches, the history of the last 1000 lines
// and the layout of the eight device windows on the screen workstation
// (type 72).  The screen workstation opens only when a plot goes to the
// screen (SET_GRAPHICS_MODE "GRAPHICS" "ON" with a screen driver present);
// from then on the dialogue draws its history, panels and scroll bars there
// and window 8 takes the plot.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"

namespace kvgl {

// ---- the dialogue window ---------------------------------------------------

class DialogueWindow {
public:
    virtual ~DialogueWindow() = default;
    // Sets up the window for the dialogue (no pending prompt afterwards).
    virtual void init(std::string_view name, std::string_view title, float scale, int a, int b,
                      int c) = 0;
    // mode 0: one line of the dialogue; mode -1: the pending prompt line.
    virtual void echo(int mode, std::string_view text) = 0;
    // Reads one answer line (without line end) after showing the pending
    // prompt.  Returns 0 for a line, 1 when the window was closed.
    virtual int read(std::string& line, std::span<const std::string> picks) = 0;
};

// The window in use: the terminal unless a test installed another.
DialogueWindow& dialogue_window();
// Installs a window (nullptr returns to the terminal).  The caller keeps
// ownership.
void set_dialogue_window(DialogueWindow* window);

// The terminal window.  Exposed for tests of its behaviour on pipes.
class TerminalDialogue : public DialogueWindow {
public:
    void init(std::string_view name, std::string_view title, float scale, int a, int b,
              int c) override;
    void echo(int mode, std::string_view text) override;
    int read(std::string& line, std::span<const std::string> picks) override;
    const std::string& pending_prompt() const { return prompt_; }

private:
    std::string prompt_;
};

// The read loop on the screen workstation: pick window, answer field,
// window events, buttons and scroll bars, all through INWAIT.  Lines that
// are @-commands of the dialogue are obeyed inside the loop.
class ScreenDialogue : public DialogueWindow {
public:
    void init(std::string_view name, std::string_view title, float scale, int a, int b,
              int c) override;
    void echo(int mode, std::string_view text) override;
    int read(std::string& line, std::span<const std::string> picks) override;
};

// The screen dialogue in a window of its own, for a run on a display: the
// screen workstation opens at the first read, the user answers in its pick
// window or answer field, and the terminal keeps the transcript (every
// line, and each prompt with the answer given).  Without a screen driver
// the terminal reads.
class WindowDialogue : public TerminalDialogue {
public:
    int read(std::string& line, std::span<const std::string> picks) override;

private:
    ScreenDialogue screen_;
};
WindowDialogue& window_dialogue();

// ---- state -----------------------------------------------------------------

inline constexpr int DLG_WINDOWS = 8;
inline constexpr int DLG_LINE_LENGTH = 80;     // pending prompt, history lines
inline constexpr int DLG_ANSWER_LENGTH = 132;  // answer buffer
inline constexpr int HISTORY_LINES = 1000;
inline constexpr int DLG_EVENT_TOOLS = 211;     // INWAIT tool list of the read loop
inline constexpr int TOOL_WINDOW_EVENTS = 911;  // WRITOL: report window events
inline constexpr int TOOL_MOVE_CONTENTS = 912;  // WRITOL: move a window's contents

inline constexpr int DLG_PICTURE = 1;  // the picture of every dialogue element
// Index of device window n (or of its hidden, negative number) in the
// per-window tables.
inline std::size_t dlg_index(int window) { return static_cast<std::size_t>((window < 0 ? -window : window) - 1); }

// Per device window: four reals.
using DialogueRects = std::array<std::array<float, 4>, DLG_WINDOWS>;

struct GRAPHICS_INPUT_STATE {
    std::string pending_line;       // last "$" prompt, at most 80 characters
    float graphics_aspect = 1.0f;   // sign: GRAPHICS switch
    float dlg_base_height = -1.0f;  // pixels, unrounded
    float dlg_base_width = -1.0f;
    float dlg_char_height = 0.0f;  // truncated to whole pixels
    float dlg_char_width = 0.0f;
    DialogueRects dlg_rect{};      // x, y, width, height (pixels)
    DialogueRects dlg_viewport{};  // xmin, xmax, ymin, ymax (NDC)
    DialogueRects dlg_window{};    // xmin, xmax, ymin, ymax (pixels)
    DialogueRects dlg_scroll{};    // lower arrow top, upper arrow bottom, thumb bottom, top
    int history_height = 6;        // text lines wanted
    int visible_lines = 0;         // text lines shown, at most 1000
    int pick_width = 10;           // sign: COMMANDS switch
    int colour_base = 0;
    int win_main = 1;
    int win_graphics = 8;  // negative while hidden
    int win_history = 5;
    int win_history_bar = 4;
    int win_strip = 3;
    int win_input = 2;
    int win_pick = 7;       // negative while hidden
    int win_pick_bar = 6;   // negative while hidden
    int line_pending = 0;   // -1 while pending_line is not in the history
    int dialogue_font = 0;  // >= 0 hardware font; f < 0 software font -f-1
    int second_font = 0;
    int dialogue_language = 1;
    int text_mode = -1;  // -1 unset, 0 application's attributes, 1 dialogue's
    std::array<int, DLG_WINDOWS> dlg_shown{};
    // The window titles, kept for the opening of the screen workstation.
    std::string title1;
    std::string title2;
};
GRAPHICS_INPUT_STATE& graphics_input_state();
void reset_graphics_input_state();

struct HISTORY_STORE {
    std::array<std::string, HISTORY_LINES> lines;  // each at most 80 characters
    int stored = 0;                                // lines held, at most 1000
    int newest = 0;                                // index of the newest line, 1..1000 (0 before the first)
    bool wrapped = false;                          // the index has wrapped from 1000 to 1
    int offset = 0;                                // 0 newest lines at the bottom, -k the view k lines back
    int undrawn = 0;                               // appended lines not yet drawn (kept negative)
    bool up_to_date = false;
};
HISTORY_STORE& history_store();
void reset_history_store();

// What GRAPHICS_READ_LINE keeps from call to call.
struct READ_LINE_STORE {
    std::string answer;        // at most 132 characters
    std::string prompt;        // at most 80 characters
    std::string shown_prompt;  // the whole prompt last handed to the window
    int pick_offset = 0;
    int pick_rows = 0;
    float row_height = 0.0f;
};
READ_LINE_STORE& read_line_store();
void reset_read_line_store();

// ---- routines --------------------------------------------------------------

// Stores the dialogue's settings (aspect 0 gives 1.0, a history height
// below 1 gives 6, pick width 0 gives 10).  The screen workstation is
// opened later, when a plot goes to the screen (SET_GRAPHICS_MODE).
void INIT_GRAPHICS_DIALOGUE(std::string_view title1, std::string_view title2, float aspect,
                            int history_height, int pick_width, int colour_base);

// Reads one line into line (its length is the caller's: cut or blank-filled
// to line.size()).  status 0 for a typed line; the closing of the window
// (end of standard input) sets status 1, closes every workstation and ends
// the run (StopRun, exit 1).  The dialogue's own @-commands are obeyed and
// the question is asked again.
void GRAPHICS_READ_LINE(std::string& line, std::string_view prompt,
                        std::span<const std::string> items, int n_items, int spare, int& status);

// mode 0: shows text as a line; -1: keeps it as the pending prompt; -2:
// stores it in place of the pending prompt; 1: scrolls the history by
// count lines (0 redraws it); -3: refreshes it.  Modes 0 and -1 go to the
// dialogue window; all modes keep the history.
void GRAPHICS_ECHO_LINE(int mode, int count, std::string_view text);

// The history part of GRAPHICS_ECHO_LINE, without the dialogue window:
// keeps the line and draws while the screen is open.
void ECHO_HISTORY(int mode, int count, std::string_view text);

// sw "GRAPHICS" or "COMMANDS", value "ON" (anything else is off); changed
// is 1 when the switch changed.  "GRAPHICS" "ON" opens the screen
// workstation and its windows when a screen driver is present.
void SET_GRAPHICS_MODE(std::string_view sw, std::string_view value, int spare1, int spare2, int& changed);

// 0 not a command of the dialogue, 1 recognised but nothing changed (or
// the number unreadable), 2 the dialogue changed.
void GRAPHICS_DIALOGUE_COMMAND(std::string_view line, int length, int& result);

// "INIT", "ON" or "OFF": the dialogue's text attributes in or out of force.
void SET_DIALOGUE_TEXT_MODE(std::string_view mode);
// Lays out and redraws all windows of the screen dialogue.
void LAYOUT_DIALOGUE_WINDOWS();
// rect = xmin, xmax, ymin, ymax in window coordinates.
void FILL_PANEL(std::span<const float, 4> rect, float margin, int colour);
void DRAW_BEVEL(int n, std::span<const float, 4> rect, float inset, int c_bottom, int c_right, int c_top,
                int c_left);
void DRAW_SCROLL_BAR(int direction, int bar_window, int offset, int shown, int total);

// Selects device window n of the dialogue with its viewport and window.
void SELECT_DIALOGUE_WINDOW(int window);
// Draws one line of dialogue text at (x, y) of the current window, in its
// own picture, in the text colour.
void DRAW_DIALOGUE_TEXT(float x, float y, std::string_view text);
// True while the screen workstation of the dialogue is open.
bool screen_dialogue_open();
// Steps 2-9 of the initialisation: opens the screen workstation with its
// device windows, defines the colours and lays the windows out.
void OPEN_SCREEN_DIALOGUE();

}  // namespace kvgl
