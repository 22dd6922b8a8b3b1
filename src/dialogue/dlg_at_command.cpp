#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "dialogue/dlg_line.hpp"
#include "dialogue/dlg_macro.hpp"
#include "dialogue/dlg_questions.hpp"
#include "utility/text_words.hpp"
#include "platform/fio/fio.hpp"
#include "utility/file_names.hpp"
#include "utility/run_stop.hpp"

namespace talvex {

using namespace dlg_detail;

namespace {

constexpr std::size_t COMMAND_LINE_LENGTH = 81;
constexpr std::size_t COMMAND_TEXT_LENGTH = 70;
constexpr int COMMAND_WORDS = 5;
constexpr int COMMAND_WORD_LENGTH = 50;
constexpr int LIST_PAGE_LINES = 20;

const char* const HELP_TEXT[] = {
    " @ HELP              Writes a list of all macro system commands.",
    " @ CREATE file   or",
    " @ OPEN file",
    "        Opens the given file for writing. All questions and answers",
    "        until @ CLOSE is given will be written to",
    "        the macro file. If the command is given a second time before",
    "        @ CLOSE, \" @ DO file\" is stored in the macro file.",
    " @ CLOSE             The command closes the macro file.",
    " @ DO  file  <n>     Input is read from given file n times. n may be omitted.",
    " @ LIST  file        The contents of the file is listed.",
    " @ SPAWN or PAUSE    The program is set in a \"waiting condition\". A new process",
    "        is created. This means that all operating system commands can be given.",
    " @ WAIT ON/OFF       Changes the program switch IWAIT to 1/0 respectively.",
    " @ DISPLAY ON/OFF    Changes the program switch IDISP to 1/0 respectively.",
    " @ RANGE   ON/OFF    Changes the program switch IRCK to 1/0 respectively.",
    " @ BATCH   ON/OFF    Changes the program switch IBATCH to 1/0 respectively.",
    " @ FILE <ifile>      Changes the program switch IFILE. Allowable range is 0-5.",
    " @ RESULT <iresu>    Changes the program switch IRESU. Allowable range is 0-5.",
    " @ IDENT  <nwck>     Max. number of ident. words in use. Allowa. range is 0-5.",
    " @ STATUS            Lists the values of the macro parameters.",
    " @ BACK              Backspace macro file",
    " @ MSG_F file        Set file for printing message. @MSG_F close  will close file",
    " @ MSG   message     Print message to file (defined by MSG_F)",
    " *                   Marks that this parameter shall be read from terminal.",
};

enum class Cmd {
    Help,
    Open,
    Create,
    Close,
    Do,
    List,
    Ident,
    Spawn,
    Pause,
    Wait,
    Display,
    File,
    Result,
    Range,
    Batch,
    Status,
    Back,
    MsgF,
    Msg
};

Cmd recognise(const std::string& word) {
    auto starts = [&](const char* p) { return word.rfind(p, 0) == 0; };
    if (starts("H")) return Cmd::Help;
    if (starts("O")) return Cmd::Open;
    if (starts("CR")) return Cmd::Create;
    if (starts("CL")) return Cmd::Close;
    if (starts("DO")) return Cmd::Do;
    if (starts("L")) return Cmd::List;
    if (starts("I")) return Cmd::Ident;
    if (starts("SP")) return Cmd::Spawn;
    if (starts("PA")) return Cmd::Pause;
    if (starts("W")) return Cmd::Wait;
    if (starts("DI")) return Cmd::Display;
    if (starts("F")) return Cmd::File;
    if (starts("RE")) return Cmd::Result;
    if (starts("RA")) return Cmd::Range;
    if (starts("BAT")) return Cmd::Batch;
    if (starts("ST")) return Cmd::Status;
    if (starts("BAC")) return Cmd::Back;
    if (starts("MSG_F")) return Cmd::MsgF;
    if (word == "MSG") return Cmd::Msg;
    return Cmd::Help;
}

std::string dashes() { return " " + std::string(78, '-'); }

// Upper-cases the file-name part of a name; the folders stay as written
// (the open then finds the exact name or a case-insensitive match).
std::string upper_file_part(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return upper(name);
    return name.substr(0, slash + 1) + upper(name.substr(slash + 1));
}

// A file the program reads or writes on a unit is not opened to be
// written by a command: true (with the message) when name is such a file.
bool refused_in_use(const std::string& name) {
    if (!fio::inquire_file(name).connected) return false;
    say(" File " + name + " is in use: not possible to write it");
    return true;
}

// A file named by a command is taken whole, and refused (abort -1) when it
// is longer than a word of the command holds: the name cut to the word
// would be another file.
bool name_fits(const std::string& name, int& abort) {
    if (name.size() <= static_cast<std::size_t>(COMMAND_WORD_LENGTH)) return true;
    say_file_name_too_long(name, COMMAND_WORD_LENGTH);
    abort = -1;
    return false;
}

// Adds ".MAC" to a name without a point in its file-name part.
std::string with_macro_extension(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.find('.') == std::string::npos) return name + ".MAC";
    return name;
}

// Reads one line from the console (blank on end of input).
std::string console_line() {
    std::string line(DLG_ANSWER_LENGTH, ' ');
    int st = 0;
    KOLPRL(con_in(), line, st);
    if (st != 0) line.assign(DLG_ANSWER_LENGTH, ' ');
    return rtrim(line);
}

// " Press <return> to continue :" until a blank line.
void press_return_for_command() {
    for (;;) {
        prompt(" Press <return> to continue :");
        const std::string line = console_line();
        if (line.find_first_not_of(' ') == std::string::npos) return;
        say(" ** Not possible to give macro command here ***");
    }
}

void show_help() {
    DLG_WRITE_LINE("CLEAR", con_out(), " ");
    for (const char* line : HELP_TEXT) say(line);
    if (dlg_switches()[SW_IBATCH] < 1) press_return_for_command();
    DLG_WRITE_LINE("CLEAR", con_out(), " ");
}

// ON/OFF switches: 0 for "OFF", 1 otherwise.
int on_off(const std::string& word) { return rtrim(word) == "OFF" ? 0 : 1; }

// +, - or a number, clamped to 0-5.  abort receives -1 when the word is no
// integer (blank, not a number, beyond the integer range).
void step_switch(int index, std::string word, int& abort) {
    DlgSwitches& sw = dlg_switches();
    const std::string w = rtrim(word);
    int value = sw[index];
    if (w == "+") {
        ++value;
    } else if (w == "-") {
        --value;
    } else {
        float r = 0.0f;
        int i = value;
        int st = 0;
        bool fits = false;
        DECODE_NUMBER(r, i, word, COMMAND_WORD_LENGTH, st, &fits);
        if (st != 0 || !fits) {
            abort = -1;
            return;
        }
        value = i;
    }
    sw[index] = std::clamp(value, 0, 5);
}

// Closes the current level or starts its next run.
void close_level(int& status) {
    DlgSwitches& sw = dlg_switches();
    const int level = sw[SW_LEVEL];
    if (level <= 0) return;
    MacroLevel& m = macro_level(level);
    const int unit = macro_unit(level);
    if (sw[SW_MACRO_IN] == 1 && m.remaining >= 2) {
        if (m.answered) {
            m.answered = false;
            --m.remaining;
            fio::rewind(unit);
            return;
        }
        // A run that answered nothing would do the same again and again
        // (a file of commands or comments only): the repetition ends here.
        say(" Macro file " + rtrim(m.name) + " gave no answer: repetition ended");
    }
    const bool recording = sw[SW_MACRO_OUT] == 1;
    if (recording) record(unit, " @ CLOSE");
    fio::close(unit);
    if (sw[SW_IBATCH] < 2) {
        say(" ** Macro file " + rtrim(m.name) + " is closed **");
        if (!recording && m.total >= 2)
            say("    Computations performed" + fmt_i(m.total - m.remaining + 1, 6) + " times");
    }
    m = MacroLevel{};
    sw[SW_LEVEL] = level - 1;
    if (sw[SW_LEVEL] == 0) {
        sw[SW_MACRO_IN] = 0;
        sw[SW_MACRO_OUT] = 0;
        if (sw[SW_IDISP] == 0) status = 2;
    }
}

void create_file(const std::string& name_word, bool named, int& abort) {
    DlgSwitches& sw = dlg_switches();
    std::string name = upper_file_part(rtrim(name_word));
    const int level = sw[SW_LEVEL];
    if ((sw[SW_MACRO_IN] == 1 && level > 0) || level >= macro_level_limit() || !named ||
        name.empty()) {
        say(" Not possible to open file : " + name);
        abort = -1;
        return;
    }
    if (!name_fits(rtrim(name_word), abort)) return;
    const std::string typed = name;
    name = with_macro_extension(name);
    if (refused_in_use(name)) {
        say(" Not possible to open macro file : " + name);
        abort = -1;
        return;
    }
    // The outer file replays the inner one by a command whose word holds
    // the name: without the ".MAC" that would make it longer than a word
    // (the replay adds it again).
    if (sw[SW_MACRO_OUT] == 1 && level > 0)
        record(macro_unit(level),
               " @ DO " + (name.size() <= static_cast<std::size_t>(COMMAND_WORD_LENGTH) ? name : typed));
    fio::OpenOptions o;
    o.status = fio::OpenStatus::New;
    if (fio::inquire_file(name).exists) {
        say("");
        say(" Warning, macro file " + name + " exists");
        for (;;) {
            prompt(" OK to overwrite? (N) : ");
            const std::string reply = console_line();
            say("");
            const char c = reply.empty() ? ' ' : reply[0];
            if (c == 'Y' || c == 'y') {
                o.status = fio::OpenStatus::Old;
                break;
            }
            if (c == 'N' || c == 'n' || c == ' ') {
                say(" Macro file " + name + " has NOT been opened");
                say("");
                return;
            }
        }
    }
    const int unit = macro_unit(level + 1);
    if (fio::open(unit, name, o) != 0) {
        say(" Not possible to open macro file : " + name);
        abort = -1;
        return;
    }
    sw[SW_LEVEL] = level + 1;
    sw[SW_MACRO_OUT] = 1;
    MacroLevel& m = macro_level(level + 1);
    m = MacroLevel{};
    m.name = name;
}

void do_file(const std::string& name_word, std::string count_word, int& abort) {
    DlgSwitches& sw = dlg_switches();
    const int level = sw[SW_LEVEL];
    if (sw[SW_MACRO_OUT] == 1 && level > 0) return;
    std::string name = upper_file_part(rtrim(name_word));
    if (level >= macro_level_limit()) {
        // Every macro unit is in use: the file is not replayed, and the
        // user is told why (its answers will not come).
        const int limit = macro_level_limit();
        say(" Not possible to replay " + (name.empty() ? std::string("a macro file") : with_macro_extension(name)) +
            ": macro files nest at most " + std::to_string(limit) + (limit == 1 ? " level" : " levels") + " deep");
        return;
    }
    if (name.empty()) {
        say(" Command has no meaning. See @ HELP");
        return;
    }
    // A name too long is a replay that fails, as one that cannot be opened.
    if (!name_fits(rtrim(name_word), abort)) {
        MACRO_CLOSE();
        return;
    }
    int runs = 1;
    if (rtrim(count_word).size() > 0) {
        float r = 0.0f;
        int st = 0;
        bool fits = false;
        DECODE_NUMBER(r, runs, count_word, COMMAND_WORD_LENGTH, st, &fits);
        if (st != 0 || !fits) {
            // A count that is no integer is refused, not run once.
            say(" Command has no meaning. See @ HELP");
            abort = -1;
            return;
        }
    }
    if (runs < 1) return;
    name = with_macro_extension(name);
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;  // a replay never writes its file
    const int unit = macro_unit(level + 1);
    if (fio::open(unit, name, o) != 0) {
        say(" Not possible to open file : " + name);
        abort = -1;
        MACRO_CLOSE();
        return;
    }
    sw[SW_LEVEL] = level + 1;
    sw[SW_MACRO_IN] = 1;
    MacroLevel& m = macro_level(level + 1);
    m.name = name;
    m.remaining = runs;
    m.total = runs;
}

void list_file(const std::string& name_word, bool named, int& abort) {
    DlgSwitches& sw = dlg_switches();
    if (sw[SW_LEVEL] > 0) return;
    if (!named || rtrim(name_word).empty()) {
        say(" Command has no meaning. See @ HELP");
        return;
    }
    if (!name_fits(rtrim(name_word), abort)) return;
    std::string name = rtrim(name_word);
    const std::size_t slash = name.rfind('/');
    if (name.substr(slash == std::string::npos ? 0 : slash + 1).find('.') == std::string::npos)
        name = upper_file_part(name) + ".MAC";
    const int unit = sw[SW_FIRST_MACRO_UNIT];
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    if (fio::open(unit, name, o) != 0) {
        say(" Not possible to open file : " + name);
        abort = -1;
        return;
    }
    DLG_WRITE_LINE("CLEAR", con_out(), " ");
    say(dashes());
    int on_page = 0;
    std::string rec;
    while (fio::read_line(unit, rec) == fio::IOS_OK) {
        say(" " + rtrim(rec));
        ++on_page;
        if (on_page == LIST_PAGE_LINES) {
            on_page = 0;
            if (sw[SW_IBATCH] >= 1) continue;
            prompt(" S to stop listing :");
            const std::string reply = console_line();
            DLG_WRITE_LINE("CLEAR", con_out(), " ");
            if (!reply.empty() && (reply[0] == 'S' || reply[0] == 's')) break;
        }
    }
    if (on_page >= 5 && sw[SW_IBATCH] == 0) press_return_for_command();
    fio::close(unit);
}

void show_status() {
    const DlgSwitches& sw = dlg_switches();
    say(dashes());
    say(sw[SW_IWAIT] == 1 ? " WAIT    is ON" : " WAIT    is OFF");
    say(sw[SW_IDISP] == 1 ? " DISPLAY is ON" : " DISPLAY is OFF");
    say(sw[SW_IRCK] == 1 ? " RANGE   is ON" : " RANGE   is OFF");
    say(sw[SW_IBATCH] >= 1 ? " BATCH   is ON" : " BATCH   is OFF");
    say(" IFILE  =" + fmt_i(sw[SW_IFILE], 3));
    say(" IRESU  =" + fmt_i(sw[SW_IRESU], 3));
    say(" IDENT  =" + fmt_i(sw[SW_NWCK], 3));
    const int level = sw[SW_LEVEL];
    if (level > 0 && level <= DLG_MAX_MACRO_LEVELS &&
        (sw[SW_MACRO_IN] == 1 || sw[SW_MACRO_OUT] == 1)) {
        const std::string name = rtrim(macro_level(level).name);
        say(" The program operates at macro level :" + fmt_i(level, 3) + "  unit :" +
            fmt_i(macro_unit(level), 3));
        if (sw[SW_MACRO_IN] == 1)
            say(" Input is read from file : " + name);
        else
            say(" Output is written to file : " + name);
    }
    say(dashes());
}

void msg_file(const std::string& word, int& abort) {
    DlgSwitches& sw = dlg_switches();
    const std::string name = upper_file_part(rtrim(word));
    if (name == "CLOSE") {
        if (sw[SW_MSG_STATE] == 2) fio::close(sw[SW_MSG_UNIT]);
        sw[SW_MSG_STATE] = 0;
        return;
    }
    if (!name_fits(rtrim(word), abort)) return;
    if (sw[SW_MSG_STATE] != 0 || name.empty()) return;
    const fio::FileInfo info = fio::inquire_file(name);
    if (info.connected && info.unit >= 0 && !info.read_unit) {
        // A file the program writes already (the report file, say) takes
        // the messages among its own lines.
        sw[SW_MSG_UNIT] = info.unit;
        sw[SW_MSG_STATE] = 1;
        return;
    }
    if (info.connected) {
        // Never a file that is being read (the input of the dialogue, a
        // replayed macro file, an open input file).
        say(" File " + info.name + " is in use: not possible to write it");
        say(" Not possible to open message file : " + name);
        abort = -1;
        return;
    }
    // A unit of the run-time range, never one of the program's fixed units.
    // An existing file is overwritten, its predecessor kept as name + ".bak".
    const int unit = fio::free_unit();
    const std::string file = info.exists ? info.name : name;
    std::error_code ec;
    int rc = 0;
    OPEN_SEQ_FILE(unit, "", file, "", info.exists && std::filesystem::is_regular_file(file, ec) ? "NEW" : "UNKNOWN",
                  "FORMATTED", rc);
    if (rc == 0) {
        sw[SW_MSG_UNIT] = unit;
        sw[SW_MSG_STATE] = 2;
    } else {
        say(" Not possible to open message file : " + name);
        abort = -1;
    }
}

// The second word of a command line, whole, and whether there is one.
struct FileWord {
    std::string name;
    bool named = false;
};
FileWord file_word(std::string_view line) {
    int p1 = 0, p2 = 0;
    FIND_CHAR_PAIR(line, static_cast<int>(line.size()), '\'', p1, p2);
    const std::string_view text = p1 > 0 ? line.substr(0, static_cast<std::size_t>(p1 - 1)) : line;
    std::vector<std::string> words;
    int count = 0;
    int n = static_cast<int>(text.size());
    SPLIT_WORDS(text, n, words, count, 2, std::max(n, 1));
    FileWord w;
    w.named = count >= 2;
    if (w.named) w.name = rtrim(words[1]);
    return w;
}

void msg_text(const std::string& command_line) {
    const DlgSwitches& sw = dlg_switches();
    // The whole line (an apostrophe in the message is part of it), after
    // the word MSG and its blank.
    std::string text = squeezed(command_line, COMMAND_LINE_LENGTH);
    text = text.size() > 4 ? text.substr(4) : "";
    int unit = con_out();
    if (sw[SW_MSG_STATE] != 0) {
        unit = sw[SW_MSG_UNIT];
    } else if (sw[SW_RESULT_UNIT] > 0 && fio::inquire_unit(sw[SW_RESULT_UNIT]).connected) {
        unit = sw[SW_RESULT_UNIT];
    }
    DLG_WRITE_LINE(" ", unit, " " + text);
}

}  // namespace

namespace dlg_detail {

void at_command(int& ifile, int& iresu, ResultUnits& result_units, int& status,
                std::string_view line_in, int& abort, bool from_macro) {
    std::string line = pad(line_in, COMMAND_LINE_LENGTH);
    abort = 0;
    int p1 = 0, p2 = 0;
    FIND_CHAR_PAIR(line, static_cast<int>(line.size()), '\'', p1, p2);
    std::string command = p1 > 0 ? line.substr(0, static_cast<std::size_t>(p1 - 1)) : line;
    command = squeezed(command, COMMAND_TEXT_LENGTH);
    std::vector<std::string> words;
    int count = 0;
    int n = static_cast<int>(command.size());
    SPLIT_WORDS(command, n, words, count, COMMAND_WORDS, COMMAND_WORD_LENGTH);
    // The file that CREATE, OPEN, DO, LIST and MSG_F name is their second
    // word whole, taken from the whole line: the command line, its text and
    // its words have fixed lengths, and a name cut to them would be another
    // file.
    const FileWord file = file_word(line_in);
    DlgSwitches& sw = dlg_switches();
    const int level = sw[SW_LEVEL];
    const bool reading = sw[SW_MACRO_IN] == 1 && level > 0;
    const bool recording = sw[SW_MACRO_OUT] == 1 && level > 0;
    if (reading && sw[SW_IBATCH] == 0 && sw[SW_IDISP] == 1) say(" @ " + command);

    status = 1;
    const std::string first = upper(rtrim(words[0]));
    const std::string second = words[1];
    const Cmd cmd = recognise(first);
    switch (cmd) {
        case Cmd::Help: show_help(); break;
        case Cmd::Open:
        case Cmd::Create: create_file(file.name, file.named, abort); break;
        case Cmd::Close: close_level(status); break;
        case Cmd::Do: do_file(file.name, count >= 3 ? words[2] : std::string(), abort); break;
        case Cmd::List:
            list_file(file.name, file.named, abort);
            status = 2;
            break;
        case Cmd::Spawn:
        case Cmd::Pause:
            say("");
            say("   N O T  I M P L E M E N T E D");
            say("");
            say("");
            say("   W E L C O M E   B A C K !");
            say("");
            status = 2;
            break;
        case Cmd::Wait: sw[SW_IWAIT] = on_off(upper(second)); break;
        case Cmd::Display: sw[SW_IDISP] = on_off(upper(second)); break;
        case Cmd::Range: sw[SW_IRCK] = on_off(upper(second)); break;
        case Cmd::Batch: sw[SW_IBATCH] = on_off(upper(second)); break;
        case Cmd::File: step_switch(SW_IFILE, second, abort); break;
        case Cmd::Result: step_switch(SW_IRESU, second, abort); break;
        case Cmd::Ident: step_switch(SW_NWCK, second, abort); break;
        case Cmd::Status: show_status(); break;
        case Cmd::Back:
            // Backspacing the file the command itself came from would read
            // the command again for ever; only a command given at the
            // keyboard steps the replayed file back.
            if (!recording && level > 0 && !from_macro) fio::backspace(macro_unit(level));
            break;
        case Cmd::MsgF: msg_file(file.name, abort); break;
        case Cmd::Msg: msg_text(line); break;
    }
    switch (cmd) {
        case Cmd::Wait:
        case Cmd::Display:
        case Cmd::Range:
        case Cmd::Batch:
        case Cmd::File:
        case Cmd::Result:
        case Cmd::Ident:
        case Cmd::MsgF:
        case Cmd::Msg:
            // A message file refused for its name is not recorded: the
            // command text keeps only the beginning of the name.
            if (cmd == Cmd::MsgF && file.name.size() > static_cast<std::size_t>(COMMAND_WORD_LENGTH)) break;
            if (recording && sw[SW_MACRO_OUT] == 1 && sw[SW_LEVEL] == level)
                record(macro_unit(level), " @ " + command.substr(0, std::min<std::size_t>(77, command.size())));
            break;
        default: break;
    }
    ifile = sw[SW_IFILE];
    iresu = sw[SW_IRESU];
    result_units = {sw[SW_RESULT_UNIT], sw[SW_RESULT_UNIT2]};
    if (abort < 0 && sw[SW_IBATCH] == 2) stop_run(EXIT_FAILURE_END, "macro command failed in batch mode");
}

}  // namespace dlg_detail

void AT_COMMAND(int& ifile, int& iresu, ResultUnits& result_units, int& status,
                std::string_view line, int& abort) {
    const DlgSwitches& sw = dlg_switches();
    dlg_detail::at_command(ifile, iresu, result_units, status, line, abort,
                           sw[SW_MACRO_IN] == 1 && sw[SW_LEVEL] > 0);
}

}  // namespace talvex
