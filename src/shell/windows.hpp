// The window layer of the program on Linux: how the run talks to the user.
//
// The interface of the run is the option INTERFACE (LINE, WINDOWS, PICK or
// COMMAND; the entry gives PICK), read through interface_mode() by every
// part that depends on it.  At start-up setup_windows reads the options and
// decides, once for the run, whether the windows are shown on the X display:
// only outside line mode and only when DISPLAY names a display that answers.
// With the display the program has its main window, titled "TALVEX: Batch
// mode", which starts as an icon without taking the focus and ends the
// waits for input (the run ends as with a closed dialogue window) when the
// user closes it.
//
// Message boxes: one line "Information: ...", "Warning: ...", "Error: ..."
// or "Help: ..." on standard error, always.  Where the run has said that a
// user answers it (set_message_boxes_wait, which the main program sets for
// a run on the display that is not a batch run), the box is also shown on
// the display as a modal window with its caption, icon and OK button, and
// the run waits until the user closes it; an error box rings the bell.  A
// run in line mode, a batch run and a run without a display never wait.
#pragma once

#include <string>
#include <string_view>

namespace talvex {

// Message box kinds.
inline constexpr int BOX_INFORMATION = 100;
inline constexpr int BOX_WARNING = 101;
inline constexpr int BOX_ERROR = 102;
inline constexpr int BOX_HELP = 110;

inline constexpr const char* MAIN_WINDOW_TITLE_FORMAT = "%s: Batch mode";

// The interface of the run (the option INTERFACE).
enum class InterfaceMode { Line,
                           Windows,
                           Pick,
                           Command };
// LINE, WINDOWS and COMMAND as given; anything else (PICK, the entry's
// default, or no option at all) is the pick interface.
InterfaceMode interface_mode();
// The run reads its answers from TALVEX.INP (INTERFACE=LINE).
bool line_mode();

// Reads the command-line and argument-file options from the program name
// and the option text, decides the display (outside line mode; a display
// that cannot be opened is said once, and the run goes on without it) and
// with the display creates the main window, whose handle is stored as the
// option HWND and the instance as HINST.  Returns 0, or 1 when the argument
// file was refused (said on standard error; the run ends).
int setup_windows(void* instance, std::string_view program_name, std::string_view command_line,
                  int batch_flag);

// The main window: "<program name>: Batch mode", 500 x 100 at (0, 0), an
// icon that does not take the focus.  Its handle, or 0 without a display.
int Wobmain(void* instance, std::string_view program_name, int batch_flag);
// The main window of the run (0 none).
int main_window();

// Whether message boxes are shown on the display and wait for the user
// (only while the display is in use).
void set_message_boxes_wait(bool wait);
bool message_boxes_wait();

// Writes "Information: ", "Warning: ", "Error: " or "Help: " (kinds 100, 101,
// 102, 110) and the first length characters of the text without leading and
// trailing blanks and NULs as one line on standard error; any other kind
// writes the text alone.  Where boxes wait, the text is then shown in a
// modal box captioned "Information", "Warning", "Error" or "Help" (any other
// kind: no caption, the error icon), an error with the bell, and the call
// returns when the user has closed it.
void message_box(int kind, std::string_view text, int length);
// The line message_box writes, without its new line.
std::string message_box_line(int kind, std::string_view text, int length);
// An error box was shown in this run.  An error box says that a result or
// a file was not made, or why the run ends; an answer the dialogue refuses
// and asks again is said in the dialogue, never in an error box.  The run
// therefore ends with the failure exit code after one.
bool error_box_shown();

// Back to no main window, boxes that do not wait and no error box shown
// (tests).
void reset_windows();

}  // namespace talvex
