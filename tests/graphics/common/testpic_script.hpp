// The picture scripts of the graphics test program: one public call per
// line ("LINE 0.1 0.2 1", "COTIND 2", "CHARC \"text\""), run through a
// name table of the library's public routines.  Blank lines and lines
// starting with '#' are skipped.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvgl::testing {

// The arguments of one script line, 1-based; a missing argument gives the
// default.
class ScriptArgs {
public:
    explicit ScriptArgs(std::vector<std::string> words) : words_(std::move(words)) {}
    int count() const { return static_cast<int>(words_.size()); }
    int i(int k, int fallback = 0) const;
    float f(int k, float fallback = 0.0f) const;
    std::string s(int k, const std::string& fallback = {}) const;

private:
    std::vector<std::string> words_;
};

using ScriptRoutine = std::function<void(const ScriptArgs&)>;

// The public routines a script may call, by name.
const std::map<std::string, ScriptRoutine>& script_routines();

// Splits a line into words; a word in double quotes keeps its blanks (two
// double quotes inside stand for one).
std::vector<std::string> script_words(const std::string& line);

// Runs the script text line by line.  Returns 0, or 2 at the first line
// naming a routine that is not in the table (its name in unknown).
int run_script(const std::string& text, std::string& unknown);

}  // namespace kvgl::testing
