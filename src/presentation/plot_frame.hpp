// The plot frame every result plot is drawn in: the device question, the
// decoding of a plot code into a device and a numbered plot file, opening
// and closing the device, the A-series page laid out on the device surface
// (run lines, title box with the plot number, square drawing box, caption
// box), and the report marker of a numbered plot.
//
// A plot code is a signed integer: |code| < 100 names a workstation type
// (72 the screen); from 100 on the last two digits name the type and the
// hundreds a requested plot-file number (2190: type 90, file 21).  A
// negative code asks for a turned page.
//
// The routines take the unit vector of the run (io_units().unit_vector(),
// elements UV_*): the plot-file unit, the report unit, the code of the next
// numbered plot (rewritten by ENDPLO) and the screen plot code.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvex {

// ---- shared blocks ---------------------------------------------------------

// The numbered series of plot files "tvqNNN.ext": S the first number of the
// current series, K the count of files made in it (numbers passed over
// because their name was blocked count as made).  Run-wide; only UNIPLO
// changes the series.  open_file: the descriptor of the plot file made for
// the plot now drawn (-1 when none), which ENDPLO finishes.
struct PLOT_FILE_SERIES {
    int first = 0;  // S
    int count = 0;  // K
    int open_file = -1;
};
PLOT_FILE_SERIES& plot_file_series();
void reset_plot_file_series();

inline constexpr int PLOT_FILE_NAME_LENGTH = 11;
inline constexpr int PLOT_FILE_NUMBER_MAX = 999;
// The extension of the plot files of a workstation type, by what the file
// holds: ".eps" PostScript, ".svg", ".cgm", ".hgl" HP-GL and bare HP-GL/2,
// ".pcl" an HP-GL/2 PCL job, ".pen" pen-plot records, ".vkvg" a command
// file; "" for a device that writes no file of its own (the printer, the
// screen).  The PLOT-FORMAT option chooses between the variants of a type.
std::string plot_file_extension(int type);
// "tvq" + the number in three digits + the type's extension, padded with
// blanks to 11.
std::string plot_file_name(int number, int type);
// The text of the PLOT-FORMAT option that asks for character-encoded CGM
// instead of binary CGM, and the one that asks for the HP-GL/2 driver's
// PCL 5 job instead of bare HP-GL/2.
inline constexpr const char* PLOT_FORMAT_CGM_CHARACTER = "CGM-CHARACTER";
inline constexpr const char* PLOT_FORMAT_HPGL2_PCL = "HPGL-2-PCL";
// The open options of a plot file's workstation for the signed device: the
// descriptor, then 0, 1, 4, 0 as every driver takes them, with the page of
// the file: a negative device (a turned plot) gets an A4 portrait page, a
// positive one an A4 landscape sheet, in every format alike, so that the
// same code reads the same way in every reader (PostScript unturned on its
// sheet, the SVG document, the CGM picture, the HP-GL plot area).  Besides,
// the CGM encoding (3 binary, 2 character) and the PCL job of the HP-GL/2
// driver (option 3 = 0).
inline constexpr int PLOT_FILE_OPTIONS = 8;
std::array<int, PLOT_FILE_OPTIONS> plot_file_options(int device, int descriptor);

// The caption lines of a result plot: four lines of 64 characters (66 for
// the vertical projection plot), each ending with the text end mark "*.".
inline constexpr int PLOT_CAPTION_LENGTH = 264;
inline constexpr int PLOT_CAPTION_LINES = 4;
struct PLOT_CAPTION {
    std::string text;  // PLOT_CAPTION_LENGTH characters
};
PLOT_CAPTION& plot_caption();
// Four blank lines of 64 characters, each with its end mark.
void reset_plot_caption();

// ---- the frame routines ----------------------------------------------------

// x minimum, x maximum, y minimum, y maximum in normalised device
// coordinates.
using PlotBox = std::array<float, 4>;

inline constexpr const char* PLOT_DEVICE_PROMPT = "Plotting device (Negative value gives portrait page)";
inline constexpr int PLOT_CODE_LIMIT = 10000;
inline constexpr int SCREEN_PLOT_DEVICE = 72;

// Asks for the plot code (default: code on entry, range -10000..10000).  A
// code whose workstation type has no output driver is refused with a
// warning and the list of accepted types, and asked again.  prompt receives
// the prompt text.  status negative (code unchanged) when the question was
// aborted or the input ended: the plot is left.
void ASK_PLOT_DEVICE(std::string& prompt, int& code, int& status);

// The workstation types with an output driver, ascending.
std::vector<int> plot_device_types();

// Decodes the plot code (see UNIPLO); code returns the signed device,
// file_number the number after the file made (0 without a file: also for a
// file-numbered code of a device that writes no file).  A name that is
// taken by something that may not be replaced (a folder, a symbolic link,
// a file the user may not write) is warned about and passed over to the
// next number; an ordinary file of the name is kept as name + ".bak".
// status negative after a reported failure to make the plot file (the
// folder takes no new file, or no number up to 999 is left): the plot is
// left and the series is unchanged.
void INIPLO(std::span<int> units, int& code, int& file_number, int& status);
void UNIPLO(std::span<int> units, int& code, int& file_number, int& status);

// Opens the workstation |device|, or switches the dialogue's graphics
// window on for the screen outside line mode.
void OPEN_PLOT_DEVICE(int device);

// Lays the page out on the current workstation's surface.  data receives
// the first count data reals of the device (count 2..data.size());
// orientation 1 turned, 0 upright.  The plotting layer's page extent goes
// back to its set-up values for the new plot.
void A4VIEW(std::span<float> data, int count, int& orientation, PlotBox& title, PlotBox& drawing,
            PlotBox& caption, PlotBox& run, int code);

// The two run-identification lines of the run heading in the run box.
void RUNPL(const PlotBox& run, int orientation);
// The title box: frame, "PLOT NO:" with the number, the title (length
// characters); for a positive plot number also the marker in the report.
void TITLE(int report_unit, const PlotBox& box, std::string_view title, int orientation,
           int plot_number, int length);
// The caption box: three sides, the broken bottom edge with the program
// label, and lines lines of length characters each from text, drawn
// chars_per_line to the box width.
void FIGURE(const PlotBox& box, std::string_view text, int chars_per_line, int lines, int orientation,
            int length);
// Ends the plot: the next numbered code after a numbered plot, the pause
// after a screen plot, and the device closed as it was opened; a plot file
// is then closed and named on the output unit (" Plot file tvq021.eps
// written").  A plot file that did not get every byte (a full disk, a file
// size limit) is never said to be written: it is named on the output unit
// and on standard error with the reason, and the run ends as a failure.
void ENDPLO(std::span<int> units, int code, int file_number, int plot_number);

// ---- the whole frame -------------------------------------------------------

enum class PlotKind { Screen,
                      Numbered };

// The plot's own drawing: orientation flag and drawing box.
using PlotDrawing = std::function<void(int orientation, const PlotBox& drawing)>;

// Caption lines handed to FIGURE; by default PLOT_CAPTION as four lines of
// the run heading's line length.
struct PlotCaptionLines {
    std::string_view text;
    int chars_per_line = 0;
    int lines = 0;
    int length = 0;
};

// Runs the frame in its usual order: device question (default from the
// unit vector), plot number, decoding, device, page, run lines, title,
// drawing, caption, end.  status negative when the plot was left (already
// reported); nothing is then opened or drawn.
void plot_in_frame(std::span<int> units, PlotKind kind, std::string_view title, const PlotDrawing& draw,
                   int& status);
void plot_in_frame(std::span<int> units, PlotKind kind, std::string_view title, const PlotDrawing& draw,
                   const PlotCaptionLines& caption, int& status);
// The frame after the device question, for a plot whose own questions
// come between the device question and the drawing: code is the answer.
void plot_in_frame_for_code(std::span<int> units, PlotKind kind, int code, std::string_view title,
                            const PlotDrawing& draw, const PlotCaptionLines& caption, int& status);

}  // namespace talvex
