// Small question helpers shared by the model editors: one value per
// question through READ_PARAMETERS, with an optional guard range that is
// enforced whatever the range-check switch says (values that size or
// address a fixed table).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace talvex::edit {

// Integer question; value is the default on entry and the answer on return
// (unchanged on an abort).  [lo, hi] is the dialogue's range; with guard
// the answer must also lie in it whatever IRCK says.  status < 0: aborted.
void ask_int(std::string_view question, int& value, int lo, int hi, bool guard, int& status);
// Real question, the same way.
void ask_real(std::string_view question, float& value, float lo, float hi, bool guard,
              int& status);
// Text question of 16 characters (value: the default, then the answer).
void ask_text(std::string_view question, std::string& value, int& status);
// Yes/no question: answer 1 yes, 0 no.
void ask_yesno(std::string_view question, int default_answer, int& answer, int& status);
// Menu: choice is the default on entry, the answer on return.
void ask_menu(std::string_view heading, std::initializer_list<const char*> items, int kind,
              int& choice, int& status);

// Screen text with blank lines before and after.
void show(int before, int after, std::initializer_list<std::string> lines);
// A pause with its prompt line.
void pause();
// A record on an output unit (ignored for a negative unit).
void put(int unit, std::string_view text);

}  // namespace talvex::edit
