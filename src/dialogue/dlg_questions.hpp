// The question routines every other part of the program asks through:
// menus, yes/no questions, parameter lists, text lines, pauses and screen
// texts.  Each refreshes IFILE, IRESU and the result-unit pair from the
// dialogue switches, takes its answer through DLG_READ_ANSWER (console or
// replayed macro file) and records question and answer while a macro file
// is written.  A negative status means the question was aborted (end of
// input or a macro error in batch mode, a refused menu answer in batch
// mode): the caller leaves its dialogue.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/dlg_switches.hpp"

namespace talvex {

// Menu kinds: alternative 0 "Return" or alternative 99 "Terminate" added.
inline constexpr int MENU_WITH_RETURN = 1;
inline constexpr int MENU_WITH_TERMINATE = 2;

// Chooses one of n items (numbered 1 to n).  choice: the default on entry
// (only when it names an offered alternative), the chosen alternative on
// return.  status is set only on an abort (the caller sets 0 beforehand).
void MENU(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading, int n,
          std::span<const std::string> items, int kind, int& choice, int& status);

// A yes/no question.  default is clamped to 0 or 1 and written back;
// answer 1 yes, 0 no.
void YESNO(int& ifile, int& iresu, ResultUnits& result_units, std::string_view question,
           int& default_answer, int& answer, int& status);
inline void YESNO(int& ifile, int& iresu, ResultUnits& result_units, std::string_view question,
                  int&& default_answer, int& answer, int& status) {
    YESNO(ifile, iresu, result_units, question, default_answer, answer, status);
}

// A list of n typed parameters: types[i] 'I' integer, 'R' real, 'C' text
// (16 characters), 'F' the name of a file (a text of 16 characters, whose
// value is refused whole when it is longer, as out of range: a name cut to
// 16 characters would be another file); ranges holds n pairs (minimum,
// maximum).  The value array of a parameter's type holds its present value
// on entry and the new one on return (stored only when the whole answer was
// accepted).  status 10 when every present value was kept, 0 when one was
// given anew, negative on an abort.
void READ_PARAMETERS(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading,
                     int n, std::string_view types, std::span<const std::string> names,
                     std::span<const float> ranges, std::span<float> real_values,
                     std::span<int> int_values, std::span<std::string> text_values, int& status);

// n lines of free text (at most 70 characters of line_length are used);
// blank or "/" keeps a line.
void READ_TEXT_LINES(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading,
                     int n, int line_length, std::span<std::string> lines, int& status);

// One line of READ_TEXT_LINES that names a file: an answer longer than the
// line (at most 70 characters) is refused with a message and asked again
// (the mismatch dialogue while replaying or in batch mode), never cut.
void READ_FILE_NAME(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading,
                    int line_length, std::string& name, int& status);

// Says on the console that a file name given longer than the limit of the
// place that takes it is not accepted, naming it whole.
void say_file_name_too_long(std::string_view name, int limit);

// A pause (only with IWAIT 1 and IBATCH 0), always answered at the console.
void PRESS_RETURN(int& ifile, int& iresu, ResultUnits& result_units, int show_prompt,
                  int& status);

// A pause on given units (only with IWAIT 1 and IBATCH 0).
void GRTC(int input_unit, int output_unit, int show_prompt);

// Screen text: empty lines before, the lines (after one blank), empty lines
// after; nothing while a macro file is replayed with IDISP 0.
void PRINT_TEXT_BLOCK(int blank_before, int blank_after, int number_of_lines,
                      std::span<const std::string> lines);
// The same for every line of a list written in place.
void text_block(int blank_before, int blank_after, std::initializer_list<std::string> lines);

}  // namespace talvex
