// The screen driver (device index 57, workstation type 72): draws the
// kernel's pictures in up to 30 device windows of the screen layer.  The
// pictures of plot windows (window 1, and window 8 of the graphics
// dialogue) are kept as PNG files when a picture that drew something ends
// or the window closes.
//
// A plot window also keeps the instructions drawn into it since it was
// last cleared.  When the user resizes a window, the dialogue lays its
// windows out again and clears them; a plot window that is then shown
// without anything new drawn into it is drawn again from its instructions
// at its new size, before the next input is awaited.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/win_drawing.hpp"

namespace kvgl {

inline constexpr int SCREEN_DEVICE_INDEX = 57;
inline constexpr int SCREEN_WINDOWS = 30;
inline constexpr int SCREEN_CREATED_WINDOWS = 10;  // the layer makes windows 1 ... 10
inline constexpr int SCREEN_CAPABILITY_INTEGERS = 27;
inline constexpr int SCREEN_CAPABILITY_REALS = 6;

// Pending status codes (error number x 10 + severity).
inline constexpr int SCREEN_OPEN_FAILED = 342;
inline constexpr int SCREEN_NO_WINDOW = 1001;
inline constexpr int SCREEN_WINDOW_EXISTS = 1011;
inline constexpr int SCREEN_BAD_WINDOW = 1051;
inline constexpr int SCREEN_NO_PARENT = 1071;
inline constexpr int SCREEN_NO_TOOL = 411;

// Colours 2 ... 19 of the screen (red, green, blue).
extern const std::array<std::array<int, 3>, 18> WIN_DEFAULT_COLOURS_SCREEN;

// The instructions drawn into a plot window since its last clear, with the
// drawing state they started from.
struct SCREEN_KEPT_PICTURE {
    std::vector<std::int32_t> words;  // each instruction: its count word, then its words
    WIN_DRAWING_STATE start;
    bool stale = false;     // the window was cleared by a new layout since
    bool overflow = false;  // too large to keep: not kept until the next clear
};
inline constexpr std::size_t SCREEN_KEPT_WORDS_MAX = 8u << 20;  // 32 MB a window

struct SCREEN_WINDOW {
    int kind = 0;    // 0 free, 1 top-level, 2 child of a device window, 3 child of a raw window
    int parent = 0;  // parent's number, minus the raw handle, 0 the screen
    int max_x = 0;
    int max_y = 0;
    float scale = 0;  // the smaller maximum
    int background = 0;
    bool fresh = false;
    SCREEN_KEPT_PICTURE kept;  // plot windows only
};

struct SCREEN_STATE {
    WIN_DRAWING_STATE drawing;
    bool open = false;  // the layer opened
    int pending_status = 0;
    int highest_colour = 1;
    bool colour = false;
    int screen_max_x = 0, screen_max_y = 0;
    int screen_mm = 0;
    int fifth_capability = 0;
    std::array<SCREEN_WINDOW, SCREEN_WINDOWS + 1> windows{};  // [0] unused
    int current = 1;
    int active = 0;  // 0 none
    bool keep_window_1 = false;
    int picture = 0;
    int last_width = 0;      // of the last text drawn or measured
    bool relayout = false;   // a resize was reported: clears keep the plot windows' pictures
    bool replaying = false;  // a kept picture is being drawn again

    // Input.
    std::array<int, SCREEN_WINDOWS> input_list{1};  // windows that may answer
    int input_count = 1;
    bool follow = true;      // entry 1 follows the current window
    int input_window = 1;    // the window that answered the last input
    int inquiry_window = 0;  // for the window data of function 812
    bool sample = false;     // the next read samples the mouse
    bool reply_pending = false;
    int locator_echo = -1;
    bool start_given = false;
    std::array<float, 2> start{};
    bool fixed_given = false;
    std::array<float, 2> fixed{};
    std::array<int, 5> locator_settings{};
    std::array<int, 4> locator_result{};
    std::array<float, 2> locator_position{0.5f, 0.5f};
    int pick_mode = 0;
    std::array<int, 5> pick_settings{};
    std::array<float, 2> pick_start{};
    std::array<int, 4> pick_result{};
    std::array<float, 2> pick_position{0.5f, 0.5f};
    std::array<float, 2> pick_second{0.5f, 0.5f};
};
SCREEN_STATE& screen_state();
void reset_screen_state();

// Device window n (nullptr outside 1 ... 30).
SCREEN_WINDOW* screen_window(int n);
// Reads window n's client size (kept by the layer with store) and scale.
void screen_read_size(int n, bool store);

// Input controls (win_driver_input): escape (73), input request (70),
// read input (72).
void SCREEN_ESCAPE();
void SCREEN_INPUT_REQUEST();
void SCREEN_READ_INPUT();
// Group x 256 + number as group x 100 + number.
int screen_function(int word);
// Draws every shown plot window again whose picture a new layout cleared
// (SCREEN_INPUT_REQUEST calls it before it waits); then clears are clears
// again.
void SCREEN_REDRAW_KEPT();
// The layout that follows a reported resize is under way.
void SCREEN_RESIZE_REPORTED();

// The entry: operation 1 announce, 2 execute, 3 close, 4 control.
void SCREEN_DRIVER(int& operation);
Driver& screen_driver();

}  // namespace kvgl
