// Command-line and argument-file options.
//
// The option text ("/NAME=value" words, "-L" for line mode, up to three
// positional words) and the sections [TALVEX] and [VANDU] of the argument
// file are read into a store of named option values, using the fixed table
// of known options.  Every other part of the program reads option values by
// name through get_arg_text.  Parser messages go to standard output as
// "Cmd.Line: " + message.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvex {

// Option types.
inline constexpr int OPT_SWITCH = 1;   // "ON" / "OFF"
inline constexpr int OPT_KEYWORD = 2;  // one of the option's keywords
inline constexpr int OPT_FILE = 3;     // file or path name
inline constexpr int OPT_TEXT = 4;
inline constexpr int OPT_INTEGER = 5;
inline constexpr int OPT_REAL = 6;

struct OptionRecord {
    const char* name;
    bool negatable;  // "/NO" + name allowed
    int type;
    std::vector<std::string> keywords;  // type 2
};

inline constexpr int OPTION_COUNT = 34;
inline constexpr int ARG_STORE_MAX = 100;
inline constexpr int POSITIONAL_MAX = 3;
inline constexpr std::size_t ARG_FILE_LINE_MAX = 255;
// read_arg_file: the file was refused (a line without an end within the
// record layer's bound, or a read error), said on standard error; the run
// must not go on.
inline constexpr int ARG_FILE_REFUSED = -3;

// The known options in their fixed order (0 EXECUTABLE ... 33 INPUT-FILE).
const std::array<OptionRecord, OPTION_COUNT>& OPTION_TABLE();
// The 34 names followed by "NO" + the name of each negatable option.
const std::vector<std::string>& option_name_list();
// The option number of each entry of option_name_list().
const std::vector<int>& option_name_numbers();

struct ArgEntry {
    std::string name;
    int type = OPT_TEXT;
    int int_value = 0;
    double real_value = 0.0;
    std::optional<std::string> text;
};

// ARG_VALUE_STORE: at most 100 entries in order of first setting.
const std::vector<ArgEntry>& arg_value_store();

// Log level of the parser: 0 none, 1 errors (start), 2 all; -1 silences all.
int arg_log_level();

// ---- operations -------------------------------------------------------------
// Interprets name with its value: a known option (abbreviations allowed)
// goes through SetKnownArg, an unknown name is stored as a text option.
// -1 after an ambiguous name (message set), 0 for an empty name.
int set_arg(std::string_view name, const std::optional<std::string>& value);
// Checks and converts value by the option's type and stores it.
int SetKnownArg(int option, bool negated, const std::optional<std::string>& value);
// Stores a value by name (exact, case-free); a new entry when the name is
// new (-2 with a message when the store is full).  An existing entry keeps
// its values while the argument file is read.  Returns the entry's
// position, or 0 when the entry was kept.
int store_arg_value(std::string_view name, int type, int int_value, double real_value,
                    const std::optional<std::string>& text);
int set_int_arg(std::string_view name, int value);
// 1 when an entry matches name (abbreviations count), else 0.
int arg_given(std::string_view name);
// The text of the entry name matches: status 0 found, 1 no entry or no
// text, 2 ambiguous name.
std::optional<std::string> get_arg_value(std::string_view name, int& status);
// The same into a fixed-length field (blank-padded): status as
// get_arg_value, or -4 when the value was longer than the field (which then
// holds its beginning).
void get_arg_text(std::string_view name, std::string& text, int& status);

// EXECUTABLE := words[0]; the other words through parse_words; then the
// argument file's section when a section name is given.  Returns what
// read_arg_file returned (0 without a section).
int parse_arguments(std::string_view section, int count, const std::vector<std::string>& words);
// Joins the words (each followed by a blank) and interprets them; returns
// the number of words that produced a message.
int parse_words(int count, const std::vector<std::string>& words);
// Interprets every word of the text; returns the number of words that
// produced a message, -1 for an empty text.
int parse_arg_string(std::string_view text);
// Reads the argument file named by ARGFILE (sections named like section or
// "VANDU").  Returns the number of words that produced a message, -1 when
// ARGFILE is not given or the file cannot be opened, ARG_FILE_REFUSED when
// a line has no end within fio::MAX_RECORD_LENGTH characters or the file
// cannot be read.  A line longer than ARG_FILE_LINE_MAX is named (file and
// line number) in a parser message and not read.
int read_arg_file(std::string_view section);
// Writes a pending parser message ("Cmd.Line: " + message) when the log
// level is above 0, and empties the message.
void flush_arg_message();
// Copies at most length characters of the system's text for error number
// into text; a shorter text is filled up with zero bytes.
void errno_text(int number, char* text, std::size_t length);

// Empties the store and the parser state (tests).
void reset_options();

}  // namespace talvex
