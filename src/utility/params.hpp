// Named parameters, configuration lookup and run mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvex {

// The named-parameter table: name and value texts the main program and the
// utility routines exchange values through.
inline constexpr int PARAM_MAX_ENTRIES = 100;
inline constexpr int PARAM_TEXT_LENGTH = 90;
inline constexpr int PROGRAM_NAME_LENGTH = 20;

struct ParamTable {
    int count = 0;
    std::string names[PARAM_MAX_ENTRIES];  // each PARAM_TEXT_LENGTH, blank-padded
    std::string values[PARAM_MAX_ENTRIES];
};
const ParamTable& param_table();

// operation "PUT" or "GET" (exact, trailing blanks ignored); names exact and
// case-sensitive, trailing blanks ignored.  "PUT" replaces the value of an
// existing name or adds the name while the table has room (a new name in
// a full table is ignored).  "GET" blanks value (a fixed-length field) and
// copies the stored value into it.  Other operations do nothing.
void PARAM_STORE(std::string_view operation, std::string_view name, std::string& value);
// The same for a PUT of a constant value.
void PARAM_STORE(std::string_view operation, std::string_view name, std::string_view value);

// An operation beginning with "P" or "p" stores the name (20 characters)
// unless it is blank; any other operation copies the stored name into the
// field.
void PROGRAM_NAME_HOLD(std::string_view operation, std::string& name);
void PROGRAM_NAME_HOLD(std::string_view operation, std::string_view name);

// The system keeps no configuration: count is 0 and each of the first max
// value fields becomes ",".
void CONFIG_LOOKUP(std::string_view operation, std::string_view key, std::vector<std::string>& values,
                   int max, int& count);
// Letter-case setting of the configuration: false.
bool LETTER_CASE();
// Workspace size configured for a name: always 0.
void MEMORY_SIZE_SETTING(std::string_view name, int& size);

// True for an unattended run: RUN-MODE is BATCH, BATCH is ON, INTERFACE or
// INTER is LINE (command-line options), or the parameter BATCH is ON.
// Decided at the first call and kept for the run.
bool RUN_MODE_BATCH();

// The threads the parallel parts of a computation may use: TALVEX_THREADS
// when it is a positive number, else the machine's cores.
int THREADS_WANTED();

// Empties the parameter table, the program-name hold and the batch
// decision (tests).
void reset_params();

}  // namespace talvex
