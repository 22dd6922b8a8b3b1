// Stand-in for services of the program entry and the file layer that the
// dialogue needs: the option store (get_arg_text), the sequential file
// opener (OPEN_SEQ_FILE) and the message box.  These are minimal versions
// kept inside the dialogue until the real services land; the dialogue
// calls them only through the functions below.
#pragma once

#include <string>
#include <string_view>

namespace talvex::dlg_deps {

// The value of a command-line option, blank-padded to length characters
// (blank when the option was not given).
std::string option_text(std::string_view name, std::size_t length);

// Opens a sequential file on unit: prefix + name + extension, status "READ"
// (read-only, existing), "OLD", "NEW", "UNKNOWN" or "APPEND"; returns the
// open's status (0 success).
int open_seq_file(int unit, std::string_view prefix, std::string_view name,
                  std::string_view extension, std::string_view status, std::string_view form);

// A message box that never waits: one line on standard error.
void message_box(int kind, std::string_view text);

// Stand-in only: sets or clears an option value (tests, small programs).
void set_option(std::string_view name, std::string_view value);
void reset_options();

}  // namespace talvex::dlg_deps
