// The screen driver (device index 57, workstation type 72): draws the
// kernel's pictures in up to 30 device windows of the screen layer.  The
// pictures of plot windows (window 1, and window 8 of the graphics
// dialogue) are kept as PNG files when a picture that drew something ends
// or the window closes.
#pragma once

#include <array>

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

struct SCREEN_WINDOW {
    int kind = 0;        // 0 free, 1 top-level, 2 child of a device window, 3 child of a raw window
    int parent = 0;      // parent's number, minus the raw handle, 0 the screen
    int max_x = 0;
    int max_y = 0;
    float scale = 0;     // the smaller maximum
    int background = 0;
    bool fresh = false;
};

struct SCREEN_STATE {
    WIN_DRAWING_STATE drawing;
    bool open = false;         // the layer opened
    int pending_status = 0;
    int highest_colour = 1;
    bool colour = false;
    int screen_max_x = 0, screen_max_y = 0;
    int screen_mm = 0;
    int fifth_capability = 0;
    std::array<SCREEN_WINDOW, SCREEN_WINDOWS + 1> windows{};  // [0] unused
    int current = 1;
    int active = 0;            // 0 none
    bool keep_window_1 = false;
    int picture = 0;
    int last_width = 0;        // of the last text drawn or measured

    // Input.
    std::array<int, SCREEN_WINDOWS> input_list{1};  // windows that may answer
    int input_count = 1;
    bool follow = true;        // entry 1 follows the current window
    int input_window = 1;      // the window that answered the last input
    int inquiry_window = 0;    // for the window data of function 812
    bool sample = false;       // the next read samples the mouse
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

// The entry: operation 1 announce, 2 execute, 3 close, 4 control.
void SCREEN_DRIVER(int& operation);
Driver& screen_driver();

}  // namespace kvgl
