/*
 * Reads one answer per question from the console or from a replayed macro file, handling
 * continuation lines, closed texts, comments and @-commands, and checks recorded identifiers
 * against the questions they answer. Macro levels are numbered from 1, each on its own unit, and
 * per-level data sits in one static table that reset_dialogue clears with the switches, line state
 * and match memories. After anything that can change the switches (a close, an @-command, a
 * mismatch reply) the caller's DlgCopies snapshot is refreshed from dlg_copies.
 */
#include <algorithm>
#include <vector>

#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_macro.hpp"
#include "utility/text_words.hpp"
#include "platform/fio/fio.hpp"
#include "utility/run_stop.hpp"

namespace talvex {

namespace dlg_detail {

// Right-aligns value in w columns; a value needing more than w characters prints as w asterisks,
// e.g. fmt_i(1234567, 6) gives "******".
std::string fmt_i(long long value, int w) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

int con_out() { return dlg_switches()[SW_CON_OUT]; }
int con_in() { return dlg_switches()[SW_CON_IN]; }
void say(std::string_view text) { DLG_WRITE_LINE(" ", con_out(), text); }
void prompt(std::string_view text) { DLG_WRITE_LINE("$", con_out(), text); }
void record(int unit, std::string_view text) { DLG_WRITE_LINE(" ", unit, text); }

}  // namespace dlg_detail

using namespace dlg_detail;

namespace {

// Words of the identification split by the last MATCH_IDENT / MATCH_WORDS
// call with split 1 (kept for calls with split 0).
struct MatchMemory {
    std::vector<std::string> words;
    int count = 0;
};
MatchMemory& ident_memory() {
    static MatchMemory m;
    return m;
}
MatchMemory& words_memory() {
    static MatchMemory m;
    return m;
}

constexpr int MATCH_MAX_WORDS = 5;
constexpr int MATCH_WORD_LENGTH = 8;

std::string word_text(const std::string& w) { return rtrim(w); }

// Number forms .5 / 0.5 and -.5 / -0.5 are made alike before comparing.
void normalise_pair(std::string& a, const std::string& b) {
    // Only a is changed, and only when b has the leading zero a lacks: a=".5", b="0.5" gives
    // "0.5"; a="-.5", b="-0.5" gives "-0.5".
    if (!a.empty() && a[0] == '.' && !b.empty() && b[0] == '0')
        a = "0" + a;
    else if (a.size() >= 2 && a[0] == '-' && a[1] == '.' && b.size() >= 2 && b[0] == '-' &&
             b[1] == '0')
        a = "-0" + a.substr(1);
}

void match_common(MatchMemory& memory, int split, std::string_view recorded, int recorded_length,
                  std::string_view text, int text_length, int limit, int& match) {
    recorded_length = std::clamp(recorded_length, 0, static_cast<int>(recorded.size()));
    text_length = std::clamp(text_length, 0, static_cast<int>(text.size()));
    match = 0;
    // With split 0 the words of the last split-1 call on this memory are reused; before any such
    // call the count is 0, so match stays 0.
    if (split == 1) {
        int n = recorded_length;
        SPLIT_WORDS(recorded, n, memory.words, memory.count, MATCH_MAX_WORDS, MATCH_WORD_LENGTH);
    }
    // Only the first limit recorded words are compared, and a question with fewer words than that
    // never matches.
    const int used = std::min(memory.count, limit);
    if (used <= 0) return;
    std::vector<std::string> qwords;
    int qcount = 0;
    int n = text_length;
    SPLIT_WORDS(text, n, qwords, qcount, MATCH_MAX_WORDS, MATCH_WORD_LENGTH);
    if (qcount < used) return;
    for (int k = 0; k < used; ++k) {
        std::string r = upper(word_text(memory.words[static_cast<std::size_t>(k)]));
        std::string q = upper(word_text(qwords[static_cast<std::size_t>(k)]));
        if (r == "*") continue;
        // Recorded ".5" against question "0.5" differ in their first two characters, so the
        // recorded word becomes "0.5" and the two then match.
        if (r.substr(0, 2) != q.substr(0, 2)) {
            const std::string r0 = r, q0 = q;
            normalise_pair(r, q0);
            normalise_pair(q, r0);
        }
        // The recorded word up to its first blank (at most 8 characters)
        // must begin the question's word.
        r = r.substr(0, std::min<std::size_t>(r.find(' '), MATCH_WORD_LENGTH));
        // Prefix rule: recorded "SPE" matches question "SPEED", but recorded "SPEED" does not
        // match "SPE"; a recorded "*" accepts any word.
        if (q.compare(0, r.size(), r) != 0 || q.size() < r.size()) return;
    }
    match = 1;
}

}  // namespace

// Matches by default; the check only runs when the SW_NWCK switch is at least 1, and then compares
// that many words, at most 5.
void MATCH_IDENT(int split, std::string_view recorded, int recorded_length,
                 std::string_view question, int question_length, int& match) {
    match = 1;
    const int nwck = dlg_switches()[SW_NWCK];
    if (nwck < 1) return;
    match_common(ident_memory(), split, recorded, recorded_length, question, question_length,
                 std::min(nwck, MATCH_MAX_WORDS), match);
}

int MATCH_IDENT(std::string_view recorded, std::string_view question) {
    int match = 0;
    MATCH_IDENT(1, recorded, static_cast<int>(recorded.size()), question,
                static_cast<int>(question.size()), match);
    return match;
}

// Unlike MATCH_IDENT, always compares up to 5 words, with no switch to turn the check off.
void MATCH_WORDS(int split, std::string_view recorded, int recorded_length, std::string_view text,
                 int text_length, int& match) {
    match_common(words_memory(), split, recorded, recorded_length, text, text_length,
                 MATCH_MAX_WORDS, match);
}

// Positions are 1-based and 0 means not found; only the first n characters are searched, e.g.
// "a'b'c'" with an apostrophe gives 2 and 4.
void FIND_CHAR_PAIR(std::string_view text, int n, char c, int& first, int& second) {
    first = 0;
    second = 0;
    n = std::min(n, static_cast<int>(text.size()));
    for (int i = 1; i <= n; ++i) {
        if (text[static_cast<std::size_t>(i - 1)] != c) continue;
        if (first == 0) {
            first = i;
        } else {
            second = i;
            return;
        }
    }
}

MacroLevels& macro_levels() {
    static MacroLevels table;
    return table;
}

// A level outside 1..DLG_MAX_MACRO_LEVELS gets a scratch entry reset on each such call, so writes
// through it never reach the table.
MacroLevel& macro_level(int level) {
    if (level >= 1 && level <= DLG_MAX_MACRO_LEVELS)
        return macro_levels().level[static_cast<std::size_t>(level)];
    static MacroLevel spare;
    spare = MacroLevel{};
    return spare;
}

int macro_level_limit() {
    return std::clamp(static_cast<int>(dlg_switches()[SW_NLEVELS]), 0, DLG_MAX_MACRO_LEVELS);
}

// Levels use consecutive units: with a first macro unit of 20, level 3 uses unit 22.
int macro_unit(int level) { return dlg_switches()[SW_FIRST_MACRO_UNIT] + level - 1; }

DlgCopies dlg_copies() {
    DlgCopies c;
    int cin = 0, cout = 0;
    DLG_GET_SWITCHES(c.iwait, c.idisp, c.ifile, c.iresu, c.result_units, c.ibatch, c.level,
                     c.macro_in, c.macro_out, cin, cout);
    return c;
}

void reset_dialogue() {
    reset_dlg_switches();
    reset_dlg_line();
    macro_levels() = MacroLevels{};
    ident_memory() = MatchMemory{};
    words_memory() = MatchMemory{};
}

void MACRO_CLOSE() {
    DlgSwitches& sw = dlg_switches();
    const bool recording = sw[SW_MACRO_OUT] == 1;
    while (sw[SW_LEVEL] > 0) {
        // A level above the table size is treated as the top entry; each pass lowers SW_LEVEL by
        // one, so the loop ends at level 0.
        const int level = std::min(sw[SW_LEVEL], DLG_MAX_MACRO_LEVELS);
        MacroLevel& m = macro_level(level);
        fio::close(macro_unit(level));
        if (sw[SW_IBATCH] < 2) {
            // The name in 16 positions, or whole when it is longer.
            say(" ** File " + pad(m.name, std::max<std::size_t>(16, m.name.size())) + " is closed **");
            // The run count is total minus remaining plus one: 5 runs asked with 2 remaining
            // reports 4; it is not shown while recording or for a single run.
            if (!recording && m.total >= 2)
                say("    Computations performed" + fmt_i(m.total - m.remaining + 1, 6) + " times");
        }
        m = MacroLevel{};
        sw[SW_LEVEL] = level - 1;
    }
    sw[SW_MACRO_IN] = 0;
    sw[SW_MACRO_OUT] = 0;
}

void MACRO_MISMATCH(int kind, std::string_view answer, std::string_view question, int& choice,
                    DlgCopies& copies, int& status) {
    status = 0;
    // choice reports the reply: 1 accept, 2 ignore, 3 stop, 4 read from keyboard; it stays 0 when
    // batch mode ends the routine.
    choice = 0;
    const std::string line = squeezed(answer, answer.size());
    static const std::vector<std::string> picks_ris{"R", "I", "S"};
    static const std::vector<std::string> picks_risa{"R", "I", "S", "A"};
    for (;;) {
        DlgSwitches& sw = dlg_switches();
        const int level = sw[SW_LEVEL];
        // Only a level that is read supplies the line: while recording, the
        // line came from the console, not from the file being written.
        const bool open = level > 0 && level <= DLG_MAX_MACRO_LEVELS && sw[SW_MACRO_IN] == 1;
        const std::string name =
            open ? rtrim(macro_level(level).name) : "";
        say("");
        if (open) say(" *** MACRO file error              ***");
        if (kind == 1) {
            say(" *** Identifiers are not identical ***");
            say("");
            if (open) say(" Input is read from file : " + name);
            say("");
            say(" Expected identifier   : " + rtrim(question));
        } else {
            say(" *** Wrong input                   ***");
            say("");
            if (open) say(" Input is read from file : " + name);
            say("");
        }
        if (open) say(" Read from macro file  : " + line);
        // Batch mode 2 or above stops the run; batch mode 1 closes every macro level and returns
        // status -1 without asking.
        if (sw[SW_IBATCH] >= 2) {
            status = -1;
            stop_run(EXIT_FAILURE_END, "macro file error in batch mode");
        }
        if (sw[SW_IBATCH] == 1) {
            status = -1;
            MACRO_CLOSE();
            break;
        }
        say("");
        say("I->   Alternatives");
        say("I");
        say("I       R = Read this parameter from keyboard");
        say("I       I = Ignore this line from macro file");
        say("I       S = Stop reading from macro file");
        if (kind == 1) say("I       A = Accept this input");
        say("I");
        prompt("I->  Select option : ");
        std::string reply(DLG_ANSWER_LENGTH, ' ');
        int st = 0;
        const auto& picks = kind == 1 ? picks_risa : picks_ris;
        KOLPRL(con_in(), picks, static_cast<int>(picks.size()), reply, st);
        const char c = upper(reply.substr(0, 1))[0];
        if (c == 'A' && kind == 1) {
            choice = 1;
        } else if (c == 'I') {
            choice = 2;
        } else if (c == 'S') {
            choice = 3;
            MACRO_CLOSE();
        } else if (c == 'R') {
            choice = 4;
            if (open) fio::backspace(macro_unit(level));
        } else {
            continue;
        }
        break;
    }
    copies = dlg_copies();
}

void DLG_READ_ANSWER(int force_console, std::string_view question, std::string& answer,
                     int& answer_length, std::span<const std::string> picks, int& status,
                     DlgCopies& copies, int& recording_unit, int& abort) {
    dlg_detail::read_answer(force_console, question, answer, answer_length, picks, status, copies,
                            recording_unit, abort, false);
}

namespace dlg_detail {

// Texts holding &, ', @ or ! would be taken as continuation, comment or command when replayed, so
// they need the closed form.
bool closed_text_needed(std::string_view text) {
    return text.find_first_of("&'@!") != std::string_view::npos;
}

// E.g. "A&B" becomes " A&B '", which read_answer turns back into "A&B" when it reads it from a
// macro file as a text line.
std::string closed_text(std::string_view text) { return " " + std::string(text) + " '"; }

void read_answer(int force_console, std::string_view question, std::string& answer, int& answer_length,
                 std::span<const std::string> picks, int& status, DlgCopies& copies, int& recording_unit,
                 int& abort, bool text_line) {
    abort = 0;
    status = 0;
    // An empty answer buffer gets DLG_ANSWER_LENGTH blanks; otherwise the caller's buffer length
    // fixes the line length throughout.
    if (answer.empty()) answer.assign(DLG_ANSWER_LENGTH, ' ');
    const std::size_t length = answer.size();
    const DlgSwitches& sw = dlg_switches();
    const int level = sw[SW_LEVEL];
    const int cin = sw[SW_CON_IN];
    const int level_unit = level > 0 ? macro_unit(level) : cin;
    // Input comes from the current level only while replaying, and force_console 1 always reads
    // the console; answers go to the level's unit only while recording.
    int in_unit = (sw[SW_MACRO_IN] == 1 && level > 0) ? level_unit : cin;
    if (force_console == 1) in_unit = cin;
    recording_unit = (sw[SW_MACRO_OUT] == 1 && level > 0) ? level_unit : sw[SW_CON_OUT];
    const char end_char = in_unit == cin ? ':' : '>';
    const std::string q = squeezed(question, 75);

    std::string line(length, ' ');
    for (;;) {
        int st = 0;
        line.assign(length, ' ');
        KOLPRL(in_unit, picks, static_cast<int>(picks.size()), line, st);
        if (st == 0 && in_unit != cin && text_line) {
            // A closed text (" text '", see closed_text) is the text as it
            // was typed: no continuation, command or comment rule applies.
            const std::string t = rtrim(line);
            // Needs a nonblank character before the final apostrophe: " abc '" yields "abc", while
            // " '" is not a closed text; a blank text gives status 10.
            if (t.size() >= 2 && t.back() == '\'' && t.find_first_not_of(' ') < t.size() - 1) {
                std::string text = t.substr(0, t.size() - 1);
                if (!text.empty() && text.back() == ' ') text.pop_back();
                if (!text.empty() && text.front() == ' ') text.erase(0, 1);
                status = rtrim(text).empty() ? 10 : 0;
                for (int l = std::min(level, DLG_MAX_MACRO_LEVELS); l >= 1; --l) macro_level(l).answered = true;
                copies = dlg_copies();
                answer = pad(text, length);
                answer_length = LAST_NONBLANK(answer, static_cast<int>(length));
                return;
            }
        }
        if (st == 0 && in_unit != cin) {
            // Continuation: an "&" after the first apostrophe (or anywhere
            // in a line without one) continues with the next record.
            int a1 = 0, a2 = 0, p1 = 0, p2 = 0;
            FIND_CHAR_PAIR(line, static_cast<int>(length), '&', a1, a2);
            FIND_CHAR_PAIR(line, static_cast<int>(length), '\'', p1, p2);
            // Only one further record is joined, replacing the '&' and all after it, and a failed
            // read leaves blanks: "1 2 &" in a 10-character line keeps "1 2 " plus 6 characters of
            // the next record.
            if (a1 > 0 && (p1 == 0 || a1 > p1)) {
                std::string rest(length - static_cast<std::size_t>(a1 - 1), ' ');
                int st2 = 0;
                KOLPRL(in_unit, rest, st2);
                line = line.substr(0, static_cast<std::size_t>(a1 - 1)) +
                       (st2 == 0 ? rest : std::string(rest.size(), ' '));
            }
        }
        if (st != 0) {
            if (in_unit == cin) {
                // A failed console read in batch mode returns a blank answer with abort -1; batch
                // mode 2 or above stops the run instead.
                if (sw[SW_IBATCH] > 0) {
                    abort = -1;
                    if (sw[SW_IBATCH] >= 2)
                        stop_run(EXIT_FAILURE_END, "end of input in batch mode");
                    copies = dlg_copies();
                    answer.assign(length, ' ');
                    answer_length = 0;
                    return;
                }
                // No answer will come from an answer file that has ended:
                // asking again would only repeat the question.
                if (st == 1 && DLG_LINE_MODE()) DLG_ANSWER_FILE_ENDED();
                prompt(" " + q + " " + end_char);
                continue;
            }
            // The end of a replayed file is handled as an implicit CLOSE @-command, returning a
            // blank answer and sending recording to console output.
            if (sw[SW_MACRO_IN] == 1) {
                // End of the replayed file: next run or close the level.
                int ifile = 0, iresu = 0;
                ResultUnits ru{};
                dlg_detail::at_command(ifile, iresu, ru, status, " CLOSE", abort, true);
                copies = dlg_copies();
                answer.assign(length, ' ');
                answer_length = 0;
                recording_unit = sw[SW_CON_OUT];
                return;
            }
            prompt(" " + q + " " + end_char);
            continue;
        }
        break;
    }

    // The line is blank-squeezed whenever it holds an '@', but only a squeezed line that begins
    // with '@' runs as a command.
    if (line.find('@') != std::string::npos) {
        int n = static_cast<int>(length), used = 0;
        SQUEEZE_BLANKS(line, n, used);
        if (line[0] == '@') {
            line[0] = ' ';
            dlg_detail::at_command(copies.ifile, copies.iresu, copies.result_units, status, line,
                                   abort, in_unit != cin);
            copies = dlg_copies();
            answer = line;
            answer_length = LAST_NONBLANK(answer, static_cast<int>(length));
            recording_unit = (sw[SW_MACRO_OUT] == 1 && sw[SW_LEVEL] > 0)
                                 ? macro_unit(sw[SW_LEVEL])
                                 : sw[SW_CON_OUT];
            return;
        }
    }

    std::vector<std::string> words;
    int count = 0;
    int n = static_cast<int>(length);
    SPLIT_WORDS(line, n, words, count, 4, 50);
    // A line whose first word begins with an apostrophe is a comment: status 1, and it does not
    // mark the levels as answered.
    if (count > 0 && words[0][0] == '\'') {
        status = 1;
        if (sw[SW_MACRO_OUT] == 1 && level > 0) {
            // While recording, the comment is copied into the macro file after a leading blank,
            // cut to 77 characters.
            record(recording_unit, " " + rtrim(line).substr(0, std::min<std::size_t>(77, rtrim(line).size())));
        } else if (sw[SW_MACRO_IN] == 1 && in_unit != cin) {
            // While replaying, a comment is echoed up to its second apostrophe unless it starts
            // with two apostrophes or its second word starts with one.
            const bool silent_comment =
                (words[0].size() > 1 && words[0][1] == '\'') || (count > 1 && words[1][0] == '\'');
            if (!silent_comment) {
                int p1 = 0, p2 = 0;
                FIND_CHAR_PAIR(line, static_cast<int>(length), '\'', p1, p2);
                const std::size_t cut = p2 > 0 ? static_cast<std::size_t>(p2 - 1) : length;
                say(line.substr(0, cut));
            }
        }
    } else if (count == 0) {
        status = 10;
    }
    if (status != 1 && in_unit != cin) {
        // An answer from a replayed file: this run of it, and of every
        // file that replays it, did something.
        for (int l = std::min(level, DLG_MAX_MACRO_LEVELS); l >= 1; --l) macro_level(l).answered = true;
    }
    copies = dlg_copies();
    answer = line;
    answer_length = LAST_NONBLANK(answer, static_cast<int>(length));
}

}  // namespace dlg_detail

}  // namespace talvex
