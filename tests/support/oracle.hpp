// Running an external oracle program (a gfortran program built beside the
// tests) and reading what it writes.
#pragma once

#include <map>
#include <string>

namespace e2e {

// Everything the shell command writes on standard output ("" when it
// cannot be started).
std::string command_output(const std::string& command);

// The oracle ORACLE_DIR/oracle_<name> run with the given arguments.
std::string oracle_output(const std::string& name, const std::string& arguments = "");

// The named blocks an oracle writes, each headed by a line "=== name"; each
// block's lines end with "\n".
std::map<std::string, std::string> oracle_blocks(const std::string& name);

}  // namespace e2e
