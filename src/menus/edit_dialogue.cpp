// Question helpers of the model editors.
#include "menus/edit_dialogue.hpp"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex::edit {

namespace {

// The file number, result unit and units shared by every dialogue call in the helpers below, so
// all questions go through the same three values.
int g_ifile = 0, g_iresu = 0;
ResultUnits g_units{0, 0};

// The range warning of the dialogue, for an answer that a guard refuses
// while the dialogue's own range check is off.
void guard_warning(double lo, double hi) {
    dlg_detail::say(" ** WARNING ** ");
    // Each helper asks a single value, so the warning always names parameter 1.
    dlg_detail::say(" Valid range of parameter" + dlg_detail::fmt_i(1, 3) + " is (" +
                    fio::edit_G(lo, 15, 6) + " ," + fio::edit_G(hi, 15, 6) + " )");
}

}  // namespace

void ask_int(std::string_view question, int& value, int lo, int hi, bool guard, int& status) {
    const std::array<std::string, 1> names{std::string(question)};
    const std::array<float, 2> ranges{static_cast<float>(lo), static_cast<float>(hi)};
    // Loops until an answer passes the guard; each pass starts again from the caller's value as
    // the default, so a refused answer is never offered back as the default.
    for (;;) {
        std::array<float, 1> r{0.0f};
        std::array<int, 1> iv{value};
        std::array<std::string, 1> tv{};
        status = 0;
        READ_PARAMETERS(g_ifile, g_iresu, g_units, question, 1, "I", names, ranges, r, iv, tv,
                        status);
        // On an abort the function returns before value is written, so the caller keeps its old
        // value.
        if (status < 0) return;
        // With lo 1, hi 50 and guard set, an answer of 60 prints the range warning and asks again;
        // without guard the dialogue's answer is taken as it comes.
        if (guard && (iv[0] < lo || iv[0] > hi)) {
            guard_warning(lo, hi);
            continue;
        }
        value = iv[0];
        // Reset so that callers see status 0 for every accepted answer, whatever non-negative
        // value the dialogue left.
        status = 0;
        return;
    }
}

void ask_real(std::string_view question, float& value, float lo, float hi, bool guard,
              int& status) {
    const std::array<std::string, 1> names{std::string(question)};
    const std::array<float, 2> ranges{lo, hi};
    for (;;) {
        std::array<float, 1> r{value};
        std::array<int, 1> iv{0};
        std::array<std::string, 1> tv{};
        status = 0;
        READ_PARAMETERS(g_ifile, g_iresu, g_units, question, 1, "R", names, ranges, r, iv, tv,
                        status);
        if (status < 0) return;
        // Written as a negated range test so that a NaN answer also fails the guard and is asked
        // again.
        if (guard && !(r[0] >= lo && r[0] <= hi)) {
            guard_warning(lo, hi);
            continue;
        }
        value = r[0];
        status = 0;
        return;
    }
}

// Text is asked once, with no guard and a zero range.
void ask_text(std::string_view question, std::string& value, int& status) {
    const std::array<std::string, 1> names{std::string(question)};
    const std::array<float, 2> ranges{0.0f, 0.0f};
    std::array<float, 1> r{0.0f};
    std::array<int, 1> iv{0};
    std::array<std::string, 1> tv{value};
    status = 0;
    READ_PARAMETERS(g_ifile, g_iresu, g_units, question, 1, "C", names, ranges, r, iv, tv, status);
    if (status < 0) return;
    value = tv[0];
    status = 0;
}

void ask_yesno(std::string_view question, int default_answer, int& answer, int& status) {
    int def = default_answer;
    int a = def;
    status = 0;
    // YESNO works on copies, so answer is only written when the question was not aborted.
    YESNO(g_ifile, g_iresu, g_units, question, def, a, status);
    if (status >= 0) answer = a;
}

void ask_menu(std::string_view heading, std::initializer_list<const char*> items, int kind,
              int& choice, int& status) {
    std::vector<std::string> texts;
    for (const char* t : items) texts.emplace_back(t);
    status = 0;
    // Unlike the other helpers, status is passed on exactly as MENU leaves it.
    MENU(g_ifile, g_iresu, g_units, heading, static_cast<int>(texts.size()), texts, kind, choice,
         status);
}

void show(int before, int after, std::initializer_list<std::string> lines) {
    const std::vector<std::string> v(lines);
    PRINT_TEXT_BLOCK(before, after, static_cast<int>(v.size()), v);
}

void pause() {
    int status = 0;
    // The status of the pause is discarded.
    PRESS_RETURN(g_ifile, g_iresu, g_units, 1, status);
}

void put(int unit, std::string_view text) {
    // All error and warning lines of the segment code go through here, so a negative UNIT silences
    // them.
    if (unit >= 0) fio::write_line(unit, text);
}

}  // namespace talvex::edit
