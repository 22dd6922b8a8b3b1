// Registration of the main program and its identification routine.
#pragma once

#include <functional>
#include <string>

namespace talvex {

// The main program: runs the whole run and returns its exit code (0 after
// an orderly end, 1 after a failure end).
using AppMainRoutine = std::function<int()>;
// The identification routine: name, description, version, text4, text5 and
// build date, each a fixed-length field of the caller's length.
using IdentRoutine = std::function<void(std::string&, std::string&, std::string&, std::string&,
                                        std::string&, std::string&)>;

// Registers PROGRAM_IDENT as the first version routine ("VERSION_0") and
// the main program under "AppMain".
void REGISTER_APP();

// "TALVEX"; "Mooring Analysis" (with a credit line from character 81 when
// the description field is longer than 80); "D6.3-10"; blank; blank; the
// build date "21-OCT-2019".
void PROGRAM_IDENT(std::string& name, std::string& description, std::string& version, std::string& text4,
                   std::string& text5, std::string& build_date);

}  // namespace talvex
