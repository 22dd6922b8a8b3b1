// Selection of line characteristics by number.
#include "dialogue/dialogue.hpp"
#include "menus/edit_dialogue.hpp"
#include "menus/edit_editors.hpp"
#include "menus/edit_select.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

namespace {

// Both the single and the multiple selection questions use the caller's prompt, so one text serves
// every kind of selection.
edit::SelectTexts char_texts(const std::string& prompt) {
    edit::SelectTexts t;
    t.routine = "REAMIC";
    t.exist_tail = " line characteristics";
    t.single_tail = " line characteristics";
    t.single_prompt = prompt;
    t.up_to_head = "You may select up to ";
    t.new_or_old_tail = " new or old line characteristic";
    t.first_old = "First you select among the OLD line characteristics,";
    t.afterwards = "afterwards specify how many NEW line charateristics you want,";
    t.numbered_head = "and they will automatically be given numbers ";
    t.numbered_tail = " and so on.";
    t.help[0] = "IC = integer  : Line characteristic No. IC will be selected";
    t.help[1] = "IC = A        : All (possible) line characteristics selected";
    t.help[2] = "IC = E        : End of input (of old line characteristics)";
    t.multi_prompt = prompt;
    t.no_old = "No OLD line characteristic exist";
    t.not_possible_new = "It is not possible to select any NEW line characteristic numbers";
    t.how_many_new = "How many NEW line characteristics ?";
    t.refused_head = "**ERROR INPUT LINE CHARACTERISTIC NUMBER = ";
    t.none_selected = "No line characteristics have been selected";
    t.selected = "The following line characteristics have been selected:";
    return t;
}

}  // namespace

// Accepts MAXCH in 1..MAX_CHARS, NLCHAR in 0..MAXCH, MXRCHA in 1..MAXCH and ICCHCK of 0 or 1.
// Otherwise it reports the error, sets status to -1 and returns with NSEL 0. ICCHCK of 0 passes
// true to select_numbers, the same mapping REAMIB uses for oldonly.
void REAMIC(int MAXCH, int NLCHAR, int MXRCHA, int ICCHCK, int& NSEL, std::span<int> LIST,
            std::string& PROMPT, int UNIT, int& status) {
    NSEL = 0;
    if (MAXCH < 1 || MAXCH > MAX_CHARS || NLCHAR < 0 || NLCHAR > MAXCH || MXRCHA < 1 ||
        MXRCHA > MAXCH || ICCHCK < 0 || ICCHCK > 1) {
        status = -1;
        edit::put(UNIT, "");
        edit::put(UNIT, "");
        edit::put(UNIT, "            *** ERROR IN ROUTINE REAMIC ***");
        edit::put(UNIT, "         INPUT PARAMETERS OUT OF RANGE:");
        edit::put(UNIT, "         MXRCHA = " + I3(MXRCHA) + " ICCHCK = " + I3(ICCHCK));
        edit::pause();
        return;
    }
    // Trailing blanks of the caller's prompt are dropped before it is shown.
    const std::string prompt = rtrim(PROMPT);
    int select_status = 0;
    edit::select_numbers(char_texts(prompt), MAXCH, NLCHAR, MXRCHA, ICCHCK == 0, NSEL, LIST, UNIT,
                         select_status);
    // Any negative result becomes -1 and everything else becomes 0, so callers only have to test
    // for a negative status.
    status = select_status < 0 ? -1 : 0;
}

}  // namespace talvex
