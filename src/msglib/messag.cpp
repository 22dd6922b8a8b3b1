/*
 * A message buffer of fixed-width lines is built up, has its fields filled and is written out as
 * one message, with all state kept in a single shared MessageState. MESSAG has to run first:
 * MSGPUT and MSG_APPEND check through MSGICK that it did. Lines come from MSGPUT, which continues
 * long text over several lines, and from MSG_APPEND. FINDLC locates "$" fields that MSG_FIELD_TEXT
 * and MSG_FIELD_INT overwrite. MSGUSE writes the lines with a star prefix through MSG_OUTPUT,
 * which copies them to the log unit, and then clears the buffer. Misuse is reported by
 * MSG_ILLEGAL_USE, which stops the program unless a "NO ABORT" call came just before.
 */
#include "msglib/messag.hpp"

#include <algorithm>
#include <cstdio>

#include "msglib/msg_services.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

// Trailing blanks and NUL characters are both dropped, so an all-blank string becomes empty.
std::string_view trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
}

// '.' stands for an F field (see FINDLC); each of these letters starts or splits a real field only
// when a '$' follows it.
bool is_real_marker(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// Character at buffer position pos (1-based); a blank outside the buffer.
char at(const MessageState& s, int pos) {
    // Reading past either end gives a blank, so the lookaheads in FINDLC stop cleanly at the
    // buffer's end.
    if (pos < 1 || pos > MSG_BUFFER_SIZE) return ' ';
    return s.buffer[static_cast<std::size_t>(pos - 1)];
}

char* line_start(MessageState& s, int line) {
    // The buffer is line-major: line L begins at 0-based offset (L-1)·MSG_LINE_LENGTH. No range
    // check is made here.
    return s.buffer.data() + static_cast<std::ptrdiff_t>(line - 1) * MSG_LINE_LENGTH;
}

std::string_view line_text(const MessageState& s, int line) {
    return trim_right(std::string_view(s.buffer.data() + (line - 1) * MSG_LINE_LENGTH,
                                       MSG_LINE_LENGTH));
}

// Writes text into line (1-based), blank-padded to the full line.
void set_line(MessageState& s, int line, std::string_view text) {
    char* p = line_start(s, line);
    std::fill(p, p + MSG_LINE_LENGTH, ' ');
    std::copy_n(text.data(), std::min<std::size_t>(text.size(), MSG_LINE_LENGTH), p);
}

void add_line(MessageState& s, std::string_view text) {
    if (s.line_count >= MSG_MAX_LINES) return;  // beyond line 24: dropped
    ++s.line_count;
    set_line(s, s.line_count, text);
}

// The "NO ABORT" call clears abort_next, so the report that follows is printed without stopping.
// That report re-arms abort_next for the next call.
void tolerable(std::string_view routine, std::string_view text, int value) {
    MSG_ILLEGAL_USE("NO ABORT", "", 0);
    MSG_ILLEGAL_USE(routine, text, value);
}

// A value too wide for its field becomes all stars: 12345 in width 4 gives "****", while 42 in
// width 5 gives "   42".
std::string right_aligned(long long value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

// Writes value into the field at buffer position start (1-based), width
// characters (the field lies inside the buffer by construction).
void fill_field(MessageState& s, int start, int width, std::string_view value) {
    char* p = s.buffer.data() + (start - 1);
    std::fill(p, p + width, ' ');
    std::copy_n(value.data(), std::min<std::size_t>(value.size(), static_cast<std::size_t>(width)), p);
}

// This is the inverse of the line and column split in FINDLC, giving the 1-based buffer position.
int field_start(int line, int column) { return (line - 1) * MSG_LINE_LENGTH + column; }

}  // namespace

MessageState& message_state() {
    // The shared state is built once, with an all-blank buffer, so a fresh buffer holds nothing
    // the field search could find.
    static MessageState state = [] {
        MessageState s;
        s.buffer.fill(' ');
        return s;
    }();
    return state;
}

void reset_message_state() {
    MessageState fresh;
    fresh.buffer.fill(' ');
    message_state() = fresh;
}

// MSTARU is clamped into 0..MSG_MAX_LEVEL and NSTARS is raised to at least MSTARU; both adjusted
// values are written back to the caller. The buffer, level switches and thresholds are then reset:
// warnings from level 2, errors from level 4.
void MESSAG(int unit, int& NSTARS, int& MSTARU) {
    MessageState& s = message_state();
    if (MSTARU > MSG_MAX_LEVEL) {
        tolerable("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", MSG_MAX_LEVEL);
        MSTARU = MSG_MAX_LEVEL;
    }
    if (MSTARU < 0) {
        // The level switches are a table of levels 0..MSTARU: a negative
        // highest level would leave no level to write with.
        tolerable("MESSAG", "MSTARU TOO SMALL. MIN VALUE USED:", 0);
        MSTARU = 0;
    }
    // With NSTARS ≥ MSTARU ≥ level, the level's stars on the first output line fit inside the
    // NSTARS star columns.
    if (NSTARS < MSTARU) {
        tolerable("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", MSTARU);
        NSTARS = MSTARU;
    }
    s.unit = unit;
    s.nstars = NSTARS;
    s.mstaru = MSTARU;
    s.lstaru = 0;
    s.line_count = 0;
    s.field_position = 1;
    s.buffer.fill(' ');
    MSGLVL("RESET", 0);
    MSGSEV(4, 2);
    s.initialised = true;
}

// This sets the level MSGUSE falls back to; an out-of-range value is clamped, e.g. mstaru 3 and
// LSTARU 7 give 3.
void MSGDSU(int LSTARU) {
    MessageState& s = message_state();
    if (LSTARU < 0 || LSTARU > s.mstaru) {
        int used = std::clamp(LSTARU, 0, s.mstaru);
        tolerable("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", used);
        LSTARU = used;
    }
    s.lstaru = LSTARU;
}

void MSGPUT(std::string_view text) {
    MSGICK(1);
    MessageState& s = message_state();
    // A full buffer is emptied before the line is added, so the earlier lines of the message are
    // lost.
    if (s.line_count >= MSG_MAX_LINES) {
        tolerable("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", s.line_count);
        MSG_CLEAR();
    }
    std::string_view t = trim_right(text);
    if (t.size() <= static_cast<std::size_t>(MSG_LINE_LENGTH)) {
        add_line(s, t);
        return;
    }
    // First line: 78 characters and " &"; middle lines "& ", 76 and " &";
    // the last line "& " and the remaining (at most 78) characters.
    add_line(s, std::string(t.substr(0, 78)) + " &");
    std::size_t pos = 78;
    // Worked example for a 200-character text: the first line takes 78 characters (pos 78). The
    // 122 left exceed 78, so a middle line takes 76 (pos 154). The remaining 46 go on a last line,
    // three lines in all.
    while (t.size() - pos > 78) {
        add_line(s, "& " + std::string(t.substr(pos, 76)) + " &");
        pos += 76;
    }
    add_line(s, "& " + std::string(t.substr(pos)));
}

// The search starts at field_position, which moves past each field found, so successive calls
// return the fields in order. "$$$$" is an integer field of width 4. "$$$.$$" is F, width 6 with 2
// decimals. ".$$" starts at the marker and is F, width 3 with 2 decimals.
void FINDLC(int& line, int& column, int& width, int& decimals, char& kind) {
    MessageState& s = message_state();
    int j = std::max(s.field_position, 1);
    int start = 0;
    for (; j <= MSG_BUFFER_SIZE; ++j) {
        char c = at(s, j);
        if (c == '$') {
            start = j;
            break;
        }
        if (is_real_marker(c)) {
            if (j == MSG_BUFFER_SIZE) break;  // a marker in the last position ends no field
            if (at(s, j + 1) == '$') {
                start = j;
                break;
            }
        }
    }
    // A blank kind tells the field writers that no field is left, so they append the value
    // instead.
    if (start == 0) {
        line = 0;
        column = 0;
        width = 0;
        decimals = 0;
        kind = ' ';
        tolerable("FINDLC", "$$ FIELD NOT FOUND, J=", j);
        return;
    }
    line = (start - 1) / MSG_LINE_LENGTH + 1;
    column = start - (line - 1) * MSG_LINE_LENGTH;
    int run = 0;
    while (start + run <= MSG_BUFFER_SIZE && at(s, start + run) == '$') ++run;
    int marker = start + run;  // position after the first run of "$"
    if (run > 0 && (marker > MSG_BUFFER_SIZE || !is_real_marker(at(s, marker)))) {
        width = run;
        decimals = 0;
        kind = 'I';
        s.field_position = marker;
        return;
    }
    char letter = at(s, marker);
    kind = letter == '.' ? 'F' : letter;
    int second = 0;
    while (marker + 1 + second <= MSG_BUFFER_SIZE && at(s, marker + 1 + second) == '$') ++second;
    int end = marker + second;  // last position of the field
    width = end - start + 1;
    decimals = second;
    s.field_position = end + 1;
    // Unlike the adjustments above, this is reported without a preceding "NO ABORT" call.
    if (end < MSG_BUFFER_SIZE && is_real_marker(at(s, end + 1))) {
        MSG_ILLEGAL_USE("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", end + 1);
    }
}

// Text that fits is left-aligned and blank-padded in the field; text longer than the field fills
// it with stars. With no field left, the text is appended after one blank.
void MSG_FIELD_TEXT(std::string_view text) {
    int line = 0, column = 0, width = 0, decimals = 0;
    char kind = ' ';
    FINDLC(line, column, width, decimals, kind);
    if (kind == ' ') {
        MSG_APPEND(1, text);
        return;
    }
    MessageState& s = message_state();
    std::string_view t = trim_right(text);
    int start = field_start(line, column);
    if (static_cast<int>(t.size()) > width)
        fill_field(s, start, width, std::string(static_cast<std::size_t>(width), '*'));
    else
        fill_field(s, start, width, t);
}

void MSG_FIELD_INT(int value) {
    int line = 0, column = 0, width = 0, decimals = 0;
    char kind = ' ';
    FINDLC(line, column, width, decimals, kind);
    if (kind == ' ') {
        MSG_APPEND(1, std::to_string(value));
        return;
    }
    fill_field(message_state(), field_start(line, column), width, right_aligned(value, width));
}

void MSG_CLEAR() {
    MessageState& s = message_state();
    s.line_count = 0;
    s.field_position = 1;
    // Blank the lines as well, so that a field left unfilled in an earlier
    // message can never be found by the field search of the next one.
    s.buffer.fill(' ');
}

// Text goes on the last line after indent blanks, within 78 - nstars columns. For example, nstars
// 3 with 60 characters used and indent 1 leaves room 14 from 0-based column 61. If the text does
// not fit, it is cut at the last blank within room and the rest goes to MSGPUT. With no blank, the
// whole text starts a new line.
void MSG_APPEND(int indent, std::string_view text) {
    MSGICK(1);
    MessageState& s = message_state();
    if (s.line_count == 0) {
        s.line_count = 1;
        set_line(s, 1, "");
    }
    indent = std::max(indent, 0);
    std::string_view t = trim_right(text);
    // Empty text adds nothing, not even the indent.
    if (t.empty()) return;
    const int current = s.line_count;
    const int used = static_cast<int>(line_text(s, current).size());
    const int usable = std::min(78 - s.nstars, MSG_LINE_LENGTH);
    const int room = usable - used - indent;  // characters of text that still fit
    const int first = used + indent;          // 0-based column where the text starts
    if (static_cast<int>(t.size()) <= room) {
        std::copy_n(t.data(), t.size(), line_start(s, current) + first);
        return;
    }
    std::size_t cut = std::string_view::npos;
    if (room > 0) cut = t.substr(0, static_cast<std::size_t>(room)).rfind(' ');
    if (cut == std::string_view::npos) {
        MSGPUT(t);
        return;
    }
    std::copy_n(t.data(), cut + 1, line_start(s, current) + first);
    MSGPUT(t.substr(cut + 1));
}

void MSGUSE(int ISEV) {
    MessageState& s = message_state();
    int level = s.lstaru;
    bool help = false;
    // Example: ISEV 102 with mstaru 3 writes at level 2. ISEV -100 is a help message at level 0.
    if (ISEV == -1 || ISEV == 99) {
        level = s.lstaru;
    } else if (ISEV >= 0 && ISEV <= 98) {
        level = std::min(ISEV, s.mstaru);
    } else if (ISEV >= 100) {
        level = std::min(ISEV - 100, s.mstaru);
    } else if (ISEV == -100) {
        level = 0;
        help = true;
    } else {
        tolerable("MSGUSE", "ILLEGAL VALUE OF ISEV=", ISEV);
        level = s.lstaru;
    }
    level = std::clamp(level, 0, MSG_MAX_LEVEL);
    // A switched-off level discards the message: the buffer is cleared and nothing is written.
    if (s.level_off[static_cast<std::size_t>(level)] > 0) {
        MSG_CLEAR();
        return;
    }
    if (s.line_count == 0) return;

    for (int i = 1; i <= s.line_count; ++i) {
        std::string out(MSG_OUTPUT_LINE, ' ');
        if (i == 1) {
            // Only the first line carries stars, right-aligned in the first nstars columns: nstars
            // 4 at level 2 gives "  **". The text then starts after one blank.
            for (int k = std::max(s.nstars - level, 0); k < s.nstars && k < MSG_OUTPUT_LINE; ++k)
                out[static_cast<std::size_t>(k)] = '*';
        }
        std::string_view text = line_text(s, i);
        const std::size_t from = static_cast<std::size_t>(s.nstars + 1);  // column NSTARS + 2
        if (from < out.size())
            std::copy_n(text.data(), std::min(text.size(), out.size() - from), out.begin() + static_cast<std::ptrdiff_t>(from));
        MSG_OUTPUT(MSG_LINE_CODE, out);
    }
    int code;
    if (help) {
        code = MSG_END_HELP;
    } else {
        // With the MESSAG thresholds (iwar 2, ierr 4), level 1 ends as information, level 3 as a
        // warning and level 4 as an error. ISEV 99 and above add the box.
        code = level < s.iwar ? MSG_END_INFORMATION : (level < s.ierr ? MSG_END_WARNING : MSG_END_ERROR);
        if (ISEV >= 99) code += MSG_END_BOX;
    }
    MSG_OUTPUT(code, "");
    MSG_CLEAR();
}

// OFF and ON nest as counters on levels 0..top, and a level stays silent while its counter is
// above zero, so two OFFs need two ONs. An ON at a zero counter is reported and stops there, after
// the lower levels have already been decremented.
void MSGLVL(std::string_view option, int level) {
    MessageState& s = message_state();
    std::string_view opt = trim_right(option);
    // Levels above the highest usable one are never consulted.
    const int top = std::min(level, s.mstaru);
    if (opt == "OFF") {
        for (int i = 0; i <= top; ++i) ++s.level_off[static_cast<std::size_t>(i)];
    } else if (opt == "ON") {
        for (int i = 0; i <= top; ++i) {
            int& counter = s.level_off[static_cast<std::size_t>(i)];
            if (counter == 0) {
                tolerable("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", i);
                break;
            }
            --counter;
        }
    } else if (opt == "RESET") {
        s.level_off.fill(0);
    } else {
        MSG_ILLEGAL_USE("MSGLVL", "ILLEGAL VALUE OF OPTION = " + std::string(opt), 0);
    }
}

// Unless IWAR < IERR, both thresholds are left as they were.
void MSGSEV(int IERR, int IWAR) {
    MessageState& s = message_state();
    if (IWAR < IERR) {
        s.ierr = IERR;
        s.iwar = IWAR;
    } else {
        tolerable("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", IERR);
    }
}

// A flag of 0 marks the module as initialised without MESSAG; any other flag only checks the flag.
void MSGICK(int flag) {
    MessageState& s = message_state();
    if (flag == 0) {
        s.initialised = true;
    } else if (!s.initialised) {
        MSG_ILLEGAL_USE("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", flag);
    }
}

void MSG_ILLEGAL_USE(std::string_view routine, std::string_view text, int value) {
    MessageState& s = message_state();
    std::string_view name = trim_right(routine);
    if (name == "NO ABORT") {
        s.abort_next = false;
        return;
    }
    const int unit = msglib_services::print_unit();
    fio::write_line(unit, "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    fio::write_line(unit, "      SUBROUTINE: " + std::string(name));
    fio::write_line(unit, "      " + std::string(trim_right(text)) + " " + right_aligned(value, 8));
    if (s.line_count == 0) {
        fio::write_line(unit, "      MESSAGE BUFFER IS EMPTY.");
    } else {
        fio::write_line(unit, "      CONTENTS OF MESSAGE BUFFER:");
        for (int i = 1; i <= s.line_count; ++i) {
            std::string_view line = line_text(s, i);
            fio::write_line(unit, line.empty() ? std::string(" ") : "      " + std::string(line));
        }
    }
    fio::write_line(unit, " ");
    // abort_next is re-armed after every report, so only the report right after a "NO ABORT" call
    // escapes the stop.
    const bool stop = s.abort_next;
    s.abort_next = true;
    if (stop) {
        fio::write_line(unit, " ***** WINDUP DUMMY ROUTINE CALLED");
        msglib_services::walkback();
        msglib_services::stop(1);
    }
}

void MSG_OUTPUT(int code, std::string_view text) {
    MessageState& s = message_state();
    if (code == MSG_LINE_CODE) {
        std::string_view t = trim_right(text);
        // Each line is cut to 127 characters, and an empty line becomes one blank so it still
        // makes a record. Every line is logged, but only the first MSG_MAX_LINES are held, each
        // cut to the line length.
        std::string line(t.substr(0, 127));
        if (line.empty()) line = " ";
        if (s.held_count < MSG_MAX_LINES)
            s.held[static_cast<std::size_t>(s.held_count++)] = line.substr(0, MSG_LINE_LENGTH);
        MSG_TO_LOG(line);
        return;
    }
    const bool end_code = (code >= MSG_END_INFORMATION && code <= MSG_END_ERROR) ||
                          (code >= MSG_END_BOX + MSG_END_INFORMATION && code <= MSG_END_BOX + MSG_END_ERROR);
    // A help end is recorded as the last end code even though it does not release the held lines.
    if (code == MSG_END_HELP) s.last_end_code = code;
    if (!end_code) return;  // help and unknown codes leave the held lines alone
    s.last_end_code = code;
    // Only a boxed error shows a box, holding the message's first line.
    if (code == MSG_END_BOX + MSG_END_ERROR && s.held_count > 0)
        msglib_services::error_box(trim_right(s.held[0]));
    s.held_count = 0;
    for (auto& h : s.held) h.clear();
}

void MSG_TO_LOG(std::string_view text) {
    MessageState& s = message_state();
    if (s.unit <= 0) return;
    // The unit's connection is looked up on the first write only and the answer is kept.
    if (!s.unit_checked) {
        s.unit_checked = true;
        s.unit_open = fio::inquire_unit(s.unit).connected;
    }
    if (!s.unit_open) return;
    std::string_view t = trim_right(text);
    std::size_t pos = 0;
    // Each newline starts a new record, and an empty piece is written as one blank: "A\n\nB" gives
    // "A", " ", "B". A single trailing newline adds no record.
    do {
        std::size_t lf = t.find('\n', pos);
        std::string_view piece = t.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        fio::write_line(s.unit, piece.empty() ? std::string_view(" ") : piece);
        if (lf == std::string_view::npos) break;
        pos = lf + 1;
    } while (pos < t.size());
}

}  // namespace talvex
