// What the print file and the header page need of the rest of the utility
// library, the system identification and the message boxes, kept in one
// place so that those routines speak only of these services.
#pragma once

#include <string>
#include <string_view>

#include "utility/header_page.hpp"

namespace talvex::print_file_services {

// Value of a named parameter (blank when not stored).
std::string param_get(std::string_view name);
// Opens prefix+name+extension as a new formatted file (an existing file
// kept as ".bak"); returns the iostat.
int open_new_formatted(int unit, std::string_view prefix, std::string_view name,
                       std::string_view extension);
// Opens a file for reading, formatted and sequential; returns the iostat.
int open_read(int unit, std::string_view name);
int close_unit(int unit);
// The utility library's input and print units.
int input_unit();
int print_unit();
// Text of an I/O status number ("    29:FILE NOT FOUND").
std::string io_error_text(int iostat);
bool batch_run();
void error_box(std::string_view text);
[[noreturn]] void stop(int code);

// The identification values of this computer and the date and time now.
HeaderIdentity system_identity();

}  // namespace talvex::print_file_services
