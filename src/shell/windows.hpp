// The window layer of the program on Linux.  There is no desktop main
// window: the set-up reads the options, and message boxes are one line on
// standard error that never waits for a user (a modal box would hang an
// unattended run).
#pragma once

#include <string>
#include <string_view>

namespace talvex {

// Message box kinds.
inline constexpr int BOX_INFORMATION = 100;
inline constexpr int BOX_WARNING = 101;
inline constexpr int BOX_ERROR = 102;
inline constexpr int BOX_HELP = 110;

// Reads the command-line and argument-file options from the program name
// and the option text; returns 0.
int setup_windows(void* instance, std::string_view program_name, std::string_view command_line,
                  int batch_flag);

// Writes "Information: ", "Warning: ", "Error: " or "Help: " (kinds 100, 101,
// 102, 110) and the first length characters of the text without leading and
// trailing blanks and NULs as one line on standard error; any other kind
// writes the text alone.  Returns at once.
void message_box(int kind, std::string_view text, int length);
// The line message_box writes, without its new line.
std::string message_box_line(int kind, std::string_view text, int length);

}  // namespace talvex
