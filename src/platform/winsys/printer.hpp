// The virtual printer: our stand-in on Linux for the default printer and
// the printing calls that the printer layer makes.
//
// The default printer is the profile entry "device,driver,port": the
// environment variable TALVEX_PRINTER when it is set, else
// "PDF,cairo,talvex_print".  The only driver served is "cairo", which
// prints on A4 paper at 600 dots per inch into PDF files; the port is the
// path stem of the files.  Each print document with at least one page
// becomes one file "<port>_NNN.pdf", NNN counted from 001 over the run; an
// existing file of that name is kept as name + ".bak".  A document is
// written to a temporary file beside its target and renamed into place when
// it ends, so a document that ends without a page, or fails, leaves no file
// and never a half-written one.
//
// Drawing works in printer pixels, y downwards, with the desktop's drawing
// and fonts (desktop_create_font); each page is recorded and played onto
// the PDF page when it ends, scaled by 72 / dots per inch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsys/desktop.hpp"

namespace winsys {

inline constexpr const char* PRINTER_ENVIRONMENT = "TALVEX_PRINTER";
inline constexpr const char* PRINTER_DEFAULT_ENTRY = "PDF,cairo,talvex_print";
inline constexpr const char* PRINTER_DRIVER_NAME = "cairo";

// The paper of the virtual printer, as the device reports it; tests may
// change it (a landscape tray) before a printer is created.
struct PrinterPaper {
    int width = 4960;          // pixels
    int height = 7015;         // pixels
    int width_mm = 210;
    int height_mm = 297;
    int dots_per_inch = 600;
    int bits_per_pixel = 24;
    int planes = 1;
};
PrinterPaper& printer_paper();

// The "device" entry of the "windows" profile section.
std::string printer_profile_device();

using PrinterId = int;  // 0: none

// Creates the printer of (driver, device, port): 0 when the driver is not
// served or the port is empty.
PrinterId printer_create(const std::string& driver, const std::string& device, const std::string& port);
// The paper facts of a printer (those of printer_paper() at its creation).
PrinterPaper printer_device_paper(PrinterId p);
// Starts a document: false when its file cannot be created (no such
// directory, no permission) or a document is already running.
bool printer_start_doc(PrinterId p, const std::string& document_name);
// Starts a page: false without a document.
bool printer_start_page(PrinterId p);
// Ends the page, which goes into the document: false when the PDF output
// failed (the document then fails as a whole).
bool printer_end_page(PrinterId p);
// Ends the document: with a page, its file is put in place (the file of
// that name kept as ".bak"); without one, nothing is left.  False when the
// document failed or its file could not be put in place.
bool printer_end_doc(PrinterId p);
// Ends a running document without output and forgets the printer.
void printer_delete(PrinterId p);
// The file that the last successful printer_end_doc wrote ("" for none).
std::string printer_last_file();

// ---- drawing on the current page (printer pixels, y downwards) --------------
void printer_polyline(PrinterId p, const std::vector<DevicePoint>& points, std::uint32_t colour, int width,
                      LineStyle style);
void printer_polygon(PrinterId p, const std::vector<DevicePoint>& points, std::uint32_t fill, std::uint32_t edge);
// A block of columns x rows pixels from (x, y), colours row by row.
void printer_pixels(PrinterId p, int x, int y, int columns, int rows, const std::vector<std::uint32_t>& colours);
// A text in a desktop font, its top-left corner at (x, y).
void printer_text(PrinterId p, int font, int x, int y, const std::string& text, std::uint32_t colour);

// No printer, no document, the default paper, the file count back to 0
// (tests).
void reset_printers();

}  // namespace winsys
