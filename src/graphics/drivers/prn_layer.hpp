// The printer layer: the platform layer under the printer driver.  It opens
// the default printer, runs its print documents "KVGL Printer" (one page
// each) and draws polylines, filled polygons, pixel rows and texts in
// printer pixels with the screen layer's drawing, its own colour table,
// palette and font, and the page turned a quarter when the orientation
// asked for and the paper's differ.
//
// On Linux the printer is that of platform/winsys/printer: every document
// with a page goes to a CUPS destination or becomes a PDF file; its
// notices (the job, the file, why) are written to the print file.  Each
// document is named with the name the run gives (prn_set_document_name,
// the run's title), else "KVGL Printer".
//
// Coordinates given to the drawing operations are the driver's pixels with
// y upwards, measured from the printable area's margins.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/drivers/win_layer.hpp"
#include "platform/winsys/printer.hpp"

namespace kvgl {

inline constexpr const char* PRN_DOCUMENT_NAME = "KVGL Printer";

// The layer state for the run.
struct PRN_STATE {
    int owner_window = 0;  // kept, not otherwise used
    int instance = 0;
    winsys::PrinterId printer = 0;  // 0: no printer open
    bool page_used = false;
    bool failed = false;  // a page or document end failed: output of this open is dropped
    // The drawing space after the rotation.
    int W = 0, H = 0;  // pixels
    int width_mm = 0, height_mm = 0;
    int mx = 0, my = 0;      // margins: one millimetre in pixels
    int mode = 0;            // 0, 1 portrait on landscape paper, -1 landscape on portrait paper
    int pen_unit = 1;        // pixels
    int bits_per_pixel = 0;  // capped at 8
    int colour_count = 0;
    int planes = 0;
    WIN_COLOUR_TABLE colours{};
    WIN_SPECIAL_COLOURS special{};
    bool palette = false;
    int font = 0;  // desktop font, 0 none
    std::array<int, 4> font_key{-1, -1, -1, -1};
    int text_colour = -1;
    std::string document_name;  // given by the run; "" the layer's own
};
PRN_STATE& prn_state();
void reset_prn_state();

// Splits a default-printer entry "device,driver,port": the device up to the
// first "," (blanks around it dropped; empty names CUPS's default
// destination), then driver and port, each ended by "," or a blank.  False
// when any of the three is missing; the fields found are set all the same.
bool PRN_SPLIT_ENTRY(const std::string& entry, std::string& device, std::string& driver, std::string& port);

// The name of the print documents from now on (blanks around it dropped;
// empty: "KVGL Printer").
void prn_set_document_name(std::string_view name);
void prn_init(int owner_window, int instance);
// orientation: 1 portrait, 2 landscape, other as the paper lies.
// capabilities: W - 2 mx, H - 2 my, width in mm - 2, colour count - 1
// (twice).  status 0, or -1 when the first document or page cannot be
// started.  An entry that lacks a field or names a driver not served is
// said, and prints to PDF files.
void prn_open(int colour_request, int orientation, int capabilities[5], int& status);
void prn_init_font();
void prn_set_palette(int first, const int* triples, int n);
// Ends the page (when used) and the document, and starts the next.
void prn_new_page();
// pen: colour index, line type, width factor.
void prn_polyline(const int* x, const int* y, int n, const int pen[3]);
void prn_fill_polygon(const int* x, const int* y, int n, int colour, int edge);
void prn_pixel_row(int x, int y, const int* pixels, int n);
// As win_text; also a measured text marks the page used.
void prn_text(const int* characters, int n, const int attributes[7], int angle, int draw, int& width);
// Ends the page (when used) and the document and releases the printer.
void prn_close();

}  // namespace kvgl
