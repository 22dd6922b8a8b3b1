// The dialogue window of the graphics library, on Linux the terminal.
//
// The dialogue shows its lines with GRAPHICS_ECHO_LINE, leaves a prompt
// pending with mode -1 and reads the answer with GRAPHICS_READ_LINE.  On
// Linux the window is the terminal: lines go to standard output, answers
// come from standard input, and the end of standard input closes the
// window (the run ends with exit code 1).  The three routines go through
// one small interface, DialogueWindow, so that tests can record the calls
// and feed answers, and a later graphical window can take the terminal's
// place without changing the dialogue.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_kernel.hpp"

namespace kvgl {

class DialogueWindow {
public:
    virtual ~DialogueWindow() = default;
    // Sets up the window for the dialogue (no pending prompt afterwards).
    virtual void init(std::string_view name, std::string_view title, float scale, int a, int b,
                      int c) = 0;
    // mode 0: one line of the dialogue; mode -1: the pending prompt line.
    virtual void echo(int mode, std::string_view text) = 0;
    // Reads one answer line (without line end) after showing the pending
    // prompt.  Returns 0 for a line, 1 when the window was closed.
    virtual int read(std::string& line, std::span<const std::string> picks) = 0;
};

// The window in use: the terminal unless a test installed another.
DialogueWindow& dialogue_window();
// Installs a window (nullptr returns to the terminal).  The caller keeps
// ownership.
void set_dialogue_window(DialogueWindow* window);

// The terminal window.  Exposed for tests of its behaviour on pipes.
class TerminalDialogue : public DialogueWindow {
public:
    void init(std::string_view name, std::string_view title, float scale, int a, int b,
              int c) override;
    void echo(int mode, std::string_view text) override;
    int read(std::string& line, std::span<const std::string> picks) override;
    const std::string& pending_prompt() const { return prompt_; }

private:
    std::string prompt_;
};

void INIT_GRAPHICS_DIALOGUE(std::string_view program_name, std::string_view title, float scale,
                            int a, int b, int c);

// Reads one line into line (its length is the caller's: cut or blank-filled
// to line.size()).  status 0 for a typed line; the closing of the window
// (end of standard input) sets status 1 and ends the run (StopRun, exit 1).
void GRAPHICS_READ_LINE(std::string& line, std::string_view initial,
                        std::span<const std::string> picks, int npicks, int flag, int& status);

// mode 0: shows text as a line; mode -1: keeps it as the pending prompt.
void GRAPHICS_ECHO_LINE(int mode, int count, std::string_view text);

}  // namespace kvgl
