/*
 * Parses option text and the argument file into one process-wide store of named values. The store,
 * the pending message, the log level, the overwrite switch and the positional count all sit in one
 * static ParserState. Text flows from parse_arguments to parse_words and parse_arg_string, then
 * through set_arg and SetKnownArg (checked against OPTION_TABLE) into store_arg_value.
 * read_arg_file feeds each line of its sections through parse_arg_string with overwriting turned
 * off, so values already given keep precedence. A step sets a message, and the parser writes it
 * and counts it once per word; readers find values by name through match_store.
 */
#include "shell/options.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/fio/fio.hpp"
#include "shell/text_ops.hpp"
#include "shell/windows.hpp"

namespace talvex {
namespace {

// All parser state lives in this one object, so every function here shares it, and reset_options
// can restore it by assigning a fresh one.
struct ParserState {
    std::vector<ArgEntry> store;
    std::string message;  // pending parser message (ends with a new line)
    // Stays 1 until ARGINFO sets it: 0 for NONE, 1 for ERROR, 2 for ALL, or -1 for a keyword
    // ARGINFO does not know. flush_arg_message writes only above 0, and store_arg_value echoes
    // only at 2.
    int log_level = 1;
    // False only while read_arg_file runs, so a name already in the store keeps the command line's
    // value.
    bool overwrite = true;
    // Counts every positional word seen, including those past POSITIONAL_MAX that are not stored;
    // only reset_options resets it.
    int positional = 0;
};

ParserState& state() {
    static ParserState s;
    return s;
}

// Parser output goes to the process's standard output.
void out(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Replaces rather than appends: only the last message set while handling one word survives to be
// flushed, with a new line added.
void set_message(const std::string& text) { state().message = text + "\n"; }

// The cast keeps characters above 127 out of the negative range that isspace does not accept;
// upper_text casts for toupper the same way.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string upper_text(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Plain names come first at positions 0 to 33, so position equals option number; the NO-names of
// negatable options follow. HEADER (option 1) is the first negatable option, so "NOHEADER" is at
// position 34 and numbers[34] is 1. set_arg treats a match at or beyond OPTION_COUNT as negated.
void build_name_lists(std::vector<std::string>& names, std::vector<int>& numbers) {
    const auto& table = OPTION_TABLE();
    for (int i = 0; i < OPTION_COUNT; ++i) {
        names.emplace_back(table[static_cast<std::size_t>(i)].name);
        numbers.push_back(i);
    }
    for (int i = 0; i < OPTION_COUNT; ++i) {
        if (table[static_cast<std::size_t>(i)].negatable) {
            names.push_back(std::string("NO") + table[static_cast<std::size_t>(i)].name);
            numbers.push_back(i);
        }
    }
}

struct NameLists {
    std::vector<std::string> names;
    std::vector<int> numbers;
    NameLists() { build_name_lists(names, numbers); }
};

const NameLists& name_lists() {
    static const NameLists lists;  // built on first use
    return lists;
}

// Position of the store entry that name matches (find_keyword over the
// stored names): -1 ambiguous, -2 none.
int match_store(std::string_view name) {
    // Rebuilt on each call so find_keyword sees the store in its current order; the returned
    // position indexes the store directly.
    std::vector<std::string> names;
    names.reserve(state().store.size());
    for (const auto& e : state().store) names.push_back(e.name);
    return find_keyword(names, name);
}

}  // namespace

// Option numbers are positions in this table. SetKnownArg treats number 20 (ARGINFO) specially,
// and for a keyword option the first keyword is what its "/NO" form stores.
const std::array<OptionRecord, OPTION_COUNT>& OPTION_TABLE() {
    static const std::array<OptionRecord, OPTION_COUNT> table = {{
        {"EXECUTABLE", false, OPT_FILE, {}},
        {"HEADER", true, OPT_KEYWORD, {"NONE", "SHORT"}},
        {"PREFIX", false, OPT_FILE, {}},
        {"NAME", false, OPT_FILE, {}},
        {"STATUS", false, OPT_KEYWORD, {"OLD", "NEW", "UNKNOWN"}},
        {"ARGFILE", true, OPT_FILE, {}},
        {"INTERFACE", false, OPT_KEYWORD, {"LINE", "WINDOWS", "PICK", "COMMAND"}},
        {"COMPANY-NAME", true, OPT_TEXT, {}},
        {"DISPLAY-DEVICE", false, OPT_KEYWORD, {"3279", "APOLLO", "CDC-721", "DUMMY", "EGA", "SVGA-600x800", "SVGA-1024x768", "TDV-2200", "TPAZ-MONO", "TPAZ-COLOUR", "TX4014-15-16-54", "TX4105", "TX4107-09-13-15", "VT125", "VT240", "VT340", "VGA", "WESTWARD-3219", "WESTWARD-3220", "X-WINDOW"}},
        {"DISPLAY-COLOUR", false, OPT_KEYWORD, {"ON", "OFF"}},
        {"PLOT-COLOUR", false, OPT_KEYWORD, {"ON", "OFF", "GREYSCALE"}},
        {"PLOT-FORMAT", false, OPT_KEYWORD, {"CGM-BINARY", "HPGL-2", "HPGL-7470", "HPGL-7550", "LN03-PLUS", "POSTSCRIPT", "VANDU-NEUTRAL", "WINDOWS-PRINTER", "CGM-CHARACTER", "HPGL-2-PCL"}},
        {"PLOT-PAGE-SIZE", false, OPT_KEYWORD, {"A0", "A1", "A2", "A3", "A4", "A5"}},
        {"PLOT-ORIENTATION", false, OPT_KEYWORD, {"PORTRAIT", "LANDSCAPE"}},
        {"READ-SUPERELEMENT", true, OPT_INTEGER, {}},
        {"WRITE-SUPERELEMENT", true, OPT_INTEGER, {}},
        {"COMMAND-FILE", true, OPT_FILE, {}},
        {"FORCED-EXIT", true, OPT_SWITCH, {}},
        {"MENUFILE", true, OPT_FILE, {}},
        {"HELPFILE", true, OPT_FILE, {}},
        {"ARGINFO", true, OPT_KEYWORD, {"NONE", "ERROR", "ALL"}},
        {"STRUCTURE-TYPE", false, OPT_TEXT, {}},
        {"EYEDIR-X", false, OPT_REAL, {}},
        {"EYEDIR-Y", false, OPT_REAL, {}},
        {"EYEDIR-Z", false, OPT_REAL, {}},
        {"PROGRAM", true, OPT_TEXT, {}},
        {"VERSION", true, OPT_TEXT, {}},
        {"MODE", true, OPT_TEXT, {}},
        {"PARENT-NETADDR", false, OPT_INTEGER, {}},
        {"PARENT-NODE", false, OPT_TEXT, {}},
        {"NETDEBUG", true, OPT_SWITCH, {}},
        {"WINDOW-SIZE", false, OPT_INTEGER, {}},
        {"PRINT-FORMFEED", false, OPT_KEYWORD, {"ASCII", "FORTRAN"}},
        {"INPUT-FILE", true, OPT_FILE, {}},
    }};
    return table;
}

const std::vector<std::string>& option_name_list() { return name_lists().names; }
const std::vector<int>& option_name_numbers() { return name_lists().numbers; }

const std::vector<ArgEntry>& arg_value_store() { return state().store; }

int arg_log_level() { return state().log_level; }

// Matches names exactly, ignoring case, unlike match_store's abbreviation lookup. A known option
// arrives here under its full table name, while an unknown name is stored as typed.
int store_arg_value(std::string_view name, int type, int int_value, double real_value,
                    const std::optional<std::string>& text) {
    auto& s = state();
    std::size_t pos = 0;
    while (pos < s.store.size() && !cstr_equal_nocase(s.store[pos].name, name)) ++pos;
    if (pos == s.store.size()) {
        // The limit counts entries, not calls: setting a name that is already stored never fails
        // here.
        if (s.store.size() >= static_cast<std::size_t>(ARG_STORE_MAX)) {
            set_message("Too many command line arguments. Max " + std::to_string(ARG_STORE_MAX) + " allowed.");
            return -2;
        }
        // A new entry starts with zero values and is then filled below like an existing one.
        s.store.push_back(ArgEntry{std::string(name), type, 0, 0.0, std::nullopt});
    } else if (!s.overwrite) {
        return 0;  // the command line's value stays
    }
    ArgEntry& e = s.store[pos];
    e.type = type;
    e.int_value = int_value;
    e.real_value = real_value;
    e.text = text;
    // At log level 2 every stored value is echoed, with "(Not specified)" for a value without
    // text.
    if (s.log_level == 2) {
        out("     /" + e.name + " = " + (text ? *text : std::string("(Not specified)")) + "\n");
    }
    // Position 0 is returned both for the first entry and for a kept value, so callers can only
    // tell failure (negative) from success.
    return static_cast<int>(pos);
}

// Returns 0 on success. It returns -1 after a bad value (a message is set in most cases) or the
// store's -2. The stored key is always the table's full name, never the abbreviation typed.
int SetKnownArg(int option, bool negated, const std::optional<std::string>& value) {
    const OptionRecord& rec = OPTION_TABLE()[static_cast<std::size_t>(option)];
    const std::string name = rec.name;
    int result = 0;
    switch (rec.type) {
        case OPT_SWITCH:
            // A switch stores 1 with "ON", or 0 with "OFF" for its "/NO" form; any value given is
            // ignored.
            result = negated ? store_arg_value(name, rec.type, 0, 0.0, "OFF")
                             : store_arg_value(name, rec.type, 1, 0.0, "ON");
            break;
        case OPT_KEYWORD: {
            if (negated) {
                // The "/NO" form stores the first keyword with index 0, so "/NOHEADER" stores
                // "NONE".
                result = store_arg_value(name, rec.type, 0, 0.0, rec.keywords.front());
                break;
            }
            if (!value) {
                set_message("/" + name + " must have a value.");
                return -1;
            }
            // k is the keyword's index, -1 for ambiguous or -2 for no match; abbreviations are
            // accepted.
            int k = find_keyword(rec.keywords, *value);
            // The plot format chooses what the plot files hold: a value it
            // does not know is refused, not kept as a format no driver reads.
            if (k < 0 && name == "PLOT-FORMAT") {
                std::string list;
                for (const std::string& keyword : rec.keywords) list += (list.empty() ? "" : ", ") + keyword;
                set_message("/" + name + "(=" + *value + ") is not a plot format; the formats are " + list + ".");
                return -1;
            }
            if (k == -1) return -1;  // ambiguous keyword: the option stays as it was
            if (k >= 0) {
                result = store_arg_value(name, rec.type, k, 0.0, rec.keywords[static_cast<std::size_t>(k)]);
            } else {
                // A keyword the option does not know (k = -2) is kept as the user's text with
                // index -1. For ARGINFO that sets the log level to -1, which silences the parser.
                k = -1;
                result = store_arg_value(name, rec.type, -1, 0.0, *value);
            }
            // For ARGINFO the keyword index is the log level: "/ARGINFO=AL" matches ALL (index 2)
            // and sets level 2.
            if (option == 20 && result >= 0) state().log_level = k;  // ARGINFO
            return result < 0 ? result : 0;
        }
        case OPT_FILE:
        case OPT_TEXT:
            // File and text values are kept as given. The "/NO" form stores no text, so
            // get_arg_value later reports status 1 for that name.
            result = store_arg_value(name, rec.type, 0, 0.0, negated ? std::nullopt : value);
            break;
        case OPT_INTEGER: {
            if (negated) {
                result = store_arg_value(name, rec.type, 0, 0.0, std::nullopt);
                break;
            }
            int v = 0;
            // parse_int_text returns 0 on failure. On success the text is kept beside the
            // converted number.
            if (!value || parse_int_text(*value, v) == 0) {
                set_message(value ? "/" + name + "(=" + *value + ") must have an integer value."
                                  : "/" + name + " must have an integer value.");
                return -1;
            }
            result = store_arg_value(name, rec.type, v, 0.0, value);
            break;
        }
        case OPT_REAL: {
            if (negated) {
                result = store_arg_value(name, rec.type, 0, 0.0, std::nullopt);
                break;
            }
            double v = 0.0;
            if (!value || parse_real_text(*value, v) == 0) {
                set_message(value ? "/" + name + "(=" + *value + ") must have a numerical value."
                                  : "/" + name + " must have a numerical value.");
                return -1;
            }
            result = store_arg_value(name, rec.type, 0, v, value);
            break;
        }
        // A type outside the six kinds is refused without a message.
        default:
            return -1;
    }
    if (option == 20 && result >= 0) state().log_level = 0;  // "/NOARGINFO": keyword NONE
    return result < 0 ? result : 0;
}

int set_arg(std::string_view name, const std::optional<std::string>& value) {
    if (name.empty()) return 0;
    const NameLists& lists = name_lists();
    int k = find_keyword(lists.names, name);
    if (k >= 0) {
        // Positions from OPTION_COUNT on hold the NO-names.
        const bool negated = static_cast<std::size_t>(k) >= static_cast<std::size_t>(OPTION_COUNT);
        return SetKnownArg(lists.numbers[static_cast<std::size_t>(k)], negated, value);
    }
    if (k == -1) {
        set_message("Ambiguous match: /" + std::string(name) + " has been ignored.");
        return -1;
    }
    // A name that matches no option (find_keyword -2) is stored as typed: "/FOO=1" makes an entry
    // "FOO" with text "1".
    int r = store_arg_value(name, OPT_TEXT, 0, 0.0, value);
    return r < 0 ? r : 0;
}

int set_int_arg(std::string_view name, int value) {
    // No text is stored, so get_arg_value reports this entry as status 1, while arg_given still
    // finds it.
    return store_arg_value(name, OPT_INTEGER, value, 0.0, std::nullopt);
}

int arg_given(std::string_view name) { return match_store(name) >= 0 ? 1 : 0; }

std::optional<std::string> get_arg_value(std::string_view name, int& status) {
    // Both a name with no match (-2) and an entry without text give status 1.
    int k = match_store(name);
    if (k == -1) {
        status = 2;
        return std::nullopt;
    }
    if (k < 0 || !state().store[static_cast<std::size_t>(k)].text) {
        status = 1;
        return std::nullopt;
    }
    status = 0;
    return state().store[static_cast<std::size_t>(k)].text;
}

void get_arg_text(std::string_view name, std::string& text, int& status) {
    // The field's length is text's size on entry. The field is blanked before the lookup, so on
    // any non-zero status it holds only blanks.
    std::size_t n = name.size();
    while (n > 0 && name[n - 1] == ' ') --n;
    text.assign(text.size(), ' ');
    auto value = get_arg_value(name.substr(0, n), status);
    if (status != 0) return;
    if (copy_blank_padded(*value, text) != 0) status = -4;
}

void flush_arg_message() {
    auto& s = state();
    // At level 0 or -1 the message is dropped, but it is still cleared so it cannot carry over to
    // the next word.
    if (!s.message.empty() && s.log_level > 0) out("Cmd.Line: " + s.message);
    s.message.clear();
}

int parse_arg_string(std::string_view text) {
    if (text.empty()) return -1;
    auto& s = state();
    int errors = 0;
    std::size_t pos = 0;
    const std::size_t len = text.size();
    // Words end at white space and also at '/', so "/A=1/B=2" gives two options.
    auto word_end = [&](std::size_t from) {
        while (from < len && !is_space(text[from]) && text[from] != '/') ++from;
        return from;
    };
    // Counts words, not messages: because set_message replaces, one word yields at most one count.
    auto finish_word = [&]() {
        if (!s.message.empty()) {
            ++errors;
            flush_arg_message();
        }
    };
    while (true) {
        while (pos < len && is_space(text[pos])) ++pos;
        if (pos >= len) break;
        if (text[pos] == '/') {
            ++pos;
            std::size_t name_end = pos;
            while (name_end < len && !is_space(text[name_end]) && text[name_end] != '=' &&
                   text[name_end] != '/') {
                ++name_end;
            }
            const std::string name(text.substr(pos, name_end - pos));
            if (name.empty()) {
                set_message("Missing command line argument after / ");
                pos = name_end;
                // Skip what stands between the "/" and the next word.
                if (pos < len && text[pos] == '=') pos = word_end(pos + 1);
                finish_word();
                continue;
            }
            pos = name_end;
            std::size_t look = pos;
            while (look < len && (text[look] == ' ' || text[look] == '\t')) ++look;
            std::optional<std::string> value;
            if (look < len && text[look] == '=') {
                pos = look + 1;
                while (pos < len && is_space(text[pos])) ++pos;
                // A quoted value runs to the same quote, blanks and '/' included; without a
                // closing quote it takes the rest of the text. "/NAME='a b/c'" gives "a b/c".
                if (pos < len && (text[pos] == '\'' || text[pos] == '"')) {
                    const char quote = text[pos];
                    std::size_t close = text.find(quote, pos + 1);
                    if (close == std::string_view::npos) close = len;
                    value = std::string(text.substr(pos + 1, close - pos - 1));
                    pos = close < len ? close + 1 : len;
                } else {
                    std::size_t end = word_end(pos);
                    if (end == pos) {
                        set_message("Missing value after /" + name + "= ");
                        finish_word();
                        break;  // the rest of the text is not parsed
                    }
                    value = std::string(text.substr(pos, end - pos));
                    pos = end;
                }
            }
            // Any message set_arg leaves is counted by finish_word, so its return value is not
            // needed.
            set_arg(name, value);
            finish_word();
            continue;
        }
        const std::size_t end = word_end(pos);
        const std::string word(text.substr(pos, end - pos));
        pos = end;
        const std::string up = upper_text(word);
        // Compared on an upper-cased copy, so "-l" and "-Line" count. "-LINE" prefixes are tested
        // before "-L" because every such word also starts with "-L". A message quotes the word in
        // the case it was typed: "-linex" gives "-line must stand by itself."
        if (up == "-L" || up == "-LINE") {
            set_arg("INTERFACE", std::string("LINE"));
        } else if (up.rfind("-LINE", 0) == 0) {
            set_message(word.substr(0, 5) + " must stand by itself.");
        } else if (up.rfind("-L", 0) == 0) {
            set_message(word.substr(0, 2) + " must stand by itself.");
        } else {
            // Stored under ARG1 to ARG3; a fourth or later positional word is counted but dropped
            // without a message.
            ++s.positional;
            if (s.positional <= POSITIONAL_MAX) {
                store_arg_value("ARG" + std::to_string(s.positional), OPT_TEXT, 0, 0.0, word);
            }
        }
        finish_word();
    }
    return errors;
}

// Words past count, or past the end of words, are left out. With no words the text is empty and
// parse_arg_string returns -1, so no summary is printed.
int parse_words(int count, const std::vector<std::string>& words) {
    std::string text;
    for (int i = 0; i < count && i < static_cast<int>(words.size()); ++i) {
        text += words[static_cast<std::size_t>(i)];
        text += ' ';
    }
    int errors = parse_arg_string(text);
    if (errors == 1) {
        set_message("1 error in parsing of command line arguments.");
        flush_arg_message();
    } else if (errors > 1) {
        set_message(std::to_string(errors) + " errors in parsing of command line arguments.");
        flush_arg_message();
    }
    return errors;
}

int parse_arguments(std::string_view section, int count, const std::vector<std::string>& words) {
    // words[0] is stored as EXECUTABLE without parsing, so a path containing '/' is not split into
    // options.
    if (count >= 1 && !words.empty()) set_arg("EXECUTABLE", words[0]);
    if (count > 1) {
        std::vector<std::string> rest(words.begin() + 1, words.end());
        parse_words(count - 1, rest);
    }
    return section.empty() ? 0 : read_arg_file(section);
}

// The early returns come before overwriting is turned off, so the store stays writable after them.
int read_arg_file(std::string_view section) {
    auto& s = state();
    int status = 0;
    auto name = get_arg_value("ARGFILE", status);
    if (status != 0 || !name) return -1;
    // Read through the record layer: the exact name, else a case-insensitive
    // match, and lines bounded in length, so that a file without line ends
    // (a device such as /dev/zero named by mistake) is refused, not read
    // whole into memory.
    const int unit = fio::free_unit();
    fio::OpenOptions how;
    how.status = fio::OpenStatus::Old;
    how.read_only = true;
    if (fio::open(unit, *name, how) != fio::IOS_OK) {
        if (s.log_level == 2) out("Arg. file : " + *name + " not found\n");
        return -1;
    }
    if (s.log_level == 2) out("Reading arg. file: " + *name + "\n");
    // Until the end of the file, values from the command line win; names first seen in the file
    // are still added.
    s.overwrite = false;
    int errors = 0;
    bool in_section = false;
    std::string line;
    long number = 0;
    int rc = fio::IOS_OK;
    while ((rc = fio::read_line(unit, line)) == fio::IOS_OK) {
        ++number;
        std::size_t first = 0;
        while (first < line.size() && is_space(line[first])) ++first;
        if (first == line.size()) continue;  // empty line
        // A header is "[name]", or "[name" reaching to the line end. It is trimmed and compared
        // without case, and a section named VANDU always counts. Lines before any header are
        // skipped.
        if (line[first] == '[') {
            std::size_t close = line.find(']', first + 1);
            std::string_view sect(line);
            sect = sect.substr(first + 1, (close == std::string::npos ? line.size() : close) - first - 1);
            while (!sect.empty() && is_space(sect.front())) sect.remove_prefix(1);
            while (!sect.empty() && is_space(sect.back())) sect.remove_suffix(1);
            in_section = cstr_equal_nocase(sect, section) || cstr_equal_nocase(sect, "VANDU");
            continue;
        }
        if (!in_section) continue;
        // The length counts the whole line, leading blanks included.
        if (line.size() > ARG_FILE_LINE_MAX) {
            // Longer than an argument-file line may be: not parsed, and the
            // message says which line of which file was left out.
            set_message("Line " + std::to_string(number) + " of " + *name + " is longer than " +
                        std::to_string(ARG_FILE_LINE_MAX) + " characters: not read");
            flush_arg_message();
            ++errors;
            continue;
        }
        std::string text = line.substr(first);
        // A leading "/" is added, so the line "PLOT-FORMAT=HPGL-2" reads as "/PLOT-FORMAT=HPGL-2".
        if (text[0] != '/') text.insert(0, "/");
        int n = parse_arg_string(text);
        // parse_arg_string has already flushed the words' own messages; the line is then quoted
        // once more.
        if (n > 0) {
            errors += n;
            set_message("Cannot interpret: " + line.substr(first));
            flush_arg_message();
        }
    }
    // The file is closed and overwriting restored before either return below.
    fio::close(unit);
    s.overwrite = true;
    if (rc == fio::IOS_EOF || rc == fio::IOS_EOF_DURING_READ) return errors;
    // A line without an end within the record layer's bound, or a file that
    // cannot be read: what follows cannot be trusted to be options, and the
    // run must not start with half of them.
    std::string why = rc == fio::IOS_RECORD_TOO_LONG
                          ? fio::endless_line_reason()
                          : "cannot be read (I/O status " + std::to_string(rc) + ")";
    // number counts the lines read successfully, so number + 1 is the line at which reading
    // stopped.
    const std::string text = "Line " + std::to_string(number + 1) + " of the argument file " + *name + " " + why +
                             ": the file is refused and the run ends";
    message_box(BOX_ERROR, text, static_cast<int>(text.size()));
    return ARG_FILE_REFUSED;
}

void errno_text(int number, char* text, std::size_t length) {
    if (text == nullptr) return;
    char buf[256];
    // At most length characters are copied; when the text fills the field, no zero byte follows
    // it.
    const char* msg = strerror_r(number, buf, sizeof buf);
    std::size_t n = std::min(std::strlen(msg), length);
    std::memcpy(text, msg, n);
    std::memset(text + n, 0, length - n);
}

// Resets to an empty store, log level 1, overwriting on and positional count 0; the option table
// and name lists stay built.
void reset_options() { state() = ParserState{}; }

}  // namespace talvex
