// Number-selection dialogue of the characteristic and buoy editors.
#include "menus/edit_select.hpp"

#include <algorithm>

#include "dialogue/dialogue.hpp"
#include "menus/edit_dialogue.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex::edit {

namespace {

// 16 numbers a line, each as two blanks and I3.
void write_list(int unit, std::span<const int> list, int n) {
    // The row is sent after every 16th number and any remainder after the loop, so n = 20 gives
    // one line of 16 and one of 4, and n = 0 writes nothing.
    std::string row;
    for (int i = 0; i < n; ++i) {
        row += "  " + I3(list[static_cast<std::size_t>(i)]);
        if ((i + 1) % 16 == 0) {
            put(unit, row);
            row.clear();
        }
    }
    if (!row.empty()) put(unit, row);
}

}  // namespace

// Two forms: maxsel 1 asks one integer; a larger maxsel asks texts for existing numbers in a loop
// and may then add new ones. nsel and status start at zero on every call, so the caller's values
// are never kept.
void select_numbers(const SelectTexts& t, int maxnum, int count, int maxsel, bool new_allowed,
                    int& nsel, std::span<int> list, int unit, int& status) {
    nsel = 0;
    status = 0;
    // The list can never take more numbers than it holds.
    maxsel = std::min<int>(maxsel, static_cast<int>(list.size()));
    const int idisp = DLG_GET_SWITCH(SW_IDISP);
    // Numbers beyond maxsel are dropped without a message, so nsel never exceeds maxsel or the
    // list size.
    auto append = [&](int n) {
        if (nsel < maxsel) list[static_cast<std::size_t>(nsel++)] = n;
    };
    const std::string line1 = "There exist " + I3(count) + t.exist_tail;

    if (maxsel == 1) {
        // With new numbers allowed, one past count is offered but never beyond maxnum: count 5 and
        // maxnum 10 give 6, count 5 and maxnum 5 give 5.
        const int n = new_allowed ? std::min(count + 1, maxnum) : count;
        show(1, 0, {line1, "You may select ONE of the " + I3(n) + t.single_tail});
        if (n < 1) {
            show(1, 0, {t.none_selected});
            return;
        }
        int answer = 1;
        ask_int(t.single_prompt, answer, 1, n, true, status);
        // On a negative status nothing is appended and control falls through to the error report
        // at the end.
        if (status >= 0) {
            append(answer);
            return;
        }
    } else {
        if (!new_allowed) {
            show(1, 0, {line1, t.up_to_head + I3(maxsel) + " of these"});
        } else {
            show(1, 0,
                 {line1, "You may select " + I3(maxsel) + t.new_or_old_tail, t.first_old,
                  t.afterwards,
                  t.numbered_head + I3(count + 1) + ", " + I3(count + 2) + t.numbered_tail});
        }
        bool complete = false;
        if (count > 0) {
            int last = 0;
            for (;;) {
                // Help is shown whenever nsel is a multiple of 14, so before every question until
                // a first number is taken, and again at 14, 28 and so on.
                if (nsel % 14 == 0) show(2, 1, {t.help[0], t.help[1], t.help[2]});
                // The proposed answer is the number after the last one typed, or E once that
                // passes count; count 3 and last 3 propose E.
                std::string answer = last + 1 > count ? "E" : std::to_string(last + 1);
                ask_text(t.multi_prompt, answer, status);
                if (status < 0) break;
                const std::size_t first = answer.find_first_not_of(' ');
                const char c = first == std::string::npos ? ' ' : answer[first];
                if (c == 'A' || c == 'a') {
                    // A takes 1 to count while room remains; complete is set only if the list
                    // filled, so new numbers may still be asked for.
                    for (int n = 1; n <= count && nsel < maxsel; ++n) append(n);
                    complete = nsel >= maxsel;
                    break;
                }
                if (c == 'E' || c == 'e') break;
                float r = 0.0f;
                int n = 0;
                int dst = 0;
                bool fits = false;
                DECODE_NUMBER(r, n, std::string_view(answer), dst, &fits);
                if (dst != 0 || !fits) continue;  // not a number: ask again
                // Clamping keeps the next proposal in 1 to count + 1: typing -4 proposes 1, and
                // typing 99 with count 5 proposes E.
                last = std::clamp(n, 0, count + 1);
                if (n >= 1 && n <= count) {
                    append(n);
                    if (nsel >= maxsel) {
                        complete = true;
                        break;
                    }
                } else if (idisp > 0) {
                    put(unit, "         " + t.refused_head + I3(n) + " NOT ACCEPTED");
                }
            }
        } else {
            show(2, 1, {t.no_old});
        }
        if (status >= 0 && !complete && new_allowed) {
            // New numbers follow the existing ones and must fit the table.
            const int r = std::min(maxsel - nsel, maxnum - count);
            if (r < 1) {
                show(1, 0, {t.not_possible_new});
            } else {
                int k = 0;
                ask_int(t.how_many_new, k, 0, r, true, status);
                if (status >= 0)
                    for (int i = 1; i <= k; ++i) append(count + i);
            }
        }
    }
    // The summary is shown only in the multiple form, and after an abort only when something was
    // already selected.
    if (maxsel > 1 && (status >= 0 || nsel > 0)) {
        if (nsel == 0) {
            show(1, 0, {t.none_selected});
        } else {
            show(1, 0, {t.selected});
            if (idisp > 0) write_list(unit, list, nsel);
        }
    }
    // The list keeps whatever was selected before the abort; the caller sees it through nsel
    // together with the negative status.
    if (status < 0) {
        put(unit, "");
        put(unit, "");
        put(unit, "            *** ERROR IN ROUTINE " + t.routine + " ***");
        pause();
    }
}

}  // namespace talvex::edit
