// Opening of a ZVF interface file for the vessel-data importers, behind a
// replaceable entry.  The default entry is WZVFIN (while the interface-file
// reader is missing, the stand-in of standin_wzvfin.hpp); tests install
// recording doubles and reset the entry afterwards.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace talvex {

// output unit, the four unit numbers (30..33), a 72-character text, the
// file name up to its full stop, the upper-case extension, status.
using WzvfinEntry = std::function<void(int, const std::array<int, 4>&, const std::string&,
                                       const std::string&, const std::string&, int&)>;

WzvfinEntry& wzvfin_entry();
void reset_wzvfin_entry();

}  // namespace talvex
