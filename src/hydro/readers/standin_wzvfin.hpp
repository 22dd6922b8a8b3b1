// Stand-in for the opening of a ZVF interface file, which does not exist
// yet: it says so on the output unit and fails with status -1.
#pragma once

#include <array>
#include <string>

namespace talvex {

void WZVFIN(int output_unit, const std::array<int, 4>& units, const std::string& text,
            const std::string& name, const std::string& extension, int& status);

}  // namespace talvex
