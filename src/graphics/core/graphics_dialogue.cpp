// The dialogue's entry points: the terminal window, the initialisation, the
// line reader and writer, the @-commands and the two switches.
#include "graphics/core/graphics_dialogue.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "platform/fio/fio.hpp"
#include "shell/windows.hpp"
#include "utility/run_stop.hpp"
#include "utility/text_words.hpp"

namespace kvgl {
namespace {

DialogueWindow*& installed() {
    static DialogueWindow* window = nullptr;
    return window;
}

TerminalDialogue& terminal() {
    static TerminalDialogue t;
    return t;
}

void put_text(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string cut(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

// The number of a command: a field of 10 columns from column `column`
// (1-based); false when it holds no number or anything after it.
template <class T>
bool field_number(const std::string& line, std::size_t column, T& value) {
    if (line.size() < column) return false;
    std::string_view f = std::string_view(line).substr(column - 1, 10);
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    if (f.empty()) return false;
    if (f.front() == '+') f.remove_prefix(1);
    T v{};
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    if (ec != std::errc() || end != f.data() + f.size()) return false;
    value = v;
    return true;
}

}  // namespace

// ---- shared blocks ---------------------------------------------------------

GRAPHICS_INPUT_STATE& graphics_input_state() {
    static GRAPHICS_INPUT_STATE s;
    return s;
}
void reset_graphics_input_state() { graphics_input_state() = GRAPHICS_INPUT_STATE{}; }

HISTORY_STORE& history_store() {
    static HISTORY_STORE h;
    return h;
}
void reset_history_store() { history_store() = HISTORY_STORE{}; }

READ_LINE_STORE& read_line_store() {
    static READ_LINE_STORE r;
    return r;
}
void reset_read_line_store() { read_line_store() = READ_LINE_STORE{}; }

// ---- the terminal ----------------------------------------------------------

DialogueWindow& dialogue_window() {
    DialogueWindow* w = installed();
    return w ? *w : terminal();
}

void set_dialogue_window(DialogueWindow* window) { installed() = window; }

void TerminalDialogue::init(std::string_view, std::string_view, float, int, int, int) {
    prompt_.clear();
}

void TerminalDialogue::echo(int mode, std::string_view text) {
    if (mode == -1) {
        prompt_.assign(text);
        return;
    }
    put_text(text);
    put_text("\n");
    std::fflush(stdout);
}

int TerminalDialogue::read(std::string& line, std::span<const std::string>) {
    // The pending prompt starts the input line; the answer follows after
    // one blank, as on a line-mode transcript.
    if (!prompt_.empty()) {
        put_text(prompt_);
        put_text(" ");
    }
    std::fflush(stdout);
    const std::string prompt = prompt_;
    prompt_.clear();

    line.clear();
    bool got_any = false;
    int c;
    while ((c = std::fgetc(stdin)) != EOF) {
        got_any = true;
        if (c == '\n') break;
        if (line.size() >= fio::MAX_RECORD_LENGTH) {
            // No line end within the record layer's bound (binary data or
            // an endless stream such as /dev/zero on standard input): the
            // line is refused and the window closed, rather than the memory
            // filled or the stream read for ever.
            line.clear();
            line.shrink_to_fit();
            if (!prompt.empty()) put_text("\n");
            std::fflush(stdout);
            const std::string text = "An input line " + fio::endless_line_reason() + ": it is refused and the run ends";
            talvex::message_box(talvex::BOX_ERROR, text, static_cast<int>(text.size()));
            return 1;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!got_any) {
        // End of standard input: the window is closed.
        if (!prompt.empty()) put_text("\n");
        std::fflush(stdout);
        return 1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A piped answer is echoed after its prompt so that the output reads
    // like a terminal session.
    if (!isatty(STDIN_FILENO)) {
        put_text(line);
        put_text("\n");
        std::fflush(stdout);
    }
    return 0;
}

// ---- the dialogue in a window ----------------------------------------------

WindowDialogue& window_dialogue() {
    static WindowDialogue w;
    return w;
}

int WindowDialogue::read(std::string& line, std::span<const std::string> picks) {
    if (!screen_dialogue_open() && has_driver(SCREEN_TYPE)) OPEN_SCREEN_DIALOGUE();
    // No screen to talk on (refused and reported by the library): the
    // terminal asks.
    if (!screen_dialogue_open()) return TerminalDialogue::read(line, picks);
    const int rc = screen_.read(line, picks);
    if (rc == 0) {
        // The transcript: the prompt with its answer, as on a terminal.
        if (!pending_prompt().empty()) {
            put_text(pending_prompt());
            put_text(" ");
        }
        put_text(line);
        put_text("\n");
    }
    echo(-1, "");
    std::fflush(stdout);
    return rc;
}

// ---- initialisation --------------------------------------------------------

void INIT_GRAPHICS_DIALOGUE(std::string_view title1, std::string_view title2, float aspect,
                            int history_height, int pick_width, int colour_base) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    s = GRAPHICS_INPUT_STATE{};
    s.pending_line.clear();
    s.graphics_aspect = aspect == 0.0f ? 1.0f : aspect;
    s.history_height = history_height < 1 ? 6 : history_height;
    s.pick_width = pick_width == 0 ? 10 : pick_width;
    s.colour_base = colour_base;
    s.title1.assign(title1);
    s.title2.assign(title2);
    reset_history_store();
    READ_LINE_STORE& r = read_line_store();
    r.answer.clear();
    r.prompt.clear();
    r.shown_prompt.clear();
    r.pick_offset = 0;
    dialogue_window().init(title1, title2, aspect, history_height, pick_width, colour_base);
}

// ---- the switches ----------------------------------------------------------

void SET_GRAPHICS_MODE(std::string_view sw, std::string_view value, int, int, int& changed) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    changed = 0;
    const std::string which = talvex::rtrim(sw);
    const bool on = talvex::rtrim(value) == "ON";
    if (which == "GRAPHICS") {
        if ((on && s.graphics_aspect < 0.0f) || (!on && s.graphics_aspect > 0.0f)) {
            s.graphics_aspect = -s.graphics_aspect;
            changed = 1;
        }
        // A plot on the screen needs the screen workstation: it opens at
        // the first "ON" and stays open for the run.
        if (on && !screen_dialogue_open() && has_driver(SCREEN_TYPE)) {
            OPEN_SCREEN_DIALOGUE();
            return;
        }
    } else if (which == "COMMANDS") {
        if ((on && s.pick_width < 0) || (!on && s.pick_width > 0)) {
            s.pick_width = -s.pick_width;
            changed = 1;
        }
    }
    if (changed == 0 || !screen_dialogue_open()) return;
    const int saved = s.text_mode;
    SET_DIALOGUE_TEXT_MODE("ON");
    LAYOUT_DIALOGUE_WINDOWS();
    if (s.text_mode != saved) SET_DIALOGUE_TEXT_MODE("OFF");
}

// ---- the @-commands --------------------------------------------------------

void GRAPHICS_DIALOGUE_COMMAND(std::string_view line, int length, int& result) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    if (length >= 0 && static_cast<std::size_t>(length) < line.size()) line = line.substr(0, static_cast<std::size_t>(length));
    std::string u = cut(line, DLG_LINE_LENGTH);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto starts = [&u](std::string_view word) { return u.compare(0, word.size(), word) == 0; };

    result = 1;
    int n = 0;
    float f = 0.0f;
    int changed = 0;
    if (starts("@CFONT")) {
        if (field_number(u, 8, n) && n != s.dialogue_font) {
            s.dialogue_font = n;
            result = 2;
        }
    } else if (starts("@SFONT")) {
        if (field_number(u, 8, n) && n != s.second_font) {
            s.second_font = n;
            result = 2;
        }
    } else if (starts("@CSIZE")) {
        if (field_number(u, 8, f) && f != 0.0f) {
            s.dlg_base_height *= f;
            s.dlg_base_width *= f;
            result = 2;
        }
    } else if (starts("@CLANG")) {
        if (field_number(u, 8, n) && n != s.dialogue_language) {
            s.dialogue_language = n;
            result = 2;
        }
    } else if (starts("@PICK ON")) {
        SET_GRAPHICS_MODE("COMMANDS", "ON", 0, 0, changed);
        if (changed) result = 2;
    } else if (starts("@PICK OFF")) {
        SET_GRAPHICS_MODE("COMMANDS", "OFF", 0, 0, changed);
        if (changed) result = 2;
    } else if (starts("@PICK SIZE")) {
        // A width below one character, or wider than an answer, cannot be
        // laid out: taken as unreadable.
        if (field_number(u, 12, n) && n >= 1 && n <= DLG_ANSWER_LENGTH) {
            // The sign of the width is the COMMANDS switch; the new width
            // is stored with the current sign and then switched on.
            const int old = s.pick_width;
            s.pick_width = old < 0 ? -n : n;
            SET_GRAPHICS_MODE("COMMANDS", "ON", 0, 0, changed);
            if (changed || s.pick_width != old) result = 2;
        }
    } else if (starts("@GRAPHICS ON")) {
        SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
        if (changed) result = 2;
    } else if (starts("@GRAPHICS OFF")) {
        SET_GRAPHICS_MODE("GRAPHICS", "OFF", 0, 0, changed);
        if (changed) result = 2;
    } else {
        result = 0;
    }
}

// ---- the line writer and reader --------------------------------------------

void GRAPHICS_ECHO_LINE(int mode, int count, std::string_view text) {
    // The terminal shows the lines and the prompt of the dialogue; the
    // history below keeps them for the screen.
    if (mode == 0 || mode == -1) dialogue_window().echo(mode, text);
    if (mode == -1) read_line_store().shown_prompt.assign(text);
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    const int saved = s.text_mode;
    SET_DIALOGUE_TEXT_MODE("ON");
    ECHO_HISTORY(mode, count, text);
    if (s.text_mode != saved) SET_DIALOGUE_TEXT_MODE("OFF");
}

void GRAPHICS_READ_LINE(std::string& line, std::string_view prompt, std::span<const std::string> items,
                        int n_items, int, int& status) {
    GRAPHICS_INPUT_STATE& s = graphics_input_state();
    READ_LINE_STORE& r = read_line_store();
    const std::size_t length = line.size();
    if (n_items < 0) n_items = 0;
    if (static_cast<std::size_t>(n_items) < items.size()) items = items.first(static_cast<std::size_t>(n_items));
    status = -9999;
    r.prompt = cut(s.line_pending == -1 ? std::string_view(s.pending_line) : prompt, DLG_LINE_LENGTH);
    SET_DIALOGUE_TEXT_MODE("ON");

    std::string got;
    for (;;) {
        const int rc = dialogue_window().read(got, items);
        if (rc != 0) {
            // The dialogue window was closed: every workstation is closed
            // first, so that plot files are complete, then the run ends as
            // every failure end does.
            status = 1;
            CLOSE_ALL_DEVICES();
            talvex::stop_run(talvex::EXIT_FAILURE_END, "dialogue window closed");
        }
        int result = 0;
        GRAPHICS_DIALOGUE_COMMAND(got, static_cast<int>(got.size()), result);
        if (result == 0) break;
        // An @-command of the dialogue: obeyed, and the question is asked
        // again.
        if (result == 2 && screen_dialogue_open()) LAYOUT_DIALOGUE_WINDOWS();
        if (s.line_pending == -1) dialogue_window().echo(-1, r.shown_prompt);
    }
    status = 0;
    r.answer = cut(got, DLG_ANSWER_LENGTH);

    // The accepted line goes to the history: with a pending prompt as one
    // line, the prompt followed by its answer.
    if (s.line_pending == -1) {
        const std::string p = talvex::rtrim(r.prompt);
        std::string entry = cut(r.prompt, std::min<std::size_t>(p.size() + 1, DLG_LINE_LENGTH));
        entry.resize(std::min<std::size_t>(p.size() + 1, DLG_LINE_LENGTH), ' ');
        entry += r.answer;
        ECHO_HISTORY(-2, 0, entry);
    } else {
        ECHO_HISTORY(0, 0, r.answer);
    }
    SET_DIALOGUE_TEXT_MODE("OFF");

    got.resize(length, ' ');
    line = got;
}

}  // namespace kvgl
