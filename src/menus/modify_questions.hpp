// Small question helpers shared by the vessel editors of the SYSTEM.MODIFY
// menu (thrusters, DP system, statistics, wave-drift damping): one typed
// value per question, screen lines, and the heading line of an editor.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dialogue/dlg_switches.hpp"

namespace talvex::modify {

// The 59-character heading line of an editor screen: its name at the left,
// the program name in columns 54 to 59.
std::string screen_heading(std::string_view name);

// One line on the dialogue's console output.
void say(std::string_view text);
// One line on a unit (the output unit of the unit list): written through
// the dialogue's line writer, so that an open prompt record is closed first.
void write_out(int unit, std::string_view text);

// The question state of one editor call.
class Questions {
public:
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};

    // One real or integer parameter.  value: the default on entry, the
    // value the dialogue leaves on return.  Returns the status: 0 new
    // value, 10 default kept, negative aborted.
    int real(std::string_view name, float& value, float lo, float hi);
    int integer(std::string_view name, int& value, int lo, int hi);
    // An integer that indexes or counts a fixed table: an answer outside
    // lo..hi is refused whatever the range-check switch says.  The
    // dialogue's range warning is shown; at the console the question is
    // asked again, otherwise (batch, replayed macro) -1 is returned.
    int guarded_integer(std::string_view name, int& value, int lo, int hi);
    // Yes/no; answer 1 yes, 0 no.  Returns the status.
    int yesno(std::string_view question, int default_answer, int& answer);
    // A menu with a Return entry; choice: the default on entry, the answer
    // on return.  Returns the status (negative: aborted).
    int menu(std::string_view title, std::span<const std::string> items, int& choice);
    // A pause with its prompt line.
    void press_return();
};

}  // namespace talvex::modify
