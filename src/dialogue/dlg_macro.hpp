// The answer reader, macro files and @-commands of the dialogue.
//
// Every question gets its answer through DLG_READ_ANSWER: from the macro
// file of the current level while one is replayed (@ DO), else from the
// console.  Lines beginning with "@" are commands (AT_COMMAND); lines whose
// first word begins with an apostrophe are comments.  While a macro file is
// recorded (@ CREATE / @ OPEN) the question routines write each answer into
// it with the question as its identification, so that a replay can check
// that a line belongs to its question (MATCH_IDENT).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/dlg_switches.hpp"

namespace talvex {

// The caller's copies of switches 1-8, 11 and 12, refreshed by the reader.
struct DlgCopies {
    int iwait = 0, idisp = 0, ifile = 0, iresu = 0;
    ResultUnits result_units{0, 0};
    int ibatch = 0, level = 0, macro_in = 0, macro_out = 0;
};
DlgCopies dlg_copies();  // the current values

// Per macro level: the file as opened, runs still to go (counting the
// current one) and the n of @ DO file n.
struct MacroLevel {
    std::string name;  // whole, as opened (the command's word holds at most 50 characters)
    int remaining = 0;
    int total = 0;
    bool answered = false;  // the current run of a replayed file gave an answer
};
struct MacroLevels {
    std::array<MacroLevel, DLG_MAX_MACRO_LEVELS + 1> level;  // [1]..[3]
};
MacroLevels& macro_levels();
// The entry of level L (1 to DLG_MAX_MACRO_LEVELS); a spare blank entry for
// any other L, so that a switch set out of range never reaches past the
// table.
MacroLevel& macro_level(int level);
// The highest level that may be opened: switch 9, never above the table.
int macro_level_limit();
// The unit of macro level L.
int macro_unit(int level);

// Length of the answer texts the question routines read.
inline constexpr std::size_t DLG_ANSWER_LENGTH = 256;

// Reads one answer line.  status 0 an answer, 1 or 2 a command or comment
// was handled (ask again; 2: show a menu again), 10 an empty line.  abort
// -1 when the question cannot be answered (end of input in batch mode, a
// failed @-command).  answer's length is answer.size() (DLG_ANSWER_LENGTH
// when empty).
void DLG_READ_ANSWER(int force_console, std::string_view question, std::string& answer,
                     int& answer_length, std::span<const std::string> picks, int& status,
                     DlgCopies& copies, int& recording_unit, int& abort);

// Compares the identification of a replayed line with the question (NWCK
// words of 8 characters).  split 1 splits recorded anew, else the words of
// the previous call are used.  match 1 or 0.
void MATCH_IDENT(int split, std::string_view recorded, int recorded_length,
                 std::string_view question, int question_length, int& match);
// Short form: splits anew, returns match.
int MATCH_IDENT(std::string_view recorded, std::string_view question);
// The same over all recorded words (at most 5), without the NWCK limit.
void MATCH_WORDS(int split, std::string_view recorded, int recorded_length, std::string_view text,
                 int text_length, int& match);
// Positions (1-based) of the first and second occurrence of c in text(1:n).
void FIND_CHAR_PAIR(std::string_view text, int n, char c, int& first, int& second);

// The dialogue after a replayed line did not fit: kind 1 identifiers
// differ, 2 wrong input.  choice 1 accept, 2 ignore the line, 3 stop
// reading, 4 read from the keyboard.  status -1 in batch mode.
void MACRO_MISMATCH(int kind, std::string_view answer, std::string_view question, int& choice,
                    DlgCopies& copies, int& status);

// Closes all open macro levels.
void MACRO_CLOSE();

// Executes one @-command; line is the answer line with its "@" replaced by
// a blank.  An entry point of the dialogue: the answer reader does the same
// work with its own copies of the switches.  status 1, or 2 after commands that filled the screen; abort -1
// when the command failed.
void AT_COMMAND(int& ifile, int& iresu, ResultUnits& result_units, int& status,
                std::string_view line, int& abort);

// Everything of the dialogue back to its start state (tests): switches,
// line layer, macro levels.  Units are not closed.
void reset_dialogue();

namespace dlg_detail {
// DLG_READ_ANSWER; with text_line, a replayed closed text (closed_text) is
// returned as it was typed.
void read_answer(int force_console, std::string_view question, std::string& answer, int& answer_length,
                 std::span<const std::string> picks, int& status, DlgCopies& copies, int& recording_unit,
                 int& abort, bool text_line);
// A text answer that the reading rules would change on replay (a
// continuation "&", an apostrophe, a command "@", a "!") is recorded closed:
// a blank, the text, a blank and an apostrophe.
bool closed_text_needed(std::string_view text);
std::string closed_text(std::string_view text);
// AT_COMMAND, told whether the line was read from the current macro file.
void at_command(int& ifile, int& iresu, ResultUnits& result_units, int& status,
                std::string_view line, int& abort, bool from_macro);
// Fortran Iw editing (asterisks when the value does not fit).
std::string fmt_i(long long value, int w);
// The console output unit.
int con_out();
int con_in();
void say(std::string_view text);               // a normal line on the console output unit
void prompt(std::string_view text);            // a "$" line on the console output unit
void record(int unit, std::string_view text);  // a line on a recording unit
}  // namespace dlg_detail

}  // namespace talvex
