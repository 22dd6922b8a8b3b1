#pragma once

namespace talvex {

// Runs the program with the process's command line and returns the exit
// code (0 after an orderly end).  May throw StopRun.
int program_entry(int argc, char** argv);

}  // namespace talvex
