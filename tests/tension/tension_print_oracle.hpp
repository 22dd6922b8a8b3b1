// The gfortran oracle of the tension print tests: it writes named blocks of
// records, each headed by a line "=== name".
#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace tension_test {

// The blocks the oracle writes, by name; each block's lines end with "\n".
inline std::map<std::string, std::string> oracle_blocks() {
    std::map<std::string, std::string> blocks;
    FILE* p = popen(ORACLE_DIR "/oracle_tension_print_oracle", "r");
    if (!p) return blocks;
    std::string name, line;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) {
        line = buf;
        if (line.rfind("=== ", 0) == 0) {
            name = line.substr(4);
            name.erase(name.find_last_not_of("\r\n") + 1);
            continue;
        }
        blocks[name] += line;
    }
    pclose(p);
    return blocks;
}

}  // namespace tension_test
