// Running an external oracle program (a gfortran program built beside the
// tests) and reading what it writes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

// Everything the shell command writes on standard output ("" when it
// cannot be started).
std::string command_output(const std::string& command);

// The oracle ORACLE_DIR/oracle_<name> run with the given arguments.
std::string oracle_output(const std::string& name, const std::string& arguments = "");

// The named blocks an oracle writes, each headed by a line "=== name"; each
// block's lines end with "\n".
std::map<std::string, std::string> oracle_blocks(const std::string& name);

// The lines the hydro_dump tool writes for the given arguments.
std::vector<std::string> hydro_dump_lines(const std::string& arguments);

// The lines that start with prefix, in their order.
std::vector<std::string> lines_with_prefix(const std::vector<std::string>& lines, const std::string& prefix);

}  // namespace e2e
