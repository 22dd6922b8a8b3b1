// The printer: our stand-in on Linux for the default printer and the
// printing calls that the printer layer makes.
//
// The default printer is the profile entry "device,driver,port": the
// environment variable TALVEX_PRINTER when it is set, else
// ",cups,talvex_print".  Two drivers are served:
//   cairo  prints on A4 paper at 600 dots per inch into PDF files; the port
//          is the path stem of the files.
//   cups   prints on the CUPS destination named by the device (empty:
//          CUPS's default destination), on the paper CUPS gives as the
//          destination's default and within its printable area (A4 where
//          CUPS names none); the port is the path stem of the PDF files
//          that keep a document CUPS did not take (default "talvex_print").
// Without TALVEX_PRINTER, the documents go to CUPS's default destination
// when a CUPS server answers and has one, else to PDF files; which of the
// two is decided at the first printer of the run.  An entry that names no
// driver or one not served prints to PDF files of the stem "talvex_print".
// What the user must know (the job that CUPS took, a stopped printer where
// the job waits, the PDF file that keeps a document, where the PDF files go
// and why) is left as notices for the caller to say (printer_take_notices).
//
// Each print document with at least one page is rendered to PDF.  For the
// cairo driver it becomes one file "<port>_NNN.pdf", NNN counted from 001
// over the run; an existing file of that name is kept as name + ".bak".  A
// document is written to a temporary file beside its target and renamed
// into place when it ends, so a document that ends without a page, or
// fails, leaves no file and never a half-written one.  For the cups driver
// the finished PDF is submitted as one job titled with the document's name;
// when that fails (no server, a server that falls silent, no such
// destination, the job refused) it is kept as the next "<port>_NNN.pdf"
// instead, never lost, and the reason is said.  A server that did not
// answer when the printer was made is not asked again for its documents.
//
// Drawing works in printer pixels of the printable area, y downwards, with
// the desktop's drawing and fonts (desktop_create_font); each page is
// recorded and played onto the PDF page when it ends, scaled by 72 / dots
// per inch and placed at the printable area's corner on the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsys/desktop.hpp"

namespace winsys {

inline constexpr const char* PRINTER_ENVIRONMENT = "TALVEX_PRINTER";
inline constexpr const char* PRINTER_DEFAULT_ENTRY = ",cups,talvex_print";
inline constexpr const char* PRINTER_DRIVER_NAME = "cairo";
inline constexpr const char* PRINTER_CUPS_DRIVER_NAME = "cups";
inline constexpr const char* PRINTER_FALLBACK_STEM = "talvex_print";

// The paper of a printer, as the device reports it.  The one of the
// virtual printer (printer_paper) is A4 printable to its edges; tests may
// change it (a landscape tray) before a printer is created.
struct PrinterPaper {
    int width = 4960;    // the printable area, pixels
    int height = 7015;   // pixels
    int width_mm = 210;  // the printable area, whole millimetres
    int height_mm = 297;
    int dots_per_inch = 600;
    int bits_per_pixel = 24;
    int planes = 1;
    // The sheet, hundredths of a millimetre (0: the printable area's
    // millimetres), and the printable area's corner on it in pixels.
    int sheet_width_hmm = 0;
    int sheet_height_hmm = 0;
    int left = 0;
    int top = 0;
    std::string media;  // PWG name of the sheet ("": by its size)
};
PrinterPaper& printer_paper();

// The default printer's entry "device,driver,port": TALVEX_PRINTER when it
// is set, else PRINTER_DEFAULT_ENTRY.
std::string printer_profile_device();

using PrinterId = int;  // 0: none

// Creates the printer of (driver, device, port), as said above; a driver
// that is missing or not served, or the cairo driver without a port, gives
// a printer of PDF files "talvex_print_NNN.pdf" and a notice that says why.
PrinterId printer_create(const std::string& driver, const std::string& device, const std::string& port);
// The paper facts of a printer (those of printer_paper() at its creation).
PrinterPaper printer_device_paper(PrinterId p);
// Starts a document named document_name (the title of its CUPS job): false
// when its file cannot be created (no such directory, no permission) or a
// document is already running.
bool printer_start_doc(PrinterId p, const std::string& document_name);
// Starts a page: false without a document.
bool printer_start_page(PrinterId p);
// Ends the page, which goes into the document: false when the PDF output
// failed (the document then fails as a whole).
bool printer_end_page(PrinterId p);
// Ends the document: with a page, it goes to CUPS or its file is put in
// place (the file of that name kept as ".bak"); without one, nothing is
// left.  False when the document failed, or neither CUPS took it nor its
// file could be put in place.
bool printer_end_doc(PrinterId p);
// Ends a running document without output and forgets the printer.
void printer_delete(PrinterId p);
// The file that the last successful printer_end_doc wrote ("" for none).
std::string printer_last_file();
// The notices left since the last call, oldest first, and none after it.
std::vector<std::string> printer_take_notices();

// ---- drawing on the current page (printer pixels, y downwards) --------------
void printer_polyline(PrinterId p, const std::vector<DevicePoint>& points, std::uint32_t colour, int width,
                      LineStyle style);
void printer_polygon(PrinterId p, const std::vector<DevicePoint>& points, std::uint32_t fill, std::uint32_t edge);
// A block of columns x rows pixels from (x, y), colours row by row.
void printer_pixels(PrinterId p, int x, int y, int columns, int rows, const std::vector<std::uint32_t>& colours);
// A text in a desktop font, its top-left corner at (x, y).
void printer_text(PrinterId p, int font, int x, int y, const std::string& text, std::uint32_t colour);

// No printer, no document, the default paper, the file count back to 0, no
// notice, the choice of the default printer not made (tests).
void reset_printers();

}  // namespace winsys
