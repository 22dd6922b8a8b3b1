/*
 * Wraps the dialogue's parameter, yes/no, menu and pause calls so each editor question handles one
 * value: the caller's value goes in as the default and comes back only on a non-negative status.
 * Every call passes the same ifile, iresu and ru of its Questions object.
 */
#include "menus/modify_questions.hpp"

#include <vector>

#include "dialogue/dialogue.hpp"
#include "platform/fio/format.hpp"

namespace talvex::modify {

std::string screen_heading(std::string_view name) {
    // The name is cut or blank-padded to 53 characters before the program name, e.g. the
    // 23-character DP editor name gets 30 blanks.
    std::string h(name.substr(0, 53));
    h.resize(53, ' ');
    return h + "TALVEX";
}

void say(std::string_view text) { DLG_WRITE_LINE(" ", DLG_GET_SWITCH(SW_CON_OUT), text); }

void write_out(int unit, std::string_view text) { DLG_WRITE_LINE(" ", unit, text); }

int Questions::real(std::string_view name, float& value, float lo, float hi) {
    const std::vector<std::string> names{std::string(name)};
    float r[1] = {value};
    int iv[1] = {0};
    std::string tv[1];
    const float range[2] = {lo, hi};
    int st = 0;
    READ_PARAMETERS(ifile, iresu, ru, name, 1, "R", names, range, r, iv, tv, st);
    // Status 10 copies back too, which returns the default unchanged.
    if (st >= 0) value = r[0];
    return st;
}

int Questions::integer(std::string_view name, int& value, int lo, int hi) {
    const std::vector<std::string> names{std::string(name)};
    float r[1] = {0.0f};
    int iv[1] = {value};
    std::string tv[1];
    const float range[2] = {static_cast<float>(lo), static_cast<float>(hi)};
    int st = 0;
    READ_PARAMETERS(ifile, iresu, ru, name, 1, "I", names, range, r, iv, tv, st);
    if (st >= 0) value = iv[0];
    return st;
}

int Questions::guarded_integer(std::string_view name, int& value, int lo, int hi) {
    for (;;) {
        int v = value;
        const int st = integer(name, v, lo, hi);
        if (st < 0) return st;
        // Checked here as well because the dialogue's own range check can be switched off; with
        // limits 1 to 5, an answer of 7 leaves value as it was.
        if (v >= lo && v <= hi) {
            value = v;
            return st;
        }
        say(" ** WARNING ** ");
        say(" Valid range of parameter  1 is (" + fio::edit_G(static_cast<float>(lo), 15, 6) + " ," +
            fio::edit_G(static_cast<float>(hi), 15, 6) + " )");
        // Outside batch mode and macro replay the loop asks again; otherwise -1 ends the question
        // with value unchanged.
        const bool console = DLG_GET_SWITCH(SW_IBATCH) == 0 && DLG_GET_SWITCH(SW_MACRO_IN) != 1;
        if (!console) return -1;
    }
}

int Questions::yesno(std::string_view question, int default_answer, int& answer) {
    int st = 0;
    int def = default_answer;
    int a = def;
    YESNO(ifile, iresu, ru, question, def, a, st);
    if (st >= 0) answer = a;
    return st;
}

int Questions::menu(std::string_view title, std::span<const std::string> items, int& choice) {
    int st = 0;
    MENU(ifile, iresu, ru, title, static_cast<int>(items.size()), items, MENU_WITH_RETURN, choice, st);
    return st;
}

void Questions::press_return() {
    int st = 0;
    PRESS_RETURN(ifile, iresu, ru, 1, st);
}

}  // namespace talvex::modify
