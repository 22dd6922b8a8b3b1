#include "graphics/core/graphics_dialogue.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "utility/run_stop.hpp"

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

void put(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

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
    put(text);
    put("\n");
    std::fflush(stdout);
}

int TerminalDialogue::read(std::string& line, std::span<const std::string>) {
    // The pending prompt starts the input line; the answer follows after
    // one blank, as on a line-mode transcript.
    if (!prompt_.empty()) {
        put(prompt_);
        put(" ");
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
        line.push_back(static_cast<char>(c));
    }
    if (!got_any) {
        // End of standard input: the window is closed.
        if (!prompt.empty()) put("\n");
        std::fflush(stdout);
        return 1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A piped answer is echoed after its prompt so that the output reads
    // like a terminal session.
    if (!isatty(STDIN_FILENO)) {
        put(line);
        put("\n");
        std::fflush(stdout);
    }
    return 0;
}

void INIT_GRAPHICS_DIALOGUE(std::string_view program_name, std::string_view title, float scale,
                            int a, int b, int c) {
    dialogue_window().init(program_name, title, scale, a, b, c);
}

void GRAPHICS_READ_LINE(std::string& line, std::string_view, std::span<const std::string> picks,
                        int npicks, int, int& status) {
    const std::size_t length = line.size();
    if (npicks < 0) npicks = 0;
    if (static_cast<std::size_t>(npicks) < picks.size()) picks = picks.first(static_cast<std::size_t>(npicks));
    std::string got;
    const int rc = dialogue_window().read(got, picks);
    if (rc != 0) {
        status = 1;
        talvex::stop_run(talvex::EXIT_FAILURE_END, "dialogue window closed");
    }
    got.resize(length, ' ');
    line = got;
    status = 0;
}

void GRAPHICS_ECHO_LINE(int mode, int, std::string_view text) {
    dialogue_window().echo(mode, text);
}

}  // namespace kvgl
