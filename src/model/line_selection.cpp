// Line selection dialogue.
#include "model/line_selection.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "numerics/kinematics.hpp"

namespace talvex {

namespace {

// Line numbers 16 to a row, each as two blanks and the number in 3 columns.
void write_numbers(int unit, const int* numbers, int count) {
    std::string row;
    for (int i = 0; i < count; ++i) {
        row += "  " + fio::edit_I(numbers[i], 3);
        // The row is flushed after every 16th number. Example: 20 numbers give a row of 16, then a
        // row of 4 written after the loop.
        if ((i + 1) % 16 == 0) {
            fio::write_line(unit, row);
            row.clear();
        }
    }
    if (!row.empty()) fio::write_line(unit, row);
}

bool in_list(const int* list, int n, int line) {
    int position = 0;
    LINOK(line, n, list, 0, -1, position);
    // The number counts as listed only when LINOK reports a position above zero.
    return position > 0;
}

void show_line(TensionDialogue& dlg, int before, const std::string& text) {
    const std::array<std::string, 1> lines{text};
    dlg.show(before, 0, lines);
}

const char* const HELP_NUMBER = "IL = integer  : Line number IL will be selected";
const char* const HELP_ALL = "IL = A        : All (possible) lines selected";
const char* const HELP_END = "IL = E        : End of input";

}  // namespace

void REAMIL(TensionDialogue& dlg, int MXLIN, int NLIST, const int* LIST, int& NSEL, int* ISEL,
            int MXRLIN, int ILCHCK, std::string& PROMPT, std::span<std::string> HELP, int IUNIT,
            int& status) {
    // NSEL is cleared first, so every early return leaves an empty selection.
    NSEL = 0;
    if (MXRLIN < 1 || MXRLIN > MXLIN || ILCHCK < 0 || ILCHCK > 2) {
        status = -1;
        fio::write_line(IUNIT, "");
        fio::write_line(IUNIT, "");
        fio::write_line(IUNIT, "            *** ERROR IN ROUTINE REAMIL ***");
        fio::write_line(IUNIT, "         INPUT PARAMETERS OUT OF RANGE:");
        fio::write_line(IUNIT, "         MXRLIN = " + fio::edit_I(MXRLIN, 3) + " ILCHCK = " +
                                   fio::edit_I(ILCHCK, 3));
        dlg.press_return();
        return;
    }
    status = 0;
    // A negative NLIST is treated as an empty list.
    if (NLIST < 0) NLIST = 0;
    const int idisp = dlg.display_level();

    if (NLIST > 0) {
        static const char* const heads[3] = {
            "The following line(s) is read, but any line no. can be selected:",
            "The following lines can be selected:", "The following lines can NOT be selected:"};
        // ILCHCK is within 0..2 after the check above, so it can index heads directly.
        show_line(dlg, 1, heads[ILCHCK]);
        if (idisp > 0) write_numbers(IUNIT, LIST, NLIST);
    } else if (ILCHCK == 1) {
        // With only listed lines allowed and an empty list, the call returns with status 0 and
        // NSEL 0 without asking anything.
        return;  // nothing can be chosen
    }

    // Acceptable by the list rule alone (the single mode's test).
    auto allowed = [&](int n) {
        if (ILCHCK == 1) return in_list(LIST, NLIST, n);
        if (ILCHCK == 2) return !in_list(LIST, NLIST, n);
        return true;
    };
    auto reject = [&](int n) {
        if (idisp > 0)
            fio::write_line(IUNIT, "         **ERROR INPUT LINE NUMBER = " + fio::edit_I(n, 3) + " NOT ACCEPTED");
    };

    PROMPT = "Line number";
    bool rejected = false;

    if (MXRLIN == 1) {
        int preset = 0;
        // In exclusion mode the preset is the lowest line number not in LIST. If LIST covers all
        // of 1..MXLIN, nothing is offered.
        if (ILCHCK == 2) {
            for (int n = 1; n <= MXLIN; ++n) {
                if (allowed(n)) {
                    preset = n;
                    break;
                }
            }
            if (preset == 0) {
                // Every line is excluded: there is nothing to offer.
                show_line(dlg, 1, "No lines are selected");
                return;
            }
        } else {
            // Otherwise the preset is the first listed number when it lies in 1..MXLIN, else 1.
            preset = (NLIST > 0 && LIST[0] >= 1 && LIST[0] <= MXLIN) ? LIST[0] : 1;
        }
        // In mode 1 the upper bound is the last list entry. NLIST is above zero here, since mode 1
        // with an empty list returned earlier.
        const int top = (ILCHCK == 1) ? LIST[NLIST - 1] : MXLIN;
        for (;;) {
            int answer = preset;
            int ask_status = 0;
            dlg.ask_integer(PROMPT, answer, 0, top, ask_status);
            if (ask_status < 0) {
                status = -1;
                break;
            }
            // Zero ends the call with no selection. This return bypasses the closing error block,
            // so status stays 0 even after earlier rejected answers.
            if (answer == 0) return;
            // Numbers outside 1..MXLIN are refused even with the range check
            // off: callers index their line tables with the answer.
            if (answer >= 1 && answer <= MXLIN && allowed(answer)) {
                NSEL = 1;
                ISEL[0] = answer;
                break;
            }
            // The question is asked again. Because rejected is set, the final status is -1 even if
            // a later answer is accepted.
            reject(answer);
            rejected = true;
        }
    } else {
        // "A" is offered only when there is a list and listed lines are not excluded.
        const bool offer_all = NLIST > 0 && ILCHCK != 2;
        std::vector<std::string> help{HELP_NUMBER};
        if (offer_all) help.push_back(HELP_ALL);
        help.push_back(HELP_END);
        // Only as many help lines as HELP has room for are copied.
        for (std::size_t i = 0; i < help.size() && i < HELP.size(); ++i) HELP[i] = help[i];

        auto acceptable = [&](int n) {
            // Numbers already in ISEL are refused, so the selection holds no duplicates.
            return n >= 1 && n <= MXLIN && allowed(n) && !in_list(ISEL, NSEL, n);
        };
        int il = 0;
        bool done = false;
        while (!done) {
            // il holds the last number typed. The default is the next acceptable number above it,
            // or "E" when none is left. Example: after 4 with MXLIN 10, it is the first acceptable
            // number in 5..10.
            if (il < 0 || il >= MXLIN) il = 0;
            std::string answer = "E";
            for (int n = il + 1; n <= MXLIN; ++n) {
                if (acceptable(n)) {
                    answer = fio::edit_I(n, 3);
                    break;
                }
            }
            // The answer is padded to 16 columns, the width that decode_integer reads below.
            answer.resize(16, ' ');
            // The help is shown before every question while NSEL is 0, 14, 28 and so on.
            if (NSEL % 14 == 0) dlg.show(2, 1, help);
            int ask_status = 0;
            dlg.ask_text(PROMPT, answer, ask_status);
            if (ask_status < 0) {
                status = -1;
                break;
            }
            const std::size_t first = answer.find_first_not_of(' ');
            const char c = first == std::string::npos ? ' ' : answer[first];
            if ((c == 'A' || c == 'a') && offer_all) {
                // "A" adds listed lines in rising number order, skipping those already chosen,
                // until MXRLIN is reached. It then ends the questions.
                for (int n = 1; n <= MXLIN && NSEL < MXRLIN; ++n) {
                    if (in_list(LIST, NLIST, n) && !in_list(ISEL, NSEL, n)) ISEL[NSEL++] = n;
                }
                break;
            }
            if (c == 'E' || c == 'e') break;
            int n = 0;
            int dstatus = 0;
            dlg.decode_integer(std::string_view(answer).substr(0, 16), n, dstatus);
            // An answer that does not decode is not counted as a rejection.
            if (dstatus != 0) continue;  // blank or not a number: ask again
            // il follows the typed number even when that number is refused, so the next default
            // comes after it.
            il = n;
            if (acceptable(n)) {
                ISEL[NSEL++] = n;
                if (NSEL >= MXRLIN) done = true;
            } else {
                reject(n);
                rejected = true;
            }
        }
        if (status < 0) {
            // An aborted question ends the call at once.
        } else if (NSEL > 0) {
            show_line(dlg, 1, "The following lines are selected:");
            if (idisp > 0) write_numbers(IUNIT, ISEL, NSEL);
        } else {
            show_line(dlg, 1, "No lines are selected");
        }
    }

    // An aborted question or any rejected answer ends with status -1 and the error banner; the
    // selection made so far stays.
    if (status < 0 || rejected) {
        status = -1;
        fio::write_line(IUNIT, "");
        fio::write_line(IUNIT, "");
        fio::write_line(IUNIT, "            *** ERROR IN ROUTINE REAMIL ***");
        dlg.press_return();
    }
}

void REAMIL(int MXLIN, int NLIST, const int* LIST, int& NSEL, int* ISEL, int MXRLIN, int ILCHCK,
            std::string& PROMPT, std::span<std::string> HELP, int IUNIT, int& status) {
    // Runs the same selection through the program's shared tension_dialogue().
    REAMIL(tension_dialogue(), MXLIN, NLIST, LIST, NSEL, ISEL, MXRLIN, ILCHCK, PROMPT, HELP, IUNIT,
           status);
}

}  // namespace talvex
