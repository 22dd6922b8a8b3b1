/*
 * Runs shell commands through popen and keeps everything they write on standard output, then
 * offers views of that text: an oracle program under ORACLE_DIR as raw text or cut into blocks at
 * its "=== " heading lines, and the hydro_dump tool's output as lines that can be filtered by
 * prefix.
 */
#include "support/oracle.hpp"

#include <cstdio>

#include "support/scratch.hpp"

namespace e2e {

std::string command_output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

std::string oracle_output(const std::string& name, const std::string& arguments) {
    // The program path is quoted so ORACLE_DIR may hold spaces; the arguments go to the shell as
    // given.
    std::string command = std::string("\"") + ORACLE_DIR + "/oracle_" + name + "\"";
    if (!arguments.empty()) command += " " + arguments;
    return command_output(command);
}

std::map<std::string, std::string> oracle_blocks(const std::string& name) {
    std::map<std::string, std::string> blocks;
    const std::string text = oracle_output(name);
    std::string block;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // Each line keeps its "\n"; a last line without one runs to the end of the text.
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.rfind("=== ", 0) == 0) {
            block = line.substr(4);
            block.erase(block.find_last_not_of("\r\n") + 1);
            continue;
        }
        // Lines before any heading go to the block named ""; a heading that comes twice appends to
        // the same block.
        blocks[block] += line;
    }
    return blocks;
}

std::vector<std::string> hydro_dump_lines(const std::string& arguments) {
    return split_lines(command_output(std::string(HYDRO_DUMP_EXE) + " " + arguments));
}

std::vector<std::string> lines_with_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace e2e
