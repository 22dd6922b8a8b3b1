/*
 * Asks the dialogue's questions (yes/no, menus, parameter lists, text lines, file names and
 * pauses) and records the answers. Each question runs the same loop. It prints the prompt unless a
 * macro file is being replayed, reads through DLG_READ_ANSWER (via ask or read_answer) and
 * re-copies switches 1-4 and 11-12 into the caller's arguments. When replaying, it checks the
 * line's identification against the question and hands unusable lines to MACRO_MISMATCH. A "*"
 * answer sends the question to the keyboard. While a macro file is being recorded, the accepted
 * answer is written to it with the question as its identification, so a later replay can match
 * each line to its question.
 */
#include "dialogue/dlg_questions.hpp"

#include <algorithm>
#include <vector>

#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_macro.hpp"
#include "utility/text_words.hpp"
#include "platform/fio/format.hpp"
#include "utility/run_stop.hpp"

namespace talvex {

using namespace dlg_detail;

namespace {

// Widths of the recorded answer field before the " ' " that starts the identification, per
// question kind, so recorded lines line up in the macro file.
constexpr std::size_t YESNO_FIELD = 21;
constexpr std::size_t PARAM_FIELD = 36;
constexpr std::size_t MENU_FIELD = 29;
// Upper limit for the length of a text line; READ_TEXT_LINES clamps line_length to 0..70 with it.
constexpr std::size_t TEXT_LINE_MAX = 70;
// The most words SPLIT_WORDS is asked for on a one-line parameter answer, each word at most 16
// characters.
constexpr int PARAM_LIST_WORDS = 12;
constexpr int PARAM_WORD_LENGTH = 16;
constexpr int MENU_WORDS = 4;
constexpr int MENU_WORD_LENGTH = 16;

// Copies switches 1-4, 11 and 12 into the caller's arguments. It runs after every answer because
// an @-command read in place of an answer may have changed them.
void refresh(int& ifile, int& iresu, ResultUnits& ru) {
    const DlgSwitches& sw = dlg_switches();
    ifile = sw[SW_IFILE];
    iresu = sw[SW_IRESU];
    ru = {sw[SW_RESULT_UNIT], sw[SW_RESULT_UNIT2]};
}

// One answer as the question routines see it.
struct Reply {
    // Status is 0 for an answer, 1 to 9 for a command or comment that was handled (ask again), and
    // 10 for an empty line. Abort is -1 when the question cannot be answered.
    int status = 0;  // of DLG_READ_ANSWER
    int abort = 0;
    int recording_unit = 0;
    std::string line;   // the whole line
    std::string part;   // before the first apostrophe, squeezed
    std::string ident;  // between the first and the second apostrophe, trimmed
    DlgCopies copies;
};

// Returns s with its leading and trailing blanks removed; an all-blank or empty s gives an empty
// string.
std::string trim_both(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return rtrim(s.substr(b));
}

// Reads one answer and splits it at its first two apostrophes. Example: the line "Y  ' Continue?
// '" has its first apostrophe at position 4, so part is squeezed("Y  ") and ident is "Continue?".
// With no apostrophe the whole line is the part.
Reply ask(int force_console, std::string_view question, std::span<const std::string> picks) {
    Reply r;
    // DLG_READ_ANSWER takes the answer's length from answer.size(), so the line is pre-filled with
    // DLG_ANSWER_LENGTH blanks.
    r.line.assign(DLG_ANSWER_LENGTH, ' ');
    int length = 0;
    DLG_READ_ANSWER(force_console, question, r.line, length, picks, r.status, r.copies,
                    r.recording_unit, r.abort);
    int p1 = 0, p2 = 0;
    FIND_CHAR_PAIR(r.line, static_cast<int>(r.line.size()), '\'', p1, p2);
    if (p1 > 0) {
        // FIND_CHAR_PAIR positions are 1-based, so p1 - 1 characters come before the first
        // apostrophe.
        r.part = squeezed(std::string_view(r.line).substr(0, static_cast<std::size_t>(p1 - 1)),
                          r.line.size());
        // Without a second apostrophe the identification runs to the end of the line.
        const std::size_t end = p2 > 0 ? static_cast<std::size_t>(p2 - 1) : r.line.size();
        r.ident = trim_both(std::string_view(r.line).substr(static_cast<std::size_t>(p1),
                                                            end - static_cast<std::size_t>(p1)));
    } else {
        r.part = squeezed(r.line, r.line.size());
    }
    return r;
}

// Answers are written only while a recording macro level is open (switch macro_out 1 and a level
// above 0).
bool recording(const Reply& r) { return r.copies.macro_out == 1 && r.copies.level > 0; }

// The mismatch dialogue for an answer the question cannot take.  Returns
// its status (negative in batch mode); keyboard is set when the user chose
// to answer at the keyboard.
int wrong_input(std::string_view line, std::string_view question, bool& keyboard) {
    int choice = 0, st = 0;
    DlgCopies cc;
    MACRO_MISMATCH(2, line, question, choice, cc, st);
    if (choice == 4) keyboard = true;
    return st;
}

// Identification check of a replayed line.  Returns false when the line is
// not to be used; choice and status as MACRO_MISMATCH leaves them.
bool ident_fits(const Reply& r, std::string_view question, int& choice, int& status) {
    choice = 1;
    if (r.ident.size() <= 2) return true;
    int match = 0;
    MATCH_IDENT(1, r.ident, static_cast<int>(r.ident.size()), question,
                static_cast<int>(question.size()), match);
    if (match == 1) return true;
    DlgCopies c;
    MACRO_MISMATCH(1, r.line, question, choice, c, status);
    return status >= 0 && choice == 1;
}

// A blank plus G15.6 gives 16 characters, the same width as the I16 and padded text fields of
// value_field.
std::string value_field_real(float v) { return " " + fio::edit_G(v, 15, 6); }

// Shows the present value of parameter i in 16 characters. Any type other than 'I' or 'R' is shown
// as text.
std::string value_field(char type, int i, std::span<const float> rv, std::span<const int> iv,
                        std::span<const std::string> tv) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (type == 'I') return fmt_i(iv[k], 16);
    if (type == 'R') return value_field_real(rv[k]);
    return pad(tv[k], 16);
}

// Returns the type letter of parameter i in upper case, so lower-case type strings work too.
char type_of(std::string_view types, int i) {
    char t = types[static_cast<std::size_t>(i)];
    if (t >= 'a' && t <= 'z') t = static_cast<char>(t - 'a' + 'A');
    return t;
}

}  // namespace

// ---------------------------------------------------------------- YESNO --
void YESNO(int& ifile, int& iresu, ResultUnits& result_units, std::string_view question,
           int& default_answer, int& answer, int& status) {
    // Returns the yes/no answer as 1 or 0. A blank, "/" or a refused answer leaves the clamped
    // default; only the first character of the squeezed part counts.
    status = 0;
    refresh(ifile, iresu, result_units);
    default_answer = std::clamp(default_answer, 0, 1);
    // The " (Y)"/" (N)" suffix names the default. The result is cut to 68, so a question squeezed
    // to 66 characters keeps only " (" of it. The prompt shows at most 64 characters.
    std::string q = squeezed(question, 68) + (default_answer == 1 ? " (Y)" : " (N)");
    if (q.size() > 68) q.resize(68);
    static const std::vector<std::string> picks{"YES", "NO"};
    bool keyboard = false;
    bool mark = false;
    answer = default_answer;
    for (;;) {
        // Re-evaluated on each pass: a @-command may start or end a replay, and "*" or mismatch
        // choice 4 forces the console for the rest of this question.
        const bool replaying = dlg_switches()[SW_MACRO_IN] == 1 && !keyboard;
        if (!replaying) {
            say("");
            prompt(" " + q.substr(0, std::min<std::size_t>(64, q.size())) + " :");
        }
        Reply r = ask(keyboard ? 1 : 0, q, picks);
        refresh(ifile, iresu, result_units);
        // An unanswerable question ends the routine only in batch mode; interactively it is asked
        // again.
        if (r.abort < 0 && r.copies.ibatch > 0) {
            status = r.abort;
            return;
        }
        if (r.status >= 1 && r.status <= 9) continue;
        if (replaying) {
            if (r.copies.idisp == 1) {
                say("");
                say(" " + q + " > " + r.part);
            }
            int choice = 1, st = 0;
            if (!ident_fits(r, q, choice, st)) {
                if (st < 0) {
                    status = st;
                    return;
                }
                if (choice == 4) keyboard = true;
                continue;
            }
        }
        const char c = r.part.empty() ? ' ' : r.part[0];
        if (c == '*') {
            // Marked only when typed at the console while recording. The recorded " *" makes a
            // later replay hand this question to the keyboard again.
            if (!replaying && recording(r)) mark = true;
            keyboard = true;
            continue;
        }
        if (c == ' ' || c == '/') {
            answer = default_answer;
        } else if (c == 'Y' || c == 'y') {
            answer = 1;
        } else if (c == 'N' || c == 'n') {
            answer = 0;
        } else {
            answer = default_answer;
            // At the console an unknown letter is silently asked again. In a replay or in batch
            // mode the mismatch dialogue decides, and a negative status ends the routine.
            if (replaying || r.copies.ibatch > 0) {
                const int st = wrong_input(r.line, q, keyboard);
                if (st < 0) {
                    status = st;
                    return;
                }
            }
            continue;
        }
        // The recorded answer is the part as typed (a blank answer as "/"), padded to 21
        // characters, followed by the question as identification.
        if (recording(r)) {
            if (mark)
                record(r.recording_unit, " *" + std::string(20, ' ') + " ' " + q);
            else
                record(r.recording_unit,
                       " " + pad(r.part.empty() ? "/" : r.part, YESNO_FIELD) + " ' " + q);
        }
        refresh(ifile, iresu, result_units);
        return;
    }
}

// ----------------------------------------------------------------- MENU --
void MENU(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading, int n,
          std::span<const std::string> items, int kind, int& choice, int& status) {
    // Shows a numbered menu and returns the chosen number in choice. Numbers run 1..n for the
    // items, plus 0 (Return) or 99 (Terminate) depending on kind. Choice on entry is the default
    // only if it is one of the offered numbers.
    refresh(ifile, iresu, result_units);
    dlg_switches()[SW_SILENT] = 0;
    // Items beyond the span are never shown, so n cannot reach past items.
    n = std::clamp(n, 0, static_cast<int>(items.size()));
    struct Alt {
        int number;
        std::string text;
    };
    std::vector<Alt> alts;
    if (kind == MENU_WITH_RETURN) alts.push_back({0, "Return"});
    for (int i = 0; i < n; ++i) alts.push_back({i + 1, rtrim(items[static_cast<std::size_t>(i)])});
    if (kind == MENU_WITH_TERMINATE) alts.push_back({99, "Terminate"});
    std::vector<std::string> picks;
    for (const auto& a : alts) picks.push_back(a.text);
    const std::string head = squeezed(heading, 70);
    const std::string shown_head = head.substr(0, std::min<std::size_t>(64, head.size()));
    auto offered = [&](int number) {
        return std::any_of(alts.begin(), alts.end(), [&](const Alt& a) { return a.number == number; });
    };
    // A default of -1 means none: an empty answer is then asked again without a message.
    int def = offered(choice) ? choice : -1;
    bool show = true;
    bool keyboard = false;
    bool mark = false;

    for (;;) {
        const DlgSwitches& sw = dlg_switches();
        const bool replaying = sw[SW_MACRO_IN] == 1 && !keyboard;
        // The menu is drawn at the start and again after status 2 (a command that filled the
        // screen). During a replay it is drawn only when the display switch is on.
        if (show && (!replaying || sw[SW_IDISP] == 1)) {
            DLG_WRITE_LINE("CLEAR", con_out(), " ");
            say("");
            say(" I->  " + shown_head);
            say(" I");
            for (const auto& a : alts)
                say(" I     " + fmt_i(a.number, 2) + " : " +
                    a.text.substr(0, std::min<std::size_t>(64, a.text.size())));
            say(" I");
        }
        show = false;
        const std::string prompt_text =
            def >= 0 ? " I->  Select option (" + fmt_i(def, 3) + " ) " : " I->  Select option ";
        if (!replaying) prompt(prompt_text + ":");
        Reply r = ask(keyboard ? 1 : 0, head, picks);
        refresh(ifile, iresu, result_units);
        if (r.abort < 0 && r.copies.ibatch > 0) {
            status = r.abort;
            return;
        }
        if (r.status == 2) show = true;
        if (r.status >= 1 && r.status <= 9) continue;
        if (replaying) {
            if (r.copies.idisp == 1) say(prompt_text + "> " + r.part);
            int ch = 1, st = 0;
            if (!ident_fits(r, head, ch, st)) {
                if (st < 0) {
                    status = st;
                    return;
                }
                if (ch == 4) keyboard = true;
                continue;
            }
        }
        std::vector<std::string> words;
        int count = 0;
        int len = static_cast<int>(r.part.size());
        // At most 4 words of 16 characters are split from the answer.
        SPLIT_WORDS(r.part, len, words, count, MENU_WORDS, MENU_WORD_LENGTH);
        int chosen = -1;
        if (count == 0) {
            if (def < 0) continue;
            chosen = def;
        } else if (count == 1 && rtrim(words[0]) == "*") {
            if (!replaying && recording(r)) mark = true;
            keyboard = true;
            continue;
        } else {
            float rv = 0.0f;
            int iv = 0, st = 0;
            bool fits = false;
            std::string w0 = words[0];
            // A single word is first tried as a number. A number that decodes and fits is taken
            // only if it is offered; it is not matched as text, so "7" on a 5-item menu is
            // refused.
            if (count == 1) DECODE_NUMBER(rv, iv, w0, MENU_WORD_LENGTH, st, &fits);
            if (count == 1 && st == 0 && fits) {
                if ((iv >= 1 && iv <= n) || (iv == 0 && kind == MENU_WITH_RETURN) ||
                    (iv == 99 && kind == MENU_WITH_TERMINATE))
                    chosen = iv;
            } else {
                // Several words, or one word that is not a number, are matched against every
                // alternative's text. MATCH_WORDS splits the answer only on the first call and
                // reuses those words after that. Matching more than one alternative is refused as
                // not unique.
                int matches = 0;
                bool split = true;
                for (const auto& a : alts) {
                    int m = 0;
                    MATCH_WORDS(split ? 1 : 0, r.part, static_cast<int>(r.part.size()), a.text,
                                static_cast<int>(a.text.size()), m);
                    split = false;
                    if (m == 1) {
                        ++matches;
                        chosen = a.number;
                    }
                }
                if (matches > 1) {
                    say("");
                    say(" ** Input to routine MENU is NOT unique **");
                    chosen = -1;
                }
            }
        }
        // A refused answer in a replay goes to the mismatch dialogue. At the console it is
        // reported, and the default is dropped so an empty answer no longer picks it. Batch level
        // 2 or more stops the run; batch level 1 returns status -1.
        if (chosen < 0) {
            if (replaying) {
                int ch = 0, st = 0;
                DlgCopies cc;
                MACRO_MISMATCH(2, r.line, head, ch, cc, st);
                if (st < 0) {
                    status = st;
                    return;
                }
                if (ch == 4) keyboard = true;
                continue;
            }
            say("");
            say(" ****  ERROR  ***  INPUT NOT ACCEPTED.");
            say(" " + r.part);
            def = -1;
            if (r.copies.ibatch >= 2) stop_run(EXIT_FAILURE_END, "menu answer refused in batch mode");
            if (r.copies.ibatch == 1) {
                status = -1;
                return;
            }
            continue;
        }
        choice = chosen;
        if (recording(r)) {
            if (mark) {
                record(r.recording_unit, " *" + std::string(28, ' ') + " ' " + head);
            } else {
                // The alternative's text is recorded, not its number, even when the user typed a
                // number; a replay then matches it through MATCH_WORDS.
                std::string text;
                for (const auto& a : alts)
                    if (a.number == chosen) text = a.text;
                record(r.recording_unit, " " + pad(text, MENU_FIELD) + " ' " + head);
            }
        }
        // The menu is cleared from the console before returning.
        DLG_WRITE_LINE("CLEAR", con_out(), " ");
        refresh(ifile, iresu, result_units);
        return;
    }
}

// ------------------------------------------------------ READ_PARAMETERS --
namespace {

// Views of the caller's arrays: ranges holds the (low, high) pair of parameter k at 2k and 2k+1,
// and only the value array of each parameter's type is used.
struct ParamSet {
    std::string_view types;
    std::span<const std::string> names;
    std::span<const float> ranges;
    std::span<float> rv;
    std::span<int> iv;
    std::span<std::string> tv;
};

// A title under 37 characters shares the prompt line, padded to 36. A longer title gets a line of
// its own when write_long is set, and the prompt line then starts with 37 blanks so values stay in
// the same column.
std::string prompt_lines(const std::string& title, const std::string& tail, bool write_long) {
    if (title.size() < 37) return " " + pad(title, 36) + tail;
    if (write_long) say(" " + title);
    return std::string(37, ' ') + tail;
}

void range_warning(int i, float lo, float hi) {
    say(" ** WARNING ** ");
    say(" Valid range of parameter" + fmt_i(i + 1, 3) + " is (" + fio::edit_G(lo, 15, 6) + " ," +
        fio::edit_G(hi, 15, 6) + " )");
}

// A word of a parameter answer as the parameters take it: its first 16
// characters.
std::string param_word(std::string_view word) {
    return rtrim(word.substr(0, std::min<std::size_t>(PARAM_WORD_LENGTH, word.size())));
}

// Evaluates one word (whole, as typed) for parameter i.  Returns 0
// accepted, 1 not a number, 2 out of range, 3 a file name longer than its
// field (warnings written).  kept tells a "/" (present value).
int evaluate(const ParamSet& p, int i, const std::string& word_in, bool& kept, float& r, int& iv,
             std::string& tv) {
    const char t = type_of(p.types, i);
    // A file name is never cut: the cut name would be another file.
    const std::string word = t == 'F' ? rtrim(word_in) : param_word(word_in);
    const std::size_t k = static_cast<std::size_t>(i);
    const float lo = p.ranges[2 * k], hi = p.ranges[2 * k + 1];
    const bool check = dlg_switches()[SW_IRCK] == 1;
    // "/" must be the whole word; "/x" is read as a number and fails.
    kept = word == "/";
    if (t == 'F' && !kept && word.size() > static_cast<std::size_t>(PARAM_WORD_LENGTH)) {
        say_file_name_too_long(word, PARAM_WORD_LENGTH);
        return 3;
    }
    if (t == 'C' || t == 'F') {
        tv = kept ? p.tv[k] : word;
        return 0;
    }
    double value;
    if (kept) {
        // The size guards keep a kept value of a parameter whose array is short from reading past
        // it; 0 is used instead.
        r = p.rv.size() > k ? p.rv[k] : 0.0f;
        iv = p.iv.size() > k ? p.iv[k] : 0;
        value = t == 'I' ? static_cast<double>(iv) : static_cast<double>(r);
    } else {
        std::string w = word;
        int st = 0;
        bool fits = false;
        float rr = 0.0f;
        int ii = 0;
        DECODE_NUMBER(rr, ii, w, w.empty() ? 1 : static_cast<int>(w.size()), st, &fits);
        // An empty word (such as from ",") fails to decode, as does a value that does not fit an
        // integer for type 'I'.
        if (word.empty() || st != 0 || (t == 'I' && !fits)) return 1;
        r = rr;
        iv = ii;
        value = t == 'I' ? static_cast<double>(ii) : static_cast<double>(rr);
    }
    if (check && (value < lo || value > hi)) {
        if (kept) {
            say(" ** WARNING ** ");
            say(" Illegal value of par.: " + rtrim(p.names[k]));
            say(" Present value: " + value_field(t, i, p.rv, p.iv, p.tv));
            say(" Valid range of parameter" + fmt_i(i + 1, 3) + " is (" +
                fio::edit_G(lo, 15, 6) + " ," + fio::edit_G(hi, 15, 6) + " )");
        } else {
            range_warning(i, lo, hi);
        }
        return 2;
    }
    return 0;
}

// kept starts true, so an entry no answer reached leaves the caller's value unchanged.
struct NewValue {
    bool kept = true;
    float r = 0.0f;
    int i = 0;
    std::string t;
};

// An answer wider than the 36-character field is written on its own line ending in the
// continuation " &". The identification follows on the next line, indented 37 blanks so it sits in
// the usual column.
void record_param(int unit, const std::string& answer, const std::string& ident) {
    if (answer.size() > PARAM_FIELD) {
        record(unit, " " + answer + " &");
        record(unit, std::string(37, ' ') + " ' " + ident);
    } else {
        record(unit, " " + pad(answer, PARAM_FIELD) + " ' " + ident);
    }
}

// Asks parameter i by itself.  Returns the status (0 or negative).
int ask_single(const ParamSet& p, int i, bool alone, int& ifile, int& iresu, ResultUnits& ru,
               NewValue& out) {
    const std::size_t k = static_cast<std::size_t>(i);
    const char t = type_of(p.types, i);
    const std::string name = squeezed(p.names[k], 70);
    bool keyboard = false, mark = false;
    for (;;) {
        const bool replaying = dlg_switches()[SW_MACRO_IN] == 1 && !keyboard;
        const std::string value_part = " ( " + value_field(t, i, p.rv, p.iv, p.tv) + " ) ";
        if (!replaying) {
            if (alone) say("");
            prompt(prompt_lines(name, value_part + ":", true));
        }
        Reply r = ask(keyboard ? 1 : 0, name, {});
        refresh(ifile, iresu, ru);
        if (r.abort < 0 && r.copies.ibatch > 0) return r.abort;
        if (r.status >= 1 && r.status <= 9) continue;
        if (replaying) {
            if (r.copies.idisp == 1) say(prompt_lines(name, value_part + ">", true) + " " + r.part);
            int ch = 1, st = 0;
            if (!ident_fits(r, name, ch, st)) {
                if (st < 0) return st;
                if (ch == 4) keyboard = true;
                continue;
            }
        }
        // Words whole: evaluate takes what each parameter takes of them.
        std::vector<std::string> words;
        int count = 0;
        int len = static_cast<int>(r.part.size());
        // One word of up to DLG_ANSWER_LENGTH characters is split, so evaluate sees the word
        // whole; a file name longer than 16 characters can then be refused rather than cut.
        SPLIT_WORDS(r.part, len, words, count, 1, static_cast<int>(DLG_ANSWER_LENGTH));
        // An empty answer means "/", keeping the present value.
        std::string word = count == 0 ? "/" : param_word(words[0]);
        if (word == "*") {
            if (!replaying && recording(r)) mark = true;
            keyboard = true;
            continue;
        }
        if (count > 0 && word.empty()) word = "";  // ",": an empty word
        NewValue v;
        const int e = evaluate(p, i, count == 0 ? std::string("/") : words[0], v.kept, v.r, v.i, v.t);
        if (e != 0) {
            // Not a number: the mismatch dialogue decides while a macro file
            // is used; at the console alone, as out of range, the question
            // is refused and asked again.
            const bool macro_in_use = r.copies.level > 0;
            if (e == 1 && !replaying && r.copies.ibatch == 0 && !macro_in_use) {
                say(" ** WARNING ** ");
                say(" Not a number: " + param_word(words[0]));
                continue;
            }
            // In a replay, in batch mode or while a macro level is open, any failure goes to the
            // mismatch dialogue. At the console, out-of-range values and overlong names are asked
            // again after the warnings evaluate already wrote.
            if (e == 1 || replaying || r.copies.ibatch > 0) {
                const int st = wrong_input(r.line, name, keyboard);
                if (st < 0) return st;
            }
            continue;
        }
        if (recording(r)) {
            if (mark)
                record(r.recording_unit, " *" + std::string(35, ' ') + " ' " + name);
            else
                record_param(r.recording_unit, count == 0 ? std::string("/") : r.part, name);
        }
        out = v;
        return 0;
    }
}

}  // namespace

// Fills the caller's arrays with n parameters of type 'I', 'R', 'C' or 'F'. They are asked as one
// line of n words, or one by one when n is 1, after "!", after a wrong word count or after any
// refused word. Status 10 means no value changed, 0 means at least one did, and a negative status
// means abort.
void READ_PARAMETERS(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading,
                     int n, std::string_view types, std::span<const std::string> names,
                     std::span<const float> ranges, std::span<float> real_values,
                     std::span<int> int_values, std::span<std::string> text_values, int& status) {
    status = 10;
    refresh(ifile, iresu, result_units);
    dlg_switches()[SW_SILENT] = 0;
    if (n < 1) return;
    // The caller's arrays must hold every parameter asked for.
    const std::size_t un = static_cast<std::size_t>(n);
    // Each parameter needs a type letter, a name and two range bounds. Each also needs a slot in
    // the value array of its type; an unknown type fails the check.
    bool fits = types.size() >= un && names.size() >= un && ranges.size() >= 2 * un;
    for (std::size_t k = 0; fits && k < un; ++k) {
        const char t = type_of(types, static_cast<int>(k));
        if (t == 'I')
            fits = int_values.size() > k;
        else if (t == 'R')
            fits = real_values.size() > k;
        else if (t == 'C' || t == 'F')
            fits = text_values.size() > k;
        else
            fits = false;
    }
    if (!fits) {
        say(" *** ERROR IN ROUTINE READ_PARAMETERS: " + fmt_i(n, 3) +
            " parameters do not fit the argument arrays");
        status = -1;
        return;
    }
    const ParamSet p{types, names, ranges, real_values, int_values, text_values};
    std::vector<NewValue> values(un);
    bool one_by_one = n == 1;
    const std::string head = squeezed(heading, 70);

    if (!one_by_one) {
        bool keyboard = false, mark = false;
        for (;;) {
            const bool replaying = dlg_switches()[SW_MACRO_IN] == 1 && !keyboard;
            // The list question shows only the heading; the user types all n values on one line.
            if (!replaying) prompt(prompt_lines(head, " :", true));
            Reply r = ask(keyboard ? 1 : 0, head, {});
            refresh(ifile, iresu, result_units);
            if (r.abort < 0 && r.copies.ibatch > 0) {
                status = r.abort;
                return;
            }
            if (r.status >= 1 && r.status <= 9) continue;
            if (replaying) {
                if (r.copies.idisp == 1) say(prompt_lines(head, " >", true) + " " + r.part);
                int ch = 1, st = 0;
                if (!ident_fits(r, head, ch, st)) {
                    if (st < 0) {
                        status = st;
                        return;
                    }
                    if (ch == 4) keyboard = true;
                    continue;
                }
            }
            std::vector<std::string> words;
            int count = 0;
            int len = static_cast<int>(r.part.size());
            SPLIT_WORDS(r.part, len, words, count, PARAM_LIST_WORDS, static_cast<int>(DLG_ANSWER_LENGTH));
            if (count == 1 && rtrim(words[0]) == "*") {
                if (!replaying && recording(r)) mark = true;
                keyboard = true;
                continue;
            }
            // "!" asks for the parameters one at a time. Recording " !" makes a replay of this
            // question do the same.
            if (count == 1 && rtrim(words[0]) == "!") {
                // Recorded as answered one by one: ask them so again.
                if (recording(r))
                    record(r.recording_unit, " !" + std::string(28, ' ') + " ' " + head);
                one_by_one = true;
                break;
            }
            // A wrong word count goes to the one-by-one questions. The warning is skipped for an
            // empty answer and during a replay.
            bool ok = count == n;
            if (!ok) {
                if (count > 0 && !replaying) {
                    say("");
                    say(" ** WARNING ** " + fmt_i(n, 3) + " input parameters are required");
                }
            } else {
                // All n words are evaluated, so every warning is shown at once. A single refusal
                // sends the whole list to one-by-one questions, each of which overwrites its entry
                // in values.
                for (int i = 0; i < n; ++i) {
                    NewValue& v = values[static_cast<std::size_t>(i)];
                    if (evaluate(p, i, words[static_cast<std::size_t>(i)], v.kept, v.r, v.i, v.t) != 0)
                        ok = false;
                }
            }
            if (ok) {
                if (recording(r)) {
                    if (mark)
                        record(r.recording_unit, " *" + std::string(35, ' ') + " ' " + head);
                    else
                        record_param(r.recording_unit, r.part, head);
                }
                break;
            }
            // Recorded as " !" so a replay of this line also goes one by one and finds the single
            // answers that follow.
            if (recording(r)) record(r.recording_unit, " !" + std::string(28, ' ') + " ' " + head);
            one_by_one = true;
            break;
        }
    }
    if (one_by_one) {
        for (int i = 0; i < n; ++i) {
            // Every parameter is asked again here, including those whose list word was accepted.
            const int st = ask_single(p, i, n == 1, ifile, iresu, result_units, values[static_cast<std::size_t>(i)]);
            if (st < 0) {
                status = st;
                return;
            }
        }
    }
    // The caller's arrays change only now, after every parameter was accepted; an abort on the way
    // leaves them as they were.
    for (int i = 0; i < n; ++i) {
        const NewValue& v = values[static_cast<std::size_t>(i)];
        if (v.kept) continue;
        const std::size_t k = static_cast<std::size_t>(i);
        const char t = type_of(types, i);
        if (t == 'I')
            int_values[k] = v.i;
        else if (t == 'R')
            real_values[k] = v.r;
        else
            text_values[k] = v.t;
        status = 0;
    }
    refresh(ifile, iresu, result_units);
}

// ------------------------------------------------------ READ_TEXT_LINES --
namespace {
// Asks n lines of text, showing each stored line as "Old" and reading its replacement as "New". An
// empty answer or "/" keeps a line. Longer text is cut to len, or refused when refuse_long is set
// (file names). The lines are recorded without identification.
void read_text_lines(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading, int n,
                     int line_length, std::span<std::string> lines, int& status, bool refuse_long) {
    status = 0;
    refresh(ifile, iresu, result_units);
    n = std::clamp(n, 0, static_cast<int>(lines.size()));
    const std::size_t len =
        static_cast<std::size_t>(std::clamp(line_length, 0, static_cast<int>(TEXT_LINE_MAX)));
    const DlgSwitches& sw = dlg_switches();
    // The heading and ruler are left out only during a replay with display off.
    if (!(sw[SW_MACRO_IN] == 1 && sw[SW_IDISP] == 0)) {
        say("");
        say(" " + squeezed(heading, 64));
        say(std::string(9, ' ') + std::string(len, '-'));
    }
    // Declared outside the loop over lines, so the cut warning appears at most once per call.
    bool cut_said = false;
    for (int k = 1; k <= n; ++k) {
        std::string& stored = lines[static_cast<std::size_t>(k - 1)];
        bool keyboard = false, mark = false;
        for (;;) {
            const bool replaying = dlg_switches()[SW_MACRO_IN] == 1 && !keyboard;
            if (!replaying) {
                say(" Old" + fmt_i(k, 2) + "  (" + pad(stored, static_cast<std::size_t>(std::max(line_length, 0))) + ")");
                prompt(" New" + fmt_i(k, 2) + " :");
            }
            Reply r;
            r.line.assign(DLG_ANSWER_LENGTH, ' ');
            int alen = 0;
            // With text_line set, a replayed closed text comes back exactly as typed, so leading
            // "@", "&", "!" or apostrophes in it stay text.
            dlg_detail::read_answer(keyboard ? 1 : 0, heading, r.line, alen, {}, r.status, r.copies,
                                    r.recording_unit, r.abort, true);
            refresh(ifile, iresu, result_units);
            if (r.abort < 0 && r.copies.ibatch > 0) {
                status = r.abort;
                return;
            }
            if (r.status >= 1 && r.status <= 9) continue;
            // A text line has no identification: the whole line is the text.
            const std::string text = trim_both(r.line);
            if (replaying && r.copies.idisp == 1) say(" Txt" + fmt_i(k, 2) + " > " + text);
            if (text == "*") {
                if (!replaying && recording(r)) mark = true;
                keyboard = true;
                continue;
            }
            const bool keep = text.empty() || text == "/";
            if (!keep && refuse_long && text.size() > len) {
                // A file name is never cut: the cut name would be another file.
                say_file_name_too_long(text, static_cast<int>(len));
                if (replaying || r.copies.ibatch > 0) {
                    const int st = wrong_input(r.line, heading, keyboard);
                    if (st < 0) {
                        status = st;
                        return;
                    }
                }
                continue;
            }
            if (!keep && text.size() > len && !cut_said) {
                // Said once per question: the text keeps what fits.
                say(" ** WARNING ** Text longer than" + fmt_i(static_cast<long long>(len), 3) +
                    " characters: cut to \"" + text.substr(0, len) + "\"");
                cut_said = true;
            }
            if (!keep) {
                std::string t = pad(text, len);
                // A ">" in the first two columns is blanked before storing.
                for (std::size_t j = 0; j < 2 && j < t.size(); ++j)
                    if (t[j] == '>') t[j] = ' ';
                stored = pad(t, static_cast<std::size_t>(std::max(line_length, 0)));
            }
            if (recording(r)) {
                if (mark)
                    record(r.recording_unit, " *");
                else if (keep)
                    record(r.recording_unit, " /");
                else if (dlg_detail::closed_text_needed(rtrim(stored)))
                    record(r.recording_unit, dlg_detail::closed_text(rtrim(stored)));
                else
                    record(r.recording_unit, " " + rtrim(stored));
            }
            break;
        }
    }
    refresh(ifile, iresu, result_units);
}
}  // namespace

// Reads n text lines; texts longer than line_length (at most 70) are cut.
void READ_TEXT_LINES(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading,
                     int n, int line_length, std::span<std::string> lines, int& status) {
    read_text_lines(ifile, iresu, result_units, heading, n, line_length, lines, status, false);
}

// Reads one file name into name; a name longer than line_length is refused, not cut.
void READ_FILE_NAME(int& ifile, int& iresu, ResultUnits& result_units, std::string_view heading,
                    int line_length, std::string& name, int& status) {
    read_text_lines(ifile, iresu, result_units, heading, 1, line_length, std::span<std::string>(&name, 1), status,
                    true);
}

// Reports a refused file name together with the limit it exceeded.
void say_file_name_too_long(std::string_view name, int limit) {
    say(" ** File name longer than " + std::to_string(limit) + " characters, not accepted: " + std::string(name));
}

// ---------------------------------------------------------------- pauses --
void PRESS_RETURN(int& ifile, int& iresu, ResultUnits& result_units, int show_prompt,
                  int& status) {
    // Waits only when switch IWAIT is 1 and batch mode is off; otherwise it returns at once. Any
    // answer continues, and the console is cleared after it.
    refresh(ifile, iresu, result_units);
    const DlgSwitches& sw = dlg_switches();
    if (sw[SW_IWAIT] != 1 || sw[SW_IBATCH] != 0) return;
    static const std::vector<std::string> picks{"CONTINUE"};
    for (;;) {
        if (show_prompt != 0) prompt(" Press <return> to continue :");
        // Always reads from the console (force_console 1), even while a macro file is replayed, so
        // replays still pause.
        Reply r = ask(1, "Press <return> to continue", picks);
        refresh(ifile, iresu, result_units);
        if (r.abort < 0 && r.copies.ibatch > 0) {
            status = r.abort;
            return;
        }
        if (r.status >= 1 && r.status <= 9) continue;
        break;
    }
    DLG_WRITE_LINE("CLEAR", con_out(), " ");
}

// Pauses under the same switches as PRESS_RETURN, but reads one 30-character line straight from
// input_unit through KOLPRL. It bypasses the answer reader, so no @-commands, macro replay or
// recording apply. A read error or end of file just ends the pause.
void GRTC(int input_unit, int output_unit, int show_prompt) {
    const DlgSwitches& sw = dlg_switches();
    if (sw[SW_IWAIT] != 1 || sw[SW_IBATCH] != 0) return;
    if (show_prompt == 1) DLG_WRITE_LINE("$", output_unit, " Press <return> to continue     :");
    std::string line(30, ' ');
    int st = 0;
    KOLPRL(input_unit, line, st);
    // Non-blank typed text is echoed as ignored only when the prompt was shown.
    if (show_prompt == 1 && st == 0 && !rtrim(line).empty()) {
        DLG_WRITE_LINE(" ", output_unit, "     The following input ignored:");
        DLG_WRITE_LINE(" ", output_unit, " " + line);
    }
}

// Prints the first number_of_lines lines (no more than lines holds), each after one blank, between
// the requested blank lines. Nothing is printed during a replay with display off.
void PRINT_TEXT_BLOCK(int blank_before, int blank_after, int number_of_lines,
                      std::span<const std::string> lines) {
    const DlgSwitches& sw = dlg_switches();
    if (sw[SW_MACRO_IN] == 1 && sw[SW_IDISP] == 0) return;
    for (int i = 0; i < blank_before; ++i) say("");
    const int n = std::clamp(number_of_lines, 0, static_cast<int>(lines.size()));
    for (int i = 0; i < n; ++i) say(" " + rtrim(lines[static_cast<std::size_t>(i)]));
    for (int i = 0; i < blank_after; ++i) say("");
}

// Passes a brace list to PRINT_TEXT_BLOCK with its own size as the line count.
void text_block(int blank_before, int blank_after, std::initializer_list<std::string> lines) {
    PRINT_TEXT_BLOCK(blank_before, blank_after, static_cast<int>(lines.size()),
                     std::span<const std::string>(lines.begin(), lines.size()));
}

}  // namespace talvex
