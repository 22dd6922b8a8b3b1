// The two routines that carry every line of the dialogue: KOLPRL reads one
// input line, DLG_WRITE_LINE writes one output line.
//
// Line mode (option INTERFACE=LINE): answers come from TALVEX.INP on the
// console input unit, output goes as plain records to the console output
// unit.  Window mode (the default): the console is the dialogue window
// (kvgl::GRAPHICS_READ_LINE / GRAPHICS_ECHO_LINE), and whatever any routine
// wrote directly on the console output unit is shown in the window just
// before the next dialogue line.  Other units are plain records in both
// modes (macro files).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace talvex {

// Reads one line into line (its length is line.size(); blank-filled first).
// status 0 a line, 1 end of file, -n an I/O error n.  More than 20
// successive ends of file stop the run (exit code 1).
void KOLPRL(int unit, std::span<const std::string> picks, int npicks, std::string& line,
            int& status);
inline void KOLPRL(int unit, std::string& line, int& status) {
    KOLPRL(unit, {}, 0, line, status);
}

// Writes text (without trailing blanks and NULs; one blank when empty) as
// one line.  control "$": a prompt, the answer follows on the same line;
// "CLEAR": writes nothing; anything else: a normal line.
void DLG_WRITE_LINE(std::string_view control, int unit, std::string_view text);

// Window mode: what was written directly on the console output unit since
// the last dialogue line reaches the window now (the end of the run, where
// no further dialogue line follows).  Nothing happens in line mode.
void DLG_FLUSH_OUTPUT();

// Line mode: the answer file has run out where a question waits for its
// answer.  The question stands once in the transcript, one line (and an
// error box) says that the answer file ended, and the run stops.
[[noreturn]] void DLG_ANSWER_FILE_ENDED();
// True once the console was found to be in line mode (answers from a file).
bool DLG_LINE_MODE();

// State of the line layer (modes decided at the first calls, end-of-file
// counter, open prompt record of line mode).
struct DlgLineState {
    int read_mode = 0;         // KOLPRL: 0 undecided, 1 line mode, 2 window mode
    int write_mode = 0;        // DLG_WRITE_LINE: the same
    int eof_count = 0;         // successive ends of file of record reads
    bool prompt_open = false;  // line mode: a "$" record waits for its answer
};
DlgLineState& dlg_line_state();
void reset_dlg_line();

// Maximum successive ends of file before the run is stopped.
inline constexpr int DLG_MAX_EOF = 20;

}  // namespace talvex
