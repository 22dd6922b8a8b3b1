#pragma once

#include "app/registry_app.hpp"

namespace talvex {

// Runs the program with the process's command line: registers the closing
// of every unit as the first closing hook, registers the main
// program, builds the option text "/NOHEADER /INTERFACE=PICK /NAME=TALVEX"
// followed by the user's arguments, reads the options, runs the routine
// registered as "AppMain" and ends the run through RUN_STOP with its exit
// code (so it always leaves by throwing StopRun).  A non-empty
// app_main_override replaces the registered main program (tests).
int program_entry(int argc, char** argv, const AppMainRoutine& app_main_override = {});

// The option text for the user's arguments: the fixed prefix, one blank and
// the arguments joined with single blanks; an option value holding white
// space is quoted.
std::string build_option_text(int argc, char** argv);

}  // namespace talvex
