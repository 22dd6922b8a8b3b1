// The printer driver (device index 7, workstation type 6): draws the
// kernel's pictures on the pages of the default printer through the
// printer layer, with the drawing it shares with the screen driver.  Every
// page that holds a drawing is a print document of its own.
#pragma once

#include <array>
#include <span>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/win_drawing.hpp"

namespace kvgl {

inline constexpr int PRINTER_DEVICE_INDEX = 7;
inline constexpr int PRINTER_TYPE = 6;
inline constexpr int PRINTER_CAPABILITY_INTEGERS = 25;
inline constexpr int PRINTER_CAPABILITY_REALS = 6;
inline constexpr int PRINTER_DEVICE_OPTIONS = 15;

// Colours 2 ... 15 of the printer (red, green, blue): the first 14 of the
// screen's table.
extern const std::span<const std::array<int, 3>, 14> WIN_DEFAULT_COLOURS_PRINTER;

struct PRINTER_STATE {
    WIN_DRAWING_STATE drawing;  // S = T = the page scale
    bool open = false;          // the layer opened
    int max_x = 0, max_y = 0;   // page pixels - 1
    int page_mm = 0;            // page width
    int highest_colour = 1;
    bool colour_printer = false;
    bool colour = false;
    float page_scale = 1;
    int pending_status = 0;
    int picture = 0;
    // True after every clear, false after every drawing instruction; false
    // at the start of the run and left alone by the open.
    bool page_blank = false;
    int last_width = 0;  // of the last text measured
};
PRINTER_STATE& printer_state();
void reset_printer_state();

// The entry: operation 1 announce, 2 execute, 3 close, 4 control.
void PRINTER_DRIVER(int& operation);
Driver& printer_driver();

}  // namespace kvgl
