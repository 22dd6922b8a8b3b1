// The number-selection dialogue shared by the characteristic selection
// (REAMIC) and the buoy selection (REAMIB).  The two keep their own texts,
// which macro files match; only the procedure is common.
#pragma once

#include <span>
#include <string>

namespace talvex::edit {

struct SelectTexts {
    std::string routine;          // name in the error header
    std::string exist_tail;       // " line characteristics" / " buoys"
    std::string single_tail;      // after "You may select ONE of the " + n
    std::string single_prompt;    // the integer question of the single form
    std::string up_to_head;       // "You may select up to " / "You may select upto "
    std::string new_or_old_tail;  // after "You may select " + maxsel
    std::string first_old;
    std::string afterwards;
    std::string numbered_head;  // before NLCHAR + 1
    std::string numbered_tail;  // after NLCHAR + 2
    std::string help[3];
    std::string multi_prompt;  // the text question of the multiple form
    std::string no_old;
    std::string not_possible_new;
    std::string how_many_new;
    std::string refused_head;  // "**ERROR INPUT ... NUMBER = "
    std::string none_selected;
    std::string selected;
};

// maxnum: largest number the table holds; count: numbers in use.  Returns
// in nsel/list; status the last question's status (negative: aborted).
void select_numbers(const SelectTexts& t, int maxnum, int count, int maxsel, bool new_allowed,
                    int& nsel, std::span<int> list, int unit, int& status);

}  // namespace talvex::edit
