// The dialogue services used by the line selection and the table look-up:
// one small interface, so that the question routines of the dialogue can be
// replaced by a scripted double in tests.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace talvex {

class TensionDialogue {
public:
    virtual ~TensionDialogue() = default;
    // Display level IDISP (dialogue switch 2).
    virtual int display_level() = 0;
    // One integer parameter with its present value and valid range.
    // status < 0: the question was aborted.
    virtual void ask_integer(std::string_view name, int& value, int minimum, int maximum,
                             int& status) = 0;
    // One text parameter of 16 characters with its present value.
    virtual void ask_text(std::string_view name, std::string& value, int& status) = 0;
    // Decodes an answer word as an integer: status -1 blank, 0 a number that
    // fits an integer, positive otherwise.
    virtual void decode_integer(std::string_view word, int& value, int& status) = 0;
    // Text lines on the dialogue with blank lines before and after.
    virtual void show(int before, int after, std::span<const std::string> lines) = 0;
    // "Press <return>" pause of the dialogue.
    virtual void press_return() = 0;
    // Pause on the given input and output units.
    virtual void pause_on_units(int input_unit, int output_unit) = 0;
};

// The dialogue in use: the program's, unless a test has put another one in
// its place.
TensionDialogue& tension_dialogue();
// Puts dialogue in place of the program's (nullptr: back to the program's);
// returns the one used before.  For tests.
TensionDialogue* set_tension_dialogue(TensionDialogue* dialogue);
// The program's dialogue (the adapter to the dialogue library).
TensionDialogue& program_tension_dialogue();

// Pause after a message on the output unit (skipped when waiting is off).
inline void tension_pause(int input_unit, int output_unit) {
    tension_dialogue().pause_on_units(input_unit, output_unit);
}

}  // namespace talvex
