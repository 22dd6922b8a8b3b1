// The HP-GL pen-plotter driver: one body behind five entries (device
// indices 5, 10, 18, 44 and 47; workstation types 4, 9, 18, 80 and 83),
// the plotter model taken from the workstation type at the open.
//
// Off-line it writes an HP-GL stream with the plotters' device-control
// sequences to the descriptor given as open option 1; on-line it also reads
// the plotter's replies from that descriptor.  Device coordinates are
// integer plotter units of 0.025 mm.
//
// Every reply is awaited for at most the reply time-out and every polling
// loop gives up after it; the first time-out of an open is reported once
// and the driver then works off-line until the next open.  Pauses go
// through the kernel's sleep_ms; the clock of the time-out is the driver's
// own and can be replaced (tests).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/file_driver_output.hpp"

namespace kvgl::hpgl {

// Device indices and workstation types of the five entries.
inline constexpr int HPGL_DEVICE_INDEX_T4 = 5;
inline constexpr int HPGL_DEVICE_INDEX_T9 = 10;
inline constexpr int HPGL_DEVICE_INDEX_T18 = 18;
inline constexpr int HPGL_DEVICE_INDEX_T80 = 44;
inline constexpr int HPGL_DEVICE_INDEX_T83 = 47;

inline constexpr int HPGL_CAPABILITY_INTEGERS = 24;
inline constexpr int HPGL_CAPABILITY_REAL_COUNT = 6;
inline constexpr int HPGL_REPLY_LIMIT = 80;
inline constexpr int HPGL_LINE_LENGTH = 228;
// 30 s for one reply and for one polling loop.
inline constexpr int HPGL_REPLY_TIMEOUT_MS = 30000;
// Value reported with the write-failure code when a reply timed out.
inline constexpr int HPGL_TIMEOUT_REPORT_VALUE = 30;
inline constexpr int HPGL_NONE = -1;
inline constexpr int HPGL_AREA_AS_PAPER = 0;
inline constexpr int HPGL_AREA_PORTRAIT = 1;
inline constexpr int HPGL_AREA_LANDSCAPE = 2;

struct HPGL_STATE {
    // Model and options.
    int model = 0;
    int pens = 0;
    bool offline = true;
    int paper_code = 4;
    bool paper_advance = false;
    bool enhanced = false;       // 7440 graphics enhancement
    bool pattern_fitted = true;  // option 6 = 0
    // Option 8: the plot area as the paper gives it (0), higher than wide
    // (1) or wider than high (2); a file reader then shows the page as the
    // plot code asked, whatever way the plotter takes its paper.
    int orientation = 0;
    int descriptor = -1;

    // Output: the stream not yet written out, and the descriptor it goes to.
    DeviceOutput output;
    std::string line;
    int pending_status = 0;
    bool plotter_on = false;

    // Plot limits (plotter units) and what follows from them.
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    float scale_x = 7649.0f, scale_y = 7649.0f, scale = 7649.0f;
    int origin_x = 0, origin_y = 0;
    float extent_x = 1.0f, extent_y = 1.0f;
    std::array<float, HPGL_CAPABILITY_REAL_COUNT> capability_reals{};
    float pattern_length = 1.623f;  // percent of the diagonal

    KernelMapping mapping;  // kernel points to plotter units

    // Points.
    int target_x = 0, target_y = 0;
    float target_rx = 0.0f, target_ry = 0.0f;
    int current_x = 0, current_y = 0;
    float current_rx = 0.0f, current_ry = 0.0f;
    int last_x = 0, last_y = 0;  // base of relative coordinates
    float p5_x = 0.0f, p5_y = 0.0f;
    float p9_x = 0.0f, p9_y = 0.0f;
    int move_state = 0;       // 0 none, 1 after a text, 2 a move is pending
    int coordinate_mode = 1;  // 0 in a "PR" list, 1 absolute next, 2 "PR" next
    bool pen_down = false;

    // Pending changes.
    bool changes_pending = false;
    bool page_change_pending = false;
    bool pen_change_pending = false;

    // Attributes requested and sent.
    int pen_requested = 1, pen_sent = HPGL_NONE;
    int line_type_requested = 1, line_type_sent = HPGL_NONE;
    float pattern_scale_requested = 1.0f, pattern_scale_sent = 1.0f;
    float marker_size = 80.0f;
    float width_factor = 0.67f;
    float height_factor = 0.5f;  // until the kernel sends its own
    int language = 2;
    int charset_sent = HPGL_NONE;
    float size_w_sent = 0.0f, size_h_sent = 0.0f;
    float dir_run_sent = -1.0f, dir_rise_sent = -1.0f;
    float extra_x_sent = 0.0f, extra_y_sent = 0.0f;
    float slant_sent = 0.0f;
    bool alternate_selected = false;
    bool later_charsets = true;  // later-model or old-model character sets

    // Replies.
    int digitized_x = 0, digitized_y = 0, digitized_pen = 0;
    std::array<int, HPGL_REPLY_LIMIT> reply{};
    int reply_length = 0;

    bool operator_pen = false;  // 7470: pen changed by hand
    int picture = 0;

    // Reply time-out: the limit and the clock (milliseconds; empty = the
    // steady clock).  Kept over opens; tests shorten them.
    int reply_timeout_ms = HPGL_REPLY_TIMEOUT_MS;
    std::function<std::int64_t()> clock_ms;
    bool timed_out = false;
};

HPGL_STATE& hpgl_state();
void reset_hpgl_state();

// The five entries; one body.  Entry points of the driver: the device table
// reaches the plotters through the driver objects below.
void HPGL_DRIVER_T4(int& operation);
void HPGL_DRIVER_T9(int& operation);
void HPGL_DRIVER_T18(int& operation);
void HPGL_DRIVER_T80(int& operation);
void HPGL_DRIVER_T83(int& operation);

// Driver objects for the device table, by device index (5, 10, 18, 44, 47).
Driver& hpgl_driver(int device_index);

void HPGL_CONTROL();
void HPGL_OPEN();
void HPGL_CLOSE();
void HPGL_SWITCH_PLOTTER(int on);

// ---- output stream ----------------------------------------------------------

void HPGL_PUT_CHAR(int code);
void HPGL_PUT_MNEMONIC(std::string_view text);
// Optional "-" and at most the lowest 8 digits.
void HPGL_PUT_INTEGER(int value);
// Single precision, rounded to 3 decimals, trailing zeros dropped, no
// leading zero: 2 "2.0", 0.5 ".5", -0.25 "-.25".
void HPGL_PUT_REAL(float value);
// pen 0 up, 1 down; "PA", "PR" or "," by the coordinate mode.
void HPGL_PUT_POINT(int x, int y, int pen);
// Writes out the stream held.
void HPGL_FLUSH();

// ---- dialogue, limits, pending changes -----------------------------------------

// True when replies are read and pauses made.
bool hpgl_online();
// One reply parsed; returns its value (see the reply forms).
int HPGL_READ_REPLY();
// Parses the reply held in the state.
int HPGL_PARSE_REPLY();
void HPGL_DIGITIZE();
void HPGL_SET_LIMITS();
void HPGL_APPLY_PENDING();

// ---- drawing -------------------------------------------------------------------

void HPGL_EXECUTE();
void HPGL_SET_TRANSFORM();
void HPGL_SET_LINE_TYPE(int type);
void HPGL_DRAW_ARC(int index);
void HPGL_DRAW_MARKER(int type);
// n characters of the text instruction in the block.
void HPGL_PUT_LABEL(int n);

}  // namespace kvgl::hpgl
