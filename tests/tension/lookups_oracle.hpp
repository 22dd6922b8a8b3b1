// The gfortran oracle of the look-up tests: it writes named blocks of
// records, each headed by a line "=== name".
#pragma once

#include <map>
#include <string>

#include "support/oracle.hpp"

namespace lookups_test {

// The blocks the oracle writes, by name; each block's lines end with "\n".
inline std::map<std::string, std::string> oracle_blocks() { return e2e::oracle_blocks("lookups_oracle"); }

}  // namespace lookups_test
